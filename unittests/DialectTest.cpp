#include "kavra/KavraDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/MLIRContext.h"
#include "gtest/gtest.h"

using namespace mlir;

TEST(DialectTest, LoadsUnderItsNamespace) {
  MLIRContext context;
  auto *dialect = context.getOrLoadDialect<kavra::KavraDialect>();
  ASSERT_NE(dialect, nullptr);
  EXPECT_EQ(dialect->getNamespace(), "kavra");
  EXPECT_EQ(context.getLoadedDialect("kavra"), dialect);
  // The dialect loads no other dialect.
  EXPECT_EQ(context.getLoadedDialects().size(), 2u); // builtin and kavra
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
