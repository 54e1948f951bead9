# libFuzzer targets (clang, with AddressSanitizer and UndefinedBehaviorSanitizer), one for each
# parser of outside bytes. Each is also a test that fuzzes for ORVANE_FUZZ_SECONDS from its
# seeds, keeping what it finds in the build tree for the next run; scripts/fuzz.sh runs them longer.
set(ORVANE_FUZZ_SECONDS 20 CACHE STRING "How long each fuzz target runs as a test")

# orvane_fuzz_target(NAME SOURCE source.cpp [SEEDS dir...] [LIBS target...])
# SEEDS are folders of sample inputs, relative to the source tree (tests/data/corpus/jpeg, ...).
function(orvane_fuzz_target name)
  cmake_parse_arguments(PARSE_ARGV 1 FUZZ "" "SOURCE" "SEEDS;LIBS")
  set(target fuzz_${name})
  add_executable(${target} ${FUZZ_SOURCE})
  target_link_libraries(${target} PRIVATE orvane_warnings ${FUZZ_LIBS})
  target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  add_dependencies(orvane_fuzzers ${target})
  set(found ${CMAKE_BINARY_DIR}/fuzz/${name})
  file(MAKE_DIRECTORY ${found})
  set(seeds)
  foreach(seed IN LISTS FUZZ_SEEDS)
    list(APPEND seeds ${CMAKE_SOURCE_DIR}/${seed})
  endforeach()
  add_test(NAME ${target} COMMAND ${target} -max_total_time=${ORVANE_FUZZ_SECONDS} -timeout=20
    -rss_limit_mb=3072 -print_final_stats=1 -artifact_prefix=${CMAKE_BINARY_DIR}/fuzz/${name}- ${found} ${seeds})
  set_tests_properties(${target} PROPERTIES LABELS fuzz
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1")
endfunction()
