//===- KavraEncodingQueries.h - Free encoding queries -----------*- C++ -*-===//
//
// Queries of an encoding that are not members of the attribute: the
// translation of single level and dimension indices, and the shape of a
// storage buffer. Like the members, they accept a null encoding where a
// tensor without sparse encoding has an obvious answer.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_KAVRAENCODINGQUERIES_H
#define KAVRA_KAVRAENCODINGQUERIES_H

#include "kavra/KavraAttrs.h"

#include "llvm/ADT/ArrayRef.h"
#include "llvm/ADT/SmallVector.h"

#include <cstdint>
#include <optional>

namespace mlir {
namespace kavra {

/// The dimension that level `l` stores. `l` itself for a null encoding or
/// an identity (absent) dimToLvl; otherwise result `l` of dimToLvl must be a
/// plain dimension, which holds for every permutation.
uint64_t toDim(KavraEncodingAttr enc, uint64_t l);

/// The level that stores dimension `d`. `d` itself for a null encoding or an
/// absent lvlToDim; otherwise result `d` of lvlToDim must be a plain level.
uint64_t toLvl(KavraEncodingAttr enc, uint64_t d);

/// The shape of one positions, coordinates or values buffer of a tensor with
/// the (non-null) encoding `enc`: one extent per leading batch level, then
/// one dynamic extent for the buffer itself. The batch extents are the level
/// sizes of `dimShape` when it is given, else dynamic.
llvm::SmallVector<int64_t>
getSparseFieldShape(KavraEncodingAttr enc,
                    std::optional<llvm::ArrayRef<int64_t>> dimShape);

} // namespace kavra
} // namespace mlir

#endif // KAVRA_KAVRAENCODINGQUERIES_H
