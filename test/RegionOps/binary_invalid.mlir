// RUN: kavra-opt %s -split-input-file -verify-diagnostics -allow-unregistered-dialect

// Messages of the region check carry no operation prefix.
func.func @overlap_arg_count(%a: f64, %b: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}overlap region must have exactly 2 arguments{{$}}}}
  %0 = kavra.binary %a, %b : f64, f64 to f64
    overlap = {
    ^bb0(%x: f64):
      kavra.yield %x : f64
    }
    left = {} right = {}
  return %0 : f64
}

// -----

// The first mismatching argument is reported, counted from 1.
func.func @overlap_arg_type(%a: f64, %b: f32) -> f64 {
  // expected-error-re@+1 {{{{^}}overlap region argument 2 type mismatch{{$}}}}
  %0 = kavra.binary %a, %b : f64, f32 to f64
    overlap = {
    ^bb0(%x: f64, %y: f64):
      kavra.yield %x : f64
    }
    left = {} right = {}
  return %0 : f64
}

// -----

func.func @overlap_first_arg_type(%a: f64, %b: f32) -> f64 {
  // expected-error-re@+1 {{{{^}}overlap region argument 1 type mismatch{{$}}}}
  %0 = kavra.binary %a, %b : f64, f32 to f64
    overlap = {
    ^bb0(%x: f32, %y: f64):
      kavra.yield %y : f64
    }
    left = {} right = {}
  return %0 : f64
}

// -----

// A block whose last operation is a registered non-terminator.
func.func @left_no_terminator(%a: f64, %b: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}left region must end with a terminator{{$}}}}
  %0 = kavra.binary %a, %b : f64, f64 to f64
    overlap = {}
    left = {
    ^bb0(%x: f64):
      %n = arith.negf %x : f64
    }
    right = {}
  return %0 : f64
}

// -----

// An entry block without any operation.
func.func @left_empty_block(%a: f64, %b: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}left region must end with a terminator{{$}}}}
  %0 = kavra.binary %a, %b : f64, f64 to f64
    overlap = {}
    left = {
    ^bb0(%x: f64):
    }
    right = {}
  return %0 : f64
}

// -----

// Another dialect's terminator.
func.func @right_foreign_terminator(%a: f64, %b: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}right region must end with kavra.yield{{$}}}}
  %0 = kavra.binary %a, %b : f64, f64 to f64
    overlap = {}
    left = {}
    right = {
    ^bb0(%y: f64):
      func.return %y : f64
    }
  return %0 : f64
}

// -----

// An unregistered operation might be a terminator: only its kind is wrong.
func.func @right_unregistered_terminator(%a: f64, %b: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}right region must end with kavra.yield{{$}}}}
  %0 = kavra.binary %a, %b : f64, f64 to f64
    overlap = {}
    left = {}
    right = {
    ^bb0(%y: f64):
      "test.unknown"(%y) : (f64) -> ()
    }
  return %0 : f64
}

// -----

func.func @yield_two_values(%a: f64, %b: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}overlap region yield type mismatch{{$}}}}
  %0 = kavra.binary %a, %b : f64, f64 to f64
    overlap = {
    ^bb0(%x: f64, %y: f64):
      kavra.yield %x, %y : f64, f64
    }
    left = {} right = {}
  return %0 : f64
}

// -----

func.func @yield_nothing(%a: f64, %b: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}left region yield type mismatch{{$}}}}
  %0 = kavra.binary %a, %b : f64, f64 to f64
    overlap = {}
    left = {
    ^bb0(%x: f64):
      kavra.yield :
    }
    right = {}
  return %0 : f64
}

// -----

func.func @yield_wrong_type(%a: f64, %b: f32) -> f64 {
  // expected-error-re@+1 {{{{^}}right region yield type mismatch{{$}}}}
  %0 = kavra.binary %a, %b : f64, f32 to f64
    overlap = {}
    left = {}
    right = {
    ^bb0(%y: f32):
      kavra.yield %y : f32
    }
  return %0 : f64
}

// -----

func.func @left_identity_type(%a: f32, %b: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}left=identity requires first argument to have the same type as the output{{$}}}}
  %0 = kavra.binary %a, %b : f32, f64 to f64 overlap = {} left = identity right = identity
  return %0 : f64
}

// -----

func.func @right_identity_type(%a: f64, %b: f32) -> f64 {
  // expected-error-re@+1 {{{{^}}right=identity requires second argument to have the same type as the output{{$}}}}
  %0 = kavra.binary %a, %b : f64, f32 to f64 overlap = {} left = identity right = identity
  return %0 : f64
}

// -----

// The cases are checked in order and the first failure ends the check: the
// wrong right identity is not reported.
func.func @left_before_right(%a: f64, %b: f32) -> f64 {
  // expected-error-re@+1 {{{{^}}left region must have exactly 1 arguments{{$}}}}
  %0 = kavra.binary %a, %b : f64, f32 to f64
    overlap = {}
    left = {
      kavra.yield %a : f64
    }
    right = identity
  return %0 : f64
}

// -----

// The same for the overlap case before the left one.
func.func @overlap_before_left(%a: f32, %b: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}overlap region yield type mismatch{{$}}}}
  %0 = kavra.binary %a, %b : f32, f64 to f64
    overlap = {
    ^bb0(%x: f32, %y: f64):
      kavra.yield %x : f32
    }
    left = identity
    right = {}
  return %0 : f64
}

// -----

// A flag next to a region of its case would print as `identity` alone and
// lose the region.
func.func @left_identity_and_region(%a: f64, %b: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}left=identity cannot be combined with a left region{{$}}}}
  %0 = kavra.binary %a, %b : {left_identity} f64, f64 to f64
    overlap = {}
    left = {
    ^bb0(%x: f64):
      kavra.yield %x : f64
    }
    right = {}
  return %0 : f64
}

// -----

func.func @right_identity_and_region(%a: f64, %b: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}right=identity cannot be combined with a right region{{$}}}}
  %0 = kavra.binary %a, %b : {right_identity} f64, f64 to f64
    overlap = {}
    left = {}
    right = {
    ^bb0(%x: f64):
      kavra.yield %x : f64
    }
  return %0 : f64
}

// -----

// The generic invariant check tests the flags at parse time.
func.func @flag_not_unit(%a: f64, %b: f64) -> f64 {
  // expected-error-re@+1 {{'kavra.binary' op attribute 'right_identity' failed to satisfy constraint: unit attribute{{$}}}}
  %0 = kavra.binary %a, %b : {right_identity = 1 : i32} f64, f64 to f64
    overlap = {} left = {} right = {}
  return %0 : f64
}

// -----

// The overlap case has no identity form.
func.func @overlap_identity(%a: f64, %b: f64) -> f64 {
  // expected-error@+1 {{expected '{' to begin a region}}
  %0 = kavra.binary %a, %b : f64, f64 to f64 overlap = identity left = {} right = {}
  return %0 : f64
}

// -----

// Only the entry block of a region is examined; the others are the region's
// own business.
func.func @entry_block_only(%a: f64, %b: f64) -> f64 {
  %0 = kavra.binary %a, %b : f64, f64 to f64
    overlap = {
    ^bb0(%x: f64, %y: f64):
      kavra.yield %x : f64
    ^bb1(%z: i32):
      kavra.yield %z : i32
    }
    left = {} right = {}
  return %0 : f64
}
