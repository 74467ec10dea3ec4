//===- TensorIOOpsTest.cpp - Tensor creation, output and queries ----------===//
//
// Building kavra.new, kavra.out, kavra.print, kavra.has_runtime_library and
// kavra.number_of_entries from C++: their builders and `create` functions,
// the inferred query types, their side-effect traits, and the bufferization
// promises of the operations of this and the insertion group.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Bufferization/IR/BufferizableOpInterface.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/ImplicitLocOpBuilder.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"
#include "gtest/gtest.h"

using namespace mlir;
using namespace mlir::kavra;

namespace {

// Gives each test its own context with the Kavra dialect loaded, a module to build into and a
// sparse 4x4 f64 type. Operations created through `builder` are appended to the module body, which
// owns them, so tests do not erase what they create, even operations that fail verification.
class TensorIOOpsTest : public ::testing::Test {
protected:
  TensorIOOpsTest() : builder(&context) {
    // The dialect has to be loaded before the encoding below is parsed, since the parser needs it
    // to understand the attribute.
    context.getOrLoadDialect<KavraDialect>();
    // Needed for "test.value", which no dialect registers.
    context.allowUnregisteredDialects();
    module = ModuleOp::create(loc);
    builder.setInsertionPointToEnd(module->getBody());
    // The null-tolerant cast lets a failed parse reach the check below instead of asserting here.
    auto enc = llvm::dyn_cast_or_null<KavraEncodingAttr>(parseAttribute(
        "#kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>",
        &context));
    // A non-fatal check, because GoogleTest's fatal assertions return from the function and cannot
    // be used in a constructor.
    EXPECT_TRUE(enc);
    csr = RankedTensorType::get({4, 4}, builder.getF64Type(), enc);
  }

  /// A value of the given type, defined by an unregistered operation.
  Value valueOf(Type type) {
    // Each call appends another operation, so two calls with the same type give distinct values.
    OperationState state(loc, "test.value");
    state.addTypes(type);
    return builder.create(state)->getResult(0);
  }

  // Verifies `op` and returns its diagnostics, one per line, or an empty string if there are none.
  // The handler is active only during this call and consumes what it receives, so expected errors
  // do not reach outer handlers. The verification result is dropped because callers compare the
  // text.
  std::string verifyMessages(Operation *op) {
    std::string messages;
    ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
      messages += diag.str();
      messages += "\n";
    });
    (void)verify(op);
    return messages;
  }

  // Declared first because `builder` and `loc` are initialized from it. Members are destroyed in
  // reverse order, so the module goes away while its context is still alive.
  MLIRContext context;
  OpBuilder builder;
  Location loc = UnknownLoc::get(&context);
  OwningOpRef<ModuleOp> module;
  RankedTensorType csr;
};

// Each operation is built through several `create` overloads, with a single result type, a
// TypeRange, or generic ranges plus attributes. `create` does not verify, which is why invalid
// operations can be built here and then handed to verifyMessages.
TEST_F(TensorIOOpsTest, NewOutPrint) {
  Value src = valueOf(builder.getI64Type());
  auto created = NewOp::create(builder, loc, csr, src);
  ASSERT_TRUE(created);
  EXPECT_EQ(created.getSource(), src);
  EXPECT_EQ(created.getResult().getType(), csr);
  EXPECT_TRUE(succeeded(verify(created)));
  auto ranged = NewOp::create(builder, loc, TypeRange{csr}, src);
  EXPECT_EQ(ranged.getResult().getType(), csr);
  auto generic = NewOp::create(builder, loc, TypeRange{csr}, ValueRange{src},
                               ArrayRef<NamedAttribute>{});
  EXPECT_TRUE(generic);

  // Any source type, but a sparse result.
  auto dense =
      NewOp::create(builder, loc, RankedTensorType::get({4}, src.getType()),
                    valueOf(MemRefType::get({4}, builder.getI8Type())));
  // Matching the whole text also shows that the memref source draws no complaint; the dense result
  // is the only error.
  EXPECT_EQ(verifyMessages(dense),
            "'kavra.new' op result #0 must be sparse tensor of any non-token "
            "type values, but got 'tensor<4xi64>'\n");

  Value dest = valueOf(builder.getIndexType());
  auto out = OutOp::create(builder, loc, created.getResult(), dest);
  ASSERT_TRUE(out);
  EXPECT_EQ(out.getTensor(), created.getResult());
  EXPECT_EQ(out.getDest(), dest);
  EXPECT_EQ(out->getNumResults(), 0u);
  EXPECT_TRUE(succeeded(verify(out)));
  auto outRanged =
      OutOp::create(builder, loc, TypeRange{}, created.getResult(), dest);
  // An empty TypeRange suits an operation without results; the two operands are the tensor and the
  // destination.
  EXPECT_EQ(outRanged->getNumOperands(), 2u);

  auto printed = PrintOp::create(builder, loc, created.getResult());
  ASSERT_TRUE(printed);
  EXPECT_EQ(printed.getTensor(), created.getResult());
  EXPECT_TRUE(succeeded(verify(printed)));
  // This builder carries its own location, so the overload takes none and the operation must end
  // up with `loc`.
  ImplicitLocOpBuilder implicit(loc, builder);
  EXPECT_EQ(
      PrintOp::create(implicit, TypeRange{}, created.getResult())->getLoc(),
      loc);
  // `dest` is an index value and not a tensor, which is enough to break the operand constraint.
  auto printOfDense = PrintOp::create(builder, loc, dest);
  EXPECT_EQ(verifyMessages(printOfDense),
            "'kavra.print' op operand #0 must be sparse tensor of any "
            "non-token type values, but got 'index'\n");
}

TEST_F(TensorIOOpsTest, Queries) {
  // No result type is passed, so the builder has to infer i1.
  auto hasLib = HasRuntimeLibraryOp::create(builder, loc);
  ASSERT_TRUE(hasLib);
  EXPECT_TRUE(hasLib.getResult().getType().isSignlessInteger(1));
  EXPECT_TRUE(succeeded(verify(hasLib)));
  auto typedLib =
      HasRuntimeLibraryOp::create(builder, loc, builder.getI1Type());
  EXPECT_TRUE(succeeded(verify(typedLib)));
  // The generic overload without result types goes through inference as well.
  auto genericLib = HasRuntimeLibraryOp::create(builder, loc, ValueRange{},
                                                ArrayRef<NamedAttribute>{});
  EXPECT_TRUE(genericLib.getResult().getType().isSignlessInteger(1));
  // An explicit result type is taken as given and not replaced by the inferred one, so the mistake
  // surfaces only in verification.
  auto wrongLib =
      HasRuntimeLibraryOp::create(builder, loc, builder.getI32Type());
  EXPECT_EQ(verifyMessages(wrongLib),
            "'kavra.has_runtime_library' op result #0 must be 1-bit signless "
            "integer, but got 'i32'\n");

  Value t = valueOf(csr);
  auto entries = NumberOfEntriesOp::create(builder, loc, t);
  ASSERT_TRUE(entries);
  EXPECT_EQ(entries.getTensor(), t);
  EXPECT_TRUE(entries.getResult().getType().isIndex());
  EXPECT_TRUE(succeeded(verify(entries)));
  auto typedEntries =
      NumberOfEntriesOp::create(builder, loc, builder.getIndexType(), t);
  EXPECT_TRUE(succeeded(verify(typedEntries)));
  auto genericEntries = NumberOfEntriesOp::create(builder, loc, ValueRange{t},
                                                  ArrayRef<NamedAttribute>{});
  EXPECT_TRUE(genericEntries.getResult().getType().isIndex());

  // The inferences ignore their inputs.
  SmallVector<Type> types;
  // Called statically, with no operation behind it. The query gets an operand it does not take,
  // and the next one lacks the tensor it normally needs, yet both succeed with their fixed type.
  ASSERT_TRUE(succeeded(HasRuntimeLibraryOp::inferReturnTypes(
      &context, std::nullopt, ValueRange{t}, nullptr, nullptr, {}, types)));
  EXPECT_EQ(types, SmallVector<Type>{builder.getI1Type()});
  // Emptied so that the i1 from the first inference cannot be mistaken for a result of the second.
  types.clear();
  ASSERT_TRUE(succeeded(NumberOfEntriesOp::inferReturnTypes(
      &context, std::nullopt, ValueRange{}, nullptr, nullptr, {}, types)));
  EXPECT_EQ(types, SmallVector<Type>{builder.getIndexType()});
}

TEST_F(TensorIOOpsTest, SideEffects) {
  Value t = valueOf(csr);
  Operation *created =
      NewOp::create(builder, loc, csr, valueOf(builder.getI64Type()));
  Operation *entries = NumberOfEntriesOp::create(builder, loc, t);
  // isPure asks for both no memory effects and being speculatable, so passing it means an unused
  // kavra.new may be dropped or moved.
  EXPECT_TRUE(isPure(created));
  EXPECT_TRUE(isPure(entries));
  // No effect interface: the framework assumes any effect.
  for (Operation *op :
       {static_cast<Operation *>(HasRuntimeLibraryOp::create(builder, loc)),
        static_cast<Operation *>(PrintOp::create(builder, loc, t)),
        static_cast<Operation *>(
            OutOp::create(builder, loc, t, valueOf(builder.getI64Type())))}) {
    // The operation name is added to the failure message because the loop variable alone would not
    // tell which of the three failed.
    EXPECT_FALSE(llvm::isa<MemoryEffectOpInterface>(op))
        << op->getName().getStringRef().str();
    EXPECT_FALSE(llvm::isa<ConditionallySpeculatable>(op));
    EXPECT_FALSE(isMemoryEffectFree(op));
  }
}

TEST_F(TensorIOOpsTest, PropertiesAreEmpty) {
  std::string messages;
  // Stays installed for the whole test, so the final comparison also proves that the successful
  // call reported nothing.
  ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
    messages += diag.str();
    messages += "\n";
  });
  // The same object is passed to NewOp and NumberOfEntriesOp, which compiles only because both
  // accept this properties type.
  NewOp::Properties none;
  // Invoked only when an error has to be reported; the diagnostic is emitted when the returned
  // object is destroyed.
  auto emitter = [&] { return emitError(loc); };
  EXPECT_TRUE(succeeded(NewOp::setPropertiesFromAttr(
      none, builder.getDictionaryAttr({}), emitter)));
  // An array attribute is the wrong kind even when empty, whereas the empty dictionary above is
  // accepted.
  EXPECT_TRUE(failed(NumberOfEntriesOp::setPropertiesFromAttr(
      none, builder.getArrayAttr({}), emitter)));
  EXPECT_EQ(messages, "expected DictionaryAttr to set properties\n");
  // With nothing to store, the conversion back gives a null attribute and not an empty dictionary.
  EXPECT_FALSE(NewOp::getPropertiesAsAttr(&context, none));
}

TEST_F(TensorIOOpsTest, BufferizationPromises) {
  // Non-null because the fixture's constructor has already loaded the dialect.
  auto *dialect = context.getLoadedDialect<KavraDialect>();
  using Bufferizable = bufferization::BufferizableOpInterface;
  // A promise declares that an implementation will be registered separately. The extra parentheses
  // keep the comma between the template arguments from splitting the macro argument.
  EXPECT_TRUE((dialect->hasPromisedInterface<LoadOp, Bufferizable>()));
  EXPECT_TRUE((dialect->hasPromisedInterface<NewOp, Bufferizable>()));
  EXPECT_TRUE(
      (dialect->hasPromisedInterface<NumberOfEntriesOp, Bufferizable>()));
  // The remaining operations carry no promise, so adding one to the dialect means updating the
  // expectation here.
  EXPECT_FALSE((dialect->hasPromisedInterface<OutOp, Bufferizable>()));
  EXPECT_FALSE((dialect->hasPromisedInterface<PrintOp, Bufferizable>()));
  EXPECT_FALSE(
      (dialect->hasPromisedInterface<HasRuntimeLibraryOp, Bufferizable>()));
  EXPECT_FALSE((dialect->hasPromisedInterface<PushBackOp, Bufferizable>()));
  EXPECT_FALSE((dialect->hasPromisedInterface<ExpandOp, Bufferizable>()));
  EXPECT_FALSE((dialect->hasPromisedInterface<CompressOp, Bufferizable>()));
}

} // namespace
