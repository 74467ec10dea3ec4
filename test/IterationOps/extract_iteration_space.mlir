// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s
// RUN: kavra-opt %s > %t.text
// RUN: kavra-opt %t.text > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt > %t.generic && diff %t.text %t.generic
// RUN: kavra-opt %s --emit-bytecode | kavra-opt > %t.bc && diff %t.text %t.bc

#COO3 = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton(nonunique),
                      k : singleton)
}>

// A space over one level prints without " to"; a space over several levels
// with it; a deeper space is taken under the iterator right above it.
// CHECK-LABEL: func @spaces(
// CHECK-SAME:    %[[T:.*]]: tensor<4x5x6xf32, #[[E:[a-z0-9_]+]]>,
// CHECK-SAME:    %[[I0:.*]]: !kavra.iterator<#[[E]], lvls = 0>,
// CHECK-SAME:    %[[I1:.*]]: !kavra.iterator<#[[E]], lvls = 0 to 2>)
// CHECK:  kavra.extract_iteration_space %[[T]] lvls = 0 : tensor<4x5x6xf32, #[[E]]> -> !kavra.iter_space<#[[E]], lvls = 0>
// CHECK:  kavra.extract_iteration_space %[[T]] lvls = 0 to 3 : tensor<4x5x6xf32, #[[E]]> -> !kavra.iter_space<#[[E]], lvls = 0 to 3>
// CHECK:  kavra.extract_iteration_space %[[T]] at %[[I0]] lvls = 1 : tensor<4x5x6xf32, #[[E]]>, !kavra.iterator<#[[E]], lvls = 0> -> !kavra.iter_space<#[[E]], lvls = 1>
// CHECK:  kavra.extract_iteration_space %[[T]] at %[[I0]] lvls = 1 to 3 {tag} : tensor<4x5x6xf32, #[[E]]>, !kavra.iterator<#[[E]], lvls = 0> -> !kavra.iter_space<#[[E]], lvls = 1 to 3>
// CHECK:  kavra.extract_iteration_space %[[T]] at %[[I1]] lvls = 2 : tensor<4x5x6xf32, #[[E]]>, !kavra.iterator<#[[E]], lvls = 0 to 2> -> !kavra.iter_space<#[[E]], lvls = 2>
func.func @spaces(%t: tensor<4x5x6xf32, #COO3>,
                  %i0: !kavra.iterator<#COO3, lvls = 0>,
                  %i1: !kavra.iterator<#COO3, lvls = 0 to 2>) {
  %0 = kavra.extract_iteration_space %t lvls = 0
     : tensor<4x5x6xf32, #COO3> -> !kavra.iter_space<#COO3, lvls = 0>
  %1 = kavra.extract_iteration_space %t lvls = 0 to 3
     : tensor<4x5x6xf32, #COO3> -> !kavra.iter_space<#COO3, lvls = 0 to 3>
  // Written as a range of one level, it prints as that level.
  %2 = kavra.extract_iteration_space %t at %i0 lvls = 1 to 2
     : tensor<4x5x6xf32, #COO3>, !kavra.iterator<#COO3, lvls = 0>
    -> !kavra.iter_space<#COO3, lvls = 1>
  %3 = kavra.extract_iteration_space %t at %i0 lvls = 1 to 3 {tag}
     : tensor<4x5x6xf32, #COO3>, !kavra.iterator<#COO3, lvls = 0>
    -> !kavra.iter_space<#COO3, lvls = 1 to 3>
  %4 = kavra.extract_iteration_space %t at %i1 lvls = 2
     : tensor<4x5x6xf32, #COO3>, !kavra.iterator<#COO3, lvls = 0 to 2>
    -> !kavra.iter_space<#COO3, lvls = 2>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The level properties are stored as index integers and are not repeated in
// the attribute dictionary; the generic form shows them.
// CHECK-LABEL: func @generic(
// CHECK:  kavra.extract_iteration_space %{{.*}} lvls = 0 to 2 : tensor<4x8xf32, #{{.*}}> -> !kavra.iter_space<#{{.*}}, lvls = 0 to 2>
func.func @generic(%t: tensor<4x8xf32, #CSR>) {
  %0 = "kavra.extract_iteration_space"(%t) <{hiLvl = 2 : index, loLvl = 0 : index}>
     : (tensor<4x8xf32, #CSR>) -> !kavra.iter_space<#CSR, lvls = 0 to 2>
  return
}
