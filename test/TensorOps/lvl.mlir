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

#CSC = #kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>

// The attribute dictionary comes before the tensor; the level is an index
// and so is the result, neither of them written.
// CHECK-LABEL: func @lvl(
// CHECK-SAME:    %[[T:[^:]*]]: tensor<?x64xf32, #[[CSC:[a-z0-9_]+]]>, %[[L:[^:]*]]: index)
// CHECK:         %[[C1:.*]] = arith.constant 1 : index
// CHECK-NEXT:    %[[A:.*]] = kavra.lvl %[[T]], %[[C1]] : tensor<?x64xf32, #[[CSC]]>
// CHECK-NEXT:    %[[B:.*]] = kavra.lvl {tag} %[[T]], %[[L]] : tensor<?x64xf32, #[[CSC]]>
// CHECK-NEXT:    return %[[A]], %[[B]] : index, index
// GENERIC:       "kavra.lvl"(%{{.*}}, %{{.*}}) : (tensor<?x64xf32, #sparse>, index) -> index
func.func @lvl(%t: tensor<?x64xf32, #CSC>, %l: index) -> (index, index) {
  %c1 = arith.constant 1 : index
  %a = kavra.lvl %t, %c1 : tensor<?x64xf32, #CSC>
  %b = kavra.lvl {tag} %t, %l : tensor<?x64xf32, #CSC>
  return %a, %b : index, index
}
