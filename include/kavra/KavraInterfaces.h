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

// This project builds with the framework's -Wno-unused-parameter, but a host
// that adds it with add_subdirectory and compiles with plain -Wextra sees
// this header as a non-system one: the generated interface models leave
// `impl` unused, which clang reports.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "kavra/KavraInterfaces.h.inc"
#pragma GCC diagnostic pop

#endif // KAVRA_KAVRAINTERFACES_H
