//===- InferenceInputsTest.cpp - Inference from what builders are given ---===//
//
// The result-type inference of the operations runs on verified operations
// during verification, but the inferring builders run it on whatever their
// callers pass: values of other kinds, element types that no buffer holds,
// properties of other widths. These tests pin what it does then: it fails
// (and the builder stops with its report) or reads the properties as the
// accessors do, and it never trips an assertion of the framework's headers.
// The same holds for the folds that `createOrFold` runs before anything
// verifies the operation, and for printing without verification.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "OpTestSupport.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "gtest/gtest.h"

#include <optional>
#include <string>

using namespace mlir;
using namespace mlir::kavra;
using namespace kavra_test;

namespace {

class InferenceInputsTest : public OpTest {
protected:
  InferenceInputsTest() : OpTest(MLIRContext::Threading::DISABLED) {
    context.allowUnregisteredDialects();
    csr = encoding(kCSR);
  }

  /// Collects the diagnostics reported while `fn` runs, one per line.
  template <typename Fn> std::string messagesOf(Fn fn) {
    std::string messages;
    ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
      messages += diag.str();
      messages += "\n";
    });
    fn();
    return messages;
  }

  KavraEncodingAttr csr;
};

using InferenceInputsDeathTest = InferenceInputsTest;

//===----------------------------------------------------------------------===//
// kavra.extract_value
//===----------------------------------------------------------------------===//

// The result is the element type of a ranked tensor, with or without an
// encoding (the verifier refuses a dense one); there is none to take from a
// value of another kind.
TEST_F(InferenceInputsTest, ExtractValueInfersFromRankedTensorsOnly) {
  Type f32 = builder.getF32Type();
  Value iterator = valueOf(IteratorType::get(&context, csr, 0, 2));
  struct Case {
    const char *name;
    Type type;
    Type inferred;
  };
  const Case cases[] = {
      {"sparse tensor", tensor({4, 8}, csr, f32), f32},
      {"dense tensor", tensor({4, 8}, {}, f32), f32},
      {"unranked tensor", UnrankedTensorType::get(f32), Type()},
      {"memref", MemRefType::get({4}, f32), Type()},
      {"scalar", f32, Type()},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SmallVector<Type> types;
    LogicalResult inferred = ExtractValOp::inferReturnTypes(
        &context, loc, ValueRange{valueOf(c.type), iterator}, {},
        OpaqueProperties(nullptr), {}, types);
    if (!c.inferred) {
      EXPECT_TRUE(failed(inferred));
      continue;
    }
    ASSERT_TRUE(succeeded(inferred));
    EXPECT_EQ(types, SmallVector<Type>{c.inferred});
  }
}

TEST_F(InferenceInputsDeathTest, ExtractValueBuildersStopOnANonTensor) {
  Value memref = valueOf(MemRefType::get({4}, builder.getF32Type()));
  Value iterator = valueOf(IteratorType::get(&context, csr, 0, 2));
  EXPECT_DEATH(ExtractValOp::create(builder, loc, memref, iterator),
               "Failed to infer result type");
  EXPECT_DEATH(ExtractValOp::create(builder, loc, ValueRange{memref, iterator},
                                    ArrayRef<NamedAttribute>{}),
               "Failed to infer result type\\(s\\).");
}

//===----------------------------------------------------------------------===//
// Storage buffer accessors
//===----------------------------------------------------------------------===//

// A sparse tensor may hold values of any type, a memref only some: no
// values buffer is inferred for the others. The level buffers do not depend
// on the element type.
TEST_F(InferenceInputsTest, ValuesNeedAnElementTypeThatMemrefsHold) {
  Type iterator = IteratorType::get(&context, csr, 0, 2);
  Type unregistered = OpaqueType::get(builder.getStringAttr("test"), "thing");
  Type f64 = builder.getF64Type();
  struct Case {
    const char *name;
    Type elementType;
    bool held;
  };
  const Case cases[] = {
      {"float", f64, true},
      {"complex", ComplexType::get(f64), true},
      {"vector", VectorType::get({4}, f64), true},
      {"iterator", iterator, false},
      {"unregistered", unregistered, false},
      {"tensor", RankedTensorType::get({2}, f64), false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Value t = valueOf(tensor({8, 8}, csr, c.elementType));
    SmallVector<Type> types;
    LogicalResult inferred = failure();
    std::string messages = messagesOf([&] {
      inferred =
          ToValuesOp::inferReturnTypes(&context, loc, ValueRange{t}, {},
                                       OpaqueProperties(nullptr), {}, types);
    });
    if (!c.held) {
      EXPECT_TRUE(failed(inferred));
      EXPECT_EQ(messages, "invalid memref element type\n");
      EXPECT_TRUE(types.empty());
    } else {
      ASSERT_TRUE(succeeded(inferred));
      EXPECT_EQ(messages, "");
      EXPECT_EQ(types, SmallVector<Type>{MemRefType::get({ShapedType::kDynamic},
                                                         c.elementType)});
    }

    // Positions and coordinates are typed by the widths alone.
    types.clear();
    ToCoordinatesOp::Properties props;
    props.level = builder.getIndexAttr(1);
    EXPECT_TRUE(succeeded(
        ToPositionsOp::inferReturnTypes(&context, loc, ValueRange{t}, {},
                                        OpaqueProperties(nullptr), {}, types)));
    EXPECT_TRUE(succeeded(ToCoordinatesOp::inferReturnTypes(
        &context, loc, ValueRange{t}, {}, &props, {}, types)));
    EXPECT_EQ(types,
              SmallVector<Type>(2, MemRefType::get({ShapedType::kDynamic},
                                                   builder.getIndexType())));
  }
}

TEST_F(InferenceInputsDeathTest, ValuesBuildersStopWithoutABufferType) {
  Value t =
      valueOf(tensor({8, 8}, csr, IteratorType::get(&context, csr, 0, 2)));
  EXPECT_DEATH(ToValuesOp::create(builder, loc, t),
               "Failed to infer result type");
  EXPECT_DEATH(ToValuesOp::create(builder, loc, ValueRange{t},
                                  ArrayRef<NamedAttribute>{}),
               "Failed to infer result type\\(s\\).");
}

//===----------------------------------------------------------------------===//
// kavra.extract_iteration_space
//===----------------------------------------------------------------------===//

// Levels of another integer type than `index` pass the property conversion
// and are refused by the invariant check only. Until then the inference
// reads them as the accessors do, from their low 64 bits, also when they
// are wider.
TEST_F(InferenceInputsTest, ExtractIterSpaceReadsWideLevelsAsTheAccessors) {
  Value t = valueOf(tensor({8, 8}, csr));
  Type i128 = builder.getIntegerType(128);
  APInt above64 = APInt(128, 1) << 100;
  auto lo = IntegerAttr::get(i128, above64 + 1);
  auto hi = IntegerAttr::get(i128, above64 + 2);

  ExtractIterSpaceOp::Properties props;
  props.loLvl = lo;
  props.hiLvl = hi;
  SmallVector<Type> types;
  ASSERT_TRUE(succeeded(ExtractIterSpaceOp::inferReturnTypes(
      &context, loc, ValueRange{t}, {}, &props, {}, types)));
  EXPECT_EQ(types, SmallVector<Type>{IterSpaceType::get(&context, csr, 1, 2)});

  auto op = ExtractIterSpaceOp::create(
      builder, loc, ValueRange{t},
      {builder.getNamedAttr("loLvl", lo), builder.getNamedAttr("hiLvl", hi)});
  ASSERT_TRUE(op);
  EXPECT_EQ(op.getLoLvl(), 1u);
  EXPECT_EQ(op.getHiLvl(), 2u);
  EXPECT_EQ(op.getResult().getType(), IterSpaceType::get(&context, csr, 1, 2));
  EXPECT_EQ(verifyMessages(op),
            "'kavra.extract_iteration_space' op attribute 'loLvl' failed to "
            "satisfy constraint: level attribute\n");

  // Printed without verification, the levels read the same.
  std::string text;
  llvm::raw_string_ostream os(text);
  op->print(os, OpPrintingFlags().assumeVerified());
  EXPECT_NE(text.find("kavra.extract_iteration_space %0 lvls = 1 : "),
            std::string::npos)
      << text;
}

//===----------------------------------------------------------------------===//
// Folds at creation
//===----------------------------------------------------------------------===//

/// Builds `name` from the operands and result types alone, as the generic
/// builder would, without properties, and folds it with `constants` as the
/// operands' constant values.
static LogicalResult foldUnverified(OpBuilder &builder, Location loc,
                                    StringRef name, ValueRange operands,
                                    TypeRange types,
                                    ArrayRef<Attribute> constants,
                                    SmallVectorImpl<OpFoldResult> &results) {
  OperationState state(loc, name);
  state.addOperands(operands);
  state.addTypes(types);
  return builder.create(state)->fold(constants, results);
}

// The folds of kavra.lvl and kavra.crd_translate read the operand types and
// properties themselves, and give up on what the verifier would refuse.
TEST_F(InferenceInputsTest, FoldsAtCreationGiveUpOnWhatTheyCannotRead) {
  Type index = builder.getIndexType();
  Attribute one = builder.getIndexAttr(1);
  Value level = valueOf(index);
  // One dimension, two levels: a type that no verified operation holds.
  Value wide = valueOf(tensor({8}, csr));
  struct Case {
    const char *name;
    Value tensor;
    std::optional<int64_t> folded;
  };
  const Case cases[] = {
      {"sparse tensor", valueOf(tensor({4, 8}, csr)), 8},
      {"memref", valueOf(MemRefType::get({4, 8}, builder.getF64Type())), {}},
      {"encoding of more levels than dimensions", wide, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    SmallVector<OpFoldResult> results;
    LogicalResult folded =
        foldUnverified(builder, loc, LvlOp::getOperationName(),
                       {c.tensor, level}, index, {Attribute(), one}, results);
    if (!c.folded) {
      EXPECT_TRUE(failed(folded));
      continue;
    }
    ASSERT_TRUE(succeeded(folded));
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(dyn_cast_if_present<Attribute>(results[0]),
              builder.getIndexAttr(*c.folded));
  }

  // A translation without its encoder and direction folds to nothing.
  SmallVector<OpFoldResult> results;
  Value i = valueOf(index), j = valueOf(index);
  EXPECT_TRUE(
      failed(foldUnverified(builder, loc, CrdTranslateOp::getOperationName(),
                            {i, j}, {index, index}, {}, results)));
  EXPECT_TRUE(results.empty());
}

} // namespace
