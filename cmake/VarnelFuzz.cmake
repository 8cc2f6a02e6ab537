# varnel_add_fuzzer(NAME SEEDS dir [RUNS n] SOURCES ... LIBS ...): a libFuzzer target, built only
# with -DVARNEL_FUZZ=ON under clang, that CTest runs for a fixed number of inputs from a fixed
# seed (fuzz/run_fuzzer.sh), so the run is the same every time.
function(varnel_add_fuzzer name)
  if(NOT VARNEL_FUZZ OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    return()
  endif()
  cmake_parse_arguments(F "" "SEEDS;RUNS" "SOURCES;LIBS" ${ARGN})
  if(NOT F_RUNS)
    set(F_RUNS 20000)
  endif()
  add_executable(${name} ${F_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzzers)
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/fuzz/run_fuzzer.sh $<TARGET_FILE:${name}> ${F_SEEDS} ${F_RUNS})
  set_tests_properties(${name} PROPERTIES TIMEOUT 600)
endfunction()
