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
}

def KavraSortKindAttr : Kavra_EnumAttr<Kavra_SortKind, "KavraSortAlgorithm"> {
  let cppClassName = "KavraSortKindAttr";
}

def KavraCrdTransDirectionAttr
    : Kavra_EnumAttr<Kavra_CrdTransDirectionKind, "CrdTransDirection"> {
  let cppClassName = "CrdTransDirectionKindAttr";
}

#endif // KAVRA_ENUMS_TD
