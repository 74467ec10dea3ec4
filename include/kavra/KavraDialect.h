//===- KavraDialect.h - The kavra dialect -----------------------*- C++ -*-===//
//
// The dialect class. Hosts load it into their context with
// `context.getOrLoadDialect<mlir::kavra::KavraDialect>()` or through a
// dialect registry.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_KAVRADIALECT_H
#define KAVRA_KAVRADIALECT_H

#include "mlir/IR/Dialect.h"

#include "kavra/KavraDialect.h.inc"

#endif // KAVRA_KAVRADIALECT_H
