//===- KavraInterfaces.h - kavra operation interfaces -----------*- C++ -*-===//
//
// `StageWithSortSparseOp`: operations whose ordered sparse result can be
// restaged through an unordered COO tensor and a sort.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_KAVRAINTERFACES_H
#define KAVRA_KAVRAINTERFACES_H

#include "mlir/IR/OpDefinition.h"
#include "mlir/IR/PatternMatch.h"

namespace mlir {
namespace kavra {
class StageWithSortSparseOp;

namespace detail {
/// The shared restaging rewrite of `StageWithSortSparseOp::stageWithSort`.
llvm::LogicalResult stageWithSortImpl(StageWithSortSparseOp op,
                                      PatternRewriter &rewriter, Value &tmpBuf);
} // namespace detail
} // namespace kavra
} // namespace mlir

#include "kavra/KavraInterfaces.h.inc"

#endif // KAVRA_KAVRAINTERFACES_H
