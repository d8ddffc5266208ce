# The browser build's view of the build machine's nlohmann-json: its one folder of headers, linked
# into a folder of its own so that no other header of the build machine is seen.
if(NOT TARGET nlohmann_json::nlohmann_json)
  set(_sparkle_json_include ${CMAKE_BINARY_DIR}/web-json-include)
  if(NOT EXISTS ${_sparkle_json_include}/nlohmann)
    file(MAKE_DIRECTORY ${_sparkle_json_include})
    file(CREATE_LINK /usr/include/nlohmann ${_sparkle_json_include}/nlohmann SYMBOLIC)
  endif()
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${_sparkle_json_include})
endif()
set(nlohmann_json_FOUND TRUE)
