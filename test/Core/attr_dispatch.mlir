// RUN: kavra-opt %s -split-input-file -verify-diagnostics

// Mnemonics are case-sensitive.

// expected-error@+1 {{unknown attribute `Slice` in dialect `kavra`}}
func.func private @f() attributes {a = #kavra<Slice(0, 1, 1)>}

// -----

// expected-error@+1 {{unknown attribute `ENCODING` in dialect `kavra`}}
func.func private @f() attributes {a = #kavra.ENCODING<{ map = (i) -> (i : dense) }>}

// -----

// expected-error@+1 {{unknown attribute `encodings` in dialect `kavra`}}
func.func private @f() attributes {a = #kavra.encodings<{ map = (i) -> (i : dense) }>}

// -----

// Without a mnemonic the framework reports.
// expected-error@+1 {{expected valid keyword}}
func.func private @f() attributes {a = #kavra<(0, 1, 1)>}

// -----

// A failing body reports only its own message.
// expected-error@+1 {{expected '('}}
func.func private @f() attributes {a = #kavra<slice 0, 1, 1>}
