//===- SortOp.cpp - kavra.sort --------------------------------------------===//
//
// Sorting of buffers: the check of the permutation map and, for a constant
// entry count, of the static buffer sizes.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "mlir/Dialect/Utils/StaticValueUtils.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/FormatVariadic.h"

using namespace mlir;
using namespace mlir::kavra;

/// The width in which the minimum sizes are computed: a 64-bit n times the
/// sum of a 32-bit and a 64-bit count needs 130 bits, so nothing wraps.
static constexpr unsigned kMinSizeWidth = 130;

/// Fails with `message` when `buffer` has a static size below `minSize`. A
/// dynamic size is checked when the buffer is filled, not here.
static LogicalResult checkMinExtent(Operation *op, Value buffer,
                                    const APInt &minSize, StringRef message) {
  int64_t size = llvm::cast<MemRefType>(buffer.getType()).getDimSize(0);
  if (ShapedType::isDynamic(size) ||
      APInt(kMinSizeWidth, size, /*isSigned=*/true).sge(minSize))
    return success();
  return op->emitError(llvm::formatv("{0} got {1} < {2}", message, size,
                                     llvm::toString(minSize, /*Radix=*/10,
                                                    /*Signed=*/true)));
}

LogicalResult SortOp::verify() {
  AffineMap permMap = getPermMap();
  uint32_t nx = permMap.getNumDims();
  if (nx < 1)
    return emitError(llvm::formatv("Expected rank(perm_map) > 1, got {0}", nx));
  if (!permMap.isPermutation()) {
    std::string mapText;
    llvm::raw_string_ostream os(mapText);
    permMap.print(os);
    return emitError(
        llvm::formatv("Expected a permutation map, got {0}", mapText));
  }

  std::optional<int64_t> n = getConstantIntValue(getN());
  if (!n)
    return success();

  // The minimum is exact: wrapped to 64 bits it could become a size that a
  // small buffer meets, while beyond the 64-bit range it exceeds every
  // static size.
  APInt entries(kMinSizeWidth, *n, /*isSigned=*/true);
  APInt perEntry(kMinSizeWidth, nx);
  if (std::optional<APInt> ny = getNy())
    perEntry += ny->sextOrTrunc(kMinSizeWidth);
  APInt minXY = entries * perEntry;
  if (failed(checkMinExtent(
          *this, getXy(), minXY,
          "Expected dimension(xy) >= n * (rank(perm_map) + ny)")))
    return failure();

  for (Value y : getYs())
    if (failed(checkMinExtent(*this, y, entries, "Expected dimension(y) >= n")))
      return failure();
  return success();
}
