//===- DimLvlMapParser.cpp - Reader of an encoding's map text -------------===//

#include "ir_detail/DimLvlMapParser.h"
#include "ir_detail/ParserUtils.h"

using namespace mlir;
using namespace mlir::kavra;
using namespace mlir::kavra::ir_detail;

//===----------------------------------------------------------------------===//
// Variables
//===----------------------------------------------------------------------===//

OptionalParseResult DimLvlMapParser::parseVar(VarKind kind, bool isOptional,
                                              Policy policy, VarInfo::ID &id) {
  SMLoc loc;
  StringRef name;
  OptionalParseResult read = parseIdentifier(parser, loc, name, isOptional,
                                             "expected bare identifier");
  // No value means that an optional name was absent, which the caller handles; a failure has to be
  // passed on as it is. `id` is left untouched in both cases.
  if (!read.has_value() || failed(*read))
    return read;

  if (auto result = env.lookupOrCreate(policy, name, loc, kind)) {
    id = result->first;
    return success();
  }
  // A name that may not be created is unknown (or known as another kind);
  // otherwise it is already taken.
  if (policy == Policy::MustNot)
    return emitParseError(parser, loc,
                          "use of undeclared identifier '" + name + "'");
  return emitParseError(parser, loc,
                        "redefinition of identifier '" + name + "'");
}

FailureOr<VarInfo::ID> DimLvlMapParser::parseVarUsage(VarKind kind,
                                                      bool requireKnown) {
  VarInfo::ID id = 0;
  Policy policy = requireKnown ? Policy::MustNot : Policy::May;
  // The result can be dereferenced without a test because a missing name is an error, not an
  // absent value, when `isOptional` is false.
  if (failed(*parseVar(kind, /*isOptional=*/false, policy, id)))
    return failure();
  return id;
}

FailureOr<Var> DimLvlMapParser::bindFreshVar(SMLoc loc, VarInfo::ID id) {
  // A known name that is bound already cannot be bound again.
  if (env.access(id).hasNum())
    return emitParseError(parser, loc,
                          "redefinition of identifier '" +
                              env.access(id).getName() + "'");
  return bindVar(loc, id);
}

FailureOr<VarInfo::ID> DimLvlMapParser::parseVarBinding(VarKind kind,
                                                        bool requireKnown) {
  // Taken before the name is consumed, so that a redefinition is reported at the name itself.
  SMLoc loc = parser.getCurrentLocation();
  VarInfo::ID id = 0;
  Policy policy = requireKnown ? Policy::MustNot : Policy::Must;
  // The order matters: `id` is meaningful only once parseVar has succeeded. A name just created
  // under Policy::Must has no number yet, so the check in bindFreshVar matters for known names.
  if (failed(*parseVar(kind, /*isOptional=*/false, policy, id)) ||
      failed(bindFreshVar(loc, id)))
    return failure();
  return id;
}

FailureOr<Var> DimLvlMapParser::parseOptionalVarBinding(VarKind kind,
                                                        bool requireKnown) {
  SMLoc loc = parser.getCurrentLocation();
  VarInfo::ID id = 0;
  Policy policy = requireKnown ? Policy::MustNot : Policy::Must;
  OptionalParseResult result = parseVar(kind, /*isOptional=*/true, policy, id);
  // The anonymous variable takes a number but bypasses bindVar, so no expression can refer to it
  // by name.
  if (!result.has_value())
    return env.bindUnusedVar(kind);
  if (failed(*result))
    return failure();
  return bindFreshVar(loc, id);
}

Var DimLvlMapParser::bindVar(SMLoc loc, VarInfo::ID id) {
  // The environment keeps the location where the name first appeared, which
  // is where a binding is always read.
  (void)loc;
  // The number has to be assigned first, since the affine expressions below are built from it. The
  // tables keep the name as a StringRef, so its characters must stay alive until the last
  // expression is read.
  Var var = env.bindVar(id);
  StringRef name = env.access(id).getName();
  MLIRContext *context = parser.getContext();
  switch (var.getKind()) {
  // Symbols go into both tables because expressions on either side of the arrow may use them.
  case VarKind::Symbol: {
    AffineExpr sym = getAffineSymbolExpr(var.getNum(), context);
    dimsAndSymbols.emplace_back(name, sym);
    lvlsAndSymbols.emplace_back(name, sym);
    break;
  }
  case VarKind::Dimension:
    dimsAndSymbols.emplace_back(name, getAffineDimExpr(var.getNum(), context));
    break;
  // Levels become affine dimensions too, so dimension 0 and level 0 are both written d0. Keeping
  // them in separate tables prevents a mix-up while reading; afterwards the DimExpr or LvlExpr
  // wrapper tells them apart.
  case VarKind::Level:
    lvlsAndSymbols.emplace_back(name, getAffineDimExpr(var.getNum(), context));
    break;
  }
  return var;
}

//===----------------------------------------------------------------------===//
// The map
//===----------------------------------------------------------------------===//

FailureOr<DimLvlMap> DimLvlMapParser::parseDimLvlMap() {
  // The short-circuiting order is essential: dimension expressions look names up among the symbols
  // and levels bound by the first two lists, and level expressions among the symbols and
  // dimensions bound before the arrow.
  if (failed(parseSymbolBindingList()) || failed(parseLvlVarBindingList()) ||
      failed(parseDimSpecList()) || failed(parser.parseArrow()) ||
      failed(parseLvlSpecList()))
    return failure();
  if (failed(env.emitErrorIfAnyUnbound(parser)))
    return failure();
  // The constructor asserts that specifier i binds variable i. Dimensions meet this by being bound
  // in text order, levels through the position check in parseLvlVarBinding. The specifiers are
  // copied, so the map does not depend on this parser.
  return DimLvlMap(env.getRanks().getSymRank(), dimSpecs, lvlSpecs);
}

ParseResult DimLvlMapParser::parseSymbolBindingList() {
  // Without an opening bracket the list succeeds with no elements. The id is dropped because
  // bindVar has already recorded the name.
  return parser.parseCommaSeparatedList(
      AsmParser::Delimiter::OptionalSquare,
      [&] { return ParseResult(parseVarBinding(VarKind::Symbol)); },
      " in symbol binding list");
}

ParseResult DimLvlMapParser::parseLvlVarBindingList() {
  // `{l0, l1}` numbers the levels 0 and 1 and raises the level rank to 2. A rank above zero later
  // makes parseLvlSpecList demand named specifiers, so empty braces act like no declaration at
  // all.
  return parser.parseCommaSeparatedList(
      AsmParser::Delimiter::OptionalBraces,
      [&] { return ParseResult(parseVarBinding(VarKind::Level)); },
      " in level declaration list");
}

//===----------------------------------------------------------------------===//
// Dimension specifiers
//===----------------------------------------------------------------------===//

ParseResult DimLvlMapParser::parseDimSpecList() {
  // The parentheses are required, but nothing needs to stand between them.
  return parser.parseCommaSeparatedList(
      AsmParser::Delimiter::Paren, [&] { return parseDimSpec(); },
      " in dimension-specifier list");
}

ParseResult DimLvlMapParser::parseDimSpec() {
  // Binding the name here makes it available to the level expressions after the arrow; this
  // specifier's own expression uses the other table and cannot see it.
  FailureOr<VarInfo::ID> id = parseVarBinding(VarKind::Dimension);
  if (failed(id))
    return failure();
  DimVar var = DimVar::cast(env.access(*id).getVar());

  // A dimension may only be defined from levels declared before it.
  AffineExpr expr;
  // Without "=" the expression stays null, which DimSpec takes as "none given".
  if (succeeded(parser.parseOptionalEqual()) &&
      failed(parser.parseAffineExpr(lvlsAndSymbols, expr)))
    return failure();

  KavraDimSliceAttr slice;
  if (succeeded(parser.parseOptionalColon())) {
    SMLoc loc = parser.getCurrentLocation();
    Attribute attr;
    if (failed(parser.parseAttribute(attr)))
      return failure();
    // parseAttribute accepts an attribute of any kind, so the kind is checked here and reported at
    // the attribute's start. Without a colon the slice stays null.
    slice = llvm::dyn_cast<KavraDimSliceAttr>(attr);
    if (!slice)
      return emitParseError(parser, loc, "expected KavraDimSliceAttr");
  }

  dimSpecs.emplace_back(var, DimExpr(expr), slice);
  return success();
}

//===----------------------------------------------------------------------===//
// Level specifiers
//===----------------------------------------------------------------------===//

ParseResult DimLvlMapParser::parseLvlSpecList() {
  // With forward declarations every specifier names its level, and there
  // must be one specifier per declared level.
  const unsigned declared = env.getRanks().getLvlRank();
  // The level rank had to be read before this list: anonymous specifiers bind new levels as they
  // are parsed, so a later reading would no longer tell whether any were declared.
  SMLoc loc = parser.getCurrentLocation();
  if (failed(parser.parseCommaSeparatedList(
          AsmParser::Delimiter::Paren,
          [&] { return parseLvlSpec(/*requireLvlVarBinding=*/declared != 0); },
          " in level-specifier list")))
    return failure();
  // This catches too few specifiers, such as one for `{l0, l1}`. A surplus one fails earlier,
  // because no declared level has a number equal to its position.
  if (declared != 0 && lvlSpecs.size() != declared)
    return parser.emitError(loc, "Level-rank mismatch between "
                                 "forward-declarations and specifiers. "
                                 "Declared ")
           << declared << " level-variables; but got " << lvlSpecs.size()
           << " level-specifiers.";
  return success();
}

FailureOr<LvlVar>
DimLvlMapParser::parseLvlVarBinding(bool requireLvlVarBinding) {
  // Without declarations the i-th specifier gets the anonymous level i.
  if (!requireLvlVarBinding)
    return LvlVar::cast(env.bindUnusedVar(VarKind::Level));

  SMLoc loc = parser.getCurrentLocation();
  FailureOr<VarInfo::ID> id = parseVarUsage(VarKind::Level, true);
  if (failed(id))
    return failure();
  const VarInfo &info = env.access(*id);
  // Every level name that can be looked up was bound by its declaration.
  std::optional<Var::Num> num = info.getNum();
  if (!num)
    return emitParseError(
        parser, loc, "use of undeclared identifier '" + info.getName() + "'");
  // The specifier being read is appended after this method returns, so the size is its own index.
  // With `{l0, l1}`, starting the list with l1 compares number 1 to position 0 and is refused.
  const size_t position = lvlSpecs.size();
  if (*num != position)
    return emitParseError(parser, loc,
                          "Level-variable ordering mismatch. The variable '" +
                              info.getName() +
                              "' was forward-declared as the " +
                              toOrdinal(*num) + " level; but is bound by the " +
                              toOrdinal(position) + " specification.");
  // "=" belongs to the named form; an anonymous specifier starts directly with its expression.
  if (failed(parser.parseEqual()))
    return failure();
  return LvlVar(*num);
}

ParseResult DimLvlMapParser::parseLvlSpec(bool requireLvlVarBinding) {
  FailureOr<LvlVar> var = parseLvlVarBinding(requireLvlVarBinding);
  if (failed(var))
    return failure();

  AffineExpr expr;
  // Just dimensions and symbols are in this table, so a level cannot be defined from another
  // level. The colon is mandatory because a level has no default type.
  if (failed(parser.parseAffineExpr(dimsAndSymbols, expr)) ||
      failed(parser.parseColon()))
    return failure();

  FailureOr<uint64_t> bits = lvlTypeParser.parseLvlType(parser);
  if (failed(bits))
    return failure();

  // Appending last, after every part has been read, keeps the vector's size equal to the number of
  // finished specifiers, on which the position check for the next one relies.
  lvlSpecs.emplace_back(*var, LvlExpr(expr), LevelType(*bits));
  return success();
}
