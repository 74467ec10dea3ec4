//===- CoIterateOp.cpp - kavra.coiterate ----------------------------------===//
//
// The loop over several sparse iteration spaces walked together, one region
// per case: the builder that prepares its cases, the sub-case query and its
// checks.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "KavraDialect/LoopBodyLayout.h"

#include "llvm/ADT/SmallSet.h"

using namespace mlir;
using namespace mlir::kavra;

void CoIterateOp::build(OpBuilder &builder, OperationState &state,
                        ValueRange iterSpaces, ValueRange initArgs,
                        unsigned numCases) {
  // The coordinates are those of the first space; without any space there
  // is no level to ask for.
  unsigned spaceDim = 0;
  if (!iterSpaces.empty())
    spaceDim =
        llvm::cast<IterSpaceType>(iterSpaces.front().getType()).getSpaceDim();
  // The caller gives each case its set once the regions exist.
  SmallVector<Attribute> cases(numCases,
                               builder.getIntegerAttr(builder.getI64Type(), 0));
  build(builder, state, initArgs.getTypes(), iterSpaces, initArgs,
        I64BitSet::getFirstN(spaceDim), builder.getArrayAttr(cases), numCases);
}

/// The set of case `caseIdx`, read as an unsigned 64-bit word.
static I64BitSet getCaseSet(ArrayAttr cases, unsigned caseIdx) {
  return I64BitSet(
      llvm::cast<IntegerAttr>(cases[caseIdx]).getValue().getZExtValue());
}

I64BitSet CoIterateOp::getRegionDefinedSpace(unsigned caseIdx) {
  // A region without a case (only an unverified operation has one) covers
  // no space.
  if (caseIdx >= getCases().size())
    return I64BitSet();
  return getCaseSet(getCases(), caseIdx);
}

std::optional<kavra::detail::LoopBodyLayout>
kavra::detail::getCaseLayout(CoIterateOp op, unsigned caseIdx) {
  // Read through the operation: an unverified one may lack the properties or
  // hold a case of another kind.
  ArrayAttr cases = op.getCasesAttr();
  if (!cases || caseIdx >= cases.size() || !op.getCrdUsedLvlsAttr())
    return std::nullopt;
  auto caseAttr = llvm::dyn_cast<IntegerAttr>(cases[caseIdx]);
  if (!caseAttr || !caseAttr.getType().isInteger(64))
    return std::nullopt;

  LoopBodyLayout layout;
  layout.carriedTypes = TypeRange(op.getInitArgs());
  layout.numCrds = op.getCrdUsedLvls().count();
  OperandRange spaces = op.getIterSpaces();
  for (unsigned pos : op.getRegionDefinedSpace(caseIdx).members()) {
    if (pos >= spaces.size())
      return std::nullopt;
    auto spaceType = llvm::dyn_cast<IterSpaceType>(spaces[pos].getType());
    if (!spaceType)
      return std::nullopt;
    layout.iterators.push_back({pos, spaceType.getIteratorType()});
  }
  return layout;
}

ValueRange CoIterateOp::getYieldedValues(unsigned regionIdx) {
  return getCaseRegions()[regionIdx].front().getTerminator()->getOperands();
}

SmallVector<Region *> CoIterateOp::getSubCasesOf(unsigned caseIdx) {
  I64BitSet caseSet = getRegionDefinedSpace(caseIdx);
  SmallVector<Region *> subCases;
  for (auto [idx, region] : llvm::enumerate(getCaseRegions()))
    if (getRegionDefinedSpace(idx).isSubSetOf(caseSet))
      subCases.push_back(&region);
  return subCases;
}

LogicalResult CoIterateOp::verify() {
  if (getInitArgs().size() != getNumResults())
    return emitOpError(
        "mismatch in number of loop-carried values and defined values");
  // Coordinates are counted on the levels of the first space. A coiteration
  // over no space at all has no levels, so it may ask for no coordinate.
  unsigned spaceDim = 0;
  if (!getIterSpaces().empty())
    spaceDim = llvm::cast<IterSpaceType>(getIterSpaces().front().getType())
                   .getSpaceDim();
  if (getCrdUsedLvls().max() > spaceDim)
    return emitOpError("required out-of-bound coordinates");

  // The text of the loop has no form for a loop over no space, nor for a
  // case of a space that is not there.
  unsigned numSpaces = getIterSpaces().size();
  if (numSpaces == 0)
    return emitOpError("expected at least one iteration space");
  for (unsigned i = 0, e = getCases().size(); i < e; ++i) {
    I64BitSet caseSet = getCaseSet(getCases(), i);
    if (caseSet.max() > numSpaces)
      return emitOpError("case ")
             << i << " names iteration space #" << caseSet.max() - 1
             << ", beyond the " << numSpaces << " iteration space operands";
  }
  return success();
}

LogicalResult CoIterateOp::verifyRegions() {
  ValueRange inits = getInitArgs();
  for (auto [r, region] : llvm::enumerate(getCaseRegions())) {
    Block &block = region.front();
    Block::BlockArgListType iterArgs =
        block.getArguments().take_front(inits.size());
    ValueRange yielded = block.getTerminator()->getOperands();
    if (iterArgs.size() != inits.size() || yielded.size() != inits.size() ||
        getNumResults() != inits.size())
      return emitOpError("number mismatch between iter args and results on ")
             << r << "th region";

    for (auto [i, init, iterArg, yield, result] :
         llvm::enumerate(inits, iterArgs, yielded, getResults())) {
      Type type = result.getType();
      if (init.getType() != type)
        return emitOpError("types mismatch between ")
               << i << "th iter operand and defined value on " << r
               << "th region";
      if (iterArg.getType() != type)
        return emitOpError("types mismatch between ")
               << i << "th iter region arg and defined value on " << r
               << "th region";
      if (yield.getType() != type)
        return emitOpError("types mismatch between ")
               << i << "th yield value and defined value on " << r
               << "th region";
    }
  }

  // Every region has its own case. A repeated set is a duplicate, also when
  // the distinct sets happen to match the regions in number.
  llvm::SmallSet<uint64_t, 8> distinct;
  for (unsigned i = 0, e = getCases().size(); i < e; ++i)
    distinct.insert(getCaseSet(getCases(), i).getBits());
  if (distinct.size() != getNumRegions() ||
      distinct.size() != getCases().size())
    return emitOpError("contains duplicated cases.");

  // The checks above cover the carried values of each region, not yet its
  // coordinates and iterators.
  for (auto [r, region] : llvm::enumerate(getCaseRegions())) {
    std::optional<kavra::detail::LoopBodyLayout> layout =
        kavra::detail::getCaseLayout(*this, r);
    assert(layout && "verify() and the checks above leave every region a "
                     "case of valid spaces");
    if (failed(layout->check(region, r, [&] { return emitOpError(); })))
      return failure();
  }
  return success();
}
