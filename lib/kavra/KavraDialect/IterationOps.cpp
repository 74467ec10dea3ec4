//===- IterationOps.cpp - Sparse iteration operations ---------------------===//
//
// The hand-written hooks of the operations of KavraIterationOps.td, in its
// order: the result type of an extracted iteration space and the checks
// that tie spaces, parent iterators and tensors together; the loop over one
// space and the loop over several spaces walked together, one region per
// case, with their builders, the body layout, their text, their checks, the
// canonicalization of kavra.iterate and its part in the framework's loop
// and region-branch analyses.
//
// The loops name the arguments of their bodies in a header, so their
// regions are printed without entry-block argument lists (the pieces of
// that syntax are in ir_detail/AssemblyFormat.h). A loop whose blocks do not
// have the layout that the header implies is printed in the generic form.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

#include "ir_detail/AssemblyFormat.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/IR/PatternMatch.h"
#include "llvm/ADT/BitVector.h"
#include "llvm/ADT/SmallSet.h"

#include <optional>
#include <utility>

using namespace mlir;
using namespace mlir::kavra;
using namespace mlir::kavra::ir_detail;

//===----------------------------------------------------------------------===//
// Shared by IterateOp and CoIterateOp
//===----------------------------------------------------------------------===//

namespace {
/// The arguments that the body of kavra.iterate and each case region of
/// kavra.coiterate receive: the carried values, one index coordinate per used
/// level, then the iterators. The verifiers check the blocks against it; the
/// printers write their own syntax only for blocks that match it, because
/// that syntax gives the argument types through the loop header alone.
struct LoopBodyLayout {
  /// The types of the carried values, those of the initial values.
  TypeRange carriedTypes;
  /// The number of coordinates; each has the index type.
  unsigned numCrds = 0;
  /// One iterator per walked space: the space's operand position among the
  /// spaces and the space's type, whose iterator the argument must be.
  SmallVector<std::pair<unsigned, IterSpaceType>, 2> iterators;

  /// Checks the entry-block arguments of the single block of `region`,
  /// numbered `regionIdx` in the messages. The first mismatch is reported
  /// through `emitError` when one is given; the printers ask without it.
  LogicalResult check(Region &region, unsigned regionIdx,
                      function_ref<InFlightDiagnostic()> emitError) const;
};
} // namespace

/// Whether `type` is the iterator type of `space`. The parameters are
/// compared: building the iterator type to compare with would take a uniquer
/// lookup for every check of every loop.
static bool isIteratorOf(Type type, IterSpaceType space) {
  auto iterator = llvm::dyn_cast<IteratorType>(type);
  return iterator && iterator.getEncoding() == space.getEncoding() &&
         iterator.getLoLvl() == space.getLoLvl() &&
         iterator.getHiLvl() == space.getHiLvl();
}

LogicalResult
LoopBodyLayout::check(Region &region, unsigned regionIdx,
                      function_ref<InFlightDiagnostic()> emitError) const {
  Block::BlockArgListType args = region.front().getArguments();
  size_t numCarried = carriedTypes.size();
  size_t expected = numCarried + numCrds + iterators.size();
  if (args.size() != expected) {
    if (emitError)
      emitError() << "region #" << regionIdx << " has " << args.size()
                  << " entry-block arguments, but its layout needs " << expected
                  << ": " << numCarried << " carried values, " << numCrds
                  << " coordinates and " << iterators.size() << " iterators";
    return failure();
  }

  // Fails, reporting when asked, that argument `pos`, which holds `role`,
  // is not of type `expected`. It runs only on a mismatch, so the expected
  // type is built only for the message.
  auto mismatch = [&](size_t pos, Type expected,
                      const Twine &role) -> LogicalResult {
    if (emitError)
      emitError() << "entry-block argument #" << pos << " of region #"
                  << regionIdx << " is " << role << " and must be of type "
                  << expected << ", but got " << args[pos].getType();
    return failure();
  };
  for (size_t i = 0; i < numCarried; ++i)
    if (args[i].getType() != carriedTypes[i])
      return mismatch(i, carriedTypes[i], "carried value #" + Twine(i));
  for (size_t i = 0; i < numCrds; ++i)
    if (!args[numCarried + i].getType().isIndex())
      return mismatch(numCarried + i, IndexType::get(region.getContext()),
                      "a coordinate");
  for (auto [i, iterator] : llvm::enumerate(iterators)) {
    size_t pos = numCarried + numCrds + i;
    IterSpaceType space = iterator.second;
    if (!isIteratorOf(args[pos].getType(), space))
      return mismatch(pos, space.getIteratorType(),
                      "the iterator over iteration space #" +
                          Twine(iterator.first));
  }
  return success();
}

/// The number of levels that the first of `spaces` covers; none when there
/// is no first space or it is not an iteration space (only an unverified
/// coiteration has such operands). The coordinates of kavra.coiterate are
/// counted on these levels.
static std::optional<unsigned> getFirstSpaceDim(ValueRange spaces) {
  if (spaces.empty())
    return std::nullopt;
  auto spaceType = llvm::dyn_cast<IterSpaceType>(spaces.front().getType());
  if (!spaceType)
    return std::nullopt;
  return spaceType.getSpaceDim();
}

/// Checks the counts that a loop's results and coordinate set must respect:
/// one result per initial value, and coordinates of the `spaceDim` levels
/// that the loop's (first) iteration space covers only.
static LogicalResult verifyLoopCounts(Operation *op, size_t numInits,
                                      I64BitSet crdUsedLvls,
                                      unsigned spaceDim) {
  if (numInits != op->getNumResults())
    return op->emitOpError(
        "mismatch in number of loop-carried values and defined values");
  if (crdUsedLvls.max() > spaceDim)
    return op->emitOpError("required out-of-bound coordinates");
  return success();
}

/// Checks the carried values of one loop body against the loop's results:
/// as many initial values, carried arguments and yielded values as results,
/// each of its result's type. `regionIdx`, given for a case of
/// kavra.coiterate, names the region at the end of each message.
static LogicalResult verifyCarriedValues(Operation *op, ValueRange inits,
                                         ValueRange iterArgs,
                                         ValueRange yielded,
                                         std::optional<unsigned> regionIdx) {
  auto inRegion = [&](InFlightDiagnostic &&diag) -> LogicalResult {
    if (regionIdx)
      diag << " on " << *regionIdx << "th region";
    return diag;
  };
  if (iterArgs.size() != inits.size() || yielded.size() != inits.size() ||
      op->getNumResults() != inits.size()) {
    if (!regionIdx)
      return op->emitOpError("number mismatch between iter args and results.");
    return inRegion(
        op->emitOpError("number mismatch between iter args and results"));
  }

  for (auto [i, init, iterArg, yield, result] :
       llvm::enumerate(inits, iterArgs, yielded, op->getResults())) {
    Type type = result.getType();
    if (init.getType() != type)
      return inRegion(op->emitOpError("types mismatch between ")
                      << i << "th iter operand and defined value");
    if (iterArg.getType() != type)
      return inRegion(op->emitOpError("types mismatch between ")
                      << i << "th iter region arg and defined value");
    if (yield.getType() != type)
      return inRegion(op->emitOpError("types mismatch between ")
                      << i << "th yield value and defined value");
  }
  return success();
}

/// Whether `attr` is a set as the parsers build it: a signless 64-bit
/// integer attribute.
static bool isParsedSet(Attribute attr) {
  auto set = llvm::dyn_cast_or_null<IntegerAttr>(attr);
  return set && set.getType().isSignlessInteger(64);
}

/// Whether `region` is one block that ends in a terminator: the parsers add a
/// kavra.yield to any other block, so its text would read back changed.
static bool hasTerminatedBlock(Region &region) {
  if (!region.hasOneBlock())
    return false;
  Block &block = region.front();
  return !block.empty() && block.back().hasTrait<OpTrait::IsTerminator>();
}

/// Whether the loop results are those that the text gives them: one per
/// initial value, of its type.
static bool hasResultsOfInits(Operation *op, ValueRange inits) {
  return llvm::equal(op->getResultTypes(), inits.getTypes());
}

//===----------------------------------------------------------------------===//
// ExtractIterSpaceOp
//===----------------------------------------------------------------------===//

LogicalResult ExtractIterSpaceOp::inferReturnTypes(
    MLIRContext *context, std::optional<Location>, ValueRange operands,
    DictionaryAttr, OpaqueProperties properties, RegionRange,
    SmallVectorImpl<Type> &inferredReturnTypes) {
  // The builders set both levels before they infer, and verification infers
  // only after the invariant check found them; a caller that breaks this
  // gets a failed inference rather than a null dereference.
  auto *props = properties.as<Properties *>();
  if (operands.empty() || !props || !props->loLvl || !props->hiLvl)
    return failure();
  auto tensorType = llvm::dyn_cast<RankedTensorType>(operands[0].getType());
  if (!tensorType)
    return failure();
  KavraType stt(tensorType);
  if (!stt.hasEncoding())
    return failure();
  // The levels as the accessors read them. A builder may store integers of
  // any width, which the invariant check refuses only later; they must not
  // be asked for more than 64 bits.
  Adaptor adaptor(operands, DictionaryAttr(), *props);
  inferredReturnTypes.push_back(IterSpaceType::get(
      context, stt.getEncoding(), adaptor.getLoLvl(), adaptor.getHiLvl()));
  return success();
}

LogicalResult ExtractIterSpaceOp::verify() {
  uint64_t loLvl = getLoLvl(), hiLvl = getHiLvl();
  if (loLvl >= hiLvl)
    return emitOpError("expected smaller level low than level high");

  Value parent = getParentIter();
  if (!parent && loLvl != 0)
    return emitOpError("an iteration space that starts at a level other than "
                       "0 must be extracted under a parent iterator");
  if (parent && loLvl == 0)
    return emitOpError("an iteration space that starts at level 0 is "
                       "extracted without a parent iterator");

  if (parent) {
    auto parentType = llvm::cast<IteratorType>(parent.getType());
    IterSpaceType spaceType = getResult().getType();
    if (parentType.getEncoding() != spaceType.getEncoding())
      return emitOpError("mismatch in parent iterator encoding and iteration "
                         "space encoding.");
    if (spaceType.getLoLvl() != parentType.getHiLvl())
      return emitOpError("parent iterator should be used to extract an "
                         "iteration space from a consecutive level.");
  }

  uint64_t lvlRank = KavraType(getTensor().getType()).getLvlRank();
  if (hiLvl > lvlRank)
    return emitOpError("level high ") << hiLvl << " exceeds the level rank "
                                      << lvlRank << " of the tensor";
  return success();
}

//===----------------------------------------------------------------------===//
// ExtractValOp
//===----------------------------------------------------------------------===//

LogicalResult ExtractValOp::verify() {
  KavraType stt(getTensor().getType());
  IteratorType itType = getIterator().getType();
  if (stt.getEncoding() != itType.getEncoding())
    return emitOpError("mismatch in tensor encoding and iterator encoding.");
  if (stt.getLvlRank() != itType.getHiLvl())
    return emitOpError("must use last-level iterator to extract values. ");
  return success();
}

//===----------------------------------------------------------------------===//
// IterateOp
//===----------------------------------------------------------------------===//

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

/// The layout of the body of `op`; none when it has no iteration space
/// operand or no coordinate set.
static std::optional<LoopBodyLayout> getBodyLayout(IterateOp op) {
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
  layout.iterators.push_back({0, spaceType});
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

ParseResult IterateOp::parse(OpAsmParser &parser, OperationState &result) {
  SmallVector<OpAsmParser::Argument> iterators;
  SmallVector<OpAsmParser::UnresolvedOperand> spaces;
  // The generic form that the printer falls back to after the name (see
  // hasCustomForm) starts with the operand list, which this syntax never
  // does.
  if (succeeded(parser.parseOptionalLParen())) {
    if (parser.parseOperandList(spaces) || parser.parseRParen())
      return failure();
    return parser.parseGenericOperationAfterOpName(result, spaces);
  }

  SMLoc spacesLoc;
  if (parser.parseArgumentList(iterators) || parser.parseKeyword("in"))
    return failure();
  spacesLoc = parser.getCurrentLocation();
  if (parser.parseOperandList(spaces))
    return failure();
  if (iterators.size() != spaces.size())
    return parser.emitError(
        parser.getNameLoc(),
        "mismatch in number of sparse iterators and sparse spaces");

  LoopHeader header;
  if (header.parseCoordsAndIterArgs(parser, result))
    return failure();

  SmallVector<Type> spaceTypes;
  if (parser.parseColonTypeList(spaceTypes))
    return failure();
  if (checkSpaceTypeCount(parser, spaces.size(), spaceTypes.size()))
    return failure();
  for (auto [iterator, type] : llvm::zip_equal(iterators, spaceTypes))
    if (setIteratorType(parser, iterator, type))
      return failure();

  if (header.parseResultsAndResolve(parser, result, spaces, spaceTypes,
                                    spacesLoc))
    return failure();

  if (iterators.size() != 1)
    return parser.emitError(parser.getNameLoc(),
                            "expected only one iterator/iteration space");
  header.blockArgs.append(iterators);

  Region *body = result.addRegion();
  if (parser.parseRegion(*body, header.blockArgs))
    return failure();
  IterateOp::ensureTerminator(*body, parser.getBuilder(), result.location);

  return parser.parseOptionalAttrDict(result.attributes);
}

/// Whether `op` reads back unchanged from its own syntax, which states the
/// body's arguments through the header alone. Printing does not require a
/// verified operation; any other one is written in the generic form.
static bool hasCustomForm(IterateOp op) {
  std::optional<LoopBodyLayout> layout = getBodyLayout(op);
  if (!layout || !isParsedSet(op.getCrdUsedLvlsAttr()) ||
      op->getNumRegions() != 1 || !hasTerminatedBlock(op.getRegion()) ||
      !hasResultsOfInits(op, op.getInitArgs()))
    return false;
  // The coordinate list covers the levels of the space only.
  if (op.getCrdUsedLvls().max() > op.getSpaceDim())
    return false;
  return succeeded(layout->check(op.getRegion(), 0, nullptr));
}

void IterateOp::print(OpAsmPrinter &printer) {
  if (!hasCustomForm(*this)) {
    printer.printGenericOp(getOperation(), /*printOpName=*/false);
    return;
  }
  printer << " " << getIterator() << " in " << getIterSpace();
  if (!getCrdUsedLvls().empty()) {
    printer << " at(";
    printOptionalDefinedList(printer, getSpaceDim(), getCrds(),
                             getCrdUsedLvls());
    printer << ")";
  }
  printInitializationList(printer, getRegionIterArgs(), getInitArgs(),
                          " iter_args");
  printer << " : " << getIterSpace().getType() << " ";
  if (!getInitArgs().empty())
    printer.printArrowTypeList(getInitArgs().getTypes());
  printer << " ";
  printLoopBody(printer, getRegion());
  // Discardable attributes are read after the region; writing them there
  // too keeps them through a round trip. The inherent ones are in the
  // header, so the discardable ones are printed straight from the op,
  // without building a dictionary of all.
  printer.printOptionalAttrDict(
      (*this)->getDiscardableAttrDictionary().getValue());
}

LogicalResult IterateOp::verify() {
  return verifyLoopCounts(*this, getInitArgs().size(), getCrdUsedLvls(),
                          getSpaceDim());
}

LogicalResult IterateOp::verifyRegions() {
  Block::BlockArgListType args = getRegion().getArguments();
  // Only the generic form can give an entry block without arguments.
  if (args.empty() ||
      !isIteratorOf(args.back().getType(), getIterSpace().getType()))
    return emitOpError("mismatch in iterator and iteration space type");

  unsigned numCrds = getCrdUsedLvls().count();
  if (args.size() < numCrds + 1 || getNumResults() != args.size() - 1 - numCrds)
    return emitOpError(
        "mismatch in number of basic block args and defined values");

  ValueRange yielded = getRegion().front().getTerminator()->getOperands();
  if (failed(verifyCarriedValues(*this, getInitArgs(), getRegionIterArgs(),
                                 yielded, /*regionIdx=*/std::nullopt)))
    return failure();

  // The checks above cover the count, the carried values and the iterator;
  // what is left are the coordinates.
  std::optional<LoopBodyLayout> layout = getBodyLayout(*this);
  assert(layout && "the invariant check requires the space and the set");
  return layout->check(getRegion(), 0, [&] { return emitOpError(); });
}

namespace {

/// The canonicalization of kavra.iterate: the coordinate arguments that the
/// body never uses are erased and their levels cleared from `crdUsedLvls`.
/// Carried values and the iterator keep their places, so the body layout
/// holds afterwards.
struct RemoveUnusedLvlCrds : public OpRewritePattern<IterateOp> {
  RemoveUnusedLvlCrds(MLIRContext *context)
      : OpRewritePattern<IterateOp>(context) {
    setDebugName("RemoveUnusedLvlCrds");
  }

  LogicalResult matchAndRewrite(IterateOp iterateOp,
                                PatternRewriter &rewriter) const override {
    Block *body = &iterateOp.getRegion().front();
    llvm::BitVector toErase(body->getNumArguments());
    I64BitSet newUsedLvls;
    // The set and the coordinate lookup name levels 0 to 63 only.
    unsigned numLvls = std::min(iterateOp.getSpaceDim(), I64BitSet::kCapacity);
    for (unsigned lvl = 0; lvl < numLvls; ++lvl) {
      std::optional<Value> crd = iterateOp.getLvlCrd(lvl);
      if (!crd)
        continue;
      if (crd->use_empty())
        toErase.set(llvm::cast<BlockArgument>(*crd).getArgNumber());
      else
        newUsedLvls.set(lvl);
    }
    if (toErase.none())
      return failure();

    rewriter.modifyOpInPlace(iterateOp, [&] {
      iterateOp.setCrdUsedLvls(newUsedLvls);
      body->eraseArguments(toErase);
    });
    return success();
  }
};

} // namespace

void IterateOp::getCanonicalizationPatterns(RewritePatternSet &results,
                                            MLIRContext *context) {
  results.add<RemoveUnusedLvlCrds>(context);
}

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

//===----------------------------------------------------------------------===//
// CoIterateOp
//===----------------------------------------------------------------------===//

void CoIterateOp::build(OpBuilder &builder, OperationState &state,
                        ValueRange iterSpaces, ValueRange initArgs,
                        unsigned numCases) {
  // The coordinates are those of the first space; without any space there
  // is no level to ask for.
  unsigned spaceDim = getFirstSpaceDim(iterSpaces).value_or(0);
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

/// The layout of case region `caseIdx` of `op`, whose operand segments must
/// be valid; none when the case or the coordinate set is missing or the case
/// names a position that is no iteration space operand.
static std::optional<LoopBodyLayout> getCaseLayout(CoIterateOp op,
                                                   unsigned caseIdx) {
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
    layout.iterators.push_back({pos, spaceType});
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

ParseResult CoIterateOp::parse(OpAsmParser &parser, OperationState &result) {
  SmallVector<OpAsmParser::UnresolvedOperand> spaces;
  SMLoc spacesLoc = parser.getCurrentLocation();
  if (parser.parseOperandList(spaces, AsmParser::Delimiter::Paren))
    return failure();
  // The generic form that the printer falls back to after the name (see
  // hasCustomForm) has the same operand list, but then always the
  // properties, which this syntax never has there.
  if (succeeded(parser.parseOptionalLess())) {
    Attribute properties;
    if (parser.parseAttribute(properties) || parser.parseGreater())
      return failure();
    return parser.parseGenericOperationAfterOpName(
        result, spaces, /*parsedSuccessors=*/std::nullopt,
        /*parsedRegions=*/std::nullopt, /*parsedAttributes=*/std::nullopt,
        properties);
  }

  LoopHeader header;
  if (header.parseCoordsAndIterArgs(parser, result))
    return failure();

  SmallVector<Type> spaceTypes;
  if (parser.parseColon() || parser.parseLParen() ||
      parser.parseTypeList(spaceTypes) || parser.parseRParen())
    return failure();
  if (checkSpaceTypeCount(parser, spaces.size(), spaceTypes.size()))
    return failure();

  if (header.parseResultsAndResolve(parser, result, spaces, spaceTypes,
                                    spacesLoc))
    return failure();

  Builder &builder = parser.getBuilder();
  result.addAttribute("operandSegmentSizes",
                      builder.getDenseI32ArrayAttr(
                          {static_cast<int32_t>(spaces.size()),
                           static_cast<int32_t>(header.resultTypes.size())}));

  SmallVector<Attribute> cases;
  while (succeeded(parser.parseOptionalKeyword("case"))) {
    I64BitSet caseSet;
    SmallVector<OpAsmParser::Argument> iterators;
    if (parseOptionalDefinedList(parser, caseSet, iterators, spaces.size(),
                                 AsmParser::Delimiter::None))
      return failure();
    cases.push_back(
        builder.getIntegerAttr(builder.getI64Type(), caseSet.getBits()));

    // One iterator per member of the case, over the space at its position.
    for (auto [iterator, pos] : llvm::zip_equal(iterators, caseSet.members()))
      if (setIteratorType(parser, iterator, spaceTypes[pos]))
        return failure();

    SmallVector<OpAsmParser::Argument> caseArgs(header.blockArgs);
    caseArgs.append(iterators);
    Region *caseRegion = result.addRegion();
    if (parser.parseRegion(*caseRegion, caseArgs))
      return failure();
    CoIterateOp::ensureTerminator(*caseRegion, builder, result.location);
  }
  result.addAttribute("cases", builder.getArrayAttr(cases));

  return parser.parseOptionalAttrDict(result.attributes);
}

/// Whether `op` reads back unchanged from its own syntax (see the iterate
/// overload).
static bool hasCustomForm(CoIterateOp op) {
  // The operand groups are read from the segment sizes, which must first be
  // known to cover the operands.
  ArrayRef<int32_t> sizes = op.getProperties().operandSegmentSizes;
  if (sizes[0] < 1 || sizes[1] < 0 ||
      int64_t(sizes[0]) + sizes[1] != op->getNumOperands())
    return false;
  ArrayAttr cases = op.getCasesAttr();
  if (!isParsedSet(op.getCrdUsedLvlsAttr()) || !cases ||
      cases.size() != op->getNumRegions() ||
      !llvm::all_of(cases, isParsedSet) ||
      !hasResultsOfInits(op, op.getInitArgs()))
    return false;
  std::optional<unsigned> spaceDim = getFirstSpaceDim(op.getIterSpaces());
  if (!spaceDim || op.getCrdUsedLvls().max() > *spaceDim)
    return false;
  // The names of the carried values and coordinates come from the first
  // case: without one, only a loop that has neither can be written.
  if (op->getNumRegions() == 0)
    return op.getInitArgs().empty() && op.getCrdUsedLvls().empty();
  for (auto [r, region] : llvm::enumerate(op.getCaseRegions())) {
    std::optional<LoopBodyLayout> layout = getCaseLayout(op, r);
    if (!layout || !hasTerminatedBlock(region) ||
        failed(layout->check(region, r, nullptr)))
      return false;
  }
  return true;
}

void CoIterateOp::print(OpAsmPrinter &printer) {
  if (!hasCustomForm(*this)) {
    printer.printGenericOp(getOperation(), /*printOpName=*/false);
    return;
  }
  printer << " (";
  printer.printOperands(getIterSpaces());
  printer << ")";

  // The names of the carried values and coordinates, which every case
  // shares, are taken from the first case.
  Block::BlockArgListType firstArgs;
  if (!getCaseRegions().empty())
    firstArgs = getCaseRegions().front().getArguments();
  unsigned numInits = getInitArgs().size();
  Block::BlockArgListType iterArgs = firstArgs.take_front(numInits);
  Block::BlockArgListType crds =
      firstArgs.drop_front(std::min<size_t>(numInits, firstArgs.size()));

  if (!getCrdUsedLvls().empty()) {
    printer << " at(";
    printOptionalDefinedList(printer,
                             getFirstSpaceDim(getIterSpaces()).value_or(0),
                             crds, getCrdUsedLvls());
    printer << ")";
  }
  printInitializationList(printer, iterArgs, getInitArgs(), " iter_args");

  printer << " : (";
  llvm::interleaveComma(getIterSpaces().getTypes(), printer);
  printer << ")";
  if (!getInitArgs().empty())
    printer.printArrowTypeList(getInitArgs().getTypes());

  for (auto [idx, caseRegion] : llvm::enumerate(getCaseRegions())) {
    printer.printNewline();
    printer << "case ";
    I64BitSet caseSet = getRegionDefinedSpace(idx);
    Block::BlockArgListType args = caseRegion.getArguments();
    // A case of no space would print no entry, which the case grammar
    // does not read back; it is written as "_" for every space instead.
    if (caseSet.empty()) {
      llvm::interleaveComma(getIterSpaces(), printer,
                            [&](Value) { printer << "_"; });
    } else {
      printOptionalDefinedList(
          printer, getIterSpaces().size(),
          args.take_back(std::min<size_t>(caseSet.count(), args.size())),
          caseSet);
    }
    printer << " ";
    printLoopBody(printer, caseRegion);
  }
  // The inherent attributes are written in the header; the discardable ones
  // are read straight from the op, without building a dictionary of all.
  printer.printOptionalAttrDict(
      (*this)->getDiscardableAttrDictionary().getValue());
}

LogicalResult CoIterateOp::verify() {
  // Coordinates are counted on the levels of the first space. A coiteration
  // over no space at all has no levels, so it may ask for no coordinate.
  if (failed(verifyLoopCounts(*this, getInitArgs().size(), getCrdUsedLvls(),
                              getFirstSpaceDim(getIterSpaces()).value_or(0))))
    return failure();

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
    if (failed(verifyCarriedValues(*this, inits, iterArgs, yielded, r)))
      return failure();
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
    std::optional<LoopBodyLayout> layout = getCaseLayout(*this, r);
    assert(layout && "verify() and the checks above leave every region a "
                     "case of valid spaces");
    if (failed(layout->check(region, r, [&] { return emitOpError(); })))
      return failure();
  }
  return success();
}
