// RUN: kavra-opt %s --allow-unregistered-dialect --canonicalize | FileCheck %s

#A = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#T = #kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>

// A view into the same type, and a view there and back, cancel out; a view
// into another type stays.
// CHECK-LABEL: func @fold(
// CHECK-SAME:    %[[T:.*]]: tensor<4x8xf32, #{{.*}}>)
// CHECK:         %[[V:.*]] = kavra.reinterpret_map %[[T]] : tensor<4x8xf32, #{{.*}}> to tensor<8x4xf32, #{{.*}}>
// CHECK-NOT:     kavra.reinterpret_map
// CHECK:         return %[[T]], %[[T]], %[[V]]
func.func @fold(%t: tensor<4x8xf32, #A>)
    -> (tensor<4x8xf32, #A>, tensor<4x8xf32, #A>, tensor<8x4xf32, #T>) {
  %0 = kavra.reinterpret_map %t : tensor<4x8xf32, #A> to tensor<4x8xf32, #A>
  %1 = kavra.reinterpret_map %t : tensor<4x8xf32, #A> to tensor<8x4xf32, #T>
  %2 = kavra.reinterpret_map %1 : tensor<8x4xf32, #T> to tensor<4x8xf32, #A>
  return %0, %2, %1 : tensor<4x8xf32, #A>, tensor<4x8xf32, #A>, tensor<8x4xf32, #T>
}

// In a graph region a view can be its own source, directly or through the
// view it undoes. Both stay: folding to their own results would be taken
// for in-place folds, again and again.
// CHECK-LABEL: module @graph
// CHECK:         %[[S:.*]] = kavra.reinterpret_map %[[S]] : tensor<4x8xf32, #[[A:.*]]> to tensor<4x8xf32, #[[A]]>
// CHECK:         %[[X:.*]] = kavra.reinterpret_map %[[Y:.*]] : tensor<8x4xf32, #{{.*}}> to tensor<4x8xf32, #[[A]]>
// CHECK:         %[[Y]] = kavra.reinterpret_map %[[X]] : tensor<4x8xf32, #[[A]]> to tensor<8x4xf32, #{{.*}}>
// CHECK:         "test.use"(%[[S]], %[[X]])
module @graph {
  %s = kavra.reinterpret_map %s : tensor<4x8xf32, #A> to tensor<4x8xf32, #A>
  %x = kavra.reinterpret_map %y : tensor<8x4xf32, #T> to tensor<4x8xf32, #A>
  %y = kavra.reinterpret_map %x : tensor<4x8xf32, #A> to tensor<8x4xf32, #T>
  "test.use"(%s, %x) : (tensor<4x8xf32, #A>, tensor<4x8xf32, #A>) -> ()
}
