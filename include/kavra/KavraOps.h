//===- KavraOps.h - kavra operations ----------------------------*- C++ -*-===//
//
// The operation classes of the dialect.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_KAVRAOPS_H
#define KAVRA_KAVRAOPS_H

#include "kavra/I64BitSet.h"
#include "kavra/KavraAttrs.h"
#include "kavra/KavraDialect.h"
#include "kavra/KavraEnums.h"
#include "kavra/KavraInterfaces.h"
#include "kavra/KavraTypes.h"

#include "mlir/Bytecode/BytecodeOpInterface.h"
#include "mlir/IR/Builders.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/ImplicitLocOpBuilder.h"
#include "mlir/IR/OpDefinition.h"
#include "mlir/IR/OpImplementation.h"
#include "mlir/Interfaces/ControlFlowInterfaces.h"
#include "mlir/Interfaces/InferTypeOpInterface.h"
#include "mlir/Interfaces/LoopLikeInterface.h"
#include "mlir/Interfaces/SideEffectInterfaces.h"

// This project builds with the framework's -Wno-unused-parameter, but a host
// that adds it with add_subdirectory and compiles with plain -Wextra sees
// this header as a non-system one: the generated declarations leave
// `odsOperandsSize` unused, which g++ and clang both report.
#define GET_OP_CLASSES
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#include "kavra/KavraOps.h.inc"
#pragma GCC diagnostic pop

#endif // KAVRA_KAVRAOPS_H
