# Tests of this family are listed here.
quilmar_add_frames_test(entry_frames_tests
    SOURCES EntryFramesTest.cpp
    LIBRARIES quilmar_frames_entry)
