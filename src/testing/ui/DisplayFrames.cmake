add_library(quilmar_frames_display STATIC
    TLocalTextBrowser.cpp
    TcFrameDescription.cpp
    TcFrameText.cpp
    TcFrameToolTip.cpp
)
target_link_libraries(quilmar_frames_display PUBLIC quilmar_frames_common)
