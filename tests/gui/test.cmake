# The main window with its device side on the virtual mouse, drawn with the skin images beside
# the test program; the program itself is run for its command line and its screenshots. The
# window library does not link the virtual mouse: these tests hand it one themselves.
target_link_libraries(${target} PRIVATE varneth_sim)
if(TARGET varneth_skin_images)
    add_dependencies(${target} varneth_skin_images)
endif()
add_dependencies(${target} varneth)
# The recording test starts an X server of its own and types into it through XTEST.
target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/input/XvfbServer.cpp)
target_link_libraries(${target} PRIVATE PkgConfig::X11LIBS)
