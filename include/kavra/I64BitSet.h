//===- I64BitSet.h - a set of small integers in one word --------*- C++ -*-===//
//
// `I64BitSet` holds a set of integers from 0 to 63 in one unsigned 64-bit
// word. The sparse iteration loops use it for the levels whose coordinates a
// body receives, for the iteration spaces that a coiteration case covers,
// and, while reading their text, for the entries of a list that are named
// rather than left out with "_".
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_I64BITSET_H
#define KAVRA_I64BITSET_H

#include "llvm/ADT/bit.h"
#include "llvm/ADT/iterator.h"
#include "llvm/ADT/iterator_range.h"
#include "llvm/Support/raw_ostream.h"

#include <cassert>
#include <cstdint>
#include <iterator>

namespace mlir {
namespace kavra {

class I64BitSet {
public:
  /// The number of positions a set can hold.
  static constexpr unsigned kCapacity = 64;

  /// Walks the members of a set in ascending order. Named as the standard
  /// containers name theirs, so that range-based code finds it.
  // NOLINTNEXTLINE(readability-identifier-naming)
  class const_iterator
      : public llvm::iterator_facade_base<
            const_iterator, std::forward_iterator_tag, unsigned, std::ptrdiff_t,
            const unsigned *, unsigned> {
  public:
    const_iterator() = default;
    explicit const_iterator(uint64_t rest) : rest(rest) {}
    unsigned operator*() const { return llvm::countr_zero(rest); }
    const_iterator &operator++() {
      rest &= rest - 1; // Drop the lowest member.
      return *this;
    }
    bool operator==(const const_iterator &other) const {
      return rest == other.rest;
    }

  private:
    uint64_t rest = 0;
  };

  I64BitSet() = default;
  explicit I64BitSet(uint64_t bits) : bits(bits) {}

  /// The set {0, ..., n - 1}; every position when n is 64 or more.
  static I64BitSet getFirstN(unsigned n) {
    return I64BitSet(n >= kCapacity ? ~uint64_t(0)
                                    : (uint64_t(1) << n) - uint64_t(1));
  }

  /// The word that holds the set: bit i stands for member i.
  uint64_t getBits() const { return bits; }

  /// Adds `i`, which must be below 64.
  I64BitSet &set(unsigned i) {
    assert(i < kCapacity && "position out of range");
    bits |= uint64_t(1) << i;
    return *this;
  }
  /// Removes `i`; positions of 64 and above are never members.
  I64BitSet &unset(unsigned i) {
    if (i < kCapacity)
      bits &= ~(uint64_t(1) << i);
    return *this;
  }
  /// Whether `i` is a member; positions of 64 and above never are.
  bool isSet(unsigned i) const {
    return i < kCapacity && ((bits >> i) & uint64_t(1));
  }
  bool operator[](unsigned i) const { return isSet(i); }

  bool empty() const { return bits == 0; }
  /// The number of members.
  unsigned count() const { return llvm::popcount(bits); }
  /// One past the largest member: 0 for the empty set.
  unsigned max() const { return kCapacity - llvm::countl_zero(bits); }
  /// The number of members below `i`: the rank of member `i` among them.
  unsigned countBelow(unsigned i) const {
    if (i >= kCapacity)
      return count();
    return llvm::popcount(bits & ((uint64_t(1) << i) - uint64_t(1)));
  }

  /// Whether every member of this set is a member of `other`.
  bool isSubSetOf(I64BitSet other) const { return (bits & ~other.bits) == 0; }

  const_iterator begin() const { return const_iterator(bits); }
  const_iterator end() const { return const_iterator(); }
  /// The members in ascending order.
  llvm::iterator_range<const_iterator> members() const {
    return llvm::make_range(begin(), end());
  }

  I64BitSet operator|(I64BitSet other) const {
    return I64BitSet(bits | other.bits);
  }
  I64BitSet operator&(I64BitSet other) const {
    return I64BitSet(bits & other.bits);
  }
  I64BitSet &operator|=(I64BitSet other) {
    bits |= other.bits;
    return *this;
  }
  I64BitSet &operator&=(I64BitSet other) {
    bits &= other.bits;
    return *this;
  }
  bool operator==(I64BitSet other) const { return bits == other.bits; }
  bool operator!=(I64BitSet other) const { return bits != other.bits; }

  /// Writes the members as `{0, 2}`.
  void print(llvm::raw_ostream &os) const {
    os << '{';
    bool first = true;
    for (unsigned i : members()) {
      if (!first)
        os << ", ";
      os << i;
      first = false;
    }
    os << '}';
  }

private:
  uint64_t bits = 0;
};

inline llvm::raw_ostream &operator<<(llvm::raw_ostream &os, I64BitSet set) {
  set.print(os);
  return os;
}

} // namespace kavra
} // namespace mlir

#endif // KAVRA_I64BITSET_H
