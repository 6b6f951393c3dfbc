#include "FuzzSupport.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

namespace quilmar::fuzz {

void Require(bool property, const char* what) {
    if (!property) {
        std::fprintf(stderr, "Property broken: %s\n", what);
        std::abort();
    }
}

QByteArray InputBytes(const std::uint8_t* data, std::size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

const QTemporaryDir& ScratchFolder() {
    static const QTemporaryDir folder;
    Require(folder.isValid(), "the scratch folder can be created");
    return folder;
}

void WriteInputFile(const QString& path, const QByteArray& content) {
    // Nothing else reads the scratch folder while a fuzzer runs, so the input needs none of
    // the syncing and renaming a user's file gets.
    QFile file(path);
    Require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                file.write(content) == content.size(),
            "the input file can be written");
}

}  // namespace quilmar::fuzz
