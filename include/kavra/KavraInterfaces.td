//===- KavraInterfaces.td - kavra operation interfaces ---*- tablegen -*-===//

#ifndef KAVRA_INTERFACES_TD
#define KAVRA_INTERFACES_TD

include "mlir/IR/OpBase.td"

def StageWithSortSparseOpInterface : OpInterface<"StageWithSortSparseOp"> {
  let description = [{
    An operation whose ordered sparse result cannot be produced in storage
    order. A rewrite can restage it: the operation then produces an unordered
    COO tensor, a `kavra.reorder_coo` sorts that into the ordered COO form,
    and a `kavra.convert` yields the wanted type when the ordered COO type is
    not that type already.
  }];
  let cppNamespace = "::mlir::kavra";
  let methods = [
    InterfaceMethod<
      /*desc=*/"Whether the result must be staged through a sort.",
      /*retTy=*/"bool",
      /*methodName=*/"needsExtraSort",
      /*args=*/(ins)>,
    InterfaceMethod<
      /*desc=*/[{
        Restages the operation through an unordered COO tensor and a sort.
        Fails, changing nothing, when no sort is needed. On success the
        operation is replaced; `tmpBuf` receives the sorted intermediate when
        a conversion follows it, and the rewriter's insertion point then
        stands after that conversion.
      }],
      /*retTy=*/"::llvm::LogicalResult",
      /*methodName=*/"stageWithSort",
      /*args=*/(ins "::mlir::PatternRewriter &":$rewriter,
                    "::mlir::Value &":$tmpBuf),
      /*methodBody=*/"",
      /*defaultImplementation=*/[{
        return detail::stageWithSortImpl(
            ::llvm::cast<::mlir::kavra::StageWithSortSparseOp>(
                $_op.getOperation()),
            rewriter, tmpBuf);
      }]>
  ];
}

#endif // KAVRA_INTERFACES_TD
