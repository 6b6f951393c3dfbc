/*
 * Tests the theme chooser dialog against a temporary program folder holding three generated themes
 * of one-pixel grey pictures, one of which lacks a picture. Each test picks a theme in the
 * dialog's combo box and then confirms or cancels, through done() or key presses. It then checks
 * the active theme, the in-memory settings, the theme's skin.ini and the registry file. A last
 * test builds the chooser over the build's shipped themes and saves a screenshot.
 */
#include "settings/ui/TfrmSkin.h"

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "settings/AppSettings.h"
#include "settings/RegistryFile.h"
#include "settings/SettingsStore.h"
#include "settings/ThemePictures.h"
#include "support/RecordingPromptService.h"
#include "widgets/PictureCheck.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// Two complete themes of one-pixel pictures and one that lacks a picture.
class SkinChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty ini argument writes no skin.ini at all.
        makeTheme("Default", "");
        // Plain turns off both background modes, so the chooser must show its background options
        // as unavailable.
        makeTheme("Plain", "[Skin]\r\nAllowBackgroundRepeat=0\r\nAllowBackgroundStretch=0\r\n");
        makeTheme("Broken", "");
        // Broken gets every picture and then loses one, so the incomplete-theme path can be
        // tested.
        QFile::remove(QDir(programDir_.path()).filePath("Skins/Broken/mark7.png"));
        // Starts from the fallback settings, whose Skin the cancel test expects to stay Default.
        settings_ = FallbackSettings();
        folder_.setActiveTheme("Default");
        ASSERT_TRUE(theme_.ApplyTheme());
        // prepare fills the list and the options, so it runs only after the theme is applied.
        chooser_.prepare();
    }

    // A failing ASSERT here returns only from this helper, so SetUp goes on, but the test is still
    // marked as failed.
    void makeTheme(const QString& name, const QByteArray& ini) const {
        const QDir dir(QDir(programDir_.path()).filePath("Skins/" + name));
        ASSERT_TRUE(dir.mkpath("."));
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(Qt::gray);
        // Saves one file for each name the theme requires. The image format follows each name's
        // extension.
        for (const QString& picture : RequiredThemePictures()) {
            ASSERT_TRUE(image.save(dir.filePath(picture)));
        }
        if (!ini.isEmpty()) {
            ASSERT_TRUE(WriteFileAtomically(dir.filePath("skin.ini"), ini));
        }
    }

    QComboBox* list() const { return chooser_.findChild<QComboBox*>("cComboSkin"); }
    TPictureCheck* option(const char* name) const {
        return chooser_.findChild<TPictureCheck*>(name);
    }
    // Reads at most 4096 bytes and yields an empty array when the file is absent or cannot be
    // read.
    QByteArray skinIni(const QString& theme) const {
        return ReadWholeFile(QDir(programDir_.path()).filePath("Skins/" + theme + "/skin.ini"),
                             4096)
            .bytes.value_or("");
    }
    void selectTheme(const QString& theme) const {
        // findText returns -1 for an unknown name, which clears the selection.
        list()->setCurrentIndex(list()->findText(theme));
    }
    void press(int key) const {
        // Delivered synchronously to the combo box, with no need for focus or a shown window.
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(list(), &event);
    }

    QTemporaryDir programDir_;
    ThemeFolder folder_{programDir_.path()};
    test::RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
    AppSettings settings_;
    RegistryFile registry_{QDir(programDir_.path()).filePath("registry.reg")};
    TfrmSkin chooser_{theme_, folder_, settings_, registry_};
};

TEST_F(SkinChooserTest, ListsEveryThemeFolderAndSelectsTheOneInUse) {
    QStringList names;
    for (int index = 0; index < list()->count(); ++index) {
        names.append(list()->itemText(index));
    }
    names.sort();
    // The names are sorted first because the list's order is not checked. The test only requires
    // every folder, including the incomplete one, to appear.
    EXPECT_EQ(names, QStringList({"Broken", "Default", "Plain"}));
    EXPECT_EQ(list()->currentText(), QString("Default"));
    // A preview picture is set for the theme selected at start.
    EXPECT_FALSE(chooser_.findChild<QLabel*>("cImageSkin")->pixmap().isNull());
}

TEST_F(SkinChooserTest, ThemeWithoutBackgroundOptionsShowsThemUnavailable) {
    // Without the key the chooser reads tiling, unlike the theme when applied.
    EXPECT_TRUE(option("cImageRadioBackgroundRepeat")->isChecked());
    selectTheme("Plain");
    TPictureCheck* check = option("cImageCheckBackground");
    EXPECT_FALSE(check->isEnabled());
    EXPECT_FALSE(check->isChecked());
    // Shown state 2 is asserted alongside the disabled and unchecked flags.
    EXPECT_EQ(check->shownState(), 2);
    EXPECT_EQ(check->caption(), QStringLiteral("(опция недоступна для этой темы)"));
    EXPECT_EQ(option("cImageRadioBackgroundStretch")->caption(), QStringLiteral("(недоступно)"));
    // done writes the disabled options back, so Plain's ini gains BackgroundImage=0.
    chooser_.done();
    EXPECT_TRUE(skinIni("Plain").contains("BackgroundImage=0"));
}

TEST_F(SkinChooserTest, DoneWritesTheOptionsMakesTheThemeCurrentAndSavesIt) {
    selectTheme("Plain");
    // Return confirms the dialog in the same way done() does.
    press(Qt::Key_Return);
    EXPECT_EQ(folder_.activeTheme(), QString("Plain"));
    EXPECT_EQ(settings_.Skin, QByteArray("Plain"));
    test::RecordingPromptService loadPrompts;
    // Only the presence of the Skin value is checked in the saved key.
    const RegistryKeyValues stored = registry_.readKey();
    ASSERT_TRUE(stored.stringValue("Skin").has_value());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(SkinChooserTest, CancelAndEscapeChangeNothing) {
    selectTheme("Plain");
    // Escape cancels: the theme stays, the ini is not rewritten and no registry file is created.
    press(Qt::Key_Escape);
    EXPECT_EQ(folder_.activeTheme(), QString("Default"));
    EXPECT_EQ(settings_.Skin, QByteArray("Default"));
    EXPECT_TRUE(skinIni("Plain").startsWith("[Skin]\r\nAllowBackgroundRepeat=0"));
    EXPECT_FALSE(skinIni("Plain").contains("BackgroundImage"));
    EXPECT_FALSE(QFile::exists(registry_.filePath()));
}

TEST_F(SkinChooserTest, IncompleteThemeIsSavedReportedAndEndsTheProgram) {
    // Confirming an incomplete theme shows exactly one prompt naming the missing picture and
    // requests the end of the program. The choice is still saved to the settings and the registry.
    QSignalSpy endRequests(&chooser_, &TfrmSkin::programEndRequested);
    selectTheme("Broken");
    chooser_.done();
    EXPECT_EQ(endRequests.count(), 1);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.shown().first().text.contains("mark7.png"));
    EXPECT_EQ(settings_.Skin, QByteArray("Broken"));
    EXPECT_TRUE(registry_.readKey().stringValue("Skin").has_value());
}

// The chooser over the themes the build made, saved as a picture to look at.
TEST(SkinChooserScreenshotTest, ShowsTheShippedThemes) {
    const QString programDir = QString::fromUtf8(QUILMAR_PROGRAM_DIR);
    ThemeFolder folder(programDir);
    folder.setActiveTheme("Default");
    test::RecordingPromptService prompts;
    TTheme theme(folder, prompts);
    ASSERT_TRUE(theme.ApplyTheme()) << prompts.shownTexts().join('\n').toStdString();
    AppSettings settings = FallbackSettings();
    QTemporaryDir registryDir;
    const RegistryFile registry(QDir(registryDir.path()).filePath("registry.reg"));
    TfrmSkin chooser(theme, folder, settings, registry);
    chooser.prepare();
    // At least two shipped themes must be listed.
    EXPECT_GE(chooser.findChild<QComboBox*>("cComboSkin")->count(), 2);
    const QString screenshots = QString::fromUtf8(QUILMAR_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(screenshots));
    EXPECT_TRUE(chooser.grab().save(QDir(screenshots).filePath("theme-chooser.png")));
}

}  // namespace
}  // namespace quilmar
