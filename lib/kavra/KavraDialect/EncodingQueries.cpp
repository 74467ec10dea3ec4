//===- EncodingQueries.cpp - Queries of the encoding attribute ------------===//
//
// Ranks, level types, slices, element and buffer types, COO runs, shape
// translation and changed copies of `KavraEncodingAttr`, and the free index
// translations. A null encoding stands for a tensor without sparse encoding
// and answers as an all-dense tensor where the query allows it.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraAttrs.h"
#include "kavra/KavraEncodingQueries.h"
#include "kavra/KavraEnums.h"

#include "EncodingAttrStorage.h"

#include "mlir/IR/AffineExpr.h"
#include "mlir/IR/AffineMap.h"
#include "mlir/IR/BuiltinTypes.h"
#include "llvm/Support/CheckedArithmetic.h"
#include "llvm/Support/MathExtras.h"

#include <limits>

using namespace mlir;
using namespace mlir::kavra;

//===----------------------------------------------------------------------===//
// Ranks and level types
//===----------------------------------------------------------------------===//

uint64_t KavraEncodingAttr::getLvlRank() const {
  assert(*this && "the level rank of a null encoding is unknown");
  return getLvlTypes().size();
}

uint64_t KavraEncodingAttr::getDimRank() const {
  assert(*this && "the dimension rank of a null encoding is unknown");
  AffineMap dimToLvl = getDimToLvl();
  return dimToLvl ? dimToLvl.getNumDims() : getLvlRank();
}

LevelType KavraEncodingAttr::getLvlType(uint64_t l) const {
  // Without encoding every level is an uncompressed one.
  if (!*this)
    return LevelType(LevelFormat::Batch);
  assert(l < getLvlRank() && "level out of bounds");
  return getLvlTypes()[l];
}

uint64_t KavraEncodingAttr::getBatchLvlRank() const {
  // The verifier keeps batch levels leading, so the last one ends the prefix.
  ArrayRef<LevelType> lvlTypes = getLvlTypes();
  for (uint64_t l = lvlTypes.size(); l > 0; --l)
    if (lvlTypes[l - 1].isBatch())
      return l;
  return 0;
}

bool KavraEncodingAttr::isAllDense() const {
  return !*this ||
         llvm::all_of(getLvlTypes(), [](LevelType lt) { return lt.isDense(); });
}

bool KavraEncodingAttr::isAllOrdered() const {
  return !*this || llvm::all_of(getLvlTypes(),
                                [](LevelType lt) { return lt.isOrdered(); });
}

bool KavraEncodingAttr::isIdentity() const {
  return !*this || getImpl()->hasIdentityDimToLvl;
}

bool KavraEncodingAttr::isPermutation() const {
  return !*this || !getDimToLvl() || getDimToLvl().isPermutation();
}

//===----------------------------------------------------------------------===//
// Slices
//===----------------------------------------------------------------------===//

bool KavraEncodingAttr::isSlice() const { return !getDimSlices().empty(); }

KavraDimSliceAttr KavraEncodingAttr::getDimSlice(uint64_t dim) const {
  assert(dim < getDimSlices().size() && "dimension without slice");
  return getDimSlices()[dim];
}

static std::optional<int64_t> toSigned(std::optional<uint64_t> v) {
  if (!v)
    return std::nullopt;
  return static_cast<int64_t>(*v);
}

std::optional<int64_t>
KavraEncodingAttr::getStaticDimSliceOffset(uint64_t dim) const {
  // A tensor that is no slice is its own whole source.
  if (!isSlice())
    return 0;
  if (dim >= getDimSlices().size())
    return std::nullopt;
  return toSigned(getDimSlice(dim).getStaticOffset());
}

std::optional<int64_t>
KavraEncodingAttr::getStaticDimSliceStride(uint64_t dim) const {
  if (!isSlice())
    return 1;
  if (dim >= getDimSlices().size())
    return std::nullopt;
  return toSigned(getDimSlice(dim).getStaticStride());
}

/// The dimension that level `lvl` stores, when its map result is a plain
/// dimension. A map with symbols may carry slices and still have compound
/// results, which store no single dimension.
static std::optional<uint64_t> getSlicedDim(KavraEncodingAttr enc,
                                            uint64_t lvl) {
  AffineMap dimToLvl = enc.getDimToLvl();
  if (!dimToLvl)
    return lvl;
  if (lvl >= dimToLvl.getNumResults())
    return std::nullopt;
  if (auto dim = dyn_cast<AffineDimExpr>(dimToLvl.getResult(lvl)))
    return dim.getPosition();
  return std::nullopt;
}

std::optional<int64_t>
KavraEncodingAttr::getStaticLvlSliceOffset(uint64_t lvl) const {
  // Every level of a tensor that is no slice is taken whole, whatever its
  // map result; a storage specifier holds no offset to ask for at run time.
  if (!isSlice())
    return 0;
  if (std::optional<uint64_t> dim = getSlicedDim(*this, lvl))
    return getStaticDimSliceOffset(*dim);
  return std::nullopt;
}

std::optional<int64_t>
KavraEncodingAttr::getStaticLvlSliceStride(uint64_t lvl) const {
  if (!isSlice())
    return 1;
  if (std::optional<uint64_t> dim = getSlicedDim(*this, lvl))
    return getStaticDimSliceStride(*dim);
  return std::nullopt;
}

//===----------------------------------------------------------------------===//
// Element and buffer types
//===----------------------------------------------------------------------===//

/// Width 0 stands for the index type.
static Type getWidthType(MLIRContext *context, unsigned width) {
  if (width == 0)
    return IndexType::get(context);
  return IntegerType::get(context, width);
}

Type KavraEncodingAttr::getPosElemType() const {
  if (!*this)
    return Type();
  return getWidthType(getContext(), getPosWidth());
}

Type KavraEncodingAttr::getCrdElemType() const {
  if (!*this)
    return Type();
  return getWidthType(getContext(), getCrdWidth());
}

MemRefType KavraEncodingAttr::getPosMemRefType(
    std::optional<ArrayRef<int64_t>> dimShape) const {
  return MemRefType::get(getSparseFieldShape(*this, dimShape),
                         getPosElemType());
}

MemRefType KavraEncodingAttr::getCrdMemRefType(
    std::optional<ArrayRef<int64_t>> dimShape) const {
  return MemRefType::get(getSparseFieldShape(*this, dimShape),
                         getCrdElemType());
}

SmallVector<int64_t>
mlir::kavra::getSparseFieldShape(KavraEncodingAttr enc,
                                 std::optional<ArrayRef<int64_t>> dimShape) {
  assert(enc && "storage buffers need an encoding");
  const uint64_t batchLvlRank = enc.getBatchLvlRank();
  SmallVector<int64_t> shape(batchLvlRank, ShapedType::kDynamic);
  if (dimShape) {
    SmallVector<int64_t> lvlShape =
        enc.translateShape(*dimShape, CrdTransDirectionKind::DimToLvl);
    for (uint64_t l = 0; l < batchLvlRank && l < lvlShape.size(); ++l)
      shape[l] = lvlShape[l];
  }
  // The buffer's own extent.
  shape.push_back(ShapedType::kDynamic);
  return shape;
}

//===----------------------------------------------------------------------===//
// COO runs
//===----------------------------------------------------------------------===//

SmallVector<COOSegment> KavraEncodingAttr::getCOOSegments() const {
  SmallVector<COOSegment> segments;
  ArrayRef<LevelType> lvlTypes = getLvlTypes();
  const uint64_t lvlRank = lvlTypes.size();
  if (lvlRank <= 1)
    return segments;
  for (uint64_t l = 0; l < lvlRank;) {
    if (!lvlTypes[l].hasPositions()) {
      ++l;
      continue;
    }
    uint64_t end = l + 1;
    while (end < lvlRank && lvlTypes[end].isSingleton())
      ++end;
    if (end - l > 1)
      segments.push_back({l, end, lvlTypes[l + 1].isSoA()});
    l = end;
  }
  return segments;
}

uint64_t KavraEncodingAttr::getAoSCOOStart() const {
  SmallVector<COOSegment> segments = getCOOSegments();
  if (!segments.empty() && segments.front().isAoS())
    return segments.front().lo;
  return getLvlRank();
}

//===----------------------------------------------------------------------===//
// Index translation
//===----------------------------------------------------------------------===//

/// The position of the plain dimension that result `r` of `map` is. A
/// compound result names no single position; the callers' contract rules it
/// out, and `r` is the least harmful answer when it is broken.
static uint64_t getPlainResultPosition(AffineMap map, uint64_t r) {
  assert(r < map.getNumResults() && "index out of bounds");
  if (r < map.getNumResults())
    if (auto dim = dyn_cast<AffineDimExpr>(map.getResult(r)))
      return dim.getPosition();
  assert(false && "the map's result is not a plain dimension");
  return r;
}

uint64_t mlir::kavra::toDim(KavraEncodingAttr enc, uint64_t l) {
  if (!enc || !enc.getDimToLvl())
    return l;
  return getPlainResultPosition(enc.getDimToLvl(), l);
}

uint64_t mlir::kavra::toLvl(KavraEncodingAttr enc, uint64_t d) {
  if (!enc || !enc.getLvlToDim())
    return d;
  return getPlainResultPosition(enc.getLvlToDim(), d);
}

//===----------------------------------------------------------------------===//
// Shape translation
//===----------------------------------------------------------------------===//

/// The modulus of `x mod c` with a positive constant c: every coordinate of
/// such a level lies in [0, c), whatever x is.
static std::optional<int64_t> getConstantModulus(AffineExpr expr) {
  if (expr.getKind() != AffineExprKind::Mod)
    return std::nullopt;
  auto rhs =
      dyn_cast<AffineConstantExpr>(cast<AffineBinaryOpExpr>(expr).getRHS());
  if (!rhs || rhs.getValue() < 1)
    return std::nullopt;
  return rhs.getValue();
}

/// The value of `expr` at the dimension values `dims`, where an empty value
/// is unknown (a dynamic size, or a symbol). Gives an empty value when the
/// result depends on an unknown and failure when some step overflows 64 bits:
/// huge static sizes must not wrap around into small or negative ones.
static FailureOr<std::optional<int64_t>>
evaluate(AffineExpr expr, ArrayRef<std::optional<int64_t>> dims) {
  using Known = std::optional<int64_t>;
  switch (expr.getKind()) {
  case AffineExprKind::Constant:
    return Known(cast<AffineConstantExpr>(expr).getValue());
  case AffineExprKind::DimId: {
    unsigned pos = cast<AffineDimExpr>(expr).getPosition();
    return pos < dims.size() ? dims[pos] : Known();
  }
  case AffineExprKind::SymbolId:
    return Known();
  default:
    break;
  }
  auto binary = cast<AffineBinaryOpExpr>(expr);
  FailureOr<Known> lhs = evaluate(binary.getLHS(), dims);
  FailureOr<Known> rhs = evaluate(binary.getRHS(), dims);
  if (failed(lhs) || failed(rhs))
    return failure();
  if (expr.getKind() == AffineExprKind::Mul &&
      ((*lhs && **lhs == 0) || (*rhs && **rhs == 0)))
    return Known(0);
  if (!*lhs || !*rhs)
    return Known();
  const int64_t a = **lhs, b = **rhs;
  std::optional<int64_t> result;
  switch (expr.getKind()) {
  case AffineExprKind::Add:
    result = llvm::checkedAdd(a, b);
    break;
  case AffineExprKind::Mul:
    result = llvm::checkedMul(a, b);
    break;
  case AffineExprKind::FloorDiv:
  case AffineExprKind::CeilDiv:
  case AffineExprKind::Mod:
    // Affine maps divide by positive constants only; anything else has no
    // value here.
    if (b < 1)
      return Known();
    if (expr.getKind() == AffineExprKind::FloorDiv)
      return Known(llvm::divideFloorSigned(a, b));
    if (expr.getKind() == AffineExprKind::CeilDiv)
      return Known(llvm::divideCeilSigned(a, b));
    return Known(llvm::mod(a, b));
  default:
    llvm_unreachable("not a binary affine expression");
  }
  if (!result)
    return failure();
  return Known(result);
}

SmallVector<int64_t>
KavraEncodingAttr::translateShape(ArrayRef<int64_t> srcShape,
                                  CrdTransDirectionKind dir) const {
  if (isIdentity())
    return SmallVector<int64_t>(srcShape);

  const bool toLvls = dir == CrdTransDirectionKind::DimToLvl;
  const uint64_t rank = toLvls ? getLvlRank() : getDimRank();
  AffineMap dimToLvl = getDimToLvl();

  // A permutation moves sizes without computing any. Both directions are
  // read from dimToLvl, whose result l is the dimension of level l.
  if (dimToLvl.isPermutation()) {
    SmallVector<int64_t> shape(rank, ShapedType::kDynamic);
    for (uint64_t l = 0; l < rank; ++l) {
      uint64_t d = getPlainResultPosition(dimToLvl, l);
      uint64_t from = toLvls ? d : l;
      uint64_t to = toLvls ? l : d;
      if (from < srcShape.size() && to < rank)
        shape[to] = srcShape[from];
    }
    return shape;
  }

  // Otherwise evaluate every result of the translation map at the largest
  // coordinate of each static size; a dynamic size stays a variable.
  AffineMap map = toLvls ? dimToLvl : getLvlToDim();
  if (!map || map.getNumDims() != srcShape.size())
    return SmallVector<int64_t>(rank, ShapedType::kDynamic);

  // The largest coordinate of each dimension; a dynamic size has none.
  MLIRContext *context = getContext();
  SmallVector<std::optional<int64_t>> largest;
  SmallVector<AffineExpr> largestExprs;
  largest.reserve(srcShape.size());
  largestExprs.reserve(srcShape.size());
  for (auto [i, size] : llvm::enumerate(srcShape)) {
    if (ShapedType::isDynamic(size)) {
      largest.push_back(std::nullopt);
      largestExprs.push_back(getAffineDimExpr(i, context));
    } else {
      largest.push_back(size - 1);
      largestExprs.push_back(getAffineConstantExpr(size - 1, context));
    }
  }

  SmallVector<int64_t> shape;
  shape.reserve(map.getNumResults());
  for (AffineExpr result : map.getResults()) {
    // Decided on the result as written: once a static size is substituted,
    // `x mod c` folds to the remainder of the largest coordinate, which is
    // not the level size when c does not divide the dimension.
    if (std::optional<int64_t> modulus = getConstantModulus(result)) {
      shape.push_back(*modulus);
      continue;
    }
    // Evaluated with overflow checks first. Only when that meets an unknown
    // does the simplifier get a chance to cancel it; what it cannot cancel
    // stays dynamic.
    FailureOr<std::optional<int64_t>> last = evaluate(result, largest);
    if (failed(last)) {
      shape.push_back(ShapedType::kDynamic);
      continue;
    }
    if (!*last) {
      AffineExpr value =
          simplifyAffineExpr(result.replaceDims(largestExprs), srcShape.size(),
                             dimToLvl.getNumSymbols());
      if (auto constant = dyn_cast<AffineConstantExpr>(value))
        *last = constant.getValue();
      else if (std::optional<int64_t> modulus = getConstantModulus(value))
        *last = *modulus - 1;
    }
    // The size is one past the largest coordinate; an empty dimension may
    // give a largest coordinate below zero, which means no coordinate.
    if (!*last || **last == std::numeric_limits<int64_t>::max())
      shape.push_back(ShapedType::kDynamic);
    else
      shape.push_back(std::max<int64_t>(**last + 1, 0));
  }
  return shape;
}

//===----------------------------------------------------------------------===//
// Changed copies
//===----------------------------------------------------------------------===//

/// The copy of `enc` that the builder without slices gives for these
/// parameters: a null dimToLvl becomes the identity over the levels, a null
/// lvlToDim the inverse inferred from dimToLvl. The copies are not verified,
/// so they come from the uniquer; the builder would first assert, with the
/// framework's assertions on, that the parameters verify.
static KavraEncodingAttr
getSliceFreeCopy(KavraEncodingAttr enc, AffineMap dimToLvl, AffineMap lvlToDim,
                 unsigned posWidth, unsigned crdWidth, Attribute explicitVal,
                 Attribute implicitVal) {
  MLIRContext *context = enc.getContext();
  ArrayRef<LevelType> lvlTypes = enc.getLvlTypes();
  if (!dimToLvl)
    dimToLvl = AffineMap::getMultiDimIdentityMap(lvlTypes.size(), context);
  if (lvlToDim)
    return kavra::detail::getUncheckedEncoding(
        context, lvlTypes, dimToLvl, lvlToDim, posWidth, crdWidth, explicitVal,
        implicitVal, /*dimSlices=*/{});
  AffineMap inferred = inferLvlToDim(dimToLvl, context);
  return kavra::detail::getEncoding(context, lvlTypes, dimToLvl, inferred,
                                    inferred, posWidth, crdWidth, explicitVal,
                                    implicitVal, /*dimSlices=*/{});
}

KavraEncodingAttr KavraEncodingAttr::withDimToLvl(AffineMap dimToLvl) const {
  assert(*this && "a changed copy needs an encoding");
  // A null lvlToDim makes the copy infer the inverse of the new map.
  return getSliceFreeCopy(*this, dimToLvl, AffineMap(), getPosWidth(),
                          getCrdWidth(), getExplicitVal(), getImplicitVal());
}

KavraEncodingAttr KavraEncodingAttr::withDimToLvl(KavraEncodingAttr enc) const {
  return withDimToLvl(enc ? enc.getDimToLvl() : AffineMap());
}

KavraEncodingAttr KavraEncodingAttr::withoutDimToLvl() const {
  return withDimToLvl(AffineMap());
}

KavraEncodingAttr KavraEncodingAttr::withBitWidths(unsigned posWidth,
                                                   unsigned crdWidth) const {
  assert(*this && "a changed copy needs an encoding");
  return getSliceFreeCopy(*this, getDimToLvl(), getLvlToDim(), posWidth,
                          crdWidth, getExplicitVal(), getImplicitVal());
}

KavraEncodingAttr KavraEncodingAttr::withoutBitWidths() const {
  return withBitWidths(0, 0);
}

KavraEncodingAttr
KavraEncodingAttr::withExplicitVal(Attribute explicitVal) const {
  assert(*this && "a changed copy needs an encoding");
  return getSliceFreeCopy(*this, getDimToLvl(), getLvlToDim(), getPosWidth(),
                          getCrdWidth(), explicitVal, getImplicitVal());
}

KavraEncodingAttr KavraEncodingAttr::withoutExplicitVal() const {
  return withExplicitVal(Attribute());
}

KavraEncodingAttr
KavraEncodingAttr::withImplicitVal(Attribute implicitVal) const {
  assert(*this && "a changed copy needs an encoding");
  return getSliceFreeCopy(*this, getDimToLvl(), getLvlToDim(), getPosWidth(),
                          getCrdWidth(), getExplicitVal(), implicitVal);
}

KavraEncodingAttr KavraEncodingAttr::withoutImplicitVal() const {
  return withImplicitVal(Attribute());
}

KavraEncodingAttr
KavraEncodingAttr::withDimSlices(ArrayRef<KavraDimSliceAttr> dimSlices) const {
  assert(*this && "a changed copy needs an encoding");
  return kavra::detail::getUncheckedEncoding(
      getContext(), getLvlTypes(), getDimToLvl(), getLvlToDim(), getPosWidth(),
      getCrdWidth(), getExplicitVal(), getImplicitVal(), dimSlices);
}

KavraEncodingAttr KavraEncodingAttr::withoutDimSlices() const {
  return withDimSlices({});
}
