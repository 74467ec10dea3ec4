// The storage buffer accessors read and print back the same operations,
// through text, the generic form and bytecode. Each written result type is
// the inferred one, or verification would fail.
// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode --emit-bytecode-version=5 | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC
// RUN: kavra-opt %s > %t.text
// RUN: kavra-opt %t.text > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt > %t.generic && diff %t.text %t.generic
// RUN: kavra-opt %s --emit-bytecode | kavra-opt > %t.bc && diff %t.text %t.bc

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#CSR32 = #kavra.encoding<{
  map = (i, j) -> (i : dense, j : compressed), posWidth = 32, crdWidth = 8
}>

// CHECK-LABEL: func @csr(
// CHECK-SAME:    %[[T:.*]]: tensor<8x8xf64, #[[CSR:[a-z0-9_]+]]>
// CHECK:         kavra.positions %[[T]] {level = 1 : index} : tensor<8x8xf64, #[[CSR]]> to memref<?xindex>
// CHECK:         kavra.coordinates %[[T]] {level = 1 : index} : tensor<8x8xf64, #[[CSR]]> to memref<?xindex>
// CHECK:         kavra.values %[[T]] : tensor<8x8xf64, #[[CSR]]> to memref<?xf64>
// CHECK:         kavra.positions %{{.*}} {level = 1 : index} : tensor<8x8xf32, #{{.*}}> to memref<?xi32>
// CHECK:         kavra.coordinates %{{.*}} {level = 1 : index} : tensor<8x8xf32, #{{.*}}> to memref<?xi8>
// CHECK:         kavra.values %{{.*}} : tensor<8x8xf32, #{{.*}}> to memref<?xf32>
// GENERIC-LABEL: sym_name = "csr"
// GENERIC:       "kavra.positions"(%{{.*}}) <{level = 1 : index}> : (tensor<8x8xf64, {{.*}}>) -> memref<?xindex>
// GENERIC:       "kavra.coordinates"(%{{.*}}) <{level = 1 : index}> : (tensor<8x8xf64, {{.*}}>) -> memref<?xindex>
// GENERIC:       "kavra.values"(%{{.*}}) : (tensor<8x8xf64, {{.*}}>) -> memref<?xf64>
func.func @csr(%t: tensor<8x8xf64, #CSR>, %n: tensor<8x8xf32, #CSR32>) {
  %p = kavra.positions %t {level = 1 : index} : tensor<8x8xf64, #CSR> to memref<?xindex>
  %c = kavra.coordinates %t {level = 1 : index} : tensor<8x8xf64, #CSR> to memref<?xindex>
  %v = kavra.values %t : tensor<8x8xf64, #CSR> to memref<?xf64>
  %p32 = kavra.positions %n {level = 1 : index} : tensor<8x8xf32, #CSR32> to memref<?xi32>
  %c8 = kavra.coordinates %n {level = 1 : index} : tensor<8x8xf32, #CSR32> to memref<?xi8>
  %v32 = kavra.values %n : tensor<8x8xf32, #CSR32> to memref<?xf32>
  return
}

// A dense level stores neither positions nor coordinates; the accessors do
// not look at the level's format, only at its bound. Other attributes are
// kept beside the level.
// CHECK-LABEL: func @dense_level(
// CHECK:         kavra.positions %{{.*}} {level = 0 : index} : tensor<8x8xf64, #{{.*}}> to memref<?xindex>
// CHECK:         kavra.coordinates %{{.*}} {level = 0 : index, tag} : tensor<8x8xf64, #{{.*}}> to memref<?xindex>
func.func @dense_level(%t: tensor<8x8xf64, #CSR>) {
  %p = kavra.positions %t {level = 0 : index} : tensor<8x8xf64, #CSR> to memref<?xindex>
  %c = kavra.coordinates %t {tag, level = 0 : index} : tensor<8x8xf64, #CSR> to memref<?xindex>
  return
}

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// Both levels of an array-of-structures COO tensor read the one shared
// coordinates buffer at a stride; the buffer itself is contiguous.
// CHECK-LABEL: func @aos_coo(
// CHECK:         kavra.coordinates %{{.*}} {level = 0 : index} : tensor<8x8xf64, #{{.*}}> to memref<?xindex, strided<[?], offset: ?>>
// CHECK:         kavra.coordinates %{{.*}} {level = 1 : index} : tensor<8x8xf64, #{{.*}}> to memref<?xindex, strided<[?], offset: ?>>
// CHECK:         kavra.coordinates_buffer %{{.*}} : tensor<8x8xf64, #{{.*}}> to memref<?xindex>
// CHECK:         kavra.positions %{{.*}} {level = 0 : index} : tensor<8x8xf64, #{{.*}}> to memref<?xindex>
func.func @aos_coo(%t: tensor<8x8xf64, #COO>) {
  %c0 = kavra.coordinates %t {level = 0 : index} : tensor<8x8xf64, #COO> to memref<?xindex, strided<[?], offset: ?>>
  %c1 = kavra.coordinates %t {level = 1 : index} : tensor<8x8xf64, #COO> to memref<?xindex, strided<[?], offset: ?>>
  %b = kavra.coordinates_buffer %t : tensor<8x8xf64, #COO> to memref<?xindex>
  %p = kavra.positions %t {level = 0 : index} : tensor<8x8xf64, #COO> to memref<?xindex>
  return
}

#DCOO = #kavra.encoding<{
  map = (i, j, k) -> (i : dense, j : compressed(nonunique), k : singleton),
  crdWidth = 16
}>

// The COO region starts at level 1: level 0 keeps the default layout.
// CHECK-LABEL: func @trailing_coo(
// CHECK:         kavra.coordinates %{{.*}} {level = 0 : index} : tensor<2x3x4xf32, #{{.*}}> to memref<?xi16>
// CHECK:         kavra.coordinates %{{.*}} {level = 1 : index} : tensor<2x3x4xf32, #{{.*}}> to memref<?xi16, strided<[?], offset: ?>>
// CHECK:         kavra.coordinates %{{.*}} {level = 2 : index} : tensor<2x3x4xf32, #{{.*}}> to memref<?xi16, strided<[?], offset: ?>>
// CHECK:         kavra.coordinates_buffer %{{.*}} : tensor<2x3x4xf32, #{{.*}}> to memref<?xi16>
func.func @trailing_coo(%t: tensor<2x3x4xf32, #DCOO>) {
  %c0 = kavra.coordinates %t {level = 0 : index} : tensor<2x3x4xf32, #DCOO> to memref<?xi16>
  %c1 = kavra.coordinates %t {level = 1 : index} : tensor<2x3x4xf32, #DCOO> to memref<?xi16, strided<[?], offset: ?>>
  %c2 = kavra.coordinates %t {level = 2 : index} : tensor<2x3x4xf32, #DCOO> to memref<?xi16, strided<[?], offset: ?>>
  %b = kavra.coordinates_buffer %t : tensor<2x3x4xf32, #DCOO> to memref<?xi16>
  return
}

#SoA = #kavra.encoding<{
  map = (i, j, k) -> (i : dense, j : compressed(nonunique), k : singleton(soa))
}>

// Struct-of-arrays singletons have buffers of their own.
// CHECK-LABEL: func @soa_coo(
// CHECK:         kavra.coordinates %{{.*}} {level = 1 : index} : tensor<2x3x4xf32, #{{.*}}> to memref<?xindex>
// CHECK:         kavra.coordinates %{{.*}} {level = 2 : index} : tensor<2x3x4xf32, #{{.*}}> to memref<?xindex>
func.func @soa_coo(%t: tensor<2x3x4xf32, #SoA>) {
  %c1 = kavra.coordinates %t {level = 1 : index} : tensor<2x3x4xf32, #SoA> to memref<?xindex>
  %c2 = kavra.coordinates %t {level = 2 : index} : tensor<2x3x4xf32, #SoA> to memref<?xindex>
  return
}

#Runs = #kavra.encoding<{
  map = (i, j, k, l) -> (i : compressed(nonunique), j : singleton(soa),
                         k : compressed(nonunique), l : singleton)
}>
#Before = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton,
                      k : compressed)
}>

// Only the levels of an array-of-structures run are read at a stride,
// wherever the run lies: levels 2 and 3 of #Runs share one buffer, while
// the compressed level after the run of #Before has a buffer of its own.
// CHECK-LABEL: func @other_runs(
// CHECK:         kavra.coordinates %{{.*}} {level = 1 : index} : tensor<2x3x4x5xf32, #{{.*}}> to memref<?xindex>
// CHECK:         kavra.coordinates %{{.*}} {level = 2 : index} : tensor<2x3x4x5xf32, #{{.*}}> to memref<?xindex, strided<[?], offset: ?>>
// CHECK:         kavra.coordinates %{{.*}} {level = 3 : index} : tensor<2x3x4x5xf32, #{{.*}}> to memref<?xindex, strided<[?], offset: ?>>
// CHECK:         kavra.coordinates %{{.*}} {level = 1 : index} : tensor<2x3x4xf32, #{{.*}}> to memref<?xindex, strided<[?], offset: ?>>
// CHECK:         kavra.coordinates %{{.*}} {level = 2 : index} : tensor<2x3x4xf32, #{{.*}}> to memref<?xindex>
// CHECK:         kavra.coordinates_buffer %{{.*}} : tensor<2x3x4xf32, #{{.*}}> to memref<?xindex>
func.func @other_runs(%t: tensor<2x3x4x5xf32, #Runs>, %u: tensor<2x3x4xf32, #Before>) {
  %c1 = kavra.coordinates %t {level = 1 : index} : tensor<2x3x4x5xf32, #Runs> to memref<?xindex>
  %c2 = kavra.coordinates %t {level = 2 : index} : tensor<2x3x4x5xf32, #Runs> to memref<?xindex, strided<[?], offset: ?>>
  %c3 = kavra.coordinates %t {level = 3 : index} : tensor<2x3x4x5xf32, #Runs> to memref<?xindex, strided<[?], offset: ?>>
  %d1 = kavra.coordinates %u {level = 1 : index} : tensor<2x3x4xf32, #Before> to memref<?xindex, strided<[?], offset: ?>>
  %d2 = kavra.coordinates %u {level = 2 : index} : tensor<2x3x4xf32, #Before> to memref<?xindex>
  %b = kavra.coordinates_buffer %u : tensor<2x3x4xf32, #Before> to memref<?xindex>
  return
}

#Batch = #kavra.encoding<{
  map = (b, i, j) -> (b : batch, i : compressed(nonunique), j : singleton)
}>
#BatchCSR = #kavra.encoding<{
  map = (b, i, j) -> (b : batch, i : dense, j : compressed)
}>

// Each leading batch level adds its size in front of the buffer's own
// extent; a strided view then has one dynamic stride per extent.
// CHECK-LABEL: func @batch(
// CHECK:         kavra.positions %{{.*}} {level = 1 : index} : tensor<4x8x8xf64, #{{.*}}> to memref<4x?xindex>
// CHECK:         kavra.coordinates %{{.*}} {level = 2 : index} : tensor<4x8x8xf64, #{{.*}}> to memref<4x?xindex, strided<[?, ?], offset: ?>>
// CHECK:         kavra.coordinates_buffer %{{.*}} : tensor<4x8x8xf64, #{{.*}}> to memref<4x?xindex>
// CHECK:         kavra.values %{{.*}} : tensor<4x8x8xf64, #{{.*}}> to memref<4x?xf64>
// CHECK:         kavra.coordinates %{{.*}} {level = 2 : index} : tensor<?x8x8xf64, #{{.*}}> to memref<?x?xindex>
// CHECK:         kavra.values %{{.*}} : tensor<?x8x8xf64, #{{.*}}> to memref<?x?xf64>
func.func @batch(%t: tensor<4x8x8xf64, #Batch>, %u: tensor<?x8x8xf64, #BatchCSR>) {
  %p = kavra.positions %t {level = 1 : index} : tensor<4x8x8xf64, #Batch> to memref<4x?xindex>
  %c = kavra.coordinates %t {level = 2 : index} : tensor<4x8x8xf64, #Batch> to memref<4x?xindex, strided<[?, ?], offset: ?>>
  %b = kavra.coordinates_buffer %t : tensor<4x8x8xf64, #Batch> to memref<4x?xindex>
  %v = kavra.values %t : tensor<4x8x8xf64, #Batch> to memref<4x?xf64>
  %d = kavra.coordinates %u {level = 2 : index} : tensor<?x8x8xf64, #BatchCSR> to memref<?x?xindex>
  %w = kavra.values %u : tensor<?x8x8xf64, #BatchCSR> to memref<?x?xf64>
  return
}

#BSR = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed,
                   i mod 2 : dense, j mod 3 : dense)
}>

// A blocked tensor without batch levels has one-dimensional buffers.
// CHECK-LABEL: func @blocked(
// CHECK:         kavra.positions %{{.*}} {level = 1 : index} : tensor<6x12xf64, #{{.*}}> to memref<?xindex>
// CHECK:         kavra.values %{{.*}} : tensor<6x12xf64, #{{.*}}> to memref<?xf64>
func.func @blocked(%t: tensor<6x12xf64, #BSR>) {
  %p = kavra.positions %t {level = 1 : index} : tensor<6x12xf64, #BSR> to memref<?xindex>
  %v = kavra.values %t : tensor<6x12xf64, #BSR> to memref<?xf64>
  return
}
