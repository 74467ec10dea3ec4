//===- ConvertOp.cpp - kavra.convert --------------------------------------===//
//
// Conversion between ranked tensor types of equal rank: its check of the
// extents, the fold of a conversion into its own type, and the rule that
// decides whether the result must be staged through a sort.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

#include "mlir/Dialect/Arith/IR/Arith.h"

using namespace mlir;
using namespace mlir::kavra;

LogicalResult ConvertOp::verify() {
  RankedTensorType srcType = getSource().getType();
  RankedTensorType dstType = getDest().getType();
  if (srcType.getRank() != dstType.getRank())
    return emitError("unexpected conversion mismatch in rank");

  // A slice may be converted from, never into.
  auto dstEnc =
      llvm::dyn_cast_or_null<KavraEncodingAttr>(dstType.getEncoding());
  if (dstEnc && dstEnc.isSlice())
    return emitError("cannot convert to a sparse tensor slice");

  // Only a static destination extent constrains the source.
  ArrayRef<int64_t> srcShape = srcType.getShape();
  ArrayRef<int64_t> dstShape = dstType.getShape();
  for (auto [d, sizes] : llvm::enumerate(llvm::zip_equal(srcShape, dstShape))) {
    auto [srcSize, dstSize] = sizes;
    if (!ShapedType::isDynamic(dstSize) && srcSize != dstSize)
      return emitError("unexpected conversion mismatch in dimension ")
             << static_cast<uint64_t>(d);
  }
  return success();
}

OpFoldResult ConvertOp::fold(FoldAdaptor) {
  // In a graph region the source can be the result itself; folding to it
  // would read as an in-place fold, and the folder would be asked again and
  // again.
  if (getSource().getType() == getDest().getType() && getSource() != getDest())
    return getSource();
  return {};
}

bool ConvertOp::needsExtraSort() {
  KavraType srcStt(getSource().getType());
  KavraType dstStt(getDest().getType());

  // A dense or unordered result can be filled in any order.
  if (!dstStt.hasEncoding() || dstStt.isAllDense())
    return false;
  if (!dstStt.isAllOrdered())
    return false;

  // An ordered source with the same level order is visited in storage
  // order already.
  if (srcStt.isAllOrdered() && dstStt.hasSameDimToLvl(srcStt))
    return false;

  // A sparse constant is sorted when it is materialised.
  if (auto constOp = getSource().getDefiningOp<arith::ConstantOp>())
    if (llvm::isa<SparseElementsAttr>(constOp.getValue()))
      return false;

  return true;
}
