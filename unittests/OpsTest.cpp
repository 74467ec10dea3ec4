//===- OpsTest.cpp - Building kavra operations from C++ -------------------===//
//
// The builders and `create` functions of the operations, the property
// scaffolding that text cannot reach, and the sort-staging interface.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

#include "OpTestSupport.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Bufferization/IR/BufferizableOpInterface.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/ImplicitLocOpBuilder.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/PatternMatch.h"
#include "mlir/IR/Verifier.h"
#include "gtest/gtest.h"

using namespace mlir;
using namespace mlir::kavra;
using namespace kavra_test;

namespace {

// Builds kavra operations through their C++ `create` functions and compares the resulting types,
// properties, folds, printed text and diagnostics with exact expectations. The context, module and
// insertion point come from the shared fixture, so what a test creates is appended to one module
// body, and neighbours there can be checked with `getNextNode`. Operands come from `valueOf`,
// which makes unregistered operations, so a test has to allow unregistered dialects before its
// first call to it. `verifyMessages` turns verifier errors into text, and the sort-staging tests
// rewrite the module through `stageWithSort` and then walk what is left. The death tests run on
// the same fixture under a second name.
class OpsTest : public OpTest {
protected:
  OpsTest() : OpTest(MLIRContext::Threading::DISABLED) {
    // `NeedsExtraSort` builds an `arith.constant`, and MLIR stops when a registered operation is
    // built while its dialect is not loaded.
    context.getOrLoadDialect<arith::ArithDialect>();
  }

  // Hides the base helper of the same name and fixes the element type to f32, which the expected
  // messages below spell out. The hidden overload can be reached only by the qualified call, so a
  // test that wants another element type goes to `RankedTensorType::get` directly.
  RankedTensorType tensor(ArrayRef<int64_t> shape, Attribute enc = {}) {
    return OpTest::tensor(shape, enc, builder.getF32Type());
  }
};

TEST_F(OpsTest, BufferizationPromise) {
  // Only the promise is recorded; the models come from another library.
  auto *dialect = context.getLoadedDialect<KavraDialect>();
  using Bufferizable = bufferization::BufferizableOpInterface;
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument in two.
  EXPECT_TRUE((dialect->hasPromisedInterface<ConvertOp, Bufferizable>()));
  // The negative checks matter as much as the positive one: MLIR aborts when an interface is
  // queried that was promised but has no implementation attached, so a promise made for too many
  // operations would turn a plain "no" into a crash.
  EXPECT_FALSE(
      (dialect->hasPromisedInterface<ReinterpretMapOp, Bufferizable>()));
  EXPECT_FALSE((dialect->hasPromisedInterface<ReorderCOOOp, Bufferizable>()));
  EXPECT_FALSE(
      (dialect->hasPromisedInterface<GetStorageSpecifierOp, Bufferizable>()));
}

TEST_F(OpsTest, StorageSpecifierOpsFromCreate) {
  // `valueOf` creates `test.value`, whose dialect is not registered; MLIR refuses to create such
  // an operation unless the context allows it.
  context.allowUnregisteredDialects();
  auto specTp = StorageSpecifierType::get(encoding(kCOO));
  Value spec = valueOf(specTp);
  Value idx = valueOf(builder.getIndexType());

  auto init = StorageSpecifierInitOp::create(builder, loc, specTp);
  ASSERT_TRUE(init);
  EXPECT_EQ(init->getNumOperands(), 0u);
  auto initFrom = StorageSpecifierInitOp::create(builder, loc, specTp, spec);
  ASSERT_TRUE(initFrom);
  EXPECT_EQ(initFrom.getSource(), spec);
  // A null `Value` for the optional source counts as an absent operand, so the operation ends up
  // with zero operands and not with one null operand.
  auto initNull = StorageSpecifierInitOp::create(builder, loc, specTp, Value());
  EXPECT_EQ(initNull->getNumOperands(), 0u);

  // The inferring builders give `index` and the specifier's type.
  auto get = GetStorageSpecifierOp::create(
      builder, loc, spec, StorageSpecifierKind::LvlSz, builder.getIndexAttr(1));
  ASSERT_TRUE(get);
  EXPECT_TRUE(get.getType().isIndex());
  EXPECT_EQ(get.getSpecifierKind(), StorageSpecifierKind::LvlSz);
  EXPECT_EQ(get.getLevel(), std::optional<uint64_t>(1));

  auto getNoLvl = GetStorageSpecifierOp::create(
      builder, loc, spec,
      StorageSpecifierKindAttr::get(&context, StorageSpecifierKind::ValMemSz),
      IntegerAttr());
  // A null level attribute means "no level", and both accessors have to agree on it: the optional
  // is empty and the attribute is null.
  EXPECT_FALSE(getNoLvl.getLevel().has_value());
  EXPECT_FALSE(getNoLvl.getLevelAttr());

  auto set = SetStorageSpecifierOp::create(builder, loc, spec,
                                           StorageSpecifierKind::CrdMemSz,
                                           builder.getIndexAttr(0), idx);
  ASSERT_TRUE(set);
  EXPECT_EQ(set.getType(), specTp);
  EXPECT_EQ(set.getValue(), idx);

  // The setters store index integers and the uniqued kind; an empty level
  // clears the slot.
  set.setLevel(std::optional<uint64_t>(1));
  // The setter takes a plain integer, so the attribute's type is chosen inside it. It has to be
  // `index`: an i64 level fails the level constraint, as `AdaptorVerify` shows.
  EXPECT_EQ(set.getLevelAttr().getType(), builder.getIndexType());
  set.setSpecifierKind(StorageSpecifierKind::LvlSz);
  // Attributes are uniqued per context, so equality here is identity with the attribute built
  // afresh.
  EXPECT_EQ(
      set.getSpecifierKindAttr(),
      StorageSpecifierKindAttr::get(&context, StorageSpecifierKind::LvlSz));
  set.setLevel(std::nullopt);
  EXPECT_FALSE(set.getLevelAttr());
  // Puts back the level that was just cleared. The update was created as `CrdMemSz` at level 0;
  // after the setters it writes `LvlSz` at level 1, which is the pair the next read asks for.
  set.setLevel(std::optional<uint64_t>(1));

  // The fold of a read through the update.
  auto read = GetStorageSpecifierOp::create(builder, loc, set.getResult(),
                                            StorageSpecifierKind::LvlSz,
                                            builder.getIndexAttr(1));
  SmallVector<OpFoldResult> folded;
  ASSERT_TRUE(succeeded(read->fold(folded)));
  ASSERT_EQ(folded.size(), 1u);
  // The fold gives back the stored operand itself, not an attribute; for an attribute the cast
  // would yield null and the comparison would fail.
  EXPECT_EQ(llvm::dyn_cast_if_present<Value>(folded[0]), idx);

  // A level on one side only is no match.
  auto readNoLvl =
      GetStorageSpecifierOp::create(builder, loc, set.getResult(),
                                    StorageSpecifierKind::LvlSz, IntegerAttr());
  // The vector still holds `idx` from the fold that succeeded.
  folded.clear();
  EXPECT_TRUE(failed(readNoLvl->fold(folded)));

  // The generic builders with named attributes convert them to properties.
  NamedAttribute kind(
      builder.getStringAttr("specifierKind"),
      StorageSpecifierKindAttr::get(&context, StorageSpecifierKind::ValMemSz));
  auto generic =
      GetStorageSpecifierOp::create(builder, loc, ValueRange{spec}, {kind});
  ASSERT_TRUE(generic);
  EXPECT_EQ(generic.getSpecifierKind(), StorageSpecifierKind::ValMemSz);
  // An empty discardable dictionary shows that `specifierKind` moved into the property and was not
  // also kept as a loose attribute under the same name.
  EXPECT_TRUE(generic->getDiscardableAttrDictionary().empty());

  GetStorageSpecifierOp::Properties props;
  // Filling the struct directly skips the conversion from named attributes. The trailing empty
  // braces in the call below are the discardable attributes.
  props.specifierKind =
      StorageSpecifierKindAttr::get(&context, StorageSpecifierKind::PosMemSz);
  props.level = builder.getIndexAttr(0);
  auto fromProps = GetStorageSpecifierOp::create(
      builder, loc, TypeRange{builder.getIndexType()}, ValueRange{spec}, props,
      {});
  EXPECT_EQ(fromProps.getSpecifierKind(), StorageSpecifierKind::PosMemSz);

  // A kind outside the enumeration has no keyword: the verifier refuses it,
  // and the format, printing it unverified, falls back to the full
  // attribute.
  auto outside = GetStorageSpecifierOp::create(
      builder, loc, spec, static_cast<StorageSpecifierKind>(7),
      builder.getIndexAttr(0));
  std::string printed;
  llvm::raw_string_ostream os(printed);
  EXPECT_EQ(verifyMessages(outside),
            "'kavra.storage_specifier.get' op attribute 'specifierKind' failed "
            "to satisfy constraint: sparse tensor storage specifier kind\n");
  // Without `assumeVerified` the printer would verify the operation first and fall back to the
  // generic form when that fails, so the custom format would not be exercised.
  outside->print(os, OpPrintingFlags().assumeVerified());
  EXPECT_NE(printed.find("kavra.storage_specifier.get %"), std::string::npos);
  // The blank before `>` is where the keyword would stand: value 7 has none, so the name comes out
  // empty, while the level still prints as usual.
  EXPECT_NE(printed.find(" #kavra<kind > at 0 :"), std::string::npos)
      << printed;

  ImplicitLocOpBuilder implicit(loc, builder);
  // This builder carries the location itself, so the overload takes none; the check that follows
  // makes sure the location reaches the operation.
  auto implicitSet = SetStorageSpecifierOp::create(
      implicit, spec, StorageSpecifierKind::ValMemSz, IntegerAttr(), idx);
  EXPECT_EQ(implicitSet->getLoc(), loc);
}

TEST_F(OpsTest, ConvertAndReinterpretFromCreate) {
  context.allowUnregisteredDialects();
  auto csr = encoding(kCSR);
  auto csc = encoding(kCSC);
  Value dense = valueOf(tensor({4, 8}));

  auto convert = ConvertOp::create(builder, loc, tensor({4, 8}, csr), dense);
  ASSERT_TRUE(convert);
  // Types are uniqued too, so building the expected type a second time gives the same object and
  // `==` compares it exactly, encoding included.
  EXPECT_EQ(convert.getDest().getType(), tensor({4, 8}, csr));
  EXPECT_TRUE(succeeded(verify(convert)));

  // From an encoding: the level shape of the source read back through the
  // target's map.
  auto view = ReinterpretMapOp::create(builder, loc, csc, convert.getDest());
  ASSERT_TRUE(view);
  // Worked through: under CSR the 4x8 source has level sizes (4, 8). CSC puts j on level 0 and i
  // on level 1, so j = 4 and i = 8, and the shape in dimension order (i, j) is 8x4.
  EXPECT_EQ(view.getDest().getType(), tensor({8, 4}, csc));
  EXPECT_TRUE(succeeded(verify(view)));

  // A dynamic level size stays dynamic.
  Value dyn = valueOf(tensor({ShapedType::kDynamic, 8}, csr));
  auto dynView = ReinterpretMapOp::create(builder, loc, csc, dyn);
  // The source levels are (?, 8). Read through CSC, j is dynamic and i is 8, so the unknown size
  // moves from the first dimension to the second.
  EXPECT_EQ(dynView.getDest().getType(),
            tensor({8, ShapedType::kDynamic}, csc));

  // A blocked 2-D tensor seen as the 4-D tensor of its levels, and back.
  auto bsr =
      encoding("#kavra.encoding<{ map = (i, j) -> (i floordiv 2 : dense, "
               "j floordiv 3 : compressed, i mod 2 : dense, "
               "j mod 3 : dense) }>");
  auto dsdd = encoding("#kavra.encoding<{ map = (i, j, k, l) -> (i : dense, "
                       "j : compressed, k : dense, l : dense) }>");
  Value blocked = valueOf(tensor({6, 12}, bsr));
  auto unblocked = ReinterpretMapOp::create(builder, loc, dsdd, blocked);
  // Blocks of 2x3 split 6x12 into four levels: 6 / 2 = 3, 12 / 3 = 4, then the block sizes 2 and
  // 3, hence 3x4x2x3.
  EXPECT_EQ(unblocked.getDest().getType(), tensor({3, 4, 2, 3}, dsdd));
  EXPECT_TRUE(succeeded(verify(unblocked)));
  auto reblocked =
      ReinterpretMapOp::create(builder, loc, bsr, unblocked.getDest());
  // The way back multiplies each block count by its block size: 3 * 2 = 6 and 4 * 3 = 12.
  EXPECT_EQ(reblocked.getDest().getType(), tensor({6, 12}, bsr));
  EXPECT_TRUE(succeeded(verify(reblocked)));

  // A target encoding with another level rank is built anyway, into a
  // result type whose encoding does not fit its shape; the result's type
  // constraint refuses it before the verifier compares level ranks.
  auto unfit = ReinterpretMapOp::create(builder, loc, csr, blocked);
  // The encoding was written with i and j, but its printed map names the dimensions d0 and d1, so
  // the expected text has to use those.
  EXPECT_EQ(verifyMessages(unfit),
            "'kavra.reinterpret_map' op result #0 must be sparse tensor of "
            "any non-token type values, but got 'tensor<3x4x2x3xf32, "
            "#kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : "
            "compressed) }>>'\n");

  ImplicitLocOpBuilder implicit(loc, builder);
  auto implicitView = ReinterpretMapOp::create(implicit, csr, view.getDest());
  // `view` is 8x4 in CSC with level sizes (4, 8); CSR maps levels to dimensions in order, which
  // restores the 4x8 shape that the chain began with.
  EXPECT_EQ(implicitView.getDest().getType(), tensor({4, 8}, csr));

  auto generic =
      ConvertOp::create(builder, loc, TypeRange{tensor({4, 8})},
                        ValueRange{dense}, ArrayRef<NamedAttribute>{});
  EXPECT_TRUE(generic);
}

TEST_F(OpsTest, ReorderFromCreate) {
  context.allowUnregisteredDialects();
  auto coo = encoding(kCOO);
  Value t = valueOf(tensor({8, 8}, coo));
  auto reorder = ReorderCOOOp::create(builder, loc, tensor({8, 8}, coo), t,
                                      KavraSortKind::QuickSort);
  ASSERT_TRUE(reorder);
  EXPECT_EQ(reorder.getAlgorithm(), KavraSortKind::QuickSort);
  reorder.setAlgorithm(KavraSortKind::HeapSort);
  // The setter takes the enum value, and the slot must then hold the uniqued attribute for it.
  EXPECT_EQ(reorder.getAlgorithmAttr(),
            KavraSortKindAttr::get(&context, KavraSortKind::HeapSort));
  EXPECT_TRUE(succeeded(verify(reorder)));
}

TEST_F(OpsTest, CreateGivesNullForAnotherClass) {
  // Without the dialect in the context the name is not registered and the
  // framework creates an unregistered operation, not a ConvertOp.
  MLIRContext bare;
  bare.allowUnregisteredDialects();
  OpBuilder b(&bare);
  // Declared after `bare`, so the module is destroyed first, while the context that owns its types
  // and locations is still alive.
  OwningOpRef<ModuleOp> m = ModuleOp::create(b.getUnknownLoc());
  b.setInsertionPointToEnd(m->getBody());
  OperationState state(b.getUnknownLoc(), "test.value");
  auto tp = RankedTensorType::get({4}, b.getF32Type());
  state.addTypes(tp);
  Value v = b.create(state)->getResult(0);
  // The unregistered operation does get created and inserted; only the cast of the result to
  // `ConvertOp` comes out null. It stays in `m`, which frees it.
  EXPECT_FALSE(ConvertOp::create(b, b.getUnknownLoc(), tp, v));
  // The generic builder with attributes has no property conversion to run
  // for an unregistered name; it keeps the attributes and gives null too.
  NamedAttribute attr(b.getStringAttr("specifierKind"), b.getUnitAttr());
  // The unit attribute is of the wrong class for this slot on purpose. With a registered name the
  // same input ends the process, as `GenericBuilderStopsOnPropertyConversion` expects, so a null
  // result here shows that no conversion was attempted.
  EXPECT_FALSE(GetStorageSpecifierOp::create(b, b.getUnknownLoc(),
                                             TypeRange{b.getIndexType()},
                                             ValueRange{v}, {attr}));
}

TEST_F(OpsTest, PropertyDictionaries) {
  OperationName getName(GetStorageSpecifierOp::getOperationName(), &context);
  OperationName convertName(ConvertOp::getOperationName(), &context);

  std::string messages;
  // Collects each diagnostic as one line, so that comparing the whole string checks the wording,
  // the number and the order of the errors. The string is cleared between steps, because each
  // comparison expects just the errors of its own step.
  ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
    messages += diag.str();
    messages += "\n";
  });
  // The property functions take a callback that starts a diagnostic, not a location. The
  // diagnostic is reported when the returned object is destroyed, so its text is in `messages` by
  // the time the call has returned.
  auto emitter = [&]() { return emitError(loc); };

  // Not a dictionary, for operations with and without properties.
  GetStorageSpecifierOp::Properties props;
  EXPECT_TRUE(failed(GetStorageSpecifierOp::setPropertiesFromAttr(
      props, builder.getArrayAttr({}), emitter)));
  ConvertOp::Properties none;
  EXPECT_TRUE(failed(ConvertOp::setPropertiesFromAttr(
      none, builder.getArrayAttr({}), emitter)));
  EXPECT_EQ(messages, "expected DictionaryAttr to set properties\n"
                      "expected DictionaryAttr to set properties\n");
  messages.clear();

  // A slot of the wrong class.
  auto wrong = builder.getDictionaryAttr(
      {builder.getNamedAttr("level", builder.getUnitAttr())});
  EXPECT_TRUE(failed(
      GetStorageSpecifierOp::setPropertiesFromAttr(props, wrong, emitter)));
  EXPECT_EQ(messages,
            "Invalid attribute `level` in property conversion: unit\n");
  messages.clear();

  // No present property: a null dictionary; otherwise the slots by name.
  GetStorageSpecifierOp::Properties empty;
  EXPECT_FALSE(GetStorageSpecifierOp::getPropertiesAsAttr(&context, empty));
  EXPECT_FALSE(ConvertOp::getPropertiesAsAttr(&context, none));
  empty.level = builder.getIndexAttr(2);
  auto dict = llvm::dyn_cast_or_null<DictionaryAttr>(
      GetStorageSpecifierOp::getPropertiesAsAttr(&context, empty));
  ASSERT_TRUE(dict);
  // The slot that is not set is left out of the dictionary and not stored as a null entry.
  EXPECT_EQ(dict.size(), 1u);
  EXPECT_EQ(dict.get("level"), builder.getIndexAttr(2));

  // Name-based access stores only attributes of the slot's class.
  GetStorageSpecifierOp::setInherentAttr(empty, "specifierKind",
                                         builder.getUnitAttr());
  // A unit attribute is not a specifier kind, so the slot reads null after the call instead of
  // holding an attribute of the wrong class.
  EXPECT_FALSE(empty.specifierKind);
  // Two kinds of absence are kept apart: a known name with an unset slot gives a present optional
  // that holds a null attribute, while an unknown name gives an empty optional.
  EXPECT_TRUE(
      GetStorageSpecifierOp::getInherentAttr(&context, empty, "specifierKind")
          .has_value());
  EXPECT_FALSE(
      GetStorageSpecifierOp::getInherentAttr(&context, empty, "other"));
  // Unlike the conversion from a dictionary, access by name drops a wrong attribute without
  // reporting an error.
  EXPECT_TRUE(messages.empty()) << messages;
}

TEST_F(OpsTest, AdaptorVerify) {
  std::string messages;
  ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
    messages += diag.str();
    messages += "\n";
  });
  // Required properties first, then the integer constraints.
  GetStorageSpecifierOp::Properties props;
  // An i64 level is wrong as well, so the first adaptor has two faults: no kind and a level of the
  // wrong type.
  props.level = builder.getI64IntegerAttr(0);
  GetStorageSpecifierOpAdaptor missing(ValueRange{}, nullptr, props);
  // Verification stops at the missing kind, which is why the text expected at the end has one line
  // for this adaptor and the level error appears only for the second. Operands are not checked
  // here: the empty operand range does not keep the third adaptor from passing.
  EXPECT_TRUE(failed(missing.verify(loc)));
  props.specifierKind =
      StorageSpecifierKindAttr::get(&context, StorageSpecifierKind::LvlSz);
  GetStorageSpecifierOpAdaptor wrongLevel(ValueRange{}, nullptr, props);
  EXPECT_TRUE(failed(wrongLevel.verify(loc)));
  props.level = builder.getIndexAttr(0);
  GetStorageSpecifierOpAdaptor valid(ValueRange{}, nullptr, props);
  EXPECT_TRUE(succeeded(valid.verify(loc)));
  EXPECT_EQ(messages, "'kavra.storage_specifier.get' op requires attribute "
                      "'specifierKind'\n"
                      "'kavra.storage_specifier.get' op attribute 'level' "
                      "failed to satisfy constraint: level attribute\n");
}

TEST_F(OpsTest, InvalidOperationsFromCreateVerify) {
  context.allowUnregisteredDialects();
  Value dense = valueOf(tensor({10, 20}));
  auto convert = ConvertOp::create(builder, loc, tensor({10, 30}), dense);
  // The dimensions are counted from zero: dimension 0 agrees (10 and 10), dimension 1 does not (20
  // against 30).
  EXPECT_EQ(verifyMessages(convert),
            "unexpected conversion mismatch in dimension 1\n");

  auto specTp = StorageSpecifierType::get(encoding(kCOO));
  auto otherTp = StorageSpecifierType::get(encoding(kCSR));
  Value spec = valueOf(specTp);
  Value idx = valueOf(builder.getIndexType());
  // Naming the result type selects a builder that does not infer it. The inferring one would copy
  // the type of `spec`, and the mismatch could not arise.
  auto set = SetStorageSpecifierOp::create(builder, loc, otherTp, spec,
                                           StorageSpecifierKind::ValMemSz,
                                           IntegerAttr(), idx);
  EXPECT_EQ(verifyMessages(set), "'kavra.storage_specifier.set' op failed to "
                                 "verify that all of {result, specifier} "
                                 "have same type\n");
}

// `RankedTensorType::get` does not run the encoding's tensor check, and the
// bytecode reader builds types through it. The type constraints refuse such a
// type with their own message before any verifier indexes its levels.
TEST_F(OpsTest, UncheckedEncodingThatDoesNotFitFailsConstraints) {
  context.allowUnregisteredDialects();
  struct Case {
    const char *encoding;
    // A view that does not own its elements; the arrays it points to must outlive the tables,
    // which is why the shapes are named locals below.
    ArrayRef<int64_t> shape;
    Type elementType;
  };
  Type f32 = builder.getF32Type();
  Type f64 = builder.getF64Type();
  Type i32 = builder.getI32Type();
  const char *oneLevel = "#kavra.encoding<{ map = (i) -> (i : compressed) }>";
  // The encodings with explicit or implicit values are paired with the element type so that one
  // change decides the outcome: this one is unfit with f32 and fits with i32, and the explicit f32
  // value is unfit with f64 and fits with f32.
  const char *implicitI32 = "#kavra.encoding<{ map = (i, j) -> (i : dense, "
                            "j : compressed), implicitVal = 0 : i32 }>";
  const char *explicitF32 = "#kavra.encoding<{ map = (i, j) -> (i : dense, "
                            "j : compressed), explicitVal = 1.0 : f32 }>";
  const char *implicitOne = "#kavra.encoding<{ map = (i, j) -> (i : dense, "
                            "j : compressed), implicitVal = 1.0 : f32 }>";
  const char *implicitZero = "#kavra.encoding<{ map = (i, j) -> (i : dense, "
                             "j : compressed), implicitVal = 0.0 : f32 }>";
  const int64_t s8[] = {8}, s8x8[] = {8, 8}, s8x8x8[] = {8, 8, 8};
  const Case unfit[] = {
      {oneLevel, s8x8, f32},    // more dimensions than the encoding
      {kCSR, s8, f32},          // fewer dimensions than the encoding
      {kCSR, s8x8x8, f32},      // more dimensions than the encoding
      {kCSR, {}, f32},          // a scalar
      {implicitI32, s8x8, f32}, // implicit value of another type
      {explicitF32, s8x8, f64}, // explicit value of another type
      {implicitOne, s8x8, f32}, // implicit value not zero
  };
  const Case fit[] = {
      {oneLevel, s8, f32},       {kCSR, s8x8, f32},
      {implicitI32, s8x8, i32},  {explicitF32, s8x8, f32},
      {implicitZero, s8x8, f32},
  };

  auto typeOf = [&](const Case &c) {
    return RankedTensorType::get(c.shape, c.elementType, encoding(c.encoding));
  };
  // Builds the verifier's full line, newline included, since `verifyMessages` ends each diagnostic
  // with one. The wording differs by operation: a conversion asks for a ranked tensor, a
  // reinterpretation for a sparse one.
  auto mustBe = [](StringRef op, StringRef which, StringRef text, Type type) {
    std::string expected;
    llvm::raw_string_ostream os(expected);
    os << "'" << op << "' op " << which << " must be " << text
       << " of any non-token type values, but got '" << type << "'\n";
    return expected;
  };

  for (const Case &c : unfit) {
    RankedTensorType bad = typeOf(c);
    SCOPED_TRACE(c.encoding);
    EXPECT_FALSE(isValidSparseTensorType(bad));
    EXPECT_FALSE(hasFittingEncoding(bad));
    Value badValue = valueOf(bad);
    Value dense = valueOf(RankedTensorType::get(c.shape, c.elementType));
    // Unfit source, then unfit result, of a conversion.
    auto from =
        ConvertOp::create(builder, loc, TypeRange{dense.getType()},
                          ValueRange{badValue}, ArrayRef<NamedAttribute>{});
    // The whole text is compared, so this also shows that the operand constraint ends
    // verification: no second message from the conversion's own shape check may follow.
    EXPECT_EQ(verifyMessages(from),
              mustBe("kavra.convert", "operand #0", "ranked tensor", bad));
    auto to = ConvertOp::create(builder, loc, bad, dense);
    EXPECT_EQ(verifyMessages(to),
              mustBe("kavra.convert", "result #0", "ranked tensor", bad));
    auto view = ReinterpretMapOp::create(builder, loc, TypeRange{bad},
                                         ValueRange{badValue},
                                         ArrayRef<NamedAttribute>{});
    // Source and result are both unfit here, and the operand is the one reported.
    EXPECT_EQ(verifyMessages(view), mustBe("kavra.reinterpret_map",
                                           "operand #0", "sparse tensor", bad));
    // Erasing an operation requires that its results have no uses, which holds for these three.
    // They go because they are invalid; the values they used stay in the module.
    from->erase();
    to->erase();
    view->erase();
  }

  for (const Case &c : fit) {
    RankedTensorType good = typeOf(c);
    SCOPED_TRACE(c.encoding);
    EXPECT_TRUE(isValidSparseTensorType(good));
    EXPECT_TRUE(hasFittingEncoding(good));
    Value dense = valueOf(RankedTensorType::get(c.shape, c.elementType));
    auto to = ConvertOp::create(builder, loc, good, dense);
    EXPECT_EQ(verifyMessages(to), "");
    auto view = ReinterpretMapOp::create(builder, loc, TypeRange{good},
                                         ValueRange{to.getDest()},
                                         ArrayRef<NamedAttribute>{});
    // Source and result share one type, so their level shapes agree and the encoding is the only
    // thing that could be refused.
    EXPECT_EQ(verifyMessages(view), "");
  }

  // Tensors without a kavra encoding pass the ranked-tensor constraints as
  // before; only the sparse-tensor constraints need a kavra encoding.
  Type plain = tensor({8, 8});
  Type foreign =
      RankedTensorType::get({8}, f32, builder.getStringAttr("other"));
  // The two predicates part ways here: a type without a kavra encoding has nothing that could fail
  // to fit, yet it is not a sparse tensor. For the unfit cases above both were false.
  for (Type type : {plain, foreign}) {
    EXPECT_TRUE(hasFittingEncoding(type));
    EXPECT_FALSE(isValidSparseTensorType(type));
  }
  EXPECT_TRUE(hasFittingEncoding(f32));
  EXPECT_FALSE(isValidSparseTensorType(f32));
  auto foreignConvert =
      ConvertOp::create(builder, loc, foreign, valueOf(tensor({8})));
  EXPECT_EQ(verifyMessages(foreignConvert), "");
}

using OpsDeathTest = OpsTest;

TEST_F(OpsDeathTest, GenericBuilderStopsOnPropertyConversion) {
  context.allowUnregisteredDialects();
  Value coo = valueOf(tensor({8, 8}, encoding(kCOO)));
  // The slot wants a sort-kind attribute; a bare i32 integer is refused whatever its value.
  NamedAttribute notAnAlgorithm(builder.getStringAttr("algorithm"),
                                builder.getI32IntegerAttr(1));
  // The statement runs in a child process, so the parent's module gains no operation from it and
  // the test can go on to the next case.
  EXPECT_DEATH(ReorderCOOOp::create(builder, loc,
                                    TypeRange{tensor({8, 8}, encoding(kCOO))},
                                    ValueRange{coo}, {notAnAlgorithm}),
               "Property conversion failed.");
  Value spec = valueOf(StorageSpecifierType::get(encoding(kCOO)));
  NamedAttribute wrong(builder.getStringAttr("specifierKind"),
                       builder.getUnitAttr());
  EXPECT_DEATH(GetStorageSpecifierOp::create(builder, loc,
                                             TypeRange{builder.getIndexType()},
                                             ValueRange{spec}, {wrong}),
               "Property conversion failed.");
  // The overload that infers its result type must stop with the conversion message as well, not
  // with the inference message that the next test expects.
  EXPECT_DEATH(
      GetStorageSpecifierOp::create(builder, loc, ValueRange{spec}, {wrong}),
      "Property conversion failed.");
}

TEST_F(OpsDeathTest, InferringBuilderStopsWithoutOperand) {
  NamedAttribute kind(
      builder.getStringAttr("specifierKind"),
      StorageSpecifierKindAttr::get(&context, StorageSpecifierKind::ValMemSz));
  // The kind is valid, so the conversion passes and the stop comes from inference: the result type
  // is that of the specifier operand, and there is none. The message is matched as a regular
  // expression, hence the escaped parentheses.
  EXPECT_DEATH(
      SetStorageSpecifierOp::create(builder, loc, ValueRange{}, {kind}),
      "Failed to infer result type\\(s\\).");
}

//===----------------------------------------------------------------------===//
// Sort staging
//===----------------------------------------------------------------------===//

TEST_F(OpsTest, NeedsExtraSort) {
  context.allowUnregisteredDialects();
  auto csr = encoding(kCSR);
  auto csc = encoding(kCSC);
  auto unordered = encoding(kUnorderedCSR);
  auto allDense = encoding(kAllDense);
  Value dense = valueOf(tensor({4, 8}));
  Value fromCsr = valueOf(tensor({4, 8}, csr));

  // Each call adds a conversion to the module and only asks the question through the interface;
  // nothing is staged.
  auto needs = [&](Value src, RankedTensorType dst) {
    auto op = ConvertOp::create(builder, loc, dst, src);
    return llvm::cast<StageWithSortSparseOp>(op.getOperation())
        .needsExtraSort();
  };
  // These targets set no order that the source could break: a plain tensor and an all-dense one
  // store no compressed coordinates, and the unordered CSR accepts any order.
  EXPECT_FALSE(needs(fromCsr, tensor({4, 8})));
  EXPECT_FALSE(needs(fromCsr, tensor({4, 8}, allDense)));
  EXPECT_FALSE(needs(fromCsr, tensor({4, 8}, unordered)));
  // Without a sort the entries must already arrive in the target's level order. A dense source
  // goes row by row, which suits CSR, and CSC into CSC keeps its own order.
  EXPECT_FALSE(needs(dense, tensor({4, 8}, csr)));
  EXPECT_FALSE(needs(valueOf(tensor({4, 8}, csc)), tensor({4, 8}, csc)));
  // CSC orders by j first, while both the dense and the CSR source deliver entries by i first.
  EXPECT_TRUE(needs(dense, tensor({4, 8}, csc)));
  EXPECT_TRUE(needs(fromCsr, tensor({4, 8}, csc)));
  // An unordered source with the same map still needs the sort.
  EXPECT_TRUE(needs(valueOf(tensor({4, 8}, unordered)), tensor({4, 8}, csr)));

  // A sparse constant is sorted when it is materialised.
  auto constTp = tensor({4, 8});
  // One entry with two coordinates: the value 1.0 at (0, 1).
  auto indices = DenseIntElementsAttr::get(
      RankedTensorType::get({1, 2}, builder.getI64Type()), {0l, 1l});
  auto values = DenseFPElementsAttr::get(
      RankedTensorType::get({1}, builder.getF32Type()), {1.0f});
  auto sparse = SparseElementsAttr::get(constTp, indices, values);
  auto cst = arith::ConstantOp::create(builder, loc, sparse);
  // The same source type and target gave true for `dense` above, so the answer depends on the
  // operation that defines the source and not on the types alone.
  EXPECT_FALSE(needs(cst, tensor({4, 8}, csc)));
}

TEST_F(OpsTest, StageWithSortThroughConvert) {
  context.allowUnregisteredDialects();
  auto csr = encoding(kCSR);
  auto csc = encoding(kCSC);
  Value src = valueOf(tensor({4, 8}, csr));
  auto convert = ConvertOp::create(builder, loc, tensor({4, 8}, csc), src);
  // Placed after the conversion as a witness: its operand shows which value took over from the
  // original result.
  Operation *use = useOf(convert.getResult());

  PatternRewriter rewriter(&context);
  Value tmp;
  // On success the original conversion is replaced and removed, so `convert` must not be used
  // after this line. The checks start again from `src`, whose defining operation is left in place.
  ASSERT_TRUE(succeeded(stageWithSort(rewriter, convert, tmp)));

  // The clone, the reorder and the final conversion, in that order.
  Operation *cloneOp = src.getDefiningOp()->getNextNode();
  auto clone = llvm::dyn_cast<ConvertOp>(cloneOp);
  ASSERT_TRUE(clone);
  KavraType finalStt(tensor({4, 8}, csc));
  // `getCOOType(false)` is the unordered COO form of the target and `getCOOType(true)` the ordered
  // one; the reorder between them does the sorting that the direct conversion would have lacked.
  EXPECT_EQ(clone.getDest().getType(), finalStt.getCOOType(false));
  auto reorder = llvm::dyn_cast<ReorderCOOOp>(clone->getNextNode());
  ASSERT_TRUE(reorder);
  EXPECT_EQ(reorder.getAlgorithm(), KavraSortKind::HybridQuickSort);
  EXPECT_EQ(reorder.getResultCoo().getType(), finalStt.getCOOType(true));
  auto final = llvm::dyn_cast<ConvertOp>(reorder->getNextNode());
  ASSERT_TRUE(final);
  EXPECT_EQ(final.getSource(), reorder.getResultCoo());
  EXPECT_EQ(final.getDest().getType(), tensor({4, 8}, csc));
  EXPECT_EQ(use->getOperand(0), final.getDest());
  // The intermediate handed back is the sorted COO tensor, not the unordered one from the clone.
  EXPECT_EQ(tmp, reorder.getResultCoo());
  // The final conversion is followed directly by the use, which proves that the original
  // conversion no longer stands between them.
  EXPECT_EQ(final->getNextNode(), use);
  EXPECT_TRUE(succeeded(verify(*module)));
}

TEST_F(OpsTest, StageWithSortFailsWithoutNeed) {
  context.allowUnregisteredDialects();
  Value src = valueOf(tensor({4, 8}, encoding(kCSR)));
  auto convert = ConvertOp::create(builder, loc, tensor({4, 8}), src);
  PatternRewriter rewriter(&context);
  // Preset to a known value, so that the check after the failure can tell an untouched output from
  // one that was overwritten or cleared.
  Value tmp = src;
  EXPECT_TRUE(failed(stageWithSort(rewriter, convert, tmp)));
  EXPECT_EQ(tmp, src);
  // Together with the next check this shows an unchanged module: `convert` still directly follows
  // its source and is still last, so nothing was inserted and nothing erased. A pattern that
  // reports failure must leave the IR as it was.
  EXPECT_EQ(convert->getNextNode(), nullptr);
  EXPECT_EQ(src.getDefiningOp()->getNextNode(), convert.getOperation());
}

TEST_F(OpsTest, StageWithSortIntoOrderedCOO) {
  context.allowUnregisteredDialects();
  // The wanted type is its own ordered COO type (its map swaps the
  // dimensions, so a dense source needs the sort): no conversion follows.
  auto swapped = encoding("#kavra.encoding<{ map = (i, j) -> "
                          "(j : compressed(nonunique), i : singleton) }>");
  RankedTensorType target = tensor({4, 8}, swapped);
  // Guards the premise of the test: if the two types differed, a final conversion would follow the
  // reorder and the checks below would be about another case.
  ASSERT_EQ(KavraType(target).getCOOType(true), target);
  Value src = valueOf(tensor({4, 8}));
  auto convert = ConvertOp::create(builder, loc, target, src);
  Operation *use = useOf(convert.getResult());

  PatternRewriter rewriter(&context);
  Value tmp = src;
  ASSERT_TRUE(succeeded(stageWithSort(rewriter, convert, tmp)));
  // With no conversion after it, the reorder's result is the final value and not an intermediate,
  // so the output keeps its preset value even though the call succeeded.
  EXPECT_EQ(tmp, src);

  auto clone = llvm::dyn_cast<ConvertOp>(src.getDefiningOp()->getNextNode());
  ASSERT_TRUE(clone);
  EXPECT_EQ(clone.getDest().getType(), KavraType(target).getCOOType(false));
  auto reorder = llvm::dyn_cast<ReorderCOOOp>(clone->getNextNode());
  ASSERT_TRUE(reorder);
  EXPECT_EQ(reorder->getNextNode(), use);
  // The use now reads the reorder directly, where the three-step case reads the last conversion.
  EXPECT_EQ(use->getOperand(0), reorder.getResultCoo());
  EXPECT_TRUE(succeeded(verify(*module)));
}

} // namespace
