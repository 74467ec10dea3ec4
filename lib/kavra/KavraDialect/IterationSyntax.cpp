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

#include "mlir/IR/Builders.h"
#include "mlir/IR/OpImplementation.h"

#include <limits>

using namespace mlir;
using namespace mlir::kavra;

/// Reads a defined list under `delimiter` into `set` and `arguments`.
static ParseResult
parseOptionalDefinedList(OpAsmParser &parser, I64BitSet &set,
                         SmallVectorImpl<OpAsmParser::Argument> &arguments,
                         unsigned maxCount, AsmParser::Delimiter delimiter) {
  unsigned count = 0;
  bool tooWide = false;
  ParseResult parsed = parser.parseCommaSeparatedList(delimiter, [&]() {
    // Only entries read in full count.
    unsigned pos = count;
    if (succeeded(parser.parseOptionalKeyword("_"))) {
      ++count;
      return success();
    }
    OpAsmParser::Argument arg;
    if (parser.parseArgument(arg))
      return failure();
    ++count;
    // A set names positions 0 to 63 only; a name further on would be lost.
    if (pos >= I64BitSet::kCapacity) {
      tooWide = true;
      return failure();
    }
    arguments.push_back(arg);
    set.set(pos);
    return success();
  });

  if (count > maxCount)
    return parser.emitError(parser.getNameLoc(),
                            "parsed more value than expected.");
  if (tooWide)
    return parser.emitError(parser.getNameLoc(),
                            "only the first 64 entries of a list can be named");
  if (failed(parsed))
    return parser.emitError(
        parser.getNameLoc(),
        "expecting SSA value or \"_\" for level coordinates");
  return success();
}

/// Reads the optional coordinate list `at(...)`, types its arguments as
/// index, and records the used levels in `crdUsedLvls`.
static ParseResult
parseUsedCoordList(OpAsmParser &parser, OperationState &state,
                   SmallVectorImpl<OpAsmParser::Argument> &coords) {
  I64BitSet crdUsedLvls;
  if (succeeded(parser.parseOptionalKeyword("at")) &&
      parseOptionalDefinedList(parser, crdUsedLvls, coords,
                               std::numeric_limits<unsigned>::max(),
                               AsmParser::Delimiter::Paren))
    return failure();

  Builder &builder = parser.getBuilder();
  for (OpAsmParser::Argument &coord : coords)
    coord.type = builder.getIndexType();
  state.addAttribute(
      "crdUsedLvls",
      builder.getIntegerAttr(builder.getI64Type(), crdUsedLvls.getBits()));
  return success();
}

/// Writes positions 0 to `size` - 1, or to 63 for a larger `size`: the next
/// of `args` for a member of `set`, "_" for any other position. Writes
/// nothing for the empty set.
static void printOptionalDefinedList(OpAsmPrinter &printer, unsigned size,
                                     Block::BlockArgListType args,
                                     I64BitSet set) {
  if (set.empty())
    return;
  // No position past 63 can be a member, and a shorter list reads back to
  // the same set: a space of billions of levels must not print billions of
  // "_".
  unsigned numEntries = std::min(size, I64BitSet::kCapacity);
  auto nextArg = args.begin();
  for (unsigned pos = 0; pos < numEntries; ++pos) {
    if (pos != 0)
      printer << ", ";
    // A block with fewer arguments than members (unverified) prints "_" for
    // the members it lacks.
    if (set.isSet(pos) && nextArg != args.end())
      printer << *nextArg++;
    else
      printer << "_";
  }
}

/// Writes `prefix(%arg = %init, ...)`, or nothing without initializers.
static void printInitializationList(OpAsmPrinter &printer,
                                    Block::BlockArgListType blockArgs,
                                    ValueRange initializers,
                                    StringRef prefix = "") {
  if (initializers.empty())
    return;
  printer << prefix << '(';
  llvm::interleaveComma(
      llvm::zip(blockArgs, initializers), printer, [&](auto pair) {
        printer << std::get<0>(pair) << " = " << std::get<1>(pair);
      });
  printer << ')';
}

/// Reads the optional `iter_args(...)` assignment list.
static ParseResult
parseOptionalIterArgs(OpAsmParser &parser, bool &hasIterArgs,
                      SmallVectorImpl<OpAsmParser::Argument> &iterArgs,
                      SmallVectorImpl<OpAsmParser::UnresolvedOperand> &inits) {
  hasIterArgs = succeeded(parser.parseOptionalKeyword("iter_args"));
  if (hasIterArgs && parser.parseAssignmentList(iterArgs, inits))
    return failure();
  return success();
}

/// Types the carried values with the result types and resolves their
/// initial values into the operands.
static ParseResult
resolveIterArgs(OpAsmParser &parser, OperationState &state,
                MutableArrayRef<OpAsmParser::Argument> iterArgs,
                ArrayRef<OpAsmParser::UnresolvedOperand> inits,
                ArrayRef<Type> resultTypes) {
  if (iterArgs.size() != inits.size() || inits.size() != resultTypes.size())
    return parser.emitError(
        parser.getNameLoc(),
        "mismatch in number of iteration arguments and return values");
  for (auto [arg, init, type] : llvm::zip_equal(iterArgs, inits, resultTypes)) {
    arg.type = type;
    if (parser.resolveOperand(init, type, state.operands))
      return failure();
  }
  return success();
}

namespace {
/// What both loops read after their iteration spaces: the used coordinates,
/// the optional initialization list and, with it, the result types.
struct LoopHeader {
  bool hasIterArgs = false;
  /// The carried values' arguments, then the coordinates' arguments.
  SmallVector<OpAsmParser::Argument> blockArgs;
  unsigned numIterArgs = 0;
  SmallVector<OpAsmParser::UnresolvedOperand> inits;
  SmallVector<Type> resultTypes;

  ParseResult parseCoordsAndIterArgs(OpAsmParser &parser,
                                     OperationState &state) {
    SmallVector<OpAsmParser::Argument> coords;
    if (parseUsedCoordList(parser, state, coords) ||
        parseOptionalIterArgs(parser, hasIterArgs, blockArgs, inits))
      return failure();
    numIterArgs = blockArgs.size();
    blockArgs.append(coords);
    return success();
  }

  /// Reads the result types, which only an initialization list allows, and
  /// resolves the space operands and the initial values.
  ParseResult
  parseResultsAndResolve(OpAsmParser &parser, OperationState &state,
                         ArrayRef<OpAsmParser::UnresolvedOperand> spaces,
                         ArrayRef<Type> spaceTypes, SMLoc spacesLoc) {
    if (hasIterArgs && parser.parseArrowTypeList(resultTypes))
      return failure();
    state.addTypes(resultTypes);

    if (parser.resolveOperands(spaces, spaceTypes, spacesLoc, state.operands))
      return failure();
    if (!hasIterArgs)
      return success();
    return resolveIterArgs(parser, state,
                           MutableArrayRef(blockArgs).take_front(numIterArgs),
                           inits, resultTypes);
  }
};
} // namespace

/// Refuses a type list that does not name one type per space operand.
static ParseResult checkSpaceTypeCount(OpAsmParser &parser, size_t numSpaces,
                                       size_t numTypes) {
  if (numTypes == numSpaces)
    return success();
  return parser.emitError(parser.getNameLoc(),
                          "mismatch in number of iteration space operands "
                          "and iteration space types");
}

/// Gives `iterator` the iterator type of the iteration space type `type`.
static ParseResult setIteratorType(OpAsmParser &parser,
                                   OpAsmParser::Argument &iterator, Type type) {
  auto spaceType = llvm::dyn_cast<IterSpaceType>(type);
  if (!spaceType)
    return parser.emitError(
        parser.getNameLoc(),
        "expected kavra.iter_space type for iteration space operands");
  iterator.type = spaceType.getIteratorType();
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

/// Prints the body `region` without its entry-block arguments, which the
/// loop header names. The terminator is left out only when it is the one
/// that the parser adds back, a kavra.yield without operands or attributes.
static void printLoopBody(OpAsmPrinter &printer, Region &region) {
  Operation *terminator = &region.front().back();
  bool implicit = llvm::isa<YieldOp>(terminator) &&
                  terminator->getNumOperands() == 0 &&
                  terminator->getAttrDictionary().empty();
  printer.printRegion(region, /*printEntryBlockArgs=*/false,
                      /*printBlockTerminators=*/!implicit);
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
