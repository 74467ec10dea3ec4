// RUN: kavra-opt %s | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s | kavra-opt | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s -mlir-print-op-generic | kavra-opt | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s -emit-bytecode | kavra-opt | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s -emit-bytecode -emit-bytecode-version=5 | kavra-opt | FileCheck %s --strict-whitespace

// The dictionary stands before the colon; both cases are always written.
// CHECK-LABEL: func.func @both_regions(
//       CHECK: {{^}}    %0 = kavra.unary %arg0 {tag} : f32 to f64{{$}}
//  CHECK-NEXT: {{^}}     present = {{{$}}
//  CHECK-NEXT: {{^}}    ^bb0(%[[X:.*]]: f32):{{$}}
//  CHECK-NEXT: arith.extf %[[X]]
//  CHECK-NEXT: {{^}}      kavra.yield %{{.*}} : f64{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
//  CHECK-NEXT: {{^}}     absent = {{{$}}
//  CHECK-NEXT: arith.constant 1.0
//  CHECK-NEXT: {{^}}      kavra.yield %{{.*}} : f64{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
//       CHECK: {{^}}    %1 = kavra.unary %arg0 : f32 to f32{{$}}
//  CHECK-NEXT: {{^}}     present = {{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
//  CHECK-NEXT: {{^}}     absent = {{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
func.func @both_regions(%a: f32) -> (f64, f32) {
  %0 = kavra.unary %a {tag} : f32 to f64
    present = {
    ^bb0(%x: f32):
      %e = arith.extf %x : f32 to f64
      kavra.yield %e : f64
    }
    absent = {
      %c = arith.constant 1.0 : f64
      kavra.yield %c : f64
    }
  %1 = kavra.unary %a : f32 to f32 present = {} absent = {}
  return %0, %1 : f64, f32
}

// What the absent region may yield: a constant wherever it stands, and any
// value from outside the block that holds the operation.
// CHECK-LABEL: func.func @absent_values(
//  CHECK-SAME: %[[OUTER:[^:]*]]: f64
//       CHECK: %[[C:.*]] = arith.constant 2.0
//       CHECK: kavra.unary
//       CHECK: absent = {
//  CHECK-NEXT: kavra.yield %[[C]] : f64
//       CHECK: kavra.unary
//       CHECK: absent = {
//  CHECK-NEXT: kavra.yield %[[OUTER]] : f64
//       CHECK: kavra.unary
//       CHECK: absent = {
//  CHECK-NEXT: kavra.yield %[[OUTSIDE:.*]] : f64
func.func @absent_values(%outer: f64, %t: tensor<4xf64>) {
  %n = arith.negf %outer : f64
  kavra.foreach in %t : tensor<4xf64> do {
  ^bb0(%i: index, %v: f64):
    %c = arith.constant 2.0 : f64
    %0 = kavra.unary %v : f64 to f64 present = {} absent = {
      kavra.yield %c : f64
    }
    %1 = kavra.unary %v : f64 to f64 present = {} absent = {
      kavra.yield %outer : f64
    }
    %2 = kavra.unary %v : f64 to f64 present = {} absent = {
      kavra.yield %n : f64
    }
  }
  return
}
