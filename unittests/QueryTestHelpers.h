//===- QueryTestHelpers.h - Building encodings in unit tests ----*- C++ -*-===//

#ifndef KAVRA_UNITTESTS_QUERYTESTHELPERS_H
#define KAVRA_UNITTESTS_QUERYTESTHELPERS_H

#include "kavra/KavraAttrs.h"
#include "kavra/KavraDialect.h"
#include "kavra/LevelType.h"

// The library's own road to encodings that are not verified.
#include "KavraDialect/EncodingAttrStorage.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/MLIRContext.h"

#include "gtest/gtest.h"

#include <string>
#include <vector>

namespace kavra_test {

using mlir::kavra::LevelFormat;
using mlir::kavra::LevelType;

// Level type words, written the way the encoding text reads.
constexpr uint64_t kNonunique = 0x1, kNonordered = 0x2, kSoA = 0x4;
constexpr LevelType lvl(LevelFormat format, uint64_t properties = 0) {
  return LevelType(static_cast<uint64_t>(format) | properties);
}
constexpr LevelType D = lvl(LevelFormat::Dense);
constexpr LevelType B = lvl(LevelFormat::Batch);
constexpr LevelType C = lvl(LevelFormat::Compressed);
constexpr LevelType CN = lvl(LevelFormat::Compressed, kNonunique);
constexpr LevelType L = lvl(LevelFormat::LooseCompressed);
constexpr LevelType S = lvl(LevelFormat::Singleton);
constexpr LevelType SN = lvl(LevelFormat::Singleton, kNonunique);
constexpr LevelType SSoA = lvl(LevelFormat::Singleton, kSoA);
constexpr LevelType structured(uint64_t n, uint64_t m) {
  return LevelType(static_cast<uint64_t>(LevelFormat::Structured) | n << 32 |
                   m << 40);
}

constexpr int64_t kDyn = mlir::ShapedType::kDynamic;

/// The text of an attribute or type, for traces of table tests.
template <typename T> std::string str(T value) {
  std::string text;
  llvm::raw_string_ostream os(text);
  os << value;
  return text;
}

/// `KavraEncodingAttr::get` with every parameter, for encodings that may
/// break the encoding's rules. Without assertions this is `get` itself, which
/// does not verify. With them the framework's `get` asserts that its
/// parameters verify, so the attribute comes straight from the uniquer that
/// `get` calls after that assertion: the same storage in either build.
inline mlir::kavra::KavraEncodingAttr getUncheckedEncoding(
    mlir::MLIRContext *context, llvm::ArrayRef<LevelType> lvlTypes,
    mlir::AffineMap dimToLvl, mlir::AffineMap lvlToDim, unsigned posWidth,
    unsigned crdWidth, mlir::Attribute explicitVal, mlir::Attribute implicitVal,
    llvm::ArrayRef<mlir::kavra::KavraDimSliceAttr> dimSlices = {}) {
#ifdef NDEBUG
  return mlir::kavra::KavraEncodingAttr::get(
      context, lvlTypes, dimToLvl, lvlToDim, posWidth, crdWidth, explicitVal,
      implicitVal, dimSlices);
#else
  return mlir::kavra::detail::getUncheckedEncoding(
      context, lvlTypes, dimToLvl, lvlToDim, posWidth, crdWidth, explicitVal,
      implicitVal, dimSlices);
#endif
}

/// A context with the dialect loaded.
class QueryTest : public ::testing::Test {
protected:
  QueryTest() { context.getOrLoadDialect<mlir::kavra::KavraDialect>(); }

  /// The map of `text` ("(d0, d1) -> (d1, d0)"); the empty text gives null.
  mlir::AffineMap map(const std::string &text) {
    if (text.empty())
      return {};
    auto attr = mlir::parseAttribute("affine_map<" + text + ">", &context);
    EXPECT_TRUE(attr) << text;
    return attr ? mlir::cast<mlir::AffineMapAttr>(attr).getValue()
                : mlir::AffineMap();
  }

  /// An encoding through the builder that fills in missing maps.
  mlir::kavra::KavraEncodingAttr enc(std::vector<LevelType> lvlTypes,
                                     const std::string &dimToLvl = "",
                                     unsigned posWidth = 0,
                                     unsigned crdWidth = 0) {
    return mlir::kavra::KavraEncodingAttr::get(
        &context, lvlTypes, map(dimToLvl), mlir::AffineMap(), posWidth,
        crdWidth, mlir::Attribute(), mlir::Attribute());
  }

  mlir::RankedTensorType tensor(std::vector<int64_t> shape,
                                mlir::Attribute encoding = {}) {
    return mlir::RankedTensorType::get(shape, mlir::Float64Type::get(&context),
                                       encoding);
  }

  mlir::MLIRContext context;
};

} // namespace kavra_test

#endif // KAVRA_UNITTESTS_QUERYTESTHELPERS_H
