// RUN: kavra-opt %s -split-input-file -verify-diagnostics

func.func @map_without_dimensions(%n: index, %xy: memref<?xindex>) {
  // expected-error-re@+1 {{{{^}}Expected rank(perm_map) > 1, got 0{{$}}}}
  kavra.sort quick_sort %n, %xy {perm_map = affine_map<() -> ()>}
    : memref<?xindex>
  return
}

// -----

func.func @repeated_dimension(%n: index, %xy: memref<?xindex>) {
  // expected-error-re@+1 {{{{^}}Expected a permutation map, got (d0, d1) -> (d0, d0){{$}}}}
  kavra.sort quick_sort %n, %xy {perm_map = affine_map<(d0, d1) -> (d0, d0)>}
    : memref<?xindex>
  return
}

// -----

func.func @fewer_results(%n: index, %xy: memref<?xindex>) {
  // expected-error-re@+1 {{{{^}}Expected a permutation map, got (d0, d1) -> (d0){{$}}}}
  kavra.sort quick_sort %n, %xy {perm_map = affine_map<(d0, d1) -> (d0)>}
    : memref<?xindex>
  return
}

// -----

// The map is checked before any size, even with a constant n.
func.func @map_before_sizes(%xy: memref<1xindex>) {
  %c10 = arith.constant 10 : index
  // expected-error-re@+1 {{{{^}}Expected a permutation map, got (d0, d1) -> (d1, d1){{$}}}}
  kavra.sort quick_sort %c10, %xy {perm_map = affine_map<(d0, d1) -> (d1, d1)>}
    : memref<1xindex>
  return
}

// -----

func.func @xy_too_small(%xy: memref<16xindex>) {
  %c10 = arith.constant 10 : index
  // expected-error-re@+1 {{{{^}}Expected dimension(xy) >= n * (rank(perm_map) + ny) got 16 < 20{{$}}}}
  kavra.sort quick_sort %c10, %xy {perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<16xindex>
  return
}

// -----

func.func @xy_too_small_for_ny(%xy: memref<20xindex>) {
  %c10 = arith.constant 10 : index
  // expected-error-re@+1 {{{{^}}Expected dimension(xy) >= n * (rank(perm_map) + ny) got 20 < 30{{$}}}}
  kavra.sort quick_sort %c10, %xy
    {ny = 1 : index, perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<20xindex>
  return
}

// -----

// xy is checked before the buffers that move with it.
func.func @xy_before_ys(%xy: memref<16xindex>, %y: memref<5xf32>) {
  %c10 = arith.constant 10 : index
  // expected-error-re@+1 {{{{^}}Expected dimension(xy) >= n * (rank(perm_map) + ny) got 16 < 20{{$}}}}
  kavra.sort quick_sort %c10, %xy jointly %y
    {perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<16xindex> jointly memref<5xf32>
  return
}

// -----

// The first buffer passes; the second one is reported.
func.func @second_y_too_small(%xy: memref<?xindex>, %y0: memref<10xf32>,
                              %y1: memref<5xf32>) {
  %c10 = arith.constant 10 : index
  // expected-error-re@+1 {{{{^}}Expected dimension(y) >= n got 5 < 10{{$}}}}
  kavra.sort quick_sort %c10, %xy jointly %y0, %y1
    {perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<?xindex> jointly memref<10xf32>, memref<5xf32>
  return
}

// -----

// The minimum is exact rather than wrapped to 64 bits: beyond the 64-bit
// range it exceeds every static size, the largest one too. 2^62 * (2 + 2)
// would wrap to 0.
func.func @minimum_beyond_range(%xy: memref<16xindex>) {
  %big = arith.constant 4611686018427387904 : index
  // expected-error-re@+1 {{{{^}}Expected dimension(xy) >= n * (rank(perm_map) + ny) got 16 < 18446744073709551616{{$}}}}
  kavra.sort quick_sort %big, %xy
    {ny = 2 : index, perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<16xindex>
  return
}

func.func @minimum_beyond_largest_size(
    %xy: memref<9223372036854775807xindex>) {
  %big = arith.constant 4611686018427387904 : index
  // expected-error-re@+1 {{{{^}}Expected dimension(xy) >= n * (rank(perm_map) + ny) got 9223372036854775807 < 18446744073709551616{{$}}}}
  kavra.sort quick_sort %big, %xy
    {ny = 2 : index, perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<9223372036854775807xindex>
  return
}

// The sum is exact as well: 2 * (2 + (2^63 - 1)) would wrap to 2.
func.func @entry_size_beyond_range(%xy: memref<16xindex>) {
  %c2 = arith.constant 2 : index
  // expected-error-re@+1 {{{{^}}Expected dimension(xy) >= n * (rank(perm_map) + ny) got 16 < 18446744073709551618{{$}}}}
  kavra.sort quick_sort %c2, %xy
    {ny = 9223372036854775807 : index, perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<16xindex>
  return
}

// -----

// Read from text, the dictionary is checked where it begins; the parser
// adds its own "custom op" prefix.
func.func @ny_of_wrong_type(%n: index, %xy: memref<?xindex>) {
  // expected-error-re@+2 {{{{^}}custom op 'kavra.sort' 'kavra.sort' op attribute 'ny' failed to satisfy constraint: index attribute{{$}}}}
  kavra.sort quick_sort %n, %xy
    {ny = 1 : i64, perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<?xindex>
  return
}

// -----

// The generated check reports an ny of the wrong type before the verifier
// looks at the map.
func.func @ny_before_map(%n: index, %xy: memref<?xindex>) {
  // expected-error-re@+1 {{{{^}}'kavra.sort' op attribute 'ny' failed to satisfy constraint: index attribute{{$}}}}
  "kavra.sort"(%n, %xy) <{algorithm = #kavra<KavraSortAlgorithm quick_sort>,
                          ny = 1 : i64, perm_map = affine_map<() -> ()>}>
    : (index, memref<?xindex>) -> ()
  return
}

// -----

func.func @missing_properties(%n: index, %xy: memref<?xindex>) {
  // expected-error-re@+1 {{{{^}}'kavra.sort' op requires attribute 'algorithm'{{$}}}}
  "kavra.sort"(%n, %xy) : (index, memref<?xindex>) -> ()
  return
}

// -----

func.func @missing_map(%n: index, %xy: memref<?xindex>) {
  // expected-error-re@+1 {{{{^}}'kavra.sort' op requires attribute 'perm_map'{{$}}}}
  "kavra.sort"(%n, %xy) <{algorithm = #kavra<KavraSortAlgorithm quick_sort>}>
    : (index, memref<?xindex>) -> ()
  return
}

// -----

func.func @float_keys(%n: index, %xy: memref<?xf32>) {
  // expected-error-re@+1 {{{{^}}'kavra.sort' op operand #1 must be 1D memref of integer or index values, but got 'memref<?xf32>'{{$}}}}
  kavra.sort quick_sort %n, %xy {perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<?xf32>
  return
}

// -----

// The index counts across the operand groups: the second buffer of ys is
// operand #3.
func.func @second_y_of_rank_two(%n: index, %xy: memref<?xindex>,
                                %y0: memref<?xf32>, %y1: memref<2x2xf32>) {
  // expected-error-re@+1 {{{{^}}'kavra.sort' op operand #3 must be variadic of 1D memref of any non-token type values, but got 'memref<2x2xf32>'{{$}}}}
  kavra.sort quick_sort %n, %xy jointly %y0, %y1
    {perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<?xindex> jointly memref<?xf32>, memref<2x2xf32>
  return
}

// -----

func.func @too_few_operands(%n: index) {
  // expected-error-re@+1 {{{{^}}'kavra.sort' op expected 2 or more operands, but found 1{{$}}}}
  "kavra.sort"(%n) <{algorithm = #kavra<KavraSortAlgorithm quick_sort>,
                     perm_map = affine_map<(d0) -> (d0)>}> : (index) -> ()
  return
}

// -----

func.func @type_count_mismatch(%n: index, %xy: memref<?xindex>,
                               %y: memref<?xf32>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.sort' number of operands and types do not match: got 1 operands and 2 types{{$}}}}
  kavra.sort quick_sort %n, %xy jointly %y
    {perm_map = affine_map<(d0, d1) -> (d0, d1)>}
    : memref<?xindex> jointly memref<?xf32>, memref<?xf32>
  return
}
