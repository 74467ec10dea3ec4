//===- UncheckedEncodingsTest.cpp - Copies that skip the verifier ---------===//
//
// The changed copies of an encoding and the storage specifier's normalised
// encoding are documented as unverified: whatever the copy's parameters,
// building it must neither stop nor verify, also when the framework's
// assertions are on.
//
//===----------------------------------------------------------------------===//

#include "QueryTestHelpers.h"

#include "kavra/KavraTypes.h"

#include "mlir/IR/Diagnostics.h"

#include <functional>

using namespace mlir;
using namespace mlir::kavra;
using namespace kavra_test;

namespace {

class UncheckedEncodingsTest : public QueryTest {
protected:
  /// What the encoding's own verifier reports for the parameters of `enc`;
  /// empty when they pass.
  std::string verifierMessage(KavraEncodingAttr enc) {
    std::string message;
    ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
      message = diag.str();
      return success();
    });
    (void)KavraEncodingAttr::verify(
        [&] { return emitError(UnknownLoc::get(&context)); }, enc.getLvlTypes(),
        enc.getDimToLvl(), enc.getLvlToDim(), enc.getPosWidth(),
        enc.getCrdWidth(), enc.getExplicitVal(), enc.getImplicitVal(),
        enc.getDimSlices());
    return message;
  }

  KavraDimSliceAttr slice(int64_t offset) {
    return KavraDimSliceAttr::get(&context, offset, 4, 1);
  }
};

TEST_F(UncheckedEncodingsTest, CopiesThatBreakTheRulesAreBuiltAsAsked) {
  KavraEncodingAttr csr = enc({D, C});
  struct Case {
    const char *name;
    std::function<KavraEncodingAttr()> copy;
    std::string message;
  };
  const Case cases[] = {
      {"position width", [&] { return csr.withBitWidths(7, 0); },
       "unexpected position bitwidth: 7"},
      {"coordinate width", [&] { return csr.withBitWidths(0, 12); },
       "unexpected coordinate bitwidth: 12"},
      {"map of another level rank",
       [&] { return csr.withDimToLvl(map("(d0, d1, d2) -> (d0, d1, d2)")); },
       "level-rank mismatch between dimToLvl and lvlTypes: 3 != 2"},
      {"map without inverse",
       [&] { return csr.withDimToLvl(map("(d0, d1) -> (d0 + d1, d1)")); },
       "failed to infer lvlToDim from dimToLvl"},
      {"too few slices", [&] { return csr.withDimSlices({slice(1)}); },
       "dimension-rank mismatch between dimSlices and dimToLvl: 1 != 2"},
      {"a copy of a broken copy",
       [&] {
         return csr.withBitWidths(7, 0).withImplicitVal(
             Builder(&context).getF64FloatAttr(0.0));
       },
       "unexpected position bitwidth: 7"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KavraEncodingAttr copy = c.copy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy.getLvlTypes(), csr.getLvlTypes());
    EXPECT_EQ(verifierMessage(copy), c.message);
  }

  // The copies keep what was asked for and fill in what the builder fills
  // in: a map of three levels on two level types has no inverse to infer.
  KavraEncodingAttr wide =
      csr.withDimToLvl(map("(d0, d1, d2) -> (d0, d1, d2)"));
  EXPECT_EQ(wide.getDimToLvl(), map("(d0, d1, d2) -> (d0, d1, d2)"));
  EXPECT_EQ(wide.getLvlToDim(), wide.getDimToLvl());
  EXPECT_EQ(csr.withBitWidths(7, 0).getPosWidth(), 7u);
  EXPECT_EQ(csr.withBitWidths(7, 0).getDimToLvl(), csr.getDimToLvl());
  EXPECT_EQ(csr.withDimSlices({slice(1)}).getDimSlices(),
            ArrayRef<KavraDimSliceAttr>(slice(1)));
}

TEST_F(UncheckedEncodingsTest, SpecifierOfACopyThatBreaksTheRules) {
  // The normalised encoding keeps the slices, which do not fit the levels.
  KavraEncodingAttr copy = enc({D, CN}, "(d0, d1) -> (d1, d0)")
                               .withBitWidths(7, 0)
                               .withDimSlices({slice(2)});
  KavraEncodingAttr stored = StorageSpecifierType::get(copy).getEncoding();
  ASSERT_TRUE(stored);
  EXPECT_EQ(std::vector<LevelType>(stored.getLvlTypes()),
            std::vector<LevelType>({D, C}));
  EXPECT_FALSE(stored.getDimToLvl());
  EXPECT_FALSE(stored.getLvlToDim());
  EXPECT_EQ(stored.getPosWidth(), 0u);
  EXPECT_EQ(stored.getDimSlices(), ArrayRef<KavraDimSliceAttr>(slice(2)));
  EXPECT_EQ(verifierMessage(stored),
            "dimension-rank mismatch between dimSlices and dimToLvl: 1 != 2");
  EXPECT_EQ(StorageSpecifierType::get(stored), StorageSpecifierType::get(copy));
}

} // namespace
