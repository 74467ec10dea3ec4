// RUN: kavra-opt %s --allow-unregistered-dialect --canonicalize --split-input-file | FileCheck %s

#COO = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton(nonunique),
                      k : singleton)
}>

// The unused coordinate of level 2 goes; the carried value, the coordinate
// of level 0 and the iterator keep their places.
// CHECK-LABEL: func @drop_one(
// CHECK:  %[[R:.*]] = kavra.iterate %[[IT:.*]] in %{{.*}} at(%[[C0:.*]], _, _) iter_args(%[[A:.*]] = %{{.*}}) : !kavra.iter_space<#{{.*}}, lvls = 0 to 3>  -> index {
// CHECK-NEXT:    "test.use"(%[[IT]])
// CHECK-NEXT:    %[[N:.*]] = arith.addi %[[A]], %[[C0]] : index
// CHECK-NEXT:    kavra.yield %[[N]] : index
// CHECK-NEXT:  }
// CHECK-NEXT:  return %[[R]]
func.func @drop_one(%s: !kavra.iter_space<#COO, lvls = 0 to 3>, %x: index) -> index {
  %r = kavra.iterate %it in %s at(%c0, _, %c2) iter_args(%a = %x)
     : !kavra.iter_space<#COO, lvls = 0 to 3> -> index {
    "test.use"(%it) : (!kavra.iterator<#COO, lvls = 0 to 3>) -> ()
    %n = arith.addi %a, %c0 : index
    kavra.yield %n : index
  }
  return %r : index
}

// -----

#COO = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton(nonunique),
                      k : singleton)
}>

// No coordinate is used: the loop loses its "at" list.
// CHECK-LABEL: func @drop_all(
// CHECK:  kavra.iterate %[[IT:.*]] in %{{.*}} : !kavra.iter_space<#{{.*}}, lvls = 0 to 3>  {
// CHECK-NEXT:    "test.use"(%[[IT]])
// CHECK-NEXT:  }
func.func @drop_all(%s: !kavra.iter_space<#COO, lvls = 0 to 3>) {
  kavra.iterate %it in %s at(%c0, %c1, %c2) : !kavra.iter_space<#COO, lvls = 0 to 3> {
    "test.use"(%it) : (!kavra.iterator<#COO, lvls = 0 to 3>) -> ()
  }
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton(nonunique),
                      k : singleton)
}>

// Every coordinate used: nothing changes.
// CHECK-LABEL: func @keep_all(
// CHECK:  kavra.iterate %{{.*}} in %{{.*}} at(_, %[[C1:.*]], %[[C2:.*]]) : !kavra.iter_space<#{{.*}}, lvls = 0 to 3>  {
// CHECK-NEXT:    "test.use"(%[[C1]], %[[C2]])
// CHECK-NEXT:  }
func.func @keep_all(%s: !kavra.iter_space<#COO, lvls = 0 to 3>) {
  kavra.iterate %it in %s at(_, %c1, %c2) : !kavra.iter_space<#COO, lvls = 0 to 3> {
    "test.use"(%c1, %c2) : (index, index) -> ()
  }
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton(nonunique),
                      k : singleton)
}>

// Nested loops: the inner loop drops its coordinate, the outer one keeps
// the coordinate that the inner body uses.
// CHECK-LABEL: func @nested(
// CHECK:  kavra.iterate %[[I0:.*]] in %{{.*}} at(%[[C0:.*]]) : !kavra.iter_space<#{{.*}}, lvls = 0>  {
// CHECK:    kavra.iterate %{{.*}} in %{{.*}} : !kavra.iter_space<#{{.*}}, lvls = 1 to 3>  {
// CHECK-NEXT:      "test.use"(%[[C0]]) : (index) -> ()
func.func @nested(%t: tensor<4x5x6xf32, #COO>) {
  %s0 = kavra.extract_iteration_space %t lvls = 0
      : tensor<4x5x6xf32, #COO> -> !kavra.iter_space<#COO, lvls = 0>
  kavra.iterate %i0 in %s0 at(%c0) : !kavra.iter_space<#COO, lvls = 0> {
    %s1 = kavra.extract_iteration_space %t at %i0 lvls = 1 to 3
        : tensor<4x5x6xf32, #COO>, !kavra.iterator<#COO, lvls = 0>
       -> !kavra.iter_space<#COO, lvls = 1 to 3>
    kavra.iterate %i1 in %s1 at(%c1, _) : !kavra.iter_space<#COO, lvls = 1 to 3> {
      "test.use"(%c0) : (index) -> ()
    }
  }
  return
}
