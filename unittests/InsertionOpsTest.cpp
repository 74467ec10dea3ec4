//===- InsertionOpsTest.cpp - Buffer growth and insertion operations ------===//
//
// Building kavra.push_back, kavra.expand, kavra.compress and kavra.load from
// C++: their builders and `create` functions, flag accessors, result names
// and the checks that only a builder can reach.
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

// Builds four operations from C++ in an otherwise empty module and checks what their builders
// store, infer, print and refuse. The fixture owns the context, the module and a builder that
// appends to the module; a test takes operands from valueOf, passes them to a `create` overload
// and compares operands, types, properties or printed text. Building does not verify, so an
// invalid operation can be made first and its exact report read through verifyMessages. Failures
// that stop the process inside a builder are left to the death tests at the end.
class InsertionOpsTest : public ::testing::Test {
protected:
  // Without threads, so that death tests can fork safely.
  InsertionOpsTest()
      : context(MLIRContext::Threading::DISABLED), builder(&context) {
    // Both dialects have to be loaded before their attributes are parsed or their operations are
    // created. The arith dialect supplies the constants of the count test.
    context.getOrLoadDialect<KavraDialect>();
    context.getOrLoadDialect<arith::ArithDialect>();
    // "test.value" belongs to no loaded dialect, and the context would refuse to create it without
    // this setting.
    context.allowUnregisteredDialects();
    // `loc` is already usable here, because member initialisers run before the constructor body.
    module = ModuleOp::create(loc);
    // The module takes ownership of everything the tests build, so no test erases its operations.
    builder.setInsertionPointToEnd(module->getBody());
  }

  // A tensor of f64 elements with the encoding parsed from `encText`. Text that does not parse
  // fails the expectation, and the type is then built without an encoding.
  RankedTensorType sparse(ArrayRef<int64_t> shape, StringRef encText) {
    auto enc = llvm::dyn_cast_or_null<KavraEncodingAttr>(
        parseAttribute(encText, &context));
    EXPECT_TRUE(enc) << encText.str();
    return RankedTensorType::get(shape, builder.getF64Type(), enc);
  }

  // One dimension of unknown size, so an f64 element gives memref<?xf64>.
  MemRefType buffer(Type element) {
    return MemRefType::get({ShapedType::kDynamic}, element);
  }

  /// A value of the given type, defined by an unregistered operation.
  Value valueOf(Type type) {
    // The operation is created by name because it has no C++ class. Its operandless result is
    // opaque to the verifier: nothing can be learned about the value except its type.
    OperationState state(loc, "test.value");
    state.addTypes(type);
    return builder.create(state)->getResult(0);
  }

  /// Verifies `op` and collects the diagnostics it reports.
  std::string verifyMessages(Operation *op) {
    std::string messages;
    // A handler that returns nothing counts as having dealt with the diagnostic, so the report is
    // not also written to the error stream. It is removed again when the function returns.
    ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
      messages += diag.str();
      messages += "\n";
    });
    (void)verify(op);
    // The result of verification itself is dropped: an empty string stands for no report, and
    // every report ends in a newline, which the expected texts therefore include.
    return messages;
  }

  /// The names an operation offers the printer for its results.
  static std::vector<std::string> resultNames(OpAsmOpInterface op) {
    // Sized before the callback runs, so that a result without a suggested name keeps an empty
    // entry and does not shift the names after it.
    std::vector<std::string> names(op->getNumResults());
    op.getAsmResultNames([&](Value value, StringRef name) {
      // The callback receives the value, not its position, and the names may come in any order.
      names[llvm::cast<OpResult>(value).getResultNumber()] = name.str();
    });
    return names;
  }

  static std::string print(Operation *op) {
    std::string text;
    llvm::raw_string_ostream os(text);
    // The printer would otherwise verify the operation first and fall back to the generic form
    // when that fails. The assumption keeps the custom syntax that the tests search for.
    op->print(os, OpPrintingFlags().assumeVerified());
    return text;
  }

  // The context comes first because the members below refer to it. Members are destroyed in
  // reverse order, so the module is gone before the context that its types and attributes live in.
  MLIRContext context;
  OpBuilder builder;
  Location loc = UnknownLoc::get(&context);
  OwningOpRef<ModuleOp> module;
};

const char *kCSR =
    "#kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>";
// Two dimensions become four levels here, while kCSR keeps two for two. A 6 by 12 tensor has
// levels of size 6 / 2 = 3, 12 / 3 = 4, 2 and 3. The compress test relies on this to tell a count
// of levels from a count of dimensions.
const char *kBSR = "#kavra.encoding<{ map = (i, j) -> (i floordiv 2 : dense, "
                   "j floordiv 3 : compressed, i mod 2 : dense, "
                   "j mod 3 : dense) }>";

//===----------------------------------------------------------------------===//
// kavra.push_back
//===----------------------------------------------------------------------===//

TEST_F(InsertionOpsTest, PushBackBuilders) {
  // Operands and results are ordered differently: the size precedes the buffer among the operands,
  // but the new buffer precedes the new size among the results. Explicit result types have to
  // follow the second order.
  Value sz = valueOf(builder.getIndexType());
  Value buf = valueOf(buffer(builder.getF64Type()));
  Value val = valueOf(builder.getF64Type());

  // Without count and flag, the result types inferred.
  auto plain = PushBackOp::create(builder, loc, sz, buf, val);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->getNumOperands(), 3u);
  // An absent count reads as a null value and an absent flag as a null attribute; the accessors do
  // not stop on either.
  EXPECT_FALSE(plain.getN());
  EXPECT_FALSE(plain.getInbounds());
  EXPECT_FALSE(plain.getInboundsAttr());
  EXPECT_EQ(plain.getOutBuffer().getType(), buf.getType());
  EXPECT_TRUE(plain.getNewSize().getType().isIndex());
  EXPECT_TRUE(succeeded(verify(plain)));

  // The same as the inferring builder with a null count and false.
  auto same = PushBackOp::create(builder, loc, sz, buf, val, Value(), false);
  EXPECT_EQ(same->getOperands(), plain->getOperands());
  EXPECT_EQ(same->getResultTypes(), plain->getResultTypes());
  // Property dictionaries are uniqued, so comparing the two attributes compares their contents.
  EXPECT_EQ(same->getPropertiesAsAttribute(),
            plain->getPropertiesAsAttribute());
  // With no flag set the conversion gives a null attribute, not an empty dictionary. Callers have
  // to test for null before they look anything up.
  EXPECT_FALSE(same->getPropertiesAsAttribute());

  // With count and flag.
  Value n = valueOf(builder.getIndexType());
  auto full = PushBackOp::create(builder, loc, sz, buf, val, n, true);
  EXPECT_EQ(full->getNumOperands(), 4u);
  EXPECT_EQ(full.getN(), n);
  EXPECT_EQ(full.getNMutable().size(), 1u);
  EXPECT_TRUE(full.getInbounds());
  EXPECT_EQ(full.getInboundsAttr(), builder.getUnitAttr());
  EXPECT_TRUE(succeeded(verify(full)));
  // The blank and the percent sign are part of the search, which fixes the keyword's place
  // directly before the operands.
  EXPECT_NE(print(full).find("kavra.push_back inbounds %"), std::string::npos);
  // A unit attribute means true by being present, so storing false has to remove it.
  full.setInbounds(false);
  EXPECT_FALSE(full.getInboundsAttr());
  EXPECT_EQ(print(full).find("inbounds"), std::string::npos) << print(full);
  full.setInbounds(true);
  EXPECT_TRUE(full.getInbounds());

  // The count range can be emptied in place.
  full.getNMutable().clear();
  // The count is the only optional operand, so going from four operands to three is what makes
  // getN return null.
  EXPECT_EQ(full->getNumOperands(), 3u);
  EXPECT_FALSE(full.getN());

  // The flag as an attribute: stored only when not null.
  auto attrFlag =
      PushBackOp::create(builder, loc, sz, buf, val, n, builder.getUnitAttr());
  EXPECT_TRUE(attrFlag.getInbounds());
  auto nullFlag = PushBackOp::create(builder, loc, sz, buf, val, n, UnitAttr());
  EXPECT_FALSE(nullFlag.getInbounds());

  // Explicit result types, as two types or a range.
  auto typed =
      PushBackOp::create(builder, loc, buf.getType(), builder.getIndexType(),
                         sz, buf, val, Value(), false);
  EXPECT_EQ(typed->getResultTypes(), plain->getResultTypes());
  auto ranged = PushBackOp::create(
      builder, loc, TypeRange{buf.getType(), builder.getIndexType()}, sz, buf,
      val, n, UnitAttr());
  EXPECT_EQ(ranged->getNumOperands(), 4u);

  // The generic builders over operands and named attributes or properties.
  NamedAttribute flag(builder.getStringAttr("inbounds"), builder.getUnitAttr());
  auto generic = PushBackOp::create(builder, loc, ValueRange{sz, buf, val},
                                    ArrayRef<NamedAttribute>{flag});
  EXPECT_TRUE(generic.getInbounds());
  // The flag arrived in the general attribute list but belongs to the properties. An empty
  // discardable dictionary shows that it was moved there and not kept twice.
  EXPECT_TRUE(generic->getDiscardableAttrDictionary().empty());
  EXPECT_EQ(generic->getResultTypes(), plain->getResultTypes());
  PushBackOp::Properties props;
  // This overload takes the struct as it is, so no attribute has to be converted by name. The
  // fourth operand is still recognised as the count.
  props.inbounds = builder.getUnitAttr();
  auto fromProps =
      PushBackOp::create(builder, loc, ValueRange{sz, buf, val, n}, props);
  EXPECT_TRUE(fromProps.getInbounds());
  EXPECT_EQ(fromProps.getN(), n);

  // Starts at the insertion point of `builder` and supplies `loc` itself, which is why the call
  // below passes no location.
  ImplicitLocOpBuilder implicit(loc, builder);
  auto implicitOp = PushBackOp::create(implicit, sz, buf, val);
  EXPECT_EQ(implicitOp->getLoc(), loc);
  EXPECT_EQ(implicitOp->getNumOperands(), 3u);
}

TEST_F(InsertionOpsTest, PushBackResultNames) {
  Value sz = valueOf(builder.getIndexType());
  Value buf = valueOf(buffer(builder.getF64Type()));
  Value val = valueOf(builder.getF64Type());
  auto op = PushBackOp::create(builder, loc, sz, buf, val);
  // These are the names the printer asks for. No other operation in this module claims them, so
  // they appear in the text without a distinguishing suffix.
  EXPECT_EQ(resultNames(op),
            (std::vector<std::string>{"outBuffer", "newSize"}));
  EXPECT_NE(print(op).find("%outBuffer, %newSize = kavra.push_back"),
            std::string::npos)
      << print(op);
}

TEST_F(InsertionOpsTest, PushBackCount) {
  Value sz = valueOf(builder.getIndexType());
  Value buf = valueOf(buffer(builder.getF64Type()));
  Value val = valueOf(builder.getF64Type());
  auto withCount = [&](int64_t count) {
    // The count has to come from a constant for its value to be checked. The opaque count in
    // PushBackBuilders passes verification because its value is unknown.
    Value n = arith::ConstantIndexOp::create(builder, loc, count);
    return PushBackOp::create(builder, loc, sz, buf, val, n, false);
  };
  // A constant below one, also the most negative one, is refused.
  for (int64_t bad : {int64_t(0), int64_t(-1), INT64_MIN})
    EXPECT_EQ(verifyMessages(withCount(bad)),
              "'kavra.push_back' op n must be not less than 1\n")
        << bad;
  // The smallest and the largest accepted constant, with one in between.
  for (int64_t good : {int64_t(1), int64_t(7), INT64_MAX})
    EXPECT_TRUE(succeeded(verify(withCount(good)))) << good;
}

TEST_F(InsertionOpsTest, PushBackPredicates) {
  Value sz = valueOf(builder.getIndexType());
  Value buf = valueOf(buffer(builder.getF64Type()));
  Value f32 = valueOf(builder.getF32Type());
  // The output buffer type is inferred from `buf` and so agrees with it. The f32 value is the only
  // mismatch, which keeps the report to one message.
  auto mismatch = PushBackOp::create(builder, loc, sz, buf, f32);
  EXPECT_EQ(verifyMessages(mismatch),
            "'kavra.push_back' op failed to verify that value type matches "
            "element type of inBuffer\n");

  Value val = valueOf(builder.getF64Type());
  // Inference would copy the input buffer's type, so only explicit result types can bring in
  // memref<8xf64> beside memref<?xf64>. The value still matches the element type.
  auto otherBuffer = PushBackOp::create(
      builder, loc, MemRefType::get({8}, builder.getF64Type()),
      builder.getIndexType(), sz, buf, val, Value(), false);
  EXPECT_EQ(verifyMessages(otherBuffer),
            "'kavra.push_back' op failed to verify that all of {inBuffer, "
            "outBuffer} have same type\n");
}

TEST_F(InsertionOpsTest, PushBackInference) {
  SmallVector<Type> types;
  Value sz = valueOf(builder.getIndexType());
  Value buf = valueOf(buffer(builder.getI32Type()));
  // The buffer is operand 1. With the size alone, inference has to report failure and must not
  // read past the range. The null dictionary and null properties are fine, since the successful
  // call below passes them too.
  EXPECT_TRUE(failed(PushBackOp::inferReturnTypes(
      &context, loc, ValueRange{sz}, nullptr, nullptr, {}, types)));
  // Cleared so that nothing left by the failed call can enter the comparison below.
  types.clear();
  ASSERT_TRUE(succeeded(PushBackOp::inferReturnTypes(
      &context, loc, ValueRange{sz, buf}, nullptr, nullptr, {}, types)));
  EXPECT_EQ(types, (SmallVector<Type>{buf.getType(), builder.getIndexType()}));
}

//===----------------------------------------------------------------------===//
// kavra.expand and kavra.compress
//===----------------------------------------------------------------------===//

TEST_F(InsertionOpsTest, ExpandBuildersAndNames) {
  Value t = valueOf(sparse({8, 8}, kCSR));
  Type values = buffer(builder.getF32Type());
  Type filled = buffer(builder.getI1Type());
  Type added = buffer(builder.getIndexType());
  Type count = builder.getIndexType();
  // The four result types are given by the caller here; the tensor is the single operand.
  auto expand = ExpandOp::create(builder, loc, values, filled, added, count, t);
  ASSERT_TRUE(expand);
  EXPECT_EQ(expand.getTensor(), t);
  EXPECT_EQ(expand.getValues().getType(), values);
  EXPECT_EQ(expand.getCount().getType(), count);
  // The buffers' element type need not be the tensor's.
  EXPECT_TRUE(succeeded(verify(expand)));
  // One name for each result, in result order.
  EXPECT_EQ(resultNames(expand),
            (std::vector<std::string>{"values", "filled", "added", "count"}));
  EXPECT_NE(
      print(expand).find("%values, %filled, %added, %count = kavra.expand %"),
      std::string::npos)
      << print(expand);

  auto ranged = ExpandOp::create(builder, loc,
                                 TypeRange{values, filled, added, count}, t);
  EXPECT_EQ(ranged->getResultTypes(), expand->getResultTypes());
  auto generic =
      ExpandOp::create(builder, loc, TypeRange{values, filled, added, count},
                       ValueRange{t}, ArrayRef<NamedAttribute>{});
  EXPECT_TRUE(generic);

  // A values buffer of rank two fails its result constraint.
  auto twoD = ExpandOp::create(
      builder, loc,
      MemRefType::get({ShapedType::kDynamic, 4}, builder.getF64Type()), filled,
      added, count, t);
  // The buffer differs from an accepted one only in its rank, so the report concerns result 0, the
  // values, alone.
  EXPECT_EQ(verifyMessages(twoD),
            "'kavra.expand' op result #0 must be strided memref of any "
            "non-token type values of rank 1, but got 'memref<?x4xf64>'\n");
}

TEST_F(InsertionOpsTest, CompressBuilders) {
  RankedTensorType csr = sparse({8, 8}, kCSR);
  Value t = valueOf(csr);
  Value values = valueOf(buffer(builder.getF64Type()));
  Value filled = valueOf(buffer(builder.getI1Type()));
  Value added = valueOf(buffer(builder.getIndexType()));
  Value count = valueOf(builder.getIndexType());
  Value i = valueOf(builder.getIndexType());

  // No result type is passed: it is taken from the tensor. A tensor with two levels needs exactly
  // one coordinate, since the last level's coordinate is not among the operands.
  auto compress = CompressOp::create(builder, loc, values, filled, added, count,
                                     t, ValueRange{i});
  ASSERT_TRUE(compress);
  EXPECT_EQ(compress.getResult().getType(), csr);
  // Values, filled, added, count and tensor occupy operands 0 to 4, so the coordinates start at 5.
  EXPECT_EQ(compress->getOperand(5), i);
  EXPECT_EQ(compress.getLvlCoordsMutable().size(), 1u);
  EXPECT_TRUE(succeeded(verify(compress)));

  // Growing the coordinates in place breaks the level count.
  compress.getLvlCoordsMutable().append(ValueRange{i});
  // The operation now has two coordinates where its two levels allow one. Changing operands in
  // place does not verify, so the error appears only on this call.
  EXPECT_EQ(verifyMessages(compress),
            "'kavra.compress' op incorrect number of coordinates\n");

  auto typed = CompressOp::create(builder, loc, csr, values, filled, added,
                                  count, t, ValueRange{i});
  EXPECT_TRUE(succeeded(verify(typed)));
  auto ranged = CompressOp::create(builder, loc, TypeRange{csr}, values, filled,
                                   added, count, t, ValueRange{i});
  EXPECT_EQ(ranged.getResult().getType(), csr);

  // A result of another type than the tensor's.
  auto other = CompressOp::create(builder, loc, sparse({4, 8}, kCSR), values,
                                  filled, added, count, t, ValueRange{i});
  // The two types share encoding and element type and differ only in the first size, 4 against 8.
  EXPECT_EQ(verifyMessages(other), "'kavra.compress' op failed to verify "
                                   "that all of {tensor, result} have same "
                                   "type\n");

  // Levels count, not dimensions.
  Value blocked = valueOf(sparse({6, 12}, kBSR));
  // One coordinate would be right if the two dimensions were counted. The four levels of kBSR need
  // 4 - 1 = 3.
  auto byDims = CompressOp::create(builder, loc, values, filled, added, count,
                                   blocked, ValueRange{i});
  EXPECT_EQ(verifyMessages(byDims),
            "'kavra.compress' op incorrect number of coordinates\n");
  // The same value may stand for all three coordinates, because the verifier looks at how many
  // there are and not at where they come from.
  auto byLvls = CompressOp::create(builder, loc, values, filled, added, count,
                                   blocked, ValueRange{i, i, i});
  EXPECT_TRUE(succeeded(verify(byLvls)));

  // The inference needs the tensor, operand 4.
  SmallVector<Type> types;
  // Four operands have the positions 0 to 3, so the tensor's position is just past the end.
  EXPECT_TRUE(failed(CompressOp::inferReturnTypes(
      &context, loc, ValueRange{values, filled, added, count}, nullptr, nullptr,
      {}, types)));
}

//===----------------------------------------------------------------------===//
// kavra.load
//===----------------------------------------------------------------------===//

TEST_F(InsertionOpsTest, LoadBuildersAndFlag) {
  RankedTensorType csr = sparse({8, 8}, kCSR);
  Value t = valueOf(csr);

  auto plain = LoadOp::create(builder, loc, t, false);
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain.getResult().getType(), csr);
  EXPECT_FALSE(plain.getHasInserts());
  EXPECT_FALSE(plain.getHasInsertsAttr());
  // As with push_back, a cleared flag leaves no dictionary at all.
  EXPECT_FALSE(plain->getPropertiesAsAttribute());
  EXPECT_TRUE(succeeded(verify(plain)));

  auto flagged = LoadOp::create(builder, loc, t, true);
  EXPECT_TRUE(flagged.getHasInserts());
  // The text around the keyword fixes its place between the operand and the type.
  EXPECT_NE(print(flagged).find(" hasInserts : tensor"), std::string::npos)
      << print(flagged);
  auto dict = llvm::dyn_cast_or_null<DictionaryAttr>(
      flagged->getPropertiesAsAttribute());
  ASSERT_TRUE(dict);
  // The flag is stored under its own name as a unit attribute, with no boolean value.
  EXPECT_EQ(dict.get("hasInserts"), builder.getUnitAttr());

  // Clearing the flag removes the keyword and empties the properties.
  flagged.setHasInserts(false);
  EXPECT_FALSE(flagged.getHasInsertsAttr());
  EXPECT_FALSE(flagged->getPropertiesAsAttribute());
  EXPECT_EQ(print(flagged).find("hasInserts"), std::string::npos);
  flagged.setHasInserts(true);
  EXPECT_EQ(flagged.getHasInsertsAttr(), builder.getUnitAttr());

  // The flag as an attribute, and explicit result types.
  EXPECT_TRUE(
      LoadOp::create(builder, loc, t, builder.getUnitAttr()).getHasInserts());
  EXPECT_FALSE(LoadOp::create(builder, loc, t, UnitAttr()).getHasInserts());
  auto typed = LoadOp::create(builder, loc, csr, t, true);
  EXPECT_TRUE(succeeded(verify(typed)));
  auto ranged = LoadOp::create(builder, loc, TypeRange{csr}, t, UnitAttr());
  EXPECT_EQ(ranged.getResult().getType(), csr);

  NamedAttribute flag(builder.getStringAttr("hasInserts"),
                      builder.getUnitAttr());
  // Has to do two things the typed overloads do not: find the result type from the operand range
  // and turn the named attribute into a property.
  auto generic = LoadOp::create(builder, loc, ValueRange{t},
                                ArrayRef<NamedAttribute>{flag});
  EXPECT_TRUE(generic.getHasInserts());
  EXPECT_EQ(generic.getResult().getType(), csr);
  // A default-constructed struct holds a null flag, which reads as false.
  LoadOp::Properties props;
  auto fromProps = LoadOp::create(builder, loc, ValueRange{t}, props);
  EXPECT_FALSE(fromProps.getHasInserts());

  ImplicitLocOpBuilder implicit(loc, builder);
  EXPECT_EQ(LoadOp::create(implicit, t, true)->getLoc(), loc);
}

TEST_F(InsertionOpsTest, LoadChecks) {
  RankedTensorType csr = sparse({8, 8}, kCSR);
  Value t = valueOf(csr);
  // Another result type passes the generated checks; the same-type trait
  // refuses it.
  auto other = LoadOp::create(builder, loc, sparse({4, 8}, kCSR), t, false);
  // The sizes 4 and 8 of the first dimension are the only difference between operand and result.
  EXPECT_EQ(verifyMessages(other), "'kavra.load' op requires the same type "
                                   "for all operands and results\n");

  // A property dictionary with the flag bound to an integer.
  std::string messages;
  // verifyMessages cannot be used here, because the error comes from converting a dictionary and
  // no operation exists yet.
  ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
    messages += diag.str();
    messages += "\n";
  });
  LoadOp::Properties props;
  auto wrong = builder.getDictionaryAttr(
      {builder.getNamedAttr("hasInserts", builder.getI64IntegerAttr(1))});
  // The callback is needed only on failure. The diagnostic it returns is reported once it is
  // destroyed, which happens before the text is compared.
  EXPECT_TRUE(failed(LoadOp::setPropertiesFromAttr(
      props, wrong, [&] { return emitError(loc); })));
  EXPECT_EQ(messages,
            "Invalid attribute `hasInserts` in property conversion: 1 : i64\n");
  // A refused attribute must leave the struct as it was, here with the flag unset.
  EXPECT_FALSE(props.hasInserts);

  // The adaptor has nothing to check.
  props.hasInserts = builder.getUnitAttr();
  // The adaptor gives named access to operands and properties without an operation. The dictionary
  // can be null because the flag comes from `props`.
  LoadOpAdaptor adaptor(ValueRange{t}, nullptr, props);
  EXPECT_TRUE(succeeded(adaptor.verify(loc)));
  EXPECT_TRUE(adaptor.getHasInserts());
}

using InsertionOpsDeathTest = InsertionOpsTest;

// GoogleTest runs suites whose names end in DeathTest ahead of the others. Each dying statement
// executes in a child process, so a half-built operation never reaches this process's module. The
// expected messages are regular expressions, hence the escaped parentheses.
TEST_F(InsertionOpsDeathTest, LoadGenericBuilderStops) {
  // Without operands there is no tensor to take the result type from.
  EXPECT_DEATH(
      LoadOp::create(builder, loc, ValueRange{}, ArrayRef<NamedAttribute>{}),
      "Failed to infer result type\\(s\\).");
  Value t = valueOf(sparse({8, 8}, kCSR));
  NamedAttribute wrong(builder.getStringAttr("hasInserts"),
                       builder.getI64IntegerAttr(1));
  // The operand would allow inference, so the integer in place of a unit attribute is the only
  // reason to stop. The next call repeats this with an explicit result type, which goes through
  // another overload.
  EXPECT_DEATH(LoadOp::create(builder, loc, ValueRange{t}, {wrong}),
               "Property conversion failed.");
  EXPECT_DEATH(LoadOp::create(builder, loc, TypeRange{t.getType()},
                              ValueRange{t}, {wrong}),
               "Property conversion failed.");
}

TEST_F(InsertionOpsDeathTest, PushBackGenericBuilderStops) {
  Value sz = valueOf(builder.getIndexType());
  Value buf = valueOf(buffer(builder.getF64Type()));
  Value val = valueOf(builder.getF64Type());
  // Even a true boolean is refused: the property accepts a unit attribute and nothing else.
  NamedAttribute wrong(builder.getStringAttr("inbounds"),
                       builder.getBoolAttr(true));
  EXPECT_DEATH(
      PushBackOp::create(builder, loc, ValueRange{sz, buf, val}, {wrong}),
      "Property conversion failed.");
  // The size alone leaves out the buffer whose type the first result needs.
  EXPECT_DEATH(PushBackOp::create(builder, loc, ValueRange{sz},
                                  ArrayRef<NamedAttribute>{}),
               "Failed to infer result type\\(s\\).");
}

TEST_F(InsertionOpsDeathTest, CompressGenericBuilderStops) {
  Value count = valueOf(builder.getIndexType());
  // Two operands do not reach position 4, where the tensor is expected.
  EXPECT_DEATH(CompressOp::create(builder, loc, ValueRange{count, count},
                                  ArrayRef<NamedAttribute>{}),
               "Failed to infer result type\\(s\\).");
}

} // namespace
