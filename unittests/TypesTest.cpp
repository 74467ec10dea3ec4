//===- TypesTest.cpp - storage specifier and iteration types --------------===//

#include "kavra/KavraAttrs.h"
#include "kavra/KavraDialect.h"
#include "kavra/KavraEnums.h"
#include "kavra/KavraTypes.h"

#include "QueryTestHelpers.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/Block.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/MLIRContext.h"
#include "gtest/gtest.h"

#include <string>

using namespace mlir;
using namespace mlir::kavra;

namespace {

// Checks how the storage specifier type reduces an encoding to the parts it depends on, and how
// the iteration space and iterator types carry an encoding and two level bounds unchanged. A test
// describes an encoding as an EncodingSpec, the fixture turns it into an attribute, and the types
// built from that attribute are compared with ==. MLIR uniques types and attributes per context,
// so equality is identity of storage and both sides of a comparison must come from the fixture's
// one context.
constexpr uint64_t kDense = 0x10000;
constexpr uint64_t kCompressed = 0x40000;
constexpr uint64_t kSingleton = 0x80000;
constexpr uint64_t kStructured = 0x200000;
// The property flags sit in the low bits, below the level kinds that start at bit 16, so a level
// is written as one kind OR-ed with any number of properties.
constexpr uint64_t kNonunique = 0x1;
constexpr uint64_t kNonordered = 0x2;
constexpr uint64_t kSoA = 0x4;

// Packs n from bit 32 and m from bit 40 above the kind bit: structured(2, 4) is 0x40200200000. n
// has to stay below 256, or its high bits would run into those of m.
constexpr uint64_t structured(uint64_t n, uint64_t m) {
  return kStructured | (n << 32) | (m << 40);
}

/// The parts of an encoding that a test varies.
struct EncodingSpec {
  // The member order is part of the interface: tests fill this aggregate by position, as in
  // {{kDense, kCompressed}, false, 0, 0, false, {0, 0}}, so a new member belongs at the end.
  // Members left out take the defaults here.
  std::vector<uint64_t> lvlTypes = {kDense, kCompressed};
  bool permuted = false;
  unsigned posWidth = 0;
  unsigned crdWidth = 0;
  bool withValues = false;
  std::vector<int64_t> sliceOffsets = {}; // one slice (offset, 4, 1) per entry
};

class TypesTest : public ::testing::Test {
protected:
  // The dialect has to be loaded before a test body creates its first attribute or type, because
  // MLIR can only build those of a dialect that the context has registered.
  TypesTest() : builder(&context) { context.getOrLoadDialect<KavraDialect>(); }

  /// Builds the encoding without verification, so that any combination of
  /// parts can be tried.
  KavraEncodingAttr encoding(const EncodingSpec &spec) {
    SmallVector<LevelType> lvlTypes;
    for (uint64_t bits : spec.lvlTypes)
      lvlTypes.push_back(LevelType(bits));
    // The rank follows from the number of levels, and the maps built below have as many dimensions
    // as levels.
    unsigned rank = lvlTypes.size();
    AffineMap dimToLvl = AffineMap::getMultiDimIdentityMap(rank, &context);
    // Reverses the dimensions: rank 3 gives the permutation {2, 1, 0}. From rank 2 on this differs
    // from the identity, while a single level would leave the map unchanged.
    if (spec.permuted) {
      SmallVector<unsigned> perm;
      for (unsigned i = 0; i < rank; ++i)
        perm.push_back(rank - 1 - i);
      dimToLvl = AffineMap::getPermutationMap(perm, &context);
    }
    // Deriving the second map from the first keeps the two consistent whichever branch was taken.
    AffineMap lvlToDim = inversePermutation(dimToLvl);
    // Both stay null attributes unless the spec asks for values.
    Attribute explicitVal, implicitVal;
    if (spec.withValues) {
      explicitVal = builder.getF32FloatAttr(1.0);
      implicitVal = builder.getF32FloatAttr(0.0);
    }
    // The number of slices comes from the offsets alone and is not matched to the rank; an empty
    // list gives an encoding without slices.
    SmallVector<KavraDimSliceAttr> slices;
    for (int64_t offset : spec.sliceOffsets)
      slices.push_back(KavraDimSliceAttr::get(&context, offset, 4, 1));
    return kavra_test::getUncheckedEncoding(
        &context, lvlTypes, dimToLvl, lvlToDim, spec.posWidth, spec.crdWidth,
        explicitVal, implicitVal, slices);
  }

  // Gives one dimension of size 8 per level, which fits because encoding() only makes maps with
  // equal dimension and level ranks.
  RankedTensorType tensorOf(KavraEncodingAttr enc) {
    SmallVector<int64_t> shape(enc.getLvlTypes().size(), 8);
    return RankedTensorType::get(shape, builder.getF32Type(), enc);
  }

  static std::string print(Type type) { return kavra_test::str(type); }

  // Must be declared before the builder, which keeps a pointer to it: members are constructed in
  // this order and destroyed in reverse.
  MLIRContext context;
  Builder builder;
};

//===----------------------------------------------------------------------===//
// StorageSpecifierType
//===----------------------------------------------------------------------===//

TEST_F(TypesTest, SpecifierIgnoresWhatDoesNotShapeTheMetadata) {
  EncodingSpec base;
  base.lvlTypes = {kCompressed, kSingleton};
  StorageSpecifierType expected = StorageSpecifierType::get(encoding(base));

  struct Case {
    const char *name;
    EncodingSpec spec;
  };
  // Each case starts from a fresh copy of the base, so a change in one case can't leak into the
  // next.
  auto with = [&](auto change) {
    EncodingSpec spec = base;
    change(spec);
    return spec;
  };
  // The property cases leave out bit 2, kSoA, since that flag does change the specifier. The mask
  // 0xfff8 covers exactly the bits from 3 up to the one below the level kinds.
  const Case cases[] = {
      {"non-unique level",
       with([](EncodingSpec &s) { s.lvlTypes[0] |= kNonunique; })},
      {"non-ordered level",
       with([](EncodingSpec &s) { s.lvlTypes[1] |= kNonordered; })},
      {"both properties on both levels", with([](EncodingSpec &s) {
         s.lvlTypes = {kCompressed | kNonunique | kNonordered,
                       kSingleton | kNonunique | kNonordered};
       })},
      {"property bits 3 to 15",
       with([](EncodingSpec &s) { s.lvlTypes[0] |= 0xfff8; })},
      {"position width", with([](EncodingSpec &s) { s.posWidth = 32; })},
      {"coordinate width", with([](EncodingSpec &s) { s.crdWidth = 8; })},
      {"permuted maps", with([](EncodingSpec &s) { s.permuted = true; })},
      {"explicit and implicit values",
       with([](EncodingSpec &s) { s.withValues = true; })},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    KavraEncodingAttr enc = encoding(c.spec);
    // Guards against an empty check: if a change left the encoding equal to the base, the
    // expectation below would hold trivially. Being an ASSERT, it ends the whole test at the first
    // such case.
    ASSERT_NE(enc, encoding(base));
    EXPECT_EQ(StorageSpecifierType::get(enc), expected);
  }
}

TEST_F(TypesTest, SpecifierKeepsWhatShapesTheMetadata) {
  // Neighbouring cases differ in as little as possible: the two COO entries only in kSoA, 2:4
  // against 1:4 only in n and against 2:8 only in m, and the two slice entries only in the first
  // offset. The first entry has the same levels as the slice entries, so it shows that having
  // slices at all matters, even with zero offsets.
  const std::pair<const char *, EncodingSpec> cases[] = {
      {"dense, compressed", EncodingSpec{}},
      {"compressed, compressed", {{kCompressed, kCompressed}}},
      {"a different rank", {{kDense, kCompressed, kCompressed}}},
      {"COO", {{kCompressed | kNonunique, kSingleton}}},
      {"SoA COO", {{kCompressed | kNonunique, kSingleton | kSoA}}},
      {"2:4", {{kDense, structured(2, 4)}}},
      {"1:4", {{kDense, structured(1, 4)}}},
      {"2:8", {{kDense, structured(2, 8)}}},
      {"slices", {{kDense, kCompressed}, false, 0, 0, false, {0, 0}}},
      {"other slices", {{kDense, kCompressed}, false, 0, 0, false, {1, 0}}},
  };
  // Every pair of distinct cases gives distinct specifier types.
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Starts at 0 rather than i + 1 so that the diagonal is covered too: a case built twice must
    // give the same type. Ten cases make 100 comparisons, 10 equal and 90 unequal.
    for (size_t j = 0; j < std::size(cases); ++j) {
      SCOPED_TRACE(std::string(cases[i].first) + " vs " + cases[j].first);
      auto a = StorageSpecifierType::get(encoding(cases[i].second));
      auto b = StorageSpecifierType::get(encoding(cases[j].second));
      EXPECT_EQ(a == b, i == j);
    }
  }
}

TEST_F(TypesTest, SpecifierStoresTheNormalisedEncoding) {
  EncodingSpec spec;
  // Mixes bits that are dropped with bits that are kept: the first level 0x4000b shrinks to
  // 0x40000, the second 0x80006 to 0x80004, and the structured level passes through with its n and
  // m.
  spec.lvlTypes = {kCompressed | kNonunique | kNonordered | 0x8,
                   kSingleton | kSoA | kNonordered, structured(2, 4)};
  spec.permuted = true;
  spec.posWidth = 16;
  spec.crdWidth = 64;
  spec.withValues = true;
  spec.sliceOffsets = {1, 2, 3};
  KavraEncodingAttr enc = encoding(spec);
  KavraEncodingAttr stored = StorageSpecifierType::get(enc).getEncoding();
  ASSERT_TRUE(stored);
  // Shows that the input was not already in reduced form, so the checks below really observe a
  // change.
  EXPECT_NE(stored, enc);

  SmallVector<uint64_t> storedBits;
  for (LevelType lt : stored.getLvlTypes())
    storedBits.push_back(static_cast<uint64_t>(lt));
  EXPECT_EQ(storedBits, (SmallVector<uint64_t>{kCompressed, kSingleton | kSoA,
                                               structured(2, 4)}));
  EXPECT_FALSE(stored.getDimToLvl());
  EXPECT_FALSE(stored.getLvlToDim());
  EXPECT_EQ(stored.getPosWidth(), 0u);
  EXPECT_EQ(stored.getCrdWidth(), 0u);
  EXPECT_FALSE(stored.getExplicitVal());
  EXPECT_FALSE(stored.getImplicitVal());
  // Slices are the one part besides the level types that survives.
  EXPECT_EQ(stored.getDimSlices(), enc.getDimSlices());

  // Normalising is idempotent: the stored encoding gives the same type.
  EXPECT_EQ(StorageSpecifierType::get(stored), StorageSpecifierType::get(enc));
}

TEST_F(TypesTest, SpecifierBuildersAgree) {
  EncodingSpec spec;
  // The non-ordered flag and the position width make the encoding differ from its reduced form, so
  // each builder has to do the reduction itself to reach the expected type.
  spec.lvlTypes = {kDense, kCompressed | kNonordered};
  spec.posWidth = 32;
  KavraEncodingAttr enc = encoding(spec);
  RankedTensorType tensor = tensorOf(enc);
  StorageSpecifierType expected = StorageSpecifierType::get(&context, enc);

  // The block owns its arguments, so it has to outlive both values. One argument has a tensor type
  // and the other already has the specifier type, which covers both kinds of value a specifier can
  // be built from.
  Block block;
  Value value = block.addArgument(tensor, builder.getUnknownLoc());
  Value specValue = block.addArgument(expected, builder.getUnknownLoc());

  EXPECT_EQ(StorageSpecifierType::get(enc), expected);
  EXPECT_EQ(StorageSpecifierType::get(Type(tensor)), expected);
  EXPECT_EQ(StorageSpecifierType::get(Type(expected)), expected);
  EXPECT_EQ(StorageSpecifierType::get(value), expected);
  EXPECT_EQ(StorageSpecifierType::get(specValue), expected);

  // The checked forms build the same type and never report.
  bool reported = false;
  auto report = [&]() {
    reported = true;
    return emitError(builder.getUnknownLoc());
  };
  // function_ref does not own its callable, so the lambda is a named local that lives as long as
  // the reference.
  function_ref<InFlightDiagnostic()> onError = report;
  EXPECT_EQ(StorageSpecifierType::getChecked(onError, &context, enc), expected);
  EXPECT_EQ(StorageSpecifierType::getChecked(onError, enc), expected);
  EXPECT_EQ(StorageSpecifierType::getChecked(onError, Type(tensor)), expected);
  EXPECT_EQ(StorageSpecifierType::getChecked(onError, value), expected);
  // The encoding passed here is the unreduced one, which the invariants accept as well.
  EXPECT_TRUE(succeeded(StorageSpecifierType::verifyInvariants(onError, enc)));
  EXPECT_FALSE(reported);
}

TEST_F(TypesTest, GetKavraEncoding) {
  // The non-unique flag is dropped by the specifier, so the encoding read back from it can't equal
  // this one.
  KavraEncodingAttr enc = encoding({{kCompressed | kNonunique, kSingleton}});
  Type f32 = builder.getF32Type();
  EXPECT_EQ(getKavraEncoding(tensorOf(enc)), enc);
  EXPECT_EQ(getKavraEncoding(StorageSpecifierType::get(enc)),
            StorageSpecifierType::get(enc).getEncoding());
  EXPECT_NE(getKavraEncoding(StorageSpecifierType::get(enc)), enc);

  // Each of these must give a null attribute. The iteration space is the telling case: it does
  // hold an encoding, yet the query does not look inside it.
  const std::pair<const char *, Type> none[] = {
      {"ranked without encoding", RankedTensorType::get({8, 8}, f32)},
      {"ranked with another encoding",
       RankedTensorType::get({8, 8}, f32, builder.getStringAttr("x"))},
      {"unranked", UnrankedTensorType::get(f32)},
      {"index", builder.getIndexType()},
      {"memref", MemRefType::get({8}, f32)},
      {"iteration space", IterSpaceType::get(&context, enc, 0, 1)},
  };
  for (const auto &[name, type] : none)
    EXPECT_FALSE(getKavraEncoding(type)) << name;
}

TEST_F(TypesTest, SpecifierSubElementsAreNormalised) {
  KavraEncodingAttr enc = encoding({{kDense, kCompressed}});
  auto type = StorageSpecifierType::get(enc);
  SmallVector<Attribute> visited;
  type.walkImmediateSubElements([&](Attribute a) { visited.push_back(a); },
                                [](Type) {});
  // The walk must report a single attribute, the reduced encoding that the type stores, and not
  // the one it was built from.
  EXPECT_EQ(visited, (SmallVector<Attribute>{type.getEncoding()}));

  EncodingSpec other;
  other.lvlTypes = {kCompressed | kNonunique, kSingleton};
  other.posWidth = 8;
  KavraEncodingAttr replacement = encoding(other);
  // Replacements are matched by position with the walked sub-elements, hence one attribute and no
  // types. The new encoding is reduced on the way in, so the position width 8 and the non-unique
  // flag do not reach the result.
  Type replaced = type.replaceImmediateSubElements({replacement}, {});
  EXPECT_EQ(replaced, StorageSpecifierType::get(replacement));
  EXPECT_NE(cast<StorageSpecifierType>(replaced).getEncoding(), replacement);
}

//===----------------------------------------------------------------------===//
// IterSpaceType and IteratorType
//===----------------------------------------------------------------------===//

TEST_F(TypesTest, IterationTypesHoldTheirParameters) {
  KavraEncodingAttr enc = encoding({{kCompressed, kCompressed, kCompressed}});
  auto space = IterSpaceType::get(&context, enc, 1, 3);
  EXPECT_EQ(space.getEncoding(), enc);
  EXPECT_EQ(space.getLoLvl(), 1u);
  EXPECT_EQ(space.getHiLvl(), 3u);
  EXPECT_EQ(space, IterSpaceType::get(&context, enc, 1, 3));
  EXPECT_NE(space, IterSpaceType::get(&context, enc, 1, 2));
  EXPECT_NE(space, IterSpaceType::get(&context, enc, 0, 3));

  // Converting to an iterator and back keeps all three parameters, so the round trip ends at the
  // very same type.
  auto iter = space.getIteratorType();
  EXPECT_EQ(iter, IteratorType::get(&context, enc, 1, 3));
  EXPECT_EQ(iter.getEncoding(), enc);
  EXPECT_EQ(iter.getLoLvl(), 1u);
  EXPECT_EQ(iter.getHiLvl(), 3u);
  EXPECT_EQ(iter.getIterSpaceType(), space);
  // A space and an iterator with equal parameters are different types.
  EXPECT_NE(Type(space), Type(iter));

  // Neither type checks its levels.
  bool reported = false;
  auto report = [&]() {
    reported = true;
    return emitError(builder.getUnknownLoc());
  };
  function_ref<InFlightDiagnostic()> onError = report;
  // (The levels are spelled as uint64_t: with int literals the framework's
  // variadic getChecked template would be chosen over the generated one.)
  const uint64_t one = 1, two = 2, three = 3;
  // A reversed range (3, 1), an empty one (2, 2) and a lower bound of 5 on a three-level encoding
  // all go through without a report, so code that uses these types can't rely on lo < hi or on
  // levels within the rank.
  EXPECT_EQ(IterSpaceType::getChecked(onError, &context, enc, three, one),
            IterSpaceType::get(&context, enc, 3, 1));
  EXPECT_EQ(IteratorType::getChecked(onError, &context, enc, two, two),
            IteratorType::get(&context, enc, 2, 2));
  EXPECT_TRUE(succeeded(IterSpaceType::verifyInvariants(onError, enc, 5, 0)));
  EXPECT_TRUE(succeeded(IteratorType::verifyInvariants(onError, enc, 5, 0)));
  EXPECT_FALSE(reported);
}

TEST_F(TypesTest, SpaceDimIsComputedOnThirtyTwoBits) {
  KavraEncodingAttr enc = encoding({{kCompressed, kCompressed}});
  // The result is hi - lo modulo 2^32: 5 to 2^32 + 7 leaves 2, a span of exactly 2^32 leaves 0,
  // and the reversed range 3 to 1 wraps to 2^32 - 2.
  const struct {
    uint64_t lo, hi;
    unsigned dim;
  } cases[] = {
      {0, 1, 1},
      {1, 3, 2},
      {0, 4294967296ULL, 0},
      {5, 4294967296ULL + 7, 2},
      {4294967296ULL, 4294967296ULL + 3, 3},
      {3, 1, 4294967294u},
  };
  for (const auto &c : cases)
    EXPECT_EQ(IterSpaceType::get(&context, enc, c.lo, c.hi).getSpaceDim(),
              c.dim)
        << c.lo << " to " << c.hi;
}

TEST_F(TypesTest, IterationTypesPrintTheirRange) {
  KavraEncodingAttr enc = encoding({{kCompressed, kCompressed, kCompressed}});
  // The short form with one number appears exactly when hi equals lo + 1 in 64-bit arithmetic.
  // That sum wraps, so the largest lo with hi 0 prints as a single level, whereas the empty range
  // 2 to 2 needs both numbers.
  const struct {
    uint64_t lo, hi;
    const char *suffix;
  } cases[] = {
      {0, 1, ", lvls = 0>"},      {1, 3, ", lvls = 1 to 3>"},
      {2, 3, ", lvls = 2>"},      {3, 1, ", lvls = 3 to 1>"},
      {2, 2, ", lvls = 2 to 2>"}, {~0ULL, 0, ", lvls = 18446744073709551615>"},
  };
  for (const auto &c : cases) {
    std::string space = print(IterSpaceType::get(&context, enc, c.lo, c.hi));
    std::string iter = print(IteratorType::get(&context, enc, c.lo, c.hi));
    // rfind with start position 0 can only match at the beginning, so this is a prefix test.
    // Together with the suffix test it leaves the printed form of the encoding in between
    // unchecked.
    EXPECT_EQ(space.rfind("!kavra.iter_space<", 0), 0u) << space;
    EXPECT_EQ(iter.rfind("!kavra.iterator<", 0), 0u) << iter;
    EXPECT_TRUE(StringRef(space).ends_with(c.suffix)) << space;
    EXPECT_TRUE(StringRef(iter).ends_with(c.suffix)) << iter;
  }
}

TEST_F(TypesTest, PrintedTypesParseBackToTheSameType) {
  EncodingSpec spec;
  spec.lvlTypes = {kCompressed | kNonunique, kSingleton | kSoA};
  spec.posWidth = 8;
  spec.sliceOffsets = {1, 2};
  KavraEncodingAttr enc = encoding(spec);
  // Covers both printed forms of a range, and the last entry has levels far outside its two-level
  // encoding, so the parser must accept bounds that the encoding does not have.
  const Type types[] = {
      StorageSpecifierType::get(enc),
      StorageSpecifierType::get(encoding({})),
      IterSpaceType::get(&context, enc, 0, 2),
      IterSpaceType::get(&context, enc, 1, 2),
      IteratorType::get(&context, enc, 0, 1),
      IteratorType::get(&context, enc, 7, ~0ULL),
  };
  for (Type type : types) {
    std::string text = print(type);
    // Parsing into the same context makes equality meaningful; a failed parse gives a null type
    // and fails here with the text shown.
    EXPECT_EQ(parseType(text, &context), type) << text;
  }
}

TEST_F(TypesTest, IterationSubElementsKeepTheLevels) {
  KavraEncodingAttr enc = encoding({{kCompressed, kCompressed}});
  KavraEncodingAttr other = encoding({{kDense, kCompressed}});
  auto space = IterSpaceType::get(&context, enc, 1, 2);
  SmallVector<Attribute> visited;
  space.walkImmediateSubElements([&](Attribute a) { visited.push_back(a); },
                                 [](Type) {});
  // Unlike the specifier, an iteration type exposes the encoding exactly as it was given.
  EXPECT_EQ(visited, (SmallVector<Attribute>{enc}));
  // The levels are plain integers and not sub-elements, so a replacement swaps the encoding and
  // must carry 1 and 2 over.
  EXPECT_EQ(space.replaceImmediateSubElements({other}, {}),
            IterSpaceType::get(&context, other, 1, 2));
  auto iter = IteratorType::get(&context, enc, 0, 2);
  EXPECT_EQ(iter.replaceImmediateSubElements({other}, {}),
            IteratorType::get(&context, other, 0, 2));
}

} // namespace
