//===- RegionOps.cpp - Region operations ----------------------------------===//
//
// The hand-written hooks of the operations of KavraRegionOps.td, in its
// order.
//
// The semiring operations only describe a computation; what can go wrong is
// the shape of their regions. All of them share one check of a region's
// entry block and terminator; kavra.binary adds its identity forms and
// kavra.unary what its absent region may yield.
//
// kavra.foreach, the loop over a tensor's entries, has the builders that lay
// out its body (coordinates, value, loop-carried values) and the check that
// body, results, yielded values and traversal order agree with the tensor.
// kavra.yield is generated entirely.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "llvm/Support/FormatVariadic.h"

using namespace mlir;
using namespace mlir::kavra;

//===----------------------------------------------------------------------===//
// Shared by the semiring operations
//===----------------------------------------------------------------------===//

/// Checks a non-empty semiring region: its entry block takes exactly
/// `inputTypes` and ends in a kavra.yield of one value of `outputType`.
/// Messages name the region as `regionName` and carry no operation prefix.
static LogicalResult verifyNumBlockArgs(Operation *op, Region &region,
                                        StringRef regionName,
                                        TypeRange inputTypes, Type outputType) {
  Block &block = region.front();
  if (block.getNumArguments() != inputTypes.size())
    return op->emitError() << regionName << " region must have exactly "
                           << inputTypes.size() << " arguments";

  for (auto [i, arg] : llvm::enumerate(block.getArguments()))
    if (arg.getType() != inputTypes[i])
      return op->emitError() << regionName << " region argument " << (i + 1)
                             << " type mismatch";

  // The terminator's kind can only be asked once there may be one: the
  // block may be empty or end in a registered non-terminator.
  if (!block.mightHaveTerminator())
    return op->emitError() << regionName
                           << " region must end with a terminator";

  auto yield = llvm::dyn_cast<YieldOp>(block.back());
  if (!yield)
    return op->emitError() << regionName << " region must end with kavra.yield";

  if (yield.getNumOperands() != 1 ||
      yield.getOperand(0).getType() != outputType)
    return op->emitError() << regionName << " region yield type mismatch";

  return success();
}

//===----------------------------------------------------------------------===//
// BinaryOp
//===----------------------------------------------------------------------===//

LogicalResult BinaryOp::verify() {
  Type xTp = getX().getType();
  Type yTp = getY().getType();
  Type outTp = getOutput().getType();

  Region &overlap = getOverlapRegion();
  if (!overlap.empty() &&
      failed(verifyNumBlockArgs(*this, overlap, "overlap", {xTp, yTp}, outTp)))
    return failure();

  // An identity flag stands in place of its region. With both, the text
  // would show only `identity` and lose the region that the case computes,
  // so the two exclude each other.
  auto verifySide = [&](Region &region, StringRef side, bool identity,
                        StringRef ordinal, Type argTp) -> LogicalResult {
    if (!region.empty()) {
      if (failed(verifyNumBlockArgs(*this, region, side, argTp, outTp)))
        return failure();
      if (identity)
        return emitError() << side << "=identity cannot be combined with a "
                           << side << " region";
    } else if (identity && argTp != outTp) {
      return emitError() << side << "=identity requires " << ordinal
                         << " argument to have the same type as the output";
    }
    return success();
  };
  if (failed(
          verifySide(getLeftRegion(), "left", getLeftIdentity(), "first", xTp)))
    return failure();
  return verifySide(getRightRegion(), "right", getRightIdentity(), "second",
                    yTp);
}

//===----------------------------------------------------------------------===//
// UnaryOp
//===----------------------------------------------------------------------===//

LogicalResult UnaryOp::verify() {
  Type outTp = getOutput().getType();

  Region &present = getPresentRegion();
  if (!present.empty() && failed(verifyNumBlockArgs(*this, present, "present",
                                                    getX().getType(), outTp)))
    return failure();

  Region &absent = getAbsentRegion();
  if (absent.empty())
    return success();
  if (failed(verifyNumBlockArgs(*this, absent, "absent", TypeRange(), outTp)))
    return failure();

  // The absent value stands for every missing entry at once, so it must not
  // depend on anything computed per entry: neither the arguments of the
  // block that holds this operation nor operations in that block or in the
  // absent region itself. Constants are the same everywhere.
  Block *absentBlock = &absent.front();
  Block *parentBlock = (*this)->getBlock();
  Value absentVal = llvm::cast<YieldOp>(absentBlock->back()).getOperand(0);
  if (auto arg = llvm::dyn_cast<BlockArgument>(absentVal)) {
    if (arg.getOwner() == parentBlock)
      return emitError("absent region cannot yield linalg argument");
  } else if (Operation *def = absentVal.getDefiningOp()) {
    Block *defBlock = def->getBlock();
    if (!llvm::isa<arith::ConstantOp>(def) &&
        (defBlock == absentBlock || (parentBlock && defBlock == parentBlock)))
      return emitError("absent region cannot yield locally computed value");
  }
  return success();
}

//===----------------------------------------------------------------------===//
// ReduceOp
//===----------------------------------------------------------------------===//

LogicalResult ReduceOp::verify() {
  Type tp = getX().getType();
  return verifyNumBlockArgs(*this, getRegion(), "reduce", {tp, tp}, tp);
}

//===----------------------------------------------------------------------===//
// SelectOp
//===----------------------------------------------------------------------===//

LogicalResult SelectOp::verify() {
  Builder b(getContext());
  return verifyNumBlockArgs(*this, getRegion(), "select", getX().getType(),
                            b.getI1Type());
}

//===----------------------------------------------------------------------===//
// ForeachOp
//===----------------------------------------------------------------------===//

void ForeachOp::build(
    OpBuilder &odsBuilder, OperationState &odsState, Value tensor,
    ValueRange initArgs, AffineMapAttr order,
    function_ref<void(OpBuilder &, Location, ValueRange, Value, ValueRange)>
        bodyBuilder) {
  build(odsBuilder, odsState, initArgs.getTypes(), tensor, initArgs, order);
  if (!bodyBuilder)
    return;

  // The body's layout follows from the tensor's shape; without one, the
  // region stays empty and the verifier reports the operand.
  auto rtp = llvm::dyn_cast<RankedTensorType>(tensor.getType());
  if (!rtp)
    return;
  int64_t rank = rtp.getRank();
  SmallVector<Type> blockArgTypes(rank, odsBuilder.getIndexType());
  blockArgTypes.push_back(rtp.getElementType());
  llvm::append_range(blockArgTypes, initArgs.getTypes());
  SmallVector<Location> blockArgLocs(blockArgTypes.size(), tensor.getLoc());

  OpBuilder::InsertionGuard guard(odsBuilder);
  Block *body = odsBuilder.createBlock(odsState.regions.front().get(), {},
                                       blockArgTypes, blockArgLocs);
  ValueRange args = body->getArguments();
  bodyBuilder(odsBuilder, odsState.location, args.take_front(rank), args[rank],
              args.drop_front(rank + 1));
}

void ForeachOp::build(
    OpBuilder &odsBuilder, OperationState &odsState, Value tensor,
    AffineMapAttr order,
    function_ref<void(OpBuilder &, Location, ValueRange, Value, ValueRange)>
        bodyBuilder) {
  build(odsBuilder, odsState, tensor, ValueRange(), order, bodyBuilder);
}

void ForeachOp::build(
    OpBuilder &odsBuilder, OperationState &odsState, Value tensor,
    function_ref<void(OpBuilder &, Location, ValueRange, Value, ValueRange)>
        bodyBuilder) {
  build(odsBuilder, odsState, tensor, ValueRange(), AffineMapAttr(),
        bodyBuilder);
}

void ForeachOp::build(
    OpBuilder &odsBuilder, OperationState &odsState, Value tensor,
    ValueRange initArgs,
    function_ref<void(OpBuilder &, Location, ValueRange, Value, ValueRange)>
        bodyBuilder) {
  build(odsBuilder, odsState, tensor, initArgs, AffineMapAttr(), bodyBuilder);
}

LogicalResult ForeachOp::verify() {
  KavraType t(getTensor().getType());
  const uint64_t dimRank = t.getDimRank();
  const uint64_t lvlRank = t.getLvlRank();
  const size_t numInits = getInitArgs().size();
  Block &body = getRegion().front();

  if (std::optional<AffineMap> order = getOrder())
    if (order->getNumDims() != lvlRank)
      return emitError("Level traverse order does not match tensor's level "
                       "rank");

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
  Type valTp = body.getArgument(dimRank).getType();
  if (elemTp != valTp)
    return emitError(llvm::formatv("Unmatched element type between input "
                                   "tensor and block argument, expected:{0}, "
                                   "got: {1}",
                                   elemTp, valTp)
                         .str());

  return success();
}
