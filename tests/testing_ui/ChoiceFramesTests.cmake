quilmar_add_frames_test(choice_frames_tests
    SOURCES ChoiceFramesTest.cpp
    LIBRARIES quilmar_frames_choice)
