//===- DimLvlMap.cpp - In-memory form of an encoding's map text -----------===//

#include "ir_detail/DimLvlMap.h"

#include "llvm/ADT/SmallVectorExtras.h"
#include "llvm/Support/ErrorHandling.h"

using namespace mlir;
using namespace mlir::kavra;
using namespace mlir::kavra::ir_detail;

//===----------------------------------------------------------------------===//
// DimSpec and LvlSpec
//===----------------------------------------------------------------------===//

DimSpec::DimSpec(DimVar var, DimExpr expr, KavraDimSliceAttr slice)
    : var(var), expr(expr), slice(slice) {}

bool DimSpec::isValid(const Ranks &ranks) const {
  // A null expression is accepted because the text may leave it out; one that is given has to stay
  // within the ranks.
  return ranks.isValid(var) && (!expr || ranks.isValid(expr));
}

LvlSpec::LvlSpec(LvlVar var, LvlExpr expr, LevelType type)
    : var(var), expr(expr), type(type) {
  assert(expr && "a level specifier always has an expression");
}

bool LvlSpec::isValid(const Ranks &ranks) const {
  // No null test is needed here, unlike for a dimension, because the constructor asserts that the
  // expression is there.
  return ranks.isValid(var) && ranks.isValid(expr);
}

//===----------------------------------------------------------------------===//
// DimLvlMap
//===----------------------------------------------------------------------===//

DimLvlMap::DimLvlMap(unsigned symRank, ArrayRef<DimSpec> dimSpecs,
                     ArrayRef<LvlSpec> lvlSpecs)
    : symRank(symRank), dimSpecs(dimSpecs), lvlSpecs(lvlSpecs) {
  // The ranks are the sizes of the member vectors, so this check has to come after both have been
  // filled.
  assert(isWF() && "the map's specifiers do not match its ranks");
  // A level variable that some dimension expression uses has to be printed
  // so that the text can refer to it; the others may be left out.
  VarSet used(getRanks());
  // `this->` selects the members rather than the parameters of the same names; the level loop
  // below needs that, since elements of an ArrayRef cannot be modified. For `{l0, l1} (d0 = l0,
  // d1)`, l0 is used and must be printed, l1 may be elided, and the flag becomes true.
  for (const DimSpec &dimSpec : this->dimSpecs)
    used.add(dimSpec.getExpr());
  for (LvlSpec &lvlSpec : this->lvlSpecs) {
    bool isUsed = used.contains(lvlSpec.getBoundVar());
    lvlSpec.setElideVar(!isUsed);
    mustPrintLvlVarsFlag |= isUsed;
  }
}

SmallVector<LevelType> DimLvlMap::getLvlTypes() const {
  return llvm::map_to_vector(
      lvlSpecs, [](const LvlSpec &spec) { return spec.getType(); });
}

SmallVector<KavraDimSliceAttr> DimLvlMap::getDimSlices() const {
  return llvm::map_to_vector(
      dimSpecs, [](const DimSpec &spec) { return spec.getSlice(); });
}

bool DimLvlMap::isWF() const {
  const Ranks ranks = getRanks();
  // Each spec binds the variable of its own position and uses only what the
  // ranks allow.
  auto wellFormed = [&](const auto &specs) {
    // The lambda is generic because the two specifier classes share these method names but no base
    // class. Number equal to index is what lets getDimSpec and getLvlSpec find a variable's
    // specifier by plain indexing.
    return llvm::all_of(llvm::enumerate(specs), [&](const auto &it) {
      return it.value().getBoundVar().getNum() == it.index() &&
             it.value().isValid(ranks);
    });
  };
  return wellFormed(dimSpecs) && wellFormed(lvlSpecs);
}

AffineMap DimLvlMap::getDimToLvlMap(MLIRContext *context) const {
  SmallVector<AffineExpr> results;
  results.reserve(lvlSpecs.size());
  // The level expressions refer to dimensions, so their d<num> already match the inputs of this
  // map. The specifiers `(l0 = d1, l1 = d0)` over two dimensions give (d0, d1) -> (d1, d0).
  for (const LvlSpec &lvlSpec : lvlSpecs)
    results.push_back(lvlSpec.getExpr().getExpr());
  return AffineMap::get(getDimRank(), symRank, results, context);
}

AffineMap DimLvlMap::getLvlToDimMap(MLIRContext *context) const {
  SmallVector<AffineExpr> results;
  // A dimension without an expression leaves no gap: if just the second of two dimensions has one,
  // that expression is result 0.
  for (const DimSpec &dimSpec : dimSpecs)
    if (dimSpec.hasExpr())
      results.push_back(dimSpec.getExpr().getExpr());
  if (results.empty())
    return AffineMap();
  return AffineMap::get(getLvlRank(), symRank, results, context);
}
