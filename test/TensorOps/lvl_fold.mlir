// RUN: kavra-opt %s --canonicalize | FileCheck %s

#CSC = #kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>
#BSR = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 2 : compressed,
                   i mod 2 : dense, j mod 2 : dense)
}>

// Level sizes follow the map: level 0 stores dimension 1, whose size is
// static; level 1 stores the dynamic dimension 0 and does not fold. A level
// that is no constant does not fold either.
// CHECK-LABEL: func @permuted(
// CHECK-SAME:    %[[T:[^:]*]]: tensor<?x64xf32, #{{.*}}>, %[[L:[^:]*]]: index)
// CHECK-DAG:     %[[C64:.*]] = arith.constant 64 : index
// CHECK-DAG:     %[[C1:.*]] = arith.constant 1 : index
// CHECK-DAG:     %[[A:.*]] = kavra.lvl %[[T]], %[[C1]] : tensor<?x64xf32, #{{.*}}>
// CHECK-DAG:     %[[B:.*]] = kavra.lvl %[[T]], %[[L]] : tensor<?x64xf32, #{{.*}}>
// CHECK:         return %[[C64]], %[[A]], %[[B]] : index, index, index
func.func @permuted(%t: tensor<?x64xf32, #CSC>, %l: index)
    -> (index, index, index) {
  %c0 = arith.constant 0 : index
  %c1 = arith.constant 1 : index
  %0 = kavra.lvl %t, %c0 : tensor<?x64xf32, #CSC>
  %1 = kavra.lvl %t, %c1 : tensor<?x64xf32, #CSC>
  %2 = kavra.lvl %t, %l : tensor<?x64xf32, #CSC>
  return %0, %1, %2 : index, index, index
}

// Block sizes make level sizes that are no dimension extent: 8 by 8 in 2 by
// 2 blocks gives 4, 4, 2 and 2.
// CHECK-LABEL: func @blocks(
// CHECK-DAG:     %[[C4:.*]] = arith.constant 4 : index
// CHECK-DAG:     %[[C2:.*]] = arith.constant 2 : index
// CHECK-NOT:     kavra.lvl
// CHECK:         return %[[C4]], %[[C4]], %[[C2]], %[[C2]] : index, index, index, index
func.func @blocks(%t: tensor<8x8xf64, #BSR>) -> (index, index, index, index) {
  %c0 = arith.constant 0 : index
  %c1 = arith.constant 1 : index
  %c2 = arith.constant 2 : index
  %c3 = arith.constant 3 : index
  %0 = kavra.lvl %t, %c0 : tensor<8x8xf64, #BSR>
  %1 = kavra.lvl %t, %c1 : tensor<8x8xf64, #BSR>
  %2 = kavra.lvl %t, %c2 : tensor<8x8xf64, #BSR>
  %3 = kavra.lvl %t, %c3 : tensor<8x8xf64, #BSR>
  return %0, %1, %2, %3 : index, index, index, index
}

// A level size hidden behind a block of a dynamic dimension stays a query.
// CHECK-LABEL: func @dynamic_blocks(
// CHECK-DAG:     %[[C2:.*]] = arith.constant 2 : index
// CHECK-DAG:     %[[C0:.*]] = arith.constant 0 : index
// CHECK-DAG:     %[[A:.*]] = kavra.lvl %{{.*}}, %[[C0]] : tensor<?x8xf64, #{{.*}}>
// CHECK:         return %[[A]], %[[C2]] : index, index
func.func @dynamic_blocks(%t: tensor<?x8xf64, #BSR>) -> (index, index) {
  %c0 = arith.constant 0 : index
  %c2 = arith.constant 2 : index
  %0 = kavra.lvl %t, %c0 : tensor<?x8xf64, #BSR>
  %1 = kavra.lvl %t, %c2 : tensor<?x8xf64, #BSR>
  return %0, %1 : index, index
}
