//===- KavraDialect.td - Reference documentation input -----*- tablegen -*-===//
//
// Everything the dialect defines, gathered for mlir-tblgen -gen-dialect-doc:
// the dialect, its attributes, enumerations, types and operations.
//
//===----------------------------------------------------------------------===//

include "kavra/KavraDialect.td"
include "kavra/KavraAttrDefs.td"
include "kavra/KavraEnums.td"
include "kavra/KavraTypeDefs.td"
include "kavra/KavraOps.td"
