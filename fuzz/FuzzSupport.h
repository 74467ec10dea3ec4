//===- FuzzSupport.h - Shared pieces of the kavra fuzz harnesses -*- C++
//-*-===//
//
// Loading four dialects costs more than parsing a typical input, so a context
// serves a batch of inputs and is then replaced: memory stays flat over
// millions of runs. Set KAVRA_FUZZ_FRESH_CONTEXT=1 to get a new context for
// every input (when a finding does not reproduce from its input alone).
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_FUZZ_FUZZSUPPORT_H
#define KAVRA_FUZZ_FUZZSUPPORT_H

#include "kavra/KavraDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Complex/IR/Complex.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/raw_ostream.h"

#include <cstdlib>
#include <memory>
#include <string>

namespace kavra_fuzz {

/// A context with the dialects kavra IR is written beside, already loaded so
/// that no registry lookup happens during parsing, and a diagnostic handler
/// that drops every report (the fuzzer wants crashes, not messages).
struct FuzzContext {
  mlir::MLIRContext context{mlir::MLIRContext::Threading::DISABLED};
  mlir::ScopedDiagnosticHandler quiet{
      &context, [](mlir::Diagnostic &) { return mlir::success(); }};
  FuzzContext() {
    context.loadDialect<mlir::kavra::KavraDialect, mlir::func::FuncDialect,
                        mlir::arith::ArithDialect,
                        mlir::complex::ComplexDialect>();
  }
};

/// The context for the next input.
inline mlir::MLIRContext &nextContext() {
  static std::unique_ptr<FuzzContext> current;
  static unsigned uses = 0;
  static const unsigned batch =
      std::getenv("KAVRA_FUZZ_FRESH_CONTEXT") ? 1 : 1000;
  if (!current || ++uses >= batch) {
    current.reset();
    current = std::make_unique<FuzzContext>();
    uses = 0;
  }
  return current->context;
}

inline std::string print(mlir::Operation *op) {
  std::string text;
  llvm::raw_string_ostream os(text);
  op->print(os);
  return text;
}

/// Reports a broken invariant with the texts involved and stops the run, so
/// that libFuzzer records the input as a crash.
[[noreturn]] inline void fail(const char *what, const std::string &first,
                              const std::string &second = {}) {
  llvm::errs() << "kavra fuzz: " << what << "\n--- first\n"
               << first << "\n--- second\n"
               << second << "\n";
  std::abort();
}

} // namespace kavra_fuzz

#endif // KAVRA_FUZZ_FUZZSUPPORT_H
