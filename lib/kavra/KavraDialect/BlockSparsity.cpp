//===- BlockSparsity.cpp - Block-sparse dimension-to-level maps -----------===//

#include "kavra/BlockSparsity.h"

#include "mlir/IR/AffineExpr.h"
#include "mlir/IR/MLIRContext.h"

#include <algorithm>
#include <limits>
#include <optional>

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

/// How each dimension is used, indexed by its position; unused dimensions
/// have no entry.
using DimUses = SmallVector<std::optional<DimUse>, 4>;

/// Walks the results of `dimToLvl` and records how each dimension is used.
/// Returns nothing when the map is not block-sparse. The table is ordered by
/// dimension position, which is the order of the inverse's results.
static std::optional<DimUses> analyseBlockSparsity(AffineMap dimToLvl) {
  if (!dimToLvl)
    return std::nullopt;
  DimUses uses(dimToLvl.getNumDims());
  // The entry of a dimension; a map built without checks may name positions
  // past its dimension count.
  auto useOf = [&](AffineDimExpr dim) -> std::optional<DimUse> & {
    if (dim.getPosition() >= uses.size())
      uses.resize(dim.getPosition() + 1);
    return uses[dim.getPosition()];
  };
  bool hasBlock = false;
  for (auto [level, result] : llvm::enumerate(dimToLvl.getResults())) {
    if (auto dim = dyn_cast<AffineDimExpr>(result)) {
      std::optional<DimUse> &use = useOf(dim);
      if (use)
        return std::nullopt;
      use = DimUse{0, (unsigned)level, {}};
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
    std::optional<DimUse> &use = useOf(dim);
    switch (binary.getKind()) {
    case AffineExprKind::FloorDiv:
      if (use)
        return std::nullopt;
      use = DimUse{c, (unsigned)level, {}};
      break;
    case AffineExprKind::Mod: {
      // The split must come with its floordiv first, with the same size; a
      // plainly used dimension has coefficient 0 and never matches.
      if (!use || use->coefficient != c)
        return std::nullopt;
      if (!use->offsetLevel)
        use->offsetLevel = level;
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
  std::optional<DimUses> uses = analyseBlockSparsity(dimToLvl);
  if (!uses)
    return {};
  SmallVector<AffineExpr, 4> results;
  for (const std::optional<DimUse> &entry : *uses) {
    if (!entry)
      continue;
    const DimUse &use = *entry;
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
