// RUN: kavra-opt %s -split-input-file -verify-diagnostics

// Dimension-level maps that do not read.

// expected-error@+1 {{redefinition of identifier 'i'}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (i, i) -> (i : dense, i : dense) }>}

// -----

// expected-error@+1 {{redefinition of identifier 'i'}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = [i] (i) -> (i : dense) }>}

// -----

// expected-error@+1 {{use of undeclared identifier 'l1'}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = {l0} (i = l0) -> (l1 = i : dense) }>}

// -----

// expected-error@+1 {{use of undeclared identifier 'i'}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = {l0} (i = l0) -> (i = i : dense) }>}

// -----

// expected-error@+1 {{Level-variable ordering mismatch. The variable 'l1' was forward-declared as the 1st level; but is bound by the 0th specification.}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = {l0, l1} (i, j) -> (l1 = i : dense, l0 = j : dense) }>}

// -----

// expected-error@+1 {{Level-variable ordering mismatch. The variable 'd' was forward-declared as the 3th level; but is bound by the 0th specification.}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = {a, b, c, d} (i, j, k, l) -> (d = i : dense, a = j : dense, b = k : dense, c = l : dense) }>}

// -----

// expected-error@+1 {{Level-variable ordering mismatch. The variable 'c' was forward-declared as the 2nd level; but is bound by the 1st specification.}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = {a, b, c} (i, j, k) -> (a = i : dense, c = j : dense, b = k : dense) }>}

// -----

// expected-error@+1 {{Level-rank mismatch between forward-declarations and specifiers. Declared 2 level-variables; but got 1 level-specifiers.}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = {l0, l1} (i, j) -> (l0 = i : dense) }>}

// -----

// expected-error@+1 {{use of undeclared identifier}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (i) -> (l0 = i : dense) }>}

// -----

// expected-error@+1 {{use of undeclared identifier}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (i = l0) -> (i : dense) }>}

// -----

// expected-error@+1 {{expected KavraDimSliceAttr}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (i : 3) -> (i : dense) }>}

// -----

// expected-error@+1 {{expected bare identifier}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (1) -> (d0 : dense) }>}

// -----

// expected-error@+1 {{expected bare identifier}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = [1] (i) -> (i : dense) }>}

// -----

// expected-error@+1 {{expected '(' in level-specifier list}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (i) -> i : dense }>}

// -----

// expected-error@+1 {{expected '->'}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (i) (i : dense) }>}

// -----

// expected-error@+1 {{expected ')' in dimension-specifier list}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (i j) -> (i : dense) }>}

// -----

// expected-error@+1 {{expected ']' in symbol binding list}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = [s t] (i) -> (i : dense) }>}

// -----

// expected-error@+1 {{expected '}' in level declaration list}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = {a b} (i) -> (a = i : dense) }>}

// -----

// expected-error@+1 {{expected ':'}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (i) -> (i dense) }>}

// -----

// expected-error@+1 {{non-affine expression: at least one of the multiply operands has to be either a constant or symbolic}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (i) -> (i * i : dense) }>}

// -----

// expected-error@+1 {{constant too large for index}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (i) -> (i + 99999999999999999999 : dense) }>}

// -----

// A dimension expression names levels only.
// expected-error@+1 {{use of undeclared identifier}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = {l0} (i, j = i) -> (l0 = i : dense) }>}

// -----

// One name space for all kinds.
// expected-error@+1 {{redefinition of identifier 's'}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = [s] {s} (i) -> (s = i : dense) }>}

// -----

// expected-error@+1 {{expected '='}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = {l0} (i) -> (l0 i : dense) }>}

// -----

// expected-error@+1 {{expected affine expression}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (i =) -> (i : dense) }>}

// -----

// The slice reports its own errors.
// expected-error@+1 {{expect positive value or ? for slice size}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = (i : #kavra<slice(1, 0, 1)>) -> (i : dense) }>}

// -----

// An empty map reads; the encoding then refuses it.
// expected-error@+1 {{expected a non-empty array for lvlTypes}}
func.func private @f() attributes {enc = #kavra.encoding<{ map = () -> () }>}
