//===- TypeList.h - Type lists that may be empty ----------------*- C++ -*-===//
//
// The framework's type-list reader needs at least one type, while a group
// of buffers may be empty: an all-dense tensor has no level buffers. This
// syntax reads and writes a comma-separated list of zero or more types, for
// use between delimiters in operation formats.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_IR_DETAIL_TYPELIST_H
#define KAVRA_IR_DETAIL_TYPELIST_H

#include "mlir/IR/OpImplementation.h"

namespace mlir {
namespace kavra {

/// Reads zero or more comma-separated types.
ParseResult parseTypeList(OpAsmParser &parser, SmallVectorImpl<Type> &types);
/// Writes the types separated by ", ".
void printTypeList(OpAsmPrinter &printer, Operation *op, TypeRange types);

} // namespace kavra
} // namespace mlir

#endif // KAVRA_IR_DETAIL_TYPELIST_H
