//===- TensorOps.cpp - Tensor-level operations ----------------------------===//
//
// The hand-written hooks of the operations of KavraTensorOps.td, in its
// order. Creation, output, printing and the simple queries are generated
// entirely. kavra.convert and kavra.concatenate check their extents and
// decide whether their result must be staged through a sort;
// kavra.reinterpret_map has a builder that derives the new dimension shape,
// the check of the storage identity and the fold of trivial and
// back-and-forth views; kavra.lvl has its builders, the range check of a
// constant level, its speculatability and its fold to a static level size;
// kavra.crd_translate has its rank check and its folds, next to the encoding
// member that emits a translation.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Utils/StaticValueUtils.h"
#include "llvm/Support/CheckedArithmetic.h"
#include "llvm/Support/FormatVariadic.h"

using namespace mlir;
using namespace mlir::kavra;

//===----------------------------------------------------------------------===//
// ConvertOp
//===----------------------------------------------------------------------===//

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

//===----------------------------------------------------------------------===//
// ReinterpretMapOp
//===----------------------------------------------------------------------===//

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

//===----------------------------------------------------------------------===//
// ConcatenateOp
//===----------------------------------------------------------------------===//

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

//===----------------------------------------------------------------------===//
// LvlOp
//===----------------------------------------------------------------------===//

void LvlOp::build(OpBuilder &builder, OperationState &state, Value source,
                  int64_t index) {
  Value val = arith::ConstantIndexOp::create(builder, state.location, index);
  build(builder, state, source, val);
}

void LvlOp::build(OpBuilder &builder, OperationState &state, Value source,
                  Value index) {
  state.addOperands({source, index});
  state.addTypes(builder.getIndexType());
}

std::optional<int64_t> LvlOp::getConstantLvlIndex() {
  return getConstantIntValue(getIndex());
}

Speculation::Speculatability LvlOp::getSpeculatability() {
  // Any constant is speculatable, an out-of-range one too: the verifier
  // refuses it, so it never reaches execution.
  if (getConstantLvlIndex())
    return Speculation::Speculatable;
  return Speculation::NotSpeculatable;
}

LogicalResult LvlOp::verify() {
  if (std::optional<int64_t> lvl = getConstantLvlIndex()) {
    KavraType stt(getTensor().getType());
    // A negative level reads as a huge unsigned one and is refused too.
    if (static_cast<uint64_t>(*lvl) >= stt.getLvlRank())
      return emitError(
          "Level index exceeds the rank of the input sparse tensor");
  }
  return success();
}

OpFoldResult LvlOp::fold(FoldAdaptor adaptor) {
  auto lvlIndex = llvm::dyn_cast_if_present<IntegerAttr>(adaptor.getIndex());
  if (!lvlIndex)
    return {};

  // The operand type is checked by the verifier only; a fold may meet an
  // operation that was never verified (`createOrFold`), so the type is read
  // from the operand itself rather than through the accessor, which casts.
  auto tensorTp =
      llvm::dyn_cast<RankedTensorType>(getOperation()->getOperand(0).getType());
  if (!tensorTp || !getKavraEncoding(tensorTp))
    return {};
  KavraType stt(tensorTp);
  uint64_t lvl = lvlIndex.getValue().zextOrTrunc(64).getZExtValue();
  // An unverified type may have fewer dimensions than its encoding levels.
  SmallVector<int64_t> lvlShape = stt.getLvlShape();
  if (lvl >= stt.getLvlRank() || lvl >= lvlShape.size())
    return {};

  int64_t lvlSize = lvlShape[lvl];
  if (ShapedType::isDynamic(lvlSize))
    return {};
  return IntegerAttr::get(IndexType::get(getContext()), lvlSize);
}

//===----------------------------------------------------------------------===//
// CrdTranslateOp
//===----------------------------------------------------------------------===//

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

/// Whether `op` holds the properties that its accessors cast. The verifier
/// requires them; an operation that was never verified (`createOrFold`) may
/// lack them.
static bool hasTranslationProperties(CrdTranslateOp op) {
  return op.getProperties().encoder && op.getProperties().direction;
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

/// Gives `values` as the fold results of `op`, unless one of them is a result
/// of `op` itself: in a graph region a translation can read its own results,
/// and folding to them would erase it while they are still in use.
static LogicalResult foldTo(Operation *op, ArrayRef<OpFoldResult> values,
                            SmallVectorImpl<OpFoldResult> &results) {
  if (llvm::any_of(values, [&](OpFoldResult value) {
        auto v = llvm::dyn_cast_if_present<Value>(value);
        return v && v.getDefiningOp() == op;
      }))
    return failure();
  results.append(values.begin(), values.end());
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
  return foldTo(op, folded, results);
}

LogicalResult CrdTranslateOp::fold(FoldAdaptor,
                                   SmallVectorImpl<OpFoldResult> &results) {
  // The fold may meet an operation that was never verified.
  if (!hasTranslationProperties(*this) || !hasEncoderRanks(*this))
    return failure();
  KavraEncodingAttr enc = getEncoder();

  if (enc.isIdentity())
    return foldTo(*this, getAsOpFoldResult(getInCrds()), results);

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
  if (!def || !hasTranslationProperties(def) ||
      def.getEncoder().getDimToLvl() != enc.getDimToLvl() ||
      def.getDirection() == getDirection() ||
      def.getOutCrds().size() != getInCrds().size() ||
      def.getInCrds().size() != getOutCrds().size())
    return failure();
  for (auto [operand, defResult] : llvm::zip(getInCrds(), def.getOutCrds()))
    if (operand != defResult)
      return failure();
  return foldTo(*this, getAsOpFoldResult(def.getInCrds()), results);
}
