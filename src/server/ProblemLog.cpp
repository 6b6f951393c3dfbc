/*
 * Keeps the two views of server problems that the operator sees. One is a tally per kind, moved to
 * the front each time that kind happens again. The other is the latest kLatestKept problem texts,
 * each stamped with its time.
 */
#include "server/ProblemLog.h"

#include <algorithm>

namespace quilmar {

void ProblemLog::add(const ServerProblem& problem, QTime at) {
    const auto found = std::find_if(kinds_.begin(), kinds_.end(), [&](const KindCount& kind) {
        return kind.kind == problem.kind;
    });
    // Taking the entry out and prepending it keeps kinds_ ordered by most recent occurrence. A
    // kind seen for the first time starts at zero.
    KindCount count = found == kinds_.end() ? KindCount{problem.kind, 0, {}}
                                            : kinds_.takeAt(found - kinds_.begin());
    ++count.count;
    count.lastSource = problem.source;
    kinds_.prepend(count);

    latest_.prepend(at.toString(QStringLiteral("HH:mm:ss ")) + problem.text);
    // Each add puts in exactly one entry, so removing one entry keeps the list at no more than
    // kLatestKept.
    if (latest_.size() > kLatestKept) {
        latest_.removeLast();
    }
}

QStringList ProblemLog::kindCounts() const {
    QStringList lines;
    for (const KindCount& kind : kinds_) {
        lines.append(QStringLiteral("%1: %2 (последнее: %3)")
                         .arg(ProblemKindText(kind.kind))
                         .arg(kind.count)
                         .arg(kind.lastSource));
    }
    return lines;
}

}  // namespace quilmar
