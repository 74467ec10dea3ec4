# Installs the build into a fresh prefix and checks what a host gets:
#   1. the prefix holds the library, kavra-opt, the package files, the
#      dialect reference and an include tree of headers, generated
#      declarations and .td files only;
#   2. the host project here, configured with nothing but
#      CMAKE_PREFIX_PATH=<prefix>, builds and its tests pass: the program
#      and the installed kavra-opt, reached as Kavra::kavra-opt;
#   3. the same host builds against the build tree as a package;
#   4. the same host builds with the project's sources as a subdirectory,
#      as a Debug host: Kavra takes the host's build type (so the
#      framework's assertions are on in its code), everything of Kavra's
#      lies under its own build directory, and its tests and benchmarks are
#      left out of the host's build;
#   5. a host that asks for another version, or that brings an MLIR of
#      another major version, is refused with a message.
#
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DWORK_DIR=... -DCXX=...
#         -DBUILD_TYPE=... -DKAVRA_SOURCE_DIR=... -DMLIR_DIR=... -P run.cmake
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)

function(run)
  execute_process(COMMAND ${ARGV} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "failed (${rc}): ${ARGV}")
  endif()
endfunction()

# Configures, builds and tests the host project with the extra configure
# arguments given after `root`, and checks that its Kavra::kavra-opt lies
# under `root`.
function(consume name root)
  set(build ${WORK_DIR}/${name})
  run(${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build}
      -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DCMAKE_CXX_COMPILER=${CXX} ${ARGN})
  run(${CMAKE_COMMAND} --build ${build} --parallel)
  run(${CMAKE_CTEST_COMMAND} --test-dir ${build} --output-on-failure)
  file(READ ${build}/kavra-opt-path.txt opt)
  string(FIND "${opt}" "${root}/" at)
  if(NOT at EQUAL 0)
    message(FATAL_ERROR "${name}: Kavra::kavra-opt is ${opt}, not in ${root}")
  endif()
endfunction()

# Configures the one-line project under refused/ and expects it to fail
# with `expected` in its output.
function(refuse name expected)
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/refused
      -B ${WORK_DIR}/${name} ${ARGN}
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${name}: configuring succeeded:\n${out}")
  endif()
  string(REGEX REPLACE "[ \n]+" " " flat "${out}")
  string(FIND "${flat}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: no '${expected}' in:\n${out}")
  endif()
endfunction()

# 1. The install.
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})
foreach(file bin/kavra-opt lib/libKavraDialect.a include/kavra/Kavra.h
             include/kavra/KavraOps.h.inc include/kavra/KavraOps.td
             lib/cmake/Kavra/KavraConfig.cmake
             lib/cmake/Kavra/KavraConfigVersion.cmake
             lib/cmake/Kavra/KavraTargets.cmake
             share/doc/kavra/KavraDialect.md)
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
file(GLOB_RECURSE included RELATIVE ${prefix}/include
     LIST_DIRECTORIES true ${prefix}/include/*)
foreach(path IN LISTS included)
  if(NOT IS_DIRECTORY ${prefix}/include/${path}
     AND NOT path MATCHES "^kavra/[A-Za-z0-9]+\\.(h|h\\.inc|td)$")
    message(FATAL_ERROR "the install ships include/${path}")
  endif()
  if(IS_DIRECTORY ${prefix}/include/${path} AND NOT path STREQUAL "kavra")
    message(FATAL_ERROR "the install ships the directory include/${path}")
  endif()
  if(path MATCHES "Raw")
    message(FATAL_ERROR "the install ships the unpatched include/${path}")
  endif()
endforeach()

# 2. A host against the install.
consume(installed ${prefix} -DCMAKE_PREFIX_PATH=${prefix})

# 3. The same host against the build tree.
consume(build-tree ${BUILD_DIR} -DCMAKE_PREFIX_PATH=${BUILD_DIR})

# 4. The same host with the sources as a subdirectory. The host's build of
# everything builds the library, kavra-opt and the reference, but none of
# the project's tests or benchmark drivers. A Debug host is the common case
# of this mode, and its tests then run kavra-opt with assertions on.
consume(subdirectory ${WORK_DIR}/subdirectory/kavra
  -DKAVRA_SOURCE_DIR=${KAVRA_SOURCE_DIR} -DMLIR_DIR=${MLIR_DIR} -G Ninja
  -DCMAKE_BUILD_TYPE=Debug)
foreach(file bin/kavra-bench-opt bin/kavra-bench-parser bin/KavraOpsTests)
  if(EXISTS ${WORK_DIR}/subdirectory/kavra/${file})
    message(FATAL_ERROR "the host's build built Kavra's ${file}")
  endif()
endforeach()
if(EXISTS ${WORK_DIR}/subdirectory/bin)
  message(FATAL_ERROR "Kavra wrote into the host's bin/")
endif()

# 5. Refusals: a version that is not 0.1.x, then an MLIR of major version
# 21 (a stand-in configuration that comes first in CMAKE_PREFIX_PATH). The
# first run, asking for 0.1, shows that the project itself configures.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/refused -B ${WORK_DIR}/ask-0.1
    -DCMAKE_PREFIX_PATH=${prefix} -DASK=0.1)
refuse(ask-0.2 "compatible with requested version \"0.2\""
  -DCMAKE_PREFIX_PATH=${prefix} -DASK=0.2)
refuse(ask-1.0 "compatible with requested version \"1.0\""
  -DCMAKE_PREFIX_PATH=${prefix} -DASK=1.0)
set(fake ${WORK_DIR}/mlir-21)
file(WRITE ${fake}/lib/cmake/mlir/MLIRConfig.cmake
  "set(LLVM_VERSION_MAJOR 21)\nset(LLVM_PACKAGE_VERSION 21.1.0)\n")
refuse(mlir-21 "Kavra 0.1.0 needs MLIR 22, but the MLIR found in ${fake}/lib/cmake/mlir is version 21.1.0"
  "-DCMAKE_PREFIX_PATH=${fake}\;${prefix}" -DASK=0.1)
