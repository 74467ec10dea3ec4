//===- EnumsTest.cpp - enumeration keywords and attributes ----------------===//

#include "kavra/KavraDialect.h"
#include "kavra/KavraEnums.h"

#include "QueryTestHelpers.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/MLIRContext.h"
#include "gtest/gtest.h"

#include <string>

using namespace mlir;
using namespace mlir::kavra;

namespace {

// Checks that three enumerations convert between value, number and keyword in both directions, and
// that the attributes wrapping them are uniqued, printed and parsed by the same keywords. Each
// table below is read twice: checkEnumeration drives the free stringify and symbolize functions
// with it, and the round-trip test derives the expected attribute text from it. The order of the
// rows matters, because a row's index is the number its value must have.
template <typename E> struct KeywordCase {
  E value;
  const char *keyword;
};

// A row's position is part of the check: DimOffset in row 4 must have the number 4.
const KeywordCase<StorageSpecifierKind> kSpecifierKinds[] = {
    {StorageSpecifierKind::LvlSz, "lvl_sz"},
    {StorageSpecifierKind::PosMemSz, "pos_mem_sz"},
    {StorageSpecifierKind::CrdMemSz, "crd_mem_sz"},
    {StorageSpecifierKind::ValMemSz, "val_mem_sz"},
    {StorageSpecifierKind::DimOffset, "dim_offset"},
    {StorageSpecifierKind::DimStride, "dim_stride"},
};
const KeywordCase<KavraSortKind> kSortKinds[] = {
    {KavraSortKind::HybridQuickSort, "hybrid_quick_sort"},
    {KavraSortKind::InsertionSortStable, "insertion_sort_stable"},
    {KavraSortKind::QuickSort, "quick_sort"},
    {KavraSortKind::HeapSort, "heap_sort"},
};
const KeywordCase<CrdTransDirectionKind> kDirections[] = {
    {CrdTransDirectionKind::DimToLvl, "dim_to_lvl"},
    {CrdTransDirectionKind::LvlToDim, "lvl_to_dim"},
};

// The values are consecutive from 0 in table order, each keyword converts
// both ways, and the numeric lookup stops right after the last value.
template <typename E, size_t N, typename Stringify, typename SymStr,
          typename SymNum>
void checkEnumeration(const KeywordCase<E> (&cases)[N], Stringify stringify,
                      SymStr symbolizeText, SymNum symbolizeNumber) {
  for (size_t i = 0; i < N; ++i) {
    // The checks below are the same lines for every row, so a failure needs the keyword to show
    // which row it came from.
    SCOPED_TRACE(cases[i].keyword);
    EXPECT_EQ(static_cast<uint32_t>(cases[i].value), i);
    EXPECT_EQ(stringify(cases[i].value), cases[i].keyword);
    EXPECT_EQ(symbolizeText(cases[i].keyword), cases[i].value);
    EXPECT_EQ(symbolizeNumber(static_cast<uint32_t>(i)), cases[i].value);
  }
  // N is the first number past the table: 6 for the specifier kinds, 4 for the sort kinds and 2
  // for the directions. An enumerator added without a row of its own makes this line fail.
  EXPECT_EQ(symbolizeNumber(static_cast<uint32_t>(N)), std::nullopt);
  EXPECT_EQ(symbolizeNumber(~0u), std::nullopt);
  // Stringifying a number without an enumerator gives an empty string instead of stopping. The 7
  // on the next line is past the end of all three tables, the longest of which has six rows.
  EXPECT_EQ(stringify(static_cast<E>(N)), "");
  EXPECT_EQ(stringify(static_cast<E>(7)), "");
  // Only the exact, whole keyword is recognised.
  for (const char *text : {"", " ", "x", "LVL_SZ", "Heap_sort", "dim_to_lv"})
    EXPECT_EQ(symbolizeText(text), std::nullopt) << "'" << text << "'";
  // The lookup does not trim: "lvl_sz " and " lvl_sz" are both unknown.
  std::string padded = std::string(cases[0].keyword) + " ";
  EXPECT_EQ(symbolizeText(padded), std::nullopt);
  EXPECT_EQ(symbolizeText(std::string(" ") + cases[0].keyword), std::nullopt);
}

TEST(EnumsTest, StorageSpecifierKindKeywords) {
  // The symbolize function is overloaded for text and for numbers, so its bare name could not be
  // deduced as a template argument. The lambdas pick one overload each.
  checkEnumeration(
      kSpecifierKinds,
      [](StorageSpecifierKind k) { return stringifyStorageSpecifierKind(k); },
      [](StringRef s) { return symbolizeStorageSpecifierKind(s); },
      [](uint32_t v) { return symbolizeStorageSpecifierKind(v); });
  EXPECT_EQ(symbolizeStorageSpecifierKind("dim_stride"),
            StorageSpecifierKind::DimStride);
  EXPECT_EQ(symbolizeStorageSpecifierKind("DIM_STRIDE"), std::nullopt);
  EXPECT_EQ(symbolizeStorageSpecifierKind("dim_stride "), std::nullopt);
  // A prefix of "lvl_sz" is not enough for a match.
  EXPECT_EQ(symbolizeStorageSpecifierKind("lvl"), std::nullopt);
}

TEST(EnumsTest, SortKindKeywords) {
  checkEnumeration(
      kSortKinds, [](KavraSortKind k) { return stringifyKavraSortKind(k); },
      [](StringRef s) { return symbolizeKavraSortKind(s); },
      [](uint32_t v) { return symbolizeKavraSortKind(v); });
  EXPECT_EQ(symbolizeKavraSortKind(4u), std::nullopt);
  EXPECT_EQ(stringifyKavraSortKind(static_cast<KavraSortKind>(7)), "");
}

TEST(EnumsTest, CrdTransDirectionKeywords) {
  checkEnumeration(
      kDirections,
      [](CrdTransDirectionKind k) { return stringifyCrdTransDirectionKind(k); },
      [](StringRef s) { return symbolizeCrdTransDirectionKind(s); },
      [](uint32_t v) { return symbolizeCrdTransDirectionKind(v); });
  EXPECT_EQ(symbolizeCrdTransDirectionKind(1u),
            CrdTransDirectionKind::LvlToDim);
}

// Attributes compare equal only within one context, so the tests build and parse all of theirs in
// the inherited `context`.
class EnumAttrsTest : public kavra_test::QueryTest {
protected:
  static std::string print(Attribute attr) { return kavra_test::str(attr); }
};

// The last check uses InsertionSortStable and LvlToDim because both have the number 1, so only the
// attribute kind can tell them apart.
TEST_F(EnumAttrsTest, UniquedByValue) {
  auto a =
      StorageSpecifierKindAttr::get(&context, StorageSpecifierKind::DimOffset);
  auto b =
      StorageSpecifierKindAttr::get(&context, StorageSpecifierKind::DimOffset);
  // Attribute equality compares storage pointers, so this holds only if the second `get` found the
  // storage of the first.
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.getValue(), StorageSpecifierKind::DimOffset);
  EXPECT_NE(a, StorageSpecifierKindAttr::get(&context,
                                             StorageSpecifierKind::DimStride));
  EXPECT_EQ(KavraSortKindAttr::get(&context, KavraSortKind::QuickSort),
            KavraSortKindAttr::get(&context, KavraSortKind::QuickSort));
  EXPECT_EQ(
      CrdTransDirectionKindAttr::get(&context, CrdTransDirectionKind::LvlToDim)
          .getValue(),
      CrdTransDirectionKind::LvlToDim);
  // Equal numbers in different enumerations are different attributes.
  EXPECT_NE(Attribute(KavraSortKindAttr::get(
                &context, KavraSortKind::InsertionSortStable)),
            Attribute(CrdTransDirectionKindAttr::get(
                &context, CrdTransDirectionKind::LvlToDim)));
}

TEST_F(EnumAttrsTest, TextRoundTripsEveryValue) {
  // Parses the expected text, not the printed one, so that a printing error and a parsing error
  // show up separately.
  auto roundTrip = [&](Attribute attr, const std::string &expected) {
    EXPECT_EQ(print(attr), expected);
    EXPECT_EQ(parseAttribute(expected, &context), attr) << expected;
  };
  // The word before the keyword is the attribute's mnemonic and differs from the C++ name, as in
  // "#kavra<kind lvl_sz>".
  for (const auto &c : kSpecifierKinds)
    roundTrip(StorageSpecifierKindAttr::get(&context, c.value),
              std::string("#kavra<kind ") + c.keyword + ">");
  for (const auto &c : kSortKinds)
    roundTrip(KavraSortKindAttr::get(&context, c.value),
              std::string("#kavra<KavraSortAlgorithm ") + c.keyword + ">");
  for (const auto &c : kDirections)
    roundTrip(CrdTransDirectionKindAttr::get(&context, c.value),
              std::string("#kavra<CrdTransDirection ") + c.keyword + ">");
}

TEST_F(EnumAttrsTest, ValueOutsideTheEnumerationPrintsNoKeyword) {
  // The attribute's own text is empty; the dialect still writes the mnemonic
  // and the blank.
  EXPECT_EQ(
      print(KavraSortKindAttr::get(&context, static_cast<KavraSortKind>(7))),
      "#kavra<KavraSortAlgorithm >");
  // The first number after DimStride, which is 5.
  EXPECT_EQ(print(StorageSpecifierKindAttr::get(
                &context, static_cast<StorageSpecifierKind>(6))),
            "#kavra<kind >");
}

} // namespace
