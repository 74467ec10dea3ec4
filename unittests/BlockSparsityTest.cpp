//===- BlockSparsityTest.cpp - Block-sparse maps and their inverses -------===//

#include "kavra/BlockSparsity.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/AffineExpr.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/MLIRContext.h"
#include "gtest/gtest.h"

using namespace mlir;
using namespace mlir::kavra;

namespace {

class BlockSparsityTest : public ::testing::Test {
protected:
  /// Reads an affine map such as "(d0) -> (d0 floordiv 2, d0 mod 2)"; an
  /// empty text gives the null map.
  AffineMap map(StringRef text) {
    if (text.empty())
      return {};
    auto attr = dyn_cast_or_null<AffineMapAttr>(
        parseAttribute(("affine_map<" + text + ">").str(), &context));
    EXPECT_TRUE(attr) << text.str();
    return attr ? attr.getValue() : AffineMap();
  }

  MLIRContext context;
};

struct Case {
  const char *dimToLvl;
  bool blockSparse;
  /// The inferred level-to-dimension map; empty for null.
  const char *inferred;
};

TEST_F(BlockSparsityTest, RecognisesAndInverts) {
  const Case cases[] = {
      // Permutations are not block-sparse; they invert as permutations.
      {"(d0, d1) -> (d0, d1)", false, "(d0, d1) -> (d0, d1)"},
      {"(d0, d1) -> (d1, d0)", false, "(d0, d1) -> (d1, d0)"},
      {"(d0, d1, d2) -> (d2, d0, d1)", false, "(d0, d1, d2) -> (d1, d2, d0)"},
      // Block-sparse maps.
      {"(d0, d1) -> (d0 floordiv 2, d1 floordiv 3, d0 mod 2, d1 mod 3)", true,
       "(d0, d1, d2, d3) -> (d0 * 2 + d2, d1 * 3 + d3)"},
      {"(d0, d1) -> (d0, d1 floordiv 4, d1 mod 4)", true,
       "(d0, d1, d2) -> (d0, d1 * 4 + d2)"},
      {"(d0, d1) -> (d0 floordiv 2, d1, d0 mod 2)", true,
       "(d0, d1, d2) -> (d0 * 2 + d2, d1)"},
      // A second mod of a split dimension is accepted; the first one is
      // the offset level.
      {"(d0) -> (d0 floordiv 2, d0 mod 2, d0 mod 2)", true,
       "(d0, d1, d2) -> (d0 * 2 + d1)"},
      // The inverse is ordered by dimension, not by level.
      {"(d0, d1) -> (d1 floordiv 2, d0, d1 mod 2)", true,
       "(d0, d1, d2) -> (d1, d0 * 2 + d2)"},
      // An unused dimension gets no result.
      {"(d0, d1) -> (d0 floordiv 2, d0 mod 2)", true,
       "(d0, d1) -> (d0 * 2 + d1)"},
      // Not block-sparse.
      {"(d0) -> (d0 mod 2, d0 floordiv 2)", false, ""},
      {"(d0) -> (d0 floordiv 2, d0 mod 3)", false, ""},
      {"(d0) -> (d0 floordiv 0, d0 mod 0)", false, ""},
      {"(d0) -> (d0 floordiv -2, d0 mod -2)", false, ""},
      {"(d0, d1) -> (d0 floordiv 2, d1)", false, ""},
      {"(d0, d1) -> (d0, d0 floordiv 2, d0 mod 2)", false, ""},
      {"(d0) -> (d0 floordiv 2, d0)", false, ""},
      {"(d0) -> (d0 floordiv 2, d0 floordiv 2, d0 mod 2)", false, ""},
      {"(d0, d1) -> (d0 + d1, d1 mod 2)", false, ""},
      {"(d0, d1) -> (d0 + d1, d1)", false, ""},
      {"(d0) -> (d0 ceildiv 2, d0 mod 2)", false, ""},
      {"(d0) -> (d0 * 2, d0 mod 2)", false, ""},
      {"(d0) -> (d0 floordiv 2, (d0 + 1) mod 2)", false, ""},
      {"(d0) -> (d0 floordiv 2, 2 mod 2)", false, ""},
      {"(d0) -> (3)", false, ""},
      // Maps with symbols infer nothing, whatever their shape.
      {"(d0)[s0] -> (d0)", false, ""},
      {"(d0)[s0] -> (d0 + s0)", false, ""},
      {"(d0)[s0] -> (d0 floordiv 2, d0 mod 2)", true, ""},
      // A split dimension without its mod has no offset level: block-sparse
      // by the rules, but without an inverse.
      {"(d0, d1) -> (d0 floordiv 2, d1 floordiv 3, d1 mod 3)", true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.dimToLvl);
    AffineMap dimToLvl = map(c.dimToLvl);
    EXPECT_EQ(isBlockSparsity(dimToLvl), c.blockSparse);
    EXPECT_EQ(inferLvlToDim(dimToLvl, &context), map(c.inferred));
    if (c.blockSparse && dimToLvl.getNumSymbols() == 0) {
      EXPECT_EQ(inverseBlockSparsity(dimToLvl, &context), map(c.inferred));
    }
  }
}

TEST_F(BlockSparsityTest, NullMap) {
  EXPECT_FALSE(isBlockSparsity(AffineMap()));
  EXPECT_FALSE(inferLvlToDim(AffineMap(), &context));
  EXPECT_FALSE(inverseBlockSparsity(AffineMap(), &context));
}

TEST_F(BlockSparsityTest, BlockSizes) {
  using Sizes = SmallVector<unsigned>;
  EXPECT_EQ(
      getBlockSize(map(
          "(d0, d1) -> (d0 floordiv 2, d1 floordiv 3, d0 mod 2, d1 mod 3)")),
      (Sizes{2, 3}));
  EXPECT_EQ(getBlockSize(map("(d0, d1) -> (d0, d1 floordiv 4, d1 mod 4)")),
            (Sizes{0, 4}));
  EXPECT_EQ(getBlockSize(map("(d0, d1) -> (d0 floordiv 2, d1, d0 mod 2)")),
            (Sizes{0, 2}));
  EXPECT_EQ(getBlockSize(map("(d0) -> (d0 floordiv 8, d0 mod 8, d0 mod 8)")),
            (Sizes{8, 8}));
  // A block too large for 32 bits saturates rather than wrapping to a small
  // size (2^32 + 4 is not 4).
  EXPECT_EQ(getBlockSize(map("(d0, d1) -> (d0, d1 floordiv 4294967300, d1 mod "
                             "4294967300)")),
            (Sizes{0, 4294967295u}));
}

TEST_F(BlockSparsityTest, InverseComposesToIdentityOnCoordinates) {
  // Translating a coordinate to levels and back gives it again.
  AffineMap dimToLvl =
      map("(d0, d1) -> (d0 floordiv 2, d1 floordiv 3, d0 mod 2, d1 mod 3)");
  AffineMap lvlToDim = inferLvlToDim(dimToLvl, &context);
  ASSERT_TRUE(lvlToDim);
  for (int64_t i = 0; i < 7; ++i) {
    for (int64_t j = 0; j < 10; ++j) {
      SmallVector<int64_t, 4> dim = {i, j};
      SmallVector<int64_t, 4> lvl = dimToLvl.compose(dim);
      EXPECT_EQ(lvlToDim.compose(lvl), dim);
    }
  }
}

} // namespace
