//===- KavraTensorOps.td - Tensor-level operations ---------*- tablegen -*-===//
//
// Operations on whole sparse tensors: creation, conversion, reinterpretation,
// assembly and the buffer accessors. Included from KavraOps.td.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_TENSOR_OPS_TD
#define KAVRA_TENSOR_OPS_TD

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

#endif // KAVRA_TENSOR_OPS_TD
