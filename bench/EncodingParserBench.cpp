//===- EncodingParserBench.cpp - Encoding parser against affine maps ------===//
//
// Parses N encodings and N affine map attributes whose maps are the same
// size: the same dimensions and the same result expressions, the encoding
// adding a level type to each result. Four shapes: a 2x2 block-sparse map
// (four results, floordiv and mod) with distinct block sizes, so that every
// text builds a new attribute; and the CSR, CSC and a permuted 3-d map, the
// same text N times, so that both parsers find the attribute already
// uniqued after the first. Each set is parsed in a fresh context. Prints one
// JSON line with the best rate of three rounds of each.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraDialect.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/MLIRContext.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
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

namespace {
/// One map shape: its dimensions, and its results each with the level type
/// that the encoding gives it.
struct Shape {
  const char *name;
  bool distinct;
  std::string dims;
  std::vector<std::pair<std::string, std::string>> results;
};
} // namespace

/// The k-th map of a shape: the block sizes of the block-sparse shape
/// depend on k, the other shapes do not.
static Shape shapeAt(int which, int k) {
  switch (which) {
  case 0: {
    std::string b1 = std::to_string(2 + k % 256);
    std::string b2 = std::to_string(2 + k / 256);
    return {"bsr",
            true,
            "d0, d1",
            {{"d0 floordiv " + b1, "dense"},
             {"d1 floordiv " + b2, "compressed"},
             {"d0 mod " + b1, "dense"},
             {"d1 mod " + b2, "dense"}}};
  }
  case 1:
    return {"csr", false, "d0, d1", {{"d0", "dense"}, {"d1", "compressed"}}};
  case 2:
    return {"csc", false, "d0, d1", {{"d1", "dense"}, {"d0", "compressed"}}};
  default:
    return {"3d-permuted",
            false,
            "d0, d1, d2",
            {{"d2", "dense"}, {"d0", "compressed"}, {"d1", "compressed"}}};
  }
}

static std::string encodingText(const Shape &shape) {
  std::string out = "#kavra.encoding<{ map = (" + shape.dims + ") -> (";
  for (size_t i = 0; i < shape.results.size(); ++i)
    out += (i ? ", " : "") + shape.results[i].first + " : " +
           shape.results[i].second;
  return out + ") }>";
}

static std::string mapText(const Shape &shape) {
  std::string out = "affine_map<(" + shape.dims + ") -> (";
  for (size_t i = 0; i < shape.results.size(); ++i)
    out += (i ? ", " : "") + shape.results[i].first;
  return out + ")>";
}

int main(int argc, char **argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 20000;
  llvm::outs() << "{\"count\": " << count << ", \"shapes\": [";
  for (int which = 0; which < 4; ++which) {
    std::vector<std::string> encodings, maps;
    for (int k = 0; k < count; ++k) {
      Shape shape = shapeAt(which, k);
      encodings.push_back(encodingText(shape));
      maps.push_back(mapText(shape));
    }
    double encodingBest = 1e30, mapBest = 1e30;
    for (int round = 0; round < 3; ++round) {
      encodingBest = std::min(encodingBest, parseAll(encodings));
      mapBest = std::min(mapBest, parseAll(maps));
    }
    Shape last = shapeAt(which, count - 1);
    llvm::outs() << (which ? ", " : "") << "{\"name\": \"" << last.name
                 << "\", \"distinct\": " << (last.distinct ? "true" : "false")
                 << ", \"encodings_per_s\": " << count / encodingBest
                 << ", \"affine_maps_per_s\": " << count / mapBest
                 << ", \"example_encoding\": \"" << encodings.back()
                 << "\", \"example_map\": \"" << maps.back() << "\"}";
  }
  llvm::outs() << "]}\n";
  return 0;
}
