add_library(quilmar_testing_ui STATIC
    TPicturePanel.cpp
    TfrmTest.cpp
)
target_link_libraries(quilmar_testing_ui PUBLIC
    quilmar_frames_choice quilmar_frames_display quilmar_frames_arranging quilmar_frames_entry)
