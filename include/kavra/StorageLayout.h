//===- StorageLayout.h - The buffers that store a sparse tensor -*- C++ -*-===//
//
// A sparse tensor is stored as a fixed sequence of fields: walking the levels
// in order, a positions buffer for each level that has positions and a
// coordinates buffer for each level that has coordinates, where the levels
// of an array-of-structures COO run share the coordinates buffer of the
// run's first level; then the values buffer; then the storage specifier.
// `StorageLayout` fixes that sequence for an encoding, numbers its fields and
// finds a field by kind and level.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_STORAGELAYOUT_H
#define KAVRA_STORAGELAYOUT_H

#include "kavra/KavraAttrs.h"
#include "kavra/KavraType.h"
#include "kavra/LevelType.h"

#include "llvm/ADT/STLFunctionalExtras.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace mlir {
namespace kavra {

/// The kind of a storage field.
enum class KavraFieldKind : uint32_t {
  Specifier = 0,
  Positions = 1,
  Coordinates = 2,
  Values = 3,
};

/// The index of a storage field, numbered from 0 in walking order.
using FieldIndex = uint32_t;

/// The walk callback: field index, kind, level and level type. Returning
/// false ends the walk.
using FieldCallback =
    llvm::function_ref<bool(FieldIndex, KavraFieldKind, uint64_t, LevelType)>;

/// The same with the type of the field first.
using FieldTypeCallback = llvm::function_ref<bool(
    Type, FieldIndex, KavraFieldKind, uint64_t, LevelType)>;

class StorageLayout {
public:
  /// No field has this index.
  static constexpr FieldIndex kInvalidFieldIndex = 0xFFFFFFFFu;
  /// The level reported for the values and specifier fields, which belong to
  /// no level.
  static constexpr uint64_t kNoLevel = 0xFFFFFFFFu;

  explicit StorageLayout(KavraEncodingAttr enc) : enc(enc) {
    assert(enc && "a storage layout needs an encoding");
  }
  explicit StorageLayout(const KavraType &type)
      : StorageLayout(type.getEncoding()) {}

  /// Walks the fields in storage order until the callback returns false.
  void foreachField(FieldCallback callback) const;

  /// The number of fields, the specifier included.
  FieldIndex getNumFields() const;
  /// The number of buffers: every field but the specifier.
  FieldIndex getNumDataFields() const;

  /// The field that holds the data of `kind` for `lvl`, and the stride at
  /// which one level's entries lie in it: levels of an array-of-structures
  /// COO run read the run's one coordinates buffer, whose entries interleave
  /// the run's coordinates. The values field is found whatever the level.
  /// A coordinates query must name a level. Returns kInvalidFieldIndex as
  /// the index when no field matches.
  std::pair<FieldIndex, unsigned>
  getFieldIndexAndStride(KavraFieldKind kind,
                         std::optional<uint64_t> lvl) const;

private:
  KavraEncodingAttr enc;
};

/// Walks the storage fields of a tensor type that has an encoding, giving
/// each field's type: memrefs of the buffer shape (see `getSparseFieldShape`)
/// with the position, coordinate or tensor element type, and the storage
/// specifier type of the encoding.
void foreachFieldAndTypeInKavra(KavraType type, FieldTypeCallback callback);

} // namespace kavra
} // namespace mlir

#endif // KAVRA_STORAGELAYOUT_H
