# Shared build settings and helpers for gapcar targets.

set(GAPCAR_WARNINGS -Wall -Wextra)
# Every test program and executable links the whole engine; GNU ld took over a second for each, lld or gold a
# fraction of that. "auto" takes the first the compiler accepts; "default" leaves the compiler's own.
set(GAPCAR_LINKER "auto" CACHE STRING "Linker for -fuse-ld: auto, lld, gold, bfd or default")
if(GAPCAR_LINKER STREQUAL "auto")
  include(CheckLinkerFlag)
  foreach(ld lld gold)
    check_linker_flag(CXX "-fuse-ld=${ld}" GAPCAR_LINKER_${ld}_WORKS)
    if(GAPCAR_LINKER_${ld}_WORKS)
      add_link_options("-fuse-ld=${ld}")
      break()
    endif()
  endforeach()
elseif(NOT GAPCAR_LINKER STREQUAL "default")
  add_link_options("-fuse-ld=${GAPCAR_LINKER}")
endif()
option(GAPCAR_PCH "Precompile the heavy third-party and standard headers (a much faster build)" ON)
if(GAPCAR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()
# The audio callback runs on SDL's thread: ThreadSanitizer watches what it shares with the game.
option(GAPCAR_TSAN "Build with ThreadSanitizer" OFF)
if(GAPCAR_TSAN)
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
endif()
option(GAPCAR_COVERAGE "Build with gcov coverage counters" OFF)
if(GAPCAR_COVERAGE)
  add_compile_options(--coverage)
  add_link_options(--coverage)
endif()
# No absolute path of the checkout or the build folder goes into a binary (__FILE__, debug info), so builds are
# reproducible and a compiler cache hits across checkouts. Coverage keeps them: gcov finds the sources by them.
if(NOT GAPCAR_COVERAGE)
  add_compile_options("-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=" "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
endif()
# libFuzzer targets (fuzz/; clang only): every library is instrumented for coverage and checked by ASan and UBSan,
# and only the fuzz programs link libFuzzer's main.
option(GAPCAR_FUZZ "Build the fuzz targets with clang's libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(GAPCAR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "GAPCAR_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang)")
  endif()
  # Without -fsanitize=function: clang 14 cannot emit its prologue data beside the coverage sections in our
  # coroutine code ("Cannot represent a difference across sections").
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Which modules to build: all by default, else the listed ones.
foreach(m core prefs physics tween platform render input audio ui net testing)
  if(NOT GAPCAR_ONLY OR m IN_LIST GAPCAR_ONLY)
    set(gapcar_module_wanted_${m} ON)
  else()
    set(gapcar_module_wanted_${m} OFF)
  endif()
endforeach()

# Precompiled headers. Almost every file of ours includes the JSON and logging headers through the reflection
# and log headers, and parsing them again in each file was a large part of the build. Only third-party and
# standard headers go in, never ours, so no macro of ours changes what is precompiled. Targets share one
# precompiled header per kind (libraries, programs and benchmarks; tests), built once in a small hub target; the
# flags that matter to these headers are the same everywhere (build type, sanitizers, standard), and
# -Winvalid-pch (which CMake adds) warns if a target ever falls back to parsing them.
set(GAPCAR_PCH_STD_HEADERS
  <algorithm> <array> <atomic> <chrono> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib> <cstring> <filesystem>
  <fstream> <functional> <limits> <map> <memory> <mutex> <optional> <random> <set> <sstream> <string>
  <string_view> <type_traits> <unordered_map> <utility> <variant> <vector>)
set(GAPCAR_PCH_HEADERS ${GAPCAR_PCH_STD_HEADERS} <nlohmann/json.hpp> <spdlog/spdlog.h>
  "${CMAKE_CURRENT_LIST_DIR}/pch/FmtExternTemplates.h")
set(GAPCAR_PCH_TEST_HEADERS ${GAPCAR_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

# Code whose speed does not matter is compiled at -O1 in optimised builds: the test programs and their fixtures
# (what they exercise is the libraries' code, built as the game is, while optimising thousands of assertions and
# matchers at -O3 was a quarter of a test file's compile) and the command-line parsing (CLI11 compiles whole into
# each tool's options file). Without -ffast-math the level does not change a floating-point result. The shared
# test precompiled header gets the same flag, so it stays valid for the tests.
set(GAPCAR_LIGHT_OPTIMIZE "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-O1>")

# The compile-time part of the precompiled libraries' usage requirements (their defines change what the
# headers declare), without linking them: a target that does not use them gets the same precompiled header.
function(_gapcar_pch_usage)
  if(TARGET gapcar_pch_usage)
    return()
  endif()
  add_library(gapcar_pch_usage INTERFACE)
  foreach(dep nlohmann_json::nlohmann_json spdlog::spdlog fmt::fmt)
    if(TARGET ${dep})
      target_compile_definitions(gapcar_pch_usage INTERFACE
        $<TARGET_PROPERTY:${dep},INTERFACE_COMPILE_DEFINITIONS>)
      target_include_directories(gapcar_pch_usage SYSTEM INTERFACE
        $<TARGET_PROPERTY:${dep},INTERFACE_INCLUDE_DIRECTORIES>)
    endif()
  endforeach()
endfunction()

# The hub that builds one kind's precompiled header (made on first use, after the packages are found).
function(_gapcar_pch_hub hub)
  if(TARGET ${hub})
    return()
  endif()
  _gapcar_pch_usage()
  set(src "${PROJECT_BINARY_DIR}/gapcar_pch/${hub}.cpp")
  if(NOT EXISTS "${src}")
    file(WRITE "${src}" "// Builds the shared precompiled header only.\n")
  endif()
  add_library(${hub} OBJECT "${src}")
  target_compile_options(${hub} PRIVATE ${GAPCAR_WARNINGS})
  target_link_libraries(${hub} PRIVATE gapcar_pch_usage)
  if(hub STREQUAL "gapcar_pch_test")
    target_compile_options(${hub} PRIVATE ${GAPCAR_LIGHT_OPTIMIZE})
    target_link_libraries(${hub} PRIVATE GTest::gtest GTest::gmock)
    target_precompile_headers(${hub} PRIVATE ${GAPCAR_PCH_TEST_HEADERS})
  else()
    target_precompile_headers(${hub} PRIVATE ${GAPCAR_PCH_HEADERS})
  endif()
endfunction()

# gapcar_use_pch(target [TEST] [OWN] [EXTRA headers...]) — give a target the shared precompiled header of its
# kind; with OWN or EXTRA a precompiled header of its own with the same headers plus the given ones (for a target
# whose flags differ from the shared ones, or for a heavy header only that target uses).
function(gapcar_use_pch target)
  if(NOT GAPCAR_PCH)
    return()
  endif()
  cmake_parse_arguments(P "TEST;OWN" "" "EXTRA" ${ARGN})
  _gapcar_pch_usage()
  target_link_libraries(${target} PRIVATE gapcar_pch_usage)
  if(P_TEST)
    set(hub gapcar_pch_test)
    set(headers ${GAPCAR_PCH_TEST_HEADERS})
  else()
    set(hub gapcar_pch)
    set(headers ${GAPCAR_PCH_HEADERS})
  endif()
  if(P_OWN OR P_EXTRA)
    target_precompile_headers(${target} PRIVATE ${headers} ${P_EXTRA})
  else()
    _gapcar_pch_hub(${hub})
    target_precompile_headers(${target} REUSE_FROM ${hub})
  endif()
endfunction()

# gapcar_library(name SOURCES... [PCH [headers...]]) — a static library of ours with our warnings; PCH names heavy
# headers that only this library includes, to precompile with the shared ones.
function(gapcar_library name)
  cmake_parse_arguments(L "" "" "PCH" ${ARGN})
  add_library(${name} STATIC ${L_UNPARSED_ARGUMENTS})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${GAPCAR_WARNINGS})
  if("PCH" IN_LIST L_KEYWORDS_MISSING_VALUES)
    # A bare PCH: this library's packages define macros that change the system headers (SDL's _DEFAULT_SOURCE),
    # so it cannot share the common precompiled header and gets its own copy of it.
    gapcar_use_pch(${name} OWN)
  else()
    gapcar_use_pch(${name} EXTRA ${L_PCH})
  endif()
endfunction()

# Components and engine systems register themselves from static initialisers, so every library
# of ours is linked whole: otherwise the linker drops a component only content refers to.
# Each archive is also linked normally for its usage requirements; the whole-archive copy comes first and pulls
# every member, so the normal one adds nothing twice.
function(gapcar_link target)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib})
      # One option per library: CMake de-duplicates repeated options, which would unwrap the later ones.
      target_link_options(${target} PRIVATE "LINKER:--whole-archive,$<TARGET_FILE:${lib}>,--no-whole-archive")
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()

# gapcar_test(name LIBS a b c SOURCES x.cpp y.cpp) — a GoogleTest program registered with CTest.
function(gapcar_test name)
  cmake_parse_arguments(T "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${GAPCAR_WARNINGS} ${GAPCAR_LIGHT_OPTIMIZE})
  gapcar_link(${name} ${T_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  gapcar_use_pch(${name} TEST)
  target_compile_definitions(${name} PRIVATE GAPCAR_ASSETS_DIR="${GAPCAR_ASSETS_DIR}"
    GAPCAR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# gapcar_test_objects(name LIBS a b c SOURCES x.cpp) — test fixtures (levels, a game set-up) that several test
# programs share, compiled once with the test programs' settings; a program takes them with
# SOURCES $<TARGET_OBJECTS:name>, so they link in exactly as if compiled there.
function(gapcar_test_objects name)
  cmake_parse_arguments(T "" "" "LIBS;SOURCES" ${ARGN})
  add_library(${name} OBJECT ${T_SOURCES})
  target_compile_options(${name} PRIVATE ${GAPCAR_WARNINGS} ${GAPCAR_LIGHT_OPTIMIZE})
  foreach(lib IN LISTS T_LIBS)
    if(TARGET ${lib})
      target_link_libraries(${name} PRIVATE ${lib})
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE GAPCAR_ASSETS_DIR="${GAPCAR_ASSETS_DIR}"
    GAPCAR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  gapcar_use_pch(${name} TEST)
endfunction()

# gapcar_bench(name LIBS ... SOURCES ...) — a Google Benchmark program.
function(gapcar_bench name)
  cmake_parse_arguments(B "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_compile_options(${name} PRIVATE ${GAPCAR_WARNINGS})
  gapcar_link(${name} ${B_LIBS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
  # The few benchmark files share the libraries' header; one more precompiled header would cost what it saves.
  gapcar_use_pch(${name})
  target_compile_definitions(${name} PRIVATE GAPCAR_ASSETS_DIR="${GAPCAR_ASSETS_DIR}"
    GAPCAR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
endfunction()
