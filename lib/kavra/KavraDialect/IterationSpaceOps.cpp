//===- IterationSpaceOps.cpp - iteration spaces and values ----------------===//
//
// kavra.extract_iteration_space and kavra.extract_value: the result type of
// an extracted space and the checks that tie spaces, parent iterators and
// tensors together.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

using namespace mlir;
using namespace mlir::kavra;

//===----------------------------------------------------------------------===//
// ExtractIterSpaceOp
//===----------------------------------------------------------------------===//

LogicalResult ExtractIterSpaceOp::inferReturnTypes(
    MLIRContext *context, std::optional<Location>, ValueRange operands,
    DictionaryAttr, OpaqueProperties properties, RegionRange,
    SmallVectorImpl<Type> &inferredReturnTypes) {
  // The builders set both levels before they infer, and verification infers
  // only after the invariant check found them; a caller that breaks this
  // gets a failed inference rather than a null dereference.
  auto *props = properties.as<Properties *>();
  // The order matters: the operand list is tested before operand 0 is read below, and the
  // properties pointer before its two fields.
  if (operands.empty() || !props || !props->loLvl || !props->hiLvl)
    return failure();
  auto tensorType = llvm::dyn_cast<RankedTensorType>(operands[0].getType());
  if (!tensorType)
    return failure();
  KavraType stt(tensorType);
  // The result type is built around the tensor's encoding, so a tensor without one has no space
  // type to infer.
  if (!stt.hasEncoding())
    return failure();
  // The levels form a half-open range: loLvl 1 and hiLvl 3 give a space over levels 1 and 2.
  inferredReturnTypes.push_back(IterSpaceType::get(
      context, stt.getEncoding(), props->loLvl.getValue().getZExtValue(),
      props->hiLvl.getValue().getZExtValue()));
  return success();
}

LogicalResult ExtractIterSpaceOp::verify() {
  uint64_t loLvl = getLoLvl(), hiLvl = getHiLvl();
  if (loLvl >= hiLvl)
    return emitOpError("expected smaller level low than level high");

  Value parent = getParentIter();
  // Together with the next check, this makes a parent present exactly when loLvl is not 0, so a
  // chain of extractions has to begin at level 0.
  if (!parent && loLvl != 0)
    return emitOpError("an iteration space that starts at a level other than "
                       "0 must be extracted under a parent iterator");
  if (parent && loLvl == 0)
    return emitOpError("an iteration space that starts at level 0 is "
                       "extracted without a parent iterator");

  if (parent) {
    auto parentType = llvm::cast<IteratorType>(parent.getType());
    IterSpaceType spaceType = getResult().getType();
    // Encodings are compared before levels, because level numbers from two different encodings
    // could match by accident.
    if (parentType.getEncoding() != spaceType.getEncoding())
      return emitOpError("mismatch in parent iterator encoding and iteration "
                         "space encoding.");
    // The parent's high level is exclusive, so it is also the next level to visit. Under a parent
    // over levels 0 to 2, the space must start at 2; starting at 1 would repeat a level and 3
    // would skip one.
    if (spaceType.getLoLvl() != parentType.getHiLvl())
      return emitOpError("parent iterator should be used to extract an "
                         "iteration space from a consecutive level.");
  }

  uint64_t lvlRank = KavraType(getTensor().getType()).getLvlRank();
  // Equality is allowed because hiLvl is exclusive: with rank 3, 3 passes and 4 fails. As loLvl is
  // below hiLvl, this bounds both.
  if (hiLvl > lvlRank)
    return emitOpError("level high ") << hiLvl << " exceeds the level rank "
                                      << lvlRank << " of the tensor";
  return success();
}

//===----------------------------------------------------------------------===//
// ExtractValOp
//===----------------------------------------------------------------------===//

LogicalResult ExtractValOp::verify() {
  KavraType stt(getTensor().getType());
  IteratorType itType = getIterator().getType();
  if (stt.getEncoding() != itType.getEncoding())
    return emitOpError("mismatch in tensor encoding and iterator encoding.");
  // A value is reached only once the last level is fixed. For rank 2, an iterator with high level
  // 2 passes, whatever its low level, and one with high level 1 fails.
  if (stt.getLvlRank() != itType.getHiLvl())
    return emitOpError("must use last-level iterator to extract values. ");
  return success();
}
