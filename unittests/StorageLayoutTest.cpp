//===- StorageLayoutTest.cpp - Storage fields of sparse tensors -----------===//

#include "QueryTestHelpers.h"

#include "kavra/KavraTypes.h"
#include "kavra/StorageLayout.h"

using namespace mlir;
using namespace mlir::kavra;
using namespace kavra_test;

namespace {

using StorageLayoutTest = QueryTest;

// Lookups return this index when the layout has no field for the requested kind and level; the
// tables below pair it with stride 1.
constexpr FieldIndex kInvalid = StorageLayout::kInvalidFieldIndex;
// Level reported for the two fields that belong to no level, values and specifier. It is the
// all-ones 32-bit value held in 64 bits, so it differs from the largest uint64_t.
constexpr uint64_t kNoLvl = 0xFFFFFFFFu;
constexpr auto Pos = KavraFieldKind::Positions;
constexpr auto Crd = KavraFieldKind::Coordinates;
constexpr auto Val = KavraFieldKind::Values;
constexpr auto Specifier = KavraFieldKind::Specifier;

// One step of a walk reduced to kind and level. The index is left out because a field's position
// in the vector already gives it, and the equality operator lets EXPECT_EQ compare whole vectors.
struct Field {
  KavraFieldKind kind;
  uint64_t lvl;
  bool operator==(const Field &o) const {
    return kind == o.kind && lvl == o.lvl;
  }
};

// GoogleTest finds this overload through argument-dependent lookup, so a failed vector comparison
// prints kinds and levels instead of raw bytes.
void PrintTo(const Field &f, std::ostream *os) {
  *os << "{kind " << static_cast<unsigned>(f.kind) << ", lvl " << f.lvl << "}";
}

// One getFieldIndexAndStride call with its expected answer. An empty `lvl` stands for a query made
// without a level.
struct Lookup {
  KavraFieldKind kind;
  std::optional<uint64_t> lvl;
  FieldIndex index;
  unsigned stride;
};

struct LayoutCase {
  std::vector<LevelType> lvlTypes;
  /// The data fields in storage order; values and specifier follow.
  std::vector<Field> fields;
  // Queries run against the same layout. They may also ask for fields that do not exist, and they
  // need not cover each field.
  std::vector<Lookup> lookups;
};

/// The fields of `layout` in walking order, checking that they are numbered
/// consecutively from 0 and that the level types are the encoding's.
std::vector<Field> walk(const StorageLayout &layout, KavraEncodingAttr enc) {
  std::vector<Field> fields;
  layout.foreachField(
      [&](FieldIndex index, KavraFieldKind kind, uint64_t lvl, LevelType lt) {
        // The push comes afterwards, so the size here is the number of fields seen so far, which
        // is the index the current one must have.
        EXPECT_EQ(index, fields.size());
        if (lvl == kNoLvl) {
          // A field without a level arrives with an all-zero level type, and getLvlType must not
          // be called with kNoLvl since it is no level of the encoding.
          EXPECT_EQ(lt.getBits(), 0u);
        } else {
          EXPECT_EQ(lt, enc.getLvlType(lvl));
        }
        fields.push_back({kind, lvl});
        return true;
      });
  return fields;
}

TEST_F(StorageLayoutTest, FieldsIndicesAndStrides) {
  // In the first case the walk yields positions 0, coordinates 1, values 2 and specifier 3. A
  // values lookup gives 2 with no level and even with level 5, as values ignore the level. A
  // specifier lookup gives kInvalid although the walk visits that field. For {C, S, C, S} the
  // coordinates of levels 2 and 3 both live in field 3 with stride 2, which puts the values at 4.
  const LayoutCase cases[] = {
      {{D, C},
       {{Pos, 1}, {Crd, 1}},
       {{Crd, 1, 1, 1},
        {Pos, 1, 0, 1},
        {Pos, 0, kInvalid, 1},
        {Crd, 0, kInvalid, 1},
        {Val, std::nullopt, 2, 1},
        {Val, 5, 2, 1},
        {Specifier, std::nullopt, kInvalid, 1},
        {Pos, std::nullopt, kInvalid, 1}}},
      {{D, D}, {}, {{Val, 0, 0, 1}, {Crd, 1, kInvalid, 1}}},
      {{B, C}, {{Pos, 1}, {Crd, 1}}, {{Crd, 1, 1, 1}, {Val, 0, 2, 1}}},
      // An array-of-structures run shares one coordinates buffer.
      {{CN, S},
       {{Pos, 0}, {Crd, 0}},
       {{Crd, 0, 1, 2},
        {Crd, 1, 1, 2},
        {Pos, 0, 0, 1},
        {Pos, 1, kInvalid, 1},
        {Val, std::nullopt, 2, 1}}},
      {{CN, SSoA},
       {{Pos, 0}, {Crd, 0}, {Crd, 1}},
       {{Crd, 0, 1, 1}, {Crd, 1, 2, 1}, {Val, std::nullopt, 3, 1}}},
      {{D, CN, S},
       {{Pos, 1}, {Crd, 1}},
       {{Crd, 1, 1, 2}, {Crd, 2, 1, 2}, {Crd, 0, kInvalid, 1}}},
      {{C, SN, S},
       {{Pos, 0}, {Crd, 0}},
       {{Crd, 0, 1, 3}, {Crd, 1, 1, 3}, {Crd, 2, 1, 3}}},
      {{L, S}, {{Pos, 0}, {Crd, 0}}, {{Crd, 1, 1, 2}}},
      {{D, structured(2, 4)},
       {{Crd, 1}},
       {{Crd, 1, 0, 1}, {Pos, 1, kInvalid, 1}, {Val, std::nullopt, 1, 1}}},
      {{C, C},
       {{Pos, 0}, {Crd, 0}, {Pos, 1}, {Crd, 1}},
       {{Crd, 0, 1, 1}, {Crd, 1, 3, 1}, {Pos, 1, 2, 1}}},
      // Runs that do not end the levels address their own buffer, at their
      // own width.
      {{C, S, D},
       {{Pos, 0}, {Crd, 0}},
       {{Crd, 0, 1, 2}, {Crd, 1, 1, 2}, {Crd, 2, kInvalid, 1}}},
      {{C, S, C, S},
       {{Pos, 0}, {Crd, 0}, {Pos, 2}, {Crd, 2}},
       {{Crd, 0, 1, 2},
        {Crd, 1, 1, 2},
        {Crd, 2, 3, 2},
        {Crd, 3, 3, 2},
        {Pos, 2, 2, 1},
        {Val, std::nullopt, 4, 1}}},
      {{C, SSoA, C, S},
       {{Pos, 0}, {Crd, 0}, {Crd, 1}, {Pos, 2}, {Crd, 2}},
       {{Crd, 1, 2, 1}, {Crd, 2, 4, 2}, {Crd, 3, 4, 2}}},
      {{C, S, C, SSoA},
       {{Pos, 0}, {Crd, 0}, {Pos, 2}, {Crd, 2}, {Crd, 3}},
       {{Crd, 1, 1, 2}, {Crd, 2, 3, 1}, {Crd, 3, 4, 1}}},
  };
  for (const LayoutCase &c : cases) {
    KavraEncodingAttr e = enc(c.lvlTypes);
    SCOPED_TRACE(str(e));
    StorageLayout layout(e);
    std::vector<Field> expected = c.fields;
    // Both trailing fields are present in each layout, even for {D, D}, whose empty list grows to
    // values at 0 and specifier at 1.
    expected.push_back({Val, kNoLvl});
    expected.push_back({Specifier, kNoLvl});
    EXPECT_EQ(walk(layout, e), expected);
    EXPECT_EQ(layout.getNumFields(), expected.size());
    // The specifier is the one field not counted as data; the values are counted. {D, C} thus has
    // 4 fields and 3 data fields.
    EXPECT_EQ(layout.getNumDataFields(), expected.size() - 1);
    for (const Lookup &q : c.lookups) {
      SCOPED_TRACE("kind " + std::to_string(static_cast<unsigned>(q.kind)) +
                   " level " + (q.lvl ? std::to_string(*q.lvl) : "none"));
      // Comparing the pair checks index and stride together, so a right buffer with a wrong stride
      // still fails.
      EXPECT_EQ(layout.getFieldIndexAndStride(q.kind, q.lvl),
                std::make_pair(q.index, q.stride));
    }
  }
}

TEST_F(StorageLayoutTest, LookupsAgreeWithTheWalk) {
  // Every field the walk reports is found again under its kind and level,
  // and every level that has coordinates finds a coordinates field.
  const std::vector<LevelType> encodings[] = {{D, C},
                                              {CN, S},
                                              {CN, SSoA},
                                              {D, CN, SN, S},
                                              {C, S, D},
                                              {C, S, C, S},
                                              {C, SSoA, C, S},
                                              {B, L, SN},
                                              {C, C, SSoA, SSoA},
                                              {D, structured(2, 4)}};
  for (const std::vector<LevelType> &lvlTypes : encodings) {
    KavraEncodingAttr e = enc(lvlTypes);
    SCOPED_TRACE(str(e));
    StorageLayout layout(e);
    layout.foreachField(
        [&](FieldIndex index, KavraFieldKind kind, uint64_t lvl, LevelType) {
          // The specifier is skipped because looking it up yields kInvalid, as the table in the
          // previous test expects. Values stay in and are queried with kNoLvl, which works because
          // their level is ignored.
          if (kind != Specifier) {
            EXPECT_EQ(layout.getFieldIndexAndStride(kind, lvl).first, index);
          }
          return true;
        });
    std::vector<Field> fields = walk(layout, e);
    for (uint64_t l = 0; l < lvlTypes.size(); ++l) {
      auto [index, stride] = layout.getFieldIndexAndStride(Crd, l);
      if (!lvlTypes[l].hasCoordinates()) {
        EXPECT_EQ(index, kInvalid);
        continue;
      }
      // This must be fatal, since the next lines use `index` to subscript the vector.
      ASSERT_LT(index, fields.size());
      EXPECT_EQ(fields[index].kind, Crd);
      // The field found carries the first level of its run, and `l` must lie in the half-open
      // range from there to there plus stride. For {C, S, C, S} and level 3, the field has level 2
      // and stride 2, so 2 <= 3 < 4.
      EXPECT_LE(fields[index].lvl, l);
      EXPECT_LT(l, fields[index].lvl + stride);
    }
  }
}

// Returning false ends the walk after the current field, so the field that triggers the stop is
// still recorded. Stopping at Val shows that the specifier, which comes last, can be cut off too.
TEST_F(StorageLayoutTest, WalkStopsWhenAsked) {
  StorageLayout layout(enc({D, CN, S}));
  std::vector<KavraFieldKind> seen;
  layout.foreachField(
      [&](FieldIndex, KavraFieldKind kind, uint64_t, LevelType) {
        seen.push_back(kind);
        return kind != Crd;
      });
  EXPECT_EQ(seen, std::vector<KavraFieldKind>({Pos, Crd}));

  // The vector is reused, so the kinds from the first walk have to go before the second one.
  seen.clear();
  layout.foreachField(
      [&](FieldIndex, KavraFieldKind kind, uint64_t, LevelType) {
        seen.push_back(kind);
        return kind != Val;
      });
  EXPECT_EQ(seen, std::vector<KavraFieldKind>({Pos, Crd, Val}));
}

TEST_F(StorageLayoutTest, BuiltFromTheTensorType) {
  KavraEncodingAttr e = enc({D, C, SSoA});
  KavraType type(tensor({2, 3, 4}, e));
  EXPECT_EQ(walk(StorageLayout(type), e), walk(StorageLayout(e), e));
  // Positions and coordinates of level 1, coordinates of level 2, values and specifier make five.
  EXPECT_EQ(StorageLayout(type).getNumFields(), 5u);
}

TEST_F(StorageLayoutTest, FieldTypes) {
  // A width of 0 selects the index type. `dimShape` is in dimension order while `bufferShape`
  // follows level order: with the swapped map, a 4x10 tensor has 10 as its level 0 size, so its
  // buffers are 10 by dynamic.
  struct Case {
    std::vector<LevelType> lvlTypes;
    std::string dimToLvl;
    unsigned posWidth, crdWidth;
    std::vector<int64_t> dimShape, bufferShape;
  } cases[] = {
      {{B, C}, "", 32, 0, {4, 10}, {4, kDyn}},
      {{D, CN, S}, "", 0, 16, {4, 10, 3}, {kDyn}},
      {{B, B, C, SSoA}, "", 8, 8, {2, kDyn, 5, 6}, {2, kDyn, kDyn}},
      {{B, C}, "(d0, d1) -> (d1, d0)", 64, 64, {4, 10}, {10, kDyn}},
  };
  for (const Case &c : cases) {
    KavraEncodingAttr e = enc(c.lvlTypes, c.dimToLvl, c.posWidth, c.crdWidth);
    SCOPED_TRACE(str(e));
    KavraType type(tensor(c.dimShape, e));
    auto width = [&](unsigned w) -> Type {
      return w ? Type(IntegerType::get(&context, w))
               : Type(IndexType::get(&context));
    };
    // Order, kinds and levels come from StorageLayout, while the types are worked out here from
    // the case. The later comparison therefore ties the typed walk to the plain one.
    std::vector<std::pair<Type, Field>> expected;
    StorageLayout(e).foreachField(
        [&](FieldIndex, KavraFieldKind kind, uint64_t lvl, LevelType) {
          Type t;
          switch (kind) {
          case Pos:
            t = MemRefType::get(c.bufferShape, width(c.posWidth));
            break;
          case Crd:
            t = MemRefType::get(c.bufferShape, width(c.crdWidth));
            break;
          case Val:
            t = MemRefType::get(c.bufferShape, Float64Type::get(&context));
            break;
          case Specifier:
            // The specifier is no buffer, so its type depends on the encoding and not on
            // `bufferShape`.
            t = StorageSpecifierType::get(e);
            break;
          }
          expected.push_back({t, {kind, lvl}});
          return true;
        });
    // Confirms that the plain walk ran to its end before its result serves as the expectation.
    ASSERT_EQ(expected.back().second.kind, Specifier);

    std::vector<std::pair<Type, Field>> seen;
    foreachFieldAndTypeInKavra(type, [&](Type t, FieldIndex index,
                                         KavraFieldKind kind, uint64_t lvl,
                                         LevelType lt) {
      EXPECT_EQ(index, seen.size());
      // Values and specifier have no level to look up in the encoding.
      if (lvl != kNoLvl) {
        EXPECT_EQ(lt, e.getLvlType(lvl));
      }
      seen.push_back({t, {kind, lvl}});
      return true;
    });
    EXPECT_EQ(seen, expected);
  }

  // The walk stops where the callback says so.
  KavraType csr(tensor({4, 10}, enc({D, C})));
  // Positions come first for {D, C}, so refusing to go on there leaves the count at 1.
  unsigned visited = 0;
  foreachFieldAndTypeInKavra(
      csr, [&](Type, FieldIndex, KavraFieldKind kind, uint64_t, LevelType) {
        ++visited;
        return kind != Pos;
      });
  EXPECT_EQ(visited, 1u);
}

// Only posWidth is given in the text, so positions become i32 and coordinates fall back to index.
// The f32 element type shows up in the values buffer.
TEST_F(StorageLayoutTest, FieldTypesOfATensorReadFromText) {
  Type type = parseType("tensor<4x10xf32, #kavra.encoding<{map = (d0, d1) -> "
                        "(d0 : batch, d1 : compressed), posWidth = 32}>>",
                        &context);
  // A failed parse returns a null type, which the cast below must not receive.
  ASSERT_TRUE(type);
  std::vector<std::string> fields;
  foreachFieldAndTypeInKavra(
      KavraType(cast<RankedTensorType>(type)),
      [&](Type t, FieldIndex, KavraFieldKind, uint64_t, LevelType) {
        fields.push_back(str(t));
        return true;
      });
  // The encoding printed inside the specifier type has no posWidth, although the tensor's encoding
  // sets it to 32.
  EXPECT_EQ(fields,
            std::vector<std::string>(
                {"memref<4x?xi32>", "memref<4x?xindex>", "memref<4x?xf32>",
                 "!kavra.storage_specifier<#kavra.encoding<{ map = "
                 "(d0, d1) -> (d0 : batch, d1 : compressed) }>>"}));
}

// The encoding does have a coordinates field, so the missing level alone causes the abort.
// Positions and values accept a query without a level, as the first test shows. EXPECT_DEATH runs
// the call in a child process and matches its error output against the message.
TEST_F(StorageLayoutTest, CoordinatesNeedALevel) {
  StorageLayout layout(enc({D, C}));
  EXPECT_DEATH(layout.getFieldIndexAndStride(Crd, std::nullopt),
               "coordinates field requested without a level");
}

} // namespace
