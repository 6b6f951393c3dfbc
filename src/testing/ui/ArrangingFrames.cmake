add_library(quilmar_frames_arranging STATIC
    TcArrangeFrame.cpp
    TcFrameMatch.cpp
    TcFrameOrder.cpp
    TcMoveArrow.cpp
    TcRowPanel.cpp
)
target_link_libraries(quilmar_frames_arranging PUBLIC quilmar_frames_common)
