// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @level_past_rank(%t: tensor<4x8xf32, #CSR>) {
  %c2 = arith.constant 2 : index
  // expected-error-re@+1 {{{{^}}Level index exceeds the rank of the input sparse tensor{{$}}}}
  %0 = kavra.lvl %t, %c2 : tensor<4x8xf32, #CSR>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// Read as an unsigned number, a negative level is past the rank.
func.func @negative_level(%t: tensor<4x8xf32, #CSR>) {
  %cm1 = arith.constant -1 : index
  // expected-error-re@+1 {{{{^}}Level index exceeds the rank of the input sparse tensor{{$}}}}
  %0 = kavra.lvl %t, %cm1 : tensor<4x8xf32, #CSR>
  return
}

// -----

#BSR = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 2 : compressed,
                   i mod 2 : dense, j mod 2 : dense)
}>

// The bound is the level rank, not the dimension rank.
func.func @level_rank_bounds(%t: tensor<8x8xf64, #BSR>) {
  %c3 = arith.constant 3 : index
  %c4 = arith.constant 4 : index
  %0 = kavra.lvl %t, %c3 : tensor<8x8xf64, #BSR>
  // expected-error-re@+1 {{{{^}}Level index exceeds the rank of the input sparse tensor{{$}}}}
  %1 = kavra.lvl %t, %c4 : tensor<8x8xf64, #BSR>
  return
}

// -----

func.func @dense_tensor(%t: tensor<4x8xf32>, %l: index) {
  // expected-error-re@+1 {{{{^}}'kavra.lvl' op operand #0 must be sparse tensor of any non-token type values, but got 'tensor<4x8xf32>'{{$}}}}
  %0 = kavra.lvl %t, %l : tensor<4x8xf32>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @level_of_wrong_type(%t: tensor<4x8xf32, #CSR>, %l: i64) {
  // expected-error-re@+1 {{{{^}}'kavra.lvl' op operand #1 must be index, but got 'i64'{{$}}}}
  %0 = "kavra.lvl"(%t, %l) : (tensor<4x8xf32, #CSR>, i64) -> index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @result_of_wrong_type(%t: tensor<4x8xf32, #CSR>, %l: index) {
  // expected-error-re@+1 {{{{^}}'kavra.lvl' op result #0 must be index, but got 'i64'{{$}}}}
  %0 = "kavra.lvl"(%t, %l) : (tensor<4x8xf32, #CSR>, index) -> i64
  return
}
