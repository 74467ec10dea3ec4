//===- KavraStorageOps.td - Storage-level operations -------*- tablegen -*-===//
//
// Operations on a sparse tensor's storage: its metadata, buffer growth,
// sorting and finalisation. Included from KavraOps.td.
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
    Creates a storage specifier of the result type, optionally starting from
    an existing specifier. The two specifier types need not be related.

    ```mlir
    %0 = kavra.storage_specifier.init : !kavra.storage_specifier<#CSR>
    %1 = kavra.storage_specifier.init with %0
       : from !kavra.storage_specifier<#CSR> to !kavra.storage_specifier<#COO>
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
    Reads the entry of the specifier that the kind and, for all kinds but
    `val_mem_sz`, the level address.

    ```mlir
    %n = kavra.storage_specifier.get %s lvl_sz at 1
       : !kavra.storage_specifier<#CSR>
    ```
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
    Yields a specifier equal to the input with the addressed entry replaced
    by `value`.

    ```mlir
    %t = kavra.storage_specifier.set %s crd_mem_sz at 1 with %v
       : !kavra.storage_specifier<#COO>
    ```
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
// COO reordering
//===----------------------------------------------------------------------===//

def Kavra_ReorderCOOOp : Kavra_Op<"reorder_coo", [Pure]> {
  let summary = "Reorders the entries of a COO tensor";
  let description = [{
    Yields the entries of a COO tensor (a compressed or loose compressed
    first level followed by singleton levels) in the order of a COO type of
    the same storage format and dimension-to-level map, sorted with the named
    algorithm.

    ```mlir
    %1 = kavra.reorder_coo quick_sort %0 : tensor<8x8xf32, #UnorderedCOO>
                                         to tensor<8x8xf32, #OrderedCOO>
    ```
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

//===----------------------------------------------------------------------===//
// Sorting
//===----------------------------------------------------------------------===//

def Kavra_SortOp : Kavra_Op<"sort"> {
  let summary = "Sorts the entries held in one-dimensional buffers";
  let description = [{
    Sorts `n` entries of `xy` with the named algorithm. Each entry of `xy`
    holds the keys, one per dimension of the permutation map `perm_map`,
    then `ny` further values (none when `ny` is absent) that move with the
    keys. Every buffer of `ys` holds one value per entry and is permuted
    jointly with `xy`. Entries compare by their keys in the order that
    `perm_map` gives.

    ```mlir
    kavra.sort hybrid_quick_sort %n, %xy jointly %v
      {ny = 1 : index, perm_map = affine_map<(d0, d1) -> (d0, d1)>}
      : memref<?xindex> jointly memref<?xf32>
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

#endif // KAVRA_STORAGE_OPS_TD
