//===- KavraTensorIOOps.td - Tensor creation and output ----*- tablegen -*-===//
//
// Tensor-level operations that create a sparse tensor from a source, write or
// print one, and answer simple queries. Included from KavraOps.td.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_TENSOR_IO_OPS_TD
#define KAVRA_TENSOR_IO_OPS_TD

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

#endif // KAVRA_TENSOR_IO_OPS_TD
