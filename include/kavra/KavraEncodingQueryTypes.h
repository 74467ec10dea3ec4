//===- KavraEncodingQueryTypes.h - Encoding query types ---------*- C++ -*-===//
//
// The small types that the encoding attribute's query members take or
// return. The attribute's class declaration refers to them, so this header
// is included ahead of the generated attribute classes.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_KAVRAENCODINGQUERYTYPES_H
#define KAVRA_KAVRAENCODINGQUERYTYPES_H

#include <cstdint>

namespace mlir {
namespace kavra {

/// The direction of a coordinate or shape translation. Defined with the
/// enumeration attributes; declared here so that the encoding's members can
/// name it before those are seen.
enum class CrdTransDirectionKind : uint32_t;

/// One COO run of levels: a compressed or loose compressed level followed by
/// at least one singleton level, covering the levels [lo, hi).
struct COOSegment {
  /// The first level of the run (the compressed one).
  uint64_t lo;
  /// One past the last level of the run.
  uint64_t hi;
  /// Whether the singleton levels are stored as a structure of arrays (one
  /// coordinates buffer per level) rather than as an array of structures
  /// (one buffer whose entries interleave the run's coordinates).
  bool isSoA;

  /// The number of levels of the run.
  uint64_t size() const { return hi - lo; }
  bool isAoS() const { return !isSoA; }
  /// Whether level l lies in the run.
  bool contains(uint64_t l) const { return lo <= l && l < hi; }

  bool operator==(const COOSegment &other) const {
    return lo == other.lo && hi == other.hi && isSoA == other.isSoA;
  }
  bool operator!=(const COOSegment &other) const { return !(*this == other); }
};

} // namespace kavra
} // namespace mlir

#endif // KAVRA_KAVRAENCODINGQUERYTYPES_H
