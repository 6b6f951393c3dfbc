#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace quilmar::fuzz {

// A broken property is a finding just like a crash: stop at once so that libFuzzer keeps the
// input that showed it.
void Require(bool property, const char* what);

QByteArray InputBytes(const std::uint8_t* data, std::size_t size);

// A private folder for the whole fuzzing run, removed when the process ends normally.
const QTemporaryDir& ScratchFolder();

// Writes the input where a reader expects its file.
void WriteInputFile(const QString& path, const QByteArray& content);

}  // namespace quilmar::fuzz
