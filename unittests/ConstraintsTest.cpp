//===- ConstraintsTest.cpp - Shared constraints that text cannot reach ----===//
//
// Operations built from C++ can hold what the textual parser refuses: tensor
// types whose kavra encoding does not fit them (as bytecode builds them),
// enumeration values that name no case, and integer properties of any width.
// The shared constraints must report the first two with their own texts, and
// the value accessors must read the last without asking a wide integer for
// more than 64 bits.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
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

// An enumeration attribute built in C++ can hold a number that names no
// case: it has no keyword, so its operation could not be printed and read
// back. The constraints refuse it with their own texts.
TEST_F(ConstraintsTest, EnumerationValuesMustNameACase) {
  OwningOpRef<ModuleOp> parsed = parseSourceString<ModuleOp>(
      R"mlir(
    #COO = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique),
                                              j : singleton) }>
    #U = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique,
                           nonordered), j : singleton(nonordered)) }>
    %n = "test.value"() : () -> index
    %xy = "test.value"() : () -> memref<?xindex>
    %u = "test.value"() : () -> tensor<8x8xf32, #U>
    %s = "test.value"() : () -> !kavra.storage_specifier<#COO>
    kavra.sort quick_sort %n, %xy {perm_map = affine_map<(d0) -> (d0)>}
      : memref<?xindex>
    %o = kavra.reorder_coo quick_sort %u
      : tensor<8x8xf32, #U> to tensor<8x8xf32, #COO>
    %g = kavra.storage_specifier.get %s lvl_sz at 1
      : !kavra.storage_specifier<#COO>
    %t = kavra.storage_specifier.set %s crd_mem_sz at 1 with %n
      : !kavra.storage_specifier<#COO>
    %l:2 = kavra.crd_translate dim_to_lvl[%n, %n] as #COO : index, index
  )mlir",
      &context);
  ASSERT_TRUE(parsed);
  ASSERT_TRUE(succeeded(verify(*parsed)));

  Attribute badSort =
      KavraSortKindAttr::get(&context, static_cast<KavraSortKind>(7));
  Attribute badKind = StorageSpecifierKindAttr::get(
      &context, static_cast<StorageSpecifierKind>(6));
  Attribute badDirection = CrdTransDirectionKindAttr::get(
      &context, static_cast<CrdTransDirectionKind>(2));
  struct Case {
    const char *op;
    const char *property;
    Attribute value;
    const char *message;
  };
  const Case cases[] = {
      {"kavra.sort", "algorithm", badSort,
       "'kavra.sort' op attribute 'algorithm' failed to satisfy constraint: "
       "sparse tensor sort algorithm"},
      {"kavra.reorder_coo", "algorithm", badSort,
       "'kavra.reorder_coo' op attribute 'algorithm' failed to satisfy "
       "constraint: sparse tensor sort algorithm"},
      {"kavra.storage_specifier.get", "specifierKind", badKind,
       "'kavra.storage_specifier.get' op attribute 'specifierKind' failed to "
       "satisfy constraint: sparse tensor storage specifier kind"},
      {"kavra.storage_specifier.set", "specifierKind", badKind,
       "'kavra.storage_specifier.set' op attribute 'specifierKind' failed to "
       "satisfy constraint: sparse tensor storage specifier kind"},
      {"kavra.crd_translate", "direction", badDirection,
       "'kavra.crd_translate' op attribute 'direction' failed to satisfy "
       "constraint: sparse tensor coordinate translation direction"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.op);
    Operation *op = nullptr;
    parsed->walk([&](Operation *candidate) {
      if (candidate->getName().getStringRef() == c.op)
        op = candidate;
    });
    ASSERT_TRUE(op);
    Attribute good = op->getAttr(c.property);
    ASSERT_TRUE(good);
    op->setAttr(c.property, c.value);
    ASSERT_EQ(op->getAttr(c.property), c.value);
    std::string messages;
    {
      ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
        messages += diag.str();
        messages += "\n";
      });
      EXPECT_TRUE(failed(verify(op)));
    }
    EXPECT_EQ(messages, std::string(c.message) + "\n");
    op->setAttr(c.property, good);
    EXPECT_TRUE(succeeded(verify(op)));
  }
}

} // namespace
