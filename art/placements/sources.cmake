# The placement table: where every model picture sits, per character and device class.
# The generator draws by it and the scenes place by it, so layers line up by construction.
add_library(sparkle-placements STATIC
  placements/Placements.cpp
  placements/ToolPoints.cpp
  placements/BodyPlacements.cpp
)
target_include_directories(sparkle-placements PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/placements)
sparkle_set_warnings(sparkle-placements)
