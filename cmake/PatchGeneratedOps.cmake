# Post-processing of the generated operation definitions.
#
#   cmake -DIN=<raw .inc> -DOUT=<patched .inc> -P PatchGeneratedOps.cmake
#
# The generated builders and `create` functions rely on asserts for wrong
# callers, so their behaviour would depend on NDEBUG: `create` must return a
# null operation when the framework creates an operation of another class
# (an unregistered one of the same name included), and the generic inferring
# builders must reach the inference (and its fatal report) whatever their
# operand count. The asserts are removed and the cast checks registration.
#
# The generic builders from named attributes pass a null error callback to
# the property conversion, which calls it on an attribute of the wrong
# class. They get a callback that reports at the operation state's location,
# so that the conversion fails and the builder stops with its own message.
# They also dereference the registered-operation info unconditionally; an
# unregistered name keeps the attributes as they are instead.
#
# The segment sizes of an operation with AttrSizedOperandSegments are a
# plain array in its `Properties`, declared without an initialiser: a
# default-initialised `Properties` would hold garbage sizes. They get a
# value initialiser, so that both start at 0. Their conversion from an
# attribute reports through the caller's callback without saying what it
# converts; its reports are prefixed with the name, as in
# "for `operandSegmentSizes`: ".
#
# The result-type inference that a type relation between an operand and a
# result yields (TypesMatchWith) casts the operand's type to the class that
# the relation reads, without looking: the parser and the verifier test the
# operand's constraint first, but an inferring builder passes whatever its
# caller gave. A value of another class would trip the cast's assertion, or
# read a type that is not there where assertions are off. The inference
# fails instead, so that the builder stops with its report of a failed
# inference.
#
# The printers of declarative formats write `attr-dict` from all of the
# operation's attributes, which for an operation with properties means a
# dictionary of the inherent and discardable attributes built and uniqued on
# every print. They call the library's `printOptionalAttrDict` instead
# (ir_detail/AssemblyFormat.h), which writes the same text from the
# discardable attributes alone when no inherent one is left to write.
#
# The same script runs over the declarations (.h.inc) and the definitions
# (.cpp.inc); each rule applies where its text occurs.

file(READ "${IN}" text)

string(REGEX MATCHALL "Property conversion failed" matches "${text}")
list(LENGTH matches conversions)

string(REGEX REPLACE
  "\n *assert\\(__res__ && \"builder didn't return the right type\"\\);" ""
  text "${text}")
# Asking an unregistered operation of the same name for its class is a fatal
# error in assert-enabled builds; such an operation simply is not of the
# class.
string(REGEX REPLACE
  "auto __res__ = ::llvm::dyn_cast<([A-Za-z0-9_]+)>\\(builder.create\\(__state__\\)\\);"
  "::mlir::Operation *__op__ = builder.create(__state__);\n  auto __res__ = __op__->isRegistered() ? ::llvm::dyn_cast<\\1>(__op__) : \\1();"
  text "${text}")
string(REGEX REPLACE
  "\n *assert\\([A-Za-z]+\\.size\\(\\) == [0-9]+u && \"mismatched number of (parameters|results|return types)\"\\);"
  "" text "${text}")
string(REGEX REPLACE
  "\n *assert\\([A-Za-z]+\\.size\\(\\) >= [0-9]+u && \"mismatched number of (parameters|results|return types)\"\\);"
  "" text "${text}")

set(null_callback
  "odsState.attributes.getDictionary(odsState.getContext()), nullptr)))")
set(reporting_callback
  "odsState.attributes.getDictionary(odsState.getContext()), [&] { return ::mlir::emitError(odsState.location); })))")
string(REPLACE "${null_callback}" "${reporting_callback}" text "${text}")
string(REPLACE "if (failed(info->setOpPropertiesFromAttribute("
  "if (info && failed(info->setOpPropertiesFromAttribute(" text "${text}")

# Segment sizes: one declaration per operation, one conversion per lookup of
# its dictionary key.
string(REGEX MATCHALL "using [A-Za-z]+SegmentSizesTy =" matches "${text}")
list(LENGTH matches segment_members)
string(REGEX REPLACE "([A-Za-z]+SegmentSizes)Ty ([A-Za-z]+SegmentSizes);"
  "\\1Ty \\2{};" text "${text}")
string(REGEX MATCHALL "dict.get\\(\"[A-Za-z]+SegmentSizes\"\\)" matches "${text}")
list(LENGTH matches segment_conversions)
string(REGEX REPLACE
  "setFromAttr\\(prop\\.([A-Za-z]+SegmentSizes), attr, emitError\\)"
  "setFromAttr(prop.\\1, attr, [&]() -> ::mlir::InFlightDiagnostic {\n        return emitError() << \"for `\\1`: \";\n      })"
  text "${text}")

# Inferred types read from an operand of the class they cast to.
string(REGEX MATCHALL "odsInferredType[0-9]+ = [^\n]*::llvm::cast<" matches
  "${text}")
list(LENGTH matches inference_casts)
string(REGEX REPLACE
  "\n( *)(::mlir::Type odsInferredType[0-9]+ = ::llvm::cast<([:A-Za-z0-9_]+)>\\(operands\\[([0-9]+)\\]\\.getType\\(\\)\\))"
  "\n\\1if (!::llvm::isa<\\3>(operands[\\4].getType()))\n\\1  return ::mlir::failure();\n\\1\\2"
  text "${text}")

# Printers: one attribute dictionary per declarative format.
set(generated_attr_dict
  "_odsPrinter.printOptionalAttrDict((*this)->getAttrs(), elidedAttrs);")
string(REGEX MATCHALL "printOptionalAttrDict[A-Za-z]*\\(" matches "${text}")
list(LENGTH matches attr_dicts)
string(REPLACE "${generated_attr_dict}"
  "::mlir::kavra::ir_detail::printOptionalAttrDict(_odsPrinter, getOperation(), elidedAttrs);"
  text "${text}")

# Every conversion site must have been rewritten; a framework update that
# changes the generated text must not slip through silently.
string(REGEX MATCHALL "info && failed\\(info->setOpPropertiesFromAttribute\\(odsState.name, properties,\n *odsState.attributes.getDictionary\\(odsState.getContext\\(\\)\\), \\[&\\]"
  patched "${text}")
list(LENGTH patched patched_count)
if(NOT patched_count EQUAL conversions)
  message(FATAL_ERROR "PatchGeneratedOps: ${conversions} property conversions "
          "in ${IN}, but ${patched_count} rewritten")
endif()
string(FIND "${text}" "builder didn't return the right type" leftover)
if(NOT leftover EQUAL -1)
  message(FATAL_ERROR "PatchGeneratedOps: an assert in a create function of ${IN} was not removed")
endif()
string(FIND "${text}" "(builder.create(__state__))" leftover)
if(NOT leftover EQUAL -1)
  message(FATAL_ERROR "PatchGeneratedOps: a create function of ${IN} casts without checking the registration")
endif()
string(FIND "${text}" "&& \"mismatched number of" leftover)
if(NOT leftover EQUAL -1)
  message(FATAL_ERROR "PatchGeneratedOps: a builder assert of ${IN} was not removed")
endif()

# (The patterns leave out the semicolons, which would split the match list.)
string(REGEX MATCHALL "SegmentSizesTy [A-Za-z]+SegmentSizes{}" patched "${text}")
list(LENGTH patched patched_count)
if(NOT patched_count EQUAL segment_members)
  message(FATAL_ERROR "PatchGeneratedOps: ${segment_members} segment-size "
          "members in ${IN}, but ${patched_count} initialised")
endif()
string(REGEX MATCHALL "return emitError\\(\\) << \"for `[A-Za-z]+SegmentSizes`: \""
  patched "${text}")
list(LENGTH patched patched_count)
if(NOT patched_count EQUAL segment_conversions)
  message(FATAL_ERROR "PatchGeneratedOps: ${segment_conversions} segment-size "
          "conversions in ${IN}, but ${patched_count} prefixed")
endif()

string(REGEX MATCHALL
  "if \\(!::llvm::isa<[:A-Za-z0-9_]+>\\(operands\\[[0-9]+\\]\\.getType\\(\\)\\)\\)\n *return ::mlir::failure\\(\\)"
  patched "${text}")
list(LENGTH patched patched_count)
if(NOT patched_count EQUAL inference_casts)
  message(FATAL_ERROR "PatchGeneratedOps: ${inference_casts} inferred types "
          "of ${IN} cast an operand type, but ${patched_count} check its class")
endif()

string(REGEX MATCHALL "ir_detail::printOptionalAttrDict\\(_odsPrinter, getOperation\\(\\), elidedAttrs\\)"
  patched "${text}")
list(LENGTH patched patched_count)
if(NOT patched_count EQUAL attr_dicts)
  message(FATAL_ERROR "PatchGeneratedOps: ${attr_dicts} attribute dictionaries "
          "printed in ${IN}, but ${patched_count} routed to the library")
endif()

file(WRITE "${OUT}.tmp" "${text}")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
