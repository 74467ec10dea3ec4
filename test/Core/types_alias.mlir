// The types write their encoding under the printer's alias for it, and read
// back, from text and from bytecode of either format, to the same types.
// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s -emit-bytecode | kavra-opt | FileCheck %s
// RUN: kavra-opt %s -emit-bytecode -emit-bytecode-version=5 | kavra-opt | FileCheck %s
// RUN: kavra-opt %s | kavra-opt -emit-bytecode -emit-bytecode-version=5 | kavra-opt | FileCheck %s

#coo = #kavra.encoding<{map = (i, j) -> (i : compressed(nonunique), j : singleton), posWidth = 32}>

// The specifier's encoding is normalised, so differently written encodings
// with the same storage give one specifier type; the iteration types keep
// their encoding as written.
// CHECK: #sparse = #kavra.encoding<{ map = (d0, d1) -> (d0 : compressed, d1 : singleton) }>
// CHECK-NEXT: #sparse1 = #kavra.encoding<{ map = (d0, d1) -> (d0 : compressed(nonunique), d1 : singleton), posWidth = 32 }>
// CHECK-NOT: #sparse2
// CHECK-LABEL: func.func private @aliases(
// CHECK-SAME: !kavra.storage_specifier<#sparse>, !kavra.storage_specifier<#sparse>,
// CHECK-SAME: !kavra.iter_space<#sparse1, lvls = 0 to 2>, !kavra.iterator<#sparse1, lvls = 1>,
// CHECK-SAME: tensor<4x4xf32, #sparse1>)
func.func private @aliases(
    !kavra.storage_specifier<#coo>,
    !kavra.storage_specifier<<{map = (a, b) -> (b : compressed(nonunique, nonordered), a : singleton(nonordered)), crdWidth = 8}>>,
    !kavra.iter_space<#coo, lvls = 0 to 2>,
    !kavra.iterator<<{map = (i, j) -> (i : compressed(nonunique), j : singleton), posWidth = 32}>, lvls = 1 to 2>,
    tensor<4x4xf32, #coo>)
