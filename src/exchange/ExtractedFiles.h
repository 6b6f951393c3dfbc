#pragma once

#include "exchange/ExchangeBank.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <utility>

namespace quilmar {

// The files an import takes out of a bank into one folder (pictures, attached files), named
// so that the import writes over nothing: a name already given in this import to other
// bytes, the name of a file the folder holds with other bytes, and the names of the bank and
// of the test being written are passed over for the first free "name-2.ext", "name-3.ext",
// ..., reported. A file the folder already holds with the very same bytes is used as it is.
// Names are compared without regard to letter case, so that they stay apart on file systems
// that fold it.
class ExtractedFiles {
public:
    ExtractedFiles(QString folder, QString bankPath, QString testPath);

    // The name under which the folder will hold `bytes`, which the bank calls `name`; a name
    // other than `name` is reported at `position`.
    QString place(const QString& name, const QByteArray& bytes, const QString& position,
                  ExchangeReport& report);

    // Creates each placed file that the folder does not hold yet, never over an existing one
    // (a file that appeared since it was placed fails the write). On failure the files this
    // call created are removed again and `error` names the file and the reason.
    bool write(QString& error) const;

private:
    struct Placed {
        QString name;
        QByteArray bytes;
        bool alreadyThere = false;
    };

    struct GivenName {
        QString name;
        QString reason;  // why it is not the bank's own name
    };

    // The name `bytes` get that the bank calls `name`: the first that fits.
    GivenName nameFor(const QString& name, const QByteArray& bytes);
    // The placed file under `candidate` when it can hold `bytes` (placing it now if need be),
    // or nullptr with the reason it cannot.
    const Placed* fit(const QString& candidate, const QByteArray& bytes, QString& clash);
    // Why the folder cannot take `bytes` under `name`, or an empty reason when it can
    // (alreadyThere: it holds them under that name).
    QString folderClashOf(const QString& name, const QByteArray& bytes, bool& alreadyThere) const;

    QString folder_;
    QString bankPath_;
    QString testPath_;
    QList<Placed> placed_;
    // Lookups that keep a bank of many files of one name from costing a pass over every file
    // placed for every number tried: by name without letter case, the place in placed_; by
    // bank name without letter case and bytes, the name given; by bank name, how many numbered
    // names were tried already.
    QHash<QString, qsizetype> placedByName_;
    QHash<std::pair<QString, QByteArray>, GivenName> givenNames_;
    QHash<QString, int> numbersTried_;
};

// Whether two paths name one file: the same path, or links to one file.
bool IsSameFile(const QString& first, const QString& second);

}  // namespace quilmar
