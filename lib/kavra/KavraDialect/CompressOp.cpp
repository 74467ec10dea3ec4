//===- CompressOp.cpp - kavra.compress ------------------------------------===//
//
// Inserting the expanded scratch buffers: the check that the coordinates
// address one innermost segment of the tensor.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

using namespace mlir;
using namespace mlir::kavra;

LogicalResult CompressOp::verify() {
  // The scratch buffers cover the innermost level, so every outer level
  // takes one coordinate. Levels, not dimensions: a blocked tensor has more
  // levels than dimensions.
  KavraType stt(getTensor().getType());
  if (getLvlCoords().size() + 1 != stt.getLvlRank())
    return emitOpError("incorrect number of coordinates");
  return success();
}
