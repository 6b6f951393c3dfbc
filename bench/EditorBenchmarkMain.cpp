#include "EditorBenchmarks.h"

#include "widgets/Theme.h"

#include <QApplication>

int main(int argc, char** argv) {
    // The editor's window runs on the offscreen platform, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    quilmar::UseProgramFont();
    std::vector<quilmar::bench::Ratio> ratios = quilmar::bench::EditorLogicRatios();
    for (auto&& more : {quilmar::bench::EditorMemoRatios(), quilmar::bench::SimpleEditorRatios(),
                        quilmar::bench::SorterRatios()}) {
        ratios.insert(ratios.end(), more.begin(), more.end());
    }
    return quilmar::bench::RunWithRatios(argc, argv, std::move(ratios));
}
