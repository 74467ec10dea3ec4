// RUN: kavra-opt %s --allow-unregistered-dialect --canonicalize | FileCheck %s

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#CSR32 = #kavra.encoding<{
  map = (i, j) -> (i : dense, j : compressed), posWidth = 32
}>

// A conversion into the source's own type disappears; one that changes only
// the encoding stays.
// CHECK-LABEL: func @fold(
// CHECK-SAME:    %[[T:.*]]: tensor<8x8xf32, #[[CSR:[a-z0-9_]+]]>)
// CHECK:         %[[C:.*]] = kavra.convert %[[T]] : tensor<8x8xf32, #[[CSR]]> to tensor<8x8xf32, #{{.*}}>
// CHECK-NOT:     kavra.convert
// CHECK:         return %[[T]], %[[C]]
func.func @fold(%t: tensor<8x8xf32, #CSR>)
    -> (tensor<8x8xf32, #CSR>, tensor<8x8xf32, #CSR32>) {
  %0 = kavra.convert %t : tensor<8x8xf32, #CSR> to tensor<8x8xf32, #CSR>
  %1 = kavra.convert %t : tensor<8x8xf32, #CSR> to tensor<8x8xf32, #CSR32>
  return %0, %1 : tensor<8x8xf32, #CSR>, tensor<8x8xf32, #CSR32>
}

// In a graph region a conversion can be its own source. It stays: folding
// to its own result would be taken for an in-place fold, again and again.
// CHECK-LABEL: module @graph
// CHECK:         %[[A:.*]] = kavra.convert %[[A]] : tensor<4xf32> to tensor<4xf32>
// CHECK:         "test.use"(%[[A]])
module @graph {
  %a = kavra.convert %a : tensor<4xf32> to tensor<4xf32>
  "test.use"(%a) : (tensor<4xf32>) -> ()
}
