// RUN: kavra-opt %s -split-input-file -verify-diagnostics

func.func @dynamic_to_static(%t: tensor<?xf32>) {
  // expected-error-re@+1 {{{{^}}unexpected conversion mismatch in dimension 0{{$}}}}
  %0 = kavra.convert %t : tensor<?xf32> to tensor<10xf32, #kavra.encoding<{ map = (i) -> (i : compressed) }>>
  return
}

// -----

func.func @static_mismatch(%t: tensor<10x20xf32>) {
  // expected-error-re@+1 {{{{^}}unexpected conversion mismatch in dimension 1{{$}}}}
  %0 = kavra.convert %t : tensor<10x20xf32> to tensor<10x30xf32>
  return
}

// -----

func.func @first_mismatch_only(%t: tensor<?x20x5xf32>) {
  // expected-error-re@+1 {{{{^}}unexpected conversion mismatch in dimension 0{{$}}}}
  %0 = kavra.convert %t : tensor<?x20x5xf32> to tensor<3x30x6xf32>
  return
}

// -----

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

// The rank is compared before the slice.
func.func @rank_before_slice(%t: tensor<4xf32>) {
  // expected-error-re@+1 {{{{^}}unexpected conversion mismatch in rank{{$}}}}
  %0 = kavra.convert %t : tensor<4xf32> to tensor<4x8xf32, #Slice>
  return
}

// -----

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

// The slice is refused before any extent is compared.
func.func @into_slice(%t: tensor<5x9xf32>) {
  // expected-error-re@+1 {{{{^}}cannot convert to a sparse tensor slice{{$}}}}
  %0 = kavra.convert %t : tensor<5x9xf32> to tensor<4x8xf32, #Slice>
  return
}

// -----

func.func @unranked_source(%t: tensor<*xf32>) {
  // expected-error-re@+1 {{{{^}}'kavra.convert' op operand #0 must be ranked tensor of any non-token type values, but got 'tensor<*xf32>'{{$}}}}
  %0 = "kavra.convert"(%t) : (tensor<*xf32>) -> tensor<4xf32>
  return
}

// -----

func.func @memref_result(%t: tensor<4xf32>) {
  // expected-error-re@+1 {{{{^}}'kavra.convert' op result #0 must be ranked tensor of any non-token type values, but got 'memref<4xf32>'{{$}}}}
  %0 = "kavra.convert"(%t) : (tensor<4xf32>) -> memref<4xf32>
  return
}

// -----

// The custom form reads ranked tensor types only.
func.func @unranked_in_format(%t: tensor<*xf32>) {
  // expected-error@+1 {{invalid kind of type specified}}
  %0 = kavra.convert %t : tensor<*xf32> to tensor<4xf32>
  return
}
