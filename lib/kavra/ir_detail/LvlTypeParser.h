//===- LvlTypeParser.h - Reader of level-type text --------------*- C++ -*-===//
//
// Reads one level type, e.g. `compressed(nonunique, nonordered)` or
// `structured[2, 4]`, as it appears after the ":" of a level specifier.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_IR_DETAIL_LVLTYPEPARSER_H
#define KAVRA_IR_DETAIL_LVLTYPEPARSER_H

#include "mlir/IR/OpImplementation.h"

#include <cstdint>

namespace mlir {
namespace kavra {
namespace ir_detail {

class LvlTypeParser {
public:
  LvlTypeParser() = default;

  /// Reads one level type and returns its word (the `LevelType` bits).
  /// Every failure is reported through `parser`.
  FailureOr<uint64_t> parseLvlType(AsmParser &parser) const;

private:
  /// Reads one element of the structured size list into `sizes`.
  ParseResult parseStructured(AsmParser &parser,
                              SmallVectorImpl<unsigned> &sizes) const;
  /// Reads one element of the property list and ORs its bit into
  /// `properties`.
  ParseResult parseProperty(AsmParser &parser, uint64_t *properties) const;
};

} // namespace ir_detail
} // namespace kavra
} // namespace mlir

#endif // KAVRA_IR_DETAIL_LVLTYPEPARSER_H
