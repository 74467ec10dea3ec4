//===- DialectTest.cpp - Loading the dialect and what it brings -----------===//

#include "kavra/KavraDialect.h"
#include "kavra/KavraOps.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/Utils/StaticValueUtils.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "gtest/gtest.h"

using namespace mlir;

TEST(DialectTest, LoadsUnderItsNamespace) {
  MLIRContext context;
  auto *dialect = context.getOrLoadDialect<kavra::KavraDialect>();
  ASSERT_NE(dialect, nullptr);
  EXPECT_EQ(dialect->getNamespace(), "kavra");
  EXPECT_EQ(context.getLoadedDialect("kavra"), dialect);
  // The dialect loads arith, whose constants it creates, and nothing else.
  EXPECT_NE(context.getLoadedDialect<arith::ArithDialect>(), nullptr);
  EXPECT_EQ(context.getLoadedDialects().size(), 3u); // builtin, kavra, arith
}

// A host that loads kavra but not arith still builds and folds operations
// that create arith constants.
TEST(DialectTest, BuildsAndFoldsWithoutArithLoadedByTheHost) {
  MLIRContext context;
  context.loadDialect<kavra::KavraDialect, func::FuncDialect>();
  ASSERT_NE(context.getLoadedDialect<arith::ArithDialect>(), nullptr);

  OpBuilder builder(&context);
  Location loc = builder.getUnknownLoc();
  OwningOpRef<ModuleOp> module = ModuleOp::create(loc);
  auto csr = parseAttribute(
      "#kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>",
      &context);
  ASSERT_TRUE(csr);
  auto tensor = RankedTensorType::get({4, 8}, builder.getF32Type(), csr);
  builder.setInsertionPointToEnd(module->getBody());
  auto fn = func::FuncOp::create(builder, loc, "f",
                                 builder.getFunctionType({tensor}, {}));
  builder.setInsertionPointToEnd(fn.addEntryBlock());

  // The builder with a constant level makes the level an arith constant.
  auto lvl = kavra::LvlOp::create(builder, loc, fn.getArgument(0), 1);
  EXPECT_EQ(getConstantIntValue(lvl.getIndex()), std::optional<int64_t>(1));
  EXPECT_TRUE(lvl.getIndex().getDefiningOp<arith::ConstantOp>());

  // The static size of level 1 folds to a constant that the dialect
  // materialises through arith.
  Value folded = builder.createOrFold<kavra::LvlOp>(loc, fn.getArgument(0),
                                                    lvl.getIndex());
  auto constant = folded.getDefiningOp<arith::ConstantOp>();
  ASSERT_TRUE(constant);
  EXPECT_EQ(constant.getValue(), builder.getIndexAttr(8));
  func::ReturnOp::create(builder, loc);
  EXPECT_TRUE(succeeded(verify(*module)));
}

TEST(DialectTest, MaterializesConstantsThroughArith) {
  MLIRContext context;
  context.loadDialect<arith::ArithDialect>();
  auto *dialect = context.getOrLoadDialect<kavra::KavraDialect>();
  OpBuilder builder(&context);
  Location loc = builder.getUnknownLoc();
  Type index = builder.getIndexType();

  Operation *op = dialect->materializeConstant(builder, builder.getIndexAttr(4),
                                               index, loc);
  auto constant = dyn_cast_or_null<arith::ConstantOp>(op);
  ASSERT_TRUE(constant);
  EXPECT_EQ(constant.getValue(), builder.getIndexAttr(4));
  EXPECT_EQ(constant.getType(), index);
  op->erase();

  // What arith refuses, the dialect refuses too: a value that is no constant
  // of the asked type, or of any type.
  EXPECT_EQ(dialect->materializeConstant(builder, builder.getI32IntegerAttr(4),
                                         index, loc),
            nullptr);
  EXPECT_EQ(dialect->materializeConstant(builder, builder.getStringAttr("x"),
                                         index, loc),
            nullptr);
}
