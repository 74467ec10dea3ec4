// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#COO = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton(nonunique),
                      k : singleton)
}>

// Level 3 is past a space of three levels.
func.func @out_of_bound(%s: !kavra.iter_space<#COO, lvls = 0 to 3>) {
  // expected-error-re@+1 {{{{^}}'kavra.iterate' op required out-of-bound coordinates{{$}}}}
  "kavra.iterate"(%s) <{crdUsedLvls = 8 : i64}> ({
  ^bb0(%c: index, %it: !kavra.iterator<#COO, lvls = 0 to 3>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#COO, lvls = 0 to 3>) -> ()
  return
}

// -----

#COO = #kavra.encoding<{ map = (i, j) -> (i : compressed(nonunique), j : singleton) }>

// The bound is the level count of the space, not of the tensor.
func.func @bound_of_space(%s: !kavra.iter_space<#COO, lvls = 1>) {
  // expected-error-re@+1 {{{{^}}'kavra.iterate' op required out-of-bound coordinates{{$}}}}
  kavra.iterate %it in %s at(_, %c) : !kavra.iter_space<#COO, lvls = 1> {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @carried_count(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>,
                         %x: index, %y: index) {
  // expected-error-re@+1 {{{{^}}'kavra.iterate' op mismatch in number of loop-carried values and defined values{{$}}}}
  %r = "kavra.iterate"(%s, %x, %y) <{crdUsedLvls = 0 : i64}> ({
  ^bb0(%a: index, %b: index, %it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"(%a) : (index) -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>, index, index) -> index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The last argument is the iterator, typed after the space.
func.func @iterator_type(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error-re@+1 {{{{^}}'kavra.iterate' op mismatch in iterator and iteration space type{{$}}}}
  "kavra.iterate"(%s) <{crdUsedLvls = 0 : i64}> ({
  ^bb0(%it: index):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// An iterator over other levels of the same encoding is not the space's.
func.func @iterator_levels(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error-re@+1 {{{{^}}'kavra.iterate' op mismatch in iterator and iteration space type{{$}}}}
  "kavra.iterate"(%s) <{crdUsedLvls = 0 : i64}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// So is one that starts a level later.
func.func @iterator_low_level(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error-re@+1 {{{{^}}'kavra.iterate' op mismatch in iterator and iteration space type{{$}}}}
  "kavra.iterate"(%s) <{crdUsedLvls = 0 : i64}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 1 to 2>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// Coordinates have the index type, after the carried values as before them.
func.func @coordinate_type(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error-re@+1 {{{{^}}'kavra.iterate' op entry-block argument #0 of region #0 is a coordinate and must be of type 'index', but got 'f32'{{$}}}}
  "kavra.iterate"(%s) <{crdUsedLvls = 1 : i64}> ({
  ^bb0(%c: f32, %it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

func.func @second_coordinate_type(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>,
                                  %x: index) {
  // expected-error-re@+1 {{{{^}}'kavra.iterate' op entry-block argument #2 of region #0 is a coordinate and must be of type 'index', but got 'i1'{{$}}}}
  %r = "kavra.iterate"(%s, %x) <{crdUsedLvls = 3 : i64}> ({
  ^bb0(%a: index, %c0: index, %c1: i1, %it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"(%a) : (index) -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>, index) -> index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// An entry block without arguments has no iterator.
func.func @no_arguments(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error-re@+1 {{{{^}}'kavra.iterate' op mismatch in iterator and iteration space type{{$}}}}
  "kavra.iterate"(%s) <{crdUsedLvls = 0 : i64}> ({
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// Counts and types of carried values are also judged by the framework's
// loop-like check, which runs first.
func.func @carried_type(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>,
                        %x: index) {
  // expected-error@+1 {{'kavra.iterate' op 0-th init and 0-th region iter_arg have different type: 'index' != 'f32'}}
  %r = "kavra.iterate"(%s, %x) <{crdUsedLvls = 0 : i64}> ({
  ^bb0(%a: f32, %it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"(%x) : (index) -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>, index) -> index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @two_blocks(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error@+1 {{'kavra.iterate' op expects region #0 to have 0 or 1 blocks}}
  "kavra.iterate"(%s) <{crdUsedLvls = 0 : i64}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"() : () -> ()
  ^bb1:
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @empty_region(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error-re@+1 {{{{^}}'kavra.iterate' op region #0 ('region') failed to verify constraint: region with 1 blocks{{$}}}}
  "kavra.iterate"(%s) <{crdUsedLvls = 0 : i64}> ({
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @level_set_kind(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error-re@+1 {{{{^}}'kavra.iterate' op attribute 'crdUsedLvls' failed to satisfy constraint: LevelSet attribute{{$}}}}
  "kavra.iterate"(%s) <{crdUsedLvls = 0 : index}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"() : () -> ()
  }) : (!kavra.iter_space<#CSR, lvls = 0 to 2>) -> ()
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @space_kind(%s: index) {
  // expected-error-re@+1 {{{{^}}'kavra.iterate' op operand #0 must be sparse iteration space, but got 'index'{{$}}}}
  "kavra.iterate"(%s) <{crdUsedLvls = 0 : i64}> ({
  ^bb0(%it: !kavra.iterator<#CSR, lvls = 0 to 2>):
    "kavra.yield"() : () -> ()
  }) : (index) -> ()
  return
}

// -----

// The parsers report at the operation name; the framework puts "custom op"
// and the name in front.

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @iterators_and_spaces(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.iterate' mismatch in number of sparse iterators and sparse spaces{{$}}}}
  kavra.iterate %a, %b in %s : !kavra.iter_space<#CSR, lvls = 0 to 2> {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @space_types(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.iterate' mismatch in number of iteration space operands and iteration space types{{$}}}}
  kavra.iterate %a in %s : !kavra.iter_space<#CSR, lvls = 0 to 2>, index {
  }
  return
}

// -----

func.func @not_a_space(%s: index) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.iterate' expected kavra.iter_space type for iteration space operands{{$}}}}
  kavra.iterate %a in %s : index {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// Two iterators over two spaces pass every step but the last.
func.func @two_iterators(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.iterate' expected only one iterator/iteration space{{$}}}}
  kavra.iterate %a, %b in %s, %s
      : !kavra.iter_space<#CSR, lvls = 0 to 2>, !kavra.iter_space<#CSR, lvls = 0 to 2> {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @iter_args_count(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>,
                           %x: index, %y: index) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.iterate' mismatch in number of iteration arguments and return values{{$}}}}
  %r = kavra.iterate %it in %s iter_args(%a = %x, %b = %y)
     : !kavra.iter_space<#CSR, lvls = 0 to 2> -> index {
    kavra.yield %a : index
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// Without "iter_args" no arrow is read: the region is expected instead.
func.func @arrow_without_iter_args(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error@+1 {{expected '{' to begin a region}}
  kavra.iterate %it in %s : !kavra.iter_space<#CSR, lvls = 0 to 2> -> f32 {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// A list entry that is neither a name nor "_": the framework's message,
// then the list's own.
func.func @bad_entry(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error-re@+2 {{{{^}}custom op 'kavra.iterate' expecting SSA value or "_" for level coordinates{{$}}}}
  // expected-error@+1 {{expected SSA operand}}
  kavra.iterate %it in %s at(%c, 3) : !kavra.iter_space<#CSR, lvls = 0 to 2> {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// A name may not shadow one of the enclosing region.
func.func @shadowing(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-note@-1 {{previously referenced here}}
  // expected-error@+1 {{region entry argument '%s' is already in use}}
  kavra.iterate %s in %s : !kavra.iter_space<#CSR, lvls = 0 to 2> {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The coordinate set comes from the header alone.
func.func @set_in_dictionary(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error@+1 {{custom op 'kavra.iterate' attribute 'crdUsedLvls' occurs more than once in the attribute list}}
  kavra.iterate %it in %s : !kavra.iter_space<#CSR, lvls = 0 to 2> {
  } {crdUsedLvls = 3 : i64}
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// A set has positions 0 to 63: a name at position 64 is refused.
func.func @position_64(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.iterate' only the first 64 entries of a list can be named{{$}}}}
  kavra.iterate %it in %s at(_, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, %c) : !kavra.iter_space<#CSR, lvls = 0 to 2> {
  }
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// "_" entries beyond position 63 name nothing and are accepted.
func.func @many_blanks(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>) {
  kavra.iterate %it in %s at(_, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _, _) : !kavra.iter_space<#CSR, lvls = 0 to 2> {
  }
  return
}
