#include "kavra/KavraDialect.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/AsmParser/CodeComplete.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/IR/Block.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/SourceMgr.h"
#include "gtest/gtest.h"

#include <string>
#include <vector>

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

namespace {
/// Records the tokens the parser offers at the completion point.
class TokenCompletion : public AsmParserCodeCompleteContext {
public:
  explicit TokenCompletion(llvm::SMLoc loc)
      : AsmParserCodeCompleteContext(loc) {}
  void completeDialectName(StringRef) override {}
  void completeOperationName(StringRef) override {}
  void appendSSAValueCompletion(StringRef, std::string) override {}
  void appendBlockCompletion(StringRef) override {}
  void completeExpectedTokens(ArrayRef<StringRef> tokens, bool) override {
    for (StringRef token : tokens)
      offered.push_back(token.str());
  }
  void completeAttribute(const llvm::StringMap<Attribute> &) override {}
  void
  completeDialectAttributeOrAlias(const llvm::StringMap<Attribute> &) override {
  }
  void completeType(const llvm::StringMap<Type> &) override {}
  void completeDialectTypeOrAlias(const llvm::StringMap<Type> &) override {}

  std::vector<std::string> offered;
};
} // namespace

TEST(DialectTest, CompletesAttributeMnemonicsInDispatchOrder) {
  MLIRContext context;
  context.allowUnregisteredDialects();
  context.getOrLoadDialect<kavra::KavraDialect>();
  ScopedDiagnosticHandler quiet(&context, [](Diagnostic &) {});

  const char *text = "\"t.op\"() {a = #kavra<";
  llvm::SourceMgr sourceMgr;
  sourceMgr.AddNewSourceBuffer(llvm::MemoryBuffer::getMemBuffer(text),
                               llvm::SMLoc());
  const char *end = sourceMgr.getMemoryBuffer(1)->getBufferEnd();
  TokenCompletion completion(llvm::SMLoc::getFromPointer(end));
  Block block;
  ParserConfig config(&context);
  (void)parseAsmSourceFile(sourceMgr, &block, config, /*asmState=*/nullptr,
                           &completion);

  // Every mnemonic the dialect reads is offered, in the order in which they
  // are tried; the list grows as attribute classes are added.
  const std::vector<std::string> order = {
      "slice", "encoding", "kind", "KavraSortAlgorithm", "CrdTransDirection"};
  ASSERT_GE(completion.offered.size(), 2u);
  ASSERT_LE(completion.offered.size(), order.size());
  EXPECT_EQ(completion.offered,
            std::vector<std::string>(
                order.begin(), order.begin() + completion.offered.size()));
}
