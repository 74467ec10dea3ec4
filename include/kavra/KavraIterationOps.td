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
    `loLvl` up to, not including, `hiLvl` of a sparse tensor, written
    `lvls = lo to hi`, or `lvls = lo` for one level. A space that starts at
    level 0 is taken from the tensor alone; a deeper one is taken under the
    iterator over the levels right above it, after `at`. The result type is
    inferred: the tensor's encoding and the two levels.

    ```mlir
    func.func @spaces(%t: tensor<4x8xf32, #CSR>) {
      %s0 = kavra.extract_iteration_space %t lvls = 0
          : tensor<4x8xf32, #CSR> -> !kavra.iter_space<#CSR, lvls = 0>
      kavra.iterate %it in %s0 : !kavra.iter_space<#CSR, lvls = 0> {
        %s1 = kavra.extract_iteration_space %t at %it lvls = 1
            : tensor<4x8xf32, #CSR>, !kavra.iterator<#CSR, lvls = 0>
           -> !kavra.iter_space<#CSR, lvls = 1>
      }
      return
    }
    ```

    C++ class: `ExtractIterSpaceOp`.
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
    iterator stands, of the tensor's element type. The iterator's space must
    end at the last level.

    ```mlir
    func.func @sum(%t: tensor<4x8xf32, #CSR>, %zero: f32) -> f32 {
      %space = kavra.extract_iteration_space %t lvls = 0 to 2
             : tensor<4x8xf32, #CSR> -> !kavra.iter_space<#CSR, lvls = 0 to 2>
      %r = kavra.iterate %it in %space iter_args(%acc = %zero)
         : !kavra.iter_space<#CSR, lvls = 0 to 2> -> f32 {
        %v = kavra.extract_value %t at %it
           : tensor<4x8xf32, #CSR>, !kavra.iterator<#CSR, lvls = 0 to 2>
        %s = arith.addf %acc, %v : f32
        kavra.yield %s : f32
      }
      return %r : f32
    }
    ```

    C++ class: `ExtractValOp`.
  }];
  let arguments = (ins AnyKavraTensor:$tensor, KavraIterator:$iterator);
  let results = (outs AnyNonTokenType:$result);
  let assemblyFormat = [{
    $tensor `at` $iterator attr-dict `:` type($tensor) `,`
    qualified(type($iterator))
  }];
  let hasVerifier = 1;
}

//===----------------------------------------------------------------------===//
// Loops over iteration spaces
//===----------------------------------------------------------------------===//

def Kavra_IterateOp : Kavra_Op<"iterate", [
    SingleBlockImplicitTerminator<"YieldOp">, RecursiveMemoryEffects,
    RecursivelySpeculatable,
    DeclareOpInterfaceMethods<LoopLikeOpInterface,
        ["getInitsMutable", "getLoopResults", "getRegionIterArgs",
         "getYieldedValuesMutable"]>,
    DeclareOpInterfaceMethods<RegionBranchOpInterface,
        ["getEntrySuccessorOperands"]>]> {
  let summary = "Iterates over a sparse iteration space";
  let description = [{
    Runs its body once per entry of the iteration space, with loop-carried
    values. The body receives the carried values, the coordinates of the
    levels in `crdUsedLvls` (counted from the space's low level) and an
    iterator over the space, in this order, and yields the next carried
    values; the results are the carried values at the end.

    The text names the body's arguments in a header: the iterator, `in`
    and the space; then `at` with one entry per level of the space, a name
    for a coordinate the body receives or `_` for one it does not (`at` may
    be left out when there is none); then `iter_args` with the carried
    values and their initial values; after the colon the space type and,
    with carried values, `->` and their types. Without carried values the
    terminator may be left out. Canonicalization drops the coordinates that
    the body does not use.

    ```mlir
    func.func @rows(%t: tensor<8x8xf64, #COO>, %init: index) -> index {
      %space = kavra.extract_iteration_space %t lvls = 0 to 2
             : tensor<8x8xf64, #COO> -> !kavra.iter_space<#COO, lvls = 0 to 2>
      %r = kavra.iterate %it in %space at(%i, _) iter_args(%acc = %init)
         : !kavra.iter_space<#COO, lvls = 0 to 2> -> index {
        %n = arith.addi %acc, %i : index
        kavra.yield %n : index
      }
      return %r : index
    }
    ```
  }];
  let arguments = (ins KavraIterSpace:$iterSpace,
                       VariadicNonTokenType:$initArgs,
                       LevelSetAttr:$crdUsedLvls);
  let results = (outs VariadicNonTokenType:$results);
  let regions = (region SingleBlockRegion:$region);
  let skipDefaultBuilders = 1;
  let builders = [
    OpBuilder<(ins "::mlir::Value":$iterSpace,
                   "::mlir::ValueRange":$initArgs)>,
    OpBuilder<(ins "::mlir::Value":$iterSpace, "::mlir::ValueRange":$initArgs,
                   "::mlir::kavra::I64BitSet":$crdUsedLvls)>
  ];
  let extraClassDeclaration = [{
    /// The entry-block arguments that carry the coordinates of the used
    /// levels, in ascending level order.
    ::mlir::Block::BlockArgListType getCrds();
    /// The coordinate of level `lvl` of the space, when the body receives
    /// it.
    std::optional<::mlir::Value> getLvlCrd(uint64_t lvl);
    /// The iterator over the space: the last entry-block argument.
    ::mlir::BlockArgument getIterator() {
      return getRegion().getArguments().back();
    }
    /// The number of levels of the space.
    unsigned getSpaceDim() { return getIterSpace().getType().getSpaceDim(); }
  }];
  let hasCanonicalizer = 1;
  let hasCustomAssemblyFormat = 1;
  let hasVerifier = 1;
  let hasRegionVerifier = 1;
}

def Kavra_CoIterateOp : Kavra_Op<"coiterate", [
    AttrSizedOperandSegments, SingleBlockImplicitTerminator<"YieldOp">,
    RecursiveMemoryEffects]> {
  let summary = "Iterates over several sparse iteration spaces together";
  let description = [{
    Walks several iteration spaces together, with loop-carried values. Each
    region handles one case: the set of spaces, by operand position, that
    have an entry at the current coordinates. A region receives the carried
    values, the coordinates of the levels in `crdUsedLvls` and one iterator
    per space of its case, and yields the next carried values.

    The text reads like that of `kavra.iterate`, without an iterator and
    `in`: the spaces in parentheses, `at` with the coordinates, `iter_args`,
    the space types in parentheses after the colon and `->` with the types
    of the carried values; then one `case` per region, with one entry per
    space: the name of its iterator when the space belongs to the case, `_`
    when it does not.

    ```mlir
    func.func @union(%s0: !kavra.iter_space<#CSR, lvls = 0>,
                     %s1: !kavra.iter_space<#CSR, lvls = 0>, %init: index)
        -> index {
      %r = kavra.coiterate (%s0, %s1) at(%i) iter_args(%acc = %init)
         : (!kavra.iter_space<#CSR, lvls = 0>,
            !kavra.iter_space<#CSR, lvls = 0>) -> index
      case %it0, %it1 {
        kavra.yield %acc : index
      }
      case %it0, _ {
        kavra.yield %i : index
      }
      return %r : index
    }
    ```

    C++ class: `CoIterateOp`.
  }];
  let arguments = (ins Variadic<KavraIterSpace>:$iterSpaces,
                       VariadicNonTokenType:$initArgs,
                       LevelSetAttr:$crdUsedLvls,
                       I64BitSetArrayAttr:$cases);
  let results = (outs VariadicNonTokenType:$results);
  let regions = (region VariadicRegion<SingleBlockRegion>:$caseRegions);
  let builders = [
    OpBuilder<(ins "::mlir::ValueRange":$iterSpaces,
                   "::mlir::ValueRange":$initArgs, "unsigned":$numCases)>
  ];
  let extraClassDeclaration = [{
    /// The values that case region `regionIdx` yields.
    ::mlir::ValueRange getYieldedValues(unsigned regionIdx);
    /// The case regions whose case is a subset of case `caseIdx`, in region
    /// order; the region of `caseIdx` is among them.
    ::llvm::SmallVector<::mlir::Region *> getSubCasesOf(unsigned caseIdx);
    /// The set of spaces of case `caseIdx`.
    ::mlir::kavra::I64BitSet getRegionDefinedSpace(unsigned caseIdx);
  }];
  let hasCustomAssemblyFormat = 1;
  let hasVerifier = 1;
  let hasRegionVerifier = 1;
}

#endif // KAVRA_ITERATION_OPS_TD
