//===- TypeListSyntax.h - Possibly empty type lists ------------*- C++ -*-===//
//
// The framework's type list directive needs at least one type, yet a
// terminator that always writes its colon must read back with none.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_IR_DETAIL_TYPELISTSYNTAX_H
#define KAVRA_IR_DETAIL_TYPELISTSYNTAX_H

#include "mlir/IR/OpImplementation.h"

namespace mlir {
namespace kavra {

/// Reads zero or more types separated by commas.
ParseResult parseOptionalTypeList(OpAsmParser &parser,
                                  SmallVectorImpl<Type> &types);
/// Writes the types separated by ", " (nothing for none).
void printOptionalTypeList(OpAsmPrinter &printer, Operation *op,
                           TypeRange types);

} // namespace kavra
} // namespace mlir

#endif // KAVRA_IR_DETAIL_TYPELISTSYNTAX_H
