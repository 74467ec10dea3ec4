//===- BufferAccessOps.cpp - Storage buffer accessors ---------------------===//
//
// kavra.positions, kavra.coordinates, kavra.coordinates_buffer and
// kavra.values: the checks of the buffer they name and the inference of its
// memref type. Every buffer has one extent per leading batch level and one
// dynamic extent of its own; the element type and, for the coordinates of a
// level of an array-of-structures COO run, the layout follow from the
// encoding.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"
#include "kavra/StorageLayout.h"

using namespace mlir;
using namespace mlir::kavra;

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
/// stride per extent.
static MemRefType getBufferType(const KavraType &stt, Type elementType,
                                bool strided = false) {
  SmallVector<int64_t> shape = stt.getBatchLvlShape();
  shape.push_back(ShapedType::kDynamic);
  MemRefLayoutAttrInterface layout;
  if (strided)
    layout = StridedLayoutAttr::get(
        elementType.getContext(), ShapedType::kDynamic,
        SmallVector<int64_t>(shape.size(), ShapedType::kDynamic));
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
  inferredReturnTypes.push_back(getBufferType(stt, getElementType(stt)));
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
  inferredReturnTypes.push_back(
      getBufferType(stt, stt.getCrdType(), /*strided=*/stride > 1));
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
