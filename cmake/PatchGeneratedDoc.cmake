# Post-processing of the generated dialect reference.
#
#   cmake -DIN=<generated .md> -DOUT=<reference .md> -P PatchGeneratedDoc.cmake
#
# For every attribute and type with a mnemonic, the generator writes a
# "Syntax:" block of the form
#
#   #kavra.kind<
#     ::mlir::kavra::StorageSpecifierKind   # value
#   >
#
# built from the mnemonic and the C++ types of the parameters. The dialect
# reads and prints its attributes and types by hand, and none of them is
# written that way (the enumeration attributes are #kavra<kind lvl_sz>, the
# iteration types !kavra.iter_space<#enc, lvls = 0 to 2>, ...). The
# generator has no switch for these blocks, so they are removed here; the
# description of each attribute and type states its real syntax.
#
# The blocks removed are listed below. Each must be found exactly once, and
# none of the form may remain: a change of the generator's output, or a new
# attribute or type, stops the build here instead of shipping a wrong line.

set(blocks
  "#kavra.kind"
  "#kavra.KavraSortAlgorithm"
  "#kavra.CrdTransDirection"
  "!kavra.storage_specifier"
  "!kavra.iter_space"
  "!kavra.iterator")

file(READ "${IN}" text)

foreach(block IN LISTS blocks)
  set(head "Syntax:\n\n```\n${block}<\n")
  string(FIND "${text}" "${head}" begin)
  if(begin EQUAL -1)
    message(FATAL_ERROR "${IN}: no generated syntax block for ${block}")
  endif()
  string(SUBSTRING "${text}" ${begin} -1 rest)
  set(tail "\n>\n```\n\n")
  string(FIND "${rest}" "${tail}" length)
  if(length EQUAL -1)
    message(FATAL_ERROR "${IN}: the syntax block for ${block} does not end")
  endif()
  string(LENGTH "${tail}" tail_length)
  math(EXPR end "${begin} + ${length} + ${tail_length}")
  string(SUBSTRING "${text}" 0 ${begin} before)
  string(SUBSTRING "${text}" ${end} -1 after)
  set(text "${before}${after}")
  string(FIND "${text}" "${head}" again)
  if(NOT again EQUAL -1)
    message(FATAL_ERROR
      "${IN}: more than one generated syntax block for ${block}")
  endif()
endforeach()

# Any other block of the generated form is one this script does not know.
string(REGEX MATCH "\n[#!]kavra\\.[A-Za-z0-9_.]+<\n" unknown "${text}")
if(unknown)
  string(STRIP "${unknown}" unknown)
  message(FATAL_ERROR "${IN}: a generated syntax block for ${unknown}> is "
    "left; state the real syntax in the description and list the block in "
    "${CMAKE_CURRENT_LIST_FILE}")
endif()

file(WRITE "${OUT}" "${text}")
