//===- main.cpp - A host built against the install ------------------------===//
//
// A host program built against the installed package. It includes only the
// umbrella header of the dialect (first, so that the header must compile on
// its own) and framework headers, and does what a typical host does: builds
// and queries an encoding, parses, verifies and canonicalizes a module with
// kavra operations, writes it as bytecode and reads it back. It exits with
// 1 and a message on the first result that differs from the expected one.
//
//===----------------------------------------------------------------------===//

#include "kavra/Kavra.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/Bytecode/BytecodeWriter.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Pass/PassManager.h"
#include "mlir/Transforms/Passes.h"
#include "llvm/ADT/SmallVector.h"
#include "llvm/Support/raw_ostream.h"

#include <string>

using namespace mlir;
using namespace mlir::kavra;

namespace {

int fail(const llvm::Twine &message) {
  llvm::errs() << "kavra-consumer: " << message << "\n";
  return 1;
}

std::string print(Attribute attr) {
  std::string text;
  llvm::raw_string_ostream os(text);
  attr.print(os);
  return text;
}

std::string print(Operation *op) {
  std::string text;
  llvm::raw_string_ostream os(text);
  op->print(os);
  return text;
}

constexpr const char *kModule = R"mlir(
#csr = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed), posWidth = 32}>
func.func @levels(%t: tensor<8x?xf64, #csr>) -> (index, index) {
  %c0 = arith.constant 0 : index
  %c1 = arith.constant 1 : index
  %0 = kavra.lvl %t, %c0 : tensor<8x?xf64, #csr>
  %1 = kavra.lvl %t, %c1 : tensor<8x?xf64, #csr>
  return %0, %1 : index, index
}
)mlir";

unsigned countLvlOps(ModuleOp module) {
  unsigned count = 0;
  module.walk([&](LvlOp) { ++count; });
  return count;
}

} // namespace

int main() {
  DialectRegistry registry;
  registry.insert<KavraDialect, func::FuncDialect, arith::ArithDialect>();
  MLIRContext context(registry);
  context.loadAllAvailableDialects();

  // An encoding from its text: parsed and verified by the dialect.
  auto parsed = dyn_cast_or_null<KavraEncodingAttr>(parseAttribute(
      "#kavra.encoding<{map = (i, j) -> (i : dense, j : compressed), "
      "posWidth = 32}>",
      &context));
  if (!parsed)
    return fail("the encoding did not parse");
  const std::string expected = "#kavra.encoding<{ map = (d0, d1) -> (d0 : "
                               "dense, d1 : compressed), posWidth = 32 }>";
  if (print(parsed) != expected)
    return fail("the encoding prints as " + print(parsed));

  // The same encoding from C++, with the arguments of the README's
  // `getChecked` line (exact parameter types).
  Location loc = UnknownLoc::get(&context);
  llvm::SmallVector<LevelType> lvlTypes = {LevelType(LevelFormat::Dense),
                                           LevelType(LevelFormat::Compressed)};
  auto built = KavraEncodingAttr::getChecked(
      [&] { return emitError(loc); }, &context, ArrayRef<LevelType>(lvlTypes),
      AffineMap::getMultiDimIdentityMap(2, &context), AffineMap(),
      /*posWidth=*/32u, /*crdWidth=*/0u);
  if (built != parsed)
    return fail("getChecked built " + (built ? print(built) : "null"));

  // ... and refused when it breaks a rule, with one report.
  unsigned reports = 0;
  std::string report;
  {
    ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
      ++reports;
      report = diag.str();
      return success();
    });
    auto refused = KavraEncodingAttr::getChecked(
        [&] { return emitError(loc); }, &context, ArrayRef<LevelType>(lvlTypes),
        AffineMap(), AffineMap(),
        /*posWidth=*/24u, /*crdWidth=*/0u);
    if (refused)
      return fail("getChecked accepted a 24-bit position width");
  }
  if (reports != 1 || report != "unexpected position bitwidth: 24")
    return fail("getChecked reported '" + report + "'");

  // Queries on the encoding and on a tensor type that carries it.
  if (built.getLvlRank() != 2 || !built.getLvlTypes()[1].isCompressed() ||
      built.getPosWidth() != 32)
    return fail("the encoding's queries disagree with its text");
  KavraType tensor(
      RankedTensorType::get({8, 8}, Float64Type::get(&context), built));
  if (!tensor.hasEncoding() || tensor.getLvlRank() != 2 ||
      !tensor.getPosType().isInteger(32))
    return fail("KavraType disagrees with the encoding");
  // Positions and coordinates of level 1, the values, the specifier.
  if (StorageLayout(tensor).getNumFields() != 4)
    return fail("the storage layout has " +
                llvm::Twine(StorageLayout(tensor).getNumFields()) + " fields");

  // A module with kavra operations: parsed, verified, canonicalized (the
  // level size of the static dimension folds to a constant, the dynamic
  // one stays a query).
  OwningOpRef<ModuleOp> module = parseSourceString<ModuleOp>(kModule, &context);
  if (!module || failed(verify(*module)))
    return fail("the module did not parse and verify");
  if (countLvlOps(*module) != 2)
    return fail("the parsed module lost its kavra.lvl operations");
  PassManager pm(&context);
  pm.addPass(createCanonicalizerPass());
  if (failed(pm.run(*module)))
    return fail("canonicalization failed");
  if (countLvlOps(*module) != 1)
    return fail("canonicalization left " + llvm::Twine(countLvlOps(*module)) +
                " kavra.lvl operations");

  // Bytecode out and back in gives the same module.
  std::string bytecode;
  {
    llvm::raw_string_ostream os(bytecode);
    if (failed(writeBytecodeToFile(*module, os)))
      return fail("writing bytecode failed");
  }
  OwningOpRef<ModuleOp> reread =
      parseSourceString<ModuleOp>(bytecode, &context);
  if (!reread || failed(verify(*reread)))
    return fail("the bytecode did not read back");
  if (print(*reread) != print(*module))
    return fail("the bytecode read back as\n" + print(*reread));

  llvm::outs() << print(*module);
  return 0;
}
