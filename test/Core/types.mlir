// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s -emit-bytecode | kavra-opt | FileCheck %s
// RUN: kavra-opt %s -emit-bytecode -emit-bytecode-version=5 | kavra-opt | FileCheck %s
// RUN: kavra-opt %s -mlir-print-op-generic | kavra-opt | FileCheck %s
// RUN: kavra-opt %s -mlir-print-local-scope | FileCheck %s --check-prefix=LOCAL
// RUN: kavra-opt %s -mlir-print-local-scope | kavra-opt | FileCheck %s

// The storage specifier keeps only the level formats (with struct-of-arrays
// and n:m) and the slices of its encoding: maps, widths, values and the
// non-unique and non-ordered properties are dropped.

#csr = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
#csr_wide = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed(nonunique, nonordered)), posWidth = 32, crdWidth = 16}>
#csc = #kavra.encoding<{map = (i, j) -> (j : dense, i : compressed)}>
#coo = #kavra.encoding<{map = (i, j) -> (i : compressed(nonunique), j : singleton)}>
#soa = #kavra.encoding<{map = (i, j) -> (i : compressed(nonunique), j : singleton(soa))}>
#nm = #kavra.encoding<{map = (i, j) -> (i : dense, j : structured[2, 4])}>
#slice = #kavra.encoding<{map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>) -> (i : dense, j : compressed)}>

// CHECK-DAG: #[[CSR:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed) }>
// CHECK-DAG: #[[CSRW:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed(nonunique, nonordered)), posWidth = 32, crdWidth = 16 }>
// CHECK-DAG: #[[COO:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 : compressed, d1 : singleton) }>
// CHECK-DAG: #[[SOA:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 : compressed, d1 : singleton(soa)) }>
// CHECK-DAG: #[[NM:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : structured[2, 4]) }>
// CHECK-DAG: #[[BSR:.*]] = #kavra.encoding<{ map = (d0, d1, d2, d3) -> (d0 : dense, d1 : compressed, d2 : dense, d3 : dense) }>
// CHECK-DAG: #[[SLICE:.*]] = #kavra.encoding<{ map = (d0 : #kavra<slice(1, 4, 1)>, d1 : #kavra<slice(0, 8, 2)>) -> (d0 : dense, d1 : compressed) }>

// CHECK-LABEL: func.func private @specifiers(
// CHECK-SAME: !kavra.storage_specifier<#[[CSR]]>,
// CHECK-SAME: !kavra.storage_specifier<#[[CSR]]>,
// CHECK-SAME: !kavra.storage_specifier<#[[CSR]]>,
// CHECK-SAME: !kavra.storage_specifier<#[[COO]]>,
// CHECK-SAME: !kavra.storage_specifier<#[[SOA]]>,
// CHECK-SAME: !kavra.storage_specifier<#[[NM]]>,
// CHECK-SAME: !kavra.storage_specifier<#[[SLICE]]>)
// LOCAL-LABEL: func.func private @specifiers(
// LOCAL-SAME: !kavra.storage_specifier<#kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed) }>>,
func.func private @specifiers(!kavra.storage_specifier<#csr>,
                              !kavra.storage_specifier<#csr_wide>,
                              !kavra.storage_specifier<#csc>,
                              !kavra.storage_specifier<#coo>,
                              !kavra.storage_specifier<#soa>,
                              !kavra.storage_specifier<#nm>,
                              !kavra.storage_specifier<#slice>)

// The encoding may also be written in place, whole or stripped.
// CHECK-LABEL: func.func private @inline_encodings(
// CHECK-SAME: !kavra.storage_specifier<#[[CSR]]>, !kavra.storage_specifier<#[[CSR]]>)
func.func private @inline_encodings(
    !kavra.storage_specifier<#kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>>,
    !kavra.storage_specifier<<{map = (i, j) -> (i : dense, j : compressed(nonordered))}>>)

// Iteration spaces and iterators keep their encoding whole. A range over one
// level prints as that level alone.
// CHECK-LABEL: func.func private @iteration(
// CHECK-SAME: !kavra.iter_space<#[[CSRW]], lvls = 0>,
// CHECK-SAME: !kavra.iter_space<#[[CSRW]], lvls = 0 to 2>,
// CHECK-SAME: !kavra.iter_space<#[[CSRW]], lvls = 1>,
// CHECK-SAME: !kavra.iter_space<#[[CSRW]], lvls = 2>,
// CHECK-SAME: !kavra.iterator<#[[CSRW]], lvls = 1>,
// CHECK-SAME: !kavra.iterator<#[[CSRW]], lvls = 0 to 2>,
// CHECK-SAME: !kavra.iterator<#[[CSRW]], lvls = 18446744073709551614>,
// CHECK-SAME: !kavra.iterator<#[[CSRW]], lvls = 3 to 18446744073709551615>)
// LOCAL-LABEL: func.func private @iteration(
// LOCAL-SAME: !kavra.iter_space<<{ map = (d0, d1) -> (d0 : dense, d1 : compressed(nonunique, nonordered)), posWidth = 32, crdWidth = 16 }>, lvls = 0>,
// LOCAL-SAME: !kavra.iterator<<{ map = (d0, d1) -> (d0 : dense, d1 : compressed(nonunique, nonordered)), posWidth = 32, crdWidth = 16 }>, lvls = 1>,
func.func private @iteration(!kavra.iter_space<#csr_wide, lvls = 0>,
                             !kavra.iter_space<#csr_wide, lvls = 0 to 2>,
                             !kavra.iter_space<#csr_wide, lvls = 1 to 2>,
                             !kavra.iter_space<#csr_wide, lvls = 2 to 3>,
                             !kavra.iterator<#csr_wide, lvls = 1>,
                             !kavra.iterator<#csr_wide, lvls = 0 to 2>,
                             !kavra.iterator<#csr_wide, lvls = 18446744073709551614>,
                             !kavra.iterator<#csr_wide, lvls = 3 to 18446744073709551615>)

// The long form of the dialect's types reads the same.
// CHECK-LABEL: func.func private @long_form(
// CHECK-SAME: !kavra.storage_specifier<#[[CSR]]>, !kavra.iter_space<#[[CSRW]], lvls = 0 to 2>, !kavra.iterator<#[[CSRW]], lvls = 1>)
func.func private @long_form(!kavra<storage_specifier<#csr>>,
                             !kavra<iter_space<#csr_wide, lvls = 0 to 2>>,
                             !kavra<iterator<#csr_wide, lvls = 1>>)

// A block-sparse encoding keeps its level count; its maps are dropped (the
// alias is checked with the others at the top).
#bsr = #kavra.encoding<{map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed, i mod 2 : dense, j mod 3 : dense)}>
// CHECK-LABEL: func.func private @block_sparse(
// CHECK-SAME: !kavra.storage_specifier<#[[BSR]]>)
func.func private @block_sparse(!kavra.storage_specifier<#bsr>)
