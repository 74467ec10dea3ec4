//===- EncodingText.cpp - Textual form of the sparse tensor encoding ------===//
//
// The body of `#kavra.encoding<{ map = ..., posWidth = ..., ... }>`: a
// key/value dictionary whose `map` entry is read by the dimension-level map
// parser, and its printed form, which writes the map back in the same syntax
// with the plain d0, d1, ... names.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraAttrs.h"

#include "mlir/IR/OpImplementation.h"

using namespace mlir;
using namespace mlir::kavra;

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
    if (!dimSlices.empty()) {
      printer << " : ";
      printer.printAttribute(dimSlices[i]);
    }
  }
}

void KavraEncodingAttr::printLevels(AffineMap &map, AsmPrinter &printer,
                                    ArrayRef<LevelType> lvlTypes) const {
  for (unsigned i = 0, e = map.getNumResults(); i < e; ++i) {
    if (i)
      printer << ", ";
    map.getResult(i).print(printer.getStream());
    printer << " : " << lvlTypes[i].toMLIRString();
  }
}

OpAsmAliasResult KavraEncodingAttr::getAlias(llvm::raw_ostream &os) const {
  os << "sparse";
  return OpAsmAliasResult::OverridableAlias;
}
