//===- InferenceInputsTest.cpp - Inference from what builders are given ---===//
//
// The result-type inference of the operations runs on verified operations
// during verification, but the inferring builders run it on whatever their
// callers pass: values of other kinds, element types that no buffer holds,
// properties of other widths. These tests pin what it does then: it fails
// (and the builder stops with its report) or reads the properties as the
// accessors do, and it never trips an assertion of the framework's headers.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "OpTestSupport.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/MLIRContext.h"
#include "gtest/gtest.h"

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

} // namespace
