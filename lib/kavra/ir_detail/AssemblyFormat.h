//===- AssemblyFormat.h - Custom pieces of the operations' text -*- C++ -*-===//
//
// The textual pieces that the framework's format language cannot express and
// that more than one operation or type writes: lists of types that may be
// empty, ranges of levels, the defined lists of the iteration loops and the
// headers of those loops. Each piece is given with its custom form and the
// generic form that carries the same information.
//
// The directives that declarative formats name (`custom<TypeList>`,
// `custom<LevelRange>`) are called unqualified by the generated parsers and
// printers in namespace mlir::kavra; they are made visible there.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_IR_DETAIL_ASSEMBLYFORMAT_H
#define KAVRA_IR_DETAIL_ASSEMBLYFORMAT_H

#include "kavra/I64BitSet.h"

#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/OpImplementation.h"

#include <cstdint>

namespace mlir {
namespace kavra {
namespace ir_detail {

//===----------------------------------------------------------------------===//
// Type lists that may be empty
//===----------------------------------------------------------------------===//
//
// The framework's type-list reader needs at least one type, while a group of
// buffers may be empty: an all-dense tensor has no level buffers. This
// syntax reads and writes a comma-separated list of zero or more types, for
// use between delimiters in operation formats.
//
//   custom:  kavra.assemble (%p, %c), %v
//                : (tensor<?xindex>, tensor<?xindex>), tensor<?xf64> to ...
//   generic: "kavra.assemble"(%p, %c, %v)
//                : (tensor<?xindex>, tensor<?xindex>, tensor<?xf64>) -> ...

/// Reads zero or more comma-separated types.
ParseResult parseTypeList(OpAsmParser &parser, SmallVectorImpl<Type> &types);
/// Writes the types separated by ", ".
void printTypeList(OpAsmPrinter &printer, Operation *op, TypeRange types);

//===----------------------------------------------------------------------===//
// Level ranges
//===----------------------------------------------------------------------===//
//
// A range of storage levels is written `lo` or `lo to hi`; the single level
// `lo` stands for the range up to `lo + 1`. The iteration types and the
// operation that extracts an iteration space share this syntax.
//
//   custom:  kavra.extract_iteration_space %t lvls = 0 to 2 : ...
//            !kavra.iter_space<#enc, lvls = 1>
//   generic: "kavra.extract_iteration_space"(%t)
//                <{hiLvl = 2 : index, loLvl = 0 : index}> : ...
//            (a type has no generic form: its text is the custom one)

/// Reads `lo` or `lo to hi`; refuses a range whose upper bound is not above
/// its lower bound, including a single level whose successor wraps to 0.
ParseResult parseLevelRange(AsmParser &parser, uint64_t &loLvl,
                            uint64_t &hiLvl);
/// Writes `lo`, then ` to hi` unless `hi` is `lo + 1`.
void printLevelRange(AsmPrinter &printer, uint64_t loLvl, uint64_t hiLvl);

/// The same for operation formats, where the levels are index-typed integer
/// attributes.
ParseResult parseLevelRange(OpAsmParser &parser, IntegerAttr &loLvl,
                            IntegerAttr &hiLvl);
void printLevelRange(OpAsmPrinter &printer, Operation *op, IntegerAttr loLvl,
                     IntegerAttr hiLvl);

//===----------------------------------------------------------------------===//
// Defined lists
//===----------------------------------------------------------------------===//
//
// The coordinates of the iteration loops and the spaces of a coiteration
// case are written as defined lists: entry k is an SSA name when position k
// is present and "_" when it is not. The present positions form a set, the
// names become entry-block arguments.
//
//   custom:  kavra.iterate %it in %s at(%i, _) ...
//            kavra.coiterate (%s0, %s1) ... case %it0, _ { ... }
//   generic: the set as a property, the names as entry-block arguments:
//            "kavra.iterate"(%s) <{crdUsedLvls = 1 : i64}> ({
//            ^bb0(%i: index, %it: !kavra.iterator<...>): ... })
//            "kavra.coiterate"(%s0, %s1) <{cases = [1], ...}> ({
//            ^bb0(%it0: !kavra.iterator<...>): ... })

/// Reads a defined list under `delimiter` into `set` and `arguments`;
/// refuses more than `maxCount` entries and a name past position 63.
ParseResult
parseOptionalDefinedList(OpAsmParser &parser, I64BitSet &set,
                         SmallVectorImpl<OpAsmParser::Argument> &arguments,
                         unsigned maxCount, AsmParser::Delimiter delimiter);

/// Writes positions 0 to `size` - 1, or to 63 for a larger `size`: the next
/// of `args` for a member of `set`, "_" for any other position. Writes
/// nothing for the empty set.
void printOptionalDefinedList(OpAsmPrinter &printer, unsigned size,
                              Block::BlockArgListType args, I64BitSet set);

//===----------------------------------------------------------------------===//
// Loop headers
//===----------------------------------------------------------------------===//
//
// The iteration loops name the arguments of their bodies in a header
// (carried values after "iter_args", coordinates after "at", iterators
// before "in" or after "case"), so their regions are printed without
// entry-block argument lists.
//
//   custom:  kavra.iterate %it in %s at(%i, _) iter_args(%a = %x)
//                : !kavra.iter_space<...> -> index { ... }
//            kavra.coiterate (%s0, %s1) at(%i) iter_args(%a = %x)
//                : (!kavra.iter_space<...>, !kavra.iter_space<...>) -> index
//            case ... { ... }
//   generic: "kavra.iterate"(%s, %x) <{crdUsedLvls = 1 : i64}> ({
//              ^bb0(%a: index, %i: index, %it: !kavra.iterator<...>): ...
//            }) : (!kavra.iter_space<...>, index) -> index
//            "kavra.coiterate"(%s0, %s1, %x) <{cases = [...],
//                crdUsedLvls = 1 : i64, operandSegmentSizes = array<i32: 2,
//                1>}>
//                ({ ^bb0(%a: index, %i: index, <iterators>): ... }, ...)
//                : (!kavra.iter_space<...>, !kavra.iter_space<...>, index)
//                -> index

/// What both loops read after their iteration spaces: the used coordinates,
/// the optional initialization list and, with it, the result types.
struct LoopHeader {
  bool hasIterArgs = false;
  /// The carried values' arguments, then the coordinates' arguments.
  SmallVector<OpAsmParser::Argument> blockArgs;
  unsigned numIterArgs = 0;
  SmallVector<OpAsmParser::UnresolvedOperand> inits;
  SmallVector<Type> resultTypes;

  /// Reads the optional `at(...)` coordinate list, recording the used levels
  /// as the `crdUsedLvls` attribute of `state`, then the optional
  /// `iter_args(...)` assignment list.
  ParseResult parseCoordsAndIterArgs(OpAsmParser &parser,
                                     OperationState &state);

  /// Reads the result types, which only an initialization list allows, and
  /// resolves the space operands and the initial values.
  ParseResult
  parseResultsAndResolve(OpAsmParser &parser, OperationState &state,
                         ArrayRef<OpAsmParser::UnresolvedOperand> spaces,
                         ArrayRef<Type> spaceTypes, SMLoc spacesLoc);
};

/// Refuses a type list that does not name one type per space operand.
ParseResult checkSpaceTypeCount(OpAsmParser &parser, size_t numSpaces,
                                size_t numTypes);

/// Gives `iterator` the iterator type of the iteration space type `type`.
ParseResult setIteratorType(OpAsmParser &parser,
                            OpAsmParser::Argument &iterator, Type type);

/// Writes `prefix(%arg = %init, ...)`, or nothing without initializers.
void printInitializationList(OpAsmPrinter &printer,
                             Block::BlockArgListType blockArgs,
                             ValueRange initializers, StringRef prefix = "");

/// Prints the body `region` without its entry-block arguments, which the
/// loop header names. The terminator is left out only when it is the one
/// that the parser adds back, a kavra.yield without operands or attributes.
void printLoopBody(OpAsmPrinter &printer, Region &region);

//===----------------------------------------------------------------------===//
// Attribute dictionaries
//===----------------------------------------------------------------------===//
//
// `attr-dict` writes an operation's attributes less those that its format
// writes elsewhere. The framework's generated printer asks the operation for
// all of them, which for an operation with properties builds and uniques a
// dictionary of the inherent and the discardable attributes, on each of the
// two passes of every print (aliases, then text). The build points the
// generated printers here instead (cmake/PatchGeneratedOps.cmake).

/// Writes what `printer.printOptionalAttrDict(op->getAttrs(), elidedAttrs)`
/// writes. When no inherent attribute is left to print, the discardable
/// ones, which the operation holds as a dictionary, are all there is.
void printOptionalAttrDict(OpAsmPrinter &printer, Operation *op,
                           ArrayRef<StringRef> elidedAttrs);

} // namespace ir_detail

// The generated parsers and printers of the declarative formats.
using ir_detail::parseLevelRange;
using ir_detail::parseTypeList;
using ir_detail::printLevelRange;
using ir_detail::printTypeList;

} // namespace kavra
} // namespace mlir

#endif // KAVRA_IR_DETAIL_ASSEMBLYFORMAT_H
