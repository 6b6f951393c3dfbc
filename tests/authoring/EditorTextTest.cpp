/*
 * Checks that NewTestText gives the six template lines with the given version, and that
 * CheckTestText finds no error in them. It also checks that the title taken from the first line
 * becomes the proposed file name.
 */
#include "authoring/EditorFiles.h"
#include "authoring/EditorText.h"
#include "authoring/TestTextCheck.h"

#include "base/Cp1251.h"
#include "base/ProgramInfo.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

TEST(NewTestTextTest, IsTheSixTemplateLinesWithTheProgramVersion) {
    const QByteArrayList lines = NewTestText(kProgramVersion);
    const QByteArrayList expected = {
        Cp1251(u"[Новый тест]"),
        "",
        Cp1251(u"//Сохраните параметр \"Version\" в том виде, в котором он присутствует здесь"),
        "Version=2.35",
        "",
        Cp1251(u"//Ниже добавьте первый и последующие вопросы"),
    };
    EXPECT_EQ(lines, expected);
    EXPECT_FALSE(CheckTestText(lines).errorFound);
}

TEST(NewTestTextTest, ProposesItsTitleAsTheFileName) {
    const QByteArray titleLine = NewTestText(kProgramVersion).first();
    // mid(1, size - 2) strips one bracket from each side, so "[Новый тест]" gives "Новый тест",
    // which then gains ".qlm".
    const QString title = FromCp1251(titleLine.mid(1, titleLine.size() - 2));
    EXPECT_EQ(EnsureExtension(SanitizeFileName(title), QStringLiteral(".qlm")),
              QStringLiteral("Новый тест.qlm"));
}

}  // namespace
}  // namespace quilmar
