//===- DimLvlExpr.cpp - Expressions of the dimension-level map ------------===//

#include "ir_detail/DimLvlExpr.h"

#include "llvm/Support/raw_ostream.h"

using namespace mlir;
using namespace mlir::kavra;
using namespace mlir::kavra::ir_detail;

//===----------------------------------------------------------------------===//
// DimLvlExpr
//===----------------------------------------------------------------------===//

SymVar DimLvlExpr::castSymVar() const {
  // The cast asserts on any other kind of expression and on a null one; dyn_castSymVar answers
  // nullopt in both cases.
  return SymVar(llvm::cast<AffineSymbolExpr>(expr).getPosition());
}

std::optional<SymVar> DimLvlExpr::dyn_castSymVar() const {
  if (auto sym = llvm::dyn_cast_if_present<AffineSymbolExpr>(expr))
    return SymVar(sym.getPosition());
  return std::nullopt;
}

Var DimLvlExpr::castDimLvlVar() const {
  // An affine dimension carries just a position, so the side of the map supplies the kind: d1
  // becomes dimension variable 1 in a level expression and level variable 1 in a dimension
  // expression.
  return Var(getAllowedVarKind(),
             llvm::cast<AffineDimExpr>(expr).getPosition());
}

std::optional<Var> DimLvlExpr::dyn_castDimLvlVar() const {
  if (auto dim = llvm::dyn_cast_if_present<AffineDimExpr>(expr))
    return Var(getAllowedVarKind(), dim.getPosition());
  return std::nullopt;
}

std::tuple<DimLvlExpr, AffineExprKind, DimLvlExpr>
DimLvlExpr::unpackBinop() const {
  // For the level expression `d0 floordiv 4` this gives d0, FloorDiv and the constant 4. Both
  // operands inherit `kind`, so castDimLvlVar on the left one still yields a dimension variable.
  if (auto binop = llvm::dyn_cast_if_present<AffineBinaryOpExpr>(expr))
    return {DimLvlExpr(kind, binop.getLHS()), binop.getKind(),
            DimLvlExpr(kind, binop.getRHS())};
  // Not a two-operand expression: the kind is the expression's own, or a
  // constant's for a null one; both operands are null.
  AffineExprKind ownKind = expr ? expr.getKind() : AffineExprKind::Constant;
  return {DimLvlExpr(kind, AffineExpr()), ownKind,
          DimLvlExpr(kind, AffineExpr())};
}

void DimLvlExpr::print(llvm::raw_ostream &os) const {
  // Null is a legal state, as in a dimension specifier without an expression, so it gets a marker
  // text.
  if (expr)
    expr.print(os);
  else
    os << "<<NULL AFFINE EXPR>>";
}

std::string DimLvlExpr::str() const {
  std::string text;
  llvm::raw_string_ostream os(text);
  print(os);
  return text;
}

void DimLvlExpr::dump() const {
  print(llvm::errs());
  llvm::errs() << "\n";
}
