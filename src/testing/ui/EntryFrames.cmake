# The frames with typed answers: input and belong, and range.
add_library(quilmar_frames_entry STATIC
    TEntryBox.cpp
    TcEntryFrame.cpp
    TcFrameInput.cpp
    TcFrameRange.cpp
)
target_link_libraries(quilmar_frames_entry PUBLIC quilmar_frames_common)
