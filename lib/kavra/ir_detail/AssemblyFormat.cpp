//===- AssemblyFormat.cpp - Custom pieces of the operations' text ---------===//
//
// The readers and writers declared in AssemblyFormat.h, in its order.
//
//===----------------------------------------------------------------------===//

#include "ir_detail/AssemblyFormat.h"
#include "ir_detail/ParserUtils.h"

#include "kavra/KavraOps.h"

#include "mlir/IR/Builders.h"
#include "mlir/IR/Operation.h"

#include <limits>

using namespace mlir;
using namespace mlir::kavra;
using namespace mlir::kavra::ir_detail;

//===----------------------------------------------------------------------===//
// Type lists that may be empty
//===----------------------------------------------------------------------===//

ParseResult ir_detail::parseTypeList(OpAsmParser &parser,
                                     SmallVectorImpl<Type> &types) {
  Type type;
  OptionalParseResult first = parser.parseOptionalType(type);
  if (!first.has_value())
    return success();
  if (failed(*first))
    return failure();
  types.push_back(type);
  while (succeeded(parser.parseOptionalComma())) {
    if (parser.parseType(type))
      return failure();
    types.push_back(type);
  }
  return success();
}

void ir_detail::printTypeList(OpAsmPrinter &printer, Operation *,
                              TypeRange types) {
  llvm::interleaveComma(types, printer);
}

//===----------------------------------------------------------------------===//
// Level ranges
//===----------------------------------------------------------------------===//

/// Reads one level number. The framework's unsigned integer parsing takes a
/// negative number modulo 2^64 (-1 would be the largest level); a level
/// written with a minus sign is refused instead, and so are `true` and
/// `false`.
static ParseResult parseLevel(AsmParser &parser, uint64_t &lvl) {
  static constexpr StringLiteral notInteger = "expected integer value";
  SMLoc loc = parser.getCurrentLocation();
  APInt value;
  OptionalParseResult parsed =
      parseOptionalIntegerLiteral(parser, value, notInteger);
  if (!parsed.has_value())
    return parser.emitError(loc, notInteger);
  if (failed(*parsed))
    return failure();
  if (value.isNegative())
    return parser.emitError(loc, "expected a non-negative level");
  if (value.getActiveBits() > 64)
    return parser.emitError(loc, "integer value too large");
  lvl = value.getZExtValue();
  return success();
}

ParseResult ir_detail::parseLevelRange(AsmParser &parser, uint64_t &loLvl,
                                       uint64_t &hiLvl) {
  if (parseLevel(parser, loLvl))
    return failure();
  if (succeeded(parser.parseOptionalKeyword("to"))) {
    if (parseLevel(parser, hiLvl))
      return failure();
  } else {
    // Unsigned arithmetic: the successor of the largest level is 0, which
    // the check below refuses.
    hiLvl = loLvl + 1;
  }
  if (loLvl < hiLvl)
    return success();
  return parser.emitError(parser.getNameLoc(),
                          "expect larger level upper bound than lower bound");
}

void ir_detail::printLevelRange(AsmPrinter &printer, uint64_t loLvl,
                                uint64_t hiLvl) {
  printer << loLvl;
  if (hiLvl != loLvl + 1)
    printer << " to " << hiLvl;
}

ParseResult ir_detail::parseLevelRange(OpAsmParser &parser, IntegerAttr &loLvl,
                                       IntegerAttr &hiLvl) {
  uint64_t lo = 0, hi = 0;
  if (parseLevelRange(static_cast<AsmParser &>(parser), lo, hi))
    return failure();
  Builder builder(parser.getContext());
  loLvl = builder.getIndexAttr(lo);
  hiLvl = builder.getIndexAttr(hi);
  return success();
}

void ir_detail::printLevelRange(OpAsmPrinter &printer, Operation *,
                                IntegerAttr loLvl, IntegerAttr hiLvl) {
  // An operation printed without verification may lack its levels or hold
  // levels wider than 64 bits; print what there is, read as the accessors
  // read it, rather than dereference a null attribute.
  auto read = [](IntegerAttr level) {
    return level.getValue().zextOrTrunc(64).getZExtValue();
  };
  uint64_t lo = loLvl ? read(loLvl) : 0;
  uint64_t hi = hiLvl ? read(hiLvl) : lo + 1;
  printLevelRange(static_cast<AsmPrinter &>(printer), lo, hi);
}

//===----------------------------------------------------------------------===//
// Defined lists
//===----------------------------------------------------------------------===//

ParseResult ir_detail::parseOptionalDefinedList(
    OpAsmParser &parser, I64BitSet &set,
    SmallVectorImpl<OpAsmParser::Argument> &arguments, unsigned maxCount,
    AsmParser::Delimiter delimiter) {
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

void ir_detail::printOptionalDefinedList(OpAsmPrinter &printer, unsigned size,
                                         Block::BlockArgListType args,
                                         I64BitSet set) {
  if (set.empty())
    return;
  // No position past 63 can be a member, and a shorter list reads back to
  // the same set: a space of billions of levels must not print billions of
  // "_".
  unsigned numEntries = std::min(size, I64BitSet::kCapacity);
  auto *nextArg = args.begin();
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

//===----------------------------------------------------------------------===//
// Loop headers
//===----------------------------------------------------------------------===//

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

ParseResult LoopHeader::parseCoordsAndIterArgs(OpAsmParser &parser,
                                               OperationState &state) {
  SmallVector<OpAsmParser::Argument> coords;
  if (parseUsedCoordList(parser, state, coords) ||
      parseOptionalIterArgs(parser, hasIterArgs, blockArgs, inits))
    return failure();
  numIterArgs = blockArgs.size();
  blockArgs.append(coords);
  return success();
}

ParseResult LoopHeader::parseResultsAndResolve(
    OpAsmParser &parser, OperationState &state,
    ArrayRef<OpAsmParser::UnresolvedOperand> spaces, ArrayRef<Type> spaceTypes,
    SMLoc spacesLoc) {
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

ParseResult ir_detail::checkSpaceTypeCount(OpAsmParser &parser,
                                           size_t numSpaces, size_t numTypes) {
  if (numTypes == numSpaces)
    return success();
  return parser.emitError(parser.getNameLoc(),
                          "mismatch in number of iteration space operands "
                          "and iteration space types");
}

ParseResult ir_detail::setIteratorType(OpAsmParser &parser,
                                       OpAsmParser::Argument &iterator,
                                       Type type) {
  auto spaceType = llvm::dyn_cast<IterSpaceType>(type);
  if (!spaceType)
    return parser.emitError(
        parser.getNameLoc(),
        "expected kavra.iter_space type for iteration space operands");
  iterator.type = spaceType.getIteratorType();
  return success();
}

void ir_detail::printInitializationList(OpAsmPrinter &printer,
                                        Block::BlockArgListType blockArgs,
                                        ValueRange initializers,
                                        StringRef prefix) {
  if (initializers.empty())
    return;
  printer << prefix << '(';
  llvm::interleaveComma(
      llvm::zip(blockArgs, initializers), printer, [&](auto pair) {
        printer << std::get<0>(pair) << " = " << std::get<1>(pair);
      });
  printer << ')';
}

void ir_detail::printLoopBody(OpAsmPrinter &printer, Region &region) {
  Operation *terminator = &region.front().back();
  bool implicit = llvm::isa<YieldOp>(terminator) &&
                  terminator->getNumOperands() == 0 &&
                  terminator->getAttrDictionary().empty();
  printer.printRegion(region, /*printEntryBlockArgs=*/false,
                      /*printBlockTerminators=*/!implicit);
}

//===----------------------------------------------------------------------===//
// Attribute dictionaries
//===----------------------------------------------------------------------===//

void ir_detail::printOptionalAttrDict(OpAsmPrinter &printer, Operation *op,
                                      ArrayRef<StringRef> elidedAttrs) {
  // Without properties every attribute is discardable, and the operation's
  // list is the one to print.
  std::optional<RegisteredOperationName> info = op->getRegisteredInfo();
  if (!op->getPropertiesStorage() || !info)
    return printer.printOptionalAttrDict(op->getAttrs(), elidedAttrs);
  const bool inherentLeft =
      llvm::any_of(info->getAttributeNames(), [&](StringAttr name) {
        if (llvm::is_contained(elidedAttrs, name.getValue()))
          return false;
        std::optional<Attribute> value = op->getInherentAttr(name.getValue());
        return value && *value;
      });
  if (inherentLeft)
    return printer.printOptionalAttrDict(op->getAttrs(), elidedAttrs);
  printer.printOptionalAttrDict(op->getDiscardableAttrDictionary().getValue(),
                                elidedAttrs);
}
