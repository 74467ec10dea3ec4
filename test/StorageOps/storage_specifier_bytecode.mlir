// Bytecode keeps the text of the kind attribute. Patching that text gives a
// property of another class, which the typed read of the properties refuses
// with a diagnostic, or another kind, which the entry check then judges.
//
// RUN: kavra-opt %s --emit-bytecode -o %t.mlirbc
// RUN: kavra-opt %t.mlirbc | FileCheck %s --check-prefix=FIT
// RUN: %python %S/../Inputs/patch_bytes.py %t.mlirbc %t.unit.mlirbc \
// RUN:   "#kavra<kind val_mem_sz>" "unit"
// RUN: not kavra-opt %t.unit.mlirbc 2>&1 | FileCheck %s --check-prefix=UNIT
// RUN: %python %S/../Inputs/patch_bytes.py %t.mlirbc %t.slice.mlirbc \
// RUN:   "#kavra<kind val_mem_sz>" "#kavra<slice(1, 4, 1)>"
// RUN: not kavra-opt %t.slice.mlirbc 2>&1 | FileCheck %s --check-prefix=SLICE
// RUN: %python %S/../Inputs/patch_bytes.py %t.mlirbc %t.kind.mlirbc \
// RUN:   "#kavra<kind val_mem_sz>" "#kavra<kind lvl_sz>"
// RUN: not kavra-opt %t.kind.mlirbc 2>&1 | FileCheck %s --check-prefix=KIND

// FIT: kavra.storage_specifier.get %{{.*}} val_mem_sz :
// UNIT: error: expected mlir::kavra::StorageSpecifierKindAttr, but got: unit
// SLICE: error: expected mlir::kavra::StorageSpecifierKindAttr, but got: #kavra<slice(1, 4, 1)>
// KIND: error: missing level argument

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @f(%s: !kavra.storage_specifier<#COO>) -> index {
  %0 = kavra.storage_specifier.get %s val_mem_sz : !kavra.storage_specifier<#COO>
  return %0 : index
}
