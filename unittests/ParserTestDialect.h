//===- ParserTestDialect.h - Drives the map-syntax readers ------*- C++ -*-===//
//
// A dialect for tests only, whose attributes hand their body to the
// level-type reader (`#ptest.lvl<...>`) or to the dimension-level map reader
// (`#ptest.map<...>`), so that both readers run on a real framework parser.
// Diagnostics are collected with their columns.
//
//===----------------------------------------------------------------------===//

#ifndef KAVRA_UNITTESTS_PARSERTESTDIALECT_H
#define KAVRA_UNITTESTS_PARSERTESTDIALECT_H

#include "ir_detail/DimLvlMapParser.h"
#include "ir_detail/LvlTypeParser.h"

#include "kavra/KavraDialect.h"

#include "mlir/AsmParser/AsmParser.h"
#include "mlir/IR/BuiltinAttributes.h"
#include "mlir/IR/BuiltinTypes.h"
#include "mlir/IR/Diagnostics.h"
#include "mlir/IR/Dialect.h"
#include "mlir/IR/DialectImplementation.h"
#include "mlir/IR/Location.h"
#include "mlir/IR/MLIRContext.h"
#include "mlir/Support/TypeID.h"

#include <optional>
#include <string>
#include <vector>

namespace kavra_test {

class ParserTestDialect : public mlir::Dialect {
public:
  MLIR_DEFINE_EXPLICIT_INTERNAL_INLINE_TYPE_ID(ParserTestDialect)

  explicit ParserTestDialect(mlir::MLIRContext *context)
      : mlir::Dialect(getDialectNamespace(), context,
                      mlir::TypeID::get<ParserTestDialect>()) {}

  static llvm::StringRef getDialectNamespace() { return "ptest"; }

  mlir::Attribute parseAttribute(mlir::DialectAsmParser &parser,
                                 mlir::Type) const override {
    using namespace mlir::kavra::ir_detail;
    llvm::StringRef mnemonic;
    if (parser.parseKeyword(&mnemonic) || parser.parseLess())
      return {};
    mlir::Attribute result;
    if (mnemonic == "lvl") {
      mlir::FailureOr<uint64_t> bits = LvlTypeParser().parseLvlType(parser);
      if (mlir::failed(bits))
        return {};
      result = mlir::IntegerAttr::get(
          mlir::IntegerType::get(getContext(), 64, mlir::IntegerType::Unsigned),
          *bits);
    } else if (mnemonic == "map") {
      mlir::FailureOr<DimLvlMap> map = DimLvlMapParser(parser).parseDimLvlMap();
      if (mlir::failed(map))
        return {};
      lastMap.emplace(*map);
      result = mlir::UnitAttr::get(getContext());
    } else if (mnemonic == "unbound") {
      // `#ptest.unbound<a, b = ...>`: records every name, binds those
      // followed by "=", then asks for the unbound ones.
      VarEnv env;
      if (parser.parseCommaSeparatedList([&]() -> mlir::ParseResult {
            llvm::SMLoc loc = parser.getCurrentLocation();
            llvm::StringRef name;
            if (parser.parseKeyword(&name))
              return mlir::failure();
            auto id = env.create(name, loc, VarKind::Dimension);
            if (succeeded(parser.parseOptionalEqual()))
              env.bindVar(id->first);
            return mlir::success();
          }))
        return {};
      if (mlir::failed(env.emitErrorIfAnyUnbound(parser)))
        return {};
      result = mlir::UnitAttr::get(getContext());
    } else {
      parser.emitError(parser.getNameLoc(), "unknown test mnemonic");
      return {};
    }
    if (parser.parseGreater())
      return {};
    return result;
  }

  void printAttribute(mlir::Attribute,
                      mlir::DialectAsmPrinter &) const override {}

  /// The map of the last successful `#ptest.map<...>`.
  mutable std::optional<mlir::kavra::ir_detail::DimLvlMap> lastMap;
};

/// One reported error: its text and its 1-based column in the parsed text.
struct Diag {
  std::string message;
  unsigned column;
};

/// Parses `text` as one attribute and collects the errors it reports.
class ParseHarness {
public:
  ParseHarness() {
    context.getOrLoadDialect<ParserTestDialect>();
    // Slices in the map text are the dialect's attributes.
    context.getOrLoadDialect<mlir::kavra::KavraDialect>();
    handler.emplace(&context, [this](mlir::Diagnostic &diag) {
      unsigned column = 0;
      if (auto loc = llvm::dyn_cast<mlir::FileLineColLoc>(diag.getLocation()))
        column = loc.getColumn();
      diags.push_back({diag.str(), column});
    });
  }

  mlir::Attribute parse(llvm::StringRef text) {
    diags.clear();
    dialect()->lastMap.reset();
    return mlir::parseAttribute(text, &context);
  }

  /// The level-type word of `#ptest.lvl<text>`, or nothing on failure.
  std::optional<uint64_t> parseLvl(llvm::StringRef text) {
    mlir::Attribute attr = parse(("#ptest.lvl<" + text + ">").str());
    if (auto integer = llvm::dyn_cast_if_present<mlir::IntegerAttr>(attr))
      return integer.getValue().getZExtValue();
    return std::nullopt;
  }

  /// The map of `#ptest.map<text>`, or nothing on failure.
  const std::optional<mlir::kavra::ir_detail::DimLvlMap> &
  parseMap(llvm::StringRef text) {
    parse(("#ptest.map<" + text + ">").str());
    return dialect()->lastMap;
  }

  ParserTestDialect *dialect() {
    return context.getLoadedDialect<ParserTestDialect>();
  }

  mlir::MLIRContext context;
  std::vector<Diag> diags;

private:
  std::optional<mlir::ScopedDiagnosticHandler> handler;
};

} // namespace kavra_test

#endif // KAVRA_UNITTESTS_PARSERTESTDIALECT_H
