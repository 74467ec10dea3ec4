// RUN: kavra-opt %s -split-input-file -verify-diagnostics

func.func @load_dense(%t: tensor<8xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.load' op operand #0 must be sparse tensor of any non-token type values, but got 'tensor<8xf64>'{{$}}}}
  %0 = kavra.load %t : tensor<8xf64>
  return
}

// -----

#SV = #kavra.encoding<{ map = (i) -> (i : compressed) }>

func.func @result_not_tensor(%t: tensor<8xf64, #SV>) {
  // expected-error-re@+1 {{{{^}}'kavra.load' op result #0 must be tensor of any non-token type values, but got 'memref<8xf64>'{{$}}}}
  %0 = "kavra.load"(%t) : (tensor<8xf64, #SV>) -> memref<8xf64>
  return
}

// -----

#SV = #kavra.encoding<{ map = (i) -> (i : compressed) }>

// A tensor result of another shape or encoding passes the generated checks
// and is refused by the same-type trait.
func.func @result_of_another_shape(%t: tensor<8xf64, #SV>) {
  // expected-error-re@+1 {{{{^}}'kavra.load' op requires the same type for all operands and results{{$}}}}
  %0 = "kavra.load"(%t) : (tensor<8xf64, #SV>) -> tensor<4xf64, #SV>
  return
}

// -----

#SV = #kavra.encoding<{ map = (i) -> (i : compressed) }>
#SV32 = #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = 32 }>

func.func @result_of_another_encoding(%t: tensor<8xf64, #SV>) {
  // expected-error-re@+1 {{{{^}}'kavra.load' op requires the same encoding for all operands and results{{$}}}}
  %0 = "kavra.load"(%t) : (tensor<8xf64, #SV>) -> tensor<8xf64, #SV32>
  return
}

// -----

#SV = #kavra.encoding<{ map = (i) -> (i : compressed) }>

// The framework's same-type trait lets an unranked result or one without
// encoding pass; the comparison with the inferred type refuses it.
func.func @unranked_result(%t: tensor<8xf64, #SV>) {
  // expected-error-re@+2 {{{{^}}'kavra.load' op inferred type(s) 'tensor<8xf64, #kavra.encoding<{ map = (d0) -> (d0 : compressed) }>>' are incompatible with return type(s) of operation 'tensor<*xf64>'{{$}}}}
  // expected-error-re@+1 {{{{^}}'kavra.load' op failed to infer returned types{{$}}}}
  %0 = "kavra.load"(%t) : (tensor<8xf64, #SV>) -> tensor<*xf64>
  return
}

// -----

#SV = #kavra.encoding<{ map = (i) -> (i : compressed) }>

func.func @result_without_encoding(%t: tensor<8xf64, #SV>) {
  // expected-error@+2 {{are incompatible with return type(s) of operation 'tensor<8xf64>'}}
  // expected-error@+1 {{failed to infer returned types}}
  %0 = "kavra.load"(%t) : (tensor<8xf64, #SV>) -> tensor<8xf64>
  return
}

// -----

#SV = #kavra.encoding<{ map = (i) -> (i : compressed) }>

func.func @flag_of_another_class(%t: tensor<8xf64, #SV>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.load' 'kavra.load' op attribute 'hasInserts' failed to satisfy constraint: unit attribute{{$}}}}
  %0 = kavra.load %t {hasInserts = 1 : i64} : tensor<8xf64, #SV>
  return
}

// -----

#SV = #kavra.encoding<{ map = (i) -> (i : compressed) }>

func.func @flag_property_of_another_class(%t: tensor<8xf64, #SV>) {
  // expected-error@+1 {{Invalid attribute `hasInserts` in property conversion: 1 : i64}}
  %0 = "kavra.load"(%t) <{hasInserts = 1 : i64}> : (tensor<8xf64, #SV>) -> tensor<8xf64, #SV>
  return
}

// -----

// The type is read as a ranked tensor type.
func.func @unranked(%t: tensor<*xf64>) {
  // expected-error@+1 {{invalid kind of type specified}}
  %0 = kavra.load %t : tensor<*xf64>
  return
}
