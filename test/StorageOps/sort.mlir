// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC
// The printed text itself is a fixed point of every reading:
// RUN: kavra-opt %s > %t.text
// RUN: kavra-opt %t.text > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt > %t.generic && diff %t.text %t.generic
// RUN: kavra-opt %s --emit-bytecode | kavra-opt > %t.bc && diff %t.text %t.bc
// RUN: kavra-opt %s --emit-bytecode --emit-bytecode-version=5 | kavra-opt > %t.bc5 && diff %t.text %t.bc5

// Without buffers to permute jointly there is no `jointly` at all; with them
// both groups are printed, separated by ", ". The algorithm reads as a
// keyword or as a full attribute and prints as its keyword.
// CHECK-LABEL: func @sort(
// CHECK-SAME:    %[[N:[^:]*]]: index, %[[XY:[^:]*]]: memref<?xindex>, %[[XI:[^:]*]]: memref<10xi32>, %[[V:[^:]*]]: memref<?xf32>, %[[W:[^:]*]]: memref<4xi1>)
// CHECK:         kavra.sort hybrid_quick_sort %[[N]], %[[XY]] jointly %[[V]] {ny = 1 : index, perm_map = #[[ID:[a-z0-9_]+]]} : memref<?xindex> jointly memref<?xf32>
// CHECK-NEXT:    kavra.sort insertion_sort_stable %[[N]], %[[XY]] {perm_map = #[[SWAP:[a-z0-9_]+]]} : memref<?xindex>{{$}}
// CHECK-NEXT:    kavra.sort quick_sort %[[N]], %[[XI]] jointly %[[V]], %[[W]] {perm_map = #[[ID]]} : memref<10xi32> jointly memref<?xf32>, memref<4xi1>
// CHECK-NEXT:    kavra.sort heap_sort %[[N]], %[[XY]] {perm_map = #[[ONE:[a-z0-9_]+]], tag} : memref<?xindex>{{$}}
// GENERIC:       "kavra.sort"(%{{.*}}, %{{.*}}, %{{.*}}) <{algorithm = #kavra<KavraSortAlgorithm hybrid_quick_sort>, ny = 1 : index, perm_map = #map}> : (index, memref<?xindex>, memref<?xf32>) -> ()
func.func @sort(%n: index, %xy: memref<?xindex>, %xi: memref<10xi32>,
                %v: memref<?xf32>, %w: memref<4xi1>) {
  kavra.sort hybrid_quick_sort %n, %xy jointly %v
    {ny = 1 : index, perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<?xindex> jointly memref<?xf32>
  kavra.sort #kavra<KavraSortAlgorithm insertion_sort_stable> %n, %xy
    {perm_map = affine_map<(d0, d1) -> (d1, d0)>} : memref<?xindex>
  kavra.sort quick_sort %n, %xi jointly %v, %w
    {perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<10xi32> jointly memref<?xf32>, memref<4xi1>
  // A map with a single dimension sorts by one key.
  kavra.sort heap_sort %n, %xy {perm_map = affine_map<(d0) -> (d0)>, tag}
    : memref<?xindex>
  return
}

// Sizes are checked only where both n and the buffer size are known: a
// block argument n, a dynamic buffer, a buffer of exactly the minimum size,
// and a negative n (whose minima are negative) all pass.
// CHECK-LABEL: func @sizes_that_pass(
// CHECK-COUNT-6: kavra.sort
func.func @sizes_that_pass(%n: index, %small: memref<1xindex>,
                           %dyn: memref<?xindex>, %xy20: memref<20xindex>,
                           %xy30: memref<30xindex>, %y10: memref<10xf32>,
                           %y1: memref<1xf32>) {
  %c10 = arith.constant 10 : index
  %cm1 = arith.constant -1 : index
  kavra.sort quick_sort %n, %small jointly %y1
    {perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<1xindex> jointly memref<1xf32>
  kavra.sort quick_sort %c10, %dyn jointly %y10
    {perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<?xindex> jointly memref<10xf32>
  kavra.sort quick_sort %c10, %xy20
    {perm_map = affine_map<(d0, d1) -> (d1, d0)>} : memref<20xindex>
  kavra.sort quick_sort %c10, %xy30
    {ny = 1 : index, perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<30xindex>
  kavra.sort quick_sort %c10, %xy20 {perm_map = affine_map<(d0) -> (d0)>}
    : memref<20xindex>
  kavra.sort quick_sort %cm1, %small jointly %y1
    {perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<1xindex> jointly memref<1xf32>
  return
}

// A negative n gives a negative minimum also when it lies below the 64-bit
// range: every static size passes.
// CHECK-LABEL: func @negative_minimum_beyond_range(
// CHECK:         kavra.sort quick_sort %{{.*}}, %{{.*}} {ny = 2 : index, perm_map = #{{.*}}} : memref<1xindex>
func.func @negative_minimum_beyond_range(%xy: memref<1xindex>) {
  %big = arith.constant -4611686018427387904 : index
  kavra.sort quick_sort %big, %xy
    {ny = 2 : index, perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<1xindex>
  return
}
