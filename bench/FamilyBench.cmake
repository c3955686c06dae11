bw_link_whole(FamilyBench ${BW_PRESENT_GAME_LIBRARIES})
