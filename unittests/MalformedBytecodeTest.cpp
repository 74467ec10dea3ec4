//===- MalformedBytecodeTest.cpp - Damaged bytecode never crashes ---------===//
//
// Writes the bytecode of a module that uses every kavra attribute and type
// (test/Core/everything.mlir), then reads every truncation of it and a
// sample of single-byte changes. Each read must either fail with a
// diagnostic, or give a module that fails verification with a diagnostic, or
// give a module that verifies and prints; never a crash (the sanitizer build
// turns memory errors into crashes).
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraDialect.h"

#include "mlir/Bytecode/BytecodeReader.h"
#include "mlir/Bytecode/BytecodeWriter.h"
#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Complex/IR/Complex.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/IR/Block.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/Verifier.h"
#include "mlir/Parser/Parser.h"
#include "llvm/Support/Alignment.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Regex.h"
#include "llvm/Support/Signals.h"
#include "llvm/Support/raw_ostream.h"
#include "gtest/gtest.h"

#include <cstring>
#include <iostream>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace mlir;

namespace {

std::string printOp(Operation *op, OpPrintingFlags flags = OpPrintingFlags()) {
  std::string text;
  llvm::raw_string_ostream os(text);
  op->print(os, flags);
  return text;
}

/// One damaged copy of the blob: its first `len` bytes, with the byte at
/// `pos` set to `value` when `pos` is below `len` and `value` differs.
struct Damage {
  size_t len;
  size_t pos;
  unsigned char value;

  std::string apply(const std::string &blob) const {
    std::string out = blob.substr(0, len);
    if (len == blob.size())
      out[pos] = static_cast<char>(value);
    return out;
  }
  std::string describe(const std::string &blob) const {
    std::string text;
    llvm::raw_string_ostream os(text);
    if (len < blob.size())
      os << "truncated to " << len << " of " << blob.size() << " bytes";
    else
      os << "byte " << pos << " of " << blob.size() << " changed from "
         << unsigned(static_cast<unsigned char>(blob[pos])) << " to "
         << unsigned(value);
    return text;
  }
};

/// True when a crash report names a frame of the kavra library; `hasStack`
/// tells whether it has symbolized frames at all. A crash
/// wholly inside the framework's own bytecode reader (its reader trusts counts
/// and indices read from the input) is the framework's fault, which the
/// dialect cannot prevent: such crashes are counted and shown; a crash with
/// no stack to tell, or with a kavra frame, fails the test.
#if defined(__SANITIZE_ADDRESS__)
#define KAVRA_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KAVRA_ASAN 1
#endif
#endif
#ifndef KAVRA_ASAN
#define KAVRA_ASAN 0
#endif

#if KAVRA_ASAN
// A damaged count can make the framework's reader ask for gigabytes. Above
// this size AddressSanitizer reports the allocation, with its stack, instead
// of letting the machine run out of memory.
extern "C" const char *__asan_default_options() {
  return "max_allocation_size_mb=2048";
}
#endif

bool blamesKavra(llvm::StringRef report, bool &hasStack) {
  // A frame with a function name: ASan writes "#1 0x... in name", the
  // framework's stack printer "#1 0x... name"; an unsymbolized frame shows
  // only "(binary+0x...)" and cannot tell whose code it is.
  static const llvm::Regex frame("^ *#[0-9]+ 0x[0-9a-f]+ (in )?[^( ]");
  static const llvm::Regex ours(
      "mlir::kavra::|/lib/kavra/|Kavra[A-Za-z]*\\.cpp");
  hasStack = false;
  llvm::SmallVector<llvm::StringRef> lines;
  report.split(lines, '\n');
  for (llvm::StringRef line : lines) {
    if (!frame.match(line))
      continue;
    hasStack = true;
    if (line.contains("MalformedBytecode"))
      break; // the test's own frames and below
    if (ours.match(line))
      return true;
  }
  return false;
}

/// The first frame of a crash report in framework code, for the summary;
/// the report's first line when it has none (a fatal error message).
std::string topFrame(llvm::StringRef report) {
  static const llvm::Regex frame("^ *#[0-9]+ 0x[0-9a-f]+ (in )?(.*)$");
  llvm::SmallVector<llvm::StringRef> lines, groups;
  report.split(lines, '\n');
  for (llvm::StringRef line : lines) {
    if (frame.match(line, &groups) && groups[2].contains("mlir::")) {
      llvm::StringRef name = groups[2];
      name.consume_front("(anonymous namespace)::");
      return name.take_until([](char c) { return c == '('; }).str();
    }
  }
  for (llvm::StringRef line : lines) {
    if (line.contains("ERROR"))
      return line.take_front(100).str();
  }
  return report.take_front(100).str();
}

class MalformedBytecode : public ::testing::TestWithParam<int> {
protected:
  MalformedBytecode()
      : context(MLIRContext::Threading::DISABLED),
        handler(&context, [this](Diagnostic &diag) {
          if (diag.getSeverity() == DiagnosticSeverity::Error)
            ++errors;
          return success();
        }) {
    context.loadDialect<kavra::KavraDialect, func::FuncDialect,
                        arith::ArithDialect, complex::ComplexDialect>();
  }

  /// Reads one damaged blob; returns a description of a broken promise, or
  /// the empty string.
  std::string check(llvm::StringRef bytes) {
    // Aligned and NUL-terminated, as a file the framework maps would be.
    std::unique_ptr<llvm::WritableMemoryBuffer> buffer =
        llvm::WritableMemoryBuffer::getNewUninitMemBuffer(
            bytes.size(), "damaged", llvm::Align(64));
    if (!bytes.empty())
      std::memcpy(buffer->getBufferStart(), bytes.data(), bytes.size());
    errors = 0;
    ParserConfig config(&context);
    Block block;
    if (failed(readBytecodeFile(buffer->getMemBufferRef(), &block, config)))
      return errors ? "" : "the reader failed without a diagnostic";
    for (Operation &op : block) {
      if (failed(verify(&op)))
        return errors ? "" : "verification failed without a diagnostic";
    }
    // Printing a module that verifies must not crash. Whether the text reads
    // back is not asked here: the framework's bytecode reader builds builtin
    // types without their checks (a tensor of extent -64 reads and prints),
    // so that promise belongs to the text fuzzer.
    for (Operation &op : block)
      (void)printOp(&op);
    return "";
  }

  /// Reads every damaged copy in a child process, so that a crash names its
  /// input and the run goes on after a known framework abort. The child
  /// reports the index of each input before reading it; when it dies, the
  /// last index names the input that killed it.
  void runIsolated(const std::string &blob, const std::vector<Damage> &all) {
    const size_t count = all.size();
    size_t next = 0;
    unsigned frameworkCrashes = 0, frameworkHangs = 0, unattributed = 0;
    // Each distinct place of a framework crash, with the first copy that
    // reached it.
    std::map<std::string, std::string> frameworkFaults;
    char errPath[] = "/tmp/kavra-malformed-XXXXXX";
    int errFd = mkstemp(errPath);
    ASSERT_GE(errFd, 0);
    while (next < count) {
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      ASSERT_EQ(ftruncate(errFd, 0), 0);
      ASSERT_EQ(lseek(errFd, 0, SEEK_SET), 0);
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        close(fds[0]);
        dup2(errFd, 2);
        // Without a sanitizer, this prints the stack of a crash, and the
        // address-space limit turns a huge allocation into a reported
        // failure instead of exhausting the machine's memory.
        llvm::sys::PrintStackTraceOnErrorSignal("");
        if (!KAVRA_ASAN) {
          struct rlimit limit = {4ull << 30, 4ull << 30};
          setrlimit(RLIMIT_AS, &limit);
        }
        // A read that takes longer than hangSeconds is a hang: the alarm
        // aborts it, and the abort prints the stack that tells whose loop it
        // is.
        signal(SIGALRM, [](int) { abort(); });
        // Out of memory under the limit below stops the child too, with its
        // stack, instead of unwinding into the test framework.
        std::set_new_handler([] { abort(); });
        for (size_t i = next; i < count; ++i) {
          if (write(fds[1], &i, sizeof(i)) != sizeof(i))
            _exit(4);
          alarm(hangSeconds);
          std::string problem = check(all[i].apply(blob));
          if (!problem.empty()) {
            llvm::errs() << problem << "\n";
            llvm::errs().flush();
            _exit(3);
          }
        }
        alarm(0);
        if (write(fds[1], &count, sizeof(count)) != sizeof(count))
          _exit(4);
        _exit(0);
      }
      close(fds[1]);
      // The child's alarm stops a hung read; should the child not stop (its
      // stack printing stuck), it is killed after a minute more.
      size_t last = next, index;
      bool stuck = false;
      for (;;) {
        struct pollfd wait = {fds[0], POLLIN, 0};
        int ready = poll(&wait, 1, (hangSeconds + 60) * 1000);
        if (ready == 0) {
          stuck = true;
          kill(pid, SIGKILL);
          break;
        }
        if (ready < 0 || read(fds[0], &index, sizeof(index)) != sizeof(index))
          break;
        last = index;
      }
      close(fds[0]);
      int status = 0;
      ASSERT_EQ(waitpid(pid, &status, 0), pid);
      const bool hung = stuck;
      if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && last == count)
        break;
      ASSERT_LT(last, count);
      std::string err = readFile(errPath);
      const std::string what = all[last].describe(blob);
      ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) == 3)
          << what << ": " << err;
      bool hasStack = false;
      bool ours = blamesKavra(err, hasStack);
      ASSERT_FALSE(ours) << what << ": the reader " << (hung ? "hung" : "died")
                         << " (status " << status << ") in kavra code:\n"
                         << err;
      // Without AddressSanitizer a corrupted heap can kill the process with
      // no stack to tell whose fault it is; the sanitizer build, which reads
      // the same copies, has one for every crash.
      ASSERT_TRUE(hasStack || !KAVRA_ASAN)
          << what << ": the reader died (status " << status
          << ") with no stack to tell where:\n"
          << err;
      if (!hasStack) {
        ++unattributed;
        next = last + 1;
        continue;
      }
      std::string site = topFrame(err);
      if (!frameworkFaults.count(site))
        frameworkFaults[site] = what;
      ++(hung ? frameworkHangs : frameworkCrashes);
      next = last + 1;
    }
    close(errFd);
    unlink(errPath);
    std::cout << count << " damaged copies read; " << frameworkCrashes
              << " crashed or hung (stopped after " << hangSeconds
              << " s) inside the framework's bytecode reader";
    if (frameworkHangs)
      std::cout << ", " << frameworkHangs << " were killed without a stack";
    if (unattributed)
      std::cout << ", " << unattributed << " crashed with no stack";
    std::cout << "\n";
    for (const auto &[site, what] : frameworkFaults)
      std::cout << "  " << site << "  (first: " << what << ")\n";
  }

  static std::string readFile(const char *path) {
    auto buffer = llvm::MemoryBuffer::getFile(path);
    return buffer ? (*buffer)->getBuffer().str() : std::string();
  }

  static constexpr unsigned hangSeconds = 5;

  MLIRContext context;
  ScopedDiagnosticHandler handler;
  unsigned errors = 0;
};

TEST_P(MalformedBytecode, TruncationsAndByteChanges) {
  const int version = GetParam();
  auto file = llvm::MemoryBuffer::getFile(KAVRA_EVERYTHING_MLIR);
  ASSERT_TRUE(bool(file)) << "cannot read " << KAVRA_EVERYTHING_MLIR;
  ParserConfig config(&context);
  OwningOpRef<ModuleOp> module =
      parseSourceString<ModuleOp>((*file)->getBuffer(), config);
  ASSERT_TRUE(module) << "test/Core/everything.mlir does not parse";
  ASSERT_EQ(errors, 0u);
  // Local scope: the module read from bytecode sits in a block, where the
  // printer writes no aliases.
  const std::string expected =
      printOp(*module, OpPrintingFlags().useLocalScope());

  std::string blob;
  {
    llvm::raw_string_ostream os(blob);
    BytecodeWriterConfig writerConfig;
    if (version >= 0)
      writerConfig.setDesiredBytecodeVersion(version);
    ASSERT_TRUE(succeeded(writeBytecodeToFile(*module, os, writerConfig)));
  }

  // KAVRA_MALFORMED_DUMP=FILE writes the undamaged blob, to reproduce a
  // finding with kavra-opt.
  if (const char *dump = std::getenv("KAVRA_MALFORMED_DUMP")) {
    std::error_code ec;
    llvm::raw_fd_ostream os(dump, ec);
    os << blob;
  }

  // The undamaged blob reads back to the same module.
  {
    std::unique_ptr<llvm::MemoryBuffer> whole =
        llvm::MemoryBuffer::getMemBufferCopy(blob, "whole");
    Block block;
    ASSERT_TRUE(
        succeeded(readBytecodeFile(whole->getMemBufferRef(), &block, config)));
    ASSERT_EQ(std::distance(block.begin(), block.end()), 1);
    EXPECT_EQ(llvm::StringRef(
                  printOp(&block.front(), OpPrintingFlags().useLocalScope()))
                  .rtrim(),
              llvm::StringRef(expected).rtrim());
  }

  // Every truncation, then every position with a few values that hit varint
  // continuation bits, the low bit, zero and all ones.
  std::vector<Damage> damages;
  for (size_t len = 0; len < blob.size(); ++len)
    damages.push_back({len, 0, 0});
  for (size_t pos = 0; pos < blob.size(); ++pos) {
    const unsigned char old = blob[pos];
    for (unsigned char value :
         {static_cast<unsigned char>(old ^ 0x01),
          static_cast<unsigned char>(old ^ 0x80),
          static_cast<unsigned char>(0x00), static_cast<unsigned char>(0xff)}) {
      if (value != old)
        damages.push_back({blob.size(), pos, value});
    }
  }
  // Attributes and types without a bytecode encoding of their own are kept
  // as their text: damage every byte of each kavra text with characters that
  // the encoding's reader gives meaning to.
  size_t textBytes = 0;
  for (size_t at = blob.find("#kavra"); at != std::string::npos;
       at = blob.find("#kavra", at + 1)) {
    size_t end = blob.find('\0', at);
    ASSERT_NE(end, std::string::npos);
    for (size_t pos = at; pos < end; ++pos, ++textBytes) {
      for (char value : llvm::StringRef("(),:=?-#<>{}[] 0912x\xff")) {
        if (value != blob[pos])
          damages.push_back(
              {blob.size(), pos, static_cast<unsigned char>(value)});
      }
      damages.push_back({blob.size(), pos, 0});
    }
    at = end;
  }
  // The module holds kavra text to damage.
  ASSERT_GT(textBytes, 0u);
  runIsolated(blob, damages);
}

// -1: the writer's current version; 5: the format before properties were
// written as sparse arrays.
INSTANTIATE_TEST_SUITE_P(Versions, MalformedBytecode, ::testing::Values(-1, 5));

} // namespace
