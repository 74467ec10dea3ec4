//===- IterationSyntax.cpp - text of kavra.iterate and kavra.coiterate ----===//
//
// The loops name the arguments of their bodies in a header (carried values
// after "iter_args", coordinates after "at", iterators before "in" or after
// "case"), so their regions are printed without entry-block argument lists.
// Coordinates and case spaces are written as defined lists: entry k is an
// SSA name when position k is present and "_" when it is not.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "KavraDialect/LoopBodyLayout.h"
#include "ir_detail/AssemblyFormat.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/OpImplementation.h"

using namespace mlir;
using namespace mlir::kavra;
using namespace mlir::kavra::ir_detail;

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
// kavra.iterate
//===----------------------------------------------------------------------===//

ParseResult IterateOp::parse(OpAsmParser &parser, OperationState &state) {
  SmallVector<OpAsmParser::Argument> iterators;
  SmallVector<OpAsmParser::UnresolvedOperand> spaces;
  // The generic form that the printer falls back to after the name (see
  // hasCustomForm) starts with the operand list, which this syntax never
  // does.
  if (succeeded(parser.parseOptionalLParen())) {
    if (parser.parseOperandList(spaces) || parser.parseRParen())
      return failure();
    return parser.parseGenericOperationAfterOpName(state, spaces);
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
  if (header.parseCoordsAndIterArgs(parser, state))
    return failure();

  SmallVector<Type> spaceTypes;
  if (parser.parseColonTypeList(spaceTypes))
    return failure();
  if (checkSpaceTypeCount(parser, spaces.size(), spaceTypes.size()))
    return failure();
  for (auto [iterator, type] : llvm::zip_equal(iterators, spaceTypes))
    if (setIteratorType(parser, iterator, type))
      return failure();

  if (header.parseResultsAndResolve(parser, state, spaces, spaceTypes,
                                    spacesLoc))
    return failure();

  if (iterators.size() != 1)
    return parser.emitError(parser.getNameLoc(),
                            "expected only one iterator/iteration space");
  header.blockArgs.append(iterators);

  Region *body = state.addRegion();
  if (parser.parseRegion(*body, header.blockArgs))
    return failure();
  IterateOp::ensureTerminator(*body, parser.getBuilder(), state.location);

  return parser.parseOptionalAttrDict(state.attributes);
}

/// Whether `op` reads back unchanged from its own syntax, which states the
/// body's arguments through the header alone. Printing does not require a
/// verified operation; any other one is written in the generic form.
static bool hasCustomForm(IterateOp op) {
  std::optional<kavra::detail::LoopBodyLayout> layout =
      kavra::detail::getBodyLayout(op);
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
  // too keeps them through a round trip.
  printer.printOptionalAttrDict((*this)->getAttrs(),
                                {getCrdUsedLvlsAttrName()});
}

//===----------------------------------------------------------------------===//
// kavra.coiterate
//===----------------------------------------------------------------------===//

ParseResult CoIterateOp::parse(OpAsmParser &parser, OperationState &state) {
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
        state, spaces, /*parsedSuccessors=*/std::nullopt,
        /*parsedRegions=*/std::nullopt, /*parsedAttributes=*/std::nullopt,
        properties);
  }

  LoopHeader header;
  if (header.parseCoordsAndIterArgs(parser, state))
    return failure();

  SmallVector<Type> spaceTypes;
  if (parser.parseColon() || parser.parseLParen() ||
      parser.parseTypeList(spaceTypes) || parser.parseRParen())
    return failure();
  if (checkSpaceTypeCount(parser, spaces.size(), spaceTypes.size()))
    return failure();

  if (header.parseResultsAndResolve(parser, state, spaces, spaceTypes,
                                    spacesLoc))
    return failure();

  Builder &builder = parser.getBuilder();
  state.addAttribute("operandSegmentSizes",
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
    Region *caseRegion = state.addRegion();
    if (parser.parseRegion(*caseRegion, caseArgs))
      return failure();
    CoIterateOp::ensureTerminator(*caseRegion, builder, state.location);
  }
  state.addAttribute("cases", builder.getArrayAttr(cases));

  return parser.parseOptionalAttrDict(state.attributes);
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
  auto firstSpace =
      llvm::dyn_cast<IterSpaceType>(op.getIterSpaces().front().getType());
  if (!firstSpace || op.getCrdUsedLvls().max() > firstSpace.getSpaceDim())
    return false;
  // The names of the carried values and coordinates come from the first
  // case: without one, only a loop that has neither can be written.
  if (op->getNumRegions() == 0)
    return op.getInitArgs().empty() && op.getCrdUsedLvls().empty();
  for (auto [r, region] : llvm::enumerate(op.getCaseRegions())) {
    std::optional<kavra::detail::LoopBodyLayout> layout =
        kavra::detail::getCaseLayout(op, r);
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
    unsigned spaceDim = 0;
    if (!getIterSpaces().empty())
      if (auto spaceType =
              llvm::dyn_cast<IterSpaceType>(getIterSpaces().front().getType()))
        spaceDim = spaceType.getSpaceDim();
    printer << " at(";
    printOptionalDefinedList(printer, spaceDim, crds, getCrdUsedLvls());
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
  printer.printOptionalAttrDict((*this)->getAttrs(),
                                {getCrdUsedLvlsAttrName(), getCasesAttrName(),
                                 getOperandSegmentSizesAttrName()});
}
