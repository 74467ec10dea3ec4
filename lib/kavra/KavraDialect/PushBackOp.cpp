//===- PushBackOp.cpp - kavra.push_back -----------------------------------===//
//
// Appending to a buffer: the check of a constant repeat count.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "mlir/Dialect/Utils/StaticValueUtils.h"

using namespace mlir;
using namespace mlir::kavra;

LogicalResult PushBackOp::verify() {
  // Only a count known here can be checked; any other is the lowering's
  // concern at run time.
  if (Value n = getN())
    if (std::optional<int64_t> count = getConstantIntValue(n))
      if (*count < 1)
        return emitOpError("n must be not less than 1");
  return success();
}
