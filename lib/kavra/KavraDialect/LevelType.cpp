//===- LevelType.cpp - Storage level types --------------------------------===//

#include "kavra/LevelType.h"

#include "llvm/ADT/STLExtras.h"
#include "llvm/ADT/SmallVector.h"

using namespace mlir;
using namespace mlir::kavra;

std::string LevelType::toMLIRString() const {
  std::string text;
  llvm::raw_string_ostream os(text);
  os << toFormatString(getFormat());
  if (isStructured())
    os << '[' << getN() << ", " << getM() << ']';

  // Properties are written in one fixed order, so that equal words print
  // equally whatever order the text that built them used.
  llvm::SmallVector<llvm::StringRef, 3> properties;
  for (LevelProperty property : {LevelProperty::Nonunique,
                                 LevelProperty::Nonordered, LevelProperty::SoA})
    if (isPropSet(property))
      properties.push_back(toPropertyString(property));
  if (!properties.empty()) {
    os << '(';
    llvm::interleaveComma(properties, os);
    os << ')';
  }
  return text;
}
