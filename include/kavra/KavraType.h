//===- KavraType.h - Tensor types seen through their encoding ---*- C++ -*-===//
//
// `KavraType` wraps one ranked tensor type and answers, in terms of its
// sparse encoding, what verifiers, builders and result-type inference ask:
// level rank and level types, the maps between dimensions and levels (only
// when they are not the identity), widths and element types of positions and
// coordinates, the level shape, COO-ness and the COO type a sort goes
// through. It is built on the spot, copied by value and never stored in IR.
// A tensor without encoding (or with an encoding of another kind) is seen as
// dense.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_KAVRATYPE_H
#define KAVRA_KAVRATYPE_H

#include "kavra/KavraAttrs.h"
#include "kavra/KavraEncodingQueries.h"
#include "kavra/KavraEnums.h"

#include "mlir/IR/AffineMap.h"
#include "mlir/IR/BuiltinTypes.h"
#include "llvm/ADT/STLExtras.h"

#include <cstdint>

namespace mlir {
class Operation;

namespace kavra {

class KavraType {
public:
  explicit KavraType(RankedTensorType type)
      : tensorType(type),
        encoding(dyn_cast_or_null<KavraEncodingAttr>(type.getEncoding())),
        lvlRank(encoding ? encoding.getLvlRank() : type.getRank()) {
    assert(type && "a ranked tensor type is required");
    // Only a non-identity map is kept, so that a null map means identity.
    if (encoding && !encoding.isIdentity()) {
      dimToLvl = encoding.getDimToLvl();
      lvlToDim = encoding.getLvlToDim();
    }
  }

  /// The encoding, null for a dense tensor.
  KavraEncodingAttr getEncoding() const { return encoding; }
  bool hasEncoding() const { return static_cast<bool>(encoding); }

  Type getElementType() const { return tensorType.getElementType(); }
  ArrayRef<int64_t> getDimShape() const { return tensorType.getShape(); }
  uint64_t getDimRank() const { return tensorType.getRank(); }
  uint64_t getLvlRank() const { return lvlRank; }

  /// The sizes of the levels, computed from the dimension sizes.
  SmallVector<int64_t> getLvlShape() const {
    return encoding.translateShape(getDimShape(),
                                   CrdTransDirectionKind::DimToLvl);
  }
  bool hasStaticDimShape() const { return tensorType.hasStaticShape(); }

  /// The dimension-to-level map, null for the identity.
  AffineMap getDimToLvl() const { return dimToLvl; }
  /// The level-to-dimension map, null for the identity.
  AffineMap getLvlToDim() const { return lvlToDim; }
  bool isIdentity() const { return encoding.isIdentity(); }

  /// Whether both types map dimensions to levels the same way: two identity
  /// mappings must also agree on the number of levels.
  bool hasSameDimToLvl(const KavraType &other) const {
    if (!dimToLvl)
      return !other.dimToLvl && lvlRank == other.lvlRank;
    return dimToLvl == other.dimToLvl;
  }

  bool isAllDense() const { return encoding.isAllDense(); }
  bool isAllOrdered() const { return encoding.isAllOrdered(); }

  /// The widths of positions and coordinates, 0 (index) without encoding.
  unsigned getPosWidth() const { return encoding ? encoding.getPosWidth() : 0; }
  unsigned getCrdWidth() const { return encoding ? encoding.getCrdWidth() : 0; }
  /// Their element types, null without encoding.
  Type getPosType() const { return encoding.getPosElemType(); }
  Type getCrdType() const { return encoding.getCrdElemType(); }

  /// The level types of the encoding (none without encoding).
  ArrayRef<LevelType> getLvlTypes() const {
    return encoding ? encoding.getLvlTypes() : ArrayRef<LevelType>();
  }

  /// Whether the levels from `startLvl` on form a COO run: a compressed or
  /// loose compressed level followed by singleton levels only, and, when
  /// `isUnique` is asked for, a unique last level.
  bool isCOOType(uint64_t startLvl = 0, bool isUnique = true) const;

  /// The tensor type of this tensor's COO form: same shape, element type,
  /// maps, widths and values, levels compressed then singleton, ordered or
  /// not as asked. Requires a level rank of at least 1.
  RankedTensorType getCOOType(bool ordered) const;

  /// The sizes of the leading batch levels; requires an encoding.
  SmallVector<int64_t> getBatchLvlShape() const;

private:
  RankedTensorType tensorType;
  KavraEncodingAttr encoding;
  uint64_t lvlRank;
  AffineMap dimToLvl;
  AffineMap lvlToDim;
};

/// Whether an operand, or else a result, of `op` is a tensor whose encoding
/// maps dimensions to levels other than by the identity.
bool hasAnyNonIdentityOperandsOrResults(Operation *op);

} // namespace kavra
} // namespace mlir

#endif // KAVRA_KAVRATYPE_H
