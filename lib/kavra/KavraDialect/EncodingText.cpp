//===- EncodingText.cpp - Textual form of the sparse tensor encoding ------===//
//
// The body of `#kavra.encoding<{ map = ..., posWidth = ..., ... }>`: a
// key/value dictionary whose `map` entry is read by the dimension-level map
// parser, and its printed form, which writes the map back in the same syntax
// with the plain d0, d1, ... names.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraAttrs.h"

#include "EncodingAttrStorage.h"
#include "ir_detail/DimLvlMapParser.h"

#include "mlir/Dialect/Complex/IR/Complex.h"
#include "mlir/IR/AffineExpr.h"
#include "mlir/IR/OpImplementation.h"
#include "llvm/ADT/StringSwitch.h"

using namespace mlir;
using namespace mlir::kavra;

//===----------------------------------------------------------------------===//
// Reading
//===----------------------------------------------------------------------===//

namespace {
/// A bit width as read from the text. Widths that do not fit an unsigned
/// 32-bit number are kept as written, so that they are reported as such
/// rather than cut to their low bits.
struct ParsedWidth {
  unsigned value = 0;
  std::optional<std::string> outOfRange;
};
} // namespace

/// Reads the value of a width key into `width`. Reports `notIntegral` at the
/// attribute's name when the value is not an integer.
static ParseResult parseWidth(AsmParser &parser, StringRef notIntegral,
                              ParsedWidth &width) {
  Attribute attr;
  if (parser.parseAttribute(attr))
    return failure();
  // `true` and `false` are one-bit integers (-1 and 0) and read as such.
  auto intAttr = dyn_cast<IntegerAttr>(attr);
  if (!intAttr)
    return parser.emitError(parser.getNameLoc(), notIntegral);
  const APInt &v = intAttr.getValue();
  const bool isSigned = !intAttr.getType().isUnsignedInteger();
  if ((isSigned && v.isNegative()) || v.getActiveBits() > 32) {
    width.outOfRange = llvm::toString(v, /*Radix=*/10, isSigned);
    return success();
  }
  width.value = static_cast<unsigned>(v.getZExtValue());
  width.outOfRange.reset();
  return success();
}

/// Reads the value of `explicitVal` or `implicitVal`: a float, integer or
/// complex-number attribute.
static ParseResult parseValue(AsmParser &parser, StringRef key,
                              Attribute &value) {
  Attribute attr;
  if (parser.parseAttribute(attr))
    return failure();
  if (!isa<FloatAttr, IntegerAttr, complex::NumberAttr>(attr))
    return parser.emitError(parser.getNameLoc())
           << "expected a numeric value for " << key;
  value = attr;
  return success();
}

Attribute KavraEncodingAttr::parse(AsmParser &parser, Type) {
  if (parser.parseLess() || parser.parseLBrace())
    return {};

  MLIRContext *context = parser.getContext();
  SmallVector<LevelType> lvlTypes;
  SmallVector<KavraDimSliceAttr> dimSlices;
  AffineMap dimToLvl, lvlToDim;
  ParsedWidth posWidth, crdWidth;
  Attribute explicitVal, implicitVal;

  enum class Key { Map, PosWidth, CrdWidth, ExplicitVal, ImplicitVal, Unknown };
  StringRef keyName;
  // An empty dictionary and a trailing comma are accepted.
  while (succeeded(parser.parseOptionalKeyword(&keyName))) {
    Key key = llvm::StringSwitch<Key>(keyName)
                  .Case("map", Key::Map)
                  .Case("posWidth", Key::PosWidth)
                  .Case("crdWidth", Key::CrdWidth)
                  .Case("explicitVal", Key::ExplicitVal)
                  .Case("implicitVal", Key::ImplicitVal)
                  .Default(Key::Unknown);
    if (key == Key::Unknown) {
      parser.emitError(parser.getNameLoc(), "unexpected key: ") << keyName;
      return {};
    }
    if (parser.parseEqual())
      return {};

    switch (key) {
    case Key::Map: {
      ir_detail::DimLvlMapParser mapParser(parser);
      FailureOr<ir_detail::DimLvlMap> map = mapParser.parseDimLvlMap();
      if (failed(map))
        return {};
      for (unsigned l = 0, e = map->getLvlRank(); l < e; ++l)
        lvlTypes.push_back(map->getLvlType(l));
      for (unsigned d = 0, e = map->getDimRank(); d < e; ++d)
        dimSlices.push_back(map->getDimSlice(d));
      // A slice on some dimension makes the tensor a slice: the other
      // dimensions are taken whole. Without any slice there is none.
      if (llvm::any_of(dimSlices, [](KavraDimSliceAttr s) { return s; })) {
        for (KavraDimSliceAttr &slice : dimSlices)
          if (!slice)
            slice = KavraDimSliceAttr::get(context);
      } else {
        dimSlices.clear();
      }
      dimToLvl = map->getDimToLvlMap(context);
      lvlToDim = map->getLvlToDimMap(context);
      break;
    }
    case Key::PosWidth:
      if (parseWidth(parser, "expected an integral position bitwidth",
                     posWidth))
        return {};
      break;
    case Key::CrdWidth:
      if (parseWidth(parser, "expected an integral index bitwidth", crdWidth))
        return {};
      break;
    case Key::ExplicitVal:
      if (parseValue(parser, keyName, explicitVal))
        return {};
      break;
    case Key::ImplicitVal:
      if (parseValue(parser, keyName, implicitVal))
        return {};
      break;
    case Key::Unknown:
      llvm_unreachable("refused above");
    }

    if (failed(parser.parseOptionalComma()))
      break;
  }
  if (parser.parseRBrace() || parser.parseGreater())
    return {};

  // The inverse is inferred once: it is the encoding's lvlToDim when the text
  // gives none, and the verifier compares a given one with it.
  AffineMap inferredLvlToDim = inferLvlToDim(dimToLvl, context);
  if (!lvlToDim || lvlToDim.isEmpty())
    lvlToDim = inferredLvlToDim;

  // A width too large for the encoding is refused like any other unexpected
  // width, and in the verifier's order: a wrong position width first.
  if (posWidth.outOfRange) {
    parser.emitError(parser.getNameLoc(), "unexpected position bitwidth: ")
        << *posWidth.outOfRange;
    return {};
  }
  if (crdWidth.outOfRange && isValidBitWidth(posWidth.value)) {
    parser.emitError(parser.getNameLoc(), "unexpected coordinate bitwidth: ")
        << *crdWidth.outOfRange;
    return {};
  }
  // Building the encoding concludes whether it obeys the encoding's rules
  // (once per distinct encoding, with the inverse inferred above); the rules
  // run again only for the diagnostic of one that breaks them.
  KavraEncodingAttr encoding = kavra::detail::getEncoding(
      context, lvlTypes, dimToLvl, lvlToDim, inferredLvlToDim, posWidth.value,
      crdWidth.value, explicitVal, implicitVal, dimSlices);
  if (encoding.getImpl()->isWellFormed)
    return encoding;
  (void)kavra::detail::verifyEncodingStructure(
      [&] { return parser.emitError(parser.getNameLoc()); }, lvlTypes, dimToLvl,
      lvlToDim, inferredLvlToDim, posWidth.value, crdWidth.value, dimSlices);
  return {};
}

//===----------------------------------------------------------------------===//
// Printing
//===----------------------------------------------------------------------===//

void KavraEncodingAttr::print(AsmPrinter &printer) const {
  AffineMap map = getDimToLvl();
  if (!map)
    map = AffineMap::getMultiDimIdentityMap(getLvlTypes().size(), getContext());
  printer << "<{ map = ";
  printSymbols(map, printer);
  printer << '(';
  printDimensions(map, printer, getDimSlices());
  printer << ") -> (";
  printLevels(map, printer, getLvlTypes());
  printer << ')';
  if (getPosWidth())
    printer << ", posWidth = " << getPosWidth();
  if (getCrdWidth())
    printer << ", crdWidth = " << getCrdWidth();
  if (getExplicitVal()) {
    printer << ", explicitVal = ";
    printer.printAttribute(getExplicitVal());
  }
  if (getImplicitVal()) {
    printer << ", implicitVal = ";
    printer.printAttribute(getImplicitVal());
  }
  printer << " }>";
}

void KavraEncodingAttr::printSymbols(AffineMap &map,
                                     AsmPrinter &printer) const {
  if (map.getNumSymbols() == 0)
    return;
  printer << '[';
  for (unsigned i = 0, e = map.getNumSymbols(); i < e; ++i)
    printer << (i ? ", " : "") << 's' << i;
  printer << ']';
}

void KavraEncodingAttr::printDimensions(
    AffineMap &map, AsmPrinter &printer,
    ArrayRef<KavraDimSliceAttr> dimSlices) const {
  for (unsigned i = 0, e = map.getNumDims(); i < e; ++i) {
    printer << (i ? ", " : "") << 'd' << i;
    // Encodings built through the unchecked `get` may be inconsistent; print
    // what is there rather than read past the arrays.
    if (i < dimSlices.size() && dimSlices[i]) {
      printer << " : ";
      printer.printAttribute(dimSlices[i]);
    }
  }
}

/// Writes one level expression as the framework's affine expression printer
/// does. `AffineExpr::print` builds and tears down a whole printer state per
/// call, which is most of the cost of printing an encoding's levels; the
/// shapes that encodings use nearly always, a dimension alone and a dimension
/// floordiv or mod a constant, are written here in the framework's spelling
/// (`d` and the position, the constant as a signed decimal number), and every
/// other expression still goes through the framework's printer.
static void printLevelExpr(AffineExpr expr, raw_ostream &os) {
  if (auto dim = dyn_cast<AffineDimExpr>(expr)) {
    os << 'd' << dim.getPosition();
    return;
  }
  if (auto binary = dyn_cast<AffineBinaryOpExpr>(expr)) {
    auto dim = dyn_cast<AffineDimExpr>(binary.getLHS());
    auto constant = dyn_cast<AffineConstantExpr>(binary.getRHS());
    AffineExprKind kind = binary.getKind();
    if (dim && constant &&
        (kind == AffineExprKind::FloorDiv || kind == AffineExprKind::Mod)) {
      os << 'd' << dim.getPosition()
         << (kind == AffineExprKind::FloorDiv ? " floordiv " : " mod ")
         << constant.getValue();
      return;
    }
  }
  expr.print(os);
}

void KavraEncodingAttr::printLevels(AffineMap &map, AsmPrinter &printer,
                                    ArrayRef<LevelType> lvlTypes) const {
  for (unsigned i = 0, e = map.getNumResults(); i < e; ++i) {
    if (i)
      printer << ", ";
    printLevelExpr(map.getResult(i), printer.getStream());
    if (i < lvlTypes.size())
      printer << " : " << lvlTypes[i].toMLIRString();
  }
}

OpAsmAliasResult KavraEncodingAttr::getAlias(llvm::raw_ostream &os) const {
  os << "sparse";
  return OpAsmAliasResult::OverridableAlias;
}
