//===- StorageLayout.cpp - The buffers that store a sparse tensor ---------===//

#include "kavra/StorageLayout.h"
#include "kavra/KavraEncodingQueries.h"
#include "kavra/KavraTypes.h"

#include "mlir/IR/BuiltinTypes.h"
#include "llvm/Support/ErrorHandling.h"

using namespace mlir;
using namespace mlir::kavra;

void StorageLayout::foreachField(FieldCallback callback) const {
  // The constructor insists on an encoding; without one there is no storage
  // to walk.
  if (!enc)
    return;
  ArrayRef<LevelType> lvlTypes = enc.getLvlTypes();
  const uint64_t lvlRank = lvlTypes.size();
  SmallVector<COOSegment> segments = enc.getCOOSegments();
  const COOSegment *nextSegment = segments.begin();
  FieldIndex index = 0;
  for (uint64_t l = 0; l < lvlRank;) {
    const LevelType lt = lvlTypes[l];
    if (lt.hasPositions() &&
        !callback(index++, KavraFieldKind::Positions, l, lt))
      return;
    if (lt.hasCoordinates() &&
        !callback(index++, KavraFieldKind::Coordinates, l, lt))
      return;
    if (nextSegment != segments.end() && nextSegment->lo == l) {
      // The singleton levels of an array-of-structures run keep their
      // coordinates in the buffer of the run's first level.
      l = nextSegment->isAoS() ? nextSegment->hi : l + 1;
      ++nextSegment;
      continue;
    }
    ++l;
  }
  const LevelType noLevel(LevelFormat::Undef);
  if (!callback(index++, KavraFieldKind::Values, kNoLevel, noLevel))
    return;
  callback(index, KavraFieldKind::Specifier, kNoLevel, noLevel);
}

FieldIndex StorageLayout::getNumFields() const {
  FieldIndex numFields = 0;
  foreachField([&](FieldIndex, KavraFieldKind, uint64_t, LevelType) {
    ++numFields;
    return true;
  });
  return numFields;
}

FieldIndex StorageLayout::getNumDataFields() const {
  FieldIndex numFields = getNumFields();
  return numFields ? numFields - 1 : 0;
}

std::pair<FieldIndex, unsigned>
StorageLayout::getFieldIndexAndStride(KavraFieldKind kind,
                                      std::optional<uint64_t> lvl) const {
  unsigned stride = 1;
  if (kind == KavraFieldKind::Coordinates) {
    // A caller asking for coordinates without naming a level has a bug that
    // no input can cause; it must not go on with a made-up field.
    if (!lvl)
      llvm::report_fatal_error("coordinates field requested without a level");
    // A level of an array-of-structures run reads the coordinates buffer of
    // the run's first level, at the run's width. Any run may be one, not
    // only the trailing one, exactly as `foreachField` lays them out.
    for (const COOSegment &segment :
         enc ? enc.getCOOSegments() : SmallVector<COOSegment>()) {
      if (segment.isAoS() && segment.contains(*lvl)) {
        lvl = segment.lo;
        stride = static_cast<unsigned>(segment.size());
        break;
      }
    }
  }

  FieldIndex found = kInvalidFieldIndex;
  foreachField([&](FieldIndex index, KavraFieldKind fieldKind,
                   uint64_t fieldLvl, LevelType) {
    if (fieldKind == kind &&
        (kind == KavraFieldKind::Values || (lvl && *lvl == fieldLvl))) {
      found = index;
      return false;
    }
    return true;
  });
  return {found, stride};
}

void mlir::kavra::foreachFieldAndTypeInKavra(KavraType type,
                                             FieldTypeCallback callback) {
  KavraEncodingAttr enc = type.getEncoding();
  assert(enc && "storage fields need an encoding");
  if (!enc)
    return;
  SmallVector<int64_t> shape = getSparseFieldShape(enc, type.getDimShape());
  const Type posType = MemRefType::get(shape, enc.getPosElemType());
  const Type crdType = MemRefType::get(shape, enc.getCrdElemType());
  const Type valType = MemRefType::get(shape, type.getElementType());
  const Type specType = StorageSpecifierType::get(enc);

  StorageLayout(enc).foreachField(
      [&](FieldIndex index, KavraFieldKind kind, uint64_t lvl, LevelType lt) {
        switch (kind) {
        case KavraFieldKind::Specifier:
          return callback(specType, index, kind, lvl, lt);
        case KavraFieldKind::Positions:
          return callback(posType, index, kind, lvl, lt);
        case KavraFieldKind::Coordinates:
          return callback(crdType, index, kind, lvl, lt);
        case KavraFieldKind::Values:
          return callback(valType, index, kind, lvl, lt);
        }
        llvm_unreachable("unknown field kind");
      });
}
