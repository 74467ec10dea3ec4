// RUN: kavra-opt %s -split-input-file -verify-diagnostics

func.func @reduce_arg_count(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}reduce region must have exactly 2 arguments{{$}}}}
  %0 = kavra.reduce %a, %a, %a : f64 {
  ^bb0(%x: f64):
    kavra.yield %x : f64
  }
  return %0 : f64
}

// -----

func.func @reduce_arg_type(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}reduce region argument 2 type mismatch{{$}}}}
  %0 = kavra.reduce %a, %a, %a : f64 {
  ^bb0(%x: f64, %y: f32):
    kavra.yield %x : f64
  }
  return %0 : f64
}

// -----

func.func @reduce_yield_type(%a: f64, %f: f32) -> f64 {
  // expected-error-re@+1 {{{{^}}reduce region yield type mismatch{{$}}}}
  %0 = kavra.reduce %a, %a, %a : f64 {
  ^bb0(%x: f64, %y: f64):
    kavra.yield %f : f32
  }
  return %0 : f64
}

// -----

func.func @reduce_no_terminator(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}reduce region must end with a terminator{{$}}}}
  %0 = kavra.reduce %a, %a, %a : f64 {
  ^bb0(%x: f64, %y: f64):
    %s = arith.addf %x, %y : f64
  }
  return %0 : f64
}

// -----

func.func @reduce_foreign_terminator(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}reduce region must end with kavra.yield{{$}}}}
  %0 = kavra.reduce %a, %a, %a : f64 {
  ^bb0(%x: f64, %y: f64):
    func.return %x : f64
  }
  return %0 : f64
}

// -----

// The region constraint runs in the invariant check, before verify.
func.func @reduce_two_blocks(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}'kavra.reduce' op region #0 ('region') failed to verify constraint: region with 1 blocks{{$}}}}
  %0 = kavra.reduce %a, %a, %a : f64 {
  ^bb0(%x: f64, %y: f64):
    kavra.yield %x : f64
  ^bb1:
    kavra.yield %a : f64
  }
  return %0 : f64
}

// -----

// An empty region fails the same constraint.
func.func @reduce_empty_region(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}'kavra.reduce' op region #0 ('region') failed to verify constraint: region with 1 blocks{{$}}}}
  %0 = kavra.reduce %a, %a, %a : f64 {}
  return %0 : f64
}

// -----

// Mixed operand types are the framework's same-type failure; verify does not
// run.
func.func @reduce_mixed_types(%a: f64, %b: f32) -> f64 {
  // expected-error@+1 {{'kavra.reduce' op requires the same type for all operands and results}}
  %0 = "kavra.reduce"(%a, %b, %a) ({
  ^bb0(%x: f64):
    kavra.yield %x : f64
  }) : (f64, f32, f64) -> f64
  return %0 : f64
}

// -----

func.func @select_yield_type(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}select region yield type mismatch{{$}}}}
  %0 = kavra.select %a : f64 {
  ^bb0(%x: f64):
    kavra.yield %x : f64
  }
  return %0 : f64
}

// -----

func.func @select_arg_count(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}select region must have exactly 1 arguments{{$}}}}
  %0 = kavra.select %a : f64 {
    %t = arith.constant true
    kavra.yield %t : i1
  }
  return %0 : f64
}

// -----

func.func @select_no_terminator(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}select region must end with a terminator{{$}}}}
  %0 = kavra.select %a : f64 {
  ^bb0(%x: f64):
  }
  return %0 : f64
}

// -----

func.func @select_result_type(%a: f64) -> f32 {
  // expected-error@+1 {{'kavra.select' op requires the same type for all operands and results}}
  %0 = "kavra.select"(%a) ({
  ^bb0(%x: f64):
    %t = arith.constant true
    kavra.yield %t : i1
  }) : (f64) -> f32
  return %0 : f32
}

// -----

func.func @select_two_blocks(%a: f64) -> f64 {
  // expected-error-re@+1 {{{{^}}'kavra.select' op region #0 ('region') failed to verify constraint: region with 1 blocks{{$}}}}
  %0 = kavra.select %a : f64 {
  ^bb0(%x: f64):
    %t = arith.constant true
    kavra.yield %t : i1
  ^bb1:
    %f = arith.constant false
    kavra.yield %f : i1
  }
  return %0 : f64
}
