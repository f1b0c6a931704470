# `cmake --install build` puts the plug-ins where Linux hosts look for VST 2.4 plug-ins.
#
# Without a prefix it is a user install into ~/.vst, and "~" is the home of whoever installs:
# the decision waits for the install, so a tree configured by one user (or under sudo, or in a
# container with another HOME) still installs into the installing user's home. A prefix given
# to `cmake --install --prefix`, or chosen with -DCMAKE_INSTALL_PREFIX when configuring, is a
# system install into <prefix>/lib/vst, unless it lies inside the installing user's home,
# where hosts look in ~/.vst instead. Hosts that read LXVST_PATH look wherever it points too.

# Whether the prefix is the user's choice. CMake tells only on the first run that the prefix is
# its own default, so that default is kept to compare with on every later run. Trees configured
# under the earlier rule hold a prefix that this file forced to the configuring user's ~/.local
# ("Install prefix"): not a choice either.
if(NOT DEFINED QUELVAR_DEFAULT_PREFIX)
  get_property(quelvar_prefix_help CACHE CMAKE_INSTALL_PREFIX PROPERTY HELPSTRING)
  if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR quelvar_prefix_help STREQUAL "Install prefix")
    set(QUELVAR_DEFAULT_PREFIX "${CMAKE_INSTALL_PREFIX}" CACHE INTERNAL "CMake's own prefix")
  else()
    set(QUELVAR_DEFAULT_PREFIX "" CACHE INTERNAL "CMake's own prefix")
  endif()
endif()
if(QUELVAR_DEFAULT_PREFIX AND CMAKE_INSTALL_PREFIX STREQUAL QUELVAR_DEFAULT_PREFIX)
  set(QUELVAR_CONFIGURED_PREFIX "" CACHE INTERNAL "The prefix chosen when configuring")
else()
  set(QUELVAR_CONFIGURED_PREFIX "${CMAKE_INSTALL_PREFIX}" CACHE INTERNAL
    "The prefix chosen when configuring")
endif()

get_property(quelvar_install_plugins GLOBAL PROPERTY QUELVAR_PLUGINS)
set(quelvar_plugin_files "")
foreach(plugin IN LISTS quelvar_install_plugins)
  list(APPEND quelvar_plugin_files "$<TARGET_FILE:${plugin}>")
endforeach()
install(CODE "set(quelvar_plugin_files \"${quelvar_plugin_files}\")
  set(quelvar_configured_prefix \"${QUELVAR_CONFIGURED_PREFIX}\")")
install(CODE [[
  # `cmake --install --prefix P` hands P over as a cache entry; the prefix fixed at configure
  # time is a plain variable of the install script.
  if(DEFINED CACHE{CMAKE_INSTALL_PREFIX})
    set(prefix "$CACHE{CMAKE_INSTALL_PREFIX}")
  else()
    set(prefix "${quelvar_configured_prefix}")
  endif()
  # The path as the file system has it: the part that exists with its symbolic links
  # resolved, the rest (a home or prefix not made yet) appended and normalised by its text, so
  # that "~/", a link to the home and the home itself all name the same folder.
  function(quelvar_real_path path out)
    cmake_path(ABSOLUTE_PATH path)
    set(rest "")
    while(NOT EXISTS "${path}")
      cmake_path(GET path PARENT_PATH parent)
      if(parent STREQUAL path)
        break()
      endif()
      cmake_path(GET path FILENAME name)
      if(rest STREQUAL "")
        set(rest "${name}")
      elseif(NOT name STREQUAL "")
        set(rest "${name}/${rest}")
      endif()
      set(path "${parent}")
    endwhile()
    file(REAL_PATH "${path}" path)
    if(NOT rest STREQUAL "")
      cmake_path(APPEND path "${rest}")
    endif()
    cmake_path(NORMAL_PATH path)
    set(${out} "${path}" PARENT_SCOPE)
  endfunction()

  set(home "$ENV{HOME}")
  if(prefix)
    quelvar_real_path("${prefix}" prefix)
  endif()
  if(home)
    quelvar_real_path("${home}" home)
  endif()
  if(NOT prefix)
    if(NOT home)
      message(FATAL_ERROR "HOME is not set, so there is no ~/.vst to install into; "
        "give a prefix: cmake --install <build> --prefix /usr/local")
    endif()
    cmake_path(APPEND home ".vst" OUTPUT_VARIABLE vst_dir)
  else()
    # Whole folder names: a prefix .../al2 is not inside the home .../al.
    set(inside FALSE)
    if(home)
      cmake_path(IS_PREFIX home "${prefix}" inside)
    endif()
    if(inside)
      cmake_path(APPEND home ".vst" OUTPUT_VARIABLE vst_dir)
    else()
      cmake_path(APPEND prefix "lib/vst" OUTPUT_VARIABLE vst_dir)
    endif()
  endif()
  file(INSTALL DESTINATION "${vst_dir}" TYPE MODULE FILES ${quelvar_plugin_files})
]])
