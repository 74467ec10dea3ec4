// The installed kavra-opt reads, verifies, canonicalizes and prints kavra IR:
// the level size of the static dimension folds, the dynamic one stays.

// CHECK: #[[CSR:.*]] = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed), posWidth = 32 }>
// CHECK-LABEL: func.func @levels(
// CHECK-SAME:    %[[T:.*]]: tensor<8x?xf64, #[[CSR]]>)
// CHECK-DAG:     %[[C8:.*]] = arith.constant 8 : index
// CHECK-DAG:     %[[C1:.*]] = arith.constant 1 : index
// CHECK-DAG:     %[[L1:.*]] = kavra.lvl %[[T]], %[[C1]] : tensor<8x?xf64, #[[CSR]]>
// CHECK:         return %[[C8]], %[[L1]] : index, index
#csr = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed), posWidth = 32}>
func.func @levels(%t: tensor<8x?xf64, #csr>) -> (index, index) {
  %c0 = arith.constant 0 : index
  %c1 = arith.constant 1 : index
  %0 = kavra.lvl %t, %c0 : tensor<8x?xf64, #csr>
  %1 = kavra.lvl %t, %c1 : tensor<8x?xf64, #csr>
  return %0, %1 : index, index
}
