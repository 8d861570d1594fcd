# Configures and builds the fuzzer with clang in its own folder, then runs it briefly
# over a copy of the seed corpus. Fails when any step fails or the fuzzer finds something.
foreach(var SOURCE_DIR BUILD_DIR CLANGXX SECONDS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_fuzz.cmake: ${var} not set")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR}/project -B ${BUILD_DIR}
                        -DCMAKE_CXX_COMPILER=${CLANGXX} -DCMAKE_BUILD_TYPE=RelWithDebInfo
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "configuring the fuzzer failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} -j2 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "building the fuzzer failed")
endif()

file(REMOVE_RECURSE ${BUILD_DIR}/corpus ${BUILD_DIR}/findings)
file(MAKE_DIRECTORY ${BUILD_DIR}/corpus ${BUILD_DIR}/findings)
file(GLOB seeds ${SOURCE_DIR}/corpus/*)
file(COPY ${seeds} DESTINATION ${BUILD_DIR}/corpus)
execute_process(COMMAND ${BUILD_DIR}/frame_fuzzer -max_total_time=${SECONDS} -timeout=10 -rss_limit_mb=2048
                        -artifact_prefix=${BUILD_DIR}/findings/ ${BUILD_DIR}/corpus
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the fuzzer found a failure; the input is in ${BUILD_DIR}/findings")
endif()
