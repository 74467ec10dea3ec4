// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @no_coordinate(%v: memref<?xf64>, %f: memref<?xi1>, %a: memref<?xindex>,
                         %c: index, %t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.compress' op incorrect number of coordinates{{$}}}}
  %r = kavra.compress %v, %f, %a, %c into %t[]
     : memref<?xf64>, memref<?xi1>, memref<?xindex>, tensor<8x8xf64, #CSR>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @a_coordinate_per_level(%v: memref<?xf64>, %f: memref<?xi1>, %a: memref<?xindex>,
                                  %c: index, %t: tensor<8x8xf64, #CSR>, %i: index) {
  // expected-error-re@+1 {{{{^}}'kavra.compress' op incorrect number of coordinates{{$}}}}
  %r = kavra.compress %v, %f, %a, %c into %t[%i, %i]
     : memref<?xf64>, memref<?xi1>, memref<?xindex>, tensor<8x8xf64, #CSR>
  return
}

// -----

#BSR = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed,
                   i mod 2 : dense, j mod 3 : dense)
}>

// One coordinate per dimension is not enough for a blocked matrix.
func.func @dimensions_are_not_levels(%v: memref<?xf64>, %f: memref<?xi1>, %a: memref<?xindex>,
                                     %c: index, %t: tensor<6x12xf64, #BSR>, %i: index) {
  // expected-error-re@+1 {{{{^}}'kavra.compress' op incorrect number of coordinates{{$}}}}
  %r = kavra.compress %v, %f, %a, %c into %t[%i]
     : memref<?xf64>, memref<?xi1>, memref<?xindex>, tensor<6x12xf64, #BSR>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @compress_result_of_another_type(%v: memref<?xf64>, %f: memref<?xi1>, %a: memref<?xindex>,
                                           %c: index, %t: tensor<8x8xf64, #CSR>, %i: index) {
  // expected-error-re@+1 {{{{^}}'kavra.compress' op failed to verify that all of {tensor, result} have same type{{$}}}}
  %r = "kavra.compress"(%v, %f, %a, %c, %t, %i)
     : (memref<?xf64>, memref<?xi1>, memref<?xindex>, index, tensor<8x8xf64, #CSR>, index)
     -> tensor<4x8xf64, #CSR>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @coordinate_of_another_type(%v: memref<?xf64>, %f: memref<?xi1>, %a: memref<?xindex>,
                                      %c: index, %t: tensor<8x8xf64, #CSR>, %i: i32) {
  // expected-error-re@+1 {{{{^}}'kavra.compress' op operand #5 must be variadic of index, but got 'i32'{{$}}}}
  %r = "kavra.compress"(%v, %f, %a, %c, %t, %i)
     : (memref<?xf64>, memref<?xi1>, memref<?xindex>, index, tensor<8x8xf64, #CSR>, i32)
     -> tensor<8x8xf64, #CSR>
  return
}

// -----

func.func @compress_into_dense(%v: memref<?xf64>, %f: memref<?xi1>, %a: memref<?xindex>,
                               %c: index, %t: tensor<8x8xf64>, %i: index) {
  // expected-error-re@+1 {{{{^}}'kavra.compress' op operand #4 must be sparse tensor of any non-token type values, but got 'tensor<8x8xf64>'{{$}}}}
  %r = kavra.compress %v, %f, %a, %c into %t[%i]
     : memref<?xf64>, memref<?xi1>, memref<?xindex>, tensor<8x8xf64>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The values buffer is read as any type and then checked.
func.func @compress_values_not_memref(%v: f64, %f: memref<?xi1>, %a: memref<?xindex>,
                                      %c: index, %t: tensor<8x8xf64, #CSR>, %i: index) {
  // expected-error-re@+1 {{{{^}}'kavra.compress' op operand #0 must be strided memref of any non-token type values of rank 1, but got 'f64'{{$}}}}
  %r = kavra.compress %v, %f, %a, %c into %t[%i]
     : f64, memref<?xi1>, memref<?xindex>, tensor<8x8xf64, #CSR>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @expand_values_of_rank_two(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.expand' op result #0 must be strided memref of any non-token type values of rank 1, but got 'memref<?x?xf64>'{{$}}}}
  %v, %f, %a, %c = kavra.expand %t
      : tensor<8x8xf64, #CSR> to memref<?x?xf64>, memref<?xi1>, memref<?xindex>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// A layout that is no strided one.
func.func @expand_values_not_strided(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.expand' op result #0 must be strided memref of any non-token type values of rank 1, but got 'memref<?xf64, affine_map<(d0) -> (d0 floordiv 2)>>'{{$}}}}
  %v, %f, %a, %c = kavra.expand %t
      : tensor<8x8xf64, #CSR> to memref<?xf64, affine_map<(d0) -> (d0 floordiv 2)>>, memref<?xi1>, memref<?xindex>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @expand_values_not_memref(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.expand' op result #0 must be strided memref of any non-token type values of rank 1, but got 'tensor<?xf64>'{{$}}}}
  %v, %f, %a, %c = kavra.expand %t
      : tensor<8x8xf64, #CSR> to tensor<?xf64>, memref<?xi1>, memref<?xindex>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @filled_not_boolean(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.expand' op result #1 must be 1D memref of 1-bit signless integer values, but got 'memref<?xui1>'{{$}}}}
  %v, %f, %a, %c = kavra.expand %t
      : tensor<8x8xf64, #CSR> to memref<?xf64>, memref<?xui1>, memref<?xindex>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @added_not_index(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.expand' op result #2 must be 1D memref of index values, but got 'memref<?xi64>'{{$}}}}
  %v, %f, %a, %c = kavra.expand %t
      : tensor<8x8xf64, #CSR> to memref<?xf64>, memref<?xi1>, memref<?xi64>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @count_not_index(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.expand' op result #3 must be index, but got 'i64'{{$}}}}
  %v, %f, %a, %c = "kavra.expand"(%t) : (tensor<8x8xf64, #CSR>)
      -> (memref<?xf64>, memref<?xi1>, memref<?xindex>, i64)
  return
}

// -----

func.func @expand_dense(%t: tensor<8x8xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.expand' op operand #0 must be sparse tensor of any non-token type values, but got 'tensor<8x8xf64>'{{$}}}}
  %v, %f, %a, %c = kavra.expand %t
      : tensor<8x8xf64> to memref<?xf64>, memref<?xi1>, memref<?xindex>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The flag and coordinate buffers are read as memref types.
func.func @filled_not_memref(%t: tensor<8x8xf64, #CSR>) {
  // expected-error@+2 {{invalid kind of type specified}}
  %v, %f, %a, %c = kavra.expand %t
      : tensor<8x8xf64, #CSR> to memref<?xf64>, tensor<?xi1>, memref<?xindex>
  return
}

// -----

// The operand count is checked before the coordinates are counted.
func.func @compress_without_tensor(%v: memref<?xf64>, %f: memref<?xi1>, %a: memref<?xindex>,
                                   %c: index) {
  // expected-error-re@+1 {{{{^}}'kavra.compress' op expected 5 or more operands, but found 4{{$}}}}
  %r = "kavra.compress"(%v, %f, %a, %c)
     : (memref<?xf64>, memref<?xi1>, memref<?xindex>, index) -> tensor<8xf64>
  return
}
