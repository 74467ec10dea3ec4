//===- DimLvlMapTest.cpp - The in-memory form of map text -----------------===//

#include "ParserTestDialect.h"

#include "ir_detail/DimLvlMap.h"

#include "kavra/KavraAttrs.h"
#include "kavra/KavraDialect.h"

#include "mlir/IR/AffineExpr.h"
#include "mlir/IR/AffineMap.h"
#include "mlir/IR/MLIRContext.h"

#include "gtest/gtest.h"

using namespace mlir;
using namespace mlir::kavra;
using namespace mlir::kavra::ir_detail;

namespace {

// Checks the in-memory form of dimension-to-level maps from the bottom up: packed variables,
// ranks, variable sets and kind-aware views of affine expressions, then the environment that turns
// names into IDs and numbers, and last whole maps built from specifier arrays. Objects are built
// directly, except for one test that goes through a parse harness because it needs source columns.
// The environment tests depend on order, since each create or bind changes the state that later
// expectations read. The helper here renders an affine map as text so that results can be compared
// with literals.
std::string str(AffineMap map) {
  std::string text;
  llvm::raw_string_ostream os(text);
  map.print(os);
  return text;
}

TEST(VarTest, PacksNumberAndKind) {
  Var lvl(VarKind::Level, 3);
  // The expected values fit number * 4 + kind code: level 3 gives 3 * 4 + 2 = 14, symbol 1 gives 1
  // * 4 + 1 = 5, and dimension 0 gives 0.
  EXPECT_EQ(lvl.getImpl(), 14u);
  EXPECT_EQ(lvl.getKind(), VarKind::Level);
  EXPECT_EQ(lvl.getNum(), 3u);
  EXPECT_EQ(lvl.str(), "l3");
  EXPECT_EQ(Var(VarKind::Dimension, 0).str(), "d0");
  EXPECT_EQ(Var(VarKind::Dimension, 0).getImpl(), 0u);
  EXPECT_EQ(Var(VarKind::Symbol, 1).str(), "s1");
  EXPECT_EQ(Var(VarKind::Symbol, 1).getImpl(), 5u);
  EXPECT_EQ(Var(VarKind::Level, 12).str(), "l12");
  // The largest number has to survive the round trip; a packing that dropped its top bits would
  // return a smaller one.
  EXPECT_EQ(Var(VarKind::Dimension, Var::kMaxNum).getNum(), Var::kMaxNum);

  // The kind takes part in equality, so level 2 equals a LvlVar of 2 but differs from dimension 2.
  EXPECT_EQ(Var(VarKind::Level, 2), LvlVar(2));
  EXPECT_NE(Var(VarKind::Level, 2), Var(VarKind::Dimension, 2));
  // dyn_cast answers a kind mismatch with an empty optional, while cast is used once the kind is
  // known to be right.
  EXPECT_TRUE(LvlVar::dyn_cast(lvl).has_value());
  EXPECT_FALSE(DimVar::dyn_cast(lvl).has_value());
  EXPECT_EQ(LvlVar::cast(lvl).getNum(), 3u);

  std::string streamed;
  llvm::raw_string_ostream os(streamed);
  os << SymVar(7) << ',' << DimVar(1);
  EXPECT_EQ(streamed, "s7,d1");
}

TEST(VarTest, RanksAndValidity) {
  MLIRContext context;
  // The three ranks differ from each other, so an accessor that returned the wrong one would be
  // noticed.
  Ranks ranks(/*dimRank=*/2, /*symRank=*/1, /*lvlRank=*/3);
  EXPECT_EQ(ranks.getDimRank(), 2u);
  EXPECT_EQ(ranks.getSymRank(), 1u);
  EXPECT_EQ(ranks.getLvlRank(), 3u);
  EXPECT_EQ(ranks.getRank(VarKind::Level), 3u);
  EXPECT_EQ(ranks, Ranks(2, 1, 3));
  // Each unequal case changes exactly one rank, so a comparison that skipped a field would fail
  // here.
  EXPECT_NE(ranks, Ranks(2, 1, 2));
  EXPECT_NE(ranks, Ranks(3, 1, 3));
  EXPECT_NE(ranks, Ranks(2, 0, 3));

  // A variable is valid when its number is below the rank of its kind: with dimRank 2, d1 passes
  // and d2 does not.
  EXPECT_TRUE(ranks.isValid(DimVar(1)));
  EXPECT_FALSE(ranks.isValid(DimVar(2)));
  EXPECT_TRUE(ranks.isValid(LvlVar(2)));
  EXPECT_FALSE(ranks.isValid(SymVar(1)));

  AffineExpr d0 = getAffineDimExpr(0, &context);
  AffineExpr d2 = getAffineDimExpr(2, &context);
  AffineExpr s0 = getAffineSymbolExpr(0, &context);
  AffineExpr s1 = getAffineSymbolExpr(1, &context);
  // A dimension expression ranges over levels, a level expression over
  // dimensions.
  EXPECT_TRUE(ranks.isValid(DimExpr(d2 + s0)));
  // The same affine d2 counted as level 2 above, inside lvlRank 3. Here it counts as dimension 2,
  // outside dimRank 2.
  EXPECT_FALSE(ranks.isValid(LvlExpr(d2 + s0)));
  EXPECT_TRUE(ranks.isValid(LvlExpr(d0.floorDiv(2) + s0)));
  // One operand out of range is enough: d0 fits, but symRank 1 allows only s0.
  EXPECT_FALSE(ranks.isValid(LvlExpr(d0 + s1)));
  EXPECT_TRUE(ranks.isValid(LvlExpr(getAffineConstantExpr(5, &context))));
  // A null expression counts as valid, which lets a specifier without an expression pass its rank
  // check.
  EXPECT_TRUE(ranks.isValid(DimExpr()));
  // Nothing is valid over empty ranks but constants.
  Ranks none(0, 0, 0);
  EXPECT_FALSE(none.isValid(DimExpr(d0)));
  EXPECT_FALSE(none.isValid(LvlExpr(s0)));
  EXPECT_TRUE(none.isValid(LvlExpr(getAffineConstantExpr(0, &context))));
}

TEST(VarTest, VarSetCollectsTheVariablesOfAnExpression) {
  MLIRContext context;
  AffineExpr d0 = getAffineDimExpr(0, &context);
  AffineExpr d1 = getAffineDimExpr(1, &context);
  AffineExpr s0 = getAffineSymbolExpr(0, &context);

  VarSet set(Ranks(2, 1, 2));
  EXPECT_EQ(set.getRanks(), Ranks(2, 1, 2));
  // Inside a DimExpr the affine d0 means level 0, so the walk through the sum and the floordiv
  // records a level and leaves dimension 0 absent.
  set.add(DimExpr(d0.floorDiv(2) + s0));
  EXPECT_TRUE(set.contains(LvlVar(0)));
  EXPECT_TRUE(set.contains(SymVar(0)));
  EXPECT_FALSE(set.contains(DimVar(0)));
  EXPECT_FALSE(set.contains(LvlVar(1)));
  // Beyond the set's ranks a variable is simply absent.
  EXPECT_FALSE(set.contains(LvlVar(7)));
  EXPECT_FALSE(set.contains(SymVar(1)));

  // Adding accumulates into the same set. The variables sit under a product, a ceildiv, a mod and
  // a subtraction, so the walk must reach nested operands.
  set.add(LvlExpr(d1 * 3 + d0.ceilDiv(4) - (d1 % 5)));
  EXPECT_TRUE(set.contains(DimVar(0)));
  EXPECT_TRUE(set.contains(DimVar(1)));
  // The d1 just added was read as dimension 1; finding level 1 here would mean the expression's
  // kind had been ignored.
  EXPECT_FALSE(set.contains(LvlVar(1)));

  // Null expressions and constants add nothing.
  VarSet empty(Ranks(1, 1, 1));
  empty.add(DimExpr());
  empty.add(LvlExpr(getAffineConstantExpr(3, &context)));
  EXPECT_FALSE(empty.contains(DimVar(0)));
  EXPECT_FALSE(empty.contains(SymVar(0)));
  EXPECT_FALSE(empty.contains(LvlVar(0)));
  empty.add(LvlVar(0));
  EXPECT_TRUE(empty.contains(LvlVar(0)));
  EXPECT_FALSE(empty.contains(DimVar(0)));
}

TEST(VarTest, DimLvlExprViews) {
  MLIRContext context;
  AffineExpr d1 = getAffineDimExpr(1, &context);
  AffineExpr s2 = getAffineSymbolExpr(2, &context);

  // Symbols mean the same in both expression kinds. The dyn_ form gives an empty optional for a
  // dimension or a null expression.
  EXPECT_EQ(DimExpr(s2).castSymVar(), SymVar(2));
  EXPECT_EQ(DimExpr(s2).dyn_castSymVar(), SymVar(2));
  EXPECT_FALSE(DimExpr(d1).dyn_castSymVar().has_value());
  EXPECT_FALSE(DimExpr().dyn_castSymVar().has_value());

  // Affine dimension 1 is level 1 in a dimension expression and dimension
  // 1 in a level expression.
  EXPECT_EQ(DimExpr(d1).castDimLvlVar(), LvlVar(1));
  EXPECT_EQ(LvlExpr(d1).castDimLvlVar(), DimVar(1));
  EXPECT_EQ(LvlExpr(d1).dyn_castDimLvlVar(), DimVar(1));
  EXPECT_FALSE(LvlExpr(s2).dyn_castDimLvlVar().has_value());
  EXPECT_FALSE(LvlExpr().dyn_castDimLvlVar().has_value());
  EXPECT_EQ(DimExpr(d1).getAllowedVarKind(), VarKind::Level);
  EXPECT_EQ(LvlExpr(d1).getAllowedVarKind(), VarKind::Dimension);

  // Both operands come back wrapped in the kind of the whole expression, even the constant 4.
  // Without that, a caller descending into d1 could no longer tell whether it is a level or a
  // dimension.
  auto [lhs, kind, rhs] = LvlExpr(d1 % 4).unpackBinop();
  EXPECT_EQ(kind, AffineExprKind::Mod);
  EXPECT_EQ(lhs.getExpr(), d1);
  EXPECT_EQ(lhs.getExprKind(), ExprKind::Level);
  EXPECT_EQ(rhs.getExpr(), getAffineConstantExpr(4, &context));
  EXPECT_EQ(rhs.getExprKind(), ExprKind::Level);

  auto [dl, dk, dr] = DimExpr(d1 * s2).unpackBinop();
  EXPECT_EQ(dk, AffineExprKind::Mul);
  EXPECT_EQ(dl, DimExpr(d1));
  EXPECT_EQ(dr, DimExpr(s2));

  // A symbol is not a binary operation, so both operands are null, yet they still carry the
  // expression kind. The returned operation kind is left unchecked.
  auto [nl, nk, nr] = DimExpr(s2).unpackBinop();
  (void)nk;
  EXPECT_FALSE(nl);
  EXPECT_FALSE(nr);
  EXPECT_EQ(nl.getExprKind(), ExprKind::Dimension);

  EXPECT_EQ(LvlExpr(d1.floorDiv(2)).str(), "d1 floordiv 2");
  // Two views of one affine expression are unequal when their kinds differ, because d1 names a
  // different variable in each.
  EXPECT_NE(DimExpr(d1), LvlExpr(d1));
}

TEST(VarEnvTest, CreateLookupAndBind) {
  VarEnv env;
  SMLoc loc;
  EXPECT_FALSE(env.lookup("i").has_value());

  auto i = env.create("i", loc, VarKind::Dimension);
  ASSERT_TRUE(i.has_value());
  // The pair holds the record's ID and whether this call created it. IDs follow creation order, so
  // i gets 0 and j gets 1.
  EXPECT_EQ(*i, std::make_pair(0u, true));
  auto j = env.create("j", loc, VarKind::Dimension);
  EXPECT_EQ(*j, std::make_pair(1u, true));
  // A known name gives its record, whatever the kind, unless the kind is
  // checked.
  EXPECT_EQ(*env.create("i", loc, VarKind::Level), std::make_pair(0u, false));
  // The last argument turns on the kind check: i is a dimension, so asking for a level yields
  // nothing instead of the existing record.
  EXPECT_FALSE(env.create("i", loc, VarKind::Level, true).has_value());
  EXPECT_EQ(*env.create("i", loc, VarKind::Dimension, true),
            std::make_pair(0u, false));
  EXPECT_EQ(env.lookup("j"), 1u);
  EXPECT_EQ(env.access(1).getName(), "j");
  EXPECT_EQ(env.access(1).getID(), 1u);
  // Creating a record assigns an ID only; the number arrives when the variable is bound.
  EXPECT_FALSE(env.access(1).hasNum());

  // Numbers are handed out per kind in binding order, not creation order.
  auto s = env.create("s", loc, VarKind::Symbol);
  // j is bound first and becomes d0 although its ID is 1; i follows as d1 although its ID is 0.
  // The symbol bound in between uses its own counter and does not disturb them.
  EXPECT_EQ(env.bindVar(j->first), DimVar(0));
  EXPECT_EQ(env.bindVar(s->first), SymVar(0));
  EXPECT_EQ(env.bindVar(i->first), DimVar(1));
  EXPECT_EQ(env.access(i->first).getNum(), 1u);
  EXPECT_EQ(env.access(i->first).getVar(), DimVar(1));
  // Unnamed variables take numbers too, and make no record.
  EXPECT_EQ(env.bindUnusedVar(VarKind::Level), LvlVar(0));
  EXPECT_EQ(env.bindUnusedVar(VarKind::Level), LvlVar(1));
  EXPECT_EQ(env.bindUnusedVar(VarKind::Dimension), DimVar(2));
  // The ranks count the bindings per kind, named or not: j, i and one unnamed dimension make 3, s
  // makes 1, and two unnamed levels make 2.
  EXPECT_EQ(env.getRanks(), Ranks(3, 1, 2));
  EXPECT_FALSE(env.lookup("l0").has_value());
}

TEST(VarEnvTest, LookupOrCreatePolicies) {
  VarEnv env;
  SMLoc loc;
  // This record gets ID 0 and is the known level that the table below is written against.
  auto l = env.lookupOrCreate(Policy::Must, "l", loc, VarKind::Level);
  ASSERT_TRUE(l.has_value());
  EXPECT_TRUE(l->second);

  struct Case {
    Policy policy;
    const char *name;
    VarKind kind;
    std::optional<std::pair<VarInfo::ID, bool>> expected;
  };
  // Must refuses a name that is already known, MustNot refuses an unknown one, and May accepts
  // either; a known name of another kind is refused under each policy. The rows share one
  // environment, so their order matters: the refused x uses no ID, which is why y gets 1 and z
  // gets 2.
  const Case cases[] = {
      // A name of another kind.
      {Policy::Must, "l", VarKind::Dimension, std::nullopt},
      {Policy::MustNot, "l", VarKind::Dimension, std::nullopt},
      {Policy::May, "l", VarKind::Dimension, std::nullopt},
      // The same kind.
      {Policy::Must, "l", VarKind::Level, std::nullopt},
      {Policy::MustNot, "l", VarKind::Level, std::make_pair(0u, false)},
      {Policy::May, "l", VarKind::Level, std::make_pair(0u, false)},
      // Unknown names.
      {Policy::MustNot, "x", VarKind::Level, std::nullopt},
      {Policy::May, "y", VarKind::Symbol, std::make_pair(1u, true)},
      {Policy::Must, "z", VarKind::Dimension, std::make_pair(2u, true)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.policy) << " " << c.name);
    EXPECT_EQ(env.lookupOrCreate(c.policy, c.name, loc, c.kind), c.expected);
  }
  // MustNot did not create "x".
  EXPECT_FALSE(env.lookup("x").has_value());
  EXPECT_EQ(env.access(1).getKind(), VarKind::Symbol);
}

TEST(VarEnvTest, ReportsTheFirstUnboundVariable) {
  kavra_test::ParseHarness h;
  // The unbound name "bb" starts at column 21.
  EXPECT_FALSE(h.parse("#ptest.unbound<a =, bb, c =, dd>"));
  // Both bb and dd lack the binding mark, but only the earlier one is reported.
  ASSERT_EQ(h.diags.size(), 1u);
  EXPECT_EQ(h.diags[0].message, "Unbound variable: bb");
  EXPECT_EQ(h.diags[0].column, 21u);

  // The harness is reused, so this also needs the diagnostic of the failed parse to be gone.
  EXPECT_TRUE(h.parse("#ptest.unbound<a =, bb =>"));
  EXPECT_TRUE(h.diags.empty());
}

TEST(DimLvlMapTest, BuiltByHand) {
  MLIRContext context;
  // Slice attributes can only be created once their dialect is loaded in the context.
  context.getOrLoadDialect<KavraDialect>();
  AffineExpr d0 = getAffineDimExpr(0, &context);
  AffineExpr d1 = getAffineDimExpr(1, &context);
  AffineExpr s0 = getAffineSymbolExpr(0, &context);
  auto slice = KavraDimSliceAttr::get(&context, 1, 4, 1);
  const LevelType dense(LevelFormat::Dense);
  const LevelType compressed(LevelFormat::Compressed);

  // {l0, l1} [s] (i = l1 + s, j : slice) -> (l0 = j, l1 = i floordiv 2):
  // only level 1 is used by a dimension expression.
  DimSpec dims[] = {DimSpec(DimVar(0), DimExpr(d1 + s0), {}),
                    DimSpec(DimVar(1), DimExpr(), slice)};
  // Here d1 is dimension 1, while in the dimension expression above it is level 1.
  LvlSpec lvls[] = {LvlSpec(LvlVar(0), LvlExpr(d1), dense),
                    LvlSpec(LvlVar(1), LvlExpr(d0.floorDiv(2)), compressed)};
  // Only the symbol rank is passed in; the other two ranks come from the lengths of the arrays.
  DimLvlMap map(1, dims, lvls);
  EXPECT_TRUE(map.isWF());
  EXPECT_EQ(map.getSymRank(), 1u);
  EXPECT_EQ(map.getDimRank(), 2u);
  EXPECT_EQ(map.getLvlRank(), 2u);
  EXPECT_EQ(map.getRanks(), Ranks(2, 1, 2));
  EXPECT_EQ(map.getRank(VarKind::Symbol), 1u);
  EXPECT_EQ(map.getLvlType(0), dense);
  EXPECT_EQ(map.getLvlType(1), compressed);
  EXPECT_EQ(map.getLvlTypes(), (SmallVector<LevelType>{dense, compressed}));
  // A dimension without a slice yields a null attribute, and the full list keeps that null so that
  // its indices still match the dimensions.
  EXPECT_FALSE(map.getDimSlice(0));
  EXPECT_EQ(map.getDimSlice(1), slice);
  EXPECT_EQ(map.getDimSlices(),
            (SmallVector<KavraDimSliceAttr>{KavraDimSliceAttr(), slice}));
  // Dimension i is written as l1 + s, so l1 needs a printed name, and one such level makes the
  // whole map print its level variables. Level 0 occurs in no dimension expression and can stay
  // unnamed.
  EXPECT_TRUE(map.mustPrintLvlVars());
  EXPECT_TRUE(map.getLvlSpec(0).canElideVar());
  EXPECT_FALSE(map.getLvlSpec(1).canElideVar());
  EXPECT_FALSE(map.getDimSpec(0).canElideExpr());
  EXPECT_TRUE(map.getDimSpec(0).hasExpr());
  EXPECT_FALSE(map.getDimSpec(1).hasExpr());
  // The results are the level expressions in level order. The symbol stays in the signature
  // although neither of them uses it.
  EXPECT_EQ(str(map.getDimToLvlMap(&context)),
            "(d0, d1)[s0] -> (d1, d0 floordiv 2)");
  // Only the first dimension has an expression: one result.
  EXPECT_EQ(str(map.getLvlToDimMap(&context)), "(d0, d1)[s0] -> (d1 + s0)");

  // Without dimension expressions there is no level-to-dimension map, and
  // no level variable needs printing.
  DimSpec plainDims[] = {DimSpec(DimVar(0), DimExpr(), {})};
  LvlSpec plainLvls[] = {LvlSpec(LvlVar(0), LvlExpr(d0), dense)};
  DimLvlMap plain(0, plainDims, plainLvls);
  EXPECT_FALSE(plain.getLvlToDimMap(&context));
  EXPECT_FALSE(plain.mustPrintLvlVars());
  EXPECT_TRUE(plain.getLvlSpec(0).canElideVar());
  EXPECT_EQ(str(plain.getDimToLvlMap(&context)), "(d0) -> (d0)");

  // The empty map.
  DimLvlMap empty(0, {}, {});
  // With no levels there is still a dimension-to-level map, just an empty one, whereas the
  // opposite direction is null because no dimension has an expression.
  EXPECT_TRUE(empty.isWF());
  EXPECT_EQ(str(empty.getDimToLvlMap(&context)), "() -> ()");
  EXPECT_FALSE(empty.getLvlToDimMap(&context));
}

TEST(DimLvlMapTest, SpecifierValidity) {
  MLIRContext context;
  AffineExpr d0 = getAffineDimExpr(0, &context);
  AffineExpr d1 = getAffineDimExpr(1, &context);
  const LevelType dense(LevelFormat::Dense);
  // These ranks allow d0, l0 and l1, and no symbols. No dialect is loaded because the slices in
  // this test are null.
  Ranks ranks(1, 0, 2);
  EXPECT_TRUE(DimSpec(DimVar(0), DimExpr(d1), {}).isValid(ranks));
  EXPECT_TRUE(DimSpec(DimVar(0), DimExpr(), {}).isValid(ranks));
  // The specifier's own variable is checked as well as its expression: dimension 1 is out of range
  // even with nothing to evaluate.
  EXPECT_FALSE(DimSpec(DimVar(1), DimExpr(), {}).isValid(ranks));
  EXPECT_FALSE(DimSpec(DimVar(0), DimExpr(getAffineDimExpr(2, &context)), {})
                   .isValid(ranks));
  EXPECT_TRUE(LvlSpec(LvlVar(1), LvlExpr(d0), dense).isValid(ranks));
  // d1 passed above as level 1 of 2, but in a level expression it is dimension 1 of 1 and fails.
  EXPECT_FALSE(LvlSpec(LvlVar(1), LvlExpr(d1), dense).isValid(ranks));
  EXPECT_FALSE(LvlSpec(LvlVar(2), LvlExpr(d0), dense).isValid(ranks));
  EXPECT_FALSE(
      LvlSpec(LvlVar(0), LvlExpr(getAffineSymbolExpr(0, &context)), dense)
          .isValid(ranks));
}

} // namespace
