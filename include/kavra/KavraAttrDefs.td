//===- KavraAttrDefs.td - kavra attribute definitions ------*- tablegen -*-===//

#ifndef KAVRA_ATTRDEFS_TD
#define KAVRA_ATTRDEFS_TD

include "kavra/KavraDialect.td"
include "kavra/KavraEncodingQueries.td"
include "mlir/IR/AttrTypeBase.td"
include "mlir/IR/OpAsmInterface.td"
include "mlir/IR/TensorEncoding.td"

class Kavra_Attr<string name, string attrMnemonic, list<Trait> traits = []>
    : AttrDef<Kavra_Dialect, name, traits> {
  let mnemonic = attrMnemonic;
}

//===----------------------------------------------------------------------===//
// Slice of one dimension
//===----------------------------------------------------------------------===//

def KavraDimSliceAttr : Kavra_Attr<"KavraDimSlice", "slice"> {
  let summary = "An attribute to encode slice information of a sparse tensor "
                "on a particular dimension (a tuple of offset, size, stride).";
  let description = [{
    How one dimension of a tensor slice is taken from its source: `size`
    coordinates from `offset` on, every `stride`-th one. Written
    `#kavra<slice(offset, size, stride)>`, on its own and after a dimension
    name in an encoding's map (`i : #kavra<slice(1, 4, 1)>`). Each value is
    an integer or `?`, dynamic (stored as -1, `kDynamic`); the offset is at
    least 0, the size and the stride at least 1. The builder without values
    gives the whole dimension, `(0, ?, 1)`.

    ```mlir
    func.func private @slices() attributes {
      rows = #kavra<slice(1, 4, 1)>, whole = #kavra<slice(0, ?, 1)>,
      unknown = #kavra<slice(?, ?, ?)>
    }
    ```
  }];
  let parameters = (ins "int64_t":$offset, "int64_t":$size, "int64_t":$stride);
  let builders = [
    // Offset 0, dynamic size, stride 1: a dimension taken whole.
    AttrBuilder<(ins), [{
      return $_get($_ctxt, 0, KavraDimSliceAttr::kDynamic, 1);
    }]>
  ];
  let genVerifyDecl = 1;
  let hasCustomAssemblyFormat = 1;
  let extraClassDeclaration = [{
    /// The stored value of a dynamic offset, size or stride.
    static constexpr int64_t kDynamic = -1;

    /// `v` as an unsigned value, or nothing when it is dynamic.
    static std::optional<uint64_t> getStatic(int64_t v);
    /// The text of one value: "?" when it is dynamic, else the number.
    static std::string getStaticString(int64_t v);

    std::optional<uint64_t> getStaticOffset() const {
      return getStatic(getOffset());
    }
    std::optional<uint64_t> getStaticSize() const {
      return getStatic(getSize());
    }
    std::optional<uint64_t> getStaticStride() const {
      return getStatic(getStride());
    }
    bool isCompletelyDynamic() const {
      return getOffset() == kDynamic && getSize() == kDynamic &&
             getStride() == kDynamic;
    }

    /// Writes "(offset, size, stride)".
    void print(::llvm::raw_ostream &os) const;
  }];
}

//===----------------------------------------------------------------------===//
// Sparse tensor encoding
//===----------------------------------------------------------------------===//

def KavraEncodingAttr : Kavra_Attr<"KavraEncoding", "encoding", [
    DeclareAttrInterfaceMethods<VerifiableTensorEncoding>,
    DeclareAttrInterfaceMethods<OpAsmAttrInterface, ["getAlias"]>]> {
  let summary = "An attribute to encode information on sparsity properties "
                "of tensors";
  let description = [{
    The encoding of a sparse tensor, carried by a ranked tensor type and
    written `#kavra.encoding<{ map = ..., posWidth = ..., ... }>`; the
    dialect's description gives the syntax of the keys, the map, the level
    formats and the slices. The encoding says how the dimensions map to
    storage levels (`dimToLvl` and its inverse `lvlToDim`, null when none
    is inferred), which format each level uses (`lvlTypes`, one
    `LevelType` per level), the bit widths of position and coordinate
    entries (0 means the index type), which value every stored entry has
    (`explicitVal`) and which the unstored entries have (`implicitVal`),
    and, for a slice, the offset, size and stride of every dimension
    (`dimSlices`, empty otherwise). The printer offers it under the alias
    `#sparse`.

    ```mlir
    #CSR32 = #kavra.encoding<{
      map = (i, j) -> (i : dense, j : compressed),
      posWidth = 32
    }>
    func.func private @spmv(tensor<8x8xf64, #CSR32>, tensor<8xf64>)
        -> tensor<8xf64>
    ```

    `get` does not verify (with the framework's assertions on, it asserts
    that its parameters would pass); `getChecked` verifies first and returns
    null after one report. Call `getChecked` with arguments of the parameter
    types (`ArrayRef<LevelType>`, `unsigned` widths,
    `ArrayRef<KavraDimSliceAttr>`): arguments that need a conversion select
    the framework's forwarding `getChecked` template instead, which does not
    compile outside the attribute's own translation unit.
  }];
  let parameters = (ins
    ArrayRefParameter<"::mlir::kavra::LevelType", "level types">:$lvlTypes,
    "::mlir::AffineMap":$dimToLvl,
    "::mlir::AffineMap":$lvlToDim,
    "unsigned":$posWidth,
    "unsigned":$crdWidth,
    "::mlir::Attribute":$explicitVal,
    "::mlir::Attribute":$implicitVal,
    OptionalArrayRefParameter<"::mlir::kavra::KavraDimSliceAttr",
                              "per dimension slice metadata">:$dimSlices
  );
  let builders = [
    // Without slices. A null `dimToLvl` becomes the identity over the
    // levels and a null `lvlToDim` the inverse inferred from `dimToLvl`.
    AttrBuilder<(ins "::llvm::ArrayRef<::mlir::kavra::LevelType>":$lvlTypes,
                     CArg<"::mlir::AffineMap", "{}">:$dimToLvl,
                     CArg<"::mlir::AffineMap", "{}">:$lvlToDim,
                     CArg<"unsigned", "0">:$posWidth,
                     CArg<"unsigned", "0">:$crdWidth,
                     CArg<"::mlir::Attribute", "{}">:$explicitVal,
                     CArg<"::mlir::Attribute", "{}">:$implicitVal), [{
      if (!dimToLvl)
        dimToLvl = ::mlir::AffineMap::getMultiDimIdentityMap(
            lvlTypes.size(), $_ctxt);
      if (!lvlToDim)
        lvlToDim = ::mlir::kavra::inferLvlToDim(dimToLvl, $_ctxt);
      return $_get($_ctxt, lvlTypes, dimToLvl, lvlToDim, posWidth, crdWidth,
                   explicitVal, implicitVal,
                   ::llvm::ArrayRef<::mlir::kavra::KavraDimSliceAttr>{});
    }]>
  ];
  let genVerifyDecl = 1;
  let hasCustomAssemblyFormat = 1;
  // The storage also keeps whether the encoding's own rules hold, so that
  // the check of every tensor type carrying it does not repeat them.
  let genStorageClass = 0;
  let extraClassDeclaration = !strconcat([{
    /// Whether `width` is a position or coordinate width that an encoding
    /// may have: 0 (the index type), 8, 16, 32 or 64.
    static bool isValidBitWidth(unsigned width);

    /// Checks that a ranked tensor of shape `dimShape` and element type
    /// `elementType` can carry this encoding: it is not a scalar, its rank
    /// is the encoding's dimension rank, and the explicit and implicit values
    /// have the element type, the implicit one being zero. The encoding's own
    /// rules are not checked again. `verifyEncoding` is `verify` followed by
    /// this. A null `emitError` checks without reporting.
    ::llvm::LogicalResult verifyTensorFit(
        ::llvm::ArrayRef<int64_t> dimShape, ::mlir::Type elementType,
        ::llvm::function_ref<::mlir::InFlightDiagnostic()> emitError) const;

    /// `verifyTensorFit` for `type`, without diagnostics.
    bool fitsTensor(::mlir::RankedTensorType type) const;

    /// The pieces of the printed map, written by `print`.
    void printSymbols(::mlir::AffineMap &map,
                      ::mlir::AsmPrinter &printer) const;
    void printDimensions(
        ::mlir::AffineMap &map, ::mlir::AsmPrinter &printer,
        ::llvm::ArrayRef<::mlir::kavra::KavraDimSliceAttr> dimSlices) const;
    void printLevels(::mlir::AffineMap &map, ::mlir::AsmPrinter &printer,
                     ::llvm::ArrayRef<::mlir::kavra::LevelType> lvlTypes) const;
  }], KavraEncodingQueryDecls);
}

#endif // KAVRA_ATTRDEFS_TD
