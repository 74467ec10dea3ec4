//===- LevelRange.cpp - the text of a range of levels ---------------------===//

#include "../ir_detail/LevelRange.h"
#include "../ir_detail/ParserUtils.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/Operation.h"

using namespace mlir;
using namespace mlir::kavra;

/// Reads one level number. The framework's unsigned integer parsing takes a
/// negative number modulo 2^64 (-1 would be the largest level); a level
/// written with a minus sign is refused instead, and so are `true` and
/// `false`.
static ParseResult parseLevel(AsmParser &parser, uint64_t &lvl) {
  static constexpr StringLiteral notInteger = "expected integer value";
  SMLoc loc = parser.getCurrentLocation();
  APInt value;
  OptionalParseResult parsed =
      ir_detail::parseOptionalIntegerLiteral(parser, value, notInteger);
  if (!parsed.has_value())
    return parser.emitError(loc, notInteger);
  if (failed(*parsed))
    return failure();
  if (value.isNegative())
    return parser.emitError(loc, "expected a non-negative level");
  if (value.getActiveBits() > 64)
    return parser.emitError(loc, "integer value too large");
  lvl = value.getZExtValue();
  return success();
}

ParseResult mlir::kavra::parseLevelRange(AsmParser &parser, uint64_t &loLvl,
                                         uint64_t &hiLvl) {
  if (parseLevel(parser, loLvl))
    return failure();
  if (succeeded(parser.parseOptionalKeyword("to"))) {
    if (parseLevel(parser, hiLvl))
      return failure();
  } else {
    // Unsigned arithmetic: the successor of the largest level is 0, which
    // the check below refuses.
    hiLvl = loLvl + 1;
  }
  if (loLvl < hiLvl)
    return success();
  return parser.emitError(parser.getNameLoc(),
                          "expect larger level upper bound than lower bound");
}

void mlir::kavra::printLevelRange(AsmPrinter &printer, uint64_t loLvl,
                                  uint64_t hiLvl) {
  printer << loLvl;
  if (hiLvl != loLvl + 1)
    printer << " to " << hiLvl;
}

ParseResult mlir::kavra::parseLevelRange(OpAsmParser &parser,
                                         IntegerAttr &loLvl,
                                         IntegerAttr &hiLvl) {
  uint64_t lo = 0, hi = 0;
  if (parseLevelRange(static_cast<AsmParser &>(parser), lo, hi))
    return failure();
  Builder builder(parser.getContext());
  loLvl = builder.getIndexAttr(lo);
  hiLvl = builder.getIndexAttr(hi);
  return success();
}

void mlir::kavra::printLevelRange(OpAsmPrinter &printer, Operation *,
                                  IntegerAttr loLvl, IntegerAttr hiLvl) {
  // An operation printed without verification may lack its levels; print
  // what there is rather than dereference a null attribute.
  uint64_t lo = loLvl ? loLvl.getValue().getZExtValue() : 0;
  uint64_t hi = hiLvl ? hiLvl.getValue().getZExtValue() : lo + 1;
  printLevelRange(static_cast<AsmPrinter &>(printer), lo, hi);
}
