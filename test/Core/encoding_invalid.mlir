// RUN: kavra-opt %s -split-input-file -verify-diagnostics

// Keys and their values.

// expected-error@+1 {{unexpected key: posWIDTH}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWIDTH = 8 }>>)

// -----

// expected-error@+1 {{unexpected key: lvlToDim}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ lvlToDim = 8, map = (i) -> (i : compressed) }>>)

// -----

// expected-error@+1 {{expected an integral position bitwidth}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = 1.5 }>>)

// -----

// A boolean is a one-bit integer: `true` is -1.
// expected-error@+1 {{unexpected position bitwidth: -1}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = true }>>)

// -----

// expected-error@+1 {{expected an integral index bitwidth}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), crdWidth = "32" }>>)

// -----

// expected-error@+1 {{expected an integral index bitwidth}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), crdWidth = [32] }>>)

// -----

// expected-error@+1 {{expected a numeric value for explicitVal}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), explicitVal = "x" }>>)

// -----

// expected-error@+1 {{expected a numeric value for implicitVal}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), implicitVal = unit }>>)

// -----

// expected-error@+1 {{expected a numeric value for implicitVal}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), implicitVal = dense<0.0> : tensor<f32> }>>)

// -----

// A missing value is the framework's to report.
// expected-error@+1 {{expected attribute value}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = }>>)

// -----

// expected-error@+1 {{expected '='}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map (i) -> (i : compressed) }>>)

// -----

// Widths.

// expected-error@+1 {{unexpected position bitwidth: 24}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = 24 }>>)

// -----

// expected-error@+1 {{unexpected coordinate bitwidth: 1}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), crdWidth = 1 }>>)

// -----

// A width beyond 32 bits is refused as written, not cut to its low bits.
// expected-error@+1 {{unexpected position bitwidth: 4294967304}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = 4294967304 }>>)

// -----

// expected-error@+1 {{unexpected coordinate bitwidth: 4294967296}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), crdWidth = 4294967296 : ui64 }>>)

// -----

// expected-error@+1 {{unexpected coordinate bitwidth: 340282366920938463463374607431768211455}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), crdWidth = 340282366920938463463374607431768211455 : ui128 }>>)

// -----

// expected-error@+1 {{unexpected position bitwidth: -8}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = -8 }>>)

// -----

// The position width is checked first, whichever way it is wrong.
// expected-error@+1 {{unexpected position bitwidth: 3}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), crdWidth = 99999999999, posWidth = 3 }>>)

// -----

// expected-error@+1 {{unexpected position bitwidth: 99999999999}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), crdWidth = 99999999999, posWidth = 99999999999 }>>)

// -----

// expected-error@+1 {{unexpected position bitwidth: 12}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = 12, crdWidth = 7 }>>)

// -----

// A later width replaces an out-of-range one.
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = 99999999999, posWidth = 8 }>>)
// expected-error@+1 {{integer constant out of range for attribute}}
func.func private @g(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = 99999999999999999999 }>>)

// -----

// Bad brackets and missing bodies.

// expected-error@+1 {{expected '<'}}
func.func private @f() attributes {a = #kavra.encoding}

// -----

// expected-error@+1 {{expected '{'}}
func.func private @f() attributes {a = #kavra.encoding<>}

// -----

// expected-error@+1 {{expected '{'}}
func.func private @f() attributes {a = #kavra.encoding<map = (i) -> (i : dense)>}

// -----

// expected-error@+1 {{expected '}'}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i) -> (i : dense) map = (i) -> (i : dense) }>}

// -----

// expected-error@+1 {{unbalanced '<' character in pretty dialect name}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i) -> (i : dense) }}

// -----

// expected-error@+1 {{unbalanced '{' character in pretty dialect name}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i) -> (i : dense) >}

// -----

// Structural rules, as read from text.

// expected-error@+1 {{expected a non-empty array for lvlTypes}}
func.func private @f() attributes {a = #kavra.encoding<{ }>}

// -----

// expected-error@+1 {{expected a non-empty array for lvlTypes}}
func.func private @f() attributes {a = #kavra.encoding<{ posWidth = 32 }>}

// -----

// expected-error@+1 {{expected a non-empty array for lvlTypes}}
func.func private @f() attributes {a = #kavra.encoding<{ map = () -> () }>}

// -----

// A second map appends its levels and replaces the maps.
// expected-error@+1 {{level-rank mismatch between dimToLvl and lvlTypes: 2 != 4}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j) -> (i : dense, j : dense), map = (i, j) -> (j : dense, i : compressed) }>}

// -----

// expected-error@+1 {{failed to infer lvlToDim from dimToLvl}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j) -> (i + j : dense, j : dense) }>}

// -----

// A split dimension without its mod cannot be recovered from the levels.
// expected-error@+1 {{failed to infer lvlToDim from dimToLvl}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : dense, j mod 3 : dense) }>}

// -----

// Nor can a dimension that no level uses, whether the inverse is inferred or
// given by the dimension specifiers.
// expected-error@+1 {{failed to infer lvlToDim from dimToLvl}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j) -> (i floordiv 2 : dense, i mod 2 : compressed) }>}

// -----

// expected-error@+1 {{failed to infer lvlToDim from dimToLvl}}
func.func private @f() attributes {a = #kavra.encoding<{ map = {l0, l1} (i = l0 * 2 + l1, j) -> (l0 = i floordiv 2 : dense, l1 = i mod 2 : compressed) }>}

// -----

// As many dimensions as levels, one of them unused: the block-size rule of an
// n-out-of-m level does not apply, but the map is still refused.
// expected-error@+1 {{failed to infer lvlToDim from dimToLvl}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j, k) -> (i : dense, j floordiv 4 : dense, j mod 4 : structured[2, 8]) }>}

// -----

// expected-error@+1 {{expected lvlToDim to be an inverse of dimToLvl}}
func.func private @f() attributes {a = #kavra.encoding<{ map = {l0, l1} (i = l1, j = l0) -> (l0 = i : dense, l1 = j : dense) }>}

// -----

// expected-error@+1 {{expected lvlToDim to be an inverse of dimToLvl}}
func.func private @f() attributes {a = #kavra.encoding<{ map = {l0, l1, l2} (i = l0 * 3 + l2, j = l1) -> (l0 = i floordiv 2 : dense, l1 = j : dense, l2 = i mod 2 : dense) }>}

// -----

// expected-error@+1 {{unexpected dimToLvl mapping from 3 to 2}}
func.func private @f() attributes {a = #kavra.encoding<{ map = [s] (i, j, k) -> (i + s : dense, j : dense) }>}

// -----

// A second map keeps the slices of the first one.
// expected-error@+1 {{dimension-rank mismatch between dimSlices and dimToLvl: 2 != 1}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i : #kavra<slice(0, 4, 1)>) -> (), map = (i) -> (i : dense) }>}

// -----

// expected-error@+1 {{dimSlices expected dimension-rank to match level-rank: 2 != 3}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i : #kavra<slice(0, 4, 1)>, j) -> (i floordiv 2 : dense, j : dense, i mod 2 : dense) }>}

// -----

// expected-error@+1 {{expected compressed or loose_compressed level before singleton level}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j) -> (i : dense, j : singleton) }>}

// -----

// expected-error@+1 {{expected compressed or loose_compressed level before singleton level}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i) -> (i : singleton) }>}

// -----

// expected-error@+1 {{expected all singleton lvlTypes stored in the same memory layout (SoA vs AoS).}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j, k) -> (i : compressed, j : singleton(soa), k : singleton) }>}

// -----

// expected-error@+1 {{Batch lvlType can only be leading levels.}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j, k) -> (i : batch, j : dense, k : batch) }>}

// -----

// expected-error@+1 {{SoA is only applicable to singleton lvlTypes.}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i) -> (i : compressed(soa)) }>}

// -----

// expected-error@+1 {{dense level cannot follow a non-unique level}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : dense) }>}

// -----

// expected-error@+1 {{expected n_out_of_m to be the last level type}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j) -> (i : structured[2, 4], j : dense) }>}

// -----

// expected-error@+1 {{expected all dense lvlTypes before a n_out_of_m level}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j) -> (i : compressed, j : structured[2, 4]) }>}

// -----

// expected-error@+1 {{expected coeffiencts of Affine expressions to be equal to m of n_out_of_m level}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j) -> (i : dense, j floordiv 4 : dense, j mod 4 : structured[2, 8]) }>}

// -----

// A block of 2^32 + 4 is no block of 4.
// expected-error@+1 {{expected coeffiencts of Affine expressions to be equal to m of n_out_of_m level}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j) -> (i : dense, j floordiv 4294967300 : dense, j mod 4294967300 : structured[2, 4]) }>}

// -----

// expected-error@+1 {{expected only one blocked level with the same coefficients}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j) -> (i floordiv 2 : dense, j floordiv 4 : dense, i mod 2 : dense, j mod 4 : structured[2, 4]) }>}

// -----

// expected-error@+1 {{expected 1xm block structure for n_out_of_m level}}
func.func private @f() attributes {a = #kavra.encoding<{ map = (i, j, k) -> (i : dense, j + k : structured[2, 4]) }>}

// -----

// The tensor check.

// expected-error@+1 {{expected non-scalar sparse tensor}}
func.func private @f(tensor<f32, #kavra.encoding<{ map = (i) -> (i : compressed) }>>)

// -----

// expected-error@+1 {{dimension-rank mismatch between encoding and tensor shape: 2 != 3}}
func.func private @f(tensor<2x3x4xf32, #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>>)

// -----

// expected-error@+1 {{dimension-rank mismatch between encoding and tensor shape: 2 != 4}}
func.func private @f(tensor<5x3x2x3xf32, #kavra.encoding<{ map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed, i mod 2 : dense, j mod 3 : dense) }>>)

// -----

// expected-error@+1 {{explicit value type mismatch between encoding and tensor element type: 'i32' != 'f32'}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), explicitVal = 1 : i32 }>>)

// -----

// expected-error@+1 {{implicit value type mismatch between encoding and tensor element type: 'i32' != 'f32'}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), implicitVal = 0 : i32 }>>)

// -----

// expected-error@+1 {{implicit value type mismatch between encoding and tensor element type: 'f64' != 'f32'}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), implicitVal = 0.0 }>>)

// -----

// expected-error@+1 {{implicit value must be zero}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), implicitVal = 1.0 : f32 }>>)

// -----

// expected-error@+1 {{implicit value must be zero}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), implicitVal = 0x7FC00000 : f32 }>>)

// -----

// expected-error@+1 {{implicit value must be zero}}
func.func private @f(tensor<8xi64, #kavra.encoding<{ map = (i) -> (i : compressed), implicitVal = -1 : i64 }>>)

// -----

// expected-error@+1 {{implicit value must be zero}}
func.func private @f(tensor<8xcomplex<f32>, #kavra.encoding<{ map = (i) -> (i : compressed), implicitVal = #complex.number<:f32 0.0, 1.0> }>>)

// -----

// expected-error@+1 {{implicit value must be zero}}
func.func private @f(tensor<8xcomplex<f32>, #kavra.encoding<{ map = (i) -> (i : compressed), implicitVal = #complex.number<:f32 1.0, 0.0> }>>)

// -----

// The explicit value may be any value of the element type.
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), explicitVal = 0x7FC00000 : f32, implicitVal = -0.0 : f32 }>>)
