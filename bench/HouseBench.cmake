target_sources(HouseBench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
bw_link_whole(HouseBench ${BW_PRESENT_GAME_LIBRARIES})
