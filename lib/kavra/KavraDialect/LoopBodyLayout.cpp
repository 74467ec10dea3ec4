//===- LoopBodyLayout.cpp - entry blocks of the iteration loops -----------===//
//
// The check of a loop body's entry-block arguments against the layout its
// loop prescribes.
//
//===----------------------------------------------------------------------===//

#include "KavraDialect/LoopBodyLayout.h"

using namespace mlir;
using namespace mlir::kavra;
using namespace mlir::kavra::detail;

LogicalResult
LoopBodyLayout::check(Region &region, unsigned regionIdx,
                      function_ref<InFlightDiagnostic()> emitError) const {
  Block::BlockArgListType args = region.front().getArguments();
  size_t numCarried = carriedTypes.size();
  size_t expected = numCarried + numCrds + iterators.size();
  if (args.size() != expected) {
    if (emitError)
      emitError() << "region #" << regionIdx << " has " << args.size()
                  << " entry-block arguments, but its layout needs " << expected
                  << ": " << numCarried << " carried values, " << numCrds
                  << " coordinates and " << iterators.size() << " iterators";
    return failure();
  }

  // Fails, reporting when asked, unless argument `pos` has `type`; `role`
  // says what the argument holds.
  auto checkArg = [&](size_t pos, Type type,
                      const Twine &role) -> LogicalResult {
    Type actual = args[pos].getType();
    if (actual == type)
      return success();
    if (emitError)
      emitError() << "entry-block argument #" << pos << " of region #"
                  << regionIdx << " is " << role << " and must be of type "
                  << type << ", but got " << actual;
    return failure();
  };
  for (size_t i = 0; i < numCarried; ++i)
    if (failed(checkArg(i, carriedTypes[i], "carried value #" + Twine(i))))
      return failure();
  Type indexType = IndexType::get(region.getContext());
  for (size_t i = 0; i < numCrds; ++i)
    if (failed(checkArg(numCarried + i, indexType, "a coordinate")))
      return failure();
  for (auto [i, iterator] : llvm::enumerate(iterators))
    if (failed(checkArg(numCarried + numCrds + i, iterator.second,
                        "the iterator over iteration space #" +
                            Twine(iterator.first))))
      return failure();
  return success();
}
