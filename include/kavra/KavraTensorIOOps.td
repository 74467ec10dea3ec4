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
    %t = kavra.new %src : !llvm.ptr to tensor<?x?xf64, #CSR>
    ```
  }];
  let arguments = (ins AnyNonTokenType:$source);
  let results = (outs AnyKavraTensor:$result);
  let assemblyFormat = "$source attr-dict `:` type($source) `to` type($result)";
}

def Kavra_OutOp : Kavra_Op<"out"> {
  let summary = "Writes a sparse tensor to a destination";
  let description = [{
    Writes the entries of `tensor` to `dest`, a value of any kind.

    ```mlir
    kavra.out %t, %dest : tensor<?x?xf64, #CSR>, !llvm.ptr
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
    kavra.print %t : tensor<?x?xf64, #CSR>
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
    Yields true when the lowering keeps sparse tensors in a runtime library,
    false when it generates their storage code directly.

    ```mlir
    %r = kavra.has_runtime_library
    ```
  }];
  let results = (outs SignlessI1:$result);
  let assemblyFormat = "attr-dict";
}

def Kavra_NumberOfEntriesOp : Kavra_Op<"number_of_entries", [Pure]> {
  let summary = "Yields the number of stored entries of a sparse tensor";
  let description = [{
    ```mlir
    %n = kavra.number_of_entries %t : tensor<?x?xf64, #CSR>
    ```
  }];
  let arguments = (ins AnyKavraTensor:$tensor);
  let results = (outs IndexValue:$result);
  let assemblyFormat = "$tensor attr-dict `:` type($tensor)";
}

#endif // KAVRA_TENSOR_IO_OPS_TD
