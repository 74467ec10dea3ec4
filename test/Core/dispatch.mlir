// RUN: kavra-opt %s -split-input-file -verify-diagnostics

// expected-error@+1 {{unknown attribute `foo` in dialect `kavra`}}
func.func private @f() attributes {a = #kavra.foo<1>}

// -----

// expected-error@+1 {{unknown  type `foo` in dialect `kavra`}}
func.func private @f(!kavra.foo)
