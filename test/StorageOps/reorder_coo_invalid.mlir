// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#C = #kavra.encoding<{ map = (i) -> (i : compressed) }>
#N = #kavra.encoding<{ map = (i) -> (i : compressed(nonunique)) }>

// One compressed level is a COO tensor only when it is unique.
func.func @nonunique_single_level(%t: tensor<8xf32, #C>) {
  // expected-error-re@+1 {{{{^}}Expected COO sparse tensors only{{$}}}}
  %0 = kavra.reorder_coo quick_sort %t : tensor<8xf32, #C> to tensor<8xf32, #N>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#O = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>

// A non-COO input whose element type differs as well: only the COO message.
func.func @not_coo(%t: tensor<8x8xf64, #CSR>) {
  // expected-error-re@+1 {{{{^}}Expected COO sparse tensors only{{$}}}}
  %0 = kavra.reorder_coo quick_sort %t : tensor<8x8xf64, #CSR> to tensor<8x8xf32, #O>
  return
}

// -----

#O = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>
#L = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton(nonunique))
}>

func.func @nonunique_last_level(%t: tensor<8x8xf32, #O>) {
  // expected-error-re@+1 {{{{^}}Expected COO sparse tensors only{{$}}}}
  %0 = kavra.reorder_coo quick_sort %t : tensor<8x8xf32, #O> to tensor<8x8xf32, #L>
  return
}

// -----

#O = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>
#SoA = #kavra.encoding<{
  map = (i, j) -> (i : loose_compressed(nonunique), j : singleton(soa))
}>

// Struct-of-arrays and loose compressed COO tensors pass.
func.func @coo_variants(%t: tensor<8x8xf32, #O>) -> tensor<8x8xf32, #SoA> {
  %0 = kavra.reorder_coo quick_sort %t : tensor<8x8xf32, #O> to tensor<8x8xf32, #SoA>
  return %0 : tensor<8x8xf32, #SoA>
}

// -----

#O2 = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>
#O3 = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton(nonunique), k : singleton)
}>

func.func @level_ranks(%t: tensor<8x8xf32, #O2>) {
  // expected-error-re@+1 {{{{^}}Unmatched dim2lvl map between input and result COO{{$}}}}
  %0 = kavra.reorder_coo quick_sort %t : tensor<8x8xf32, #O2> to tensor<8x8x8xf32, #O3>
  return
}

// -----

#O = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>
#T = #kavra.encoding<{ map = (i, j) -> (j : compressed(nonunique), i : singleton) }>

func.func @maps(%t: tensor<8x8xf32, #O>) {
  // expected-error-re@+1 {{{{^}}Unmatched dim2lvl map between input and result COO{{$}}}}
  %0 = kavra.reorder_coo quick_sort %t : tensor<8x8xf32, #O> to tensor<8x8xf32, #T>
  return
}

// -----

#O = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>
#P = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton), posWidth = 32
}>

func.func @pos_width(%t: tensor<8x8xf32, #O>) {
  // expected-error-re@+1 {{{{^}}Unmatched storage format between input and result COO{{$}}}}
  %0 = kavra.reorder_coo quick_sort %t : tensor<8x8xf32, #O> to tensor<8x8xf32, #P>
  return
}

// -----

#O = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>

func.func @element_type(%t: tensor<8x8xf32, #O>) {
  // expected-error-re@+1 {{{{^}}Unmatched storage format between input and result COO{{$}}}}
  %0 = kavra.reorder_coo quick_sort %t : tensor<8x8xf32, #O> to tensor<8x8xf64, #O>
  return
}

// -----

#O = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>

func.func @missing_algorithm(%t: tensor<8x8xf32, #O>) {
  // expected-error-re@+1 {{{{^}}'kavra.reorder_coo' op requires attribute 'algorithm'{{$}}}}
  %0 = "kavra.reorder_coo"(%t) : (tensor<8x8xf32, #O>) -> tensor<8x8xf32, #O>
  return
}

// -----

#O = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>

func.func @algorithm_of_wrong_class(%t: tensor<8x8xf32, #O>) {
  // expected-error@+1 {{invalid kind of attribute specified}}
  %0 = kavra.reorder_coo #kavra<kind lvl_sz> %t : tensor<8x8xf32, #O> to tensor<8x8xf32, #O>
  return
}

// -----

#O = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>

func.func @algorithm_in_dictionary(%t: tensor<8x8xf32, #O>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.reorder_coo' 'kavra.reorder_coo' op attribute 'algorithm' failed to satisfy constraint: sparse tensor sort algorithm{{$}}}}
  %0 = kavra.reorder_coo quick_sort %t {algorithm = 1 : i32} : tensor<8x8xf32, #O> to tensor<8x8xf32, #O>
  return
}
