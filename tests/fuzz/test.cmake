# The corpus replay: every fuzz target is compiled into this test with the normal compiler, its
# entry point renamed to FuzzTarget_<name>, and FuzzReplayTest.cpp runs it over every file of
# fuzz/corpus/<name>/. FuzzTargets.inc lists the targets for it.
include(${CMAKE_SOURCE_DIR}/fuzz/Targets.cmake)
set(fuzz_table "")
foreach(entry IN LISTS VARNETH_FUZZ_TARGETS)
    string(REPLACE ":" ";" parts ${entry})
    list(GET parts 0 name)
    list(GET parts 1 source)
    set(file ${CMAKE_SOURCE_DIR}/fuzz/${source})
    target_sources(${target} PRIVATE ${file})
    set_source_files_properties(${file} PROPERTIES
        COMPILE_DEFINITIONS "LLVMFuzzerTestOneInput=FuzzTarget_${name}")
    string(APPEND fuzz_table "VARNETH_FUZZ_TARGET(${name})\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/fuzz-replay/FuzzTargets.inc
    CONTENT "${fuzz_table}")
target_sources(${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz/FuzzSupport.cpp)
target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/fuzz
    ${CMAKE_CURRENT_BINARY_DIR}/fuzz-replay)
target_link_libraries(${target} PRIVATE varneth_sim)
