//===- KavraTensorQueryOps.td - Concatenation and queries --*- tablegen -*-===//
//
// Tensor-level operations that join tensors or ask about their storage:
// concatenation, the size of one level and the translation of coordinates
// between dimension and level space. Included from KavraOps.td.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_TENSOR_QUERY_OPS_TD
#define KAVRA_TENSOR_QUERY_OPS_TD

//===----------------------------------------------------------------------===//
// Concatenation
//===----------------------------------------------------------------------===//

def Kavra_ConcatenateOp : Kavra_Op<"concatenate",
    [Pure, DeclareOpInterfaceMethods<StageWithSortSparseOpInterface,
                                     ["needsExtraSort"]>]> {
  let summary = "Concatenates ranked tensors along one dimension";
  let description = [{
    Joins two or more ranked tensors of the same rank along `dimension`.
    The inputs have static shapes that agree outside that dimension; a
    static result extent along it is the sum of the input extents. Inputs
    and result may be dense or sparse, with any encodings.

    ```mlir
    func.func @concatenate(%a: tensor<2x4xf64, #CSR>, %b: tensor<3x4xf64>)
        -> tensor<5x4xf64, #CSR> {
      %c = kavra.concatenate %a, %b {dimension = 0 : index}
         : tensor<2x4xf64, #CSR>, tensor<3x4xf64> to tensor<5x4xf64, #CSR>
      return %c : tensor<5x4xf64, #CSR>
    }
    ```
  }];
  let arguments = (ins VariadicNonTokenRankedTensor:$inputs,
                       DimensionAttr:$dimension);
  let results = (outs AnyNonTokenRankedTensor:$result);
  let assemblyFormat = [{
    $inputs attr-dict `:` type($inputs) `to` type($result)
  }];
  let hasVerifier = 1;
}

//===----------------------------------------------------------------------===//
// Level size
//===----------------------------------------------------------------------===//

def Kavra_LvlOp : Kavra_Op<"lvl", [ConditionallySpeculatable,
                                   NoMemoryEffect]> {
  let summary = "Yields the size of one storage level";
  let description = [{
    Yields the size of level `index` of a sparse tensor: the dimension
    sizes carried through the encoding's dimension-to-level map. It folds to
    an `arith.constant` when the level and its size are known statically,
    and it is hoisted or speculated only with a constant level.

    ```mlir
    func.func @lvl(%t: tensor<?x64xf32, #CSC>) -> (index, index) {
      %c0 = arith.constant 0 : index
      %c1 = arith.constant 1 : index
      %n0 = kavra.lvl %t, %c0 : tensor<?x64xf32, #CSC>
      %n1 = kavra.lvl %t, %c1 : tensor<?x64xf32, #CSC>
      return %n0, %n1 : index, index
    }
    ```
  }];
  let arguments = (ins AnyKavraTensor:$tensor, IndexValue:$index);
  let results = (outs IndexValue:$result);
  let assemblyFormat = "attr-dict $tensor `,` $index `:` type($tensor)";
  let builders = [
    // Materialises the level as an index constant ahead of the operation.
    OpBuilder<(ins "::mlir::Value":$source, "int64_t":$index)>,
    OpBuilder<(ins "::mlir::Value":$source, "::mlir::Value":$index)>
  ];
  let extraClassDeclaration = [{
    /// The level number when it is a constant.
    std::optional<int64_t> getConstantLvlIndex();

    /// Only a constant level can be hoisted: another may be out of range.
    ::mlir::Speculation::Speculatability getSpeculatability();
  }];
  let hasFolder = 1;
  let hasVerifier = 1;
}

//===----------------------------------------------------------------------===//
// Coordinate translation
//===----------------------------------------------------------------------===//

def Kavra_CrdTranslateOp : Kavra_Op<"crd_translate", [Pure]> {
  let summary = "Translates coordinates between dimension and level space";
  let description = [{
    Translates one coordinate tuple through the maps of `encoder`: one index
    per dimension into one per level (`dim_to_lvl`), or back
    (`lvl_to_dim`). The direction is a keyword of
    `#kavra<CrdTransDirection ...>`; the encoder may also be written as the
    encoding's body alone (`as <{ map = ... }>`). It folds when the map is
    trivial or a permutation, or when it undoes a translation in the
    opposite direction.

    ```mlir
    func.func @translate(%i: index, %j: index) -> (index, index) {
      %l:4 = kavra.crd_translate dim_to_lvl[%i, %j] as #BSR
           : index, index, index, index
      %d:2 = kavra.crd_translate lvl_to_dim[%l#0, %l#1, %l#2, %l#3] as #BSR
           : index, index
      return %d#0, %d#1 : index, index
    }
    ```
  }];
  let arguments = (ins VariadicIndexValue:$inCrds,
                       AnyCrdTransDirectionKindAttr:$direction,
                       AnyKavraEncodingAttr:$encoder);
  let results = (outs VariadicIndexValue:$outCrds);
  let assemblyFormat = [{
    $direction `[` $inCrds `]` `as` $encoder attr-dict `:` type($outCrds)
  }];
  let hasFolder = 1;
  let hasVerifier = 1;
}

#endif // KAVRA_TENSOR_QUERY_OPS_TD
