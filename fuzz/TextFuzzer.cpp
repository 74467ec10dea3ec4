//===- TextFuzzer.cpp - Fuzz the textual form of kavra IR -----------------===//
//
// The input is read as a module. When it parses and verifies, its printed form
// must parse again, print to the same text and be the same IR: written in the
// generic form without aliases, which holds everything an operation has, the
// module read back equals the input.
//
//===----------------------------------------------------------------------===//

#include "FuzzSupport.h"

#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"

#include <cstdint>
#include <string>

using namespace mlir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  // The lexer reads up to the terminating NUL: give it one.
  std::string input(reinterpret_cast<const char *>(data), size);
  if (kavra_fuzz::reachesKnownFrameworkFault(input))
    return 0;
  ParserConfig config(&kavra_fuzz::nextContext());
  OwningOpRef<ModuleOp> module =
      parseSourceString<ModuleOp>(input, config, "input");
  if (!module || failed(verify(*module)))
    return 0;
  std::string first = kavra_fuzz::print(*module);
  OwningOpRef<ModuleOp> again =
      parseSourceString<ModuleOp>(first, config, "printed");
  if (!again)
    kavra_fuzz::fail("printed form does not parse back", input, first);
  std::string second = kavra_fuzz::print(*again);
  if (first != second)
    kavra_fuzz::fail("printing is not a fixed point", first, second);
  // A printer that leaves something out can still be a fixed point.
  OpPrintingFlags ir;
  ir.printGenericOpForm().useLocalScope();
  std::string original = kavra_fuzz::print(*module, ir);
  std::string readBack = kavra_fuzz::print(*again, ir);
  if (original != readBack)
    kavra_fuzz::fail("printed form reads back to other IR", original, readBack);
  return 0;
}
