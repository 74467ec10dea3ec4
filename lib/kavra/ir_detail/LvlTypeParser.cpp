//===- LvlTypeParser.cpp - Reader of level-type text ----------------------===//

#include "ir_detail/LvlTypeParser.h"
#include "ir_detail/ParserUtils.h"

#include "kavra/LevelType.h"

#include "llvm/ADT/StringSwitch.h"

using namespace mlir;
using namespace mlir::kavra;
using namespace mlir::kavra::ir_detail;

// Reads a keyword, the sizes if the keyword is structured, and an optional property list, then
// packs them into one 64-bit word. The two element readers run once per list entry and add to
// locals of this method, so the parser object keeps nothing between calls. They check single
// entries, while rules that need a whole list or the finished word are checked here.
FailureOr<uint64_t> LvlTypeParser::parseLvlType(AsmParser &parser) const {
  SMLoc loc;
  StringRef base;
  if (failed(parseIdentifier(
          parser, loc, base,
          "expected valid level format (e.g. dense, compressed or singleton)")))
    return failure();

  // The sizes are only looked for after "structured"; after any other
  // keyword a "[" is left to the caller.
  uint64_t properties = 0;
  SmallVector<unsigned> structured;
  if (base == toFormatString(LevelFormat::Structured)) {
    if (failed(parser.parseCommaSeparatedList(
            AsmParser::Delimiter::OptionalSquare,
            [&] { return parseStructured(parser, structured); },
            " in structured n out of m")))
      return failure();
    // A missing list and an empty `[]` both get through the list reader with no sizes and are
    // refused here, so both elements exist when they are indexed below.
    if (structured.size() != 2)
      return emitParseError(parser, loc, "expected exactly 2 structured sizes");
    // Equal sizes pass: `[2, 4]` and `[4, 4]` are accepted, `[4, 2]` is refused.
    if (structured[0] > structured[1])
      return emitParseError(parser, loc, "expected n <= m in n_out_of_m");
  }

  // Without a list, or with `()`, `properties` stays 0.
  if (failed(parser.parseCommaSeparatedList(
          AsmParser::Delimiter::OptionalParen,
          [&] { return parseProperty(parser, &properties); },
          " in level property list")))
    return failure();

  // The format is recognised only now, so that a well-formed property list
  // after an unknown keyword still gets the format message.
  std::optional<LevelFormat> format =
      llvm::StringSwitch<std::optional<LevelFormat>>(base)
          .Case("dense", LevelFormat::Dense)
          .Case("batch", LevelFormat::Batch)
          .Case("compressed", LevelFormat::Compressed)
          .Case("structured", LevelFormat::Structured)
          .Case("loose_compressed", LevelFormat::LooseCompressed)
          .Case("singleton", LevelFormat::Singleton)
          .Default(std::nullopt);
  if (!format)
    return emitUnknownName(parser, loc, "unknown level format: ", base);

  uint64_t bits = static_cast<uint64_t>(*format) | properties;
  // Each size is widened to 64 bits before it is shifted, so the shift is not done in 32-bit
  // arithmetic.
  if (*format == LevelFormat::Structured)
    bits |= (static_cast<uint64_t>(structured[0]) << LevelType::kNShift) |
            (static_cast<uint64_t>(structured[1]) << LevelType::kMShift);
  // The property reader takes any known property whatever the format, so a combination the format
  // does not support is caught only here.
  if (!LevelType::isValidLvlBits(bits))
    return emitParseError(
        parser, loc,
        "invalid level type: level format doesn't support the properties");
  return bits;
}

ParseResult
LvlTypeParser::parseStructured(AsmParser &parser,
                               SmallVectorImpl<unsigned> &sizes) const {
  static constexpr StringLiteral notInteger =
      "expected valid integer for structured size";
  // Taken before the integer is consumed, so that each message points at the start of the size.
  SMLoc loc = parser.getCurrentLocation();
  int32_t size = 0;
  OptionalParseResult result =
      parseOptionalIntegerLiteral(parser, size, notInteger);
  // No result means that nothing was consumed, and it must be ruled out before `*result` is read.
  if (!result.has_value())
    return emitParseError(parser, loc, notInteger);
  // The reader has already said why the integer does not fit, or that a
  // keyword is none.
  if (failed(*result))
    return emitParseError(parser, loc, "failed to parse structured size");
  // This has to precede the unsigned comparison below, where -1 would turn into a huge value and
  // get the upper-bound message.
  if (size < 0)
    return emitParseError(parser, loc, "expected structured size to be >= 0");
  // n and m have one byte each in the level-type word; a larger size would
  // overlap its neighbour.
  if (static_cast<uint64_t>(size) > LevelType::kMaxStructuredSize)
    return emitParseError(parser, loc,
                          "expected structured size to be <= " +
                              Twine(LevelType::kMaxStructuredSize));
  // Source order is kept, since the caller takes the first size as n and the second as m.
  sizes.push_back(static_cast<unsigned>(size));
  return success();
}

ParseResult LvlTypeParser::parseProperty(AsmParser &parser,
                                         uint64_t *properties) const {
  SMLoc loc;
  StringRef name;
  if (failed(parseIdentifier(parser, loc, name,
                             "expected valid level property (e.g. nonordered, "
                             "nonunique or high)")))
    return failure();
  // Properties are ORed together, so their order does not matter and a repeated one changes
  // nothing.
  std::optional<LevelProperty> property =
      llvm::StringSwitch<std::optional<LevelProperty>>(name)
          .Case("nonunique", LevelProperty::Nonunique)
          .Case("nonordered", LevelProperty::Nonordered)
          .Case("soa", LevelProperty::SoA)
          .Default(std::nullopt);
  if (!property)
    return emitUnknownName(parser, loc, "unknown level property: ", name);
  *properties |= static_cast<uint64_t>(*property);
  return success();
}
