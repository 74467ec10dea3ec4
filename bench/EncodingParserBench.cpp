//===- EncodingParserBench.cpp - Encoding parser against affine maps ------===//
//
// Parses N distinct encodings and N distinct affine map attributes with the
// same map (a 2x2 block-sparse map with distinct block sizes), each set in a
// fresh context so that every parse builds a new attribute. Prints the best
// rate of three rounds of each as one JSON line.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraDialect.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/raw_ostream.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

using namespace mlir;

static double parseAll(const std::vector<std::string> &texts) {
  MLIRContext context(MLIRContext::Threading::DISABLED);
  context.loadDialect<kavra::KavraDialect>();
  auto start = std::chrono::steady_clock::now();
  for (const std::string &text : texts) {
    if (!parseAttribute(text, &context)) {
      llvm::errs() << "does not parse: " << text << "\n";
      std::exit(1);
    }
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  return took.count();
}

int main(int argc, char **argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
  std::vector<std::string> encodings, maps;
  for (int k = 0; k < count; ++k) {
    std::string b1 = std::to_string(2 + k % 256);
    std::string b2 = std::to_string(2 + k / 256);
    std::string body = "(d0, d1) -> (d0 floordiv " + b1 + "{0}, d1 floordiv " +
                       b2 + "{1}, d0 mod " + b1 + "{0}, d1 mod " + b2 + "{0})";
    auto fill = [&](llvm::StringRef dense, llvm::StringRef compressed) {
      std::string out;
      for (size_t i = 0; i < body.size(); ++i) {
        if (body[i] == '{' && i + 2 < body.size() && body[i + 2] == '}') {
          out += body[i + 1] == '0' ? dense.str() : compressed.str();
          i += 2;
        } else {
          out += body[i];
        }
      }
      return out;
    };
    encodings.push_back(
        "#kavra.encoding<{ map = " + fill(" : dense", " : compressed") + " }>");
    maps.push_back("affine_map<" + fill("", "") + ">");
  }
  double encodingBest = 1e30, mapBest = 1e30;
  for (int round = 0; round < 3; ++round) {
    encodingBest = std::min(encodingBest, parseAll(encodings));
    mapBest = std::min(mapBest, parseAll(maps));
  }
  llvm::outs() << "{\"count\": " << count
               << ", \"encodings_per_s\": " << count / encodingBest
               << ", \"affine_maps_per_s\": " << count / mapBest
               << ", \"example_encoding\": \"" << encodings.back()
               << "\", \"example_map\": \"" << maps.back() << "\"}\n";
  return 0;
}
