# FFTW 3, single precision, linked statically into each plug-in: every plug-in then has a
# planner of its own that its own lock guards, and none of FFTW's symbols leave the .so.
find_path(FFTW3F_INCLUDE_DIR fftw3.h REQUIRED)
find_library(FFTW3F_STATIC_LIBRARY NAMES libfftw3f.a REQUIRED)
add_library(fftw3f_static STATIC IMPORTED GLOBAL)
set_target_properties(fftw3f_static PROPERTIES
  IMPORTED_LOCATION "${FFTW3F_STATIC_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${FFTW3F_INCLUDE_DIR}"
  INTERFACE_LINK_LIBRARIES m)
