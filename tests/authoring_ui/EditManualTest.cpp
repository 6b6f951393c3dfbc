/*
 * Tests the text-mode test editor window end to end on the shipped default theme. The fixture
 * wires the window to a recording prompt service and a recording navigator. These replay scripted
 * answers and dialog choices and keep every prompt, dialog request, opened link and navigation.
 * Tests type into the memo, press tool and picture buttons, or call OpenTestFile, SaveTestText and
 * close directly. They then check the memo's lines, the status text and its colour, the
 * highlighter's format ranges, the files written in CP1251, and the prompts that were shown.
 * Scripted answers are queued before the action that asks for them and are used in order.
 */
#include "authoring/ui/TfrmEditManual.h"

#include "authoring/EditorFiles.h"
#include "authoring/ui/EditorNavigator.h"
#include "authoring/ui/TEditorMemo.h"
#include "base/Cp1251.h"
#include "settings/AppContext.h"
#include "settings/MarkupColours.h"
#include "settings/PasswordStore.h"
#include "settings/SettingsStore.h"
#include "support/AccessibilityAudit.h"
#include "support/Controls.h"
#include "support/Cp1251Lines.h"
#include "support/DefaultThemeFixture.h"
#include "support/RecordingEditorNavigator.h"
#include "support/RecordingPromptService.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "widgets/PictureButton.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <unistd.h>

namespace quilmar {
namespace {

using test::click;
using test::cp1251;
using test::typeText;
using test::unicode;

const QString kCaption = QStringLiteral("Редактор тестов (текстовый режим)");
const QString kNoErrors = QStringLiteral("Ошибок нет");
const QString kUnsavedQuestion = QStringLiteral("Сохранить изменения в текущем тесте?");
// The six lines that New puts in the memo; many tests start from this text or compare against it.
const QStringList kNewTest = {
    QStringLiteral("[Новый тест]"),
    QString(),
    QStringLiteral("//Сохраните параметр \"Version\" в том виде, в котором он присутствует здесь"),
    QStringLiteral("Version=2.35"),
    QString(),
    QStringLiteral("//Ниже добавьте первый и последующие вопросы"),
};
// Listed in the same order as the hints in the tool-button test. All of these buttons are hidden
// while the guide is shown.
const QStringList kToolButtonNames = {
    "cToolButtonName", "cToolButtonQuestion", "cToolButtonAnswer", "cToolButtonImage",
    "cToolButtonNote", "cToolButtonSettings", "cToolButtonUndo",   "cToolButtonRedo",
    "cToolButtonCut",  "cToolButtonCopy",     "cToolButtonPaste",  "cToolButtonEditorSettings",
};

// Writes through the same line writer the editor uses, so tests open files in their exact on-disk
// form. An ASSERT in a void helper ends only the helper, so the calling test carries on after a
// failed write.
void writeTest(const QString& path, const QStringList& lines) {
    QString error;
    ASSERT_TRUE(WriteTextTestLines(path, cp1251(lines), {}, &error)) << error.toStdString();
}

// An unreadable or missing file gives an empty list; the close test relies on this when it reads
// value(6) of a file that was never written.
QStringList readTest(const QString& path) {
    const TextTestLines read = ReadTextTestLines(path);
    return read.lines ? unicode(*read.lines) : QStringList();
}

// A tool button with a drop-down part is pressed on its main part.
void press(QToolButton* button) {
    // A null button ends only this helper, through the fatal assertion.
    ASSERT_NE(button, nullptr);
    button->click();
}

// The editor on the shipped default theme with the program's default settings and a program
// folder of its own.
class EditManualTest : public test::DefaultThemeFixture {
protected:
    // ASSERT_NO_FATAL_FAILURE stops SetUp when the base fixture failed, so the editor is never
    // shown on a broken theme.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::DefaultThemeFixture::SetUp());
        editor_.show();
    }

    template <typename Control = QWidget>
    Control* child(const char* name) const {
        return test::child<Control>(editor_, QString::fromLatin1(name));
    }

    TEditorMemo* memo() const { return child<TEditorMemo>("cMemoMain"); }
    QString status() const { return child<QLabel>("cPanelStatus")->text(); }
    // The status text colour is read from the label's palette, where the editor sets either the
    // normal or the error font colour.
    QColor statusColour() const {
        return child<QLabel>("cPanelStatus")->palette().color(QPalette::WindowText);
    }
    // Takes a member pointer into SkinColors, so a test can name the colour field it expects from
    // the active theme.
    QColor themeColour(quint32 SkinColors::*colour) const {
        return WindowQColor(theme_.values().Colors.*colour);
    }
    QString testsFolder() const { return QDir(exeDir_.path()).filePath(QStringLiteral("Tests")); }

    // Clicking New leaves the guide. The assertion ends only this helper, so callers go on with
    // their own checks even when the text differs.
    void startNewTest() {
        click(child("cImageNew"));
        ASSERT_EQ(memo()->lines(), kNewTest);
    }

    // Types a new last line, as the author would.
    void typeLineAtEnd(const QString& line) {
        // Moving to the end first places the new line last wherever the cursor was. Every key
        // passes through the editor, so the live check and highlighter run as they would for the
        // author.
        memo()->moveCursor(QTextCursor::End);
        QTest::keyClick(memo(), Qt::Key_Return);
        typeText(memo(), line);
    }

    // Queues one answer for the save dialog: a path inside the temporary folder, with filter 0.
    // The returned path is exactly what was chosen, and the editor adds .qlm when that extension
    // is missing.
    QString saveChoice(const QString& name) {
        const QString path = saved_.path(name);
        prompts_.scriptSaveChoices({SaveFileChoice{path, 0}});
        return path;
    }

    QStringList prompts() const { return prompts_.shownTexts(); }

    test::RecordingEditorNavigator navigator_;
    // Built from context_, theme_ and prompts_ of the base fixture, and from navigator_ declared
    // just above, so all of them exist before the editor.
    TfrmEditManual editor_{context_, theme_, prompts_, navigator_};
    test::TempFolder saved_;
};

// ---------------------------------------------------------------- the window and its modes

TEST_F(EditManualTest, OpensOnTheGuideWithEveryControlNamed) {
    // The timer is present but idle, with a 500 ms interval, until a save shows the panel. In
    // guide mode the memo is disabled and every tool button is hidden. The status reads no errors
    // in the theme's normal font colour, and the memo uses 10-point Arial without wrapping.
    EXPECT_EQ(editor_.windowTitle(), kCaption);
    for (const char* name : {"cPanelTop",
                             "cImageNew",
                             "cImageOpen",
                             "cImageSave",
                             "cImageClose",
                             "cSpeedButtonHelp",
                             "cToolBarMain",
                             "cMemoMain",
                             "cGutterMain",
                             "cHTMLViewerHelp",
                             "cPanelHelpClose",
                             "cImageHelpClose",
                             "cPanelStatus",
                             "cPanelSave",
                             "cLabelPanelSave",
                             "cProgressBarSave",
                             "cPopupMenuMain",
                             "cAdvPopupMenuQuestion",
                             "cAdvPopupMenuSettings",
                             "cAdvPopupMenuEditorSettings"}) {
        EXPECT_NE(editor_.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    }
    EXPECT_NE(editor_.findChild<QTimer*>(QStringLiteral("cTimerSave")), nullptr);
    EXPECT_EQ(child<QTimer>("cTimerSave")->interval(), 500);
    EXPECT_FALSE(child<QTimer>("cTimerSave")->isActive());

    EXPECT_TRUE(editor_.guideShown());
    EXPECT_FALSE(memo()->isEnabled());
    EXPECT_TRUE(child("cHTMLViewerHelp")->isVisible());
    EXPECT_TRUE(child("cPanelHelpClose")->isVisible());
    EXPECT_FALSE(child("cPanelSave")->isVisible());
    for (const QString& name : kToolButtonNames) {
        EXPECT_FALSE(editor_.findChild<QWidget*>(name)->isVisible()) << name.toStdString();
    }
    EXPECT_TRUE(child<QTextBrowser>("cHTMLViewerHelp")
                    ->toPlainText()
                    .contains(QStringLiteral("Добро пожаловать в текстовый редактор тестов!")));
    EXPECT_EQ(status(), kNoErrors);
    EXPECT_EQ(statusColour(), themeColour(&SkinColors::FontColor));
    EXPECT_EQ(child<TEditorMemo>("cMemoMain")->font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(memo()->font().pointSize(), 10);
    EXPECT_EQ(memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
}

TEST_F(EditManualTest, ToolButtonsCarryTheirHintsAndThemePictures) {
    // The hints follow kToolButtonNames index for index. Only the question, settings and
    // editor-settings buttons carry drop-down menus.
    const QStringList hints = {"Название теста", "Вопрос",     "Ответ",
                               "Изображение",    "Примечание", "Параметр вопроса",
                               "Отменить",       "Повторить",  "Вырезать",
                               "Копировать",     "Вставить",   "Настройки редактора"};
    for (qsizetype index = 0; index < kToolButtonNames.size(); ++index) {
        auto* button = editor_.findChild<QToolButton*>(kToolButtonNames[index]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), hints[index]);
        EXPECT_FALSE(button->icon().isNull()) << kToolButtonNames[index].toStdString();
    }
    auto* help = child<QToolButton>("cSpeedButtonHelp");
    EXPECT_EQ(help->toolTip(), QStringLiteral("Быстрая справка"));
    EXPECT_FALSE(help->icon().isNull());
    EXPECT_EQ(child<QToolButton>("cToolButtonQuestion")->menu(),
              child<QMenu>("cAdvPopupMenuQuestion"));
    EXPECT_EQ(child<QToolButton>("cToolButtonSettings")->menu(),
              child<QMenu>("cAdvPopupMenuSettings"));
    EXPECT_EQ(child<QToolButton>("cToolButtonEditorSettings")->menu(),
              child<QMenu>("cAdvPopupMenuEditorSettings"));
}

TEST_F(EditManualTest, TopBarPicturesSwapUnderThePointer) {
    const std::pair<const char*, const char*> buttons[] = {
        {"cImageNew", "editnew_s"},         {"cImageOpen", "editopen_s"},
        {"cImageSave", "editsave_s"},       {"cImageClose", "editcansel_s"},
        {"cImageHelpClose", "cancelwhite"},
    };
    // The ASSERT_NE makes sure state files 0 and 1 differ in pixels, so the hover check could fail
    // if the picture did not change.
    for (const auto& [name, picture] : buttons) {
        auto* button = child<TPictureButton>(name);
        EXPECT_EQ(button->pictureName(), QString::fromLatin1(picture)) << name;
        const QImage resting = folder_.picture(button->stateFile(0)).toImage();
        const QImage hovered = folder_.picture(button->stateFile(1)).toImage();
        ASSERT_NE(resting, hovered) << name;
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(button, &enter);
        EXPECT_EQ(button->pixmap().toImage(), hovered) << name;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        EXPECT_EQ(button->pixmap().toImage(), resting) << name;
    }
}

TEST_F(EditManualTest, HelpButtonFlipsBetweenGuideAndTextAndTheCloseButtonLeavesTheGuide) {
    // Leaving the guide enables the memo and shows every tool button. Pressing help brings the
    // guide back with the memo disabled. The close button returns to the same text unchanged.
    startNewTest();
    EXPECT_FALSE(editor_.guideShown());
    EXPECT_TRUE(memo()->isEnabled());
    EXPECT_FALSE(child("cHTMLViewerHelp")->isVisible());
    for (const QString& name : kToolButtonNames) {
        EXPECT_TRUE(editor_.findChild<QWidget*>(name)->isVisible()) << name.toStdString();
    }

    press(child<QToolButton>("cSpeedButtonHelp"));
    EXPECT_TRUE(editor_.guideShown());
    EXPECT_FALSE(memo()->isEnabled());
    EXPECT_TRUE(child("cPanelHelpClose")->isVisible());
    EXPECT_FALSE(child("cToolButtonName")->isVisible());

    click(child("cImageHelpClose"));
    EXPECT_FALSE(editor_.guideShown());
    EXPECT_EQ(memo()->lines(), kNewTest);
}

TEST_F(EditManualTest, GuideLinksGoToTheSystem) {
    const QUrl link(QStringLiteral("https://quilmar.ru/help/"));
    // Emitting anchorClicked directly checks that a guide link goes to the prompt service's open
    // call, not to the browser widget.
    emit child<QTextBrowser>("cHTMLViewerHelp")->anchorClicked(link);
    EXPECT_EQ(prompts_.opened(), QList<QUrl>{link});
}

TEST_F(EditManualTest, LaysOutFromTheWindowCentreAndKeepsTheSmallestSize) {
    // The window can never be smaller than 857×602.
    EXPECT_EQ(editor_.minimumSize(), QSize(857, 602));
    struct Case {
        QSize client;
        QPoint savePanel;
        QPoint helpClose;
    };
    // (900 - 857) / 2 = 21.5 and (703 - 602) / 2 = 50.5 round to the even neighbour.
    for (const Case& c :
         {Case{{857, 602}, {356, 241}, {768, 539}}, Case{{900, 703}, {378, 291}, {811, 640}},
          Case{{1003, 801}, {429, 341}, {914, 738}}}) {
        editor_.resize(c.client);
        EXPECT_EQ(child("cPanelSave")->pos(), c.savePanel) << c.client.width();
        EXPECT_EQ(child("cPanelHelpClose")->pos(), c.helpClose) << c.client.width();
        const QRect memoArea = memo()->geometry();
        const QRect status = child("cPanelStatus")->geometry();
        EXPECT_LT(memoArea.bottom(), status.top());
        // The status panel sits 9 pixels above the client's bottom edge, below the memo.
        EXPECT_EQ(status.bottom(), c.client.height() - 9);
        EXPECT_TRUE(
            child("cHTMLViewerHelp")->geometry().contains(child("cPanelHelpClose")->geometry()));
    }
    // A resize below the minimum is clamped to 857×602.
    editor_.resize(500, 400);
    EXPECT_EQ(editor_.size(), QSize(857, 602));
}

// ---------------------------------------------------------------- new, check and highlighting

TEST_F(EditManualTest, NewGivesTheSixLinesReadyToEdit) {
    // A fresh text counts as saved and has no file, so it asks nothing later. Focus is accepted as
    // absent, because the platform may give the window no active focus.
    startNewTest();
    EXPECT_TRUE(editor_.session().editorSaved());
    EXPECT_TRUE(editor_.session().editorFile().isEmpty());
    EXPECT_EQ(status(), kNoErrors);
    EXPECT_TRUE(memo()->hasFocus() || !QApplication::focusWidget());
    EXPECT_TRUE(prompts().isEmpty());
}

TEST_F(EditManualTest, FaultyQuestionShowsItsMessageInTheErrorColourAsItIsTyped) {
    startNewTest();
    typeLineAtEnd(QStringLiteral("{Q}"));
    EXPECT_EQ(status(), QStringLiteral("Строка 7: Обозначение вопроса {Q} без текста вопроса"));
    EXPECT_EQ(statusColour(), themeColour(&SkinColors::ErrorFontColor));
    EXPECT_FALSE(editor_.session().editorSaved());

    typeText(memo(), QStringLiteral("Сколько будет дважды два?"));
    for (const char* answer : {"Три", "{A}Четыре"}) {
        typeLineAtEnd(QString::fromUtf8(answer));
    }
    // Completing the question with text and two answers, one of them marked {A}, clears the status
    // back to the normal colour.
    EXPECT_EQ(status(), kNoErrors);
    EXPECT_EQ(statusColour(), themeColour(&SkinColors::FontColor));
}

TEST_F(EditManualTest, ScreenshotsOfTheGuideAndOfAHighlightedTestWithAnError) {
    test::SaveScreenshot(editor_, QStringLiteral("editor-guide.png"));
    startNewTest();
    for (const char* line :
         {"Time=00:45", "", "{Q}Сколько будет дважды два?", "{P}dva.png", "Три", "{A}Четыре",
          "Пять // так ответит только невнимательный", "", "{Q=input}Столица Франции?",
          "{S}register=no", "{N}Одно слово", "{A}Париж", "", "{Q=order}Расставьте по порядку",
          "{A}Первый", "Второй"}) {
        typeLineAtEnd(QString::fromUtf8(line));
    }
    EXPECT_EQ(status(), QStringLiteral("Строка 21: Обозначение верного ответа {A} в этом типе "
                                       "вопроса недопустимо"));
    test::SaveScreenshot(editor_, QStringLiteral("editor-test-with-error.png"));
    // ApplyTheme restyles the window already shown, so the third screenshot holds the same text on
    // the dark theme.
    folder_.setActiveTheme(QStringLiteral("Тёмная"));
    ASSERT_TRUE(theme_.ApplyTheme());
    test::SaveScreenshot(editor_, QStringLiteral("editor-test-with-error-dark.png"));
}

// The formats the highlighter gave a line: each range as (start, length, colour, bold).
struct Range {
    int start;
    int length;
    // An invalid QColor when the range sets no foreground; the title is bold without a colour.
    QColor colour;
    bool bold;
    bool operator==(const Range&) const = default;
};

// Reads the formats the highlighter placed on the block's layout, in the order they were added.
QList<Range> rangesOf(const QTextBlock& block) {
    QList<Range> ranges;
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        ranges.append({range.start, range.length,
                       range.format.hasProperty(QTextFormat::ForegroundBrush)
                           ? range.format.foreground().color()
                           : QColor(),
                       range.format.fontWeight() == QFont::Bold});
    }
    return ranges;
}

TEST_F(EditManualTest, HighlightsTagsCommentsAndTheTitle) {
    const QColor red(255, 0, 0), green(0, 128, 0), blue(0, 0, 255), orange(255, 128, 0),
        grey(128, 128, 128);
    struct Case {
        const char* line;
        QList<Range> ranges;
    };
    // Tags are coloured by kind: question red, answer green, picture blue, setting and note
    // orange, all bold. A comment runs grey and not bold from // to the end, and tags inside it
    // stay uncoloured. A lowercase tag, an unknown question kind, an unclosed brace and a
    // bracketed line that is not the first get no formats.
    const Case cases[] = {
        {"{Q=multiple}Вопрос {A}", {{0, 12, red, true}, {19, 3, green, true}}},
        {"{P}a.png", {{0, 3, blue, true}}},
        {"{S}some=yes;{N}", {{0, 3, orange, true}, {12, 3, orange, true}}},
        {"{A}Да // {Q} в комментарии", {{0, 3, green, true}, {6, 20, grey, false}}},
        {"{q}{Q=other}{Q", {}},
        {"[Не заголовок]", {}},
    };
    startNewTest();
    for (const Case& c : cases) {
        typeLineAtEnd(QString::fromUtf8(c.line));
    }
    QTextBlock block = memo()->document()->firstBlock();
    // The first line, the title [Новый тест] of 12 characters, is bold without colour.
    EXPECT_EQ(rangesOf(block), (QList<Range>{{0, 12, QColor(), true}}));
    // Skipping six blocks from the title lands on the first typed line, which typeLineAtEnd put
    // right after kNewTest.
    for (int skip = 0; skip < kNewTest.size(); ++skip) {
        block = block.next();
    }
    for (const Case& c : cases) {
        EXPECT_EQ(rangesOf(block), c.ranges) << c.line;
        block = block.next();
    }
}

TEST_F(EditManualTest, AnOpenedTestIsColouredToItsLastLine) {
    // A 3000-line file checks that highlighting covers the whole document, not only the lines on
    // screen.
    QStringList lines = {QStringLiteral("[Длинный]")};
    while (lines.size() < 3000) {
        lines.append(QStringLiteral("{A}ответ"));
    }
    const QString path = saved_.path(QStringLiteral("длинный.qlm"));
    writeTest(path, lines);
    editor_.OpenTestFile(path);
    const QTextDocument& document = *memo()->document();
    const QList<Range> answer = {{0, 3, QColor(0, 128, 0), true}};
    EXPECT_EQ(rangesOf(document.firstBlock()), (QList<Range>{{0, 9, QColor(), true}}));
    EXPECT_EQ(rangesOf(document.findBlockByNumber(1)), answer);
    EXPECT_EQ(rangesOf(document.lastBlock()), answer);
}

// The colours follow the theme's memo background, for the text already shown too.
TEST_F(EditManualTest, MarkupAndGutterTakeTheColoursThatReadOnTheTheme) {
    // The picture tag takes the range 0 to 3. The comment starts at 9, after "{P}a.png ", and runs
    // 10 characters.
    startNewTest();
    typeLineAtEnd(QStringLiteral("{P}a.png // рисунок"));
    const QTextBlock line = memo()->document()->lastBlock();
    // Each theme is paired with the markup colour set expected for its memo background.
    const struct {
        const char* theme;
        const MarkupColours& colours;
    } cases[] = {{"Тёмная", kDarkMarkupColours}, {"Default", kLightMarkupColours}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        folder_.setActiveTheme(QString::fromUtf8(c.theme));
        ASSERT_TRUE(theme_.ApplyTheme());
        EXPECT_EQ(rangesOf(line), (QList<Range>{{0, 3, RgbQColor(c.colours.picture), true},
                                                {9, 10, RgbQColor(c.colours.comment), false}}));
        const QImage gutter = child("cGutterMain")->grab().toImage();
        // Pixel (1, 1) of the gutter lies in its background, away from the numbers.
        EXPECT_EQ(gutter.pixelColor(1, 1), RgbQColor(c.colours.gutterBackground));
    }
}

TEST_F(EditManualTest, TitleButtonPutsAnEmptyTitleAboveAndStylesIt) {
    // The title button inserts an empty [] line above the text, with the cursor between the
    // brackets at position 1. The former title is then an ordinary line, and typing Тест gives a
    // bold 6-character title.
    startNewTest();
    memo()->moveCursor(QTextCursor::End);
    press(child<QToolButton>("cToolButtonName"));
    EXPECT_EQ(memo()->lines().mid(0, 2), QStringList({"[]", "[Новый тест]"}));
    EXPECT_EQ(memo()->textCursor().position(), 1);
    QTextBlock first = memo()->document()->firstBlock();
    EXPECT_EQ(rangesOf(first), (QList<Range>{{0, 2, QColor(), true}}));
    EXPECT_TRUE(rangesOf(first.next()).isEmpty()) << "the old title is an ordinary line now";
    typeText(memo(), QStringLiteral("Тест"));
    EXPECT_EQ(rangesOf(memo()->document()->firstBlock()), (QList<Range>{{0, 6, QColor(), true}}));
}

TEST_F(EditManualTest, MarkupButtonsAndMenuItemsInsertWhereTheyBelong) {
    // With the cursor at the end of Вопрос, the question button prefixes the line's start, not the
    // cursor position, and leaves the cursor right after the 3-character tag.
    startNewTest();
    typeLineAtEnd(QStringLiteral("Вопрос"));
    memo()->moveCursor(QTextCursor::Left);
    press(child<QToolButton>("cToolButtonQuestion"));
    EXPECT_EQ(memo()->lines().last(), QStringLiteral("{Q}Вопрос"));
    EXPECT_EQ(memo()->textCursor().positionInBlock(), 3);

    auto* questionMenu = child<QMenu>("cAdvPopupMenuQuestion");
    const QList<QAction*> kinds = questionMenu->actions();
    // The eight question kinds; item 6 inserts {Q=match}.
    ASSERT_EQ(kinds.size(), 8);
    EXPECT_EQ(kinds[6]->text(), QStringLiteral("сопоставление вариантов"));
    typeLineAtEnd(QStringLiteral("Ответ"));
    kinds[6]->trigger();
    EXPECT_EQ(memo()->lines().last(), QStringLiteral("{Q=match}Ответ"));

    const QList<QAction*> parameters = child<QMenu>("cAdvPopupMenuSettings")->actions();
    ASSERT_EQ(parameters.size(), 9);
    EXPECT_EQ(parameters[5]->text(), QStringLiteral("заголовок для поля \"истина\""));
    typeLineAtEnd(QStringLiteral("{S}xy"));
    QTextCursor selection = memo()->textCursor();
    selection.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, 2);
    memo()->setTextCursor(selection);
    // With the two characters after {S} selected, the parameter item replaces the selection,
    // giving {S}true=.
    parameters[5]->trigger();
    EXPECT_EQ(memo()->lines().last(), QStringLiteral("{S}true="));

    // Each of these buttons prefixes the current line with its own tag.
    for (const auto& [button, tag] : {std::pair{"cToolButtonAnswer", "{A}"},
                                      {"cToolButtonImage", "{P}"},
                                      {"cToolButtonNote", "{N}"},
                                      {"cToolButtonSettings", "{S}"}}) {
        typeLineAtEnd(QStringLiteral("x"));
        press(child<QToolButton>(button));
        EXPECT_EQ(memo()->lines().last(), QString::fromLatin1(tag) + u'x') << button;
    }
}

TEST_F(EditManualTest, AnEmptyFirstLineNeverStaysAndUndoTakesTheEditBack) {
    // Return at the start of the title would leave an empty first line; the editor removes it, so
    // the lines stay as they were.
    startNewTest();
    memo()->moveCursor(QTextCursor::Start);
    QTest::keyClick(memo(), Qt::Key_Return);
    EXPECT_EQ(memo()->lines(), kNewTest);
    memo()->moveCursor(QTextCursor::EndOfBlock);
    memo()->moveCursor(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    QTest::keyClick(memo(), Qt::Key_Delete);
    // The emptied title goes, and so does the empty line that moved up behind it.
    EXPECT_EQ(memo()->lines(), kNewTest.mid(2));
    // A single undo restores the title and the empty line together.
    memo()->undo();
    EXPECT_EQ(memo()->lines(), kNewTest);
}

TEST_F(EditManualTest, LiveCheckStopsAtAThousandLines) {
    // Each file has lines − 1 text lines plus an empty last one, so the memo holds exactly lines
    // blocks. Typing {Q} at 999 blocks reports an error, and at 1000 the live check no longer
    // runs.
    for (const int lines : {999, 1000}) {
        QStringList text = {QStringLiteral("[Длинный]")};
        while (text.size() < lines - 1) {
            text.append(QStringLiteral("//строка"));
        }
        text.append(QString());
        const QString path = saved_.path(QString::number(lines) + QStringLiteral(".qlm"));
        writeTest(path, text);
        editor_.OpenTestFile(path);
        ASSERT_EQ(memo()->blockCount(), lines);
        memo()->moveCursor(QTextCursor::End);
        typeText(memo(), QStringLiteral("{Q}"));
        const bool checked = status() != kNoErrors;
        EXPECT_EQ(checked, lines < 1000) << lines;
    }
    // Saving still checks a long text.
    prompts_.scriptAnswers({PromptAnswer::No});
    // Declining the error prompt stops the save, but the prompt shows that saving checked the
    // 1000-line text.
    editor_.SaveTestText();
    EXPECT_TRUE(prompts().last().startsWith(QStringLiteral("В тесте обнаружена")));
}

// ---------------------------------------------------------------- open

TEST_F(EditManualTest, OpenDialogStartsInTestsThenWhereAFileWasChosen) {
    // The first open starts in the Tests folder of the program folder and offers test files and
    // all files. Opening goes through the navigator and puts the cursor at 0. It leaves the text
    // saved and adds the file name to the caption. The check reports that the only question has
    // one answer.
    const QString path = saved_.path(QStringLiteral("Проверка.qlm"));
    const QStringList text = {"[Проверка]", "{Q}Вопрос", "{A}Да"};
    writeTest(path, text);
    prompts_.scriptOpenChoices({path});
    click(child("cImageOpen"));
    ASSERT_EQ(prompts_.openRequests().size(), 1);
    const OpenFileRequest& request = prompts_.openRequests().first();
    EXPECT_EQ(request.folder, testsFolder());
    ASSERT_EQ(request.filters.size(), 2);
    EXPECT_EQ(request.filters[0].caption, QStringLiteral("Файлы тестов (*.qlm)"));
    EXPECT_EQ(request.filters[0].patterns, QStringList{"*.qlm"});
    EXPECT_EQ(request.filters[1].caption, QStringLiteral("Все файлы (*.*)"));

    EXPECT_EQ(navigator_.opened, QStringList{path});
    EXPECT_EQ(memo()->lines(), text);
    EXPECT_EQ(memo()->textCursor().position(), 0);
    EXPECT_FALSE(editor_.guideShown());
    EXPECT_TRUE(editor_.session().editorSaved());
    EXPECT_EQ(editor_.session().editorFile(), path);
    EXPECT_EQ(editor_.windowTitle(), kCaption + QStringLiteral(" - Проверка.qlm"));
    EXPECT_EQ(status(), QStringLiteral("Вопрос в строке 2: В вопросе указан всего один ответ"));

    // The second open starts in the folder of the file opened before.
    click(child("cImageOpen"));
    EXPECT_EQ(prompts_.openRequests().last().folder, QFileInfo(path).absolutePath());
}

TEST_F(EditManualTest, NothingHappensWhenTheDialogIsCancelledOrTheFileIsGone) {
    startNewTest();
    // The first open is cancelled and the second chooses a file that does not exist. Neither
    // reaches the navigator, and the new text stays.
    prompts_.scriptOpenChoices({std::nullopt, saved_.path(QStringLiteral("нет.qlm"))});
    click(child("cImageOpen"));
    click(child("cImageOpen"));
    EXPECT_EQ(prompts_.openRequests().size(), 2);
    EXPECT_TRUE(navigator_.opened.isEmpty());
    EXPECT_EQ(memo()->lines(), kNewTest);
}

TEST_F(EditManualTest, AFileThatIsNoTestShowsWhatDecipheringGives) {
    // 256 computed bytes followed by two short CRLF lines, a file that is not a test.
    QByteArray noise;
    for (int byte = 0; byte < 256; ++byte) {
        noise.append(static_cast<char>(byte * 37 + 11));
    }
    const QString path = saved_.write(QStringLiteral("картинка.png"), noise + "\r\nabc\r\n");
    editor_.OpenTestFile(path);
    EXPECT_TRUE(prompts().isEmpty());
    EXPECT_FALSE(editor_.guideShown());
    EXPECT_EQ(editor_.session().editorFile(), path);
    EXPECT_EQ(status(), QStringLiteral("Строка 1: Не указано, или неверно указано название теста"));
    EXPECT_FALSE(memo()->lines().isEmpty());
}

TEST_F(EditManualTest, AnUnreadableFileIsReportedAndTheTextStays) {
    startNewTest();
    // A folder with a test's extension cannot be read as a file. An error prompt starting with its
    // native path and CRLF is shown, and the memo keeps its text.
    const QString folder = saved_.path(QStringLiteral("папка.qlm"));
    ASSERT_TRUE(QDir().mkpath(folder));
    editor_.OpenTestFile(folder);
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Error);
    EXPECT_TRUE(prompts().first().startsWith(QDir::toNativeSeparators(folder) + "\r\n"));
    EXPECT_EQ(memo()->lines(), kNewTest);
}

TEST_F(EditManualTest, LongTextsAndLinesOpenWhole) {
    // A 100000-character line and more than 200000 lines in all, four lines per question, must
    // open and save without loss.
    QStringList lines = {QStringLiteral("[Большой тест]"), QString(100000, u'ж')};
    for (int question = 1; lines.size() < 200000; ++question) {
        lines += {QStringLiteral("{Q}Вопрос %1").arg(question), QStringLiteral("{A}Да"),
                  QStringLiteral("Нет"), QString()};
    }
    const QString path = saved_.path(QStringLiteral("большой.qlm"));
    writeTest(path, lines);
    editor_.OpenTestFile(path);
    EXPECT_EQ(memo()->lines(), lines);
    EXPECT_EQ(status(), kNoErrors);
    EXPECT_GT(child("cGutterMain")->width(), 32) << "room for six-digit numbers";
    // Typing a fault far beyond the live-check limit leaves the status as it was.
    typeLineAtEnd(QStringLiteral("{Q}"));
    EXPECT_EQ(status(), kNoErrors);
    // Saving still checks the whole text, finds the {Q} fault and asks; Yes lets it write over the
    // opened file.
    prompts_.scriptAnswers({PromptAnswer::Yes});
    prompts_.scriptSaveChoices({SaveFileChoice{path, 0}});
    editor_.SaveTestText();
    EXPECT_EQ(readTest(path), lines + QStringList{"{Q}"});
}

// ---------------------------------------------------------------- save

TEST_F(EditManualTest, SavingANewTestProposesItsTitleAndWritesEveryLine) {
    // The save dialog proposes the title plus .qlm in the Tests folder. After saving, the file
    // ends with CRLF, the caption names it, and LibraryFresh is cleared.
    startNewTest();
    const QString chosen = saveChoice(QStringLiteral("Новый тест"));
    context_.LibraryFresh = true;
    click(child("cImageSave"));
    ASSERT_EQ(prompts_.saveRequests().size(), 1);
    const SaveFileRequest& request = prompts_.saveRequests().first();
    EXPECT_EQ(request.fileName, QStringLiteral("Новый тест.qlm"));
    EXPECT_EQ(request.folder, testsFolder());
    EXPECT_EQ(request.filters[0].caption, QStringLiteral("Файлы тестов (*.qlm)"));

    const QString path = chosen + QStringLiteral(".qlm");
    EXPECT_EQ(readTest(path), kNewTest);
    EXPECT_TRUE(saved_.read(QStringLiteral("Новый тест.qlm")).endsWith("\r\n"));
    EXPECT_TRUE(editor_.session().editorSaved());
    EXPECT_EQ(editor_.session().editorFile(), path);
    EXPECT_EQ(editor_.windowTitle(), kCaption + QStringLiteral(" - Новый тест.qlm"));
    EXPECT_FALSE(context_.LibraryFresh);
    EXPECT_TRUE(prompts().isEmpty());

    // The save panel shows the whole run of lines until its timer hides it.
    auto* panel = child("cPanelSave");
    auto* bar = child<QProgressBar>("cProgressBarSave");
    EXPECT_TRUE(panel->isVisible());
    // Six lines run the bar from 0 to 5.
    EXPECT_EQ(bar->maximum(), 5);
    EXPECT_EQ(bar->value(), 5);
    EXPECT_TRUE(child<QTimer>("cTimerSave")->isActive());
    editor_.hideSavePanel();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(child<QTimer>("cTimerSave")->isActive());
    // Hiding the panel stops the timer and resets the bar, which sets its value to one below the
    // minimum.
    EXPECT_EQ(bar->value(), bar->minimum() - 1);

    // The next save proposes the file itself and starts in its folder.
    typeLineAtEnd(QStringLiteral("//ещё"));
    prompts_.scriptSaveChoices({SaveFileChoice{path, 0}});
    editor_.SaveTestText();
    // Once the text has a file, the dialog proposes that full path and starts in its folder.
    EXPECT_EQ(prompts_.saveRequests().last().fileName, path);
    EXPECT_EQ(prompts_.saveRequests().last().folder, QFileInfo(path).absolutePath());
    EXPECT_EQ(readTest(path).last(), QStringLiteral("//ещё"));
    EXPECT_TRUE(prompts().isEmpty()) << "its own file is replaced without asking";
}

TEST_F(EditManualTest, ASavedTestIsOneTheTestingRunTakes) {
    // A saved test is loaded back through LoadTest: one question, with the marked answer kept with
    // its {A} tag at index 1 of Answers.
    startNewTest();
    for (const char* line : {"{Q}Сколько будет дважды два?", "Три", "{A}Четыре"}) {
        typeLineAtEnd(QString::fromUtf8(line));
    }
    const QString path = saveChoice(QStringLiteral("дважды два.qlm"));
    editor_.SaveTestText();
    TestSlot& slot = context_.testSlots[0];
    const TestLoadResult loaded = LoadTest(path, slot, context_.container);
    ASSERT_TRUE(loaded.loaded) << loaded.error.toStdString();
    ASSERT_EQ(loaded.questionCount, 1);
    EXPECT_EQ(slot.Questions.first().QuestionLine, Cp1251(u"{Q}Сколько будет дважды два?"));
    EXPECT_EQ(slot.Questions.first().Answers[1], Cp1251(u"{A}Четыре"));
}

TEST_F(EditManualTest, NamesOfTheSaveDialogFollowTheTitleAndTheExtension) {
    struct Case {
        const char* title;
        const char* chosen;
        const char* proposed;
        const char* written;
    };
    // The proposed name is the title without brackets. Double quotes and guillemets become
    // apostrophes, and the slash, colon, question mark and trailing space are dropped. A bare [
    // proposes only .qlm. The extension check is case-sensitive, so c.QLM is written as c.QLM.qlm.
    const Case cases[] = {
        {"[Тест: \"А/Б\" или «В»? ]", "a", "Тест 'АБ' или 'В'.qlm", "a.qlm"},
        {"[", "b.qlm", ".qlm", "b.qlm"},
        {"[Тест]", "c.QLM", "Тест.qlm", "c.QLM.qlm"},
    };
    for (const Case& c : cases) {
        // Yes to saving a title that the check finds wrong.
        prompts_.scriptAnswers({PromptAnswer::Yes});
        // ResetEditor then ShowEditor gives an empty memo, so the typed line is the whole text and
        // its first line.
        editor_.ResetEditor();
        editor_.ShowEditor();
        typeText(memo(), QString::fromUtf8(c.title));
        saveChoice(QString::fromUtf8(c.chosen));
        editor_.SaveTestText();
        EXPECT_EQ(prompts_.saveRequests().last().fileName, QString::fromUtf8(c.proposed))
            << c.title;
        EXPECT_TRUE(QFileInfo::exists(saved_.path(QString::fromUtf8(c.written)))) << c.title;
    }
}

TEST_F(EditManualTest, AnErrorAsksBeforeSaving) {
    startNewTest();
    typeLineAtEnd(QStringLiteral("{Q}"));
    // The error, followed by a full stop, sits between CRLF pairs in the question.
    const QString question = QStringLiteral(
        "В тесте обнаружена следующая ошибка:\r\n\r\nСтрока 7: Обозначение вопроса {Q} без "
        "текста вопроса.\r\n\r\nВсе равно сохранить тест?");

    prompts_.scriptAnswers({PromptAnswer::No});
    saveChoice(QStringLiteral("ошибка.qlm"));
    editor_.SaveTestText();
    ASSERT_EQ(prompts().size(), 1);
    EXPECT_EQ(prompts().first(), question);
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Warning);
    EXPECT_EQ(prompts_.shown().first().buttons, PromptButtons::YesNo);
    // Answering No stops before the save dialog opens.
    EXPECT_TRUE(prompts_.saveRequests().isEmpty());

    prompts_.scriptAnswers({PromptAnswer::Yes});
    editor_.SaveTestText();
    EXPECT_EQ(readTest(saved_.path(QStringLiteral("ошибка.qlm"))).last(), QStringLiteral("{Q}"));
    EXPECT_TRUE(editor_.session().editorSaved());
}

// Choosing another file that exists asks before replacing it. No leaves the old content and the
// editor's file empty; Yes writes the text and adopts the file.
TEST_F(EditManualTest, AnotherExistingFileIsReplacedOnlyWhenTheAuthorSaysSo) {
    const QString other = saved_.write(QStringLiteral("другой.qlm"), "old\r\n");
    startNewTest();
    prompts_.scriptAnswers({PromptAnswer::No});
    prompts_.scriptSaveChoices({SaveFileChoice{other, 0}});
    editor_.SaveTestText();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts().first(),
              QDir::toNativeSeparators(other) + QStringLiteral(" уже существует.\rЗаменить?"));
    EXPECT_EQ(prompts_.shown().first().buttons, PromptButtons::YesNo);
    EXPECT_EQ(saved_.read(QStringLiteral("другой.qlm")), QByteArray("old\r\n"));
    EXPECT_TRUE(editor_.session().editorFile().isEmpty());

    prompts_.scriptAnswers({PromptAnswer::Yes});
    prompts_.scriptSaveChoices({SaveFileChoice{other, 0}});
    editor_.SaveTestText();
    EXPECT_EQ(readTest(other), kNewTest);
    EXPECT_EQ(editor_.session().editorFile(), other);
}

TEST_F(EditManualTest, CharactersAFileCannotHoldRefuseTheSave) {
    startNewTest();
    typeLineAtEnd(QStringLiteral("{Q}Сколько будет 2 × 2?"));
    typeLineAtEnd(QStringLiteral("{A}4 ✓"));
    saveChoice(QStringLiteral("символы.qlm"));
    editor_.SaveTestText();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Warning);
    EXPECT_EQ(prompts().first(),
              QStringLiteral("Строка 7 содержит символы, которые невозможно сохранить в файле "
                             "теста. Замените или удалите их и сохраните тест снова."));
    EXPECT_TRUE(prompts_.saveRequests().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(saved_.path(QStringLiteral("символы.qlm"))));
    EXPECT_FALSE(editor_.session().editorSaved());
}

TEST_F(EditManualTest, AFailedWriteIsReportedAndLeavesTheTextUnsaved) {
    // A path in a folder that does not exist makes the write fail. An error prompt starting with
    // the native path and CRLF is shown, the save panel stays hidden, and the text has no file and
    // stays unsaved.
    startNewTest();
    typeLineAtEnd(QStringLiteral("//правка"));
    const QString missingFolder = saved_.path(QStringLiteral("нет/тест.qlm"));
    prompts_.scriptSaveChoices({SaveFileChoice{missingFolder, 0}});
    editor_.SaveTestText();
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Error);
    EXPECT_TRUE(prompts().first().startsWith(QDir::toNativeSeparators(missingFolder) + "\r\n"));
    EXPECT_FALSE(child("cPanelSave")->isVisible());
    EXPECT_FALSE(editor_.session().editorSaved());
    EXPECT_TRUE(editor_.session().editorFile().isEmpty());
}

TEST_F(EditManualTest, AFolderThatCannotBeWrittenKeepsTheOldFile) {
    // The check depends on the folder's permissions being enforced, which they are not for the
    // superuser.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into every folder";
    }
    startNewTest();
    const QString locked = saved_.path(QStringLiteral("закрыто"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString old = QDir(locked).filePath(QStringLiteral("тест.qlm"));
    writeTest(old, {"[Старый]"});
    // The folder is made read-only and executable for the owner, so the existing file can still be
    // found but the folder's entries cannot be changed.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    prompts_.scriptAnswers({PromptAnswer::Yes});
    prompts_.scriptSaveChoices({SaveFileChoice{old, 0}});
    editor_.SaveTestText();
    // Permissions are restored before any assertion can end the test, so the temporary folder can
    // still be removed.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Two prompts appear: the replace question answered Yes, then the write error. The old file
    // keeps its single line.
    ASSERT_EQ(prompts_.shown().size(), 2);
    EXPECT_EQ(prompts().first(), QDir::toNativeSeparators(old) + " уже существует.\rЗаменить?");
    EXPECT_EQ(prompts_.shown().last().icon, PromptIcon::Error);
    EXPECT_EQ(readTest(old), QStringList{"[Старый]"});
}

TEST_F(EditManualTest, SaveDoesNothingWhileTheGuideIsShown) {
    // In guide mode neither the call nor the button opens a dialog or asks anything.
    editor_.SaveTestText();
    click(child("cImageSave"));
    EXPECT_TRUE(prompts_.saveRequests().isEmpty());
    EXPECT_TRUE(prompts().isEmpty());
}

// ---------------------------------------------------------------- unsaved changes and closing

TEST_F(EditManualTest, NewAndOpenAskAboutUnsavedChanges) {
    // Cancel keeps the edited text and skips the open dialog, for New and for Open alike. No
    // discards the edit and starts a new text.
    startNewTest();
    typeLineAtEnd(QStringLiteral("//правка"));
    prompts_.scriptAnswers({PromptAnswer::Cancel, PromptAnswer::Cancel});
    click(child("cImageNew"));
    click(child("cImageOpen"));
    EXPECT_EQ(prompts(), QStringList({kUnsavedQuestion, kUnsavedQuestion}));
    EXPECT_EQ(prompts_.shown().first().buttons, PromptButtons::YesNoCancel);
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Warning);
    EXPECT_EQ(memo()->lines().last(), QStringLiteral("//правка"));
    EXPECT_TRUE(prompts_.openRequests().isEmpty());

    prompts_.scriptAnswers({PromptAnswer::No});
    click(child("cImageNew"));
    EXPECT_EQ(memo()->lines(), kNewTest);

    // An emptied text has nothing to lose.
    memo()->selectAll();
    // The empty text counts as unsaved but has nothing to lose, so Open goes straight to its
    // dialog: the prompt count stays at 3 and the dialog opens once.
    QTest::keyClick(memo(), Qt::Key_Delete);
    EXPECT_FALSE(editor_.session().editorSaved());
    click(child("cImageOpen"));
    EXPECT_EQ(prompts().size(), 3);
    EXPECT_EQ(prompts_.openRequests().size(), 1);
}

struct CloseCase {
    const char* description;
    // Answers given to the prompts in order: the unsaved-changes question first, then any replace
    // question.
    QList<PromptAnswer> answers;
    // Whether the save dialog returns a file; without a scripted choice it returns none.
    bool saveChosen;
    bool fileExists;  // the file chosen in the save dialog exists already
    // Expected outcome: the window hides and the navigator counts one close.
    bool closes;
    // Expected outcome: the file's seventh line is the typed edit.
    bool written;
};

class EditManualCloseTest : public EditManualTest,
                            public ::testing::WithParamInterface<CloseCase> {};

TEST_P(EditManualCloseTest, UnsavedChangesAreAskedAbout) {
    startNewTest();
    typeLineAtEnd(QStringLiteral("//правка"));
    // A changed font size shows whether the settings are stored, which happens only when the
    // window really closes.
    context_.settings.FontSizeTextEditor = 14;
    prompts_.scriptAnswers(GetParam().answers);
    const QString path = saved_.path(QStringLiteral("закрытие.qlm"));
    if (GetParam().fileExists) {
        writeTest(path, {"[Старый]"});
    }
    if (GetParam().saveChosen) {
        prompts_.scriptSaveChoices({SaveFileChoice{path, 0}});
    }
    editor_.close();
    EXPECT_EQ(prompts().first(), kUnsavedQuestion);
    EXPECT_EQ(editor_.isVisible(), !GetParam().closes);
    EXPECT_EQ(navigator_.closed, GetParam().closes ? 1 : 0);
    EXPECT_EQ(readTest(path).value(6), GetParam().written ? QStringLiteral("//правка") : QString());
    const auto storedFontSize = [this] {
        return context_.registry.readKey().stringValue("FontSizeTextEditor");
    };
    if (GetParam().closes) {
        // A completed close resets the editor to the guide with an empty memo, the plain caption,
        // no file and no errors.
        EXPECT_TRUE(editor_.guideShown());
        EXPECT_TRUE(memo()->isTextEmpty());
        EXPECT_EQ(editor_.windowTitle(), kCaption);
        EXPECT_TRUE(editor_.session().editorFile().isEmpty());
        EXPECT_EQ(status(), kNoErrors);
        EXPECT_TRUE(storedFontSize().has_value()) << "the settings are saved";
    } else {
        EXPECT_FALSE(storedFontSize().has_value());
        EXPECT_EQ(memo()->lines().last(), QStringLiteral("//правка"));
    }
}

// A cancelled save dialog, Cancel, and a declined replace each keep the window open with the text.
// Yes with a chosen file and No both close it, and only Yes writes the file.
INSTANTIATE_TEST_SUITE_P(
    Answers, EditManualCloseTest,
    ::testing::Values(CloseCase{"Yes", {PromptAnswer::Yes}, true, false, true, true},
                      CloseCase{
                          "YesButSaveCancelled", {PromptAnswer::Yes}, false, false, false, false},
                      CloseCase{"No", {PromptAnswer::No}, false, false, true, false},
                      CloseCase{"Cancel", {PromptAnswer::Cancel}, false, false, false, false},
                      CloseCase{"YesButReplaceDeclined",
                                {PromptAnswer::Yes, PromptAnswer::No},
                                true,
                                true,
                                false,
                                false}),
    [](const auto& info) { return std::string(info.param.description); });

TEST_F(EditManualTest, ClosingASavedTextAsksNothingAndEscapeClosesFromMemoAndGuide) {
    // A saved text closes without a prompt. Escape closes from the guide and from the memo alike,
    // and each close adds one to the navigator's count.
    editor_.close();
    EXPECT_EQ(navigator_.closed, 1);
    editor_.show();
    QTest::keyClick(child("cHTMLViewerHelp"), Qt::Key_Escape);
    EXPECT_EQ(navigator_.closed, 2);
    editor_.show();
    startNewTest();
    QTest::keyClick(memo(), Qt::Key_Escape);
    EXPECT_EQ(navigator_.closed, 3);
    EXPECT_FALSE(editor_.isVisible());
    EXPECT_TRUE(prompts().isEmpty());
}

// ---------------------------------------------------------------- keys and menus

TEST_F(EditManualTest, KeysSelectDeleteAndPaste) {
    // With the last line's text selected, Ctrl+L leaves that line empty. Ctrl+A selects all.
    // Ctrl+V at the end pastes a two-line clipboard into the sixth line and a new seventh line.
    startNewTest();
    memo()->moveCursor(QTextCursor::End);
    memo()->moveCursor(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    QTest::keyClick(memo(), Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(memo()->lines(), kNewTest.mid(0, 5) + QStringList{QString()});

    QTest::keyClick(memo(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(memo()->textCursor().selectedText().size(), memo()->toPlainText().size());

    QApplication::clipboard()->setText(QStringLiteral("{A}Ответ\n{P}a.png"));
    memo()->moveCursor(QTextCursor::End);
    QTest::keyClick(memo(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(memo()->lines().mid(5), QStringList({"{A}Ответ", "{P}a.png"}));

    QTest::keyClick(memo(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(memo()->lines().last(), QString()) << "Shift+Enter starts a new line";
}

TEST_F(EditManualTest, ContextMenuEnablesWhatCanBeDone) {
    // The context menu is opened by emitting the memo's signal, and its items are read while it is
    // up. Right after New, only Select all is enabled: New's lines are no undoable edit and
    // nothing is selected.
    startNewTest();
    auto* menu = child<QMenu>("cPopupMenuMain");
    const QStringList captions = {"Отменить", "Повторить", "Вырезать",    "Копировать",
                                  "Вставить", "Удалить",   "Выделить все"};
    const auto enabledItems = [&] {
        emit memo()->customContextMenuRequested(QPoint(10, 10));
        QStringList enabled;
        for (QAction* action : menu->actions()) {
            if (action->isEnabled()) {
                enabled.append(action->text());
            }
        }
        menu->hide();
        return enabled;
    };
    QStringList items;
    for (QAction* action : menu->actions()) {
        items.append(action->text());
    }
    EXPECT_EQ(items, captions);

    // An empty clipboard keeps Paste disabled.
    QApplication::clipboard()->clear();
    EXPECT_EQ(enabledItems(), QStringList{"Выделить все"});
    typeLineAtEnd(QStringLiteral("abc"));
    memo()->moveCursor(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    QApplication::clipboard()->setText(QStringLiteral("x"));
    EXPECT_EQ(enabledItems(), QStringList({"Отменить", "Вырезать", "Копировать", "Вставить",
                                           "Удалить", "Выделить все"}));
    // Item 5 deletes the selected abc; undoing it through item 0 then enables Redo.
    menu->actions()[5]->trigger();
    EXPECT_EQ(memo()->lines().last(), QString());
    menu->actions()[0]->trigger();
    EXPECT_TRUE(enabledItems().contains(QStringLiteral("Повторить")));
}

TEST_F(EditManualTest, ToolButtonsEditLikeTheMenu) {
    // Cut moves the selected line to the clipboard. Two pastes give abcabc, and Undo takes back
    // one paste while Redo restores it. Copy then puts the whole text on the clipboard.
    startNewTest();
    typeLineAtEnd(QStringLiteral("abc"));
    memo()->moveCursor(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
    press(child<QToolButton>("cToolButtonCut"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("abc"));
    EXPECT_EQ(memo()->lines().last(), QString());
    press(child<QToolButton>("cToolButtonPaste"));
    press(child<QToolButton>("cToolButtonPaste"));
    EXPECT_EQ(memo()->lines().last(), QStringLiteral("abcabc"));
    press(child<QToolButton>("cToolButtonUndo"));
    EXPECT_EQ(memo()->lines().last(), QStringLiteral("abc"));
    press(child<QToolButton>("cToolButtonRedo"));
    EXPECT_EQ(memo()->lines().last(), QStringLiteral("abcabc"));
    memo()->selectAll();
    QApplication::clipboard()->clear();
    press(child<QToolButton>("cToolButtonCopy"));
    EXPECT_EQ(QApplication::clipboard()->text(), memo()->toPlainText());
}

TEST_F(EditManualTest, WordWrapAndFontSizeComeFromTheSettingsAndGoBack) {
    // Both settings are read when the window is shown, so they are set while it is hidden. Size 12
    // checks the third item.
    editor_.hide();
    context_.settings.WordWrap = true;
    context_.settings.FontSizeTextEditor = 12;
    editor_.show();
    QMenu* settings = child<QMenu>("cAdvPopupMenuEditorSettings");
    QAction* wrap = settings->actions()[0];
    EXPECT_EQ(wrap->text(), QStringLiteral("Перенос текста по словам"));
    EXPECT_TRUE(wrap->isChecked());
    EXPECT_EQ(memo()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QMenu* sizes = settings->actions()[1]->menu();
    ASSERT_NE(sizes, nullptr);
    EXPECT_EQ(settings->actions()[1]->text(), QStringLiteral("Размер шрифта"));
    QStringList captions;
    for (QAction* size : sizes->actions()) {
        captions.append(size->text());
    }
    EXPECT_EQ(captions, QStringList({"Мелкий", "Обычный", "Крупный", "Очень крупный"}));
    EXPECT_TRUE(sizes->actions()[2]->isChecked());
    EXPECT_EQ(memo()->font().pointSize(), 12);

    // The wrap item and the size items write straight back into the settings: choosing the first
    // size stores 8 points and moves the check mark to it.
    wrap->trigger();
    sizes->actions()[0]->trigger();
    EXPECT_FALSE(context_.settings.WordWrap);
    EXPECT_EQ(memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(context_.settings.FontSizeTextEditor, 8);
    EXPECT_EQ(memo()->font().pointSize(), 8);
    EXPECT_TRUE(sizes->actions()[0]->isChecked());
    EXPECT_FALSE(sizes->actions()[2]->isChecked());

    editor_.hide();
    // A size not on the menu, such as 11, shows the memo at 10 points and leaves every size item
    // unchecked.
    context_.settings.FontSizeTextEditor = 11;
    editor_.show();
    EXPECT_EQ(memo()->font().pointSize(), 10);
    for (QAction* size : sizes->actions()) {
        EXPECT_FALSE(size->isChecked()) << size->text().toStdString();
    }
}

// A student's account: the shared settings file cannot be written, so the view settings go to
// the student's own file when the editor closes.
TEST_F(EditManualTest, ViewSettingsGoToTheUsersOwnFileWhenTheSharedOneCannotBeWritten) {
    // The shared registry path lies under a plain file, so it can never be created. Toggling wrap
    // gives the close something to store.
    const test::TempFolder folder;
    folder.write("plain-file", "x");
    context_.registry = RegistryFile(folder.path("plain-file/registry.reg"));
    context_.personalRegistry = RegistryFile(folder.path("config/registry.reg"));
    child<QMenu>("cAdvPopupMenuEditorSettings")->actions()[0]->trigger();

    editor_.close();

    const RegistryKeyValues personal = context_.personalRegistry.readKey();
    EXPECT_TRUE(personal.stringValue("WordWrap").has_value());
    EXPECT_TRUE(personal.stringValue("FontSizeTextEditor").has_value());
    EXPECT_FALSE(personal.stringValue("Skin").has_value()) << "the theme stays shared";
}

// ---------------------------------------------------------------- gutter

// Rows of the gutter that hold a number's pixels.
bool hasInk(const QImage& image, int top, int bottom) {
    // The colour at (1, 1) is taken as the background, and rows outside the image are clamped
    // away.
    const QRgb background = image.pixel(1, 1);
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                return true;
            }
        }
    }
    return false;
}

TEST_F(EditManualTest, GutterNumbersLogicalLinesButNotAFinalEmptyOne) {
    // With wrapping on, a 400-character line takes several visual rows but only one number. The
    // final empty line gets no number. For this short text the gutter stays 32 pixels wide.
    startNewTest();
    memo()->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    typeLineAtEnd(QString(400, u'ш'));
    typeLineAtEnd(QString());
    QWidget* gutter = child("cGutterMain");
    EXPECT_EQ(gutter->width(), 32);
    const QImage image = gutter->grab().toImage();
    const int lineHeight = memo()->fontMetrics().height();
    const auto topOf = [this](int line) {
        return memo()->cursorRect(QTextCursor(memo()->document()->findBlockByNumber(line))).top();
    };
    // Blocks 6 and 7 are the long line and the empty last line typed after kNewTest.
    const int wrappedTop = topOf(6);
    const int lastTop = topOf(7);
    ASSERT_GT(lastTop - wrappedTop, 2 * lineHeight) << "the long line wraps";
    EXPECT_TRUE(hasInk(image, wrappedTop, wrappedTop + lineHeight));
    EXPECT_FALSE(hasInk(image, wrappedTop + lineHeight, lastTop))
        << "a wrapped line has one number";
    EXPECT_FALSE(hasInk(image, lastTop, lastTop + lineHeight));
}

// A gutter widened for the numbers of an opened test moves the text along with it.
TEST_F(EditManualTest, AWiderGutterPushesTheTextAside) {
    // 10000 lines at 10 points and 150 lines at 14 points widen the gutter beyond kGutterWidth; 20
    // lines at 10 points do not. In every case the text viewport starts right where the gutter
    // ends.
    const struct {
        int lines;
        int fontSize;
    } cases[] = {{10000, 10}, {150, 14}, {20, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.lines) + " lines at " + std::to_string(c.fontSize) + " pt");
        editor_.hide();
        context_.settings.FontSizeTextEditor = c.fontSize;
        editor_.show();
        QStringList lines = {QStringLiteral("[Тест]")};
        while (lines.size() < c.lines) {
            lines.append(QStringLiteral("{A}ответ"));
        }
        const QString path = saved_.path(QStringLiteral("%1.qlm").arg(c.lines));
        writeTest(path, lines);
        editor_.OpenTestFile(path);
        const QWidget* gutter = child("cGutterMain");
        EXPECT_EQ(gutter->width() > TEditorMemo::kGutterWidth, c.lines >= 150);
        EXPECT_EQ(gutter->x(), memo()->contentsRect().left());
        EXPECT_EQ(memo()->viewport()->x(), gutter->x() + gutter->width()) << "the text's margin";
    }
}

// ---------------------------------------------------------------- password and start file

class EditManualPasswordTest : public EditManualTest {
protected:
    // Sets the password and hands the access prompt to the navigator, so opening a test first
    // shows the prompt.
    void SetUp() override {
        EditManualTest::SetUp();
        passwords_.setPassword(QStringLiteral("Secret"));
        navigator_.passwordPrompt = &prompt_;
    }

    // Types the password and accepts the prompt, which releases whatever open was waiting for it.
    void givePassword() {
        ASSERT_TRUE(prompt_.isVisible());
        prompt_.findChild<QLineEdit*>(QStringLiteral("cEditPassword"))
            ->setText(QStringLiteral("Secret"));
        prompt_.done();
    }

    PasswordStore passwords_{context_.settings, context_.registry};
    // Declared after passwords_, which it uses, so the store exists first.
    TfrmAccessEditor prompt_{passwords_, context_.EditorAccessGranted, theme_, prompts_, &editor_};
};

TEST_F(EditManualPasswordTest, OpenWaitsForThePassword) {
    // Until the password is given, the editor stays on the guide with an empty memo; afterwards
    // access is granted and the file is opened.
    const QString path = saved_.path(QStringLiteral("закрытый.qlm"));
    writeTest(path, {"[Закрытый]"});
    prompts_.scriptOpenChoices({path});
    click(child("cImageOpen"));
    EXPECT_TRUE(editor_.guideShown());
    EXPECT_TRUE(memo()->isTextEmpty());
    givePassword();
    EXPECT_TRUE(context_.EditorAccessGranted);
    EXPECT_EQ(memo()->lines(), QStringList{"[Закрытый]"});
    EXPECT_EQ(editor_.session().editorFile(), path);
}

TEST_F(EditManualPasswordTest, TheStartFileOpensOnceShownAndAfterThePassword) {
    // The start file goes to the navigator when the window is shown, opens after the password, and
    // is not opened again on a later show.
    const QString path = saved_.path(QStringLiteral("старт.qlm"));
    writeTest(path, {"[Старт]"});
    editor_.close();
    editor_.setStartFile(path);
    editor_.show();
    EXPECT_EQ(navigator_.opened, QStringList{path});
    givePassword();
    EXPECT_EQ(memo()->lines(), QStringList{"[Старт]"});
    editor_.close();
    editor_.show();
    EXPECT_EQ(navigator_.opened.size(), 1) << "the start file opens once";
}

// Every control the keyboard reaches has a role and a name for assistive technology.
TEST_F(EditManualTest, EveryControlIsNamedForAssistiveTechnology) {
    // An empty result means every reachable control has a role and a name.
    EXPECT_EQ(test::UnnamedControls(editor_).toStdString(), "");
}

}  // namespace
}  // namespace quilmar
