// RUN: kavra-opt %s -split-input-file -verify-diagnostics

// A keyword outside the enumeration: the list of keywords, then the
// attribute's failure message.

// expected-error@+2 {{expected ::mlir::kavra::KavraSortKind to be one of: hybrid_quick_sort, insertion_sort_stable, quick_sort, heap_sort}}
// expected-error@+1 {{failed to parse KavraSortKindAttr parameter 'value' which is to be a `::mlir::kavra::KavraSortKind`}}
func.func private @f() attributes {a = #kavra<KavraSortAlgorithm bubble_sort>}

// -----

// expected-error@+2 {{expected ::mlir::kavra::StorageSpecifierKind to be one of: lvl_sz, pos_mem_sz, crd_mem_sz, val_mem_sz, dim_offset, dim_stride}}
// expected-error@+1 {{failed to parse KavraStorageSpecifierKindAttr parameter 'value' which is to be a `::mlir::kavra::StorageSpecifierKind`}}
func.func private @f() attributes {a = #kavra<kind LVL_SZ>}

// -----

// expected-error@+2 {{expected ::mlir::kavra::CrdTransDirectionKind to be one of: dim_to_lvl, lvl_to_dim}}
// expected-error@+1 {{failed to parse KavraCrdTransDirectionAttr parameter 'value' which is to be a `::mlir::kavra::CrdTransDirectionKind`}}
func.func private @f() attributes {a = #kavra<CrdTransDirection "dim_to_lvl ">}

// -----

// A keyword of another enumeration is not accepted.
// expected-error@+2 {{expected ::mlir::kavra::CrdTransDirectionKind to be one of: dim_to_lvl, lvl_to_dim}}
// expected-error@+1 {{failed to parse KavraCrdTransDirectionAttr parameter 'value' which is to be a `::mlir::kavra::CrdTransDirectionKind`}}
func.func private @f() attributes {a = #kavra<CrdTransDirection lvl_sz>}

// -----

// No keyword at all: the framework's message, then the failure message.
// expected-error@+2 {{expected valid keyword or string}}
// expected-error@+1 {{failed to parse KavraStorageSpecifierKindAttr parameter 'value' which is to be a `::mlir::kavra::StorageSpecifierKind`}}
func.func private @f() attributes {a = #kavra<kind>}

// -----

// A number is no keyword.
// expected-error@+2 {{expected valid keyword or string}}
// expected-error@+1 {{failed to parse KavraCrdTransDirectionAttr parameter 'value' which is to be a `::mlir::kavra::CrdTransDirectionKind`}}
func.func private @f() attributes {a = #kavra<CrdTransDirection 1>}

// -----

// The short form is not this attribute's text.
// expected-error@+2 {{expected valid keyword or string}}
// expected-error@+1 {{failed to parse KavraSortKindAttr parameter 'value' which is to be a `::mlir::kavra::KavraSortKind`}}
func.func private @f() attributes {a = #kavra.KavraSortAlgorithm<quick_sort>}

// -----

// Mnemonics are case-sensitive.
// expected-error@+1 {{unknown attribute `Kind` in dialect `kavra`}}
func.func private @f() attributes {a = #kavra<Kind lvl_sz>}

// -----

// expected-error@+1 {{unknown attribute `kavraSortAlgorithm` in dialect `kavra`}}
func.func private @f() attributes {a = #kavra<kavraSortAlgorithm quick_sort>}

// -----

// expected-error@+1 {{unknown attribute `CRDTRANSDIRECTION` in dialect `kavra`}}
func.func private @f() attributes {a = #kavra<CRDTRANSDIRECTION dim_to_lvl>}

// -----

// Text left over after the keyword is refused rather than dropped.
// expected-error@+1 {{unexpected text after the attribute}}
func.func private @f() attributes {a = #kavra<kind lvl_sz dim_offset>}

// -----

// expected-error@+1 {{unexpected text after the attribute}}
func.func private @f() attributes {a = #kavra<slice(1, 2, 3) 4>}
