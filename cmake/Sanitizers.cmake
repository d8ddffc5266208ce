if(SPARKLE_SANITIZE)
  # float-cast-overflow is not part of "undefined": numbers read from files are converted to
  # integers in many places, and an out-of-range conversion must stop the run, not wrap.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=all)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
if(SPARKLE_GLIBCXX_ASSERTIONS)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
if(SPARKLE_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "SPARKLE_FUZZ needs clang (the \"fuzz\" preset sets it)")
  endif()
  # Coverage for every library the fuzz targets link; the targets add libFuzzer's main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
