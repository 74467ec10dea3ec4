//===- YieldOp.cpp - kavra.yield ------------------------------------------===//
//
// The terminator of every kavra region. Its text always has a colon, also
// without operands, so the type list after it may be empty.
//
//===----------------------------------------------------------------------===//

#include "ir_detail/TypeListSyntax.h"

using namespace mlir;

ParseResult mlir::kavra::parseOptionalTypeList(OpAsmParser &parser,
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

void mlir::kavra::printOptionalTypeList(OpAsmPrinter &printer, Operation *,
                                        TypeRange types) {
  llvm::interleaveComma(types, printer);
}
