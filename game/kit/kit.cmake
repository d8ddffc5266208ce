# kit: benches, item pop-up, menu layer, popups, tool behaviours and model helpers.
target_sources(game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BenchLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BenchLayer2.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BenchLayer3.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MenuLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_bench_makeover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_model.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_popup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_tools.cpp
  ${CMAKE_CURRENT_LIST_DIR}/dressBench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/popItemsLayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/toolsFunc.cpp
)
