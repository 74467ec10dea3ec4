//===- KavraDialect.cpp - The kavra dialect -------------------------------===//
//
// Registration of the dialect's attributes, types and operations, and the
// mnemonic dispatch of attribute and type text.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraDialect.h"
#include "kavra/KavraAttrs.h"
#include "kavra/KavraEnums.h"
#include "kavra/KavraOps.h"
#include "kavra/KavraTypes.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Bufferization/IR/BufferizableOpInterface.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace mlir::kavra;

#include "kavra/KavraDialect.cpp.inc"

void KavraDialect::initialize() {
  // Attributes, in their fixed registration order: slice, encoding, then the
  // enumeration attributes.
  registerEncodingAttributes();
  registerEnumAttributes();
  // Types: storage specifier, iteration space, iterator.
  registerTypes();
  // Operations: the sparse iteration loop and what feeds it first, then the
  // others in the order of their class names.
  addOperations<
#define GET_OP_LIST
#include "kavra/KavraFirstOps.cpp.inc"
      >();
  registerKavraDialectOperations(this);
  // Storage buffer layouts, from one dimension up; nothing changes them
  // afterwards.
  for (unsigned rank = 1; rank <= kNumBuiltLayouts; ++rank)
    identityLayouts.push_back(AffineMapAttr::get(
        AffineMap::getMultiDimIdentityMap(rank, getContext())));
  // The bufferization models live in another library, which attaches them.
  declarePromisedInterfaces<
      bufferization::BufferizableOpInterface, ConcatenateOp, ConvertOp, LoadOp,
      NewOp, NumberOfEntriesOp, AssembleOp, DisassembleOp,
      ToCoordinatesBufferOp, ToCoordinatesOp, ToPositionsOp, ToValuesOp>();
}

AffineMapAttr KavraDialect::getIdentityLayout(unsigned rank) const {
  if (rank >= 1 && rank <= identityLayouts.size())
    return identityLayouts[rank - 1];
  return AffineMapAttr::get(
      AffineMap::getMultiDimIdentityMap(rank, getContext()));
}

Operation *KavraDialect::materializeConstant(OpBuilder &builder,
                                             Attribute value, Type type,
                                             Location loc) {
  return arith::ConstantOp::materialize(builder, value, type, loc);
}

//===----------------------------------------------------------------------===//
// Attribute text
//===----------------------------------------------------------------------===//

/// Refuses what a class's parser left unread in the dialect body. The
/// framework does not look past it, so `#kavra<kind lvl_sz junk>` would be
/// read as `#kavra<kind lvl_sz>` and `junk` silently dropped.
static bool refuseTrailingText(DialectAsmParser &parser, StringRef what) {
  SMLoc loc = parser.getCurrentLocation();
  // In the short form (`#kavra.encoding<...>`) the parser has already moved
  // past the body; only a token that starts inside the body is left over.
  if (loc.getPointer() >= parser.getFullSymbolSpec().end())
    return false;
  parser.emitError(loc) << "unexpected text after the " << what;
  return true;
}

/// The keyword-switch default of the attribute and type parsers: an unknown
/// mnemonic is kept in `mnemonic` for the caller's message and gives no
/// result; an empty keyword is a completion point, already answered.
static auto unknownMnemonicCase(StringRef &mnemonic) {
  return [&mnemonic](StringRef keyword, SMLoc) -> OptionalParseResult {
    if (keyword.empty())
      return failure();
    mnemonic = keyword;
    return std::nullopt;
  };
}

/// A keyword-switch case that hands the rest of the text to `AttrT::parse`.
template <typename AttrT>
static auto parseAttrCase(DialectAsmParser &parser, Type type,
                          Attribute &attr) {
  return [&parser, type, &attr](StringRef, SMLoc) -> OptionalParseResult {
    attr = AttrT::parse(parser, type);
    return success(static_cast<bool>(attr));
  };
}

Attribute KavraDialect::parseAttribute(DialectAsmParser &parser,
                                       Type type) const {
  SMLoc loc = parser.getCurrentLocation();
  StringRef mnemonic;
  Attribute attr;
  // The mnemonics are tried in a fixed order; in code-completion mode the
  // switch offers them in that order.
  OptionalParseResult parsed =
      AsmParser::KeywordSwitch<OptionalParseResult>(parser)
          .Case(KavraDimSliceAttr::getMnemonic(),
                parseAttrCase<KavraDimSliceAttr>(parser, type, attr))
          .Case(KavraEncodingAttr::getMnemonic(),
                parseAttrCase<KavraEncodingAttr>(parser, type, attr))
          .Case(StorageSpecifierKindAttr::getMnemonic(),
                parseAttrCase<StorageSpecifierKindAttr>(parser, type, attr))
          .Case(KavraSortKindAttr::getMnemonic(),
                parseAttrCase<KavraSortKindAttr>(parser, type, attr))
          .Case(CrdTransDirectionKindAttr::getMnemonic(),
                parseAttrCase<CrdTransDirectionKindAttr>(parser, type, attr))
          .Default(unknownMnemonicCase(mnemonic));
  // A known mnemonic whose body failed has been reported by its class, and a
  // missing mnemonic by the framework.
  if (parsed.has_value())
    return attr && !refuseTrailingText(parser, "attribute") ? attr
                                                            : Attribute();
  parser.emitError(loc) << "unknown attribute `" << mnemonic << "` in dialect `"
                        << getNamespace() << "`";
  return {};
}

void KavraDialect::printAttribute(Attribute attr,
                                  DialectAsmPrinter &printer) const {
  llvm::TypeSwitch<Attribute>(attr)
      .Case<KavraDimSliceAttr, KavraEncodingAttr>([&](auto kavraAttr) {
        printer << kavraAttr.getMnemonic();
        kavraAttr.print(printer);
      })
      // The enumeration attributes print their bare keyword, so that
      // operation formats can show it alone; the blank after the mnemonic
      // is added here.
      .Case<StorageSpecifierKindAttr, KavraSortKindAttr,
            CrdTransDirectionKindAttr>([&](auto enumAttr) {
        printer << enumAttr.getMnemonic() << ' ';
        enumAttr.print(printer);
      });
}

//===----------------------------------------------------------------------===//
// Type text
//===----------------------------------------------------------------------===//

/// A keyword-switch case that hands the rest of the text to `TypeT::parse`.
template <typename TypeT>
static auto parseTypeCase(DialectAsmParser &parser, Type &type) {
  return [&parser, &type](StringRef, SMLoc) -> OptionalParseResult {
    type = TypeT::parse(parser);
    return success(static_cast<bool>(type));
  };
}

Type KavraDialect::parseType(DialectAsmParser &parser) const {
  SMLoc loc = parser.getCurrentLocation();
  StringRef mnemonic;
  Type type;
  OptionalParseResult parsed =
      AsmParser::KeywordSwitch<OptionalParseResult>(parser)
          .Case(StorageSpecifierType::getMnemonic(),
                parseTypeCase<StorageSpecifierType>(parser, type))
          .Case(IterSpaceType::getMnemonic(),
                parseTypeCase<IterSpaceType>(parser, type))
          .Case(IteratorType::getMnemonic(),
                parseTypeCase<IteratorType>(parser, type))
          .Default(unknownMnemonicCase(mnemonic));
  if (parsed.has_value())
    return type && !refuseTrailingText(parser, "type") ? type : Type();
  parser.emitError(loc) << "unknown  type `" << mnemonic << "` in dialect `"
                        << getNamespace() << "`";
  return {};
}

void KavraDialect::printType(Type type, DialectAsmPrinter &printer) const {
  llvm::TypeSwitch<Type>(type)
      .Case<StorageSpecifierType, IterSpaceType, IteratorType>(
          [&](auto kavraType) {
            printer << kavraType.getMnemonic();
            kavraType.print(printer);
          });
}
