//===- ParserUtils.h - Steps shared by the map-syntax readers ---*- C++ -*-===//
//
// The level-type reader and the dimension-level map reader both read names
// and keywords and report where the offending text starts; the shared
// steps live here, with the integer reading that the slice and level-range
// readers use as well.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_IR_DETAIL_PARSERUTILS_H
#define KAVRA_IR_DETAIL_PARSERUTILS_H

#include "mlir/IR/OpImplementation.h"

#include <cstdint>
#include <string>

namespace mlir {
namespace kavra {
namespace ir_detail {

/// Reports `message` at `loc` and fails.
inline ParseResult emitParseError(AsmParser &parser, SMLoc loc,
                                  const Twine &message) {
  return parser.emitError(loc, message);
}

/// Reads one bare identifier into `name` and sets `loc` to where it starts.
/// When there is none, an optional identifier gives no result and consumes
/// nothing; a required one reports `expected` at `loc` and fails.
inline OptionalParseResult parseIdentifier(AsmParser &parser, SMLoc &loc,
                                           StringRef &name, bool isOptional,
                                           const Twine &expected) {
  loc = parser.getCurrentLocation();
  if (succeeded(parser.parseOptionalKeyword(&name)))
    return success();
  if (isOptional)
    return std::nullopt;
  return emitParseError(parser, loc, expected);
}

/// The required form of `parseIdentifier`.
inline ParseResult parseIdentifier(AsmParser &parser, SMLoc &loc,
                                   StringRef &name, const Twine &expected) {
  OptionalParseResult result =
      parseIdentifier(parser, loc, name, /*isOptional=*/false, expected);
  return *result;
}

/// Reads an integer when one follows, as `AsmParser::parseOptionalInteger`
/// does, except for the keywords `true` and `false`: the framework reads them
/// as the integers 1 (a one-bit 1, which is -1 when taken as signed) and 0,
/// but where the text means a number they are none. A keyword reports
/// `notInteger` at its start and fails; without an integer or keyword nothing
/// is consumed and there is no result.
template <typename IntT>
OptionalParseResult parseOptionalIntegerLiteral(AsmParser &parser, IntT &result,
                                                const Twine &notInteger) {
  SMLoc loc = parser.getCurrentLocation();
  OptionalParseResult parsed = parser.parseOptionalInteger(result);
  // `loc` points at the token in the source: an integer starts with a digit
  // or a sign, the keywords with their first letter. Looking at it costs
  // less than trying both keywords before every number.
  if (parsed.has_value() && succeeded(*parsed) &&
      (*loc.getPointer() == 't' || *loc.getPointer() == 'f'))
    return emitParseError(parser, loc, notInteger);
  return parsed;
}

/// Reports that `name` is not one of the words allowed at `loc`:
/// `prefix` followed by the name.
inline ParseResult emitUnknownName(AsmParser &parser, SMLoc loc,
                                   StringRef prefix, StringRef name) {
  return emitParseError(parser, loc, prefix + name);
}

/// The ordinal that messages give a 0-based position: "1st" for 1, "2nd"
/// for 2, and the number followed by "th" for every other number (so 0th,
/// 3th, 21th).
inline std::string toOrdinal(uint64_t n) {
  if (n == 1)
    return "1st";
  if (n == 2)
    return "2nd";
  return std::to_string(n) + "th";
}

} // namespace ir_detail
} // namespace kavra
} // namespace mlir

#endif // KAVRA_IR_DETAIL_PARSERUTILS_H
