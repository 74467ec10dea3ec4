// RUN: kavra-opt %s -split-input-file -verify-diagnostics

func.func @present_arg_count(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}present region must have exactly 1 arguments{{$}}}}
  %0 = kavra.unary %a : f64 to f64
    present = {
    ^bb0(%x: f64, %y: f64):
      kavra.yield %x : f64
    }
    absent = {}
  return %0 : f64
}

// -----

func.func @present_arg_type(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}present region argument 1 type mismatch{{$}}}}
  %0 = kavra.unary %a : f64 to f64
    present = {
    ^bb0(%x: f32):
      kavra.yield %a : f64
    }
    absent = {}
  return %0 : f64
}

// -----

func.func @absent_arg_count(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}absent region must have exactly 0 arguments{{$}}}}
  %0 = kavra.unary %a : f64 to f64
    present = {}
    absent = {
    ^bb0(%x: f64):
      kavra.yield %x : f64
    }
  return %0 : f64
}

// -----

func.func @absent_no_terminator(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}absent region must end with a terminator{{$}}}}
  %0 = kavra.unary %a : f64 to f64
    present = {}
    absent = {
      %c = arith.constant 0.0 : f64
    }
  return %0 : f64
}

// -----

// The present region is checked first.
func.func @present_before_absent(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}present region yield type mismatch{{$}}}}
  %0 = kavra.unary %a : f64 to f64
    present = {
    ^bb0(%x: f64):
      %c = arith.constant 0 : i32
      kavra.yield %c : i32
    }
    absent = {
      kavra.yield %a : f64
    }
  return %0 : f64
}

// -----

// The argument of the block that holds the operation.
func.func @absent_block_argument(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}absent region cannot yield linalg argument{{$}}}}
  %0 = kavra.unary %a : f64 to f64
    present = {}
    absent = {
      kavra.yield %a : f64
    }
  return %0 : f64
}

// -----

// The same inside a loop body: the body's element value.
func.func @absent_loop_value(%t: tensor<4xf64>) {
  kavra.foreach in %t : tensor<4xf64> do {
  ^bb0(%i: index, %v: f64):
    // expected-error-re@+1 {{{{^}}absent region cannot yield linalg argument{{$}}}}
    %0 = kavra.unary %v : f64 to f64 present = {} absent = {
      kavra.yield %v : f64
    }
  }
  return
}

// -----

// Computed inside the absent region.
func.func @absent_computed_inside(%a: f64, %t: tensor<4xf64>) {
  kavra.foreach in %t : tensor<4xf64> do {
  ^bb0(%i: index, %v: f64):
    // expected-error-re@+1 {{{{^}}absent region cannot yield locally computed value{{$}}}}
    %0 = kavra.unary %v : f64 to f64 present = {} absent = {
      %n = arith.negf %a : f64
      kavra.yield %n : f64
    }
  }
  return
}

// -----

// Computed in the block that holds the operation, before it.
func.func @absent_computed_before(%a: f64) -> f64 {
  %n = arith.negf %a : f64
  // expected-error-re@+1 {{{{^}}absent region cannot yield locally computed value{{$}}}}
  %0 = kavra.unary %a : f64 to f64 present = {} absent = {
    kavra.yield %n : f64
  }
  return %0 : f64
}

// -----

// The type of the yielded value is checked before where it comes from.
func.func @absent_type_first(%a: f64) -> f32 {
  // expected-error-re@+1 {{{{^}}absent region yield type mismatch{{$}}}}
  %0 = kavra.unary %a : f64 to f32 present = {} absent = {
    kavra.yield %a : f64
  }
  return %0 : f32
}
