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
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/DialectImplementation.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/IR/TensorEncoding.h"

#include <optional>
#include <string>

namespace mlir {
namespace kavra {
namespace detail {
// Written by hand in the library, as the attribute's storage keeps more than
// its parameters.
struct KavraEncodingAttrStorage;
} // namespace detail
} // namespace kavra
} // namespace mlir

#define GET_ATTRDEF_CLASSES
#include "kavra/KavraAttrDefs.h.inc"

namespace mlir {
namespace kavra {

// A ranked tensor type built through the unchecked `RankedTensorType::get`,
// as the bytecode reader builds them, has not been through the encoding's
// tensor check. The type constraints of the operations ask the checks below,
// so that no verifier meets a level or dimension rank that does not fit the
// shape.

/// Whether `type` is a ranked tensor with a kavra encoding that fits its
/// shape and element type.
bool isValidSparseTensorType(Type type);

namespace detail {
bool hasFittingKavraEncoding(RankedTensorType type);
} // namespace detail

/// Whether the kavra encoding of `type`, if it has one, fits the tensor's
/// shape and element type. Types without an encoding, with an encoding of
/// another kind, and types other than ranked tensors pass.
inline bool hasFittingEncoding(Type type) {
  auto tensor = dyn_cast<RankedTensorType>(type);
  // Plain tensors, the common case, take no call.
  return !tensor || !tensor.getEncoding() ||
         detail::hasFittingKavraEncoding(tensor);
}

} // namespace kavra
} // namespace mlir

#endif // KAVRA_KAVRAATTRS_H
