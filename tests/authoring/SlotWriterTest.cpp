/*
 * Checks how a TestSlot becomes the canonical lines of a test file and how WriteSlotAsTest puts
 * those lines on disk. FormatTimeLimit and CanonicalTestLines are compared with exact line lists.
 * WriteSlotAsTest is checked for its per-question progress callback, for output that reads back
 * through ReadTextTestLines as the canonical lines, and for failures that report an error and
 * leave the existing file alone. The round-trip tests load a file with LoadTest, write it, load it
 * again and compare, then write a second time and expect the same bytes.
 */
#include "authoring/SlotWriter.h"

#include "authoring/EditorFiles.h"
#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "base/ProgramInfo.h"
#include "content/TestLoader.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <unistd.h>

namespace quilmar {
namespace {

using test::TempFolder;

// Every written test carries this version line, whatever Version the slot's header held.
const QByteArray kVersionLine = QByteArray("Version=") + kProgramVersion;

// Converts each literal with Cp1251 and fills Answers from index 0 in the order given. Answer
// slots not named stay default-constructed, and the writer skips the empty ones.
QuestionRow row(const char16_t* questionLine, std::initializer_list<const char16_t*> answers) {
    QuestionRow result;
    result.QuestionLine = Cp1251(questionLine);
    int n = 0;
    for (const char16_t* answer : answers) {
        result.Answers[n++] = Cp1251(answer);
    }
    return result;
}

// Keeps the order of the literals so the result can be compared directly with CanonicalTestLines
// output.
QByteArrayList cp1251Lines(std::initializer_list<const char16_t*> lines) {
    QByteArrayList result;
    for (const char16_t* line : lines) {
        result.append(Cp1251(line));
    }
    return result;
}

// Hours and minutes are always written as two digits each, and seconds are added only when they
// are nonzero. For example, 90*60+15 = 5415 gives "01:30:15", 5400 gives "01:30" and 61 gives
// "00:01:01".
TEST(FormatTimeLimitTest, WritesHoursAndMinutesAndSecondsOnlyWhenThereAreSome) {
    const std::pair<qint32, const char*> cases[] = {
        {90 * 60, "01:30"}, {90 * 60 + 15, "01:30:15"}, {45 * 60, "00:45"},  {61, "00:01:01"},
        {1, "00:00:01"},    {10 * 3600, "10:00"},       {86399, "23:59:59"},
    };
    for (const auto& [seconds, text] : cases) {
        // Streaming the seconds value labels whichever case fails.
        EXPECT_EQ(FormatTimeLimit(seconds), QByteArray(text)) << seconds;
    }
}

// The empty answers at index 1 and 3 are dropped, and a blank line separates the title/version
// header from the first question.
TEST(CanonicalTestLinesTest, ATestWithoutHeaderValuesHasOnlyTitleEmptyLineAndVersion) {
    TestSlot slot;
    slot.Header.Version = "1.0";  // a loaded test's own version is never written
    slot.Questions.append(
        row(u"{Q}Сколько будет дважды два?", {u"Пять", u"", u"{A}Четыре", u"", u"Девять"}));
    EXPECT_EQ(CanonicalTestLines(slot, Cp1251(u"Простой тест")),
              QByteArrayList({Cp1251(u"[Простой тест]"), "", kVersionLine, "",
                              Cp1251(u"{Q}Сколько будет дважды два?"), Cp1251(u"Пять"),
                              Cp1251(u"{A}Четыре"), Cp1251(u"Девять")}));
}

// Header values come out in a fixed order: Group, Time, Enlarge, Select, Description. Each
// question is then written as its question line, then {P}, {S}, {N}, then the answers. Questions
// are separated by blank lines, and no blank line follows the last one.
TEST(CanonicalTestLinesTest, WritesEverySetHeaderValueAndQuestionLineInOrder) {
    TestSlot slot;
    slot.Header.Group = Cp1251(u"Физика");
    slot.Header.TimeLimit = 90 * 60 + 15;
    slot.Header.Enlarge = 20;
    slot.Header.Select = 2;
    slot.Header.Description = Cp1251(u"Первая строка \r\n вторая\r\n");
    QuestionRow input = row(u"{Q=input}Сколько?\\nОтвет числом", {u"5;6"});
    input.Picture = "car.jpg";
    input.Params = "some=yes";
    input.Notes = Cp1251(u"числом");
    slot.Questions.append(input);
    slot.Questions.append(row(u"{Q=single}Так и было", {u"{A}да"}));
    slot.Questions.append(row(u"{Q=order}Пустой", {}));

    // The description "Первая строка \r\n вторая\r\n" becomes "Первая строка\nвторая" in markup
    // form. The spaces around the break are trimmed and the trailing break is dropped. A question
    // without answers yields only its question line.
    EXPECT_EQ(CanonicalTestLines(slot, "T"),
              QByteArrayList({"[T]", "", kVersionLine}) + cp1251Lines({
                                                              u"Group=Физика",
                                                              u"Time=01:30:15",
                                                              u"Enlarge=20",
                                                              u"Select=2",
                                                              u"Description=Первая строка\\nвторая",
                                                              u"",
                                                              u"{Q=input}Сколько?\\nОтвет числом",
                                                              u"{P}car.jpg",
                                                              u"{S}some=yes",
                                                              u"{N}числом",
                                                              u"5;6",
                                                              u"",
                                                              u"{Q=single}Так и было",
                                                              u"{A}да",
                                                              u"",
                                                              u"{Q=order}Пустой",
                                                          }));
}

// 5400 seconds has no seconds part, so it is written as "01:30". With no questions, nothing
// follows the header lines.
TEST(CanonicalTestLinesTest, ATimeLimitWithoutSecondsIsWrittenAsHoursAndMinutes) {
    TestSlot slot;
    slot.Header.TimeLimit = 90 * 60;
    EXPECT_EQ(CanonicalTestLines(slot, "T"),
              QByteArrayList({"[T]", "", kVersionLine, "Time=01:30"}));
}

// A line break inside a value would split it into two lines of the file, and the second
// could open a question of its own.
TEST(CanonicalTestLinesTest, ALineBreakInsideAValueIsWrittenAsTheMarkupsLineBreak) {
    // The Group value, the title "T\nU", the notes and the answers all carry breaks of the three
    // forms.
    TestSlot slot;
    slot.Header.Group = "A\r\nB";
    QuestionRow question = row(u"{Q}Q", {u"{A}a\r\n{Q}b", u"c\nd", u"e\rf"});
    question.Notes = "n\r\nm";
    slot.Questions.append(question);
    // \r\n, \n and \r alone each become the two characters backslash-n. As a result "{A}a\r\n{Q}b"
    // stays one answer line instead of starting a new question. Notes ({N}) are written before the
    // answers.
    EXPECT_EQ(CanonicalTestLines(slot, "T\nU"),
              QByteArrayList({"[T\\nU]", "", kVersionLine, "Group=A\\nB", "", "{Q}Q", "{N}n\\nm",
                              "{A}a\\n{Q}b", "c\\nd", "e\\nf"}));
}

// Each test gets its own TempFolder for the files it writes.
class SlotWriterTest : public ::testing::Test {
protected:
    // The RecordContainer that LoadTest fills is thrown away. On a load failure the message names
    // the path and the loader's error, and the partly filled slot is still returned.
    TestSlot load(const QString& path) {
        TestSlot slot;
        RecordContainer container;
        const TestLoadResult result = LoadTest(path, slot, container);
        EXPECT_TRUE(result.loaded) << path.toStdString() << ": " << result.error.toStdString();
        return slot;
    }

    // Writes the given raw lines unchanged, with no progress callback and no error text, so a
    // markup file can be prepared exactly as typed.
    QString writeMarkup(const QString& name, const QByteArrayList& lines) {
        const QString path = folder_.path(name);
        EXPECT_TRUE(WriteTextTestLines(path, lines, {}, nullptr));
        return path;
    }

    // Loaded, written and loaded again, a test keeps all but its Version, which becomes the
    // program's own; writing the reloaded test gives the same file again.
    void expectRoundTrip(const QString& path) {
        // Labels every failure inside the round trip with the file being checked.
        SCOPED_TRACE(path.toStdString());
        const TestSlot original = load(path);
        ASSERT_FALSE(original.SlotLines.isEmpty());
        const QByteArray titleLine = original.SlotLines.first();
        // Drops the first and last characters of the title line, the brackets, so "[T]" yields "T"
        // to pass back to the writer.
        const QByteArray title = titleLine.mid(1, titleLine.size() - 2);
        const QString written = folder_.path(QStringLiteral("written.qlm"));
        QString error;
        ASSERT_TRUE(WriteSlotAsTest(original, title, written, {}, &error)) << error.toStdString();

        const TestSlot reloaded = load(written);
        // The title line must come back byte for byte, including brackets or quotes inside the
        // title.
        EXPECT_EQ(reloaded.SlotLines.first(), titleLine);
        EXPECT_EQ(reloaded.Questions, original.Questions);
        TestHeader expectedHeader = original.Header;
        // Only Version may differ after the round trip; it becomes kProgramVersion.
        expectedHeader.Version = kProgramVersion;
        EXPECT_EQ(reloaded.Header, expectedHeader);

        const QString rewritten = folder_.path(QStringLiteral("rewritten.qlm"));
        ASSERT_TRUE(WriteSlotAsTest(reloaded, title, rewritten, {}, nullptr));
        // A second write of the reloaded slot must produce the same bytes as the first, so the
        // written form is stable.
        EXPECT_EQ(folder_.read(QStringLiteral("rewritten.qlm")),
                  folder_.read(QStringLiteral("written.qlm")));
    }

    TempFolder folder_;
};

// Three questions produce progress 1, 2, 3: the callback receives the count written so far after
// each question.
TEST_F(SlotWriterTest, WritesTheCanonicalLinesEncipheredAndTellsProgressPerQuestion) {
    TestSlot slot;
    slot.Questions.append(row(u"{Q}Один", {u"{A}а", u"б"}));
    slot.Questions.append(row(u"{Q=fact}Два", {u"true"}));
    slot.Questions.append(row(u"{Q=order}Три", {}));
    // The target file already holds "old", so this also checks that an existing file is replaced.
    const QString path = folder_.write(QStringLiteral("тест.qlm"), "old");
    QList<int> progress;
    QString error;
    ASSERT_TRUE(WriteSlotAsTest(
        slot, "T", path, [&progress](int written) { progress.append(written); }, &error));
    EXPECT_EQ(progress, QList<int>({1, 2, 3}));
    // Reading the file back with ReadTextTestLines yields exactly the canonical lines.
    EXPECT_EQ(ReadTextTestLines(path).lines, CanonicalTestLines(slot, "T"));
    EXPECT_TRUE(folder_.read(QStringLiteral("тест.qlm")).endsWith("\r\n"));
    // Only the target file remains in the folder; no other file is left beside it.
    EXPECT_EQ(folder_.entries(), QStringList{QStringLiteral("тест.qlm")});
}

// An empty slot writes just the title, an empty line and the version, and the progress callback is
// never called.
TEST_F(SlotWriterTest, ATestWithoutQuestionsIsWrittenWithoutProgress) {
    TestSlot slot;
    QList<int> progress;
    const QString path = folder_.path(QStringLiteral("пусто.qlm"));
    ASSERT_TRUE(WriteSlotAsTest(
        slot, "T", path, [&progress](int written) { progress.append(written); }, nullptr));
    EXPECT_TRUE(progress.isEmpty());
    EXPECT_EQ(ReadTextTestLines(path).lines, QByteArrayList({"[T]", "", kVersionLine}));
}

TEST_F(SlotWriterTest, AFailedWriteSaysWhyAndLeavesTheOldFile) {
    TestSlot slot;
    slot.Questions.append(row(u"{Q}Новый", {u"{A}а"}));
    // A file standing where the folder should be stops even a privileged user.
    folder_.write(QStringLiteral("папка"), "not a folder");
    QString error;
    // The path runs through a regular file, so the folder cannot exist; the call must fail and
    // fill the error text.
    EXPECT_FALSE(
        WriteSlotAsTest(slot, "T", folder_.path(QStringLiteral("папка/т.qlm")), {}, &error));
    EXPECT_FALSE(error.isEmpty());
    // The blocking file keeps its content.
    EXPECT_EQ(folder_.read(QStringLiteral("папка")), QByteArray("not a folder"));
}

TEST_F(SlotWriterTest, AFolderThatCannotBeWrittenKeepsTheOldFile) {
    // The superuser ignores the permission bits this test relies on, so the test cannot fail the
    // write for root.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into every folder";
    }
    const QString locked = folder_.path(QStringLiteral("закрыто"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString old = QDir(locked).filePath(QStringLiteral("тест.qlm"));
    ASSERT_TRUE(WriteTextTestLines(old, {"[Старый]"}, {}, nullptr));
    // The folder becomes read-and-execute only, so no entry can be created in it, although the old
    // file itself stays writable.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    TestSlot slot;
    slot.Questions.append(row(u"{Q}Новый", {u"{A}а"}));
    QString error;
    // Although the old file is writable, the write is expected to fail, because it needs to create
    // a new entry inside the locked folder.
    const bool written = WriteSlotAsTest(slot, "T", old, {}, &error);
    // Write permission comes back right after the call and before any check, so the folder does
    // not stay locked after the test.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(written);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(ReadTextTestLines(old).lines, QByteArrayList{"[Старый]"});
}

// QUILMAR_SAMPLE_FOLDER comes from the build. At least three .qlm or .pqm samples must be found,
// so an empty or wrong folder fails instead of passing vacuously.
TEST_F(SlotWriterTest, EverySampleTestKeepsItsContentWhenWrittenAndLoadedAgain) {
    const QDir samples(QString::fromUtf8(QUILMAR_SAMPLE_FOLDER));
    const QStringList tests =
        samples.entryList({QStringLiteral("*.qlm"), QStringLiteral("*.pqm")}, QDir::Files);
    ASSERT_GE(tests.size(), 3);
    for (const QString& name : tests) {
        expectRoundTrip(samples.filePath(name));
    }
}

TEST_F(SlotWriterTest, ATestOfEveryKindKeepsItsContentWhenWrittenAndLoadedAgain) {
    // Markup covering a comment line, an unrecognised header key, a negative Select, escaped
    // breaks, {A} at the start and end of an answer, padding spaces, empty and repeated '=' sides,
    // and each question kind. A 100000-character question line is appended in plain bytes.
    const QByteArrayList markup = cp1251Lines({
                                      u"[Все виды: \"кавычки\" и [скобки]]",
                                      u"// комментарий автора",
                                      u"Version=1.0",
                                      u"Группа=Проверка",
                                      u"Time=01:30:15",
                                      u"Enlarge=20",
                                      u"Select=-3",
                                      u"Description=Первая строка\\nвторая строка",
                                      u"{Q}Две строки\\nвопроса",
                                      u"{P}картинки/car.jpg",
                                      u"{A}Четыре",
                                      u"Пять;шесть=семь",
                                      u"{Q=single}Длинный тег\\n\\nс пустой строкой",
                                      u"{A}один{A}",
                                      u"{A}два",
                                      u"{Q=multiple}Несколько",
                                      u"{S}text=Справка\\nв две строки;file=файл.rtf",
                                      u"{A}а",
                                      u"б \\n в",
                                      u"{A}г",
                                      u"{Q=input}Ввод",
                                      u"{S}some=yes;register=да",
                                      u"{N}заметка;вторая",
                                      u"{A}5;6;7",
                                      u"{Q=range}Диапазон",
                                      u"{S}from=с;to=по",
                                      u"1<>2;5<>10",
                                      u"{Q=belong}Интервал",
                                      u"0,5<>1,5",
                                      u"{Q=order}Порядок",
                                      u"{S}type=2",
                                      u"первый",
                                      u"{A}второй",
                                      u"   третий с пробелами   ",
                                      u"{Q=match}Сопоставление",
                                      u"время года=лето",
                                      u"=справа",
                                      u"слева=",
                                      u"а=б=в",
                                      u"{Q=fact}Утверждение",
                                      u"{S}true=Верно;false=Неверно",
                                      u"{N}пояснение",
                                      u"истина",
                                  }) +
                                  QByteArrayList{"{Q}" + QByteArray(100000, 'x'), "{A}y"};
    // The markup is written verbatim, then loaded, written and loaded again.
    expectRoundTrip(writeMarkup(QStringLiteral("все виды.qlm"), markup));
}

}  // namespace
}  // namespace quilmar
