//===- BlockSparsity.h - Block-sparse dimension-to-level maps ---*- C++ -*-===//
//
// An encoding's dimension-to-level map is either a permutation of the
// dimensions or a block-sparse map, in which a dimension d is split into a
// block index `d floordiv c` and an offset inside the block `d mod c`. These
// helpers recognise such maps, read their block sizes and build the
// level-to-dimension map that an encoding needs when none is given.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_BLOCKSPARSITY_H
#define KAVRA_BLOCKSPARSITY_H

#include "mlir/IR/AffineMap.h"
#include "llvm/ADT/SmallVector.h"

namespace mlir {
class MLIRContext;

namespace kavra {

/// Whether `dimToLvl` is a block-sparse map: every result is a plain
/// dimension, `d floordiv c` or `d mod c` (c >= 1); a dimension is either
/// used plainly once or split, each mod follows the floordiv of its dimension
/// with the same constant, and at least one mod is present. A null map is not
/// block-sparse.
bool isBlockSparsity(AffineMap dimToLvl);

/// The block sizes of a block-sparse map, one entry per result that is not a
/// floordiv: 0 for a plain dimension, c for `d mod c` (a c that does not fit
/// 32 bits gives the largest 32-bit value).
SmallVector<unsigned> getBlockSize(AffineMap dimToLvl);

/// The level-to-dimension map of a block-sparse map: one result per
/// dimension that the map uses, in ascending order of the dimension, with the
/// levels as its dimensions. A plainly used dimension at level i gives `d<i>`;
/// a dimension split at the levels i (floordiv c) and k (its first mod c)
/// gives `d<i> * c + d<k>`. Returns a null map when the map is not
/// block-sparse or when a split dimension has no mod, since that dimension
/// has no offset level to recover it from.
AffineMap inverseBlockSparsity(AffineMap dimToLvl, MLIRContext *context);

/// The level-to-dimension map that goes with `dimToLvl`: null for a null map
/// or a map with symbols, the inverse permutation of a permutation, the
/// block-sparsity inverse of a block-sparse map, and null otherwise.
AffineMap inferLvlToDim(AffineMap dimToLvl, MLIRContext *context);

} // namespace kavra
} // namespace mlir

#endif // KAVRA_BLOCKSPARSITY_H
