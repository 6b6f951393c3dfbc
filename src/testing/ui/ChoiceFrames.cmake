add_library(quilmar_frames_choice STATIC
    ChoiceFramesPlaceholder.cpp
)
target_link_libraries(quilmar_frames_choice PUBLIC quilmar_frames_common)
