# Helpers that let each module folder grow without editing the build: a library takes every
# source file of the folders it names, and every folder under tests/ becomes one test program.

# varneth_module_sources(<out-var> <folder>...): the .cpp files below the given src/ folders.
function(varneth_module_sources out)
    set(files)
    foreach(dir IN LISTS ARGN)
        file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${dir}/*.cpp)
        list(APPEND files ${found})
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# varneth_module(<name> [DEPS <target>...] [LIBS <target>...]): the library varneth_<name> from
# the .cpp files under src/<name>/. A folder with headers only (or none yet) gives an interface
# library, so dependents can link it either way. DEPS are other modules, declared before this
# one: a name that is not a target yet (a typo, or a module declared later) stops the configure
# step, instead of being linked as a plain library name or silently left out.
function(varneth_module name)
    cmake_parse_arguments(M "" "" "DEPS;LIBS" ${ARGN})
    varneth_module_sources(sources ${name})
    set(target varneth_${name})
    set(deps)
    foreach(dep IN LISTS M_DEPS)
        if(NOT TARGET ${dep})
            message(FATAL_ERROR
                "module ${name}: its dependency ${dep} is not defined; declare it before ${name}")
        endif()
        list(APPEND deps ${dep})
    endforeach()
    if(sources)
        add_library(${target} STATIC ${sources})
        target_link_libraries(${target} PUBLIC ${deps} ${M_LIBS})
    else()
        add_library(${target} INTERFACE)
        target_link_libraries(${target} INTERFACE ${deps} ${M_LIBS})
    endif()
endfunction()

# varneth_linked_targets(<out-var> <target>): every target <target> links, directly or through
# other targets, whether privately or publicly.
function(varneth_linked_targets out target)
    set(seen)
    set(pending ${target})
    while(pending)
        list(POP_FRONT pending current)
        set(links)
        get_target_property(type ${current} TYPE)
        if(NOT type STREQUAL "INTERFACE_LIBRARY")
            get_target_property(own ${current} LINK_LIBRARIES)
            if(own)
                list(APPEND links ${own})
            endif()
        endif()
        get_target_property(usage ${current} INTERFACE_LINK_LIBRARIES)
        if(usage)
            list(APPEND links ${usage})
        endif()
        foreach(link IN LISTS links)
            # A static library's private links reach its users as $<LINK_ONLY:name>.
            string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
            if(TARGET ${link} AND NOT link IN_LIST seen)
                list(APPEND seen ${link})
                list(APPEND pending ${link})
            endif()
        endforeach()
    endwhile()
    set(${out} ${seen} PARENT_SCOPE)
endfunction()

# varneth_forbid_link(<target> <forbidden>...): stops the configure step when <target> links any
# of the forbidden targets, directly or through other targets. Keeps a layer from reaching one
# it must not know.
function(varneth_forbid_link target)
    varneth_linked_targets(linked ${target})
    foreach(forbidden IN LISTS ARGN)
        if(forbidden IN_LIST linked)
            message(FATAL_ERROR "${target} must not link ${forbidden}, but it does")
        endif()
    endforeach()
endfunction()
