//===- BufferOps.cpp - Storage buffers of a tensor ------------------------===//
//
// The hand-written hooks of the operations of KavraBufferOps.td, in its
// order.
//
// kavra.assemble and kavra.disassemble pass a sparse tensor's level buffers
// in storage order: positions and coordinates level by level, one shared
// coordinates buffer for an array-of-structures COO run. Their verifiers
// match the buffers against the storage fields that the encoding implies,
// field by field.
//
// kavra.positions, kavra.coordinates, kavra.coordinates_buffer and
// kavra.values check the buffer they name and infer its memref type. Every
// buffer has one extent per leading batch level and one dynamic extent of
// its own; the element type and, for the coordinates of a level of an
// array-of-structures COO run, the layout follow from the encoding.
//
// kavra.slice.offset and kavra.slice.stride check the bound of the dimension
// they read. Their `index` result is inferred by generated code. Neither
// folds a static offset or stride into a constant.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"
#include "kavra/StorageLayout.h"

using namespace mlir;
using namespace mlir::kavra;

//===----------------------------------------------------------------------===//
// Shared by AssembleOp and DisassembleOp
//===----------------------------------------------------------------------===//

/// Whether `type` is the buffer of an array-of-structures COO run of
/// `width` levels: one row per entry, one column per level.
static bool isAoSCOOBuffer(Type type, uint64_t width) {
  auto shaped = llvm::dyn_cast<ShapedType>(type);
  return shaped && shaped.hasRank() && shaped.getRank() == 2 &&
         !ShapedType::isDynamic(shaped.getDimSize(1)) &&
         static_cast<uint64_t>(shaped.getDimSize(1)) == width;
}

static Type getElementType(Type type) {
  auto shaped = llvm::dyn_cast<ShapedType>(type);
  return shaped ? shaped.getElementType() : Type();
}

/// Checks the level buffers `lvlTypes` and the values buffer `valTp` of the
/// sparse tensor `stt` against its storage fields.
static LogicalResult verifyPackUnPack(Operation *op, bool requiresStaticShape,
                                      const KavraType &stt, Type valTp,
                                      TypeRange lvlTypes) {
  if (requiresStaticShape && !stt.hasStaticDimShape())
    return op->emitError("the sparse-tensor must have static shape");
  if (!stt.hasEncoding())
    return op->emitError("the sparse-tensor must have an encoding attribute");

  KavraEncodingAttr enc = stt.getEncoding();
  const uint64_t lvlRank = stt.getLvlRank();
  SmallVector<COOSegment> segments = enc.getCOOSegments();
  auto getAoSRunAt = [&](uint64_t lvl) -> const COOSegment * {
    for (const COOSegment &segment : segments)
      if (segment.lo == lvl && segment.isAoS())
        return &segment;
    return nullptr;
  };
  const COOSegment *trailing = !segments.empty() &&
                                       segments.back().hi == lvlRank &&
                                       segments.back().isAoS()
                                   ? &segments.back()
                                   : nullptr;
  const char *cooMismatch = "input/output trailing COO level-ranks don't match";

  // A trailing array-of-structures COO run keeps its coordinates in the last
  // level buffer.
  if (trailing && !lvlTypes.empty() &&
      !isAoSCOOBuffer(lvlTypes.back(), trailing->size()))
    return op->emitError(cooMismatch);

  StorageLayout layout(enc);
  // Every data field but the values is a level buffer.
  if (layout.getNumDataFields() - 1 != lvlTypes.size())
    return op->emitError("inconsistent number of fields between input/output");

  // Walk the fields with a running index into the level buffers; the
  // count above gives every positions and coordinates field its buffer.
  const char *mismatch = nullptr;
  unsigned next = 0;
  layout.foreachField(
      [&](FieldIndex, KavraFieldKind kind, uint64_t lvl, LevelType) {
        Type type, expected;
        switch (kind) {
        case KavraFieldKind::Specifier:
          return true;
        case KavraFieldKind::Positions:
          type = lvlTypes[next++];
          expected = stt.getPosType();
          break;
        case KavraFieldKind::Coordinates:
          type = lvlTypes[next++];
          expected = stt.getCrdType();
          // A run that does not end the levels has its shared buffer among the
          // others, shaped like the trailing one.
          if (const COOSegment *run = getAoSRunAt(lvl);
              run && !isAoSCOOBuffer(type, run->size())) {
            mismatch = cooMismatch;
            return false;
          }
          break;
        case KavraFieldKind::Values:
          type = valTp;
          expected = stt.getElementType();
          break;
        }
        if (getElementType(type) != expected) {
          mismatch = "input/output element-types don't match";
          return false;
        }
        return true;
      });
  if (mismatch)
    return op->emitError(mismatch);
  return success();
}

//===----------------------------------------------------------------------===//
// AssembleOp
//===----------------------------------------------------------------------===//

LogicalResult AssembleOp::verify() {
  KavraType stt(getResult().getType());
  return verifyPackUnPack(*this, /*requiresStaticShape=*/true, stt,
                          getValues().getType(), getLevels().getTypes());
}

//===----------------------------------------------------------------------===//
// DisassembleOp
//===----------------------------------------------------------------------===//

LogicalResult DisassembleOp::verify() {
  // The two variadic result groups split the results evenly; an odd split
  // would leave a result in no group, which the text could not show.
  if (getNumResults() != 2 * getRetLevels().size() + 2)
    return emitError("inconsistent number of return levels and level lengths");

  if (getOutValues().getType() != getRetValues().getType())
    return emitError("output values and return value type mismatch");

  if (getOutLevels().size() != getRetLevels().size())
    return emitError("inconsistent number of output levels and return levels");
  for (auto [outLevel, retLevel] :
       llvm::zip_equal(getOutLevels().getTypes(), getRetLevels().getTypes()))
    if (outLevel != retLevel)
      return emitError("output levels and return levels type mismatch");

  KavraType stt(getTensor().getType());
  return verifyPackUnPack(*this, /*requiresStaticShape=*/false, stt,
                          getRetValues().getType(), getRetLevels().getTypes());
}

//===----------------------------------------------------------------------===//
// Shared by the storage buffer accessors
//===----------------------------------------------------------------------===//

/// The sparse tensor type of the only operand, or null (reported at `loc`)
/// when the operands are not what the accessors take. The verifier rejects
/// such operations before it asks for the inferred type, so only a builder
/// called with wrong operands gets here.
static RankedTensorType getSparseOperandType(std::optional<Location> loc,
                                             ValueRange operands) {
  if (operands.size() == 1) {
    auto type = llvm::dyn_cast<RankedTensorType>(operands[0].getType());
    if (type && llvm::isa_and_nonnull<KavraEncodingAttr>(type.getEncoding()))
      return type;
  }
  (void)emitOptionalError(loc, "expected one sparse tensor operand");
  return {};
}

/// The type of one storage buffer of `stt`: the batch level sizes and one
/// dynamic extent. A strided buffer has dynamic strides and offset, one
/// stride per extent. Null (reported at `loc`) when memrefs cannot hold
/// `elementType`: a sparse tensor may have elements of any type, but there
/// is no buffer type for its values then, and the framework's `get` must not
/// be handed an element type that its type does not accept.
static MemRefType getBufferType(std::optional<Location> loc,
                                const KavraType &stt, Type elementType,
                                bool strided = false) {
  if (!BaseMemRefType::isValidElementType(elementType)) {
    (void)emitOptionalError(loc, "invalid memref element type");
    return {};
  }
  SmallVector<int64_t> shape = stt.getBatchLvlShape();
  shape.push_back(ShapedType::kDynamic);
  MemRefLayoutAttrInterface layout;
  if (strided)
    layout = StridedLayoutAttr::get(
        elementType.getContext(), ShapedType::kDynamic,
        SmallVector<int64_t>(shape.size(), ShapedType::kDynamic));
  else
    layout = static_cast<const KavraDialect &>(stt.getEncoding().getDialect())
                 .getIdentityLayout(shape.size());
  return MemRefType::get(shape, elementType, layout);
}

/// Infers the buffer type of a tensor operand with the element type that
/// `getElementType` picks for it.
static LogicalResult
inferBufferType(std::optional<Location> loc, ValueRange operands,
                SmallVectorImpl<Type> &inferredReturnTypes,
                llvm::function_ref<Type(const KavraType &)> getElementType) {
  RankedTensorType type = getSparseOperandType(loc, operands);
  if (!type)
    return failure();
  KavraType stt(type);
  MemRefType bufferType = getBufferType(loc, stt, getElementType(stt));
  if (!bufferType)
    return failure();
  inferredReturnTypes.push_back(bufferType);
  return success();
}

/// Checks the level against the level rank and the buffer's element type
/// against the width: `index` for width 0, else an integer of exactly that
/// many bits. The signedness is left to the comparison with the inferred
/// type.
static LogicalResult verifyLevelBuffer(Operation *op, const KavraType &stt,
                                       uint64_t lvl, unsigned width,
                                       MemRefType bufferType,
                                       StringRef typeMessage) {
  if (lvl >= stt.getLvlRank())
    return op->emitError("requested level is out of bounds");
  Type elementType = bufferType.getElementType();
  if (width == 0 ? !elementType.isIndex() : !elementType.isInteger(width))
    return op->emitError(typeMessage);
  return success();
}

//===----------------------------------------------------------------------===//
// ToPositionsOp
//===----------------------------------------------------------------------===//

LogicalResult ToPositionsOp::verify() {
  KavraType stt(getTensor().getType());
  return verifyLevelBuffer(*this, stt, getLevel(), stt.getPosWidth(),
                           getResult().getType(),
                           "unexpected type for positions");
}

// Every level of a tensor has positions of the same type.
LogicalResult
ToPositionsOp::inferReturnTypes(MLIRContext *, std::optional<Location> loc,
                                ValueRange operands, DictionaryAttr,
                                OpaqueProperties, RegionRange,
                                SmallVectorImpl<Type> &inferredReturnTypes) {
  return inferBufferType(loc, operands, inferredReturnTypes,
                         [](const KavraType &stt) { return stt.getPosType(); });
}

//===----------------------------------------------------------------------===//
// ToCoordinatesOp
//===----------------------------------------------------------------------===//

LogicalResult ToCoordinatesOp::verify() {
  KavraType stt(getTensor().getType());
  return verifyLevelBuffer(*this, stt, getLevel(), stt.getCrdWidth(),
                           getResult().getType(),
                           "unexpected type for coordinates");
}

// A level whose coordinates lie at a stride in a shared buffer (a level of
// an array-of-structures COO run, wherever the run is) gets a strided view
// of that buffer; the storage layout decides which levels those are.
LogicalResult
ToCoordinatesOp::inferReturnTypes(MLIRContext *, std::optional<Location> loc,
                                  ValueRange operands, DictionaryAttr,
                                  OpaqueProperties properties, RegionRange,
                                  SmallVectorImpl<Type> &inferredReturnTypes) {
  RankedTensorType type = getSparseOperandType(loc, operands);
  if (!type)
    return failure();
  const auto *props = properties.as<const Properties *>();
  if (!props || !props->level || !props->level.getType().isIndex())
    return emitOptionalError(loc, "expected an index-typed 'level' property");
  KavraType stt(type);
  uint64_t lvl = props->level.getValue().getZExtValue();
  unsigned stride =
      StorageLayout(stt)
          .getFieldIndexAndStride(KavraFieldKind::Coordinates, lvl)
          .second;
  // Coordinates are integers or indices, which every memref holds.
  inferredReturnTypes.push_back(
      getBufferType(loc, stt, stt.getCrdType(), /*strided=*/stride > 1));
  return success();
}

//===----------------------------------------------------------------------===//
// ToCoordinatesBufferOp
//===----------------------------------------------------------------------===//

LogicalResult ToCoordinatesBufferOp::verify() {
  KavraType stt(getTensor().getType());
  if (stt.getEncoding().getAoSCOOStart() >= stt.getLvlRank())
    return emitError("expected sparse tensor with a COO region");
  return success();
}

LogicalResult ToCoordinatesBufferOp::inferReturnTypes(
    MLIRContext *, std::optional<Location> loc, ValueRange operands,
    DictionaryAttr, OpaqueProperties, RegionRange,
    SmallVectorImpl<Type> &inferredReturnTypes) {
  return inferBufferType(loc, operands, inferredReturnTypes,
                         [](const KavraType &stt) { return stt.getCrdType(); });
}

//===----------------------------------------------------------------------===//
// ToValuesOp
//===----------------------------------------------------------------------===//

LogicalResult ToValuesOp::verify() {
  if (getTensor().getType().getElementType() !=
      getResult().getType().getElementType())
    return emitError("unexpected mismatch in element types");
  return success();
}

LogicalResult
ToValuesOp::inferReturnTypes(MLIRContext *, std::optional<Location> loc,
                             ValueRange operands, DictionaryAttr,
                             OpaqueProperties, RegionRange,
                             SmallVectorImpl<Type> &inferredReturnTypes) {
  return inferBufferType(
      loc, operands, inferredReturnTypes,
      [](const KavraType &stt) { return stt.getElementType(); });
}

//===----------------------------------------------------------------------===//
// ToSliceOffsetOp
//===----------------------------------------------------------------------===//

/// The dimension is read as a signed number, so that a negative index (or a
/// value with its top bit set) is refused rather than wrapped. An index
/// integer has 64 bits; anything wider that a caller stored is out of bound
/// too.
static LogicalResult verifySliceDim(Operation *op, RankedTensorType slice,
                                    const APInt &dim) {
  if (dim.getSignificantBits() > 64 || dim.getSExtValue() >= slice.getRank() ||
      dim.getSExtValue() < 0)
    return op->emitError("requested dimension out of bound");
  return success();
}

LogicalResult ToSliceOffsetOp::verify() {
  return verifySliceDim(*this, getSlice().getType(), getDim());
}

//===----------------------------------------------------------------------===//
// ToSliceStrideOp
//===----------------------------------------------------------------------===//

LogicalResult ToSliceStrideOp::verify() {
  return verifySliceDim(*this, getSlice().getType(), getDim());
}
