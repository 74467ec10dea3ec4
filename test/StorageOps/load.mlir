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

// The flag prints as a keyword after the operand; a unit attribute named
// hasInserts in the dictionary is the same flag. The result type is the
// operand's.
// CHECK-LABEL: func @load(
// CHECK-SAME:    %[[T:[^:]*]]: tensor<8x8xf64, #[[CSR:[a-z0-9_]+]]>)
// CHECK:         %[[A:.*]] = kavra.load %[[T]] : tensor<8x8xf64, #[[CSR]]>
// CHECK:         %[[B:.*]] = kavra.load %[[A]] hasInserts : tensor<8x8xf64, #[[CSR]]>
// CHECK:         %[[C:.*]] = kavra.load %[[B]] hasInserts {tag} : tensor<8x8xf64, #[[CSR]]>
// CHECK:         return %[[C]]
// GENERIC:       "kavra.load"(%{{.*}}) : (tensor<8x8xf64, #{{.*}}>) -> tensor<8x8xf64, #{{.*}}>
// GENERIC:       "kavra.load"(%{{.*}}) <{hasInserts}> : (tensor<8x8xf64, #{{.*}}>) -> tensor<8x8xf64, #{{.*}}>
// GENERIC:       "kavra.load"(%{{.*}}) <{hasInserts}> {tag} :
func.func @load(%t: tensor<8x8xf64, #CSR>) -> tensor<8x8xf64, #CSR> {
  %a = kavra.load %t : tensor<8x8xf64, #CSR>
  %b = kavra.load %a hasInserts : tensor<8x8xf64, #CSR>
  %c = kavra.load %b {hasInserts, tag} : tensor<8x8xf64, #CSR>
  return %c : tensor<8x8xf64, #CSR>
}
