// The shipped example reads, prints and reads back cleanly.
// RUN: kavra-opt %S/../../examples/encodings.mlir | kavra-opt | FileCheck %s
// RUN: kavra-opt %S/../../examples/encodings.mlir --emit-bytecode | kavra-opt | FileCheck %s

// CHECK: #sparse = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed), posWidth = 32 }>
// CHECK: #sparse7 = #kavra.encoding<
// CHECK: func.func private @blocked(tensor<10x9xf32, #sparse3>, tensor<10x9xf32, #sparse3>)
// CHECK: func.func private @batches(
