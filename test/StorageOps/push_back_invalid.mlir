// RUN: kavra-opt %s -split-input-file -verify-diagnostics

func.func @zero_count(%sz: index, %buf: memref<?xf64>, %v: f64) {
  %zero = arith.constant 0 : index
  // expected-error-re@+1 {{{{^}}'kavra.push_back' op n must be not less than 1{{$}}}}
  %0:2 = kavra.push_back %sz, %buf, %v, %zero : index, memref<?xf64>, f64, index
  return
}

// -----

func.func @negative_count(%sz: index, %buf: memref<?xf64>, %v: f64) {
  %neg = arith.constant -3 : index
  // expected-error-re@+1 {{{{^}}'kavra.push_back' op n must be not less than 1{{$}}}}
  %0:2 = kavra.push_back inbounds %sz, %buf, %v, %neg : index, memref<?xf64>, f64, index
  return
}

// -----

func.func @value_of_another_type(%sz: index, %buf: memref<?xf64>, %v: f32) {
  // expected-error-re@+1 {{{{^}}'kavra.push_back' op failed to verify that value type matches element type of inBuffer{{$}}}}
  %0:2 = kavra.push_back %sz, %buf, %v : index, memref<?xf64>, f32
  return
}

// -----

func.func @two_dimensional_buffer(%sz: index, %buf: memref<?x?xf64>, %v: f64) {
  // expected-error-re@+1 {{{{^}}'kavra.push_back' op operand #1 must be 1D memref of any non-token type values, but got 'memref<?x?xf64>'{{$}}}}
  %0:2 = kavra.push_back %sz, %buf, %v : index, memref<?x?xf64>, f64
  return
}

// -----

// The result buffer must be the input buffer's type; the predicate reports
// before the comparison with the inferred types.
func.func @result_buffer_of_another_type(%sz: index, %buf: memref<?xf64>, %v: f64) {
  // expected-error-re@+1 {{{{^}}'kavra.push_back' op failed to verify that all of {inBuffer, outBuffer} have same type{{$}}}}
  %0:2 = "kavra.push_back"(%sz, %buf, %v)
       : (index, memref<?xf64>, f64) -> (memref<8xf64>, index)
  return
}

// -----

func.func @count_of_another_type(%sz: index, %buf: memref<?xf64>, %v: f64, %n: i32) {
  // expected-error-re@+1 {{{{^}}'kavra.push_back' op operand #3 must be index, but got 'i32'{{$}}}}
  %0:2 = "kavra.push_back"(%sz, %buf, %v, %n)
       : (index, memref<?xf64>, f64, i32) -> (memref<?xf64>, index)
  return
}

// -----

func.func @two_counts(%sz: index, %buf: memref<?xf64>, %v: f64) {
  // expected-error-re@+1 {{{{^}}'kavra.push_back' op operand group starting at #3 requires 0 or 1 element, but found 2{{$}}}}
  %0:2 = "kavra.push_back"(%sz, %buf, %v, %sz, %sz)
       : (index, memref<?xf64>, f64, index, index) -> (memref<?xf64>, index)
  return
}

// -----

func.func @new_size_of_another_type(%sz: index, %buf: memref<?xf64>, %v: f64) {
  // expected-error-re@+1 {{{{^}}'kavra.push_back' op result #1 must be index, but got 'i64'{{$}}}}
  %0:2 = "kavra.push_back"(%sz, %buf, %v)
       : (index, memref<?xf64>, f64) -> (memref<?xf64>, i64)
  return
}

// -----

func.func @flag_of_another_class(%sz: index, %buf: memref<?xf64>, %v: f64) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.push_back' 'kavra.push_back' op attribute 'inbounds' failed to satisfy constraint: unit attribute{{$}}}}
  %0:2 = kavra.push_back %sz, %buf, %v {inbounds = true} : index, memref<?xf64>, f64
  return
}

// -----

func.func @flag_property_of_another_class(%sz: index, %buf: memref<?xf64>, %v: f64) {
  // expected-error@+1 {{Invalid attribute `inbounds` in property conversion: true}}
  %0:2 = "kavra.push_back"(%sz, %buf, %v) <{inbounds = true}>
       : (index, memref<?xf64>, f64) -> (memref<?xf64>, index)
  return
}

// -----

// The textual form reads the used size as an index type and the buffer as a
// memref type.
func.func @size_not_index(%sz: i64, %buf: memref<?xf64>, %v: f64) {
  // expected-error@+1 {{invalid kind of type specified}}
  %0:2 = kavra.push_back %sz, %buf, %v : i64, memref<?xf64>, f64
  return
}

// -----

func.func @buffer_not_memref(%sz: index, %buf: tensor<?xf64>, %v: f64) {
  // expected-error@+1 {{invalid kind of type specified}}
  %0:2 = kavra.push_back %sz, %buf, %v : index, tensor<?xf64>, f64
  return
}

// -----

// A present count needs its type.
func.func @count_without_type(%sz: index, %buf: memref<?xf64>, %v: f64) {
  // expected-error@+1 {{number of operands and types do not match: got 1 operands and 0 types}}
  %0:2 = kavra.push_back %sz, %buf, %v, %sz : index, memref<?xf64>, f64
  return
}

// -----

// The operand count is checked before the count operand is looked at.
func.func @push_back_two_operands(%sz: index, %buf: memref<?xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.push_back' op expected 3 or more operands, but found 2{{$}}}}
  %0:2 = "kavra.push_back"(%sz, %buf) : (index, memref<?xf64>) -> (memref<?xf64>, index)
  return
}
