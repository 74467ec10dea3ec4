//===- LoopBodyLayout.h - entry blocks of the iteration loops ---*- C++ -*-===//
//
// The arguments that the body of kavra.iterate and each case region of
// kavra.coiterate receive: the carried values, one index coordinate per used
// level, then the iterators. The verifiers check the blocks against it; the
// printers write their own syntax only for blocks that match it, because
// that syntax gives the argument types through the loop header alone.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_KAVRADIALECT_LOOPBODYLAYOUT_H
#define KAVRA_KAVRADIALECT_LOOPBODYLAYOUT_H

#include "kavra/KavraOps.h"

#include <optional>
#include <utility>

namespace mlir {
namespace kavra {
namespace detail {

struct LoopBodyLayout {
  /// The types of the carried values, those of the initial values.
  TypeRange carriedTypes;
  /// The number of coordinates; each has the index type.
  unsigned numCrds = 0;
  /// One iterator per walked space: the space's operand position among the
  /// spaces and the iterator type.
  SmallVector<std::pair<unsigned, Type>, 2> iterators;

  /// Checks the entry-block arguments of the single block of `region`,
  /// numbered `regionIdx` in the messages. The first mismatch is reported
  /// through `emitError` when one is given; the printers ask without it.
  LogicalResult check(Region &region, unsigned regionIdx,
                      function_ref<InFlightDiagnostic()> emitError) const;
};

/// The layout of the body of `op`; none when it has no iteration space
/// operand or no coordinate set.
std::optional<LoopBodyLayout> getBodyLayout(IterateOp op);

/// The layout of case region `caseIdx` of `op`, whose operand segments must
/// be valid; none when the case or the coordinate set is missing or the case
/// names a position that is no iteration space operand.
std::optional<LoopBodyLayout> getCaseLayout(CoIterateOp op, unsigned caseIdx);

} // namespace detail
} // namespace kavra
} // namespace mlir

#endif // KAVRA_KAVRADIALECT_LOOPBODYLAYOUT_H
