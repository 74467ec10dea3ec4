//===- KavraTypes.cpp - kavra types ---------------------------------------===//
//
// The storage specifier type and the iteration types. Their text and
// storage are generated; what is written here is the specifier's
// normalisation of its encoding and the links between the types.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraTypes.h"
#include "kavra/KavraDialect.h"

#include "EncodingAttrStorage.h"
#include "ir_detail/AssemblyFormat.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/DialectImplementation.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/TypeSwitch.h"

using namespace mlir;
using namespace mlir::kavra;

KavraEncodingAttr mlir::kavra::getKavraEncoding(Type type) {
  if (auto tensor = dyn_cast<RankedTensorType>(type))
    return dyn_cast_or_null<KavraEncodingAttr>(tensor.getEncoding());
  if (auto specifier = dyn_cast<StorageSpecifierType>(type))
    return specifier.getEncoding();
  return {};
}

/// The part of an encoding that shapes a storage specifier: the level
/// formats (with n and m of structured levels) and the struct-of-arrays
/// property, and the slices. The non-unique and non-ordered properties, the
/// maps, the widths and the values do not change which sizes are stored, so
/// they are dropped and all encodings that agree on the rest share one
/// specifier type. The result is taken from the uniquer as it is, without
/// the encoding's verifier: it need not be a valid encoding of a tensor (its
/// maps are absent), and an unverified encoding, such as a changed copy,
/// gives its specifier type like any other.
static KavraEncodingAttr
getNormalizedEncodingForSpecifier(KavraEncodingAttr enc) {
  assert(enc && "a storage specifier needs an encoding; test the type with "
                "getKavraEncoding first");
  constexpr uint64_t kKeptBits = 0xFFFFFFFFFFFF0004ULL;
  SmallVector<LevelType> lvlTypes;
  lvlTypes.reserve(enc.getLvlTypes().size());
  for (LevelType lt : enc.getLvlTypes())
    lvlTypes.push_back(LevelType(static_cast<uint64_t>(lt) & kKeptBits));
  return kavra::detail::getUncheckedEncoding(
      enc.getContext(), lvlTypes, AffineMap(), AffineMap(), /*posWidth=*/0,
      /*crdWidth=*/0, /*explicitVal=*/Attribute(), /*implicitVal=*/Attribute(),
      enc.getDimSlices());
}

// The generated mnemonic dispatch is not used: the dialect tries all of its
// mnemonics itself, in one fixed order. The generated file still defines it
// (static generatedTypeParser and generatedTypePrinter), and g++ and clang
// both report it under -Wall (-Wunused-function).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#define GET_TYPEDEF_CLASSES
#include "kavra/KavraTypeDefs.cpp.inc"
#pragma GCC diagnostic pop

void KavraDialect::registerTypes() {
  addTypes<
#define GET_TYPEDEF_LIST
#include "kavra/KavraTypeDefs.cpp.inc"
      >();
}

//===----------------------------------------------------------------------===//
// StorageSpecifierType
//===----------------------------------------------------------------------===//

LogicalResult
StorageSpecifierType::verify(function_ref<InFlightDiagnostic()> /*emitError*/,
                             KavraEncodingAttr /*encoding*/) {
  return success();
}

//===----------------------------------------------------------------------===//
// IterSpaceType and IteratorType
//===----------------------------------------------------------------------===//

// The levels are not checked here: `kavra.extract_iteration_space` and the
// text refuse an empty range, and passes may build any range they need.
LogicalResult
IterSpaceType::verify(function_ref<InFlightDiagnostic()> /*emitError*/,
                      KavraEncodingAttr /*encoding*/, uint64_t /*loLvl*/,
                      uint64_t /*hiLvl*/) {
  return success();
}

LogicalResult
IteratorType::verify(function_ref<InFlightDiagnostic()> /*emitError*/,
                     KavraEncodingAttr /*encoding*/, uint64_t /*loLvl*/,
                     uint64_t /*hiLvl*/) {
  return success();
}

IteratorType IterSpaceType::getIteratorType() const {
  return IteratorType::get(getContext(), getEncoding(), getLoLvl(), getHiLvl());
}

IterSpaceType IteratorType::getIterSpaceType() const {
  return IterSpaceType::get(getContext(), getEncoding(), getLoLvl(),
                            getHiLvl());
}
