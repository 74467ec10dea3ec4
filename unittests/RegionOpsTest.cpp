//===- RegionOpsTest.cpp - Building kavra region operations from C++ ------===//
//
// The builders and `create` functions of the terminator, the semiring
// operations and the foreach loop, and the checks of bodies that only
// builders can produce.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/ImplicitLocOpBuilder.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "gtest/gtest.h"

using namespace mlir;
using namespace mlir::kavra;

namespace {

class RegionOpsTest : public ::testing::Test {
protected:
  // Without threads, so that death tests can fork safely.
  RegionOpsTest()
      : context(MLIRContext::Threading::DISABLED), builder(&context) {
    context.getOrLoadDialect<KavraDialect>();
    context.getOrLoadDialect<arith::ArithDialect>();
    context.allowUnregisteredDialects();
    loc = builder.getUnknownLoc();
    module = ModuleOp::create(loc);
    builder.setInsertionPointToEnd(module->getBody());
    f32 = builder.getF32Type();
    f64 = builder.getF64Type();
  }

  /// A value of the given type, defined by an unregistered operation.
  Value valueOf(Type type, Location at) {
    OperationState state(at, "test.value");
    state.addTypes(type);
    return builder.create(state)->getResult(0);
  }
  Value valueOf(Type type) { return valueOf(type, loc); }

  /// Verifies `op` and collects the diagnostics it reports.
  std::string verifyMessages(Operation *op) {
    std::string messages;
    ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
      messages += diag.str();
      messages += "\n";
    });
    (void)verify(op);
    return messages;
  }

  /// Fills an empty region with one block of `argTypes` that yields the
  /// block argument `yieldArg` (or nothing when it is negative).
  void fill(Region &region, TypeRange argTypes, int yieldArg) {
    OpBuilder::InsertionGuard guard(builder);
    SmallVector<Location> locs(argTypes.size(), loc);
    Block *block = builder.createBlock(&region, {}, argTypes, locs);
    if (yieldArg < 0)
      YieldOp::create(builder, loc);
    else
      YieldOp::create(builder, loc, block->getArgument(yieldArg));
  }

  static std::string print(Operation *op) {
    std::string text;
    llvm::raw_string_ostream os(text);
    op->print(os, OpPrintingFlags().assumeVerified());
    return text;
  }

  MLIRContext context;
  OpBuilder builder;
  Location loc = UnknownLoc::get(&context);
  OwningOpRef<ModuleOp> module;
  Type f32, f64;
};

//===----------------------------------------------------------------------===//
// kavra.yield
//===----------------------------------------------------------------------===//

TEST_F(RegionOpsTest, YieldBuilders) {
  Value a = valueOf(f32);
  Value b = valueOf(builder.getIndexType());

  auto none = YieldOp::create(builder, loc);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->getNumOperands(), 0u);

  auto one = YieldOp::create(builder, loc, a);
  ASSERT_TRUE(one);
  ASSERT_EQ(one->getNumOperands(), 1u);
  EXPECT_EQ(one.getResults()[0], a);

  auto two = YieldOp::create(builder, loc, ValueRange{a, b});
  ASSERT_TRUE(two);
  EXPECT_EQ(two.getResults().size(), 2u);
  EXPECT_EQ(two.getResults()[0], a);
  EXPECT_EQ(two.getResults()[1], b);

  // The mutable range covers every operand.
  MutableOperandRange mutableResults = two.getResultsMutable();
  EXPECT_EQ(mutableResults.size(), 2u);
  mutableResults.append(a);
  EXPECT_EQ(two->getNumOperands(), 3u);
  mutableResults = two.getResultsMutable();
  mutableResults.assign(b);
  ASSERT_EQ(two->getNumOperands(), 1u);
  EXPECT_EQ(two->getOperand(0), b);

  Location tagged = NameLoc::get(builder.getStringAttr("here"));
  ImplicitLocOpBuilder implicit(tagged, builder);
  auto fromImplicit = YieldOp::create(implicit, ValueRange{a});
  ASSERT_TRUE(fromImplicit);
  EXPECT_EQ(fromImplicit->getLoc(), tagged);
  EXPECT_EQ(fromImplicit->getNumOperands(), 1u);

  // The terminator is pure and always speculatable.
  EXPECT_TRUE(isPure(none));
  EXPECT_TRUE(none->hasTrait<OpTrait::IsTerminator>());

  // Outside a kavra region the parent check fails before anything else.
  // The list of parents goes on with the iteration loops where they exist.
  std::string messages = verifyMessages(one);
  EXPECT_EQ(messages.rfind("'kavra.yield' op expects parent op to be one of "
                           "'kavra.binary, kavra.unary, kavra.reduce, "
                           "kavra.select, kavra.foreach",
                           0),
            0u)
      << messages;
  EXPECT_EQ(llvm::StringRef(messages).count('\n'), 1u) << messages;
}

//===----------------------------------------------------------------------===//
// kavra.binary
//===----------------------------------------------------------------------===//

TEST_F(RegionOpsTest, BinaryFromCreate) {
  Value x = valueOf(f64);
  Value y = valueOf(f32);

  // The flags as bools: three empty regions, nothing else.
  auto plain = BinaryOp::create(builder, loc, f64, x, y, false, false);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->getNumRegions(), 3u);
  EXPECT_TRUE(plain.getOverlapRegion().empty());
  EXPECT_TRUE(plain.getLeftRegion().empty());
  EXPECT_TRUE(plain.getRightRegion().empty());
  EXPECT_FALSE(plain.getLeftIdentity());
  EXPECT_FALSE(plain.getRightIdentityAttr());
  EXPECT_EQ(plain.getX(), x);
  EXPECT_EQ(plain.getY(), y);
  EXPECT_EQ(plain.getOutput().getType(), f64);
  EXPECT_TRUE(isPure(plain));
  EXPECT_EQ(verifyMessages(plain), "");

  // The flags as attributes; a null attribute leaves the flag unset.
  auto left = BinaryOp::create(builder, loc, f64, x, y, builder.getUnitAttr(),
                               UnitAttr());
  EXPECT_TRUE(left.getLeftIdentity());
  EXPECT_FALSE(left.getRightIdentity());
  EXPECT_EQ(verifyMessages(left), "");

  // A right identity with f32 into f64 is refused.
  auto right =
      BinaryOp::create(builder, loc, TypeRange{f64}, x, y, false, true);
  EXPECT_EQ(verifyMessages(right), "right=identity requires second argument "
                                   "to have the same type as the output\n");
  right.setRightIdentity(false);
  EXPECT_FALSE(right.getRightIdentityAttr());
  EXPECT_EQ(verifyMessages(right), "");

  // Filled regions are checked against the operand types.
  fill(plain.getOverlapRegion(), {f64, f32}, 0);
  fill(plain.getLeftRegion(), f64, 0);
  EXPECT_EQ(verifyMessages(plain), "");
  fill(plain.getRightRegion(), f64, 0);
  EXPECT_EQ(verifyMessages(plain), "right region argument 1 type mismatch\n");

  // The properties through the generic builder and the dictionary.
  NamedAttribute flag(builder.getStringAttr("left_identity"),
                      builder.getUnitAttr());
  auto generic =
      BinaryOp::create(builder, loc, TypeRange{f64}, ValueRange{x, y}, {flag});
  ASSERT_TRUE(generic);
  EXPECT_EQ(generic->getNumRegions(), 3u);
  EXPECT_TRUE(generic.getLeftIdentity());
  EXPECT_TRUE(generic->getDiscardableAttrDictionary().empty());
  auto dict = llvm::dyn_cast_or_null<DictionaryAttr>(
      generic->getPropertiesAsAttribute());
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict.size(), 1u);
  EXPECT_TRUE(dict.get("left_identity"));

  BinaryOp::Properties props;
  props.right_identity = builder.getUnitAttr();
  auto fromProps = BinaryOp::create(builder, loc, TypeRange{f64},
                                    ValueRange{x, y}, props, {});
  EXPECT_TRUE(fromProps.getRightIdentity());
  EXPECT_FALSE(fromProps.getLeftIdentity());
}

TEST_F(RegionOpsTest, BinaryIdentityNextToRegion) {
  Value x = valueOf(f64);
  auto op = BinaryOp::create(builder, loc, f64, x, x, true, false);
  fill(op.getLeftRegion(), f64, 0);
  // The format shows the flag in place of the region...
  std::string text = print(op);
  EXPECT_NE(text.find(" left = identity"), std::string::npos) << text;
  EXPECT_EQ(text.find("^bb0"), std::string::npos) << text;
  // ...so the combination is refused rather than silently losing the region.
  EXPECT_EQ(verifyMessages(op),
            "left=identity cannot be combined with a left region\n");
  op.setLeftIdentity(false);
  EXPECT_EQ(verifyMessages(op), "");
}

//===----------------------------------------------------------------------===//
// kavra.unary
//===----------------------------------------------------------------------===//

TEST_F(RegionOpsTest, UnaryFromCreate) {
  Value x = valueOf(f32);
  auto op = UnaryOp::create(builder, loc, f64, x);
  ASSERT_TRUE(op);
  EXPECT_EQ(op->getNumRegions(), 2u);
  EXPECT_TRUE(op.getPresentRegion().empty());
  EXPECT_TRUE(op.getAbsentRegion().empty());
  EXPECT_EQ(op.getX(), x);
  EXPECT_TRUE(isPure(op));
  EXPECT_EQ(verifyMessages(op), "");

  auto typed = UnaryOp::create(builder, loc, TypeRange{f32}, x);
  EXPECT_EQ(typed.getOutput().getType(), f32);

  // A value defined outside the block that holds the operation.
  Value outer = valueOf(f64);
  auto func = UnaryOp::create(builder, loc, f64, x);
  {
    OpBuilder::InsertionGuard guard(builder);
    builder.createBlock(&func.getAbsentRegion());
    YieldOp::create(builder, loc, outer);
  }
  // `outer` is computed in the block that holds `func`.
  EXPECT_EQ(verifyMessages(func),
            "absent region cannot yield locally computed value\n");

  // Moved into a nested block, the same value comes from outside.
  OperationState holderState(loc, "test.holder");
  holderState.addRegion();
  Operation *holder = builder.create(holderState);
  Block *inner = builder.createBlock(&holder->getRegion(0));
  func->moveBefore(inner, inner->end());
  EXPECT_EQ(verifyMessages(func), "");

  // A detached operation has no holding block; only the absent region's own
  // operations are local then. (The whole-operation check would stop at the
  // use of a value from elsewhere, so the operation's own check runs alone.)
  func->remove();
  EXPECT_TRUE(succeeded(func.verify()));
  // Nor is a value of another detached operation: neither stands in a block.
  OperationState looseState(loc, "test.value");
  looseState.addTypes(f64);
  Operation *loose = Operation::create(looseState);
  auto absentYield = llvm::cast<YieldOp>(func.getAbsentRegion().front().back());
  absentYield->setOperand(0, loose->getResult(0));
  EXPECT_TRUE(succeeded(func.verify()));
  func->destroy();
  loose->destroy();
}

//===----------------------------------------------------------------------===//
// kavra.reduce and kavra.select
//===----------------------------------------------------------------------===//

TEST_F(RegionOpsTest, ReduceAndSelectFromCreate) {
  Value x = valueOf(f64);

  // The result type comes from the first operand.
  auto reduce = ReduceOp::create(builder, loc, x, x, x);
  ASSERT_TRUE(reduce);
  EXPECT_EQ(reduce.getOutput().getType(), f64);
  EXPECT_EQ(reduce->getNumRegions(), 1u);
  EXPECT_TRUE(reduce.getRegion().empty());
  EXPECT_EQ(reduce.getIdentity(), x);
  EXPECT_TRUE(isPure(reduce));
  // The region constraint wants one block.
  EXPECT_EQ(verifyMessages(reduce), "'kavra.reduce' op region #0 ('region') "
                                    "failed to verify constraint: region "
                                    "with 1 blocks\n");
  fill(reduce.getRegion(), {f64, f64}, 1);
  EXPECT_EQ(verifyMessages(reduce), "");

  auto typedReduce = ReduceOp::create(builder, loc, f64, x, x, x);
  EXPECT_EQ(typedReduce.getOutput().getType(), f64);
  fill(typedReduce.getRegion(), {f64}, 0);
  EXPECT_EQ(verifyMessages(typedReduce),
            "reduce region must have exactly 2 arguments\n");

  auto select = SelectOp::create(builder, loc, x);
  ASSERT_TRUE(select);
  EXPECT_EQ(select.getOutput().getType(), f64);
  fill(select.getRegion(), f64, 0);
  EXPECT_EQ(verifyMessages(select), "select region yield type mismatch\n");

  auto inferred =
      SelectOp::create(builder, loc, ValueRange{x}, ArrayRef<NamedAttribute>{});
  EXPECT_EQ(inferred.getOutput().getType(), f64);
  {
    OpBuilder::InsertionGuard guard(builder);
    builder.createBlock(&inferred.getRegion(), {}, {f64}, {loc});
    Value keep = arith::ConstantOp::create(builder, loc, builder.getI1Type(),
                                           builder.getBoolAttr(true));
    YieldOp::create(builder, loc, keep);
  }
  EXPECT_EQ(verifyMessages(inferred), "");

  // A wrongly typed result is the framework's same-type failure.
  auto wrong = SelectOp::create(builder, loc, TypeRange{f32}, ValueRange{x},
                                ArrayRef<NamedAttribute>{});
  fill(wrong.getRegion(), f64, 0);
  EXPECT_EQ(verifyMessages(wrong), "'kavra.select' op requires the same type "
                                   "for all operands and results\n");
}

using RegionOpsDeathTest = RegionOpsTest;

TEST_F(RegionOpsDeathTest, InferringBuilderStopsWithoutOperand) {
  EXPECT_DEATH(
      ReduceOp::create(builder, loc, ValueRange{}, ArrayRef<NamedAttribute>{}),
      "Failed to infer result type\\(s\\).");
  EXPECT_DEATH(
      SelectOp::create(builder, loc, ValueRange{}, ArrayRef<NamedAttribute>{}),
      "Failed to infer result type\\(s\\).");
}

//===----------------------------------------------------------------------===//
// kavra.foreach
//===----------------------------------------------------------------------===//

TEST_F(RegionOpsTest, ForeachBodyBuilder) {
  auto enc = llvm::dyn_cast_or_null<KavraEncodingAttr>(parseAttribute(
      "#kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>",
      &context));
  ASSERT_TRUE(enc);
  Location tensorLoc = NameLoc::get(builder.getStringAttr("tensor"));
  Location opLoc = NameLoc::get(builder.getStringAttr("loop"));
  Value t = valueOf(RankedTensorType::get({2, 3}, f64, enc), tensorLoc);
  Value a = valueOf(f32);
  Value n = valueOf(builder.getIndexType());
  AffineMapAttr order = AffineMapAttr::get(
      AffineMap::getPermutationMap(ArrayRef<unsigned>{1, 0}, &context));

  int calls = 0;
  Block *before = builder.getInsertionBlock();
  auto loop = ForeachOp::create(
      builder, opLoc, t, ValueRange{a, n}, order,
      [&](OpBuilder &b, Location l, ValueRange crds, Value v,
          ValueRange carried) {
        ++calls;
        EXPECT_EQ(l, opLoc);
        ASSERT_EQ(crds.size(), 2u);
        EXPECT_TRUE(crds[0].getType().isIndex());
        EXPECT_TRUE(crds[1].getType().isIndex());
        EXPECT_EQ(v.getType(), f64);
        ASSERT_EQ(carried.size(), 2u);
        EXPECT_EQ(carried[0].getType(), f32);
        EXPECT_EQ(carried[1].getType(), builder.getIndexType());
        // The builder inserts into the new body.
        EXPECT_EQ(b.getInsertionBlock(), v.getParentBlock());
        YieldOp::create(b, l, carried);
      });
  ASSERT_TRUE(loop);
  EXPECT_EQ(calls, 1);
  // The insertion point is back where it was, after the loop.
  EXPECT_EQ(builder.getInsertionBlock(), before);
  EXPECT_EQ(&before->back(), loop.getOperation());

  EXPECT_EQ(loop.getTensor(), t);
  EXPECT_EQ(loop.getInitArgs().size(), 2u);
  ASSERT_EQ(loop->getNumResults(), 2u);
  EXPECT_EQ(loop->getResult(0).getType(), f32);
  EXPECT_EQ(loop->getResult(1).getType(), builder.getIndexType());
  EXPECT_EQ(loop.getOrder(), std::optional<AffineMap>(order.getValue()));
  Block &body = loop.getRegion().front();
  EXPECT_EQ(body.getNumArguments(), 5u);
  for (BlockArgument arg : body.getArguments())
    EXPECT_EQ(arg.getLoc(), tensorLoc);
  EXPECT_EQ(verifyMessages(loop), "");

  // The order is an optional map.
  loop.setOrder(std::nullopt);
  EXPECT_FALSE(loop.getOrder().has_value());
  EXPECT_FALSE(loop.getOrderAttr());
  loop.setOrder(AffineMap::getMultiDimIdentityMap(3, &context));
  EXPECT_EQ(verifyMessages(loop),
            "Level traverse order does not match tensor's level rank\n");

  // The shorter forms.
  auto withOrder = ForeachOp::create(
      builder, loc, t, order,
      [&](OpBuilder &b, Location l, ValueRange, Value, ValueRange carried) {
        EXPECT_TRUE(carried.empty());
        YieldOp::create(b, l);
      });
  EXPECT_TRUE(withOrder.getOrder().has_value());
  EXPECT_EQ(withOrder->getNumResults(), 0u);
  EXPECT_EQ(withOrder.getRegion().front().getNumArguments(), 3u);
  EXPECT_EQ(verifyMessages(withOrder), "");

  auto bare = ForeachOp::create(builder, loc, t,
                                [&](OpBuilder &b, Location l, ValueRange, Value,
                                    ValueRange) { YieldOp::create(b, l); });
  EXPECT_FALSE(bare.getOrder().has_value());
  EXPECT_TRUE(bare.getInitArgs().empty());
  EXPECT_EQ(verifyMessages(bare), "");

  auto withInits = ForeachOp::create(
      builder, loc, t, ValueRange{a},
      [&](OpBuilder &b, Location l, ValueRange, Value, ValueRange carried) {
        YieldOp::create(b, l, carried);
      });
  EXPECT_FALSE(withInits.getOrder().has_value());
  EXPECT_EQ(withInits->getResult(0).getType(), f32);
  EXPECT_EQ(verifyMessages(withInits), "");

  ImplicitLocOpBuilder implicit(opLoc, builder);
  auto fromImplicit =
      ForeachOp::create(implicit, t,
                        [&](OpBuilder &b, Location l, ValueRange, Value,
                            ValueRange) { YieldOp::create(b, l); });
  EXPECT_EQ(fromImplicit->getLoc(), opLoc);
}

TEST_F(RegionOpsTest, ForeachWithoutBody) {
  Value t = valueOf(RankedTensorType::get({4}, f32));
  Value a = valueOf(f64);

  // Without a body builder the region stays empty.
  auto empty = ForeachOp::create(builder, loc, t, ValueRange{a},
                                 AffineMapAttr(), nullptr);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty.getRegion().empty());
  EXPECT_EQ(empty->getResult(0).getType(), f64);
  EXPECT_FALSE(empty.getOrderAttr());
  EXPECT_EQ(verifyMessages(empty),
            "'kavra.foreach' op region #0 ('region') failed to verify "
            "constraint: region with 1 blocks\n");

  // The generated builder takes the result types.
  auto typed = ForeachOp::create(builder, loc, TypeRange{f32}, t, ValueRange{a},
                                 AffineMapAttr());
  EXPECT_TRUE(typed.getRegion().empty());
  EXPECT_EQ(typed->getResult(0).getType(), f32);

  // Without a ranked tensor there is no body layout: the callback is not
  // run and the verifier names the operand.
  Value unranked = valueOf(UnrankedTensorType::get(f32));
  bool called = false;
  auto noShape = ForeachOp::create(builder, loc, unranked,
                                   [&](OpBuilder &, Location, ValueRange, Value,
                                       ValueRange) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(noShape.getRegion().empty());
  EXPECT_EQ(verifyMessages(noShape),
            "'kavra.foreach' op operand #0 must be ranked tensor of any "
            "non-token type values, but got 'tensor<*xf32>'\n");

  // A body builder that adds nothing leaves a block without operations: the
  // loop's own check passes it to the framework's block check.
  auto nothing = ForeachOp::create(
      builder, loc, t, ValueRange{a},
      [](OpBuilder &, Location, ValueRange, Value, ValueRange) {});
  ASSERT_EQ(nothing.getRegion().getBlocks().size(), 1u);
  EXPECT_TRUE(nothing.getRegion().front().empty());
  EXPECT_EQ(verifyMessages(nothing),
            "'kavra.foreach' op expects a non-empty block\n");
}

} // namespace
