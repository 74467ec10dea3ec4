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

// The results are offered the names outBuffer and newSize; the flag prints as
// a keyword after the operation name, never in the attribute dictionary.
// CHECK-LABEL: func @push_back(
// CHECK-SAME:    %[[SZ:[^:]*]]: index, %[[BUF:[^:]*]]: memref<?xf64>, %[[V:[^:]*]]: f64, %[[N:[^:]*]]: index)
// CHECK:         %outBuffer, %newSize = kavra.push_back %[[SZ]], %[[BUF]], %[[V]] : index, memref<?xf64>, f64
// CHECK:         %outBuffer_0, %newSize_1 = kavra.push_back inbounds %newSize, %outBuffer, %[[V]], %[[N]] : index, memref<?xf64>, f64, index
// CHECK:         %outBuffer_2, %newSize_3 = kavra.push_back inbounds %newSize_1, %outBuffer_0, %[[V]] {tag} : index, memref<?xf64>, f64
// CHECK:         %[[ONE:.*]] = arith.constant 1 : index
// CHECK:         %outBuffer_4, %newSize_5 = kavra.push_back %newSize_3, %outBuffer_2, %[[V]], %[[ONE]] : index, memref<?xf64>, f64, index
// CHECK:         return %outBuffer_4, %newSize_5
// GENERIC:       "kavra.push_back"(%{{.*}}, %{{.*}}, %{{.*}}) : (index, memref<?xf64>, f64) -> (memref<?xf64>, index)
// GENERIC:       "kavra.push_back"(%{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}) <{inbounds}> : (index, memref<?xf64>, f64, index) -> (memref<?xf64>, index)
// GENERIC:       "kavra.push_back"(%{{.*}}, %{{.*}}, %{{.*}}) <{inbounds}> {tag} :
func.func @push_back(%sz: index, %buf: memref<?xf64>, %v: f64, %n: index)
    -> (memref<?xf64>, index) {
  %b0, %s0 = kavra.push_back %sz, %buf, %v : index, memref<?xf64>, f64
  // A count that is not a constant is not checked.
  %b1, %s1 = kavra.push_back inbounds %s0, %b0, %v, %n : index, memref<?xf64>, f64, index
  // A unit attribute named inbounds in the dictionary is the flag.
  %b2, %s2 = kavra.push_back %s1, %b1, %v {inbounds, tag} : index, memref<?xf64>, f64
  %one = arith.constant 1 : index
  %b3, %s3 = kavra.push_back %s2, %b2, %v, %one : index, memref<?xf64>, f64, index
  return %b3, %s3 : memref<?xf64>, index
}

// Any element type, static sizes and layouts of rank 1.
// CHECK-LABEL: func @element_types(
// CHECK:         kavra.push_back %{{.*}}, %{{.*}}, %{{.*}} : index, memref<8xi32>, i32
// CHECK:         kavra.push_back %{{.*}}, %{{.*}}, %{{.*}} : index, memref<?xcomplex<f32>, strided<[2]>>, complex<f32>
func.func @element_types(%sz: index, %a: memref<8xi32>, %x: i32,
                         %b: memref<?xcomplex<f32>, strided<[2]>>,
                         %y: complex<f32>) {
  %0:2 = kavra.push_back %sz, %a, %x : index, memref<8xi32>, i32
  %1:2 = kavra.push_back %sz, %b, %y : index, memref<?xcomplex<f32>, strided<[2]>>, complex<f32>
  return
}
