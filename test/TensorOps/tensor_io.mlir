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

// The source of a new tensor and the destination of an output may be of any
// type.
// CHECK-LABEL: func @new_and_out(
// CHECK-SAME:    %[[S:[^:]*]]: i64, %[[M:[^:]*]]: memref<?xi8>, %[[D:[^:]*]]: tensor<4x4xf64>)
// CHECK:         %[[A:.*]] = kavra.new %[[S]] : i64 to tensor<?x?xf64, #[[CSR:[a-z0-9_]+]]>
// CHECK:         %[[B:.*]] = kavra.new %[[M]] {tag} : memref<?xi8> to tensor<4x4xf64, #[[CSR]]>
// CHECK:         %[[C:.*]] = kavra.new %[[D]] : tensor<4x4xf64> to tensor<4x4xf64, #[[CSR]]>
// CHECK:         kavra.out %[[A]], %[[M]] : tensor<?x?xf64, #[[CSR]]>, memref<?xi8>
// CHECK:         kavra.out %[[B]], %[[D]] {tag} : tensor<4x4xf64, #[[CSR]]>, tensor<4x4xf64>
// CHECK:         kavra.print %[[C]] : tensor<4x4xf64, #[[CSR]]>
// CHECK:         kavra.print %[[C]] {tag} : tensor<4x4xf64, #[[CSR]]>
// GENERIC:       "kavra.new"(%{{.*}}) : (i64) -> tensor<?x?xf64, #{{.*}}>
// GENERIC:       "kavra.out"(%{{.*}}, %{{.*}}) : (tensor<?x?xf64, #{{.*}}>, memref<?xi8>) -> ()
// GENERIC:       "kavra.print"(%{{.*}}) : (tensor<4x4xf64, #{{.*}}>) -> ()
func.func @new_and_out(%s: i64, %m: memref<?xi8>, %d: tensor<4x4xf64>) {
  %a = kavra.new %s : i64 to tensor<?x?xf64, #CSR>
  %b = kavra.new %m {tag} : memref<?xi8> to tensor<4x4xf64, #CSR>
  %c = kavra.new %d : tensor<4x4xf64> to tensor<4x4xf64, #CSR>
  kavra.out %a, %m : tensor<?x?xf64, #CSR>, memref<?xi8>
  kavra.out %b, %d {tag} : tensor<4x4xf64, #CSR>, tensor<4x4xf64>
  kavra.print %c : tensor<4x4xf64, #CSR>
  kavra.print %c {tag} : tensor<4x4xf64, #CSR>
  return
}

// The queries write no result type: i1 and index.
// CHECK-LABEL: func @queries(
// CHECK-SAME:    %[[T:[^:]*]]: tensor<?x?xf64, #[[CSR:[a-z0-9_]+]]>)
// CHECK:         %[[R:.*]] = kavra.has_runtime_library{{$}}
// CHECK:         %[[Q:.*]] = kavra.has_runtime_library {tag}
// CHECK:         %[[N:.*]] = kavra.number_of_entries %[[T]] : tensor<?x?xf64, #[[CSR]]>
// CHECK:         return %[[R]], %[[Q]], %[[N]] : i1, i1, index
// GENERIC:       "kavra.has_runtime_library"() : () -> i1
// GENERIC:       "kavra.number_of_entries"(%{{.*}}) : (tensor<?x?xf64, #{{.*}}>) -> index
func.func @queries(%t: tensor<?x?xf64, #CSR>) -> (i1, i1, index) {
  %r = kavra.has_runtime_library
  %q = kavra.has_runtime_library {tag}
  %n = kavra.number_of_entries %t : tensor<?x?xf64, #CSR>
  return %r, %q, %n : i1, i1, index
}
