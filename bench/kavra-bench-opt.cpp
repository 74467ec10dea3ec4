//===- kavra-bench-opt.cpp - The benchmark driver -------------------------===//
//
// The framework's opt driver with the kavra dialect beside func, arith,
// complex, scf and tensor: the benchmark's reference modules are written in
// scf and tensor, which kavra-opt does not load.
//
// `kavra-bench-opt --phases FILE` measures the phases of one module instead,
// each on its own and each in a fresh context (so that no phase finds the
// attributes and types of an earlier one already uniqued), on one thread:
//   parse+verify  parsing the text with verification, as a tool reads it
//   parse         parsing the text without verification
//   verify        verifying the module that `parse` built
//   print         printing that module to memory, the printer's set-up
//                 (SSA names, aliases) included; the module is known to be
//                 valid, so the printer is told not to verify it again
//   bcwrite       writing that module as bytecode to memory
//   bcread        reading that bytecode without verification
// It prints one JSON line with the wall time of each phase, the sizes of the
// text, the printed text and the bytecode, and the module's counts of
// operations, regions, blocks and block arguments. Each phase runs in a
// function of its own, `kavra_bench::phase...`, which is what callgrind's
// --toggle-collect and --dump-after name to count its instructions alone.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraDialect.h"

#include "mlir/Bytecode/BytecodeWriter.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Complex/IR/Complex.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/Dialect/SCF/IR/SCF.h"
#include "mlir/Dialect/Tensor/IR/Tensor.h"
#include "mlir/IR/AsmState.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "mlir/Transforms/Passes.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/SourceMgr.h"
#include "llvm/Support/raw_ostream.h"

#include <chrono>
#include <string>

using namespace mlir;

namespace kavra_bench {

// The phases are kept out of line: callgrind counts a phase by the name of
// its function, and the caller does the set-up and tear-down around it.

LLVM_ATTRIBUTE_NOINLINE OwningOpRef<ModuleOp>
phaseParseVerify(const llvm::SourceMgr &sourceMgr, MLIRContext *context) {
  return parseSourceFile<ModuleOp>(sourceMgr, ParserConfig(context));
}

LLVM_ATTRIBUTE_NOINLINE OwningOpRef<ModuleOp>
phaseParse(const llvm::SourceMgr &sourceMgr, MLIRContext *context) {
  return parseSourceFile<ModuleOp>(
      sourceMgr, ParserConfig(context, /*verifyAfterParse=*/false));
}

LLVM_ATTRIBUTE_NOINLINE LogicalResult phaseVerify(ModuleOp module) {
  return verify(module);
}

LLVM_ATTRIBUTE_NOINLINE void phasePrint(ModuleOp module, std::string &out) {
  llvm::raw_string_ostream os(out);
  // A fresh printer state, as a tool that prints a module builds one: the
  // SSA names and the alias pass are part of printing. Without
  // assumeVerified the state would verify the module first.
  AsmState state(module, OpPrintingFlags().assumeVerified());
  module->print(os, state);
}

LLVM_ATTRIBUTE_NOINLINE LogicalResult phaseBytecodeWrite(ModuleOp module,
                                                         std::string &out) {
  llvm::raw_string_ostream os(out);
  return writeBytecodeToFile(module, os);
}

LLVM_ATTRIBUTE_NOINLINE OwningOpRef<ModuleOp>
phaseBytecodeRead(const llvm::SourceMgr &sourceMgr, MLIRContext *context) {
  return parseSourceFile<ModuleOp>(
      sourceMgr, ParserConfig(context, /*verifyAfterParse=*/false));
}

} // namespace kavra_bench

namespace {

/// Seconds that `fn` takes.
template <typename Fn> double timed(Fn &&fn) {
  auto start = std::chrono::steady_clock::now();
  fn();
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

/// A context with every dialect of the registry loaded up front, so that no
/// phase pays for loading a dialect on first use, and with threading off.
std::unique_ptr<MLIRContext> freshContext(const DialectRegistry &registry) {
  auto context =
      std::make_unique<MLIRContext>(registry, MLIRContext::Threading::DISABLED);
  context->loadAllAvailableDialects();
  return context;
}

llvm::SourceMgr sourceOf(llvm::StringRef bytes, llvm::StringRef name) {
  llvm::SourceMgr sourceMgr;
  sourceMgr.AddNewSourceBuffer(
      llvm::MemoryBuffer::getMemBufferCopy(bytes, name), llvm::SMLoc());
  return sourceMgr;
}

int fail(llvm::StringRef what) {
  llvm::errs() << "kavra-bench-opt --phases: " << what << "\n";
  return 1;
}

int runPhases(llvm::StringRef path, const DialectRegistry &registry) {
  auto file = llvm::MemoryBuffer::getFile(path);
  if (!file)
    return fail("cannot read " + path.str());
  llvm::StringRef text = (*file)->getBuffer();
  llvm::SourceMgr textSource = sourceOf(text, path);

  double parseVerify, parse, verifyTime, print, bcWrite, bcRead;
  {
    // An untimed read first: the process's heap grows to the module's size
    // here (page faults, the allocator asking the system for memory), not
    // in whichever phase would come first. The phases then run in the
    // steady state that a tool reaches after its first module.
    auto context = freshContext(registry);
    if (!parseSourceFile<ModuleOp>(textSource, ParserConfig(context.get())))
      return fail("the module does not parse or verify");
  }
  {
    auto context = freshContext(registry);
    OwningOpRef<ModuleOp> module;
    parseVerify = timed([&] {
      module = kavra_bench::phaseParseVerify(textSource, context.get());
    });
    if (!module)
      return fail("the module does not parse or verify");
  }

  std::string printed, bytecode;
  printed.reserve(text.size() * 2);
  uint64_t ops = 0, regions = 0, blocks = 0, blockArgs = 0;
  {
    auto context = freshContext(registry);
    OwningOpRef<ModuleOp> module;
    parse = timed(
        [&] { module = kavra_bench::phaseParse(textSource, context.get()); });
    if (!module)
      return fail("the module does not parse");
    LogicalResult verified = failure();
    verifyTime =
        timed([&] { verified = kavra_bench::phaseVerify(module.get()); });
    if (failed(verified))
      return fail("the module does not verify");
    module->walk([&](Operation *op) {
      ++ops;
      regions += op->getNumRegions();
      for (Region &region : op->getRegions())
        for (Block &block : region) {
          ++blocks;
          blockArgs += block.getNumArguments();
        }
    });
    print = timed([&] { kavra_bench::phasePrint(module.get(), printed); });
    LogicalResult written = failure();
    bcWrite = timed([&] {
      written = kavra_bench::phaseBytecodeWrite(module.get(), bytecode);
    });
    if (failed(written))
      return fail("the module cannot be written as bytecode");
  }
  {
    auto context = freshContext(registry);
    llvm::SourceMgr bytecodeSource = sourceOf(bytecode, "bytecode");
    OwningOpRef<ModuleOp> module;
    bcRead = timed([&] {
      module = kavra_bench::phaseBytecodeRead(bytecodeSource, context.get());
    });
    if (!module)
      return fail("the bytecode does not read back");
  }

  llvm::outs() << "{\"parse+verify\": " << parseVerify
               << ", \"parse\": " << parse << ", \"verify\": " << verifyTime
               << ", \"print\": " << print << ", \"bcwrite\": " << bcWrite
               << ", \"bcread\": " << bcRead
               << ", \"input_bytes\": " << text.size()
               << ", \"printed_bytes\": " << printed.size()
               << ", \"bytecode_bytes\": " << bytecode.size()
               << ", \"operations\": " << ops << ", \"regions\": " << regions
               << ", \"blocks\": " << blocks
               << ", \"block_arguments\": " << blockArgs << "}\n";
  return 0;
}

} // namespace

int main(int argc, char **argv) {
  DialectRegistry registry;
  registry.insert<kavra::KavraDialect, func::FuncDialect, arith::ArithDialect,
                  complex::ComplexDialect, scf::SCFDialect,
                  tensor::TensorDialect>();
  if (argc > 1 && llvm::StringRef(argv[1]) == "--phases") {
    if (argc != 3)
      return fail("usage: kavra-bench-opt --phases FILE");
    return runPhases(argv[2], registry);
  }
  registerTransformsPasses();
  return asMainReturnCode(
      MlirOptMain(argc, argv,
                  "Kavra benchmark driver (kavra, func, arith, complex, scf, "
                  "tensor)\n",
                  registry));
}
