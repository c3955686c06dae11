bw_link_whole(ProgressBench ${BW_PRESENT_GAME_LIBRARIES})
