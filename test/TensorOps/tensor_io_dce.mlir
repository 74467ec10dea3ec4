// RUN: kavra-opt %s --canonicalize | FileCheck %s

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// Creating a tensor and counting its entries have no effects, so unused
// results go; output, printing and the runtime query declare no effects and
// stay.
// CHECK-LABEL: func @dead(
// CHECK-SAME:    %[[S:[^:]*]]: i64, %[[T:[^:]*]]: tensor<4x4xf64, #{{.*}}>)
// CHECK-NOT:     kavra.new
// CHECK-NOT:     kavra.number_of_entries
// CHECK:         kavra.has_runtime_library
// CHECK-NEXT:    kavra.out %[[T]], %[[S]]
// CHECK-NEXT:    kavra.print %[[T]]
// CHECK-NEXT:    return
func.func @dead(%s: i64, %t: tensor<4x4xf64, #CSR>) {
  %a = kavra.new %s : i64 to tensor<4x4xf64, #CSR>
  %n = kavra.number_of_entries %t : tensor<4x4xf64, #CSR>
  %r = kavra.has_runtime_library
  kavra.out %t, %s : tensor<4x4xf64, #CSR>, i64
  kavra.print %t : tensor<4x4xf64, #CSR>
  return
}

// Used results stay.
// CHECK-LABEL: func @live(
// CHECK:         %[[A:.*]] = kavra.new
// CHECK:         %[[N:.*]] = kavra.number_of_entries %[[A]]
// CHECK:         return %[[N]]
func.func @live(%s: i64) -> index {
  %a = kavra.new %s : i64 to tensor<4x4xf64, #CSR>
  %n = kavra.number_of_entries %a : tensor<4x4xf64, #CSR>
  return %n : index
}
