//===- KavraDialect.cpp - The kavra dialect -------------------------------===//
//
// Registration of the dialect's attributes, types and operations, and the
// mnemonic dispatch of attribute and type text.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraDialect.h"
#include "kavra/KavraAttrs.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace mlir::kavra;

#include "kavra/KavraDialect.cpp.inc"

void KavraDialect::initialize() {
  // Attributes, in their fixed registration order.
  registerEncodingAttributes();
}

Operation *KavraDialect::materializeConstant(OpBuilder &builder,
                                             Attribute value, Type type,
                                             Location loc) {
  return arith::ConstantOp::materialize(builder, value, type, loc);
}

//===----------------------------------------------------------------------===//
// Attribute text
//===----------------------------------------------------------------------===//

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
                [&](StringRef, SMLoc) {
                  attr = KavraDimSliceAttr::parse(parser, type);
                  return success(static_cast<bool>(attr));
                })
          .Case(KavraEncodingAttr::getMnemonic(),
                [&](StringRef, SMLoc) {
                  attr = KavraEncodingAttr::parse(parser, type);
                  return success(static_cast<bool>(attr));
                })
          .Default([&](StringRef keyword, SMLoc) {
            mnemonic = keyword;
            return std::nullopt;
          });
  // A known mnemonic whose body failed has been reported by its class, and a
  // missing mnemonic by the framework.
  if (parsed.has_value())
    return attr;
  parser.emitError(loc) << "unknown attribute `" << mnemonic << "` in dialect `"
                        << getNamespace() << "`";
  return {};
}

void KavraDialect::printAttribute(Attribute attr,
                                  DialectAsmPrinter &printer) const {
  llvm::TypeSwitch<Attribute>(attr)
      .Case([&](KavraDimSliceAttr slice) {
        printer << KavraDimSliceAttr::getMnemonic();
        slice.print(printer);
      })
      .Case([&](KavraEncodingAttr encoding) {
        printer << KavraEncodingAttr::getMnemonic();
        encoding.print(printer);
      });
}

//===----------------------------------------------------------------------===//
// Type text
//===----------------------------------------------------------------------===//

Type KavraDialect::parseType(DialectAsmParser &parser) const {
  SMLoc loc = parser.getCurrentLocation();
  StringRef mnemonic;
  if (parser.parseKeyword(&mnemonic))
    return {};
  parser.emitError(loc) << "unknown  type `" << mnemonic << "` in dialect `"
                        << getNamespace() << "`";
  return {};
}

void KavraDialect::printType(Type type, DialectAsmPrinter &printer) const {
  (void)type;
  (void)printer;
}
