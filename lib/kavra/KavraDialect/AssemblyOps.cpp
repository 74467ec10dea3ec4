//===- AssemblyOps.cpp - kavra.assemble and kavra.disassemble -------------===//
//
// Both operations pass a sparse tensor's level buffers in storage order:
// positions and coordinates level by level, one shared coordinates buffer
// for an array-of-structures COO run. Their verifiers match the buffers
// against the storage fields that the encoding implies, field by field.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"
#include "kavra/StorageLayout.h"

using namespace mlir;
using namespace mlir::kavra;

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
