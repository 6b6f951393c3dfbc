#include "EditorBenchmarks.h"

int main(int argc, char** argv) {
    return quilmar::bench::RunWithRatios(argc, argv, quilmar::bench::EditorLogicRatios());
}
