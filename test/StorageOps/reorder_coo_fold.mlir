// RUN: kavra-opt %s --allow-unregistered-dialect --canonicalize | FileCheck %s

#U = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique, nonordered), j : singleton(nonordered))
}>
#O = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// A reorder that keeps the encoding disappears. One that changes the
// encoding stays, and so does one that keeps it but changes the dimension
// sizes: its input is of another type and cannot replace its result.
// CHECK-LABEL: func @fold(
// CHECK-SAME:    %[[T:.*]]: tensor<8x8xf32, #{{.*}}>, %[[S:.*]]: tensor<8x8xf32, #{{.*}}>)
// CHECK:         %[[A:.*]] = kavra.reorder_coo quick_sort %[[T]]
// CHECK:         %[[C:.*]] = kavra.reorder_coo heap_sort %[[S]] : tensor<8x8xf32, #{{.*}}> to tensor<?x8xf32, #{{.*}}>
// CHECK-NOT:     kavra.reorder_coo
// CHECK:         return %[[A]], %[[S]], %[[C]]
func.func @fold(%t: tensor<8x8xf32, #U>, %s: tensor<8x8xf32, #O>)
    -> (tensor<8x8xf32, #O>, tensor<8x8xf32, #O>, tensor<?x8xf32, #O>) {
  %a = kavra.reorder_coo quick_sort %t : tensor<8x8xf32, #U> to tensor<8x8xf32, #O>
  %b = kavra.reorder_coo heap_sort %s : tensor<8x8xf32, #O> to tensor<8x8xf32, #O>
  %c = kavra.reorder_coo heap_sort %s : tensor<8x8xf32, #O> to tensor<?x8xf32, #O>
  return %a, %b, %c : tensor<8x8xf32, #O>, tensor<8x8xf32, #O>, tensor<?x8xf32, #O>
}

// In a graph region a reordering can be its own input. It stays: folding to
// its own result would be taken for an in-place fold, again and again.
// CHECK-LABEL: module @graph
// CHECK:         %[[A:.*]] = kavra.reorder_coo quick_sort %[[A]] :
// CHECK:         "test.use"(%[[A]])
#GraphCOO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>
module @graph {
  %a = kavra.reorder_coo quick_sort %a : tensor<8x8xf32, #GraphCOO> to tensor<8x8xf32, #GraphCOO>
  "test.use"(%a) : (tensor<8x8xf32, #GraphCOO>) -> ()
}
