// RUN: kavra-opt %s | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s | kavra-opt | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s -mlir-print-op-generic | kavra-opt | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s -emit-bytecode | kavra-opt | FileCheck %s --strict-whitespace
// RUN: kavra-opt %s -emit-bytecode -emit-bytecode-version=5 | kavra-opt | FileCheck %s --strict-whitespace
// The generic form shows the terminator that the parser adds.
// RUN: kavra-opt %s -mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#BSR = #kavra.encoding<{ map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed, i mod 2 : dense, j mod 3 : dense) }>

// Without init values: neither `init` nor an arrow, and the operand-free
// terminator is left out, whether it was written or not.
// CHECK-LABEL: func.func @no_init(
//       CHECK: {{^}}    kavra.foreach in %arg0 : tensor<2x3xf64, #{{.*}}> do {{{$}}
//  CHECK-NEXT: {{^}}    ^bb0(%{{.*}}: index, %{{.*}}: index, %{{.*}}: f64):{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
//  CHECK-NEXT: {{^}}    kavra.foreach in %arg0 : tensor<2x3xf64, #{{.*}}> do {{{$}}
//  CHECK-NEXT: {{^}}    ^bb0(%{{.*}}: index, %{{.*}}: index, %{{.*}}: f64):{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
// GENERIC-LABEL: sym_name = "no_init"
//       GENERIC: "kavra.foreach"(%{{.*}}) ({
//  GENERIC-NEXT: ^bb0(
//  GENERIC-NEXT: "kavra.yield"() : () -> ()
//       GENERIC: "kavra.foreach"(%{{.*}}) ({
//  GENERIC-NEXT: ^bb0(
//  GENERIC-NEXT: "kavra.yield"() : () -> ()
func.func @no_init(%t: tensor<2x3xf64, #CSR>) {
  kavra.foreach in %t : tensor<2x3xf64, #CSR> do {
  ^bb0(%i: index, %j: index, %v: f64):
    kavra.yield :
  }
  kavra.foreach in %t : tensor<2x3xf64, #CSR> do {
  ^bb0(%i: index, %j: index, %v: f64):
  }
  return
}

// One init value: the group, its type after the tensor type and the arrow;
// the terminator with its operand is printed.
// CHECK-LABEL: func.func @one_init(
//       CHECK: {{^}}    %0 = kavra.foreach in %arg0 init(%arg1) : tensor<2x3xf64, #{{.*}}>, f64 -> f64 do {{{$}}
//  CHECK-NEXT: {{^}}    ^bb0(%{{.*}}: index, %{{.*}}: index, %[[V:.*]]: f64, %[[ACC:.*]]: f64):{{$}}
//  CHECK-NEXT: {{^}}      %[[S:.*]] = arith.addf %[[ACC]], %[[V]] : f64{{$}}
//  CHECK-NEXT: {{^}}      kavra.yield %[[S]] : f64{{$}}
//  CHECK-NEXT: {{^}}    }{{$}}
func.func @one_init(%t: tensor<2x3xf64, #CSR>, %zero: f64) -> f64 {
  %0 = kavra.foreach in %t init(%zero) : tensor<2x3xf64, #CSR>, f64 -> f64 do {
  ^bb0(%i: index, %j: index, %v: f64, %acc: f64):
    %s = arith.addf %acc, %v : f64
    kavra.yield %s : f64
  }
  return %0 : f64
}

// Several init values, a dense tensor and the traversal order in the
// dictionary; the order map counts levels, here those of a blocked encoding.
// CHECK-LABEL: func.func @order_and_inits(
//       CHECK: {{^}}    %0:2 = kavra.foreach in %arg0 init(%arg1, %arg2) {order = #map} : tensor<4xi32>, index, f32 -> index, f32 do {{{$}}
//  CHECK-NEXT: {{^}}    ^bb0(%{{.*}}: index, %{{.*}}: i32, %[[A:.*]]: index, %[[B:.*]]: f32):{{$}}
//  CHECK-NEXT: {{^}}      kavra.yield %[[A]], %[[B]] : index, f32{{$}}
//       CHECK: {{^}}    kavra.foreach in %arg3 {order = #map1} : tensor<6x12xf64, #{{.*}}> do {{{$}}
func.func @order_and_inits(%t: tensor<4xi32>, %n: index, %f: f32,
                           %b: tensor<6x12xf64, #BSR>) -> (index, f32) {
  %0:2 = kavra.foreach in %t init(%n, %f) {order = affine_map<(l) -> (l)>}
      : tensor<4xi32>, index, f32 -> index, f32 do {
  ^bb0(%i: index, %v: i32, %x: index, %y: f32):
    kavra.yield %x, %y : index, f32
  }
  kavra.foreach in %b {order = affine_map<(a, b, c, d) -> (b, a, d, c)>}
      : tensor<6x12xf64, #BSR> do {
  ^bb0(%i: index, %j: index, %v: f64):
  }
  return %0#0, %0#1 : index, f32
}

// A tensor without encoding, or with another dialect's, has as many levels
// as dimensions; a rank-0 tensor has only the value in its body.
// CHECK-LABEL: func.func @dense_and_scalar(
//       CHECK: kavra.foreach in %arg0 {order = #map2} : tensor<?x?xf32> do {
//       CHECK: kavra.foreach in %arg2 {order = #map2} : tensor<2x2xf32, "other"> do {
//       CHECK: kavra.foreach in %arg1 : tensor<i8> do {
//  CHECK-NEXT: {{^}}    ^bb0(%{{.*}}: i8):{{$}}
func.func @dense_and_scalar(%t: tensor<?x?xf32>, %s: tensor<i8>,
                            %o: tensor<2x2xf32, "other">) {
  kavra.foreach in %t {order = affine_map<(i, j) -> (j, i)>} : tensor<?x?xf32> do {
  ^bb0(%i: index, %j: index, %v: f32):
  }
  kavra.foreach in %o {order = affine_map<(i, j) -> (j, i)>} : tensor<2x2xf32, "other"> do {
  ^bb0(%i: index, %j: index, %v: f32):
  }
  kavra.foreach in %s : tensor<i8> do {
  ^bb0(%v: i8):
  }
  return
}

// An operand-free terminator with attributes is kept.
// CHECK-LABEL: func.func @tagged_terminator(
//       CHECK: {{^}}      kavra.yield  {tag} : {{$}}
func.func @tagged_terminator(%t: tensor<4xf32>) {
  kavra.foreach in %t : tensor<4xf32> do {
  ^bb0(%i: index, %v: f32):
    kavra.yield {tag} :
  }
  return
}

// Discardable attributes are written in the dictionary alone, and beside the
// order when there is one.
// CHECK-LABEL: func.func @discardable_attributes(
//       CHECK: {{^}}    kavra.foreach in %arg0 {tag} : tensor<2x3xf64, #{{.*}}> do {{{$}}
//       CHECK: {{^}}    kavra.foreach in %arg0 {order = #{{.*}}, tag = 1 : i32} : tensor<2x3xf64, #{{.*}}> do {{{$}}
func.func @discardable_attributes(%t: tensor<2x3xf64, #CSR>) {
  kavra.foreach in %t {tag} : tensor<2x3xf64, #CSR> do {
  ^bb0(%i: index, %j: index, %v: f64):
  }
  kavra.foreach in %t {tag = 1 : i32, order = affine_map<(i, j) -> (j, i)>}
      : tensor<2x3xf64, #CSR> do {
  ^bb0(%i: index, %j: index, %v: f64):
  }
  return
}
