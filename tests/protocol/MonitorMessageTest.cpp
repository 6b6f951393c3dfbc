/*
 * Checks the monitor messages built from a test run, and GetField, which reads one value back.
 * Each field is byte 0x03, the name, byte 0x04 and '=', then the value, and one final 0x03 closes
 * the last value. The start, progress and abort messages carry the same station, user, test, clock
 * and question total. They differ in how many questions count as answered and in whether a finish
 * field is sent.
 */
#include "protocol/MonitorMessage.h"

#include "base/Cp1251.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace quilmar {
namespace {

using Fields = std::vector<std::pair<QByteArray, QByteArray>>;

// The wire form spelled out field by field, so expectations read like the protocol.
QByteArray wire(const Fields& fields) {
    QByteArray message;
    for (const auto& [name, value] : fields) {
        message += '\x03' + name + '\x04' + '=' + value;
    }
    // A value ends where the next field's 0x03 begins, so one more 0x03 after the loop is what
    // closes the last value.
    return message + '\x03';
}

// Sets the fixed identity and question total shared by these tests; each test then sets only the
// counts and clock it checks.
MonitorRun threeQuestionRun() {
    MonitorRun run;
    run.stationId = "station-7";
    run.userName = "Ivanov";
    run.testName = "Demo";
    run.questionCount = 3;
    return run;
}

TEST(MonitorMessageTest, StartMessageIsTheRunAtItsBeginning) {
    MonitorRun run = threeQuestionRun();
    // Without a description the first question is already on screen when the connection
    // comes up; the start message still reports nothing done.
    run.shownCount = 1;
    run.elapsedSeconds = 2;
    // The start message has no finish field, and time, qnum and truenum are all zero even though
    // shownCount is 1 and 2 seconds have passed.
    EXPECT_EQ(StartMessage(run),
              QByteArray("\x03id\x04=station-7\x03name\x04=Ivanov\x03test\x04=Demo"
                         "\x03time\x04=00:00:00\x03qtotal\x04=3\x03qnum\x04=0"
                         "\x03truenum\x04=0\x03"));
}

TEST(MonitorMessageTest, ProgressOfAThreeQuestionRunFinishesWithTheLastAnswer) {
    struct Step {
        int shown;
        int right;
        int seconds;
        QByteArray time;
        QByteArray finish;
    };
    // Time is hours, minutes and seconds, two digits each: 3725 s is 1 h, 2 min and 5 s, giving
    // 01:02:05. Finish turns true only when shown reaches the question total of 3.
    const Step steps[] = {
        {1, 1, 5, "00:00:05", "false"},
        {2, 1, 65, "00:01:05", "false"},
        {3, 2, 3725, "01:02:05", "true"},
    };
    MonitorRun run = threeQuestionRun();
    for (const Step& step : steps) {
        run.shownCount = step.shown;
        run.rightCount = step.right;
        run.elapsedSeconds = step.seconds;
        EXPECT_EQ(ProgressMessage(run), wire({{"id", "station-7"},
                                              {"name", "Ivanov"},
                                              {"test", "Demo"},
                                              {"time", step.time},
                                              {"qtotal", "3"},
                                              {"qnum", QByteArray::number(step.shown)},
                                              {"truenum", QByteArray::number(step.right)},
                                              {"finish", step.finish}}))
            << "shown " << step.shown;
    }
}

TEST(MonitorMessageTest, ProgressOnTheStartScreenIsNotFinished) {
    MonitorRun run = threeQuestionRun();
    // With no question shown yet, progress reports qnum 0 and finish false rather than treating
    // the run as done.
    run.shownCount = 0;
    const QByteArray message = ProgressMessage(run);
    EXPECT_EQ(GetField(message, "qnum"), "0");
    EXPECT_EQ(GetField(message, "finish"), "false");
}

TEST(MonitorMessageTest, ClockCountsHoursWithinTheDay) {
    MonitorRun run = threeQuestionRun();
    // 25 h 7 s is 90007 s; taking off 86400 for the full day leaves 3607 s, shown as 01:00:07.
    run.elapsedSeconds = 25 * 3600 + 7;
    EXPECT_EQ(GetField(ProgressMessage(run), "time"), "01:00:07");
}

TEST(MonitorMessageTest, AbortDoesNotCountTheQuestionOnScreen) {
    // Abort counts one fewer than shownCount, but never fewer than zero: shown 0 and 1 both give
    // 0, and shown 3 gives 2. Finish is always true.
    const std::pair<int, QByteArray> cases[] = {{0, "0"}, {1, "0"}, {2, "1"}, {3, "2"}};
    MonitorRun run = threeQuestionRun();
    run.elapsedSeconds = 42;
    run.rightCount = 1;
    for (const auto& [shown, answered] : cases) {
        run.shownCount = shown;
        EXPECT_EQ(AbortMessage(run), wire({{"id", "station-7"},
                                           {"name", "Ivanov"},
                                           {"test", "Demo"},
                                           {"time", "00:00:42"},
                                           {"qtotal", "3"},
                                           {"qnum", answered},
                                           {"truenum", "1"},
                                           {"finish", "true"}}))
            << "shown " << shown;
    }
}

TEST(MonitorMessageTest, CyrillicNameTravelsAsWindows1251Bytes) {
    MonitorRun run = threeQuestionRun();
    // Cp1251 has already turned the name into single-byte codes. The message must carry those
    // bytes unchanged, and GetField must return them as they are.
    run.userName = Cp1251(u"Петров Пётр Ильич");
    const QByteArray message = StartMessage(run);
    EXPECT_TRUE(
        message.contains("\x03name\x04=\xCF\xE5\xF2\xF0\xEE\xE2 \xCF\xB8\xF2\xF0 "
                         "\xC8\xEB\xFC\xE8\xF7\x03"));
    EXPECT_EQ(GetField(message, "name"), run.userName);
}

TEST(MonitorMessageTest, FramingBytesInValuesAreDropped) {
    MonitorRun run = threeQuestionRun();
    run.stationId = "st\x03\x04-1";
    run.userName = "Iva\x03test\x04=Fake\x03nov";
    run.testName = "\x04\x03";
    // Bytes 0x03 and 0x04 are removed from values, so a value can't open a field of its own, while
    // the rest of its text stays. There are seven fields, so 0x03 counts seven openers plus one
    // closer, 8, and 0x04 counts one per field, 7.
    const QByteArray message = StartMessage(run);
    EXPECT_EQ(GetField(message, "id"), "st-1");
    EXPECT_EQ(GetField(message, "name"), "Ivatest=Fakenov");
    EXPECT_EQ(GetField(message, "test"), "");
    EXPECT_EQ(message.count('\x03'), 8);
    EXPECT_EQ(message.count('\x04'), 7);
}

TEST(GetFieldTest, ReadsTheFirstClosedOccurrence) {
    struct Case {
        const char* what;
        QByteArray message;
        QByteArray name;
        QByteArray value;
    };
    // A match needs the exact name, with case counted, between 0x03 and 0x04 '=', and a value
    // closed by a later 0x03. An occurrence that fails this is skipped and the search goes on; if
    // none qualifies, the result is empty.
    const Case cases[] = {
        {"first occurrence wins", "\x03id\x04=a\x03id\x04=b\x03", "id", "a"},
        {"empty value", "\x03id\x04=\x03name\x04=x\x03", "id", ""},
        {"missing field", "\x03id\x04=a\x03", "name", ""},
        {"value without a closing byte", "\x03id\x04=a\x03name\x04=Ivanov", "name", ""},
        {"header at the very end", "\x03id\x04=a\x03name\x04=", "name", ""},
        {"unclosed repeat after a closed one", "\x03q\x04=1\x03q\x04=2", "q", "1"},
        {"name that prefixes another", "\x03qnum\x04=5\x03q\x04=9\x03", "q", "9"},
        {"name that another prefixes", "\x03q\x04=9\x03qnum\x04=5\x03", "qnum", "5"},
        {"longer name is not a match", "\x03qtotal\x04=5\x03", "qtot", ""},
        {"letter case counts", "\x03ID\x04=a\x03id\x04=b\x03", "id", "b"},
        {"letter case of the wanted name", "\x03id\x04=b\x03", "ID", ""},
        {"header without '='", "\x03id\x04x\x03id\x04=b\x03", "id", "b"},
        {"empty message", "", "id", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetField(c.message, c.name), c.value) << c.what;
    }
}

}  // namespace
}  // namespace quilmar
