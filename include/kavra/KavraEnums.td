//===- KavraEnums.td - kavra enumerations and attributes ---*- tablegen -*-===//
//
// The closed enumerations of the dialect: the entries of a storage specifier,
// the sort algorithms and the directions of coordinate translation. Each one
// is held by an attribute so that operations can keep it as a property.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_ENUMS_TD
#define KAVRA_ENUMS_TD

include "kavra/KavraDialect.td"
include "mlir/IR/AttrTypeBase.td"
include "mlir/IR/EnumAttr.td"

// The enumerations themselves. Their summaries are the texts that operation
// constraints quote for a property of the wrong kind.

def Kavra_StorageSpecifierKind
    : I32EnumAttr<"StorageSpecifierKind",
                  "sparse tensor storage specifier kind", [
        I32EnumAttrCase<"LvlSz", 0, "lvl_sz">,
        I32EnumAttrCase<"PosMemSz", 1, "pos_mem_sz">,
        I32EnumAttrCase<"CrdMemSz", 2, "crd_mem_sz">,
        I32EnumAttrCase<"ValMemSz", 3, "val_mem_sz">,
        I32EnumAttrCase<"DimOffset", 4, "dim_offset">,
        I32EnumAttrCase<"DimStride", 5, "dim_stride">
      ]> {
  let genSpecializedAttr = 0;
  let cppNamespace = "::mlir::kavra";
}

def Kavra_SortKind
    : I32EnumAttr<"KavraSortKind", "sparse tensor sort algorithm", [
        I32EnumAttrCase<"HybridQuickSort", 0, "hybrid_quick_sort">,
        I32EnumAttrCase<"InsertionSortStable", 1, "insertion_sort_stable">,
        I32EnumAttrCase<"QuickSort", 2, "quick_sort">,
        I32EnumAttrCase<"HeapSort", 3, "heap_sort">
      ]> {
  let genSpecializedAttr = 0;
  let cppNamespace = "::mlir::kavra";
}

def Kavra_CrdTransDirectionKind
    : I32EnumAttr<"CrdTransDirectionKind",
                  "sparse tensor coordinate translation direction", [
        I32EnumAttrCase<"DimToLvl", 0, "dim_to_lvl">,
        I32EnumAttrCase<"LvlToDim", 1, "lvl_to_dim">
      ]> {
  let genSpecializedAttr = 0;
  let cppNamespace = "::mlir::kavra";
}

// The attributes. The record names are the names that the generated parse
// failure message quotes. The format prints the bare keyword (no leading
// blank), so that an operation format shows `op lvl_sz`; the dialect's
// printer adds the mnemonic and the blank for the attribute on its own
// (`#kavra<kind lvl_sz>`).

class Kavra_EnumAttr<EnumInfo enumInfo, string attrMnemonic>
    : EnumAttr<Kavra_Dialect, enumInfo, attrMnemonic> {
  let assemblyFormat = "`` $value";
}

def KavraStorageSpecifierKindAttr
    : Kavra_EnumAttr<Kavra_StorageSpecifierKind, "kind"> {
  let cppClassName = "StorageSpecifierKindAttr";
  let description = [{
    One entry of a storage specifier (`!kavra.storage_specifier`), written
    `#kavra<kind lvl_sz>` on its own and as the bare keyword in
    `kavra.storage_specifier.get` and `kavra.storage_specifier.set`. The
    keyword may also be written as a string (`#kavra<kind "lvl_sz">`).

    | Keyword | Entry |
    | :------ | :---- |
    | `lvl_sz` | the size of a level |
    | `pos_mem_sz` | the used size of a level's positions buffer |
    | `crd_mem_sz` | the used size of a level's coordinates buffer |
    | `val_mem_sz` | the used size of the values buffer (no level) |
    | `dim_offset` | the offset of one dimension of a slice |
    | `dim_stride` | the stride of one dimension of a slice |

    ```mlir
    func.func private @kinds() attributes {
      size = #kavra<kind lvl_sz>, stride = #kavra<kind dim_stride>}
    ```
  }];
}

def KavraSortKindAttr : Kavra_EnumAttr<Kavra_SortKind, "KavraSortAlgorithm"> {
  let cppClassName = "KavraSortKindAttr";
  let description = [{
    A sort algorithm, written `#kavra<KavraSortAlgorithm quick_sort>` on its
    own and as the bare keyword in `kavra.sort` and `kavra.reorder_coo`:
    `hybrid_quick_sort`, `insertion_sort_stable`, `quick_sort` or
    `heap_sort`.

    ```mlir
    func.func private @algorithms() attributes {
      a = #kavra<KavraSortAlgorithm hybrid_quick_sort>,
      b = #kavra<KavraSortAlgorithm insertion_sort_stable>}
    ```
  }];
}

def KavraCrdTransDirectionAttr
    : Kavra_EnumAttr<Kavra_CrdTransDirectionKind, "CrdTransDirection"> {
  let cppClassName = "CrdTransDirectionKindAttr";
  let description = [{
    The direction of a coordinate translation, written
    `#kavra<CrdTransDirection dim_to_lvl>` on its own and as the bare
    keyword in `kavra.crd_translate`: `dim_to_lvl` (dimension coordinates to
    level coordinates) or `lvl_to_dim` (back).

    ```mlir
    func.func private @directions() attributes {
      forward = #kavra<CrdTransDirection dim_to_lvl>,
      back = #kavra<CrdTransDirection lvl_to_dim>}
    ```
  }];
}

#endif // KAVRA_ENUMS_TD
