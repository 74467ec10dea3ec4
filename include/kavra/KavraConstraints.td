//===- KavraConstraints.td - Shared operation constraints -*- tablegen -*-===//
//
// The named checks that the operations' invariant checks apply to their
// operand and result types, properties and regions. The summary of each
// constraint is the text its diagnostics quote, so the texts are part of the
// dialect's interface and are spelled out here rather than derived from the
// framework's generic constraints.
//
// The framework of this build has no token type, so "non-token" adds nothing
// to a predicate; the texts still say it.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_CONSTRAINTS_TD
#define KAVRA_CONSTRAINTS_TD

include "mlir/IR/OpBase.td"

//===----------------------------------------------------------------------===//
// Predicates
//===----------------------------------------------------------------------===//

// Types read from bytecode are built without the encoding's tensor check, so
// every tensor constraint also asks whether a kavra encoding fits the shape
// and element type it is attached to. The constraint's own message is the
// report; the check emits nothing.

// A ranked tensor whose encoding is a kavra encoding that fits it.
def Kavra_IsSparseTensorPred
    : CPred<"::mlir::kavra::isValidSparseTensorType($_self)">;

// The same, with dimension slices.
def Kavra_IsSparseTensorSlicePred : And<[Kavra_IsSparseTensorPred, CPred<
  "::llvm::cast<::mlir::kavra::KavraEncodingAttr>("
  "::llvm::cast<::mlir::RankedTensorType>($_self).getEncoding()).isSlice()">]>;

// No encoding, an encoding of another kind, or a kavra encoding that fits.
def Kavra_HasFittingEncodingPred
    : CPred<"::mlir::kavra::hasFittingEncoding($_self)">;

def Kavra_IsRankedTensorPred
    : CPred<"::llvm::isa<::mlir::RankedTensorType>($_self)">;

class Kavra_MemRefOfRank<Pred elementPred, int rank> : And<[
  CPred<"::llvm::isa<::mlir::MemRefType>($_self)">,
  SubstLeaves<"$_self",
              "::llvm::cast<::mlir::MemRefType>($_self).getElementType()",
              elementPred>,
  CPred<"::llvm::cast<::mlir::MemRefType>($_self).getRank() == " # rank>]>;

def Kavra_IsSignlessIntOrIndexPred
    : CPred<"$_self.isSignlessIntOrIndex()">;

// An integer attribute of index type.
def Kavra_IsIndexIntegerAttrPred : CPred<
  "::llvm::isa<::mlir::IntegerAttr>($_self) && "
  "::llvm::cast<::mlir::IntegerAttr>($_self).getType().isIndex()">;

// An integer attribute of a 64-bit integer type of any signedness.
def Kavra_IsI64IntegerAttrPred : CPred<
  "::llvm::isa<::mlir::IntegerAttr>($_self) && "
  "::llvm::cast<::mlir::IntegerAttr>($_self).getType().isInteger(64)">;

//===----------------------------------------------------------------------===//
// Type constraints
//===----------------------------------------------------------------------===//

def AnyKavraTensor : Type<Kavra_IsSparseTensorPred,
    "sparse tensor of any non-token type values", "::mlir::RankedTensorType">;

def AnyKavraTensorSlice : Type<Kavra_IsSparseTensorSlicePred,
    "sparse tensor slice of any non-token type values",
    "::mlir::RankedTensorType">;

def AnyNonTokenRankedTensor
    : Type<And<[Kavra_IsRankedTensorPred, Kavra_HasFittingEncodingPred]>,
           "ranked tensor of any non-token type values",
           "::mlir::RankedTensorType">;

def VariadicNonTokenRankedTensor : Variadic<AnyNonTokenRankedTensor>;

// The element type of a ranked tensor `$_self`.
defvar Kavra_TensorElementType =
    "::llvm::cast<::mlir::RankedTensorType>($_self).getElementType()";

def IntOrIndexRankedTensor : Type<And<[
    Kavra_IsRankedTensorPred,
    SubstLeaves<"$_self", Kavra_TensorElementType,
                Kavra_IsSignlessIntOrIndexPred>,
    Kavra_HasFittingEncodingPred]>,
    "ranked tensor of signless integer or index values",
    "::mlir::RankedTensorType">;

def VariadicIntOrIndexRankedTensor : Variadic<IntOrIndexRankedTensor>;

def AnyNonTokenTensor : Type<And<[
    CPred<"::llvm::isa<::mlir::RankedTensorType, "
          "::mlir::UnrankedTensorType>($_self)">,
    Kavra_HasFittingEncodingPred]>,
    "tensor of any non-token type values", "::mlir::TensorType">;

// Any type, but not a tensor whose kavra encoding does not fit it: values of
// any type reach operations that look at them as tensors, too.
def AnyNonTokenType : Type<Kavra_HasFittingEncodingPred, "any non-token type">;

def VariadicNonTokenType : Variadic<AnyNonTokenType>;

def ScalarLike : Type<Or<[
    Kavra_IsSignlessIntOrIndexPred,
    And<[Kavra_IsRankedTensorPred,
         CPred<"::llvm::cast<::mlir::RankedTensorType>($_self).getRank() == 0">,
         SubstLeaves<"$_self", Kavra_TensorElementType,
                     Kavra_IsSignlessIntOrIndexPred>,
         Kavra_HasFittingEncodingPred]>]>,
    "scalar like">;

def VariadicScalarLike : Variadic<ScalarLike>;

def SignlessI1 : Type<CPred<"$_self.isSignlessInteger(1)">,
                      "1-bit signless integer", "::mlir::IntegerType">,
                 BuildableType<"$_builder.getI1Type()">;

def IndexValue : Type<CPred<"::llvm::isa<::mlir::IndexType>($_self)">,
                      "index", "::mlir::IndexType">,
                 BuildableType<"$_builder.getIndexType()">;

def VariadicIndexValue : Variadic<IndexValue>;

def StridedNonTokenMemRef1D : Type<And<[
    Kavra_MemRefOfRank<CPred<"true">, 1>,
    CPred<"::llvm::cast<::mlir::MemRefType>($_self).isStrided()">]>,
    "strided memref of any non-token type values of rank 1",
    "::mlir::MemRefType">;

def I1MemRef1D : Type<
    Kavra_MemRefOfRank<CPred<"$_self.isSignlessInteger(1)">, 1>,
    "1D memref of 1-bit signless integer values", "::mlir::MemRefType">;

def IndexMemRef1D : Type<
    Kavra_MemRefOfRank<CPred<"::llvm::isa<::mlir::IndexType>($_self)">, 1>,
    "1D memref of index values", "::mlir::MemRefType">;

def NonTokenMemRef1D : Type<Kavra_MemRefOfRank<CPred<"true">, 1>,
    "1D memref of any non-token type values", "::mlir::MemRefType">;

def VariadicNonTokenMemRef1D : Variadic<NonTokenMemRef1D>;

def IntOrIndexMemRef1D : Type<Kavra_MemRefOfRank<
    CPred<"::llvm::isa<::mlir::IntegerType, ::mlir::IndexType>($_self)">, 1>,
    "1D memref of integer or index values", "::mlir::MemRefType">;

// The full stop between "ranked" and "memref" is part of the text.
def NonZeroRankNonTokenMemRef : Type<And<[
    CPred<"::llvm::isa<::mlir::MemRefType>($_self)">,
    CPred<"::llvm::cast<::mlir::MemRefType>($_self).getRank() > 0">]>,
    "non-0-ranked.memref of any non-token type values", "::mlir::MemRefType">;

def StorageSpecifierMetadata : Type<
    CPred<"::llvm::isa<::mlir::kavra::StorageSpecifierType>($_self)">,
    "metadata", "::mlir::kavra::StorageSpecifierType">;

def KavraIterSpace : Type<
    CPred<"::llvm::isa<::mlir::kavra::IterSpaceType>($_self)">,
    "sparse iteration space", "::mlir::kavra::IterSpaceType">;

def VariadicKavraIterSpace : Variadic<KavraIterSpace>;

def KavraIterator : Type<
    CPred<"::llvm::isa<::mlir::kavra::IteratorType>($_self)">,
    "sparse iterator", "::mlir::kavra::IteratorType">;

//===----------------------------------------------------------------------===//
// Attribute constraints
//===----------------------------------------------------------------------===//

// Index-typed integer properties. The value type makes formats print them
// as bare integers and read them back as index integers.
class Kavra_IndexIntegerAttrBase<string text, string retType,
                                 string fromStorage, string builder>
    : Attr<Kavra_IsIndexIntegerAttrPred, text> {
  let storageType = "::mlir::IntegerAttr";
  let returnType = retType;
  let convertFromStorage = fromStorage;
  let constBuilderCall = builder;
  let valueType = Index;
}

// The value of a level, dimension or level set is the low 64 bits of the
// stored integer. An attribute set from C++ may have any width until the
// invariant check refuses it, and a wider APInt must not be asked for all its
// bits (an assertion in builds that keep them).
defvar Kavra_Low64Bits = "$_self.getValue().zextOrTrunc(64).getZExtValue()";

def LevelAttr : Kavra_IndexIntegerAttrBase<"level attribute", "uint64_t",
    Kavra_Low64Bits, "$_builder.getIndexAttr($0)">;

def DimensionAttr : Kavra_IndexIntegerAttrBase<"dimension attribute",
    "uint64_t", Kavra_Low64Bits, "$_builder.getIndexAttr($0)">;

def IndexIntegerAttr : Kavra_IndexIntegerAttrBase<"index attribute",
    "::llvm::APInt", "$_self.getValue()",
    "::mlir::IntegerAttr::get($_builder.getIndexType(), $0)">;

def LevelSetAttr : Attr<Kavra_IsI64IntegerAttrPred, "LevelSet attribute"> {
  let storageType = "::mlir::IntegerAttr";
  let returnType = "::mlir::kavra::I64BitSet";
  let convertFromStorage =
      "::mlir::kavra::I64BitSet("
      "$_self.getValue().zextOrTrunc(64).getZExtValue())";
  let constBuilderCall =
      "$_builder.getIntegerAttr($_builder.getI64Type(), $0.getBits())";
  let valueType = I64;
}

def I64BitSetArrayAttr : Attr<And<[
    CPred<"::llvm::isa<::mlir::ArrayAttr>($_self)">,
    CPred<"::llvm::all_of(::llvm::cast<::mlir::ArrayAttr>($_self), "
          "[&](::mlir::Attribute attr) { return "
          "::llvm::isa<::mlir::IntegerAttr>(attr) && "
          "::llvm::cast<::mlir::IntegerAttr>(attr).getType()"
          ".isInteger(64); })">]>,
    "I64BitSet array attribute"> {
  let storageType = "::mlir::ArrayAttr";
  let returnType = "::mlir::ArrayAttr";
  let convertFromStorage = "$_self";
  let constBuilderCall = "$_builder.getArrayAttr($0)";
}

def AnyUnitAttr : Attr<CPred<"::llvm::isa<::mlir::UnitAttr>($_self)">,
                       "unit attribute"> {
  let storageType = "::mlir::UnitAttr";
  let constBuilderCall = "(($0) ? $_builder.getUnitAttr() : nullptr)";
  let convertFromStorage = "$_self != nullptr";
  let returnType = "bool";
  let valueType = NoneType;
  let isOptional = 1;
  // Formats recognise a unit attribute by its base: with it, an optional
  // group anchored on the attribute reads and prints as the bare keyword.
  let baseAttr = UnitAttr;
}

def AnyAffineMapAttr
    : Attr<CPred<"::llvm::isa<::mlir::AffineMapAttr>($_self)">,
           "AffineMap attribute"> {
  let storageType = "::mlir::AffineMapAttr";
  let returnType = "::mlir::AffineMap";
  let valueType = Index;
  let constBuilderCall = "::mlir::AffineMapAttr::get($0)";
}

// The enumeration attributes. Formats print them in their stripped form (the
// bare keyword) and read them with the attribute's own parser, falling back
// to a full attribute. The attribute class alone does not make a valid
// value: C++ can build one that holds a number outside the enumeration,
// which has no keyword to print and read back, so the value must name a
// case too.
class Kavra_EnumAttrConstraint<string attrClass, string enumClass,
                               string text>
    : Attr<And<[CPred<"::llvm::isa<" # attrClass # ">($_self)">,
                CPred<"!::mlir::kavra::stringifyEnum(::llvm::cast<" #
                      attrClass # ">($_self).getValue()).empty()">]>,
           text> {
  let storageType = attrClass;
  let returnType = enumClass;
  let convertFromStorage = "$_self.getValue()";
  let constBuilderCall = attrClass # "::get($_builder.getContext(), $0)";
}

def AnyStorageSpecifierKindAttr : Kavra_EnumAttrConstraint<
    "::mlir::kavra::StorageSpecifierKindAttr",
    "::mlir::kavra::StorageSpecifierKind",
    "sparse tensor storage specifier kind">;

def AnyKavraSortKindAttr : Kavra_EnumAttrConstraint<
    "::mlir::kavra::KavraSortKindAttr", "::mlir::kavra::KavraSortKind",
    "sparse tensor sort algorithm">;

def AnyCrdTransDirectionKindAttr : Kavra_EnumAttrConstraint<
    "::mlir::kavra::CrdTransDirectionKindAttr",
    "::mlir::kavra::CrdTransDirectionKind",
    "sparse tensor coordinate translation direction">;

// The encoder of a coordinate translation. Its text is empty on purpose: the
// message ends with "failed to satisfy constraint: ".
def AnyKavraEncodingAttr
    : Attr<CPred<"::llvm::isa<::mlir::kavra::KavraEncodingAttr>($_self)">, ""> {
  let storageType = "::mlir::kavra::KavraEncodingAttr";
  let returnType = "::mlir::kavra::KavraEncodingAttr";
  let convertFromStorage = "$_self";
}

//===----------------------------------------------------------------------===//
// Region constraints
//===----------------------------------------------------------------------===//

def SingleBlockRegion
    : Region<CPred<"::llvm::hasNItems($_self, 1)">, "region with 1 blocks">;

#endif // KAVRA_CONSTRAINTS_TD
