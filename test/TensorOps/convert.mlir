// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s
// The printed text itself is a fixed point of every reading:
// RUN: kavra-opt %s > %t.text
// RUN: kavra-opt %t.text > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt > %t.generic && diff %t.text %t.generic
// RUN: kavra-opt %s --emit-bytecode | kavra-opt > %t.bc && diff %t.text %t.bc
// RUN: kavra-opt %s --emit-bytecode --emit-bytecode-version=5 | kavra-opt > %t.bc5 && diff %t.text %t.bc5

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#CSC = #kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>
#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

// CHECK-LABEL: func @convert(
// CHECK-SAME:    %[[D:.*]]: tensor<64x?xf64>, %[[S:.*]]: tensor<4x8xf64, #{{.*}}>)
// CHECK:         %[[A:.*]] = kavra.convert %[[D]] : tensor<64x?xf64> to tensor<64x?xf64, #[[CSR:[a-z0-9_]+]]>
// CHECK:         %[[B:.*]] = kavra.convert %[[A]] : tensor<64x?xf64, #[[CSR]]> to tensor<64x?xf64, #[[CSC:[a-z0-9_]+]]>
// CHECK:         %[[C:.*]] = kavra.convert %[[B]] : tensor<64x?xf64, #[[CSC]]> to tensor<64x?xf64>
// CHECK:         %[[E:.*]] = kavra.convert %[[S]] {tag} : tensor<4x8xf64, #{{.*}}> to tensor<?x?xf64>
// CHECK:         %[[F:.*]] = kavra.convert %[[D]] : tensor<64x?xf64> to tensor<?x?xf64>
// CHECK:         return %[[C]], %[[E]], %[[F]]
func.func @convert(%d: tensor<64x?xf64>, %s: tensor<4x8xf64, #Slice>)
    -> (tensor<64x?xf64>, tensor<?x?xf64>, tensor<?x?xf64>) {
  %a = kavra.convert %d : tensor<64x?xf64> to tensor<64x?xf64, #CSR>
  %b = kavra.convert %a : tensor<64x?xf64, #CSR> to tensor<64x?xf64, #CSC>
  %c = kavra.convert %b : tensor<64x?xf64, #CSC> to tensor<64x?xf64>
  // A slice may be converted from.
  %e = kavra.convert %s {tag} : tensor<4x8xf64, #Slice> to tensor<?x?xf64>
  // A static source extent may go to a dynamic one.
  %f = kavra.convert %d : tensor<64x?xf64> to tensor<?x?xf64>
  return %c, %e, %f : tensor<64x?xf64>, tensor<?x?xf64>, tensor<?x?xf64>
}
