# crosspromo: the more-games feed, the sidebar, the more-games button and list, the parental gate.
find_package(nlohmann_json 3 REQUIRED)
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MoreGamesData.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MoreGamesPopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MoreGamesUI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ParentalGate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_sidebar.cpp
)
target_link_libraries(game PUBLIC nlohmann_json::nlohmann_json)
