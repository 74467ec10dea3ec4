//===- KavraTypeDefs.td - kavra type definitions -----------*- tablegen -*-===//
//
// The types of the dialect: the storage specifier that holds a sparse
// tensor's sizes at run time, and the iteration space and iterator of sparse
// iteration over a range of storage levels.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_TYPEDEFS_TD
#define KAVRA_TYPEDEFS_TD

include "kavra/KavraDialect.td"
include "mlir/IR/AttrTypeBase.td"

// The record names are the names that the generated parse failure messages
// quote ("failed to parse Kavra_IterSpace parameter ...").
class Kavra_Type<string name, string typeMnemonic, list<Trait> traits = []>
    : TypeDef<Kavra_Dialect, name, traits> {
  let mnemonic = typeMnemonic;
}

//===----------------------------------------------------------------------===//
// Storage specifier
//===----------------------------------------------------------------------===//

def Kavra_StorageSpecifier
    : Kavra_Type<"StorageSpecifier", "storage_specifier"> {
  let summary = "Structured metadata for sparse tensor low-level storage";
  let description = [{
    The run-time metadata of a sparse tensor: the size of every level, the
    memory sizes of its position, coordinate and value buffers, and for a
    slice the offset and stride of every dimension (the entries that
    `StorageSpecifierKindAttr` names). Written
    `!kavra.storage_specifier<#enc>`, with the encoding as a whole
    attribute: an alias or `#kavra.encoding<{ ... }>`.

    The type keeps only what shapes that metadata: the level formats with
    their struct-of-arrays property and n-out-of-m sizes, and the slices.
    Everything else (the non-unique and non-ordered properties, maps, widths
    and values) is dropped when the type is built, so that all tensors whose
    metadata looks the same share one specifier type, and the printer shows
    the reduced encoding. The two types below are one type.

    ```mlir
    func.func private @specifiers(!kavra.storage_specifier<#CSR>,
                                  !kavra.storage_specifier<#CSC>)
    ```
  }];
  let parameters = (ins "::mlir::kavra::KavraEncodingAttr":$encoding);
  // Every builder normalises the encoding; the stored encoding is never the
  // one given.
  let skipDefaultBuilders = 1;
  let builders = [
    TypeBuilder<(ins "::mlir::kavra::KavraEncodingAttr":$encoding), [{
      return $_get($_ctxt, getNormalizedEncodingForSpecifier(encoding));
    }]>,
    TypeBuilderWithInferredContext<
        (ins "::mlir::kavra::KavraEncodingAttr":$encoding), [{
      return $_get(encoding.getContext(),
                   getNormalizedEncodingForSpecifier(encoding));
    }]>,
    // For a ranked tensor type with a kavra encoding, or a specifier type.
    TypeBuilderWithInferredContext<(ins "::mlir::Type":$type), [{
      return get(::mlir::kavra::getKavraEncoding(type));
    }]>,
    TypeBuilderWithInferredContext<(ins "::mlir::Value":$value), [{
      return get(value.getType());
    }]>
  ];
  // Generates the getChecked twins of the builders; there is nothing to
  // check.
  let genVerifyDecl = 1;
  // The encoding is written whole, so that the printer can use its alias:
  // `!kavra.storage_specifier<#sparse>`.
  let assemblyFormat = "`<` qualified($encoding) `>`";
}

//===----------------------------------------------------------------------===//
// Iteration space and iterator
//===----------------------------------------------------------------------===//

// Both types cover the levels from `loLvl` up to, not including, `hiLvl` of
// tensors with the given encoding. Neither checks its levels: the text and
// the operations that build them do.
class Kavra_IterationType<string name, string typeMnemonic>
    : Kavra_Type<name, typeMnemonic> {
  let parameters = (ins "::mlir::kavra::KavraEncodingAttr":$encoding,
                        "uint64_t":$loLvl, "uint64_t":$hiLvl);
  let genVerifyDecl = 1;
  let assemblyFormat =
      "`<` $encoding `,` `lvls` `=` custom<LevelRange>($loLvl, $hiLvl) `>`";
}

def Kavra_IterSpace : Kavra_IterationType<"IterSpace", "iter_space"> {
  let summary = "Sparse iteration space";
  let description = [{
    The stored entries of a contiguous range of storage levels of tensors
    with the given encoding, from `loLvl` up to, not including, `hiLvl`.
    Written `!kavra.iter_space<#enc, lvls = lo to hi>`, or `lvls = lo` for a
    range over one level (which is how such a range prints); `lo` must be
    below `hi`. The encoding is written as an alias, as a whole
    `#kavra.encoding<{ ... }>`, or as the encoding's body alone
    (`<{ map = ... }>`), which is what the printer writes when it has no
    alias for the encoding.

    ```mlir
    func.func private @spaces(
        !kavra.iter_space<#COO, lvls = 0 to 2>,
        !kavra.iter_space<#COO, lvls = 1>,
        !kavra.iter_space<<{ map = (i) -> (i : compressed) }>, lvls = 0>)
    ```
  }];
  let extraClassDeclaration = [{
    /// The iterator over this space.
    ::mlir::kavra::IteratorType getIteratorType() const;
    /// The number of levels the space covers, on 32 bits.
    unsigned getSpaceDim() const {
      return static_cast<uint32_t>(getHiLvl()) -
             static_cast<uint32_t>(getLoLvl());
    }
  }];
}

def Kavra_Iterator : Kavra_IterationType<"Iterator", "iterator"> {
  let summary = "Iterator over a sparse iteration space";
  let description = [{
    An iterator that walks an iteration space with the same encoding and
    levels: the loop bodies of `kavra.iterate` and `kavra.coiterate`
    receive one, and `kavra.extract_iteration_space` and
    `kavra.extract_value` take one. Written like the space,
    `!kavra.iterator<#enc, lvls = lo to hi>`.

    ```mlir
    func.func private @iterators(!kavra.iterator<#COO, lvls = 0 to 2>,
                                 !kavra.iterator<#CSR, lvls = 1>)
    ```
  }];
  let extraClassDeclaration = [{
    /// The space this iterator walks.
    ::mlir::kavra::IterSpaceType getIterSpaceType() const;
  }];
}

#endif // KAVRA_TYPEDEFS_TD
