//===- KavraType.cpp - Tensor types seen through their encoding -----------===//

#include "kavra/KavraType.h"

#include "mlir/IR/Operation.h"

using namespace mlir;
using namespace mlir::kavra;

// The level at startLvl must have positions and each later one must be singleton. When startLvl is
// the last level, the loop does not run and the positions test alone decides the shape.
bool KavraType::isCOOType(uint64_t startLvl, bool isUnique) const {
  if (!encoding || startLvl >= lvlRank)
    return false;
  if (!encoding.getLvlType(startLvl).hasPositions())
    return false;
  for (uint64_t l = startLvl + 1; l < lvlRank; ++l)
    if (!encoding.getLvlType(l).isSingleton())
      return false;
  // Uniqueness is read from the last level only, and isUnique false accepts either kind.
  return !isUnique || encoding.getLvlType(lvlRank - 1).isUnique();
}

RankedTensorType KavraType::getCOOType(bool ordered) const {
  assert(lvlRank > 0 && "a COO form needs at least one level");
  // Every level but the last is non-unique: coordinates repeat along it as
  // long as a later level tells the entries apart.
  SmallVector<LevelType> lvlTypes;
  // At rank 1 this level is also the last, so it must be unique. Rank 3 gives compressed
  // non-unique, singleton non-unique, singleton unique.
  lvlTypes.push_back(*LevelType::buildLvlType(LevelFormat::Compressed, ordered,
                                              /*unique=*/lvlRank == 1));
  if (lvlRank > 1) {
    // Rank 2 appends zero middle levels here; the guard above keeps the subtraction from going
    // below zero at rank 1.
    lvlTypes.append(lvlRank - 2,
                    *LevelType::buildLvlType(LevelFormat::Singleton, ordered,
                                             /*unique=*/false));
    lvlTypes.push_back(*LevelType::buildLvlType(LevelFormat::Singleton, ordered,
                                                /*unique=*/true));
  }
  auto cooEncoding = KavraEncodingAttr::get(
      tensorType.getContext(), lvlTypes, dimToLvl, lvlToDim, getPosWidth(),
      getCrdWidth(), encoding ? encoding.getExplicitVal() : Attribute(),
      encoding ? encoding.getImplicitVal() : Attribute());
  return RankedTensorType::get(getDimShape(), getElementType(), cooEncoding);
}

SmallVector<int64_t> KavraType::getBatchLvlShape() const {
  assert(encoding && "batch levels need an encoding");
  if (!encoding)
    return {};
  // Every buffer accessor's verifier asks; most encodings have no batch
  // level, and then there is no level shape to translate.
  uint64_t batchLvlRank = encoding.getBatchLvlRank();
  if (batchLvlRank == 0)
    return {};
  SmallVector<int64_t> lvlShape = getLvlShape();
  lvlShape.resize(std::min<uint64_t>(batchLvlRank, lvlShape.size()));
  return lvlShape;
}

/// Whether `type` is a tensor whose encoding has a non-identity dimToLvl.
static bool hasNonIdentityMap(Type type) {
  auto tensorType = dyn_cast<RankedTensorType>(type);
  if (!tensorType)
    return false;
  // A tensor without an encoding holds a null attribute, which plain dyn_cast does not accept.
  auto enc = dyn_cast_or_null<KavraEncodingAttr>(tensorType.getEncoding());
  return enc && !enc.isIdentity();
}

bool mlir::kavra::hasAnyNonIdentityOperandsOrResults(Operation *op) {
  return llvm::any_of(op->getOperandTypes(), hasNonIdentityMap) ||
         llvm::any_of(op->getResultTypes(), hasNonIdentityMap);
}
