# The widget tests draw with the skin images beside the test program.
if(TARGET varneth_skin_images)
    add_dependencies(${target} varneth_skin_images)
endif()
# The skin decoding test makes PNG checksums with zlib.
find_package(ZLIB REQUIRED)
target_link_libraries(${target} PRIVATE ZLIB::ZLIB)
