//===- EncodingAttrStorage.h - Storage of the encoding ----------*- C++ -*-===//
//
// The uniqued storage of `KavraEncodingAttr`, written by hand rather than
// generated: besides the parameters it keeps whether they obey the
// encoding's own rules, which the storage concludes once when it is built.
// Every ranked tensor type that carries the encoding runs the encoding's
// tensor check, and an encoding is shared by many such types; with the
// verdict at hand the check does only the tensor fit per type.
//
// Private to the library: included by the attribute's definitions before the
// generated ones, and by the encoding's verification and parser.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_LIB_KAVRADIALECT_ENCODINGATTRSTORAGE_H
#define KAVRA_LIB_KAVRADIALECT_ENCODINGATTRSTORAGE_H

#include "kavra/KavraAttrs.h"

#include "mlir/IR/AttributeSupport.h"

#include <tuple>

namespace mlir {
namespace kavra {
namespace detail {

/// The rules of `KavraEncodingAttr::verify`, given `inferredLvlToDim`, the
/// map that `inferLvlToDim` gives for `dimToLvl`, so that a caller that has
/// inferred it already does not infer it again. Every failure is returned as
/// such, also when `emitError` gives an empty diagnostic: a silent check
/// concludes what the reporting one does.
LogicalResult
verifyEncodingStructure(function_ref<InFlightDiagnostic()> emitError,
                        ArrayRef<LevelType> lvlTypes, AffineMap dimToLvl,
                        AffineMap lvlToDim, AffineMap inferredLvlToDim,
                        unsigned posWidth, unsigned crdWidth,
                        ArrayRef<KavraDimSliceAttr> dimSlices);

struct KavraEncodingAttrStorage : public AttributeStorage {
  using KeyTy =
      std::tuple<ArrayRef<LevelType>, AffineMap, AffineMap, unsigned, unsigned,
                 Attribute, Attribute, ArrayRef<KavraDimSliceAttr>>;

  KavraEncodingAttrStorage(ArrayRef<LevelType> lvlTypes, AffineMap dimToLvl,
                           AffineMap lvlToDim, unsigned posWidth,
                           unsigned crdWidth, Attribute explicitVal,
                           Attribute implicitVal,
                           ArrayRef<KavraDimSliceAttr> dimSlices,
                           bool isWellFormed)
      : lvlTypes(lvlTypes), dimToLvl(dimToLvl), lvlToDim(lvlToDim),
        posWidth(posWidth), crdWidth(crdWidth), explicitVal(explicitVal),
        implicitVal(implicitVal), dimSlices(dimSlices),
        isWellFormed(isWellFormed) {}

  KeyTy getAsKey() const {
    return KeyTy(lvlTypes, dimToLvl, lvlToDim, posWidth, crdWidth, explicitVal,
                 implicitVal, dimSlices);
  }

  bool operator==(const KeyTy &key) const { return getAsKey() == key; }

  static llvm::hash_code hashKey(const KeyTy &key) {
    return llvm::hash_combine(
        std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key),
        std::get<4>(key), std::get<5>(key), std::get<6>(key), std::get<7>(key));
  }

  /// Builds the storage of a new encoding. The framework's uniquing calls
  /// this once per distinct key, and nothing changes the storage afterwards,
  /// so the verdict needs no synchronisation of its own.
  static KavraEncodingAttrStorage *
  construct(AttributeStorageAllocator &allocator, KeyTy &&key) {
    auto [lvlTypes, dimToLvl, lvlToDim, posWidth, crdWidth, explicitVal,
          implicitVal, dimSlices] = key;
    const bool isWellFormed = succeeded(verifyEncodingStructure(
        [] { return InFlightDiagnostic(); }, lvlTypes, dimToLvl, lvlToDim,
        inferLvlToDim(dimToLvl, dimToLvl ? dimToLvl.getContext() : nullptr),
        posWidth, crdWidth, dimSlices));
    return new (allocator.allocate<KavraEncodingAttrStorage>())
        KavraEncodingAttrStorage(allocator.copyInto(lvlTypes), dimToLvl,
                                 lvlToDim, posWidth, crdWidth, explicitVal,
                                 implicitVal, allocator.copyInto(dimSlices),
                                 isWellFormed);
  }

  ArrayRef<LevelType> lvlTypes;
  AffineMap dimToLvl;
  AffineMap lvlToDim;
  unsigned posWidth;
  unsigned crdWidth;
  Attribute explicitVal;
  Attribute implicitVal;
  ArrayRef<KavraDimSliceAttr> dimSlices;
  /// Whether the parameters obey `KavraEncodingAttr::verify`. An encoding
  /// built through the unchecked `get` may not.
  const bool isWellFormed;
};

} // namespace detail
} // namespace kavra
} // namespace mlir

#endif // KAVRA_LIB_KAVRADIALECT_ENCODINGATTRSTORAGE_H
