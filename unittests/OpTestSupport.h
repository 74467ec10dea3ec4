//===- OpTestSupport.h - Building operations in unit tests ------*- C++ -*-===//
//
// The fixture the operation tests share: a context with the dialect loaded,
// a module to build into, and the small helpers that make operands and read
// back what the verifier and the printer say.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_UNITTESTS_OPTESTSUPPORT_H
#define KAVRA_UNITTESTS_OPTESTSUPPORT_H

#include "kavra/KavraAttrs.h"
#include "kavra/KavraDialect.h"
#include "kavra/KavraInterfaces.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinOps.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/IR/PatternMatch.h"
#include "mlir/IR/Verifier.h"

#include "gtest/gtest.h"

#include <string>
#include <vector>

namespace kavra_test {

/// Encodings several operation tests build on.
inline constexpr const char *kCSR =
    "#kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>";
inline constexpr const char *kCSC =
    "#kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>";
inline constexpr const char *kCOO = "#kavra.encoding<{ map = (i, j) -> (i : "
                                    "compressed(nonunique), j : singleton) }>";
inline constexpr const char *kUnorderedCSR =
    "#kavra.encoding<{ map = (i, j) -> (i : dense, j : "
    "compressed(nonordered)) }>";
inline constexpr const char *kAllDense =
    "#kavra.encoding<{ map = (i, j) -> (i : dense, j : dense) }>";

/// A module to build kavra operations into. Fixtures with death tests pass
/// `Threading::DISABLED`, so that the death tests can fork safely.
class OpTest : public ::testing::Test {
protected:
  explicit OpTest(mlir::MLIRContext::Threading threading =
                      mlir::MLIRContext::Threading::ENABLED)
      : context(threading), builder(&context) {
    context.getOrLoadDialect<mlir::kavra::KavraDialect>();
    module = mlir::ModuleOp::create(loc);
    builder.setInsertionPointToEnd(module->getBody());
  }

  /// The encoding written as `text`; a failed parse fails the test.
  mlir::kavra::KavraEncodingAttr encoding(llvm::StringRef text) {
    auto enc = llvm::dyn_cast_or_null<mlir::kavra::KavraEncodingAttr>(
        mlir::parseAttribute(text, &context));
    EXPECT_TRUE(enc) << text.str();
    return enc;
  }

  /// A ranked tensor type, of f64 unless `elementType` is given.
  mlir::RankedTensorType tensor(llvm::ArrayRef<int64_t> shape,
                                mlir::Attribute enc = {},
                                mlir::Type elementType = {}) {
    return mlir::RankedTensorType::get(
        shape, elementType ? elementType : builder.getF64Type(), enc);
  }

  /// A value of the given type, defined by an unregistered operation (the
  /// fixture or the test allows unregistered dialects).
  mlir::Value valueOf(mlir::Type type, mlir::Location at) {
    mlir::OperationState state(at, "test.value");
    state.addTypes(type);
    return builder.create(state)->getResult(0);
  }
  mlir::Value valueOf(mlir::Type type) { return valueOf(type, loc); }

  /// An operation that uses `value`, so that replacements can be seen.
  mlir::Operation *useOf(mlir::Value value) {
    mlir::OperationState state(loc, "test.use");
    state.addOperands(value);
    return builder.create(state);
  }

  /// Verifies `op` and collects the diagnostics it reports.
  std::string verifyMessages(mlir::Operation *op) {
    std::string messages;
    mlir::ScopedDiagnosticHandler handler(&context,
                                          [&](mlir::Diagnostic &diag) {
                                            messages += diag.str();
                                            messages += "\n";
                                          });
    (void)mlir::verify(op);
    return messages;
  }

  /// Stages `op` through a sort with `rewriter` placed right before it;
  /// `tmp` receives the intermediate.
  static mlir::LogicalResult stageWithSort(mlir::PatternRewriter &rewriter,
                                           mlir::Operation *op,
                                           mlir::Value &tmp) {
    rewriter.setInsertionPoint(op);
    return llvm::cast<mlir::kavra::StageWithSortSparseOp>(op).stageWithSort(
        rewriter, tmp);
  }

  /// The names an operation offers the printer for its results.
  static std::vector<std::string> resultNames(mlir::OpAsmOpInterface op) {
    std::vector<std::string> names(op->getNumResults());
    op.getAsmResultNames([&](mlir::Value value, llvm::StringRef name) {
      names[llvm::cast<mlir::OpResult>(value).getResultNumber()] = name.str();
    });
    return names;
  }

  /// The text of `op`, printed even when it does not verify.
  static std::string print(mlir::Operation *op) {
    std::string text;
    llvm::raw_string_ostream os(text);
    op->print(os, mlir::OpPrintingFlags().assumeVerified());
    return text;
  }

  mlir::MLIRContext context;
  mlir::OpBuilder builder;
  mlir::Location loc = mlir::UnknownLoc::get(&context);
  mlir::OwningOpRef<mlir::ModuleOp> module;
};

} // namespace kavra_test

#endif // KAVRA_UNITTESTS_OPTESTSUPPORT_H
