//===- KavraFirstOpDefs.cpp - Generated loop operation definitions --------===//
//
// The generated definitions of the operations that register before all
// others (the sparse iteration loop and what feeds it); they are generated
// apart from the sharded definitions so that they can lead the registration.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "ir_detail/AssemblyFormat.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/DialectImplementation.h"
#include "mlir/IR/OpImplementation.h"

#define GET_OP_CLASSES
#include "kavra/KavraFirstOps.cpp.inc"
