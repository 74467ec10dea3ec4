// Printing does not assume a verified loop. One that its own syntax cannot
// carry (the header alone states the body's arguments, results and
// coordinate set) is written in the generic form after its name, and that
// text reads back to the same operation.
// RUN: kavra-opt %s --mlir-very-unsafe-disable-verifier-on-parsing --mlir-print-assume-verified > %t.text
// RUN: FileCheck %s < %t.text
// RUN: kavra-opt %t.text --mlir-very-unsafe-disable-verifier-on-parsing --mlir-print-assume-verified > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --mlir-very-unsafe-disable-verifier-on-parsing --mlir-print-op-generic > %t.generic
// RUN: kavra-opt %t.text --mlir-very-unsafe-disable-verifier-on-parsing --mlir-print-op-generic > %t.back && diff %t.generic %t.back

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// CHECK-LABEL: func @iterate_coordinate_type(
// CHECK-NEXT:    kavra.iterate(%{{.*}}) <{crdUsedLvls = 1 : i64}> ({
// CHECK-NEXT:    ^bb0(%{{.*}}: f32, %{{.*}}: !kavra.iterator<
func.func @iterate_coordinate_type(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  "kavra.iterate"(%s) <{crdUsedLvls = 1 : i64}> ({
  ^bb0(%c: f32, %it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

// CHECK-LABEL: func @iterate_no_arguments(
// CHECK-NEXT:    kavra.iterate(%{{.*}}) <{crdUsedLvls = 0 : i64}> ({
func.func @iterate_no_arguments(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  "kavra.iterate"(%s) <{crdUsedLvls = 0 : i64}> ({
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

// CHECK-LABEL: func @iterate_space_kind(
// CHECK-NEXT:    kavra.iterate(%{{.*}}) <{crdUsedLvls = 0 : i64}> ({
func.func @iterate_space_kind(%x: index) {
  "kavra.iterate"(%x) <{crdUsedLvls = 0 : i64}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"() : () -> ()
  }) : (index) -> ()
  return
}

// CHECK-LABEL: func @iterate_no_set(
// CHECK-NEXT:    kavra.iterate(%{{.*}}) ({
func.func @iterate_no_set(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  "kavra.iterate"(%s) ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

// Level 2 is past the space: the coordinate list could not name it.
// CHECK-LABEL: func @iterate_set_past_space(
// CHECK-NEXT:    kavra.iterate(%{{.*}}) <{crdUsedLvls = 4 : i64}> ({
func.func @iterate_set_past_space(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  "kavra.iterate"(%s) <{crdUsedLvls = 4 : i64}> ({
  ^bb0(%c: index, %it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

// The text types the results after the initial values.
// CHECK-LABEL: func @iterate_result_type(
// CHECK-NEXT:    kavra.iterate(%{{.*}}, %{{.*}}) <{crdUsedLvls = 0 : i64}> ({
func.func @iterate_result_type(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>,
                               %x: index) -> f32 {
  %r = "kavra.iterate"(%s, %x) <{crdUsedLvls = 0 : i64}> ({
  ^bb0(%a: index, %it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"(%a) : (index) -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>, index) -> f32
  return %r : f32
}

// The parser would end the body with a kavra.yield of its own.
// CHECK-LABEL: func @iterate_unterminated(
// CHECK-NEXT:    kavra.iterate(%{{.*}}) <{crdUsedLvls = 0 : i64}> ({
func.func @iterate_unterminated(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  "kavra.iterate"(%s) <{crdUsedLvls = 0 : i64}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    %c = arith.constant 0 : index
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

// CHECK-LABEL: func @coiterate_missing_iterator(
// CHECK-NEXT:    kavra.coiterate(%{{.*}}, %{{.*}}) <{cases = [3], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 2, 0>}> ({
func.func @coiterate_missing_iterator(%s: !kavra.iter_space<#CSR, lvls = 0>,
                                      %t: !kavra.iter_space<#CSR, lvls = 0>) {
  "kavra.coiterate"(%s, %t) <{cases = [3], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 2, 0>}> ({
  ^bb0(%i: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>, !kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// CHECK-LABEL: func @coiterate_no_arguments(
// CHECK-NEXT:    kavra.coiterate(%{{.*}}, %{{.*}}) <{cases = [3], crdUsedLvls = 1 : i64, operandSegmentSizes = array<i32: 2, 0>}> ({
func.func @coiterate_no_arguments(%s: !kavra.iter_space<#CSR, lvls = 0>,
                                  %t: !kavra.iter_space<#CSR, lvls = 0>) {
  "kavra.coiterate"(%s, %t) <{cases = [3], crdUsedLvls = 1 : i64, operandSegmentSizes = array<i32: 2, 0>}> ({
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>, !kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// CHECK-LABEL: func @coiterate_argument_types(
// CHECK-NEXT:    kavra.coiterate(%{{.*}}) <{cases = [1], crdUsedLvls = 1 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
// CHECK-NEXT:    ^bb0(%{{.*}}: f32, %{{.*}}: i1):
func.func @coiterate_argument_types(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  "kavra.coiterate"(%s) <{cases = [1], crdUsedLvls = 1 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
  ^bb0(%c: f32, %i: i1):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// CHECK-LABEL: func @coiterate_case_beyond_spaces(
// CHECK-NEXT:    kavra.coiterate(%{{.*}}) <{cases = [2], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
func.func @coiterate_case_beyond_spaces(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  "kavra.coiterate"(%s) <{cases = [2], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// Two regions, one case.
// CHECK-LABEL: func @coiterate_fewer_cases(
// CHECK-NEXT:    kavra.coiterate(%{{.*}}) <{cases = [1], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
func.func @coiterate_fewer_cases(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  "kavra.coiterate"(%s) <{cases = [1], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }, {
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// CHECK-LABEL: func @coiterate_no_cases(
// CHECK-NEXT:    kavra.coiterate(%{{.*}}) <{crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
func.func @coiterate_no_cases(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  "kavra.coiterate"(%s) <{crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// The segment sizes claim more operands than there are.
// CHECK-LABEL: func @coiterate_segments(
// CHECK-NEXT:    kavra.coiterate(%{{.*}}) <{cases = [1], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 5, 0>}> ({
func.func @coiterate_segments(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  "kavra.coiterate"(%s) <{cases = [1], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 5, 0>}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// CHECK-LABEL: func @coiterate_no_space(
// CHECK-NEXT:    kavra.coiterate(%{{.*}}) <{cases = [], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 0, 1>}> : (index) -> index
// CHECK-NEXT:    kavra.coiterate() <{cases = [], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 0, 0>}> : () -> ()
func.func @coiterate_no_space(%x: index) -> index {
  %r = "kavra.coiterate"(%x) <{cases = [], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 0, 1>}> : (index) -> index
  "kavra.coiterate"() <{cases = [], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 0, 0>}> : () -> ()
  return %r : index
}
