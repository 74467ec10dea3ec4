// RUN: kavra-opt %s -split-input-file -verify-diagnostics

// Level types that do not read, inside an encoding's map.

// expected-error@+1 {{expected valid level format (e.g. dense, compressed or singleton)}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : 42) }>}

// -----

// expected-error@+1 {{expected valid integer for structured size}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : structured[x, 4]) }>}

// -----

// expected-error@+2 {{integer value too large}}
// expected-error@+1 {{failed to parse structured size}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : structured[2, 99999999999]) }>}

// -----

// expected-error@+1 {{expected structured size to be >= 0}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : structured[-1, 4]) }>}

// -----

// The framework reads `false` and `true` as the integers 0 and -1; they are
// no sizes.
// expected-error@+2 {{expected valid integer for structured size}}
// expected-error@+1 {{failed to parse structured size}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0, d1) -> (d0 : dense, d1 : structured[false, false]) }>}

// -----

// expected-error@+2 {{expected valid integer for structured size}}
// expected-error@+1 {{failed to parse structured size}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : structured[2, true]) }>}

// -----

// expected-error@+1 {{expected structured size to be <= 255}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : structured[2, 256]) }>}

// -----

// expected-error@+1 {{expected exactly 2 structured sizes}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : structured) }>}

// -----

// expected-error@+1 {{expected exactly 2 structured sizes}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : structured[2]) }>}

// -----

// expected-error@+1 {{expected exactly 2 structured sizes}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : structured[]) }>}

// -----

// expected-error@+1 {{expected n <= m in n_out_of_m}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : structured[4, 2]) }>}

// -----

// expected-error@+1 {{expected ']' in structured n out of m}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : structured[2 4]) }>}

// -----

// expected-error@+1 {{expected valid level property (e.g. nonordered, nonunique or high)}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : compressed(7)) }>}

// -----

// expected-error@+1 {{unknown level property: high}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : compressed(high)) }>}

// -----

// expected-error@+1 {{expected ')' in level property list}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : compressed(nonunique nonordered)) }>}

// -----

// expected-error@+1 {{unknown level format: undef}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : undef) }>}

// -----

// expected-error@+1 {{unknown level format: Dense}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : Dense) }>}

// -----

// expected-error@+1 {{unknown level format: foo}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : foo(nonunique)) }>}

// -----

// expected-error@+1 {{invalid level type: level format doesn't support the properties}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : dense(nonunique)) }>}

// -----

// expected-error@+1 {{invalid level type: level format doesn't support the properties}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : batch(soa)) }>}

// -----

// expected-error@+1 {{invalid level type: level format doesn't support the properties}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : structured[2, 4](nonordered)) }>}

// -----

// expected-error@+1 {{invalid level type: level format doesn't support the properties}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : structured[1, 2](nonunique)) }>}

// -----

// expected-error@+1 {{expected ')' in level-specifier list}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (d0) -> (d0 : dense[2, 4]) }>}
