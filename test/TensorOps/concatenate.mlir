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
#CSC = #kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>

// Inputs and result may be dense or sparse with any encodings; the result
// may have dynamic extents, the inputs may not.
// CHECK-LABEL: func @concatenate(
// CHECK-SAME:    %[[A:[^:]*]]: tensor<2x4xf64, #[[CSR:[a-z0-9_]+]]>, %[[B:[^:]*]]: tensor<3x4xf64, #[[CSR]]>, %[[C:[^:]*]]: tensor<3x4xf64>, %[[D:[^:]*]]: tensor<2x2xf64, #[[CSC:[a-z0-9_]+]]>)
// CHECK:         %[[R0:.*]] = kavra.concatenate %[[A]], %[[B]] {dimension = 0 : index} : tensor<2x4xf64, #[[CSR]]>, tensor<3x4xf64, #[[CSR]]> to tensor<5x4xf64, #[[CSR]]>
// CHECK-NEXT:    %[[R1:.*]] = kavra.concatenate %[[A]], %[[C]], %[[B]] {dimension = 0 : index} : tensor<2x4xf64, #[[CSR]]>, tensor<3x4xf64>, tensor<3x4xf64, #[[CSR]]> to tensor<?x?xf64, #[[CSC]]>
// CHECK-NEXT:    %[[R2:.*]] = kavra.concatenate %[[A]], %[[D]] {dimension = 1 : index, tag} : tensor<2x4xf64, #[[CSR]]>, tensor<2x2xf64, #[[CSC]]> to tensor<2x6xf64>
// CHECK-NEXT:    return %[[R0]], %[[R1]], %[[R2]]
// GENERIC:       "kavra.concatenate"(%{{.*}}, %{{.*}}) <{dimension = 0 : index}> : (tensor<2x4xf64, #sparse>, tensor<3x4xf64, #sparse>) -> tensor<5x4xf64, #sparse>
func.func @concatenate(%a: tensor<2x4xf64, #CSR>, %b: tensor<3x4xf64, #CSR>,
                       %c: tensor<3x4xf64>, %d: tensor<2x2xf64, #CSC>)
    -> (tensor<5x4xf64, #CSR>, tensor<?x?xf64, #CSC>, tensor<2x6xf64>) {
  %0 = kavra.concatenate %a, %b {dimension = 0 : index}
     : tensor<2x4xf64, #CSR>, tensor<3x4xf64, #CSR> to tensor<5x4xf64, #CSR>
  %1 = kavra.concatenate %a, %c, %b {dimension = 0 : index}
     : tensor<2x4xf64, #CSR>, tensor<3x4xf64>, tensor<3x4xf64, #CSR>
    to tensor<?x?xf64, #CSC>
  %2 = kavra.concatenate %a, %d {tag, dimension = 1 : index}
     : tensor<2x4xf64, #CSR>, tensor<2x2xf64, #CSC> to tensor<2x6xf64>
  return %0, %1, %2
    : tensor<5x4xf64, #CSR>, tensor<?x?xf64, #CSC>, tensor<2x6xf64>
}
