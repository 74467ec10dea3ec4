// RUN: kavra-opt %s | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s | kavra-opt | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s -mlir-print-op-generic | kavra-opt | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s -emit-bytecode | kavra-opt | FileCheck %s --strict-whitespace

// One type stands for all operands and the result; the region prints with
// its arguments and its terminator.
// CHECK-LABEL: func.func @reduce(
//       CHECK: {{^}}    %0 = kavra.reduce %arg0, %arg1, %arg2 {tag} : f64 {{{$}}
//  CHECK-NEXT: {{^}}    ^bb0(%[[X:.*]]: f64, %[[Y:.*]]: f64):{{$}}
//  CHECK-NEXT: {{^}}      %[[P:.*]] = arith.mulf %[[X]], %[[Y]] : f64{{$}}
//  CHECK-NEXT: {{^}}      kavra.yield %[[P]] : f64{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
func.func @reduce(%a: f64, %b: f64, %one: f64) -> f64 {
  %0 = kavra.reduce %a, %b, %one {tag} : f64 {
  ^bb0(%x: f64, %y: f64):
    %p = arith.mulf %x, %y : f64
    kavra.yield %p : f64
  }
  return %0 : f64
}

// The selection yields an i1; the result keeps the type of the operand.
// CHECK-LABEL: func.func @select(
//       CHECK: {{^}}    %0 = kavra.select %arg0 : tensor<2xi32> {{{$}}
//  CHECK-NEXT: {{^}}    ^bb0(%{{.*}}: tensor<2xi32>):{{$}}
//  CHECK-NEXT: arith.constant
//  CHECK-NEXT: arith.cmpi
//  CHECK-NEXT: {{^}}      kavra.yield %{{.*}} : i1{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
//  CHECK-NEXT: {{^}}    return %0 : tensor<2xi32>{{$}}
func.func @select(%a: tensor<2xi32>, %i: i32) -> tensor<2xi32> {
  %0 = kavra.select %a : tensor<2xi32> {
  ^bb0(%x: tensor<2xi32>):
    %z = arith.constant 0 : i32
    %keep = arith.cmpi sgt, %i, %z : i32
    kavra.yield %keep : i1
  }
  return %0 : tensor<2xi32>
}
