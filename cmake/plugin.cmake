# quelvar_add_plugin(<Product> <effect library> <source>...)
# Builds <Product>.so: the effect, its window (the editor base and toolkit, and the images drawn
# for it at build time), its own copy of the framework and of FFTW, and the VST entry.
# Only VSTPluginMain and its alias `main` are exported, and every internal reference binds
# inside the .so, so five of ours and other vendors' plug-ins can share one host process.
set(QUELVAR_EXPORTS_MAP "${CMAKE_SOURCE_DIR}/platform/vst/exports.map")
set(QUELVAR_PLUGIN_DIR "${CMAKE_BINARY_DIR}/plugins")

function(quelvar_add_plugin product effect_library)
  quelvar_add_images(${product})
  add_library(${product} MODULE ${ARGN})
  target_link_libraries(${product} PRIVATE ${effect_library} ${product}_images quelvar_editor
    quelvar_vst_entry)
  set_target_properties(${product} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${product}
    LIBRARY_OUTPUT_DIRECTORY "${QUELVAR_PLUGIN_DIR}"
    LINK_DEPENDS "${QUELVAR_EXPORTS_MAP}")
  target_link_options(${product} PRIVATE
    "LINKER:--version-script=${QUELVAR_EXPORTS_MAP}"
    "LINKER:--defsym=main=VSTPluginMain"
    "LINKER:-Bsymbolic"
    "LINKER:--exclude-libs,ALL")
  if(NOT QUELVAR_SANITIZE)
    target_link_options(${product} PRIVATE "LINKER:--no-undefined")
  endif()
  set_property(GLOBAL APPEND PROPERTY QUELVAR_PLUGINS ${product})
endfunction()
