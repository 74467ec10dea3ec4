//===- DimLvlMapParserTest.cpp - Reading map text -------------------------===//

#include "ParserTestDialect.h"

#include "ir_detail/ParserUtils.h"

#include "kavra/KavraAttrs.h"

#include "gtest/gtest.h"

using namespace kavra_test;
using namespace mlir;
using namespace mlir::kavra;
using namespace mlir::kavra::ir_detail;

namespace {

// The map text starts at this column of `#ptest.map<...>`.
constexpr unsigned kStart = 12;

// Prints a map in the affine syntax, where names from the source text are gone and positions
// remain (d0, d1, s0). An absent map becomes "<null>", so the tables below can state a missing
// inverse as plain text.
std::string str(AffineMap map) {
  if (!map)
    return "<null>";
  std::string text;
  llvm::raw_string_ostream os(text);
  map.print(os);
  return text;
}

// One map text with what reading it must give. The text is the bare map, without the
// `#ptest.map<...>` around it.
struct GoodCase {
  const char *text;
  // Here d0, d1 stand for the dimensions by position: `(i, j) -> (j : dense, i : compressed)`
  // gives `(d0, d1) -> (d1, d0)`.
  const char *dimToLvl;
  // Here d0, d1 stand for the levels instead, and there is one result for each dimension that has
  // an expression. With `{a, b} (i = b, j)`, b is level 1 and j adds nothing, so the map is `(d0,
  // d1) -> (d1)`. If no dimension has an expression, the map is null.
  const char *lvlToDim;
  // In level order; its length is also the expected level rank.
  std::vector<const char *> lvlTypes;
  // True in the rows where some dimension is defined by an expression. Declaring level names in
  // braces is not enough.
  bool mustPrintLvlVars;
};

TEST(DimLvlMapParserTest, ReadsMaps) {
  // The 2 by 3 block rows show how the two maps fit together: for i = 5, `i floordiv 2` is 2 and
  // `i mod 2` is 1, and the inverse `l0 * 2 + l2` gives 2 * 2 + 1 = 5 again.
  const GoodCase cases[] = {
      {"(d0, d1) -> (d0 : dense, d1 : compressed)",
       "(d0, d1) -> (d0, d1)",
       "<null>",
       {"dense", "compressed"},
       false},
      {"(i, j) -> (j : dense, i : compressed)",
       "(d0, d1) -> (d1, d0)",
       "<null>",
       {"dense", "compressed"},
       false},
      {"{l0, l1} (i = l0, j = l1) -> (l0 = i : dense, l1 = j : dense)",
       "(d0, d1) -> (d0, d1)",
       "(d0, d1) -> (d0, d1)",
       {"dense", "dense"},
       true},
      {"(i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed, i mod 2 : "
       "dense, j mod 3 : dense)",
       "(d0, d1) -> (d0 floordiv 2, d1 floordiv 3, d0 mod 2, d1 mod 3)",
       "<null>",
       {"dense", "compressed", "dense", "dense"},
       false},
      {"{l0, l1, l2, l3} (i = l0 * 2 + l2, j = l1 * 3 + l3) -> (l0 = i "
       "floordiv 2 : dense, l1 = j floordiv 3 : compressed, l2 = i mod 2 : "
       "dense, l3 = j mod 3 : dense)",
       "(d0, d1) -> (d0 floordiv 2, d1 floordiv 3, d0 mod 2, d1 mod 3)",
       "(d0, d1, d2, d3) -> (d0 * 2 + d2, d1 * 3 + d3)",
       {"dense", "compressed", "dense", "dense"},
       true},
      {"[s] (i) -> (i + s : dense)",
       "(d0)[s0] -> (d0 + s0)",
       "<null>",
       {"dense"},
       false},
      {"[s0, s1] {a} (i = a + s1) -> (a = i * s0 : singleton(soa))",
       "(d0)[s0, s1] -> (d0 * s0)",
       "(d0)[s0, s1] -> (d0 + s1)",
       {"singleton(soa)"},
       true},
      // Declared levels that no dimension uses need not be printed.
      {"{x, y} (i, j) -> (x = i : dense, y = j : compressed(nonunique))",
       "(d0, d1) -> (d0, d1)",
       "<null>",
       {"dense", "compressed(nonunique)"},
       false},
      // Only some dimensions defined: fewer results than dimensions.
      {"{a, b} (i = b, j) -> (a = j : dense, b = i : structured[2, 4])",
       "(d0, d1) -> (d1, d0)",
       "(d0, d1) -> (d1)",
       {"dense", "structured[2, 4]"},
       true},
      // Empty declarations are no declarations.
      {"{} (i) -> (i : dense)", "(d0) -> (d0)", "<null>", {"dense"}, false},
      {"[] {} (i) -> (i : dense)", "(d0) -> (d0)", "<null>", {"dense"}, false},
      {"() -> ()", "() -> ()", "<null>", {}, false},
      {"(i) -> (3 : dense, i : dense)",
       "(d0) -> (3, d0)",
       "<null>",
       {"dense", "dense"},
       false},
      // Any bare identifier is a name, keywords of the level types included.
      {"(dense, compressed) -> (compressed : dense, dense : compressed)",
       "(d0, d1) -> (d1, d0)",
       "<null>",
       {"dense", "compressed"},
       false},
  };
  for (const GoodCase &c : cases) {
    SCOPED_TRACE(c.text);
    // A new harness for each row keeps messages and context state of one text out of the next.
    ParseHarness h;
    const std::optional<DimLvlMap> &map = h.parseMap(c.text);
    // A message counts as a failure even when a map was read. This runs before the assertion
    // below, so that the reason is printed when there is no map.
    for (const Diag &d : h.diags)
      ADD_FAILURE() << d.column << ": " << d.message;
    // The map is dereferenced from here on. A failed ASSERT returns from the whole test, so later
    // rows are not tried.
    ASSERT_TRUE(map.has_value());
    EXPECT_TRUE(map->isWF());
    EXPECT_EQ(str(map->getDimToLvlMap(&h.context)), c.dimToLvl);
    EXPECT_EQ(str(map->getLvlToDimMap(&h.context)), c.lvlToDim);
    // Must stop the test on a mismatch: the loop below indexes c.lvlTypes by the map's own rank
    // and could run past its end.
    ASSERT_EQ(map->getLvlRank(), c.lvlTypes.size());
    for (unsigned l = 0; l < map->getLvlRank(); ++l)
      EXPECT_EQ(map->getLvlType(l).toMLIRString(), c.lvlTypes[l]);
    EXPECT_EQ(map->mustPrintLvlVars(), c.mustPrintLvlVars);
    // No text in this table has a slice, so the slice of each dimension must be the null
    // attribute.
    for (unsigned d = 0; d < map->getDimRank(); ++d)
      EXPECT_FALSE(map->getDimSlice(d));
  }
}

TEST(DimLvlMapParserTest, ReadsSlices) {
  ParseHarness h;
  // Held by reference, so all checks on this map are made before the same harness parses again
  // further down.
  const std::optional<DimLvlMap> &map = h.parseMap(
      "(i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, ?, 2)>, k) -> (i : "
      "dense, j : dense, k : compressed)");
  ASSERT_TRUE(map.has_value());
  EXPECT_TRUE(h.diags.empty());
  // Guards the fixed indices 0 to 2 used below.
  ASSERT_EQ(map->getDimRank(), 3u);
  // Attributes are uniqued per context, so the expected one has to be built in the harness's
  // context to compare equal.
  EXPECT_EQ(map->getDimSlice(0), KavraDimSliceAttr::get(&h.context, 1, 4, 1));
  // The three numbers keep the order of the text, and `?` as the size is the same as -1.
  EXPECT_EQ(map->getDimSlice(1), KavraDimSliceAttr::get(&h.context, 0, -1, 2));
  // A dimension without a slice yields a null attribute, not some default slice.
  EXPECT_FALSE(map->getDimSlice(2));

  // An expression and a slice on one dimension.
  const std::optional<DimLvlMap> &both =
      h.parseMap("{l} (i = l : #kavra<slice(2, 3, 1)>) -> (l = i : dense)");
  ASSERT_TRUE(both.has_value());
  // The expression before the colon and the slice after it are kept apart: neither replaces the
  // other, and the slice does not show in the inverse map.
  EXPECT_EQ(both->getDimSlice(0), KavraDimSliceAttr::get(&h.context, 2, 3, 1));
  EXPECT_EQ(str(both->getLvlToDimMap(&h.context)), "(d0) -> (d0)");
}

// One map text that must be refused, with the message expected last and its place.
struct BadCase {
  const char *text;
  // The last message and its column; `exact` says whether it is the only
  // one (the framework's readers may add their own before it). A slice
  // reports its own errors at its mnemonic.
  const char *message;
  // Counted from 1 in the whole `#ptest.map<...>` text, hence kStart plus the offset in the map
  // text. In `(i, i) -> ...` the second i is at offset 4, so the column is 12 + 4 = 16.
  unsigned column;
  bool exact = true;
};

TEST(DimLvlMapParserTest, ReportsEachFailureWhereItStarts) {
  // Symbols, levels and dimensions share one set of names, but only a declared level may stand
  // before `=` in a level specifier. Positions in the ordering messages count from 0: in `{a, b,
  // c, d}` the name d is the "3th" level, and binding it first makes it the "0th" specification. A
  // wrong number of levels is reported at the parenthesis opening the level list, and an oversized
  // structured number at the number itself rather than at the start of the level type.
  const BadCase cases[] = {
      {"(i, i) -> (i : dense, i : dense)", "redefinition of identifier 'i'",
       kStart + 4},
      {"[i] (i) -> (i : dense)", "redefinition of identifier 'i'", kStart + 5},
      {"{i} (i) -> (i = i : dense)", "redefinition of identifier 'i'",
       kStart + 5},
      {"[s, s] (i) -> (i : dense)", "redefinition of identifier 's'",
       kStart + 4},
      {"{l0, l0} (i) -> (l0 = i : dense)", "redefinition of identifier 'l0'",
       kStart + 5},
      {"{l0} (i = l0) -> (l1 = i : dense)", "use of undeclared identifier 'l1'",
       kStart + 18},
      {"{l0} (i = l0) -> (i = i : dense)", "use of undeclared identifier 'i'",
       kStart + 18},
      {"[s] {l0} (i = l0) -> (s = i : dense)",
       "use of undeclared identifier 's'", kStart + 22},
      {"{l0, l1} (i, j) -> (l1 = i : dense, l0 = j : dense)",
       "Level-variable ordering mismatch. The variable 'l1' was "
       "forward-declared as the 1st level; but is bound by the 0th "
       "specification.",
       kStart + 20},
      {"{a, b, c, d} (i, j, k, l) -> (d = i : dense, a = j : dense, b = k : "
       "dense, c = l : dense)",
       "Level-variable ordering mismatch. The variable 'd' was "
       "forward-declared as the 3th level; but is bound by the 0th "
       "specification.",
       kStart + 30},
      {"{a, b, c} (i, j, k) -> (a = i : dense, c = j : dense, b = k : dense)",
       "Level-variable ordering mismatch. The variable 'c' was "
       "forward-declared as the 2nd level; but is bound by the 1st "
       "specification.",
       kStart + 39},
      {"{l0, l1} (i, j) -> (l0 = i : dense)",
       "Level-rank mismatch between forward-declarations and specifiers. "
       "Declared 2 level-variables; but got 1 level-specifiers.",
       kStart + 19},
      {"{l0} (i) -> ()",
       "Level-rank mismatch between forward-declarations and specifiers. "
       "Declared 1 level-variables; but got 0 level-specifiers.",
       kStart + 12},
      {"(i : 3) -> (i : dense)", "expected KavraDimSliceAttr", kStart + 5},
      {"(i : \"slice\") -> (i : dense)", "expected KavraDimSliceAttr",
       kStart + 5},
      {"(i : #kavra<slice(1, 0, 1)>) -> (i : dense)",
       "expect positive value or ? for slice size", kStart + 12, false},
      {"(1) -> (d0 : dense)", "expected bare identifier", kStart + 1},
      {"(i, ) -> (i : dense)", "expected bare identifier", kStart + 4},
      {"[1] (i) -> (i : dense)", "expected bare identifier", kStart + 1},
      {"{l0} (i = l0) -> (5 = i : dense)", "expected bare identifier",
       kStart + 18},
      // The level-type reader's messages come through unchanged.
      {"(i) -> (i : sparse)", "unknown level format: sparse", kStart + 12},
      {"(i) -> (i : dense(nonunique))",
       "invalid level type: level format doesn't support the properties",
       kStart + 12},
      {"(i) -> (i : structured[4, 2])", "expected n <= m in n_out_of_m",
       kStart + 12},
      {"(i) -> (i : structured[2, 1000])",
       "expected structured size to be <= 255", kStart + 26},
      {"(i) -> (i : )",
       "expected valid level format (e.g. dense, compressed or singleton)",
       kStart + 12},
  };
  for (const BadCase &c : cases) {
    SCOPED_TRACE(c.text);
    ParseHarness h;
    EXPECT_FALSE(h.parseMap(c.text).has_value());
    // Needed before back(), which is undefined on an empty list.
    ASSERT_FALSE(h.diags.empty());
    // Rows that are not exact may have earlier messages; the last one is still compared in full.
    if (c.exact) {
      EXPECT_EQ(h.diags.size(), 1u);
    }
    EXPECT_EQ(h.diags.back().message, c.message);
    EXPECT_EQ(h.diags.back().column, c.column);
  }
}

// Failures found by the framework's own readers; the list messages name the
// list they happened in.
TEST(DimLvlMapParserTest, FrameworkReadersReportTheRest) {
  // Each text is paired with a fragment of its last message. Columns are not compared here.
  const std::pair<const char *, const char *> cases[] = {
      // Names that are not usable in an expression: without declarations
      // no level name is, and a dimension expression cannot name a
      // dimension.
      {"(i) -> (l0 = i : dense)", "use of undeclared identifier"},
      {"(i = l0) -> (i : dense)", "use of undeclared identifier"},
      {"{l0} (i = j) -> (l0 = i : dense)", "use of undeclared identifier"},
      {"(i, j = i) -> (i : dense)", "use of undeclared identifier"},
      // Punctuation.
      {"(i) (i : dense)", "expected '->'"},
      {"(i) -> i : dense", "expected '(' in level-specifier list"},
      {"i -> (i : dense)", "expected '(' in dimension-specifier list"},
      {"", "expected '(' in dimension-specifier list"},
      {"(i) -> (i dense)", "expected ':'"},
      {"(i) -> (i : dense", "unbalanced '('"},
      {"(i j) -> (i : dense)", "expected ')' in dimension-specifier list"},
      {"(i) -> (i : dense i : dense)", "expected ')' in level-specifier list"},
      {"[s t] (i) -> (i : dense)", "expected ']' in symbol binding list"},
      {"{a b} (i) -> (a = i : dense)",
       "expected '}' in level declaration list"},
      {"{l0} (i) -> (l0 i : dense)", "expected '='"},
      // Affine expressions.
      {"(i) -> (i floordiv : dense)", "missing right operand"},
      {"(i) -> (i * i : dense)", "non-affine expression"},
      {"(i) -> (i + 99999999999999999999 : dense)", "constant too large"},
      {"(i) -> (-: dense)", "missing operand of negation"},
  };

  for (const auto &[text, fragment] : cases) {
    SCOPED_TRACE(text);
    ParseHarness h;
    EXPECT_FALSE(h.parseMap(text).has_value());
    ASSERT_FALSE(h.diags.empty());
    // A substring search, so the framework may put other words around the fragment; the full
    // message is printed on a mismatch.
    EXPECT_NE(h.diags.back().message.find(fragment), std::string::npos)
        << h.diags.back().message;
  }
}

TEST(DimLvlMapParserTest, OrdinalsOfPositions) {
  // Of these numbers only 1 and 2 get a suffix of their own; the rest take "th", 3, 21 and 22
  // included. The ordering messages expected above contain such ordinals, so a change of suffix
  // has to be made in both places.
  const std::pair<uint64_t, const char *> cases[] = {
      {0, "0th"}, {1, "1st"},   {2, "2nd"},   {3, "3th"},
      {4, "4th"}, {11, "11th"}, {21, "21th"}, {22, "22th"},
  };
  for (const auto &[n, text] : cases)
    EXPECT_EQ(toOrdinal(n), text);
}

} // namespace

namespace {

// Odd input either reads or fails with a message; it never stops the
// process or fails silently.
TEST(DimLvlMapParserTest, OddInputFailsWithAMessage) {
  // The table does not say which texts are accepted, since the check below holds for either
  // outcome. A new text can be added without deciding that first.
  const char *cases[] = {
      "(i) -> (i floordiv 0 : dense)",
      "(i) -> (i mod 0 : dense)",
      "(i) -> (i ceildiv -1 : dense)",
      "(i) -> (i mod -3 : dense)",
      "(i) -> (9223372036854775807 * i : dense)",
      "(i) -> (-9223372036854775808 : dense)",
      "(i) -> ((i) : dense)",
      "(i) -> (((i : dense)",
      "(i) -> (i : dense))",
      "(i) -> (i : structured[2147483647, 2147483648])",
      "(i) -> (i : structured[-2147483649, 1])",
      "(i) -> (i : structured[--1, 1])",
      "(i) -> (i : compressed(,))",
      "(i) -> (i : compressed((nonunique)))",
      "(i : #kavra<slice(1, 4, 1)> : #kavra<slice(1, 4, 1)>) -> (i : dense)",
      "(i = ) -> (i : dense)",
      "(i =) -> (i : dense)",
      "{l0} (i = l0 floordiv 2) -> (l0 = i : dense)",
      "{l0} (i) -> (l0 = : dense)",
      "{l0} (i) -> (l0 = i : dense, l0 = i : dense)",
      "[s] (i) -> (s : dense)",
      "[s] {s} (i) -> (s = i : dense)",
      "(i) -> (i : dense) extra",
      "->",
      "(",
      "()",
      "() ->",
  };
  for (const char *text : cases) {
    SCOPED_TRACE(text);
    ParseHarness h;
    // The Twine is turned into a string within this one expression because it refers to
    // temporaries that end with it. Text left over after the map, as in the `extra` row, comes
    // before the closing `>`.
    Attribute attr = h.parse(("#ptest.map<" + llvm::Twine(text) + ">").str());
    // Exactly one of the two must hold: an attribute, or at least one message. A null attribute
    // without a message fails the test, and so does an attribute that comes with a message.
    EXPECT_NE(static_cast<bool>(attr), !h.diags.empty());
  }
}

} // namespace
