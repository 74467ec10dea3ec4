//===- KavraOps.td - kavra operations ----------------------*- tablegen -*-===//
//
// All operations of the dialect. The definitions are grouped by subsystem in
// the included files; generated definitions are sharded across several
// translation units (see lib/kavra/KavraDialect/KavraOps*.cpp).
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

#endif // KAVRA_OPS_TD
