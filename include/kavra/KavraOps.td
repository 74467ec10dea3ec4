//===- KavraOps.td - kavra operations ----------------------*- tablegen -*-===//
//
// All operations of the dialect, grouped by subsystem in the included files.
// Each group Kavra<Group>.td has its hand-written hooks in
// lib/kavra/KavraDialect/<Group>.cpp, one banner per operation in the order
// of the .td file, and its lit tests in test/<Group>/.
// The generated definitions of kavra.extract_iteration_space,
// kavra.extract_value and kavra.iterate are emitted apart, so that the
// dialect registers them first; those of the other operations are sharded
// across several translation units and registered in the order of their
// class names (include/kavra/CMakeLists.txt, KavraOpDefs.cpp.in). Name each
// record Kavra_<ClassName>: the generated lists follow the record names.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_OPS_TD
#define KAVRA_OPS_TD

include "kavra/KavraDialect.td"
include "kavra/KavraConstraints.td"
include "kavra/KavraInterfaces.td"
include "mlir/IR/OpBase.td"
include "mlir/Interfaces/InferTypeOpInterface.td"
include "mlir/Interfaces/SideEffectInterfaces.td"

class Kavra_Op<string mnemonic, list<Trait> traits = []>
    : Op<Kavra_Dialect, mnemonic, traits>;

include "kavra/KavraStorageOps.td"
include "kavra/KavraTensorOps.td"
include "kavra/KavraBufferOps.td"
include "kavra/KavraRegionOps.td"
include "kavra/KavraIterationOps.td"

#endif // KAVRA_OPS_TD
