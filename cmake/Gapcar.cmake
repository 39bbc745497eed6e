# Shared build settings and helpers for gapcar targets.

set(GAPCAR_WARNINGS -Wall -Wextra)
if(GAPCAR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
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

# gapcar_library(name SOURCES... ) — a static library of ours with our warnings.
function(gapcar_library name)
  add_library(${name} STATIC ${ARGN})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${GAPCAR_WARNINGS})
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
  target_compile_options(${name} PRIVATE ${GAPCAR_WARNINGS})
  gapcar_link(${name} ${T_LIBS})
  target_link_libraries(${name} PRIVATE GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE GAPCAR_ASSETS_DIR="${GAPCAR_ASSETS_DIR}"
    GAPCAR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen;SDL_AUDIODRIVER=dummy")
endfunction()

# gapcar_bench(name LIBS ... SOURCES ...) — a Google Benchmark program.
function(gapcar_bench name)
  cmake_parse_arguments(B "" "" "LIBS;SOURCES" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_compile_options(${name} PRIVATE ${GAPCAR_WARNINGS})
  gapcar_link(${name} ${B_LIBS})
  target_link_libraries(${name} PRIVATE benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE GAPCAR_ASSETS_DIR="${GAPCAR_ASSETS_DIR}"
    GAPCAR_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
endfunction()
