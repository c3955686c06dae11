target_sources(GameplayFrameBench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/OffscreenDrawing.cpp
  ${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
target_link_libraries(GameplayFrameBench PRIVATE engine_window engine_render PkgConfig::EPOXY)
bw_link_whole(GameplayFrameBench ${BW_PRESENT_GAME_LIBRARIES})
