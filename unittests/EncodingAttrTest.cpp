//===- EncodingAttrTest.cpp - Slice and encoding construction -------------===//

#include "kavra/KavraAttrs.h"
#include "kavra/KavraDialect.h"

#include "QueryTestHelpers.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Dialect/Complex/IR/Complex.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "gtest/gtest.h"

#include <limits>

using namespace mlir;
using namespace mlir::kavra;

namespace {

// Owns the context and collects the text of each diagnostic emitted in it. The messages accumulate
// over a whole test, so a test that checks them step by step clears them before each step. The
// handler is declared after the context and the message list: it registers with the one and writes
// to the other, and members are destroyed in reverse order, so it is gone before either of them.
class AttrTest : public ::testing::Test {
protected:
  AttrTest()
      : handler(&context, [this](Diagnostic &diag) {
          // Returning success marks the diagnostic as handled, so it goes no further than the list
          // and is not printed.
          messages.push_back(diag.str());
          return success();
        }) {
    // The complex dialect is needed beside kavra because tests build complex number attributes and
    // parse one from text.
    context.loadDialect<KavraDialect, complex::ComplexDialect>();
  }

  /// The callback that `getChecked` and `verifyEncoding` report through.
  function_ref<InFlightDiagnostic()> emitError() { return emitErrorFn; }

  // Text that does not parse records a test failure and gives the null map. An empty string is
  // such text, so tests whose tables use it to mean no map must test for it before calling this.
  AffineMap map(StringRef text) {
    auto attr = dyn_cast_or_null<AffineMapAttr>(
        parseAttribute(("affine_map<" + text + ">").str(), &context));
    EXPECT_TRUE(attr) << text.str();
    return attr ? attr.getValue() : AffineMap();
  }

  static LevelType lt(LevelFormat format) { return LevelType(format); }
  // Takes a level type as raw bits, which lets a test combine a format with property flags; the
  // overload above gives a plain format.
  static LevelType lt(uint64_t bits) { return LevelType(bits); }

  MLIRContext context;
  std::vector<std::string> messages;
  ScopedDiagnosticHandler handler;
  // The callable is a member because the function_ref returned by emitError() does not own what it
  // refers to; a lambda local to that method would be gone once it returned.
  std::function<InFlightDiagnostic()> emitErrorFn = [this] {
    // The qualification is required: inside the class, the plain name finds the member function
    // that takes no arguments.
    return mlir::emitError(UnknownLoc::get(&context));
  };
};

//===----------------------------------------------------------------------===//
// Slices
//===----------------------------------------------------------------------===//

TEST_F(AttrTest, SliceDefaultsAndUniquing) {
  // With no numbers given, a slice covers its whole dimension: offset 0, size -1 and stride 1. The
  // value -1 marks a dynamic field and prints as a question mark, so this slice reads (0, ?, 1).
  auto whole = KavraDimSliceAttr::get(&context);
  EXPECT_EQ(whole, KavraDimSliceAttr::get(&context, 0, -1, 1));
  EXPECT_NE(whole, KavraDimSliceAttr::get(&context, 0, -1, 2));
  EXPECT_EQ(whole.getOffset(), 0);
  EXPECT_EQ(whole.getSize(), -1);
  EXPECT_EQ(whole.getStride(), 1);
  std::string text;
  llvm::raw_string_ostream os(text);
  whole.print(os);
  EXPECT_EQ(text, "(0, ?, 1)");
  // One dynamic field is not enough: this slice has a dynamic size but a static offset and stride.
  // The slice below, with -1 in all three fields, does count.
  EXPECT_FALSE(whole.isCompletelyDynamic());
  EXPECT_TRUE(
      KavraDimSliceAttr::get(&context, -1, -1, -1).isCompletelyDynamic());

  auto slice = KavraDimSliceAttr::get(&context, 3, 8, -1);
  EXPECT_EQ(slice.getStaticOffset(), std::optional<uint64_t>(3));
  EXPECT_EQ(slice.getStaticSize(), std::optional<uint64_t>(8));
  EXPECT_EQ(slice.getStaticStride(), std::nullopt);
  EXPECT_EQ(whole.getStaticSize(), std::nullopt);
  // Zero must stay a known value: -1 becomes nullopt, while 0 becomes an optional that holds 0. A
  // caller that tested the number for truth instead of the optional for presence would take offset
  // 0 for unknown.
  EXPECT_EQ(KavraDimSliceAttr::getStatic(-1), std::nullopt);
  EXPECT_EQ(KavraDimSliceAttr::getStatic(0), std::optional<uint64_t>(0));
  EXPECT_EQ(KavraDimSliceAttr::getStaticString(-1), "?");
  EXPECT_EQ(KavraDimSliceAttr::getStaticString(42), "42");
  // A negative number other than -1 prints as itself and not as a question mark, so an
  // out-of-range value stays visible in a message.
  EXPECT_EQ(KavraDimSliceAttr::getStaticString(-7), "-7");
}

// Runs the checked builder over valid and refused triples. The rules apply in the order offset,
// size, stride, and one diagnostic is expected per refusal: (-3, 0, 0) breaks all three rules and
// reports the offset, (0, 0, 0) breaks two and reports the size.
TEST_F(AttrTest, SliceGetChecked) {
  struct Case {
    int64_t offset, size, stride;
    const char *message; // null when the slice is valid
  };
  const Case cases[] = {
      {-1, -1, -1, nullptr},
      {0, 1, 1, nullptr},
      {-2, 4, 1, "expect non-negative value or ? for slice offset"},
      {0, 0, 1, "expect positive value or ? for slice size"},
      {0, -5, 1, "expect positive value or ? for slice size"},
      {0, 4, 0, "expect positive value or ? for slice stride"},
      {0, 4, -2, "expect positive value or ? for slice stride"},
      // The first failing rule wins.
      {0, 0, 0, "expect positive value or ? for slice size"},
      {-3, 0, 0, "expect non-negative value or ? for slice offset"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.offset << ", " << c.size << ", " << c.stride);
    messages.clear();
    auto slice = KavraDimSliceAttr::getChecked(emitError(), &context, c.offset,
                                               c.size, c.stride);
    if (!c.message) {
      EXPECT_TRUE(slice);
      EXPECT_TRUE(messages.empty());
      continue;
    }
    EXPECT_FALSE(slice);
    // Must be an assertion, because the next line reads the first element and an empty list would
    // be read out of bounds.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
  }
  messages.clear();
  // The checked builder without numbers uses the same defaults as the unchecked one, and since
  // attributes are uniqued both calls must return the same object.
  EXPECT_EQ(KavraDimSliceAttr::getChecked(emitError(), &context),
            KavraDimSliceAttr::get(&context));
  EXPECT_TRUE(messages.empty());
}

//===----------------------------------------------------------------------===//
// Encodings
//===----------------------------------------------------------------------===//

TEST_F(AttrTest, GetFillsInMaps) {
  SmallVector<LevelType> lvlTypes = {lt(LevelFormat::Dense),
                                     lt(LevelFormat::Compressed),
                                     lt(LevelFormat::Compressed)};
  // Both maps are passed as null. This builder, which takes no slice list, replaces the missing
  // dimension-to-level map with the identity over as many dimensions as there are level types,
  // here three, and then infers the inverse from it.
  auto enc =
      KavraEncodingAttr::get(&context, lvlTypes, AffineMap(), AffineMap(), 0, 0,
                             Attribute(), Attribute());
  AffineMap identity = AffineMap::getMultiDimIdentityMap(3, &context);
  EXPECT_EQ(enc.getDimToLvl(), identity);
  EXPECT_EQ(enc.getLvlToDim(), identity);
  EXPECT_EQ(enc.getLvlTypes(), ArrayRef<LevelType>(lvlTypes));
  EXPECT_EQ(enc.getPosWidth(), 0u);
  EXPECT_EQ(enc.getCrdWidth(), 0u);
  EXPECT_FALSE(enc.getExplicitVal());
  EXPECT_FALSE(enc.getImplicitVal());
  EXPECT_TRUE(enc.getDimSlices().empty());
  // The defaulted arguments give the same.
  EXPECT_EQ(KavraEncodingAttr::get(&context, lvlTypes), enc);

  // A block-sparse map gets its block inverse.
  SmallVector<LevelType> dense3(3, lt(LevelFormat::Dense));
  // The inverse multiplies the block number by the block size and adds the offset. Column 7 is
  // stored as block 7 floordiv 4 = 1 and offset 7 mod 4 = 3, and 1 * 4 + 3 gives 7 again.
  auto blocked = KavraEncodingAttr::get(
      &context, dense3, map("(d0, d1) -> (d0, d1 floordiv 4, d1 mod 4)"));
  EXPECT_EQ(blocked.getLvlToDim(), map("(d0, d1, d2) -> (d0, d1 * 4 + d2)"));

  // The full builder stores what it is given.
  auto raw = KavraEncodingAttr::get(&context, lvlTypes, AffineMap(),
                                    AffineMap(), 0, 0, Attribute(), Attribute(),
                                    ArrayRef<KavraDimSliceAttr>());
  // The overload with a slice list, even an empty one, leaves null maps null. The result is
  // therefore a different attribute from the one above, although both describe the same three
  // levels.
  EXPECT_FALSE(raw.getDimToLvl());
  EXPECT_FALSE(raw.getLvlToDim());
  EXPECT_NE(raw, enc);
}

TEST_F(AttrTest, GetKeepsNoInverseForAMapWithoutOne) {
#ifndef NDEBUG
  // The skip macro returns from the test body, so in a build with assertions the statements below
  // are compiled but not run.
  GTEST_SKIP() << "with assertions on, the framework's get refuses the "
                  "encoding it would build";
#endif
  SmallVector<LevelType> dense2(2, lt(LevelFormat::Dense));
  // The map can be undone arithmetically, but it is neither a permutation nor block-sparse, and
  // inference covers just those two shapes. The inverse therefore stays null.
  auto skewed = KavraEncodingAttr::get(&context, dense2,
                                       map("(d0, d1) -> (d0 + d1, d1)"));
  EXPECT_FALSE(skewed.getLvlToDim());
}

// Builds one encoding with every parameter set, then variants that each differ from it in exactly
// one parameter. If the uniquing key left a parameter out, the variant for it would come back as
// the base object.
TEST_F(AttrTest, UniquingUsesEveryParameter) {
  SmallVector<LevelType> lvlTypes = {lt(LevelFormat::Dense),
                                     lt(LevelFormat::Compressed)};
  AffineMap id = map("(d0, d1) -> (d0, d1)");
  AffineMap swap = map("(d0, d1) -> (d1, d0)");
  Attribute one = FloatAttr::get(Float32Type::get(&context), 1.0);
  Attribute zero = FloatAttr::get(Float32Type::get(&context), 0.0);
  auto slice = KavraDimSliceAttr::get(&context, 1, 4, 1);
  SmallVector<KavraDimSliceAttr> slices = {slice, slice};
  auto make = [&](ArrayRef<LevelType> lts, AffineMap d2l, AffineMap l2d,
                  unsigned pos, unsigned crd, Attribute ev, Attribute iv,
                  ArrayRef<KavraDimSliceAttr> s) {
    // The unchecked helper is needed because some variants break the verifier's rules, for example
    // the identity paired with a swapped inverse. What is tested here is identity of the stored
    // attribute, not its validity.
    return kavra_test::getUncheckedEncoding(&context, lts, d2l, l2d, pos, crd,
                                            ev, iv, s);
  };
  auto base = make(lvlTypes, id, id, 8, 16, one, zero, slices);
  // Equal parameters, from separately built arrays, give the same object.
  SmallVector<LevelType> lvlTypesCopy(lvlTypes);
  SmallVector<KavraDimSliceAttr> slicesCopy(slices);
  EXPECT_EQ(make(lvlTypesCopy, id, id, 8, 16, one, zero, slicesCopy), base);

  SmallVector<LevelType> other = {lt(LevelFormat::Dense),
                                  lt(LevelFormat::Dense)};
  SmallVector<KavraDimSliceAttr> otherSlices = {
      slice, KavraDimSliceAttr::get(&context)};
  const KavraEncodingAttr variants[] = {
      make(other, id, id, 8, 16, one, zero, slices),
      make(lvlTypes, swap, id, 8, 16, one, zero, slices),
      make(lvlTypes, id, swap, 8, 16, one, zero, slices),
      make(lvlTypes, id, AffineMap(), 8, 16, one, zero, slices),
      make(lvlTypes, id, id, 32, 16, one, zero, slices),
      make(lvlTypes, id, id, 8, 32, one, zero, slices),
      make(lvlTypes, id, id, 8, 16, zero, zero, slices),
      make(lvlTypes, id, id, 8, 16, one, Attribute(), slices),
      make(lvlTypes, id, id, 8, 16, one, zero, otherSlices),
      make(lvlTypes, id, id, 8, 16, one, zero, {}),
  };
  for (auto [i, variant] : llvm::enumerate(variants)) {
    SCOPED_TRACE(i);
    EXPECT_NE(variant, base);
  }
  // The stored arrays do not refer to the caller's memory.
  lvlTypesCopy[0] = lt(LevelFormat::Compressed);
  // The copies were used for a lookup that returned the base object. Overwriting them here must
  // not show through in the arrays read back from it.
  slicesCopy[0] = KavraDimSliceAttr::get(&context);
  EXPECT_EQ(base.getLvlTypes()[0], lt(LevelFormat::Dense));
  EXPECT_EQ(base.getDimSlices()[0], slice);
}

// One row of the verifier table. Level types are raw bits so that a row can combine a format with
// property flags, and the slice count says how many default slices to pass.
struct VerifyCase {
  std::vector<uint64_t> lvlTypes;
  const char *dimToLvl; // empty for null
  const char *lvlToDim; // empty for null
  unsigned posWidth, crdWidth;
  unsigned numSlices;
  const char *message; // null when the encoding is valid
};

// The formats and the property flags occupy separate bits and are combined with a bitwise or: a
// singleton level stored as SoA is 0x80000 | 0x4 = 0x80004.
constexpr uint64_t kDense = 0x10000, kBatch = 0x20000, kCompressed = 0x40000,
                   kSingleton = 0x80000, kLoose = 0x100000, kNonunique = 0x1,
                   kSoA = 0x4;
// Places n from bit 32 and m from bit 40 above the format bit. For structured(2, 4) that is
// 0x200000 | 0x200000000 | 0x40000000000 = 0x40200200000. The 64-bit parameters matter, since
// shifting a 32-bit value this far would be undefined.
constexpr uint64_t structured(uint64_t n, uint64_t m) {
  return 0x200000 | (n << 32) | (m << 40);
}

/// One encoding per rule of the verifier, and valid ones beside.
static const std::vector<VerifyCase> &verifyCases() {
  // Built once on first use and shared by the two tests that walk it, so the checked builder and
  // the tensor check are held to the same expectations. Some rows break more than one rule and so
  // fix the order of the checks: widths 3 and 7 are both refused, but the row expects the message
  // for the position width alone. A new rule placed earlier in the verifier can change which
  // message such a row gets.
  static const std::vector<VerifyCase> cases = {
      {{kDense}, "", "", 8, 64, 0, nullptr},
      {{kDense}, "", "", 12, 0, 0, "unexpected position bitwidth: 12"},
      {{kDense}, "", "", 128, 0, 0, "unexpected position bitwidth: 128"},
      {{kDense}, "", "", 0, 7, 0, "unexpected coordinate bitwidth: 7"},
      {{kDense}, "", "", 3, 7, 0, "unexpected position bitwidth: 3"},
      // COO runs.
      {{kCompressed, kSingleton}, "", "", 0, 0, 0, nullptr},
      {{kLoose, kSingleton}, "", "", 0, 0, 0, nullptr},
      {{kDense, kSingleton},
       "",
       "",
       0,
       0,
       0,
       "expected compressed or loose_compressed level before singleton level"},
      {{kSingleton},
       "",
       "",
       0,
       0,
       0,
       "expected compressed or loose_compressed level before singleton level"},
      {{kCompressed, kSingleton, kCompressed, kSingleton},
       "",
       "",
       0,
       0,
       0,
       nullptr},
      {{kCompressed, kSingleton, kDense, kSingleton},
       "",
       "",
       0,
       0,
       0,
       "expected compressed or loose_compressed level before singleton level"},
      {{kCompressed, kSingleton | kSoA, kSingleton},
       "",
       "",
       0,
       0,
       0,
       "expected all singleton lvlTypes stored in the same memory layout (SoA "
       "vs AoS)."},
      {{kCompressed, kSingleton, kSingleton | kSoA},
       "",
       "",
       0,
       0,
       0,
       "expected all singleton lvlTypes stored in the same memory layout (SoA "
       "vs AoS)."},
      {{kCompressed, kSingleton | kSoA, kSingleton | kSoA},
       "",
       "",
       0,
       0,
       0,
       nullptr},
      // Batch levels lead.
      {{kBatch, kBatch, kDense}, "", "", 0, 0, 0, nullptr},
      {{kBatch, kDense, kBatch},
       "",
       "",
       0,
       0,
       0,
       "Batch lvlType can only be leading levels."},
      {{kDense, kBatch},
       "",
       "",
       0,
       0,
       0,
       "Batch lvlType can only be leading levels."},
      // SoA only on singletons.
      {{kCompressed | kSoA},
       "",
       "",
       0,
       0,
       0,
       "SoA is only applicable to singleton lvlTypes."},
      // Dense after non-unique.
      {{kCompressed | kNonunique, kDense},
       "",
       "",
       0,
       0,
       0,
       "dense level cannot follow a non-unique level"},
      {{kCompressed | kNonunique, kSingleton}, "", "", 0, 0, 0, nullptr},
      // n-out-of-m levels.
      {{kDense, structured(2, 4)}, "", "", 0, 0, 0, nullptr},
      {{structured(2, 4), kDense},
       "",
       "",
       0,
       0,
       0,
       "expected n_out_of_m to be the last level type"},
      {{kCompressed, structured(2, 4)},
       "",
       "",
       0,
       0,
       0,
       "expected all dense lvlTypes before a n_out_of_m level"},
      {{kDense, kDense, structured(2, 4)},
       "(d0, d1) -> (d0, d1 floordiv 4, d1 mod 4)",
       "",
       0,
       0,
       0,
       nullptr},
      {{kDense, kDense, structured(2, 8)},
       "(d0, d1) -> (d0, d1 floordiv 4, d1 mod 4)",
       "",
       0,
       0,
       0,
       "expected coeffiencts of Affine expressions to be equal to m of "
       "n_out_of_m level"},
      {{kDense, kDense, kDense, structured(2, 4)},
       "(d0, d1) -> (d0 floordiv 2, d1 floordiv 4, d0 mod 2, d1 mod 4)",
       "",
       0,
       0,
       0,
       "expected only one blocked level with the same coefficients"},
      {{kDense, structured(2, 4)},
       "(d0, d1, d2) -> (d0, d1 + d2)",
       "",
       0,
       0,
       0,
       "expected 1xm block structure for n_out_of_m level"},
      // Level rank and maps.
      {{}, "", "", 0, 0, 0, "expected a non-empty array for lvlTypes"},
      {{kDense, kDense},
       "(d0, d1) -> (d0)",
       "",
       0,
       0,
       0,
       "level-rank mismatch between dimToLvl and lvlTypes: 1 != 2"},
      {{kDense, kDense},
       "(d0, d1) -> (d0 + d1, d1)",
       "",
       0,
       0,
       0,
       "failed to infer lvlToDim from dimToLvl"},
      {{kDense, kDense, kDense},
       "(d0, d1) -> (d0 floordiv 2, d1 floordiv 3, d1 mod 3)",
       "",
       0,
       0,
       0,
       "failed to infer lvlToDim from dimToLvl"},
      {{kDense}, "(d0)[s0] -> (d0 + s0)", "", 0, 0, 0, nullptr},
      {{kDense, kDense},
       "(d0, d1) -> (d1, d0)",
       "(d0, d1) -> (d0, d1)",
       0,
       0,
       0,
       "expected lvlToDim to be an inverse of dimToLvl"},
      {{kDense, kDense},
       "(d0, d1) -> (d1, d0)",
       "(d0, d1) -> (d1, d0)",
       0,
       0,
       0,
       nullptr},
      {{kDense, kDense}, "(d0, d1) -> (d1, d0)", "", 0, 0, 0, nullptr},
      {{kDense},
       "(d0, d1, d2)[s0] -> (d0 + s0)",
       "",
       0,
       0,
       0,
       "unexpected dimToLvl mapping from 3 to 1"},
      {{kDense, kDense},
       "(d0, d1, d2) -> (d0 floordiv 2, d0 mod 2)",
       "",
       0,
       0,
       0,
       "unexpected dimToLvl mapping from 3 to 2"},
      // A dimension that no level uses cannot be recovered from the levels,
      // whether the inverse is inferred or given.
      {{kDense, kCompressed},
       "(d0, d1) -> (d0 floordiv 2, d0 mod 2)",
       "",
       0,
       0,
       0,
       "failed to infer lvlToDim from dimToLvl"},
      {{kDense, kCompressed},
       "(d0, d1) -> (d0 floordiv 2, d0 mod 2)",
       "(d0, d1) -> (d0 * 2 + d1)",
       0,
       0,
       0,
       "failed to infer lvlToDim from dimToLvl"},
      {{kDense, kDense, structured(2, 8)},
       "(d0, d1, d2) -> (d0, d1 floordiv 4, d1 mod 4)",
       "",
       0,
       0,
       0,
       "failed to infer lvlToDim from dimToLvl"},
      // An earlier fault keeps its message.
      {{kDense, kCompressed},
       "(d0, d1) -> (d0 floordiv 2, d0 mod 2)",
       "",
       0,
       0,
       1,
       "dimension-rank mismatch between dimSlices and dimToLvl: 1 != 2"},
      // Without dimToLvl the dimensions are the levels: only the identity is
      // their inverse.
      {{kDense, kDense}, "", "(d0, d1) -> (d0, d1)", 0, 0, 0, nullptr},
      {{kDense, kDense},
       "",
       "(d0, d1) -> (d0)",
       0,
       0,
       0,
       "expected lvlToDim to be an inverse of dimToLvl"},
      {{kDense, kDense},
       "",
       "(d0, d1) -> (d1, d0)",
       0,
       0,
       0,
       "expected lvlToDim to be an inverse of dimToLvl"},
      // Slices.
      {{kDense, kCompressed}, "", "", 0, 0, 2, nullptr},
      {{kDense, kCompressed},
       "",
       "",
       0,
       0,
       1,
       "dimension-rank mismatch between dimSlices and dimToLvl: 1 != 2"},
      {{kDense, kDense, kDense, kDense},
       "(d0, d1) -> (d0 floordiv 2, d1 floordiv 3, d0 mod 2, d1 mod 3)",
       "",
       0,
       0,
       2,
       "dimSlices expected dimension-rank to match level-rank: 2 != 4"},
  };
  return cases;
}

TEST_F(AttrTest, GetCheckedRunsTheVerifier) {
  auto optMap = [&](const char *text) {
    // Looks at the first character, so an empty text becomes the null map without going through
    // the parser, which would record a failure for it.
    return *text ? map(text) : AffineMap();
  };
  for (const VerifyCase &c : verifyCases()) {
    SCOPED_TRACE(c.message ? c.message : "valid");
    messages.clear();
    SmallVector<LevelType> lvlTypes;
    for (uint64_t bits : c.lvlTypes)
      lvlTypes.push_back(LevelType(bits));
    SmallVector<KavraDimSliceAttr> slices(c.numSlices,
                                          KavraDimSliceAttr::get(&context));
    // This overload takes the slice list, so a null map is passed on as null and not filled in
    // first. Rows with an empty inverse thus cover the verifier's own handling of a missing one.
    auto enc = KavraEncodingAttr::getChecked(
        emitError(), &context, ArrayRef<LevelType>(lvlTypes),
        optMap(c.dimToLvl), optMap(c.lvlToDim), c.posWidth, c.crdWidth,
        Attribute(), Attribute(), ArrayRef<KavraDimSliceAttr>(slices));
    if (!c.message) {
      EXPECT_TRUE(enc);
      EXPECT_TRUE(messages.empty());
      continue;
    }
    EXPECT_FALSE(enc);
    // Exactly one diagnostic is allowed: the verifier must stop at the first rule that fails, and
    // the next line needs an element to read.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
  }
}

TEST_F(AttrTest, TensorCheckReportsWhatTheVerifierReports) {
  // The encoding concludes once, silently, whether its rules hold; the tensor
  // check of an unchecked encoding must then report exactly the verifier's
  // diagnostic, on every type, and nothing for a valid encoding.
  auto optMap = [&](const char *text) {
    return *text ? map(text) : AffineMap();
  };
  Type f32 = Float32Type::get(&context);
  for (const VerifyCase &c : verifyCases()) {
    SCOPED_TRACE(c.message ? c.message : "valid");
    SmallVector<LevelType> lvlTypes;
    for (uint64_t bits : c.lvlTypes)
      lvlTypes.push_back(LevelType(bits));
    SmallVector<KavraDimSliceAttr> slices(c.numSlices,
                                          KavraDimSliceAttr::get(&context));
    AffineMap dimToLvl = optMap(c.dimToLvl);
    // Built without verification, since the checked builder would return null for the refused rows
    // and leave nothing to call the tensor check on.
    auto enc = kavra_test::getUncheckedEncoding(
        &context, lvlTypes, dimToLvl, optMap(c.lvlToDim), c.posWidth,
        c.crdWidth, Attribute(), Attribute(), slices);
    // A shape that fits, so that only the encoding's own rules can fail.
    SmallVector<int64_t> shape(
        dimToLvl ? dimToLvl.getNumDims() : lvlTypes.size(), 4);
    // The second round asks the same encoding again. A conclusion remembered from the first call
    // must still lead to the full diagnostic and not to a silent failure.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      messages.clear();
      // The row without level types gets an empty shape here, which the tensor check would refuse
      // on its own account. The expected message is still the one about the empty level array, so
      // the encoding's rules have to run before the shape is looked at.
      LogicalResult result = enc.verifyEncoding(shape, f32, emitError());
      if (!c.message) {
        EXPECT_TRUE(succeeded(result));
        EXPECT_TRUE(messages.empty());
        continue;
      }
      EXPECT_TRUE(failed(result));
      // Comparing the whole list checks the text and that it was reported once.
      EXPECT_EQ(messages, std::vector<std::string>{c.message});
    }
  }
}

// The checked builder without a slice list completes null maps before it verifies, as the
// unchecked one does. The test covers an inverse that is inferred and accepted, a width that is
// refused, and an inferred inverse that is itself refused.
TEST_F(AttrTest, GetCheckedWithoutSlicesFillsInMapsFirst) {
  SmallVector<LevelType> lvlTypes(2, lt(LevelFormat::Dense));
  // The inferred inverse passes the inverse rule.
  auto enc = KavraEncodingAttr::getChecked(
      emitError(), &context, ArrayRef<LevelType>(lvlTypes),
      map("(d0, d1) -> (d1, d0)"), AffineMap(), 0u, 0u, Attribute(),
      Attribute());
  ASSERT_TRUE(enc);
  EXPECT_EQ(enc.getLvlToDim(), map("(d0, d1) -> (d1, d0)"));
  // Both builders must complete the maps in the same way, or the two calls would give different
  // uniqued attributes.
  EXPECT_EQ(enc, KavraEncodingAttr::get(&context, lvlTypes,
                                        map("(d0, d1) -> (d1, d0)")));
  messages.clear();
  // 24 is a whole number of bytes and still no accepted width. The result is null and the
  // diagnostic is the verifier's usual one.
  EXPECT_FALSE(KavraEncodingAttr::getChecked(
      emitError(), &context, ArrayRef<LevelType>(lvlTypes), AffineMap(),
      AffineMap(), 24u, 0u, Attribute(), Attribute()));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "unexpected position bitwidth: 24");
  // The inferred inverse of a map that uses one dimension in no level gives
  // no coordinate for it.
  messages.clear();
  // Dimension d1 occurs in neither level. The inferred inverse is (d0, d1) -> (d0 * 2 + d1), one
  // result for two dimensions, so a stored entry could not be given its second coordinate.
  EXPECT_FALSE(KavraEncodingAttr::getChecked(
      emitError(), &context, ArrayRef<LevelType>(lvlTypes),
      map("(d0, d1) -> (d0 floordiv 2, d0 mod 2)"), AffineMap(), 0u, 0u,
      Attribute(), Attribute()));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "failed to infer lvlToDim from dimToLvl");
}

// Checks how an encoding fits a given shape and element type: the rank, the types of the explicit
// and implicit values, and that the implicit value is zero.
TEST_F(AttrTest, TensorCheck) {
  Type f32 = Float32Type::get(&context);
  Type i32 = IntegerType::get(&context, 32);
  Type c32 = ComplexType::get(f32);
  // A two-level encoding that passes its own rules, so that rows built from it can fail in nothing
  // but the fit to the tensor.
  auto csr = [&](Attribute explicitVal, Attribute implicitVal) {
    SmallVector<LevelType> lvlTypes = {lt(LevelFormat::Dense),
                                       lt(LevelFormat::Compressed)};
    return KavraEncodingAttr::get(&context, lvlTypes, AffineMap(), AffineMap(),
                                  0, 0, explicitVal, implicitVal);
  };
  auto fl = [&](double v) { return FloatAttr::get(f32, v); };
  auto cplx = [&](double re, double im) {
    // The variable holds the complex type as a plain Type, while the attribute builder asks for a
    // ComplexType, hence the cast.
    return complex::NumberAttr::get(cast<ComplexType>(c32), re, im);
  };
  struct Case {
    KavraEncodingAttr enc;
    std::vector<int64_t> shape;
    Type elementType;
    const char *message;
  };
  // An explicit value needs just the element type, so 5.0 is accepted, while an implicit value
  // must also be zero. Negative zero counts as zero; NaN and infinity do not. A complex value
  // needs both parts zero, so the rows with a single part set to 1 are refused.
  const Case cases[] = {
      {csr({}, {}), {4, 8}, f32, nullptr},
      {csr({}, {}), {ShapedType::kDynamic, 8}, f32, nullptr},
      {csr({}, {}), {}, f32, "expected non-scalar sparse tensor"},
      {csr({}, {}),
       {2, 3, 4},
       f32,
       "dimension-rank mismatch between encoding and tensor shape: 2 != 3"},
      {csr(fl(5.0), {}), {4, 8}, f32, nullptr},
      {csr(IntegerAttr::get(i32, 1), {}),
       {4, 8},
       f32,
       "explicit value type mismatch between encoding and tensor element "
       "type: 'i32' != 'f32'"},
      {csr({}, fl(0.0)), {4, 8}, f32, nullptr},
      {csr({}, fl(-0.0)), {4, 8}, f32, nullptr},
      {csr({}, fl(1.0)), {4, 8}, f32, "implicit value must be zero"},
      {csr({}, fl(std::nan(""))), {4, 8}, f32, "implicit value must be zero"},
      {csr({}, fl(INFINITY)), {4, 8}, f32, "implicit value must be zero"},
      {csr({}, IntegerAttr::get(i32, 0)), {4, 8}, i32, nullptr},
      {csr({}, IntegerAttr::get(i32, 3)),
       {4, 8},
       i32,
       "implicit value must be zero"},
      {csr({}, IntegerAttr::get(i32, 0)),
       {4, 8},
       f32,
       "implicit value type mismatch between encoding and tensor element "
       "type: 'i32' != 'f32'"},
      {csr({}, cplx(0.0, 0.0)), {4, 8}, c32, nullptr},
      {csr({}, cplx(0.0, 1.0)), {4, 8}, c32, "implicit value must be zero"},
      {csr({}, cplx(1.0, 0.0)), {4, 8}, c32, "implicit value must be zero"},
      // A typed value of another kind has no zero to test.
      {csr({}, StringAttr::get("x", f32)), {4, 8}, f32, nullptr},
      // Values without a type never match the element type.
      {csr(UnitAttr::get(&context), {}),
       {4, 8},
       f32,
       "explicit value type mismatch between encoding and tensor element "
       "type: untyped unit != 'f32'"},
      {csr({}, UnitAttr::get(&context)),
       {4, 8},
       f32,
       "implicit value type mismatch between encoding and tensor element "
       "type: untyped unit != 'f32'"},
      // The structural rules run first.
      {kavra_test::getUncheckedEncoding(&context, {lt(LevelFormat::Dense)},
                                        AffineMap(), AffineMap(), 12, 0,
                                        Attribute(), Attribute()),
       {},
       f32,
       "unexpected position bitwidth: 12"},
      // The inverse inferred for a map that uses one dimension in no level
      // leaves that dimension out; the tensor check refuses it.
      {kavra_test::getUncheckedEncoding(
           &context, {lt(LevelFormat::Dense), lt(LevelFormat::Compressed)},
           map("(d0, d1) -> (d0 floordiv 2, d0 mod 2)"),
           inferLvlToDim(map("(d0, d1) -> (d0 floordiv 2, d0 mod 2)"),
                         &context),
           0, 0, Attribute(), Attribute()),
       {4, 8},
       f32,
       "failed to infer lvlToDim from dimToLvl"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.message ? c.message : "valid");
    messages.clear();
    LogicalResult result =
        c.enc.verifyEncoding(c.shape, c.elementType, emitError());
    if (!c.message) {
      EXPECT_TRUE(succeeded(result));
      EXPECT_TRUE(messages.empty());
      // The framework runs the same check when it builds the type.
      EXPECT_TRUE(RankedTensorType::getChecked(emitError(), c.shape,
                                               c.elementType, c.enc));
      continue;
    }
    EXPECT_TRUE(failed(result));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], c.message);
  }
}

TEST_F(AttrTest, TensorCheckOfAnUncheckedEncodingReportsEveryTime) {
  // The tensor check keeps nothing from one tensor type to the next: an
  // encoding that fails its own rules is reported on every type built with it.
  Type f32 = Float32Type::get(&context);
  // A one-level encoding with a position width of 12. The tensor below has one dimension, so its
  // shape fits and the width is the single thing to report.
  auto bad = kavra_test::getUncheckedEncoding(
      &context, {lt(LevelFormat::Dense)}, AffineMap(), AffineMap(), 12, 0,
      Attribute(), Attribute());
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    messages.clear();
    EXPECT_FALSE(RankedTensorType::getChecked(emitError(), {4}, f32, bad));
    EXPECT_EQ(messages,
              std::vector<std::string>{"unexpected position bitwidth: 12"});
  }

  // One that passes them still has each tensor's fit checked.
  auto good = KavraEncodingAttr::get(
      &context, {lt(LevelFormat::Dense), lt(LevelFormat::Compressed)});
  messages.clear();
  EXPECT_TRUE(RankedTensorType::getChecked(emitError(), {4, 8}, f32, good));
  EXPECT_FALSE(RankedTensorType::getChecked(emitError(), {4}, f32, good));
  // The list was cleared before both calls, so this also shows that the fitting shape reported
  // nothing. The encoding has two dimensions and the refused shape one.
  EXPECT_EQ(messages,
            std::vector<std::string>{
                "dimension-rank mismatch between encoding and tensor shape: "
                "2 != 1"});
}

TEST_F(AttrTest, SubElements) {
  Type f32 = Float32Type::get(&context);
  Attribute one = FloatAttr::get(f32, 1.0);
  Attribute zero = FloatAttr::get(f32, 0.0);
  auto s0 = KavraDimSliceAttr::get(&context, 1, 2, 3);
  auto s1 = KavraDimSliceAttr::get(&context, 4, 5, 6);
  SmallVector<LevelType> lvlTypes(2, lt(LevelFormat::Dense));
  AffineMap id = AffineMap::getMultiDimIdentityMap(2, &context);
  auto enc = KavraEncodingAttr::get(&context, lvlTypes, id, id, 8, 8, one, zero,
                                    {s0, s1});
  SmallVector<Attribute> visited;
  // The walk yields the explicit value, the implicit value and then the slices in dimension order.
  // The maps, level types and widths are not visited, or they would appear in the collected list.
  enc.walkImmediateSubElements([&](Attribute a) { visited.push_back(a); },
                               [](Type) {});
  EXPECT_EQ(visited, (SmallVector<Attribute>{one, zero, s0, s1}));

  // Replacing sub-elements rebuilds the encoding with the new values.
  Attribute two = FloatAttr::get(f32, 2.0);
  // Replacements are matched by position with the order of the walk above: a new explicit value,
  // the same implicit one, and the two slices exchanged. The type list is empty because the
  // encoding has no types as sub-elements. Maps, levels and widths must carry over, otherwise the
  // result would not be the same object as the one built below.
  auto replaced = cast<KavraEncodingAttr>(
      enc.replaceImmediateSubElements({two, zero, s1, s0}, {}));
  EXPECT_EQ(replaced, KavraEncodingAttr::get(&context, lvlTypes, id, id, 8, 8,
                                             two, zero, {s1, s0}));
}

TEST_F(AttrTest, AliasIsSparse) {
  SmallVector<LevelType> lvlTypes(1, lt(LevelFormat::Compressed));
  auto enc = KavraEncodingAttr::get(&context, lvlTypes);
  std::string alias;
  llvm::raw_string_ostream os(alias);
  // The alias text is written to the stream, while the returned value tells the printer that
  // another interface may still replace the suggestion.
  EXPECT_EQ(cast<OpAsmAttrInterface>(enc).getAlias(os),
            OpAsmAliasResult::OverridableAlias);
  EXPECT_EQ(alias, "sparse");
  // The slice offers none.
  EXPECT_FALSE(isa<OpAsmAttrInterface>(KavraDimSliceAttr::get(&context)));
}

} // namespace

namespace {

class EncodingTextTest : public AttrTest {
protected:
  // The body starts at the opening angle bracket; the attribute's name is put in front here. A
  // body that does not parse, or does not verify, gives null and leaves its diagnostics in the
  // fixture's list.
  KavraEncodingAttr parse(StringRef body) {
    return dyn_cast_or_null<KavraEncodingAttr>(
        parseAttribute(("#kavra.encoding" + body).str(), &context));
  }
  static std::string print(Attribute attr) { return kavra_test::str(attr); }
};

TEST_F(EncodingTextTest, ReadsParameters) {
  auto csr = parse("<{ map = (d0, d1) -> (d0 : dense, d1 : compressed) }>");
  ASSERT_TRUE(csr);
  AffineMap id2 = AffineMap::getMultiDimIdentityMap(2, &context);
  EXPECT_EQ(csr.getDimToLvl(), id2);
  EXPECT_EQ(csr.getLvlToDim(), id2);
  EXPECT_EQ(csr.getPosWidth(), 0u);
  EXPECT_EQ(csr.getCrdWidth(), 0u);
  EXPECT_EQ(csr.getLvlTypes(),
            ArrayRef<LevelType>(
                {lt(LevelFormat::Dense), lt(LevelFormat::Compressed)}));
  EXPECT_TRUE(csr.getDimSlices().empty());

  // The levels are listed column first, so the map exchanges the two dimensions. Exchanging them
  // again restores the order, which is why the inverse is the same map. The widths must not be
  // mixed up, hence two different numbers.
  auto csc = parse("<{ map = (i, j) -> (j : compressed, i : dense), "
                   "posWidth = 8, crdWidth = 16 }>");
  ASSERT_TRUE(csc);
  EXPECT_EQ(csc.getDimToLvl(), map("(d0, d1) -> (d1, d0)"));
  EXPECT_EQ(csc.getLvlToDim(), map("(d0, d1) -> (d1, d0)"));
  EXPECT_EQ(csc.getPosWidth(), 8u);
  EXPECT_EQ(csc.getCrdWidth(), 16u);

  // Coordinate (5, 7) goes to levels (5 floordiv 2, 7 floordiv 3, 5 mod 2, 7 mod 3) = (2, 2, 1,
  // 1). The inverse gives 2 * 2 + 1 = 5 and 2 * 3 + 1 = 7.
  auto bsr = parse("<{ map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : "
                   "compressed, i mod 2 : dense, j mod 3 : dense) }>");
  ASSERT_TRUE(bsr);
  EXPECT_EQ(bsr.getLvlToDim(),
            map("(d0, d1, d2, d3) -> (d0 * 2 + d2, d1 * 3 + d3)"));

  // The encoding's text puts symbols before the dimensions, unlike an affine map, which puts them
  // after. A map with symbols is accepted although no inverse can be inferred for it, so the
  // inverse reads as null.
  auto symbolic = parse("<{ map = [s0] (d0) -> (d0 + s0 : dense) }>");
  ASSERT_TRUE(symbolic);
  EXPECT_EQ(symbolic.getDimToLvl(), map("(d0)[s0] -> (d0 + s0)"));
  EXPECT_FALSE(symbolic.getLvlToDim());

  // A slice on one dimension is enough to give the attribute a slice for both: the dimension
  // written without one receives the default slice, keeping the list as long as the dimension
  // rank.
  auto slice = parse("<{ map = (i : #kavra<slice(1, 4, 1)>, j) -> (i : dense, "
                     "j : compressed) }>");
  ASSERT_TRUE(slice);
  EXPECT_EQ(
      slice.getDimSlices(),
      ArrayRef<KavraDimSliceAttr>({KavraDimSliceAttr::get(&context, 1, 4, 1),
                                   KavraDimSliceAttr::get(&context)}));

  // The two values have different types, f32 and i8. Reading the encoding alone accepts this,
  // because the types are compared with an element type, and that is known only to the tensor
  // check.
  auto values = parse("<{ map = (i) -> (i : compressed), explicitVal = 1.0 : "
                      "f32, implicitVal = 0 : i8 }>");
  ASSERT_TRUE(values);
  EXPECT_EQ(values.getExplicitVal(),
            FloatAttr::get(Float32Type::get(&context), 1.0));
  EXPECT_EQ(values.getImplicitVal(),
            IntegerAttr::get(IntegerType::get(&context, 8), 0));
}

TEST_F(EncodingTextTest, PrintThenParseGivesTheSameAttribute) {
  const char *bodies[] = {
      "<{ map = (d0, d1) -> (d0 : dense, d1 : compressed) }>",
      "<{ map = (i, j) -> (j : compressed, i : dense), posWidth = 8, "
      "crdWidth = 16 }>",
      "<{ map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed, "
      "i mod 2 : dense, j mod 3 : dense) }>",
      "<{ map = [s0, s1] (d0) -> (d0 * s1 + s0 : dense) }>",
      "<{ map = (i : #kavra<slice(?, 4, ?)>, j) -> (i : dense, j : "
      "compressed) }>",
      "<{ map = (i, j, k) -> (i : compressed(nonunique, nonordered), j : "
      "singleton(nonunique, soa), k : singleton(soa)) }>",
      "<{ map = (i, j) -> (i : dense, j floordiv 4 : dense, j mod 4 : "
      "structured[2, 4]), crdWidth = 8 }>",
      "<{ map = (i) -> (i : batch), explicitVal = -2.5 : f16, implicitVal = "
      "0.0 : f16 }>",
      "<{ map = (i) -> (i : compressed), explicitVal = #complex.number<:f64 "
      "1.0, -1.0>, implicitVal = 0 : i1 }>",
  };
  for (const char *body : bodies) {
    SCOPED_TRACE(body);
    KavraEncodingAttr enc = parse(body);
    ASSERT_TRUE(enc);
    // The printed text is not compared with the body, since an affine map keeps no dimension
    // names: a body written with i and j prints with d0 and d1.
    std::string text = print(enc);
    Attribute reread = parseAttribute(text, &context);
    // Attributes are uniqued, so equality here means that no parameter was lost or changed on the
    // way through the text. Printing the reread attribute must then give the same text once more.
    EXPECT_EQ(reread, enc) << text;
    EXPECT_EQ(print(reread), text);
  }
  // The list is not cleared in the loop, so this covers the diagnostics of all the bodies
  // together.
  EXPECT_TRUE(messages.empty());
}

TEST_F(EncodingTextTest, PrintsLevelExpressionsAsTheFrameworkDoes) {
  // The printer writes a dimension alone and a dimension floordiv or mod a
  // constant itself and hands every other expression to the framework's
  // printer; either way each level must read exactly as the framework writes
  // the expression. The expressions are built without simplification, so
  // that constants the parser would not let through are covered too.
  AffineExpr d0 = getAffineDimExpr(0, &context);
  AffineExpr d1 = getAffineDimExpr(1, &context);
  // A dimension with a two-digit number, so that a printer which wrote a single digit would be
  // caught. It is also the reason why the map below needs eleven dimensions.
  AffineExpr d10 = getAffineDimExpr(10, &context);
  AffineExpr s0 = getAffineSymbolExpr(0, &context);
  auto c = [&](int64_t value) {
    return getAffineConstantExpr(value, &context);
  };
  auto op = [](AffineExprKind kind, AffineExpr lhs, AffineExpr rhs) {
    return getAffineBinaryOpExpr(kind, lhs, rhs);
  };
  const AffineExprKind floorDiv = AffineExprKind::FloorDiv;
  const AffineExprKind mod = AffineExprKind::Mod;
  // The limits of int64_t are included because the smallest value has no positive counterpart: a
  // printer that wrote a minus sign and then the negated number would overflow on it.
  struct Case {
    AffineExpr expr;
    const char *text;
  } cases[] = {
      // Written by the encoding's printer.
      {d0, "d0"},
      {d10, "d10"},
      {op(floorDiv, d1, c(3)), "d1 floordiv 3"},
      {op(mod, d0, c(7)), "d0 mod 7"},
      {op(floorDiv, d10, c(11)), "d10 floordiv 11"},
      {op(floorDiv, d0, c(-2)), "d0 floordiv -2"},
      {op(mod, d1, c(-5)), "d1 mod -5"},
      {op(floorDiv, d0, c(0)), "d0 floordiv 0"},
      {op(floorDiv, d0, c(std::numeric_limits<int64_t>::max())),
       "d0 floordiv 9223372036854775807"},
      {op(mod, d1, c(std::numeric_limits<int64_t>::min())),
       "d1 mod -9223372036854775808"},
      // Handed to the framework's printer.
      {op(AffineExprKind::CeilDiv, d0, c(2)), "d0 ceildiv 2"},
      {op(floorDiv, d0, s0), "d0 floordiv s0"},
      {op(mod, d1, d0), "d1 mod d0"},
      {op(floorDiv, op(AffineExprKind::Add, d0, d1), c(2)),
       "(d0 + d1) floordiv 2"},
      {op(mod, op(floorDiv, d0, c(4)), c(2)), "(d0 floordiv 4) mod 2"},
      {op(AffineExprKind::Add, d0, s0), "d0 + s0"},
      {op(AffineExprKind::Mul, d1, s0), "d1 * s0"},
      {op(AffineExprKind::Mul, d0, c(-1)), "-d0"},
      {s0, "s0"},
      {c(-3), "-3"},
  };
  SmallVector<LevelType> lvlTypes = {lt(LevelFormat::Dense)};
  for (const Case &test : cases) {
    std::string framework;
    llvm::raw_string_ostream os(framework);
    // Printed on its own, the expression has no parentheses around the whole, and a level has to
    // read the same way.
    test.expr.print(os);
    SCOPED_TRACE(framework);
    // A symbol in every map: no level-to-dimension map is inferred.
    auto enc = kavra_test::getUncheckedEncoding(
        &context, lvlTypes, AffineMap::get(11, 1, test.expr), AffineMap(), 0, 0,
        Attribute(), Attribute());
    std::string text = print(enc);
    // This text spells out the eleven dimensions and the one symbol given to the map above, so it
    // must change together with those two numbers.
    const std::string head = "#kavra.encoding<{ map = [s0](d0, d1, d2, d3, "
                             "d4, d5, d6, d7, d8, d9, d10) -> (";
    const std::string tail = " : dense) }>";
    ASSERT_EQ(text.substr(0, head.size()), head);
    // Ensures that the lengths subtracted below do not wrap around. The assertion on the head
    // alone would still allow a text too short to hold the tail as well.
    ASSERT_GE(text.size(), head.size() + tail.size());
    // Cuts out what stands between the fixed head and tail. For the third case this leaves d1
    // floordiv 3.
    std::string level =
        text.substr(head.size(), text.size() - head.size() - tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_EQ(level, framework);
    // The literal is a second, independent check: if the framework's own notation changed, this
    // comparison would fail even where the two printers still agree.
    EXPECT_EQ(level, test.text);
  }
}

TEST_F(EncodingTextTest, PrintsEncodingsBuiltWithoutAMap) {
  // A null dimToLvl prints as the identity over the levels, which reads back
  // with the identity filled in.
  SmallVector<LevelType> lvlTypes = {lt(LevelFormat::Dense),
                                     lt(LevelFormat::Compressed)};
  // The overload with a slice list is used to keep both maps null. The position width of 32
  // appears in the text, while the coordinate width of 0 is left out.
  auto raw = KavraEncodingAttr::get(&context, lvlTypes, AffineMap(),
                                    AffineMap(), 32, 0, Attribute(),
                                    Attribute(), ArrayRef<KavraDimSliceAttr>());
  EXPECT_EQ(print(raw), "#kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 "
                        ": compressed), posWidth = 32 }>");
  // The reread attribute is compared with a completed encoding and not with the raw one, whose
  // null maps make it a different object.
  EXPECT_EQ(parseAttribute(print(raw), &context),
            KavraEncodingAttr::get(&context, lvlTypes, AffineMap(), AffineMap(),
                                   32, 0));
}

TEST_F(EncodingTextTest, PrintsUncheckedEncodingsWithoutReadingPastArrays) {
  // `get` does not verify, so the arrays may be shorter than the map says.
  SmallVector<LevelType> lvlTypes = {lt(LevelFormat::Dense)};
  // One level type and one slice stand beside a map with two dimensions and two results, so the
  // printer runs out of both arrays at the second entry.
  SmallVector<KavraDimSliceAttr> slices = {KavraDimSliceAttr::get(&context)};
  auto enc = kavra_test::getUncheckedEncoding(
      &context, lvlTypes, map("(d0, d1) -> (d0, d1)"), AffineMap(), 0, 0,
      Attribute(), Attribute(), slices);
  // Where an array has ended, the printer leaves the part out: the second dimension has no slice,
  // and the second level has no colon and no type.
  EXPECT_EQ(print(enc), "#kavra.encoding<{ map = (d0 : #kavra<slice(0, ?, "
                        "1)>, d1) -> (d0 : dense, d1) }>");
  // Such text does not read back; the reader says why.
  EXPECT_FALSE(parseAttribute(print(enc), &context));
  EXPECT_FALSE(messages.empty());
}

} // namespace
