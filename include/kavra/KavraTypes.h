//===- KavraTypes.h - kavra types -------------------------------*- C++ -*-===//
//
// The storage specifier type (`StorageSpecifierType`), the sparse iteration
// space and iterator types (`IterSpaceType`, `IteratorType`), and the lookup
// of the encoding of a type (`getKavraEncoding`).
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_KAVRATYPES_H
#define KAVRA_KAVRATYPES_H

#include "kavra/KavraAttrs.h"

#include "mlir/IR/Types.h"
#include "mlir/IR/Value.h"

namespace mlir {
namespace kavra {

/// The encoding of a type: the `KavraEncodingAttr` of a ranked tensor type,
/// the stored (normalised) encoding of a storage specifier type, and null for
/// any other type. `StorageSpecifierType::get(Type)` and `get(Value)` need a
/// type for which this is not null.
KavraEncodingAttr getKavraEncoding(Type type);

} // namespace kavra
} // namespace mlir

#define GET_TYPEDEF_CLASSES
#include "kavra/KavraTypeDefs.h.inc"

#endif // KAVRA_KAVRATYPES_H
