//===- KavraEncodingQueries.td - Encoding query members ----*- tablegen -*-===//
//
// The query members of the encoding attribute (ranks, level types, slices,
// shape translation, changed copies). Kept apart from the attribute's
// definition, which pastes them into its class declaration with
// !strconcat(..., KavraEncodingQueryDecls). They are defined in
// lib/kavra/KavraDialect/EncodingQueries.cpp; the types they use come from
// kavra/KavraEncodingQueryTypes.h.
//
// A null encoding stands for a tensor without sparse encoding, which behaves
// as all-dense: the members that say so answer for it, every other member
// requires a non-null encoding.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_ENCODINGQUERIES_TD
#define KAVRA_ENCODINGQUERIES_TD

defvar KavraEncodingQueryDecls = [{
  //===--------------------------------------------------------------------===//
  // Ranks and level types
  //===--------------------------------------------------------------------===//

  /// The number of storage levels.
  uint64_t getLvlRank() const;
  /// The number of dimensions: those of dimToLvl, else the level rank.
  uint64_t getDimRank() const;
  /// The level type of level `l`; the batch word for a null encoding.
  ::mlir::kavra::LevelType getLvlType(uint64_t l) const;
  /// The number of leading batch levels.
  uint64_t getBatchLvlRank() const;
  /// Whether every level is dense (true for a null encoding).
  bool isAllDense() const;
  /// Whether no level is non-ordered (true for a null encoding).
  bool isAllOrdered() const;
  /// Whether dimToLvl is absent or the identity (true for a null encoding).
  bool isIdentity() const;
  /// Whether dimToLvl is absent or a permutation (true for a null encoding).
  bool isPermutation() const;

  //===--------------------------------------------------------------------===//
  // Slices
  //===--------------------------------------------------------------------===//

  /// Whether the tensor is a slice, that is the slice list is not empty.
  bool isSlice() const;
  /// The slice of dimension `dim` of a slice encoding.
  ::mlir::kavra::KavraDimSliceAttr getDimSlice(uint64_t dim) const;
  /// The static offset or stride of dimension `dim`, empty when dynamic. A
  /// tensor that is no slice is taken whole: offset 0, stride 1.
  std::optional<int64_t> getStaticDimSliceOffset(uint64_t dim) const;
  std::optional<int64_t> getStaticDimSliceStride(uint64_t dim) const;
  /// The same for the dimension that level `lvl` stores; empty when a slice
  /// level's map result is not a plain dimension. Every level of a tensor
  /// that is no slice has offset 0 and stride 1.
  std::optional<int64_t> getStaticLvlSliceOffset(uint64_t lvl) const;
  std::optional<int64_t> getStaticLvlSliceStride(uint64_t lvl) const;

  //===--------------------------------------------------------------------===//
  // Element and buffer types
  //===--------------------------------------------------------------------===//

  /// The element type of positions resp. coordinates: index for width 0,
  /// else the signless integer of that width; null for a null encoding.
  ::mlir::Type getPosElemType() const;
  ::mlir::Type getCrdElemType() const;
  /// The memref type of a positions resp. coordinates buffer (see
  /// `getSparseFieldShape` for its shape).
  ::mlir::MemRefType getPosMemRefType(
      std::optional<::llvm::ArrayRef<int64_t>> dimShape = std::nullopt) const;
  ::mlir::MemRefType getCrdMemRefType(
      std::optional<::llvm::ArrayRef<int64_t>> dimShape = std::nullopt) const;

  //===--------------------------------------------------------------------===//
  // COO runs
  //===--------------------------------------------------------------------===//

  /// The COO runs of the level types, in level order.
  ::llvm::SmallVector<::mlir::kavra::COOSegment> getCOOSegments() const;
  /// The first level of the first COO run when that run is stored as an
  /// array of structures, else the level rank.
  uint64_t getAoSCOOStart() const;

  //===--------------------------------------------------------------------===//
  // Shape translation
  //===--------------------------------------------------------------------===//

  /// The shape seen from the other side of the encoding's maps: level sizes
  /// from dimension sizes (DimToLvl) or back (LvlToDim). Sizes that cannot
  /// be told statically are dynamic.
  ::llvm::SmallVector<int64_t>
  translateShape(::llvm::ArrayRef<int64_t> srcShape,
                 ::mlir::kavra::CrdTransDirectionKind dir) const;

  //===--------------------------------------------------------------------===//
  // Coordinate translation
  //===--------------------------------------------------------------------===//

  /// Emits a `kavra.crd_translate` of `crds` in direction `dir` at the
  /// builder's insertion point and returns its results: one index per level
  /// (DimToLvl) or per dimension (LvlToDim). A null encoding translates
  /// nothing and returns `crds`. The count of `crds` is left to the
  /// operation's verifier. Defined beside the operation.
  ::mlir::ValueRange
  translateCrds(::mlir::OpBuilder &builder, ::mlir::Location loc,
                ::mlir::ValueRange crds,
                ::mlir::kavra::CrdTransDirectionKind dir) const;

  //===--------------------------------------------------------------------===//
  // Changed copies (none of them is verified)
  //===--------------------------------------------------------------------===//

  /// The same levels, widths and values under another dimToLvl, whose
  /// lvlToDim is inferred again; a null map gives the identity. Slices are
  /// dropped.
  KavraEncodingAttr withDimToLvl(::mlir::AffineMap dimToLvl) const;
  /// The same with the dimToLvl of `enc` (the identity for a null `enc`).
  KavraEncodingAttr withDimToLvl(KavraEncodingAttr enc) const;
  KavraEncodingAttr withoutDimToLvl() const;
  /// Copies with one parameter replaced; both maps are kept, slices are dropped.
  KavraEncodingAttr withBitWidths(unsigned posWidth, unsigned crdWidth) const;
  KavraEncodingAttr withoutBitWidths() const;
  KavraEncodingAttr withExplicitVal(::mlir::Attribute explicitVal) const;
  KavraEncodingAttr withoutExplicitVal() const;
  KavraEncodingAttr withImplicitVal(::mlir::Attribute implicitVal) const;
  KavraEncodingAttr withoutImplicitVal() const;
  /// Copies with other slices; everything else, both maps included, is kept.
  KavraEncodingAttr
  withDimSlices(::llvm::ArrayRef<::mlir::kavra::KavraDimSliceAttr> dimSlices) const;
  KavraEncodingAttr withoutDimSlices() const;
}];

#endif // KAVRA_ENCODINGQUERIES_TD
