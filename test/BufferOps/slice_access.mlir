// The slice accessors print the dimension after "at" and nothing in the
// dictionary, and read back the same operations through text, the generic
// form and bytecode.
// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode --emit-bytecode-version=5 | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC
// RUN: kavra-opt %s > %t.text
// RUN: kavra-opt %t.text > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt > %t.generic && diff %t.text %t.generic
// RUN: kavra-opt %s --emit-bytecode | kavra-opt > %t.bc && diff %t.text %t.bc

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(?, 8, ?)>)
      -> (i : dense, j : compressed)
}>

// Static and dynamic slice parameters alike; nothing folds.
// CHECK-LABEL: func @slice(
// CHECK-SAME:    %[[S:.*]]: tensor<4x8xf64, #[[SLICE:[a-z0-9_]+]]>)
// CHECK:         %[[O0:.*]] = kavra.slice.offset %[[S]] at 0 : tensor<4x8xf64, #[[SLICE]]>
// CHECK:         %[[O1:.*]] = kavra.slice.offset %[[S]] at 1 {tag} : tensor<4x8xf64, #[[SLICE]]>
// CHECK:         %[[S0:.*]] = kavra.slice.stride %[[S]] at 0 : tensor<4x8xf64, #[[SLICE]]>
// CHECK:         %[[S1:.*]] = kavra.slice.stride %[[S]] at 1 : tensor<4x8xf64, #[[SLICE]]>
// CHECK:         return %[[O0]], %[[O1]], %[[S0]], %[[S1]] : index, index, index, index
// GENERIC:       "kavra.slice.offset"(%{{.*}}) <{dim = 0 : index}> : (tensor<4x8xf64, {{.*}}>) -> index
// GENERIC:       "kavra.slice.offset"(%{{.*}}) <{dim = 1 : index}> {tag} : (tensor<4x8xf64, {{.*}}>) -> index
// GENERIC:       "kavra.slice.stride"(%{{.*}}) <{dim = 0 : index}> : (tensor<4x8xf64, {{.*}}>) -> index
func.func @slice(%s: tensor<4x8xf64, #Slice>) -> (index, index, index, index) {
  %o0 = kavra.slice.offset %s at 0 : tensor<4x8xf64, #Slice>
  %o1 = kavra.slice.offset %s at 1 {tag} : tensor<4x8xf64, #Slice>
  %s0 = kavra.slice.stride %s at 0 : tensor<4x8xf64, #Slice>
  %s1 = kavra.slice.stride %s at 1 : tensor<4x8xf64, #Slice>
  return %o0, %o1, %s0, %s1 : index, index, index, index
}

// The canonicalizer leaves them alone.
// RUN: kavra-opt %s --canonicalize | FileCheck %s --check-prefix=CANON
// CANON-LABEL: func @slice(
// CANON-COUNT-2: kavra.slice.offset
// CANON-COUNT-2: kavra.slice.stride
