// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC
// Without aliases the encoder prints in its stripped form, which reads back:
// RUN: kavra-opt %s --mlir-print-local-scope | FileCheck %s --check-prefix=LOCAL
// RUN: kavra-opt %s --mlir-print-local-scope | kavra-opt | FileCheck %s
// The printed text itself is a fixed point of every reading:
// RUN: kavra-opt %s > %t.text
// RUN: kavra-opt %t.text > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt > %t.generic && diff %t.text %t.generic
// RUN: kavra-opt %s --emit-bytecode | kavra-opt > %t.bc && diff %t.text %t.bc
// RUN: kavra-opt %s --emit-bytecode --emit-bytecode-version=5 | kavra-opt > %t.bc5 && diff %t.text %t.bc5

#BSR = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 2 : compressed,
                   i mod 2 : dense, j mod 2 : dense)
}>

// The direction prints as its bare keyword directly followed by "[", also
// when it was read as a full attribute.
// CHECK-LABEL: func @translate(
// CHECK-SAME:    %[[I:[^:]*]]: index, %[[J:[^:]*]]: index)
// CHECK:         %[[L:.*]]:4 = kavra.crd_translate dim_to_lvl[%[[I]], %[[J]]] as #[[BSR:[a-z0-9_]+]] : index, index, index, index
// CHECK-NEXT:    %[[D:.*]]:2 = kavra.crd_translate lvl_to_dim[%[[L]]#0, %[[L]]#1, %[[L]]#2, %[[L]]#3] as #[[BSR]] {tag} : index, index
// CHECK-NEXT:    return %[[D]]#0, %[[D]]#1
// GENERIC:       "kavra.crd_translate"(%{{.*}}, %{{.*}}) <{direction = #kavra<CrdTransDirection dim_to_lvl>, encoder = #sparse}> : (index, index) -> (index, index, index, index)
// LOCAL:         kavra.crd_translate dim_to_lvl[%{{.*}}, %{{.*}}] as <{ map = (d0, d1) -> (d0 floordiv 2 : dense, d1 floordiv 2 : compressed, d0 mod 2 : dense, d1 mod 2 : dense) }> : index, index, index, index
func.func @translate(%i: index, %j: index) -> (index, index) {
  %l:4 = kavra.crd_translate dim_to_lvl[%i, %j] as #BSR
       : index, index, index, index
  %d:2 = kavra.crd_translate #kavra<CrdTransDirection lvl_to_dim>
           [%l#0, %l#1, %l#2, %l#3] as #BSR {tag} : index, index
  return %d#0, %d#1 : index, index
}

// The encoder may also be written in its stripped form.
// CHECK-LABEL: func @stripped_encoder(
// CHECK:         kavra.crd_translate dim_to_lvl[%{{.*}}] as #{{[a-z0-9_]+}} : index
func.func @stripped_encoder(%i: index) -> index {
  %l = kavra.crd_translate dim_to_lvl[%i] as <{ map = (i) -> (i : compressed) }>
     : index
  return %l : index
}
