/*
 * Google Test suites drive three frames of the testing window through public calls, simulated
 * clicks and keys: the attached-text frame, the description start screen and the prompt bubble.
 * They check captions, geometry, visibility, font sizes, emitted signals and saved settings. The
 * shared fixture activates the "Default" theme and applies it before each test. Every frame is a
 * child of window_, and helpers find its controls by object name. Tests that need real layout or
 * painting call showWindow first. Parameterized suites cover text kinds, frame sizes, stored
 * description sizes and the parts of the bubble, and screenshot tests save images through the
 * support helper.
 */
#include "testing/ui/TLocalTextBrowser.h"
#include "testing/ui/TcFrameDescription.h"
#include "testing/ui/TcFrameText.h"
#include "testing/ui/TcFrameToolTip.h"

#include "base/Cp1251.h"
#include "settings/AppSettings.h"
#include "support/RecordingPromptService.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// Searches every descendant by object name, not only direct children. When nothing matches it
// records a non-fatal failure that names the control and returns null, so the test goes on and the
// missing name appears in the output.
template <typename Control = QWidget>
Control* child(const QWidget& parent, const char* name) {
    auto* found = parent.findChild<Control*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

void click(QWidget* control) {
    // Presses at the centre of the control's own rectangle, with the left button and no modifiers,
    // so the press lands inside the control whatever its size.
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}

// The shipped default theme and the settings a fresh installation has.
class DisplayFrameTest : public ::testing::Test {
protected:
    // The theme must be active before any frame test runs. The assertion stops the test and prints
    // every text the recording prompt service captured, so a theme that fails to load shows the
    // messages the user would have seen.
    void SetUp() override {
        folder_.setActiveTheme(QStringLiteral("Default"));
        ASSERT_TRUE(theme_.ApplyTheme()) << prompts_.shownTexts().join('\n').toStdString();
    }

    // Shows the testing window stand-in in the theme's colours, at its design size.
    void showWindow() {
        // ApplyTheme runs again after registration, so the theme is applied while the window is
        // registered, not only to what existed at SetUp.
        theme_.registerWindow(&window_);
        ASSERT_TRUE(theme_.ApplyTheme());
        // 857x602 is the window design size; frames in the layout tests are resized to 857x474
        // inside it.
        window_.resize(857, 602);
        window_.show();
    }

    // The folder is rooted at the compile-time program directory, so the shipped themes are read
    // from the build's own program folder.
    ThemeFolder folder_{QString::fromUtf8(QUILMAR_PROGRAM_DIR)};
    test::RecordingPromptService prompts_;
    // theme_ takes references to folder_ and prompts_, which are declared above it, so both are
    // already constructed when it is.
    TTheme theme_{folder_, prompts_};
    // Tests change fields of settings_ directly before calling a frame method that reads them.
    AppSettings settings_ = FallbackSettings();
    // The testing window the frames live in.
    QWidget window_;
};

// ---------------------------------------------------------------- attached text

class TextFrameTest : public DisplayFrameTest {
protected:
    // The caption that names the current font size step.
    QString caption() const { return child<QLabel>(frame_, "cLabelFontSize")->text(); }
    QPlainTextEdit* plainBox() const { return child<QPlainTextEdit>(frame_, "cRichEditText"); }
    QTextBrowser* htmlViewer() const { return child<QTextBrowser>(frame_, "cHTMLViewerText"); }
    // The text of the viewer in front, as the test taker reads it.
    QString shownText() const {
        // Visibility is checked relative to frame_ rather than on screen, so this also works when
        // the window was never shown.
        return plainBox()->isVisibleTo(&frame_) ? plainBox()->toPlainText()
                                                : htmlViewer()->toPlainText();
    }

    // Counts calls of the save callback; the tests expect exactly one per close.
    int saves_ = 0;
    // The size held in settings_ when the callback ran, so a test checks what was saved rather
    // than the current value.
    qint32 savedFontSize_ = 0;
    // Members of this derived fixture are destroyed before window_ in the base, so the frame is
    // deleted before its parent.
    TcFrameText frame_{folder_, theme_, settings_,
                       [this] {
                           ++saves_;
                           savedFontSize_ = settings_.FontSizeAttach;
                       },
                       &window_};
};

// The four sizes are 8, 10, 12 and 14 points, two apart, each with its own caption.
TEST_F(TextFrameTest, FontSizeStepsThroughTheFourSizesAndStopsAtBothEnds) {
    settings_.FontSizeAttach = 12;
    frame_.applyFontSizeSetting();
    EXPECT_EQ(caption(), QStringLiteral("Размер шрифта: крупный"));

    struct Step {
        const char* button;
        int size;
        const char16_t* caption;
    };
    // A second Plus at 14 and a second Minus at 8 show that the ends clamp instead of wrapping
    // around or going past the range.
    const Step steps[] = {
        {"cImageFontSizePlus", 14, u"Размер шрифта: очень крупный"},
        {"cImageFontSizePlus", 14, u"Размер шрифта: очень крупный"},
        {"cImageFontSizeMinus", 12, u"Размер шрифта: крупный"},
        {"cImageFontSizeMinus", 10, u"Размер шрифта: обычный"},
        {"cImageFontSizeMinus", 8, u"Размер шрифта: мелкий"},
        {"cImageFontSizeMinus", 8, u"Размер шрифта: мелкий"},
    };
    for (const Step& step : steps) {
        click(child(frame_, step.button));
        EXPECT_EQ(settings_.FontSizeAttach, step.size) << step.button;
        EXPECT_EQ(caption(), QString::fromUtf16(step.caption));
        // Both viewers must follow the size, and the plain box must stay bold at every step.
        EXPECT_EQ(plainBox()->font().pointSize(), step.size);
        EXPECT_TRUE(plainBox()->font().bold());
        EXPECT_EQ(htmlViewer()->document()->defaultFont().pointSize(), step.size);
    }
}

// 11 is not one of the four sizes, so the frame shows the usual 10 but leaves the stored 11 alone.
// Plus then steps from the shown 10 to 12, not from 11 to 13.
TEST_F(TextFrameTest, AStoredSizeOutsideTheFourShowsTheUsualSizeUntilStepped) {
    settings_.FontSizeAttach = 11;
    frame_.applyFontSizeSetting();
    EXPECT_EQ(caption(), QStringLiteral("Размер шрифта: обычный"));
    EXPECT_EQ(plainBox()->font().pointSize(), 10);
    EXPECT_EQ(settings_.FontSizeAttach, 11);
    click(child(frame_, "cImageFontSizePlus"));
    EXPECT_EQ(settings_.FontSizeAttach, 12);
    EXPECT_EQ(caption(), QStringLiteral("Размер шрифта: крупный"));
}

TEST_F(TextFrameTest, ClosingSavesTheSettingsWithTheChosenSizeAndSendsTheFrameBehind) {
    // A sibling frame under the same window makes the stacking order visible: showing puts the
    // frame last among window_'s children (on top), and closing puts it first (behind).
    QWidget questionFrame(&window_);
    frame_.showText(Cp1251(u"Полный текст вопроса"), TextAttachmentKind::None);
    EXPECT_TRUE(frame_.isOpen());
    EXPECT_TRUE(plainBox()->isEnabled());
    EXPECT_TRUE(htmlViewer()->isEnabled());
    EXPECT_EQ(window_.children().last(), &frame_);

    // The size step alone does not call the save callback. The final count of 1 comes only from
    // closing, and the callback must see the 12 chosen here.
    click(child(frame_, "cImageFontSizePlus"));
    // The spy is created after the size click, so it counts only the close.
    QSignalSpy closed(&frame_, &TcFrameText::closed);
    click(child(frame_, "cImageClose"));
    EXPECT_FALSE(frame_.isOpen());
    EXPECT_FALSE(plainBox()->isEnabled());
    EXPECT_FALSE(htmlViewer()->isEnabled());
    EXPECT_EQ(window_.children().first(), &frame_);
    EXPECT_TRUE(frame_.isHidden()) << "its controls are out of the keyboard's way";
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(saves_, 1);
    EXPECT_EQ(savedFontSize_, 12);
}

// Controls keep their distance from the right edge as width changes: the close button sits at
// width minus 73, so 784 at 857 and 984 at 1057. The caption keeps a fixed 665 width.
TEST_F(TextFrameTest, TheViewersFillTheFrameBelowTheHeaderAndCloseStaysAtTheRight) {
    showWindow();
    // A closed frame is hidden and lays itself out when it opens.
    frame_.showText(Cp1251(u"текст"), TextAttachmentKind::None);
    for (const QSize size : {QSize(857, 474), QSize(1057, 674)}) {
        frame_.resize(size);
        EXPECT_EQ(child(frame_, "cImageClose")->geometry(), QRect(size.width() - 73, 8, 57, 33));
        EXPECT_EQ(child(frame_, "cImageFontSizePlus")->geometry(), QRect(16, 8, 32, 32));
        EXPECT_EQ(child(frame_, "cImageFontSizeMinus")->geometry(), QRect(64, 8, 32, 32));
        EXPECT_EQ(child(frame_, "cLabelFontSize")->geometry(), QRect(112, 8, 665, 33));
        // The header takes 51 pixels, so at 857x474 both viewers get QRect(0, 51, 857, 423).
        const QRect viewers(0, 51, size.width(), size.height() - 51);
        EXPECT_EQ(plainBox()->geometry(), viewers);
        EXPECT_EQ(htmlViewer()->geometry(), viewers);
    }
}

// Escape pressed in the plain box follows the same path as the close button: one closed signal and
// one save.
TEST_F(TextFrameTest, EscapeInThePlainTextBoxCloses) {
    frame_.showText(Cp1251(u"текст"), TextAttachmentKind::None);
    QSignalSpy closed(&frame_, &TcFrameText::closed);
    QTest::keyClick(plainBox(), Qt::Key_Escape);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(frame_.isOpen());
    EXPECT_EQ(saves_, 1);
}

// One way of calling showText and what the reader should see.
struct ShownTextCase {
    const char* name;
    TextAttachmentKind kind;
    QByteArray fileContent;  // no file when null
    QByteArray given;        // the text itself for kind None
    // True when the plain box is expected in front, false when the HTML viewer is.
    bool plainInFront;
    // Expected plain text, with CRLF line ends reduced to LF.
    const char16_t* shown;
};

class ShownTextTest : public TextFrameTest, public ::testing::WithParamInterface<ShownTextCase> {};

TEST_P(ShownTextTest, ShowsTheTextInItsViewer) {
    const ShownTextCase& c = GetParam();
    test::TempFolder files;
    // For kind None the frame receives the text itself; for file kinds it receives a path.
    QByteArray pathOrText = c.given;
    if (c.kind != TextAttachmentKind::None) {
        const QString name = QStringLiteral("attached");
        // A null fileContent gives a path to a file that is never written, which covers
        // attachments that are missing. The path is passed CP1251-encoded like the texts.
        pathOrText =
            ToCp1251(c.fileContent.isNull() ? files.path(name) : files.write(name, c.fileContent));
    }
    frame_.showText(pathOrText, c.kind);
    EXPECT_TRUE(frame_.isOpen());
    EXPECT_EQ(plainBox()->isVisibleTo(&frame_), c.plainInFront);
    EXPECT_EQ(htmlViewer()->isVisibleTo(&frame_), !c.plainInFront);
    // The cast gives both branches of the conditional one pointer type.
    EXPECT_TRUE((c.plainInFront ? static_cast<QWidget*>(plainBox()) : htmlViewer())->isEnabled());
    EXPECT_EQ(shownText(), QString::fromUtf16(c.shown));
}

// Plain and Txt texts go to the plain box and Htm pages to the HTML viewer. A page without a
// charset is read as CP1251, while the utf-8 meta tag makes the UTF-8 bytes read correctly.
// Missing files show empty text but still keep their kind's viewer in front. The lambda uses each
// case's name as the test name, so names must be valid test identifiers.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ShownTextTest,
    ::testing::Values(ShownTextCase{"none",
                                    TextAttachmentKind::None,
                                    {},
                                    Cp1251(u"Первая строка\r\nвторая"),
                                    true,
                                    u"Первая строка\nвторая"},
                      ShownTextCase{"txt",
                                    TextAttachmentKind::Txt,
                                    Cp1251(u"Закон Ома\r\nU = I·R\r\n"),
                                    {},
                                    true,
                                    u"Закон Ома\nU = I·R\n"},
                      ShownTextCase{"htmWithoutCharset",
                                    TextAttachmentKind::Htm,
                                    Cp1251(u"<html><body><p>Закон <b>Ома</b></p></body></html>"),
                                    {},
                                    false,
                                    u"Закон Ома"},
                      ShownTextCase{
                          "htmInUtf8",
                          TextAttachmentKind::Htm,
                          QByteArray("<html><head><meta charset=\"utf-8\"></head><body>") +
                              QStringLiteral("Ёлка").toUtf8() + "</body></html>",
                          {},
                          false,
                          u"Ёлка"},
                      ShownTextCase{"missingTxt", TextAttachmentKind::Txt, {}, {}, true, u""},
                      ShownTextCase{"missingHtm", TextAttachmentKind::Htm, {}, {}, false, u""}),
    [](const ::testing::TestParamInfo<ShownTextCase>& info) { return info.param.name; });

// After an HTM page is closed, a plain text must hide the HTML viewer and show only the new text.
TEST_F(TextFrameTest, AnotherTextReplacesTheOneShownBefore) {
    test::TempFolder files;
    frame_.showText(ToCp1251(files.write(QStringLiteral("a.htm"), "<p>page</p>")),
                    TextAttachmentKind::Htm);
    frame_.closeText();
    frame_.showText(Cp1251(u"вопрос"), TextAttachmentKind::None);
    EXPECT_FALSE(htmlViewer()->isVisibleTo(&frame_));
    EXPECT_EQ(shownText(), QStringLiteral("вопрос"));
}

// Relative URLs resolve against the base folder, with backslash separators accepted too. Absolute
// file URLs also load. A file that is absent, any http URL, and relative URLs once the base folder
// is cleared all give empty data.
TEST(LocalTextBrowserTest, ReadsResourcesOnlyFromLocalFilesRelativeToItsFolder) {
    test::TempFolder files;
    ASSERT_TRUE(QDir(files.path(QString())).mkpath(QStringLiteral("pics")));
    const QByteArray picture("picture bytes");
    const QString picturePath = files.write(QStringLiteral("pics/a.png"), picture);
    TLocalTextBrowser browser;
    browser.setBaseFolder(files.path(QString()));
    const auto load = [&browser](const QUrl& url) {
        return browser.loadResource(QTextDocument::ImageResource, url).toByteArray();
    };
    EXPECT_EQ(load(QUrl(QStringLiteral("pics/a.png"))), picture);
    EXPECT_EQ(load(QUrl(QStringLiteral("pics\\a.png"))), picture);
    EXPECT_EQ(load(QUrl::fromLocalFile(picturePath)), picture);
    EXPECT_TRUE(load(QUrl(QStringLiteral("pics/none.png"))).isEmpty());
    EXPECT_TRUE(load(QUrl(QStringLiteral("http://localhost/pics/a.png"))).isEmpty());
    browser.setBaseFolder(QString());
    EXPECT_TRUE(load(QUrl(QStringLiteral("pics/a.png"))).isEmpty());
}

// The page names its picture with a backslash path relative to its own folder, which shows the
// viewer resolves resources the way TLocalTextBrowser does.
TEST_F(TextFrameTest, APageShowsItsPictureFromItsOwnFolder) {
    test::TempFolder files;
    ASSERT_TRUE(QDir(files.path(QString())).mkpath(QStringLiteral("pics")));
    // A solid red picture saved as PNG keeps its exact colour, so one exact pixel match is enough.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(files.path(QStringLiteral("pics/red.png"))));
    const QString page =
        files.write(QStringLiteral("page.htm"),
                    "<p><img src=\"pics\\red.png\" width=\"40\" height=\"30\"></p>");
    // The window is shown so the viewport is painted at a real size before it is grabbed.
    showWindow();
    frame_.showText(ToCp1251(page), TextAttachmentKind::Htm);
    const QImage shown = htmlViewer()->viewport()->grab().toImage();
    bool redShown = false;
    // The 40x30 picture lies within the top-left 60x60 area of the viewport, so scanning that area
    // finds it whatever the page margins.
    for (int y = 0; y < 60 && !redShown; ++y) {
        for (int x = 0; x < 60 && !redShown; ++x) {
            redShown = shown.pixelColor(x, y) == QColor(Qt::red);
        }
    }
    EXPECT_TRUE(redShown);
}

TEST_F(TextFrameTest, ScreenshotOfAnAttachedText) {
    test::TempFolder files;
    QByteArray text;
    // Thirty long CP1251 lines with CRLF ends fill the viewer with wrapped text for the
    // screenshot.
    for (int line = 1; line <= 30; ++line) {
        text += Cp1251(u"Строка ") + QByteArray::number(line) +
                Cp1251(
                    u" прикрепленного текста: закон Ома связывает напряжение, силу тока и "
                    u"сопротивление участка цепи.\r\n");
    }
    showWindow();
    frame_.showText(ToCp1251(files.write(QStringLiteral("ohm.txt"), text)),
                    TextAttachmentKind::Txt);
    test::SaveScreenshot(frame_, QStringLiteral("frame-text.png"));
}

// ---------------------------------------------------------------- description

class DescriptionFrameTest : public DisplayFrameTest {
protected:
    // The name and description are passed CP1251-encoded, as the frame expects.
    void showStart(const char16_t* description = u"Тест проверяет знание закона Ома.") {
        frame_.showStartTexts(Cp1251(u"Электричество"), Cp1251(description));
    }
    QLabel* description() const { return child<QLabel>(frame_, "cLabelDescription"); }

    TcFrameDescription frame_{folder_, theme_, settings_, &window_};
    // Declared after frame_, so the spy is constructed once the frame it watches exists.
    QSignalSpy started_{&frame_, &TcFrameDescription::startRequested};
};

// All eight start controls stay hidden until showStartTexts is called, and all eight appear
// together afterwards.
TEST_F(DescriptionFrameTest, TheStartTextsStartHiddenAndShowTheTest) {
    const char* startTexts[] = {"cImageName",  "cLabelName",  "cLabelDescription", "cLabelText1",
                                "cImageClick", "cLabelText2", "cImageKey",         "cLabelText3"};
    for (const char* name : startTexts) {
        EXPECT_FALSE(child(frame_, name)->isVisibleTo(&frame_)) << name;
    }
    EXPECT_FALSE(frame_.isStartScreen());
    showStart();
    for (const char* name : startTexts) {
        EXPECT_TRUE(child(frame_, name)->isVisibleTo(&frame_)) << name;
    }
    EXPECT_TRUE(frame_.isStartScreen());
    EXPECT_TRUE(frame_.isActive());
    EXPECT_EQ(child<QLabel>(frame_, "cLabelName")->text(), QStringLiteral("Электричество"));
    EXPECT_EQ(description()->text(), QStringLiteral("Тест проверяет знание закона Ома."));
    EXPECT_EQ(child<QLabel>(frame_, "cLabelText1")->text(),
              QStringLiteral("Для начала тестирования, пожалуйста,"));
    EXPECT_EQ(child<QLabel>(frame_, "cLabelText2")->text(),
              QStringLiteral("кликните мышью в любом месте "));
    EXPECT_EQ(child<QLabel>(frame_, "cLabelText3")->text(),
              QStringLiteral("или нажмите любую клавишу"));
}

// The start screen is shown again before each click, so each control is tested from a fresh
// screen. After starting, the description is cleared and the clicked control is hidden.
TEST_F(DescriptionFrameTest, AClickAnywhereStartsOnceAndLeavesABlankFrame) {
    const char* clicked[] = {"cLabelDescription", "cImageName", "cLabelName", "cLabelText2",
                             "cImageKey"};
    for (const char* name : clicked) {
        showStart();
        started_.clear();
        click(child(frame_, name));
        EXPECT_EQ(started_.count(), 1) << name;
        EXPECT_FALSE(frame_.isStartScreen());
        EXPECT_FALSE(frame_.isActive());
        EXPECT_TRUE(description()->text().isEmpty());
        EXPECT_FALSE(child(frame_, name)->isVisibleTo(&frame_));
    }
    // Once started, the frame is blank: clicks on the frame or the hidden description and a
    // forwarded key must not start again.
    started_.clear();
    click(&frame_);
    click(description());
    EXPECT_FALSE(frame_.startFromKey());
    EXPECT_EQ(started_.count(), 0);
}

TEST_F(DescriptionFrameTest, AClickOnTheFrameItselfStarts) {
    showStart();
    QTest::mouseClick(&frame_, Qt::LeftButton, {}, QPoint(500, 60));
    EXPECT_EQ(started_.count(), 1);
}

// startFromKey returns true only while the start screen is up, and the second call already finds
// it gone.
TEST_F(DescriptionFrameTest, AForwardedKeyStartsOnlyFromTheStartScreen) {
    EXPECT_FALSE(frame_.startFromKey());
    showStart();
    EXPECT_TRUE(frame_.startFromKey());
    EXPECT_FALSE(frame_.startFromKey());
    EXPECT_EQ(started_.count(), 1);
    EXPECT_FALSE(frame_.isStartScreen());
}

// Expected values follow the frame size. nameWidth is width minus 120 (737 at 857).
// descriptionSize is width minus 48 by height minus 209 (809x265 at 857x474). captionTop is height
// minus 98 (376), with pictures 8 lower (384). lastCaptionWidth is width minus 680 (177).
struct DescriptionLayoutCase {
    QSize size;
    int nameWidth;
    QSize descriptionSize;
    int captionTop;
    int pictureTop;
    int lastCaptionWidth;
};

class DescriptionLayoutTest : public DescriptionFrameTest,
                              public ::testing::WithParamInterface<DescriptionLayoutCase> {};

TEST_P(DescriptionLayoutTest, FollowsTheFrameSize) {
    const DescriptionLayoutCase& c = GetParam();
    showWindow();
    showStart();
    frame_.resize(c.size);
    EXPECT_EQ(child(frame_, "cImageName")->geometry(), QRect(24, 24, 64, 64));
    EXPECT_EQ(child(frame_, "cLabelName")->geometry(), QRect(96, 16, c.nameWidth, 81));
    // The description starts at y 104, so at 474 high it ends at 369, seven pixels above the
    // captions at 376.
    EXPECT_EQ(description()->geometry(), QRect(QPoint(24, 104), c.descriptionSize));
    EXPECT_EQ(child(frame_, "cLabelText1")->pos(), QPoint(24, c.captionTop));
    // The caption and picture x positions stay fixed; only the last caption's width absorbs extra
    // width.
    EXPECT_EQ(child(frame_, "cLabelText2")->pos(), QPoint(416, c.captionTop));
    EXPECT_EQ(child(frame_, "cLabelText3")->pos(), QPoint(656, c.captionTop));
    EXPECT_EQ(child(frame_, "cLabelText3")->width(), c.lastCaptionWidth);
    EXPECT_EQ(child(frame_, "cImageClick")->pos(), QPoint(344, c.pictureTop));
    EXPECT_EQ(child(frame_, "cImageKey")->pos(), QPoint(584, c.pictureTop));
}

INSTANTIATE_TEST_SUITE_P(Sizes, DescriptionLayoutTest,
                         ::testing::Values(DescriptionLayoutCase{QSize(857, 474), 737,
                                                                 QSize(809, 265), 376, 384, 177},
                                           DescriptionLayoutCase{QSize(1057, 674), 937,
                                                                 QSize(1009, 465), 576, 584, 377}));

// The default 16-point size shrinks for a long text, but never below 6. It is fitted again on
// resize, so a larger frame lets the font grow back.
TEST_F(DescriptionFrameTest, TheDescriptionShrinksToFitItsHeight) {
    showWindow();
    showStart();
    EXPECT_EQ(description()->font().pointSize(), 16);
    QString longText;
    for (int sentence = 0; sentence < 60; ++sentence) {
        longText += QStringLiteral("Длинное описание теста, которое не помещается целиком. ");
    }
    frame_.showStartTexts(Cp1251(u"Имя"), ToCp1251(longText));
    const int fitted = description()->font().pointSize();
    EXPECT_LT(fitted, 16);
    EXPECT_GE(fitted, 6);
    frame_.resize(1257, 874);
    EXPECT_GT(description()->font().pointSize(), fitted);
}

// A stored description size and the size the label is expected to show.
struct StaticDescriptionCase {
    qint32 stored;
    int shown;
};

class StaticDescriptionTest : public DescriptionFrameTest,
                              public ::testing::WithParamInterface<StaticDescriptionCase> {};

TEST_P(StaticDescriptionTest, KeepsTheFixedSizeOfTheSettings) {
    settings_.StaticDescription = true;
    settings_.FontSizeDescription = GetParam().stored;
    showWindow();
    // The fixed fonts are applied before the texts are shown, and the later 600x300 resize must
    // not shrink them.
    frame_.applyStaticFonts();
    showStart(u"Очень длинное описание. Очень длинное описание. Очень длинное описание.");
    frame_.resize(600, 300);
    EXPECT_EQ(description()->font().pointSize(), GetParam().shown);
}

// Sizes inside the range stay as stored; 0 is raised to 1 and 5000 is capped at 72.
INSTANTIATE_TEST_SUITE_P(Sizes, StaticDescriptionTest,
                         ::testing::Values(StaticDescriptionCase{20, 20},
                                           StaticDescriptionCase{9, 9}, StaticDescriptionCase{0, 1},
                                           StaticDescriptionCase{5000, 72}));

TEST_F(DescriptionFrameTest, ScreenshotOfTheStartScreen) {
    showWindow();
    showStart(
        u"Тест проверяет знание основ электротехники: закон Ома, законы Кирхгофа, "
        u"последовательное и параллельное соединение проводников.\r\n\r\n"
        u"Время на выполнение теста ограничено. Внимательно читайте каждый вопрос.");
    test::SaveScreenshot(frame_, QStringLiteral("frame-description.png"));
}

// ---------------------------------------------------------------- prompt bubble

class ToolTipFrameTest : public DisplayFrameTest {
protected:
    // The prompt is HTML; the viewer's plain text drops the tags and keeps only the words.
    void showPrompt() {
        frame_.showPrompt(QStringLiteral(
            "<font color=\"#394142\"><b>Верный ответ:</b> Сила тока прямо пропорциональна "
            "напряжению</font>"));
    }

    // Built from the theme folder and parent alone, without the theme or settings the other frames
    // take.
    TcFrameToolTip frame_{folder_, &window_};
};

// The bubble is 473x204, with its picture covering the whole frame. The close button sits 25
// pixels from the right edge, and the viewer is inset 16 pixels and takes no text interaction from
// the mouse.
TEST_F(ToolTipFrameTest, HasTheBubbleLayoutAndStartsHidden) {
    EXPECT_TRUE(frame_.isHidden());
    EXPECT_EQ(frame_.size(), QSize(473, 204));
    EXPECT_EQ(child(frame_, "cImageToolTip")->geometry(), QRect(0, 0, 473, 204));
    auto* close = child(frame_, "cImageClose");
    EXPECT_EQ(close->geometry(), QRect(448, 8, 17, 21));
    EXPECT_EQ(close->toolTip(), QStringLiteral("Закрыть"));
    auto* viewer = child<QTextBrowser>(frame_, "cHTMLViewerToolTip");
    EXPECT_EQ(viewer->geometry(), QRect(16, 16, 425, 169));
    EXPECT_EQ(viewer->textInteractionFlags(), Qt::NoTextInteraction);
    showPrompt();
    EXPECT_FALSE(frame_.isHidden());
    EXPECT_EQ(viewer->toPlainText(),
              QStringLiteral("Верный ответ: Сила тока прямо пропорциональна напряжению"));
}

class ToolTipReleaseTest : public ToolTipFrameTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(ToolTipReleaseTest, AReleaseHidesTheBubble) {
    showPrompt();
    QWidget* target = child(frame_, GetParam());
    // A QTextBrowser receives mouse events on its viewport, so the click is sent there.
    if (auto* viewer = qobject_cast<QTextBrowser*>(target)) {
        target = viewer->viewport();
    }
    click(target);
    EXPECT_TRUE(frame_.isHidden());
}

INSTANTIATE_TEST_SUITE_P(Parts, ToolTipReleaseTest,
                         ::testing::Values("cImageToolTip", "cHTMLViewerToolTip", "cImageClose"));

// The same text given twice shows the bubble and then hides it.
TEST_F(ToolTipFrameTest, TheToggleShowsAndHides) {
    frame_.togglePrompt(QStringLiteral("<b>Верный ответ:</b> 42"));
    EXPECT_FALSE(frame_.isHidden());
    frame_.togglePrompt(QStringLiteral("<b>Верный ответ:</b> 42"));
    EXPECT_TRUE(frame_.isHidden());
}

// The bubble over a question: the window shows through the picture's clear corners.
TEST_F(ToolTipFrameTest, ScreenshotOverAColouredWindow) {
    // window_ is the label's parent, so the label is deleted with the window.
    auto* question = new QLabel(QStringLiteral("Как связаны сила тока и напряжение?"), &window_);
    question->setGeometry(16, 300, 825, 60);
    question->setFont(QFont(QStringLiteral("Arial"), 16, QFont::Bold));
    // The frame is placed before the window is shown, so the pixel at 192, 360 of the window is
    // the bubble's top-left corner.
    frame_.move(192, 360);
    showWindow();
    showPrompt();
    const QImage shown = window_.grab().toImage();
    // The bubble's clear top-left corner lets the window's colour through.
    EXPECT_EQ(shown.pixelColor(192, 360), window_.palette().color(QPalette::Window));
    test::SaveScreenshot(window_, QStringLiteral("frame-tooltip.png"));
}

}  // namespace
}  // namespace quilmar
