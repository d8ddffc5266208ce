# widgets: the touch and widget framework (Layer and the display classes built on it).
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ButtonLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Layer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LayerFacts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Layout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NativeHooks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScratchLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScrollLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ToolLayer.cpp
)
