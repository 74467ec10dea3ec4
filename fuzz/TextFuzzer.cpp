//===- TextFuzzer.cpp - Fuzz the textual form of kavra IR -----------------===//
//
// The input is read as a module. When it parses and verifies, its printed form
// must parse again and print to the same text.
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
  return 0;
}
