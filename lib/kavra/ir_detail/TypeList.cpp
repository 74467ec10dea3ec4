//===- TypeList.cpp - Type lists that may be empty ------------------------===//

#include "ir_detail/TypeList.h"

using namespace mlir;

// Reads and writes a comma-separated type list that may be empty, by making only the first type
// optional.
ParseResult kavra::parseTypeList(OpAsmParser &parser,
                                 SmallVectorImpl<Type> &types) {
  Type type;
  OptionalParseResult first = parser.parseOptionalType(type);
  if (!first.has_value())
    return success();
  if (failed(*first))
    return failure();
  types.push_back(type);
  while (succeeded(parser.parseOptionalComma())) {
    // After a comma a type is mandatory, so a list with a trailing comma such as `index,` fails.
    if (parser.parseType(type))
      return failure();
    types.push_back(type);
  }
  return success();
}

void kavra::printTypeList(OpAsmPrinter &printer, Operation *, TypeRange types) {
  llvm::interleaveComma(types, printer);
}
