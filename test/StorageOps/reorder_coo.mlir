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

#U = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique, nonordered), j : singleton(nonordered))
}>
#O = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// CHECK-LABEL: func @reorder(
// CHECK-SAME:    %[[T:.*]]: tensor<8x8xf32, #[[U:[a-z0-9_]+]]>)
// CHECK:         %[[A:.*]] = kavra.reorder_coo quick_sort %[[T]] : tensor<8x8xf32, #[[U]]> to tensor<8x8xf32, #[[O:[a-z0-9_]+]]>
// CHECK:         %[[B:.*]] = kavra.reorder_coo hybrid_quick_sort %[[A]] {tag} : tensor<8x8xf32, #[[O]]> to tensor<8x8xf32, #[[O]]>
// CHECK:         return %[[B]]
// GENERIC:       "kavra.reorder_coo"(%{{.*}}) <{algorithm = #kavra<KavraSortAlgorithm quick_sort>}>
func.func @reorder(%t: tensor<8x8xf32, #U>) -> tensor<8x8xf32, #O> {
  %a = kavra.reorder_coo quick_sort %t : tensor<8x8xf32, #U> to tensor<8x8xf32, #O>
  %b = kavra.reorder_coo #kavra<KavraSortAlgorithm hybrid_quick_sort> %a {tag}
     : tensor<8x8xf32, #O> to tensor<8x8xf32, #O>
  return %b : tensor<8x8xf32, #O>
}
