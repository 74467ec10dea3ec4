//===- IterateOp.cpp - kavra.iterate --------------------------------------===//
//
// The loop over one sparse iteration space: its builders, the accessors of
// the body layout (carried values, used coordinates, iterator), its checks,
// and its part in the framework's loop and region-branch analyses.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "KavraDialect/LoopBodyLayout.h"

using namespace mlir;
using namespace mlir::kavra;

void IterateOp::build(OpBuilder &builder, OperationState &state,
                      Value iterSpace, ValueRange initArgs) {
  unsigned spaceDim =
      llvm::cast<IterSpaceType>(iterSpace.getType()).getSpaceDim();
  build(builder, state, iterSpace, initArgs, I64BitSet::getFirstN(spaceDim));
}

void IterateOp::build(OpBuilder &builder, OperationState &state,
                      Value iterSpace, ValueRange initArgs,
                      I64BitSet crdUsedLvls) {
  OpBuilder::InsertionGuard guard(builder);

  state.addOperands(iterSpace);
  state.addOperands(initArgs);
  state.getOrAddProperties<Properties>().crdUsedLvls =
      builder.getIntegerAttr(builder.getI64Type(), crdUsedLvls.getBits());
  Region *body = state.addRegion();
  state.addTypes(initArgs.getTypes());

  // The body layout: carried values, one index per used level, iterator.
  Block *block = builder.createBlock(body);
  for (Value init : initArgs)
    block->addArgument(init.getType(), init.getLoc());
  IndexType indexType = builder.getIndexType();
  for (unsigned i = 0, e = crdUsedLvls.count(); i < e; ++i)
    block->addArgument(indexType, state.location);
  block->addArgument(
      llvm::cast<IterSpaceType>(iterSpace.getType()).getIteratorType(),
      state.location);
}

//===----------------------------------------------------------------------===//
// Body layout
//===----------------------------------------------------------------------===//

Block::BlockArgListType IterateOp::getRegionIterArgs() {
  Block::BlockArgListType args = getRegion().getArguments();
  unsigned numCrds = getCrdUsedLvls().count();
  // A malformed block (from the generic form) has fewer arguments than the
  // layout needs; it then has no coordinates or iterator to leave out.
  if (args.size() < numCrds + 1)
    return args;
  return args.drop_back(numCrds + 1);
}

Block::BlockArgListType IterateOp::getCrds() {
  Block::BlockArgListType args = getRegion().getArguments();
  unsigned numCrds = getCrdUsedLvls().count();
  if (args.size() < numCrds + 1)
    return args.take_back(std::min<size_t>(args.size(), numCrds));
  return args.drop_back().take_back(numCrds);
}

std::optional<kavra::detail::LoopBodyLayout>
kavra::detail::getBodyLayout(IterateOp op) {
  // Read through the operation: an unverified one may lack the space operand
  // or the set, or have another type in place of the space.
  if (op->getNumOperands() == 0 || !op.getCrdUsedLvlsAttr())
    return std::nullopt;
  auto spaceType = llvm::dyn_cast<IterSpaceType>(op->getOperand(0).getType());
  if (!spaceType)
    return std::nullopt;
  LoopBodyLayout layout;
  layout.carriedTypes = TypeRange(op.getInitArgs());
  layout.numCrds = op.getCrdUsedLvls().count();
  layout.iterators.push_back({0, spaceType.getIteratorType()});
  return layout;
}

std::optional<Value> IterateOp::getLvlCrd(uint64_t lvl) {
  I64BitSet used = getCrdUsedLvls();
  if (lvl >= I64BitSet::kCapacity || !used.isSet(lvl))
    return std::nullopt;
  Block::BlockArgListType crds = getCrds();
  unsigned pos = used.countBelow(lvl);
  if (pos >= crds.size())
    return std::nullopt;
  return crds[pos];
}

//===----------------------------------------------------------------------===//
// Verification
//===----------------------------------------------------------------------===//

LogicalResult IterateOp::verify() {
  if (getInitArgs().size() != getNumResults())
    return emitOpError(
        "mismatch in number of loop-carried values and defined values");
  if (getCrdUsedLvls().max() > getSpaceDim())
    return emitOpError("required out-of-bound coordinates");
  return success();
}

LogicalResult IterateOp::verifyRegions() {
  Block::BlockArgListType args = getRegion().getArguments();
  // Only the generic form can give an entry block without arguments.
  if (args.empty() ||
      args.back().getType() != getIterSpace().getType().getIteratorType())
    return emitOpError("mismatch in iterator and iteration space type");

  unsigned numCrds = getCrdUsedLvls().count();
  if (args.size() < numCrds + 1 || getNumResults() != args.size() - 1 - numCrds)
    return emitOpError(
        "mismatch in number of basic block args and defined values");

  Block::BlockArgListType iterArgs = getRegionIterArgs();
  ValueRange yielded = getRegion().front().getTerminator()->getOperands();
  ValueRange inits = getInitArgs();
  if (inits.size() != iterArgs.size() || inits.size() != yielded.size() ||
      inits.size() != getNumResults())
    return emitOpError("number mismatch between iter args and results.");

  for (auto [i, init, iterArg, yield, result] :
       llvm::enumerate(inits, iterArgs, yielded, getResults())) {
    Type type = result.getType();
    if (init.getType() != type)
      return emitOpError("types mismatch between ")
             << i << "th iter operand and defined value";
    if (iterArg.getType() != type)
      return emitOpError("types mismatch between ")
             << i << "th iter region arg and defined value";
    if (yield.getType() != type)
      return emitOpError("types mismatch between ")
             << i << "th yield value and defined value";
  }

  // The checks above cover the count, the carried values and the iterator;
  // what is left are the coordinates.
  std::optional<kavra::detail::LoopBodyLayout> layout =
      kavra::detail::getBodyLayout(*this);
  assert(layout && "the invariant check requires the space and the set");
  return layout->check(getRegion(), 0, [&] { return emitOpError(); });
}

//===----------------------------------------------------------------------===//
// Loop-like and region-branch interfaces
//===----------------------------------------------------------------------===//

SmallVector<Region *> IterateOp::getLoopRegions() { return {&getRegion()}; }

MutableArrayRef<OpOperand> IterateOp::getInitsMutable() {
  return getOperation()->getOpOperands().drop_front();
}

std::optional<MutableArrayRef<OpOperand>> IterateOp::getYieldedValuesMutable() {
  // The implicit-terminator check makes the terminator a kavra.yield before
  // any analysis runs; an unverified body offers nothing.
  if (getRegion().empty() || getRegion().front().empty())
    return std::nullopt;
  Block &body = getRegion().front();
  Operation *terminator = &body.back();
  if (!terminator->hasTrait<OpTrait::IsTerminator>())
    return std::nullopt;
  return terminator->getOpOperands();
}

std::optional<ResultRange> IterateOp::getLoopResults() { return getResults(); }

OperandRange IterateOp::getEntrySuccessorOperands(RegionSuccessor) {
  return getInitArgs();
}

void IterateOp::getSuccessorRegions(RegionBranchPoint,
                                    SmallVectorImpl<RegionSuccessor> &regions) {
  // From the entry and from the end of the body alike, control either runs
  // the body (again) or leaves the loop.
  regions.push_back(RegionSuccessor(&getRegion(), getRegionIterArgs()));
  regions.push_back(RegionSuccessor(getOperation(), getResults()));
}
