//===- LvlOp.cpp - kavra.lvl ----------------------------------------------===//
//
// The size of one storage level: its builders, the range check of a constant
// level, its speculatability and its fold to a static level size.
//
//===----------------------------------------------------------------------===//

#include "kavra/KavraOps.h"
#include "kavra/KavraType.h"

#include "mlir/Dialect/Arith/IR/Arith.h"
#include "mlir/Dialect/Utils/StaticValueUtils.h"

using namespace mlir;
using namespace mlir::kavra;

void LvlOp::build(OpBuilder &builder, OperationState &state, Value source,
                  int64_t index) {
  Value val = arith::ConstantIndexOp::create(builder, state.location, index);
  build(builder, state, source, val);
}

void LvlOp::build(OpBuilder &builder, OperationState &state, Value source,
                  Value index) {
  state.addOperands({source, index});
  state.addTypes(builder.getIndexType());
}

std::optional<int64_t> LvlOp::getConstantLvlIndex() {
  return getConstantIntValue(getIndex());
}

Speculation::Speculatability LvlOp::getSpeculatability() {
  // Any constant is speculatable, an out-of-range one too: the verifier
  // refuses it, so it never reaches execution.
  if (getConstantLvlIndex())
    return Speculation::Speculatable;
  return Speculation::NotSpeculatable;
}

LogicalResult LvlOp::verify() {
  if (std::optional<int64_t> lvl = getConstantLvlIndex()) {
    KavraType stt(getTensor().getType());
    // A negative level reads as a huge unsigned one and is refused too.
    if (static_cast<uint64_t>(*lvl) >= stt.getLvlRank())
      return emitError(
          "Level index exceeds the rank of the input sparse tensor");
  }
  return success();
}

OpFoldResult LvlOp::fold(FoldAdaptor adaptor) {
  auto lvlIndex = llvm::dyn_cast_if_present<IntegerAttr>(adaptor.getIndex());
  if (!lvlIndex)
    return {};

  // The operand type is checked by the verifier only; a fold may meet an
  // operation that was never verified.
  auto tensorTp = llvm::dyn_cast<RankedTensorType>(getTensor().getType());
  if (!tensorTp || !getKavraEncoding(tensorTp))
    return {};
  KavraType stt(tensorTp);
  uint64_t lvl = lvlIndex.getValue().zextOrTrunc(64).getZExtValue();
  if (lvl >= stt.getLvlRank())
    return {};

  int64_t lvlSize = stt.getLvlShape()[lvl];
  if (ShapedType::isDynamic(lvlSize))
    return {};
  return IntegerAttr::get(IndexType::get(getContext()), lvlSize);
}
