//===- KavraTypeTest.cpp - The tensor type wrapper ------------------------===//

#include "QueryTestHelpers.h"

#include "kavra/KavraType.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/Operation.h"

using namespace mlir;
using namespace mlir::kavra;
using namespace kavra_test;

namespace {

using KavraTypeTest = QueryTest;

// Wraps ranked tensor types in KavraType and compares its answers on ranks, shapes, widths, maps,
// COO form and batch shape with values worked out by hand. The helpers build a tensor from a shape
// and an optional encoding, and the wrapper derives its answers from both. One rule runs through
// the tests: an identity map from dimensions to levels, written out or implied, is reported as a
// null map. The COO test feeds the converted type back into the wrapper, and the last test moves
// from types to the operands and results of operations.
TEST_F(KavraTypeTest, TensorWithoutEncodingIsDense) {
  // A foreign encoding counts as none.
  Builder b(&context);
  // The wrapper has to check what kind of attribute the encoding is, not only whether there is
  // one.
  for (Attribute foreign : {Attribute(), Attribute(b.getStringAttr("x"))}) {
    KavraType t(tensor({4, kDyn}, foreign));
    EXPECT_FALSE(t.hasEncoding());
    EXPECT_FALSE(t.getEncoding());
    // Without an encoding the levels are the dimensions, so both ranks are 2.
    EXPECT_EQ(t.getLvlRank(), 2u);
    EXPECT_EQ(t.getDimRank(), 2u);
    // The map is null, so callers have to ask isIdentity() before they use it.
    EXPECT_FALSE(t.getDimToLvl());
    EXPECT_FALSE(t.getLvlToDim());
    EXPECT_TRUE(t.isIdentity());
    EXPECT_TRUE(t.isAllDense());
    EXPECT_TRUE(t.isAllOrdered());
    EXPECT_EQ(t.getPosWidth(), 0u);
    EXPECT_EQ(t.getCrdWidth(), 0u);
    // A width of 0 comes with a null type here, not with index.
    EXPECT_FALSE(t.getPosType());
    EXPECT_FALSE(t.getCrdType());
    EXPECT_EQ(t.getLvlShape(), SmallVector<int64_t>({4, kDyn}));
    EXPECT_FALSE(t.hasStaticDimShape());
    EXPECT_FALSE(t.isCOOType(0, false));
    // The list is empty although the level rank is 2, so it must not be indexed by level without
    // checking for an encoding first.
    EXPECT_TRUE(t.getLvlTypes().empty());
  }
}

TEST_F(KavraTypeTest, FieldsFollowTheEncoding) {
  KavraEncodingAttr implicitIdentity = enc({D, C}, "", 32, 8);
  KavraEncodingAttr explicitIdentity = enc({D, C}, "(d0, d1) -> (d0, d1)");
  for (KavraEncodingAttr e : {implicitIdentity, explicitIdentity}) {
    KavraType t(tensor({10, 20}, e));
    EXPECT_EQ(t.getEncoding(), e);
    // An identity map that was written out is dropped as well, so both spellings look alike to
    // callers.
    EXPECT_FALSE(t.getDimToLvl());
    EXPECT_FALSE(t.getLvlToDim());
    EXPECT_TRUE(t.isIdentity());
  }
  KavraType csr(tensor({10, 20}, implicitIdentity));
  EXPECT_EQ(csr.getPosWidth(), 32u);
  EXPECT_EQ(csr.getCrdWidth(), 8u);
  EXPECT_EQ(csr.getPosType(), IntegerType::get(&context, 32));
  EXPECT_EQ(csr.getCrdType(), IntegerType::get(&context, 8));
  EXPECT_EQ(csr.getLvlTypes(), ArrayRef<LevelType>({D, C}));
  EXPECT_FALSE(csr.isAllDense());
  EXPECT_TRUE(csr.hasStaticDimShape());
  EXPECT_EQ(csr.getElementType(), Float64Type::get(&context));

  KavraEncodingAttr swapped = enc({D, C}, "(d0, d1) -> (d1, d0)");
  KavraType csc(tensor({10, 20}, swapped));
  EXPECT_EQ(csc.getDimToLvl(), swapped.getDimToLvl());
  EXPECT_EQ(csc.getLvlToDim(), swapped.getLvlToDim());
  EXPECT_FALSE(csc.isIdentity());
  // Level 0 holds d1 and level 1 holds d0, so the sizes 10 and 20 change places.
  EXPECT_EQ(csc.getLvlShape(), SmallVector<int64_t>({20, 10}));

  KavraType blocked(tensor(
      {10, 9},
      enc({D, D, D, C},
          "(d0, d1) -> (d0 floordiv 2, d1 floordiv 3, d0 mod 2, d1 mod 3)")));
  EXPECT_EQ(blocked.getLvlRank(), 4u);
  EXPECT_EQ(blocked.getDimRank(), 2u);
  // The sizes go through the map: 10 floordiv 2 is 5, 9 floordiv 3 is 3, and the two mod levels
  // have the sizes of their blocks, 2 and 3.
  EXPECT_EQ(blocked.getLvlShape(), SmallVector<int64_t>({5, 3, 2, 3}));
}

// The run of COO levels is looked for from startLvl up to the last level. With isUnique set, the
// last level must be unique; {C, SN} passes only without it.
struct COOCase {
  std::vector<LevelType> lvlTypes;
  uint64_t startLvl;
  bool isUnique;
  bool expected;
};

TEST_F(KavraTypeTest, IsCOOType) {
  const COOCase cases[] = {
      {{CN, S}, 0, true, true},
      {{C, SN}, 0, true, false},
      {{C, SN}, 0, false, true},
      {{D, C}, 0, true, false},
      {{D, C}, 0, false, false},
      {{D, C, S}, 1, true, true},
      {{D, C, S}, 0, true, false},
      {{L, SN, S}, 0, true, true},
      {{C, S, D}, 0, false, false},
      {{C, C}, 0, false, false},
      {{C}, 0, true, true},
      {{CN}, 0, true, false},
      {{CN}, 0, false, true},
      {{D}, 0, false, false},
      // Properties other than the last level's uniqueness do not matter.
      {{lvl(LevelFormat::Compressed, kNonordered | kNonunique), SSoA},
       0,
       true,
       true},
      // A start level beyond the levels has no run.
      {{C, S}, 2, false, false},
  };
  for (const COOCase &c : cases) {
    // No map is given, so there is one dimension per level; the size 4 has no influence on the
    // answer.
    KavraType t(
        tensor(std::vector<int64_t>(c.lvlTypes.size(), 4), enc(c.lvlTypes)));
    SCOPED_TRACE(str(t.getEncoding()));
    EXPECT_EQ(t.isCOOType(c.startLvl, c.isUnique), c.expected);
  }
}

TEST_F(KavraTypeTest, COOTypeKeepsMapsWidthsAndValues) {
  Builder b(&context);
  // The unordered variants of the level types, which the conversion should give when it is asked
  // for an unordered result.
  const LevelType CNO = lvl(LevelFormat::Compressed, kNonunique | kNonordered);
  const LevelType SNO = lvl(LevelFormat::Singleton, kNonunique | kNonordered);
  const LevelType SO = lvl(LevelFormat::Singleton, kNonordered);
  const LevelType CO = lvl(LevelFormat::Compressed, kNonordered);
  struct Case {
    std::vector<int64_t> shape;
    bool ordered;
    // The first level is compressed and the later ones are singletons. Each level but the last is
    // nonunique, so with one dimension the single level stays unique.
    std::vector<LevelType> expected;
  } cases[] = {
      {{8}, true, {C}},
      {{8}, false, {CO}},
      {{8, 9}, true, {CN, S}},
      {{8, 9}, false, {CNO, SO}},
      {{2, 3, 4}, true, {CN, SN, S}},
      {{2, 3, 4}, false, {CNO, SNO, SO}},
  };
  for (const Case &c : cases) {
    // The source has dense levels only, so the compressed and singleton formats must come from the
    // conversion; the widths 16 and 32 must come from the source.
    std::vector<LevelType> dense(c.shape.size(), D);
    KavraType t(tensor(c.shape, enc(dense, "", 16, 32)));
    RankedTensorType coo = t.getCOOType(c.ordered);
    EXPECT_EQ(coo.getShape(), ArrayRef<int64_t>(c.shape));
    EXPECT_EQ(coo.getElementType(), t.getElementType());
    auto e = cast<KavraEncodingAttr>(coo.getEncoding());
    EXPECT_EQ(e.getLvlTypes(), ArrayRef<LevelType>(c.expected));
    // These maps are read from the encoding itself, which returns a real identity map where the
    // wrapper would return null.
    EXPECT_TRUE(e.getDimToLvl().isIdentity());
    EXPECT_TRUE(e.getLvlToDim().isIdentity());
    EXPECT_EQ(e.getPosWidth(), 16u);
    EXPECT_EQ(e.getCrdWidth(), 32u);
    // The result has to pass the wrapper's own COO test, with a unique last level.
    EXPECT_TRUE(KavraType(coo).isCOOType(0, /*isUnique=*/true));
  }

  // The map, its inverse and the values carry over; slices do not.
  AffineMap swap = map("(d0, d1) -> (d1, d0)");
  Attribute one = b.getF64FloatAttr(1.0), zero = b.getF64FloatAttr(0.0);
  // Swapping two dimensions is its own inverse, so one map serves for both directions.
  auto sliced =
      KavraEncodingAttr::get(&context, {D, D}, swap, swap, 8, 8, one, zero,
                             {KavraDimSliceAttr::get(&context, 0, 2, 1),
                              KavraDimSliceAttr::get(&context, 1, 2, 1)});
  auto e = cast<KavraEncodingAttr>(
      KavraType(tensor({5, 6}, sliced)).getCOOType(true).getEncoding());
  EXPECT_EQ(e.getDimToLvl(), swap);
  EXPECT_EQ(e.getLvlToDim(), swap);
  EXPECT_EQ(e.getExplicitVal(), one);
  EXPECT_EQ(e.getImplicitVal(), zero);
  EXPECT_FALSE(e.isSlice());

  // A tensor without encoding gets identity maps over its own levels.
  auto plain = cast<KavraEncodingAttr>(
      KavraType(tensor({5, 6})).getCOOType(true).getEncoding());
  EXPECT_EQ(plain.getLvlTypes(), ArrayRef<LevelType>({CN, S}));
  // There is no encoding to take widths from, so they are 0.
  EXPECT_EQ(plain.getPosWidth(), 0u);
  EXPECT_TRUE(plain.getDimToLvl().isIdentity());
  EXPECT_FALSE(plain.getExplicitVal());
}

TEST_F(KavraTypeTest, SameDimToLvl) {
  KavraType dense2(tensor({4, 4}));
  KavraType csr(tensor({4, 4}, enc({D, C})));
  KavraType dense3(tensor({4, 4, 4}));
  KavraType csc(tensor({4, 4}, enc({D, C}, "(d0, d1) -> (d1, d0)")));
  KavraType dcsc(tensor({4, 4}, enc({C, C}, "(d0, d1) -> (d1, d0)")));
  KavraType blocked(
      tensor({4}, enc({D, C}, "(d0) -> (d0 floordiv 2, d0 mod 2)")));
  // A missing encoding and an implied identity agree as long as the level ranks match. Both
  // directions are tried because the receiver and the argument differ in which of them has the
  // encoding.
  EXPECT_TRUE(dense2.hasSameDimToLvl(csr));
  EXPECT_TRUE(csr.hasSameDimToLvl(dense2));
  // Both are identities, but over two and three levels.
  EXPECT_FALSE(dense2.hasSameDimToLvl(dense3));
  // The level types differ and do not count; only the maps are compared.
  EXPECT_TRUE(csc.hasSameDimToLvl(dcsc));
  EXPECT_FALSE(csc.hasSameDimToLvl(csr));
  EXPECT_FALSE(csr.hasSameDimToLvl(csc));
  EXPECT_FALSE(blocked.hasSameDimToLvl(csc));
  // Both have two levels, so the rank alone cannot tell them apart: one map is the identity and
  // the other splits a single dimension.
  EXPECT_FALSE(dense2.hasSameDimToLvl(blocked));
}

TEST_F(KavraTypeTest, BatchLvlShape) {
  struct Case {
    std::vector<LevelType> lvlTypes;
    std::string dimToLvl;
    std::vector<int64_t> shape, batch;
  } cases[] = {
      {{B, B, C}, "", {2, kDyn, 5}, {2, kDyn}},
      {{B, C}, "(d0, d1) -> (d1, d0)", {4, 10}, {10}},
      {{D, C}, "", {4, 10}, {}},
      {{D, C}, "(d0, d1) -> (d1, d0)", {4, 10}, {}},
  };
  for (const Case &c : cases) {
    KavraType t(tensor(c.shape, enc(c.lvlTypes, c.dimToLvl)));
    // The batch sizes are taken from the level shape, not the dimension shape: for {4, 10} with
    // swapped dimensions the level shape is {10, 4}, so the batch is {10}.
    SmallVector<int64_t> batch = t.getBatchLvlShape();
    EXPECT_EQ(std::vector<int64_t>(batch.begin(), batch.end()), c.batch);
  }
}

TEST_F(KavraTypeTest, NonIdentityOperandsOrResults) {
  context.allowUnregisteredDialects();
  OpBuilder b(&context);
  Location loc = b.getUnknownLoc();
  Type dense = tensor({4, 4});
  Type csr = tensor({4, 4}, enc({D, C}));
  Type explicitIdentity = tensor({4, 4}, enc({D, C}, "(d0, d1) -> (d0, d1)"));
  Type csc = tensor({4, 4}, enc({D, C}, "(d0, d1) -> (d1, d0)"));
  Type index = b.getIndexType();

  // Builds a detached operation with the given operand and result types. Its operands are the
  // results of a second operation, since a value needs something that defines it.
  auto make = [&](ArrayRef<Type> operandTypes, ArrayRef<Type> resultTypes) {
    OperationState source(loc, "test.source");
    source.addTypes(operandTypes);
    Operation *src = Operation::create(source);
    OperationState use(loc, "test.use");
    use.addOperands(src->getResults());
    use.addTypes(resultTypes);
    Operation *op = Operation::create(use);
    bool answer = hasAnyNonIdentityOperandsOrResults(op);
    // The user goes first: MLIR does not allow an operation to be destroyed while its results
    // still have uses. Neither operation is in a block, so nothing else would free them.
    op->destroy();
    src->destroy();
    return answer;
  };
  EXPECT_FALSE(make({}, {}));
  // An identity that is written out does not count as non-identity, and index values, which are
  // not tensors, are passed over.
  EXPECT_FALSE(make({dense, csr, index}, {explicitIdentity, index}));
  // A single permuted tensor is enough, whether it is an operand or a result and wherever it
  // stands in the list.
  EXPECT_TRUE(make({dense, csc}, {csr}));
  EXPECT_TRUE(make({dense}, {csr, csc}));
  EXPECT_TRUE(make({csc}, {}));
}

} // namespace
