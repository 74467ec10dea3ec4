// RUN: kavra-opt %s -split-input-file | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s -split-input-file -mlir-print-op-generic | kavra-opt -split-input-file | FileCheck %s --strict-whitespace

// Without operands the colon is still written, and the text reads back. A
// loop leaves out an operand-free terminator unless it carries attributes;
// then it prints with two blanks before the colon and one after.
// CHECK-LABEL: func.func @no_operands(
//       CHECK: kavra.foreach
//  CHECK-NEXT: ^bb0(
//  CHECK-NEXT: {{^      }}}{{$}}
//  CHECK-NEXT: kavra.foreach
//  CHECK-NEXT: ^bb0(
//  CHECK-NEXT: {{^}}        kavra.yield  {tag} : {{$}}
func.func @no_operands(%a: f64, %t: tensor<4xf64>) -> f64 {
  %0 = kavra.unary %a : f64 to f64
    present = {
    ^bb0(%x: f64):
      kavra.foreach in %t : tensor<4xf64> do {
      ^bb0(%i: index, %v: f64):
        kavra.yield :
      }
      kavra.foreach in %t : tensor<4xf64> do {
      ^bb0(%i: index, %v: f64):
        kavra.yield {tag} :
      }
      kavra.yield %x : f64
    }
    absent = {}
  return %0 : f64
}

// -----

// Several operands are separated by ", " both in the operand and the type
// list.
// CHECK-LABEL: func.func @two_operands(
//       CHECK: {{^}}      kavra.yield %{{.*}}, %{{.*}} : f32, index{{$}}
func.func @two_operands(%t: tensor<4xf64>, %f: f32, %n: index) -> (f32, index) {
  %0:2 = kavra.foreach in %t init(%f, %n) : tensor<4xf64>, f32, index -> f32, index do {
  ^bb0(%i: index, %v: f64, %a: f32, %b: index):
    kavra.yield %a, %b : f32, index
  }
  return %0#0, %0#1 : f32, index
}
