// RUN: kavra-opt %s -split-input-file -verify-diagnostics

func.func @new_without_encoding(%s: i64) {
  // expected-error-re@+1 {{{{^}}'kavra.new' op result #0 must be sparse tensor of any non-token type values, but got 'tensor<4xf64>'{{$}}}}
  %0 = kavra.new %s : i64 to tensor<4xf64>
  return
}

// -----

// An encoding that is not ours.
func.func @new_with_another_encoding(%s: i64) {
  // expected-error-re@+1 {{{{^}}'kavra.new' op result #0 must be sparse tensor of any non-token type values, but got 'tensor<4xf64, "other">'{{$}}}}
  %0 = kavra.new %s : i64 to tensor<4xf64, "other">
  return
}

// -----

func.func @new_not_ranked(%s: i64) {
  // expected-error@+1 {{invalid kind of type specified}}
  %0 = kavra.new %s : i64 to tensor<*xf64>
  return
}

// -----

func.func @out_dense(%t: tensor<4xf64>, %d: i64) {
  // expected-error-re@+1 {{{{^}}'kavra.out' op operand #0 must be sparse tensor of any non-token type values, but got 'tensor<4xf64>'{{$}}}}
  kavra.out %t, %d : tensor<4xf64>, i64
  return
}

// -----

#SV = #kavra.encoding<{ map = (i) -> (i : compressed) }>

func.func @out_one_operand(%t: tensor<4xf64, #SV>) {
  // expected-error-re@+1 {{{{^}}'kavra.out' op expected 2 operands, but found 1{{$}}}}
  "kavra.out"(%t) : (tensor<4xf64, #SV>) -> ()
  return
}

// -----

func.func @print_dense(%t: tensor<4xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.print' op operand #0 must be sparse tensor of any non-token type values, but got 'tensor<4xf64>'{{$}}}}
  kavra.print %t : tensor<4xf64>
  return
}

// -----

func.func @runtime_library_i32() {
  // expected-error-re@+1 {{{{^}}'kavra.has_runtime_library' op result #0 must be 1-bit signless integer, but got 'i32'{{$}}}}
  %0 = "kavra.has_runtime_library"() : () -> i32
  return
}

// -----

func.func @runtime_library_with_operand(%b: i1) {
  // expected-error-re@+1 {{{{^}}'kavra.has_runtime_library' op requires zero operands{{$}}}}
  %0 = "kavra.has_runtime_library"(%b) : (i1) -> i1
  return
}

// -----

#SV = #kavra.encoding<{ map = (i) -> (i : compressed) }>

func.func @entries_i64(%t: tensor<4xf64, #SV>) {
  // expected-error-re@+1 {{{{^}}'kavra.number_of_entries' op result #0 must be index, but got 'i64'{{$}}}}
  %0 = "kavra.number_of_entries"(%t) : (tensor<4xf64, #SV>) -> i64
  return
}

// -----

func.func @entries_of_dense(%t: tensor<4xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.number_of_entries' op operand #0 must be sparse tensor of any non-token type values, but got 'tensor<4xf64>'{{$}}}}
  %0 = kavra.number_of_entries %t : tensor<4xf64>
  return
}

// -----

// These operations have no properties.
func.func @properties_not_supported() {
  // expected-error-re@+1 {{{{^}}invalid properties {tag} for op kavra.has_runtime_library: this operation does not support properties{{$}}}}
  %0 = "kavra.has_runtime_library"() <{tag}> : () -> i1
  return
}
