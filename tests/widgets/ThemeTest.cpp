/*
 * Tests theme application against a temporary program folder whose Skins/Full theme holds every
 * required picture as a 1×1 image of colour (1,1,1). The two background pictures get distinct red
 * values so tests can tell which one was loaded. Each test changes the theme folder by removing or
 * corrupting pictures or writing skin.ini. It then calls ApplyTheme and checks its result, the
 * recorded prompts and the pixmaps and palettes it produces. The last test checks the build's real
 * themes instead.
 */
#include "widgets/Theme.h"

#include "settings/ThemePictures.h"
#include "support/RecordingPromptService.h"
#include "widgets/ThemeFolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// A complete theme of one-pixel pictures; a few carry colours the tests look for.
class ThemeTest : public ::testing::Test {
protected:
    // The background pictures are written after the loop, so they carry red 10 and 20 even if the
    // required list already produced them.
    void SetUp() override {
        const QDir programDir(programDir_.path());
        ASSERT_TRUE(programDir.mkpath("Skins/Full"));
        folder_.setActiveTheme("Full");
        for (const QString& picture : RequiredThemePictures()) {
            writePicture(picture, qRgb(1, 1, 1));
        }
        writePicture("bgr_multiply.png", qRgb(10, 0, 0));
        writePicture("bgr_stretch.png", qRgb(20, 0, 0));
    }

    // QImage::save picks the image format from the file name's suffix.
    void writePicture(const QString& name, QRgb colour) const {
        QImage image(1, 1, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(QDir(folder_.themeDir()).filePath(name)));
    }

    // WriteOnly truncates any earlier skin.ini. The file is closed when the QFile is destroyed at
    // the end of the helper, before ApplyTheme reads it.
    void writeSkinIni(const QByteArray& content) const {
        QFile file(QDir(folder_.themeDir()).filePath("skin.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir programDir_;
    ThemeFolder folder_{programDir_.path()};
    test::RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
};

TEST_F(ThemeTest, CompleteThemeAppliesWithoutAMessage) {
    EXPECT_TRUE(theme_.ApplyTheme());
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_FALSE(theme_.wrongBitmap().isNull());
    EXPECT_FALSE(theme_.headerBitmap().isNull());
    EXPECT_FALSE(theme_.GuidePage().isEmpty());
}

// Removing two pictures makes ApplyTheme fail with one error prompt per missing picture, in the
// order of the required list.
TEST_F(ThemeTest, EachMissingPictureIsNamedInItsOwnMessage) {
    for (const char* name : {"mark7.png", "preview.png"}) {
        ASSERT_TRUE(QFile::remove(QDir(folder_.themeDir()).filePath(name)));
    }
    EXPECT_FALSE(theme_.ApplyTheme());
    const QString folder = QDir::toNativeSeparators(folder_.themeDir());
    ASSERT_EQ(prompts_.shown().size(), 2);
    // In the order of the list: the preview comes first.
    EXPECT_TRUE(prompts_.shown()[0].text.startsWith(folder + "/preview.png\r\n"));
    // The text is the native folder path, a forward slash, the file name and CRLF, then the
    // message, a bare CR and the error code.
    EXPECT_EQ(prompts_.shown()[1].text,
              folder + QStringLiteral("/mark7.png\r\nОбнаружено отсутствие одного или нескольких "
                                      "графических файлов для темы. Выполните переустановку "
                                      "программы.\rError#004"));
    EXPECT_EQ(prompts_.shown()[1].icon, PromptIcon::Error);
}

// Applying a theme checks that its pictures exist; each is decoded when a window first uses it.
TEST_F(ThemeTest, SharedPicturesAreDecodedWhenFirstUsed) {
    // Pictures rewritten after ApplyTheme are the ones the getters return, so decoding happens on
    // first access, not during apply. With no skin.ini the background is the stretched picture,
    // which is why red 40 is expected.
    ASSERT_TRUE(theme_.ApplyTheme());
    writePicture("wrong.png", qRgb(30, 0, 0));
    writePicture("bgr_stretch.png", qRgb(40, 0, 0));
    writePicture("header.png", qRgb(50, 0, 0));
    EXPECT_EQ(qRed(theme_.wrongBitmap().toImage().pixel(0, 0)), 30);
    EXPECT_EQ(qRed(theme_.backgroundBitmap().toImage().pixel(0, 0)), 40);
    EXPECT_EQ(qRed(theme_.headerBitmap().toImage().pixel(0, 0)), 50);
}

// A picture that is there but cannot be decoded passes the check, as before, and shows as
// nothing wherever it is used.
TEST_F(ThemeTest, APictureThatCannotBeDecodedShowsNothing) {
    // The file exists but holds text. The existence check passes with no prompt, and the decoded
    // pixmap is null.
    QFile file(QDir(folder_.themeDir()).filePath("wrong.png"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("not a picture");
    file.close();
    EXPECT_TRUE(theme_.ApplyTheme());
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_TRUE(theme_.wrongBitmap().isNull());
}

// Red 10 means bgr_multiply was loaded, 20 means bgr_stretch and -1 means a null pixmap. The cases
// show that section and key names match regardless of case, that "0x0" is read as zero, and that
// BackgroundImage=0 leaves no background.
TEST_F(ThemeTest, BackgroundFollowsTheThemeSwitches) {
    struct Case {
        QByteArray ini;
        int expectedRed;  // 10 tiled, 20 stretched, -1 none
    };
    const Case cases[] = {
        {"", 20},  // applied without the chooser, a missing key means stretching
        {"[Skin]\r\nBackgroundRepeat=1\r\n", 10},
        {"[skin]\r\nbackgroundrepeat=0x0\r\n", 20},
        {"[Skin]\r\nBackgroundImage=0\r\n", -1},
    };
    for (const Case& testCase : cases) {
        // Each round rewrites skin.ini completely and applies again, so no case inherits a key
        // from the one before.
        writeSkinIni(testCase.ini);
        ASSERT_TRUE(theme_.ApplyTheme());
        const QPixmap& background = theme_.backgroundBitmap();
        const int red = background.isNull() ? -1 : qRed(background.toImage().pixel(0, 0));
        EXPECT_EQ(red, testCase.expectedRed) << testCase.ini.constData();
    }
}

// HeaderImage=0 leaves the header pixmap null even though header.png exists.
TEST_F(ThemeTest, HeaderBandReplacesThePictureWhenTheThemeHasNone) {
    writeSkinIni("[Skin]\r\nHeaderImage=0\r\n");
    ASSERT_TRUE(theme_.ApplyTheme());
    EXPECT_TRUE(theme_.headerBitmap().isNull());
}

// Colours are stored as 0x00BBGGRR in three notations: $-hex, decimal and 0x-hex. $0000FF is red
// 255, 65280 is 0x00FF00 and so green, and 0xFF0000 is blue. Roles are set before registration,
// and ApplyTheme colours the registered window and each child by its role.
TEST_F(ThemeTest, ColoursReachEveryRegisteredWindowByRole) {
    writeSkinIni(
        "[Color]\r\nBackgroundColor=$0000FF\r\nTopPanelFontColor=65280\r\n"
        "TextBoxBackgroundColor=0xFF0000\r\n");
    QWidget window;
    auto* strip = new QLabel("Title", &window);
    SetThemeRole(strip, ThemeRole::TopPanel);
    auto* field = new QLabel(&window);
    SetThemeRole(field, ThemeRole::TextBox);
    theme_.registerWindow(&window);
    ASSERT_TRUE(theme_.ApplyTheme());
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(255, 0, 0));  // 0x00BBGGRR
    EXPECT_EQ(strip->palette().color(QPalette::WindowText), QColor(0, 255, 0));
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(0, 0, 255));
}

// Both themes the build draws are complete and every picture is a readable PNG.
TEST(ShippedThemesTest, EveryThemeOfTheProgramFolderIsComplete) {
    // Checks the build's Skins folder: Default and at least one other theme must exist. Each theme
    // must have no missing pictures and a skin.ini, and every required picture must be a PNG that
    // decodes.
    const QDir skins(QDir(QString::fromUtf8(QUILMAR_PROGRAM_DIR)).filePath("Skins"));
    const QStringList themes = skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_TRUE(themes.contains("Default"));
    EXPECT_GE(themes.size(), 2);
    for (const QString& theme : themes) {
        const QDir folder(skins.filePath(theme));
        EXPECT_TRUE(MissingThemePictures(folder.path()).isEmpty()) << theme.toStdString();
        EXPECT_TRUE(QFile::exists(folder.filePath("skin.ini"))) << theme.toStdString();
        for (const QString& picture : RequiredThemePictures()) {
            QImageReader reader(folder.filePath(picture));
            EXPECT_EQ(reader.format(), QByteArray("png")) << picture.toStdString();
            EXPECT_FALSE(reader.read().isNull())
                << theme.toStdString() << "/" << picture.toStdString();
        }
    }
}

}  // namespace
}  // namespace quilmar
