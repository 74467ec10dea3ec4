// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#A = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#B = #kavra.encoding<{ map = (i, j, k) -> (i : dense, j : compressed, k : dense) }>

// The level count is compared before the level types.
func.func @level_rank(%t: tensor<4x8xf32, #A>) {
  // expected-error-re@+1 {{{{^}}Level rank mismatch between source/dest tensors{{$}}}}
  %0 = kavra.reinterpret_map %t : tensor<4x8xf32, #A> to tensor<4x8x1xf32, #B>
  return
}

// -----

#A = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#B = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed(nonunique)) }>

func.func @level_type(%t: tensor<4x8xf32, #A>) {
  // expected-error-re@+1 {{{{^}}Level type mismatch between source/dest tensors{{$}}}}
  %0 = kavra.reinterpret_map %t : tensor<4x8xf32, #A> to tensor<4x8xf32, #B>
  return
}

// -----

#A = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#B = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed), posWidth = 32 }>

func.func @pos_width(%t: tensor<4x8xf32, #A>) {
  // expected-error-re@+1 {{{{^}}Crd/Pos width mismatch between source/dest tensors{{$}}}}
  %0 = kavra.reinterpret_map %t : tensor<4x8xf32, #A> to tensor<4x8xf32, #B>
  return
}

// -----

#A = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#B = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed), crdWidth = 8 }>

func.func @crd_width(%t: tensor<4x8xf32, #A>) {
  // expected-error-re@+1 {{{{^}}Crd/Pos width mismatch between source/dest tensors{{$}}}}
  %0 = kavra.reinterpret_map %t : tensor<4x8xf32, #A> to tensor<4x8xf32, #B>
  return
}

// -----

#A = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @element_type(%t: tensor<4x8xf32, #A>) {
  // expected-error-re@+1 {{{{^}}Element type mismatch between source/dest tensors{{$}}}}
  %0 = kavra.reinterpret_map %t : tensor<4x8xf32, #A> to tensor<4x8xf64, #A>
  return
}

// -----

#A = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#T = #kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>

// A dynamic level size matches only a dynamic one.
func.func @level_size(%t: tensor<?x8xf32, #A>) {
  // expected-error-re@+1 {{{{^}}Level size mismatch between source/dest tensors{{$}}}}
  %0 = kavra.reinterpret_map %t : tensor<?x8xf32, #A> to tensor<8x4xf32, #T>
  return
}

// -----

#A = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#T = #kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>

func.func @permuted_sizes_verify(%t: tensor<?x8xf32, #A>) -> tensor<8x?xf32, #T> {
  %0 = kavra.reinterpret_map %t : tensor<?x8xf32, #A> to tensor<8x?xf32, #T>
  return %0 : tensor<8x?xf32, #T>
}

// -----

func.func @dense_source(%t: tensor<4x8xf32>) {
  // expected-error-re@+1 {{{{^}}'kavra.reinterpret_map' op operand #0 must be sparse tensor of any non-token type values, but got 'tensor<4x8xf32>'{{$}}}}
  %0 = "kavra.reinterpret_map"(%t) : (tensor<4x8xf32>) -> tensor<4x8xf32>
  return
}

// -----

// An encoding of another kind is no sparse encoding.
func.func @foreign_encoding(%t: tensor<4x8xf32, "other">) {
  // expected-error-re@+1 {{{{^}}'kavra.reinterpret_map' op operand #0 must be sparse tensor of any non-token type values, but got 'tensor<4x8xf32, "other">'{{$}}}}
  %0 = "kavra.reinterpret_map"(%t) : (tensor<4x8xf32, "other">) -> tensor<4x8xf32>
  return
}
