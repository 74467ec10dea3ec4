//===- KavraStorageOps.td - Storage-level operations -------*- tablegen -*-===//
//
// Operations on a sparse tensor's storage: the storage specifier that holds
// its sizes, appending to a buffer, the expanded access pattern of insertion,
// the finalisation after insertions, the sorting of buffers and the
// reordering of a COO tensor. Included from KavraOps.td.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_STORAGE_OPS_TD
#define KAVRA_STORAGE_OPS_TD

//===----------------------------------------------------------------------===//
// Storage specifier
//===----------------------------------------------------------------------===//

def Kavra_StorageSpecifierInitOp
    : Kavra_Op<"storage_specifier.init", [Pure]> {
  let summary = "Creates a storage specifier";
  let description = [{
    Creates a storage specifier of the result type. With `with`, it starts
    from the entries of an existing specifier, whose type follows `from`;
    the two specifier types need not be related.

    ```mlir
    func.func @init(%s: !kavra.storage_specifier<#CSR>) {
      %0 = kavra.storage_specifier.init : !kavra.storage_specifier<#CSR>
      %1 = kavra.storage_specifier.init with %s
         : from !kavra.storage_specifier<#CSR> to !kavra.storage_specifier<#COO>
      return
    }
    ```
  }];
  let arguments = (ins Optional<StorageSpecifierMetadata>:$source);
  let results = (outs StorageSpecifierMetadata:$result);
  // The text is that of the declarative format
  //   attr-dict (`with` $source^)? `:` (`from` type($source)^ `to`)?
  //   type($result)
  // except that a source type given without a source is read and ignored,
  // where the generated parser would refuse it.
  let hasCustomAssemblyFormat = 1;
  let builders = [
    OpBuilder<(ins "::mlir::Type":$result), [{
      build($_builder, $_state, result, ::mlir::Value());
    }]>
  ];
}

// Get and set address one entry of a specifier by kind and optional level;
// their verifiers share the check that the entry exists.
class Kavra_StorageSpecifierAccessOp<string mnemonic, list<Trait> traits = []>
    : Kavra_Op<mnemonic, !listconcat([Pure], traits)> {
  let hasVerifier = 1;
}

// The result types of get and set are inferred (an index, and the type of
// the specifier that set updates); the framework generates the inference.
def Kavra_GetStorageSpecifierOp : Kavra_StorageSpecifierAccessOp<
    "storage_specifier.get"> {
  let summary = "Reads one entry of a storage specifier";
  let description = [{
    Reads one entry of a specifier, as an `index`. The entry is named by its
    kind, a keyword of `#kavra<kind ...>` (`StorageSpecifierKindAttr`), and,
    for every kind but `val_mem_sz`, a level after `at`, below the level
    rank. `pos_mem_sz` is refused on a singleton level, `dim_offset` and
    `dim_stride` on a specifier without slices. A read of an entry that a
    chain of `kavra.storage_specifier.set` operations wrote folds to the
    value written last.

    ```mlir
    func.func @get(%s: !kavra.storage_specifier<#COO>) -> (index, index) {
      %n = kavra.storage_specifier.get %s lvl_sz at 1
         : !kavra.storage_specifier<#COO>
      %m = kavra.storage_specifier.get %s val_mem_sz
         : !kavra.storage_specifier<#COO>
      return %n, %m : index, index
    }
    ```

    C++ class: `GetStorageSpecifierOp`.
  }];
  let arguments = (ins StorageSpecifierMetadata:$specifier,
                       AnyStorageSpecifierKindAttr:$specifierKind,
                       OptionalAttr<LevelAttr>:$level);
  let results = (outs IndexValue:$result);
  let assemblyFormat = [{
    $specifier $specifierKind (`at` $level^)? attr-dict `:`
    qualified(type($specifier))
  }];
  let hasFolder = 1;
}

def Kavra_SetStorageSpecifierOp : Kavra_StorageSpecifierAccessOp<
    "storage_specifier.set",
    [AllTypesMatch<["result", "specifier"]>]> {
  let summary = "Replaces one entry of a storage specifier";
  let description = [{
    Yields a specifier equal to the input with one entry replaced by
    `value`. The entry is addressed as in `kavra.storage_specifier.get`;
    the result has the input's type.

    ```mlir
    func.func @set(%s: !kavra.storage_specifier<#COO>, %v: index)
        -> !kavra.storage_specifier<#COO> {
      %t = kavra.storage_specifier.set %s crd_mem_sz at 0 with %v
         : !kavra.storage_specifier<#COO>
      return %t : !kavra.storage_specifier<#COO>
    }
    ```

    C++ class: `SetStorageSpecifierOp`.
  }];
  let arguments = (ins StorageSpecifierMetadata:$specifier,
                       AnyStorageSpecifierKindAttr:$specifierKind,
                       OptionalAttr<LevelAttr>:$level,
                       IndexValue:$value);
  let results = (outs StorageSpecifierMetadata:$result);
  let assemblyFormat = [{
    $specifier $specifierKind (`at` $level^)? `with` $value attr-dict `:`
    qualified(type($result))
  }];
}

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

// The scratch values buffer of the expanded access pattern, with the
// predicate and text of StridedNonTokenMemRef1D. Its C++ type is a plain
// type, so that the textual form reads any type and the verifier, not the
// parser, refuses one that is not a strided 1-D memref.
def Kavra_ExpandedValuesBuffer : Type<StridedNonTokenMemRef1D.predicate,
                                      StridedNonTokenMemRef1D.summary>;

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

//===----------------------------------------------------------------------===//
// Sorting
//===----------------------------------------------------------------------===//

def Kavra_SortOp : Kavra_Op<"sort"> {
  let summary = "Sorts the entries held in one-dimensional buffers";
  let description = [{
    Sorts, in place, `n` entries of `xy` with the named algorithm, a
    keyword of `#kavra<KavraSortAlgorithm ...>`. Each entry of `xy` holds
    the keys, one per dimension of the permutation map `perm_map`, then `ny`
    further values (none when `ny` is absent) that move with the keys.
    Every buffer of `ys` holds one value per entry and is permuted jointly
    with `xy`. Entries compare by their keys in the order that `perm_map`
    gives. When `n` is a constant, buffers of a static size must be large
    enough.

    ```mlir
    func.func @sort(%n: index, %xy: memref<?xindex>, %v: memref<?xf32>) {
      kavra.sort hybrid_quick_sort %n, %xy jointly %v
        {ny = 1 : index, perm_map = affine_map<(d0, d1) -> (d0, d1)>}
        : memref<?xindex> jointly memref<?xf32>
      return
    }
    ```
  }];
  let arguments = (ins IndexValue:$n,
                       IntOrIndexMemRef1D:$xy,
                       VariadicNonTokenMemRef1D:$ys,
                       AnyAffineMapAttr:$perm_map,
                       OptionalAttr<IndexIntegerAttr>:$ny,
                       AnyKavraSortKindAttr:$algorithm);
  let assemblyFormat = [{
    $algorithm $n `,` $xy (`jointly` $ys^)? attr-dict `:` type($xy)
    (`jointly` type($ys)^)?
  }];
  let hasVerifier = 1;
}

//===----------------------------------------------------------------------===//
// COO reordering
//===----------------------------------------------------------------------===//

def Kavra_ReorderCOOOp : Kavra_Op<"reorder_coo", [Pure]> {
  let summary = "Reorders the entries of a COO tensor";
  let description = [{
    Yields the entries of a COO tensor (a compressed or loose compressed
    first level followed by singleton levels, the last one unique) as a
    tensor of another COO type with the same storage format and
    dimension-to-level map, sorted with the named algorithm, a keyword of
    `#kavra<KavraSortAlgorithm ...>`. It folds to its input when the two
    encodings are the same.

    ```mlir
    func.func @reorder(%t: tensor<8x8xf32, #UnorderedCOO>)
        -> tensor<8x8xf32, #COO> {
      %0 = kavra.reorder_coo quick_sort %t
         : tensor<8x8xf32, #UnorderedCOO> to tensor<8x8xf32, #COO>
      return %0 : tensor<8x8xf32, #COO>
    }
    ```

    C++ class: `ReorderCOOOp`.
  }];
  let arguments = (ins AnyKavraTensor:$inputCoo,
                       AnyKavraSortKindAttr:$algorithm);
  let results = (outs AnyKavraTensor:$resultCoo);
  let assemblyFormat = [{
    $algorithm $inputCoo attr-dict `:` type($inputCoo) `to` type($resultCoo)
  }];
  let hasFolder = 1;
  let hasVerifier = 1;
}

#endif // KAVRA_STORAGE_OPS_TD
