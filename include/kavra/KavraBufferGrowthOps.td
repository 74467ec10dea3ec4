//===- KavraBufferGrowthOps.td - Buffer growth, insertion -*- tablegen -*-===//
//
// Storage-level operations around insertion into a sparse tensor: appending
// to a buffer, the expanded access pattern, and the finalisation of a tensor
// after insertions. Included from KavraOps.td.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_BUFFER_GROWTH_OPS_TD
#define KAVRA_BUFFER_GROWTH_OPS_TD

// The scratch values buffer of the expanded access pattern, with the
// predicate and text of StridedNonTokenMemRef1D. Its C++ type is a plain
// type, so that the textual form reads any type and the verifier, not the
// parser, refuses one that is not a strided 1-D memref.
def Kavra_ExpandedValuesBuffer : Type<StridedNonTokenMemRef1D.predicate,
                                      StridedNonTokenMemRef1D.summary>;

//===----------------------------------------------------------------------===//
// Buffer append
//===----------------------------------------------------------------------===//

def Kavra_PushBackOp : Kavra_Op<"push_back", [
    TypesMatchWith<"value type matches element type of inBuffer", "inBuffer",
                   "value",
                   "::llvm::cast<::mlir::MemRefType>($_self).getElementType()">,
    AllTypesMatch<["inBuffer", "outBuffer"]>]> {
  let summary = "Appends a value to a buffer whose used size is known";
  let description = [{
    Appends `value`, `n` times (once when `n` is absent), to the first
    `curSize` entries of `inBuffer`. Yields the buffer, which may have been
    reallocated to make room, and the new used size. With `inbounds` the
    caller asserts that the buffer is large enough already. A constant `n`
    must be at least 1.

    ```mlir
    func.func @push_back(%cur: index, %in: memref<?xf64>, %v: f64, %n: index)
        -> (memref<?xf64>, index) {
      %buf, %sz = kavra.push_back inbounds %cur, %in, %v, %n
                : index, memref<?xf64>, f64, index
      return %buf, %sz : memref<?xf64>, index
    }
    ```
  }];
  let arguments = (ins IndexValue:$curSize,
                       NonTokenMemRef1D:$inBuffer,
                       AnyNonTokenType:$value,
                       Optional<IndexValue>:$n,
                       AnyUnitAttr:$inbounds);
  let results = (outs NonTokenMemRef1D:$outBuffer, IndexValue:$newSize);
  let assemblyFormat = [{
    (`inbounds` $inbounds^)? $curSize `,` $inBuffer `,` $value (`,` $n^)?
    attr-dict `:` type($curSize) `,` type($inBuffer) `,` type($value)
    (`,` type($n)^)?
  }];
  let builders = [
    OpBuilder<(ins "::mlir::Value":$curSize, "::mlir::Value":$inBuffer,
                   "::mlir::Value":$value), [{
      build($_builder, $_state, curSize, inBuffer, value,
            /*n=*/::mlir::Value(), /*inbounds=*/false);
    }]>
  ];
  let hasVerifier = 1;
}

//===----------------------------------------------------------------------===//
// Expanded access pattern
//===----------------------------------------------------------------------===//

def Kavra_ExpandOp : Kavra_Op<"expand"> {
  let summary = "Provides the scratch buffers of an expanded insertion";
  let description = [{
    Yields, for inserting into the innermost level of a sparse tensor, a
    values buffer, a flag buffer that marks the filled entries, a buffer of
    the coordinates added so far and their count. Nothing relates the
    buffers' element types or sizes to the tensor. `kavra.compress` takes
    the four back.

    ```mlir
    func.func @expand(%t: tensor<8x8xf64, #CSR>) {
      %values, %filled, %added, %count = kavra.expand %t
          : tensor<8x8xf64, #CSR>
         to memref<?xf64>, memref<?xi1>, memref<?xindex>
      return
    }
    ```
  }];
  let arguments = (ins AnyKavraTensor:$tensor);
  let results = (outs Kavra_ExpandedValuesBuffer:$values,
                      I1MemRef1D:$filled,
                      IndexMemRef1D:$added,
                      IndexValue:$count);
  let assemblyFormat = [{
    $tensor attr-dict `:` type($tensor) `to` type($values) `,` type($filled)
    `,` type($added)
  }];
}

def Kavra_CompressOp : Kavra_Op<"compress",
    [AllTypesMatch<["tensor", "result"]>]> {
  let summary = "Inserts the contents of the expanded scratch buffers";
  let description = [{
    Inserts the `count` entries recorded in the scratch buffers of a
    `kavra.expand` into the innermost level of `tensor`, at the coordinates
    of all outer levels (one per level but the last), and yields the
    tensor, of the same type.

    ```mlir
    func.func @compress(%t: tensor<8x8xf64, #CSR>, %i: index)
        -> tensor<8x8xf64, #CSR> {
      %values, %filled, %added, %count = kavra.expand %t
          : tensor<8x8xf64, #CSR>
         to memref<?xf64>, memref<?xi1>, memref<?xindex>
      %r = kavra.compress %values, %filled, %added, %count into %t[%i]
         : memref<?xf64>, memref<?xi1>, memref<?xindex>, tensor<8x8xf64, #CSR>
      return %r : tensor<8x8xf64, #CSR>
    }
    ```
  }];
  let arguments = (ins Kavra_ExpandedValuesBuffer:$values,
                       I1MemRef1D:$filled,
                       IndexMemRef1D:$added,
                       IndexValue:$count,
                       AnyKavraTensor:$tensor,
                       VariadicIndexValue:$lvlCoords);
  let results = (outs AnyKavraTensor:$result);
  let assemblyFormat = [{
    $values `,` $filled `,` $added `,` $count `into` $tensor `[` $lvlCoords `]`
    attr-dict `:` type($values) `,` type($filled) `,` type($added) `,`
    type($tensor)
  }];
  let hasVerifier = 1;
}

//===----------------------------------------------------------------------===//
// Finalisation
//===----------------------------------------------------------------------===//

def Kavra_LoadOp : Kavra_Op<"load", [SameOperandsAndResultType]> {
  let summary = "Finishes a sparse tensor for use as a value";
  let description = [{
    Marks the point from which the tensor is used as a finished value; the
    result has the operand's type. With `hasInserts`, insertions into the
    tensor came before this point.

    ```mlir
    func.func @load(%t: tensor<8x8xf64, #CSR>) -> tensor<8x8xf64, #CSR> {
      %r = kavra.load %t hasInserts : tensor<8x8xf64, #CSR>
      return %r : tensor<8x8xf64, #CSR>
    }
    ```
  }];
  let arguments = (ins AnyKavraTensor:$tensor, AnyUnitAttr:$hasInserts);
  let results = (outs AnyNonTokenTensor:$result);
  let assemblyFormat = [{
    $tensor (`hasInserts` $hasInserts^)? attr-dict `:` type($tensor)
  }];
}

#endif // KAVRA_BUFFER_GROWTH_OPS_TD
