//===- CoIterateBytecodeTest.cpp - segment sizes of old bytecode ----------===//
//
// Below bytecode version 6 the operand segment sizes of kavra.coiterate are
// written as a dense array attribute. The writer never writes more than two
// entries, so the refusal of a longer array is reached by pointing the
// coiteration's reference at another, three-entry array of the same module.
// The properties section comes last and the segment sizes are the last
// property written, so that reference is the file's last byte (a one-byte
// attribute index, (index << 1) | 1).
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraDialect.h"

#include "mlir/Bytecode/BytecodeWriter.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/Parser/Parser.h"
#include "gtest/gtest.h"

using namespace mlir;

namespace {

const char *kModule = R"mlir(
#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
module {
  %s = "test.value"() {test.other = array<i32: 1, 0, 0>}
     : () -> !kavra.iter_space<#CSR, lvls = 0>
  kavra.coiterate (%s) : (!kavra.iter_space<#CSR, lvls = 0>)
  case %a {
  }
}
)mlir";

TEST(CoIterateBytecodeTest, OldSegmentArrayOfThreeIsRefused) {
  MLIRContext context;
  context.loadDialect<kavra::KavraDialect>();
  context.allowUnregisteredDialects();
  OwningOpRef<ModuleOp> module = parseSourceString<ModuleOp>(kModule, &context);
  ASSERT_TRUE(module);

  std::string bytes;
  llvm::raw_string_ostream os(bytes);
  BytecodeWriterConfig config;
  config.setDesiredBytecodeVersion(5);
  ASSERT_TRUE(succeeded(writeBytecodeToFile(*module, os, config)));
  ASSERT_FALSE(bytes.empty());

  auto read = [&](StringRef data, std::string &report) {
    ScopedDiagnosticHandler handler(&context, [&](Diagnostic &diag) {
      report += diag.str();
      report += "\n";
    });
    return static_cast<bool>(parseSourceString<ModuleOp>(data, &context));
  };
  std::string report;
  ASSERT_TRUE(read(bytes, report)) << report;

  unsigned char last = bytes.back();
  ASSERT_EQ(last & 1, 1) << "the last byte is not a one-byte index";
  unsigned refusals = 0;
  for (unsigned index = 0; index < 64; ++index) {
    std::string changed = bytes;
    changed.back() = static_cast<char>((index << 1) | 1);
    if (changed == bytes)
      continue;
    report.clear();
    if (!read(changed, report) &&
        StringRef(report).contains(
            "size mismatch for operand/result_segment_size"))
      ++refusals;
  }
  // Exactly one other attribute is a three-entry i32 array.
  EXPECT_EQ(refusals, 1u);
}

} // namespace
