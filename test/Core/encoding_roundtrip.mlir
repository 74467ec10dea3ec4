// Encodings print back in the map syntax with plain d0, d1, ... names, and
// the printed text reads back as the same encoding, also through bytecode.
// RUN: kavra-opt %s --mlir-print-local-scope | FileCheck %s
// RUN: kavra-opt %s | kavra-opt --mlir-print-local-scope | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt --mlir-print-local-scope | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode --emit-bytecode-version=5 | kavra-opt --mlir-print-local-scope | FileCheck %s

// CHECK-LABEL: func.func private @csr(
// CHECK-SAME: tensor<4x8xf64, #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed) }>>)
func.func private @csr(tensor<4x8xf64, #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed) }>>)

// Variable names are not kept; widths follow the map.
// CHECK-LABEL: func.func private @csc(
// CHECK-SAME: tensor<4x8xf64, #kavra.encoding<{ map = (d0, d1) -> (d1 : compressed, d0 : dense), posWidth = 8, crdWidth = 16 }>>)
func.func private @csc(tensor<4x8xf64, #kavra.encoding<{ map = (i, j) -> (j : compressed, i : dense), posWidth = 8, crdWidth = 16 }>>)

// The keys may come in any order; widths of 0 are left out.
// CHECK-LABEL: func.func private @key_order(
// CHECK-SAME: tensor<8xf32, #kavra.encoding<{ map = (d0) -> (d0 : compressed), posWidth = 64, crdWidth = 32 }>>)
func.func private @key_order(tensor<8xf32, #kavra.encoding<{ crdWidth = 32, posWidth = 0, map = (i) -> (i : compressed), posWidth = 64 }>>)

// CHECK-LABEL: func.func private @bsr(
// CHECK-SAME: tensor<10x9xf32, #kavra.encoding<{ map = (d0, d1) -> (d0 floordiv 2 : dense, d1 floordiv 3 : compressed, d0 mod 2 : dense, d1 mod 3 : dense) }>>)
func.func private @bsr(tensor<10x9xf32, #kavra.encoding<{ map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed, i mod 2 : dense, j mod 3 : dense) }>>)

// The same storage with forward-declared levels and explicit dimension
// expressions prints as above.
// CHECK-LABEL: func.func private @bsr_declared(
// CHECK-SAME: tensor<10x9xf32, #kavra.encoding<{ map = (d0, d1) -> (d0 floordiv 2 : dense, d1 floordiv 3 : compressed, d0 mod 2 : dense, d1 mod 3 : dense) }>>)
func.func private @bsr_declared(tensor<10x9xf32, #kavra.encoding<{ map = {l0, l1, l2, l3} (i = l0 * 2 + l2, j = l1 * 3 + l3) -> (l0 = i floordiv 2 : dense, l1 = j floordiv 3 : compressed, l2 = i mod 2 : dense, l3 = j mod 3 : dense) }>>)

// CHECK-LABEL: func.func private @symbols(
// CHECK-SAME: tensor<?xf32, #kavra.encoding<{ map = [s0](d0) -> (d0 + s0 : dense) }>>)
func.func private @symbols(tensor<?xf32, #kavra.encoding<{ map = [s0] (d0) -> (d0 + s0 : dense) }>>)

// CHECK-LABEL: func.func private @two_symbols(
// CHECK-SAME: tensor<?x?xf32, #kavra.encoding<{ map = [s0, s1](d0, d1) -> (d0 + s1 : dense, d1 * s0 : compressed) }>>)
func.func private @two_symbols(tensor<?x?xf32, #kavra.encoding<{ map = [a, b] (i, j) -> (i + b : dense, j * a : compressed) }>>)

// A slice on one dimension takes the others whole.
// CHECK-LABEL: func.func private @slice(
// CHECK-SAME: tensor<4x8xf64, #kavra.encoding<{ map = (d0 : #kavra<slice(1, 4, 1)>, d1 : #kavra<slice(0, ?, 1)>) -> (d0 : dense, d1 : compressed) }>>)
func.func private @slice(tensor<4x8xf64, #kavra.encoding<{ map = (i : #kavra<slice(1, 4, 1)>, j) -> (i : dense, j : compressed) }>>)

// CHECK-LABEL: func.func private @dynamic_slice(
// CHECK-SAME: tensor<?x?xf64, #kavra.encoding<{ map = (d0 : #kavra<slice(?, ?, ?)>, d1 : #kavra<slice(2, 3, 4)>) -> (d1 : compressed, d0 : dense) }>>)
func.func private @dynamic_slice(tensor<?x?xf64, #kavra.encoding<{ map = (i : #kavra<slice(?, ?, ?)>, j : #kavra<slice(2, 3, 4)>) -> (j : compressed, i : dense) }>>)

// CHECK-LABEL: func.func private @coo(
// CHECK-SAME: tensor<4x8x2xf32, #kavra.encoding<{ map = (d0, d1, d2) -> (d0 : compressed(nonunique, nonordered), d1 : singleton(nonunique), d2 : singleton) }>>)
func.func private @coo(tensor<4x8x2xf32, #kavra.encoding<{ map = (i, j, k) -> (i : compressed(nonordered, nonunique), j : singleton(nonunique), k : singleton) }>>)

// CHECK-LABEL: func.func private @soa(
// CHECK-SAME: tensor<4x8x2xf32, #kavra.encoding<{ map = (d0, d1, d2) -> (d0 : dense, d1 : loose_compressed(nonunique), d2 : singleton(soa)) }>>)
func.func private @soa(tensor<4x8x2xf32, #kavra.encoding<{ map = (i, j, k) -> (i : dense, j : loose_compressed(nonunique), k : singleton(soa)) }>>)

// CHECK-LABEL: func.func private @batch(
// CHECK-SAME: tensor<2x3x8xf32, #kavra.encoding<{ map = (d0, d1, d2) -> (d0 : batch, d1 : batch, d2 : compressed) }>>)
func.func private @batch(tensor<2x3x8xf32, #kavra.encoding<{ map = (b, c, i) -> (b : batch, c : batch, i : compressed) }>>)

// n-out-of-m sparsity, over a 1xm block.
// CHECK-LABEL: func.func private @two_out_of_four(
// CHECK-SAME: tensor<16x16xf16, #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 floordiv 4 : dense, d1 mod 4 : structured[2, 4]), crdWidth = 8 }>>)
func.func private @two_out_of_four(tensor<16x16xf16, #kavra.encoding<{ map = (i, j) -> (i : dense, j floordiv 4 : dense, j mod 4 : structured[2, 4]), crdWidth = 8 }>>)

// CHECK-LABEL: func.func private @values(
// CHECK-SAME: tensor<4x8xf32, #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed), explicitVal = 1.000000e+00 : f32, implicitVal = 0.000000e+00 : f32 }>>
// CHECK-SAME: tensor<4x8xi32, #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed), explicitVal = 7 : i32, implicitVal = 0 : i32 }>>
// CHECK-SAME: tensor<4xf32, #kavra.encoding<{ map = (d0) -> (d0 : compressed), implicitVal = -0.000000e+00 : f32 }>>
// CHECK-SAME: tensor<4xcomplex<f32>, #kavra.encoding<{ map = (d0) -> (d0 : compressed), explicitVal = #complex.number<:f32 1.000000e+00, 2.000000e+00> : complex<f32>, implicitVal = #complex.number<:f32 0.000000e+00, 0.000000e+00> : complex<f32> }>>)
func.func private @values(
  tensor<4x8xf32, #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed), explicitVal = 1.0 : f32, implicitVal = 0.0 : f32 }>>,
  tensor<4x8xi32, #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed), implicitVal = 0 : i32, explicitVal = 7 : i32 }>>,
  tensor<4xf32, #kavra.encoding<{ map = (i) -> (i : compressed), implicitVal = -0.0 : f32 }>>,
  tensor<4xcomplex<f32>, #kavra.encoding<{ map = (i) -> (i : compressed), explicitVal = #complex.number<:f32 1.0, 2.0>, implicitVal = #complex.number<:f32 0.0, 0.0> }>>)

// A trailing comma and repeated keys are accepted; the last width wins.
// CHECK-LABEL: func.func private @repeated(
// CHECK-SAME: tensor<8xf32, #kavra.encoding<{ map = (d0) -> (d0 : compressed), posWidth = 16 }>>)
func.func private @repeated(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = 8, posWidth = 16, }>>)

// An index-typed or unsigned width reads like a plain one, and `false` like
// 0.
// CHECK-LABEL: func.func private @index_width(
// CHECK-SAME: tensor<8xf32, #kavra.encoding<{ map = (d0) -> (d0 : compressed), posWidth = 32, crdWidth = 64 }>>
// CHECK-SAME: tensor<8xf32, #kavra.encoding<{ map = (d0) -> (d0 : compressed), crdWidth = 8 }>>)
func.func private @index_width(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = 32 : index, crdWidth = 64 : ui32 }>>,
                               tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = false, crdWidth = 8 }>>)

// Encodings and slices on their own, outside a tensor type.
// CHECK-LABEL: func.func private @standalone()
// CHECK-SAME: enc = #kavra.encoding<{ map = (d0) -> (d0 : dense) }>
// CHECK-SAME: s0 = #kavra<slice(0, ?, 1)>
// CHECK-SAME: s1 = #kavra<slice(?, ?, ?)>
// CHECK-SAME: s2 = #kavra<slice(9223372036854775807, 1, 2)>
func.func private @standalone() attributes {
  enc = #kavra.encoding<{ map = (d0) -> (d0 : dense) }>,
  s0 = #kavra<slice(0, ?, 1)>,
  s1 = #kavra<slice(?, ?, ?)>,
  s2 = #kavra<slice(9223372036854775807, 1, 2)>
}
