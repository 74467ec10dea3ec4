// Every encoding is offered to the printer under the alias "sparse"; equal
// encodings, however they are spelled, are one attribute with one alias.
// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s

// CHECK: #sparse = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed) }>
// CHECK-NEXT: #sparse1 = #kavra.encoding<{ map = (d0, d1) -> (d1 : compressed, d0 : dense) }>
// CHECK-NOT: #sparse2
// CHECK-LABEL: func.func private @spellings(
// CHECK-SAME: tensor<4x8xf32, #sparse>, tensor<4x8xf32, #sparse>, tensor<4x8xf32, #sparse>, tensor<4x8xf32, #sparse>, tensor<4x8xf32, #sparse1>)
func.func private @spellings(
  tensor<4x8xf32, #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed) }>>,
  tensor<4x8xf32, #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed), }>>,
  tensor<4x8xf32, #kavra.encoding<{ map = {l0, l1} (i = l0, j = l1) -> (l0 = i : dense, l1 = j : compressed), posWidth = 0 }>>,
  tensor<4x8xf32, #kavra.encoding<{ posWidth = 32, map = (i, j) -> (i : dense, j : compressed), posWidth = 0 }>>,
  tensor<4x8xf32, #kavra.encoding<{ map = (i, j) -> (j : compressed, i : dense) }>>)

// CHECK-LABEL: func.func private @attribute()
// CHECK-SAME: attributes {enc = #sparse}
func.func private @attribute() attributes {enc = #kavra.encoding<{ map = (a, b) -> (a : dense, b : compressed) }>}
