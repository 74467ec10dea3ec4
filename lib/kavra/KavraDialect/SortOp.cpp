//===- SortOp.cpp - kavra.sort --------------------------------------------===//
//
// Sorting of buffers: the check of the permutation map and, for a constant
// entry count, of the static buffer sizes.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "mlir/Dialect/Utils/StaticValueUtils.h"
#include "llvm/Support/FormatVariadic.h"

using namespace mlir;
using namespace mlir::kavra;

/// Fails with `message` when `buffer` has a static size below `minSize`. A
/// dynamic size is checked when the buffer is filled, not here.
static LogicalResult checkMinExtent(Operation *op, Value buffer,
                                    int64_t minSize, StringRef message) {
  int64_t size = llvm::cast<MemRefType>(buffer.getType()).getDimSize(0);
  if (ShapedType::isDynamic(size) || size >= minSize)
    return success();
  return op->emitError(
      llvm::formatv("{0} got {1} < {2}", message, size, minSize));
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

  // The sizes are computed as the lowering computes them: in 64 bits,
  // wrapping on overflow.
  std::optional<APInt> ny = getNy();
  int64_t k = ny ? ny->getSExtValue() : 0;
  auto wrappingMul = [](int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) *
                                static_cast<uint64_t>(b));
  };
  auto wrappingAdd = [](int64_t a, int64_t b) {
    return static_cast<int64_t>(static_cast<uint64_t>(a) +
                                static_cast<uint64_t>(b));
  };
  int64_t minXY = wrappingMul(*n, wrappingAdd(nx, k));
  if (failed(checkMinExtent(
          *this, getXy(), minXY,
          "Expected dimension(xy) >= n * (rank(perm_map) + ny)")))
    return failure();

  for (Value y : getYs())
    if (failed(checkMinExtent(*this, y, *n, "Expected dimension(y) >= n")))
      return failure();
  return success();
}
