//===- LevelType.h - Storage level types ------------------------*- C++ -*-===//
//
// Every storage level of a sparse tensor is described by one 64-bit word:
//
//   bits  0-15  property bits (`LevelProperty`); only bits 0-2 are used
//   bits 16-31  the format (`LevelFormat`), stored already shifted
//   bits 32-39  n of an n-out-of-m structured level, zero otherwise
//   bits 40-47  m of an n-out-of-m structured level, zero otherwise
//   bits 48-63  zero
//
// The queries are all inline: every user computes them from the word.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_LEVELTYPE_H
#define KAVRA_LEVELTYPE_H

#include "llvm/ADT/Hashing.h"
#include "llvm/ADT/StringRef.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdint>
#include <optional>
#include <string>

namespace mlir {
namespace kavra {

/// The storage format of a level. The values are whole-word values, so that
/// `word & 0xffff0000` gives the format.
enum class LevelFormat : uint64_t {
  Undef = 0x00000000,
  Dense = 0x00010000,
  Batch = 0x00020000,
  Compressed = 0x00040000,
  Singleton = 0x00080000,
  LooseCompressed = 0x00100000,
  /// n-out-of-m structured sparsity; n and m live in bits 32-47.
  Structured = 0x00200000,
};

/// The properties of a level, in the low half-word. A clear bit is the
/// default (unique, ordered, array of structures).
enum class LevelProperty : uint64_t {
  /// Coordinates may repeat.
  Nonunique = 0x0001,
  /// Coordinates need not be sorted.
  Nonordered = 0x0002,
  /// A singleton level stored as a structure of arrays.
  SoA = 0x0004,
};

/// The keyword of a format in the level-type text, or the empty string for
/// a value that is no format.
constexpr llvm::StringRef toFormatString(LevelFormat format) {
  switch (format) {
  case LevelFormat::Undef:
    return "undef";
  case LevelFormat::Dense:
    return "dense";
  case LevelFormat::Batch:
    return "batch";
  case LevelFormat::Compressed:
    return "compressed";
  case LevelFormat::Singleton:
    return "singleton";
  case LevelFormat::LooseCompressed:
    return "loose_compressed";
  case LevelFormat::Structured:
    return "structured";
  }
  return "";
}

/// The keyword of a property in the level-type text.
constexpr llvm::StringRef toPropertyString(LevelProperty property) {
  switch (property) {
  case LevelProperty::Nonunique:
    return "nonunique";
  case LevelProperty::Nonordered:
    return "nonordered";
  case LevelProperty::SoA:
    return "soa";
  }
  return "";
}

/// The level type of one storage level: a value type around its 64-bit word.
class LevelType {
public:
  static constexpr uint64_t kPropertyMask = 0xffff;
  static constexpr uint64_t kFormatMask = 0xffff0000;
  static constexpr unsigned kNShift = 32;
  static constexpr unsigned kMShift = 40;
  /// n and m each have one byte in the word.
  static constexpr uint64_t kMaxStructuredSize = 0xff;

  /// The level type of a word. The word is taken as it is; `isValidLvlBits`
  /// tells whether it describes a level.
  constexpr explicit LevelType(uint64_t bits) : bits(bits) {}
  /// A property-free level of the given format.
  constexpr explicit LevelType(LevelFormat format)
      : bits(static_cast<uint64_t>(format)) {}

  /// Whether a word obeys the validity rule: formats without properties
  /// (undef, dense, batch, structured) carry no property bit, the
  /// compressed-like formats may carry any, and nothing else is a format.
  /// The rule looks at bits 0-31 only.
  static constexpr bool isValidLvlBits(uint64_t bits) {
    const uint64_t properties = bits & kPropertyMask;
    switch (static_cast<LevelFormat>(bits & kFormatMask)) {
    case LevelFormat::Undef:
    case LevelFormat::Dense:
    case LevelFormat::Batch:
    case LevelFormat::Structured:
      return properties == 0;
    case LevelFormat::Compressed:
    case LevelFormat::Singleton:
    case LevelFormat::LooseCompressed:
      return true;
    }
    return false;
  }

  /// Builds the word of a level, or nothing when the format does not support
  /// the asked properties. n and m are the sizes of a structured level; a
  /// size that does not fit its byte gives nothing rather than spilling into
  /// the neighbouring field.
  static constexpr std::optional<LevelType>
  buildLvlType(LevelFormat format, bool ordered, bool unique, uint64_t n = 0,
               uint64_t m = 0) {
    if (n > kMaxStructuredSize || m > kMaxStructuredSize)
      return std::nullopt;
    uint64_t bits =
        static_cast<uint64_t>(format) | (n << kNShift) | (m << kMShift);
    if (!ordered)
      bits |= static_cast<uint64_t>(LevelProperty::Nonordered);
    if (!unique)
      bits |= static_cast<uint64_t>(LevelProperty::Nonunique);
    if (!isValidLvlBits(bits))
      return std::nullopt;
    return LevelType(bits);
  }

  /// The whole word.
  constexpr uint64_t getBits() const { return bits; }
  constexpr operator uint64_t() const { return bits; }

  constexpr bool operator==(LevelType other) const {
    return bits == other.bits;
  }
  constexpr bool operator!=(LevelType other) const {
    return bits != other.bits;
  }

  constexpr bool isValid() const { return isValidLvlBits(bits); }

  constexpr LevelFormat getFormat() const {
    return static_cast<LevelFormat>(bits & kFormatMask);
  }

  /// Whether the format is one of the given ones.
  template <LevelFormat... Formats> constexpr bool isa() const {
    return ((getFormat() == Formats) || ...);
  }

  constexpr bool isUndef() const { return isa<LevelFormat::Undef>(); }
  constexpr bool isDense() const { return isa<LevelFormat::Dense>(); }
  constexpr bool isBatch() const { return isa<LevelFormat::Batch>(); }
  constexpr bool isCompressed() const { return isa<LevelFormat::Compressed>(); }
  constexpr bool isSingleton() const { return isa<LevelFormat::Singleton>(); }
  constexpr bool isLooseCompressed() const {
    return isa<LevelFormat::LooseCompressed>();
  }
  /// An n-out-of-m structured level.
  constexpr bool isStructured() const { return isa<LevelFormat::Structured>(); }

  /// Whether the level owns a positions buffer.
  constexpr bool hasPositions() const {
    return isa<LevelFormat::Compressed, LevelFormat::LooseCompressed>();
  }
  /// Whether the level owns, or shares, a coordinates buffer.
  constexpr bool hasCoordinates() const {
    return isa<LevelFormat::Compressed, LevelFormat::LooseCompressed,
               LevelFormat::Singleton, LevelFormat::Structured>();
  }

  constexpr bool isPropSet(LevelProperty property) const {
    return (bits & static_cast<uint64_t>(property)) != 0;
  }
  constexpr bool isUnique() const {
    return !isPropSet(LevelProperty::Nonunique);
  }
  constexpr bool isOrdered() const {
    return !isPropSet(LevelProperty::Nonordered);
  }
  constexpr bool isSoA() const { return isPropSet(LevelProperty::SoA); }

  /// n of a structured level (bits 32-39).
  constexpr uint64_t getN() const { return (bits >> kNShift) & 0xff; }
  /// m of a structured level (bits 40-47).
  constexpr uint64_t getM() const { return (bits >> kMShift) & 0xff; }

  /// The level type's text: the format keyword, "[n, m]" for a structured
  /// level and the set properties in parentheses, e.g.
  /// `compressed(nonunique, nonordered)` or `structured[2, 4]`.
  std::string toMLIRString() const;

private:
  uint64_t bits;
};

// Found by llvm::hash_value and the framework's hashing under this name.
// NOLINTNEXTLINE(readability-identifier-naming)
inline llvm::hash_code hash_value(LevelType lt) {
  return llvm::hash_value(lt.getBits());
}

inline llvm::raw_ostream &operator<<(llvm::raw_ostream &os, LevelType lt) {
  return os << lt.toMLIRString();
}

} // namespace kavra
} // namespace mlir

#endif // KAVRA_LEVELTYPE_H
