# The windows a finished run hands over to: the result and the detailed report.
add_library(quilmar_results_ui STATIC
    TReportPrintout.cpp
    TResultHeader.cpp
    TRunResults.cpp
    TfrmReport.cpp
    TfrmResult.cpp
)
target_link_libraries(quilmar_results_ui PUBLIC
    quilmar_testing quilmar_widgets quilmar_frames_display Qt6::PrintSupport)
