// Deciphering test lines against the floor of raw Blowfish block encryptions measured in the
// same run. CFB-8 needs one block per byte, so the ratio of deciphered bytes per second to
// raw blocks per second is at most 1; per-line set-up and Base64 show as the distance to it.

#include "RatioReporter.h"
#include "content/StringCipher.h"

#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>

#include <QByteArrayList>

#include <random>
#include <string>

namespace {

constexpr qsizetype kCipherTextBytes = 1024 * 1024;

struct TestLines {
    QByteArrayList cipherLines;
    qint64 plainBytes = 0;
};

// Lines of 40 to 200 cipher characters, 1 MB in all, from a fixed seed.
const TestLines& testLines() {
    static const TestLines lines = [] {
        TestLines result;
        std::mt19937 generator(20261213);
        std::uniform_int_distribution<int> plainLength(30, 150);
        std::uniform_int_distribution<int> byteValue(0x20, 0xFF);
        qsizetype cipherBytes = 0;
        while (cipherBytes < kCipherTextBytes) {
            QByteArray plain(plainLength(generator), '\0');
            for (char& byte : plain) {
                byte = static_cast<char>(byteValue(generator));
            }
            result.plainBytes += plain.size();
            result.cipherLines.append(quilmar::EncipherString(plain));
            cipherBytes += result.cipherLines.last().size();
        }
        return result;
    }();
    return lines;
}

void BM_DecipherTestLines(benchmark::State& state) {
    const TestLines& lines = testLines();
    for (auto _ : state) {
        for (const QByteArray& line : lines.cipherLines) {
            benchmark::DoNotOptimize(quilmar::DecipherString(line));
        }
    }
    state.SetBytesProcessed(state.iterations() * lines.plainBytes);
}
BENCHMARK(BM_DecipherTestLines)->Unit(benchmark::kMillisecond);

// Independent blocks, so the processor may overlap them as it overlaps the blocks of
// deciphering (whose feedback comes from the cipher text, not from the last encryption).
void BM_RawBlowfishBlocks(benchmark::State& state) {
    constexpr unsigned char kKey[20] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                        11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    constexpr BF_LONG kBlocksPerIteration = 4096;
    BF_KEY key;
    BF_set_key(&key, sizeof kKey, kKey);
    BF_LONG sink = 0;
    for (auto _ : state) {
        for (BF_LONG index = 0; index < kBlocksPerIteration; ++index) {
            BF_LONG block[2] = {index, ~index};
            BF_encrypt(block, &key);
            sink ^= block[0];
        }
        benchmark::DoNotOptimize(sink);
    }
    state.SetItemsProcessed(state.iterations() * kBlocksPerIteration);
}
BENCHMARK(BM_RawBlowfishBlocks)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return quilmar::bench::RunWithRatios(
        argc, argv,
        {{"decipher bytes/s per raw block/s (ceiling 1.0, goal >= 0.8)",
          {"BM_DecipherTestLines", "bytes_per_second"},
          {"BM_RawBlowfishBlocks", "items_per_second"}}});
}
