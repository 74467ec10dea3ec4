// RUN: kavra-opt %s --allow-unregistered-dialect | FileCheck %s
// RUN: kavra-opt %s --allow-unregistered-dialect --mlir-print-op-generic | kavra-opt --allow-unregistered-dialect | FileCheck %s
// RUN: kavra-opt %s --allow-unregistered-dialect --emit-bytecode | kavra-opt --allow-unregistered-dialect | FileCheck %s
// RUN: kavra-opt %s --allow-unregistered-dialect > %t.text
// RUN: kavra-opt %t.text --allow-unregistered-dialect > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --allow-unregistered-dialect --mlir-print-op-generic | kavra-opt --allow-unregistered-dialect > %t.generic && diff %t.text %t.generic
// RUN: kavra-opt %s --allow-unregistered-dialect --emit-bytecode | kavra-opt --allow-unregistered-dialect > %t.bc && diff %t.text %t.bc
// The body layout behind the names: carried values, coordinates, iterator.
// RUN: kavra-opt %s --allow-unregistered-dialect --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

#COO = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton(nonunique),
                      k : singleton)
}>
#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The coordinate list is written over the whole space; a loop with carried
// values prints its terminator and an arrow after two blanks.
// CHECK-LABEL: func @carried(
// CHECK-SAME:    %[[T:.*]]: tensor<4x5x6xf32, #[[E:[a-z0-9_]+]]>, %[[X:.*]]: index, %[[Y:.*]]: f32)
// CHECK:  %[[S:.*]] = kavra.extract_iteration_space %[[T]] lvls = 0 to 3
// CHECK:  %[[R:.*]]:2 = kavra.iterate %[[IT:.*]] in %[[S]] at(%[[C0:.*]], _, %[[C2:.*]]) iter_args(%[[A:.*]] = %[[X]], %[[B:.*]] = %[[Y]]) : !kavra.iter_space<#[[E]], lvls = 0 to 3>  -> (index, f32) {
// CHECK-NEXT:    %[[N:.*]] = arith.addi %[[A]], %[[C0]] : index
// CHECK-NEXT:    %[[M:.*]] = arith.addi %[[N]], %[[C2]] : index
// CHECK-NEXT:    %[[V:.*]] = kavra.extract_value %[[T]] at %[[IT]] : tensor<4x5x6xf32, #[[E]]>, !kavra.iterator<#[[E]], lvls = 0 to 3>
// CHECK-NEXT:    kavra.yield %[[M]], %[[V]] : index, f32
// CHECK-NEXT:  }
// CHECK:  return %[[R]]#0, %[[R]]#1 : index, f32
// GENERIC-LABEL: sym_name = "carried"
// GENERIC:  "kavra.iterate"(%{{.*}}, %{{.*}}, %{{.*}}) <{crdUsedLvls = 5 : i64}> ({
// GENERIC-NEXT:  ^bb0(%{{.*}}: index, %{{.*}}: f32, %{{.*}}: index, %{{.*}}: index, %{{.*}}: !kavra.iterator<#{{.*}}, lvls = 0 to 3>):
func.func @carried(%t: tensor<4x5x6xf32, #COO>, %x: index, %y: f32)
    -> (index, f32) {
  %s = kavra.extract_iteration_space %t lvls = 0 to 3
     : tensor<4x5x6xf32, #COO> -> !kavra.iter_space<#COO, lvls = 0 to 3>
  %r:2 = kavra.iterate %it in %s at(%c0, _, %c2) iter_args(%a = %x, %b = %y)
       : !kavra.iter_space<#COO, lvls = 0 to 3> -> (index, f32) {
    %n = arith.addi %a, %c0 : index
    %m = arith.addi %n, %c2 : index
    %v = kavra.extract_value %t at %it
       : tensor<4x5x6xf32, #COO>, !kavra.iterator<#COO, lvls = 0 to 3>
    kavra.yield %m, %v : index, f32
  }
  return %r#0, %r#1 : index, f32
}


// Without carried values the terminator is left out and added back by the
// parser; `at()` and a missing list both mean no coordinate, printed
// without "at". Loops nest through the iterator as parent of a deeper
// space. A single coordinate of the middle level prints as `_, %c, _`.
// CHECK-LABEL: func @nested(
// CHECK:  %[[S0:.*]] = kavra.extract_iteration_space %{{.*}} lvls = 0 :
// CHECK:  kavra.iterate %[[I0:.*]] in %[[S0]] : !kavra.iter_space<#{{.*}}, lvls = 0>  {
// CHECK-NEXT:    %[[S1:.*]] = kavra.extract_iteration_space %{{.*}} at %[[I0]] lvls = 1 :
// CHECK-NEXT:    kavra.iterate %[[I1:.*]] in %[[S1]] : !kavra.iter_space<#{{.*}}, lvls = 1>  {
// CHECK-NEXT:      "test.use"(%[[I1]])
// CHECK-NEXT:    }
// CHECK-NEXT:  }
// CHECK:  kavra.iterate %{{.*}} in %[[S0]] : !kavra.iter_space<#{{.*}}, lvls = 0>  {
// CHECK-NEXT:  }
// GENERIC-LABEL: sym_name = "nested"
// GENERIC:  "kavra.iterate"(%{{.*}}) <{crdUsedLvls = 0 : i64}> ({
// GENERIC:    "kavra.yield"() : () -> ()
func.func @nested(%t: tensor<4x8xf32, #CSR>) {
  %s0 = kavra.extract_iteration_space %t lvls = 0
      : tensor<4x8xf32, #CSR> -> !kavra.iter_space<#CSR, lvls = 0>
  kavra.iterate %i0 in %s0 at() : !kavra.iter_space<#CSR, lvls = 0> {
    %s1 = kavra.extract_iteration_space %t at %i0 lvls = 1
        : tensor<4x8xf32, #CSR>, !kavra.iterator<#CSR, lvls = 0>
       -> !kavra.iter_space<#CSR, lvls = 1>
    kavra.iterate %i1 in %s1 : !kavra.iter_space<#CSR, lvls = 1> {
      "test.use"(%i1) : (!kavra.iterator<#CSR, lvls = 1>) -> ()
    }
  }
  kavra.iterate %i0 in %s0 : !kavra.iter_space<#CSR, lvls = 0> {
  }
  return
}


// CHECK-LABEL: func @middle_level(
// CHECK:  kavra.iterate %{{.*}} in %{{.*}} at(_, %[[C:.*]], _) : !kavra.iter_space<#{{.*}}, lvls = 0 to 3>  {
// CHECK-NEXT:    "test.use"(%[[C]]) : (index) -> ()
func.func @middle_level(%s: !kavra.iter_space<#COO, lvls = 0 to 3>) {
  kavra.iterate %it in %s at(_, %c, _) : !kavra.iter_space<#COO, lvls = 0 to 3> {
    "test.use"(%c) : (index) -> ()
  }
  return
}

// Discardable attributes are read after the region and written there, so
// that they survive a round trip.
// CHECK-LABEL: func @discardable(
// CHECK:  kavra.iterate %{{.*}} in %{{.*}} : !kavra.iter_space<#{{.*}}, lvls = 0>  {
// CHECK-NEXT:  } {tag = 1 : i32}
func.func @discardable(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  kavra.iterate %it in %s : !kavra.iter_space<#CSR, lvls = 0> {
  } {tag = 1 : i32}
  return
}

// A terminator with attributes is printed also without carried values:
// leaving it out would lose them.
// CHECK-LABEL: func @terminator_attributes(
// CHECK:  kavra.iterate %{{.*}} in %{{.*}} : !kavra.iter_space<#{{.*}}, lvls = 0>  {
// CHECK-NEXT:    kavra.yield {keep = "me"} :
// CHECK-NEXT:  }
// GENERIC-LABEL: sym_name = "terminator_attributes"
// GENERIC:  "kavra.yield"() {keep = "me"} : () -> ()
func.func @terminator_attributes(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  kavra.iterate %it in %s : !kavra.iter_space<#CSR, lvls = 0> {
    kavra.yield {keep = "me"} :
  }
  return
}

// Only positions 0 to 63 can be set, so the coordinate list ends there
// however many levels the space has; a space of 64 levels still prints all
// of them.
// CHECK-LABEL: func @huge_space(
// CHECK:  kavra.iterate %{{.*}} in %{{.*}} at(%[[C:[a-z0-9]+]]{{(, _){63}[)]}} : !kavra.iter_space<#{{.*}}, lvls = 1 to 4294967296>  {
// CHECK-NEXT:    "test.use"(%[[C]]) : (index) -> ()
// GENERIC-LABEL: sym_name = "huge_space"
// GENERIC:  "kavra.iterate"(%{{.*}}) <{crdUsedLvls = 1 : i64}>
func.func @huge_space(%s: !kavra.iter_space<#CSR, lvls = 1 to 4294967296>) {
  kavra.iterate %it in %s at(%c)
      : !kavra.iter_space<#CSR, lvls = 1 to 4294967296> {
    "test.use"(%c) : (index) -> ()
  }
  return
}

// CHECK-LABEL: func @last_position(
// CHECK:  kavra.iterate %{{.*}} in %{{.*}} at({{(_, ){63}[%]}}[[C:[a-z0-9]+]]) : !kavra.iter_space<#{{.*}}, lvls = 0 to 64>  {
// CHECK-NEXT:    "test.use"(%[[C]]) : (index) -> ()
func.func @last_position(%s: !kavra.iter_space<#CSR, lvls = 0 to 64>) {
  kavra.iterate %it in %s at(_, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, %c)
      : !kavra.iter_space<#CSR, lvls = 0 to 64> {
    "test.use"(%c) : (index) -> ()
  }
  return
}

// The syntax writes the coordinate set as the parser builds it, a signless
// 64-bit integer; a set of another integer type is written in the generic
// form after the name, which reads back unchanged.
// CHECK-LABEL: func @signed_set(
// CHECK:  kavra.iterate(%{{.*}}) <{crdUsedLvls = 1 : si64}> ({
// CHECK-NEXT:  ^bb0(%{{.*}}: index, %{{.*}}: !kavra.iterator<#{{.*}}, lvls = 0 to 2>):
func.func @signed_set(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  "kavra.iterate"(%s) <{crdUsedLvls = 1 : si64}> ({
  ^bb0(%c: index, %it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}
