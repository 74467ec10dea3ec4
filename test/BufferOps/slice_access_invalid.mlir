// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

func.func @offset_dim_out_of_bound(%s: tensor<4x8xf64, #Slice>) {
  // expected-error-re@+1 {{{{^}}requested dimension out of bound{{$}}}}
  %o = kavra.slice.offset %s at 2 : tensor<4x8xf64, #Slice>
  return
}

// -----

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

func.func @stride_dim_out_of_bound(%s: tensor<4x8xf64, #Slice>) {
  // expected-error-re@+1 {{{{^}}requested dimension out of bound{{$}}}}
  %o = kavra.slice.stride %s at 2 : tensor<4x8xf64, #Slice>
  return
}

// -----

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

func.func @negative_dim(%s: tensor<4x8xf64, #Slice>) {
  // expected-error-re@+1 {{{{^}}requested dimension out of bound{{$}}}}
  %o = kavra.slice.stride %s at -1 : tensor<4x8xf64, #Slice>
  return
}

// -----

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

// A value with its top bit set reads as negative.
func.func @top_bit_dim(%s: tensor<4x8xf64, #Slice>) {
  // expected-error-re@+1 {{{{^}}requested dimension out of bound{{$}}}}
  %o = "kavra.slice.offset"(%s) <{dim = -9223372036854775808 : index}> : (tensor<4x8xf64, #Slice>) -> index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @not_a_slice(%t: tensor<4x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.slice.offset' op operand #0 must be sparse tensor slice of any non-token type values, but got 'tensor<4x8xf64, #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : compressed) }>>'{{$}}}}
  %o = kavra.slice.offset %t at 0 : tensor<4x8xf64, #CSR>
  return
}

// -----

func.func @dense_tensor(%t: tensor<4x8xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.slice.stride' op operand #0 must be sparse tensor slice of any non-token type values, but got 'tensor<4x8xf64>'{{$}}}}
  %o = kavra.slice.stride %t at 0 : tensor<4x8xf64>
  return
}

// -----

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

// The result is always an index.
func.func @not_index(%s: tensor<4x8xf64, #Slice>) {
  // expected-error-re@+1 {{{{^}}'kavra.slice.offset' op result #0 must be index, but got 'i64'{{$}}}}
  %o = "kavra.slice.offset"(%s) <{dim = 0 : index}> : (tensor<4x8xf64, #Slice>) -> i64
  return
}

// -----

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

func.func @missing_dim(%s: tensor<4x8xf64, #Slice>) {
  // expected-error-re@+1 {{{{^}}'kavra.slice.offset' op requires attribute 'dim'{{$}}}}
  %o = "kavra.slice.offset"(%s) : (tensor<4x8xf64, #Slice>) -> index
  return
}

// -----

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

func.func @dim_of_wrong_type(%s: tensor<4x8xf64, #Slice>) {
  // expected-error-re@+1 {{{{^}}'kavra.slice.stride' op attribute 'dim' failed to satisfy constraint: index attribute{{$}}}}
  %o = "kavra.slice.stride"(%s) <{dim = 0 : i64}> : (tensor<4x8xf64, #Slice>) -> index
  return
}

// -----

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

// A dimension in the dictionary is checked while the dictionary is read.
func.func @dim_in_dictionary(%s: tensor<4x8xf64, #Slice>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.slice.offset' 'kavra.slice.offset' op attribute 'dim' failed to satisfy constraint: index attribute{{$}}}}
  %o = kavra.slice.offset %s at 0 {dim = 1 : i32} : tensor<4x8xf64, #Slice>
  return
}

// -----

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

func.func @dim_not_integer(%s: tensor<4x8xf64, #Slice>) {
  // expected-error@+1 {{expected attribute value}}
  %o = kavra.slice.offset %s at x : tensor<4x8xf64, #Slice>
  return
}
