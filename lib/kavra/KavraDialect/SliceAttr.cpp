//===- SliceAttr.cpp - The slice of one tensor dimension ------------------===//

#include "kavra/KavraAttrs.h"

#include "ir_detail/ParserUtils.h"

#include <string>

using namespace mlir;
using namespace mlir::kavra;

// Holds the offset, size and stride of one tensor dimension's slice and converts them to and from
// text, with one sentinel, kDynamic, marking a value unknown until run time. Printing turns the
// sentinel into "?" and parsing turns "?" back, so "(4, ?, 2)" survives a round trip. Parsing
// checks only syntax and sign; the verifier then applies the separate limits of each value.
std::optional<uint64_t> KavraDimSliceAttr::getStatic(int64_t v) {
  if (v == kDynamic)
    return std::nullopt;
  return static_cast<uint64_t>(v);
}

std::string KavraDimSliceAttr::getStaticString(int64_t v) {
  if (v == kDynamic)
    return "?";
  return std::to_string(v);
}

void KavraDimSliceAttr::print(llvm::raw_ostream &os) const {
  os << '(' << getStaticString(getOffset()) << ", "
     << getStaticString(getSize()) << ", " << getStaticString(getStride())
     << ')';
}

void KavraDimSliceAttr::print(AsmPrinter &printer) const {
  print(printer.getStream());
}

/// Reads one of the three values: a non-negative integer, or "?" for a
/// dynamic value. In text only "?" is dynamic; -1 is refused like any other
/// negative number, and `true` and `false` are no numbers.
static ParseResult parseSliceValue(AsmParser &parser, int64_t &value) {
  static constexpr StringLiteral notValue =
      "expect positive value or ? for slice offset/size/stride";
  int64_t parsed = 0;
  OptionalParseResult integer =
      ir_detail::parseOptionalIntegerLiteral(parser, parsed, notValue);
  if (integer.has_value()) {
    if (failed(*integer))
      return failure();
    if (parsed < 0)
      return parser.emitError(parser.getCurrentLocation(), notValue);
    value = parsed;
    return success();
  }
  if (parser.parseQuestion())
    return failure();
  value = KavraDimSliceAttr::kDynamic;
  return success();
}

Attribute KavraDimSliceAttr::parse(AsmParser &parser, Type) {
  int64_t offset = kDynamic, size = kDynamic, stride = kDynamic;
  // Failure converts to true, so the chain stops at the first element that does not parse.
  if (parser.parseLParen() || parseSliceValue(parser, offset) ||
      parser.parseComma() || parseSliceValue(parser, size) ||
      parser.parseComma() || parseSliceValue(parser, stride) ||
      parser.parseRParen())
    return {};
  // Zero sizes and strides pass the reader; the verifier refuses them.
  return parser.getChecked<KavraDimSliceAttr>(
      parser.getNameLoc(), parser.getContext(), offset, size, stride);
}

LogicalResult
KavraDimSliceAttr::verify(function_ref<InFlightDiagnostic()> emitError,
                          int64_t offset, int64_t size, int64_t stride) {
  if (offset < kDynamic)
    return emitError() << "expect non-negative value or ? for slice offset";
  // Zero is refused for size and stride but not for offset: "(0, 0, 1)" parses, then fails here on
  // its size.
  if (size <= 0 && size != kDynamic)
    return emitError() << "expect positive value or ? for slice size";
  if (stride <= 0 && stride != kDynamic)
    return emitError() << "expect positive value or ? for slice stride";
  return success();
}
