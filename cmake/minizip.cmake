# minizip's unzip interface: Debian's libminizip natively; for the cross build the copy that
# tools/install-deps.sh compiles from Debian's zlib sources into a cache folder.
if(CMAKE_CROSSCOMPILING)
  if(NOT ZELVAR_MINIZIP_DIR)
    set(ZELVAR_MINIZIP_DIR "$ENV{HOME}/.cache/zelvar/minizip-i686")
  endif()
  if(NOT EXISTS ${ZELVAR_MINIZIP_DIR}/lib/libminizip.a)
    message(FATAL_ERROR "minizip for the cross build is missing in ${ZELVAR_MINIZIP_DIR}: run tools/install-deps.sh")
  endif()
  # An imported library, so the linker sees zlib after minizip (which needs its inflate).
  add_library(zelvar_minizip STATIC IMPORTED)
  set_target_properties(zelvar_minizip PROPERTIES
    IMPORTED_LOCATION ${ZELVAR_MINIZIP_DIR}/lib/libminizip.a
    INTERFACE_INCLUDE_DIRECTORIES ${ZELVAR_MINIZIP_DIR}/include
    INTERFACE_LINK_LIBRARIES ZLIB::ZLIB)
else()
  add_library(zelvar_minizip INTERFACE)
  find_package(PkgConfig REQUIRED)
  pkg_check_modules(MINIZIP REQUIRED IMPORTED_TARGET minizip)
  target_link_libraries(zelvar_minizip INTERFACE PkgConfig::MINIZIP)
endif()
