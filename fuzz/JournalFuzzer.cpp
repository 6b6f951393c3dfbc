// Reading any bytes as a run journal file, and as the pieces (one a line) of a journal that
// passed its authentication, as a resumed run reads its journal.

#include "FuzzSupport.h"

#include "testing/RunJournal.h"

namespace {

using namespace quilmar;
using fuzz::Require;

void requireAnswer(const JournalReadResult& read) {
    Require(read.journal.has_value() == (read.refusal == JournalRefusal::None),
            "a journal is given exactly when nothing is refused");
    Require(read.journal || !read.reason.isEmpty(), "a refusal says why");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::InputBytes(data, size);
    requireAnswer(DecodeRunJournal(input));
    const QByteArrayList pieces = input.split('\n');
    const JournalReadResult sealed = DecodeRunJournal(SealRunJournalPieces(pieces));
    requireAnswer(sealed);
    if (sealed.journal) {
        Require(RunJournalPieces(*sealed.journal) == pieces,
                "accepted pieces are written back byte for byte");
    }
    return 0;
}
