//===- TensorQueryOpsTest.cpp - Sort, concatenation and queries -----------===//
//
// Building kavra.sort, kavra.concatenate, kavra.lvl and kavra.crd_translate
// from C++, the encoding's coordinate translation, and the restaging of a
// concatenation through a sort.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Bufferization/IR/BufferizableOpInterface.h"
#include "mlir/Dialect/Utils/StaticValueUtils.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/ImplicitLocOpBuilder.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/PatternMatch.h"
#include "mlir/IR/Verifier.h"
#include "gtest/gtest.h"

using namespace mlir;
using namespace mlir::kavra;

namespace {

// Gives each test a context of its own and an empty module whose body receives operations in
// creation order. Tests create unregistered producer operations for operands, build a kavra
// operation on top, then check it through its accessors, the verifier or its neighbours in the
// block. Because the order in the body is predictable, getNextNode and getPrevNode are enough to
// find what a builder or a rewrite inserted.
class TensorQueryOpsTest : public ::testing::Test {
protected:
  TensorQueryOpsTest() : builder(&context) {
    context.getOrLoadDialect<KavraDialect>();
    context.getOrLoadDialect<arith::ArithDialect>();
    // The helpers create test.value and test.use, which belong to no loaded dialect; without this
    // permission MLIR rejects such operations.
    context.allowUnregisteredDialects();
    loc = builder.getUnknownLoc();
    module = ModuleOp::create(loc);
    // Later creates through this builder append to the body, so the textual order of the calls in
    // a test is the order opNames reports.
    builder.setInsertionPointToEnd(module->getBody());
  }

  KavraEncodingAttr encoding(StringRef text) {
    // A failed parse yields a null attribute, hence the null-tolerant cast. The expectation prints
    // the offending text and lets the test go on with a null encoding instead of aborting in the
    // cast.
    auto enc = llvm::dyn_cast_or_null<KavraEncodingAttr>(
        parseAttribute(text, &context));
    EXPECT_TRUE(enc) << text.str();
    return enc;
  }

  // Without an encoding argument the attribute is null and the result is a plain dense tensor
  // type.
  RankedTensorType tensor(ArrayRef<int64_t> shape, Attribute enc = {}) {
    return RankedTensorType::get(shape, builder.getF64Type(), enc);
  }

  /// A value of the given type, defined by an unregistered operation.
  Value valueOf(Type type) {
    // No dialect knows this operation, so its result is opaque: it is not a constant and folders
    // can learn nothing about it beyond its type.
    OperationState state(loc, "test.value");
    state.addTypes(type);
    return builder.create(state)->getResult(0);
  }

  /// An operation that uses `value`, so that replacements can be seen.
  Operation *useOf(Value value) {
    // The operation has no results and serves as an observer: after a rewrite its operand shows
    // which value took the place of the original.
    OperationState state(loc, "test.use");
    state.addOperands(value);
    return builder.create(state);
  }

  /// Verifies `op` and collects the diagnostics it reports.
  std::string verifyMessages(Operation *op) {
    std::string messages;
    // The handler takes the diagnostics for as long as it is in scope, so expected errors are
    // collected rather than printed. Each message ends in a newline, and a clean verification
    // therefore returns the empty string.
    ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
      messages += diag.str();
      messages += "\n";
    });
    (void)verify(op);
    return messages;
  }

  /// The operations of the module body, by name.
  std::vector<std::string> opNames() {
    std::vector<std::string> names;
    for (Operation &op : *module->getBody())
      names.push_back(op.getName().getStringRef().str());
    return names;
  }

  // The context comes first because the builder, the location and the module refer to it. Members
  // are destroyed in reverse order, so the module and its operations go before the context that
  // owns their types and attributes.
  MLIRContext context;
  OpBuilder builder;
  Location loc = UnknownLoc::get(&context);
  OwningOpRef<ModuleOp> module;
};

// Level order equals dimension order here, so level 0 holds i and the mapping is the identity.
const char *kCSR =
    "#kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>";
// The levels are swapped with respect to the dimensions: level 0 holds j and level 1 holds i. A
// query for the size of level 0 thus reads dimension 1.
const char *kCSC =
    "#kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>";
// Two dimensions become four levels: a block coordinate per dimension, then the position inside
// the 2x2 block. For example (5, 6) maps to (2, 3, 1, 0).
const char *kBSR =
    "#kavra.encoding<{ map = (i, j) -> (i floordiv 2 : dense, "
    "j floordiv 2 : compressed, i mod 2 : dense, j mod 2 : dense) }>";

//===----------------------------------------------------------------------===//
// kavra.sort
//===----------------------------------------------------------------------===//

TEST_F(TensorQueryOpsTest, SortFromCreate) {
  Value n = valueOf(builder.getIndexType());
  // Both the count and the buffer sizes are unknown at compile time, so the verifier has no
  // constants to compare; SortChecksConstantSizes covers the constant case.
  Value xy =
      valueOf(MemRefType::get({ShapedType::kDynamic}, builder.getIndexType()));
  Value y =
      valueOf(MemRefType::get({ShapedType::kDynamic}, builder.getF32Type()));
  AffineMap id = builder.getMultiDimIdentityMap(2);

  // From the values of the properties; a null ny stays absent.
  auto sort = SortOp::create(builder, loc, n, xy, ValueRange{y}, id,
                             IntegerAttr(), KavraSortKind::HeapSort);
  ASSERT_TRUE(sort);
  EXPECT_EQ(sort.getPermMap(), id);
  EXPECT_FALSE(sort.getNy().has_value());
  EXPECT_EQ(sort.getAlgorithm(), KavraSortKind::HeapSort);
  EXPECT_EQ(sort.getYs().size(), 1u);
  EXPECT_EQ(sort.getYsMutable().size(), 1u);
  // The sort works on the buffers passed as operands and hands nothing back, so there is no result
  // to check.
  EXPECT_EQ(sort->getNumResults(), 0u);
  EXPECT_TRUE(succeeded(verify(sort)));

  // The setters store the attributes of the values; an empty ny clears it.
  sort.setNy(APInt(64, 2));
  // The setter turned the raw 64-bit integer into an attribute; the type check below shows that it
  // is stored with index type, not i64.
  ASSERT_TRUE(sort.getNy().has_value());
  EXPECT_EQ(sort.getNy()->getZExtValue(), 2u);
  EXPECT_TRUE(sort.getNyAttr().getType().isIndex());
  sort.setNy(std::nullopt);
  EXPECT_FALSE(sort.getNyAttr());
  sort.setAlgorithm(KavraSortKind::QuickSort);
  // Attributes are uniqued in the context, so equality with a freshly obtained attribute proves
  // that the setter stored exactly this value.
  EXPECT_EQ(sort.getAlgorithmAttr(),
            KavraSortKindAttr::get(&context, KavraSortKind::QuickSort));
  // The map (d0, d1) -> (d1, d0) differs from the identity given at creation, so the getter cannot
  // pass by returning the old map.
  AffineMap swap =
      AffineMap::getPermutationMap(ArrayRef<unsigned>{1, 0}, &context);
  sort.setPermMap(swap);
  EXPECT_EQ(sort.getPermMapAttr(), AffineMapAttr::get(swap));

  // From the attributes, with ny; the slots read in byte order of the names.
  auto withNy = SortOp::create(
      builder, loc, n, xy, ValueRange{}, AffineMapAttr::get(id),
      builder.getIndexAttr(1),
      KavraSortKindAttr::get(&context, KavraSortKind::InsertionSortStable));
  ASSERT_TRUE(withNy);
  // A DictionaryAttr keeps its entries sorted by name, so the keys come out in this order whatever
  // the order of the builder arguments.
  SmallVector<StringRef> keys;
  for (NamedAttribute attr :
       llvm::cast<DictionaryAttr>(withNy->getPropertiesAsAttribute()))
    keys.push_back(attr.getName().getValue());
  EXPECT_EQ(keys, (SmallVector<StringRef>{"algorithm", "ny", "perm_map"}));
  EXPECT_TRUE(succeeded(verify(withNy)));

  // The implicit builder copies the insertion point of the other one and supplies the location
  // itself, which is why loc is absent from the call below.
  ImplicitLocOpBuilder implicit(loc, builder);
  auto implicitSort = SortOp::create(implicit, n, xy, ValueRange{}, id,
                                     IntegerAttr(), KavraSortKind::QuickSort);
  EXPECT_TRUE(implicitSort);
}

TEST_F(TensorQueryOpsTest, SortChecksConstantSizes) {
  // The checks of a constant count, reached through a builder.
  Value ten = arith::ConstantIndexOp::create(builder, loc, 10);
  // The map has two results and ny is absent, so ten entries need 10 * (2 + 0) = 20 slots, four
  // more than the buffer's 16. Creation does not verify, so the undersized sort can be built
  // first.
  Value xy = valueOf(MemRefType::get({16}, builder.getIndexType()));
  auto sort = SortOp::create(builder, loc, ten, xy, ValueRange{},
                             builder.getMultiDimIdentityMap(2), IntegerAttr(),
                             KavraSortKind::QuickSort);
  EXPECT_EQ(
      verifyMessages(sort),
      "Expected dimension(xy) >= n * (rank(perm_map) + ny) got 16 < 20\n");
  // One key per entry needs only n.
  sort.setPermMap(builder.getMultiDimIdentityMap(1));
  // With one result in the map the need drops to 10 * (1 + 0) = 10, which fits in 16.
  EXPECT_EQ(verifyMessages(sort), "");
}

//===----------------------------------------------------------------------===//
// kavra.concatenate
//===----------------------------------------------------------------------===//

TEST_F(TensorQueryOpsTest, ConcatenateFromCreate) {
  auto csr = encoding(kCSR);
  Value a = valueOf(tensor({2, 4}, csr));
  Value b = valueOf(tensor({3, 4}, csr));

  // The inputs agree on dimension 1 (size 4) and their sizes along dimension 0 add up to the
  // result: 2 + 3 = 5.
  auto concat = ConcatenateOp::create(builder, loc, tensor({5, 4}, csr),
                                      ValueRange{a, b}, uint64_t(0));
  ASSERT_TRUE(concat);
  EXPECT_EQ(concat.getDimension(), 0u);
  EXPECT_TRUE(concat.getDimensionAttr().getType().isIndex());
  EXPECT_EQ(concat.getInputs().size(), 2u);
  EXPECT_EQ(concat.getInputsMutable().size(), 2u);
  EXPECT_TRUE(succeeded(verify(concat)));
  // Purity here means no memory effects and free speculation, so an unused concatenation may be
  // removed and one may be hoisted.
  EXPECT_TRUE(isPure(concat));

  concat.setDimension(1);
  EXPECT_EQ(concat.getDimensionAttr(), builder.getIndexAttr(1));
  // Along dimension 1 the sizes of dimension 0 would have to match, but they are 2 and 3 for the
  // inputs and 5 for the result.
  EXPECT_EQ(verifyMessages(concat),
            "All dimensions (expect for the concatenating one) should be "
            "equal.\n");

  // Along dimension 1 the sizes now add up as 4 + 4 = 8 while dimension 0 stays 2. The second
  // input has no encoding, so sparse and dense operands may be mixed.
  auto fromAttr = ConcatenateOp::create(
      builder, loc, TypeRange{tensor({2, 8}, csr)},
      ValueRange{a, valueOf(tensor({2, 4}))}, builder.getIndexAttr(1));
  ASSERT_TRUE(fromAttr);
  EXPECT_TRUE(succeeded(verify(fromAttr)));

  // The bufferization model is promised, to be attached by another library.
  auto *dialect = context.getLoadedDialect<KavraDialect>();
  using Bufferizable = bufferization::BufferizableOpInterface;
  // The extra parentheses keep the comma between the template arguments from splitting the macro
  // argument in two.
  EXPECT_TRUE((dialect->hasPromisedInterface<ConcatenateOp, Bufferizable>()));
  EXPECT_FALSE((dialect->hasPromisedInterface<SortOp, Bufferizable>()));
  EXPECT_FALSE((dialect->hasPromisedInterface<LvlOp, Bufferizable>()));
  EXPECT_FALSE((dialect->hasPromisedInterface<CrdTranslateOp, Bufferizable>()));
}

TEST_F(TensorQueryOpsTest, ConcatenateNeedsExtraSort) {
  auto csr = encoding(kCSR);
  auto csc = encoding(kCSC);
  // Only the inner level is marked nonordered; that one level is enough to make the sort
  // unnecessary for the result.
  auto unordered = encoding("#kavra.encoding<{ map = (i, j) -> (i : dense, j : "
                            "compressed(nonordered)) }>");
  // Carries an encoding, unlike a tensor with none, yet has no level that requires ordered
  // insertion.
  auto allDense =
      encoding("#kavra.encoding<{ map = (i, j) -> (i : dense, j : dense) }>");

  // A null attribute in any of the three slots stands for a tensor without an encoding.
  struct Case {
    Attribute lhs, rhs, result;
    uint64_t dim;
    bool needsSort;
  };
  const Case cases[] = {
      // A dense result, or one with a non-ordered level, is filled in any
      // order.
      {csr, csr, Attribute(), 1, false},
      {csr, csc, allDense, 1, false},
      {csc, csc, unordered, 1, false},
      // Inputs sharing the identity mapping arrive in order along the
      // outermost dimension only.
      {csr, csr, csr, 0, false},
      {csr, csr, csr, 1, true},
      // An input with another mapping needs the sort, even along dimension
      // 0; a dense input has the identity mapping of the same rank.
      {csr, csc, csr, 0, true},
      {Attribute(), csr, csr, 0, false},
      // A shared mapping that is not the identity needs it too.
      {csc, csc, csc, 0, true},
  };
  // The shapes are the same for all cases and add up only along dimension 0 (2 + 2 = 4). The
  // operations built along dimension 1 would not verify, which is harmless here because the
  // question asked depends on the encodings and the dimension.
  for (const Case &c : cases) {
    auto op = ConcatenateOp::create(builder, loc, tensor({4, 4}, c.result),
                                    ValueRange{valueOf(tensor({2, 4}, c.lhs)),
                                               valueOf(tensor({2, 4}, c.rhs))},
                                    c.dim);
    // The query belongs to an interface, so the operation is cast to it first; the pointer
    // difference in the message gives the index of the failing case.
    EXPECT_EQ(
        llvm::cast<StageWithSortSparseOp>(op.getOperation()).needsExtraSort(),
        c.needsSort)
        << "case " << (&c - cases);
  }
}

TEST_F(TensorQueryOpsTest, ConcatenateStagedIntoItsOwnCOOType) {
  // The wanted type is its own ordered COO type: the clone and the reorder
  // replace the concatenation, and no conversion follows.
  auto coo = encoding("#kavra.encoding<{ map = (i, j) -> "
                      "(i : compressed(nonunique), j : singleton) }>");
  RankedTensorType target = tensor({2, 8}, coo);
  // Precondition of the whole test: if the ordered COO type differed from the target, a conversion
  // would follow and the expected operation list would not hold.
  ASSERT_EQ(KavraType(target).getCOOType(true), target);
  Value a = valueOf(tensor({2, 4}, coo));
  Value b = valueOf(tensor({2, 4}, coo));
  auto concat = ConcatenateOp::create(builder, loc, target, ValueRange{a, b},
                                      uint64_t(1));
  // A discardable attribute unknown to the operation, set so that the clone can be checked for
  // carrying over more than its own properties.
  concat->setAttr("tag", builder.getUnitAttr());
  Operation *use = useOf(concat.getResult());

  PatternRewriter rewriter(&context);
  rewriter.setInsertionPoint(concat);
  // Starts out as a known value rather than null, so that the check below can tell an untouched
  // variable from one that was written.
  Value tmp = a;
  auto stage = llvm::cast<StageWithSortSparseOp>(concat.getOperation());
  // The concatenation is replaced by this call, so the handles concat and stage must not be used
  // afterwards; the test goes on from b and the use.
  ASSERT_TRUE(succeeded(stage.stageWithSort(rewriter, tmp)));
  EXPECT_EQ(tmp, a);
  // A single concatenation remains, so the original is gone and not merely bypassed.
  EXPECT_EQ(opNames(), (std::vector<std::string>{
                           "test.value", "test.value", "kavra.concatenate",
                           "kavra.reorder_coo", "test.use"}));

  // The clone keeps its inputs, its dimension and its other attributes;
  // only its result type changes.
  auto clone = llvm::dyn_cast<ConcatenateOp>(b.getDefiningOp()->getNextNode());
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone.getDimension(), 1u);
  EXPECT_TRUE(clone->hasAttr("tag"));
  EXPECT_EQ(clone.getInputs()[0], a);
  EXPECT_EQ(clone.getInputs()[1], b);
  // The clone produces the COO type with ordering dropped, since its entries arrive input by
  // input; the reorder behind it restores the order the target demands.
  EXPECT_EQ(clone.getResult().getType(), KavraType(target).getCOOType(false));
  auto reorder = llvm::dyn_cast<ReorderCOOOp>(clone->getNextNode());
  ASSERT_TRUE(reorder);
  EXPECT_EQ(reorder.getInputCoo(), clone.getResult());
  EXPECT_EQ(reorder.getAlgorithm(), KavraSortKind::HybridQuickSort);
  // The use was created against the old result and now reads the reordered tensor, which has the
  // wanted type.
  EXPECT_EQ(use->getOperand(0), reorder.getResultCoo());
  EXPECT_TRUE(succeeded(verify(*module)));
}

TEST_F(TensorQueryOpsTest, ConcatenateStagedThroughConvert) {
  auto csr = encoding(kCSR);
  RankedTensorType target = tensor({2, 8}, csr);
  Value a = valueOf(tensor({2, 4}, csr));
  // A dense second input checks that staging does not depend on sparse operands.
  Value b = valueOf(tensor({2, 4}));
  auto concat = ConcatenateOp::create(builder, loc, target, ValueRange{a, b},
                                      uint64_t(1));
  Operation *use = useOf(concat.getResult());

  PatternRewriter rewriter(&context);
  rewriter.setInsertionPoint(concat);
  // Null on entry; the rewrite fills it with the intermediate tensor because a conversion follows
  // the reorder.
  Value tmp;
  auto stage = llvm::cast<StageWithSortSparseOp>(concat.getOperation());
  ASSERT_TRUE(succeeded(stage.stageWithSort(rewriter, tmp)));
  EXPECT_EQ(opNames(), (std::vector<std::string>{
                           "test.value", "test.value", "kavra.concatenate",
                           "kavra.reorder_coo", "kavra.convert", "test.use"}));
  // Two steps after b: first the cloned concatenation, then the reorder.
  auto reorder =
      llvm::cast<ReorderCOOOp>(b.getDefiningOp()->getNextNode()->getNextNode());
  auto convert = llvm::cast<ConvertOp>(reorder->getNextNode());
  // CSR is not a COO format, so the sorted intermediate has the ordered COO type and a separate
  // conversion produces the target.
  EXPECT_EQ(reorder.getResultCoo().getType(),
            KavraType(target).getCOOType(true));
  EXPECT_EQ(convert.getSource(), reorder.getResultCoo());
  EXPECT_EQ(convert.getDest().getType(), target);
  EXPECT_EQ(use->getOperand(0), convert.getDest());
  // The caller receives the reordered COO tensor, not the unordered clone result, as the value to
  // release once the conversion has read it.
  EXPECT_EQ(tmp, reorder.getResultCoo());

  // The insertion point stands right after the conversion, where the
  // caller may release the intermediate.
  OperationState release(loc, "test.release");
  release.addOperands(tmp);
  // Created through the rewriter and not the fixture's builder, since it is the rewriter's
  // insertion point that is under test. Landing before the conversion would release the tensor too
  // early.
  Operation *rel = rewriter.create(release);
  EXPECT_EQ(rel->getPrevNode(), convert.getOperation());
  EXPECT_EQ(rel->getNextNode(), use);
  EXPECT_TRUE(succeeded(verify(*module)));
}

TEST_F(TensorQueryOpsTest, ConcatenateWithoutNeedIsLeftAlone) {
  auto csr = encoding(kCSR);
  Value a = valueOf(tensor({2, 4}, csr));
  Value b = valueOf(tensor({3, 4}, csr));
  auto concat = ConcatenateOp::create(builder, loc, tensor({5, 4}, csr),
                                      ValueRange{a, b}, uint64_t(0));
  PatternRewriter rewriter(&context);
  rewriter.setInsertionPoint(concat);
  // Seeded with b so that a write on the failing path would show.
  Value tmp = b;
  auto stage = llvm::cast<StageWithSortSparseOp>(concat.getOperation());
  // Identity-mapped inputs joined along dimension 0 already arrive in order, so needsExtraSort is
  // false and the rewrite reports failure without touching the IR.
  EXPECT_TRUE(failed(stage.stageWithSort(rewriter, tmp)));
  EXPECT_EQ(tmp, b);
  EXPECT_EQ(opNames(), (std::vector<std::string>{"test.value", "test.value",
                                                 "kavra.concatenate"}));
}

//===----------------------------------------------------------------------===//
// kavra.lvl
//===----------------------------------------------------------------------===//

TEST_F(TensorQueryOpsTest, LvlFromCreate) {
  // With the swapped mapping level 0 has the static size 64 and level 1 the dynamic one.
  Value t = valueOf(tensor({ShapedType::kDynamic, 64}, encoding(kCSC)));

  // The constant level becomes an index constant right before the query.
  auto lvl = LvlOp::create(builder, loc, t, int64_t(1));
  ASSERT_TRUE(lvl);
  auto cst = llvm::dyn_cast_or_null<arith::ConstantOp>(lvl->getPrevNode());
  ASSERT_TRUE(cst);
  EXPECT_EQ(cst.getValue(), builder.getIndexAttr(1));
  EXPECT_EQ(lvl.getIndex(), cst.getResult());
  EXPECT_EQ(lvl.getTensor(), t);
  EXPECT_TRUE(lvl.getResult().getType().isIndex());
  EXPECT_EQ(lvl.getConstantLvlIndex(), std::optional<int64_t>(1));
  // A constant level lets the query be moved freely, because its validity does not depend on
  // control flow around it.
  EXPECT_EQ(lvl.getSpeculatability(), Speculation::Speculatable);
  EXPECT_TRUE(isPure(lvl));
  EXPECT_TRUE(succeeded(verify(lvl)));

  // A level from elsewhere is not a constant and cannot be speculated.
  Value l = valueOf(builder.getIndexType());
  auto dyn = LvlOp::create(builder, loc, t, l);
  ASSERT_TRUE(dyn);
  EXPECT_TRUE(dyn.getResult().getType().isIndex());
  EXPECT_FALSE(dyn.getConstantLvlIndex().has_value());
  // The value of l is unknown and might lie outside the rank, so executing the query earlier than
  // written could be wrong. It still touches no memory, which is why it is effect-free but not
  // pure.
  EXPECT_EQ(dyn.getSpeculatability(), Speculation::NotSpeculatable);
  EXPECT_FALSE(isPure(dyn));
  EXPECT_TRUE(isMemoryEffectFree(dyn));
  EXPECT_TRUE(succeeded(verify(dyn)));

  // Out-of-range constants are speculatable too: the verifier refuses them.
  auto past = LvlOp::create(builder, loc, t, int64_t(2));
  // The tensor has rank 2, so the valid levels are 0 and 1, and 2 is the first one past the end.
  EXPECT_EQ(past.getSpeculatability(), Speculation::Speculatable);
  EXPECT_EQ(verifyMessages(past),
            "Level index exceeds the rank of the input sparse tensor\n");
  // A negative level is refused with the same message as one that is too large.
  auto negative = LvlOp::create(builder, loc, t, int64_t(-1));
  EXPECT_EQ(verifyMessages(negative),
            "Level index exceeds the rank of the input sparse tensor\n");

  ImplicitLocOpBuilder implicit(loc, builder);
  auto implicitLvl = LvlOp::create(implicit, t, int64_t(0));
  ASSERT_TRUE(implicitLvl);
  EXPECT_TRUE(
      llvm::isa_and_nonnull<arith::ConstantOp>(implicitLvl->getPrevNode()));
  EXPECT_TRUE(LvlOp::create(implicit, t, l).getResult().getType().isIndex());

  // The generated builders: an explicit result type, and inference from the
  // operands alone.
  auto typed = LvlOp::create(builder, loc, builder.getIndexType(), t, l);
  EXPECT_TRUE(succeeded(verify(typed)));
  auto inferred =
      LvlOp::create(builder, loc, ValueRange{t, l}, ArrayRef<NamedAttribute>{});
  ASSERT_TRUE(inferred);
  EXPECT_TRUE(inferred.getResult().getType().isIndex());
  SmallVector<Type> types;
  // Inference succeeds with no operands and null properties, which shows that the result type is
  // index regardless of the inputs.
  EXPECT_TRUE(succeeded(LvlOp::inferReturnTypes(
      &context, loc, ValueRange{}, DictionaryAttr(), OpaqueProperties(nullptr),
      RegionRange(), types)));
  EXPECT_EQ(types, SmallVector<Type>{builder.getIndexType()});
}

TEST_F(TensorQueryOpsTest, LvlFoldsThroughCreateOrFold) {
  Value t = valueOf(tensor({ShapedType::kDynamic, 64}, encoding(kCSC)));
  Value c0 = arith::ConstantIndexOp::create(builder, loc, 0);
  Value c1 = arith::ConstantIndexOp::create(builder, loc, 1);
  // Level 0 stores the static dimension 1; level 1 the dynamic one.
  Value folded = builder.createOrFold<LvlOp>(loc, t, c0);
  EXPECT_EQ(getConstantIntValue(folded), std::optional<int64_t>(64));
  // Level 1 maps to the dynamic dimension 0; there is no constant to fold to, so the operation
  // stays.
  Value kept = builder.createOrFold<LvlOp>(loc, t, c1);
  EXPECT_TRUE(kept.getDefiningOp<LvlOp>());
}

//===----------------------------------------------------------------------===//
// kavra.crd_translate and KavraEncodingAttr::translateCrds
//===----------------------------------------------------------------------===//

TEST_F(TensorQueryOpsTest, TranslateCrds) {
  Value i = valueOf(builder.getIndexType());
  Value j = valueOf(builder.getIndexType());
  // A ValueRange does not own its values, so this vector has to outlive the ranges built on it.
  SmallVector<Value> dims{i, j};

  // Without an encoding nothing is created.
  ValueRange same = KavraEncodingAttr().translateCrds(
      builder, loc, dims, CrdTransDirectionKind::DimToLvl);
  EXPECT_EQ(SmallVector<Value>(same), dims);
  // Just the two operations that define i and j are in the module.
  EXPECT_EQ(opNames().size(), 2u);

  auto bsr = encoding(kBSR);
  ValueRange lvls =
      bsr.translateCrds(builder, loc, dims, CrdTransDirectionKind::DimToLvl);
  ASSERT_EQ(lvls.size(), 4u);
  // The four level coordinates are results of one operation, so looking at the first is enough to
  // reach it.
  auto toLvl = llvm::dyn_cast<CrdTranslateOp>(lvls[0].getDefiningOp());
  ASSERT_TRUE(toLvl);
  EXPECT_EQ(toLvl.getDirection(), CrdTransDirectionKind::DimToLvl);
  EXPECT_EQ(toLvl.getEncoder(), bsr);
  EXPECT_EQ(SmallVector<Value>(toLvl.getInCrds()), dims);
  for (Value v : lvls)
    EXPECT_TRUE(v.getType().isIndex());
  EXPECT_TRUE(succeeded(verify(toLvl)));

  // Back to dimensions; created as is, not folded on creation.
  ValueRange back =
      bsr.translateCrds(builder, loc, lvls, CrdTransDirectionKind::LvlToDim);
  ASSERT_EQ(back.size(), 2u);
  auto toDim = llvm::dyn_cast<CrdTranslateOp>(back[0].getDefiningOp());
  ASSERT_TRUE(toDim);
  EXPECT_EQ(toDim.getDirection(), CrdTransDirectionKind::LvlToDim);
  // The second translation undoes the first, so a folding builder would have returned i and j; the
  // adjacent operation proves that it was built.
  EXPECT_EQ(toDim->getPrevNode(), toLvl.getOperation());
  EXPECT_TRUE(succeeded(verify(toDim)));

  // A wrong count is built all the same and left to the verifier.
  ValueRange wrong = bsr.translateCrds(builder, loc, ValueRange{i},
                                       CrdTransDirectionKind::DimToLvl);
  // The number of results follows from the encoding's four levels, not from the single coordinate
  // passed in.
  EXPECT_EQ(wrong.size(), 4u);
  EXPECT_EQ(verifyMessages(wrong[0].getDefiningOp()),
            "Coordinate rank mismatch with encoding\n");

  // The direction setter stores the uniqued attribute.
  toDim.setDirection(CrdTransDirectionKind::DimToLvl);
  EXPECT_EQ(toDim.getDirectionAttr(),
            CrdTransDirectionKindAttr::get(&context,
                                           CrdTransDirectionKind::DimToLvl));

  ImplicitLocOpBuilder implicit(loc, builder);
  // Two dimensions map to two levels under this encoding, so two operands and two results satisfy
  // either direction.
  auto implicitOp = CrdTranslateOp::create(
      implicit, TypeRange{builder.getIndexType(), builder.getIndexType()},
      ValueRange{i, j}, CrdTransDirectionKind::LvlToDim, encoding(kCSC));
  EXPECT_TRUE(implicitOp && succeeded(verify(implicitOp)));
}

TEST_F(TensorQueryOpsTest, PermutationFoldWithoutGivenInverse) {
  // A permutation encoding built without its level-to-dimension map still
  // folds in that direction, through the inverse of its permutation.
  AffineMap rot =
      AffineMap::getPermutationMap(ArrayRef<unsigned>{1, 2, 0}, &context);
  LevelType dense(static_cast<uint64_t>(LevelFormat::Dense));
  SmallVector<LevelType> lvlTypes(3, dense);
  // The null map is the level-to-dimension slot. The attribute is built directly from its parts,
  // so it stays null instead of being derived, and the assertion below pins that down.
  auto enc = KavraEncodingAttr::get(&context, lvlTypes, rot, AffineMap(), 0, 0,
                                    Attribute(), Attribute(),
                                    ArrayRef<KavraDimSliceAttr>{});
  ASSERT_FALSE(enc.getLvlToDim());
  Value a = valueOf(builder.getIndexType());
  Value b = valueOf(builder.getIndexType());
  Value c = valueOf(builder.getIndexType());
  Type idx = builder.getIndexType();

  auto toDim = CrdTranslateOp::create(builder, loc, TypeRange{idx, idx, idx},
                                      ValueRange{a, b, c},
                                      CrdTransDirectionKind::LvlToDim, enc);
  SmallVector<OpFoldResult> results;
  // Folding is invoked directly, which reports the replacement values without changing the block.
  ASSERT_TRUE(succeeded(toDim->fold(results)));
  // Level k stores dimension rot(k): dimension 0 is level 2, and so on.
  EXPECT_EQ(results, (SmallVector<OpFoldResult>{c, a, b}));

  results.clear();
  auto toLvl = CrdTranslateOp::create(builder, loc, TypeRange{idx, idx, idx},
                                      ValueRange{a, b, c},
                                      CrdTransDirectionKind::DimToLvl, enc);
  ASSERT_TRUE(succeeded(toLvl->fold(results)));
  // From dimensions to levels the map (d0, d1, d2) -> (d1, d2, d0) applies directly: (a, b, c)
  // becomes (b, c, a).
  EXPECT_EQ(results, (SmallVector<OpFoldResult>{b, c, a}));

  // An operation that does not fit its encoder is never folded.
  results.clear();
  // Three coordinates but two results: the encoding has three levels, so the result count is
  // wrong, and folding would return more values than there are results.
  auto unfit = CrdTranslateOp::create(builder, loc, TypeRange{idx, idx},
                                      ValueRange{a, b, c},
                                      CrdTransDirectionKind::DimToLvl, enc);
  EXPECT_TRUE(failed(unfit->fold(results)));
  EXPECT_TRUE(results.empty());
}

} // namespace
