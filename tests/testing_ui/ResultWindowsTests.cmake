quilmar_add_frames_test(result_windows_tests
    SOURCES ResultWindowsTest.cpp PdfText.cpp
    LIBRARIES quilmar_results_ui)
target_compile_definitions(result_windows_tests PRIVATE
    QUILMAR_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/../data")
