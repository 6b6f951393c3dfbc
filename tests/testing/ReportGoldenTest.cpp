// A whole run with every kind of question, right and wrong, from the answer checking to
// both report documents, compared with files written by hand.

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "base/Lines.h"
#include "support/QuestionRows.h"
#include "support/TempFolder.h"
#include "testing/AnswerChecker.h"
#include "testing/Marks.h"
#include "testing/ReportDocument.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace quilmar {
namespace {

using test::MakeQuestion;

// Builds the decorations for a question with a text attachment: the note is the Cp1251 label
// followed by the given name, and the bare name is kept on its own as well.
ReportDecorations withTextNote(const char* name) {
    ReportDecorations decorations;
    decorations.AttachedTextNote = Cp1251(u"<br>Прикрепленный текст: ") + name;
    decorations.AttachedTextName = name;
    return decorations;
}

// Builds the decorations for a file attachment in the same way, so the report gets both the note
// and the bare name.
ReportDecorations withFileNote(const char* name) {
    ReportDecorations decorations;
    decorations.AttachedFileNote = Cp1251(u"<br>Прикрепленный файл: ") + name;
    decorations.AttachedFileName = name;
    return decorations;
}

// Builds the decorations for a picture row: a ready-made 240x156 image cell, with AnswerCellSpan
// left empty for that row, as the hand-written HTML expects.
ReportDecorations withPicture() {
    ReportDecorations decorations;
    decorations.AttachedImageName = "car.jpg";
    decorations.ImageCell = Cp1251(
        u"<td style=\"width:240px\" align=\"right\"><img src=\"file:///tests/car.jpg\" "
        u"width=\"240\" height=\"156\" alt=\"Изображение недоступно\" /></td>");
    decorations.AnswerCellSpan.clear();
    return decorations;
}

// The lines of a file written by hand in UTF-8, as the program writes them.
QByteArray goldenFile(const char* name) {
    // QUILMAR_TEST_DATA names the data folder, and the file name is taken relative to it.
    const QString path = QDir(QString::fromUtf8(QUILMAR_TEST_DATA)).filePath(name);
    // The file is read up to 1 MiB. EXPECT rather than ASSERT lets a missing file become an empty
    // document, so the comparison below still runs and fails with the path printed.
    const FileReadResult file = ReadWholeFile(path, 1024 * 1024);
    EXPECT_TRUE(file.bytes.has_value()) << path.toStdString();
    // The UTF-8 text is converted to Cp1251 and re-joined with CR LF, giving the bytes the program
    // writes rather than the bytes the editor saved.
    return JoinLinesCrLf(SplitLines(ToCp1251(QString::fromUtf8(file.bytes.value_or("")))));
}

// Describes one question of the run. It holds the row to prepare, the number shown for it, the
// order its lines are shown in (empty for kinds that show none), its report decorations, and the
// calls that answer it.
struct Step {
    QuestionRow row;
    int number;
    QList<int> order;
    ReportDecorations decorations;
    std::function<void(TAnswerChecker&)> answer;
};

TEST(ReportGoldenTest, RunWithEveryKindGivesTheHandWrittenDocuments) {
    TAnswerChecker checker;
    // Runs in Verification mode. The ninth question below is submitted twice in this mode, first
    // wrongly and then rightly.
    checker.startRun(TestMode::Verification);
    // The eight steps mix right and wrong answers across choice, multiple, input, range, belong,
    // order and match questions. The RightCount of 3 checked below, together with the hand-written
    // reports, fixes which answers count as right.
    const Step steps[] = {
        {MakeQuestion(u"{Q}Сколько будет 2+2?", {u"3", u"{A}4", u"5"}),
         1,
         {0, 1, 2},
         withPicture(),
         [](TAnswerChecker& c) { c.chooseOption(2); }},
        {MakeQuestion(u"{Q=multiple}Простые числа?", {u"{A}2", u"4", u"{A}5", u"9"}),
         2,
         {3, 2, 1, 0},
         {},
         [](TAnswerChecker& c) {
             c.toggleOption(1);
             c.toggleOption(2);
         }},
        {MakeQuestion(u"{Q=input}Столица Франции?", {u"Париж; Paris"}, u"some=yes"),
         3,
         {},
         withTextNote("text.txt"),
         [](TAnswerChecker& c) { c.setTypedText("PARIS"); }},
        {MakeQuestion(u"{Q=input}Тег жирного шрифта?", {u"b"}),
         4,
         {},
         {},
         [](TAnswerChecker& c) { c.setTypedText("<b>"); }},
        {MakeQuestion(u"{Q=range}Диапазон?", {u"5<>10"}),
         5,
         {},
         {},
         [](TAnswerChecker& c) { c.setRangeTexts("5", "12"); }},
        {MakeQuestion(u"{Q=belong}Интервал?", {u"5<>10; 15<>20"}, u"some=yes"),
         6,
         {},
         {},
         [](TAnswerChecker& c) { c.setBelongText("12.5"); }},
        {MakeQuestion(u"{Q=order}Порядок?", {u"1", u"2", u"3"}),
         7,
         {2, 0, 1},
         {},
         [](TAnswerChecker& c) {
             c.setRowTexts({"1", "2", "3"});
         }},
        {MakeQuestion(u"{Q=match}Пары?", {u"A=1", u"B=2"}), 8, {1, 0}, {}, [](TAnswerChecker&) {}},
    };
    // Each step is prepared, answered and submitted in that order. A submit that returns Ignored
    // fails with the step's number.
    for (const Step& step : steps) {
        checker.prepare(step.row, step.number, step.order, step.decorations);
        step.answer(checker);
        EXPECT_NE(checker.submit(), SubmitOutcome::Ignored) << step.number;
    }
    // A wrong first attempt, then the right one.
    checker.prepare(
        MakeQuestion(u"{Q=fact}Земля круглая.", {u"истина"}, u"true=Верно; false=Неверно"), 9, {},
        withFileNote("doc.rtf"));
    // The statement is chosen by its Cp1251 label, taken from the "true=...; false=..." parameter
    // of the fact question.
    checker.chooseStatement(Cp1251(u"Неверно"));
    EXPECT_EQ(checker.submit(), SubmitOutcome::Wrong);
    checker.chooseStatement(Cp1251(u"Верно"));
    // The same question is submitted again after a Wrong outcome, and this time it must come out
    // Right.
    EXPECT_EQ(checker.submit(), SubmitOutcome::Right);
    EXPECT_EQ(checker.RightCount(), 3);

    const AppSettings settings = FallbackSettings();
    const int questionCount = 9;
    ReportInputs inputs;
    inputs.testName = Cp1251(u"Проверка");
    inputs.userName = Cp1251(u"Иванов <Ваня>");
    inputs.rightCount = checker.RightCount();
    inputs.questionCount = questionCount;
    // 754 seconds is 12 minutes 34 seconds; the value is fixed so the elapsed time in the report
    // does not vary.
    inputs.elapsedSeconds = 754;
    // The percent is computed from the checker's right count over all 9 questions, and the mark
    // line is then derived from that percent using the fallback settings.
    inputs.percent = Percent(checker.RightCount(), questionCount);
    inputs.markLine = MarkLine(settings, MarkForPercent(settings, inputs.percent).text);
    inputs.programVersion = "2.35";
    // The stamp is fixed so the output does not depend on the clock.
    inputs.reportStamp = ReportStamp(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)));
    inputs.htmlLines = checker.ReportHtmlLines();
    inputs.textLines = checker.ReportTextLines();

    test::TempFolder folder;
    // WriteReport returns a value only when it fails, so having none means both files were
    // written.
    ASSERT_FALSE(WriteReport(folder.path("run.htm"), ReportForm::Html, inputs).has_value());
    ASSERT_FALSE(WriteReport(folder.path("run.txt"), ReportForm::Text, inputs).has_value());
    // Both sides are decoded from Cp1251 before comparing, so a mismatch prints readable text.
    EXPECT_EQ(FromCp1251(folder.read("run.htm")).toStdString(),
              FromCp1251(goldenFile("report/run.htm")).toStdString());
    EXPECT_EQ(FromCp1251(folder.read("run.txt")).toStdString(),
              FromCp1251(goldenFile("report/run.txt")).toStdString());
}

}  // namespace
}  // namespace quilmar
