# `cmake --install build` puts the plug-ins where Linux hosts look for VST 2.4 plug-ins. A
# prefix inside the home directory (the default, ~/.local) is a user install and goes to
# ~/.vst; any other prefix (`--prefix /usr/local`) is a system install and goes to
# <prefix>/lib/vst. Hosts that read LXVST_PATH look wherever it points as well.
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT AND DEFINED ENV{HOME})
  set(CMAKE_INSTALL_PREFIX "$ENV{HOME}/.local" CACHE PATH "Install prefix" FORCE)
endif()

get_property(quelvar_install_plugins GLOBAL PROPERTY QUELVAR_PLUGINS)
set(quelvar_plugin_files "")
foreach(plugin IN LISTS quelvar_install_plugins)
  list(APPEND quelvar_plugin_files "$<TARGET_FILE:${plugin}>")
endforeach()
install(CODE "set(quelvar_plugin_files \"${quelvar_plugin_files}\")")
install(CODE [[
  set(home "$ENV{HOME}")
  string(FIND "${CMAKE_INSTALL_PREFIX}/" "${home}/" at)
  if(home AND at EQUAL 0)
    set(vst_dir "${home}/.vst")
  else()
    set(vst_dir "${CMAKE_INSTALL_PREFIX}/lib/vst")
  endif()
  file(INSTALL DESTINATION "${vst_dir}" TYPE MODULE FILES ${quelvar_plugin_files})
]])
