// The installed kavra-opt reports what the dialect refuses.

// expected-error@+1 {{unexpected position bitwidth: 24}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWidth = 24 }>>)

// -----

// expected-error@+1 {{unexpected key: posWIDTH}}
func.func private @f(tensor<8xf32, #kavra.encoding<{ map = (i) -> (i : compressed), posWIDTH = 8 }>>)
