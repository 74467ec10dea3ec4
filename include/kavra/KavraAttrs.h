//===- KavraAttrs.h - kavra attributes --------------------------*- C++ -*-===//
//
// The attributes of the kavra dialect: the slice of one dimension
// (`KavraDimSliceAttr`) and the sparse tensor encoding (`KavraEncodingAttr`),
// with the level types and block-sparsity helpers they are built from.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_KAVRAATTRS_H
#define KAVRA_KAVRAATTRS_H

#include "kavra/BlockSparsity.h"
#include "kavra/KavraEncodingQueryTypes.h"
#include "kavra/LevelType.h"

#include "mlir/IR/AffineMap.h"
#include "mlir/IR/Attributes.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/DialectImplementation.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/IR/TensorEncoding.h"

#include <optional>
#include <string>

#define GET_ATTRDEF_CLASSES
#include "kavra/KavraAttrDefs.h.inc"

#endif // KAVRA_KAVRAATTRS_H
