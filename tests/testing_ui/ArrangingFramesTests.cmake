quilmar_add_frames_test(arranging_frames_tests
    SOURCES ArrangingFramesTest.cpp
    LIBRARIES quilmar_frames_arranging)
