//===- KavraEnums.h - kavra enumerations and their attributes ---*- C++ -*-===//
//
// The storage specifier entries (`StorageSpecifierKind`), the sort algorithms
// (`KavraSortKind`) and the directions of coordinate translation
// (`CrdTransDirectionKind`), their keyword conversions (`stringify...`,
// `symbolize...`) and the attributes that hold one value each.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_KAVRAENUMS_H
#define KAVRA_KAVRAENUMS_H

#include "mlir/IR/Attributes.h"
#include "mlir/IR/DialectImplementation.h"

#include "kavra/KavraEnums.h.inc"

#define GET_ATTRDEF_CLASSES
#include "kavra/KavraEnumAttrs.h.inc"

#endif // KAVRA_KAVRAENUMS_H
