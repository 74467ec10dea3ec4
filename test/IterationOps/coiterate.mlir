// RUN: kavra-opt %s --allow-unregistered-dialect | FileCheck %s
// RUN: kavra-opt %s --allow-unregistered-dialect --mlir-print-op-generic | kavra-opt --allow-unregistered-dialect | FileCheck %s
// The segment sizes are written as a dense array below bytecode version 6
// and as a sparse array from 6 on; both read back to the same operation.
// RUN: kavra-opt %s --allow-unregistered-dialect --emit-bytecode --emit-bytecode-version=5 | kavra-opt --allow-unregistered-dialect | FileCheck %s
// RUN: kavra-opt %s --allow-unregistered-dialect --emit-bytecode | kavra-opt --allow-unregistered-dialect | FileCheck %s
// RUN: kavra-opt %s --allow-unregistered-dialect > %t.text
// RUN: kavra-opt %t.text --allow-unregistered-dialect > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --allow-unregistered-dialect --mlir-print-op-generic | kavra-opt --allow-unregistered-dialect > %t.generic && diff %t.text %t.generic
// RUN: kavra-opt %s --allow-unregistered-dialect --emit-bytecode --emit-bytecode-version=5 | kavra-opt --allow-unregistered-dialect > %t.bc5 && diff %t.text %t.bc5
// RUN: kavra-opt %s --allow-unregistered-dialect --emit-bytecode | kavra-opt --allow-unregistered-dialect > %t.bc && diff %t.text %t.bc
// RUN: kavra-opt %s --allow-unregistered-dialect --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#COO = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>

// Every case shares the names of the carried values and coordinates; each
// names the iterators of its own spaces. With carried values the
// terminators are printed.
// CHECK-LABEL: func @carried(
// CHECK-SAME:    %[[S0:.*]]: !kavra.iter_space<#[[A:[a-z0-9_]+]], lvls = 0 to 2>, %[[S1:.*]]: !kavra.iter_space<#[[B:[a-z0-9_]+]], lvls = 0 to 2>, %[[X:.*]]: index, %[[Y:.*]]: f32)
// CHECK:  %[[R:.*]]:2 = kavra.coiterate (%[[S0]], %[[S1]]) at(_, %[[J:.*]]) iter_args(%[[U:.*]] = %[[X]], %[[V:.*]] = %[[Y]]) : (!kavra.iter_space<#[[A]], lvls = 0 to 2>, !kavra.iter_space<#[[B]], lvls = 0 to 2>) -> (index, f32)
// CHECK-NEXT:  case %[[I0:.*]], %[[I1:.*]] {
// CHECK-NEXT:    "test.use"(%[[I0]], %[[I1]])
// CHECK-NEXT:    kavra.yield %[[U]], %[[V]] : index, f32
// CHECK-NEXT:  }
// CHECK-NEXT:  case %[[K0:.*]], _ {
// CHECK-NEXT:    "test.use"(%[[K0]])
// CHECK-NEXT:    kavra.yield %[[J]], %[[V]] : index, f32
// CHECK-NEXT:  }
// CHECK-NEXT:  case _, %{{.*}} {
// CHECK-NEXT:    kavra.yield %[[U]], %[[V]] : index, f32
// CHECK-NEXT:  }
// CHECK:  return %[[R]]#0, %[[R]]#1
// GENERIC-LABEL: sym_name = "carried"
// GENERIC:  "kavra.coiterate"(%{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}) <{cases = [3, 1, 2], crdUsedLvls = 2 : i64, operandSegmentSizes = array<i32: 2, 2>}> ({
// GENERIC-NEXT:  ^bb0(%{{.*}}: index, %{{.*}}: f32, %{{.*}}: index, %{{.*}}: !kavra.iterator<#{{.*}}, lvls = 0 to 2>, %{{.*}}: !kavra.iterator<#{{.*}}, lvls = 0 to 2>):
func.func @carried(%s0: !kavra.iter_space<#CSR, lvls = 0 to 2>,
                   %s1: !kavra.iter_space<#COO, lvls = 0 to 2>,
                   %x: index, %y: f32) -> (index, f32) {
  %r:2 = kavra.coiterate (%s0, %s1) at(_, %j) iter_args(%u = %x, %v = %y)
       : (!kavra.iter_space<#CSR, lvls = 0 to 2>,
          !kavra.iter_space<#COO, lvls = 0 to 2>) -> (index, f32)
  case %i0, %i1 {
    "test.use"(%i0, %i1) : (!kavra.iterator<#CSR, lvls = 0 to 2>,
                            !kavra.iterator<#COO, lvls = 0 to 2>) -> ()
    kavra.yield %u, %v : index, f32
  }
  case %k0, _ {
    "test.use"(%k0) : (!kavra.iterator<#CSR, lvls = 0 to 2>) -> ()
    kavra.yield %j, %v : index, f32
  }
  case _, %k1 {
    kavra.yield %u, %v : index, f32
  }
  return %r#0, %r#1 : index, f32
}

// Without carried values nor coordinates: no "at", no arrow, no printed
// terminator; the parser adds the terminators back.
// CHECK-LABEL: func @plain(
// CHECK:  kavra.coiterate (%{{.*}}, %{{.*}}) : (!kavra.iter_space<#{{.*}}, lvls = 1>, !kavra.iter_space<#{{.*}}, lvls = 1>)
// CHECK-NEXT:  case %{{.*}}, %{{.*}} {
// CHECK-NEXT:  }
// CHECK-NEXT:  case _, %[[I:.*]] {
// CHECK-NEXT:    "test.use"(%[[I]])
// CHECK-NEXT:  }
// CHECK-NEXT:  return
// GENERIC-LABEL: sym_name = "plain"
// GENERIC:  "kavra.coiterate"(%{{.*}}, %{{.*}}) <{cases = [3, 2], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 2, 0>}> ({
// GENERIC:  "kavra.yield"() : () -> ()
func.func @plain(%s0: !kavra.iter_space<#CSR, lvls = 1>,
                 %s1: !kavra.iter_space<#CSR, lvls = 1>) {
  kavra.coiterate (%s0, %s1) at()
      : (!kavra.iter_space<#CSR, lvls = 1>, !kavra.iter_space<#CSR, lvls = 1>)
  case %a, %b {
  }
  case _, %c {
    "test.use"(%c) : (!kavra.iterator<#CSR, lvls = 1>) -> ()
  }
  return
}

// A case of no space prints "_" for every space, which reads back as the
// empty set.
// CHECK-LABEL: func @empty_case(
// CHECK:  kavra.coiterate (%{{.*}}, %{{.*}}) at(%[[C:[a-z0-9]+]])
// CHECK-NEXT:  case _, _ {
// CHECK-NEXT:    "test.use"(%[[C]]) : (index) -> ()
// CHECK-NEXT:  }
// CHECK-NEXT:  case %{{.*}}, _ {
// GENERIC-LABEL: sym_name = "empty_case"
// GENERIC:  <{cases = [0, 1], crdUsedLvls = 1 : i64, operandSegmentSizes = array<i32: 2, 0>}>
func.func @empty_case(%s0: !kavra.iter_space<#CSR, lvls = 1>,
                      %s1: !kavra.iter_space<#CSR, lvls = 1>) {
  kavra.coiterate (%s0, %s1) at(%c)
      : (!kavra.iter_space<#CSR, lvls = 1>, !kavra.iter_space<#CSR, lvls = 1>)
  case _, _ {
    "test.use"(%c) : (index) -> ()
  }
  case %a, _ {
  }
  return
}

// Discardable attributes follow the last case.
// CHECK-LABEL: func @discardable(
// CHECK:  case %{{.*}} {
// CHECK-NEXT:  } {tag}
func.func @discardable(%s: !kavra.iter_space<#CSR, lvls = 1>) {
  kavra.coiterate (%s) : (!kavra.iter_space<#CSR, lvls = 1>)
  case %a {
  } {tag}
  return
}

// A terminator with attributes is printed also without carried values.
// CHECK-LABEL: func @terminator_attributes(
// CHECK:  case %{{.*}} {
// CHECK-NEXT:    kavra.yield {keep = "me"} :
// CHECK-NEXT:  }
func.func @terminator_attributes(%s: !kavra.iter_space<#CSR, lvls = 1>) {
  kavra.coiterate (%s) : (!kavra.iter_space<#CSR, lvls = 1>)
  case %a {
    kavra.yield {keep = "me"} :
  }
  return
}

// Without a case there is no block to name the carried values: the loop is
// written in the generic form after the name, which reads back unchanged.
// CHECK-LABEL: func @carried_without_case(
// CHECK:  %{{.*}} = kavra.coiterate(%{{.*}}, %{{.*}}) <{cases = [], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 1>}> : (!kavra.iter_space<#{{.*}}, lvls = 1>, f32) -> f32
// GENERIC-LABEL: sym_name = "carried_without_case"
// GENERIC:  "kavra.coiterate"(%{{.*}}, %{{.*}}) <{cases = [], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 1>}> : (!kavra.iter_space<#{{.*}}, lvls = 1>, f32) -> f32
func.func @carried_without_case(%s: !kavra.iter_space<#CSR, lvls = 1>,
                                %x: f32) -> f32 {
  %r = "kavra.coiterate"(%s, %x) <{cases = [], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 1>}> : (!kavra.iter_space<#CSR, lvls = 1>, f32) -> f32
  return %r : f32
}
