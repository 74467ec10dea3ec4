//===- I64BitSetTest.cpp - the word set of small integers -----------------===//

#include "kavra/I64BitSet.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallVector.h"
#include "gtest/gtest.h"

using namespace mlir::kavra;

namespace {

// Pins down a set of small integers held in one 64-bit word: membership, counts, ranks, prefix
// sets, subset tests and printing. The tests compare either the raw word or the member list, which
// membersOf copies into a vector in ascending order. Members range from 0 to 63, while the queries
// exercised here also take larger arguments.
llvm::SmallVector<unsigned> membersOf(I64BitSet set) {
  return llvm::to_vector(set.members());
}

TEST(I64BitSetTest, MembersAndCounts) {
  I64BitSet set;
  EXPECT_TRUE(set.empty());
  EXPECT_EQ(set.count(), 0u);
  // This is one past the highest member, so 0 means an empty set and 64 means that 63 is a member.
  EXPECT_EQ(set.max(), 0u);
  EXPECT_TRUE(membersOf(set).empty());

  set.set(0).set(2).set(63);
  EXPECT_FALSE(set.empty());
  EXPECT_EQ(set.getBits(), (uint64_t(1) << 63) | 5u);
  EXPECT_EQ(set.count(), 3u);
  EXPECT_EQ(set.max(), 64u);
  EXPECT_EQ(membersOf(set), (llvm::SmallVector<unsigned>{0, 2, 63}));
  EXPECT_TRUE(set[2]);
  EXPECT_FALSE(set[1]);
  // Positions of 64 and above are never members, and unsetting them is
  // harmless.
  EXPECT_FALSE(set.isSet(64));
  EXPECT_FALSE(set.isSet(1000));
  set.unset(64).unset(2);
  EXPECT_EQ(membersOf(set), (llvm::SmallVector<unsigned>{0, 63}));
}

TEST(I64BitSetTest, RankOfMembers) {
  // The members are 0, 2, 3 and 5, so three of them lie below 5.
  I64BitSet set(0b101101);
  // The rank of a member is the number of members below it.
  EXPECT_EQ(set.countBelow(0), 0u);
  EXPECT_EQ(set.countBelow(2), 1u);
  EXPECT_EQ(set.countBelow(3), 2u);
  EXPECT_EQ(set.countBelow(5), 3u);
  EXPECT_EQ(set.countBelow(64), 4u);
  EXPECT_EQ(set.countBelow(200), 4u);
  EXPECT_EQ(I64BitSet(~uint64_t(0)).countBelow(63), 63u);
}

TEST(I64BitSetTest, FirstN) {
  struct Case {
    unsigned n;
    uint64_t bits;
  } cases[] = {{0, 0},
               {1, 1},
               {3, 7},
               {40, (uint64_t(1) << 40) - 1},
               {63, ~uint64_t(0) >> 1},
               {64, ~uint64_t(0)},
               {100, ~uint64_t(0)}};
  // Shifting a 64-bit word by 64 is undefined in C++, so 64 and above cannot come from the plain
  // shift formula.
  for (const Case &c : cases) {
    I64BitSet set = I64BitSet::getFirstN(c.n);
    EXPECT_EQ(set.getBits(), c.bits) << c.n;
    EXPECT_EQ(set.max(), std::min(c.n, 64u)) << c.n;
  }
}

TEST(I64BitSetTest, SubsetsAndOperators) {
  // As sets these are {0, 1}, {1, 2} and their union {0, 1, 2}.
  I64BitSet a(0b011), b(0b110), ab(0b111);
  EXPECT_TRUE(a.isSubSetOf(ab));
  EXPECT_TRUE(ab.isSubSetOf(ab));
  EXPECT_FALSE(ab.isSubSetOf(a));
  EXPECT_FALSE(a.isSubSetOf(b));
  EXPECT_TRUE(I64BitSet().isSubSetOf(a));
  EXPECT_EQ(a | b, ab);
  EXPECT_EQ((a & b).getBits(), 0b010u);
  EXPECT_NE(a, b);
  I64BitSet c = a;
  c |= b;
  EXPECT_EQ(c, ab);
  c &= b;
  EXPECT_EQ(c, b);
}

TEST(I64BitSetTest, Print) {
  std::string text;
  llvm::raw_string_ostream os(text);
  os << I64BitSet(0b1010) << ' ' << I64BitSet();
  EXPECT_EQ(text, "{1, 3} {}");
}

} // namespace
