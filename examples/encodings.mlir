// Sparse tensor encodings, read and written back by kavra-opt.
#csr = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed), posWidth = 32}>
func.func private @spmv(tensor<8x8xf64, #csr>, tensor<8xf64>) -> tensor<8xf64>
