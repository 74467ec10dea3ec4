// RUN: kavra-opt %s -split-input-file -verify-diagnostics | FileCheck %s

// Slices print in the long form; "?" is the dynamic value.
// CHECK-LABEL: func.func private @slices()
// CHECK-SAME: a = #kavra<slice(1, ?, 2)>
// CHECK-SAME: b = #kavra<slice(?, ?, ?)>
// CHECK-SAME: c = #kavra<slice(0, 1, 1)>
func.func private @slices() attributes {
  a = #kavra<slice(1, ?, 2)>,
  b = #kavra<slice( ? , ?,? )>,
  c = #kavra<slice(0, 1, 1)>
}

// -----

// Only "?" is dynamic in text.
// expected-error@+1 {{expect positive value or ? for slice offset/size/stride}}
func.func private @f() attributes {a = #kavra<slice(-1, 4, 1)>}

// -----

// expected-error@+1 {{expect positive value or ? for slice offset/size/stride}}
func.func private @f() attributes {a = #kavra<slice(0, 4, -2)>}

// -----

// Zero passes the reader; the verifier refuses a zero size or stride.
// expected-error@+1 {{expect positive value or ? for slice size}}
func.func private @f() attributes {a = #kavra<slice(0, 0, 1)>}

// -----

// expected-error@+1 {{expect positive value or ? for slice stride}}
func.func private @f() attributes {a = #kavra<slice(0, 4, 0)>}

// -----

// With both wrong, only the size is reported.
// expected-error@+1 {{expect positive value or ? for slice size}}
func.func private @f() attributes {a = #kavra<slice(0, 0, 0)>}

// -----

// expected-error@+1 {{integer value too large}}
func.func private @f() attributes {a = #kavra<slice(99999999999999999999, 1, 1)>}

// -----

// expected-error@+1 {{expected '?'}}
func.func private @f() attributes {a = #kavra<slice(a, 1, 1)>}

// -----

// expected-error@+1 {{expected '?'}}
func.func private @f() attributes {a = #kavra<slice(1.5, 1, 1)>}

// -----

// The framework reads `false` and `true` as the integers 0 and -1; they are
// no slice values.
// expected-error@+1 {{expect positive value or ? for slice offset/size/stride}}
func.func private @f() attributes {a = #kavra<slice(false, 4, 1)>}

// -----

// expected-error@+1 {{expect positive value or ? for slice offset/size/stride}}
func.func private @f() attributes {a = #kavra<slice(0, 4, true)>}

// -----

// expected-error@+1 {{expect positive value or ? for slice offset/size/stride}}
func.func private @f(tensor<4xf32, #kavra.encoding<{ map = (i : #kavra<slice(0, false, 1)>) -> (i : dense) }>>)

// -----

// expected-error@+1 {{expected ','}}
func.func private @f() attributes {a = #kavra<slice(1, 4)>}

// -----

// expected-error@+1 {{expected ')'}}
func.func private @f() attributes {a = #kavra<slice(1, 4, 1, 1)>}

// -----

// expected-error@+1 {{expected '('}}
func.func private @f() attributes {a = #kavra<slice>}

// -----

// expected-error@+1 {{unbalanced '(' character in pretty dialect name}}
func.func private @f() attributes {a = #kavra<slice(1, 4, 1>}

// -----

// A slice inside the map syntax is checked the same way.
// expected-error@+1 {{expect positive value or ? for slice stride}}
func.func private @f(tensor<4xf32, #kavra.encoding<{ map = (i : #kavra<slice(0, 4, 0)>) -> (i : dense) }>>)
