// The sample tests shipped in the program folder load as the guide describes them, and the
// authors' tool reads and packs every one of them.

#include "ToolCommands.h"
#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "content/Markup.h"
#include "content/TestLoader.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sstream>

namespace quilmar {
namespace {

// Checks the sample tests in the folder named by QUILMAR_SAMPLE_FOLDER. Two text samples are
// loaded with LoadTest and their slots are checked field by field. The packed sample is compared
// with the text one and with the files it carries. Every .qlm and .pqm file is run through
// RunTool's decode, pack and info commands. samplePath and sampleFile resolve names against that
// folder, and runTool keeps a tool run's exit code and both output streams in memory, so no
// process is started.
QString samplePath(const char16_t* name) {
    return QDir(QString::fromUtf8(QUILMAR_SAMPLE_FOLDER)).filePath(QString::fromUtf16(name));
}

QByteArray sampleFile(const char16_t* name) {
    // When ReadWholeFile yields no bytes, the text "missing" is returned instead, so an absent
    // file makes the comparison fail rather than dereference an empty optional.
    return ReadWholeFile(samplePath(name), 16 * 1024 * 1024).bytes.value_or("missing");
}

TEST(SampleTestsTest, QuestionKindsSampleHasEveryKindAndItsParameters) {
    TestSlot slot;
    RecordContainer container;
    const TestLoadResult result = LoadTest(samplePath(u"Пример теста.qlm"), slot, container);
    ASSERT_TRUE(result.loaded) << result.error.toStdString();
    // Expected texts go through Cp1251 so they compare against the slot's text in that encoding;
    // the first slot line is the bracketed test title.
    EXPECT_EQ(slot.SlotLines.first(), Cp1251(u"[Типы вопросов]"));
    EXPECT_EQ(result.questionCount, kQuestionKindCount);
    // Question index i must have kind i, so the sample holds one question of each kind in enum
    // order, and the count equals kQuestionKindCount.
    for (int index = 0; index < result.questionCount; ++index) {
        EXPECT_EQ(ParseQuestionTag(slot.Questions[index].QuestionLine)->kind,
                  static_cast<QuestionKind>(index));
        EXPECT_EQ(slot.Questions[index].Picture, QByteArray("img.jpg"));
    }
    EXPECT_EQ(slot.Header.Version, QByteArray("2.35"));
    EXPECT_EQ(slot.Header.Group, Cp1251(u"Примеры тестов"));
    // The time limit is held in seconds: 45 minutes gives 2700.
    EXPECT_EQ(slot.Header.TimeLimit, 45 * 60);
    EXPECT_EQ(slot.Header.Enlarge, 10);
    EXPECT_EQ(slot.Header.Select, 3);
    EXPECT_EQ(slot.Header.Description, Cp1251(u"Примечание к тесту"));
}

TEST(SampleTestsTest, SimpleSampleHasThreeSingleChoiceQuestions) {
    TestSlot slot;
    RecordContainer container;
    const TestLoadResult result = LoadTest(samplePath(u"Простой тест.qlm"), slot, container);
    ASSERT_TRUE(result.loaded) << result.error.toStdString();
    EXPECT_EQ(slot.SlotLines.first(), Cp1251(u"[Простой тест]"));
    ASSERT_EQ(result.questionCount, 3);
    EXPECT_EQ(slot.Questions[0].Answers[2], Cp1251(u"{A}Четыре"));
    EXPECT_EQ(slot.Questions[2].Picture, QByteArray("car.jpg"));
}

TEST(SampleTestsTest, PackedSampleCarriesTheTextSampleAndItsAttachments) {
    TestSlot text;
    TestSlot packed;
    RecordContainer container;
    // The text sample is loaded first so its questions and header can be compared with the packed
    // file's, which is loaded into the same container.
    ASSERT_TRUE(LoadTest(samplePath(u"Пример теста.qlm"), text, container).loaded);
    const TestLoadResult result =
        LoadTest(samplePath(u"Пример теста (упакованный).pqm"), packed, container);
    ASSERT_TRUE(result.loaded) << result.error.toStdString();
    EXPECT_EQ(packed.Questions, text.Questions);
    EXPECT_EQ(packed.Header, text.Header);

    // Records are read by index from the container the packed load filled, and each one must match
    // the sample file it was packed from byte for byte.
    const QByteArray picture = *container.record(4 * 3 + 1).bytes;  // first question's image
    EXPECT_EQ(picture, sampleFile(u"img.jpg"));
    EXPECT_EQ(*container.record(4 * 3 + 2).bytes, sampleFile(u"text.txt"));
    EXPECT_EQ(*container.record(4 * 4 + 3).bytes, sampleFile(u"file.rtf"));
    // A record with no text holds kNoTextMarker rather than being empty.
    EXPECT_EQ(*container.record(4 * 4 + 2).bytes, QByteArray(kNoTextMarker));
}

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

ToolRun runTool(const QStringList& arguments) {
    std::ostringstream out;
    std::ostringstream err;
    // The tool writes to string streams here, and the empty QString is passed as its second
    // argument.
    const int exitCode = RunTool(arguments, QString(), out, err);
    return {exitCode, out.str(), err.str()};
}

TEST(SampleTestsTest, EverySampleTestDecodesAndEveryTextSamplePacks) {
    const QDir samples(QString::fromUtf8(QUILMAR_SAMPLE_FOLDER));
    const QStringList tests =
        samples.entryList({QStringLiteral("*.qlm"), QStringLiteral("*.pqm")}, QDir::Files);
    // At least the two text samples and the packed one must be present.
    ASSERT_GE(tests.size(), 3);
    const test::TempFolder packedFolder;
    for (const QString& name : tests) {
        // Every failure inside the loop is tagged with the sample's file name.
        SCOPED_TRACE(name.toStdString());
        const ToolRun decoded = runTool({QStringLiteral("decode"), samples.filePath(name)});
        EXPECT_EQ(decoded.exitCode, kToolSuccess) << decoded.err;
        // rfind with position 0 only matches at the start, so decoded output must begin with '['.
        EXPECT_EQ(decoded.out.rfind('[', 0), 0u);
        if (name.endsWith(QLatin1String(".qlm"))) {
            // completeBaseName drops only the last suffix, so the repacked file keeps the sample's
            // full name with .pqm, inside a temporary folder that is removed afterwards.
            const QString packed =
                packedFolder.path(QFileInfo(name).completeBaseName() + QStringLiteral(".pqm"));
            const ToolRun packing =
                runTool({QStringLiteral("pack"), samples.filePath(name), packed});
            EXPECT_EQ(packing.exitCode, kToolSuccess) << packing.err;
            // Packing must lose nothing that info reports: the repacked file and the text sample
            // it came from give identical output.
            EXPECT_EQ(runTool({QStringLiteral("info"), packed}).out,
                      runTool({QStringLiteral("info"), samples.filePath(name)}).out);
        }
    }
}

}  // namespace
}  // namespace quilmar
