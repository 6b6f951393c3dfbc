quilmar_add_frames_test(testing_window_tests
    SOURCES TestingWindowTest.cpp
    LIBRARIES quilmar_testing_ui quilmar_results_ui quilmar_exchange quilmar_analysis
              quilmar_server)
