// One module with every kind of attribute and type the dialect has, beside
// the builtin, func and arith IR it is written with. The malformed-bytecode
// unit test damages its bytecode; here it round-trips through text and
// bytecode.
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s

// CHECK-LABEL: func.func @plain
func.func @plain(%a: tensor<4x8xf64>, %b: index) -> tensor<4x8xf64> {
  %c = arith.constant 1 : index
  %d = arith.addi %b, %c : index
  return %a : tensor<4x8xf64>
}
