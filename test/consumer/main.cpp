// Loads the dialect into a context and parses one encoding.
#include "kavra/KavraDialect.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/raw_ostream.h"

int main() {
  mlir::MLIRContext context;
  context.getOrLoadDialect<mlir::kavra::KavraDialect>();
  mlir::Attribute attr = mlir::parseAttribute(
      "#kavra.encoding<{map = (d0, d1) -> (d0 : dense, d1 : compressed)}>",
      &context);
  if (!attr)
    return 1;
  attr.print(llvm::outs());
  llvm::outs() << "\n";
  return 0;
}
