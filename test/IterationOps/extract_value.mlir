// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s
// RUN: kavra-opt %s > %t.text
// RUN: kavra-opt %t.text > %t.again && diff %t.text %t.again

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// Any iterator whose space ends at the last level qualifies; the result is
// the tensor's element type.
// CHECK-LABEL: func @values(
// CHECK-SAME:    %[[T:.*]]: tensor<4x8xf64, #[[E:[a-z0-9_]+]]>,
// CHECK-SAME:    %[[I1:.*]]: !kavra.iterator<#[[E]], lvls = 1>,
// CHECK-SAME:    %[[I2:.*]]: !kavra.iterator<#[[E]], lvls = 0 to 2>)
// CHECK:  %[[A:.*]] = kavra.extract_value %[[T]] at %[[I1]] : tensor<4x8xf64, #[[E]]>, !kavra.iterator<#[[E]], lvls = 1>
// CHECK:  %[[B:.*]] = kavra.extract_value %[[T]] at %[[I2]] {tag} : tensor<4x8xf64, #[[E]]>, !kavra.iterator<#[[E]], lvls = 0 to 2>
// CHECK:  return %[[A]], %[[B]] : f64, f64
func.func @values(%t: tensor<4x8xf64, #CSR>,
                  %i1: !kavra.iterator<#CSR, lvls = 1>,
                  %i2: !kavra.iterator<#CSR, lvls = 0 to 2>) -> (f64, f64) {
  %a = kavra.extract_value %t at %i1
     : tensor<4x8xf64, #CSR>, !kavra.iterator<#CSR, lvls = 1>
  %b = kavra.extract_value %t at %i2 {tag}
     : tensor<4x8xf64, #CSR>, !kavra.iterator<#CSR, lvls = 0 to 2>
  return %a, %b : f64, f64
}
