//===- SliceAccessOps.cpp - Slice offset and stride accessors -------------===//
//
// kavra.slice.offset and kavra.slice.stride: the bound of the dimension they
// read. Their `index` result is inferred by generated code. Neither folds a
// static offset or stride into a constant.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

using namespace mlir;
using namespace mlir::kavra;

/// The dimension is read as a signed number, so that a negative index (or a
/// value with its top bit set) is refused rather than wrapped. An index
/// integer has 64 bits; anything wider that a caller stored is out of bound
/// too.
static LogicalResult verifySliceDim(Operation *op, RankedTensorType slice,
                                    const APInt &dim) {
  if (dim.getSignificantBits() > 64 || dim.getSExtValue() >= slice.getRank() ||
      dim.getSExtValue() < 0)
    return op->emitError("requested dimension out of bound");
  return success();
}

LogicalResult ToSliceOffsetOp::verify() {
  return verifySliceDim(*this, getSlice().getType(), getDim());
}

LogicalResult ToSliceStrideOp::verify() {
  return verifySliceDim(*this, getSlice().getType(), getDim());
}
