//===- BytecodeFuzzer.cpp - Fuzz the bytecode reader on kavra IR ----------===//
//
// The input is read as bytecode; when it reads, the module is verified and,
// when it verifies, printed.
//
// The framework's bytecode reader trusts the structure of what it reads
// (counts size vectors, indices are followed unchecked): damage to that
// structure crashes the framework, not the dialect, and the malformed-bytecode
// unit test measures it. So the mutator here changes only what the dialect
// reads: the text of kavra attributes and types, which bytecode keeps as
// strings. It edits one such string in place, keeping its length (padding
// with blanks), so that every offset the framework reads stays valid.
//
//===----------------------------------------------------------------------===//

#include "FuzzSupport.h"

#include "mlir/Bytecode/BytecodeReader.h"
#include "mlir/IR/Block.h"
#include "mlir/IR/Verifier.h"
#include "llvm/Support/Alignment.h"
#include "llvm/Support/MemoryBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

using namespace mlir;

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

/// The [begin, end) ranges of the kavra attribute and type texts in a blob.
static std::vector<std::pair<size_t, size_t>> kavraTexts(const uint8_t *data,
                                                         size_t size) {
  std::vector<std::pair<size_t, size_t>> spans;
  llvm::StringRef blob(reinterpret_cast<const char *>(data), size);
  for (size_t at = 0; at < size;) {
    size_t hash = blob.find("#kavra", at), bang = blob.find("!kavra", at);
    size_t start = std::min(hash, bang);
    if (start == llvm::StringRef::npos)
      break;
    size_t end = blob.find('\0', start);
    if (end == llvm::StringRef::npos)
      end = size;
    spans.emplace_back(start, end);
    at = end;
  }
  return spans;
}

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size,
                                          size_t maxSize, unsigned seed) {
  (void)maxSize;
  std::vector<std::pair<size_t, size_t>> spans = kavraTexts(data, size);
  if (spans.empty())
    return size;
  std::minstd_rand rng(seed);
  auto [begin, end] = spans[rng() % spans.size()];
  size_t length = end - begin;
  size_t used = LLVMFuzzerMutate(data + begin, length, length);
  std::memset(data + begin + used, ' ', length - used);
  return size;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (kavra_fuzz::reachesKnownFrameworkFault(
          llvm::StringRef(reinterpret_cast<const char *>(data), size)))
    return 0;
  // The reader may look for aligned sections; the buffer is also
  // NUL-terminated, as the text of attributes is lexed in place.
  std::unique_ptr<llvm::WritableMemoryBuffer> buffer =
      llvm::WritableMemoryBuffer::getNewUninitMemBuffer(size, "input",
                                                        llvm::Align(64));
  if (size)
    std::memcpy(buffer->getBufferStart(), data, size);

  ParserConfig config(&kavra_fuzz::nextContext());
  Block block;
  if (failed(readBytecodeFile(buffer->getMemBufferRef(), &block, config)))
    return 0;
  for (Operation &op : block) {
    if (failed(verify(&op)))
      return 0;
  }
  for (Operation &op : block)
    (void)kavra_fuzz::print(&op);
  return 0;
}
