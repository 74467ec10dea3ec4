//===- IterationOpsTest.cpp - Building the sparse iteration operations ----===//
//
// The builders and `create` functions of the iteration operations, the
// accessors of the loop body layout, the loop and region-branch interfaces
// and the coordinate-removing canonicalization applied by hand.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "OpTestSupport.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/ImplicitLocOpBuilder.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/PatternMatch.h"
#include "mlir/IR/Verifier.h"
#include "gtest/gtest.h"

#include <new>

using namespace mlir;
using namespace mlir::kavra;
using namespace kavra_test;

namespace {

// Builds iteration-space, value-extraction and loop operations in memory and compares their
// attributes, result types and body arguments with values worked out by hand. The tests share one
// context, one CSR encoding and the builder of the base fixture. Building does not verify, so a
// test can create an invalid operation and compare the verifier's exact message afterwards. Loop
// bodies start without a terminator, so a test adds a yield before it verifies a loop. The last
// tests leave operations aside and look at the property storage and at dictionaries parsed from
// text.
class IterationOpsTest : public OpTest {
protected:
  IterationOpsTest() {
    // The canonicalization test creates an arith.addi, and MLIR aborts when an operation is built
    // whose dialect is not loaded in the context.
    context.getOrLoadDialect<arith::ArithDialect>();
    context.allowUnregisteredDialects();
    csr = encoding(kCSR);
  }

  // The range is half open: space(0, 2) covers levels 0 and 1. The bounds are not held to the two
  // levels of the encoding, so the tests can ask for 40 levels or for the empty range 3 to 3.
  IterSpaceType space(uint64_t lo, uint64_t hi) {
    return IterSpaceType::get(&context, csr, lo, hi);
  }

  KavraEncodingAttr csr;
};

TEST_F(IterationOpsTest, ExtractIterSpaceBuilders) {
  Value tensor =
      valueOf(RankedTensorType::get({4, 8}, builder.getF32Type(), csr));
  // With neither parent nor level given, the range defaults to level 0 alone, that is 0 to 1, and
  // the result type is inferred from the tensor's encoding and that range.
  auto top = ExtractIterSpaceOp::create(builder, loc, tensor);
  ASSERT_TRUE(top);
  EXPECT_FALSE(top.getParentIter());
  EXPECT_EQ(top.getLoLvl(), 0u);
  EXPECT_EQ(top.getHiLvl(), 1u);
  EXPECT_EQ(top.getResult().getType(), space(0, 1));
  EXPECT_TRUE(succeeded(verify(top)));

  // Under a parent, a single level from the one given.
  Value parent = valueOf(IteratorType::get(&context, csr, 4, 5));
  // The parent covers level 4 only, so the new range starts where the parent's ends: 5 to 6.
  auto deep = ExtractIterSpaceOp::create(builder, loc, tensor, parent, 5);
  EXPECT_EQ(deep.getParentIter(), parent);
  EXPECT_EQ(deep.getLoLvl(), 5u);
  EXPECT_EQ(deep.getHiLvl(), 6u);
  EXPECT_EQ(deep.getResult().getType(), space(5, 6));

  // The generated form with both levels, through the implicit-location
  // twin; an empty range fails the verifier, not the builder.
  ImplicitLocOpBuilder implicit(loc, builder);
  // A null Value stands for the absent parent. Both bounds are given here, which is what makes an
  // empty range expressible at all.
  auto empty = ExtractIterSpaceOp::create(implicit, tensor, Value(), 3, 3);
  EXPECT_EQ(empty.getResult().getType(), space(3, 3));
  // The comparison is strict: low 3 is not smaller than high 3.
  EXPECT_EQ(verifyMessages(empty),
            "'kavra.extract_iteration_space' op expected smaller level low "
            "than level high\n");

  // The typed setters store index integers.
  empty.setHiLvl(4);
  // The setter takes a plain integer, so it has to wrap it in an attribute of index type; the
  // verifier refuses level attributes of other integer types.
  EXPECT_TRUE(empty.getHiLvlAttr().getType().isIndex());
  EXPECT_EQ(empty.getHiLvl(), 4u);
}

TEST_F(IterationOpsTest, ExtractValueInfersElementType) {
  Value tensor =
      valueOf(RankedTensorType::get({4, 8}, builder.getF64Type(), csr));
  Value iterator = valueOf(IteratorType::get(&context, csr, 1, 2));
  // No result type is passed; f64 can only come from the tensor's element type.
  auto value = ExtractValOp::create(builder, loc, tensor, iterator);
  ASSERT_TRUE(value);
  EXPECT_EQ(value.getResult().getType(), builder.getF64Type());
  EXPECT_TRUE(succeeded(verify(value)));

  // An explicit result type other than the element type.
  auto wrong = ExtractValOp::create(builder, loc, builder.getF32Type(), tensor,
                                    iterator);
  // A result type given explicitly is stored as it is, so the mismatch between f32 and f64 shows
  // up in the verifier alone.
  EXPECT_EQ(verifyMessages(wrong),
            "'kavra.extract_value' op failed to verify that result type "
            "matches element type of tensor\n");
}

TEST_F(IterationOpsTest, IterateBodyLayout) {
  Value iterSpace = valueOf(space(0, 2));
  Value init = valueOf(builder.getF32Type());
  // Creating the loop also creates its body block. The builder has to return to where it was, or
  // the caller's next operation would land inside the loop.
  OpBuilder::InsertPoint before = builder.saveInsertionPoint();
  auto loop = IterateOp::create(builder, loc, iterSpace, ValueRange{init});
  ASSERT_TRUE(loop);
  // The insertion point is the same afterwards.
  EXPECT_EQ(builder.getInsertionBlock(), before.getBlock());
  // Nothing follows the loop in its block, so it was inserted at the end.
  EXPECT_EQ(loop->getNextNode(), nullptr);

  // Every level of the space, then: carried value, two coordinates,
  // iterator; no terminator yet.
  EXPECT_EQ(loop.getCrdUsedLvls(), I64BitSet(0b11));
  // The set is kept as a 64-bit integer attribute, one bit per level: levels 0 and 1 give 0b11.
  EXPECT_EQ(loop.getCrdUsedLvlsAttr().getType(), builder.getI64Type());
  Block &body = loop.getRegion().front();
  // One carried value, two coordinates and one iterator make four arguments. The accessors below
  // depend on this order, with the iterator last.
  ASSERT_EQ(body.getNumArguments(), 4u);
  EXPECT_TRUE(body.empty());
  EXPECT_EQ(body.getArgument(0).getType(), builder.getF32Type());
  EXPECT_TRUE(body.getArgument(1).getType().isIndex());
  EXPECT_TRUE(body.getArgument(2).getType().isIndex());
  EXPECT_EQ(body.getArgument(3).getType(),
            IteratorType::get(&context, csr, 0, 2));
  EXPECT_EQ(loop.getIterator(), body.getArgument(3));
  ASSERT_EQ(loop.getRegionIterArgs().size(), 1u);
  EXPECT_EQ(loop.getRegionIterArgs()[0], body.getArgument(0));
  ASSERT_EQ(loop.getCrds().size(), 2u);
  EXPECT_EQ(loop.getCrds()[0], body.getArgument(1));
  // The loop has one result per carried value, with the type of its initial value.
  EXPECT_EQ(loop->getResultTypes(), TypeRange{builder.getF32Type()});

  // A separate builder fills the body, so the shared one stays outside the loop.
  OpBuilder inner = OpBuilder::atBlockEnd(&body);
  YieldOp::create(inner, loc, ValueRange{body.getArgument(0)});
  EXPECT_TRUE(succeeded(verify(loop)));
}

TEST_F(IterationOpsTest, IterateChosenLevels) {
  Value iterSpace = valueOf(space(0, 3));
  // The mask 0b101 picks levels 0 and 2 and leaves out level 1.
  auto loop = IterateOp::create(builder, loc, iterSpace, ValueRange{},
                                I64BitSet(0b101));
  Block &body = loop.getRegion().front();
  // Two coordinates and the iterator; without initial values no carried argument comes first.
  ASSERT_EQ(body.getNumArguments(), 3u);
  EXPECT_EQ(loop.getNumResults(), 0u);
  EXPECT_TRUE(loop.getRegionIterArgs().empty());
  // An argument's position follows from the chosen levels below it, not from the level number:
  // level 2 has only level 0 before it, so its coordinate is argument 1. A level left out has no
  // coordinate.
  EXPECT_FALSE(loop.getLvlCrd(1).has_value());
  EXPECT_EQ(loop.getLvlCrd(0), std::optional<Value>(body.getArgument(0)));
  EXPECT_EQ(loop.getLvlCrd(2), std::optional<Value>(body.getArgument(1)));
  // Level 64 lies past the last bit of the set. The accessor has to answer with nothing here,
  // since shifting a 64-bit value by 64 is undefined in C++.
  EXPECT_FALSE(loop.getLvlCrd(64).has_value());

  // No level: the body has the iterator alone.
  auto bare =
      IterateOp::create(builder, loc, iterSpace, ValueRange{}, I64BitSet());
  EXPECT_EQ(bare.getRegion().front().getNumArguments(), 1u);

  // A space over 40 levels records levels 0 to 39.
  auto wide =
      IterateOp::create(builder, loc, valueOf(space(0, 40)), ValueRange{});
  EXPECT_EQ(wide.getCrdUsedLvls(), I64BitSet::getFirstN(40));
  // 40 coordinates and the iterator.
  EXPECT_EQ(wide.getRegion().front().getNumArguments(), 41u);

  // Level 3 over a space of three levels.
  auto outside = IterateOp::create(builder, loc, iterSpace, ValueRange{},
                                   I64BitSet(0b1000));
  // The yield is created at the shared builder's position, outside the loop, and the splice then
  // moves that single operation into the body. With the terminator in place the coordinate bound
  // is the only thing reported.
  YieldOp::create(builder, loc);
  outside.getRegion().front().getOperations().splice(
      outside.getRegion().front().end(),
      builder.getInsertionBlock()->getOperations(),
      std::prev(builder.getInsertionPoint()));
  // Bit 3 would need a fourth level, while the space 0 to 3 ends with level 2.
  EXPECT_EQ(verifyMessages(outside),
            "'kavra.iterate' op required out-of-bound coordinates\n");
}

TEST_F(IterationOpsTest, IterateInterfaces) {
  Value iterSpace = valueOf(space(0, 1));
  Value init = valueOf(builder.getIndexType());
  // The empty set keeps coordinates out of the body, which leaves the carried value as argument 0
  // and the iterator as argument 1.
  auto loop =
      IterateOp::create(builder, loc, iterSpace, ValueRange{init}, I64BitSet());
  Block &body = loop.getRegion().front();
  OpBuilder inner = OpBuilder::atBlockEnd(&body);
  auto yield = YieldOp::create(inner, loc, ValueRange{body.getArgument(0)});

  auto loopLike = llvm::cast<LoopLikeOpInterface>(loop.getOperation());
  EXPECT_EQ(loopLike.getLoopRegions(),
            SmallVector<Region *>{&loop.getRegion()});
  ASSERT_EQ(loopLike.getInitsMutable().size(), 1u);
  EXPECT_EQ(loopLike.getInitsMutable()[0].get(), init);
  EXPECT_EQ(loopLike.getRegionIterArgs().size(), 1u);
  ASSERT_EQ(loopLike.getYieldedValuesMutable()->size(), 1u);
  // The mutable range must refer to the operands of the yield itself, because transformations
  // change the yielded values through it.
  EXPECT_EQ((*loopLike.getYieldedValuesMutable())[0].getOwner(),
            yield.getOperation());
  EXPECT_EQ(loopLike.getLoopResults()->size(), 1u);
  // The iterator is not offered as an induction variable, although the body has just one.
  EXPECT_FALSE(loopLike.getSingleInductionVar().has_value());

  auto branch = llvm::cast<RegionBranchOpInterface>(loop.getOperation());
  // Entering the loop and finishing an iteration have the same two successors: the body, or the
  // operation after the loop. The body may therefore run zero times.
  for (RegionBranchPoint point :
       {RegionBranchPoint::parent(),
        RegionBranchPoint(llvm::cast<RegionBranchTerminatorOpInterface>(
            yield.getOperation()))}) {
    SmallVector<RegionSuccessor> successors;
    branch.getSuccessorRegions(point, successors);
    ASSERT_EQ(successors.size(), 2u);
    EXPECT_EQ(successors[0].getSuccessor(), &loop.getRegion());
    // Only the carried value is passed along this edge. The iterator is a body argument too, but
    // no operand feeds it, so it must not be counted.
    EXPECT_EQ(successors[0].getSuccessorInputs().size(), 1u);
    EXPECT_EQ(successors[0].getSuccessorInputs()[0], body.getArgument(0));
    EXPECT_TRUE(successors[1].isParent());
    // Leaving the loop hands the values to its results, in place of the body arguments.
    EXPECT_EQ(successors[1].getSuccessorInputs()[0], loop.getResult(0));
    // The entry operands pair up one to one with the successor inputs above: the initial value
    // goes to body argument 0.
    OperandRange entry = branch.getEntrySuccessorOperands(successors[0]);
    ASSERT_EQ(entry.size(), 1u);
    EXPECT_EQ(entry[0], init);
  }
  EXPECT_TRUE(succeeded(verify(loop)));
}

TEST_F(IterationOpsTest, RemoveUnusedLvlCrds) {
  Value iterSpace = valueOf(space(0, 3));
  Value init = valueOf(builder.getIndexType());
  // The body arguments are the carried value, the coordinates of levels 0 and 2, and the iterator,
  // numbered 0 to 3.
  auto loop = IterateOp::create(builder, loc, iterSpace, ValueRange{init},
                                I64BitSet(0b101));
  Block &body = loop.getRegion().front();
  OpBuilder inner = OpBuilder::atBlockEnd(&body);
  // Only the coordinate of level 0 is used.
  Value sum = arith::AddIOp::create(inner, loc, body.getArgument(0),
                                    *loop.getLvlCrd(0));
  YieldOp::create(inner, loc, ValueRange{sum});
  // Taken before the rewrite, to show later that the same argument survives when its number drops
  // from 3 to 2.
  BlockArgument iterator = loop.getIterator();

  RewritePatternSet patterns(&context);
  IterateOp::getCanonicalizationPatterns(patterns, &context);
  ASSERT_EQ(patterns.getNativePatterns().size(), 1u);
  // The pattern set owns the pattern, so this reference is valid only as long as the set lives.
  RewritePattern &pattern = *patterns.getNativePatterns().front();
  EXPECT_EQ(pattern.getDebugName(), "RemoveUnusedLvlCrds");
  EXPECT_EQ(pattern.getRootKind(), OperationName("kavra.iterate", &context));
  EXPECT_EQ(pattern.getBenefit(), PatternBenefit(1));

  PatternRewriter rewriter(&context);
  // The pattern is called directly, without a driver, so no folding or dead code removal can
  // change the body as well.
  ASSERT_TRUE(succeeded(pattern.matchAndRewrite(loop, rewriter)));
  // Bit 2 has to go together with its block argument. If only one of them changed, the mask would
  // no longer describe the body: 0b101 becomes 0b1 and four arguments become three.
  EXPECT_EQ(loop.getCrdUsedLvls(), I64BitSet(0b1));
  EXPECT_EQ(loop.getCrdUsedLvlsAttr().getType(), builder.getI64Type());
  ASSERT_EQ(body.getNumArguments(), 3u);
  EXPECT_EQ(loop.getIterator(), iterator);
  EXPECT_EQ(*loop.getLvlCrd(0), body.getArgument(1));
  EXPECT_TRUE(succeeded(verify(loop)));

  // Nothing left to remove.
  EXPECT_TRUE(failed(pattern.matchAndRewrite(loop, rewriter)));
  EXPECT_EQ(body.getNumArguments(), 3u);
}

TEST_F(IterationOpsTest, CoIterateBuilders) {
  Value s0 = valueOf(space(0, 2));
  Value s1 = valueOf(space(0, 2));
  Value init = valueOf(builder.getF32Type());
  // The last argument is the number of case regions.
  auto loop = CoIterateOp::create(builder, loc, ValueRange{s0, s1},
                                  ValueRange{init}, 3);
  ASSERT_TRUE(loop);
  EXPECT_EQ(loop.getCrdUsedLvls(), I64BitSet(0b11));
  ASSERT_EQ(loop.getCases().size(), 3u);
  // Each case starts as the empty set, to be filled in by the caller.
  for (Attribute c : loop.getCases()) {
    auto set = llvm::cast<IntegerAttr>(c);
    EXPECT_EQ(set.getType(), builder.getI64Type());
    EXPECT_EQ(set.getInt(), 0);
  }
  // Unlike the body of kavra.iterate, the case regions have no block yet, since their iterators
  // depend on cases that are still unset.
  ASSERT_EQ(loop.getCaseRegions().size(), 3u);
  for (Region &region : loop.getCaseRegions())
    EXPECT_TRUE(region.empty());
  EXPECT_EQ(loop.getIterSpaces().size(), 2u);
  EXPECT_EQ(loop.getInitArgs().size(), 1u);
  EXPECT_EQ(loop->getResultTypes(), TypeRange{builder.getF32Type()});
  // Both operand groups vary in length, so the sizes mark where the spaces end and the initial
  // values begin: two, then one.
  EXPECT_EQ(loop.getProperties().operandSegmentSizes[0], 2);
  EXPECT_EQ(loop.getProperties().operandSegmentSizes[1], 1);

  // Cases {0}, {1} and {0, 1}; each region gets the carried value, the two
  // coordinates and its iterators, and yields the carried value.
  loop.setCasesAttr(builder.getI64ArrayAttr({1, 2, 3}));
  Type iterType = IteratorType::get(&context, csr, 0, 2);
  for (auto [idx, region] : llvm::enumerate(loop.getCaseRegions())) {
    // This also moves the shared builder into the new block, which is why the yield below ends up
    // there.
    Block *block = builder.createBlock(&region);
    block->addArgument(builder.getF32Type(), loc);
    block->addArgument(builder.getIndexType(), loc);
    block->addArgument(builder.getIndexType(), loc);
    // A region has an iterator only for the spaces in its case: one each for masks 1 and 2, two
    // for mask 3.
    for (unsigned i = 0; i < loop.getRegionDefinedSpace(idx).count(); ++i)
      block->addArgument(iterType, loc);
    YieldOp::create(builder, loc, ValueRange{block->getArgument(0)});
  }
  // This has to run before the later operations are created, because the builder still stands
  // behind the yield of the last region.
  EXPECT_TRUE(succeeded(verify(loop)));

  // A subcase is a case whose spaces are contained in the given one, itself included. Mask 3
  // contains masks 1, 2 and 3; mask 1 contains only itself.
  EXPECT_EQ(loop.getSubCasesOf(2),
            (SmallVector<Region *>{&loop.getCaseRegions()[0],
                                   &loop.getCaseRegions()[1],
                                   &loop.getCaseRegions()[2]}));
  EXPECT_EQ(loop.getSubCasesOf(0),
            SmallVector<Region *>{&loop.getCaseRegions()[0]});
  ASSERT_EQ(loop.getYieldedValues(1).size(), 1u);
  EXPECT_EQ(loop.getYieldedValues(1)[0],
            loop.getCaseRegions()[1].front().getArgument(0));
  // One carried value, two coordinates and two iterators.
  EXPECT_EQ(loop.getCaseRegions()[2].front().getNumArguments(), 5u);

  // The generated builder with the set as a value and a region count.
  auto generic = CoIterateOp::create(builder, loc, TypeRange{}, ValueRange{s0},
                                     ValueRange{}, I64BitSet(0b1),
                                     builder.getI64ArrayAttr({1}), 1);
  EXPECT_EQ(generic.getCrdUsedLvls(), I64BitSet(0b1));
  EXPECT_EQ(generic.getNumRegions(), 1u);

  // A space over 40 levels gives levels 0 to 39.
  auto wide = CoIterateOp::create(
      builder, loc, ValueRange{valueOf(space(0, 40))}, ValueRange{}, 1);
  EXPECT_EQ(wide.getCrdUsedLvls(), I64BitSet::getFirstN(40));

  // Without any space there is no level to ask for.
  auto none = CoIterateOp::create(builder, loc, ValueRange{}, ValueRange{}, 0);
  EXPECT_TRUE(none.getCrdUsedLvls().empty());
  EXPECT_EQ(none.getNumRegions(), 0u);
}

TEST_F(IterationOpsTest, CoIterateDictionaryAlwaysHasSegments) {
  auto loop = CoIterateOp::create(
      builder, loc, ValueRange{valueOf(space(0, 1))}, ValueRange{}, 1);
  auto dict =
      llvm::dyn_cast_or_null<DictionaryAttr>(loop->getPropertiesAsAttribute());
  ASSERT_TRUE(dict);
  // There are no initial values here, and the sizes are written out all the same.
  EXPECT_TRUE(dict.get("operandSegmentSizes"));
  EXPECT_TRUE(dict.get("crdUsedLvls"));
  EXPECT_TRUE(dict.get("cases"));
  // Both spellings of the segment sizes read the same array.
  EXPECT_EQ(loop->getInherentAttr("operandSegmentSizes"),
            loop->getInherentAttr("operand_segment_sizes"));
}

// A default-initialised `Properties` (no value-initialisation) starts with
// null slots and segment sizes 0, whatever its memory held before.
TEST(CoIteratePropertiesTest, DefaultInitialisedSegmentSizesAreZero) {
  using Properties = CoIterateOp::Properties;
  alignas(Properties) unsigned char storage[sizeof(Properties)];
  // Volatile accesses keep the compiler from dropping the fill as dead or
  // assuming the values read back.
  volatile unsigned char *bytes = storage;
  for (size_t i = 0; i < sizeof(storage); ++i)
    bytes[i] = 0xa5;
  // Without parentheses this is default-initialisation. Writing Properties() could zero the memory
  // first and hide a member that lacks an initialiser.
  auto *props = new (storage) Properties;
  const volatile int32_t *sizes = props->operandSegmentSizes.data();
  EXPECT_EQ(sizes[0], 0);
  EXPECT_EQ(sizes[1], 0);
  EXPECT_FALSE(props->cases);
  EXPECT_FALSE(props->crdUsedLvls);
  // Placement new has no matching delete, so the destructor is called by hand.
  props->~Properties();
}

} // namespace

namespace {

/// Runs `setPropertiesFromParsedAttr` of `OpTy` on `text` and returns the
/// report, or "ok".
template <typename OpTy>
std::string parsedPropertiesReport(MLIRContext &context, StringRef text) {
  // A syntax error gives a null attribute; the check keeps a mistyped test string apart from a
  // refused dictionary.
  Attribute attr = parseAttribute(text, &context);
  EXPECT_TRUE(attr) << text.str();
  std::string report;
  typename OpTy::Properties props{};
  // Called only on failure. The returned diagnostic is reported when it is destroyed, which
  // happens while the handler below is still registered.
  auto emitError = [&]() {
    InFlightDiagnostic diag = mlir::emitError(UnknownLoc::get(&context));
    return diag;
  };
  ScopedDiagnosticHandler handler(
      &context, [&](Diagnostic &diag) { report = diag.str(); });
  if (succeeded(OpTy::setPropertiesFromParsedAttr(props, attr, emitError)))
    return "ok";
  return report;
}

TEST_F(IterationOpsTest, ParsedPropertyDictionaries) {
  // Each text is tried on both operations. They share crdUsedLvls, but cases is required by one
  // and unknown to the other. The segment sizes are refused as a key here, even though the
  // dictionary written from the properties contains them.
  struct Case {
    const char *text;
    const char *iterate;
    const char *coiterate;
  } cases[] = {
      {"[1]", "expected DictionaryAttr to set properties",
       "expected DictionaryAttr to set properties"},
      {"{}",
       "expected key entry for crdUsedLvls in DictionaryAttr to set "
       "Properties.",
       "expected key entry for crdUsedLvls in DictionaryAttr to set "
       "Properties."},
      {"{crdUsedLvls = \"x\"}",
       "Invalid attribute `crdUsedLvls` in property conversion: \"x\"",
       "Invalid attribute `crdUsedLvls` in property conversion: \"x\""},
      {"{crdUsedLvls = 1 : i64}", "ok",
       "expected key entry for cases in DictionaryAttr to set Properties."},
      {"{cases = 1, crdUsedLvls = 1 : i64}",
       "unknown key '\"cases\"' when parsing properties dictionary",
       "Invalid attribute `cases` in property conversion: 1 : i64"},
      {"{cases = [], crdUsedLvls = 1 : i64}",
       "unknown key '\"cases\"' when parsing properties dictionary", "ok"},
      {"{cases = [], crdUsedLvls = 1 : i64, "
       "operandSegmentSizes = array<i32: 1, 0>}",
       "unknown key '\"cases\"' when parsing properties dictionary",
       "unknown key '\"operandSegmentSizes\"' when parsing properties "
       "dictionary"},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(parsedPropertiesReport<IterateOp>(context, c.text), c.iterate)
        << c.text;
    EXPECT_EQ(parsedPropertiesReport<CoIterateOp>(context, c.text), c.coiterate)
        << c.text;
  }
}

} // namespace
