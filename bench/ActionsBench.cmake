target_sources(ActionsBench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
bw_link_whole(ActionsBench ${BW_PRESENT_GAME_LIBRARIES})
