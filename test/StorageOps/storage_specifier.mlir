// Printed forms read back to the same operations, through text, the generic
// form and bytecode (old and current property encodings alike).
// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode --emit-bytecode-version=5 | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC
// The printed text itself is a fixed point of every reading:
// RUN: kavra-opt %s > %t.text
// RUN: kavra-opt %t.text > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt > %t.generic && diff %t.text %t.generic
// RUN: kavra-opt %s --emit-bytecode | kavra-opt > %t.bc && diff %t.text %t.bc
// RUN: kavra-opt %s --emit-bytecode --emit-bytecode-version=5 | kavra-opt > %t.bc5 && diff %t.text %t.bc5

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton(soa))
}>
#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

// CHECK-LABEL: func @init(
// CHECK-SAME:    %[[S:.*]]: !kavra.storage_specifier<#[[CSR:[a-z0-9_]+]]>)
// CHECK:         %[[A:.*]] = kavra.storage_specifier.init : !kavra.storage_specifier<#[[CSR]]>
// CHECK:         %[[B:.*]] = kavra.storage_specifier.init with %[[S]] : from !kavra.storage_specifier<#[[CSR]]> to !kavra.storage_specifier<#[[COO:[a-z0-9_]+]]>
// CHECK:         %[[C:.*]] = kavra.storage_specifier.init {tag} : !kavra.storage_specifier<#[[COO]]>
// CHECK:         return %[[A]], %[[B]], %[[C]]
// GENERIC-LABEL: "func.func"() <{{{.*}}sym_name = "init"
// GENERIC:       "kavra.storage_specifier.init"() : () -> !kavra.storage_specifier<
// GENERIC:       "kavra.storage_specifier.init"(%{{.*}}) : (!kavra.storage_specifier<{{.*}}>) -> !kavra.storage_specifier<
func.func @init(%s: !kavra.storage_specifier<#CSR>)
    -> (!kavra.storage_specifier<#CSR>, !kavra.storage_specifier<#COO>,
        !kavra.storage_specifier<#COO>) {
  %a = kavra.storage_specifier.init : !kavra.storage_specifier<#CSR>
  %b = kavra.storage_specifier.init with %s
     : from !kavra.storage_specifier<#CSR> to !kavra.storage_specifier<#COO>
  %c = kavra.storage_specifier.init {tag} : !kavra.storage_specifier<#COO>
  return %a, %b, %c : !kavra.storage_specifier<#CSR>,
      !kavra.storage_specifier<#COO>, !kavra.storage_specifier<#COO>
}

// The source type after "from" is read, but only a given source uses it.
// CHECK-LABEL: func @init_from_without_source(
// CHECK:         kavra.storage_specifier.init : !kavra.storage_specifier<#[[COO]]>
func.func @init_from_without_source() -> !kavra.storage_specifier<#COO> {
  %a = kavra.storage_specifier.init
     : from !kavra.storage_specifier<#CSR> to !kavra.storage_specifier<#COO>
  return %a : !kavra.storage_specifier<#COO>
}

// CHECK-LABEL: func @get_set(
// CHECK-SAME:    %[[S:.*]]: !kavra.storage_specifier<#[[COO]]>, %[[V:.*]]: index)
// CHECK:         %[[N:.*]] = kavra.storage_specifier.get %[[S]] lvl_sz at 1 : !kavra.storage_specifier<#[[COO]]>
// CHECK:         %[[M:.*]] = kavra.storage_specifier.get %[[S]] val_mem_sz : !kavra.storage_specifier<#[[COO]]>
// CHECK:         %[[P:.*]] = kavra.storage_specifier.get %[[S]] pos_mem_sz at 0 {tag} : !kavra.storage_specifier<#[[COO]]>
// CHECK:         %[[T:.*]] = kavra.storage_specifier.set %[[S]] crd_mem_sz at 1 with %[[V]] : !kavra.storage_specifier<#[[COO]]>
// CHECK:         %[[U:.*]] = kavra.storage_specifier.set %[[T]] val_mem_sz with %[[N]] : !kavra.storage_specifier<#[[COO]]>
// CHECK:         return %[[M]], %[[P]], %[[U]]
// GENERIC-LABEL: sym_name = "get_set"
// GENERIC:       "kavra.storage_specifier.get"(%{{.*}}) <{level = 1 : index, specifierKind = #kavra<kind lvl_sz>}> : (!kavra.storage_specifier<{{.*}}>) -> index
// GENERIC:       "kavra.storage_specifier.get"(%{{.*}}) <{specifierKind = #kavra<kind val_mem_sz>}>
// GENERIC:       "kavra.storage_specifier.set"(%{{.*}}, %{{.*}}) <{level = 1 : index, specifierKind = #kavra<kind crd_mem_sz>}> : (!kavra.storage_specifier<{{.*}}>, index) -> !kavra.storage_specifier<
func.func @get_set(%s: !kavra.storage_specifier<#COO>, %v: index)
    -> (index, index, !kavra.storage_specifier<#COO>) {
  %n = kavra.storage_specifier.get %s lvl_sz at 1 : !kavra.storage_specifier<#COO>
  %m = kavra.storage_specifier.get %s val_mem_sz : !kavra.storage_specifier<#COO>
  %p = kavra.storage_specifier.get %s pos_mem_sz at 0 {tag}
     : !kavra.storage_specifier<#COO>
  %t = kavra.storage_specifier.set %s crd_mem_sz at 1 with %v
     : !kavra.storage_specifier<#COO>
  %u = kavra.storage_specifier.set %t val_mem_sz with %n
     : !kavra.storage_specifier<#COO>
  return %m, %p, %u : index, index, !kavra.storage_specifier<#COO>
}

// CHECK-LABEL: func @slice(
// CHECK:         kavra.storage_specifier.get %{{.*}} dim_offset at 0 : !kavra.storage_specifier<#{{[a-z0-9_]+}}>
// CHECK:         kavra.storage_specifier.set %{{.*}} dim_stride at 1 with %{{.*}} : !kavra.storage_specifier<#{{[a-z0-9_]+}}>
func.func @slice(%s: !kavra.storage_specifier<#Slice>, %v: index)
    -> (index, !kavra.storage_specifier<#Slice>) {
  %o = kavra.storage_specifier.get %s dim_offset at 0 : !kavra.storage_specifier<#Slice>
  %t = kavra.storage_specifier.set %s dim_stride at 1 with %v
     : !kavra.storage_specifier<#Slice>
  return %o, %t : index, !kavra.storage_specifier<#Slice>
}
