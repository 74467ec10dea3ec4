// The generic checks that every operation shares, shown on the storage
// specifier operations.
// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @missing_required_property(%s: !kavra.storage_specifier<#COO>) {
  // expected-error-re@+1 {{{{^}}'kavra.storage_specifier.get' op requires attribute 'specifierKind'{{$}}}}
  %0 = "kavra.storage_specifier.get"(%s) <{level = 0 : index}>
       : (!kavra.storage_specifier<#COO>) -> index
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @property_of_wrong_class(%s: !kavra.storage_specifier<#COO>) {
  // expected-error@+1 {{Invalid attribute `specifierKind` in property conversion: 0 : i32}}
  %0 = "kavra.storage_specifier.get"(%s) <{specifierKind = 0 : i32}>
       : (!kavra.storage_specifier<#COO>) -> index
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// The slot holds an integer attribute, but of the wrong type.
func.func @property_failing_constraint(%s: !kavra.storage_specifier<#COO>) {
  // expected-error-re@+1 {{{{^}}'kavra.storage_specifier.get' op attribute 'level' failed to satisfy constraint: level attribute{{$}}}}
  %0 = "kavra.storage_specifier.get"(%s)
       <{specifierKind = #kavra<kind lvl_sz>, level = 0 : i64}>
       : (!kavra.storage_specifier<#COO>) -> index
  return
}

// -----

func.func @operand_failing_constraint(%s: index) {
  // expected-error-re@+1 {{{{^}}'kavra.storage_specifier.get' op operand #0 must be metadata, but got 'index'{{$}}}}
  %0 = "kavra.storage_specifier.get"(%s) <{specifierKind = #kavra<kind val_mem_sz>}>
       : (index) -> index
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @result_failing_constraint(%s: !kavra.storage_specifier<#COO>) {
  // expected-error-re@+1 {{{{^}}'kavra.storage_specifier.get' op result #0 must be index, but got 'i64'{{$}}}}
  %0 = "kavra.storage_specifier.get"(%s) <{specifierKind = #kavra<kind val_mem_sz>}>
       : (!kavra.storage_specifier<#COO>) -> i64
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

// A property given in the attribute dictionary of the custom form is
// checked while reading; the framework's custom-operation parser puts its
// own "custom op '<name>'" before the operation's prefixed message.
func.func @parsed_dictionary(%s: !kavra.storage_specifier<#COO>, %v: index) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.storage_specifier.set' 'kavra.storage_specifier.set' op attribute 'level' failed to satisfy constraint: level attribute{{$}}}}
  %0 = kavra.storage_specifier.set %s val_mem_sz with %v {level = 1 : i32} : !kavra.storage_specifier<#COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @parsed_dictionary_kind(%s: !kavra.storage_specifier<#COO>) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.storage_specifier.get' 'kavra.storage_specifier.get' op attribute 'specifierKind' failed to satisfy constraint: sparse tensor storage specifier kind{{$}}}}
  %0 = kavra.storage_specifier.get %s val_mem_sz {specifierKind = 3 : i32} : !kavra.storage_specifier<#COO>
  return
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>

func.func @properties_not_a_dictionary(%s: !kavra.storage_specifier<#COO>) {
  // expected-error@+1 {{expected DictionaryAttr to set properties}}
  %0 = "kavra.storage_specifier.get"(%s) <[1]> : (!kavra.storage_specifier<#COO>) -> index
  return
}

// -----

// Operations without properties.
func.func @no_properties(%t: tensor<4xf32>) {
  // expected-error@+1 {{invalid properties {a = 1 : i64} for op kavra.convert: this operation does not support properties}}
  %0 = "kavra.convert"(%t) <{a = 1}> : (tensor<4xf32>) -> tensor<4xf32>
  return
}

