//===- DispatchTest.cpp - registration and mnemonic dispatch --------------===//

#include "kavra/KavraAttrs.h"
#include "kavra/KavraDialect.h"
#include "kavra/KavraEnums.h"
#include "kavra/KavraTypes.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/AsmParser/CodeComplete.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/SourceMgr.h"
#include "gtest/gtest.h"

#include <string>
#include <vector>

using namespace mlir;
using namespace mlir::kavra;

namespace {

// Looks each attribute and type up by its dialect-qualified name in a context where the dialect is
// loaded, then compares the class id and the owning dialect. A name bound to a different class
// would pass the lookup and fail on the id.
TEST(RegistrationTest, AttributesAndTypesAreRegisteredUnderTheirNames) {
  MLIRContext context;
  Dialect *dialect = context.getOrLoadDialect<KavraDialect>();
  const std::pair<const char *, TypeID> attrs[] = {
      {"kavra.slice", TypeID::get<KavraDimSliceAttr>()},
      {"kavra.encoding", TypeID::get<KavraEncodingAttr>()},
      {"kavra.kind", TypeID::get<StorageSpecifierKindAttr>()},
      {"kavra.KavraSortAlgorithm", TypeID::get<KavraSortKindAttr>()},
      {"kavra.CrdTransDirection", TypeID::get<CrdTransDirectionKindAttr>()},
  };
  for (const auto &[name, id] : attrs) {
    auto abstract = AbstractAttribute::lookup(name, &context);
    // The record is dereferenced on the next lines, so a missing name must end the test here
    // rather than be noted and passed over.
    ASSERT_TRUE(abstract.has_value()) << name;
    EXPECT_EQ(abstract->get().getTypeID(), id) << name;
    EXPECT_EQ(&abstract->get().getDialect(), dialect) << name;
  }
  const std::pair<const char *, TypeID> types[] = {
      {"kavra.storage_specifier", TypeID::get<StorageSpecifierType>()},
      {"kavra.iter_space", TypeID::get<IterSpaceType>()},
      {"kavra.iterator", TypeID::get<IteratorType>()},
  };
  for (const auto &[name, id] : types) {
    auto abstract = AbstractType::lookup(name, &context);
    ASSERT_TRUE(abstract.has_value()) << name;
    EXPECT_EQ(abstract->get().getTypeID(), id) << name;
    EXPECT_EQ(&abstract->get().getDialect(), dialect) << name;
  }
  // Nothing else is loaded with the dialect but arith, whose constants it
  // creates.
  EXPECT_EQ(context.getLoadedDialects().size(), 3u);
}

} // namespace

namespace {

/// Records the tokens that the parser offers at the completion point.
struct RecordingCompletion : public AsmParserCodeCompleteContext {
  explicit RecordingCompletion(SMLoc loc) : AsmParserCodeCompleteContext(loc) {}
  void completeDialectName(StringRef) override {}
  void completeOperationName(StringRef) override {}
  void appendSSAValueCompletion(StringRef, std::string) override {}
  void appendBlockCompletion(StringRef) override {}
  // The base class declares its callbacks pure virtual, so the others get empty bodies; the
  // mnemonics arrive through this one. The tokens are views, hence the copy into owned strings.
  void completeExpectedTokens(ArrayRef<StringRef> tokens, bool) override {
    for (StringRef t : tokens)
      offered.push_back(t.str());
  }
  void completeAttribute(const llvm::StringMap<Attribute> &) override {}
  void
  completeDialectAttributeOrAlias(const llvm::StringMap<Attribute> &) override {
  }
  void completeType(const llvm::StringMap<Type> &) override {}
  void completeDialectTypeOrAlias(const llvm::StringMap<Type> &) override {}

  std::vector<std::string> offered;
};

// Parses the text with the completion point at its very end and returns what the parser offered
// there. The parse itself is expected to fail, because the text stops inside an attribute or type.
std::vector<std::string> completionsAtEnd(MLIRContext &context,
                                          StringRef text) {
  llvm::SourceMgr sourceMgr;
  auto buffer = llvm::MemoryBuffer::getMemBufferCopy(text);
  // Taken before the buffer is handed to the source manager. Moving the owning pointer does not
  // move the characters, so this address still marks the end of the parsed text.
  const char *end = buffer->getBufferEnd();
  sourceMgr.AddNewSourceBuffer(std::move(buffer), SMLoc());
  RecordingCompletion completion(SMLoc::getFromPointer(end));
  Block block;
  ParserConfig config(&context);
  // Handling the diagnostics here keeps the errors of the unfinished text out of the test's
  // output.
  ScopedDiagnosticHandler ignore(&context, [](Diagnostic &) {});
  (void)parseAsmSourceFile(sourceMgr, &block, config, nullptr, &completion);
  return completion.offered;
}

TEST(DialectCompletionTest, OffersTheAttributeMnemonicsInOrder) {
  MLIRContext context;
  context.getOrLoadDialect<KavraDialect>();
  std::vector<std::string> expected = {
      "slice", "encoding", "kind", "KavraSortAlgorithm", "CrdTransDirection"};
  // The text ends just after the opening angle bracket, where a mnemonic is due. Comparing whole
  // vectors makes an extra, missing or reordered mnemonic fail.
  EXPECT_EQ(completionsAtEnd(context, "#a = #kavra<"), expected);
}

TEST(DialectCompletionTest, OffersTheTypeMnemonicsInOrder) {
  MLIRContext context;
  context.getOrLoadDialect<KavraDialect>();
  std::vector<std::string> expected = {"storage_specifier", "iter_space",
                                       "iterator"};
  EXPECT_EQ(completionsAtEnd(context, "!a = !kavra<"), expected);
}

} // namespace
