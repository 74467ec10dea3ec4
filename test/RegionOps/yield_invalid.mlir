// RUN: kavra-opt %s -split-input-file -verify-diagnostics -allow-unregistered-dialect

// The parent is checked before anything else about the terminator. The
// list of parents goes on with the iteration loops.
func.func @foreign_parent(%a: f64) {
  "test.region"() ({
    // expected-error-re@+1 {{{{^}}'kavra.yield' op expects parent op to be one of 'kavra.binary, kavra.unary, kavra.reduce, kavra.select, kavra.foreach, kavra.iterate, kavra.coiterate'{{$}}}}
    kavra.yield %a : f64
  }) : () -> ()
  return
}

// -----

func.func @top_level(%a: f64) {
  // expected-error@+1 {{'kavra.yield' op expects parent op to be one of}}
  kavra.yield %a : f64
}

// -----

func.func @not_last(%t: tensor<4xf64>) {
  kavra.foreach in %t : tensor<4xf64> do {
  ^bb0(%i: index, %v: f64):
    // expected-error@+1 {{'kavra.yield' op must be the last operation in the parent block}}
    kavra.yield :
    %c = arith.constant 0 : index
  }
  return
}

// -----

func.func @type_count(%t: tensor<4xf64>, %a: f64) {
  kavra.foreach in %t : tensor<4xf64> do {
  ^bb0(%i: index, %v: f64):
    // expected-error@+1 {{number of operands and types do not match: got 1 operands and 2 types}}
    kavra.yield %a : f64, f64
  }
  return
}
