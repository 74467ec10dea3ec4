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

using namespace mlir;
using namespace mlir::kavra;

#include "kavra/KavraDialect.cpp.inc"

void KavraDialect::initialize() {}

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
  (void)type;
  SMLoc loc = parser.getCurrentLocation();
  StringRef mnemonic;
  if (parser.parseKeyword(&mnemonic))
    return {};
  parser.emitError(loc) << "unknown attribute `" << mnemonic
                        << "` in dialect `" << getNamespace() << "`";
  return {};
}

void KavraDialect::printAttribute(Attribute attr,
                                  DialectAsmPrinter &printer) const {
  (void)attr;
  (void)printer;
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
