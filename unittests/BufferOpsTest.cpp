//===- BufferOpsTest.cpp - Building the buffer operations from C++ --------===//
//
// The builders and `create` functions of assembly, disassembly, the storage
// buffer accessors and the slice accessors, the result types they infer, and
// what the inference does with operands it cannot serve.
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
#include "gtest/gtest.h"

using namespace mlir;
using namespace mlir::kavra;

namespace {

// Builds buffer operations on sparse tensors through their C++ `create` functions and compares the
// inferred types, the accessors and the verifier's messages with expected ones. The fixture gives
// each test its own context and an empty module that receives the operations. Its helpers build on
// one another: encoding text becomes an attribute, the attribute goes into a tensor type, and an
// unregistered operation yields a value of that type to serve as operand. Operations are verified
// one by one and not through the module, so a test can leave deliberately invalid ones in it.
class BufferOpsTest : public ::testing::Test {
protected:
  // Without threads, so that death tests can fork safely.
  BufferOpsTest()
      : context(MLIRContext::Threading::DISABLED), builder(&context) {
    // The dialect must be loaded before an encoding attribute is parsed or one of its operations
    // is built.
    context.getOrLoadDialect<KavraDialect>();
    // The operand helper creates `test.value`, which belongs to no loaded dialect.
    context.allowUnregisteredDialects();
    loc = builder.getUnknownLoc();
    module = ModuleOp::create(loc);
    // Each new operation goes after the earlier ones, so operands are defined before they are
    // used.
    builder.setInsertionPointToEnd(module->getBody());
  }

  KavraEncodingAttr encoding(StringRef text) {
    // A failed parse gives a null attribute, which this cast passes on as null.
    auto enc = llvm::dyn_cast_or_null<KavraEncodingAttr>(
        parseAttribute(text, &context));
    // A fatal assertion needs a function returning void, so a bad text is recorded as a failure
    // and the null attribute is still returned.
    EXPECT_TRUE(enc) << text.str();
    return enc;
  }

  RankedTensorType tensor(ArrayRef<int64_t> shape, Attribute enc = {},
                          Type elementType = {}) {
    // Without an encoding this is a plain dense tensor type; without an element type it holds f64.
    return RankedTensorType::get(
        shape, elementType ? elementType : builder.getF64Type(), enc);
  }

  /// A value of the given type, defined by an unregistered operation.
  Value valueOf(Type type) {
    // Only the type matters to the operations under test, so the value needs no contents behind
    // it.
    OperationState state(loc, "test.value");
    state.addTypes(type);
    return builder.create(state)->getResult(0);
  }

  /// A value of a sparse tensor type with the given shape and encoding.
  Value sparse(ArrayRef<int64_t> shape, StringRef enc) {
    return valueOf(tensor(shape, encoding(enc)));
  }

  MemRefType memref(ArrayRef<int64_t> shape, Type elementType,
                    bool strided = false) {
    // Left null, the layout becomes the default identity layout. The strided form has a dynamic
    // offset and one dynamic stride per extent, so the shape {4, ?} gets two strides.
    MemRefLayoutAttrInterface layout;
    if (strided)
      layout = StridedLayoutAttr::get(
          &context, ShapedType::kDynamic,
          SmallVector<int64_t>(shape.size(), ShapedType::kDynamic));
    return MemRefType::get(shape, elementType, layout);
  }

  /// Verifies `op` and collects the diagnostics it reports.
  std::string verifyMessages(Operation *op) {
    std::string messages;
    // The handler takes the diagnostics only until this function returns, so messages of separate
    // calls do not mix.
    ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
      messages += diag.str();
      messages += "\n";
    });
    (void)verify(op);
    // An empty text means that nothing was reported. The verifier's own result is dropped because
    // callers compare the text.
    return messages;
  }

  // Members are destroyed in reverse order, so the module goes before the context that owns its
  // types and attributes. Keep the context first.
  MLIRContext context;
  OpBuilder builder;
  // A location has no default constructor, so it needs a value here even though the constructor
  // body assigns it again.
  Location loc = UnknownLoc::get(&context);
  OwningOpRef<ModuleOp> module;
};

const int64_t kDyn = ShapedType::kDynamic;

// No widths are given, so positions and coordinates are expected as index.
const char *kCSR =
    "#kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>";
// The two widths differ so that a mix-up shows: positions are expected as i32 and coordinates as
// i16.
const char *kCSR32 = "#kavra.encoding<{ map = (i, j) -> (i : dense, j : "
                     "compressed), posWidth = 32, crdWidth = 16 }>";
// The nonunique level followed by a singleton forms one run whose coordinates are interleaved in a
// single buffer.
const char *kCOO = "#kavra.encoding<{ map = (i, j) -> (i : "
                   "compressed(nonunique), j : singleton) }>";
// Only the coordinate width is set, so positions stay index while coordinates become i32.
const char *kBatchCOO =
    "#kavra.encoding<{ map = (b, i, j) -> (b : batch, i : "
    "compressed(nonunique), j : singleton), crdWidth = 32 }>";
// The `soa` property keeps the singleton's coordinates in a buffer of their own, so no stride is
// expected.
const char *kSoA = "#kavra.encoding<{ map = (i, j, k) -> (i : dense, j : "
                   "compressed(nonunique), k : singleton(soa)) }>";
// Two runs in one encoding, differing only in `soa` on the singleton, show that the layout is
// chosen for each run separately.
const char *kRuns =
    "#kavra.encoding<{ map = (i, j, k, l) -> (i : compressed(nonunique), j : "
    "singleton(soa), k : compressed(nonunique), l : singleton) }>";
// Dimension 0 has a fully static slice, while the stride of dimension 1 is left open.
const char *kSlice = "#kavra.encoding<{ map = (i : #kavra<slice(1, 4, 1)>, j "
                     ": #kavra<slice(0, 8, ?)>) -> (i : dense, j : "
                     "compressed) }>";

TEST_F(BufferOpsTest, BufferizationPromise) {
  // A promise declares that an interface's implementation is attached separately, so it can be
  // tested here without that implementation.
  auto *dialect = context.getLoadedDialect<KavraDialect>();
  using Bufferizable = bufferization::BufferizableOpInterface;
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument.
  EXPECT_TRUE((dialect->hasPromisedInterface<AssembleOp, Bufferizable>()));
  EXPECT_TRUE((dialect->hasPromisedInterface<DisassembleOp, Bufferizable>()));
  EXPECT_TRUE(
      (dialect->hasPromisedInterface<ToCoordinatesBufferOp, Bufferizable>()));
  EXPECT_TRUE((dialect->hasPromisedInterface<ToCoordinatesOp, Bufferizable>()));
  EXPECT_TRUE((dialect->hasPromisedInterface<ToPositionsOp, Bufferizable>()));
  EXPECT_TRUE((dialect->hasPromisedInterface<ToValuesOp, Bufferizable>()));
  // The slice accessors carry no such promise, and these checks pin that down.
  EXPECT_FALSE(
      (dialect->hasPromisedInterface<ToSliceOffsetOp, Bufferizable>()));
  EXPECT_FALSE(
      (dialect->hasPromisedInterface<ToSliceStrideOp, Bufferizable>()));
}

// Each accessor built without a result type gets the one the verifier
// expects; a table of tensors and levels against the inferred types.
TEST_F(BufferOpsTest, AccessorsInferTheirTypes) {
  Type index = builder.getIndexType();
  Type i16 = builder.getI16Type();
  Type i32 = builder.getI32Type();
  Type f64 = builder.getF64Type();
  struct Case {
    const char *enc;
    SmallVector<int64_t> shape;
    uint64_t lvl;
    // The expected result types of the four accessors; only those of positions and coordinates are
    // requested for a level.
    MemRefType pos, crd, crdBuffer, values;
  };
  Case cases[] = {
      {kCSR,
       {8, 8},
       1,
       memref({kDyn}, index),
       memref({kDyn}, index),
       memref({kDyn}, index),
       memref({kDyn}, f64)},
      {kCSR32,
       {8, 8},
       0,
       memref({kDyn}, i32),
       memref({kDyn}, i16),
       memref({kDyn}, i16),
       memref({kDyn}, f64)},
      // Both levels of an array-of-structures run are strided views.
      {kCOO,
       {8, 8},
       0,
       memref({kDyn}, index),
       memref({kDyn}, index, true),
       memref({kDyn}, index),
       memref({kDyn}, f64)},
      {kCOO,
       {8, 8},
       1,
       memref({kDyn}, index),
       memref({kDyn}, index, true),
       memref({kDyn}, index),
       memref({kDyn}, f64)},
      // The batch size leads every buffer; the strided view has a stride
      // per extent.
      {kBatchCOO,
       {4, 8, 8},
       2,
       memref({4, kDyn}, index),
       memref({4, kDyn}, i32, true),
       memref({4, kDyn}, i32),
       memref({4, kDyn}, f64)},
      {kBatchCOO,
       {kDyn, 8, 8},
       0,
       memref({kDyn, kDyn}, index),
       memref({kDyn, kDyn}, i32),
       memref({kDyn, kDyn}, i32),
       memref({kDyn, kDyn}, f64)},
      {kSoA,
       {2, 3, 4},
       2,
       memref({kDyn}, index),
       memref({kDyn}, index),
       memref({kDyn}, index),
       memref({kDyn}, f64)},
      // The second run is stored as an array of structures, the first not.
      {kRuns,
       {2, 2, 2, 2},
       1,
       memref({kDyn}, index),
       memref({kDyn}, index),
       memref({kDyn}, index),
       memref({kDyn}, f64)},
      {kRuns,
       {2, 2, 2, 2},
       3,
       memref({kDyn}, index),
       memref({kDyn}, index, true),
       memref({kDyn}, index),
       memref({kDyn}, f64)},
  };
  for (const Case &c : cases) {
    // Names the encoding and level in a failure, since all rows share the same assertions.
    SCOPED_TRACE(std::string(c.enc) + " level " + std::to_string(c.lvl));
    Value t = sparse(c.shape, c.enc);
    // The level is passed as an integer here and as an attribute for the coordinates, so both
    // builder forms are exercised.
    auto pos = ToPositionsOp::create(builder, loc, t, c.lvl);
    ASSERT_TRUE(pos);
    // Types are unique within a context, so equality also covers the layout: a strided memref
    // differs from a plain one of the same shape.
    EXPECT_EQ(pos.getType(), c.pos);
    EXPECT_EQ(pos.getLevel(), c.lvl);
    auto crd =
        ToCoordinatesOp::create(builder, loc, t, builder.getIndexAttr(c.lvl));
    ASSERT_TRUE(crd);
    EXPECT_EQ(crd.getType(), c.crd);
    // This one is built and typed for every row but not verified below, because the verifier
    // refuses tensors without a COO region, such as the CSR rows.
    auto crdBuffer = ToCoordinatesBufferOp::create(builder, loc, t);
    ASSERT_TRUE(crdBuffer);
    EXPECT_EQ(crdBuffer.getType(), c.crdBuffer);
    auto values = ToValuesOp::create(builder, loc, t);
    ASSERT_TRUE(values);
    EXPECT_EQ(values.getType(), c.values);
    EXPECT_TRUE(succeeded(verify(pos)));
    EXPECT_TRUE(succeeded(verify(crd)));
    EXPECT_TRUE(succeeded(verify(values)));
  }
}

TEST_F(BufferOpsTest, AccessorBuilders) {
  Value t = sparse({8, 8}, kCSR);
  MemRefType buffer = memref({kDyn}, builder.getIndexType());

  // With the result type given, as a type or a range.
  auto pos = ToPositionsOp::create(builder, loc, buffer, t, uint64_t(1));
  // The integer level is stored as an index attribute, not as a 64-bit integer attribute.
  EXPECT_EQ(pos.getLevelAttr(), builder.getIndexAttr(1));
  auto crd = ToCoordinatesOp::create(builder, loc, TypeRange{buffer}, t,
                                     builder.getIndexAttr(1));
  EXPECT_EQ(crd.getType(), buffer);
  // Only the operand is given, so the result type has to be inferred.
  auto values = ToValuesOp::create(builder, loc, ValueRange{t});
  EXPECT_EQ(values.getType(), memref({kDyn}, builder.getF64Type()));

  // The setter stores an index integer.
  pos.setLevel(0);
  EXPECT_EQ(pos.getLevelAttr(), builder.getIndexAttr(0));
  EXPECT_EQ(pos.getTensor(), t);
  EXPECT_EQ(pos.getResult().getType(), buffer);

  // The generic builder converts the level into the property and infers.
  NamedAttribute level(builder.getStringAttr("level"), builder.getIndexAttr(1));
  auto generic = ToCoordinatesOp::create(builder, loc, ValueRange{t}, {level});
  ASSERT_TRUE(generic);
  EXPECT_EQ(generic.getLevel(), 1u);
  // The level must have moved into the properties; a copy left among the discardable attributes
  // would show up here.
  EXPECT_TRUE(generic->getDiscardableAttrDictionary().empty());

  ToPositionsOp::Properties props;
  props.level = builder.getIndexAttr(1);
  auto fromProps = ToPositionsOp::create(builder, loc, TypeRange{buffer},
                                         ValueRange{t}, props, {});
  EXPECT_EQ(fromProps.getLevel(), 1u);
  EXPECT_TRUE(succeeded(verify(fromProps)));

  // This builder brings its own location, which the created operation must carry.
  ImplicitLocOpBuilder implicit(loc, builder);
  auto implicitValues = ToValuesOp::create(implicit, t);
  EXPECT_EQ(implicitValues->getLoc(), loc);

  // A wrong level is built all the same; the verifier refuses it.
  auto outOfBounds = ToPositionsOp::create(builder, loc, t, uint64_t(2));
  // The tensor has levels 0 and 1, so 2 is the first level out of range. Inference still succeeds,
  // which leaves the refusal to the verifier.
  EXPECT_EQ(verifyMessages(outOfBounds), "requested level is out of bounds\n");
  // An explicit result type is taken as given, even though f32 does not match the tensor's f64
  // elements.
  auto wrongType =
      ToValuesOp::create(builder, loc, memref({kDyn}, builder.getF32Type()), t);
  EXPECT_EQ(verifyMessages(wrongType),
            "unexpected mismatch in element types\n");
  auto noRegion = ToCoordinatesBufferOp::create(builder, loc, t);
  // CSR has a dense level followed by a unique compressed one, so it has no COO region.
  EXPECT_EQ(verifyMessages(noRegion),
            "expected sparse tensor with a COO region\n");
}

TEST_F(BufferOpsTest, InferenceRefusesWhatItCannotServe) {
  std::string messages;
  // Stays in place for the whole test and collects the messages of the direct inference calls
  // below.
  ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
    messages += diag.str();
    messages += "\n";
  });
  Value dense = valueOf(tensor({8, 8}));
  Value t = sparse({8, 8}, kCOO);
  // Shared by all the calls, so that the failing ones can be shown to add nothing to it.
  SmallVector<Type> types;

  // A tensor without encoding, and no operand at all.
  EXPECT_TRUE(failed(
      ToValuesOp::inferReturnTypes(&context, loc, ValueRange{dense}, {},
                                   OpaqueProperties(nullptr), {}, types)));
  EXPECT_TRUE(failed(ToPositionsOp::inferReturnTypes(
      &context, loc, ValueRange{}, {}, OpaqueProperties(nullptr), {}, types)));
  // Without a location nothing is reported.
  EXPECT_TRUE(failed(ToCoordinatesBufferOp::inferReturnTypes(
      &context, std::nullopt, ValueRange{dense}, {}, OpaqueProperties(nullptr),
      {}, types)));
  // Three calls failed but only two messages are expected, as the call without a location stays
  // silent.
  EXPECT_EQ(messages, "expected one sparse tensor operand\n"
                      "expected one sparse tensor operand\n");
  // Emptied so that the next comparison sees only the messages that follow.
  messages.clear();

  // The coordinates need their level in the properties; the attribute
  // dictionary is not consulted.
  ToCoordinatesOp::Properties props;
  // Holds a valid level 0, so the failures below can only come from the properties being ignored
  // or absent.
  auto dict = builder.getDictionaryAttr(
      {builder.getNamedAttr("level", builder.getIndexAttr(0))});
  // Here the properties exist but their level is unset; the next call passes no properties at all.
  // Both must fail with the same message.
  EXPECT_TRUE(failed(ToCoordinatesOp::inferReturnTypes(
      &context, loc, ValueRange{t}, dict, &props, {}, types)));
  EXPECT_TRUE(failed(
      ToCoordinatesOp::inferReturnTypes(&context, loc, ValueRange{t}, dict,
                                        OpaqueProperties(nullptr), {}, types)));
  EXPECT_EQ(messages, "expected an index-typed 'level' property\n"
                      "expected an index-typed 'level' property\n");
  // None of the five failed calls may have left a type behind.
  EXPECT_TRUE(types.empty());

  // With the level set, the same call succeeds. Level 1 lies in the interleaved run, so the
  // strided type is expected.
  props.level = builder.getIndexAttr(1);
  EXPECT_TRUE(succeeded(ToCoordinatesOp::inferReturnTypes(
      &context, loc, ValueRange{t}, {}, &props, {}, types)));
  // A fatal check, because the next line reads element 0.
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0], memref({kDyn}, builder.getIndexType(), true));
}

TEST_F(BufferOpsTest, SliceAccessors) {
  Value s = sparse({4, 8}, kSlice);
  auto offset = ToSliceOffsetOp::create(builder, loc, s, APInt(64, 1));
  ASSERT_TRUE(offset);
  EXPECT_TRUE(offset.getType().isIndex());
  EXPECT_EQ(offset.getDim(), APInt(64, 1));
  // The 64-bit integer passed in is stored with index type.
  EXPECT_EQ(offset.getDimAttr().getType(), builder.getIndexType());
  EXPECT_EQ(offset.getSlice(), s);
  EXPECT_TRUE(succeeded(verify(offset)));

  // The form with an explicit result type and a ready-made attribute, in contrast to the inferring
  // form above.
  auto stride = ToSliceStrideOp::create(builder, loc, builder.getIndexType(), s,
                                        builder.getIndexAttr(0));
  ASSERT_TRUE(stride);
  // Moves from the static stride of dimension 0 to the open one of dimension 1; the verifier
  // accepts both, as it checks below.
  stride.setDim(APInt(64, 1));
  EXPECT_EQ(stride.getDimAttr(), builder.getIndexAttr(1));
  EXPECT_TRUE(succeeded(verify(stride)));

  ImplicitLocOpBuilder implicit(loc, builder);
  auto implicitStride = ToSliceStrideOp::create(implicit, s, APInt(64, 0));
  EXPECT_EQ(implicitStride->getLoc(), loc);
  EXPECT_TRUE(implicitStride.getResult().getType().isIndex());

  // Outside the rank on either side, the top bit included.
  for (int64_t dim : {int64_t(2), int64_t(-1), INT64_MIN, INT64_MAX}) {
    // The slice has dimensions 0 and 1, so 2 is the first value past the end. Read as unsigned, -1
    // and INT64_MIN are huge, so they are out of range under either reading.
    SCOPED_TRACE(dim);
    // The signed flag lets negative values be given as 64-bit integers.
    auto bad = ToSliceOffsetOp::create(builder, loc, s,
                                       APInt(64, dim, /*isSigned=*/true));
    EXPECT_EQ(verifyMessages(bad), "requested dimension out of bound\n");
    auto badStride = ToSliceStrideOp::create(builder, loc, s,
                                             APInt(64, dim, /*isSigned=*/true));
    EXPECT_EQ(verifyMessages(badStride), "requested dimension out of bound\n");
  }

  // The generic builder infers the index result.
  NamedAttribute dim(builder.getStringAttr("dim"), builder.getIndexAttr(1));
  // The dimension is passed as a named attribute and no result type is given.
  auto generic = ToSliceOffsetOp::create(builder, loc, ValueRange{s}, {dim});
  ASSERT_TRUE(generic);
  EXPECT_TRUE(generic.getType().isIndex());
}

TEST_F(BufferOpsTest, AssembleAndDisassembleFromCreate) {
  Type index = builder.getIndexType();
  RankedTensorType csr = tensor({8, 8}, encoding(kCSR));
  // A dense level of 8 rows needs 8 + 1 = 9 positions.
  Value pos = valueOf(tensor({9}, {}, index));
  // 64 is 8 * 8, room for every element of the tensor.
  Value crd = valueOf(tensor({64}, {}, index));
  Value vals = valueOf(tensor({64}));

  auto assemble =
      AssembleOp::create(builder, loc, csr, ValueRange{pos, crd}, vals);
  ASSERT_TRUE(assemble);
  EXPECT_EQ(assemble.getLevels().size(), 2u);
  EXPECT_EQ(assemble.getValues(), vals);
  EXPECT_EQ(assemble.getResult().getType(), csr);
  EXPECT_TRUE(succeeded(verify(assemble)));
  // Shrinks the level group from two operands to one. The values must still be found as the
  // operand after the group, although their index moved from 2 to 1.
  assemble.getLevelsMutable().assign(ValueRange{pos});
  EXPECT_EQ(assemble.getValues(), vals);
  // One level buffer plus the values makes two fields where CSR needs three: positions,
  // coordinates and values.
  EXPECT_EQ(verifyMessages(assemble),
            "inconsistent number of fields between input/output\n");

  // In the flat form the last operand is the values and those before it are the levels.
  auto generic = AssembleOp::create(builder, loc, TypeRange{csr},
                                    ValueRange{pos, crd, vals});
  EXPECT_EQ(generic.getValues(), vals);
  EXPECT_TRUE(succeeded(verify(generic)));

  // The operation was made invalid above, but its result keeps the CSR type, and that type is what
  // the next operations depend on.
  Value t = assemble.getResult();
  // The result types come in four groups: returned levels, returned values, level lengths and the
  // value length. The two level lengths differ in type, index and i32, so a swap would be noticed.
  auto disassemble = DisassembleOp::create(
      builder, loc, TypeRange{pos.getType(), crd.getType()}, vals.getType(),
      TypeRange{index, builder.getI32Type()}, index, t, ValueRange{pos, crd},
      vals);
  ASSERT_TRUE(disassemble);
  EXPECT_EQ(disassemble.getTensor(), t);
  EXPECT_EQ(disassemble.getOutLevels().size(), 2u);
  EXPECT_EQ(disassemble.getOutValues(), vals);
  // Fatal, as the next line reads the second element.
  ASSERT_EQ(disassemble.getRetLevels().size(), 2u);
  EXPECT_EQ(disassemble.getRetLevels()[1].getType(), crd.getType());
  EXPECT_EQ(disassemble.getRetValues().getType(), vals.getType());
  ASSERT_EQ(disassemble.getLvlLens().size(), 2u);
  EXPECT_TRUE(disassemble.getLvlLens()[1].getType().isInteger(32));
  EXPECT_TRUE(disassemble.getValLen().getType().isIndex());
  EXPECT_TRUE(succeeded(verify(disassemble)));

  // Output levels that the return levels do not mirror.
  auto mismatch = DisassembleOp::create(
      builder, loc, TypeRange{pos.getType(), pos.getType()}, vals.getType(),
      TypeRange{index, index}, index, t, ValueRange{pos, crd}, vals);
  // The second returned level has the 9-element type of the positions, while its output operand
  // has the 64-element type of the coordinates.
  EXPECT_EQ(verifyMessages(mismatch),
            "output levels and return levels type mismatch\n");

  // The range builder splits the results evenly between the two groups.
  ImplicitLocOpBuilder implicit(loc, builder);
  // Six results are given. One is the returned values and one the value length; the other four
  // split into two returned levels and two level lengths.
  auto fromRange =
      DisassembleOp::create(implicit,
                            TypeRange{pos.getType(), crd.getType(),
                                      vals.getType(), index, index, index},
                            t, ValueRange{pos, crd}, vals);
  EXPECT_EQ(fromRange.getRetLevels().size(), 2u);
  EXPECT_EQ(fromRange.getLvlLens().size(), 2u);
  EXPECT_EQ(fromRange->getLoc(), loc);
  EXPECT_TRUE(succeeded(verify(fromRange)));
}

using BufferOpsDeathTest = BufferOpsTest;

TEST_F(BufferOpsDeathTest, InferringBuilderStopsOnDenseOperand) {
  Value dense = valueOf(tensor({8, 8}));
  // The statement runs in a child process, so the abort leaves this test's own state alone. The
  // text is matched against what the child writes to standard error.
  EXPECT_DEATH(ToValuesOp::create(builder, loc, dense),
               "Failed to infer result type");
  NamedAttribute level(builder.getStringAttr("level"), builder.getIndexAttr(0));
  // The pattern is a regular expression, so the literal parentheses of the message are escaped.
  EXPECT_DEATH(ToPositionsOp::create(builder, loc, ValueRange{dense}, {level}),
               "Failed to infer result type\\(s\\).");
  // The coordinates without a level cannot be typed either.
  Value t = sparse({8, 8}, kCOO);
  // The operand is sparse this time, so the missing level alone makes the inference fail.
  EXPECT_DEATH(ToCoordinatesOp::create(builder, loc, ValueRange{t},
                                       ArrayRef<NamedAttribute>{}),
               "Failed to infer result type\\(s\\).");
}

} // namespace
