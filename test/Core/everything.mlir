// One module with every kind of attribute and type the dialect has, beside
// the builtin, func and arith IR it is written with. The malformed-bytecode
// unit test damages its bytecode; here it round-trips through text and
// bytecode.
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode --emit-bytecode-version=5 | kavra-opt | FileCheck %s

// CHECK-DAG: #[[CSR:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed), posWidth = 32, crdWidth = 16 }>
// CHECK-DAG: #[[COO:.*]] = #kavra.encoding<{ map = (d0, d1, d2) -> (d0 : compressed(nonunique, nonordered), d1 : singleton(nonunique, soa), d2 : singleton(soa)) }>
// CHECK-DAG: #[[BSR:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 floordiv 2 : dense, d1 floordiv 3 : compressed, d0 mod 2 : dense, d1 mod 3 : dense), posWidth = 8 }>
// CHECK-DAG: #[[NV:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 floordiv 4 : dense, d1 mod 4 : structured[2, 4]), crdWidth = 8 }>
// CHECK-DAG: #[[BATCH:.*]] = #kavra.encoding<{ map = (d0, d1, d2) -> (d0 : batch, d1 : loose_compressed(nonunique), d2 : singleton) }>
// CHECK-DAG: #[[SYM:.*]] = #kavra.encoding<{ map = [s0, s1](d0, d1) -> (d0 + s1 : dense, d1 * s0 : compressed(nonordered)) }>
// CHECK-DAG: #[[SLICE:.*]] = #kavra.encoding<{ map = (d0 : #kavra<slice(1, 4, 1)>, d1 : #kavra<slice(?, ?, ?)>) -> (d1 : compressed, d0 : dense), posWidth = 64, crdWidth = 64 }>
// CHECK-DAG: #[[VALS:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed), explicitVal = 1.000000e+00 : f32, implicitVal = 0.000000e+00 : f32 }>
// CHECK-DAG: #[[IVALS:.*]] = #kavra.encoding<{ map = (d0) -> (d0 : compressed), explicitVal = 7 : i32, implicitVal = 0 : i32 }>
// CHECK-DAG: #[[CVALS:.*]] = #kavra.encoding<{ map = (d0) -> (d0 : compressed), explicitVal = #complex.number<:f64 1.000000e+00, 2.000000e+00> : complex<f64>, implicitVal = #complex.number<:f64 0.000000e+00, 0.000000e+00> : complex<f64> }>
#csr = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed), posWidth = 32, crdWidth = 16}>
#coo = #kavra.encoding<{map = (i, j, k) -> (i : compressed(nonordered, nonunique), j : singleton(soa, nonunique), k : singleton(soa))}>
#bsr = #kavra.encoding<{map = {l0, l1, l2, l3} (i = l0 * 2 + l2, j = l1 * 3 + l3) -> (l0 = i floordiv 2 : dense, l1 = j floordiv 3 : compressed, l2 = i mod 2 : dense, l3 = j mod 3 : dense), posWidth = 8}>
#nv24 = #kavra.encoding<{map = (i, j) -> (i : dense, j floordiv 4 : dense, j mod 4 : structured[2, 4]), crdWidth = 8}>
#batch = #kavra.encoding<{map = (b, i, j) -> (b : batch, i : loose_compressed(nonunique), j : singleton)}>
#sym = #kavra.encoding<{map = [a, b] (i, j) -> (i + b : dense, j * a : compressed(nonordered))}>
#slice = #kavra.encoding<{map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(?, ?, ?)>) -> (j : compressed, i : dense), posWidth = 64, crdWidth = 64}>
#vals = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed), explicitVal = 1.0 : f32, implicitVal = 0.0 : f32}>
#ivals = #kavra.encoding<{map = (i) -> (i : compressed), explicitVal = 7 : i32, implicitVal = 0 : i32}>
#cvals = #kavra.encoding<{map = (i) -> (i : compressed), explicitVal = #complex.number<:f64 1.0, 2.0>, implicitVal = #complex.number<:f64 0.0, 0.0>}>

// CHECK-LABEL: func.func @ops
// CHECK-SAME: !kavra.storage_specifier<#[[SPEC:[a-z0-9]+]]>
// CHECK-SAME: attributes {algorithm = #kavra<KavraSortAlgorithm heap_sort>, direction = #kavra<CrdTransDirection lvl_to_dim>, kind = #kavra<kind dim_stride>}
// CHECK: kavra.storage_specifier.init : !kavra.storage_specifier<#{{[a-z0-9]+}}>
// CHECK: kavra.storage_specifier.init with %{{.*}} : from !kavra.storage_specifier<#[[SPEC]]> to !kavra.storage_specifier<#[[SPEC]]>
// CHECK: kavra.storage_specifier.get %{{.*}} lvl_sz at 1
// CHECK: kavra.storage_specifier.set %{{.*}} dim_offset at 0 with
// CHECK: kavra.convert %{{.*}} : tensor<8x8xf64, #[[CSR]]> to tensor<8x8xf64>
// CHECK: kavra.reinterpret_map %{{.*}} : tensor<10x9xf32, #[[BSR]]> to tensor<5x3x2x3xf32,
// CHECK: kavra.reorder_coo quick_sort %{{.*}} {tag}
#dsdd = #kavra.encoding<{map = (i, j, k, l) -> (i : dense, j : compressed, k : dense, l : dense), posWidth = 8}>
#unordered = #kavra.encoding<{map = (i, j) -> (i : compressed(nonunique, nonordered), j : singleton(nonordered))}>
#ordered = #kavra.encoding<{map = (i, j) -> (i : compressed(nonunique), j : singleton)}>
func.func @ops(%s: !kavra.storage_specifier<#slice>, %a: tensor<8x8xf64, #csr>,
               %c: tensor<10x9xf32, #bsr>, %u: tensor<8x8xf32, #unordered>, %v: index)
    -> (index, !kavra.storage_specifier<#slice>, !kavra.storage_specifier<#csr>,
        tensor<8x8xf64>, tensor<5x3x2x3xf32, #dsdd>, tensor<8x8xf32, #ordered>)
    attributes {algorithm = #kavra<KavraSortAlgorithm heap_sort>,
                direction = #kavra<CrdTransDirection lvl_to_dim>,
                kind = #kavra<kind dim_stride>} {
  %i = kavra.storage_specifier.init : !kavra.storage_specifier<#csr>
  %j = kavra.storage_specifier.init with %s
     : from !kavra.storage_specifier<#slice> to !kavra.storage_specifier<#slice>
  %n = kavra.storage_specifier.get %j lvl_sz at 1 : !kavra.storage_specifier<#slice>
  %t = kavra.storage_specifier.set %j dim_offset at 0 with %v
     : !kavra.storage_specifier<#slice>
  %d = kavra.convert %a : tensor<8x8xf64, #csr> to tensor<8x8xf64>
  %r = kavra.reinterpret_map %c : tensor<10x9xf32, #bsr> to tensor<5x3x2x3xf32, #dsdd>
  %o = kavra.reorder_coo quick_sort %u {tag} : tensor<8x8xf32, #unordered> to tensor<8x8xf32, #ordered>
  return %n, %t, %i, %d, %r, %o : index, !kavra.storage_specifier<#slice>,
      !kavra.storage_specifier<#csr>, tensor<8x8xf64>,
      tensor<5x3x2x3xf32, #dsdd>, tensor<8x8xf32, #ordered>
}

// CHECK-LABEL: func.func @storage_and_io
// CHECK: kavra.push_back inbounds %{{.*}} : index, memref<?xf64>, f64, index
// CHECK: kavra.expand %{{.*}} : tensor<8x8xf64, #[[CSR]]> to memref<?xf64>, memref<?xi1>, memref<?xindex>
// CHECK: kavra.compress %{{.*}} into %{{.*}}[%{{.*}}]
// CHECK: kavra.load %{{.*}} hasInserts : tensor<8x8xf64, #[[CSR]]>
// CHECK: kavra.new %{{.*}} : i64 to tensor<?x?xf64, #[[CSR]]>
// CHECK: kavra.out %{{.*}}, %{{.*}} : tensor<?x?xf64, #[[CSR]]>, memref<?xi8>
// CHECK: kavra.print %{{.*}} : tensor<8x8xf64, #[[CSR]]>
// CHECK: kavra.has_runtime_library
// CHECK: kavra.number_of_entries %{{.*}} : tensor<8x8xf64, #[[CSR]]>
func.func @storage_and_io(%sz: index, %buf: memref<?xf64>, %v: f64,
                          %t: tensor<8x8xf64, #csr>, %s: i64, %m: memref<?xi8>)
    -> (memref<?xf64>, index, tensor<8x8xf64, #csr>, i1, index) {
  %b0, %s0 = kavra.push_back inbounds %sz, %buf, %v, %sz : index, memref<?xf64>, f64, index
  %vals, %filled, %added, %count = kavra.expand %t
      : tensor<8x8xf64, #csr> to memref<?xf64>, memref<?xi1>, memref<?xindex>
  %r = kavra.compress %vals, %filled, %added, %count into %t[%sz]
     : memref<?xf64>, memref<?xi1>, memref<?xindex>, tensor<8x8xf64, #csr>
  %l = kavra.load %r hasInserts : tensor<8x8xf64, #csr>
  %n = kavra.new %s : i64 to tensor<?x?xf64, #csr>
  kavra.out %n, %m : tensor<?x?xf64, #csr>, memref<?xi8>
  kavra.print %l : tensor<8x8xf64, #csr>
  %h = kavra.has_runtime_library
  %e = kavra.number_of_entries %l : tensor<8x8xf64, #csr>
  return %b0, %s0, %l, %h, %e : memref<?xf64>, index, tensor<8x8xf64, #csr>, i1, index
}

// CHECK-LABEL: func.func @regions
// CHECK: kavra.extract_iteration_space %{{.*}} lvls = 0 to 2
// CHECK: kavra.iterate %{{.*}} in %{{.*}} at(%{{.*}}, _) iter_args(
// CHECK: kavra.extract_value
// CHECK: kavra.binary
// CHECK: left = identity
func.func @regions(%t: tensor<8x8xf64, #csr>, %a: f64, %b: f64, %x: index)
    -> (index, f64) {
  %s = kavra.extract_iteration_space %t lvls = 0 to 2
     : tensor<8x8xf64, #csr> -> !kavra.iter_space<#csr, lvls = 0 to 2>
  %r:2 = kavra.iterate %it in %s at(%c0, _) iter_args(%acc = %x, %f = %a)
       : !kavra.iter_space<#csr, lvls = 0 to 2> -> (index, f64) {
    %n = arith.addi %acc, %c0 : index
    %v = kavra.extract_value %t at %it
       : tensor<8x8xf64, #csr>, !kavra.iterator<#csr, lvls = 0 to 2>
    kavra.yield %n, %v : index, f64
  }
  %0 = kavra.binary %r#1, %b : f64, f64 to f64
    overlap = {
    ^bb0(%p: f64, %q: f64):
      %sum = arith.addf %p, %q : f64
      kavra.yield %sum : f64
    }
    left = identity
    right = {}
  return %r#0, %0 : index, f64
}

// CHECK-LABEL: func.func private @iteration
// CHECK-SAME: !kavra.iter_space<#[[CSR]], lvls = 0>
// CHECK-SAME: !kavra.iter_space<#[[COO]], lvls = 1 to 3>
// CHECK-SAME: !kavra.iterator<#[[BSR]], lvls = 2>
// CHECK-SAME: !kavra.iterator<#[[SLICE]], lvls = 0 to 2>
func.func private @iteration(!kavra.iter_space<#csr, lvls = 0>,
                             !kavra.iter_space<#coo, lvls = 1 to 3>,
                             !kavra.iterator<#bsr, lvls = 2 to 3>,
                             !kavra.iterator<#slice, lvls = 0 to 2>)

// CHECK-LABEL: func.func @encodings
// CHECK-SAME: tensor<8x8xf64, #[[CSR]]>
// CHECK-SAME: tensor<4x8x2xf32, #[[COO]]>
// CHECK-SAME: tensor<10x9xf32, #[[BSR]]>
// CHECK-SAME: tensor<16x16xf16, #[[NV]]>
// CHECK-SAME: tensor<2x8x8xf32, #[[BATCH]]>
// CHECK-SAME: tensor<?x?xf32, #[[SYM]]>
// CHECK-SAME: tensor<4x8xf64, #[[SLICE]]>
// CHECK-SAME: tensor<4x8xf32, #[[VALS]]>
// CHECK-SAME: tensor<4xi32, #[[IVALS]]>
// CHECK-SAME: tensor<4xcomplex<f64>, #[[CVALS]]>
func.func @encodings(%a: tensor<8x8xf64, #csr>, %b: tensor<4x8x2xf32, #coo>,
                     %c: tensor<10x9xf32, #bsr>, %d: tensor<16x16xf16, #nv24>,
                     %e: tensor<2x8x8xf32, #batch>, %f: tensor<?x?xf32, #sym>,
                     %g: tensor<4x8xf64, #slice>, %h: tensor<4x8xf32, #vals>,
                     %i: tensor<4xi32, #ivals>, %j: tensor<4xcomplex<f64>, #cvals>)
    -> tensor<8x8xf64, #csr> attributes {
  // CHECK: enc = #[[CSR]]
  // CHECK-SAME: slice = #kavra<slice(0, ?, 1)>
  enc = #csr, slice = #kavra<slice(0, ?, 1)>
} {
  // CHECK: arith.constant 1 : index
  %c1 = arith.constant 1 : index
  return %a : tensor<8x8xf64, #csr>
}
