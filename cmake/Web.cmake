# The browser build. scripts/build-web-libs puts the C libraries, built for WebAssembly from
# Debian's sources, into SPARKLE_WEB_LIBS; the resource tree is the one a native build generated
# (SPARKLE_ASSETS_DIR), since the asset generator runs on the build machine.
set(SPARKLE_WEB_LIBS "${PROJECT_SOURCE_DIR}/build/web-libs/prefix" CACHE PATH
  "The WebAssembly libraries scripts/build-web-libs built")
if(NOT EXISTS ${SPARKLE_WEB_LIBS}/lib/libpixman-1.a)
  message(FATAL_ERROR "No WebAssembly libraries in ${SPARKLE_WEB_LIBS}: run scripts/build-web-libs build/web-libs")
endif()
if(NOT SPARKLE_ASSETS_DIR)
  set(SPARKLE_ASSETS_DIR "${PROJECT_SOURCE_DIR}/build/release/resources")
endif()
set(SPARKLE_ASSETS ${SPARKLE_ASSETS_DIR} CACHE INTERNAL "generated resource tree")

# Only the libraries built for WebAssembly are found, never the build machine's.
set(ENV{PKG_CONFIG_LIBDIR} "${SPARKLE_WEB_LIBS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_FIND_ROOT_PATH ${SPARKLE_WEB_LIBS})
list(APPEND CMAKE_PREFIX_PATH ${SPARKLE_WEB_LIBS})
# The JSON reader is one header: it is taken from the build machine's package alone.
set(nlohmann_json_DIR ${PROJECT_SOURCE_DIR}/cmake/web)

# Exceptions are caught only when compiled and linked for; Highway's WebAssembly target needs
# the SIMD instructions, which every current browser has.
add_compile_options(-fexceptions -msimd128)
# std::bit_cast, which libc++ 13 lacks.
add_compile_options("SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web/LibcxxCompat.h")
add_link_options(-fexceptions)

foreach(layer engine native placements game host)
  add_subdirectory(${layer})
endforeach()
