// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The parser refuses an empty range before anything is verified.
func.func @empty_range_text(%t: tensor<4x8xf32, #CSR>) {
  // expected-error@+1 {{expect larger level upper bound than lower bound}}
  %0 = kavra.extract_iteration_space %t lvls = 3 to 3
     : tensor<4x8xf32, #CSR> -> !kavra.iter_space<#CSR, lvls = 0>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The same range reached through the generic form fails the verifier.
func.func @empty_range(%t: tensor<4x8xf32, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op expected smaller level low than level high{{$}}}}
  %0 = "kavra.extract_iteration_space"(%t) <{hiLvl = 1 : index, loLvl = 1 : index}>
     : (tensor<4x8xf32, #CSR>) -> !kavra.iter_space<#CSR, lvls = 1>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @missing_parent(%t: tensor<4x8xf32, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op an iteration space that starts at a level other than 0 must be extracted under a parent iterator{{$}}}}
  %0 = kavra.extract_iteration_space %t lvls = 1
     : tensor<4x8xf32, #CSR> -> !kavra.iter_space<#CSR, lvls = 1>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @needless_parent(%t: tensor<4x8xf32, #CSR>,
                           %it: !kavra.iterator<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op an iteration space that starts at level 0 is extracted without a parent iterator{{$}}}}
  %0 = kavra.extract_iteration_space %t at %it lvls = 0
     : tensor<4x8xf32, #CSR>, !kavra.iterator<#CSR, lvls = 0>
    -> !kavra.iter_space<#CSR, lvls = 0>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#CSC = #kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>

// The encoding is compared before the levels (the parent's levels are wrong
// too).
func.func @parent_encoding(%t: tensor<4x8xf32, #CSR>,
                           %it: !kavra.iterator<#CSC, lvls = 0 to 2>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op mismatch in parent iterator encoding and iteration space encoding.{{$}}}}
  %0 = kavra.extract_iteration_space %t at %it lvls = 1
     : tensor<4x8xf32, #CSR>, !kavra.iterator<#CSC, lvls = 0 to 2>
    -> !kavra.iter_space<#CSR, lvls = 1>
  return
}

// -----

#COO3 = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton(nonunique),
                      k : singleton)
}>

func.func @not_consecutive(%t: tensor<4x5x6xf32, #COO3>,
                           %it: !kavra.iterator<#COO3, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op parent iterator should be used to extract an iteration space from a consecutive level.{{$}}}}
  %0 = kavra.extract_iteration_space %t at %it lvls = 2
     : tensor<4x5x6xf32, #COO3>, !kavra.iterator<#COO3, lvls = 0>
    -> !kavra.iter_space<#COO3, lvls = 2>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// A space ends at the tensor's last level at most, with or without a
// parent; the rules on the parent come first.
func.func @beyond_level_rank(%t: tensor<4x8xf32, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op level high 3 exceeds the level rank 2 of the tensor{{$}}}}
  %0 = kavra.extract_iteration_space %t lvls = 0 to 3
     : tensor<4x8xf32, #CSR> -> !kavra.iter_space<#CSR, lvls = 0 to 3>
  return
}

func.func @beyond_any_level(%t: tensor<4x8xf32, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op level high 18446744073709551615 exceeds the level rank 2 of the tensor{{$}}}}
  %0 = kavra.extract_iteration_space %t lvls = 0 to 18446744073709551615
     : tensor<4x8xf32, #CSR>
    -> !kavra.iter_space<#CSR, lvls = 0 to 18446744073709551615>
  return
}

func.func @parent_beyond_level_rank(%t: tensor<4x8xf32, #CSR>,
                                    %it: !kavra.iterator<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op level high 3 exceeds the level rank 2 of the tensor{{$}}}}
  %0 = kavra.extract_iteration_space %t at %it lvls = 1 to 3
     : tensor<4x8xf32, #CSR>, !kavra.iterator<#CSR, lvls = 0>
    -> !kavra.iter_space<#CSR, lvls = 1 to 3>
  return
}

func.func @parent_before_level_rank(%t: tensor<4x8xf32, #CSR>,
                                    %it: !kavra.iterator<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op parent iterator should be used to extract an iteration space from a consecutive level.{{$}}}}
  %0 = kavra.extract_iteration_space %t at %it lvls = 2 to 3
     : tensor<4x8xf32, #CSR>, !kavra.iterator<#CSR, lvls = 0>
    -> !kavra.iter_space<#CSR, lvls = 2 to 3>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The written result type must be the one the tensor and levels give.
func.func @result_type(%t: tensor<4x8xf32, #CSR>) {
  // expected-error-re@+2 {{'kavra.extract_iteration_space' op inferred type(s) '!kavra.iter_space<{{.*}}, lvls = 0>' are incompatible with return type(s) of operation '!kavra.iter_space<{{.*}}, lvls = 0 to 2>'}}
  // expected-error@+1 {{failed to infer returned types}}
  %0 = kavra.extract_iteration_space %t lvls = 0
     : tensor<4x8xf32, #CSR> -> !kavra.iter_space<#CSR, lvls = 0 to 2>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The parent and result types are read as any type and judged by the
// invariant check.
func.func @parent_kind(%t: tensor<4x8xf32, #CSR>, %x: index) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op operand #1 must be sparse iterator, but got 'index'{{$}}}}
  %0 = kavra.extract_iteration_space %t at %x lvls = 1
     : tensor<4x8xf32, #CSR>, index -> !kavra.iter_space<#CSR, lvls = 1>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @result_kind(%t: tensor<4x8xf32, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op result #0 must be sparse iteration space, but got '!kavra.iterator<{{.*}}, lvls = 0>'{{$}}}}
  %0 = kavra.extract_iteration_space %t lvls = 0
     : tensor<4x8xf32, #CSR> -> !kavra.iterator<#CSR, lvls = 0>
  return
}

// -----

// The tensor must be sparse.
func.func @dense_tensor(%t: tensor<4x8xf32>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op operand #0 must be sparse tensor of any non-token type values, but got 'tensor<4x8xf32>'{{$}}}}
  %0 = kavra.extract_iteration_space %t lvls = 0
     : tensor<4x8xf32> -> !kavra.iter_space<#kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>, lvls = 0>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// A level in the dictionary is checked while parsing, with the op prefix.
func.func @dict_level(%t: tensor<4x8xf32, #CSR>) {
  // expected-error@+1 {{'kavra.extract_iteration_space' op attribute 'hiLvl' failed to satisfy constraint: level attribute}}
  %0 = kavra.extract_iteration_space %t lvls = 0 {hiLvl = 1 : i64}
     : tensor<4x8xf32, #CSR> -> !kavra.iter_space<#CSR, lvls = 0>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @missing_levels(%t: tensor<4x8xf32, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_iteration_space' op requires attribute 'hiLvl'{{$}}}}
  %0 = "kavra.extract_iteration_space"(%t)
     : (tensor<4x8xf32, #CSR>) -> !kavra.iter_space<#CSR, lvls = 0>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The value of a tensor entry needs the iterator over the last level.
func.func @not_last_level(%t: tensor<4x8xf32, #CSR>,
                          %it: !kavra.iterator<#CSR, lvls = 0>) -> f32 {
  // expected-error-re@+1 {{{{^}}'kavra.extract_value' op must use last-level iterator to extract values. {{$}}}}
  %v = kavra.extract_value %t at %it
     : tensor<4x8xf32, #CSR>, !kavra.iterator<#CSR, lvls = 0>
  return %v : f32
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#CSC = #kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>

// The encoding is compared first (the level is wrong too).
func.func @value_encoding(%t: tensor<4x8xf32, #CSR>,
                          %it: !kavra.iterator<#CSC, lvls = 0>) -> f32 {
  // expected-error-re@+1 {{{{^}}'kavra.extract_value' op mismatch in tensor encoding and iterator encoding.{{$}}}}
  %v = kavra.extract_value %t at %it
     : tensor<4x8xf32, #CSR>, !kavra.iterator<#CSC, lvls = 0>
  return %v : f32
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The parser needs a sparse tensor type to derive the result type.
func.func @value_dense(%t: tensor<4x8xf32>,
                       %it: !kavra.iterator<#CSR, lvls = 1>) {
  // expected-error@+1 {{'tensor' must be sparse tensor of any non-token type values, but got 'tensor<4x8xf32>'}}
  %v = kavra.extract_value %t at %it
     : tensor<4x8xf32>, !kavra.iterator<#CSR, lvls = 1>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @value_memref(%t: memref<4x8xf32>,
                        %it: !kavra.iterator<#CSR, lvls = 1>) {
  // expected-error@+2 {{invalid kind of type specified: expected builtin.tensor, but found 'memref<4x8xf32>'}}
  %v = kavra.extract_value %t at %it
     : memref<4x8xf32>, !kavra.iterator<#CSR, lvls = 1>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// A result type other than the element type, through the generic form.
func.func @value_type(%t: tensor<4x8xf32, #CSR>,
                      %it: !kavra.iterator<#CSR, lvls = 1>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_value' op failed to verify that result type matches element type of tensor{{$}}}}
  %v = "kavra.extract_value"(%t, %it)
     : (tensor<4x8xf32, #CSR>, !kavra.iterator<#CSR, lvls = 1>) -> f64
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @value_iterator_kind(%t: tensor<4x8xf32, #CSR>,
                               %it: !kavra.iter_space<#CSR, lvls = 1>) {
  // expected-error-re@+1 {{{{^}}'kavra.extract_value' op operand #1 must be sparse iterator, but got '!kavra.iter_space<{{.*}}, lvls = 1>'{{$}}}}
  %v = kavra.extract_value %t at %it
     : tensor<4x8xf32, #CSR>, !kavra.iter_space<#CSR, lvls = 1>
  return
}
