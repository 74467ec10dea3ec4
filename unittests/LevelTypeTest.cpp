//===- LevelTypeTest.cpp - Level type words and their text ----------------===//

#include "kavra/LevelType.h"

#include "gtest/gtest.h"

using namespace mlir::kavra;

namespace {

// Pins down the 64-bit word that stands for a level type: properties in the low 16 bits, the
// format in bits 16 to 31, and the two structured sizes n and m in one byte each from bits 32 and
// 40. The tests fix the raw values first, then check building a word, validating raw bits,
// querying a word and writing it as text. Expected words are literals, so a change in the layout
// fails here even if building and reading still agree with each other.
TEST(LevelTypeTest, FormatAndPropertyValues) {
  EXPECT_EQ(static_cast<uint64_t>(LevelFormat::Undef), 0u);
  EXPECT_EQ(static_cast<uint64_t>(LevelFormat::Dense), 0x10000u);
  EXPECT_EQ(static_cast<uint64_t>(LevelFormat::Batch), 0x20000u);
  EXPECT_EQ(static_cast<uint64_t>(LevelFormat::Compressed), 0x40000u);
  EXPECT_EQ(static_cast<uint64_t>(LevelFormat::Singleton), 0x80000u);
  EXPECT_EQ(static_cast<uint64_t>(LevelFormat::LooseCompressed), 0x100000u);
  EXPECT_EQ(static_cast<uint64_t>(LevelFormat::Structured), 0x200000u);
  EXPECT_EQ(static_cast<uint64_t>(LevelProperty::Nonunique), 0x1u);
  EXPECT_EQ(static_cast<uint64_t>(LevelProperty::Nonordered), 0x2u);
  EXPECT_EQ(static_cast<uint64_t>(LevelProperty::SoA), 0x4u);
}

// One call to buildLvlType. An empty expected value means the combination must be refused.
struct BuildCase {
  LevelFormat format;
  bool ordered;
  bool unique;
  uint64_t n, m;
  std::optional<uint64_t> expected;
};

// Clearing unique sets bit 0x1 and clearing ordered sets bit 0x2, so an unordered, unique
// compressed level is 0x40002. For structured 2 and 4 the word is 4 << 40 | 2 << 32 | 0x200000,
// which is 0x40200200000. Dense, batch, undef and structured rows are refused as soon as either
// flag is cleared.
TEST(LevelTypeTest, BuildLvlType) {
  const BuildCase cases[] = {
      {LevelFormat::Dense, true, true, 0, 0, 0x10000},
      {LevelFormat::Dense, false, true, 0, 0, std::nullopt},
      {LevelFormat::Dense, true, false, 0, 0, std::nullopt},
      {LevelFormat::Batch, true, true, 0, 0, 0x20000},
      {LevelFormat::Batch, false, false, 0, 0, std::nullopt},
      {LevelFormat::Undef, true, true, 0, 0, 0},
      {LevelFormat::Undef, true, false, 0, 0, std::nullopt},
      {LevelFormat::Compressed, true, true, 0, 0, 0x40000},
      {LevelFormat::Compressed, false, true, 0, 0, 0x40002},
      {LevelFormat::Compressed, true, false, 0, 0, 0x40001},
      {LevelFormat::Singleton, false, false, 0, 0, 0x80003},
      {LevelFormat::LooseCompressed, true, false, 0, 0, 0x100001},
      {LevelFormat::Structured, true, true, 2, 4, 0x40200200000},
      {LevelFormat::Structured, true, true, 255, 255, 0xffff00200000},
      {LevelFormat::Structured, false, true, 2, 4, std::nullopt},
      {LevelFormat::Structured, true, false, 1, 2, std::nullopt},
      // A size that does not fit its byte is refused instead of overlapping
      // the other size or the zero bits above them.
      {LevelFormat::Structured, true, true, 256, 256, std::nullopt},
      {LevelFormat::Structured, true, true, 2, 300, std::nullopt},
      // Not a format at all.
      {static_cast<LevelFormat>(0x30000), true, true, 0, 0, std::nullopt},
  };
  for (const BuildCase &c : cases) {
    std::optional<LevelType> lt =
        LevelType::buildLvlType(c.format, c.ordered, c.unique, c.n, c.m);
    SCOPED_TRACE(testing::Message()
                 << "format " << std::hex << static_cast<uint64_t>(c.format)
                 << " ordered " << c.ordered << " unique " << c.unique
                 << std::dec << " n " << c.n << " m " << c.m);
    // Stops the test on a mismatch, because the comparison below dereferences both optionals.
    ASSERT_EQ(lt.has_value(), c.expected.has_value());
    if (lt) {
      EXPECT_EQ(lt->getBits(), *c.expected);
    }
  }
  // The default sizes are zero.
  EXPECT_EQ(LevelType::buildLvlType(LevelFormat::Dense, false, true),
            std::nullopt);
  EXPECT_EQ(LevelType::buildLvlType(LevelFormat::Compressed, true, true),
            LevelType(0x40000));
}

// Dense with a property bit is refused (0x10004), while the compressed, singleton and loose
// compressed words here may carry property bits, even unnamed ones as in 0x1000ff.
TEST(LevelTypeTest, ValidityLooksAtTheLowWordOnly) {
  EXPECT_TRUE(LevelType::isValidLvlBits(0x10000));
  EXPECT_FALSE(LevelType::isValidLvlBits(0x10004));
  // Properties outside the three used bits are still properties.
  EXPECT_FALSE(LevelType::isValidLvlBits(0x10100));
  EXPECT_TRUE(LevelType::isValidLvlBits(0x40007));
  EXPECT_TRUE(LevelType::isValidLvlBits(0x80004));
  EXPECT_TRUE(LevelType::isValidLvlBits(0x1000ff));
  // Two format bits at once are no format.
  EXPECT_FALSE(LevelType::isValidLvlBits(0x50000));
  // This is a single bit, but it lies above 0x200000, the highest format value.
  EXPECT_FALSE(LevelType::isValidLvlBits(0x400000));
  // n and m are not looked at.
  EXPECT_TRUE(LevelType::isValidLvlBits(0x0102'0001'0000));
}

// Each row gives a raw word and the full set of answers expected from it. Singleton and structured
// have coordinates but no positions. Uniqueness and order are stored as negated bits, so even the
// undef word 0 reports both as true.
TEST(LevelTypeTest, Queries) {
  struct QueryCase {
    uint64_t bits;
    LevelFormat format;
    bool positions, coordinates, unique, ordered, soa;
    uint64_t n, m;
  };
  const QueryCase cases[] = {
      {0x10000, LevelFormat::Dense, false, false, true, true, false, 0, 0},
      {0x20000, LevelFormat::Batch, false, false, true, true, false, 0, 0},
      {0x40003, LevelFormat::Compressed, true, true, false, false, false, 0, 0},
      {0x80004, LevelFormat::Singleton, false, true, true, true, true, 0, 0},
      {0x100001, LevelFormat::LooseCompressed, true, true, false, true, false,
       0, 0},
      {0x40200200000, LevelFormat::Structured, false, true, true, true, false,
       2, 4},
      {0x0, LevelFormat::Undef, false, false, true, true, false, 0, 0},
  };
  for (const QueryCase &c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.bits);
    LevelType lt(c.bits);
    EXPECT_EQ(lt.getFormat(), c.format);
    EXPECT_EQ(lt.hasPositions(), c.positions);
    EXPECT_EQ(lt.hasCoordinates(), c.coordinates);
    EXPECT_EQ(lt.isUnique(), c.unique);
    EXPECT_EQ(lt.isOrdered(), c.ordered);
    EXPECT_EQ(lt.isSoA(), c.soa);
    EXPECT_EQ(lt.getN(), c.n);
    EXPECT_EQ(lt.getM(), c.m);
  }
  LevelType compressed(0x40001);
  EXPECT_TRUE(compressed.isCompressed());
  EXPECT_FALSE(compressed.isDense());
  // The extra parentheses keep the comma in the template argument list from splitting the macro's
  // argument in two.
  EXPECT_TRUE((compressed.isa<LevelFormat::Dense, LevelFormat::Compressed>()));
  EXPECT_FALSE((compressed.isa<LevelFormat::Dense, LevelFormat::Singleton>()));
  EXPECT_TRUE(LevelType(0x10000).isDense());
  EXPECT_TRUE(LevelType(0x20000).isBatch());
  EXPECT_TRUE(LevelType(0x80000).isSingleton());
  EXPECT_TRUE(LevelType(0x100000).isLooseCompressed());
  EXPECT_TRUE(LevelType(0x200000).isStructured());
  EXPECT_TRUE(LevelType(0x0).isUndef());
  // Equality compares all 64 bits.
  EXPECT_NE(LevelType(0x40200200000), LevelType(0x30200200000));
  // A bare format converts to a word with no property bits, so it is unique and ordered.
  EXPECT_EQ(LevelType(LevelFormat::Singleton), LevelType(0x80000));
}

// Properties are written in bit order: nonunique, nonordered, soa. Structured writes n before m,
// although m sits in the higher byte, and it writes the sizes even when both are zero.
TEST(LevelTypeTest, ToMLIRString) {
  const std::pair<uint64_t, const char *> cases[] = {
      {0x0, "undef"},
      {0x10000, "dense"},
      {0x20000, "batch"},
      {0x40000, "compressed"},
      {0x40003, "compressed(nonunique, nonordered)"},
      {0x40001, "compressed(nonunique)"},
      {0x40002, "compressed(nonordered)"},
      {0x40007, "compressed(nonunique, nonordered, soa)"},
      {0x80004, "singleton(soa)"},
      {0x80006, "singleton(nonordered, soa)"},
      {0x100001, "loose_compressed(nonunique)"},
      {0x40200200000, "structured[2, 4]"},
      {0xffff00200000, "structured[255, 255]"},
      {0x200000, "structured[0, 0]"},
      // Bits 16-31 that hold no format write only the properties.
      {0x30000, ""},
      {0x30005, "(nonunique, soa)"},
  };
  for (const auto &[bits, text] : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << bits);
    EXPECT_EQ(LevelType(bits).toMLIRString(), text);
  }
  std::string streamed;
  // The string is read below without a flush, which relies on raw_string_ostream being unbuffered.
  llvm::raw_string_ostream os(streamed);
  os << LevelType(0x80004);
  EXPECT_EQ(streamed, "singleton(soa)");
}

} // namespace
