add_library(quilmar_frames_entry STATIC
    EntryFramesPlaceholder.cpp
)
target_link_libraries(quilmar_frames_entry PUBLIC quilmar_frames_common)
