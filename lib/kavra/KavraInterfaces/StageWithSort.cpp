//===- StageWithSort.cpp - Restaging through an unordered COO tensor ------===//
//
// The shared rewrite of `StageWithSortSparseOp`: the operation is cloned to
// produce an unordered COO tensor, `kavra.reorder_coo` sorts that into the
// ordered COO form, and a `kavra.convert` yields the wanted type when the
// ordered COO type is not already that type.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraInterfaces.h"
#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

using namespace mlir;
using namespace mlir::kavra;

#include "kavra/KavraInterfaces.cpp.inc"

LogicalResult kavra::detail::stageWithSortImpl(StageWithSortSparseOp op,
                                               PatternRewriter &rewriter,
                                               Value &tmpBuf) {
  if (!op.needsExtraSort())
    return failure();

  Location loc = op->getLoc();
  Type finalTp = op->getResult(0).getType();
  KavraType dstStt(llvm::cast<RankedTensorType>(finalTp));
  Type srcCOOTp = dstStt.getCOOType(/*ordered=*/false);

  // The clone produces the entries unsorted.
  Operation *cloned = rewriter.clone(*op.getOperation());
  rewriter.modifyOpInPlace(cloned,
                           [&] { cloned->getResult(0).setType(srcCOOTp); });
  Value srcBuf = cloned->getResult(0);

  Type dstCOOTp = dstStt.getCOOType(/*ordered=*/true);
  Value dstBuf = ReorderCOOOp::create(rewriter, loc, dstCOOTp, srcBuf,
                                      KavraSortKind::HybridQuickSort);

  if (dstBuf.getType() == finalTp) {
    rewriter.replaceOp(op, dstBuf);
    return success();
  }

  // The sorted COO tensor stays alive beside the final value; the caller
  // learns where it is so that it can release it after the conversion.
  auto convert = ConvertOp::create(rewriter, loc, finalTp, dstBuf);
  rewriter.replaceOp(op, convert.getOperation());
  rewriter.setInsertionPointAfter(convert);
  tmpBuf = dstBuf;
  return success();
}
