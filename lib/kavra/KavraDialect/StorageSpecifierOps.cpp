//===- StorageSpecifierOps.cpp - Storage specifier operations -------------===//
//
// The hooks of kavra.storage_specifier.get and kavra.storage_specifier.set:
// the check of the entry they address and the fold of a read through the
// chain of updates behind it. Their result types are inferred by generated
// code (an index; the type of the updated specifier).
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"

#include "llvm/ADT/SmallPtrSet.h"

using namespace mlir;
using namespace mlir::kavra;

/// Checks that `kind` and `lvl` address an entry of the specifier type of
/// `specifier`. The slice kinds are refused on a non-slice encoding before
/// the level is looked at, so that message wins over a missing level.
static LogicalResult verifyKavrafierGetterSetter(
    StorageSpecifierKind kind, std::optional<uint64_t> lvl,
    TypedValue<StorageSpecifierType> specifier, Operation *op) {
  if (kind == StorageSpecifierKind::ValMemSz) {
    if (lvl)
      return op->emitError(
          "redundant level argument for querying value memory size");
    return success();
  }

  KavraEncodingAttr enc = specifier.getType().getEncoding();
  if ((kind == StorageSpecifierKind::DimOffset ||
       kind == StorageSpecifierKind::DimStride) &&
      !enc.isSlice())
    return op->emitError("requested slice data on non-slice tensor");

  if (!lvl)
    return op->emitError("missing level argument");

  if (*lvl >= static_cast<uint64_t>(enc.getLvlRank()))
    return op->emitError("requested level is out of bounds");

  // Only the format counts: a struct-of-arrays singleton level is still a
  // singleton level and has no positions.
  if (kind == StorageSpecifierKind::PosMemSz &&
      enc.getLvlType(*lvl).getFormat() == LevelFormat::Singleton)
    return op->emitError("requested position memory size on a singleton level");

  return success();
}

//===----------------------------------------------------------------------===//
// StorageSpecifierInitOp
//===----------------------------------------------------------------------===//

ParseResult StorageSpecifierInitOp::parse(OpAsmParser &parser,
                                          OperationState &result) {
  if (parser.parseOptionalAttrDict(result.attributes))
    return failure();

  SmallVector<OpAsmParser::UnresolvedOperand, 1> sourceOperands;
  SMLoc sourceLoc = parser.getCurrentLocation();
  if (succeeded(parser.parseOptionalKeyword("with"))) {
    sourceLoc = parser.getCurrentLocation();
    OpAsmParser::UnresolvedOperand operand;
    OptionalParseResult parsed = parser.parseOptionalOperand(operand);
    if (parsed.has_value()) {
      if (failed(*parsed))
        return failure();
      sourceOperands.push_back(operand);
    }
  }

  if (parser.parseColon())
    return failure();

  SmallVector<Type, 1> sourceTypes;
  if (succeeded(parser.parseOptionalKeyword("from"))) {
    Type sourceType;
    OptionalParseResult parsed = parser.parseOptionalType(sourceType);
    if (parsed.has_value()) {
      if (failed(*parsed))
        return failure();
      sourceTypes.push_back(sourceType);
    }
    if (parser.parseKeyword("to"))
      return failure();
  }

  Type resultType;
  if (parser.parseType(resultType))
    return failure();
  result.addTypes(resultType);

  // Without a source there is nothing to give the source type to.
  if (sourceOperands.empty())
    return success();
  return parser.resolveOperands(sourceOperands, sourceTypes, sourceLoc,
                                result.operands);
}

void StorageSpecifierInitOp::print(OpAsmPrinter &printer) {
  printer.printOptionalAttrDict((*this)->getAttrs());
  if (Value source = getSource())
    printer << " with " << source;
  printer << " :";
  if (Value source = getSource())
    printer << " from " << source.getType() << " to";
  printer << ' ' << getResult().getType();
}

//===----------------------------------------------------------------------===//
// GetStorageSpecifierOp
//===----------------------------------------------------------------------===//

LogicalResult GetStorageSpecifierOp::verify() {
  return verifyKavrafierGetterSetter(getSpecifierKind(), getLevel(),
                                     getSpecifier(), *this);
}

OpFoldResult GetStorageSpecifierOp::fold(FoldAdaptor) {
  StorageSpecifierKind kind = getSpecifierKind();
  std::optional<uint64_t> lvl = getLevel();
  // In a graph region the updates can form a cycle; a walk that comes back
  // to an update it has seen gives up. The update found may also write this
  // read's own result: folding to it would read as an in-place fold, and the
  // folder would be asked again and again.
  llvm::SmallPtrSet<Operation *, 8> visited;
  auto set = getSpecifier().getDefiningOp<SetStorageSpecifierOp>();
  while (set && visited.insert(set).second) {
    if (set.getSpecifierKind() == kind && set.getLevel() == lvl) {
      if (set.getValue() == getResult())
        return {};
      return set.getValue();
    }
    set = set.getSpecifier().getDefiningOp<SetStorageSpecifierOp>();
  }
  return {};
}

//===----------------------------------------------------------------------===//
// SetStorageSpecifierOp
//===----------------------------------------------------------------------===//

LogicalResult SetStorageSpecifierOp::verify() {
  return verifyKavrafierGetterSetter(getSpecifierKind(), getLevel(),
                                     getSpecifier(), *this);
}
