//===- CrdTranslateOp.cpp - kavra.crd_translate ---------------------------===//
//
// Translation of coordinates between dimension and level space: the rank
// check, the folds of trivial, permuting and round-trip translations, and
// the encoding member that emits a translation.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

using namespace mlir;
using namespace mlir::kavra;

ValueRange KavraEncodingAttr::translateCrds(OpBuilder &builder, Location loc,
                                            ValueRange crds,
                                            CrdTransDirectionKind dir) const {
  // Without an encoding both spaces are the same.
  if (!*this)
    return crds;
  uint64_t numResults =
      dir == CrdTransDirectionKind::LvlToDim ? getDimRank() : getLvlRank();
  SmallVector<Type> resultTypes(numResults, builder.getIndexType());
  auto op = CrdTranslateOp::create(builder, loc, resultTypes, crds, dir, *this);
  return op.getOutCrds();
}

/// Whether the operand and result counts are the ranks of the encoder's two
/// spaces in the operation's direction.
static bool hasEncoderRanks(CrdTranslateOp op) {
  KavraEncodingAttr enc = op.getEncoder();
  uint64_t lvlRank = enc.getLvlRank();
  uint64_t dimRank = enc.getDimRank();
  bool toLvl = op.getDirection() == CrdTransDirectionKind::DimToLvl;
  return op.getInCrds().size() == (toLvl ? dimRank : lvlRank) &&
         op.getOutCrds().size() == (toLvl ? lvlRank : dimRank);
}

LogicalResult CrdTranslateOp::verify() {
  if (!hasEncoderRanks(*this))
    return emitError("Coordinate rank mismatch with encoding");
  return success();
}

/// Folds a translation through a permutation: result k is the operand at the
/// position of the dimension that result k of `perm` names. Fails, leaving
/// `results` empty, when `perm` does not fit the operation.
static LogicalResult foldPermutation(CrdTranslateOp op, AffineMap perm,
                                     SmallVectorImpl<OpFoldResult> &results) {
  if (!perm || perm.getNumResults() != op.getOutCrds().size())
    return failure();
  SmallVector<OpFoldResult> folded;
  for (AffineExpr expr : perm.getResults()) {
    auto dim = llvm::dyn_cast<AffineDimExpr>(expr);
    if (!dim || dim.getPosition() >= op.getInCrds().size())
      return failure();
    folded.push_back(op.getInCrds()[dim.getPosition()]);
  }
  results.append(folded.begin(), folded.end());
  return success();
}

LogicalResult CrdTranslateOp::fold(FoldAdaptor,
                                   SmallVectorImpl<OpFoldResult> &results) {
  KavraEncodingAttr enc = getEncoder();
  // The fold may meet an operation that was never verified.
  if (!enc || !hasEncoderRanks(*this))
    return failure();

  if (enc.isIdentity()) {
    results.append(getInCrds().begin(), getInCrds().end());
    return success();
  }

  if (enc.isPermutation()) {
    bool toLvl = getDirection() == CrdTransDirectionKind::DimToLvl;
    AffineMap perm = toLvl ? enc.getDimToLvl() : enc.getLvlToDim();
    // An encoding built by hand may lack the inverse of its permutation;
    // the inverse is then computed rather than given up on.
    if (!toLvl && !perm)
      perm = inversePermutation(enc.getDimToLvl());
    return foldPermutation(*this, perm, results);
  }

  // A translation that undoes the one defining all its operands, in order,
  // under the same map, gives back that translation's operands.
  if (getInCrds().empty())
    return failure();
  auto def = getInCrds().front().getDefiningOp<CrdTranslateOp>();
  if (!def || !def.getEncoder() ||
      def.getEncoder().getDimToLvl() != enc.getDimToLvl() ||
      def.getDirection() == getDirection() ||
      def.getOutCrds().size() != getInCrds().size() ||
      def.getInCrds().size() != getOutCrds().size())
    return failure();
  for (auto [operand, defResult] : llvm::zip(getInCrds(), def.getOutCrds()))
    if (operand != defResult)
      return failure();
  results.append(def.getInCrds().begin(), def.getInCrds().end());
  return success();
}
