// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC
// The printed text itself is a fixed point of every reading:
// RUN: kavra-opt %s > %t.text
// RUN: kavra-opt %t.text > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt > %t.generic && diff %t.text %t.generic
// RUN: kavra-opt %s --emit-bytecode | kavra-opt > %t.bc && diff %t.text %t.bc
// RUN: kavra-opt %s --emit-bytecode --emit-bytecode-version=5 | kavra-opt > %t.bc5 && diff %t.text %t.bc5

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#SV = #kavra.encoding<{ map = (i) -> (i : compressed) }>
#BSR = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed,
                   i mod 2 : dense, j mod 3 : dense)
}>

// The results of an expansion are offered their names.
// CHECK-LABEL: func @expand_compress(
// CHECK-SAME:    %[[T:[^:]*]]: tensor<8x8xf64, #[[CSR:[a-z0-9_]+]]>, %[[I:[^:]*]]: index)
// CHECK:         %values, %filled, %added, %count = kavra.expand %[[T]] : tensor<8x8xf64, #[[CSR]]> to memref<?xf64>, memref<?xi1>, memref<?xindex>
// CHECK:         %[[R:.*]] = kavra.compress %values, %filled, %added, %count into %[[T]][%[[I]]] : memref<?xf64>, memref<?xi1>, memref<?xindex>, tensor<8x8xf64, #[[CSR]]>
// CHECK:         return %[[R]]
// GENERIC:       "kavra.expand"(%{{.*}}) : (tensor<8x8xf64, #{{.*}}>) -> (memref<?xf64>, memref<?xi1>, memref<?xindex>, index)
// GENERIC:       "kavra.compress"(%{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}) : (memref<?xf64>, memref<?xi1>, memref<?xindex>, index, tensor<8x8xf64, #{{.*}}>, index) -> tensor<8x8xf64, #{{.*}}>
func.func @expand_compress(%t: tensor<8x8xf64, #CSR>, %i: index)
    -> tensor<8x8xf64, #CSR> {
  %v, %f, %a, %c = kavra.expand %t
      : tensor<8x8xf64, #CSR> to memref<?xf64>, memref<?xi1>, memref<?xindex>
  %r = kavra.compress %v, %f, %a, %c into %t[%i]
     : memref<?xf64>, memref<?xi1>, memref<?xindex>, tensor<8x8xf64, #CSR>
  return %r : tensor<8x8xf64, #CSR>
}

// A one-level tensor takes no coordinate. Nothing relates the buffers'
// element type or sizes to the tensor, and the values buffer may be strided.
// CHECK-LABEL: func @one_level(
// CHECK:         kavra.expand %{{.*}} {tag} : tensor<16xf32, #{{.*}}> to memref<4xi64, strided<[2], offset: ?>>, memref<?xi1>, memref<8xindex>
// CHECK:         kavra.compress %{{.*}}, %{{.*}}, %{{.*}}, %{{.*}} into %{{.*}}[] : memref<4xi64, strided<[2], offset: ?>>, memref<?xi1>, memref<8xindex>, tensor<16xf32, #{{.*}}>
func.func @one_level(%t: tensor<16xf32, #SV>) -> tensor<16xf32, #SV> {
  %v, %f, %a, %c = kavra.expand %t {tag}
      : tensor<16xf32, #SV> to memref<4xi64, strided<[2], offset: ?>>, memref<?xi1>, memref<8xindex>
  %r = kavra.compress %v, %f, %a, %c into %t[]
     : memref<4xi64, strided<[2], offset: ?>>, memref<?xi1>, memref<8xindex>, tensor<16xf32, #SV>
  return %r : tensor<16xf32, #SV>
}

// The coordinates follow the levels: a blocked matrix has four.
// CHECK-LABEL: func @blocked(
// CHECK:         kavra.compress %{{.*}}, %{{.*}}, %{{.*}}, %{{.*}} into %{{.*}}[%{{.*}}, %{{.*}}, %{{.*}}] {tag} : memref<?xf64>, memref<?xi1>, memref<?xindex>, tensor<6x12xf64, #{{.*}}>
func.func @blocked(%t: tensor<6x12xf64, #BSR>, %i: index, %j: index, %k: index)
    -> tensor<6x12xf64, #BSR> {
  %v, %f, %a, %c = kavra.expand %t
      : tensor<6x12xf64, #BSR> to memref<?xf64>, memref<?xi1>, memref<?xindex>
  %r = kavra.compress %v, %f, %a, %c into %t[%i, %j, %k] {tag}
     : memref<?xf64>, memref<?xi1>, memref<?xindex>, tensor<6x12xf64, #BSR>
  return %r : tensor<6x12xf64, #BSR>
}
