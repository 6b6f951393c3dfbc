add_library(quilmar_frames_arranging STATIC
    ArrangingFramesPlaceholder.cpp
)
target_link_libraries(quilmar_frames_arranging PUBLIC quilmar_frames_common)
