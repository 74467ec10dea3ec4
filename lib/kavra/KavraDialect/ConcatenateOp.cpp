//===- ConcatenateOp.cpp - kavra.concatenate ------------------------------===//
//
// Concatenation of ranked tensors: the check of ranks and extents, and the
// rule that decides whether the result must be staged through a sort.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

#include "llvm/Support/CheckedArithmetic.h"
#include "llvm/Support/FormatVariadic.h"

using namespace mlir;
using namespace mlir::kavra;

LogicalResult ConcatenateOp::verify() {
  RankedTensorType dstTp = getResult().getType();
  uint64_t dstRank = dstTp.getRank();
  uint64_t concatDim = getDimension();

  if (getInputs().size() <= 1)
    return emitError("Need at least two tensors to concatenate.");

  if (concatDim >= dstRank)
    return emitError(llvm::formatv(
        "Concat-dimension is out of bounds for dimension-rank ({0} >= {1})",
        concatDim, dstRank));

  for (auto [i, input] : llvm::enumerate(getInputs())) {
    auto srcTp = llvm::cast<RankedTensorType>(input.getType());
    if (!srcTp.hasStaticShape())
      return emitError(llvm::formatv("Input tensor ${0} has dynamic shape",
                                     static_cast<uint64_t>(i)));
    uint64_t srcRank = srcTp.getRank();
    if (srcRank != dstRank)
      return emitError(llvm::formatv(
          "Input tensor ${0} has a different rank (rank={1}) from the output "
          "tensor (rank={2}).",
          static_cast<uint64_t>(i), srcRank, dstRank));
  }

  // The inputs are static from here on; the result may be dynamic.
  for (uint64_t d = 0; d < dstRank; d++) {
    int64_t dstSize = dstTp.getDimSize(d);
    if (d == concatDim) {
      if (ShapedType::isDynamic(dstSize))
        continue;
      // A sum beyond the largest 64-bit extent equals no static extent; a
      // wrapped sum could.
      std::optional<int64_t> sum = 0;
      for (Value input : getInputs())
        if (sum)
          sum = llvm::checkedAdd(
              *sum,
              llvm::cast<RankedTensorType>(input.getType()).getDimSize(d));
      if (sum != dstSize)
        return emitError(
            "The concatenation dimension of the output tensor should be the "
            "sum of all the concatenation dimensions of the input tensors.");
      continue;
    }
    // Each input is compared with the one before it, the first one with a
    // static result extent.
    int64_t prev = dstSize;
    for (Value input : getInputs()) {
      int64_t size =
          llvm::cast<RankedTensorType>(input.getType()).getDimSize(d);
      if (!ShapedType::isDynamic(prev) && size != prev)
        return emitError("All dimensions (expect for the concatenating one) "
                         "should be equal.");
      prev = size;
    }
  }
  return success();
}

bool ConcatenateOp::needsExtraSort() {
  KavraType dstStt(getResult().getType());
  // A dense or unordered result can be filled in any order.
  if (!dstStt.hasEncoding() || dstStt.isAllDense())
    return false;
  if (!dstStt.isAllOrdered())
    return false;

  // Inputs in the result's level order, appended along the outermost
  // dimension of an identity mapping, arrive in storage order; anything
  // else must be sorted.
  for (Value input : getInputs())
    if (!KavraType(llvm::cast<RankedTensorType>(input.getType()))
             .hasSameDimToLvl(dstStt))
      return true;
  if (getDimension() != 0)
    return true;
  return !dstStt.isIdentity();
}
