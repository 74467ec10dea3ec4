//===- ConstraintsTest.cpp - Shared constraints that text cannot reach ----===//
//
// Operations built from C++ can hold what the textual parser refuses: tensor
// types whose kavra encoding does not fit them (as bytecode builds them), and
// integer properties of any width. The shared constraints must report the
// first with their own texts, and the value accessors must read the second
// without asking a wide integer for more than 64 bits.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "gtest/gtest.h"

using namespace mlir;
using namespace mlir::kavra;

namespace {

class ConstraintsTest : public ::testing::Test {
protected:
  ConstraintsTest() : builder(&context) {
    context.getOrLoadDialect<KavraDialect>();
    context.allowUnregisteredDialects();
    module = ModuleOp::create(loc);
    builder.setInsertionPointToEnd(module->getBody());
  }

  KavraEncodingAttr encoding(StringRef text) {
    auto enc = llvm::dyn_cast_or_null<KavraEncodingAttr>(
        parseAttribute(text, &context));
    EXPECT_TRUE(enc) << text.str();
    return enc;
  }

  /// A value of the given type, defined by an unregistered operation.
  Value valueOf(Type type) {
    OperationState state(loc, "test.value");
    state.addTypes(type);
    return builder.create(state)->getResult(0);
  }

  MLIRContext context;
  OpBuilder builder;
  Location loc = UnknownLoc::get(&context);
  OwningOpRef<ModuleOp> module;
};

// The texts of the constraints that accept any type but a tensor whose kavra
// encoding does not fit it: no type from text fails them.
TEST_F(ConstraintsTest, AnyTypeConstraintsRefuseUnfitTensors) {
  KavraEncodingAttr csr = encoding(
      "#kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>");
  Type f32 = builder.getF32Type();
  auto sparse = RankedTensorType::get({4, 8}, f32, csr);
  // Two levels on one dimension.
  auto unfit = RankedTensorType::get({4}, f32, csr);
  std::string unfitText;
  llvm::raw_string_ostream(unfitText) << unfit;

  struct Case {
    const char *name;
    SmallVector<Value> operands;
    SmallVector<Type> results;
    unsigned regions;
    std::string message;
  };
  Value index = valueOf(builder.getIndexType());
  Value bad = valueOf(unfit);
  const Case cases[] = {
      {"kavra.new",
       {bad},
       {sparse},
       0,
       "'kavra.new' op operand #0 must be any non-token type, but got '" +
           unfitText + "'"},
      // The running index counts the tensor before the carried values.
      {"kavra.foreach",
       {valueOf(sparse), index, bad},
       {},
       1,
       "'kavra.foreach' op operand #2 must be variadic of any non-token "
       "type, but got '" +
           unfitText + "'"},
      {"kavra.foreach",
       {valueOf(sparse)},
       {unfit},
       1,
       "'kavra.foreach' op result #0 must be variadic of any non-token type, "
       "but got '" +
           unfitText + "'"},
  };

  for (const Case &c : cases) {
    SCOPED_TRACE(c.message);
    OperationState state(loc, c.name);
    state.addOperands(c.operands);
    state.addTypes(c.results);
    for (unsigned r = 0; r < c.regions; ++r)
      state.addRegion();
    Operation *op = builder.create(state);
    std::string messages;
    {
      ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
        messages += diag.str();
        messages += "\n";
      });
      EXPECT_TRUE(failed(verify(op)));
    }
    EXPECT_EQ(messages, c.message + "\n");
    op->erase();
  }
}

// A level, dimension or level-set value is the low 64 bits of the stored
// integer, whatever the width of an attribute that was set unchecked.
TEST_F(ConstraintsTest, IntegerValuesAreTheLow64Bits) {
  auto specTp = StorageSpecifierType::get(
      encoding("#kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), "
               "j : singleton) }>"));
  auto get = GetStorageSpecifierOp::create(builder, loc, valueOf(specTp),
                                           StorageSpecifierKind::LvlSz,
                                           builder.getIndexAttr(0));
  struct Case {
    IntegerAttr stored;
    uint64_t value;
  };
  const Case cases[] = {
      // Bits above the 64th are dropped.
      {builder.getIntegerAttr(builder.getIntegerType(128),
                              (APInt(128, 1) << 64) + 3),
       3},
      // A narrower integer is zero-extended.
      {builder.getIntegerAttr(builder.getI32Type(), -1), 0xffffffffu},
      {builder.getIndexAttr(-1), ~uint64_t(0)},
  };
  for (const Case &c : cases) {
    get.setLevelAttr(c.stored);
    EXPECT_EQ(get.getLevel(), std::optional<uint64_t>(c.value));
  }
}

} // namespace
