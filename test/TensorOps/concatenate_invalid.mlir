// RUN: kavra-opt %s -split-input-file -verify-diagnostics

func.func @one_input(%a: tensor<2x4xf64>) {
  // expected-error-re@+1 {{{{^}}Need at least two tensors to concatenate.{{$}}}}
  %0 = kavra.concatenate %a {dimension = 0 : index}
     : tensor<2x4xf64> to tensor<2x4xf64>
  return
}

// -----

// The input count is checked before the dimension.
func.func @no_input() {
  // expected-error-re@+1 {{{{^}}Need at least two tensors to concatenate.{{$}}}}
  %0 = "kavra.concatenate"() <{dimension = 7 : index}> : () -> tensor<2x4xf64>
  return
}

// -----

func.func @dimension_out_of_bounds(%a: tensor<2x4xf64>, %b: tensor<2x4xf64>) {
  // expected-error-re@+1 {{{{^}}Concat-dimension is out of bounds for dimension-rank (2 >= 2){{$}}}}
  %0 = kavra.concatenate %a, %b {dimension = 2 : index}
     : tensor<2x4xf64>, tensor<2x4xf64> to tensor<4x4xf64>
  return
}

// -----

// The dimension is unsigned: all 64 bits set is out of bounds, not -1.
func.func @dimension_all_ones(%a: tensor<2x4xf64>, %b: tensor<2x4xf64>) {
  // expected-error-re@+1 {{{{^}}Concat-dimension is out of bounds for dimension-rank (18446744073709551615 >= 2){{$}}}}
  %0 = kavra.concatenate %a, %b {dimension = -1 : index}
     : tensor<2x4xf64>, tensor<2x4xf64> to tensor<4x4xf64>
  return
}

// -----

func.func @dynamic_input(%a: tensor<2x4xf64>, %b: tensor<?x4xf64>) {
  // expected-error-re@+1 {{{{^}}Input tensor $1 has dynamic shape{{$}}}}
  %0 = kavra.concatenate %a, %b {dimension = 0 : index}
     : tensor<2x4xf64>, tensor<?x4xf64> to tensor<5x4xf64>
  return
}

// -----

// Both tests run on input 0 before input 1 is looked at.
func.func @rank_before_later_input(%a: tensor<2x4x1xf64>, %b: tensor<?x4xf64>) {
  // expected-error-re@+1 {{{{^}}Input tensor $0 has a different rank (rank=3) from the output tensor (rank=2).{{$}}}}
  %0 = kavra.concatenate %a, %b {dimension = 0 : index}
     : tensor<2x4x1xf64>, tensor<?x4xf64> to tensor<5x4xf64>
  return
}

// -----

func.func @sum_mismatch(%a: tensor<2x4xf64>, %b: tensor<3x4xf64>) {
  // expected-error-re@+1 {{{{^}}The concatenation dimension of the output tensor should be the sum of all the concatenation dimensions of the input tensors.{{$}}}}
  %0 = kavra.concatenate %a, %b {dimension = 0 : index}
     : tensor<2x4xf64>, tensor<3x4xf64> to tensor<6x4xf64>
  return
}

// -----

// A sum beyond the largest extent equals no static extent, also none that
// the sum wrapped to 64 bits would equal.
func.func @sum_wraps(%a: tensor<9223372036854775807x1xf64>,
                     %b: tensor<2x1xf64>) {
  // expected-error-re@+1 {{{{^}}The concatenation dimension of the output tensor should be the sum of all the concatenation dimensions of the input tensors.{{$}}}}
  %0 = kavra.concatenate %a, %b {dimension = 0 : index}
     : tensor<9223372036854775807x1xf64>, tensor<2x1xf64> to tensor<3x1xf64>
  return
}

func.func @sum_wraps_to_result(%a: tensor<9223372036854775807x4xf64>,
                               %b: tensor<9223372036854775807x4xf64>,
                               %c: tensor<3x4xf64>) {
  // expected-error-re@+1 {{{{^}}The concatenation dimension of the output tensor should be the sum of all the concatenation dimensions of the input tensors.{{$}}}}
  %0 = kavra.concatenate %a, %b, %c {dimension = 0 : index}
     : tensor<9223372036854775807x4xf64>, tensor<9223372036854775807x4xf64>,
       tensor<3x4xf64> to tensor<1x4xf64>
  return
}

// -----

// A dynamic result extent does not excuse inputs that disagree.
func.func @other_dimension_between_inputs(%a: tensor<2x4xf64>,
                                          %b: tensor<3x5xf64>) {
  // expected-error-re@+1 {{{{^}}All dimensions (expect for the concatenating one) should be equal.{{$}}}}
  %0 = kavra.concatenate %a, %b {dimension = 0 : index}
     : tensor<2x4xf64>, tensor<3x5xf64> to tensor<5x?xf64>
  return
}

// -----

func.func @other_dimension_against_result(%a: tensor<2x4xf64>,
                                          %b: tensor<3x4xf64>) {
  // expected-error-re@+1 {{{{^}}All dimensions (expect for the concatenating one) should be equal.{{$}}}}
  %0 = kavra.concatenate %a, %b {dimension = 0 : index}
     : tensor<2x4xf64>, tensor<3x4xf64> to tensor<5x3xf64>
  return
}

// -----

func.func @missing_dimension(%a: tensor<2x4xf64>, %b: tensor<3x4xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.concatenate' op requires attribute 'dimension'{{$}}}}
  %0 = kavra.concatenate %a, %b : tensor<2x4xf64>, tensor<3x4xf64> to tensor<5x4xf64>
  return
}

// -----

func.func @dimension_of_wrong_type(%a: tensor<2x4xf64>, %b: tensor<3x4xf64>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.concatenate' 'kavra.concatenate' op attribute 'dimension' failed to satisfy constraint: dimension attribute{{$}}}}
  %0 = kavra.concatenate %a, %b {dimension = 0 : i64}
     : tensor<2x4xf64>, tensor<3x4xf64> to tensor<5x4xf64>
  return
}

// -----

func.func @unranked_input(%a: tensor<2x4xf64>, %b: tensor<*xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.concatenate' op operand #1 must be variadic of ranked tensor of any non-token type values, but got 'tensor<*xf64>'{{$}}}}
  %0 = "kavra.concatenate"(%a, %b) <{dimension = 0 : index}>
     : (tensor<2x4xf64>, tensor<*xf64>) -> tensor<5x4xf64>
  return
}

// -----

func.func @memref_result(%a: tensor<2x4xf64>, %b: tensor<3x4xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.concatenate' op result #0 must be ranked tensor of any non-token type values, but got 'memref<5x4xf64>'{{$}}}}
  %0 = "kavra.concatenate"(%a, %b) <{dimension = 0 : index}>
     : (tensor<2x4xf64>, tensor<3x4xf64>) -> memref<5x4xf64>
  return
}
