//===- KavraRegionOps.td - Region operations ---------------*- tablegen -*-===//
//
// Operations that carry regions: the semiring operations, which describe how
// stored and absent values combine, the loop over a tensor's entries, and the
// terminator that their regions, and those of the iteration loops, end in.
// Included from KavraOps.td.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_REGION_OPS_TD
#define KAVRA_REGION_OPS_TD

include "mlir/Interfaces/ControlFlowInterfaces.td"

//===----------------------------------------------------------------------===//
// Semiring operations
//===----------------------------------------------------------------------===//

def Kavra_BinaryOp : Kavra_Op<"binary", [Pure]> {
  let summary = "Combines two values, either of which may be absent";
  let description = [{
    States how `x` and `y` combine when both are stored (`overlap`), when
    only `x` is (`left`) and when only `y` is (`right`). A case left empty
    produces nothing; `identity` in place of the `left` or `right` region
    makes the stored operand itself the result, which requires its type to
    be the output type. Each non-empty region takes the operands of its case
    and ends in a `kavra.yield` of one value of the output type.

    ```mlir
    func.func @add(%a: f64, %b: f64) -> f64 {
      %r = kavra.binary %a, %b : f64, f64 to f64
        overlap = {
        ^bb0(%x: f64, %y: f64):
          %s = arith.addf %x, %y : f64
          kavra.yield %s : f64
        }
        left = identity
        right = {}
      return %r : f64
    }
    ```
  }];
  let arguments = (ins AnyNonTokenType:$x, AnyNonTokenType:$y,
                       AnyUnitAttr:$left_identity, AnyUnitAttr:$right_identity);
  let results = (outs AnyNonTokenType:$output);
  let regions = (region AnyRegion:$overlapRegion, AnyRegion:$leftRegion,
                        AnyRegion:$rightRegion);
  let assemblyFormat = [{
    $x `,` $y `:` attr-dict type($x) `,` type($y) `to` type($output) `\n`
    `overlap` `=` $overlapRegion `\n`
    `left` `=` (`identity` $left_identity^):($leftRegion)? `\n`
    `right` `=` (`identity` $right_identity^):($rightRegion)?
  }];
  let hasVerifier = 1;
}

def Kavra_UnaryOp : Kavra_Op<"unary", [Pure]> {
  let summary = "Transforms one value, which may be absent";
  let description = [{
    States what `x` becomes when it is stored (`present`, which takes `x`)
    and what stands in its place when it is not (`absent`, which takes
    nothing). Either region may be left empty, which produces nothing; a
    non-empty region ends in a `kavra.yield` of one value of the output
    type. The absent region can only yield a value that exists
    independently of the surrounding block: one defined outside the block
    that holds the operation, or the result of an `arith.constant`.

    ```mlir
    func.func @negate(%a: f64) -> f64 {
      %r = kavra.unary %a : f64 to f64
        present = {
        ^bb0(%x: f64):
          %n = arith.negf %x : f64
          kavra.yield %n : f64
        }
        absent = {
          %c = arith.constant 1.0 : f64
          kavra.yield %c : f64
        }
      return %r : f64
    }
    ```
  }];
  let arguments = (ins AnyNonTokenType:$x);
  let results = (outs AnyNonTokenType:$output);
  let regions = (region AnyRegion:$presentRegion, AnyRegion:$absentRegion);
  let assemblyFormat = [{
    $x attr-dict `:` type($x) `to` type($output) `\n`
    `present` `=` $presentRegion `\n`
    `absent` `=` $absentRegion
  }];
  let hasVerifier = 1;
}

def Kavra_ReduceOp : Kavra_Op<"reduce", [Pure, SameOperandsAndResultType]> {
  let summary = "Combines two values of one type into one";
  let description = [{
    The region takes two values of the operands' type and yields their
    combination, of the same type; `identity` is the value that leaves any
    other unchanged. The operands and the result share one type, which is
    written once.

    ```mlir
    func.func @product(%a: f64, %b: f64, %one: f64) -> f64 {
      %r = kavra.reduce %a, %b, %one : f64 {
      ^bb0(%x: f64, %y: f64):
        %p = arith.mulf %x, %y : f64
        kavra.yield %p : f64
      }
      return %r : f64
    }
    ```
  }];
  let arguments = (ins AnyNonTokenType:$x, AnyNonTokenType:$y,
                       AnyNonTokenType:$identity);
  let results = (outs AnyNonTokenType:$output);
  let regions = (region SingleBlockRegion:$region);
  let assemblyFormat =
      "$x `,` $y `,` $identity attr-dict `:` type($output) $region";
  let hasVerifier = 1;
}

def Kavra_SelectOp : Kavra_Op<"select", [Pure, SameOperandsAndResultType]> {
  let summary = "Decides whether a value is kept";
  let description = [{
    The region takes the value and yields an `i1` that says whether it
    passes. The result has the operand's type.

    ```mlir
    func.func @positive(%a: f64) -> f64 {
      %r = kavra.select %a : f64 {
      ^bb0(%x: f64):
        %zero = arith.constant 0.0 : f64
        %keep = arith.cmpf ogt, %x, %zero : f64
        kavra.yield %keep : i1
      }
      return %r : f64
    }
    ```
  }];
  let arguments = (ins AnyNonTokenType:$x);
  let results = (outs AnyNonTokenType:$output);
  let regions = (region SingleBlockRegion:$region);
  let assemblyFormat = "$x attr-dict `:` type($x) $region";
  let hasVerifier = 1;
}

//===----------------------------------------------------------------------===//
// Loop over the entries of a tensor
//===----------------------------------------------------------------------===//

def Kavra_ForeachOp : Kavra_Op<"foreach",
    [SingleBlockImplicitTerminator<"YieldOp">]> {
  let summary = "Loops over the entries of a tensor";
  let description = [{
    Runs the body once per entry of `tensor`. The body receives the entry's
    coordinates (one index per dimension), its value and the loop-carried
    values, and yields the next loop-carried values; the results are the
    final ones. `order`, an affine map over the levels, gives the order in
    which the levels are traversed; it stands in the attribute dictionary.
    The tensor may be dense. A body that yields nothing may leave its
    terminator out.

    ```mlir
    func.func @sum(%t: tensor<8x8xf64, #CSR>, %zero: f64) -> f64 {
      %sum = kavra.foreach in %t init(%zero)
          : tensor<8x8xf64, #CSR>, f64 -> f64 do {
      ^bb0(%i: index, %j: index, %v: f64, %acc: f64):
        %s = arith.addf %acc, %v : f64
        kavra.yield %s : f64
      }
      kavra.foreach in %t {order = affine_map<(i, j) -> (j, i)>}
          : tensor<8x8xf64, #CSR> do {
      ^bb0(%i: index, %j: index, %v: f64):
      }
      return %sum : f64
    }
    ```
  }];
  let arguments = (ins AnyNonTokenRankedTensor:$tensor,
                       VariadicNonTokenType:$initArgs,
                       OptionalAttr<AnyAffineMapAttr>:$order);
  let results = (outs VariadicNonTokenType:$results);
  let regions = (region SingleBlockRegion:$region);
  let assemblyFormat = [{
    `in` $tensor (`init` `(` $initArgs^ `)`)? attr-dict
    `:` type($tensor) (`,` type($initArgs)^)? (`->` type($results)^)?
    `do` $region
  }];

  // The body builder receives the coordinates, the entry's value and the
  // loop-carried values, and must end the body with its kavra.yield.
  defvar bodyBuilderType =
      "::llvm::function_ref<void(::mlir::OpBuilder &, ::mlir::Location, "
      "::mlir::ValueRange, ::mlir::Value, ::mlir::ValueRange)>";
  let builders = [
    OpBuilder<(ins "::mlir::Value":$tensor, "::mlir::ValueRange":$initArgs,
                   "::mlir::AffineMapAttr":$order,
                   bodyBuilderType:$bodyBuilder)>,
    OpBuilder<(ins "::mlir::Value":$tensor, "::mlir::AffineMapAttr":$order,
                   bodyBuilderType:$bodyBuilder)>,
    OpBuilder<(ins "::mlir::Value":$tensor, bodyBuilderType:$bodyBuilder)>,
    OpBuilder<(ins "::mlir::Value":$tensor, "::mlir::ValueRange":$initArgs,
                   bodyBuilderType:$bodyBuilder)>
  ];
  let hasVerifier = 1;
}

//===----------------------------------------------------------------------===//
// Terminator
//===----------------------------------------------------------------------===//

// ReturnLike makes the yield the region-branch terminator of kavra.iterate:
// without it, data-flow analyses see no edge from the end of the body back
// into it or to the results, and take the initial values for the results.
def Kavra_YieldOp : Kavra_Op<"yield", [Pure, Terminator,
    ParentOneOf<["BinaryOp", "UnaryOp", "ReduceOp", "SelectOp",
                 "ForeachOp", "IterateOp", "CoIterateOp"]>, ReturnLike]> {
  let summary = "Ends a region of a kavra operation";
  let description = [{
    Hands its operands back to the operation that owns the region: the
    semiring operations, `kavra.foreach`, `kavra.iterate` and
    `kavra.coiterate`. What a region must yield is checked by that
    operation. The colon is written also without operands; the loops add
    an operand-free terminator where their text leaves it out.

    ```mlir
    func.func @yields(%t: tensor<4xf64>, %f: f32) -> f32 {
      kavra.foreach in %t : tensor<4xf64> do {
      ^bb0(%i: index, %v: f64):
        kavra.yield :
      }
      %0 = kavra.foreach in %t init(%f) : tensor<4xf64>, f32 -> f32 do {
      ^bb0(%i: index, %v: f64, %a: f32):
        kavra.yield %a : f32
      }
      return %0 : f32
    }
    ```
  }];
  let arguments = (ins VariadicNonTokenType:$results);
  // The colon is always written, so the types after it may be none: an
  // operand-free terminator with attributes must read back.
  let assemblyFormat =
      "$results attr-dict `:` custom<TypeList>(type($results))";
  // The no-operand form is the implicit terminator of the loops.
  let builders = [
    OpBuilder<(ins), [{ /* no operands */ }]>,
    OpBuilder<(ins "::mlir::Value":$result), [{
      $_state.addOperands(result);
    }]>
  ];
}

#endif // KAVRA_REGION_OPS_TD
