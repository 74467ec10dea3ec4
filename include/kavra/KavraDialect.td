//===- KavraDialect.td - The kavra dialect -----------------*- tablegen -*-===//
//
// The dialect in which a tensor compiler states that a tensor is stored
// sparsely, and how.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_DIALECT_TD
#define KAVRA_DIALECT_TD

include "mlir/IR/OpBase.td"

def Kavra_Dialect : Dialect {
  let name = "kavra";
  let cppNamespace = "::mlir::kavra";
  let summary = "Sparse tensor storage encodings and the operations on them";
  let description = [{
    The `kavra` dialect is the vocabulary in which a tensor compiler states
    that a tensor is stored sparsely, and how. A sparse tensor is a ranked
    tensor type whose encoding is a `#kavra.encoding`; the dialect's types,
    enumeration attributes and operations work on such tensors and on the
    buffers that store them. The dialect holds no pass: what the operations
    compute is fixed by the passes that lower them.

    The examples of this reference name the encodings below. Each example
    reads and verifies with `kavra-opt` once these definitions are put in
    front of it.

    ```mlir
    // Compressed sparse rows and columns.
    #CSR = #kavra.encoding<{ map = (i, j) -> (i : dense, j : compressed) }>
    #CSC = #kavra.encoding<{ map = (i, j) -> (j : dense, i : compressed) }>
    // Coordinate list: a compressed level whose coordinates repeat, then a
    // singleton level; the coordinates of both share one buffer.
    #COO = #kavra.encoding<{
      map = (i, j) -> (i : compressed(nonunique), j : singleton)
    }>
    // The same, with the entries in no particular order.
    #UnorderedCOO = #kavra.encoding<{
      map = (i, j) -> (i : compressed(nonunique, nonordered),
                       j : singleton(nonordered))
    }>
    // Block sparse rows with blocks of 2x3, and its four levels viewed as a
    // four-dimensional tensor.
    #BSR = #kavra.encoding<{
      map = (i, j) -> (i floordiv 2 : dense, j floordiv 3 : compressed,
                       i mod 2 : dense, j mod 3 : dense)
    }>
    #DSDD = #kavra.encoding<{
      map = (i, j, k, l) -> (i : dense, j : compressed, k : dense, l : dense)
    }>
    // A sparse vector.
    #SparseVector = #kavra.encoding<{ map = (i) -> (i : compressed) }>
    // A 4x8 slice of a larger matrix: rows 1 to 4, and every second
    // column from column 0.
    #Slice = #kavra.encoding<{
      map = (i : #kavra<slice(1, 4, 1)>, j : #kavra<slice(0, 8, 2)>)
         -> (i : dense, j : compressed)
    }>
    ```

    ## Encoding

    An encoding is written `#kavra.encoding<{ key = value, ... }>` with
    these keys, in any order, separated by commas (a trailing comma is
    accepted):

    | Key | Value | Default |
    | :-- | :---- | :------ |
    | `map` | the dimension-to-level map with the format of every level | required |
    | `posWidth` | bit width of the position entries: 0, 8, 16, 32 or 64 | 0 |
    | `crdWidth` | bit width of the coordinate entries: 0, 8, 16, 32 or 64 | 0 |
    | `explicitVal` | the value that every stored entry has | none |
    | `implicitVal` | the value of the entries that are not stored | none |

    A width of 0 stands for the `index` type; any width but these five is
    refused. The widths give the element types of the position and
    coordinate buffers (the results of `kavra.positions` and
    `kavra.coordinates`).

    The encoding is checked when it is read, and again against the tensor
    type that carries it: the tensor is not zero-dimensional, its rank is
    the number of dimensions of the map, and the explicit and implicit
    values have its element type. The printer writes the keys in the order
    of the table, names the dimensions `d0, d1, ...`, leaves out widths of 0
    and absent values, and offers every encoding under the alias `#sparse`
    (`#sparse1`, `#sparse2`, ... when there are several).

    ## Map

    The map reads `(dimensions) -> (levels)`. Each dimension introduces a new
    name. Each level is an affine expression over the dimension names, a
    colon and the level's format: the expression gives the level's
    coordinate from the dimension coordinates. Levels are listed in storage
    order, outermost first; there are at least as many levels as
    dimensions.

    - A permutation stores the dimensions in another order (`#CSC`).
    - `floordiv` and `mod` by the same constant split a dimension into a
      block level and a level within the block (`#BSR`).
    - A list of symbol names in square brackets in front of the dimensions
      makes them usable in the level expressions: `[s] (i) -> (i + s : dense)`.
    - Level names declared in braces in front of the dimensions name the
      levels: each level then starts with its name and `=`, in the order of
      the declaration, and a dimension may be written as an expression of
      the levels (`i = l0 * 2 + l2`).

    The level-to-dimension map is inferred: the inverse of a permutation, or
    the inverse of a block map, `(d0, d1, d2, d3) -> (d0 * 2 + d2, d1 * 3 +
    d3)` for `#BSR`. A map without symbols whose inverse cannot be inferred
    is refused; a map with symbols has none. Dimension expressions written
    with named levels must equal the inferred inverse.

    ```mlir
    // The storage of #BSR, with the levels named and the dimensions written
    // as expressions of the levels.
    #BSRNamed = #kavra.encoding<{
      map = {l0, l1, l2, l3}
            (i = l0 * 2 + l2, j = l1 * 3 + l3)
         -> (l0 = i floordiv 2 : dense, l1 = j floordiv 3 : compressed,
             l2 = i mod 2 : dense, l3 = j mod 3 : dense)
    }>
    // A level shifted by an amount known only at run time.
    #Shifted = #kavra.encoding<{ map = [s] (i) -> (i + s : dense) }>
    func.func private @maps(tensor<10x9xf32, #BSR>,
                            tensor<10x9xf32, #BSRNamed>,
                            tensor<?xf32, #Shifted>)
    ```

    ## Level formats and properties

    | Format | The level stores |
    | :----- | :--------------- |
    | `dense` | every coordinate of the level; it has no buffer of its own |
    | `batch` | like `dense`, as a leading batch: the buffers carry the batch level sizes as their leading extents |
    | `compressed` | the coordinates of its stored entries (a coordinates buffer), and where each parent's entries start and end (a positions buffer) |
    | `loose_compressed` | like `compressed`, with a start and an end position per parent, so that the parents' segments need not adjoin |
    | `singleton` | one coordinate per entry of the level above: the further coordinates of a COO run |
    | `structured[n, m]` | `n` entries out of every `m` coordinates (`n <= m`), with their coordinates |

    `compressed`, `loose_compressed` and `singleton` levels take properties,
    written in parentheses after the format, separated by commas, in any
    order: `compressed(nonunique, nonordered)`. The printer writes them in
    the order below.

    | Property | Meaning |
    | :------- | :------ |
    | `nonunique` | coordinates may repeat |
    | `nonordered` | coordinates need not be sorted |
    | `soa` | (`singleton` only) the COO run is stored as a structure of arrays: one coordinates buffer per level instead of one buffer shared by the run |

    The formats of one encoding obey these rules:

    - a run of `singleton` levels follows a `compressed` or
      `loose_compressed` level, and all levels of the run agree on `soa`;
    - `batch` levels come before all others;
    - a `dense` level does not come right after a `nonunique` level;
    - a `structured[n, m]` level is the last level, every level before it
      is `dense`, and with a block map the blocks are `m` wide.

    ```mlir
    // Three-dimensional COO with one coordinates buffer per level.
    #SoACOO = #kavra.encoding<{
      map = (i, j, k) -> (i : compressed(nonunique),
                          j : singleton(nonunique, soa), k : singleton(soa))
    }>
    // A batch of sparse vectors, with 32-bit positions and coordinates.
    #BatchedVectors = #kavra.encoding<{
      map = (b, i) -> (b : batch, i : compressed),
      posWidth = 32, crdWidth = 32
    }>
    // Rows whose segments need not adjoin.
    #LooseCSR = #kavra.encoding<{
      map = (i, j) -> (i : dense, j : loose_compressed)
    }>
    // Two entries out of every four along the rows.
    #TwoOutOfFour = #kavra.encoding<{
      map = (i, j) -> (i : dense, j floordiv 4 : dense,
                       j mod 4 : structured[2, 4]),
      crdWidth = 8
    }>
    func.func private @formats(tensor<4x8x2xf32, #SoACOO>,
                               tensor<4x100xf32, #BatchedVectors>,
                               tensor<8x8xf64, #LooseCSR>,
                               tensor<16x16xf16, #TwoOutOfFour>)
    ```

    ## Explicit and implicit values

    `explicitVal` says that every stored entry has this value (the tensor is
    a pattern: only its coordinates are stored); it may be any value of the
    element type. `implicitVal` is the value of the entries that are not
    stored; it must be a zero of the element type (`0`, `0.0`, `-0.0`, or a
    complex zero). Both are numbers: integer, float or complex attributes
    (`#complex.number<:f64 1.0, 2.0>`), typed with the tensor's element type.

    ```mlir
    #Pattern = #kavra.encoding<{
      map = (i, j) -> (i : dense, j : compressed),
      explicitVal = 1.0 : f32, implicitVal = 0.0 : f32
    }>
    #Sevens = #kavra.encoding<{
      map = (i) -> (i : compressed),
      explicitVal = 7 : i32, implicitVal = 0 : i32
    }>
    #ComplexPattern = #kavra.encoding<{
      map = (i) -> (i : compressed),
      explicitVal = #complex.number<:f64 1.0, 2.0>,
      implicitVal = #complex.number<:f64 0.0, 0.0>
    }>
    func.func private @values(tensor<8x8xf32, #Pattern>, tensor<4xi32, #Sevens>,
                              tensor<4xcomplex<f64>, #ComplexPattern>)
    ```

    ## Slices

    A tensor that is a slice of another carries slice attributes in its map,
    after the dimension names: `i : #kavra<slice(offset, size, stride)>`
    takes `size` coordinates of the source dimension, from `offset`, every
    `stride`-th one. Each of the three is a number or `?`, known only at run
    time; an offset is at least 0, a size and a stride at least 1. A
    dimension without a slice in a map that has some takes the source
    dimension whole, `#kavra<slice(0, ?, 1)>`, and is printed so. Only an
    encoding with as many levels as dimensions can be a slice.
    `kavra.slice.offset` and `kavra.slice.stride` read the values at run
    time.

    ```mlir
    // Rows 1 to 4 of a matrix, all of its columns.
    #Rows = #kavra.encoding<{
      map = (i : #kavra<slice(1, 4, 1)>, j) -> (i : dense, j : compressed)
    }>
    // Nothing known about the rows; three of every fourth column from 2.
    #Dynamic = #kavra.encoding<{
      map = (i : #kavra<slice(?, ?, ?)>, j : #kavra<slice(2, 3, 4)>)
         -> (j : compressed, i : dense)
    }>
    func.func private @slices(tensor<4x8xf64, #Rows>, tensor<?x3xf64, #Dynamic>,
                              tensor<4x8xf64, #Slice>)
    ```

    ## Attributes and types

    The dialect reads and writes its attributes and types in these forms.
    The enumeration attributes stand in operations as the bare keyword
    (`kavra.sort quick_sort ...`); the full form is accepted there too.

    | Text | C++ class |
    | :--- | :-------- |
    | `#kavra.encoding<{ map = ... }>` | `KavraEncodingAttr` |
    | `#kavra<slice(1, ?, 2)>` | `KavraDimSliceAttr` |
    | `#kavra<kind lvl_sz>` | `StorageSpecifierKindAttr` (enumeration `StorageSpecifierKind`) |
    | `#kavra<KavraSortAlgorithm quick_sort>` | `KavraSortKindAttr` (enumeration `KavraSortKind`) |
    | `#kavra<CrdTransDirection dim_to_lvl>` | `CrdTransDirectionKindAttr` (enumeration `CrdTransDirectionKind`) |
    | `!kavra.storage_specifier<#CSR>` | `StorageSpecifierType` |
    | `!kavra.iter_space<#CSR, lvls = 0 to 2>` | `IterSpaceType` |
    | `!kavra.iterator<#CSR, lvls = 1>` | `IteratorType` |

    ```mlir
    func.func private @forms(!kavra.storage_specifier<#CSR>,
                             !kavra.iter_space<#CSR, lvls = 0 to 2>,
                             !kavra.iterator<#CSR, lvls = 1>)
        attributes {encoding = #CSR, slice = #kavra<slice(1, ?, 2)>,
                    kind = #kavra<kind lvl_sz>,
                    algorithm = #kavra<KavraSortAlgorithm quick_sort>,
                    direction = #kavra<CrdTransDirection dim_to_lvl>}
    ```

    ## Operation classes

    The C++ class of an operation is named in its heading below. These
    classes are not the operation's name in CamelCase:

    | Operation | C++ class |
    | :-------- | :-------- |
    | `kavra.coiterate` | `CoIterateOp` |
    | `kavra.coordinates` | `ToCoordinatesOp` |
    | `kavra.coordinates_buffer` | `ToCoordinatesBufferOp` |
    | `kavra.extract_iteration_space` | `ExtractIterSpaceOp` |
    | `kavra.extract_value` | `ExtractValOp` |
    | `kavra.positions` | `ToPositionsOp` |
    | `kavra.reorder_coo` | `ReorderCOOOp` |
    | `kavra.slice.offset` | `ToSliceOffsetOp` |
    | `kavra.slice.stride` | `ToSliceStrideOp` |
    | `kavra.storage_specifier.get` | `GetStorageSpecifierOp` |
    | `kavra.storage_specifier.set` | `SetStorageSpecifierOp` |
    | `kavra.values` | `ToValuesOp` |
  }];
  // Attribute and type text is dispatched by hand: the mnemonics are tried
  // in a fixed order with the dialect's own messages.
  let useDefaultAttributePrinterParser = 0;
  let useDefaultTypePrinterParser = 0;
  let hasConstantMaterializer = 1;
  // Folded constants and the `kavra.lvl` builder with a constant level
  // create `arith.constant`: arith is loaded with the dialect, so that a host
  // that loads only kavra can fold and build.
  let dependentDialects = ["::mlir::arith::ArithDialect"];
  let usePropertiesForAttributes = 1;
  let extraClassDeclaration = [{
    /// Registers the slice and the encoding attributes.
    void registerEncodingAttributes();

    ::mlir::Attribute parseAttribute(::mlir::DialectAsmParser &parser,
                                     ::mlir::Type type) const override;
    void printAttribute(::mlir::Attribute attr,
                        ::mlir::DialectAsmPrinter &printer) const override;
    ::mlir::Type parseType(::mlir::DialectAsmParser &parser) const override;
    void printType(::mlir::Type type,
                   ::mlir::DialectAsmPrinter &printer) const override;

    /// The identity layout of a memref of `rank` dimensions, which every
    /// storage buffer without strides has. Buffer types are inferred in
    /// every verification of the buffer accessors: the layouts of the ranks
    /// that buffers mostly have (one dimension, and one per batch level
    /// before it) are built once, when the dialect is loaded.
    ::mlir::AffineMapAttr getIdentityLayout(unsigned rank) const;

  private:
    /// The layouts of ranks 1 to kNumBuiltLayouts, built once.
    static constexpr unsigned kNumBuiltLayouts = 4;
    ::llvm::SmallVector<::mlir::AffineMapAttr, kNumBuiltLayouts>
        identityLayouts;

    // Registration of the classes defined in other files, each beside the
    // classes it registers (the uniquer needs their complete storage).
    void registerEnumAttributes();
    void registerTypes();

  public:
  }];
}

#endif // KAVRA_DIALECT_TD
