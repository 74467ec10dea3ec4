//===- KavraBufferOps.td - Storage buffers of a tensor -----*- tablegen -*-===//
//
// Operations between a sparse tensor and the buffers that store it: assembly
// from buffers and disassembly into them, the accessors that name one buffer
// as a memref, and the accessors of a slice's offsets and strides. Included
// from KavraOps.td.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_BUFFER_OPS_TD
#define KAVRA_BUFFER_OPS_TD

//===----------------------------------------------------------------------===//
// Assembly and disassembly
//===----------------------------------------------------------------------===//

def Kavra_AssembleOp : Kavra_Op<"assemble", [Pure]> {
  let summary = "Builds a sparse tensor from the buffers that store it";
  let description = [{
    Builds a sparse tensor of a fully static shape from one tensor per level
    buffer, in storage order (for each level its positions, then its
    coordinates, where its format has them), and a tensor of values. The
    coordinates of an array-of-structures COO run come as one
    two-dimensional tensor whose rows hold one coordinate per level of the
    run. The element types are those of the encoding's widths and the
    tensor's element type.

    ```mlir
    func.func @assemble(%pos: tensor<9xindex>, %crd: tensor<20xindex>,
                        %vals: tensor<20xf64>, %cooPos: tensor<2xindex>,
                        %cooCrd: tensor<5x2xindex>, %cooVals: tensor<5xf64>) {
      %csr = kavra.assemble (%pos, %crd), %vals
           : (tensor<9xindex>, tensor<20xindex>), tensor<20xf64>
          to tensor<8x8xf64, #CSR>
      %coo = kavra.assemble (%cooPos, %cooCrd), %cooVals
           : (tensor<2xindex>, tensor<5x2xindex>), tensor<5xf64>
          to tensor<8x8xf64, #COO>
      return
    }
    ```
  }];
  let arguments = (ins VariadicIntOrIndexRankedTensor:$levels,
                       AnyNonTokenRankedTensor:$values);
  let results = (outs AnyKavraTensor:$result);
  // The leading blank keeps the operation name apart from the parenthesis.
  // The list of level types may be empty, which the framework's own type
  // list does not read back.
  let assemblyFormat = [{
    ` ` `(` $levels `)` `,` $values attr-dict `:`
    `(` custom<TypeList>(type($levels)) `)` `,` type($values)
    `to` type($result)
  }];
  let hasVerifier = 1;
}

// The two variadic result groups are of one length, the number of level
// buffers: each level buffer comes with its used length.
def Kavra_DisassembleOp : Kavra_Op<"disassemble",
    [Pure, SameVariadicResultSize]> {
  let summary = "Takes a sparse tensor apart into the buffers that store it";
  let description = [{
    Copies the level buffers and the values of a sparse tensor into the
    given output tensors, laid out as for `kavra.assemble`, and yields them,
    together with the used length of each. Each result has the type of its
    output tensor; the lengths are integers or indices, or 0-d tensors of
    them.

    ```mlir
    func.func @disassemble(%t: tensor<8x8xf64, #CSR>, %p: tensor<9xindex>,
                           %c: tensor<64xindex>, %v: tensor<64xf64>) {
      %rl:2, %rv, %ll:2, %vl = kavra.disassemble %t : tensor<8x8xf64, #CSR>
          out_lvls(%p, %c : tensor<9xindex>, tensor<64xindex>)
          out_vals(%v : tensor<64xf64>)
          -> (tensor<9xindex>, tensor<64xindex>), tensor<64xf64>,
             (index, index), index
      return
    }
    ```
  }];
  let arguments = (ins AnyKavraTensor:$tensor,
                       VariadicIntOrIndexRankedTensor:$out_levels,
                       AnyNonTokenRankedTensor:$out_values);
  let results = (outs VariadicIntOrIndexRankedTensor:$ret_levels,
                      AnyNonTokenRankedTensor:$ret_values,
                      VariadicScalarLike:$lvl_lens,
                      ScalarLike:$val_len);
  // The lists of level types may be empty, as for kavra.assemble.
  let assemblyFormat = [{
    $tensor attr-dict `:` type($tensor)
    `out_lvls` `(` $out_levels `:` custom<TypeList>(type($out_levels)) `)`
    `out_vals` `(` $out_values `:` type($out_values) `)` `->`
    `(` custom<TypeList>(type($ret_levels)) `)` `,` type($ret_values) `,`
    `(` custom<TypeList>(type($lvl_lens)) `)` `,` type($val_len)
  }];
  let hasVerifier = 1;
}

//===----------------------------------------------------------------------===//
// Storage buffer accessors
//===----------------------------------------------------------------------===//

// The result type of each accessor follows from the tensor's encoding: a
// memref of the batch level sizes and one dynamic extent.
class Kavra_BufferAccessOp<string mnemonic>
    : Kavra_Op<mnemonic,
               [Pure, DeclareOpInterfaceMethods<InferTypeOpInterface>]> {
  let results = (outs NonZeroRankNonTokenMemRef:$result);
  let assemblyFormat = [{
    $tensor attr-dict `:` type($tensor) `to` type($result)
  }];
  let hasVerifier = 1;
}

def Kavra_ToPositionsOp : Kavra_BufferAccessOp<"positions"> {
  let summary = "The positions buffer of one level";
  let description = [{
    Gives the positions of one level. The result type is inferred, and a
    written type that differs fails verification: a memref with the batch
    level sizes and one dynamic extent, whose element type is `index` for a
    position width of 0 and the signless integer of the width otherwise.

    ```mlir
    #Batched = #kavra.encoding<{
      map = (b, i) -> (b : batch, i : compressed), posWidth = 32
    }>
    func.func @positions(%t: tensor<8x8xf64, #CSR>,
                         %b: tensor<4x100xf32, #Batched>) {
      %0 = kavra.positions %t {level = 1 : index}
         : tensor<8x8xf64, #CSR> to memref<?xindex>
      %1 = kavra.positions %b {level = 1 : index}
         : tensor<4x100xf32, #Batched> to memref<4x?xi32>
      return
    }
    ```

    C++ class: `ToPositionsOp`.
  }];
  let arguments = (ins AnyKavraTensor:$tensor, LevelAttr:$level);
}

def Kavra_ToCoordinatesOp : Kavra_BufferAccessOp<"coordinates"> {
  let summary = "The coordinates buffer of one level";
  let description = [{
    Gives the coordinates of one level. The result type is inferred, as for
    `kavra.positions`, with the coordinate width. A level of an
    array-of-structures COO run reads them out of the run's shared buffer,
    so its result is a strided view.

    ```mlir
    func.func @coordinates(%t: tensor<8x8xf64, #CSR>,
                           %c: tensor<8x8xf64, #COO>) {
      %0 = kavra.coordinates %t {level = 1 : index}
         : tensor<8x8xf64, #CSR> to memref<?xindex>
      %1 = kavra.coordinates %c {level = 1 : index}
         : tensor<8x8xf64, #COO> to memref<?xindex, strided<[?], offset: ?>>
      return
    }
    ```

    C++ class: `ToCoordinatesOp`.
  }];
  let arguments = (ins AnyKavraTensor:$tensor, LevelAttr:$level);
}

def Kavra_ToCoordinatesBufferOp
    : Kavra_BufferAccessOp<"coordinates_buffer"> {
  let summary = "The shared coordinates buffer of the COO region";
  let description = [{
    Gives the one coordinates buffer that the levels of the tensor's
    array-of-structures COO region share; its entries interleave their
    coordinates. The result type is inferred, as for `kavra.positions`, with
    the coordinate width.

    ```mlir
    func.func @buffer(%t: tensor<8x8xf64, #COO>) -> memref<?xindex> {
      %c = kavra.coordinates_buffer %t
         : tensor<8x8xf64, #COO> to memref<?xindex>
      return %c : memref<?xindex>
    }
    ```

    C++ class: `ToCoordinatesBufferOp`.
  }];
  let arguments = (ins AnyKavraTensor:$tensor);
}

def Kavra_ToValuesOp : Kavra_BufferAccessOp<"values"> {
  let summary = "The values buffer";
  let description = [{
    Gives the stored values. The result type is inferred, as for
    `kavra.positions`, with the tensor's element type.

    ```mlir
    func.func @values(%t: tensor<8x8xf64, #CSR>) -> memref<?xf64> {
      %v = kavra.values %t : tensor<8x8xf64, #CSR> to memref<?xf64>
      return %v : memref<?xf64>
    }
    ```

    C++ class: `ToValuesOp`.
  }];
  let arguments = (ins AnyKavraTensor:$tensor);
}

//===----------------------------------------------------------------------===//
// Slice accessors
//===----------------------------------------------------------------------===//

// The result is an index; the framework generates its inference.
class Kavra_SliceAccessOp<string mnemonic> : Kavra_Op<mnemonic, [Pure]> {
  let arguments = (ins AnyKavraTensorSlice:$slice, IndexIntegerAttr:$dim);
  let results = (outs IndexValue:$result);
  let assemblyFormat = "$slice `at` $dim attr-dict `:` type($slice)";
  let hasVerifier = 1;
}

def Kavra_ToSliceOffsetOp : Kavra_SliceAccessOp<"slice.offset"> {
  let summary = "The offset of one dimension of a slice";
  let description = [{
    Gives, as an `index`, the offset of a slice in one dimension, static or
    not. The dimension is below the tensor's rank.

    ```mlir
    func.func @offset(%s: tensor<4x8xf64, #Slice>) -> index {
      %o = kavra.slice.offset %s at 1 : tensor<4x8xf64, #Slice>
      return %o : index
    }
    ```

    C++ class: `ToSliceOffsetOp`.
  }];
}

def Kavra_ToSliceStrideOp : Kavra_SliceAccessOp<"slice.stride"> {
  let summary = "The stride of one dimension of a slice";
  let description = [{
    Gives, as an `index`, the stride of a slice in one dimension, static or
    not. The dimension is below the tensor's rank.

    ```mlir
    func.func @stride(%s: tensor<4x8xf64, #Slice>) -> index {
      %t = kavra.slice.stride %s at 1 : tensor<4x8xf64, #Slice>
      return %t : index
    }
    ```

    C++ class: `ToSliceStrideOp`.
  }];
}

#endif // KAVRA_BUFFER_OPS_TD
