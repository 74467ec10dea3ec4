//===- KavraIterationOps.td - Sparse iteration operations --*- tablegen -*-===//
//
// Iteration spaces over ranges of storage levels, the loops that walk one or
// several of them, and the value at an iterator. Included from KavraOps.td.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_ITERATION_OPS_TD
#define KAVRA_ITERATION_OPS_TD

include "mlir/Interfaces/ControlFlowInterfaces.td"
include "mlir/Interfaces/LoopLikeInterface.td"

//===----------------------------------------------------------------------===//
// Iteration spaces and values
//===----------------------------------------------------------------------===//

def Kavra_ExtractIterSpaceOp : Kavra_Op<"extract_iteration_space",
    [Pure, DeclareOpInterfaceMethods<InferTypeOpInterface,
                                     ["inferReturnTypes"]>]> {
  let summary = "Extracts an iteration space over a range of levels";
  let description = [{
    Yields the iteration space over the stored entries of the levels
    `loLvl` up to, not including, `hiLvl` of a sparse tensor. A space that
    starts at level 0 is taken from the tensor alone; a deeper one is taken
    under the iterator over the levels right above it.

    ```mlir
    %s0 = kavra.extract_iteration_space %t lvls = 0
        : tensor<4x8xf32, #CSR> -> !kavra.iter_space<#CSR, lvls = 0>
    %s1 = kavra.extract_iteration_space %t at %it lvls = 1
        : tensor<4x8xf32, #CSR>, !kavra.iterator<#CSR, lvls = 0>
       -> !kavra.iter_space<#CSR, lvls = 1>
    ```
  }];
  let arguments = (ins AnyKavraTensor:$tensor,
                       Optional<KavraIterator>:$parentIter,
                       LevelAttr:$loLvl, LevelAttr:$hiLvl);
  let results = (outs KavraIterSpace:$result);
  let assemblyFormat = [{
    $tensor (`at` $parentIter^)? `lvls` `=` custom<LevelRange>($loLvl, $hiLvl)
    attr-dict `:` type($tensor) (`,` qualified(type($parentIter))^)?
    `->` qualified(type($result))
  }];
  let builders = [
    OpBuilder<(ins "::mlir::Value":$tensor, "::mlir::Value":$parentIter,
                   "uint64_t":$loLvl), [{
      build($_builder, $_state, tensor, parentIter, loLvl, loLvl + 1);
    }]>,
    OpBuilder<(ins "::mlir::Value":$tensor), [{
      build($_builder, $_state, tensor, ::mlir::Value(), 0);
    }]>
  ];
  let hasVerifier = 1;
}

def Kavra_ExtractValOp : Kavra_Op<"extract_value", [
    Pure, TypesMatchWith<"result type matches element type of tensor",
                         "tensor", "result",
                         "::llvm::cast<::mlir::RankedTensorType>($_self)"
                         ".getElementType()">]> {
  let summary = "Extracts the value at a last-level iterator";
  let description = [{
    Yields the value of the sparse tensor's stored entry at which the
    iterator stands. The iterator's space must end at the last level.

    ```mlir
    %v = kavra.extract_value %t at %it
       : tensor<4x8xf32, #CSR>, !kavra.iterator<#CSR, lvls = 1>
    ```
  }];
  let arguments = (ins AnyKavraTensor:$tensor, KavraIterator:$iterator);
  let results = (outs AnyNonTokenType:$result);
  let assemblyFormat = [{
    $tensor `at` $iterator attr-dict `:` type($tensor) `,`
    qualified(type($iterator))
  }];
  let hasVerifier = 1;
}

#endif // KAVRA_ITERATION_OPS_TD
