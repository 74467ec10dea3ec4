//===- StorageOps.cpp - Storage-level operations --------------------------===//
//
// The hand-written hooks of the operations of KavraStorageOps.td, in its
// order: the text of kavra.storage_specifier.init, the check of the entry
// that kavra.storage_specifier.get and .set address and the fold of a read
// through the chain of updates behind it (their result types are inferred
// by generated code), the check of a constant repeat count of
// kavra.push_back, the check that the coordinates of kavra.compress address
// one innermost segment, the checks of the permutation map and the static
// buffer sizes of kavra.sort, and the checks and fold of kavra.reorder_coo.
// kavra.expand and kavra.load are generated entirely.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

#include "mlir/Dialect/Utils/StaticValueUtils.h"
#include "llvm/ADT/SmallPtrSet.h"
#include "llvm/ADT/StringExtras.h"
#include "llvm/Support/FormatVariadic.h"

using namespace mlir;
using namespace mlir::kavra;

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

/// Checks that `kind` and `lvl` address an entry of the specifier type of
/// `specifier`. The slice kinds are refused on a non-slice encoding before
/// the level is looked at, so that message wins over a missing level.
static LogicalResult
verifySpecifierEntry(StorageSpecifierKind kind, std::optional<uint64_t> lvl,
                     TypedValue<StorageSpecifierType> specifier,
                     Operation *op) {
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

LogicalResult GetStorageSpecifierOp::verify() {
  return verifySpecifierEntry(getSpecifierKind(), getLevel(), getSpecifier(),
                              *this);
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
  return verifySpecifierEntry(getSpecifierKind(), getLevel(), getSpecifier(),
                              *this);
}

//===----------------------------------------------------------------------===//
// PushBackOp
//===----------------------------------------------------------------------===//

LogicalResult PushBackOp::verify() {
  // Only a count known here can be checked; any other is the lowering's
  // concern at run time.
  if (Value n = getN())
    if (std::optional<int64_t> count = getConstantIntValue(n))
      if (*count < 1)
        return emitOpError("n must be not less than 1");
  return success();
}

//===----------------------------------------------------------------------===//
// CompressOp
//===----------------------------------------------------------------------===//

LogicalResult CompressOp::verify() {
  // The scratch buffers cover the innermost level, so every outer level
  // takes one coordinate. Levels, not dimensions: a blocked tensor has more
  // levels than dimensions.
  KavraType stt(getTensor().getType());
  if (getLvlCoords().size() + 1 != stt.getLvlRank())
    return emitOpError("incorrect number of coordinates");
  return success();
}

//===----------------------------------------------------------------------===//
// SortOp
//===----------------------------------------------------------------------===//

/// The width in which the minimum sizes are computed: a 64-bit n times the
/// sum of a 32-bit and a 64-bit count needs 130 bits, so nothing wraps.
static constexpr unsigned kMinSizeWidth = 130;

/// Fails with `message` when `buffer` has a static size below `minSize`. A
/// dynamic size is checked when the buffer is filled, not here.
static LogicalResult checkMinExtent(Operation *op, Value buffer,
                                    const APInt &minSize, StringRef message) {
  int64_t size = llvm::cast<MemRefType>(buffer.getType()).getDimSize(0);
  if (ShapedType::isDynamic(size) ||
      APInt(kMinSizeWidth, size, /*isSigned=*/true).sge(minSize))
    return success();
  return op->emitError(llvm::formatv("{0} got {1} < {2}", message, size,
                                     llvm::toString(minSize, /*Radix=*/10,
                                                    /*Signed=*/true)));
}

LogicalResult SortOp::verify() {
  AffineMap permMap = getPermMap();
  uint32_t nx = permMap.getNumDims();
  if (nx < 1)
    return emitError(llvm::formatv("Expected rank(perm_map) > 1, got {0}", nx));
  if (!permMap.isPermutation()) {
    std::string mapText;
    llvm::raw_string_ostream os(mapText);
    permMap.print(os);
    return emitError(
        llvm::formatv("Expected a permutation map, got {0}", mapText));
  }

  std::optional<int64_t> n = getConstantIntValue(getN());
  if (!n)
    return success();

  // The minimum is exact: wrapped to 64 bits it could become a size that a
  // small buffer meets, while beyond the 64-bit range it exceeds every
  // static size.
  APInt entries(kMinSizeWidth, *n, /*isSigned=*/true);
  APInt perEntry(kMinSizeWidth, nx);
  if (std::optional<APInt> ny = getNy())
    perEntry += ny->sextOrTrunc(kMinSizeWidth);
  APInt minXY = entries * perEntry;
  if (failed(checkMinExtent(
          *this, getXy(), minXY,
          "Expected dimension(xy) >= n * (rank(perm_map) + ny)")))
    return failure();

  for (Value y : getYs())
    if (failed(checkMinExtent(*this, y, entries, "Expected dimension(y) >= n")))
      return failure();
  return success();
}

//===----------------------------------------------------------------------===//
// ReorderCOOOp
//===----------------------------------------------------------------------===//

LogicalResult ReorderCOOOp::verify() {
  KavraType srcStt(getInputCoo().getType());
  KavraType dstStt(getResultCoo().getType());

  if (!srcStt.isCOOType(/*startLvl=*/0, /*isUnique=*/true) ||
      !dstStt.isCOOType(/*startLvl=*/0, /*isUnique=*/true))
    return emitError("Expected COO sparse tensors only");

  if (!srcStt.hasSameDimToLvl(dstStt))
    return emitError("Unmatched dim2lvl map between input and result COO");

  if (srcStt.getPosType() != dstStt.getPosType() ||
      srcStt.getCrdType() != dstStt.getCrdType() ||
      srcStt.getElementType() != dstStt.getElementType())
    return emitError("Unmatched storage format between input and result COO");

  return success();
}

OpFoldResult ReorderCOOOp::fold(FoldAdaptor) {
  // The same encoding means the same storage order: no sort is needed. The
  // dimension sizes may still differ (the verifier allows it), and the input
  // can only stand in for the result when it has the result's whole type.
  Type srcTp = getInputCoo().getType();
  Type dstTp = getResultCoo().getType();
  // In a graph region the input can be the result itself, which would read
  // as an in-place fold, asked for again and again.
  if (getKavraEncoding(srcTp) == getKavraEncoding(dstTp) && srcTp == dstTp &&
      getInputCoo() != getResultCoo())
    return getInputCoo();
  return {};
}
