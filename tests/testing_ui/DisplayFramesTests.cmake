# Tests of this family are listed here.
quilmar_add_frames_test(display_frames_tests
    SOURCES DisplayFramesTest.cpp
    LIBRARIES quilmar_frames_display)
