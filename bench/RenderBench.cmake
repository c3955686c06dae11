target_sources(RenderBench PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/support/OffscreenDrawing.cpp)
target_link_libraries(RenderBench PRIVATE engine_window engine_render PkgConfig::EPOXY)
bw_link_whole(RenderBench ${BW_PRESENT_GAME_LIBRARIES})
