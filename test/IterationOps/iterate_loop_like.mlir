// RUN: kavra-opt %s --loop-invariant-code-motion | FileCheck %s
// RUN: kavra-opt %s --sccp | FileCheck %s --check-prefix=SCCP

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>

// The loop takes part in the framework's loop analyses: a computation that
// does not depend on the body's arguments moves out of the loop.
// CHECK-LABEL: func @hoist(
// CHECK-SAME:    %[[S:.*]]: !kavra.iter_space<#{{.*}}, lvls = 0 to 2>, %[[X:.*]]: index, %[[Y:.*]]: index)
// CHECK:  %[[INV:.*]] = arith.muli %[[X]], %[[Y]] : index
// CHECK:  kavra.iterate %{{.*}} in %[[S]] at(%[[C:.*]], _) iter_args(%[[A:.*]] = %[[X]])
// CHECK-NEXT:    %[[N:.*]] = arith.addi %[[A]], %[[INV]] : index
// CHECK-NEXT:    %[[M:.*]] = arith.addi %[[N]], %[[C]] : index
// CHECK-NEXT:    kavra.yield %[[M]] : index
func.func @hoist(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>, %x: index,
                 %y: index) -> index {
  %r = kavra.iterate %it in %s at(%c, _) iter_args(%a = %x)
     : !kavra.iter_space<#CSR, lvls = 0 to 2> -> index {
    %inv = arith.muli %x, %y : index
    %n = arith.addi %a, %inv : index
    %m = arith.addi %n, %c : index
    kavra.yield %m : index
  }
  return %r : index
}

// Control flows from the entry into the body or past it, and from the body
// back into it or out: a value that the body passes on unchanged is known to
// be the initial constant at the loop's end.
// SCCP-LABEL: func @constant_carried(
// SCCP:         %[[C:.*]] = arith.constant 7 : index
// SCCP:         return %[[C]] : index
func.func @constant_carried(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>)
    -> index {
  %c7 = arith.constant 7 : index
  %r = kavra.iterate %it in %s iter_args(%a = %c7)
     : !kavra.iter_space<#CSR, lvls = 0 to 2> -> index {
    kavra.yield %a : index
  }
  return %r : index
}

// A value that changes in the body is not the initial constant: the
// yield's edges back into the body and to the results are seen.
// SCCP-LABEL: func @changing_carried(
// SCCP:         %[[R:.*]] = kavra.iterate
// SCCP:           arith.addi
// SCCP:         return %[[R]] : index
func.func @changing_carried(%s: !kavra.iter_space<#CSR, lvls = 0 to 2>)
    -> index {
  %c7 = arith.constant 7 : index
  %c1 = arith.constant 1 : index
  %r = kavra.iterate %it in %s iter_args(%a = %c7)
     : !kavra.iter_space<#CSR, lvls = 0 to 2> -> index {
    %n = arith.addi %a, %c1 : index
    kavra.yield %n : index
  }
  return %r : index
}
