// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @positions_level_out_of_bounds(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}requested level is out of bounds{{$}}}}
  %p = kavra.positions %t {level = 2 : index} : tensor<8x8xf64, #CSR> to memref<?xindex>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// A negative level reads as the largest unsigned level.
func.func @coordinates_negative_level(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}requested level is out of bounds{{$}}}}
  %c = kavra.coordinates %t {level = -1 : index} : tensor<8x8xf64, #CSR> to memref<?xindex>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The bound is tested before the element type.
func.func @level_before_type(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}requested level is out of bounds{{$}}}}
  %c = kavra.coordinates %t {level = 5 : index} : tensor<8x8xf64, #CSR> to memref<?xf32>
  return
}

// -----

#CSR32 = #kavra.encoding<{
  map = (i, j) -> (i : dense, j : compressed), posWidth = 32
}>

func.func @positions_wrong_width(%t: tensor<8x8xf64, #CSR32>) {
  // expected-error-re@+1 {{{{^}}unexpected type for positions{{$}}}}
  %p = kavra.positions %t {level = 1 : index} : tensor<8x8xf64, #CSR32> to memref<?xi64>
  return
}

// -----

#CSR32 = #kavra.encoding<{
  map = (i, j) -> (i : dense, j : compressed), posWidth = 32
}>

func.func @positions_index_for_width(%t: tensor<8x8xf64, #CSR32>) {
  // expected-error-re@+1 {{{{^}}unexpected type for positions{{$}}}}
  %p = kavra.positions %t {level = 1 : index} : tensor<8x8xf64, #CSR32> to memref<?xindex>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @positions_width_for_index(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}unexpected type for positions{{$}}}}
  %p = kavra.positions %t {level = 1 : index} : tensor<8x8xf64, #CSR> to memref<?xi64>
  return
}

// -----

#CSR32 = #kavra.encoding<{
  map = (i, j) -> (i : dense, j : compressed), posWidth = 32
}>

// A signed integer of the right width passes the element check; the
// inferred signless type still differs.
func.func @positions_signed(%t: tensor<8x8xf64, #CSR32>) {
  // expected-error-re@+2 {{{{^}}'kavra.positions' op inferred type(s) 'memref<?xi32>' are incompatible with return type(s) of operation 'memref<?xsi32>'{{$}}}}
  // expected-error-re@+1 {{{{^}}'kavra.positions' op failed to infer returned types{{$}}}}
  %p = kavra.positions %t {level = 1 : index} : tensor<8x8xf64, #CSR32> to memref<?xsi32>
  return
}

// -----

#CSR32 = #kavra.encoding<{
  map = (i, j) -> (i : dense, j : compressed), posWidth = 32
}>

// The shape is enforced by the comparison with the inferred type alone.
func.func @positions_static_extent(%t: tensor<8x8xf64, #CSR32>) {
  // expected-error-re@+2 {{{{^}}'kavra.positions' op inferred type(s) 'memref<?xi32>' are incompatible with return type(s) of operation 'memref<8xi32>'{{$}}}}
  // expected-error@+1 {{failed to infer returned types}}
  %p = kavra.positions %t {level = 1 : index} : tensor<8x8xf64, #CSR32> to memref<8xi32>
  return
}

// -----

#CSR = #kavra.encoding<{
  map = (i, j) -> (i : dense, j : compressed), crdWidth = 16
}>

func.func @coordinates_wrong_width(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}unexpected type for coordinates{{$}}}}
  %c = kavra.coordinates %t {level = 1 : index} : tensor<8x8xf64, #CSR> to memref<?xi32>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// The coordinates of a level of an array-of-structures run are strided.
func.func @coordinates_coo_not_strided(%t: tensor<8x8xf64, #COO>) {
  // expected-error-re@+2 {{{{^}}'kavra.coordinates' op inferred type(s) 'memref<?xindex, strided<[?], offset: ?>>' are incompatible with return type(s) of operation 'memref<?xindex>'{{$}}}}
  // expected-error@+1 {{failed to infer returned types}}
  %c = kavra.coordinates %t {level = 1 : index} : tensor<8x8xf64, #COO> to memref<?xindex>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @coordinates_csr_strided(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+2 {{{{^}}'kavra.coordinates' op inferred type(s) 'memref<?xindex>' are incompatible with return type(s) of operation 'memref<?xindex, strided<[?], offset: ?>>'{{$}}}}
  // expected-error@+1 {{failed to infer returned types}}
  %c = kavra.coordinates %t {level = 1 : index} : tensor<8x8xf64, #CSR> to memref<?xindex, strided<[?], offset: ?>>
  return
}

// -----

#Batch = #kavra.encoding<{
  map = (b, i, j) -> (b : batch, i : dense, j : compressed)
}>

// The batch extent comes from the tensor's shape.
func.func @values_batch_extent(%t: tensor<4x8x8xf64, #Batch>) {
  // expected-error-re@+2 {{{{^}}'kavra.values' op inferred type(s) 'memref<4x?xf64>' are incompatible with return type(s) of operation 'memref<?x?xf64>'{{$}}}}
  // expected-error@+1 {{failed to infer returned types}}
  %v = kavra.values %t : tensor<4x8x8xf64, #Batch> to memref<?x?xf64>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @values_element_mismatch(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}unexpected mismatch in element types{{$}}}}
  %v = kavra.values %t : tensor<8x8xf64, #CSR> to memref<?xf32>
  return
}

// -----

#SoA = #kavra.encoding<{
  map = (i, j, k) -> (i : dense, j : compressed(nonunique), k : singleton(soa))
}>

func.func @coordinates_buffer_soa(%t: tensor<2x3x4xf32, #SoA>) {
  // expected-error-re@+1 {{{{^}}expected sparse tensor with a COO region{{$}}}}
  %b = kavra.coordinates_buffer %t : tensor<2x3x4xf32, #SoA> to memref<?xindex>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @coordinates_buffer_csr(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}expected sparse tensor with a COO region{{$}}}}
  %b = kavra.coordinates_buffer %t : tensor<8x8xf64, #CSR> to memref<?xindex>
  return
}

// -----

#Vec = #kavra.encoding<{ map = (i) -> (i : compressed) }>

// One compressed level is no COO run.
func.func @coordinates_buffer_one_level(%t: tensor<8xf64, #Vec>) {
  // expected-error-re@+1 {{{{^}}expected sparse tensor with a COO region{{$}}}}
  %b = kavra.coordinates_buffer %t : tensor<8xf64, #Vec> to memref<?xindex>
  return
}

// -----

#Runs = #kavra.encoding<{
  map = (i, j, k, l) -> (i : compressed(nonunique), j : singleton(soa),
                         k : compressed(nonunique), l : singleton)
}>

// The COO region is where the first run starts, and this run is stored as
// a struct of arrays.
func.func @coordinates_buffer_first_run_soa(%t: tensor<2x3x4x5xf32, #Runs>) {
  // expected-error-re@+1 {{{{^}}expected sparse tensor with a COO region{{$}}}}
  %b = kavra.coordinates_buffer %t : tensor<2x3x4x5xf32, #Runs> to memref<?xindex>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @positions_missing_level(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.positions' op requires attribute 'level'{{$}}}}
  %p = kavra.positions %t : tensor<8x8xf64, #CSR> to memref<?xindex>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// A level of another integer type is refused while the dictionary is read;
// the framework's parser puts its own "custom op '<name>'" in front.
func.func @coordinates_i64_level(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.coordinates' 'kavra.coordinates' op attribute 'level' failed to satisfy constraint: level attribute{{$}}}}
  %c = kavra.coordinates %t {level = 0 : i64} : tensor<8x8xf64, #CSR> to memref<?xindex>
  return
}

// -----

func.func @values_of_dense_tensor(%t: tensor<8x8xf64>) {
  // expected-error-re@+1 {{{{^}}'kavra.values' op operand #0 must be sparse tensor of any non-token type values, but got 'tensor<8x8xf64>'{{$}}}}
  %v = kavra.values %t : tensor<8x8xf64> to memref<?xf64>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @values_rank_zero(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}'kavra.values' op result #0 must be non-0-ranked.memref of any non-token type values, but got 'memref<f64>'{{$}}}}
  %v = kavra.values %t : tensor<8x8xf64, #CSR> to memref<f64>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The result is read as a memref type.
func.func @values_not_memref(%t: tensor<8x8xf64, #CSR>) {
  // expected-error@+1 {{invalid kind of type specified}}
  %v = kavra.values %t : tensor<8x8xf64, #CSR> to tensor<?xf64>
  return
}
