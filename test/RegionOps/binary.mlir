// RUN: kavra-opt %s | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s | kavra-opt | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s -mlir-print-op-generic | kavra-opt | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s -emit-bytecode | kavra-opt | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s -emit-bytecode -emit-bytecode-version=5 | kavra-opt | FileCheck %s --strict-whitespace

// Each case starts on its own line; the regions print with their arguments
// and terminators.
// CHECK-LABEL: func.func @all_regions(
//       CHECK: {{^}}    %0 = kavra.binary %arg0, %arg1 : f64, f32 to f64{{$}}
//  CHECK-NEXT: {{^}}     overlap = {{{$}}
//  CHECK-NEXT: {{^}}    ^bb0(%[[X:.*]]: f64, %[[Y:.*]]: f32):{{$}}
//  CHECK-NEXT: arith.extf %[[Y]]
//  CHECK-NEXT: arith.addf %[[X]]
//  CHECK-NEXT: {{^}}      kavra.yield %{{.*}} : f64{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
//  CHECK-NEXT: {{^}}     left = {{{$}}
//  CHECK-NEXT: {{^}}    ^bb0(%{{.*}}: f64):{{$}}
//  CHECK-NEXT: {{^}}      kavra.yield %{{.*}} : f64{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
//  CHECK-NEXT: {{^}}     right = {{{$}}
//  CHECK-NEXT: {{^}}    ^bb0(%{{.*}}: f32):{{$}}
//  CHECK-NEXT: arith.extf
//  CHECK-NEXT: {{^}}      kavra.yield %{{.*}} : f64{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
func.func @all_regions(%a: f64, %b: f32) -> f64 {
  %0 = kavra.binary %a, %b : f64, f32 to f64
    overlap = {
    ^bb0(%x: f64, %y: f32):
      %e = arith.extf %y : f32 to f64
      %s = arith.addf %x, %e : f64
      kavra.yield %s : f64
    }
    left = {
    ^bb0(%x: f64):
      kavra.yield %x : f64
    }
    right = {
    ^bb0(%y: f32):
      %e = arith.extf %y : f32 to f64
      kavra.yield %e : f64
    }
  return %0 : f64
}

// Identity forms replace their regions; the flags never show in the
// dictionary. The dictionary stands after the colon, before the types. An
// empty region prints as a pair of braces.
// CHECK-LABEL: func.func @identities(
//       CHECK: {{^}}    %0 = kavra.binary %arg0, %arg1 : {tag = 1 : i32} f64, f64 to f64{{$}}
//  CHECK-NEXT: {{^}}     overlap = {{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
//  CHECK-NEXT: {{^}}     left = identity{{$}}
//  CHECK-NEXT: {{^}}     right = identity{{$}}
//       CHECK: {{^}}    %1 = kavra.binary %arg0, %arg1 : f64, f64 to f64{{$}}
//  CHECK-NEXT: {{^}}     overlap = {{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
//  CHECK-NEXT: {{^}}     left = {{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
//  CHECK-NEXT: {{^}}     right = identity{{$}}
func.func @identities(%a: f64, %b: f64) -> (f64, f64) {
  %0 = kavra.binary %a, %b : {tag = 1 : i32} f64, f64 to f64
    overlap = {}
    left = identity
    right = identity
  %1 = kavra.binary %a, %b : f64, f64 to f64 overlap = {} left = {} right = identity
  return %0, %1 : f64, f64
}

// The flags may also be written in the dictionary; they are then printed
// through the keyword.
// CHECK-LABEL: func.func @flags_in_dictionary(
//       CHECK: {{^}}    %0 = kavra.binary %arg0, %arg1 : f32, f32 to f32{{$}}
//  CHECK-NEXT: overlap
//  CHECK-NEXT: }
//  CHECK-NEXT: {{^}}     left = identity{{$}}
//  CHECK-NEXT: {{^}}     right = {{{$}}
func.func @flags_in_dictionary(%a: f32, %b: f32) -> f32 {
  %0 = kavra.binary %a, %b : {left_identity} f32, f32 to f32
    overlap = {} left = {} right = {}
  return %0 : f32
}

// Types are compared as uniqued types: an alias spelling is the same type.
// CHECK-LABEL: func.func @type_alias(
//       CHECK: kavra.binary %arg0, %arg1 : tensor<4xf32>, tensor<4xf32> to tensor<4xf32>
!vec = tensor<4xf32>
func.func @type_alias(%a: tensor<4xf32>, %b: !vec) -> !vec {
  %0 = kavra.binary %a, %b : !vec, tensor<4xf32> to tensor<4xf32>
    overlap = {
    ^bb0(%x: tensor<4xf32>, %y: !vec):
      kavra.yield %x : !vec
    }
    left = identity
    right = identity
  return %0 : !vec
}
