//===- DimLvlMapParser.h - Reader of an encoding's map text -----*- C++ -*-===//
//
// Reads the value of the `map` key of an encoding:
//
//   [s0, ...] {l0, ...} (d0 = <dim-expr> : <slice>, ...)
//       -> (l0 = <lvl-expr> : <level type>, ...)
//
// where the symbol list, the level declarations and the parts of a
// dimension specifier are optional, and a level specifier names its level
// exactly when levels were declared.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_IR_DETAIL_DIMLVLMAPPARSER_H
#define KAVRA_IR_DETAIL_DIMLVLMAPPARSER_H

#include "ir_detail/DimLvlMap.h"
#include "ir_detail/LvlTypeParser.h"

namespace mlir {
namespace kavra {
namespace ir_detail {

/// Reads one map; create one per map, on the stack.
class DimLvlMapParser {
public:
  explicit DimLvlMapParser(AsmParser &parser) : parser(parser) {}

  /// Reads the whole map. Every failure has been reported through the
  /// parser when this returns failure.
  FailureOr<DimLvlMap> parseDimLvlMap();

private:
  /// Reads one variable name with a lookup under `policy`. With
  /// `isOptional`, a missing name gives no result and consumes nothing.
  OptionalParseResult parseVar(VarKind kind, bool isOptional, Policy policy,
                               VarInfo::ID &id);
  FailureOr<VarInfo::ID> parseVarUsage(VarKind kind, bool requireKnown);
  FailureOr<VarInfo::ID> parseVarBinding(VarKind kind,
                                         bool requireKnown = false);
  FailureOr<Var> parseOptionalVarBinding(VarKind kind,
                                         bool requireKnown = false);
  /// Binds the variable read at `loc`, unless it is bound already.
  FailureOr<Var> bindFreshVar(SMLoc loc, VarInfo::ID id);
  /// Binds the variable and makes its name usable in expressions.
  Var bindVar(SMLoc loc, VarInfo::ID id);

  ParseResult parseSymbolBindingList();
  ParseResult parseLvlVarBindingList();
  ParseResult parseDimSpec();
  ParseResult parseDimSpecList();
  FailureOr<LvlVar> parseLvlVarBinding(bool requireLvlVarBinding);
  ParseResult parseLvlSpec(bool requireLvlVarBinding);
  ParseResult parseLvlSpecList();

  AsmParser &parser;
  LvlTypeParser lvlTypeParser;
  VarEnv env;
  /// The names usable in level expressions: dimensions as d<num> and
  /// symbols as s<num>.
  SmallVector<std::pair<StringRef, AffineExpr>, 4> dimsAndSymbols;
  /// The names usable in dimension expressions: levels as d<num> and
  /// symbols as s<num>.
  SmallVector<std::pair<StringRef, AffineExpr>, 4> lvlsAndSymbols;
  SmallVector<DimSpec, 4> dimSpecs;
  SmallVector<LvlSpec, 4> lvlSpecs;
};

} // namespace ir_detail
} // namespace kavra
} // namespace mlir

#endif // KAVRA_IR_DETAIL_DIMLVLMAPPARSER_H
