#include "kavra/KavraDialect.h"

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
