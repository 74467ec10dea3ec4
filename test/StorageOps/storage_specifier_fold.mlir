// RUN: kavra-opt %s -split-input-file --allow-unregistered-dialect --canonicalize | FileCheck %s

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>
!Spec = !kavra.storage_specifier<#COO>

// A read is answered by the latest update of the same entry behind it.
// CHECK-LABEL: func @fold_through_chain(
// CHECK-SAME:    %[[S:.*]]: !kavra.storage_specifier<{{.*}}>, %[[V:.*]]: index, %[[W:.*]]: index, %[[X:.*]]: index)
// CHECK-NOT:     kavra.storage_specifier.get
// CHECK:         return %[[V]], %[[X]]
func.func @fold_through_chain(%s: !Spec, %v: index, %w: index, %x: index)
    -> (index, index) {
  %0 = kavra.storage_specifier.set %s lvl_sz at 1 with %v : !Spec
  %1 = kavra.storage_specifier.set %0 lvl_sz at 0 with %w : !Spec
  %2 = kavra.storage_specifier.set %1 val_mem_sz with %x : !Spec
  %a = kavra.storage_specifier.get %2 lvl_sz at 1 : !Spec
  %b = kavra.storage_specifier.get %2 val_mem_sz : !Spec
  return %a, %b : index, index
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>
!Spec = !kavra.storage_specifier<#COO>

// The newest of two updates of one entry wins.
// CHECK-LABEL: func @newest_update_wins(
// CHECK-SAME:    %[[S:.*]]: !kavra.storage_specifier<{{.*}}>, %[[V:.*]]: index, %[[W:.*]]: index)
// CHECK:         return %[[W]]
func.func @newest_update_wins(%s: !Spec, %v: index, %w: index) -> index {
  %0 = kavra.storage_specifier.set %s crd_mem_sz at 0 with %v : !Spec
  %1 = kavra.storage_specifier.set %0 crd_mem_sz at 0 with %w : !Spec
  %a = kavra.storage_specifier.get %1 crd_mem_sz at 0 : !Spec
  return %a : index
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>
!Spec = !kavra.storage_specifier<#COO>

// Nothing folds when no update wrote the entry: another kind, another
// level, a walk that ends at an init (whose source is not followed) or at a
// block argument.
// CHECK-LABEL: func @no_fold(
// CHECK:         %[[A:.*]] = kavra.storage_specifier.get %{{.*}} pos_mem_sz at 0
// CHECK:         %[[B:.*]] = kavra.storage_specifier.get %{{.*}} lvl_sz at 1
// CHECK:         %[[C:.*]] = kavra.storage_specifier.get %{{.*}} lvl_sz at 0
// CHECK:         %[[D:.*]] = kavra.storage_specifier.get %{{.*}} lvl_sz at 0
// CHECK:         return %[[A]], %[[B]], %[[C]], %[[D]]
func.func @no_fold(%s: !Spec, %v: index) -> (index, index, index, index) {
  %0 = kavra.storage_specifier.set %s lvl_sz at 0 with %v : !Spec
  %1 = kavra.storage_specifier.init with %0 : from !Spec to !Spec
  %2 = kavra.storage_specifier.set %1 crd_mem_sz at 0 with %v : !Spec
  %a = kavra.storage_specifier.get %2 pos_mem_sz at 0 : !Spec
  %b = kavra.storage_specifier.get %2 lvl_sz at 1 : !Spec
  %c = kavra.storage_specifier.get %2 lvl_sz at 0 : !Spec
  %d = kavra.storage_specifier.get %s lvl_sz at 0 : !Spec
  return %a, %b, %c, %d : index, index, index, index
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>
!Spec = !kavra.storage_specifier<#COO>

// In a graph region the updates can form a cycle. A walk that comes back to
// an update it has seen stops, and the read stays; a read whose entry is
// written on the cycle still folds.
// CHECK-LABEL: module
// CHECK:         %[[V:.*]] = "test.index"
// CHECK:         %[[A:.*]] = kavra.storage_specifier.set %[[B:.*]] crd_mem_sz at 1 with %[[V]] :
// CHECK:         %[[B]] = kavra.storage_specifier.set %[[A]] crd_mem_sz at 0 with %[[V]] :
// CHECK:         %[[G:.*]] = kavra.storage_specifier.get %[[A]] lvl_sz at 0 :
// CHECK-NOT:     kavra.storage_specifier.get
// CHECK:         "test.use"(%[[G]], %[[V]])
module {
  %v = "test.index"() : () -> index
  %a = kavra.storage_specifier.set %b crd_mem_sz at 1 with %v : !Spec
  %b = kavra.storage_specifier.set %a crd_mem_sz at 0 with %v : !Spec
  %g = kavra.storage_specifier.get %a lvl_sz at 0 : !Spec
  %h = kavra.storage_specifier.get %b crd_mem_sz at 1 : !Spec
  "test.use"(%g, %h) : (index, index) -> ()
}

// -----

#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton)
}>
!Spec = !kavra.storage_specifier<#COO>

// The update that answers a read can write the read's own result. The read
// stays: folding to its own result would be taken for an in-place fold,
// again and again.
// CHECK-LABEL: module
// CHECK:         %[[G:.*]] = kavra.storage_specifier.get %[[A:.*]] lvl_sz at 0 :
// CHECK:         %[[A]] = kavra.storage_specifier.set %{{.*}} lvl_sz at 0 with %[[G]] :
// CHECK:         "test.use"(%[[G]])
module {
  %s = "test.spec"() : () -> !Spec
  %g = kavra.storage_specifier.get %a lvl_sz at 0 : !Spec
  %a = kavra.storage_specifier.set %s lvl_sz at 0 with %g : !Spec
  "test.use"(%g) : (index) -> ()
}
