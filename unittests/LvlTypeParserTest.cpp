//===- LvlTypeParserTest.cpp - Reading level-type text --------------------===//

#include "ParserTestDialect.h"

#include "kavra/LevelType.h"

#include "gtest/gtest.h"

using namespace kavra_test;
using mlir::kavra::LevelType;

namespace {

// The level type starts at this column of `#ptest.lvl<...>`.
constexpr unsigned kStart = 12;

// Runs level-type text through a parse harness and checks either the resulting word or the errors
// it collects. Accepted text is compared with a literal word, printed, and parsed again, which
// ties the parser to the printer. Rejected text must give exactly the listed errors, and where a
// column is checked it is counted from the place where the level type starts inside the
// surrounding attribute. Each row gets its own harness, so errors from one row cannot leak into
// the next.
struct GoodCase {
  const char *text;
  uint64_t bits;
  const char *printed;
};

// Several spellings may give one word: property order does not matter, a repeated property sets
// the same bit again (nonunique twice is still 0x40001), and empty parentheses add nothing. The
// printed column is therefore the canonical text and may differ from the input. For structured,
// equal sizes such as [4, 4] are accepted.
TEST(LvlTypeParserTest, ReadsValidLevelTypes) {
  const GoodCase cases[] = {
      {"dense", 0x10000, "dense"},
      {"batch", 0x20000, "batch"},
      {"compressed", 0x40000, "compressed"},
      {"compressed()", 0x40000, "compressed"},
      {"dense()", 0x10000, "dense"},
      {"compressed(nonordered, nonunique)", 0x40003,
       "compressed(nonunique, nonordered)"},
      {"compressed(nonunique, nonordered)", 0x40003,
       "compressed(nonunique, nonordered)"},
      {"compressed(nonunique, nonunique)", 0x40001, "compressed(nonunique)"},
      {"singleton(soa)", 0x80004, "singleton(soa)"},
      {"singleton(soa, nonunique, nonordered)", 0x80007,
       "singleton(nonunique, nonordered, soa)"},
      {"loose_compressed(nonunique)", 0x100001, "loose_compressed(nonunique)"},
      {"structured[2, 4]", 0x40200200000, "structured[2, 4]"},
      {"structured[4, 4]", 0x40400200000, "structured[4, 4]"},
      {"structured[0, 0]", 0x200000, "structured[0, 0]"},
      {"structured[255, 255]", 0xffff00200000, "structured[255, 255]"},
      {"structured[1,2]()", 0x20100200000, "structured[1, 2]"},
  };
  for (const GoodCase &c : cases) {
    SCOPED_TRACE(c.text);
    ParseHarness h;
    std::optional<uint64_t> bits = h.parseLvl(c.text);
    // The optional is dereferenced below, so the test has to stop here when parsing failed.
    ASSERT_TRUE(bits.has_value());
    EXPECT_TRUE(h.diags.empty());
    EXPECT_EQ(*bits, c.bits);
    EXPECT_EQ(LevelType(*bits).toMLIRString(), c.printed);
    // The printed text reads back to the same word.
    EXPECT_EQ(h.parseLvl(c.printed), c.bits);
  }
}

// A text that must be refused, together with the complete list of errors it produces.
struct BadCase {
  const char *text;
  // The errors, in order, with the column each is reported at.
  std::vector<Diag> diags;
};

// Columns follow from the prefix length: "structured[" has 11 characters, so the first size is at
// kStart + 11, and "structured[2, " has 14, so the second is at kStart + 14. A wrong number of
// sizes, n greater than m, or properties that do not suit the format concern the level type as a
// whole and are reported at kStart. 2147483648 is already too large to read, while -2147483648 can
// be read and then fails the range check.
TEST(LvlTypeParserTest, ReportsEachFailureOnceWhereItStarts) {
  const BadCase cases[] = {
      {"",
       {{"expected valid level format (e.g. dense, compressed or "
         "singleton)",
         kStart}}},
      {"42",
       {{"expected valid level format (e.g. dense, compressed or singleton)",
         kStart}}},
      {"structured[x, 4]",
       {{"expected valid integer for structured size", kStart + 11}}},
      {"structured[2, ]",
       {{"expected valid integer for structured size", kStart + 14}}},
      {"structured[2, 99999999999]",
       {{"integer value too large", kStart + 14},
        {"failed to parse structured size", kStart + 14}}},
      {"structured[2, 2147483648]",
       {{"integer value too large", kStart + 14},
        {"failed to parse structured size", kStart + 14}}},
      {"structured[-1, 4]",
       {{"expected structured size to be >= 0", kStart + 11}}},
      {"structured[-2147483648, 4]",
       {{"expected structured size to be >= 0", kStart + 11}}},
      // One byte each for n and m in the word.
      {"structured[2, 256]",
       {{"expected structured size to be <= 255", kStart + 14}}},
      {"structured[300, 400]",
       {{"expected structured size to be <= 255", kStart + 11}}},
      {"structured[2147483647, 2147483647]",
       {{"expected structured size to be <= 255", kStart + 11}}},
      {"structured", {{"expected exactly 2 structured sizes", kStart}}},
      {"structured[]", {{"expected exactly 2 structured sizes", kStart}}},
      {"structured[2]", {{"expected exactly 2 structured sizes", kStart}}},
      {"structured[1, 2, 4]",
       {{"expected exactly 2 structured sizes", kStart}}},
      {"structured(nonunique)",
       {{"expected exactly 2 structured sizes", kStart}}},
      {"structured[4, 2]", {{"expected n <= m in n_out_of_m", kStart}}},
      {"compressed(5)",
       {{"expected valid level property (e.g. nonordered, nonunique or high)",
         kStart + 11}}},
      {"compressed(nonunique, )",
       {{"expected valid level property (e.g. nonordered, nonunique or high)",
         kStart + 22}}},
      {"compressed(high)", {{"unknown level property: high", kStart + 11}}},
      {"compressed(nonunique, Soa)",
       {{"unknown level property: Soa", kStart + 22}}},
      {"undef", {{"unknown level format: undef", kStart}}},
      {"Dense", {{"unknown level format: Dense", kStart}}},
      {"sparse", {{"unknown level format: sparse", kStart}}},
      // The format is looked at after a well-formed property list only.
      {"foo(nonunique)", {{"unknown level format: foo", kStart}}},
      {"foo(bar)", {{"unknown level property: bar", kStart + 4}}},
      {"dense(nonunique)",
       {{"invalid level type: level format doesn't support the properties",
         kStart}}},
      {"batch(soa)",
       {{"invalid level type: level format doesn't support the properties",
         kStart}}},
      {"structured[2, 4](nonordered)",
       {{"invalid level type: level format doesn't support the properties",
         kStart}}},
      {"structured[1, 2](nonunique)",
       {{"invalid level type: level format doesn't support the properties",
         kStart}}},
  };
  for (const BadCase &c : cases) {
    SCOPED_TRACE(c.text);
    ParseHarness h;
    EXPECT_FALSE(h.parseLvl(c.text).has_value());
    // The counts must match before the loop indexes both lists, and this also catches an error
    // that is reported twice.
    ASSERT_EQ(h.diags.size(), c.diags.size());
    for (size_t i = 0; i < c.diags.size(); ++i) {
      EXPECT_EQ(h.diags[i].message, c.diags[i].message);
      EXPECT_EQ(h.diags[i].column, c.diags[i].column);
    }
  }
}

// The wording around these texts comes from MLIR's own parser, so only a fragment is searched for
// and the column is not checked. The first three rows show that the context given for each list
// reaches the user.
TEST(LvlTypeParserTest, FrameworkListMessagesCarryTheContext) {
  const std::pair<const char *, const char *> cases[] = {
      {"structured[2 4]", "in structured n out of m"},
      {"structured[2, 4 4]", "in structured n out of m"},
      {"compressed(nonunique nonordered)", "in level property list"},
      // Unbalanced brackets are refused before any of the body is read.
      {"structured[2, 4", "unbalanced '['"},
      {"compressed(nonunique", "unbalanced '('"},
      {"compressed(nonunique]", "unbalanced"},
  };
  for (const auto &[text, context] : cases) {
    SCOPED_TRACE(text);
    ParseHarness h;
    EXPECT_FALSE(h.parseLvl(text).has_value());
    // One mistake must give one error: the level-type parser may not add its own message after the
    // framework has already reported.
    ASSERT_EQ(h.diags.size(), 1u);
    EXPECT_NE(h.diags[0].message.find(context), std::string::npos)
        << h.diags[0].message;
  }
}

// Sizes in brackets belong to the structured format alone. The word dense is read as complete, and
// the text as a whole still fails because something is left over.
TEST(LvlTypeParserTest, SizesAreOnlyReadAfterStructured) {
  // After dense the bracket is left to the caller, which here expects the
  // closing ">".
  ParseHarness h;
  EXPECT_FALSE(h.parseLvl("dense[2, 4]").has_value());
  // Stops before the element access below if nothing was reported.
  ASSERT_EQ(h.diags.size(), 1u);
  EXPECT_EQ(h.diags[0].message, "expected '>'");
  // "dense" has five characters, so the error points at the opening bracket.
  EXPECT_EQ(h.diags[0].column, kStart + 5);
}

} // namespace
