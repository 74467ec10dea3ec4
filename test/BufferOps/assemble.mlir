// Assembly and disassembly read and print back the same operations, through
// text, the generic form and bytecode.
// RUN: kavra-opt %s | FileCheck %s
// RUN: kavra-opt %s | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --emit-bytecode | kavra-opt | FileCheck %s
// RUN: kavra-opt %s --mlir-print-op-generic | FileCheck %s --check-prefix=GENERIC
// RUN: kavra-opt %s > %t.text
// RUN: kavra-opt %t.text > %t.again && diff %t.text %t.again
// RUN: kavra-opt %s --mlir-print-op-generic | kavra-opt > %t.generic && diff %t.text %t.generic
// RUN: kavra-opt %s --emit-bytecode | kavra-opt > %t.bc && diff %t.text %t.bc

#CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
#COO = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton), posWidth = 32
}>
#SoA = #kavra.encoding<{
  map = (i, j) -> (i : compressed(nonunique), j : singleton(soa))
}>
#Dense = #kavra.encoding<{ map = (i, j) -> (i : dense, j : dense) }>

// CHECK-LABEL: func @assemble(
// CHECK-SAME:    %[[P:[a-z0-9]+]]: tensor<9xindex>, %[[C:[a-z0-9]+]]: tensor<64xindex>, %[[V:[a-z0-9]+]]: tensor<64xf64>
// CHECK:         kavra.assemble (%[[P]], %[[C]]), %[[V]] : (tensor<9xindex>, tensor<64xindex>), tensor<64xf64> to tensor<8x8xf64, #{{.*}}>
// CHECK:         kavra.assemble (%{{.*}}, %{{.*}}), %[[V]] {tag} : (tensor<3xi32>, tensor<64x2xindex>), tensor<64xf64> to tensor<8x8xf64, #{{.*}}>
// CHECK:         kavra.assemble (%{{.*}}, %[[C]], %[[C]]), %[[V]] : (tensor<3xindex>, tensor<64xindex>, tensor<64xindex>), tensor<64xf64> to tensor<8x8xf64, #{{.*}}>
// CHECK:         kavra.assemble (), %[[V]] : (), tensor<64xf64> to tensor<8x8xf64, #{{.*}}>
// GENERIC-LABEL: sym_name = "assemble"
// GENERIC:       "kavra.assemble"(%{{.*}}, %{{.*}}, %{{.*}}) : (tensor<9xindex>, tensor<64xindex>, tensor<64xf64>) -> tensor<8x8xf64
// GENERIC:       "kavra.assemble"(%{{.*}}) : (tensor<64xf64>) -> tensor<8x8xf64
func.func @assemble(%pos: tensor<9xindex>, %crd: tensor<64xindex>, %vals: tensor<64xf64>,
                    %pos32: tensor<3xi32>, %aos: tensor<64x2xindex>, %pos3: tensor<3xindex>) {
  %csr = kavra.assemble (%pos, %crd), %vals : (tensor<9xindex>, tensor<64xindex>), tensor<64xf64> to tensor<8x8xf64, #CSR>
  %coo = kavra.assemble (%pos32, %aos), %vals {tag} : (tensor<3xi32>, tensor<64x2xindex>), tensor<64xf64> to tensor<8x8xf64, #COO>
  %soa = kavra.assemble (%pos3, %crd, %crd), %vals : (tensor<3xindex>, tensor<64xindex>, tensor<64xindex>), tensor<64xf64> to tensor<8x8xf64, #SoA>
  %dense = kavra.assemble (), %vals : (), tensor<64xf64> to tensor<8x8xf64, #Dense>
  return
}

// The first value of each result group gets the group's name.
// CHECK-LABEL: func @disassemble(
// CHECK:         %[[RL:ret_levels[0-9_]*]]:2, %[[RV:ret_values[0-9_]*]], %[[LL:lvl_lens[0-9_]*]]:2, %[[VL:val_len[0-9_]*]] = kavra.disassemble %{{.*}} : tensor<?x8xf64, #{{.*}}> out_lvls(%{{.*}}, %{{.*}} : tensor<9xindex>, tensor<64xindex>) out_vals(%{{.*}} : tensor<64xf64>) -> (tensor<9xindex>, tensor<64xindex>), tensor<64xf64>, (index, i32), tensor<i64>
// CHECK:         %[[RV2:ret_values[0-9_]*]], %[[VL2:val_len[0-9_]*]] = kavra.disassemble %{{.*}} : tensor<8x8xf64, #{{.*}}> out_lvls( : ) out_vals(%{{.*}} : tensor<64xf64>) -> (), tensor<64xf64>, (), index
// CHECK:         return %[[RL]]#0, %[[RL]]#1, %[[RV]], %[[LL]]#1, %[[VL]], %[[RV2]], %[[VL2]]
// GENERIC-LABEL: sym_name = "disassemble"
// GENERIC:       "kavra.disassemble"(%{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}) : (tensor<?x8xf64, {{.*}}>, tensor<9xindex>, tensor<64xindex>, tensor<64xf64>) -> (tensor<9xindex>, tensor<64xindex>, tensor<64xf64>, index, i32, tensor<i64>)
// GENERIC:       "kavra.disassemble"(%{{.*}}, %{{.*}}) : (tensor<8x8xf64, {{.*}}>, tensor<64xf64>) -> (tensor<64xf64>, index)
func.func @disassemble(%t: tensor<?x8xf64, #CSR>, %d: tensor<8x8xf64, #Dense>,
                       %pos: tensor<9xindex>, %crd: tensor<64xindex>, %vals: tensor<64xf64>)
    -> (tensor<9xindex>, tensor<64xindex>, tensor<64xf64>, i32, tensor<i64>, tensor<64xf64>, index) {
  %rl:2, %rv, %ll:2, %vl = kavra.disassemble %t : tensor<?x8xf64, #CSR>
      out_lvls(%pos, %crd : tensor<9xindex>, tensor<64xindex>)
      out_vals(%vals : tensor<64xf64>)
      -> (tensor<9xindex>, tensor<64xindex>), tensor<64xf64>, (index, i32), tensor<i64>
  %rv2, %vl2 = kavra.disassemble %d : tensor<8x8xf64, #Dense>
      out_lvls( : ) out_vals(%vals : tensor<64xf64>) -> (), tensor<64xf64>, (), index
  return %rl#0, %rl#1, %rv, %ll#1, %vl, %rv2, %vl2
      : tensor<9xindex>, tensor<64xindex>, tensor<64xf64>, i32, tensor<i64>, tensor<64xf64>, index
}

// The shared buffer of a run that does not end the levels sits among the
// other level buffers and has the run's width.
// CHECK-LABEL: func @leading_run(
// CHECK:         kavra.assemble (%{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}), %{{.*}} : (tensor<3xindex>, tensor<64x2xindex>, tensor<9xindex>, tensor<64xindex>), tensor<64xf64> to tensor<4x4x4xf64, #{{.*}}>
#Leading = #kavra.encoding<{
  map = (i, j, k) -> (i : compressed(nonunique), j : singleton, k : compressed)
}>
func.func @leading_run(%pos: tensor<3xindex>, %aos: tensor<64x2xindex>,
                       %pos2: tensor<9xindex>, %crd: tensor<64xindex>,
                       %vals: tensor<64xf64>) -> tensor<4x4x4xf64, #Leading> {
  %t = kavra.assemble (%pos, %aos, %pos2, %crd), %vals
     : (tensor<3xindex>, tensor<64x2xindex>, tensor<9xindex>, tensor<64xindex>), tensor<64xf64>
    to tensor<4x4x4xf64, #Leading>
  return %t : tensor<4x4x4xf64, #Leading>
}

// Two runs, each with a shared buffer two levels wide; a leading struct-of-
// arrays run does not hide the trailing shared buffer.
// CHECK-LABEL: func @two_runs(
// CHECK:         kavra.assemble (%{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}), %{{.*}} : (tensor<3xindex>, tensor<64x2xindex>, tensor<3xindex>, tensor<64x2xindex>), tensor<64xf64> to tensor<2x2x2x2xf64, #{{.*}}>
// CHECK:         kavra.assemble (%{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}, %{{.*}}), %{{.*}} : (tensor<3xindex>, tensor<64xindex>, tensor<64xindex>, tensor<3xindex>, tensor<64x2xindex>), tensor<64xf64> to tensor<2x2x2x2xf64, #{{.*}}>
#Runs = #kavra.encoding<{
  map = (i, j, k, l) -> (i : compressed(nonunique), j : singleton,
                         k : compressed(nonunique), l : singleton)
}>
#SoAThenAoS = #kavra.encoding<{
  map = (i, j, k, l) -> (i : compressed(nonunique), j : singleton(soa),
                         k : compressed(nonunique), l : singleton)
}>
func.func @two_runs(%pos: tensor<3xindex>, %aos: tensor<64x2xindex>,
                    %crd: tensor<64xindex>, %vals: tensor<64xf64>)
    -> (tensor<2x2x2x2xf64, #Runs>, tensor<2x2x2x2xf64, #SoAThenAoS>) {
  %a = kavra.assemble (%pos, %aos, %pos, %aos), %vals
     : (tensor<3xindex>, tensor<64x2xindex>, tensor<3xindex>, tensor<64x2xindex>), tensor<64xf64>
    to tensor<2x2x2x2xf64, #Runs>
  %b = kavra.assemble (%pos, %crd, %crd, %pos, %aos), %vals
     : (tensor<3xindex>, tensor<64xindex>, tensor<64xindex>, tensor<3xindex>, tensor<64x2xindex>), tensor<64xf64>
    to tensor<2x2x2x2xf64, #SoAThenAoS>
  return %a, %b : tensor<2x2x2x2xf64, #Runs>, tensor<2x2x2x2xf64, #SoAThenAoS>
}

// Operations without effects: unused ones go away.
// RUN: kavra-opt %s --canonicalize | FileCheck %s --check-prefix=CANON
// CANON-LABEL: func @assemble(
// CANON-NOT:     kavra.assemble
// CANON:         return
// CANON-LABEL: func @leading_run(
// CANON:         kavra.assemble
