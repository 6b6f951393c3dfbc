#pragma once

#include "server/ServerTexts.h"

#include <QList>
#include <QStringList>
#include <QTime>

namespace quilmar {

// What the operator is told of the server's problems: every kind that has happened with
// how often and where from last, however many problems of other kinds came after; and the
// latest few problems in full.
class ProblemLog {
public:
    static constexpr int kLatestKept = 20;

    void add(const ServerProblem& problem, QTime at);

    bool isEmpty() const { return kinds_.isEmpty(); }
    // "Отклонено подключений: 2976 (последнее: 127.1.3.7)", one per kind, the kind that
    // happened last first.
    QStringList kindCounts() const;
    // The latest problems in full, each after its time, the latest first.
    const QStringList& latest() const { return latest_; }

private:
    struct KindCount {
        ProblemKind kind;
        qint64 count = 0;
        QString lastSource;
    };

    QList<KindCount> kinds_;  // the kind that happened last first
    QStringList latest_;
};

}  // namespace quilmar
