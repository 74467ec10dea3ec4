//===- ReorderCOOOp.cpp - kavra.reorder_coo -------------------------------===//
//
// Reordering a COO tensor: the check that both sides are COO tensors of the
// same storage format and mapping, and the fold of a reorder that keeps the
// encoding.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

using namespace mlir;
using namespace mlir::kavra;

LogicalResult ReorderCOOOp::verify() {
  KavraType srcStt(getInputCoo().getType());
  KavraType dstStt(getResultCoo().getType());

  if (!srcStt.isCOOType(/*startLvl=*/0, /*isUnique=*/true) ||
      !dstStt.isCOOType(/*startLvl=*/0, /*isUnique=*/true))
    return emitError("Expected COO sparse tensors only");

  if (!srcStt.hasSameDimToLvl(dstStt))
    return emitError("Unmatched dim2lvl map between input and result COO");

  if (srcStt.getPosType() != dstStt.getPosType() ||
      srcStt.getCrdType() != dstStt.getCrdType() ||
      srcStt.getElementType() != dstStt.getElementType())
    return emitError("Unmatched storage format between input and result COO");

  return success();
}

OpFoldResult ReorderCOOOp::fold(FoldAdaptor) {
  // The same encoding means the same storage order: no sort is needed. The
  // dimension sizes may still differ (the verifier allows it), and the input
  // can only stand in for the result when it has the result's whole type.
  Type srcTp = getInputCoo().getType();
  Type dstTp = getResultCoo().getType();
  // In a graph region the input can be the result itself, which would read
  // as an in-place fold, asked for again and again.
  if (getKavraEncoding(srcTp) == getKavraEncoding(dstTp) && srcTp == dstTp &&
      getInputCoo() != getResultCoo())
    return getInputCoo();
  return {};
}
