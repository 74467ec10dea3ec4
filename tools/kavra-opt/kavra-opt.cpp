//===- kavra-opt.cpp - The kavra optimiser driver -------------------------===//
//
// The framework's opt driver with the kavra dialect and the dialects its IR
// is written beside (func, arith, complex), and the framework's generic
// transformation passes such as --canonicalize.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraDialect.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Complex/IR/Complex.h"
#include "mlir/Dialect/Func/IR/FuncOps.h"
#include "mlir/IR/DialectRegistry.h"
#include "mlir/Tools/mlir-opt/MlirOptMain.h"
#include "mlir/Transforms/Passes.h"

int main(int argc, char **argv) {
  mlir::registerTransformsPasses();
  mlir::DialectRegistry registry;
  registry.insert<mlir::kavra::KavraDialect, mlir::func::FuncDialect,
                  mlir::arith::ArithDialect, mlir::complex::ComplexDialect>();
  return mlir::asMainReturnCode(
      mlir::MlirOptMain(argc, argv, "Kavra optimiser driver\n", registry));
}
