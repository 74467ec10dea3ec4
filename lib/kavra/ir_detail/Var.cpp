//===- Var.cpp - Variables of the dimension-level map syntax --------------===//

#include "ir_detail/Var.h"
#include "ir_detail/DimLvlExpr.h"

#include "llvm/Support/Debug.h"

#include <algorithm>

using namespace mlir;
using namespace mlir::kavra;
using namespace mlir::kavra::ir_detail;

//===----------------------------------------------------------------------===//
// Var
//===----------------------------------------------------------------------===//

std::string Var::str() const {
  std::string text;
  llvm::raw_string_ostream os(text);
  print(os);
  return text;
}

void Var::print(llvm::raw_ostream &os) const {
  // A level variable numbered 2 is packed as 2 << 2 | 2 = 10; the low two bits give back `l` and
  // the rest gives 2, so it prints as "l2".
  os << toLetter(getKind()) << getNum();
}

void Var::print(AsmPrinter &printer) const { print(printer.getStream()); }

void Var::dump() const {
  print(llvm::errs());
  llvm::errs() << "\n";
}

//===----------------------------------------------------------------------===//
// Ranks
//===----------------------------------------------------------------------===//

bool Ranks::isValid(DimLvlExpr expr) const {
  // -1 stands for "none used", so a constant or null expression passes even when the ranks are 0.
  int64_t maxDim = -1;
  int64_t maxSym = -1;
  if (AffineExpr affine = expr.getExpr())
    affine.walk([&](AffineExpr e) {
      // A dimension expression's position may number a dimension or a level; the expression's
      // allowed kind decides which rank it is compared with below.
      if (auto dim = dyn_cast<AffineDimExpr>(e))
        maxDim = std::max<int64_t>(maxDim, dim.getPosition());
      else if (auto sym = dyn_cast<AffineSymbolExpr>(e))
        maxSym = std::max<int64_t>(maxSym, sym.getPosition());
    });
  // The ranks are cast to signed because -1 would compare as a huge unsigned value. For `d0 + d2`
  // the highest position is 2, so the rank must be at least 3.
  return maxSym < static_cast<int64_t>(getSymRank()) &&
         maxDim < static_cast<int64_t>(getRank(expr.getAllowedVarKind()));
}

//===----------------------------------------------------------------------===//
// VarSet
//===----------------------------------------------------------------------===//

VarSet::VarSet(const Ranks &ranks) {
  // Every bit starts clear, and the sizes stay fixed from here on because `add` does not grow a
  // vector.
  for (unsigned k = 0; k < kNumVarKinds; ++k)
    impl[k] = llvm::SmallBitVector(ranks.getRank(static_cast<VarKind>(k)));
}

bool VarSet::contains(Var var) const {
  const llvm::SmallBitVector &bits = impl[toIndex(var.getKind())];
  // The size test comes first, so a number out of range is never used as an index.
  return var.getNum() < bits.size() && bits[var.getNum()];
}

void VarSet::add(Var var) {
  llvm::SmallBitVector &bits = impl[toIndex(var.getKind())];
  assert(var.getNum() < bits.size() && "variable beyond the set's ranks");
  bits.set(var.getNum());
}

void VarSet::add(DimLvlExpr expr) {
  // A null expression uses no variables and adds nothing.
  if (!expr)
    return;
  switch (expr.getExpr().getKind()) {
  case AffineExprKind::Constant:
    return;
  case AffineExprKind::DimId:
    add(expr.castDimLvlVar());
    return;
  case AffineExprKind::SymbolId:
    add(expr.castSymVar());
    return;
  case AffineExprKind::Add:
  case AffineExprKind::Mul:
  case AffineExprKind::Mod:
  case AffineExprKind::FloorDiv:
  case AffineExprKind::CeilDiv: {
    // Both operands go back through this method. For `d0 + 2`, the left one sets bit 0 and the
    // right one ends at the constant case.
    auto [lhs, kind, rhs] = expr.unpackBinop();
    (void)kind;
    add(lhs);
    add(rhs);
    return;
  }
  }
  llvm_unreachable("unknown affine expression kind");
}

// These are the sizes given at construction, not the number of variables added.
Ranks VarSet::getRanks() const {
  return Ranks(impl[toIndex(VarKind::Dimension)].size(),
               impl[toIndex(VarKind::Symbol)].size(),
               impl[toIndex(VarKind::Level)].size());
}

//===----------------------------------------------------------------------===//
// VarEnv
//===----------------------------------------------------------------------===//

std::optional<VarInfo::ID> VarEnv::lookup(StringRef name) const {
  // An empty table means there are few enough names to scan; once filled, it must hold every
  // record, because the scan is then skipped.
  if (ids.empty()) {
    for (const VarInfo &info : vars)
      if (info.getName() == name)
        return info.getID();
    return std::nullopt;
  }
  auto it = ids.find(name);
  if (it == ids.end())
    return std::nullopt;
  return it->second;
}

std::optional<std::pair<VarInfo::ID, bool>>
VarEnv::create(StringRef name, SMLoc loc, VarKind kind, bool verifyUsage) {
  if (std::optional<VarInfo::ID> known = lookup(name)) {
    // Without `verifyUsage`, a known name is returned even if its kind differs from the one asked
    // for.
    if (verifyUsage && access(*known).getKind() != kind)
      return std::nullopt;
    return std::make_pair(*known, false);
  }
  // Taken before the append, the size is the new record's index, which `access` and `bindVar` rely
  // on.
  const VarInfo::ID id = vars.size();
  vars.emplace_back(id, name, loc, kind);
  // Maps have a handful of names, which a scan of the records finds faster
  // than a hash table; past that, the table takes over.
  if (!ids.empty()) {
    ids.try_emplace(name, id);
  } else if (vars.size() > kMaxScannedNames) {
    // The ninth name gets here and copies all nine records into the table; from the tenth on, only
    // the new name is inserted above.
    for (const VarInfo &info : vars)
      ids.try_emplace(info.getName(), info.getID());
  }
  return std::make_pair(id, true);
}

std::optional<std::pair<VarInfo::ID, bool>>
VarEnv::lookupOrCreate(Policy policy, StringRef name, SMLoc loc, VarKind kind) {
  switch (policy) {
  case Policy::MustNot: {
    std::optional<VarInfo::ID> id = lookup(name);
    // An unknown name and a name of another kind give the same empty result, so the caller cannot
    // tell them apart.
    if (!id || access(*id).getKind() != kind)
      return std::nullopt;
    return std::make_pair(*id, false);
  }
  case Policy::May:
    return create(name, loc, kind, /*verifyUsage=*/true);
  case Policy::Must: {
    // The kind check is left off because a known name is refused below whatever its kind.
    auto result = create(name, loc, kind, /*verifyUsage=*/false);
    if (!result || !result->second)
      return std::nullopt;
    return result;
  }
  }
  llvm_unreachable("unknown policy");
}

Var VarEnv::bindVar(VarInfo::ID id) {
  assert(id < vars.size() && "unknown variable record");
  VarInfo &info = vars[id];
  // Numbers follow binding order, not record order: if `i` and `j` are recorded as dimensions and
  // `j` is bound first, `j` becomes d0 and `i` d1.
  Var::Num num = nextNum[toIndex(info.getKind())]++;
  info.setNum(num);
  return Var(info.getKind(), num);
}

Var VarEnv::bindUnusedVar(VarKind kind) {
  // The number counts towards `getRanks`, but no record is made, so the check for unbound
  // variables does not see it.
  return Var(kind, nextNum[toIndex(kind)]++);
}

LogicalResult VarEnv::emitErrorIfAnyUnbound(AsmParser &parser) const {
  // Records are visited in order of creation and the first unbound one ends the loop, so at most
  // one error is reported.
  for (const VarInfo &info : vars)
    if (!info.hasNum())
      return parser.emitError(info.getLoc(), "Unbound variable: ")
             << info.getName();
  return success();
}
