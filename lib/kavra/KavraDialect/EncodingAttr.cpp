//===- EncodingAttr.cpp - Sparse tensor encoding verification -------------===//
//
// The structural rules every encoding built through `getChecked` obeys, the
// check the framework runs when a ranked tensor type carries the encoding,
// and the part of it that the type constraints of operations repeat.
//
//===----------------------------------------------------------------------===//

#include "EncodingAttrStorage.h"

#include "mlir/Dialect/Complex/IR/Complex.h"
#include "mlir/IR/BuiltinTypes.h"

using namespace mlir;
using namespace mlir::kavra;

// Position and coordinate entries are stored as index (0) or as integers of
// one of the widths that buffers support.
bool KavraEncodingAttr::isValidBitWidth(unsigned width) {
  return width == 0 || width == 8 || width == 16 || width == 32 || width == 64;
}

/// Reports `args` through `emitError` and fails. The silent checks (the
/// storage's verdict, `fitsTensor`) pass no emitter: they then fail where the
/// reporting check fails, without building a diagnostic.
template <typename... Args>
static LogicalResult fail(function_ref<InFlightDiagnostic()> emitError,
                          Args &&...args) {
  if (emitError)
    emitError().append(std::forward<Args>(args)...);
  return failure();
}

/// Checks the level types on their own: COO runs, batch prefix, SoA,
/// uniqueness before dense levels and the place of an n-out-of-m level.
static LogicalResult
verifyLevelTypes(function_ref<InFlightDiagnostic()> emitError,
                 ArrayRef<LevelType> lvlTypes, AffineMap dimToLvl) {
  const size_t lvlRank = lvlTypes.size();

  // A run of singleton levels continues the compressed-like level before it
  // and shares its memory layout.
  for (size_t l = 0; l < lvlRank;) {
    if (!lvlTypes[l].isSingleton()) {
      ++l;
      continue;
    }
    if (l == 0 || !lvlTypes[l - 1].hasPositions())
      return fail(emitError, "expected compressed or loose_compressed level "
                             "before singleton level");
    const bool isSoA = lvlTypes[l].isSoA();
    for (; l < lvlRank && lvlTypes[l].isSingleton(); ++l)
      if (lvlTypes[l].isSoA() != isSoA)
        return fail(emitError, "expected all singleton lvlTypes stored in the "
                               "same memory layout (SoA vs AoS).");
  }

  // Everything up to and including the last batch level is batch.
  const auto *pastLastBatch =
      llvm::find_if(llvm::reverse(lvlTypes), [](LevelType lt) {
        return lt.isBatch();
      }).base();
  if (!std::all_of(lvlTypes.begin(), pastLastBatch,
                   [](LevelType lt) { return lt.isBatch(); }))
    return fail(emitError, "Batch lvlType can only be leading levels.");

  if (llvm::any_of(lvlTypes, [](LevelType lt) {
        return lt.isSoA() && !lt.isSingleton();
      }))
    return fail(emitError, "SoA is only applicable to singleton lvlTypes.");

  for (size_t l = 1; l < lvlRank; ++l)
    if (lvlTypes[l].isDense() && !lvlTypes[l - 1].isUnique())
      return fail(emitError, "dense level cannot follow a non-unique level");

  const auto *structured =
      llvm::find_if(lvlTypes, [](LevelType lt) { return lt.isStructured(); });
  if (structured == lvlTypes.end())
    return success();
  if (structured != lvlTypes.end() - 1)
    return fail(emitError, "expected n_out_of_m to be the last level type");
  if (!std::all_of(lvlTypes.begin(), structured,
                   [](LevelType lt) { return lt.isDense(); }))
    return fail(emitError, "expected all dense lvlTypes before a n_out_of_m "
                           "level");
  if (dimToLvl && dimToLvl.getNumDims() != dimToLvl.getNumResults()) {
    if (!isBlockSparsity(dimToLvl))
      return fail(emitError,
                  "expected 1xm block structure for n_out_of_m level");
    // Only one dimension may be blocked, and its block is the m of the
    // structured level.
    unsigned coefficient = 0;
    for (unsigned size : getBlockSize(dimToLvl)) {
      if (size == 0)
        continue;
      if (coefficient == 0)
        coefficient = size;
      else if (size != coefficient)
        return fail(emitError, "expected only one blocked level with the same "
                               "coefficients");
    }
    if (coefficient != structured->getM())
      return fail(emitError, "expected coeffiencts of Affine expressions to be "
                             "equal to m of n_out_of_m level");
  }
  return success();
}

LogicalResult KavraEncodingAttr::verify(
    function_ref<InFlightDiagnostic()> emitError, ArrayRef<LevelType> lvlTypes,
    AffineMap dimToLvl, AffineMap lvlToDim, unsigned posWidth,
    unsigned crdWidth, Attribute explicitVal, Attribute implicitVal,
    ArrayRef<KavraDimSliceAttr> dimSlices) {
  // The values are checked against the tensor's element type only.
  (void)explicitVal;
  (void)implicitVal;
  return kavra::detail::verifyEncodingStructure(
      emitError, lvlTypes, dimToLvl, lvlToDim,
      dimToLvl ? inferLvlToDim(dimToLvl, dimToLvl.getContext()) : AffineMap(),
      posWidth, crdWidth, dimSlices);
}

LogicalResult mlir::kavra::detail::verifyEncodingStructure(
    function_ref<InFlightDiagnostic()> emitError, ArrayRef<LevelType> lvlTypes,
    AffineMap dimToLvl, AffineMap lvlToDim, AffineMap inferredLvlToDim,
    unsigned posWidth, unsigned crdWidth,
    ArrayRef<KavraDimSliceAttr> dimSlices) {
  if (!KavraEncodingAttr::isValidBitWidth(posWidth))
    return fail(emitError, "unexpected position bitwidth: ", posWidth);
  if (!KavraEncodingAttr::isValidBitWidth(crdWidth))
    return fail(emitError, "unexpected coordinate bitwidth: ", crdWidth);

  if (failed(verifyLevelTypes(emitError, lvlTypes, dimToLvl)))
    return failure();

  // The level rules pass on an empty array; refuse it only now.
  const uint64_t lvlRank = lvlTypes.size();
  if (lvlRank == 0)
    return fail(emitError, "expected a non-empty array for lvlTypes");

  const uint64_t dimRank = dimToLvl ? dimToLvl.getNumDims() : lvlRank;
  if (dimToLvl) {
    if (dimToLvl.getNumResults() != lvlRank)
      return fail(emitError,
                  "level-rank mismatch between dimToLvl and lvlTypes: ",
                  dimToLvl.getNumResults(), " != ", lvlRank);
    // A map with symbols has no inverse to compare with.
    if (!inferredLvlToDim && dimToLvl.getNumSymbols() == 0)
      return fail(emitError, "failed to infer lvlToDim from dimToLvl");
    if (lvlToDim && lvlToDim != inferredLvlToDim)
      return fail(emitError, "expected lvlToDim to be an inverse of dimToLvl");
    if (dimRank > lvlRank)
      return fail(emitError, "unexpected dimToLvl mapping from ", dimRank,
                  " to ", lvlRank);
  }

  if (!dimSlices.empty()) {
    if (dimSlices.size() != dimRank)
      return fail(emitError,
                  "dimension-rank mismatch between dimSlices and dimToLvl: ",
                  static_cast<uint64_t>(dimSlices.size()), " != ", dimRank);
    if (dimRank != lvlRank)
      return fail(emitError,
                  "dimSlices expected dimension-rank to match level-rank: ",
                  dimRank, " != ", lvlRank);
  }

  // Every dimension has to be recoverable from the levels. A map that leaves
  // a dimension out of every level has an inverse with fewer results than
  // there are dimensions, and coordinate translation would read past it.
  // These checks come last so that an encoding with another fault keeps its
  // message.
  if (dimToLvl) {
    // A given lvlToDim is the inferred one by now.
    if (inferredLvlToDim && inferredLvlToDim.getNumResults() != dimRank)
      return fail(emitError, "failed to infer lvlToDim from dimToLvl");
  } else if (lvlToDim && lvlToDim != AffineMap::getMultiDimIdentityMap(
                                         lvlRank, lvlToDim.getContext())) {
    // Without dimToLvl the dimensions are the levels, as in the identity.
    return fail(emitError, "expected lvlToDim to be an inverse of dimToLvl");
  }
  return success();
}

/// Whether an implicit value is a zero of its kind. Typed attributes of
/// other kinds have no zero to compare with and pass.
static bool isZeroValue(Attribute value) {
  if (auto f = dyn_cast<FloatAttr>(value))
    return f.getValue().isZero();
  if (auto i = dyn_cast<IntegerAttr>(value))
    return i.getValue().isZero();
  if (auto c = dyn_cast<complex::NumberAttr>(value))
    return c.getImag().isZero() && c.getReal().isZero();
  return true;
}

/// The type of a value of the encoding, null for an untyped attribute.
static Type getValueType(Attribute value) {
  // Type constraints run this in every operation verification: the numbers
  // that the encoding's syntax gives are asked directly, and only other kinds
  // through the interface, whose lookup costs more than the whole check.
  if (auto f = dyn_cast<FloatAttr>(value))
    return f.getType();
  if (auto i = dyn_cast<IntegerAttr>(value))
    return i.getType();
  if (auto typed = dyn_cast<TypedAttr>(value))
    return typed.getType();
  return {};
}

/// Checks that a value of the encoding has the tensor's element type. An
/// attribute without a type never matches.
static LogicalResult
verifyValueType(function_ref<InFlightDiagnostic()> emitError, Attribute value,
                StringRef which, Type elementType) {
  Type type = getValueType(value);
  if (type && type == elementType)
    return success();
  if (!emitError)
    return failure();
  InFlightDiagnostic diag = emitError();
  diag << which
       << " value type mismatch between encoding and tensor element type: ";
  if (type)
    diag << type;
  else
    diag << "untyped " << value;
  diag << " != " << elementType;
  return failure();
}

LogicalResult KavraEncodingAttr::verifyEncoding(
    ArrayRef<int64_t> dimShape, Type elementType,
    function_ref<InFlightDiagnostic()> emitError) const {
  // The storage concluded at its construction whether the encoding's own
  // rules hold; only an encoding that breaks them runs the verifier again,
  // for its diagnostic.
  if (!getImpl()->isWellFormed &&
      failed(verify(emitError, getLvlTypes(), getDimToLvl(), getLvlToDim(),
                    getPosWidth(), getCrdWidth(), getExplicitVal(),
                    getImplicitVal(), getDimSlices())))
    return failure();
  return verifyTensorFit(dimShape, elementType, emitError);
}

LogicalResult KavraEncodingAttr::verifyTensorFit(
    ArrayRef<int64_t> dimShape, Type elementType,
    function_ref<InFlightDiagnostic()> emitError) const {
  if (dimShape.empty())
    return fail(emitError, "expected non-scalar sparse tensor");
  const uint64_t dimRank =
      getDimToLvl() ? getDimToLvl().getNumDims() : getLvlTypes().size();
  if (dimRank != dimShape.size())
    return fail(emitError,
                "dimension-rank mismatch between encoding and tensor shape: ",
                dimRank, " != ", static_cast<uint64_t>(dimShape.size()));
  if (Attribute explicitVal = getExplicitVal())
    if (failed(
            verifyValueType(emitError, explicitVal, "explicit", elementType)))
      return failure();
  if (Attribute implicitVal = getImplicitVal()) {
    if (failed(
            verifyValueType(emitError, implicitVal, "implicit", elementType)))
      return failure();
    if (!isZeroValue(implicitVal))
      return fail(emitError, "implicit value must be zero");
  }
  return success();
}

bool KavraEncodingAttr::fitsTensor(RankedTensorType type) const {
  // Without an emitter the check reports nothing.
  return succeeded(
      verifyTensorFit(type.getShape(), type.getElementType(), nullptr));
}

bool mlir::kavra::isValidSparseTensorType(Type type) {
  auto tensor = dyn_cast<RankedTensorType>(type);
  if (!tensor)
    return false;
  auto enc = dyn_cast_or_null<KavraEncodingAttr>(tensor.getEncoding());
  return enc && enc.fitsTensor(tensor);
}

bool mlir::kavra::detail::hasFittingKavraEncoding(RankedTensorType type) {
  auto enc = dyn_cast<KavraEncodingAttr>(type.getEncoding());
  return !enc || enc.fitsTensor(type);
}
