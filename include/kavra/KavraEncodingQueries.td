//===- KavraEncodingQueries.td - Encoding query members ----*- tablegen -*-===//
//
// The query members of the encoding attribute (ranks, level types, slices,
// shape translation, changed copies). Kept apart from the attribute's
// definition, which pastes them into its class declaration with
// !strconcat(..., KavraEncodingQueryDecls).
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_ENCODINGQUERIES_TD
#define KAVRA_ENCODINGQUERIES_TD

defvar KavraEncodingQueryDecls = [{
}];

#endif // KAVRA_ENCODINGQUERIES_TD
