//===- KavraAttrs.cpp - kavra attributes ----------------------------------===//

#include "kavra/KavraAttrs.h"
#include "kavra/KavraDialect.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace mlir::kavra;

#define GET_ATTRDEF_CLASSES
#include "kavra/KavraAttrDefs.cpp.inc"
