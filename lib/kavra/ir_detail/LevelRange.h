//===- LevelRange.h - the text of a range of levels -------------*- C++ -*-===//
//
// A range of storage levels is written `lo` or `lo to hi`; the single level
// `lo` stands for the range up to `lo + 1`. The iteration types and the
// operation that extracts an iteration space share this syntax.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_IR_DETAIL_LEVELRANGE_H
#define KAVRA_IR_DETAIL_LEVELRANGE_H

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/OpImplementation.h"

#include <cstdint>

namespace mlir {
namespace kavra {

/// Reads `lo` or `lo to hi`; refuses a range whose upper bound is not above
/// its lower bound, including a single level whose successor wraps to 0.
ParseResult parseLevelRange(AsmParser &parser, uint64_t &loLvl,
                            uint64_t &hiLvl);
/// Writes `lo`, then ` to hi` unless `hi` is `lo + 1`.
void printLevelRange(AsmPrinter &printer, uint64_t loLvl, uint64_t hiLvl);

/// The same for operation formats, where the levels are index-typed integer
/// attributes.
ParseResult parseLevelRange(OpAsmParser &parser, IntegerAttr &loLvl,
                            IntegerAttr &hiLvl);
void printLevelRange(OpAsmPrinter &printer, Operation *op, IntegerAttr loLvl,
                     IntegerAttr hiLvl);

} // namespace kavra
} // namespace mlir

#endif // KAVRA_IR_DETAIL_LEVELRANGE_H
