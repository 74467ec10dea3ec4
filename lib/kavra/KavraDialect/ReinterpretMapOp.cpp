//===- ReinterpretMapOp.cpp - kavra.reinterpret_map -----------------------===//
//
// Viewing a sparse tensor under another dimension-to-level map with the same
// storage: the builder that derives the new dimension shape, the check of
// the storage identity, and the fold of trivial and back-and-forth views.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

using namespace mlir;
using namespace mlir::kavra;

void ReinterpretMapOp::build(OpBuilder &odsBuilder, OperationState &odsState,
                             KavraEncodingAttr dstEnc, Value source) {
  auto srcTp = llvm::cast<RankedTensorType>(source.getType());
  KavraType srcStt(srcTp);
  SmallVector<int64_t> lvlShape = srcStt.getLvlShape();
  SmallVector<int64_t> dimShape =
      dstEnc.translateShape(lvlShape, CrdTransDirectionKind::LvlToDim);
  auto dstTp = RankedTensorType::get(dimShape, srcTp.getElementType(), dstEnc);
  build(odsBuilder, odsState, dstTp, source);
}

LogicalResult ReinterpretMapOp::verify() {
  KavraType srcStt(getSource().getType());
  KavraType dstStt(getDest().getType());
  ArrayRef<LevelType> srcLvlTps = srcStt.getLvlTypes();
  ArrayRef<LevelType> dstLvlTps = dstStt.getLvlTypes();

  if (srcLvlTps.size() != dstLvlTps.size())
    return emitError("Level rank mismatch between source/dest tensors");

  // Whole level type words: format, properties and structure all count.
  for (auto [srcLvlTp, dstLvlTp] : llvm::zip_equal(srcLvlTps, dstLvlTps))
    if (srcLvlTp != dstLvlTp)
      return emitError("Level type mismatch between source/dest tensors");

  if (srcStt.getPosWidth() != dstStt.getPosWidth() ||
      srcStt.getCrdWidth() != dstStt.getCrdWidth())
    return emitError("Crd/Pos width mismatch between source/dest tensors");

  if (srcStt.getElementType() != dstStt.getElementType())
    return emitError("Element type mismatch between source/dest tensors");

  // Dynamic sizes match only dynamic sizes.
  SmallVector<int64_t> srcLvlShape = srcStt.getLvlShape();
  SmallVector<int64_t> dstLvlShape = dstStt.getLvlShape();
  if (!llvm::equal(srcLvlShape, dstLvlShape))
    return emitError("Level size mismatch between source/dest tensors");

  return success();
}

OpFoldResult ReinterpretMapOp::fold(FoldAdaptor) {
  // In a graph region a view can be its own source, directly or through the
  // view it undoes. Folding to the result itself would read as an in-place
  // fold, and the folder would be asked again and again.
  auto foldTo = [&](Value value) -> OpFoldResult {
    if (value == getDest())
      return {};
    return value;
  };
  if (getSource().getType() == getDest().getType())
    return foldTo(getSource());
  // A view there and back cancels out.
  if (auto def = getSource().getDefiningOp<ReinterpretMapOp>())
    if (def.getSource().getType() == getDest().getType())
      return foldTo(def.getSource());
  return {};
}
