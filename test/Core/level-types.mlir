// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s | kavra-opt | FileCheck %s

// Level types and map forms read and print back; properties print in one
// fixed order, and a repeated property collapses.

// CHECK: #[[ALL:.*]] = #kavra.encoding<{ map = (d0, d1, d2, d3, d4, d5) -> (d0 : batch, d1 : dense, d2 : compressed(nonunique, nonordered), d3 : singleton(nonunique, soa), d4 : loose_compressed(nonunique), d5 : compressed(nonunique)) }>
// CHECK: #[[NM:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 floordiv 4 : dense, d1 mod 4 : structured[2, 4]) }>
// CHECK: #[[BSR:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 floordiv 2 : dense, d1 floordiv 3 : compressed, d0 mod 2 : dense, d1 mod 3 : dense) }>
// CHECK: #[[SYM:.*]] = #kavra.encoding<{ map = [s0](d0) -> (d0 + s0 : dense) }>
// CHECK: #[[SLICE:.*]] = #kavra.encoding<{ map = (d0 : #kavra<slice(1, 4, 1)>, d1 : #kavra<slice(0, ?, 1)>) -> (d1 : compressed, d0 : dense) }>
// CHECK: #[[FULL:.*]] = #kavra.encoding<{ map = (d0) -> (d0 : structured[4, 4]) }>
// CHECK: #[[NAMED:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed) }>

// CHECK-LABEL: func.func private @levels()
// CHECK-SAME: e0 = #[[ALL]]
// CHECK-SAME: e1 = #[[NM]]
// The same storage with and without forward-declared levels is one
// encoding.
// CHECK-SAME: e2 = #[[BSR]], e2b = #[[BSR]]
// CHECK-SAME: e3 = #[[SYM]]
// CHECK-SAME: e4 = #[[SLICE]]
// CHECK-SAME: e5 = #[[FULL]]
// Names, empty lists and spacing do not matter.
// CHECK-SAME: e6 = #[[NAMED]], e7 = #[[NAMED]], e8 = #[[NAMED]]
func.func private @levels() attributes {
  e0 = #kavra.encoding<{ map = (d0, d1, d2, d3, d4, d5) -> (d0 : batch, d1 : dense, d2 : compressed(nonordered, nonunique), d3 : singleton(soa, nonunique), d4 : loose_compressed(nonunique), d5 : compressed(nonunique, nonunique)) }>,
  e1 = #kavra.encoding<{ map = (i, j) -> (i : dense, j floordiv 4 : dense, j mod 4 : structured[2, 4]) }>,
  e2 = #kavra.encoding<{ map = {l0, l1, l2, l3} (i = l0 * 2 + l2, j = l1 * 3 + l3) -> (l0 = i floordiv 2 : dense, l1 = j floordiv 3 : compressed, l2 = i mod 2 : dense, l3 = j mod 3 : dense) }>,
  e2b = #kavra.encoding<{ map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed, i mod 2 : dense, j mod 3 : dense) }>,
  e3 = #kavra.encoding<{ map = [s] (i) -> (i + s : dense) }>,
  e4 = #kavra.encoding<{ map = (i : #kavra<slice(1, 4, 1)>, j) -> (j : compressed, i : dense) }>,
  e5 = #kavra.encoding<{ map = (i) -> (i : structured[4, 4]) }>,
  e6 = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed) }>,
  e7 = #kavra.encoding<{ map = [] {} (row, col) -> (row : dense, col : compressed()) }>,
  e8 = #kavra.encoding<{map=(a,b)->(a:dense,b:compressed)}>
}
