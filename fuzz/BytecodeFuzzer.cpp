//===- BytecodeFuzzer.cpp - Fuzz the bytecode reader on kavra IR ----------===//
//
// The input is read as bytecode; when it reads, the module is verified and,
// when it verifies, printed. Inputs that lack the bytecode magic get it
// prepended, so that every run reaches the reader's body.
//
//===----------------------------------------------------------------------===//

#include "FuzzSupport.h"

#include "mlir/Bytecode/BytecodeReader.h"
#include "mlir/IR/Block.h"
#include "mlir/IR/Verifier.h"
#include "llvm/Support/Alignment.h"
#include "llvm/Support/MemoryBuffer.h"

#include <cstdint>
#include <cstring>

using namespace mlir;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static const char magic[] = {'M', 'L', '\xef', 'R'};
  bool hasMagic = size >= sizeof(magic) && !std::memcmp(data, magic, 4);
  size_t total = size + (hasMagic ? 0 : sizeof(magic));
  // The reader may look for aligned sections; the buffer is also
  // NUL-terminated, as textual pieces inside bytecode are lexed in place.
  std::unique_ptr<llvm::WritableMemoryBuffer> buffer =
      llvm::WritableMemoryBuffer::getNewUninitMemBuffer(total, "input",
                                                        llvm::Align(64));
  char *out = buffer->getBufferStart();
  if (!hasMagic) {
    std::memcpy(out, magic, sizeof(magic));
    out += sizeof(magic);
  }
  if (size)
    std::memcpy(out, data, size);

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
