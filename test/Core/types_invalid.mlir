// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#i = 1 : i32
// expected-error@+2 {{invalid kind of attribute specified}}
// expected-error@+1 {{failed to parse Kavra_StorageSpecifier parameter 'encoding' which is to be a `::mlir::kavra::KavraEncodingAttr`}}
func.func private @f(!kavra.storage_specifier<#i>)

// -----

// A bare integer is read as the encoding's own syntax, which expects '<'.
// expected-error@+2 {{expected '<'}}
// expected-error@+1 {{failed to parse Kavra_StorageSpecifier parameter 'encoding' which is to be a `::mlir::kavra::KavraEncodingAttr`}}
func.func private @f(!kavra.storage_specifier<1 : i32>)

// -----

// expected-error@+2 {{invalid kind of attribute specified}}
// expected-error@+1 {{failed to parse Kavra_StorageSpecifier parameter 'encoding' which is to be a `::mlir::kavra::KavraEncodingAttr`}}
func.func private @f(!kavra.storage_specifier<#kavra<kind lvl_sz>>)

// -----

// A failing encoding reports its own error first.
// expected-error@+2 {{unknown level format: bogus}}
// expected-error@+1 {{failed to parse Kavra_StorageSpecifier parameter 'encoding' which is to be a `::mlir::kavra::KavraEncodingAttr`}}
func.func private @f(!kavra.storage_specifier<<{map = (i) -> (i : bogus)}>>)

// -----

// expected-error@+1 {{expected '<'}}
func.func private @f(!kavra.storage_specifier)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected '>'}}
func.func private @f(!kavra<storage_specifier<#s, #s>>)

// -----

#i = 1 : i32
// expected-error@+2 {{invalid kind of attribute specified}}
// expected-error@+1 {{failed to parse Kavra_IterSpace parameter 'encoding' which is to be a `::mlir::kavra::KavraEncodingAttr`}}
func.func private @f(!kavra.iter_space<#i, lvls = 0>)

// -----

// expected-error@+2 {{expected '<'}}
// expected-error@+1 {{failed to parse Kavra_Iterator parameter 'encoding' which is to be a `::mlir::kavra::KavraEncodingAttr`}}
func.func private @f(!kavra.iterator<"x", lvls = 0>)

// -----

// Empty and reversed ranges are refused, also when a single level's
// successor wraps around to 0.

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expect larger level upper bound than lower bound}}
func.func private @f(!kavra.iter_space<#s, lvls = 2 to 2>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expect larger level upper bound than lower bound}}
func.func private @f(!kavra.iterator<#s, lvls = 3 to 1>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expect larger level upper bound than lower bound}}
func.func private @f(!kavra.iter_space<#s, lvls = 18446744073709551615>)

// -----

// Levels are unsigned 64-bit numbers.

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{integer value too large}}
func.func private @f(!kavra.iter_space<#s, lvls = 18446744073709551616>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{integer value too large}}
func.func private @f(!kavra.iter_space<#s, lvls = 0 to 18446744073709551616>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected a non-negative level}}
func.func private @f(!kavra.iter_space<#s, lvls = -1>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected a non-negative level}}
func.func private @f(!kavra.iterator<#s, lvls = 0 to -2>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected integer value}}
func.func private @f(!kavra.iterator<#s, lvls = 1 to>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected integer value}}
func.func private @f(!kavra.iterator<#s, lvls = one>)

// -----

// The framework would read `false` as 0 and `true` as a one-bit 1; a level is
// written as a number.
#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected integer value}}
func.func private @f(!kavra.iterator<#s, lvls = false>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected integer value}}
func.func private @f(!kavra.iter_space<#s, lvls = 0 to true>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected integer value}}
func.func private @f(!kavra.iter_space<#s, lvls = 1.5>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected integer value}}
func.func private @f(!kavra.iter_space<#s, lvls = to 3>)

// -----

// The punctuation and the keyword are required.

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected 'lvls'}}
func.func private @f(!kavra.iterator<#s, levels = 1>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected ','}}
func.func private @f(!kavra.iter_space<#s lvls = 1>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected '='}}
func.func private @f(!kavra.iter_space<#s, lvls 1>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{expected '>'}}
func.func private @f(!kavra.iter_space<#s, lvls = 0 to 1 to 2>)

// -----

// Text left over after a type in the long form is refused rather than
// dropped.
#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{unexpected text after the type}}
func.func private @f(!kavra<iterator<#s, lvls = 0> extra>)

// -----

// Mnemonics are case-sensitive.
#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{unknown  type `Storage_specifier` in dialect `kavra`}}
func.func private @f(!kavra.Storage_specifier<#s>)

// -----

#s = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed)}>
// expected-error@+1 {{unknown  type `iterSpace` in dialect `kavra`}}
func.func private @f(!kavra.iterSpace<#s, lvls = 0>)
