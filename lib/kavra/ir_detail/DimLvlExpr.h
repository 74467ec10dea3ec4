//===- DimLvlExpr.h - Expressions of the dimension-level map ----*- C++ -*-===//
//
// An affine expression of the map text together with the side of the map it
// defines, which decides what its affine dimensions stand for.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_IR_DETAIL_DIMLVLEXPR_H
#define KAVRA_IR_DETAIL_DIMLVLEXPR_H

#include "ir_detail/Var.h"

#include "mlir/IR/AffineExpr.h"

#include <optional>
#include <string>
#include <tuple>

namespace mlir {
namespace kavra {
namespace ir_detail {

/// Which side of the map an expression defines.
enum class ExprKind : bool { Dimension = false, Level = true };

/// An affine expression (possibly null) that defines either a dimension
/// (`DimExpr`: its affine dimensions stand for level variables) or a level
/// (`LvlExpr`: its affine dimensions stand for dimension variables). In both,
/// affine symbols stand for symbol variables.
class DimLvlExpr {
public:
  constexpr DimLvlExpr(ExprKind kind, AffineExpr expr)
      : kind(kind), expr(expr) {}

  ExprKind getExprKind() const { return kind; }
  AffineExpr getExpr() const { return expr; }
  explicit operator bool() const { return static_cast<bool>(expr); }
  bool operator==(const DimLvlExpr &other) const {
    return kind == other.kind && expr == other.expr;
  }
  bool operator!=(const DimLvlExpr &other) const { return !(*this == other); }

  /// The kind of variable the expression's affine dimensions stand for.
  VarKind getAllowedVarKind() const {
    return kind == ExprKind::Level ? VarKind::Dimension : VarKind::Level;
  }

  /// The expression must be an affine symbol.
  SymVar castSymVar() const;
  // Named after llvm::dyn_cast, as its `cast` twin is after llvm::cast.
  // NOLINTNEXTLINE(readability-identifier-naming)
  std::optional<SymVar> dyn_castSymVar() const;
  /// The expression must be an affine dimension; the variable has the kind
  /// the expression may use.
  Var castDimLvlVar() const;
  // NOLINTNEXTLINE(readability-identifier-naming)
  std::optional<Var> dyn_castDimLvlVar() const;
  /// For a two-operand expression: its left operand, its kind and its right
  /// operand, the operands on the same side as the whole; for any other
  /// expression both operands are null.
  std::tuple<DimLvlExpr, AffineExprKind, DimLvlExpr> unpackBinop() const;

  void print(llvm::raw_ostream &os) const;
  std::string str() const;
  void dump() const;

protected:
  ExprKind kind;
  AffineExpr expr;
};

/// An expression that defines a dimension from levels.
class DimExpr : public DimLvlExpr {
public:
  constexpr explicit DimExpr(AffineExpr expr = {})
      : DimLvlExpr(ExprKind::Dimension, expr) {}
};

/// An expression that defines a level from dimensions.
class LvlExpr : public DimLvlExpr {
public:
  constexpr explicit LvlExpr(AffineExpr expr = {})
      : DimLvlExpr(ExprKind::Level, expr) {}
};

} // namespace ir_detail
} // namespace kavra
} // namespace mlir

#endif // KAVRA_IR_DETAIL_DIMLVLEXPR_H
