// RUN: kavra-opt %s --canonicalize --split-input-file | FileCheck %s

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// An identity map translates nothing, in either direction.
// CHECK-LABEL: func @identity(
// CHECK-SAME:    %[[I:[^:]*]]: index, %[[J:[^:]*]]: index)
// CHECK-NOT:     kavra.crd_translate
// CHECK:         return %[[I]], %[[J]], %[[I]], %[[J]]
func.func @identity(%i: index, %j: index) -> (index, index, index, index) {
  %l:2 = kavra.crd_translate dim_to_lvl[%i, %j] as #CSR : index, index
  %d:2 = kavra.crd_translate lvl_to_dim[%i, %j] as #CSR : index, index
  return %l#0, %l#1, %d#0, %d#1 : index, index, index, index
}

// -----

// A rotation, so that the map and its inverse differ: dim_to_lvl reads the
// dimension-to-level map, lvl_to_dim the level-to-dimension map.
#Rot = #kavra.encoding<{
  map = (i, j, k) -> (j : dense, k : compressed, i : dense)
}>

// CHECK-LABEL: func @permutation(
// CHECK-SAME:    %[[I:[^:]*]]: index, %[[J:[^:]*]]: index, %[[K:[^:]*]]: index)
// CHECK-NOT:     kavra.crd_translate
// CHECK:         return %[[J]], %[[K]], %[[I]], %[[K]], %[[I]], %[[J]]
func.func @permutation(%i: index, %j: index, %k: index)
    -> (index, index, index, index, index, index) {
  %l:3 = kavra.crd_translate dim_to_lvl[%i, %j, %k] as #Rot
       : index, index, index
  %d:3 = kavra.crd_translate lvl_to_dim[%i, %j, %k] as #Rot
       : index, index, index
  return %l#0, %l#1, %l#2, %d#0, %d#1, %d#2
    : index, index, index, index, index, index
}

// -----

#BSR = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 2 : compressed,
                   i mod 2 : dense, j mod 2 : dense)
}>
// The same map under other level types.
#BSRDense = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 2 : dense,
                   i mod 2 : dense, j mod 2 : dense)
}>

// Translating back what was just translated gives the coordinates back,
// also under an encoder that only shares the map.
// CHECK-LABEL: func @round_trip(
// CHECK-SAME:    %[[I:[^:]*]]: index, %[[J:[^:]*]]: index)
// CHECK-NOT:     kavra.crd_translate
// CHECK:         return %[[I]], %[[J]], %[[I]], %[[J]]
func.func @round_trip(%i: index, %j: index) -> (index, index, index, index) {
  %l:4 = kavra.crd_translate dim_to_lvl[%i, %j] as #BSR
       : index, index, index, index
  %d:2 = kavra.crd_translate lvl_to_dim[%l#0, %l#1, %l#2, %l#3] as #BSR
       : index, index
  %e:2 = kavra.crd_translate lvl_to_dim[%l#0, %l#1, %l#2, %l#3] as #BSRDense
       : index, index
  return %d#0, %d#1, %e#0, %e#1 : index, index, index, index
}

// -----

#BSR = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 2 : compressed,
                   i mod 2 : dense, j mod 2 : dense)
}>

// The other way round folds as well.
// CHECK-LABEL: func @round_trip_from_levels(
// CHECK-SAME:    %[[A:[^:]*]]: index, %[[B:[^:]*]]: index, %[[C:[^:]*]]: index, %[[D:[^:]*]]: index)
// CHECK-NOT:     kavra.crd_translate
// CHECK:         return %[[A]], %[[B]], %[[C]], %[[D]]
func.func @round_trip_from_levels(%a: index, %b: index, %c: index, %d: index)
    -> (index, index, index, index) {
  %x:2 = kavra.crd_translate lvl_to_dim[%a, %b, %c, %d] as #BSR : index, index
  %l:4 = kavra.crd_translate dim_to_lvl[%x#0, %x#1] as #BSR
       : index, index, index, index
  return %l#0, %l#1, %l#2, %l#3 : index, index, index, index
}

// -----

#BSR = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 2 : compressed,
                   i mod 2 : dense, j mod 2 : dense)
}>

// Results taken in another order, an operand from elsewhere, or two
// translations in the same direction do not fold.
// CHECK-LABEL: func @no_round_trip(
// CHECK-SAME:    %[[I:[^:]*]]: index, %[[J:[^:]*]]: index)
// CHECK:         %[[L:.*]]:4 = kavra.crd_translate dim_to_lvl[%[[I]], %[[J]]]
// CHECK:         %[[S:.*]]:2 = kavra.crd_translate lvl_to_dim[%[[L]]#1, %[[L]]#0, %[[L]]#2, %[[L]]#3]
// CHECK:         %[[O:.*]]:2 = kavra.crd_translate lvl_to_dim[%[[L]]#0, %[[L]]#1, %[[L]]#2, %[[I]]]
// CHECK:         %[[T:.*]]:4 = kavra.crd_translate dim_to_lvl[%[[L]]#0, %[[L]]#1]
// CHECK:         return %[[S]]#0, %[[O]]#0, %[[T]]#0
func.func @no_round_trip(%i: index, %j: index) -> (index, index, index) {
  %l:4 = kavra.crd_translate dim_to_lvl[%i, %j] as #BSR
       : index, index, index, index
  %s:2 = kavra.crd_translate lvl_to_dim[%l#1, %l#0, %l#2, %l#3] as #BSR
       : index, index
  %o:2 = kavra.crd_translate lvl_to_dim[%l#0, %l#1, %l#2, %i] as #BSR
       : index, index
  %t:4 = kavra.crd_translate dim_to_lvl[%l#0, %l#1] as #BSR
       : index, index, index, index
  return %s#0, %o#0, %t#0 : index, index, index
}

// -----

#BSR = #kavra.encoding<{
  map = (i, j) -> (i floordiv 2 : dense, j floordiv 2 : compressed,
                   i mod 2 : dense, j mod 2 : dense)
}>
// Blocks of another size: another map.
#BSR3 = #kavra.encoding<{
  map = (i, j) -> (i floordiv 3 : dense, j floordiv 3 : compressed,
                   i mod 3 : dense, j mod 3 : dense)
}>

// CHECK-LABEL: func @other_map(
// CHECK:         kavra.crd_translate dim_to_lvl
// CHECK:         kavra.crd_translate lvl_to_dim
func.func @other_map(%i: index, %j: index) -> (index, index) {
  %l:4 = kavra.crd_translate dim_to_lvl[%i, %j] as #BSR
       : index, index, index, index
  %d:2 = kavra.crd_translate lvl_to_dim[%l#0, %l#1, %l#2, %l#3] as #BSR3
       : index, index
  return %d#0, %d#1 : index, index
}
