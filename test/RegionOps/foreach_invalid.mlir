// RUN: kavra-opt %s -split-input-file -verify-diagnostics -allow-unregistered-dialect

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The order counts levels.
func.func @order_rank(%t: tensor<2x3xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}Level traverse order does not match tensor's level rank{{$}}}}
  kavra.foreach in %t {order = affine_map<(a, b, c) -> (a, b, c)>} : tensor<2x3xf64, #CSR> do {
  ^bb0(%i: index, %j: index, %v: f64):
  }
  return
}

// -----

#BSR = #kavra.encoding<{ map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed, i mod 2 : dense, j mod 3 : dense) }>

// Two dimensions but four levels: an order over the dimensions is wrong.
func.func @order_dims_of_blocked(%t: tensor<6x12xf64, #BSR>) {
  // expected-error-re@+1 {{{{^}}Level traverse order does not match tensor's level rank{{$}}}}
  kavra.foreach in %t {order = affine_map<(i, j) -> (j, i)>} : tensor<6x12xf64, #BSR> do {
  ^bb0(%i: index, %j: index, %v: f64):
  }
  return
}

// -----

func.func @order_dense_rank(%t: tensor<4xf64>) {
  // expected-error-re@+1 {{{{^}}Level traverse order does not match tensor's level rank{{$}}}}
  kavra.foreach in %t {order = affine_map<(i, j) -> (j, i)>} : tensor<4xf64> do {
  ^bb0(%i: index, %v: f64):
  }
  return
}

// -----

func.func @order_not_a_map(%t: tensor<4xf64>) {
  // expected-error-re@+1 {{'kavra.foreach' op attribute 'order' failed to satisfy constraint: AffineMap attribute{{$}}}}
  kavra.foreach in %t {order = 1 : i64} : tensor<4xf64> do {
  ^bb0(%i: index, %v: f64):
  }
  return
}

// -----

func.func @too_few_arguments(%t: tensor<2x3xf64>) {
  // expected-error-re@+1 {{{{^}}Unmatched number of arguments in the block{{$}}}}
  kavra.foreach in %t : tensor<2x3xf64> do {
  ^bb0(%i: index, %v: f64):
  }
  return
}

// -----

// The loop-carried values count as block arguments too.
func.func @missing_carried_argument(%t: tensor<4xf64>, %a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}Unmatched number of arguments in the block{{$}}}}
  %0 = kavra.foreach in %t init(%a) : tensor<4xf64>, f64 -> f64 do {
  ^bb0(%i: index, %v: f64):
    kavra.yield %v : f64
  }
  return %0 : f64
}

// -----

func.func @result_count(%t: tensor<4xf64>, %a: f64, %b: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}Mismatch in number of init arguments and results{{$}}}}
  %0 = kavra.foreach in %t init(%a, %b) : tensor<4xf64>, f64, f64 -> f64 do {
  ^bb0(%i: index, %v: f64, %x: f64, %y: f64):
    kavra.yield %x : f64
  }
  return %0 : f64
}

// -----

func.func @result_type(%t: tensor<4xf64>, %a: f32) -> f64 {
  // expected-error-re@+1 {{{{^}}Mismatch in types of init arguments and results{{$}}}}
  %0 = kavra.foreach in %t init(%a) : tensor<4xf64>, f32 -> f64 do {
  ^bb0(%i: index, %v: f64, %x: f32):
    kavra.yield %v : f64
  }
  return %0 : f64
}

// -----

func.func @yield_type(%t: tensor<4xf64>, %a: f32) -> f32 {
  // expected-error-re@+1 {{{{^}}Mismatch in types of yield values and results{{$}}}}
  %0 = kavra.foreach in %t init(%a) : tensor<4xf64>, f32 -> f32 do {
  ^bb0(%i: index, %v: f64, %x: f32):
    kavra.yield %v : f64
  }
  return %0 : f32
}

// -----

// A left-out terminator stands for one without operands.
func.func @yield_missing(%t: tensor<4xf64>, %a: f32) -> f32 {
  // expected-error-re@+1 {{{{^}}Mismatch in types of yield values and results{{$}}}}
  %0 = kavra.foreach in %t init(%a) : tensor<4xf64>, f32 -> f32 do {
  ^bb0(%i: index, %v: f64, %x: f32):
  }
  return %0 : f32
}

// -----

func.func @yield_extra(%t: tensor<4xf64>) {
  // expected-error-re@+1 {{{{^}}Mismatch in types of yield values and results{{$}}}}
  kavra.foreach in %t : tensor<4xf64> do {
  ^bb0(%i: index, %v: f64):
    kavra.yield %v : f64
  }
  return
}

// -----

// Only the first coordinate of a wrong type is reported, by its position.
func.func @coordinate_type(%t: tensor<2x3x4xf64>) {
  // expected-error-re@+1 {{{{^}}Expecting Index type for argument at index 1{{$}}}}
  kavra.foreach in %t : tensor<2x3x4xf64> do {
  ^bb0(%i: index, %j: i64, %k: i32, %v: f64):
  }
  return
}

// -----

func.func @element_type(%t: tensor<2x3xf64>) {
  // expected-error-re@+1 {{{{^}}Unmatched element type between input tensor and block argument, expected:f64, got: f32{{$}}}}
  kavra.foreach in %t : tensor<2x3xf64> do {
  ^bb0(%i: index, %j: index, %v: f32):
  }
  return
}

// -----

func.func @two_blocks(%t: tensor<4xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.foreach' op expects region #0 to have 0 or 1 blocks{{$}}}}
  kavra.foreach in %t : tensor<4xf64> do {
  ^bb0(%i: index, %v: f64):
    kavra.yield :
  ^bb1:
    kavra.yield :
  }
  return
}

// -----

// The generic form adds no terminator: the framework's checks report the
// missing one after verify has passed.
func.func @generic_without_terminator(%t: tensor<4xf64>) {
  // expected-error@+1 {{'kavra.foreach' op expects a non-empty block}}
  "kavra.foreach"(%t) ({
  ^bb0(%i: index, %v: f64):
  }) : (tensor<4xf64>) -> ()
  return
}

// -----

func.func @generic_foreign_terminator(%t: tensor<4xf64>) {
  // expected-error@+2 {{'kavra.foreach' op expects regions to end with 'kavra.yield', found 'test.end'}}
  // expected-note@+1 {{in custom textual format, the absence of terminator implies 'kavra.yield'}}
  "kavra.foreach"(%t) ({
  ^bb0(%i: index, %v: f64):
    "test.end"() : () -> ()
  }) : (tensor<4xf64>) -> ()
  return
}

// -----

// The tensor is read as a ranked tensor type.
func.func @unranked(%t: tensor<*xf64>) {
  // expected-error@+1 {{invalid kind of type specified}}
  kavra.foreach in %t : tensor<*xf64> do {
  ^bb0(%v: f64):
  }
  return
}

// -----

func.func @generic_unranked(%t: tensor<*xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.foreach' op operand #0 must be ranked tensor of any non-token type values, but got 'tensor<*xf64>'{{$}}}}
  "kavra.foreach"(%t) ({
  ^bb0(%v: f64):
    kavra.yield :
  }) : (tensor<*xf64>) -> ()
  return
}

// -----

// The init types resolve the init values one by one.
func.func @init_type_count(%t: tensor<4xf64>, %a: f64) -> f64 {
  // expected-error@+1 {{number of operands and types do not match: got 1 operands and 2 types}}
  %0 = kavra.foreach in %t init(%a) : tensor<4xf64>, f64, f64 -> f64 do {
  ^bb0(%i: index, %v: f64, %x: f64):
    kavra.yield %x : f64
  }
  return %0 : f64
}
