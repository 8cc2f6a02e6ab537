# varnel_add_fuzzer(NAME SEEDS dir [RUNS n] SOURCES ... LIBS ... [COVER lib ...]): a libFuzzer
# target, built only with -DVARNEL_FUZZ=ON under clang, that CTest runs for a fixed number of
# inputs from a fixed seed (fuzz/run_fuzzer.sh), so the run is the same every time.
#
# libFuzzer is guided only by code compiled with its coverage instrumentation. COVER names the
# project's static libraries that the target exercises: it links an instrumented twin of each
# (NAME_fuzzcov, same sources, built only for the fuzz targets), so the tests and the plug-ins keep
# their plain, faster copies. A twin links the twins of the other covered libraries it depends on.
function(varnel_add_fuzzer name)
  if(NOT VARNEL_FUZZ OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  cmake_parse_arguments(F "" "SEEDS;RUNS" "SOURCES;LIBS;COVER" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  foreach(lib ${F_COVER})
    target_link_libraries(${name} PRIVATE ${lib}_fuzzcov)
    set_property(GLOBAL APPEND PROPERTY VARNEL_FUZZ_COVERED ${lib})
  endforeach()
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/fuzz/run_fuzzer.sh $<TARGET_FILE:${name}> ${F_SEEDS} ${F_RUNS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()

# Makes the twins once every directory has defined its libraries (a fuzz target may name a library
# of a folder that comes later).
function(varnel_make_fuzz_twins)
  get_property(covered GLOBAL PROPERTY VARNEL_FUZZ_COVERED)
  list(REMOVE_DUPLICATES covered)
  foreach(lib ${covered})
    get_target_property(type ${lib} TYPE)
    if(NOT type STREQUAL "STATIC_LIBRARY")
      message(FATAL_ERROR "varnel_add_fuzzer: COVER ${lib} is not a static library")
    endif()
    get_target_property(dir ${lib} SOURCE_DIR)
    get_target_property(sources ${lib} SOURCES)
    set(absolute)
    foreach(source ${sources})
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${dir})
      list(APPEND absolute ${source})
    endforeach()
    set(twin ${lib}_fuzzcov)
    add_library(${twin} STATIC EXCLUDE_FROM_ALL ${absolute})
    target_include_directories(${twin}
      PRIVATE $<TARGET_PROPERTY:${lib},INCLUDE_DIRECTORIES>
      INTERFACE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(${twin}
      PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_DEFINITIONS>
      INTERFACE $<TARGET_PROPERTY:${lib},INTERFACE_COMPILE_DEFINITIONS>)
    target_compile_options(${twin} PRIVATE $<TARGET_PROPERTY:${lib},COMPILE_OPTIONS> -fsanitize=fuzzer-no-link)
    get_target_property(deps ${lib} LINK_LIBRARIES)
    if(deps)
      foreach(dep ${deps})
        if(dep IN_LIST covered)
          set(dep ${dep}_fuzzcov)
        endif()
        target_link_libraries(${twin} PUBLIC ${dep})
      endforeach()
    endif()
  endforeach()
endfunction()

if(VARNEL_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL varnel_make_fuzz_twins)
endif()
