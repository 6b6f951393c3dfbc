#include "ToolCommands.h"

#include "base/Cp1251.h"
#include "content/PackedTest.h"
#include "content/RecordContainer.h"
#include "content/StringCipher.h"
#include "settings/RegistryFile.h"
#include "settings/SettingsStore.h"
#include "support/RecordingPromptService.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sstream>

namespace quilmar {
namespace {

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

class QuilmarToolTest : public ::testing::Test {
protected:
    void SetUp() override { qunsetenv(kRegistryPathVariable); }
    void TearDown() override { qunsetenv(kRegistryPathVariable); }

    ToolRun run(const QStringList& arguments) const {
        std::ostringstream out;
        std::ostringstream err;
        const int exitCode = RunTool(arguments, folder_.path("program"), out, err);
        return {exitCode, out.str(), err.str()};
    }

    static void expectOneErrorLine(const ToolRun& result) {
        EXPECT_NE(result.exitCode, 0);
        EXPECT_TRUE(result.out.empty());
        ASSERT_FALSE(result.err.empty());
        EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << result.err;
        EXPECT_EQ(result.err.rfind("quilmar-tool: ", 0), 0u) << result.err;
    }

    test::TempFolder folder_;
};

TEST_F(QuilmarToolTest, HelpListsTheCommands) {
    const ToolRun result = run({"--help"});
    EXPECT_EQ(result.exitCode, kToolSuccess);
    for (const char* command : {"decode", "encode", "install-settings", "--raw", "--force"}) {
        EXPECT_NE(result.out.find(command), std::string::npos) << command;
    }
    EXPECT_EQ(run({}).exitCode, kToolUsageError);
}

TEST_F(QuilmarToolTest, BadArgumentsGiveOneErrorLine) {
    const QStringList cases[] = {
        {"frobnicate"},
        {"decode"},
        {"decode", "a", "b"},
        {"decode", "--fast", "a"},
        {"encode", "only-one"},
        {"install-settings", "extra"},
        {"install-settings", "--password"},
    };
    for (const QStringList& arguments : cases) {
        const ToolRun result = run(arguments);
        SCOPED_TRACE(arguments.join(' ').toStdString());
        EXPECT_EQ(result.exitCode, kToolUsageError);
        expectOneErrorLine(result);
    }
}

TEST_F(QuilmarToolTest, UnreadableInputsGiveOneErrorLine) {
    folder_.write("big-enough", "x");
    const QStringList cases[] = {
        {"decode", folder_.path("missing.qlm")},
        {"decode", folder_.path("")},
        {"encode", folder_.path("missing.txt"), folder_.path("out.qlm")},
        {"encode", folder_.path("big-enough"), folder_.path("big-enough/out.qlm")},
    };
    for (const QStringList& arguments : cases) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const ToolRun result = run(arguments);
        EXPECT_EQ(result.exitCode, kToolFailure);
        expectOneErrorLine(result);
    }
}

TEST_F(QuilmarToolTest, EncodeAndDecodeRoundTripUtf8Markup) {
    const QByteArray markup = "\xEF\xBB\xBF[Простой тест]\n\n{single}Столица Франции?\n+Париж\n";
    const QString input = folder_.write("test.txt", markup);
    const QString output = folder_.path("test.qlm");
    ASSERT_EQ(run({"encode", input, output}).exitCode, kToolSuccess);

    EXPECT_EQ(folder_.read("test.qlm"), EncipherString(Cp1251(u"[Простой тест]")) + "\r\n\r\n" +
                                            EncipherString(Cp1251(u"{single}Столица Франции?")) +
                                            "\r\n" + EncipherString(Cp1251(u"+Париж")) + "\r\n");

    const ToolRun decoded = run({"decode", output});
    EXPECT_EQ(decoded.exitCode, kToolSuccess);
    EXPECT_EQ(decoded.out, "[Простой тест]\n\n{single}Столица Франции?\n+Париж\n");

    const ToolRun raw = run({"decode", "--raw", output});
    EXPECT_EQ(QByteArray::fromStdString(raw.out),
              Cp1251(u"[Простой тест]\r\n\r\n{single}Столица Франции?\r\n+Париж\r\n"));
}

TEST_F(QuilmarToolTest, RawEncodeTakesWindows1251Bytes) {
    const QString input = folder_.write("raw.txt", Cp1251(u"[Тест]\r\n\xA0ё"));
    ASSERT_EQ(run({"encode", "--raw", input, folder_.path("raw.qlm")}).exitCode, kToolSuccess);
    EXPECT_EQ(run({"decode", folder_.path("raw.qlm")}).out, "[Тест]\n\u00A0ё\n");
}

TEST_F(QuilmarToolTest, EncodeRefusesTextWindows1251CannotHold) {
    const QByteArray cases[] = {"[Тест]\n{single}中文\n", "[Тест]\n\xFF\xFE\n"};
    for (const QByteArray& markup : cases) {
        const QString input = folder_.write("bad.txt", markup);
        const ToolRun result = run({"encode", input, folder_.path("bad.qlm")});
        expectOneErrorLine(result);
        EXPECT_NE(result.err.find("строка 2"), std::string::npos) << result.err;
        EXPECT_FALSE(QFile::exists(folder_.path("bad.qlm")));
    }
}

// A small test with attachments beside it, as an author keeps it.
class QuilmarToolPackTest : public QuilmarToolTest {
protected:
    void SetUp() override {
        QuilmarToolTest::SetUp();
        QDir().mkpath(folder_.path("src/pics"));
        folder_.write("src/pics/car.jpg", "JPEG bytes");
        folder_.write("src/notes.txt", "attached text");
        folder_.write("src/doc.rtf", "{\\rtf1 document}");
        folder_.write("src/test.txt",
                      "[Упакуй меня]\nGroup=Физика\n\n"
                      "{Q}Что это?\n{P}pics\\car.jpg\n{S}text=notes.txt; file=doc.rtf\n{A}Машина\n"
                      "Дом\n\n{Q=input}Столица?\n{S}text=Встроенный текст\nПариж\n");
        ASSERT_EQ(
            run({"encode", folder_.path("src/test.txt"), folder_.path("src/test.qlm")}).exitCode,
            kToolSuccess);
    }
};

TEST_F(QuilmarToolPackTest, PackThenUnpackGivesBackMarkupAndAttachments) {
    const ToolRun packed = run({"pack", folder_.path("src/test.qlm"), folder_.path("test.pqm")});
    ASSERT_EQ(packed.exitCode, kToolSuccess) << packed.err;
    EXPECT_EQ(ReadSignatureHex(folder_.path("test.pqm")), QByteArray("50514D00"));
    EXPECT_EQ(run({"decode", folder_.path("test.pqm")}).out,
              "[Упакуй меня]\nGroup=Физика\n{Q}Что это?\n{P}pics\\car.jpg\n"
              "{S}text=notes.txt; file=doc.rtf\n{A}Машина\nДом\n{Q=input}Столица?\n"
              "{S}text=Встроенный текст\nПариж\n");

    const ToolRun unpacked = run({"unpack", folder_.path("test.pqm"), folder_.path("out")});
    ASSERT_EQ(unpacked.exitCode, kToolSuccess) << unpacked.err;
    EXPECT_EQ(folder_.read("out/car.jpg"), QByteArray("JPEG bytes"));
    EXPECT_EQ(folder_.read("out/notes.txt"), QByteArray("attached text"));
    EXPECT_EQ(folder_.read("out/doc.rtf"), QByteArray("{\\rtf1 document}"));
    EXPECT_EQ(run({"decode", folder_.path("out/test.qlm")}).out,
              run({"decode", folder_.path("test.pqm")}).out);
}

TEST_F(QuilmarToolPackTest, MissingAttachmentFailsThePackUnlessAllowed) {
    QFile::remove(folder_.path("src/doc.rtf"));
    const ToolRun refused = run({"pack", folder_.path("src/test.qlm"), folder_.path("test.pqm")});
    expectOneErrorLine(refused);
    EXPECT_NE(refused.err.find("doc.rtf"), std::string::npos) << refused.err;
    EXPECT_FALSE(QFile::exists(folder_.path("test.pqm")));

    const ToolRun allowed =
        run({"pack", "--allow-missing", folder_.path("src/test.qlm"), folder_.path("test.pqm")});
    EXPECT_EQ(allowed.exitCode, kToolSuccess);
    EXPECT_NE(allowed.err.find("doc.rtf"), std::string::npos);
    RecordContainer container;
    ASSERT_TRUE(container.open(folder_.path("test.pqm")));
    EXPECT_EQ(*container.record(4 * 3 + 3).bytes, QByteArray(kNoFileMarker));
    EXPECT_EQ(*container.record(4 * 3 + 1).bytes, QByteArray("JPEG bytes"));
}

TEST_F(QuilmarToolPackTest, InfoCountsQuestionsByKindInBothForms) {
    ASSERT_EQ(run({"pack", folder_.path("src/test.qlm"), folder_.path("test.pqm")}).exitCode,
              kToolSuccess);
    const std::string expected =
        "Название: Упакуй меня\nГруппа: Физика\nВопросов: 2\n"
        "  единичный выбор (single): 1\n  ручной ввод ответа (input): 1\n";
    EXPECT_EQ(run({"info", folder_.path("src/test.qlm")}).out, expected);
    EXPECT_EQ(run({"info", folder_.path("test.pqm")}).out, expected);
}

TEST_F(QuilmarToolPackTest, UnpackWritesOnlyInsideTheOutputFolder) {
    PackedQuestion escaping;
    escaping.blockLines = {"{Q}x", "{P}..\\..\\evil.jpg", "{S}file=/etc/passwd; text=C:\\a.txt"};
    escaping.image = QByteArray("image");
    escaping.file = QByteArray("file");
    escaping.text = QByteArray("text");
    PackedQuestion nameless;
    nameless.blockLines = {"{Q}y", "{P}pics\\.."};
    nameless.image = QByteArray("never written");
    folder_.write("evil.pqm", *WritePackedTest("[T]", {}, {escaping, nameless}));

    const ToolRun result = run({"unpack", folder_.path("evil.pqm"), folder_.path("out/deep")});
    EXPECT_EQ(result.exitCode, kToolSuccess) << result.err;
    EXPECT_EQ(folder_.read("out/deep/evil.jpg"), QByteArray("image"));
    EXPECT_EQ(folder_.read("out/deep/passwd"), QByteArray("file"));
    EXPECT_EQ(folder_.read("out/deep/a.txt"), QByteArray("text"));
    EXPECT_FALSE(QFile::exists(folder_.path("evil.jpg")));
    EXPECT_FALSE(QFile::exists(folder_.path("out/evil.jpg")));
    EXPECT_NE(result.err.find("pics\\.."), std::string::npos) << result.err;
}

TEST_F(QuilmarToolPackTest, DamagedPackedTestGivesOneErrorLine) {
    ASSERT_EQ(run({"pack", folder_.path("src/test.qlm"), folder_.path("test.pqm")}).exitCode,
              kToolSuccess);
    const QByteArray whole = folder_.read("test.pqm");
    folder_.write("cut.pqm", whole.left(whole.size() / 2));
    for (const char* command : {"decode", "info"}) {
        SCOPED_TRACE(command);
        expectOneErrorLine(run({command, folder_.path("cut.pqm")}));
    }
    expectOneErrorLine(run({"unpack", folder_.path("cut.pqm"), folder_.path("out")}));
    expectOneErrorLine(run({"unpack", folder_.path("src/test.qlm"), folder_.path("out")}));
}

TEST_F(QuilmarToolTest, InstallSettingsWritesOnceUnlessForced) {
    const QString registryPath = folder_.path("own.reg");
    qputenv(kRegistryPathVariable, registryPath.toLocal8Bit());

    const ToolRun first = run({"install-settings", "--password-off"});
    EXPECT_EQ(first.exitCode, kToolSuccess) << first.err;
    test::RecordingPromptService prompts;
    const SettingsLoadResult loaded = LoadSettings(RegistryFile(registryPath).readKey(), prompts);
    EXPECT_FALSE(loaded.startupAborted);
    EXPECT_EQ(loaded.settings.Password, QByteArray(kPasswordOffMarker));

    const ToolRun second = run({"install-settings"});
    expectOneErrorLine(second);
    EXPECT_NE(second.err.find("--force"), std::string::npos);

    EXPECT_EQ(run({"install-settings", "--force"}).exitCode, kToolSuccess);
    EXPECT_EQ(DecipherString(*RegistryFile(registryPath).readKey().stringValue("Password")),
              QByteArray(kFirstRunMarker));
}

TEST_F(QuilmarToolTest, InstallSettingsDefaultsToTheProgramFolder) {
    QDir().mkpath(folder_.path("program"));
    EXPECT_EQ(run({"install-settings"}).exitCode, kToolSuccess);
    EXPECT_TRUE(QFile::exists(folder_.path("program/registry.reg")));
}

}  // namespace
}  // namespace quilmar
