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

  private:
    // Registration of the classes defined in other files, each beside the
    // classes it registers (the uniquer needs their complete storage).
    void registerEnumAttributes();
    void registerTypes();

  public:
  }];
}

#endif // KAVRA_DIALECT_TD
