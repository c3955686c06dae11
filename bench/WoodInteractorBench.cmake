target_sources(WoodInteractorBench PRIVATE ${PROJECT_SOURCE_DIR}/tests/support/AllocationCounter.cpp)
bw_link_whole(WoodInteractorBench ${BW_PRESENT_GAME_LIBRARIES})
