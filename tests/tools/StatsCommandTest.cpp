// quilmar-tool stats over logs written by the program's own answer checking and report writer.

#include "ToolCommands.h"
#include "ToolRun.h"

#include "analysis/WrittenLogs.h"
#include "support/TempFolder.h"

#include <QDir>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::Answered;
using test::MakeQuestion;

// The question text holds a semicolon and double quotes, so the CSV writer has to quote the field
// and double the inner quotes. The expected tables show that option 1 scores as right and option 2
// as wrong.
Answered capital(int option) {
    return {MakeQuestion(u"{Q}Столица; \"Франции\"?", {u"{A}Париж", u"Лион"}), 1,
            [option](TAnswerChecker& c) { c.chooseOption(option); }};
}

// A fact-kind question. The given statement is converted with Cp1251 before the checker gets it.
// In the expected matrix, "Да" scores 1 and "Нет" scores 0.
Answered earth(const char16_t* statement) {
    return {MakeQuestion(u"{Q=fact}Земля круглая.", {u"истина"}), 2,
            [statement](TAnswerChecker& c) { c.chooseStatement(Cp1251(statement)); }};
}

// Each test gets a fresh temporary folder, so logs and tables written by one test never reach
// another.
class StatsCommandTest : public ::testing::Test {
protected:
    // The tool's program folder is "program" inside the temporary folder. No test creates it, so a
    // plain "stats" with no folder has no Logs folder to read.
    test::ToolRun run(const QStringList& arguments) const {
        return test::RunToolCapturing(arguments, folder_.path("program"));
    }

    QString logs() const { return folder_.path(QStringLiteral("logs")); }

    // Writes three runs of one test (exam mode, two questions) whose percentages are 100, 50 and
    // 0. It adds one file that is not a log, which the tool must report and skip without failing
    // the run.
    void writeClass() const {
        QDir().mkpath(logs());
        const auto write = [this](const char* name, const char16_t* user, QList<Answered> steps) {
            folder_.write(QStringLiteral("logs/") + QLatin1String(name),
                          test::WrittenLog({u"География", user, TestMode::Exam, 2, steps}));
        };
        // The name holds a semicolon and quotes, so both the CSV quoting and the HTML escaping get
        // exercised.
        write("2026-03-02_09-00-01_A.txt", u"Петров; \"Петя\"", {capital(1), earth(u"Да")});
        write("2026-03-02_09-00-02_B.txt", u"Сидоров", {capital(1), earth(u"Нет")});
        write("2026-03-02_09-00-03_C.txt", u"<без имени>", {capital(2), earth(u"Нет")});
        folder_.write(QStringLiteral("logs/notes.txt"), "not a log\r\n");
    }

    // Reads the written bytes into a std::string, so each comparison is byte for byte, including
    // the BOM, the CRLF line ends and the decimal commas.
    std::string csv(const char* suffix) const {
        return folder_.read(QStringLiteral("out") + QLatin1String(suffix)).toStdString();
    }

    test::TempFolder folder_;
};

TEST_F(StatsCommandTest, PrintsTheFiguresAndWritesTheFourTables) {
    writeClass();
    const QString prefix = folder_.path(QStringLiteral("out"));
    const test::ToolRun result = run({"stats", "--csv", prefix, logs()});
    EXPECT_EQ(result.exitCode, kToolSuccess) << result.err;
    EXPECT_NE(result.out.find("Тест: География"), std::string::npos) << result.out;
    // The unreadable file is reported on standard output, yet the exit code stays success, because
    // three logs were read.
    EXPECT_NE(result.out.find("notes.txt: строка 1: это не отчет"), std::string::npos);

    // The class: percentages 100, 50, 0; question 1 right for A and B, question 2 for A.
    // Groups of round-half-up(0.27 * 3) = 1: upper A, lower C.
    // KR-20 = 2 * (1 - (2/9 + 2/9) / (2/3)) = 0.6667; SEM = sqrt(2/3 * 1/3) * 100 / 2 = 23.5702.
    const std::string bom = "\xEF\xBB\xBF";
    // Facility is the share of runs answering right: question 1 gives 2/3 = 0,6667 and question 2
    // gives 1/3 = 0,3333. Discrimination 1,0000 is the upper group's share right minus the lower
    // group's (1 - 0) for both questions.
    EXPECT_EQ(csv("-questions.csv"),
              bom +
                  "number;text;kind;n;facility;discrimination;point_biserial;flags\r\n"
                  "1;\"Столица; \"\"Франции\"\"?\";single;3;0,6667;1,0000;0,5000;\r\n"
                  "2;Земля круглая.;fact;3;0,3333;1,0000;0,5000;\r\n");
    // The mark column maps 100 percent to 5, and both 50 and 0 percent to 2.
    EXPECT_EQ(csv("-students.csv"), bom +
                                        "name;date;right;total;percent;mark\r\n"
                                        "\"Петров; \"\"Петя\"\"\";02.03.2026 09:00:01;2;2;100;5\r\n"
                                        "Сидоров;02.03.2026 09:00:02;1;2;50;2\r\n"
                                        "<без имени>;02.03.2026 09:00:03;0;2;0;2\r\n");
    // The sd uses n - 1: the deviations from 50 are 50, 0 and -50, so (2500 + 0 + 2500) / 2 = 2500
    // and the sd is 50. Dividing by n would give 40,8248 instead.
    EXPECT_EQ(csv("-summary.csv"),
              bom +
                  "test;runs;mean;median;sd;min;max;kr20;sem\r\n"
                  "География;3;50,0000;50,0000;50,0000;0,0000;100,0000;0,6667;23,5702\r\n");
    // One row per run and one column per question number, with 1 for right and 0 for wrong, in the
    // same run order as the students table.
    EXPECT_EQ(csv("-matrix.csv"), bom +
                                      "name;date;1;2\r\n"
                                      "\"Петров; \"\"Петя\"\"\";02.03.2026 09:00:01;1;1\r\n"
                                      "Сидоров;02.03.2026 09:00:02;1;0\r\n"
                                      "<без имени>;02.03.2026 09:00:03;0;0\r\n");
}

TEST_F(StatsCommandTest, WritesAPrintableReportWithItsCharts) {
    writeClass();
    const QString html = folder_.path(QStringLiteral("report.html"));
    EXPECT_EQ(run({"stats", "--html", html, logs()}).exitCode, kToolSuccess);
    const QString document = QString::fromUtf8(folder_.read(QStringLiteral("report.html")));
    EXPECT_TRUE(document.contains(QStringLiteral("<svg")));
    // The quotes in the name must be escaped as &quot; in the HTML, and the skipped file must
    // still be named in the report.
    EXPECT_TRUE(document.contains(QStringLiteral("Петров; &quot;Петя&quot;")));
    EXPECT_TRUE(document.contains(QStringLiteral("notes.txt")));
}

TEST_F(StatsCommandTest, ExitsWithTwoWhenNoLogIsRead) {
    QDir().mkpath(logs());
    folder_.write(QStringLiteral("logs/notes.txt"), "not a log\r\n");
    // Three ways to read nothing: a folder holding only a non-log, a folder that does not exist,
    // and no folder given at all. Each must end with exit code 2.
    const QStringList cases[] = {
        {"stats", logs()},
        {"stats", folder_.path(QStringLiteral("missing"))},
        {"stats"},  // the program's own Logs folder, which does not exist yet
    };
    for (const QStringList& arguments : cases) {
        const test::ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_NE(result.err.find("ни один журнал"), std::string::npos);
    }
}

TEST_F(StatsCommandTest, TablesOfOneTestNeedItsNameWhenThereAreSeveral) {
    writeClass();
    // A second test's log makes the folder hold two tests, so any table of one test becomes
    // ambiguous.
    folder_.write(QStringLiteral("logs/other.txt"),
                  test::WrittenLog({u"История", u"A", TestMode::Exam, 1, {capital(1)}}));
    const QString prefix = folder_.path(QStringLiteral("out"));
    const test::ToolRun refused = run({"stats", "--csv", prefix, logs()});
    // A usage error is returned, the message lists the test names as --test choices, and no table
    // file is written.
    EXPECT_EQ(refused.exitCode, kToolUsageError);
    EXPECT_NE(refused.err.find("--test: География, История"), std::string::npos) << refused.err;
    EXPECT_FALSE(QFile::exists(prefix + "-questions.csv"));

    const test::ToolRun chosen = run({"stats", "--test", "История", "--csv", prefix, logs()});
    EXPECT_EQ(chosen.exitCode, kToolSuccess) << chosen.err;
    // With --test, only the chosen test's single run is counted.
    EXPECT_NE(csv("-summary.csv").find("История;1;"), std::string::npos);
    // A --test name that matches no log reads nothing, so the exit code is 2, as in the no-log
    // cases.
    EXPECT_EQ(run({"stats", "--test", "Химия", logs()}).exitCode, 2);
}

TEST_F(StatsCommandTest, BadArgumentsAreUsageErrors) {
    // One case lacks the value of --csv, the other gives an unknown option. Both are usage errors.
    for (const QStringList& arguments :
         {QStringList{"stats", "--csv"}, QStringList{"stats", "--fast", "logs"}}) {
        const test::ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, kToolUsageError);
        // rfind with a start position of 0 only matches at position 0, so this checks that the
        // error text begins with the tool's prefix.
        EXPECT_EQ(result.err.rfind("quilmar-tool: ", 0), 0u) << result.err;
    }
}

}  // namespace
}  // namespace quilmar
