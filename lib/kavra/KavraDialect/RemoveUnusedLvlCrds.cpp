//===- RemoveUnusedLvlCrds.cpp - drop unused loop coordinates -------------===//
//
// The canonicalization of kavra.iterate: the coordinate arguments that the
// body never uses are erased and their levels cleared from `crdUsedLvls`.
// Carried values and the iterator keep their places, so the body layout
// holds afterwards.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "mlir/IR/PatternMatch.h"
#include "llvm/ADT/BitVector.h"

using namespace mlir;
using namespace mlir::kavra;

namespace {

struct RemoveUnusedLvlCrds : public OpRewritePattern<IterateOp> {
  RemoveUnusedLvlCrds(MLIRContext *context)
      : OpRewritePattern<IterateOp>(context) {
    setDebugName("RemoveUnusedLvlCrds");
  }

  LogicalResult matchAndRewrite(IterateOp iterateOp,
                                PatternRewriter &rewriter) const override {
    Block *body = &iterateOp.getRegion().front();
    llvm::BitVector toErase(body->getNumArguments());
    I64BitSet newUsedLvls;
    // The set and the coordinate lookup name levels 0 to 63 only.
    unsigned numLvls = std::min(iterateOp.getSpaceDim(), I64BitSet::kCapacity);
    for (unsigned lvl = 0; lvl < numLvls; ++lvl) {
      std::optional<Value> crd = iterateOp.getLvlCrd(lvl);
      if (!crd)
        continue;
      if (crd->use_empty())
        toErase.set(llvm::cast<BlockArgument>(*crd).getArgNumber());
      else
        newUsedLvls.set(lvl);
    }
    if (toErase.none())
      return failure();

    rewriter.modifyOpInPlace(iterateOp, [&] {
      iterateOp.setCrdUsedLvls(newUsedLvls);
      body->eraseArguments(toErase);
    });
    return success();
  }
};

} // namespace

void IterateOp::getCanonicalizationPatterns(RewritePatternSet &results,
                                            MLIRContext *context) {
  results.add<RemoveUnusedLvlCrds>(context);
}
