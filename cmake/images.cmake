# quelvar_add_images(<Product>)
# Generates <Product>'s window images at build time and makes the object library
# <Product>_images, whose object carries the PNG bytes and registers them when the .so loads.
# The PNG files themselves land in ${CMAKE_BINARY_DIR}/images for a look.
function(quelvar_add_images product)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${product}_images.cpp")
  set(png_dir "${CMAKE_BINARY_DIR}/images")
  file(MAKE_DIRECTORY "${png_dir}")
  # The generator is a build tool: leak reports from a sanitized build's font caches would only
  # stop the build.
  add_custom_command(OUTPUT "${source}"
    COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
            $<TARGET_FILE:quelvar-image-generator> ${product} "${source}" "${png_dir}"
    DEPENDS quelvar-image-generator
    COMMENT "Drawing ${product}'s window images"
    VERBATIM)
  add_library(${product}_images OBJECT "${source}")
  target_link_libraries(${product}_images PRIVATE quelvar_editor)
endfunction()
