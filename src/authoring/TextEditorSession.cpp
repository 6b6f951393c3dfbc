/*
 * Holds the text-mode editor's window-free logic. It encodes the memo's lines into Windows-1251
 * and stops at the first line that will not convert. It also builds the prompt texts the editor
 * shows. A TextEditorSession passes file and saved-state questions on to its EditorFileState and
 * turns the title line into a proposed file name.
 */
#include "authoring/TextEditorSession.h"

#include "base/Cp1251.h"

namespace quilmar {
namespace {

constexpr char16_t kCaption[] = u"Редактор тестов (текстовый режим)";
constexpr char16_t kTwoLineBreaks[] = u"\r\n\r\n";

}  // namespace

EditorFileLines EncodeEditorLines(const QStringList& lines) {
    EditorFileLines result;
    QByteArrayList encoded;
    encoded.reserve(lines.size());
    // The loop returns as soon as one line fails, leaving lines unset; index + 1 makes the number
    // 1-based, so a failing third line reports 3.
    for (qsizetype index = 0; index < lines.size(); ++index) {
        std::optional<QByteArray> line = ToCp1251Exact(lines.at(index));
        if (!line) {
            result.unwritableLine = index + 1;
            return result;
        }
        encoded.append(std::move(*line));
    }
    result.lines = std::move(encoded);
    return result;
}

QString UnsavedChangesQuestion() { return QStringLiteral("Сохранить изменения в текущем тесте?"); }

QString SaveDespiteErrorQuestion(const QByteArray& message) {
    // The check's message sits between blank lines and gets a closing period.
    return QStringLiteral("В тесте обнаружена следующая ошибка:") +
           QString::fromUtf16(kTwoLineBreaks) + FromCp1251(message) + u'.' +
           QString::fromUtf16(kTwoLineBreaks) + QStringLiteral("Все равно сохранить тест?");
}

QString UnwritableLineMessage(qsizetype lineNumber) {
    return QStringLiteral(
               "Строка %1 содержит символы, которые невозможно сохранить в файле "
               "теста. Замените или удалите их и сохраните тест снова.")
        .arg(lineNumber);
}

TextEditorSession::TextEditorSession(QString testsFolder)
    : file_(std::move(testsFolder), QString::fromUtf16(kCaption)) {}

bool TextEditorSession::asksBeforeDiscarding(bool textEmpty) const {
    // An empty text never asks, even when it is unsaved.
    return !file_.editorSaved() && !textEmpty;
}

QString TextEditorSession::proposedFileName(const QString& titleLine) const {
    // A line too short to hold both brackets leaves no title.
    const QString title = titleLine.size() < 2 ? QString() : titleLine.mid(1, titleLine.size() - 2);
    return file_.proposedFileName(title);
}

}  // namespace quilmar
