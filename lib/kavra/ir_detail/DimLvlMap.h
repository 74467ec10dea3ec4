//===- DimLvlMap.h - In-memory form of an encoding's map text ---*- C++ -*-===//
//
// The dimension and level specifiers that the map reader fills, and the
// finished map from which the encoding takes its level types, slices and its
// two affine maps. A `DimLvlMap` lives for one parse only.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_IR_DETAIL_DIMLVLMAP_H
#define KAVRA_IR_DETAIL_DIMLVLMAP_H

#include "ir_detail/DimLvlExpr.h"
#include "ir_detail/Var.h"

#include "kavra/KavraAttrs.h"
#include "kavra/LevelType.h"

#include "mlir/IR/AffineMap.h"

namespace mlir {
namespace kavra {
namespace ir_detail {

/// One dimension specifier: `i = <dim-expr> : <slice>`, both parts optional.
class DimSpec {
public:
  DimSpec(DimVar var, DimExpr expr, KavraDimSliceAttr slice);

  DimVar getBoundVar() const { return var; }
  bool hasExpr() const { return static_cast<bool>(expr); }
  /// Null when the text gives none.
  DimExpr getExpr() const { return expr; }
  bool canElideExpr() const { return elideExpr; }
  /// Null when the text gives none.
  KavraDimSliceAttr getSlice() const { return slice; }

  /// The variable is valid and so is the expression, when there is one.
  bool isValid(const Ranks &ranks) const;

private:
  DimVar var;
  DimExpr expr;
  bool elideExpr = false;
  KavraDimSliceAttr slice;
};

/// One level specifier: `l = <lvl-expr> : <level type>`, the binding
/// optional.
class LvlSpec {
public:
  LvlSpec(LvlVar var, LvlExpr expr, LevelType type);

  LvlVar getBoundVar() const { return var; }
  /// Whether the variable may be left out when printing.
  bool canElideVar() const { return elideVar; }
  void setElideVar(bool b) { elideVar = b; }
  /// Never null.
  LvlExpr getExpr() const { return expr; }
  LevelType getType() const { return type; }

  bool isValid(const Ranks &ranks) const;

private:
  LvlVar var;
  bool elideVar = false;
  LvlExpr expr;
  LevelType type;
};

/// A whole map: the symbol rank and the specifiers, each in text order.
class DimLvlMap {
public:
  /// Requires a well-formed map (`isWF`), which the map reader guarantees.
  DimLvlMap(unsigned symRank, ArrayRef<DimSpec> dimSpecs,
            ArrayRef<LvlSpec> lvlSpecs);

  unsigned getSymRank() const { return symRank; }
  unsigned getDimRank() const { return dimSpecs.size(); }
  unsigned getLvlRank() const { return lvlSpecs.size(); }
  unsigned getRank(VarKind kind) const { return getRanks().getRank(kind); }
  Ranks getRanks() const {
    return Ranks(getDimRank(), getSymRank(), getLvlRank());
  }

  ArrayRef<DimSpec> getDimSpecs() const { return dimSpecs; }
  const DimSpec &getDimSpec(unsigned dim) const { return dimSpecs[dim]; }
  ArrayRef<LvlSpec> getLvlSpecs() const { return lvlSpecs; }
  const LvlSpec &getLvlSpec(unsigned lvl) const { return lvlSpecs[lvl]; }

  LevelType getLvlType(unsigned lvl) const { return getLvlSpec(lvl).getType(); }
  /// Null when the text gives no slice for the dimension.
  KavraDimSliceAttr getDimSlice(unsigned dim) const {
    return getDimSpec(dim).getSlice();
  }
  /// The level types of all levels, in order.
  SmallVector<LevelType> getLvlTypes() const;
  /// The slices of all dimensions, in order, null where none was given.
  SmallVector<KavraDimSliceAttr> getDimSlices() const;

  /// Whether some level variable is used by a dimension expression, so
  /// that the level variables must be printed.
  bool mustPrintLvlVars() const { return mustPrintLvlVarsFlag; }

  /// The i-th specifiers bind the variables numbered i, and every
  /// expression stays within the map's ranks.
  bool isWF() const;

  /// (dims)[syms] -> (the level expressions in order).
  AffineMap getDimToLvlMap(MLIRContext *context) const;
  /// (lvls)[syms] -> (the dimension expressions that are given, in order);
  /// null when no dimension specifier has an expression.
  AffineMap getLvlToDimMap(MLIRContext *context) const;

private:
  unsigned symRank;
  // Room for the maps that encodings use nearly always, without allocating.
  SmallVector<DimSpec, 4> dimSpecs;
  SmallVector<LvlSpec, 4> lvlSpecs;
  bool mustPrintLvlVarsFlag = false;
};

} // namespace ir_detail
} // namespace kavra
} // namespace mlir

#endif // KAVRA_IR_DETAIL_DIMLVLMAP_H
