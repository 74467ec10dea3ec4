// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @val_mem_sz_with_level(%s: !kavra.storage_specifier<#COO>) -> index {
  // expected-error-re@+1 {{{{^}}redundant level argument for querying value memory size{{$}}}}
  %0 = kavra.storage_specifier.get %s val_mem_sz at 0 : !kavra.storage_specifier<#COO>
  return %0 : index
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// A slice kind on a non-slice encoding is refused before the level is
// looked at.
func.func @slice_kind_without_slice(%s: !kavra.storage_specifier<#COO>) -> index {
  // expected-error-re@+1 {{{{^}}requested slice data on non-slice tensor{{$}}}}
  %0 = kavra.storage_specifier.get %s dim_offset at 0 : !kavra.storage_specifier<#COO>
  return %0 : index
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @slice_kind_without_slice_or_level(%s: !kavra.storage_specifier<#COO>, %v: index) {
  // expected-error-re@+1 {{{{^}}requested slice data on non-slice tensor{{$}}}}
  %0 = kavra.storage_specifier.set %s dim_stride with %v : !kavra.storage_specifier<#COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @missing_level(%s: !kavra.storage_specifier<#COO>) -> index {
  // expected-error-re@+1 {{{{^}}missing level argument{{$}}}}
  %0 = kavra.storage_specifier.get %s lvl_sz : !kavra.storage_specifier<#COO>
  return %0 : index
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @level_out_of_bounds(%s: !kavra.storage_specifier<#COO>) -> index {
  // expected-error-re@+1 {{{{^}}requested level is out of bounds{{$}}}}
  %0 = kavra.storage_specifier.get %s lvl_sz at 2 : !kavra.storage_specifier<#COO>
  return %0 : index
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// -1 is the largest unsigned level.
func.func @level_minus_one(%s: !kavra.storage_specifier<#COO>, %v: index) {
  // expected-error-re@+1 {{{{^}}requested level is out of bounds{{$}}}}
  %0 = kavra.storage_specifier.set %s crd_mem_sz at -1 with %v : !kavra.storage_specifier<#COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @level_minus_one_val_mem_sz(%s: !kavra.storage_specifier<#COO>) -> index {
  // expected-error-re@+1 {{{{^}}redundant level argument for querying value memory size{{$}}}}
  %0 = kavra.storage_specifier.get %s val_mem_sz at -1 : !kavra.storage_specifier<#COO>
  return %0 : index
}

// -----

#Slice = #kavra.encoding<{
  map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
      -> (i : dense, j : compressed)
}>

// A slice kind is bounded by the level rank too.
func.func @slice_level_out_of_bounds(%s: !kavra.storage_specifier<#Slice>) -> index {
  // expected-error-re@+1 {{{{^}}requested level is out of bounds{{$}}}}
  %0 = kavra.storage_specifier.get %s dim_stride at 2 : !kavra.storage_specifier<#Slice>
  return %0 : index
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @pos_mem_sz_on_singleton(%s: !kavra.storage_specifier<#COO>) -> index {
  // expected-error-re@+1 {{{{^}}requested position memory size on a singleton level{{$}}}}
  %0 = kavra.storage_specifier.get %s pos_mem_sz at 1 : !kavra.storage_specifier<#COO>
  return %0 : index
}

// -----

#SoA = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton(soa))
}>

// The struct-of-arrays bit does not make a singleton level less singleton.
func.func @pos_mem_sz_on_soa_singleton(%s: !kavra.storage_specifier<#SoA>, %v: index) {
  // expected-error-re@+1 {{{{^}}requested position memory size on a singleton level{{$}}}}
  %0 = kavra.storage_specifier.set %s pos_mem_sz at 1 with %v : !kavra.storage_specifier<#SoA>
  return
}

// -----

#SoA = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton(soa))
}>

// The limits that still verify: the last level, coordinates of a singleton.
func.func @valid_limits(%s: !kavra.storage_specifier<#SoA>) -> (index, index) {
  %0 = kavra.storage_specifier.get %s lvl_sz at 1 : !kavra.storage_specifier<#SoA>
  %1 = kavra.storage_specifier.get %s crd_mem_sz at 1 : !kavra.storage_specifier<#SoA>
  return %0, %1 : index, index
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// The specifier operand of a set takes the printed type, so an operand of
// another type is refused while reading.
// expected-note@+1 {{prior use here}}
func.func @set_operand_type(%s: !kavra.storage_specifier<#CSR>, %v: index) {
  // expected-error@+1 {{use of value '%s' expects different type than prior uses: '!kavra.storage_specifier<}}
  %0 = kavra.storage_specifier.set %s lvl_sz at 0 with %v : !kavra.storage_specifier<#COO>
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @set_result_type(%s: !kavra.storage_specifier<#CSR>, %v: index) {
  // expected-error-re@+1 {{{{^}}'kavra.storage_specifier.set' op failed to verify that all of {result, specifier} have same type{{$}}}}
  %0 = "kavra.storage_specifier.set"(%s, %v)
       <{specifierKind = #kavra<kind lvl_sz>, level = 0 : index}>
       : (!kavra.storage_specifier<#CSR>, index) -> !kavra.storage_specifier<#COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @two_sources(%s: !kavra.storage_specifier<#COO>) {
  // expected-error-re@+1 {{{{^}}'kavra.storage_specifier.init' op operand group starting at #0 requires 0 or 1 element, but found 2{{$}}}}
  %0 = "kavra.storage_specifier.init"(%s, %s)
       : (!kavra.storage_specifier<#COO>, !kavra.storage_specifier<#COO>)
       -> !kavra.storage_specifier<#COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @unknown_kind(%s: !kavra.storage_specifier<#COO>) {
  // expected-error@+2 {{expected ::mlir::kavra::StorageSpecifierKind to be one of: lvl_sz, pos_mem_sz, crd_mem_sz, val_mem_sz, dim_offset, dim_stride}}
  // expected-error@+1 {{failed to parse KavraStorageSpecifierKindAttr parameter 'value' which is to be a `::mlir::kavra::StorageSpecifierKind`}}
  %0 = kavra.storage_specifier.get %s lvl at 0 : !kavra.storage_specifier<#COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// The kind follows an operand, where the framework reads `#...` as a result
// number: only the bare keyword can stand there.
func.func @full_kind_attribute(%s: !kavra.storage_specifier<#COO>) {
  // expected-error@+1 {{invalid SSA value result number}}
  %0 = kavra.storage_specifier.get %s #kavra<kind lvl_sz> at 0 : !kavra.storage_specifier<#COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// A keyword written as a string reads like the bare keyword; another
// kind's keyword does not.
func.func @quoted_kind(%s: !kavra.storage_specifier<#COO>) -> index {
  %0 = kavra.storage_specifier.get %s "lvl_sz" at 0 : !kavra.storage_specifier<#COO>
  return %0 : index
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @kind_of_another_enumeration(%s: !kavra.storage_specifier<#COO>) {
  // expected-error@+2 {{expected ::mlir::kavra::StorageSpecifierKind to be one of: lvl_sz, pos_mem_sz, crd_mem_sz, val_mem_sz, dim_offset, dim_stride}}
  // expected-error@+1 {{failed to parse KavraStorageSpecifierKindAttr parameter 'value' which is to be a `::mlir::kavra::StorageSpecifierKind`}}
  %0 = kavra.storage_specifier.get %s quick_sort at 0 : !kavra.storage_specifier<#COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// A source needs its type.
func.func @source_without_type(%s: !kavra.storage_specifier<#COO>) {
  // expected-error@+1 {{custom op 'kavra.storage_specifier.init' number of operands and types do not match: got 1 operands and 0 types}}
  %0 = kavra.storage_specifier.init with %s : !kavra.storage_specifier<#COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @source_of_another_type(%i: index) {
  // expected-error-re@+1 {{{{^}}'kavra.storage_specifier.init' op operand #0 must be metadata, but got 'index'{{$}}}}
  %0 = "kavra.storage_specifier.init"(%i) : (index) -> !kavra.storage_specifier<#COO>
  return
}
