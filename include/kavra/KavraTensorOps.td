//===- KavraTensorOps.td - Tensor-level operations ---------*- tablegen -*-===//
//
// Operations on whole sparse tensors: creation from a source, output and
// printing, simple queries, conversion, reinterpretation under another
// dimension-to-level map, concatenation, the size of one level and the
// translation of coordinates between dimension and level space. Included
// from KavraOps.td.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_TENSOR_OPS_TD
#define KAVRA_TENSOR_OPS_TD

//===----------------------------------------------------------------------===//
// Creation and output
//===----------------------------------------------------------------------===//

def Kavra_NewOp : Kavra_Op<"new", [Pure]> {
  let summary = "Creates a sparse tensor from a source of entries";
  let description = [{
    Creates a sparse tensor whose entries come from `source`, a value of any
    kind (a file name, a pointer to a reader, ...): what it means is decided
    by the lowering.

    ```mlir
    func.func @new(%file: memref<?xi8>) -> tensor<?x?xf64, #CSR> {
      %t = kavra.new %file : memref<?xi8> to tensor<?x?xf64, #CSR>
      return %t : tensor<?x?xf64, #CSR>
    }
    ```
  }];
  let arguments = (ins AnyNonTokenType:$source);
  let results = (outs AnyKavraTensor:$result);
  let assemblyFormat = "$source attr-dict `:` type($source) `to` type($result)";
}

def Kavra_OutOp : Kavra_Op<"out"> {
  let summary = "Writes a sparse tensor to a destination";
  let description = [{
    Writes the entries of `tensor` to `dest`, a value of any kind (a file
    name, a pointer to a writer, ...): what it means is decided by the
    lowering.

    ```mlir
    func.func @out(%t: tensor<?x?xf64, #CSR>, %file: memref<?xi8>) {
      kavra.out %t, %file : tensor<?x?xf64, #CSR>, memref<?xi8>
      return
    }
    ```
  }];
  let arguments = (ins AnyKavraTensor:$tensor, AnyNonTokenType:$dest);
  let assemblyFormat = [{
    $tensor `,` $dest attr-dict `:` type($tensor) `,` type($dest)
  }];
}

def Kavra_PrintOp : Kavra_Op<"print"> {
  let summary = "Prints a sparse tensor";
  let description = [{
    Prints the storage of `tensor`, for debugging.

    ```mlir
    func.func @print(%t: tensor<?x?xf64, #CSR>) {
      kavra.print %t : tensor<?x?xf64, #CSR>
      return
    }
    ```
  }];
  let arguments = (ins AnyKavraTensor:$tensor);
  let assemblyFormat = "$tensor attr-dict `:` type($tensor)";
}

//===----------------------------------------------------------------------===//
// Simple queries
//===----------------------------------------------------------------------===//

def Kavra_HasRuntimeLibraryOp : Kavra_Op<"has_runtime_library"> {
  let summary = "Tells whether sparse tensors are backed by a runtime library";
  let description = [{
    Yields an `i1`: true when the lowering keeps sparse tensors in a
    runtime library, false when it generates their storage code directly.

    ```mlir
    func.func @runtime() -> i1 {
      %r = kavra.has_runtime_library
      return %r : i1
    }
    ```
  }];
  let results = (outs SignlessI1:$result);
  let assemblyFormat = "attr-dict";
}

def Kavra_NumberOfEntriesOp : Kavra_Op<"number_of_entries", [Pure]> {
  let summary = "Yields the number of stored entries of a sparse tensor";
  let description = [{
    Yields, as an `index`, the number of entries that a sparse tensor
    stores.

    ```mlir
    func.func @entries(%t: tensor<?x?xf64, #CSR>) -> index {
      %n = kavra.number_of_entries %t : tensor<?x?xf64, #CSR>
      return %n : index
    }
    ```
  }];
  let arguments = (ins AnyKavraTensor:$tensor);
  let results = (outs IndexValue:$result);
  let assemblyFormat = "$tensor attr-dict `:` type($tensor)";
}

//===----------------------------------------------------------------------===//
// Conversion and reinterpretation
//===----------------------------------------------------------------------===//

def Kavra_ConvertOp : Kavra_Op<"convert",
    [Pure, DeclareOpInterfaceMethods<StageWithSortSparseOpInterface,
                                     ["needsExtraSort"]>]> {
  let summary = "Converts between tensor types of equal rank";
  let description = [{
    Converts a ranked tensor into another ranked tensor type of the same
    rank: dense to sparse, sparse to dense, or between encodings. A static
    result extent must match the source extent. A conversion between equal
    types folds away.

    ```mlir
    func.func @convert(%d: tensor<64x?xf64>) -> tensor<64x?xf64, #CSC> {
      %0 = kavra.convert %d : tensor<64x?xf64> to tensor<64x?xf64, #CSR>
      %1 = kavra.convert %0 : tensor<64x?xf64, #CSR> to tensor<64x?xf64, #CSC>
      return %1 : tensor<64x?xf64, #CSC>
    }
    ```
  }];
  let arguments = (ins AnyNonTokenRankedTensor:$source);
  let results = (outs AnyNonTokenRankedTensor:$dest);
  let assemblyFormat = "$source attr-dict `:` type($source) `to` type($dest)";
  let hasFolder = 1;
  let hasVerifier = 1;
}

def Kavra_ReinterpretMapOp : Kavra_Op<"reinterpret_map", [NoMemoryEffect]> {
  let summary = "Views a sparse tensor under another dimension-to-level map";
  let description = [{
    Views the source under an encoding with the same storage: the same level
    types, widths, element type and level sizes. Only the way levels map back
    to dimensions changes; no data moves. A reinterpretation to the source
    type, or one that undoes another, folds away.

    ```mlir
    func.func @reinterpret(%t: tensor<6x12xi32, #BSR>)
        -> tensor<3x4x2x3xi32, #DSDD> {
      %0 = kavra.reinterpret_map %t
         : tensor<6x12xi32, #BSR> to tensor<3x4x2x3xi32, #DSDD>
      return %0 : tensor<3x4x2x3xi32, #DSDD>
    }
    ```
  }];
  let arguments = (ins AnyKavraTensor:$source);
  let results = (outs AnyKavraTensor:$dest);
  let assemblyFormat = "$source attr-dict `:` type($source) `to` type($dest)";
  let builders = [
    OpBuilder<(ins "::mlir::kavra::KavraEncodingAttr":$dstEnc,
                   "::mlir::Value":$source)>
  ];
  let hasFolder = 1;
  let hasVerifier = 1;
}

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

#endif // KAVRA_TENSOR_OPS_TD
