//===- Var.h - Variables of the dimension-level map syntax ------*- C++ -*-===//
//
// The dimension, symbol and level variables that an encoding's map text
// names, the ranks and sets over them, and the environment that records the
// names while one map is read. All of it lives for one parse only.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_IR_DETAIL_VAR_H
#define KAVRA_IR_DETAIL_VAR_H

#include "mlir/IR/OpImplementation.h"
#include "mlir/Support/LLVM.h"
#include "llvm/ADT/SmallBitVector.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/ADT/StringMap.h"

#include <cassert>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace mlir {
namespace kavra {
namespace ir_detail {

class DimLvlExpr;

/// The kind of a variable. The values index every per-kind table.
enum class VarKind : unsigned { Dimension = 0, Symbol = 1, Level = 2 };

constexpr unsigned kNumVarKinds = 3;

constexpr unsigned toIndex(VarKind kind) { return static_cast<unsigned>(kind); }

/// The letter that starts a variable's textual form: "d", "s" or "l".
constexpr char toLetter(VarKind kind) {
  switch (kind) {
  case VarKind::Dimension:
    return 'd';
  case VarKind::Symbol:
    return 's';
  case VarKind::Level:
    return 'l';
  }
  return '?';
}

/// A variable: its number among the bound variables of its kind (counted
/// from 0 in binding order) and its kind, packed into one 32-bit word as
/// `num << 2 | kind`.
class Var {
public:
  using Num = unsigned;
  /// The largest number that fits beside the kind bits.
  static constexpr Num kMaxNum = (~0u) >> 2;

  Var(VarKind kind, Num num) : impl((num << 2) | toIndex(kind)) {
    assert(num <= kMaxNum && "variable number out of range");
  }

  VarKind getKind() const { return static_cast<VarKind>(impl & 0x3); }
  Num getNum() const { return impl >> 2; }
  /// The packed word.
  unsigned getImpl() const { return impl; }

  bool operator==(Var other) const { return impl == other.impl; }
  bool operator!=(Var other) const { return impl != other.impl; }

  /// The textual form, e.g. "d0", "s1" or "l2".
  std::string str() const;
  void print(llvm::raw_ostream &os) const;
  void print(AsmPrinter &printer) const;
  void dump() const;

private:
  unsigned impl;
};

inline llvm::raw_ostream &operator<<(llvm::raw_ostream &os, Var var) {
  var.print(os);
  return os;
}

/// A view of a variable of one fixed kind.
template <VarKind Kind> class VarOfKind : public Var {
public:
  static constexpr VarKind kKind = Kind;
  explicit VarOfKind(Num num) : Var(Kind, num) {}
  /// Views `var`, which must be of this kind.
  static VarOfKind cast(Var var) {
    assert(var.getKind() == Kind && "variable of another kind");
    return VarOfKind(var.getNum());
  }
  // NOLINTNEXTLINE(readability-identifier-naming): named after llvm::dyn_cast
  static std::optional<VarOfKind> dyn_cast(Var var) {
    if (var.getKind() != Kind)
      return std::nullopt;
    return VarOfKind(var.getNum());
  }
};

using DimVar = VarOfKind<VarKind::Dimension>;
using SymVar = VarOfKind<VarKind::Symbol>;
using LvlVar = VarOfKind<VarKind::Level>;

/// One rank per kind: the dimension rank, the symbol rank and the level
/// rank.
class Ranks {
public:
  Ranks(unsigned dimRank, unsigned symRank, unsigned lvlRank)
      : impl{dimRank, symRank, lvlRank} {}

  unsigned getRank(VarKind kind) const { return impl[toIndex(kind)]; }
  unsigned getDimRank() const { return getRank(VarKind::Dimension); }
  unsigned getSymRank() const { return getRank(VarKind::Symbol); }
  unsigned getLvlRank() const { return getRank(VarKind::Level); }

  bool operator==(const Ranks &other) const {
    return impl[0] == other.impl[0] && impl[1] == other.impl[1] &&
           impl[2] == other.impl[2];
  }
  bool operator!=(const Ranks &other) const { return !(*this == other); }

  /// Whether the variable's number is below the rank of its kind.
  bool isValid(Var var) const { return var.getNum() < getRank(var.getKind()); }
  /// Whether the expression uses only symbols below the symbol rank and
  /// only variables below the rank of the kind it may use.
  bool isValid(DimLvlExpr expr) const;

private:
  // Set from the constructor's arguments; there is no default to give it.
  // NOLINTNEXTLINE(modernize-use-default-member-init)
  unsigned impl[kNumVarKinds];
};

/// A set of variables: one bit vector per kind, sized by a `Ranks`.
class VarSet {
public:
  explicit VarSet(const Ranks &ranks);

  /// False also for a number at or beyond the size of its kind's vector.
  bool contains(Var var) const;
  /// The variable's number must be below the rank of its kind.
  void add(Var var);
  /// Adds every variable the expression uses; they must be within the
  /// set's ranks.
  void add(DimLvlExpr expr);

  Ranks getRanks() const;

private:
  llvm::SmallBitVector impl[kNumVarKinds];
};

/// What the environment records about one named variable.
class VarInfo {
public:
  /// The index of the record in the environment's list.
  using ID = unsigned;

  VarInfo(ID id, StringRef name, SMLoc loc, VarKind kind)
      : name(name), loc(loc), id(id), kind(kind) {}

  /// A reference into the text being read.
  StringRef getName() const { return name; }
  /// Where the name first appeared.
  SMLoc getLoc() const { return loc; }
  ID getID() const { return id; }
  VarKind getKind() const { return kind; }
  /// The number, absent until the variable is bound.
  std::optional<Var::Num> getNum() const { return num; }
  bool hasNum() const { return num.has_value(); }
  /// The bound variable; the record must have its number.
  Var getVar() const {
    assert(num && "variable not bound yet");
    return Var(kind, *num);
  }
  void setNum(Var::Num n) {
    assert(!num && "a variable is bound once");
    num = n;
  }

private:
  StringRef name;
  SMLoc loc;
  ID id;
  std::optional<Var::Num> num;
  VarKind kind;
};

/// How a name lookup may create a record.
enum class Policy { MustNot = 0, May = 1, Must = 2 };

/// The environment of one map parse. All kinds share one name space: a name
/// belongs to one variable only.
class VarEnv {
public:
  VarEnv() = default;

  /// The record under `name`, if any.
  std::optional<VarInfo::ID> lookup(StringRef name) const;

  /// Creates a record for a new name: (ID, true). A known name gives
  /// (ID, false), or nothing when `verifyUsage` is set and the known kind
  /// differs from `kind`.
  std::optional<std::pair<VarInfo::ID, bool>>
  create(StringRef name, SMLoc loc, VarKind kind, bool verifyUsage = false);

  /// Looks `name` up or creates it as `policy` allows:
  /// - MustNot: the name must be known with this kind;
  /// - May: `create` with the kind check;
  /// - Must: the name must be new.
  std::optional<std::pair<VarInfo::ID, bool>>
  lookupOrCreate(Policy policy, StringRef name, SMLoc loc, VarKind kind);

  const VarInfo &access(VarInfo::ID id) const {
    assert(id < vars.size() && "unknown variable record");
    return vars[id];
  }

  /// Gives the record the next number of its kind.
  Var bindVar(VarInfo::ID id);
  /// Takes the next number of `kind` for a variable without a name.
  Var bindUnusedVar(VarKind kind);

  /// The number of variables bound so far, per kind.
  Ranks getRanks() const {
    return Ranks(nextNum[toIndex(VarKind::Dimension)],
                 nextNum[toIndex(VarKind::Symbol)],
                 nextNum[toIndex(VarKind::Level)]);
  }

  /// Reports "Unbound variable: " and the name of the first record without
  /// a number, at its first location, and fails; succeeds when every
  /// record is bound.
  LogicalResult emitErrorIfAnyUnbound(AsmParser &parser) const;

private:
  /// The number of names up to which a lookup scans the records; `ids`
  /// stays empty until there are more.
  static constexpr size_t kMaxScannedNames = 8;

  Var::Num nextNum[kNumVarKinds] = {0, 0, 0};
  SmallVector<VarInfo, kMaxScannedNames> vars;
  llvm::StringMap<VarInfo::ID> ids;
};

} // namespace ir_detail
} // namespace kavra
} // namespace mlir

#endif // KAVRA_IR_DETAIL_VAR_H
