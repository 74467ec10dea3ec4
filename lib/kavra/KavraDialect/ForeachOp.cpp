//===- ForeachOp.cpp - kavra.foreach --------------------------------------===//
//
// The loop over a tensor's entries: the builders that lay out its body
// (coordinates, value, loop-carried values) and the check that body,
// results, yielded values and traversal order agree with the tensor.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

#include "llvm/Support/FormatVariadic.h"

using namespace mlir;
using namespace mlir::kavra;

// The other three overloads end up here, so the body layout is decided in one place, and verify()
// checks the same layout: one index per dimension, then the element value, then the carried
// values.
void ForeachOp::build(
    OpBuilder &builder, OperationState &result, Value tensor,
    ValueRange initArgs, AffineMapAttr order,
    function_ref<void(OpBuilder &, Location, ValueRange, Value, ValueRange)>
        bodyBuilder) {
  // Result types are taken from the init arguments, which gives verify() its one result per init,
  // with equal types and in the same order. This call must come first because the region it adds
  // is the one filled below.
  build(builder, result, initArgs.getTypes(), tensor, initArgs, order);
  if (!bodyBuilder)
    return;

  // The body's layout follows from the tensor's shape; without one, the
  // region stays empty and the verifier reports the operand.
  auto rtp = llvm::dyn_cast<RankedTensorType>(tensor.getType());
  if (!rtp)
    return;
  int64_t rank = rtp.getRank();
  // For a tensor<4x8xf32> with one f64 init, rank is 2 and the block arguments become index,
  // index, f32, f64.
  SmallVector<Type> blockArgTypes(rank, builder.getIndexType());
  blockArgTypes.push_back(rtp.getElementType());
  llvm::append_range(blockArgTypes, initArgs.getTypes());
  SmallVector<Location> blockArgLocs(blockArgTypes.size(), tensor.getLoc());

  // createBlock moves the insertion point into the new block; the guard puts the caller's builder
  // back where it was on return.
  OpBuilder::InsertionGuard guard(builder);
  Block *body = builder.createBlock(result.regions.front().get(), {},
                                    blockArgTypes, blockArgLocs);
  ValueRange args = body->getArguments();
  // With rank 2 and one init, the callback gets arguments 0 and 1 as coordinates, argument 2 as
  // the value and argument 3 as the carried value.
  bodyBuilder(builder, result.location, args.take_front(rank), args[rank],
              args.drop_front(rank + 1));
}

void ForeachOp::build(
    OpBuilder &builder, OperationState &result, Value tensor,
    AffineMapAttr order,
    function_ref<void(OpBuilder &, Location, ValueRange, Value, ValueRange)>
        bodyBuilder) {
  // Without init arguments the loop has no results, and the callback's last range is empty.
  build(builder, result, tensor, ValueRange(), order, bodyBuilder);
}

void ForeachOp::build(
    OpBuilder &builder, OperationState &result, Value tensor,
    function_ref<void(OpBuilder &, Location, ValueRange, Value, ValueRange)>
        bodyBuilder) {
  // A null order attribute leaves the order unset, so verify() skips its order check.
  build(builder, result, tensor, ValueRange(), AffineMapAttr(), bodyBuilder);
}

void ForeachOp::build(
    OpBuilder &builder, OperationState &result, Value tensor,
    ValueRange initArgs,
    function_ref<void(OpBuilder &, Location, ValueRange, Value, ValueRange)>
        bodyBuilder) {
  build(builder, result, tensor, initArgs, AffineMapAttr(), bodyBuilder);
}

LogicalResult ForeachOp::verify() {
  KavraType t(getTensor().getType());
  // The two ranks can differ: a 2-d block-sparse matrix may have four levels. The order map then
  // needs four inputs, while the body still takes two coordinates.
  const uint64_t dimRank = t.getDimRank();
  const uint64_t lvlRank = t.getLvlRank();
  const size_t numInits = getInitArgs().size();
  Block &body = getRegion().front();

  if (std::optional<AffineMap> order = getOrder())
    if (order->getNumDims() != lvlRank)
      return emitError("Level traverse order does not match tensor's level "
                       "rank");

  // This count has to be settled before the checks below, which index the block arguments up to
  // position dimRank.
  if (dimRank + 1 + numInits != body.getNumArguments())
    return emitError("Unmatched number of arguments in the block");

  if (getNumResults() != numInits)
    return emitError("Mismatch in number of init arguments and results");

  if (!llvm::equal(getResultTypes(), getInitArgs().getTypes()))
    return emitError("Mismatch in types of init arguments and results");

  // A body built without any operation is left to the block checks that
  // follow, which report the missing terminator.
  if (!body.empty() &&
      !llvm::equal(body.back().getOperandTypes(), getResultTypes()))
    return emitError("Mismatch in types of yield values and results");

  for (uint64_t d = 0; d < dimRank; ++d)
    if (!body.getArgument(d).getType().isIndex())
      return emitError(
          llvm::formatv("Expecting Index type for argument at index {0}", d)
              .str());

  Type elemTp = t.getElementType();
  // The value sits right after the coordinates, at position 2 for a 2-d tensor.
  Type valTp = body.getArgument(dimRank).getType();
  if (elemTp != valTp)
    return emitError(llvm::formatv("Unmatched element type between input "
                                   "tensor and block argument, expected:{0}, "
                                   "got: {1}",
                                   elemTp, valTp)
                         .str());

  return success();
}
