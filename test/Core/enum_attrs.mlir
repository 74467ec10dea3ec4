// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s -emit-bytecode | kavra-opt | FileCheck %s --check-prefix=BC
// RUN: kavra-opt %s -emit-bytecode -emit-bytecode-version=5 | kavra-opt | FileCheck %s --check-prefix=BC
// RUN: kavra-opt %s -mlir-print-op-generic | kavra-opt | FileCheck %s

// Every keyword of every enumeration survives a round trip, written on its
// own with the mnemonic and one blank before the keyword.

// CHECK-LABEL: func.func private @kinds()
// CHECK-SAME: a = #kavra<kind lvl_sz>
// CHECK-SAME: b = #kavra<kind pos_mem_sz>
// CHECK-SAME: c = #kavra<kind crd_mem_sz>
// CHECK-SAME: d = #kavra<kind val_mem_sz>
// CHECK-SAME: e = #kavra<kind dim_offset>
// CHECK-SAME: f = #kavra<kind dim_stride>
// BC-LABEL: func.func private @kinds()
// BC-SAME: a = #kavra<kind lvl_sz>, b = #kavra<kind pos_mem_sz>, c = #kavra<kind crd_mem_sz>, d = #kavra<kind val_mem_sz>, e = #kavra<kind dim_offset>, f = #kavra<kind dim_stride>
func.func private @kinds() attributes {
  a = #kavra<kind lvl_sz>, b = #kavra<kind pos_mem_sz>,
  c = #kavra<kind crd_mem_sz>, d = #kavra<kind val_mem_sz>,
  e = #kavra<kind dim_offset>, f = #kavra<kind dim_stride>}

// CHECK-LABEL: func.func private @sorts()
// CHECK-SAME: a = #kavra<KavraSortAlgorithm hybrid_quick_sort>
// CHECK-SAME: b = #kavra<KavraSortAlgorithm insertion_sort_stable>
// CHECK-SAME: c = #kavra<KavraSortAlgorithm quick_sort>
// CHECK-SAME: d = #kavra<KavraSortAlgorithm heap_sort>
// BC-LABEL: func.func private @sorts()
// BC-SAME: a = #kavra<KavraSortAlgorithm hybrid_quick_sort>, b = #kavra<KavraSortAlgorithm insertion_sort_stable>, c = #kavra<KavraSortAlgorithm quick_sort>, d = #kavra<KavraSortAlgorithm heap_sort>
func.func private @sorts() attributes {
  a = #kavra<KavraSortAlgorithm hybrid_quick_sort>,
  b = #kavra<KavraSortAlgorithm insertion_sort_stable>,
  c = #kavra<KavraSortAlgorithm quick_sort>,
  d = #kavra<KavraSortAlgorithm heap_sort>}

// CHECK-LABEL: func.func private @directions()
// CHECK-SAME: a = #kavra<CrdTransDirection dim_to_lvl>
// CHECK-SAME: b = #kavra<CrdTransDirection lvl_to_dim>
// BC-LABEL: func.func private @directions()
// BC-SAME: a = #kavra<CrdTransDirection dim_to_lvl>, b = #kavra<CrdTransDirection lvl_to_dim>
func.func private @directions() attributes {
  a = #kavra<CrdTransDirection dim_to_lvl>,
  b = #kavra<CrdTransDirection lvl_to_dim>}

// A keyword may be written as a quoted string; it prints back bare.
// CHECK-LABEL: func.func private @quoted()
// CHECK-SAME: a = #kavra<kind lvl_sz>
// CHECK-SAME: b = #kavra<KavraSortAlgorithm heap_sort>
// CHECK-SAME: c = #kavra<CrdTransDirection dim_to_lvl>
// BC-LABEL: func.func private @quoted()
func.func private @quoted() attributes {
  a = #kavra<kind "lvl_sz">,
  b = #kavra<KavraSortAlgorithm "heap_sort">,
  c = #kavra<CrdTransDirection "dim_to_lvl">}
