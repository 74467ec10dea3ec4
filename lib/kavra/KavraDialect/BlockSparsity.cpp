//===- BlockSparsity.cpp - Block-sparse dimension-to-level maps -----------===//

#include "kavra/BlockSparsity.h"

#include "mlir/IR/AffineExpr.h"
#include "mlir/IR/MLIRContext.h"

#include <algorithm>
#include <limits>
#include <map>

using namespace mlir;
using namespace mlir::kavra;

namespace {
/// How one dimension appears among the results of a block-sparse map.
struct DimUse {
  /// 0 for a plain use, the block size c of `d floordiv c` otherwise.
  int64_t coefficient = 0;
  /// The level of the plain use or of the floordiv.
  unsigned level = 0;
  /// The level of the first `d mod c`, if any.
  std::optional<unsigned> offsetLevel;
};
} // namespace

/// Walks the results of `dimToLvl` and records how each dimension is used.
/// Returns nothing when the map is not block-sparse. The table is ordered by
/// dimension position, which is the order of the inverse's results.
static std::optional<std::map<unsigned, DimUse>>
analyseBlockSparsity(AffineMap dimToLvl) {
  if (!dimToLvl)
    return std::nullopt;
  std::map<unsigned, DimUse> uses;
  bool hasBlock = false;
  for (auto [level, result] : llvm::enumerate(dimToLvl.getResults())) {
    if (auto dim = dyn_cast<AffineDimExpr>(result)) {
      if (!uses.try_emplace(dim.getPosition(), DimUse{0, (unsigned)level, {}})
               .second)
        return std::nullopt;
      continue;
    }
    auto binary = dyn_cast<AffineBinaryOpExpr>(result);
    if (!binary)
      return std::nullopt;
    auto dim = dyn_cast<AffineDimExpr>(binary.getLHS());
    auto constant = dyn_cast<AffineConstantExpr>(binary.getRHS());
    if (!dim || !constant || constant.getValue() < 1)
      return std::nullopt;
    int64_t c = constant.getValue();
    switch (binary.getKind()) {
    case AffineExprKind::FloorDiv:
      if (!uses.try_emplace(dim.getPosition(), DimUse{c, (unsigned)level, {}})
               .second)
        return std::nullopt;
      break;
    case AffineExprKind::Mod: {
      // The split must come with its floordiv first, with the same size; a
      // plainly used dimension has coefficient 0 and never matches.
      auto it = uses.find(dim.getPosition());
      if (it == uses.end() || it->second.coefficient != c)
        return std::nullopt;
      if (!it->second.offsetLevel)
        it->second.offsetLevel = level;
      hasBlock = true;
      break;
    }
    default:
      return std::nullopt;
    }
  }
  if (!hasBlock)
    return std::nullopt;
  return uses;
}

/// A block size as an unsigned 32-bit number. Sizes beyond that range
/// saturate instead of wrapping, so that a huge block never passes for a
/// small one (2^32 + 4 must not read as 4).
static unsigned clampBlockSize(int64_t size) {
  if (size <= 0)
    return 0;
  return static_cast<unsigned>(
      std::min<int64_t>(size, std::numeric_limits<unsigned>::max()));
}

bool mlir::kavra::isBlockSparsity(AffineMap dimToLvl) {
  return analyseBlockSparsity(dimToLvl).has_value();
}

SmallVector<unsigned> mlir::kavra::getBlockSize(AffineMap dimToLvl) {
  SmallVector<unsigned> sizes;
  for (AffineExpr result : dimToLvl.getResults()) {
    if (isa<AffineDimExpr>(result)) {
      sizes.push_back(0);
      continue;
    }
    auto binary = dyn_cast<AffineBinaryOpExpr>(result);
    if (binary && binary.getKind() == AffineExprKind::Mod)
      if (auto c = dyn_cast<AffineConstantExpr>(binary.getRHS()))
        sizes.push_back(clampBlockSize(c.getValue()));
  }
  return sizes;
}

AffineMap mlir::kavra::inverseBlockSparsity(AffineMap dimToLvl,
                                            MLIRContext *context) {
  std::optional<std::map<unsigned, DimUse>> uses =
      analyseBlockSparsity(dimToLvl);
  if (!uses)
    return {};
  SmallVector<AffineExpr> results;
  for (const auto &[dim, use] : *uses) {
    AffineExpr level = getAffineDimExpr(use.level, context);
    if (use.coefficient == 0) {
      results.push_back(level);
      continue;
    }
    if (!use.offsetLevel)
      return {};
    results.push_back(level * use.coefficient +
                      getAffineDimExpr(*use.offsetLevel, context));
  }
  return AffineMap::get(dimToLvl.getNumResults(), /*symbolCount=*/0, results,
                        context);
}

AffineMap mlir::kavra::inferLvlToDim(AffineMap dimToLvl, MLIRContext *context) {
  if (!dimToLvl || dimToLvl.getNumSymbols() != 0)
    return {};
  // The identity, the most common map, is its own inverse: answering with it
  // saves building and uniquing the same map again on every check.
  if (dimToLvl.isIdentity())
    return dimToLvl;
  if (dimToLvl.isPermutation())
    return inversePermutation(dimToLvl);
  return inverseBlockSparsity(dimToLvl, context);
}
