// RUN: kavra-opt %s -split-input-file -verify-diagnostics

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @too_few_operands(%i: index) {
  // expected-error-re@+1 {{{{^}}Coordinate rank mismatch with encoding{{$}}}}
  %l:2 = kavra.crd_translate dim_to_lvl[%i] as #CSR : index, index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @one_result_too_many(%i: index, %j: index) {
  // expected-error-re@+1 {{{{^}}Coordinate rank mismatch with encoding{{$}}}}
  %l:3 = kavra.crd_translate dim_to_lvl[%i, %j] as #CSR : index, index, index
  return
}

// -----

#BSR = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 2 : compressed,
                   i mod 2 : dense, j mod 2 : dense)
}>

// The ranks swap with the direction: two dimensions in, four levels out,
// and back.
func.func @ranks_follow_the_direction(%i: index, %j: index) {
  %l:4 = kavra.crd_translate dim_to_lvl[%i, %j] as #BSR
       : index, index, index, index
  %d:2 = kavra.crd_translate lvl_to_dim[%l#0, %l#1, %l#2, %l#3] as #BSR
       : index, index
  // expected-error-re@+1 {{{{^}}Coordinate rank mismatch with encoding{{$}}}}
  %e:4 = kavra.crd_translate lvl_to_dim[%i, %j] as #BSR
       : index, index, index, index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i) -> (i : compressed) }>

// The constraint has no text, so the message ends with its colon and blank.
func.func @encoder_of_wrong_class(%i: index) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.crd_translate' 'kavra.crd_translate' op attribute 'encoder' failed to satisfy constraint: {{$}}}}
  %l = kavra.crd_translate dim_to_lvl[%i] as #CSR {encoder = unit} : index
  return
}

// -----

func.func @encoder_of_another_kind(%i: index) {
  // expected-error-re@+1 {{{{^}}custom op 'kavra.crd_translate' invalid kind of attribute specified{{$}}}}
  %l = kavra.crd_translate dim_to_lvl[%i] as #kavra<slice(1, 4, 1)> : index
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @missing_direction(%i: index, %j: index) {
  // expected-error-re@+1 {{{{^}}'kavra.crd_translate' op requires attribute 'direction'{{$}}}}
  %l:2 = "kavra.crd_translate"(%i, %j) <{encoder = #CSR}>
       : (index, index) -> (index, index)
  return
}

// -----

func.func @missing_encoder(%i: index, %j: index) {
  // expected-error-re@+1 {{{{^}}'kavra.crd_translate' op requires attribute 'encoder'{{$}}}}
  %l:2 = "kavra.crd_translate"(%i, %j)
       <{direction = #kavra<CrdTransDirection dim_to_lvl>}>
       : (index, index) -> (index, index)
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @result_of_wrong_type(%i: index, %j: index) {
  // expected-error-re@+1 {{{{^}}'kavra.crd_translate' op result #1 must be variadic of index, but got 'i64'{{$}}}}
  %l:2 = kavra.crd_translate dim_to_lvl[%i, %j] as #CSR : index, i64
  return
}

// -----

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

func.func @operand_of_wrong_type(%i: index, %j: i32) {
  // expected-error-re@+1 {{{{^}}'kavra.crd_translate' op operand #1 must be variadic of index, but got 'i32'{{$}}}}
  %l:2 = "kavra.crd_translate"(%i, %j)
       <{direction = #kavra<CrdTransDirection dim_to_lvl>, encoder = #CSR}>
       : (index, i32) -> (index, index)
  return
}
