//===- EncodingAttrStorage.h - Storage of the encoding ----------*- C++ -*-===//
//
// The uniqued storage of `KavraEncodingAttr`, written by hand rather than
// generated: besides the parameters it keeps whether they obey the
// encoding's own rules, which the storage concludes once when it is built.
// Every ranked tensor type that carries the encoding runs the encoding's
// tensor check, and an encoding is shared by many such types; with the
// verdict at hand the check does only the tensor fit per type. It also keeps
// whether dimToLvl is the identity, which every sparse tensor type wrapper
// asks.
//
// Private to the library: included by the attribute's definitions before the
// generated ones, by the encoding's verification, parser, queries and
// changed copies, and by the storage specifier type.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_LIB_KAVRADIALECT_ENCODINGATTRSTORAGE_H
#define KAVRA_LIB_KAVRADIALECT_ENCODINGATTRSTORAGE_H

#include "kavra/KavraAttrs.h"

#include "mlir/IR/AttributeSupport.h"

#include <optional>
#include <tuple>

namespace mlir {
namespace kavra {
namespace detail {

/// The rules of `KavraEncodingAttr::verify`, given `inferredLvlToDim`, the
/// map that `inferLvlToDim` gives for `dimToLvl`, so that a caller that has
/// inferred it already does not infer it again. `emitError` may be null: the
/// check then reports nothing and concludes what the reporting one does.
LogicalResult
verifyEncodingStructure(function_ref<InFlightDiagnostic()> emitError,
                        ArrayRef<LevelType> lvlTypes, AffineMap dimToLvl,
                        AffineMap lvlToDim, AffineMap inferredLvlToDim,
                        unsigned posWidth, unsigned crdWidth,
                        ArrayRef<KavraDimSliceAttr> dimSlices);

struct KavraEncodingAttrStorage : public AttributeStorage {
  /// The parameters, in the attribute's order.
  using Params =
      std::tuple<ArrayRef<LevelType>, AffineMap, AffineMap, unsigned, unsigned,
                 Attribute, Attribute, ArrayRef<KavraDimSliceAttr>>;

  /// The parameters and, from a caller that has inferred it already, the
  /// inverse of dimToLvl, which the check of a new encoding then takes
  /// rather than infer it again. The inverse is no part of the encoding's
  /// identity: it is neither hashed nor compared.
  struct KeyTy {
    Params params;
    std::optional<AffineMap> inferredLvlToDim;
  };

  KavraEncodingAttrStorage(ArrayRef<LevelType> lvlTypes, AffineMap dimToLvl,
                           AffineMap lvlToDim, unsigned posWidth,
                           unsigned crdWidth, Attribute explicitVal,
                           Attribute implicitVal,
                           ArrayRef<KavraDimSliceAttr> dimSlices,
                           bool isWellFormed)
      : lvlTypes(lvlTypes), dimToLvl(dimToLvl), lvlToDim(lvlToDim),
        posWidth(posWidth), crdWidth(crdWidth), explicitVal(explicitVal),
        implicitVal(implicitVal), dimSlices(dimSlices),
        isWellFormed(isWellFormed),
        hasIdentityDimToLvl(!dimToLvl || dimToLvl.isIdentity()) {}

  static KeyTy
  getKey(ArrayRef<LevelType> lvlTypes, AffineMap dimToLvl, AffineMap lvlToDim,
         unsigned posWidth, unsigned crdWidth, Attribute explicitVal,
         Attribute implicitVal, ArrayRef<KavraDimSliceAttr> dimSlices,
         std::optional<AffineMap> inferredLvlToDim = std::nullopt) {
    return {Params(lvlTypes, dimToLvl, lvlToDim, posWidth, crdWidth,
                   explicitVal, implicitVal, dimSlices),
            inferredLvlToDim};
  }

  /// The parameters, as the framework's sub-element walk and replacement
  /// take them.
  Params getAsKey() const {
    return Params(lvlTypes, dimToLvl, lvlToDim, posWidth, crdWidth, explicitVal,
                  implicitVal, dimSlices);
  }

  bool operator==(const KeyTy &key) const { return getAsKey() == key.params; }

  static llvm::hash_code hashKey(const KeyTy &key) {
    const Params &p = key.params;
    return llvm::hash_combine(std::get<0>(p), std::get<1>(p), std::get<2>(p),
                              std::get<3>(p), std::get<4>(p), std::get<5>(p),
                              std::get<6>(p), std::get<7>(p));
  }

  /// Builds the storage of a new encoding. The framework's uniquing calls
  /// this once per distinct key, and nothing changes the storage afterwards,
  /// so the verdict needs no synchronisation of its own.
  static KavraEncodingAttrStorage *
  construct(AttributeStorageAllocator &allocator, KeyTy &&key) {
    auto [lvlTypes, dimToLvl, lvlToDim, posWidth, crdWidth, explicitVal,
          implicitVal, dimSlices] = key.params;
    AffineMap inferredLvlToDim =
        key.inferredLvlToDim ? *key.inferredLvlToDim
        : dimToLvl           ? inferLvlToDim(dimToLvl, dimToLvl.getContext())
                             : AffineMap();
    const bool isWellFormed = succeeded(verifyEncodingStructure(
        /*emitError=*/nullptr, lvlTypes, dimToLvl, lvlToDim, inferredLvlToDim,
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
  /// Whether dimToLvl is absent or the identity. Every `KavraType` built on
  /// the encoding asks.
  const bool hasIdentityDimToLvl;
};

// The encodings below come from the uniquer directly. `KavraEncodingAttr::get`
// does the same, but when the framework's assertions are on it first asserts
// that the parameters verify; the library's own encodings that are documented
// as unverified (the parser's before its report, the changed copies, the
// storage specifier's normalised encoding) must not depend on that. Without
// assertions both give the same attribute.

/// The encoding of these parameters, verified or not.
inline KavraEncodingAttr
getUncheckedEncoding(MLIRContext *context, ArrayRef<LevelType> lvlTypes,
                     AffineMap dimToLvl, AffineMap lvlToDim, unsigned posWidth,
                     unsigned crdWidth, Attribute explicitVal,
                     Attribute implicitVal,
                     ArrayRef<KavraDimSliceAttr> dimSlices) {
  return mlir::detail::AttributeUniquer::get<KavraEncodingAttr>(
      context, lvlTypes, dimToLvl, lvlToDim, posWidth, crdWidth, explicitVal,
      implicitVal, dimSlices);
}

/// The same from a caller that has inferred the inverse of `dimToLvl`
/// already (`inferLvlToDim(dimToLvl, context)`, and nothing else): a new
/// encoding's check takes it rather than infer it again.
inline KavraEncodingAttr
getEncoding(MLIRContext *context, ArrayRef<LevelType> lvlTypes,
            AffineMap dimToLvl, AffineMap lvlToDim, AffineMap inferredLvlToDim,
            unsigned posWidth, unsigned crdWidth, Attribute explicitVal,
            Attribute implicitVal, ArrayRef<KavraDimSliceAttr> dimSlices) {
  return mlir::detail::AttributeUniquer::get<KavraEncodingAttr>(
      context, lvlTypes, dimToLvl, lvlToDim, posWidth, crdWidth, explicitVal,
      implicitVal, dimSlices, std::optional<AffineMap>(inferredLvlToDim));
}

} // namespace detail
} // namespace kavra
} // namespace mlir

#endif // KAVRA_LIB_KAVRADIALECT_ENCODINGATTRSTORAGE_H
