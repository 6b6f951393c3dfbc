add_library(quilmar_frames_display STATIC
    DisplayFramesPlaceholder.cpp
)
target_link_libraries(quilmar_frames_display PUBLIC quilmar_frames_common)
