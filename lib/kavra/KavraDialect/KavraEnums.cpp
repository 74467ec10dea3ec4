//===- KavraEnums.cpp - kavra enumerations and their attributes -----------===//
//
// Everything here is generated: the keyword conversions of the enumerations
// and the attributes that hold them. The attributes' own text is the bare
// keyword; the dialect's printer puts the mnemonic in front of it.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraEnums.h"
#include "kavra/KavraDialect.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/StringSwitch.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace mlir::kavra;

#include "kavra/KavraEnums.cpp.inc"

// The generated mnemonic dispatch is not used: the dialect tries all of its
// mnemonics itself, in one fixed order. The generated file still defines it
// (static generatedAttributeParser and generatedAttributePrinter), and g++
// and clang both report it under -Wall (-Wunused-function).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define GET_ATTRDEF_CLASSES
#include "kavra/KavraEnumAttrs.cpp.inc"
#pragma GCC diagnostic pop

void KavraDialect::registerEnumAttributes() {
  addAttributes<
#define GET_ATTRDEF_LIST
#include "kavra/KavraEnumAttrs.cpp.inc"
      >();
}
