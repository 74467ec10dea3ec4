// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s
// The printed text itself is a fixed point of every reading:
// RUN: kavra-opt %s > %t.text
// RUN: kavra-opt %t.text > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt > %t.generic && diff %t.text %t.generic
// RUN: kavra-opt %s --emit-bytecode | kavra-opt > %t.bc && diff %t.text %t.bc
// RUN: kavra-opt %s --emit-bytecode --emit-bytecode-version=5 | kavra-opt > %t.bc5 && diff %t.text %t.bc5

#BSR = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed,
                   i mod 2 : dense, j mod 3 : dense)
}>
#DSDD = #kavra.encoding<{
  map = (i, j, k, l) -> (i : dense, j : compressed, k : dense, l : dense)
}>

// The same four levels and level sizes, seen as a 2-D blocked tensor and
// as a 4-D tensor.
// CHECK-LABEL: func @reinterpret(
// CHECK-SAME:    %[[T:.*]]: tensor<6x12xi32, #[[BSR:[a-z0-9_]+]]>)
// CHECK:         %[[A:.*]] = kavra.reinterpret_map %[[T]] : tensor<6x12xi32, #[[BSR]]> to tensor<3x4x2x3xi32, #[[DSDD:[a-z0-9_]+]]>
// CHECK:         %[[B:.*]] = kavra.reinterpret_map %[[A]] {tag} : tensor<3x4x2x3xi32, #[[DSDD]]> to tensor<6x12xi32, #[[BSR]]>
// CHECK:         return %[[B]]
func.func @reinterpret(%t: tensor<6x12xi32, #BSR>) -> tensor<6x12xi32, #BSR> {
  %a = kavra.reinterpret_map %t : tensor<6x12xi32, #BSR> to tensor<3x4x2x3xi32, #DSDD>
  %b = kavra.reinterpret_map %a {tag} : tensor<3x4x2x3xi32, #DSDD> to tensor<6x12xi32, #BSR>
  return %b : tensor<6x12xi32, #BSR>
}

// CHECK-LABEL: func @dynamic(
// CHECK:         kavra.reinterpret_map %{{.*}} : tensor<?x12xi32, #[[BSR]]> to tensor<?x4x2x3xi32, #[[DSDD]]>
func.func @dynamic(%t: tensor<?x12xi32, #BSR>) -> tensor<?x4x2x3xi32, #DSDD> {
  %a = kavra.reinterpret_map %t : tensor<?x12xi32, #BSR> to tensor<?x4x2x3xi32, #DSDD>
  return %a : tensor<?x4x2x3xi32, #DSDD>
}
