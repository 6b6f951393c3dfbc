add_library(quilmar_frames_choice STATIC
    TChoiceOption.cpp
    TcFrameFact.cpp
    TcFrameMultiple.cpp
    TcFrameSingle.cpp
    TcOptionFrame.cpp
)
target_link_libraries(quilmar_frames_choice PUBLIC quilmar_frames_common)
