// Sparse tensor encodings, read and written back by kavra-opt.
//
// Each encoding maps the tensor's dimensions to storage levels and gives
// every level a storage format. Printing writes the maps with plain d0, d1,
// ... names and offers each encoding under the alias #sparse, #sparse1, ...

// Compressed sparse rows, with 32-bit positions.
#csr = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed), posWidth = 32}>

// Compressed sparse columns: the levels store the dimensions swapped.
#csc = #kavra.encoding<{map = (i, j) -> (j : dense, i : compressed), posWidth = 32, crdWidth = 32}>

// Coordinate list: one compressed level with repeated coordinates, then a
// singleton level that shares its coordinate buffer.
#coo = #kavra.encoding<{map = (i, j) -> (i : compressed(nonunique), j : singleton)}>

// Block sparse rows with 2x3 blocks; the inverse map is inferred.
#bsr = #kavra.encoding<{map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed, i mod 2 : dense, j mod 3 : dense)}>

// The same storage with named levels and the inverse written out.
#bsr_named = #kavra.encoding<{map = {l0, l1, l2, l3} (i = l0 * 2 + l2, j = l1 * 3 + l3) -> (l0 = i floordiv 2 : dense, l1 = j floordiv 3 : compressed, l2 = i mod 2 : dense, l3 = j mod 3 : dense)}>

// 2:4 structured sparsity over rows of blocks of four.
#nv24 = #kavra.encoding<{map = (i, j) -> (i : dense, j floordiv 4 : dense, j mod 4 : structured[2, 4]), crdWidth = 8}>

// A batch of sparse vectors.
#batched = #kavra.encoding<{map = (b, i) -> (b : batch, i : compressed)}>

// A slice: rows 1 to 4 of some larger matrix, all of its columns.
#sliced = #kavra.encoding<{map = (i : #kavra<slice(1, 4, 1)>, j) -> (i : dense, j : compressed)}>

// Every stored value is 1.0; unstored ones are 0.0.
#pattern = #kavra.encoding<{map = (i, j) -> (i : dense, j : compressed), explicitVal = 1.0 : f32, implicitVal = 0.0 : f32}>

func.func private @spmv(tensor<8x8xf64, #csr>, tensor<8xf64>) -> tensor<8xf64>
func.func private @spmm(tensor<8x8xf64, #csc>, tensor<8x8xf64, #coo>) -> tensor<8x8xf64>
func.func private @blocked(tensor<10x9xf32, #bsr>, tensor<10x9xf32, #bsr_named>) -> tensor<16x16xf16, #nv24>
func.func private @batches(tensor<4x100xf32, #batched>, tensor<4x8xf64, #sliced>, tensor<8x8xf32, #pattern>)
