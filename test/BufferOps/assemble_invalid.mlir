// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @assemble_dynamic_shape(%p: tensor<9xindex>, %c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}the sparse-tensor must have static shape{{$}}}}
  %t = kavra.assemble (%p, %c), %v : (tensor<9xindex>, tensor<64xindex>), tensor<64xf64> to tensor<?x8xf64, #CSR>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The shape is tested before the buffers.
func.func @assemble_shape_first(%v: tensor<64xf32>) {
  // expected-error-re@+1 {{{{^}}the sparse-tensor must have static shape{{$}}}}
  %t = kavra.assemble (), %v : (), tensor<64xf32> to tensor<?x8xf64, #CSR>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @assemble_too_many(%p: tensor<9xindex>, %c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}inconsistent number of fields between input/output{{$}}}}
  %t = kavra.assemble (%p, %c, %c), %v : (tensor<9xindex>, tensor<64xindex>, tensor<64xindex>), tensor<64xf64> to tensor<8x8xf64, #CSR>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @assemble_too_few(%p: tensor<9xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}inconsistent number of fields between input/output{{$}}}}
  %t = kavra.assemble (%p), %v : (tensor<9xindex>), tensor<64xf64> to tensor<8x8xf64, #CSR>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @assemble_coo_rank_one(%p: tensor<3xindex>, %c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output trailing COO level-ranks don't match{{$}}}}
  %t = kavra.assemble (%p, %c), %v : (tensor<3xindex>, tensor<64xindex>), tensor<64xf64> to tensor<8x8xf64, #COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @assemble_coo_wrong_width(%p: tensor<3xindex>, %c: tensor<64x3xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output trailing COO level-ranks don't match{{$}}}}
  %t = kavra.assemble (%p, %c), %v : (tensor<3xindex>, tensor<64x3xindex>), tensor<64xf64> to tensor<8x8xf64, #COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @assemble_coo_dynamic_width(%p: tensor<3xindex>, %c: tensor<64x?xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output trailing COO level-ranks don't match{{$}}}}
  %t = kavra.assemble (%p, %c), %v : (tensor<3xindex>, tensor<64x?xindex>), tensor<64xf64> to tensor<8x8xf64, #COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// The shape of the trailing buffer is tested before the number of buffers.
func.func @assemble_coo_before_count(%c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output trailing COO level-ranks don't match{{$}}}}
  %t = kavra.assemble (%c, %c, %c), %v : (tensor<64xindex>, tensor<64xindex>, tensor<64xindex>), tensor<64xf64> to tensor<8x8xf64, #COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// Without level buffers only the count can fail.
func.func @assemble_coo_no_buffers(%v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}inconsistent number of fields between input/output{{$}}}}
  %t = kavra.assemble (), %v : (), tensor<64xf64> to tensor<8x8xf64, #COO>
  return
}

// -----

#DCOO = #kavra.encoding<{
  map = (i, j, k) -> (i : dense, j : compressed(nonunique), k : singleton)
}>

// The run starts at level 1 and is two levels wide.
func.func @assemble_trailing_run_width(%p: tensor<3xindex>, %c: tensor<64x3xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output trailing COO level-ranks don't match{{$}}}}
  %t = kavra.assemble (%p, %c), %v : (tensor<3xindex>, tensor<64x3xindex>), tensor<64xf64> to tensor<4x4x4xf64, #DCOO>
  return
}

// -----

#Leading = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton, k : compressed)
}>

// A run that does not end the levels keeps its shared buffer in its place
// among the others.
func.func @assemble_leading_run_flat(%p: tensor<3xindex>, %c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output trailing COO level-ranks don't match{{$}}}}
  %t = kavra.assemble (%p, %c, %p, %c), %v : (tensor<3xindex>, tensor<64xindex>, tensor<3xindex>, tensor<64xindex>), tensor<64xf64> to tensor<4x4x4xf64, #Leading>
  return
}

// -----

#Runs = #kavra.encoding<{
  map = (i, j, k, l) -> (i : compressed(nonunique), j : singleton,
                         k : compressed(nonunique), l : singleton)
}>

// Two runs, two shared buffers, each two levels wide.
func.func @assemble_two_runs(%p: tensor<3xindex>, %c2: tensor<64x2xindex>, %c4: tensor<64x4xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output trailing COO level-ranks don't match{{$}}}}
  %t = kavra.assemble (%p, %c2, %p, %c4), %v : (tensor<3xindex>, tensor<64x2xindex>, tensor<3xindex>, tensor<64x4xindex>), tensor<64xf64> to tensor<2x2x2x2xf64, #Runs>
  return
}

// -----

#Runs = #kavra.encoding<{
  map = (i, j, k, l) -> (i : compressed(nonunique), j : singleton(soa),
                         k : compressed(nonunique), l : singleton)
}>

// A first run stored as a struct of arrays does not hide the shared buffer
// of the trailing one.
func.func @assemble_soa_then_aos(%p: tensor<3xindex>, %c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output trailing COO level-ranks don't match{{$}}}}
  %t = kavra.assemble (%p, %c, %c, %p, %c), %v : (tensor<3xindex>, tensor<64xindex>, tensor<64xindex>, tensor<3xindex>, tensor<64xindex>), tensor<64xf64> to tensor<2x2x2x2xf64, #Runs>
  return
}

// -----

#SoA = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton(soa))
}>

// Struct-of-arrays singletons take one buffer each.
func.func @assemble_soa_count(%p: tensor<3xindex>, %c: tensor<64x2xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}inconsistent number of fields between input/output{{$}}}}
  %t = kavra.assemble (%p, %c), %v : (tensor<3xindex>, tensor<64x2xindex>), tensor<64xf64> to tensor<8x8xf64, #SoA>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @assemble_pos_i32_for_index(%p: tensor<9xi32>, %c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output element-types don't match{{$}}}}
  %t = kavra.assemble (%p, %c), %v : (tensor<9xi32>, tensor<64xindex>), tensor<64xf64> to tensor<8x8xf64, #CSR>
  return
}

// -----

#CSR32 = #kavra.encoding<{
  map = (i, j) -> (i : dense, j : compressed), posWidth = 32
}>

func.func @assemble_pos_index_for_i32(%p: tensor<9xindex>, %c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output element-types don't match{{$}}}}
  %t = kavra.assemble (%p, %c), %v : (tensor<9xindex>, tensor<64xindex>), tensor<64xf64> to tensor<8x8xf64, #CSR32>
  return
}

// -----

#CSR8 = #kavra.encoding<{
  map = (i, j) -> (i : dense, j : compressed), crdWidth = 8
}>

func.func @assemble_crd_width(%p: tensor<9xindex>, %c: tensor<64xi16>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output element-types don't match{{$}}}}
  %t = kavra.assemble (%p, %c), %v : (tensor<9xindex>, tensor<64xi16>), tensor<64xf64> to tensor<8x8xf64, #CSR8>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @assemble_values_type(%p: tensor<9xindex>, %c: tensor<64xindex>, %v: tensor<64xf32>) {
  // expected-error-re@+1 {{{{^}}input/output element-types don't match{{$}}}}
  %t = kavra.assemble (%p, %c), %v : (tensor<9xindex>, tensor<64xindex>), tensor<64xf32> to tensor<8x8xf64, #CSR>
  return
}

// -----

#NM = #kavra.encoding<{
  map = (i, j) -> (i : dense, j floordiv 4 : dense, j mod 4 : structured[2, 4]),
  crdWidth = 8
}>

// A structured level stores coordinates only.
func.func @assemble_structured(%c: tensor<64xi8>, %v: tensor<64xf64>, %p: tensor<9xindex>) {
  %ok = kavra.assemble (%c), %v : (tensor<64xi8>), tensor<64xf64> to tensor<8x8xf64, #NM>
  // expected-error-re@+1 {{{{^}}inconsistent number of fields between input/output{{$}}}}
  %t = kavra.assemble (%p, %c), %v : (tensor<9xindex>, tensor<64xi8>), tensor<64xf64> to tensor<8x8xf64, #NM>
  return
}

// -----

func.func @assemble_float_level(%p: tensor<9xf32>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.assemble' op operand #0 must be variadic of ranked tensor of signless integer or index values, but got 'tensor<9xf32>'{{$}}}}
  %t = kavra.assemble (%p), %v : (tensor<9xf32>), tensor<64xf64> to tensor<8x8xf64, #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>>
  return
}

// -----

func.func @assemble_dense_result(%v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.assemble' op result #0 must be sparse tensor of any non-token type values, but got 'tensor<8x8xf64>'{{$}}}}
  %t = kavra.assemble (), %v : (), tensor<64xf64> to tensor<8x8xf64>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @disassemble_values_mismatch(%t: tensor<8x8xf64, #CSR>, %p: tensor<9xindex>, %c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}output values and return value type mismatch{{$}}}}
  %rl:2, %rv, %ll:2, %vl = kavra.disassemble %t : tensor<8x8xf64, #CSR>
      out_lvls(%p, %c : tensor<9xindex>, tensor<64xindex>) out_vals(%v : tensor<64xf64>)
      -> (tensor<9xindex>, tensor<32xindex>), tensor<32xf64>, (index, index), index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @disassemble_levels_mismatch(%t: tensor<8x8xf64, #CSR>, %p: tensor<9xindex>, %c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}output levels and return levels type mismatch{{$}}}}
  %rl:2, %rv, %ll:2, %vl = kavra.disassemble %t : tensor<8x8xf64, #CSR>
      out_lvls(%p, %c : tensor<9xindex>, tensor<64xindex>) out_vals(%v : tensor<64xf64>)
      -> (tensor<9xindex>, tensor<32xindex>), tensor<64xf64>, (index, index), index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// Every output level has its return level.
func.func @disassemble_levels_count(%t: tensor<8x8xf64, #CSR>, %p: tensor<9xindex>, %c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}inconsistent number of output levels and return levels{{$}}}}
  %rl, %rv, %ll, %vl = kavra.disassemble %t : tensor<8x8xf64, #CSR>
      out_lvls(%p, %c : tensor<9xindex>, tensor<64xindex>) out_vals(%v : tensor<64xf64>)
      -> (tensor<9xindex>), tensor<64xf64>, (index), index
  return
}

// -----

#Dense = #kavra.encoding<{ map = (i, j) -> (i : dense, j : dense) }>

// The results split evenly between the level buffers and their lengths;
// here one result would belong to no group.
func.func @disassemble_odd_results(%t: tensor<8x8xf64, #Dense>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}inconsistent number of return levels and level lengths{{$}}}}
  %r:3 = "kavra.disassemble"(%t, %v) : (tensor<8x8xf64, #Dense>, tensor<64xf64>) -> (tensor<64xf64>, index, index)
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The return levels are matched against the encoding.
func.func @disassemble_count(%t: tensor<8x8xf64, #CSR>, %p: tensor<9xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}inconsistent number of fields between input/output{{$}}}}
  %rl, %rv, %ll, %vl = kavra.disassemble %t : tensor<8x8xf64, #CSR>
      out_lvls(%p : tensor<9xindex>) out_vals(%v : tensor<64xf64>)
      -> (tensor<9xindex>), tensor<64xf64>, (index), index
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton), posWidth = 32
}>

func.func @disassemble_coo_width(%t: tensor<?x?xf64, #COO>, %p: tensor<3xi32>, %c: tensor<64x1xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output trailing COO level-ranks don't match{{$}}}}
  %rl:2, %rv, %ll:2, %vl = kavra.disassemble %t : tensor<?x?xf64, #COO>
      out_lvls(%p, %c : tensor<3xi32>, tensor<64x1xindex>) out_vals(%v : tensor<64xf64>)
      -> (tensor<3xi32>, tensor<64x1xindex>), tensor<64xf64>, (index, index), index
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton), posWidth = 32
}>

func.func @disassemble_pos_type(%t: tensor<?x?xf64, #COO>, %p: tensor<3xi64>, %c: tensor<64x2xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}input/output element-types don't match{{$}}}}
  %rl:2, %rv, %ll:2, %vl = kavra.disassemble %t : tensor<?x?xf64, #COO>
      out_lvls(%p, %c : tensor<3xi64>, tensor<64x2xindex>) out_vals(%v : tensor<64xf64>)
      -> (tensor<3xi64>, tensor<64x2xindex>), tensor<64xf64>, (index, index), index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @disassemble_length_type(%t: tensor<8x8xf64, #CSR>, %p: tensor<9xindex>, %c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.disassemble' op result #4 must be variadic of scalar like, but got 'f32'{{$}}}}
  %rl:2, %rv, %ll:2, %vl = kavra.disassemble %t : tensor<8x8xf64, #CSR>
      out_lvls(%p, %c : tensor<9xindex>, tensor<64xindex>) out_vals(%v : tensor<64xf64>)
      -> (tensor<9xindex>, tensor<64xindex>), tensor<64xf64>, (index, f32), index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @disassemble_value_length_type(%t: tensor<8x8xf64, #CSR>, %p: tensor<9xindex>, %c: tensor<64xindex>, %v: tensor<64xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.disassemble' op result #5 must be scalar like, but got 'tensor<1xi32>'{{$}}}}
  %rl:2, %rv, %ll:2, %vl = kavra.disassemble %t : tensor<8x8xf64, #CSR>
      out_lvls(%p, %c : tensor<9xindex>, tensor<64xindex>) out_vals(%v : tensor<64xf64>)
      -> (tensor<9xindex>, tensor<64xindex>), tensor<64xf64>, (index, index), tensor<1xi32>
  return
}
