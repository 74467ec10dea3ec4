//===- EncodingQueriesTest.cpp - Queries and shape translation ------------===//

#include "QueryTestHelpers.h"

#include "kavra/KavraEncodingQueries.h"
#include "kavra/KavraEnums.h"

using namespace mlir;
using namespace mlir::kavra;
using namespace kavra_test;

namespace {

using EncodingQueriesTest = QueryTest;

//===----------------------------------------------------------------------===//
// Ranks, level types and COO runs
//===----------------------------------------------------------------------===//

struct RankCase {
  // One entry per level. The test takes the expected level rank from the length of this list, so
  // no row states it separately.
  std::vector<LevelType> lvlTypes;
  std::string dimToLvl;
  // Dimension and level ranks can differ: the block row maps 2 dimensions onto 4 levels.
  uint64_t dimRank;
  uint64_t batchLvlRank;
  // The flags are not interchangeable. The swap row is a permutation but not an identity, the
  // block row is neither, and the last row is the one whose levels are not all ordered.
  bool allDense, allOrdered, identity, permutation;
  // Each run is a half-open range of levels followed by a flag. {0, 2, false} covers levels 0 and
  // 1, so the next run in a four-level row may start at 2. The flag is true in the rows whose run
  // ends in SSoA.
  std::vector<COOSegment> segments;
  // Expected first level of the array-of-structs run, or the level rank when there is none to
  // report. {D, C} has no run and gives 2. {D, CN, SSoA} has a run, but with the flag set, and
  // gives 3. A plain run from level 0 gives 0.
  uint64_t aosStart;
};

// Builds one encoding per table row and checks its structural queries against that row. A new kind
// of level or map is covered by adding a row, with no change to the loop.
TEST_F(EncodingQueriesTest, RanksLevelTypesAndCOORuns) {
  // Splits each dimension into a block number and an offset inside the block. Neither result is a
  // plain dimension, which is why the row using this map expects false for both identity and
  // permutation.
  const std::string block =
      "(d0, d1) -> (d0 floordiv 2, d1 floordiv 3, d0 mod 2, d1 mod 3)";
  const RankCase cases[] = {
      {{D, C}, "", 2, 0, false, true, true, true, {}, 2},
      {{D, C}, "(d0, d1) -> (d0, d1)", 2, 0, false, true, true, true, {}, 2},
      {{D, D}, "(d0, d1) -> (d1, d0)", 2, 0, true, true, false, true, {}, 2},
      {{D, D, D, D}, block, 2, 0, true, true, false, false, {}, 4},
      {{B, B, C}, "", 3, 2, false, true, true, true, {}, 3},
      // A batch level is not dense.
      {{B, D}, "", 2, 1, false, true, true, true, {}, 2},
      {{C, S}, "", 2, 0, false, true, true, true, {{0, 2, false}}, 0},
      {{D, CN, SSoA}, "", 3, 0, false, true, true, true, {{1, 3, true}}, 3},
      {{C, S, C, S},
       "",
       4,
       0,
       false,
       true,
       true,
       true,
       {{0, 2, false}, {2, 4, false}},
       0},
      {{C, SSoA, C, S},
       "",
       4,
       0,
       false,
       true,
       true,
       true,
       {{0, 2, true}, {2, 4, false}},
       4},
      {{C, S, D}, "", 3, 0, false, true, true, true, {{0, 2, false}}, 0},
      {{L, SN, S}, "", 3, 0, false, true, true, true, {{0, 3, false}}, 0},
      {{C}, "", 1, 0, false, true, true, true, {}, 1},
      {{C, C}, "", 2, 0, false, true, true, true, {}, 2},
      {{D, structured(2, 4)}, "", 2, 0, false, true, true, true, {}, 2},
      {{lvl(LevelFormat::Compressed, kNonunique | kNonordered),
        lvl(LevelFormat::Singleton, kNonordered)},
       "",
       2,
       0,
       false,
       false,
       true,
       true,
       {{0, 2, false}},
       0},
  };
  for (const RankCase &c : cases) {
    KavraEncodingAttr e = enc(c.lvlTypes, c.dimToLvl);
    // The rows share the same assertions, so without the printed encoding a failure would not tell
    // which row caused it.
    SCOPED_TRACE(str(e));
    EXPECT_EQ(e.getLvlRank(), c.lvlTypes.size());
    EXPECT_EQ(e.getDimRank(), c.dimRank);
    for (uint64_t l = 0; l < c.lvlTypes.size(); ++l)
      EXPECT_EQ(e.getLvlType(l), c.lvlTypes[l]);
    EXPECT_EQ(e.getBatchLvlRank(), c.batchLvlRank);
    EXPECT_EQ(e.isAllDense(), c.allDense);
    EXPECT_EQ(e.isAllOrdered(), c.allOrdered);
    EXPECT_EQ(e.isIdentity(), c.identity);
    EXPECT_EQ(e.isPermutation(), c.permutation);
    SmallVector<COOSegment> segments = e.getCOOSegments();
    // Copied into a std::vector because SmallVector and std::vector have no common equality
    // operator.
    EXPECT_EQ(std::vector<COOSegment>(segments.begin(), segments.end()),
              c.segments);
    EXPECT_EQ(e.getAoSCOOStart(), c.aosStart);
  }
}

// A default-constructed attribute holds no storage, yet these queries must still answer. They
// behave as for a tensor with dense, ordered levels stored in dimension order.
TEST_F(EncodingQueriesTest, NullEncodingAnswersAsDense) {
  KavraEncodingAttr none;
  // Two different levels are asked because there is no level rank to bound the argument. The
  // answer must not depend on the level.
  EXPECT_EQ(none.getLvlType(0).getBits(), 0x20000u);
  EXPECT_EQ(none.getLvlType(7).getBits(), 0x20000u);
  EXPECT_TRUE(none.isAllDense());
  EXPECT_TRUE(none.isAllOrdered());
  EXPECT_TRUE(none.isIdentity());
  EXPECT_TRUE(none.isPermutation());
  // Unlike an encoding with width 0, which answers with the index type, a null encoding answers
  // with a null type.
  EXPECT_FALSE(none.getPosElemType());
  EXPECT_FALSE(none.getCrdElemType());
  EXPECT_EQ(toDim(none, 3), 3u);
  EXPECT_EQ(toLvl(none, 5), 5u);
  // The dynamic size in the middle checks that it passes through both directions unchanged, like
  // the static sizes around it.
  const SmallVector<int64_t> shape = {3, kDyn, 7};
  EXPECT_EQ(none.translateShape(shape, CrdTransDirectionKind::DimToLvl), shape);
  EXPECT_EQ(none.translateShape(shape, CrdTransDirectionKind::LvlToDim), shape);
}

//===----------------------------------------------------------------------===//
// Element and buffer types
//===----------------------------------------------------------------------===//

struct BufferCase {
  std::vector<LevelType> lvlTypes;
  std::string dimToLvl;
  // Width 0 stands for the index type, any other width for an integer type of that many bits. The
  // two widths differ in the rows that set them, so mixing up positions and coordinates would
  // show.
  unsigned posWidth, crdWidth;
  // Without a shape the batch extents are unknown, so {B, C} expects two dynamic sizes. With {4,
  // 10} the batch extent becomes 4.
  std::optional<std::vector<int64_t>> dimShape;
  // One extent per batch level, then a dynamic one for the entries themselves. {B, B, C} over {2,
  // dynamic, 5} gives {2, dynamic, dynamic}: the second size is copied from the shape, the last is
  // dynamic regardless of the 5.
  std::vector<int64_t> bufferShape;
};

TEST_F(EncodingQueriesTest, ElementAndBufferTypes) {
  const BufferCase cases[] = {
      {{D, C}, "", 0, 0, std::nullopt, {kDyn}},
      {{D, C}, "", 32, 8, std::vector<int64_t>{4, 10}, {kDyn}},
      {{B, C}, "", 0, 0, std::nullopt, {kDyn, kDyn}},
      {{B, C}, "", 16, 64, std::vector<int64_t>{4, 10}, {4, kDyn}},
      {{B, B, C}, "", 0, 0, std::vector<int64_t>{2, kDyn, 5}, {2, kDyn, kDyn}},
      // The batch extents are level sizes, read through the map.
      {{B, C},
       "(d0, d1) -> (d1, d0)",
       0,
       0,
       std::vector<int64_t>{4, 10},
       {10, kDyn}},
  };
  for (const BufferCase &c : cases) {
    KavraEncodingAttr e = enc(c.lvlTypes, c.dimToLvl, c.posWidth, c.crdWidth);
    SCOPED_TRACE(str(e));
    // Both branches are converted to Type because IntegerType and IndexType are unrelated classes,
    // and the conditional operator needs one common type.
    Type posType = c.posWidth ? Type(IntegerType::get(&context, c.posWidth))
                              : Type(IndexType::get(&context));
    Type crdType = c.crdWidth ? Type(IntegerType::get(&context, c.crdWidth))
                              : Type(IndexType::get(&context));
    EXPECT_EQ(e.getPosElemType(), posType);
    EXPECT_EQ(e.getCrdElemType(), crdType);
    // ArrayRef only points at the sizes. The vector it views belongs to the table, which outlives
    // the loop body.
    std::optional<ArrayRef<int64_t>> dimShape;
    if (c.dimShape)
      dimShape = ArrayRef<int64_t>(*c.dimShape);
    SmallVector<int64_t> fieldShape = getSparseFieldShape(e, dimShape);
    EXPECT_EQ(std::vector<int64_t>(fieldShape.begin(), fieldShape.end()),
              c.bufferShape);
    // Positions and coordinates share the buffer shape and differ in element type alone. MLIR
    // types are uniqued within a context, so equality compares the whole type.
    EXPECT_EQ(e.getPosMemRefType(dimShape),
              MemRefType::get(c.bufferShape, posType));
    EXPECT_EQ(e.getCrdMemRefType(dimShape),
              MemRefType::get(c.bufferShape, crdType));
    // The plain layout and the absent memory space are checked on their own, so a failure names
    // the property that changed.
    MemRefType buffer = e.getPosMemRefType(dimShape);
    EXPECT_TRUE(buffer.getLayout().isIdentity());
    EXPECT_FALSE(buffer.getMemorySpace());
  }
}

//===----------------------------------------------------------------------===//
// Index and shape translation
//===----------------------------------------------------------------------===//

TEST_F(EncodingQueriesTest, IndexTranslation) {
  // Level l stores dimension toDim(l); dimension d is stored at toLvl(d).
  KavraEncodingAttr rotated = enc({D, D, C}, "(d0, d1, d2) -> (d2, d0, d1)");
  // Indexed by level, while the next array is indexed by dimension. Level 0 stores d2, so dims[0]
  // is 2 and lvls[2] is 0. A rotation of three is not its own inverse, so swapping the two
  // functions would fail here, which a two-way swap could not reveal.
  const uint64_t dims[] = {2, 0, 1};
  const uint64_t lvls[] = {1, 2, 0};
  for (uint64_t i = 0; i < 3; ++i) {
    EXPECT_EQ(toDim(rotated, i), dims[i]);
    EXPECT_EQ(toLvl(rotated, i), lvls[i]);
    EXPECT_EQ(toLvl(rotated, toDim(rotated, i)), i);
  }
  KavraEncodingAttr identity = enc({D, C});
  EXPECT_EQ(toDim(identity, 1), 1u);
  EXPECT_EQ(toLvl(identity, 1), 1u);
}

struct ShapeCase {
  std::vector<LevelType> lvlTypes;
  std::string dimToLvl;
  // Decides how the two shapes are read: for DimToLvl the input holds dimension sizes and the
  // output level sizes, for LvlToDim the reverse.
  CrdTransDirectionKind dir;
  std::vector<int64_t> in, out;
};

// Sizes are translated through the largest coordinate, size - 1, and 1 is added to the result. For
// {10, 9} in 2x3 blocks, 9 floordiv 2 is 4, giving 5, and 8 floordiv 3 is 2, giving 3. Back again,
// 4 * 2 + 1 is 9, giving 10, and 2 * 3 + 2 is 8, giving 9.
TEST_F(EncodingQueriesTest, TranslateShape) {
  const auto toL = CrdTransDirectionKind::DimToLvl;
  const auto toD = CrdTransDirectionKind::LvlToDim;
  const std::string block2x3 =
      "(d0, d1) -> (d0 floordiv 2, d1 floordiv 3, d0 mod 2, d1 mod 3)";
  // The round trip can grow a size: 9 becomes {5, 2}, and {5, 2} becomes 10, because the level
  // sizes no longer tell that the last block was partly filled.
  const std::string halves = "(d0) -> (d0 floordiv 2, d0 mod 2)";
  // Only d1 is split. Size 10 gives 9 floordiv 4 + 1 = 3 blocks of 4, and {2, 4} gives back 1 * 4
  // + 3 + 1 = 8.
  const std::string nOfM = "(d0, d1) -> (d0, d1 floordiv 4, d1 mod 4)";
  // The limit rows sit on both sides of the 64-bit boundary. For 2^62 halves the largest
  // coordinate, 2^63 - 1, still fits but the size 2^63 does not, so the answer is dynamic. One
  // half fewer gives 2^63 - 2, which is the maximum minus 1. With a wrong rank, the swap of {10}
  // still answers 10 for the level that reads d0, and only the level needing the absent d1 is
  // dynamic.
  const ShapeCase cases[] = {
      // Identity: a copy, dynamic sizes included.
      {{D, C}, "", toL, {3, kDyn}, {3, kDyn}},
      {{D, C}, "(d0, d1) -> (d0, d1)", toD, {3, kDyn}, {3, kDyn}},
      // Permutations move sizes; a rotation tells the two directions apart.
      {{D, C}, "(d0, d1) -> (d1, d0)", toL, {10, 20}, {20, 10}},
      {{D, C}, "(d0, d1) -> (d1, d0)", toD, {20, 10}, {10, 20}},
      {{D, D, C}, "(d0, d1, d2) -> (d2, d0, d1)", toL, {2, 3, 4}, {4, 2, 3}},
      {{D, D, C}, "(d0, d1, d2) -> (d2, d0, d1)", toD, {4, 2, 3}, {2, 3, 4}},
      {{D, D, C},
       "(d0, d1, d2) -> (d2, d0, d1)",
       toL,
       {2, kDyn, 4},
       {4, 2, kDyn}},
      // Block sparsity computes sizes from the largest coordinate.
      {{D, D, D, C}, block2x3, toL, {10, 9}, {5, 3, 2, 3}},
      {{D, D, D, C}, block2x3, toL, {kDyn, 9}, {kDyn, 3, 2, 3}},
      {{D, D, D, C}, block2x3, toD, {5, 3, 2, 3}, {10, 9}},
      {{D, D, D, C}, block2x3, toD, {kDyn, 3, 2, 3}, {kDyn, 9}},
      // An offset level has the block size even where the block does not
      // divide the dimension.
      {{D, C}, halves, toL, {9}, {5, 2}},
      {{D, C}, halves, toL, {8}, {4, 2}},
      {{D, C}, halves, toL, {1}, {1, 2}},
      {{D, C}, halves, toL, {kDyn}, {kDyn, 2}},
      {{D, C}, halves, toD, {5, 2}, {10}},
      {{D, D, structured(2, 4)}, nOfM, toL, {3, 10}, {3, 3, 4}},
      {{D, D, structured(2, 4)}, nOfM, toL, {3, 8}, {3, 2, 4}},
      {{D, D, structured(2, 4)}, nOfM, toD, {3, 2, 4}, {3, 8}},
      // An empty level leaves its dimension without coordinates: size 0,
      // never a negative size.
      {{D, D, D, C}, block2x3, toD, {0, 3, 0, 3}, {0, 9}},
      {{D, D, D, C}, block2x3, toD, {1, 3, 0, 3}, {0, 9}},
      {{D, D, D, C}, block2x3, toL, {0, 9}, {0, 3, 2, 3}},
      // Sizes too large for 64-bit coordinates are not known, never wrapped.
      {{D, C}, halves, toD, {int64_t(1) << 62, 2}, {kDyn}},
      {{D, C}, halves, toD, {(int64_t(1) << 62) + 5, 2}, {kDyn}},
      {{D, C},
       halves,
       toD,
       {(int64_t(1) << 62) - 1, 2},
       {std::numeric_limits<int64_t>::max() - 1}},
      {{D, C},
       halves,
       toL,
       {std::numeric_limits<int64_t>::max()},
       {int64_t(1) << 62, 2}},
      // A shape of the wrong rank is not read past its end.
      {{D, D, D, C}, block2x3, toL, {10, 9, 8}, {kDyn, kDyn, kDyn, kDyn}},
      {{D, D, D, C}, block2x3, toD, {5, 3}, {kDyn, kDyn}},
      {{D, C}, "(d0, d1) -> (d1, d0)", toL, {10}, {kDyn, 10}},
  };
  for (const ShapeCase &c : cases) {
    KavraEncodingAttr e = enc(c.lvlTypes, c.dimToLvl);
    // Many rows share an encoding and differ in their sizes, so the input shape is needed to
    // identify the row.
    SCOPED_TRACE(str(e) + " from " + ::testing::PrintToString(c.in));
    SmallVector<int64_t> out = e.translateShape(c.in, c.dir);
    EXPECT_EQ(std::vector<int64_t>(out.begin(), out.end()), c.out);
  }
}

TEST_F(EncodingQueriesTest, TranslateShapeWithoutInverse) {
  // Without a level-to-dimension map nothing is known about dimensions.
  AffineMap block = map("(d0, d1) -> (d0 floordiv 2, d1, d0 mod 2)");
  // Built directly with a null inverse. The block size appears only in the forward map here, so
  // sizes can be derived in one direction alone.
  auto e = KavraEncodingAttr::get(&context, {D, D, C}, block, AffineMap(), 0, 0,
                                  Attribute(), Attribute(), {});
  // Guards the premise: if the attribute filled in an inverse by itself, the dynamic sizes
  // expected next would no longer be right.
  ASSERT_FALSE(e.getLvlToDim());
  // The result still has one entry per dimension, two here, although three level sizes go in.
  EXPECT_EQ(e.translateShape({4, 3, 2}, CrdTransDirectionKind::LvlToDim),
            SmallVector<int64_t>({kDyn, kDyn}));
  // The forward direction does not need the inverse: 7 floordiv 2 + 1 is 4, d1 keeps its 3, and
  // the offset level has size 2.
  EXPECT_EQ(e.translateShape({8, 3}, CrdTransDirectionKind::DimToLvl),
            SmallVector<int64_t>({4, 3, 2}));
}

//===----------------------------------------------------------------------===//
// Slices
//===----------------------------------------------------------------------===//

TEST_F(EncodingQueriesTest, SliceQueries) {
  // Gives dimension 0 offset 1 and stride 2, and leaves both dynamic, written as -1, for dimension
  // 1. Only the map varies between uses, so differing level answers come from the map.
  auto slices = [&](std::string dimToLvl) {
    return enc({D, C}, dimToLvl)
        .withDimSlices({KavraDimSliceAttr::get(&context, 1, -1, 2),
                        KavraDimSliceAttr::get(&context, -1, 4, -1)});
  };
  KavraEncodingAttr plain = slices("");
  ASSERT_TRUE(plain.isSlice());
  EXPECT_EQ(plain.getDimSlice(1), KavraDimSliceAttr::get(&context, -1, 4, -1));
  EXPECT_EQ(plain.getStaticDimSliceOffset(0), 1);
  EXPECT_EQ(plain.getStaticDimSliceStride(0), 2);
  // A dynamic value is reported as an empty optional, not as the stored -1, so callers cannot
  // mistake it for an offset.
  EXPECT_EQ(plain.getStaticDimSliceOffset(1), std::nullopt);
  EXPECT_EQ(plain.getStaticDimSliceStride(1), std::nullopt);
  // With levels in dimension order, level and dimension queries agree.
  EXPECT_EQ(plain.getStaticLvlSliceOffset(0), 1);
  EXPECT_EQ(plain.getStaticLvlSliceStride(1), std::nullopt);

  // Level l reads the slice of the dimension it stores.
  KavraEncodingAttr swapped = slices("(d0, d1) -> (d1, d0)");
  // Level 0 now stores d1, whose offset and stride are dynamic, while level 1 takes the static 1
  // and 2 from d0.
  EXPECT_EQ(swapped.getStaticLvlSliceOffset(0), std::nullopt);
  EXPECT_EQ(swapped.getStaticLvlSliceStride(0), std::nullopt);
  EXPECT_EQ(swapped.getStaticLvlSliceOffset(1), 1);
  EXPECT_EQ(swapped.getStaticLvlSliceStride(1), 2);

  // A compound level (possible with symbols) stores no single dimension.
  KavraEncodingAttr shifted = slices("(d0, d1)[s0] -> (d0 + s0, d1)");
  // The two levels are unknown for different reasons. Level 0 is d0 + s0 and has no single
  // dimension to ask, though d0 has a static offset of 1; level 1 is plain d1, whose own offset is
  // dynamic.
  EXPECT_EQ(shifted.getStaticLvlSliceOffset(0), std::nullopt);
  EXPECT_EQ(shifted.getStaticLvlSliceStride(0), std::nullopt);
  EXPECT_EQ(shifted.getStaticLvlSliceOffset(1), std::nullopt); // dynamic
  // Dimension queries do not go through the map, so the compound level does not affect them.
  EXPECT_EQ(shifted.getStaticDimSliceOffset(0), 1);

  // A tensor that is no slice is taken whole.
  KavraEncodingAttr whole = enc({D, C});
  EXPECT_FALSE(whole.isSlice());
  // Offset 0 and stride 1 are returned as known values, unlike the empty optional of a dynamic
  // slice. Code that takes an empty answer as a need for a run-time value depends on this
  // difference.
  EXPECT_EQ(whole.getStaticDimSliceOffset(1), 0);
  EXPECT_EQ(whole.getStaticDimSliceStride(1), 1);
  EXPECT_EQ(whole.getStaticLvlSliceOffset(0), 0);
  EXPECT_EQ(whole.getStaticLvlSliceStride(0), 1);

  // Also when its levels are not plain dimensions: there is no slice whose
  // offset or stride would have to be read at run time.
  const std::pair<std::vector<LevelType>, std::string> unsliced[] = {
      {{D, D, D, C},
       "(d0, d1) -> (d0 floordiv 2, d1 floordiv 3, d0 mod 2, d1 mod 3)"},
      {{D, C}, "(d0, d1)[s0] -> (d0 + s0, d1)"},
      {{D, C}, "(d0, d1) -> (d1, d0)"},
  };
  // The block and symbol maps have levels for which a sliced encoding could give no static answer,
  // so the absence of slices has to be decided before the level is matched to a dimension.
  for (const auto &[lvlTypes, dimToLvl] : unsliced) {
    KavraEncodingAttr e = enc(lvlTypes, dimToLvl);
    SCOPED_TRACE(str(e));
    ASSERT_FALSE(e.isSlice());
    for (uint64_t l = 0; l < lvlTypes.size(); ++l) {
      EXPECT_EQ(e.getStaticLvlSliceOffset(l), 0);
      EXPECT_EQ(e.getStaticLvlSliceStride(l), 1);
    }
  }
}

//===----------------------------------------------------------------------===//
// Changed copies
//===----------------------------------------------------------------------===//

TEST_F(EncodingQueriesTest, ChangedCopies) {
  // Covers the copying methods. Changing the widths, the values or the map drops the slices, while
  // replacing the slices keeps the other parameters.
  Builder b(&context);
  AffineMap swap = map("(d0, d1) -> (d1, d0)");
  AffineMap identity = map("(d0, d1) -> (d0, d1)");
  Attribute one = b.getF64FloatAttr(1.0), zero = b.getF64FloatAttr(0.0);
  SmallVector<KavraDimSliceAttr> slices = {
      KavraDimSliceAttr::get(&context, 0, 4, 1),
      KavraDimSliceAttr::get(&context, 2, 4, 1)};
  // The parameters are given distinctive values: nonzero and unequal widths, a map that is not the
  // identity, two different values, and slices. A copy that loses or mixes up one of them then
  // differs visibly. The swap is its own inverse, so it serves as both maps.
  auto original = KavraEncodingAttr::get(&context, {D, CN}, swap, swap, 32, 16,
                                         one, zero, slices);

  KavraEncodingAttr widths = original.withBitWidths(8, 64);
  EXPECT_EQ(widths.getPosWidth(), 8u);
  EXPECT_EQ(widths.getCrdWidth(), 64u);
  EXPECT_EQ(widths.getDimToLvl(), swap);
  EXPECT_EQ(widths.getLvlToDim(), swap);
  EXPECT_EQ(widths.getExplicitVal(), one);
  EXPECT_FALSE(widths.isSlice());
  // Attributes are uniqued, so one comparison covers all parameters. The expected value is built
  // without slices, which also pins that they are dropped.
  EXPECT_EQ(
      original.withoutBitWidths(),
      KavraEncodingAttr::get(&context, {D, CN}, swap, swap, 0, 0, one, zero));

  EXPECT_EQ(original.withExplicitVal(zero).getExplicitVal(), zero);
  EXPECT_FALSE(original.withoutExplicitVal().getExplicitVal());
  // Clearing one value must leave the other alone; the symmetric check follows for the implicit
  // value.
  EXPECT_EQ(original.withoutExplicitVal().getImplicitVal(), zero);
  EXPECT_EQ(original.withImplicitVal(one).getImplicitVal(), one);
  EXPECT_FALSE(original.withoutImplicitVal().getImplicitVal());
  EXPECT_EQ(original.withoutImplicitVal().getExplicitVal(), one);
  EXPECT_FALSE(original.withExplicitVal(zero).isSlice());

  // A new map gets a freshly inferred inverse; a null one is the identity.
  AffineMap rotate = map("(d0, d1, d2) -> (d1, d2, d0)");
  // Starts with three slices, one per dimension, so that their absence after the map changes is a
  // real result.
  auto three = KavraEncodingAttr::get(
      &context, {D, D, C}, AffineMap(), AffineMap(), 0, 0, Attribute(),
      Attribute(),
      {slices[0], slices[1], KavraDimSliceAttr::get(&context, 1, 1, 1)});
  KavraEncodingAttr rotated = three.withDimToLvl(rotate);
  EXPECT_EQ(rotated.getDimToLvl(), rotate);
  // Level 0 stores d1, level 1 stores d2 and level 2 stores d0. Read back, d0 comes from level 2,
  // d1 from level 0 and d2 from level 1.
  EXPECT_EQ(rotated.getLvlToDim(), map("(d0, d1, d2) -> (d2, d0, d1)"));
  EXPECT_FALSE(rotated.isSlice());
  // The overload taking an encoding uses that encoding's map and must end at the same attribute as
  // passing the map itself.
  EXPECT_EQ(three.withDimToLvl(enc({D, D, C}, "(d0, d1, d2) -> (d1, d2, d0)")),
            rotated);
  KavraEncodingAttr plain = original.withoutDimToLvl();
  EXPECT_EQ(plain.getDimToLvl(), identity);
  EXPECT_EQ(plain.getLvlToDim(), identity);
  EXPECT_EQ(plain.getPosWidth(), 32u);
  EXPECT_FALSE(plain.isSlice());
  // A null encoding and a null map both lead to the same attribute as removing the map, with the
  // identity stored in both directions.
  EXPECT_EQ(original.withDimToLvl(KavraEncodingAttr()), plain);
  EXPECT_EQ(original.withDimToLvl(AffineMap()), plain);

  // Slices are replaced with everything else kept.
  KavraEncodingAttr unsliced = original.withoutDimSlices();
  EXPECT_FALSE(unsliced.isSlice());
  EXPECT_EQ(unsliced.getDimToLvl(), swap);
  EXPECT_EQ(unsliced.getLvlToDim(), swap);
  EXPECT_EQ(unsliced.getPosWidth(), 32u);
  EXPECT_EQ(unsliced.getCrdWidth(), 16u);
  EXPECT_EQ(unsliced.getImplicitVal(), zero);
  // Putting the same slices back must give the original attribute, which proves that removing them
  // lost nothing else.
  EXPECT_EQ(unsliced.withDimSlices(slices), original);

  // The encoding asked is left as it was.
  EXPECT_EQ(original.getPosWidth(), 32u);
  EXPECT_EQ(original.getDimSlices().size(), 2u);
}

} // namespace
