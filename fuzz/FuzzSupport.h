//===- FuzzSupport.h - Shared pieces of the fuzz harnesses ------*- C++ -*-===//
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

inline std::string print(mlir::Operation *op,
                         const mlir::OpPrintingFlags &flags = {}) {
  std::string text;
  llvm::raw_string_ostream os(text);
  op->print(os, flags);
  return text;
}

/// True when the input reaches a fault of the framework itself, which its own
/// mlir-opt shows without any kavra IR, so that the fuzzers look for faults of
/// the dialect instead of finding these again:
///  - #complex.number with an element type that is not a float: the complex
///    dialect's parser builds the attribute with a null float semantics and
///    crashes.
///  - array<index ...>: the dense array parser accepts `index` as an element
///    type and then reads its width as that of a float type, through a null
///    pointer.
/// (The framework's recursive affine expression parser also overflows the
/// stack on a few thousand nested unary minus signs; fuzz/run.py caps the
/// input length instead.)
inline bool reachesKnownFrameworkFault(llvm::StringRef input) {
  static constexpr llvm::StringLiteral denseArray = "array<";
  for (size_t at = input.find(denseArray); at != llvm::StringRef::npos;
       at = input.find(denseArray, at + 1))
    if (input.drop_front(at + denseArray.size()).ltrim().starts_with("index"))
      return true;
  static constexpr llvm::StringLiteral complexNumber = "#complex.number<";
  for (size_t at = input.find(complexNumber); at != llvm::StringRef::npos;
       at = input.find(complexNumber, at + 1)) {
    llvm::StringRef rest = input.drop_front(at + complexNumber.size()).ltrim();
    if (!rest.consume_front(":"))
      continue;
    rest = rest.ltrim();
    if (!(rest.starts_with("f") || rest.starts_with("bf16") ||
          rest.starts_with("tf32")))
      return true;
  }
  return false;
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
