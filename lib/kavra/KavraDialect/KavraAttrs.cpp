//===- KavraAttrs.cpp - kavra attributes ----------------------------------===//
//
// The generated attribute classes and their registration. The hand-written
// hooks live beside, one file per attribute concept.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraAttrs.h"
#include "kavra/KavraDialect.h"

// The encoding's storage is written by hand; the generated definitions use it.
#include "EncodingAttrStorage.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace mlir::kavra;

// The dialect dispatches attribute mnemonics by hand, in a fixed order and
// with its own messages, so the generated dispatch helpers stay unused. The
// generated file still defines them (static generatedAttributeParser and
// generatedAttributePrinter), and g++ and clang both report them under -Wall
// (-Wunused-function).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define GET_ATTRDEF_CLASSES
#include "kavra/KavraAttrDefs.cpp.inc"
#pragma GCC diagnostic pop

// With a hand-written storage the parameters' accessors are not generated.
ArrayRef<LevelType> KavraEncodingAttr::getLvlTypes() const {
  return getImpl()->lvlTypes;
}
AffineMap KavraEncodingAttr::getDimToLvl() const { return getImpl()->dimToLvl; }
AffineMap KavraEncodingAttr::getLvlToDim() const { return getImpl()->lvlToDim; }
unsigned KavraEncodingAttr::getPosWidth() const { return getImpl()->posWidth; }
unsigned KavraEncodingAttr::getCrdWidth() const { return getImpl()->crdWidth; }
Attribute KavraEncodingAttr::getExplicitVal() const {
  return getImpl()->explicitVal;
}
Attribute KavraEncodingAttr::getImplicitVal() const {
  return getImpl()->implicitVal;
}
ArrayRef<KavraDimSliceAttr> KavraEncodingAttr::getDimSlices() const {
  return getImpl()->dimSlices;
}

void KavraDialect::registerEncodingAttributes() {
  addAttributes<KavraDimSliceAttr, KavraEncodingAttr>();
}
