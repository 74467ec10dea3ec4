//===- KavraAttrDefs.td - kavra attribute definitions ------*- tablegen -*-===//

#ifndef KAVRA_ATTRDEFS_TD
#define KAVRA_ATTRDEFS_TD

include "kavra/KavraDialect.td"
include "mlir/IR/AttrTypeBase.td"

class Kavra_Attr<string name, string attrMnemonic, list<Trait> traits = []>
    : AttrDef<Kavra_Dialect, name, traits> {
  let mnemonic = attrMnemonic;
}

#endif // KAVRA_ATTRDEFS_TD
