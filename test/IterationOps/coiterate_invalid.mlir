// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#COO3 = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton(nonunique),
                      k : singleton)
}>

// Coordinates are counted on the first space, even if another has more
// levels.
func.func @out_of_bound(%s0: !kavra.iter_space<#CSR, lvls = 0 to 2>,
                        %s1: !kavra.iter_space<#COO3, lvls = 0 to 3>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op required out-of-bound coordinates{{$}}}}
  kavra.coiterate (%s0, %s1) at(_, _, %c)
      : (!kavra.iter_space<#CSR, lvls = 0 to 2>, !kavra.iter_space<#COO3, lvls = 0 to 3>)
  case %a, %b {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @carried_count(%s: !kavra.iter_space<#CSR, lvls = 0>, %x: index) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op mismatch in number of loop-carried values and defined values{{$}}}}
  "kavra.coiterate"(%s, %x) <{cases = [1], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 1>}> ({
  ^bb0(%a: index, %it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"(%a) : (index) -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>, index) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The second region yields nothing.
func.func @region_count(%s: !kavra.iter_space<#CSR, lvls = 0>,
                        %t: !kavra.iter_space<#CSR, lvls = 0>, %x: index) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op number mismatch between iter args and results on 1th region{{$}}}}
  %r = "kavra.coiterate"(%s, %t, %x) <{cases = [3, 1], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 2, 1>}> ({
  ^bb0(%a: index, %i: !kavra.iterator<#CSR, lvls = 0>, %j: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"(%a) : (index) -> ()
  }, {
  ^bb0(%a: index, %i: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>, !kavra.iter_space<#CSR, lvls = 0>, index) -> index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @init_type(%s: !kavra.iter_space<#CSR, lvls = 0>, %x: index) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op types mismatch between 0th iter operand and defined value on 0th region{{$}}}}
  %r = "kavra.coiterate"(%s, %x) <{cases = [1], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 1>}> ({
  ^bb0(%a: f32, %it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"(%a) : (f32) -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>, index) -> f32
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @region_arg_type(%s: !kavra.iter_space<#CSR, lvls = 0>, %x: index) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op types mismatch between 0th iter region arg and defined value on 0th region{{$}}}}
  %r = "kavra.coiterate"(%s, %x) <{cases = [1], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 1>}> ({
  ^bb0(%a: f32, %it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"(%x) : (index) -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>, index) -> index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// A wrong yield in the second region only.
func.func @yield_type(%s: !kavra.iter_space<#CSR, lvls = 0>,
                      %t: !kavra.iter_space<#CSR, lvls = 0>, %x: index, %y: f32) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op types mismatch between 0th yield value and defined value on 1th region{{$}}}}
  %r = kavra.coiterate (%s, %t) iter_args(%a = %x)
     : (!kavra.iter_space<#CSR, lvls = 0>, !kavra.iter_space<#CSR, lvls = 0>) -> index
  case %i, %j {
    kavra.yield %a : index
  }
  case %i, _ {
    kavra.yield %y : f32
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @duplicated(%s: !kavra.iter_space<#CSR, lvls = 0>,
                      %t: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op contains duplicated cases.{{$}}}}
  kavra.coiterate (%s, %t)
      : (!kavra.iter_space<#CSR, lvls = 0>, !kavra.iter_space<#CSR, lvls = 0>)
  case %i, %j {
  }
  case %k, %l {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// Two cases for three regions.
func.func @fewer_cases(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op contains duplicated cases.{{$}}}}
  "kavra.coiterate"(%s) <{cases = [1, 0], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }, {
    "kavra.yield"() : () -> ()
  }, {
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// Three cases, two of them equal, for two regions: the repeated set is a
// duplicate although the distinct sets match the regions in number.
func.func @more_cases(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op contains duplicated cases.{{$}}}}
  "kavra.coiterate"(%s) <{cases = [1, 0, 1], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }, {
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// A case names spaces by operand position, and only positions that are
// there.
func.func @case_beyond_spaces(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op case 0 names iteration space #1, beyond the 1 iteration space operands{{$}}}}
  "kavra.coiterate"(%s) <{cases = [2], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

func.func @later_case_beyond_spaces(%s: !kavra.iter_space<#CSR, lvls = 0>,
                                    %t: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op case 1 names iteration space #2, beyond the 2 iteration space operands{{$}}}}
  "kavra.coiterate"(%s, %t) <{cases = [1, 5], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 2, 0>}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }, {
  ^bb0(%i: !kavra.iterator<#CSR, lvls = 0>, %j: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>, !kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// -----

// A loop over no space at all, with or without carried values.
func.func @no_space(%x: index) -> index {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op expected at least one iteration space{{$}}}}
  %r = "kavra.coiterate"(%x) <{cases = [], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 0, 1>}> : (index) -> index
  return %r : index
}

func.func @nothing() {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op expected at least one iteration space{{$}}}}
  "kavra.coiterate"() <{cases = [], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 0, 0>}> : () -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#COO = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>

// Each case block holds the carried values, the coordinates and one
// iterator per space of its case, typed after that space.
func.func @missing_iterator(%s: !kavra.iter_space<#CSR, lvls = 0>,
                            %t: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op region #0 has 1 entry-block arguments, but its layout needs 2: 0 carried values, 0 coordinates and 2 iterators{{$}}}}
  "kavra.coiterate"(%s, %t) <{cases = [3], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 2, 0>}> ({
  ^bb0(%i: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>, !kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

func.func @no_arguments(%s: !kavra.iter_space<#CSR, lvls = 0>,
                        %t: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op region #0 has 0 entry-block arguments, but its layout needs 3: 0 carried values, 1 coordinates and 2 iterators{{$}}}}
  "kavra.coiterate"(%s, %t) <{cases = [3], crdUsedLvls = 1 : i64, operandSegmentSizes = array<i32: 2, 0>}> ({
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>, !kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

func.func @coordinate_type(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op entry-block argument #0 of region #0 is a coordinate and must be of type 'index', but got 'f32'{{$}}}}
  "kavra.coiterate"(%s) <{cases = [1], crdUsedLvls = 1 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
  ^bb0(%c: f32, %i: i1):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

func.func @iterator_type(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op entry-block argument #1 of region #0 is the iterator over iteration space #0 and must be of type '!kavra.iterator<{{.*}}, lvls = 0>', but got 'i1'{{$}}}}
  "kavra.coiterate"(%s) <{cases = [1], crdUsedLvls = 1 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
  ^bb0(%c: index, %i: i1):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// The iterator of the second region is that of the second space.
func.func @iterator_of_other_space(%s: !kavra.iter_space<#CSR, lvls = 0>,
                                   %t: !kavra.iter_space<#COO, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op entry-block argument #0 of region #1 is the iterator over iteration space #1 and must be of type '!kavra.iterator<{{.*}}singleton{{.*}}, lvls = 0>', but got '!kavra.iterator<{{.*}}dense{{.*}}, lvls = 0>'{{$}}}}
  "kavra.coiterate"(%s, %t) <{cases = [1, 2], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 2, 0>}> ({
  ^bb0(%i: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }, {
  ^bb0(%j: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>, !kavra.iter_space<#COO, lvls = 0>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @missing_cases(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op requires attribute 'cases'{{$}}}}
  "kavra.coiterate"(%s) <{operandSegmentSizes = array<i32: 1, 0>}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @case_kind(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op attribute 'cases' failed to satisfy constraint: I64BitSet array attribute{{$}}}}
  "kavra.coiterate"(%s) <{cases = [1 : i32], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// -----

func.func @space_kind(%s: index) {
  // expected-error-re@+1 {{{{^}}'kavra.coiterate' op operand #0 must be variadic of sparse iteration space, but got 'index'{{$}}}}
  "kavra.coiterate"(%s) <{cases = [1], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 0>}> ({
    "kavra.yield"() : () -> ()
  }) : (index) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @too_many_entries(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.coiterate' parsed more value than expected.{{$}}}}
  kavra.coiterate (%s) : (!kavra.iter_space<#CSR, lvls = 0>)
  case %a, _ {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @bad_case_entry(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.coiterate' expecting SSA value or "_" for level coordinates{{$}}}}
  kavra.coiterate (%s) : (!kavra.iter_space<#CSR, lvls = 0>)
  // expected-error@+1 {{expected SSA operand}}
  case 1 {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @space_types(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.coiterate' mismatch in number of iteration space operands and iteration space types{{$}}}}
  kavra.coiterate (%s) : (!kavra.iter_space<#CSR, lvls = 0>, !kavra.iter_space<#CSR, lvls = 0>)
  case %a {
  }
  return
}

// -----

// The case's space is not an iteration space.
func.func @case_space_kind(%s: index) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.coiterate' expected kavra.iter_space type for iteration space operands{{$}}}}
  kavra.coiterate (%s) : (index)
  case %a {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @iter_args_count(%s: !kavra.iter_space<#CSR, lvls = 0>, %x: index) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.coiterate' mismatch in number of iteration arguments and return values{{$}}}}
  %r:2 = kavra.coiterate (%s) iter_args(%a = %x)
       : (!kavra.iter_space<#CSR, lvls = 0>) -> (index, index)
  case %i {
    kavra.yield %a : index
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The segment sizes of the generic form must be a dense array of two
// entries; the framework's report says which property it converts.
func.func @segments(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}invalid properties {{.*}} for op kavra.coiterate: for `operandSegmentSizes`: size mismatch in attribute conversion: 3 vs 2{{$}}}}
  "kavra.coiterate"(%s) <{cases = [1], crdUsedLvls = 0 : i64, operandSegmentSizes = array<i32: 1, 0, 0>}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @segments_kind(%s: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}invalid properties {{.*}} for op kavra.coiterate: for `operandSegmentSizes`: expected DenseI32ArrayAttr for key `value`{{$}}}}
  "kavra.coiterate"(%s) <{cases = [1], crdUsedLvls = 0 : i64, operand_segment_sizes = [1, 0]}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// A bad entry within the allowed count is the entry's fault, not the
// count's.
func.func @bad_second_entry(%s: !kavra.iter_space<#CSR, lvls = 0>,
                            %t: !kavra.iter_space<#CSR, lvls = 0>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.coiterate' expecting SSA value or "_" for level coordinates{{$}}}}
  kavra.coiterate (%s, %t) : (!kavra.iter_space<#CSR, lvls = 0>, !kavra.iter_space<#CSR, lvls = 0>)
  // expected-error@+1 {{expected SSA operand}}
  case %a, 1 {
  }
  return
}
