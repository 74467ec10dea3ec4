//===- KavraAttrs.h - kavra attributes --------------------------*- C++ -*-===//

#ifndef KAVRA_KAVRAATTRS_H
#define KAVRA_KAVRAATTRS_H

#include "mlir/IR/Attributes.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/DialectImplementation.h"

#define GET_ATTRDEF_CLASSES
#include "kavra/KavraAttrDefs.h.inc"

#endif // KAVRA_KAVRAATTRS_H
