// Bytecode keeps the text of each encoding and builds tensor types from it
// without the check that text applies to `tensor<..., #enc>`. Patching an
// encoding's text inside a bytecode file gives tensor types whose encoding
// does not fit them; the operations' type constraints refuse them.
//
// RUN: split-file %s %t
// RUN: kavra-opt %t/convert.mlir --emit-bytecode -o %t/convert.mlirbc
// RUN: kavra-opt %t/convert.mlirbc | FileCheck %s --check-prefix=FIT
// RUN: %python %S/../Inputs/patch_bytes.py %t/convert.mlirbc %t/rank.mlirbc \
// RUN:   "(d0, d1) -> (d0 : dense, d1 : compressed)" "(d0) -> (d0 : compressed)"
// RUN: not kavra-opt %t/rank.mlirbc 2>&1 | FileCheck %s --check-prefix=RANK
// RUN: %python %S/../Inputs/patch_bytes.py %t/convert.mlirbc %t/type.mlirbc \
// RUN:   "0.000000e+00 : f32" "0 : i32"
// RUN: not kavra-opt %t/type.mlirbc 2>&1 | FileCheck %s --check-prefix=TYPE
// RUN: %python %S/../Inputs/patch_bytes.py %t/convert.mlirbc %t/zero.mlirbc \
// RUN:   "0.000000e+00 : f32" "1.000000e+00 : f32"
// RUN: not kavra-opt %t/zero.mlirbc 2>&1 | FileCheck %s --check-prefix=ZERO
//
// RUN: kavra-opt %t/reinterpret.mlir --emit-bytecode -o %t/reinterpret.mlirbc
// RUN: kavra-opt %t/reinterpret.mlirbc | FileCheck %s --check-prefix=VIEW-FIT
// RUN: %python %S/../Inputs/patch_bytes.py %t/reinterpret.mlirbc \
// RUN:   %t/view.mlirbc "(d0, d1) -> (d0 : dense, d1 : compressed)" \
// RUN:   "(d0) -> (d0 : compressed)"
// RUN: not kavra-opt %t/view.mlirbc 2>&1 | FileCheck %s --check-prefix=VIEW

// FIT: kavra.convert %{{.*}} : tensor<8x8xf32> to tensor<8x8xf32, #{{.*}}>
// RANK: error: 'kavra.convert' op result #0 must be ranked tensor of any non-token type values, but got 'tensor<8x8xf32, #kavra.encoding<{ map = (d0) -> (d0 : compressed), implicitVal = 0.000000e+00 : f32 }>>'
// TYPE: error: 'kavra.convert' op result #0 must be ranked tensor of any non-token type values, but got 'tensor<8x8xf32, #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed), implicitVal = 0 : i32 }>>'
// ZERO: error: 'kavra.convert' op result #0 must be ranked tensor of any non-token type values, but got 'tensor<8x8xf32, #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed), implicitVal = 1.000000e+00 : f32 }>>'
// VIEW-FIT: kavra.reinterpret_map %{{.*}} : tensor<8x8xf32, #{{.*}}> to tensor<8x8xf32, #{{.*}}>
// VIEW: error: 'kavra.reinterpret_map' op operand #0 must be sparse tensor of any non-token type values, but got 'tensor<8x8xf32, #kavra.encoding<{ map = (d0) -> (d0 : compressed) }>>'

//--- convert.mlir
#CSR = #kavra.encoding<{
  map = (i, j) -> (i : dense, j : compressed), implicitVal = 0.0 : f32
}>
func.func @convert(%t: tensor<8x8xf32>) {
  %0 = kavra.convert %t : tensor<8x8xf32> to tensor<8x8xf32, #CSR>
  return
}

//--- reinterpret.mlir
#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#CSC = #kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>
func.func @reinterpret(%t: tensor<8x8xf32, #CSR>) {
  %0 = kavra.reinterpret_map %t : tensor<8x8xf32, #CSR> to tensor<8x8xf32, #CSC>
  return
}
