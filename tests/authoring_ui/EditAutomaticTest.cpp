/*
 * Drives the simple-mode test editor through its own widgets with simulated clicks, keys and hover
 * events. It then checks what ends up in the first test slot of the application context, in the
 * question list, in the recorded prompts and in files written to a temporary folder. The fixture
 * shows and activates the editor on the default theme. Small helpers find named children, type
 * into the question and answer forms, click list rows and write test files encoded in cp1251.
 * Prompt answers and file, folder and open choices are scripted on the recording prompt service
 * before the action that asks for them, and the texts it recorded are compared afterwards. Saved
 * files are parsed with the program's own loader, so questions are compared as parsed rows rather
 * than as raw lines.
 */
#include "authoring/ui/TfrmEditAutomatic.h"

#include "authoring/EditorFiles.h"
#include "authoring/QuestionForms.h"
#include "authoring/SlotWriter.h"
#include "authoring/ui/EditorNavigator.h"
#include "authoring/ui/EditorWindowParts.h"
#include "base/Cp1251.h"
#include "base/Rounding.h"
#include "content/TestLoader.h"
#include "settings/AppContext.h"
#include "settings/SettingsStore.h"
#include "support/AccessibilityAudit.h"
#include "support/Controls.h"
#include "support/Cp1251Lines.h"
#include "support/DefaultThemeFixture.h"
#include "support/ModalDialogs.h"
#include "support/RecordingEditorNavigator.h"
#include "support/RecordingPromptService.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "testing/QuestionPicture.h"
#include "widgets/PictureButton.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace quilmar {
namespace {

using test::click;
using test::cp1251;
using test::typeText;
using test::unicode;

// The window title with no file open. Opening or saving a file appends " - " and the file name to
// it (see the checks after opening and after saving).
const QString kCaption = QStringLiteral("Редактор тестов (простой режим)");
// Asked with Yes/No buttons before leaving a question whose form was changed. Yes tries to store
// it, and No drops the changes.
const QString kQuestionChanged = QStringLiteral("Сохранить измененный вопрос?");
// Asked with Yes/No/Cancel before New, Open or Close replace a test that has unsaved changes.
const QString kTestChanged = QStringLiteral("Сохранить изменения в текущем тесте?");
// The warning for storing a question with an empty text.
const QString kNoQuestionText = QStringLiteral("Необходимо указать текст вопроса.");
// The warning for storing a single-choice question with no answer marked right, or with the marked
// answer's text removed.
const QString kNoSingleAnswer = QStringLiteral("Необходимо указать один верный варант ответа.");

// The kind tiles in the panel's order, with the form each brings up.
struct KindCase {
    QuestionKind kind;
    // Object name of the kind's tile on the new-question panel.
    const char* tile;
    // Base name of the theme picture. "0.png" is appended for the plain state shown in
    // cImageCurrentQuestion, and "1.png" for the hovered state.
    const char* picture;
    // Object name of the edit form that the kind enables. Input, Range and Belong share
    // cFrameEditInput, and only its header label tells them apart.
    const char* frame;
};
// Eight kinds map onto six forms, so kFrames below lists each form once for the "only this form is
// enabled" checks.
const KindCase kKinds[] = {
    {QuestionKind::Single, "cImageNewSingle", "newsingle", "cFrameEditSingle"},
    {QuestionKind::Multiple, "cImageNewMultiple", "newmultiple", "cFrameEditMultiple"},
    {QuestionKind::Input, "cImageNewInput", "newinput", "cFrameEditInput"},
    {QuestionKind::Range, "cImageNewRange", "newrange", "cFrameEditInput"},
    {QuestionKind::Belong, "cImageNewBelong", "newbelong", "cFrameEditInput"},
    {QuestionKind::Order, "cImageNewOrder", "neworder", "cFrameEditOrder"},
    {QuestionKind::Match, "cImageNewMatch", "newmatch", "cFrameEditMatch"},
    {QuestionKind::Fact, "cImageNewFact", "newfact", "cFrameEditFact"},
};
// Each edit form exactly once. The loops over it check that the chosen kind's form is the only
// enabled one.
const char* const kFrames[] = {"cFrameEditSingle", "cFrameEditMultiple", "cFrameEditInput",
                               "cFrameEditOrder",  "cFrameEditMatch",    "cFrameEditFact"};

// Sends just a key press, with no release, straight to the given widget. The key therefore reaches
// that widget whatever has the focus. A failed ASSERT here returns from pressKey only, not from
// the calling test.
void pressKey(QWidget* widget, Qt::Key key) {
    ASSERT_NE(widget, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Sends enter and leave events instead of moving the real cursor, so picture buttons switch
// between their "0" and "1" pictures deterministically. The point (1, 1) lies inside any control.
void hover(QWidget* control, bool over) {
    if (over) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(control, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(control, &leave);
    }
}

// An unreadable file gives an empty list. Otherwise the cp1251 lines are converted to QStrings for
// comparison.
QStringList readTest(const QString& path) {
    const TextTestLines read = ReadTextTestLines(path);
    return read.lines ? unicode(*read.lines) : QStringList();
}

// The questions of a saved test as the loader reads them.
QList<QuestionRow> savedQuestions(const QString& path) {
    // A bare slot is filled only with the file's lines and then parsed, so the rows come out
    // exactly as the loader sees them. An unreadable file yields no rows, and comparisons then
    // fail on size.
    TestSlot saved;
    saved.SlotLines = ReadTextTestLines(path).lines.value_or(QByteArrayList());
    ParseTestLines(saved);
    return saved.Questions;
}

// The bracketed first line is the test title, and blank lines separate questions. {Q} starts a
// question, with "=kind" for every kind but single choice. "\n" is an escaped line break that the
// memo shows as a real one. {P} names the picture, and {A} marks an answer line as right, so the
// second answer of the first question is the right one.
const QStringList kThreeQuestions = {
    QStringLiteral("[Три вопроса]"),
    QString(),
    QStringLiteral("{Q}Первый\\nвопрос"),
    QStringLiteral("{P}картинка.png"),
    QStringLiteral("один"),
    QStringLiteral("{A}два"),
    QString(),
    QStringLiteral("{Q=multiple}Второй"),
    QStringLiteral("{A}а"),
    QStringLiteral("{A}б"),
    QString(),
    QStringLiteral("{Q=fact}Третий"),
    QStringLiteral("true"),
};

// The three questions and a matching one with parameters and notes.
const QStringList kFourQuestions = kThreeQuestions + QStringList{
                                                         QString(),
                                                         QStringLiteral("{Q=match}Пары"),
                                                         QStringLiteral("{S}type=2;"),
                                                         QStringLiteral("{N}заметка"),
                                                         QStringLiteral("A=1"),
                                                         QStringLiteral("B=2"),
                                                     };

// The editor on the shipped default theme with a program folder of its own, shown and
// active so that clicks move the focus as they do on screen.
class EditAutomaticTest : public test::DefaultThemeFixture {
protected:
    // The window must really be active before any test runs, because several tests check hasFocus
    // and focusWidget after clicks. ASSERT_NO_FATAL_FAILURE stops SetUp if the base fixture
    // failed.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(test::DefaultThemeFixture::SetUp());
        editor_.show();
        editor_.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor_));
    }

    template <typename Control = QWidget>
    Control* child(const char* name) const {
        return test::child<Control>(editor_, QString::fromLatin1(name));
    }

    template <typename Control = QWidget>
    Control* inFrame(const char* frame, const QString& name) const {
        auto* found = child(frame)->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << frame << " " << name.toStdString();
        return found;
    }

    QPlainTextEdit* memo() const { return child<QPlainTextEdit>("cMemoQuestion"); }
    QListView* list() const { return child<QListView>("cListQuestion"); }
    QString total() const { return child<QLabel>("cLabelTotal")->text(); }
    // The editor works on the first slot of the context. A stored question shows up here at once,
    // before any file is saved.
    const TestSlot& slot() const { return context_.testSlots[0]; }
    QStringList prompts() const { return prompts_.shownTexts(); }

    // Reads each row's display text from the list model, for example "2. Второй", so the numbering
    // is part of what is compared.
    QStringList entries() const {
        QStringList result;
        const QAbstractItemModel* model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            result.append(model->index(row, 0).data().toString());
        }
        return result;
    }

    // Returns -1 when nothing is selected, which is the state for a new, unstored question.
    int selectedRow() const {
        const QModelIndexList selected = list()->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? -1 : selected.first().row();
    }

    // Clicks the centre of the row's rectangle on the viewport, so the editor handles a real mouse
    // press with the same prompts a user meets. The row must be laid out, which is why the
    // large-test case scrolls first.
    void clickRow(int row) {
        const QRect entry = list()->visualRect(list()->model()->index(row, 0));
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, entry.center());
    }

    // When the kind panel is hidden, the Clear button brings it back. If the shown question was
    // changed, that click asks kQuestionChanged, so callers that leave edits behind script an
    // answer first.
    void chooseKind(const char* tile) {
        if (!child("cPanelNewQuestion")->isVisible()) {
            click(child("cImageClear"));
        }
        click(child(tile));
    }

    void typeQuestion(const QString& text) {
        // Focus first, so the keys go where a user's would. Typing inserts at the cursor without
        // replacing anything, which is why callers move the cursor or clear the memo themselves,
        // and typeQuestion(QString()) only focuses.
        memo()->setFocus();
        typeText(memo(), text);
    }

    void typeAnswer(const char* frame, const QString& field, const QString& text) {
        auto* edit = inFrame<QLineEdit>(frame, field);
        // The whole field is selected so the typed text replaces its content rather than adding to
        // it.
        edit->setFocus();
        edit->selectAll();
        typeText(edit, text);
    }

    void mark(const char* frame, const QString& name) { click(inFrame(frame, name)); }

    // A single-choice question with the second of two answers right.
    void storeSingle(const QString& question) {
        chooseKind("cImageNewSingle");
        typeQuestion(question);
        typeAnswer("cFrameEditSingle", QStringLiteral("cEditAnswer1"), QStringLiteral("Три"));
        typeAnswer("cFrameEditSingle", QStringLiteral("cEditAnswer2"), QStringLiteral("Четыре"));
        mark("cFrameEditSingle", QStringLiteral("cImageRadioAnswer2"));
        click(child("cImageAdd"));
    }

    // The lines are encoded to cp1251 and written into the temporary folder. A write failure is
    // recorded with the error text, but the path is still returned.
    QString writeTest(const QString& name, const QStringList& lines) {
        const QString path = saved_.path(name);
        QString error;
        EXPECT_TRUE(WriteTextTestLines(path, cp1251(lines), {}, &error)) << error.toStdString();
        return path;
    }

    QString openThreeQuestions() {
        // Opens directly through OpenTestFile, with no open dialog or prompts. The editor then
        // shows and selects the first question.
        const QString path = writeTest(QStringLiteral("три.qlm"), kThreeQuestions);
        editor_.OpenTestFile(path);
        return path;
    }

    QString openFourQuestions() {
        const QString path = writeTest(QStringLiteral("четыре.qlm"), kFourQuestions);
        editor_.OpenTestFile(path);
        return path;
    }

    // The editor's dialogs by their names; the file picker belongs to the question parameters.
    QDialog* dialog(const char* name) const { return child<QDialog>(name); }

    template <typename Control = QWidget>
    static Control* inDialog(const QDialog* dialog, const char* name) {
        auto* found = dialog->findChild<Control*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << dialog->objectName().toStdString() << " " << name;
        return found;
    }

    QString saveChoice(const QString& name) {
        // Scripts the next save dialog to return this path. The path is returned so the caller can
        // read back what was written; a name without ".qlm" is extended by the editor, as the
        // saving test shows.
        const QString path = saved_.path(name);
        prompts_.scriptSaveChoices({SaveFileChoice{path, 0}});
        return path;
    }

    // Where a control is in the window's client area.
    QRect placeOf(const char* name) const {
        // The control's origin is mapped into the editor's coordinates, so positions compare with
        // the layout formulas whatever the widget nesting.
        QWidget* control = child(name);
        return QRect(control->mapTo(&editor_, QPoint(0, 0)), control->size());
    }

    bool frameInFront(const char* frame) const {
        // The forms share one place in their parent. A form is in front when the widget at its
        // centre is the form itself or one of its descendants.
        QWidget* shown = child(frame);
        QWidget* atCentre = shown->parentWidget()->childAt(shown->geometry().center());
        return atCentre == shown || shown->isAncestorOf(atCentre);
    }

    // navigator_ is declared before editor_, so it already exists when the editor is constructed
    // with a reference to it; the other constructor arguments come from the base fixture.
    test::RecordingEditorNavigator navigator_;
    TfrmEditAutomatic editor_{context_, theme_, prompts_, navigator_};
    test::TempFolder saved_;
};

// ---------------------------------------------------------------- the window

TEST_F(EditAutomaticTest, OpensOnTheKindChoiceWithEveryControlNamed) {
    EXPECT_EQ(editor_.windowTitle(), kCaption);
    for (const char* name : {"cPanelTop",
                             "cEditNameTest",
                             "cImageNew",
                             "cImageOpen",
                             "cImageSave",
                             "cImageClose",
                             "cSpeedButtonHelp",
                             "cImageSettingsQuest",
                             "cImageSettingsTest",
                             "cListQuestion",
                             "cLabelTotal",
                             "cImageDown",
                             "cImageUp",
                             "cMemoQuestion",
                             "cImageCurrentQuestion",
                             "cImageClear",
                             "cImageAdd",
                             "cImageRem",
                             "cEditImage",
                             "cImageBrowse",
                             "cPanelImage",
                             "cPaintBox",
                             "cLabelSupported",
                             "cPanelNewQuestion",
                             "cImageNewQuestionClose",
                             "cPanelSave",
                             "cProgressBarSave"}) {
        // The names are searched as QObject so that a control is found whatever its widget class.
        // The timer is then checked separately by type.
        EXPECT_NE(editor_.findChild<QObject*>(QString::fromLatin1(name)), nullptr) << name;
    }
    for (const char* frame : kFrames) {
        EXPECT_NE(editor_.findChild<QWidget*>(QString::fromLatin1(frame)), nullptr) << frame;
    }
    // The save panel's timer interval. The save panel is shown after a successful save with this
    // timer running.
    EXPECT_EQ(child<QTimer>("cTimerSave")->interval(), 500);
    // The same minimum that a resize below it is clamped to in the layout test.
    EXPECT_EQ(editor_.minimumSize(), QSize(857, 602));
    EXPECT_EQ(total(), QStringLiteral("Всего вопросов: 0"));

    EXPECT_TRUE(child("cPanelNewQuestion")->isVisible());
    EXPECT_FALSE(memo()->isEnabled());
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_FALSE(child("cFrameEditSingle")->isEnabled());
    for (const char* header : {"cEditNameTest", "cImageNew", "cImageOpen", "cImageSave",
                               "cImageClose", "cSpeedButtonHelp"}) {
        EXPECT_TRUE(child(header)->isEnabled()) << header;
    }
    EXPECT_FALSE(child("cPanelSave")->isVisible());
    EXPECT_FALSE(child("cPanelImage")->isVisible());
}

// Each button carries a theme picture name with an "_s" or "_m" suffix, and its state files add
// "0" or "1". Hovering Add shows editadd_s1.png, and leaving it shows editadd_s0.png again.
TEST_F(EditAutomaticTest, ButtonsShowTheirThemePictures) {
    const std::pair<const char*, const char*> buttons[] = {
        {"cImageNew", "editnewtest_s"},
        {"cImageOpen", "editopentest_s"},
        {"cImageSave", "editsavetest_s"},
        {"cImageClose", "editcansel_s"},
        {"cImageDown", "editdown_s"},
        {"cImageUp", "editup_s"},
        {"cImageClear", "editclear_s"},
        {"cImageAdd", "editadd_s"},
        {"cImageRem", "editrem_s"},
        {"cImageSettingsQuest", "editsettingsquest_s"},
        {"cImageSettingsTest", "editsettingstest_s"},
        {"cImageBrowse", "browsetext_m"},
    };
    for (const auto& [name, picture] : buttons) {
        auto* button = child<TPictureButton>(name);
        EXPECT_EQ(button->pictureName(), QString::fromLatin1(picture)) << name;
        EXPECT_FALSE(button->pixmap().isNull()) << name;
    }
    // A kind is chosen first so the form's buttons are in the state that the hover checks below
    // compare.
    click(child("cImageNewSingle"));
    auto* add = child<TPictureButton>("cImageAdd");
    hover(add, true);
    EXPECT_EQ(add->pixmap().toImage(), folder_.picture("editadd_s1.png").toImage());
    hover(add, false);
    EXPECT_EQ(add->pixmap().toImage(), folder_.picture("editadd_s0.png").toImage());

    auto* help = child<QToolButton>("cSpeedButtonHelp");
    EXPECT_EQ(help->toolTip(), QStringLiteral("Справка"));
    EXPECT_FALSE(help->icon().isNull());
    // Help is opened through the prompt service rather than directly, so the recorded page can be
    // compared with ProgramHelpPage.
    help->click();
    ASSERT_EQ(prompts_.opened().size(), 1);
    EXPECT_EQ(prompts_.opened().first(), ProgramHelpPage());
    EXPECT_TRUE(ProgramHelpPage().isValid());
}

// Between kinds chooseKind reopens the panel with Clear. No prompt is scripted because the form is
// never edited here.
TEST_F(EditAutomaticTest, EachKindTileBringsUpItsFormAndTile) {
    for (const KindCase& kind : kKinds) {
        chooseKind(kind.tile);
        EXPECT_FALSE(child("cPanelNewQuestion")->isVisible()) << kind.tile;
        EXPECT_TRUE(memo()->isEnabled()) << kind.tile;
        EXPECT_TRUE(memo()->hasFocus()) << kind.tile;
        EXPECT_EQ(editor_.session().currentKind(), kind.kind);
        for (const char* frame : kFrames) {
            // qstrcmp gives 0 only for the kind's own form, so exactly that one frame must be
            // enabled.
            EXPECT_EQ(child(frame)->isEnabled(), qstrcmp(frame, kind.frame) == 0)
                << kind.tile << " " << frame;
        }
        EXPECT_TRUE(frameInFront(kind.frame)) << kind.tile;
        EXPECT_EQ(child<QLabel>("cImageCurrentQuestion")->pixmap().toImage(),
                  folder_.picture(QString::fromLatin1(kind.picture) + "0.png").toImage())
            << kind.tile;
        // Input, Range and Belong share a frame, so only its header label shows which of the three
        // is being edited.
        if (EditFrameOf(kind.kind) == EditFrame::Input) {
            EXPECT_EQ(inFrame<QLabel>("cFrameEditInput", QStringLiteral("cLabelHeader"))->text(),
                      InputFrameHeader(kind.kind));
        }
    }
}

// Hovering the Range tile greys the cross, and hovering the cross shows its grey hovered picture.
// Range's hovered picture stays while the cross is hovered and resets only when the cross is left.
TEST_F(EditAutomaticTest, TheCrossClosesTheKindChoiceAndGreysWithTheTileBesideIt) {
    auto* cross = child<TPictureButton>("cImageNewQuestionClose");
    auto* range = child<TPictureButton>("cImageNewRange");
    const auto shows = [this](TPictureButton* button, const char* file) {
        return button->pixmap().toImage() == folder_.picture(QString::fromLatin1(file)).toImage();
    };
    EXPECT_EQ(cross->toolTip(), QStringLiteral("Закрыть"));
    EXPECT_TRUE(shows(cross, "cross0.png"));
    hover(range, true);
    EXPECT_TRUE(shows(cross, "crossgray0.png"));
    EXPECT_TRUE(shows(range, "newrange1.png"));
    hover(range, false);
    EXPECT_TRUE(shows(cross, "cross0.png"));
    hover(cross, true);
    EXPECT_TRUE(shows(cross, "crossgray1.png"));
    EXPECT_TRUE(shows(range, "newrange1.png"));
    hover(cross, false);
    EXPECT_TRUE(shows(cross, "cross0.png"));
    EXPECT_TRUE(shows(range, "newrange0.png"));

    click(child("cImageNewOrder"));
    typeQuestion(QStringLiteral("Начатый"));
    // Clear on a typed question asks kQuestionChanged. No drops the text and reopens the panel.
    prompts_.scriptAnswers({PromptAnswer::No});
    click(child("cImageClear"));
    EXPECT_EQ(prompts(), QStringList{kQuestionChanged});
    EXPECT_TRUE(child("cPanelNewQuestion")->isVisible());
    EXPECT_TRUE(memo()->toPlainText().isEmpty());
    // The cross only hides the panel again. The kind chosen before, Order, and its form stay in
    // use.
    click(cross);
    EXPECT_FALSE(child("cPanelNewQuestion")->isVisible());
    EXPECT_TRUE(memo()->isEnabled());
    EXPECT_EQ(editor_.session().currentKind(), QuestionKind::Order) << "the kind stays";
    EXPECT_TRUE(child("cFrameEditOrder")->isEnabled());
}

// ---------------------------------------------------------------- storing

TEST_F(EditAutomaticTest, StoresNewQuestionsAndListsThemNumbered) {
    // The spaces around the typed line break are dropped, and the break is written as the two
    // characters "\n". So "Сколько будет \n дважды два?" is stored as "{Q}Сколько будет\\nдважды
    // два?", and the list shows the same escaped form.
    storeSingle(QStringLiteral("Сколько будет \n дважды два?"));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
    ASSERT_EQ(slot().Questions.size(), 1);
    EXPECT_EQ(slot().Questions[0].QuestionLine, Cp1251(u"{Q}Сколько будет\\nдважды два?"));
    EXPECT_EQ(slot().Questions[0].Answers[1], Cp1251(u"{A}Четыре"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("1. Сколько будет\\nдважды два?")});
    EXPECT_EQ(total(), QStringLiteral("Всего вопросов: 1"));
    EXPECT_FALSE(editor_.session().editorSaved());
    // After storing, the same kind's form is cleared for the next question rather than going back
    // to the kind panel.
    EXPECT_TRUE(memo()->toPlainText().isEmpty()) << "the form is ready for the next question";
    EXPECT_TRUE(
        inFrame<QLineEdit>("cFrameEditSingle", QStringLiteral("cEditAnswer1"))->text().isEmpty());
    EXPECT_TRUE(child("cFrameEditSingle")->isEnabled()) << "the same kind goes on";

    typeQuestion(QStringLiteral("Второй"));
    typeAnswer("cFrameEditSingle", QStringLiteral("cEditAnswer1"), QStringLiteral("да"));
    mark("cFrameEditSingle", QStringLiteral("cImageRadioAnswer1"));
    auto* image = child<QLineEdit>("cEditImage");
    image->setFocus();
    typeText(image, QStringLiteral("рисунок.png"));
    // Return in the picture field stores as Add does. The new row is not selected, so the form
    // stays on a fresh question.
    pressKey(image, Qt::Key_Return);
    ASSERT_EQ(slot().Questions.size(), 2);
    EXPECT_EQ(slot().Questions[1].Picture, Cp1251(u"рисунок.png"));
    EXPECT_EQ(entries().last(), QStringLiteral("2. Второй"));
    EXPECT_EQ(selectedRow(), -1);
}

// The three cases are an empty text, no marked answer, and a character with no cp1251 code. Each
// must give exactly one warning, store nothing and keep the typed text.
TEST_F(EditAutomaticTest, AFailedStoreSaysWhyAndChangesNothing) {
    struct Case {
        QString question;
        bool marked;
        QString message;
    };
    for (const Case& c : {Case{QString(), true, kNoQuestionText},
                          Case{QStringLiteral("Без отметки"), false, kNoSingleAnswer},
                          Case{QStringLiteral("Знак ✓"), true, UnwritableFormTextMessage()}}) {
        // If an earlier case left typed text behind, returning to the kind panel asks about it,
        // and No drops it. The reset then discards that prompt, so only the store's warning is
        // counted.
        prompts_.scriptAnswers({PromptAnswer::No});
        chooseKind("cImageNewSingle");
        prompts_ = {};
        typeQuestion(c.question);
        typeAnswer("cFrameEditSingle", QStringLiteral("cEditAnswer1"), QStringLiteral("ответ"));
        if (c.marked) {
            mark("cFrameEditSingle", QStringLiteral("cImageRadioAnswer1"));
        }
        click(child("cImageAdd"));
        ASSERT_EQ(prompts_.shown().size(), 1) << c.message.toStdString();
        EXPECT_EQ(prompts().first(), c.message);
        EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Warning);
        EXPECT_TRUE(slot().Questions.isEmpty());
        EXPECT_EQ(memo()->toPlainText(), c.question) << "the form stays";
    }
}

// An answer the file would read back otherwise is refused by name: the slot, and so the saved
// file, keep the question as it was.
TEST_F(EditAutomaticTest, AnAnswerTheFileWouldChangeIsRefusedAndNothingReachesTheFile) {
    const QString path = openThreeQuestions();
    const QList<QuestionRow> before = slot().Questions;
    typeAnswer("cFrameEditSingle", QStringLiteral("cEditAnswer1"),
               QStringLiteral("see http://x.ru"));
    click(child("cImageAdd"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Warning);
    EXPECT_TRUE(prompts().first().startsWith(QStringLiteral("Поле «Ответ 1»")))
        << prompts().first().toStdString();
    EXPECT_EQ(slot().Questions, before);
    EXPECT_EQ(inFrame<QLineEdit>("cFrameEditSingle", QStringLiteral("cEditAnswer1"))->text(),
              QStringLiteral("see http://x.ru"))
        << "the form stays as typed";
    EXPECT_EQ(selectedRow(), 0);

    prompts_ = {};
    prompts_.scriptAnswers({PromptAnswer::No});
    // The chosen save path is the file that was opened, so only kQuestionChanged is asked and no
    // replace question appears. No keeps the refused answer out of the slot, and the written file
    // parses to the same rows as before.
    saveChoice(QStringLiteral("три.qlm"));
    click(child("cImageSave"));
    EXPECT_EQ(prompts(), QStringList{kQuestionChanged});
    EXPECT_EQ(savedQuestions(path), before);
}

// ---------------------------------------------------------------- the list

TEST_F(EditAutomaticTest, OpeningShowsTheFirstQuestion) {
    // Opening sets the caption with the file name, takes the title from the bracketed line and
    // lists the numbered questions. It selects row 0 and shows it with its picture and answers,
    // and the list takes the focus.
    const QString path = openThreeQuestions();
    EXPECT_EQ(editor_.windowTitle(), kCaption + QStringLiteral(" - три.qlm"));
    EXPECT_EQ(child<QLineEdit>("cEditNameTest")->text(), QStringLiteral("Три вопроса"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("1. Первый\\nвопрос"),
                                      QStringLiteral("2. Второй"), QStringLiteral("3. Третий")}));
    EXPECT_EQ(total(), QStringLiteral("Всего вопросов: 3"));
    EXPECT_FALSE(child("cPanelNewQuestion")->isVisible());
    EXPECT_EQ(selectedRow(), 0);
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("Первый\nвопрос"));
    EXPECT_EQ(child<QLineEdit>("cEditImage")->text(), QStringLiteral("картинка.png"));
    EXPECT_EQ(inFrame<QLineEdit>("cFrameEditSingle", QStringLiteral("cEditAnswer2"))->text(),
              QStringLiteral("два"));
    // While a stored question is shown, Add shows the accept picture. It returns to editadd_s
    // after storing, as the replacing test checks.
    EXPECT_EQ(child<TPictureButton>("cImageAdd")->pictureName(), QStringLiteral("editaccept_s"));
    EXPECT_TRUE(editor_.session().editorSaved());
    EXPECT_EQ(editor_.session().editorFile(), path);
    EXPECT_TRUE(list()->hasFocus());

    // A file with a title line and no questions leaves the list empty. The single-choice form is
    // still active on an empty memo, so a question can be typed at once.
    const QString empty = writeTest(QStringLiteral("пустой.qlm"), {QStringLiteral("[Пустой]")});
    editor_.OpenTestFile(empty);
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(child("cPanelNewQuestion")->isVisible());
    EXPECT_TRUE(child("cFrameEditSingle")->isEnabled());
    EXPECT_TRUE(memo()->toPlainText().isEmpty());
}

// Storing while a row is shown replaces that row, so the count stays 3 and the kind tag "=fact" is
// kept.
TEST_F(EditAutomaticTest, ReplacesTheShownQuestion) {
    openThreeQuestions();
    clickRow(2);
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("Третий"));
    EXPECT_TRUE(child("cFrameEditFact")->isEnabled());
    memo()->moveCursor(QTextCursor::End);
    typeQuestion(QStringLiteral(" изменён"));
    click(child("cImageAdd"));
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
    EXPECT_EQ(entries().last(), QStringLiteral("3. Третий изменён"));
    EXPECT_EQ(slot().Questions.size(), 3);
    EXPECT_EQ(slot().Questions[2].QuestionLine, Cp1251(u"{Q=fact}Третий изменён"));
    EXPECT_EQ(child<TPictureButton>("cImageAdd")->pictureName(), QStringLiteral("editadd_s"));
    EXPECT_FALSE(editor_.session().editorSaved());
}

// Up on the first row and Down on the last change nothing and leave the test saved. A real move
// marks it unsaved, and the selection follows the moved question.
TEST_F(EditAutomaticTest, RemovesAndMovesQuestionsKeepingTheNumbers) {
    openThreeQuestions();
    clickRow(0);
    click(child("cImageUp"));
    EXPECT_EQ(entries().first(), QStringLiteral("1. Первый\\nвопрос")) << "the top stays";
    EXPECT_TRUE(editor_.session().editorSaved());
    click(child("cImageDown"));
    EXPECT_EQ(entries(),
              (QStringList{QStringLiteral("1. Второй"), QStringLiteral("2. Первый\\nвопрос"),
                           QStringLiteral("3. Третий")}));
    EXPECT_EQ(selectedRow(), 1) << "the selection follows the question";
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("Первый\nвопрос")) << "the form stays";
    EXPECT_FALSE(editor_.session().editorSaved());
    clickRow(2);
    click(child("cImageDown"));
    EXPECT_EQ(entries().last(), QStringLiteral("3. Третий")) << "the bottom stays";

    // Removing row 1 of three selects and shows the question that slid into row 1. Removing the
    // last row leaves no selection and an empty form. No prompt appears because the form was never
    // edited.
    clickRow(1);
    click(child("cImageRem"));
    EXPECT_EQ(entries(), (QStringList{QStringLiteral("1. Второй"), QStringLiteral("2. Третий")}));
    EXPECT_EQ(total(), QStringLiteral("Всего вопросов: 2"));
    EXPECT_EQ(selectedRow(), 1);
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("Третий")) << "the next question is shown";
    click(child("cImageRem"));
    EXPECT_EQ(entries(), QStringList{QStringLiteral("1. Второй")});
    EXPECT_EQ(selectedRow(), -1);
    EXPECT_TRUE(memo()->toPlainText().isEmpty()) << "no question follows the last one";
    EXPECT_TRUE(prompts().isEmpty());
}

// Yes stores the edit and moves on. No drops it and moves on. Yes with the marked answer emptied
// fails to store, warns, and stays on row 0 with the edited text.
TEST_F(EditAutomaticTest, SelectingAnotherQuestionAsksAboutTheChangedOne) {
    struct Case {
        PromptAnswer answer;
        bool breakTheAnswer;
        QByteArray firstLine;  // the first question afterwards
        int selected;
        QString shown;
    };
    const Case cases[] = {
        {PromptAnswer::Yes, false, Cp1251(u"{Q}Первый\\nвопрос!"), 1, QStringLiteral("Второй")},
        {PromptAnswer::No, false, Cp1251(u"{Q}Первый\\nвопрос"), 1, QStringLiteral("Второй")},
        {PromptAnswer::Yes, true, Cp1251(u"{Q}Первый\\nвопрос"), 0,
         QStringLiteral("Первый\nвопрос!")},
    };
    for (const Case& c : cases) {
        prompts_ = {};
        openThreeQuestions();
        // Only focuses the memo. The next step moves the cursor to the end so "!" is appended to
        // the question.
        typeQuestion(QString());
        memo()->moveCursor(QTextCursor::End);
        typeText(memo(), QStringLiteral("!"));
        // Emptying answer 2, the one marked right, makes the single-choice store fail with
        // kNoSingleAnswer.
        if (c.breakTheAnswer) {
            auto* marked = inFrame<QLineEdit>("cFrameEditSingle", QStringLiteral("cEditAnswer2"));
            marked->setFocus();
            marked->selectAll();
            pressKey(marked, Qt::Key_Backspace);
        }
        prompts_.scriptAnswers({c.answer});
        clickRow(1);
        ASSERT_GE(prompts_.shown().size(), 1);
        EXPECT_EQ(prompts().first(), kQuestionChanged);
        EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Information);
        EXPECT_EQ(prompts_.shown().first().buttons, PromptButtons::YesNo);
        if (c.breakTheAnswer) {
            EXPECT_EQ(prompts().value(1), kNoSingleAnswer);
        }
        EXPECT_EQ(slot().Questions[0].QuestionLine, c.firstLine);
        EXPECT_EQ(selectedRow(), c.selected);
        EXPECT_EQ(memo()->toPlainText(), c.shown);
    }
}

// Five questions of the kinds whose forms differ in what takes the focus.
const QStringList kFiveQuestions = {
    QStringLiteral("[Пять вопросов]"),
    QString(),
    QStringLiteral("{Q}Первый"),
    QStringLiteral("{A}да"),
    QStringLiteral("нет"),
    QString(),
    QStringLiteral("{Q=multiple}Второй"),
    QStringLiteral("{A}а"),
    QStringLiteral("б"),
    QString(),
    QStringLiteral("{Q=fact}Третий"),
    QStringLiteral("true"),
    QString(),
    QStringLiteral("{Q=order}Четвёртый"),
    QStringLiteral("x"),
    QStringLiteral("y"),
    QString(),
    QStringLiteral("{Q}Пятый"),
    QStringLiteral("{A}один"),
    QStringLiteral("два"),
};

// Whatever path stores the changed question (its own Accept, the question asked before Save,
// New question, another entry, New, Open or Close), it goes into the row it was shown from,
// followed through moves and removals, whatever the list's focus or selection.
TEST_F(EditAutomaticTest, TheChangedQuestionIsStoredWhereItWasShownFromAndNowhereElse) {
    // Appends at the end of the question text; the question that takes the text depends on which
    // row the case selects.
    const auto append = [this](const QString& tail) {
        memo()->setFocus();
        memo()->moveCursor(QTextCursor::End);
        typeText(memo(), tail);
    };
    // The question-changed prompt takes one Yes. New, Open and Close also ask kTestChanged, so
    // they need two.
    const auto answerYes = [this](int times) {
        prompts_.scriptAnswers(QList<PromptAnswer>(times, PromptAnswer::Yes));
    };
    // Clicks 5 pixels above the viewport's bottom, below the five rows, where no entry lies.
    const auto clickListBelowTheEntries = [this] {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          QPoint(10, list()->viewport()->height() - 5));
    };
    QString path;
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void(QList<QuestionRow>&)> expect;
    };
    const Case cases[] = {
        {"Save after editing entry 5",
         [&] {
             clickRow(4);
             append(QStringLiteral(" NEW"));
             answerYes(1);
             saveChoice(QStringLiteral("пять.qlm"));
             click(child("cImageSave"));
         },
         [](QList<QuestionRow>& rows) { rows[4].QuestionLine += " NEW"; }},
        {"a fact mark, then another entry",
         [&] {
             clickRow(2);
             mark("cFrameEditFact", QStringLiteral("cImageRadioAnswerFalse"));
             answerYes(1);
             clickRow(0);
         },
         [](QList<QuestionRow>& rows) { rows[2].Answers[0] = "false"; }},
        {"a multiple-choice tick, then New question",
         [&] {
             clickRow(1);
             mark("cFrameEditMultiple", QStringLiteral("cImageCheckAnswer2"));
             answerYes(1);
             click(child("cImageClear"));
         },
         [](QList<QuestionRow>& rows) { rows[1].Answers[1] = Cp1251(u"{A}б"); }},
        {"a click below the entries, then Accept",
         [&] {
             clickRow(3);
             append(QStringLiteral("!"));
             clickListBelowTheEntries();
             click(child("cImageAdd"));
         },
         [](QList<QuestionRow>& rows) { rows[3].QuestionLine += '!'; }},
        {"a refused store, then a retry",
         [&] {
             // Clearing the memo makes the first Add fail with a warning. The retry must still
             // store into row 2, keeping its kind tag.
             clickRow(2);
             memo()->clear();
             click(child("cImageAdd"));
             typeQuestion(QStringLiteral("Третий?"));
             click(child("cImageAdd"));
         },
         [](QList<QuestionRow>& rows) { rows[2].QuestionLine = Cp1251(u"{Q=fact}Третий?"); }},
        {"a move down, then Save",
         [&] {
             // The edited question is moved to row 1 before it is stored, so it must land in row 1
             // after the swap.
             clickRow(0);
             append(QStringLiteral("!"));
             click(child("cImageDown"));
             answerYes(1);
             saveChoice(QStringLiteral("пять.qlm"));
             click(child("cImageSave"));
         },
         [](QList<QuestionRow>& rows) {
             rows.swapItemsAt(0, 1);
             rows[1].QuestionLine += '!';
         }},
        {"a removal, then the next question edited and another entry",
         [&] {
             // After removing row 0, the next question is shown in its place and edited. The later
             // row click stores it into the new row 0.
             clickRow(0);
             click(child("cImageRem"));
             append(QStringLiteral("!"));
             answerYes(1);
             clickRow(3);
         },
         [](QList<QuestionRow>& rows) {
             rows.removeFirst();
             rows[0].QuestionLine += '!';
         }},
        {"New",
         [&] {
             clickRow(3);
             append(QStringLiteral("!"));
             answerYes(2);
             saveChoice(QStringLiteral("пять.qlm"));
             click(child("cImageNew"));
         },
         [](QList<QuestionRow>& rows) { rows[3].QuestionLine += '!'; }},
        {"Open",
         [&] {
             clickRow(1);
             append(QStringLiteral("!"));
             answerYes(2);
             saveChoice(QStringLiteral("пять.qlm"));
             // A cancelled open dialog after the save keeps the saved file as it is, so it can be
             // read back.
             prompts_.scriptOpenChoices({std::nullopt});
             click(child("cImageOpen"));
         },
         [](QList<QuestionRow>& rows) { rows[1].QuestionLine += '!'; }},
        {"Close",
         [&] {
             clickRow(4);
             append(QStringLiteral("!"));
             answerYes(2);
             saveChoice(QStringLiteral("пять.qlm"));
             click(child("cImageClose"));
         },
         [](QList<QuestionRow>& rows) { rows[4].QuestionLine += '!'; }},
    };
    // Show again because the Close case hides the window. Each case starts from a freshly written
    // file, with the expected rows parsed before opening.
    for (const Case& c : cases) {
        editor_.show();
        prompts_ = {};
        path = writeTest(QStringLiteral("пять.qlm"), kFiveQuestions);
        QList<QuestionRow> expected = savedQuestions(path);
        editor_.OpenTestFile(path);
        c.act();
        // When the act left the opened test with unsaved changes, it is saved to the same file so
        // the file reflects the slot.
        if (!editor_.session().editorFile().isEmpty() && !editor_.session().editorSaved()) {
            saveChoice(QStringLiteral("пять.qlm"));
            click(child("cImageSave"));
        }
        c.expect(expected);
        const QList<QuestionRow> saved = savedQuestions(path);
        EXPECT_EQ(saved.size(), expected.size()) << c.name;
        // Rows are compared up to the shorter length, so a size mismatch still reports which
        // entries differ, with the case name.
        for (qsizetype row = 0; row < std::min(saved.size(), expected.size()); ++row) {
            EXPECT_EQ(saved[row], expected[row]) << c.name << ", entry " << row + 1;
        }
    }
}

TEST_F(EditAutomaticTest, ATestOfTwentyThousandQuestionsOpensIntoTheList) {
    QStringList lines = {QStringLiteral("[Большой]")};
    // Twenty thousand rows test both the list and the total label, whose five-digit count must fit
    // left of the Down button.
    constexpr int kCount = 20000;
    for (int number = 1; number <= kCount; ++number) {
        lines << QString() << QStringLiteral("{Q}Вопрос %1").arg(number) << QStringLiteral("{A}да")
              << QStringLiteral("нет");
    }
    editor_.OpenTestFile(writeTest(QStringLiteral("большой.qlm"), lines));
    EXPECT_EQ(total(), QStringLiteral("Всего вопросов: 20000"));
    auto* totalLabel = child<QLabel>("cLabelTotal");
    EXPECT_GE(totalLabel->width(), totalLabel->sizeHint().width()) << "no digit is cut off";
    EXPECT_LT(placeOf("cLabelTotal").right(), placeOf("cImageDown").left());
    test::SaveScreenshot(editor_, QStringLiteral("simple-editor-twenty-thousand.png"));
    EXPECT_EQ(list()->model()->rowCount(), kCount);
    // Uniform item sizes let the list skip measuring each row, which matters at this count.
    EXPECT_TRUE(list()->uniformItemSizes());
    list()->scrollToBottom();
    // Events are processed after scrolling so the last row is laid out inside the viewport before
    // its rectangle is checked and clicked.
    QApplication::processEvents();
    const QModelIndex last = list()->model()->index(kCount - 1, 0);
    EXPECT_EQ(last.data().toString(), QStringLiteral("20000. Вопрос 20000"));
    EXPECT_TRUE(list()->viewport()->rect().contains(list()->visualRect(last)));
    clickRow(kCount - 1);
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("Вопрос 20000"));
}

// ---------------------------------------------------------------- keys

TEST_F(EditAutomaticTest, EnterStoresAndEscapeStartsANewQuestion) {
    openThreeQuestions();
    // Escape in the list leaves the shown question for the kind panel and drops the selection.
    pressKey(list(), Qt::Key_Escape);
    EXPECT_TRUE(child("cPanelNewQuestion")->isVisible());
    EXPECT_EQ(selectedRow(), -1);
    click(child("cImageNewInput"));
    typeQuestion(QStringLiteral("Столица?"));
    // Return in the question memo inserts a line break. The trailing break is dropped when stored,
    // giving "{Q=input}Столица?".
    pressKey(memo(), Qt::Key_Return);
    EXPECT_EQ(memo()->toPlainText(), QStringLiteral("Столица?\n")) << "Enter breaks the line";
    typeText(inFrame("cFrameEditInput", QStringLiteral("cMemoAnswer")), QStringLiteral("Париж"));
    pressKey(child("cEditImage"), Qt::Key_Return);
    // The new question goes after the three opened ones, as row index 3.
    EXPECT_EQ(slot().Questions.size(), 4);
    EXPECT_EQ(slot().Questions[3].QuestionLine, Cp1251(u"{Q=input}Столица?"));

    chooseKind("cImageNewSingle");
    typeQuestion(QStringLiteral("Из формы"));
    auto* answer = inFrame<QLineEdit>("cFrameEditSingle", QStringLiteral("cEditAnswer1"));
    typeText(answer, QStringLiteral("да"));
    mark("cFrameEditSingle", QStringLiteral("cImageRadioAnswer1"));
    pressKey(answer, Qt::Key_Return);
    EXPECT_EQ(slot().Questions.size(), 5) << "Enter in an answer field stores";

    typeQuestion(QStringLiteral("Ещё"));
    prompts_.scriptAnswers({PromptAnswer::No});
    // Escape in an answer field over a changed question asks first. No returns to the kind panel,
    // and the window stays open.
    pressKey(answer, Qt::Key_Escape);
    EXPECT_EQ(prompts(), QStringList{kQuestionChanged});
    EXPECT_TRUE(child("cPanelNewQuestion")->isVisible());
    EXPECT_TRUE(editor_.isVisible()) << "Escape in a field never closes the window";
}

// ---------------------------------------------------------------- the preview

TEST_F(EditAutomaticTest, ThePreviewShowsThePictureOrSaysWhyNot) {
    // Names are found in the test's folder.
    openThreeQuestions();
    // A 400×100 picture is saved in the test's folder under the opened question's picture name,
    // and a text file gets a picture extension.
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    ASSERT_TRUE(picture.save(saved_.path(QStringLiteral("картинка.png"))));
    saved_.write(QStringLiteral("текст.png"), "no picture here");
    struct Case {
        QString name;
        bool shown;
        QString text;
    };
    // An existing picture shows the panel with no message. A missing file or non-picture data
    // shows the panel with a message. An empty name hides the panel, and the list widens from 574
    // to 841.
    for (const Case& c :
         {Case{QStringLiteral("картинка.png"), true, QString()},
          Case{QStringLiteral("нет.png"), true, QStringLiteral("[Изображение не найдено]")},
          Case{QStringLiteral("текст.png"), true,
               QStringLiteral("[Неподдерживаемый формат изображения]")},
          Case{QString(), false, QString()}}) {
        auto* image = child<QLineEdit>("cEditImage");
        image->setFocus();
        image->selectAll();
        typeText(image, c.name);
        // With an empty name nothing was typed, so the old name is still selected and del()
        // removes it. After a typed name the cursor is at the end, and del() removes nothing.
        image->del();
        // Moving the focus out of the field is what the preview checks follow.
        memo()->setFocus();
        EXPECT_EQ(child("cPanelImage")->isVisible(), c.shown) << c.name.toStdString();
        EXPECT_EQ(child<QLabel>("cLabelSupported")->text(), c.text) << c.name.toStdString();
        EXPECT_EQ(list()->width(), c.shown ? 574 : 841) << c.name.toStdString();
    }
    // Row 1 has no picture, so the panel hides. Returning to row 0 shows it again from the file.
    clickRow(1);
    EXPECT_FALSE(child("cPanelImage")->isVisible());
    clickRow(0);
    EXPECT_TRUE(child("cPanelImage")->isVisible()) << "showing a question refreshes it";
    const QPixmap drawn = child<QLabel>("cPaintBox")->pixmap();
    // The drawn pixmap is the picture scaled to fit the 260×195 panel, and the panel keeps that
    // size.
    EXPECT_EQ(drawn.size(), FitIntoBox(picture.size(), QSize(260, 195)));
    EXPECT_EQ(child("cPanelImage")->size(), QSize(260, 195));
    test::SaveScreenshot(editor_, QStringLiteral("simple-editor-preview.png"));
}

// ---------------------------------------------------------------- layout

TEST_F(EditAutomaticTest, LaysOutByItsFormulasWithHalvesToEven) {
    // dx = 141 and dy = 97: their halves 70.5 and 48.5 go to the even neighbours 70 and 48.
    editor_.resize(998, 699);
    click(child("cImageNewSingle"));
    EXPECT_EQ(placeOf("cListQuestion").width(), 141 + 841);
    EXPECT_EQ(placeOf("cLabelTotal").left(), 141 + 368);
    EXPECT_EQ(placeOf("cImageDown").left(), 141 + 492);
    EXPECT_EQ(placeOf("cImageUp").left(), 141 + 540);
    // The picture panel moves by both dx and dy, while the save panel moves by the halves rounded
    // to even, 70 and 48.
    EXPECT_EQ(placeOf("cPanelImage").topLeft(), QPoint(141 + 589, 97 + 79));
    EXPECT_EQ(placeOf("cPanelSave").topLeft(), QPoint(70 + 364, 48 + 143));
    // The form spans the whole width and sits at the bottom, 699 − 145 = 554.
    EXPECT_EQ(placeOf("cFrameEditSingle"), QRect(0, 602 + 97 - 145, 998, 145));
    EXPECT_EQ(placeOf("cListQuestion").bottom() + 1, placeOf("cPanelImage").bottom() + 1);
    click(child("cImageClear"));
    const QRect memoPlace = placeOf("cMemoQuestion");
    const QRect panel = placeOf("cPanelNewQuestion");
    // The kind panel is centred on the memo vertically. Each half height is rounded half to even
    // before subtracting, as the layout does.
    EXPECT_EQ(panel.left(), 70 + 195);
    EXPECT_EQ(panel.top(), memoPlace.top() +
                               static_cast<int>(RoundHalfEven(memoPlace.height() / 2.0)) -
                               static_cast<int>(RoundHalfEven(panel.height() / 2.0)));

    // A small picture file with the opened question's picture name makes the preview show,
    // narrowing the list to 574 + 141 and moving the save panel to 70 + 230.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(saved_.path(QStringLiteral("картинка.png"))));
    openThreeQuestions();
    ASSERT_TRUE(child("cPanelImage")->isVisible());
    EXPECT_EQ(placeOf("cListQuestion").width(), 141 + 574);
    EXPECT_EQ(placeOf("cPanelSave").topLeft(), QPoint(70 + 230, 48 + 143));

    // A resize below the minimum is clamped back to 857×602.
    editor_.resize(500, 400);
    EXPECT_EQ(editor_.size(), QSize(857, 602));
}

// ---------------------------------------------------------------- saving

TEST_F(EditAutomaticTest, SavesTheTestAndAsksBeforeReplacingAnotherFile) {
    storeSingle(QStringLiteral("Вопрос"));
    // Set beforehand so the test can see that a successful save clears it.
    context_.LibraryFresh = true;
    click(child("cImageSave"));
    // An empty title stops the save with a warning before any save dialog is shown.
    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Необходимо указать название теста.")});
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Warning);
    EXPECT_TRUE(prompts_.saveRequests().isEmpty());

    auto* title = child<QLineEdit>("cEditNameTest");
    title->setFocus();
    // "✓" has no cp1251 code, so the save stops with a message and no save dialog.
    typeText(title, QStringLiteral("Тест ✓"));
    prompts_ = {};
    click(child("cImageSave"));
    EXPECT_EQ(prompts(), QStringList{QStringLiteral(
                             "Название теста содержит символы, которые невозможно сохранить в "
                             "файле теста. Замените или удалите их и сохраните тест снова.")});
    EXPECT_TRUE(prompts_.saveRequests().isEmpty());
    title->clear();
    typeText(title, QStringLiteral("Мой тест"));
    // The suggested file name is the title plus ".qlm". The chosen path "мой" has no extension, so
    // the file is written as "мой.qlm", which the caption then shows.
    const QString path = saveChoice(QStringLiteral("мой"));
    click(child("cImageSave"));
    ASSERT_EQ(prompts_.saveRequests().size(), 1);
    EXPECT_EQ(prompts_.saveRequests().first().fileName, QStringLiteral("Мой тест.qlm"));
    const QStringList written = readTest(path + QStringLiteral(".qlm"));
    // The written lines equal the canonical lines of the slot under the new title.
    EXPECT_EQ(written, unicode(CanonicalTestLines(slot(), Cp1251(u"Мой тест"))));
    EXPECT_EQ(written.first(), QStringLiteral("[Мой тест]"));
    EXPECT_TRUE(written.contains(QStringLiteral("{Q}Вопрос")));
    EXPECT_TRUE(written.contains(QStringLiteral("{A}Четыре")));
    EXPECT_TRUE(editor_.session().editorSaved());
    EXPECT_EQ(editor_.windowTitle(), kCaption + QStringLiteral(" - мой.qlm"));
    EXPECT_FALSE(context_.LibraryFresh);
    EXPECT_TRUE(child("cPanelSave")->isVisible());
    EXPECT_TRUE(child<QTimer>("cTimerSave")->isActive());
    editor_.hideSavePanel();
    EXPECT_FALSE(child("cPanelSave")->isVisible());

    const QString other = writeTest(QStringLiteral("другой.qlm"), {QStringLiteral("[Другой]")});
    // Appending "!" to the title makes the test changed again.
    typeText(title, QStringLiteral("!"));
    prompts_ = {};
    // Choosing an existing other file asks ReplaceFileQuestion with Yes/No. No leaves that file
    // untouched and the test unsaved.
    prompts_.scriptSaveChoices({SaveFileChoice{other, 0}});
    prompts_.scriptAnswers({PromptAnswer::No});
    click(child("cImageSave"));
    EXPECT_EQ(prompts(), QStringList{ReplaceFileQuestion(other)});
    EXPECT_EQ(prompts_.shown().first().buttons, PromptButtons::YesNo);
    EXPECT_EQ(readTest(other), QStringList{QStringLiteral("[Другой]")});
    EXPECT_FALSE(editor_.session().editorSaved());
}

TEST_F(EditAutomaticTest, AFolderThatCannotBeWrittenKeepsTheOldFile) {
    // File permissions do not stop the superuser, so the locked folder could not make the write
    // fail.
    if (::geteuid() == 0) {
        GTEST_SKIP() << "the superuser writes into every folder";
    }
    storeSingle(QStringLiteral("Вопрос"));
    typeText(child("cEditNameTest"), QStringLiteral("Тест"));
    const QString locked = saved_.path(QStringLiteral("закрыто"));
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString old = QDir(locked).filePath(QStringLiteral("тест.qlm"));
    ASSERT_TRUE(WriteTextTestLines(old, {Cp1251(u"[Старый]")}, {}, nullptr));
    // Read and execute only, so the folder's entries cannot be created, renamed or removed.
    ASSERT_TRUE(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
    prompts_.scriptAnswers({PromptAnswer::Yes});
    prompts_.scriptSaveChoices({SaveFileChoice{old, 0}});
    EXPECT_FALSE(editor_.SaveTest());
    // Permissions are restored before the assertions below, so an early return still leaves the
    // folder removable.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The replace question is answered Yes, and then the failed write gives an error. The message
    // starts with the native path and CRLF, and the old file keeps its content.
    ASSERT_EQ(prompts_.shown().size(), 2);
    EXPECT_EQ(prompts().first(), ReplaceFileQuestion(old));
    EXPECT_EQ(prompts_.shown().last().icon, PromptIcon::Error);
    EXPECT_TRUE(prompts().last().startsWith(QDir::toNativeSeparators(old) + "\r\n"));
    EXPECT_EQ(readTest(old), QStringList{QStringLiteral("[Старый]")});
    EXPECT_FALSE(editor_.session().editorSaved());
    EXPECT_FALSE(child("cPanelSave")->isVisible());
}

TEST_F(EditAutomaticTest, AFailedWriteIsReportedAndTheTestStaysUnsaved) {
    storeSingle(QStringLiteral("Вопрос"));
    typeText(child("cEditNameTest"), QStringLiteral("Тест"));
    // The folder does not exist, so the file does not exist either. That is why no replace
    // question comes before the single error.
    const QString missingFolder = saved_.path(QStringLiteral("нет/тест.qlm"));
    prompts_.scriptSaveChoices({SaveFileChoice{missingFolder, 0}});
    EXPECT_FALSE(editor_.SaveTest());
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Error);
    EXPECT_TRUE(prompts().first().startsWith(QDir::toNativeSeparators(missingFolder) + "\r\n"));
    EXPECT_FALSE(child("cPanelSave")->isVisible());
    EXPECT_FALSE(editor_.session().editorSaved());
    // A failed first save leaves no file name in the session and none in the caption.
    EXPECT_TRUE(editor_.session().editorFile().isEmpty());
    EXPECT_EQ(editor_.windowTitle(), kCaption);
}

// Saving first asks about the changed question. Yes tries to store it, the store fails on the
// emptied right answer, and the save stops before any save dialog with row 0 still selected.
TEST_F(EditAutomaticTest, SavingAsksAboutTheChangedQuestionFirst) {
    openThreeQuestions();
    auto* marked = inFrame<QLineEdit>("cFrameEditSingle", QStringLiteral("cEditAnswer2"));
    marked->setFocus();
    marked->selectAll();
    pressKey(marked, Qt::Key_Backspace);
    prompts_.scriptAnswers({PromptAnswer::Yes});
    EXPECT_FALSE(editor_.SaveTest());
    EXPECT_EQ(prompts(), (QStringList{kQuestionChanged, kNoSingleAnswer}));
    EXPECT_TRUE(prompts_.saveRequests().isEmpty()) << "a failed store ends the save";
    EXPECT_EQ(selectedRow(), 0);
}

// ---------------------------------------------------------------- new, open and close

TEST_F(EditAutomaticTest, NewAndOpenAskAboutTheTestFirst) {
    openThreeQuestions();
    // Moving a question marks the test unsaved, so New and Open ask kTestChanged with
    // Yes/No/Cancel.
    click(child("cImageDown"));
    // Cancel on both keeps the three questions and never reaches the open dialog.
    prompts_.scriptAnswers({PromptAnswer::Cancel, PromptAnswer::Cancel});
    click(child("cImageNew"));
    click(child("cImageOpen"));
    EXPECT_EQ(prompts(), (QStringList{kTestChanged, kTestChanged}));
    EXPECT_EQ(prompts_.shown().first().icon, PromptIcon::Warning);
    EXPECT_EQ(prompts_.shown().first().buttons, PromptButtons::YesNoCancel);
    EXPECT_TRUE(prompts_.openRequests().isEmpty());
    EXPECT_EQ(entries().size(), 3);

    // No skips saving. The open dialog is then cancelled, which keeps the test but clears the form
    // and the selection.
    prompts_.scriptAnswers({PromptAnswer::No});
    prompts_.scriptOpenChoices({std::nullopt});
    click(child("cImageOpen"));
    ASSERT_EQ(prompts_.openRequests().size(), 1);
    EXPECT_EQ(entries().size(), 3) << "a cancelled dialog keeps the test";
    EXPECT_EQ(selectedRow(), -1) << "but clears the form";
    EXPECT_TRUE(memo()->toPlainText().isEmpty());

    // No on New empties the list, caption and title, and brings back the kind panel.
    prompts_.scriptAnswers({PromptAnswer::No});
    click(child("cImageNew"));
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_EQ(editor_.windowTitle(), kCaption);
    EXPECT_TRUE(child<QLineEdit>("cEditNameTest")->text().isEmpty());
    EXPECT_TRUE(child("cPanelNewQuestion")->isVisible());
}

// Cancel keeps the window. No closes without saving. Yes with a save choice saves and closes. Yes
// with no scripted save choice does not close.
TEST_F(EditAutomaticTest, ClosingAsksAboutAnUnsavedTest) {
    struct Case {
        PromptAnswer answer;
        bool saveChosen;
        bool closes;
    };
    int closings = 0;
    for (const Case& c :
         {Case{PromptAnswer::Cancel, false, false}, Case{PromptAnswer::No, false, true},
          Case{PromptAnswer::Yes, true, true}, Case{PromptAnswer::Yes, false, false}}) {
        editor_.show();
        openThreeQuestions();
        click(child("cImageDown"));
        prompts_ = {};
        prompts_.scriptAnswers({c.answer});
        if (c.saveChosen) {
            saveChoice(QStringLiteral("закрытие.qlm"));
        }
        click(child("cImageClose"));
        // value(0) yields an empty string when nothing was asked, so a missing prompt fails the
        // comparison instead of indexing out of range.
        EXPECT_EQ(prompts().value(0), kTestChanged);
        EXPECT_EQ(editor_.isVisible(), !c.closes);
        closings += c.closes ? 1 : 0;
        // The navigator counts closings, and this sum covers only the cases that close.
        EXPECT_EQ(navigator_.closed, closings);
        if (c.closes) {
            EXPECT_TRUE(slot().Questions.isEmpty()) << "closing leaves a new test behind";
        }
    }
    // Only the Yes case with a save choice writes this file, and it carries the opened test's
    // title.
    EXPECT_EQ(readTest(saved_.path(QStringLiteral("закрытие.qlm"))).first(),
              QStringLiteral("[Три вопроса]"));
}

TEST_F(EditAutomaticTest, ClosingAsksAboutTheQuestionAndEscapeInTheTitleCloses) {
    openThreeQuestions();
    auto* marked = inFrame<QLineEdit>("cFrameEditSingle", QStringLiteral("cEditAnswer2"));
    marked->setFocus();
    marked->selectAll();
    pressKey(marked, Qt::Key_Backspace);
    prompts_.scriptAnswers({PromptAnswer::Yes});
    // Closing asks about the changed question first. Yes and a failed store keep the window open.
    editor_.close();
    EXPECT_EQ(prompts(), (QStringList{kQuestionChanged, kNoSingleAnswer}));
    EXPECT_TRUE(editor_.isVisible()) << "a failed store keeps the window open";

    prompts_ = {};
    // The scripted No answers what New asks, so New proceeds to an empty test.
    prompts_.scriptAnswers({PromptAnswer::No});
    click(child("cImageNew"));
    typeText(child("cEditNameTest"), QStringLiteral("Только название"));
    prompts_ = {};
    // A title typed into a new test with no questions counts as nothing to save. Escape in the
    // title closes the window with no prompt.
    pressKey(child("cEditNameTest"), Qt::Key_Escape);
    EXPECT_TRUE(prompts().isEmpty()) << "a title alone is nothing to save";
    EXPECT_FALSE(editor_.isVisible());
    EXPECT_EQ(navigator_.closed, 1);
}

// ---------------------------------------------------------------- the dialogs

TEST_F(EditAutomaticTest, EachButtonOpensItsDialogAndCancelChangesNothing) {
    struct Case {
        const char* frame;  // none for a button of the window itself
        const char* button;
        int row;
        const char* dialog;
    };
    // The rows chosen make the parameters and notes visible: row 3 is the matching question with
    // its {S} and {N} lines.
    const Case cases[] = {
        {nullptr, "cImageSettingsTest", 0, "frmSettingsTest"},
        {nullptr, "cImageSettingsQuest", 3, "frmSettingsQuest"},
        {nullptr, "cImageBrowse", 0, "frmBrowseImage"},
        {"cFrameEditSingle", "cImageBrowseAnswer1", 0, "frmBrowseAnswer"},
        {"cFrameEditMatch", "cImageBrowseVariant5", 3, "frmBrowseAnswer"},
    };
    openFourQuestions();
    const TestHeader header = slot().Header;
    const QList<QuestionRow> questions = slot().Questions;
    for (const Case& c : cases) {
        clickRow(c.row);
        QWidget* button =
            c.frame != nullptr ? inFrame(c.frame, QString::fromLatin1(c.button)) : child(c.button);
        EXPECT_TRUE(button->isEnabled()) << c.button;
        EXPECT_TRUE(button->toolTip().isEmpty()) << c.button;
        QDialog* shown = dialog(c.dialog);
        bool modal = false;
        // The handler is arranged before the click that brings the dialog up. It records whether
        // the dialog is the active modal widget and presses Cancel.
        test::whileShown(*shown, [&] {
            modal = QApplication::activeModalWidget() == shown;
            click(inDialog(shown, "cImageCancel"));
        });
        click(button);
        EXPECT_TRUE(modal) << c.button;
        EXPECT_EQ(shown->parentWidget(), &editor_) << c.button;
        EXPECT_EQ(slot().Header, header) << c.button;
        EXPECT_EQ(slot().Questions, questions) << c.button;
        // Cancel leaves header, rows, the shown question's parameters and notes, the saved flag
        // and the edited flag as before.
        EXPECT_EQ(editor_.session().currentParams(), questions[c.row].Params) << c.button;
        EXPECT_EQ(editor_.session().currentNotes(), questions[c.row].Notes) << c.button;
        EXPECT_TRUE(editor_.session().editorSaved()) << c.button;
        EXPECT_FALSE(editor_.session().questionEdited()) << c.button;
    }
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
}

TEST_F(EditAutomaticTest, TestParametersDoneStoresTheHeaderAndMarksTheTestChanged) {
    const QString path = openThreeQuestions();
    QDialog* parameters = dialog("frmSettingsTest");
    test::whileShown(*parameters, [&] {
        // The version field is filled from the context's program version.
        EXPECT_EQ(inDialog<QLineEdit>(parameters, "cEditVersion")->text(), context_.ProgramVersion);
        inDialog<QLineEdit>(parameters, "cEditGroup")->setText(QStringLiteral("Группа 1"));
        inDialog<QLineEdit>(parameters, "cEditHour")->setText(QStringLiteral("01"));
        inDialog<QLineEdit>(parameters, "cEditMin")->setText(QStringLiteral("30"));
        inDialog<QLineEdit>(parameters, "cEditEnlarge")->setText(QStringLiteral("50"));
        inDialog<QLineEdit>(parameters, "cEditSelect")->setText(QStringLiteral("2"));
        click(inDialog(parameters, "cImageDone"));
    });
    click(child("cImageSettingsTest"));
    EXPECT_EQ(slot().Header.Group, Cp1251(u"Группа 1"));
    // Hour "01" and minutes "30" become 90 × 60 = 5400 seconds, and are written back as
    // "Time=01:30".
    EXPECT_EQ(slot().Header.TimeLimit, 90 * 60);
    EXPECT_EQ(slot().Header.Enlarge, 50);
    EXPECT_EQ(slot().Header.Select, 2);
    // A header change marks the test unsaved but leaves the shown question unedited.
    EXPECT_FALSE(editor_.session().editorSaved());
    EXPECT_FALSE(editor_.session().questionEdited()) << "the question on the form is untouched";

    prompts_.scriptSaveChoices({SaveFileChoice{path, 0}});
    ASSERT_TRUE(editor_.SaveTest());
    const QStringList written = readTest(path);
    for (const char* line : {"Group=Группа 1", "Time=01:30", "Enlarge=50", "Select=2"}) {
        EXPECT_TRUE(written.contains(QString::fromUtf8(line))) << line;
    }
}

TEST_F(EditAutomaticTest, QuestionParametersDoneChangesTheShownQuestion) {
    openThreeQuestions();
    clickRow(1);
    ASSERT_EQ(editor_.session().editedIndex(), 1);
    QDialog* parameters = dialog("frmSettingsQuest");
    test::whileShown(*parameters, [&] {
        click(inDialog(parameters, "cImageRadioType2"));
        click(inDialog(parameters, "cImageRadioRegister1"));
        inDialog<QPlainTextEdit>(parameters, "cMemoNote")
            ->setPlainText(QStringLiteral("Подсказка"));
        click(inDialog(parameters, "cImageDone"));
    });
    click(child("cImageSettingsQuest"));
    // Type 2 and register 1 become "type=2;register=yes;" on the session only. The slot is
    // untouched until the question is left.
    EXPECT_EQ(editor_.session().currentParams(), "type=2;register=yes;");
    EXPECT_EQ(editor_.session().currentNotes(), Cp1251(u"Подсказка"));
    EXPECT_TRUE(editor_.session().questionEdited());
    EXPECT_EQ(editor_.session().editedIndex(), 1);
    EXPECT_TRUE(editor_.session().editorSaved()) << "nothing is stored yet";

    // Leaving the question stores it into its own row, not the one the list had before.
    prompts_.scriptAnswers({PromptAnswer::Yes});
    // Yes stores the parameters and notes into row 1, where the question was shown. Row 0 keeps
    // its text and empty parameters.
    clickRow(2);
    EXPECT_EQ(prompts(), QStringList{kQuestionChanged});
    EXPECT_EQ(slot().Questions[1].QuestionLine, Cp1251(u"{Q=multiple}Второй"));
    EXPECT_EQ(slot().Questions[1].Params, "type=2;register=yes;");
    EXPECT_EQ(slot().Questions[1].Notes, Cp1251(u"Подсказка"));
    EXPECT_EQ(slot().Questions[0].QuestionLine, Cp1251(u"{Q}Первый\\nвопрос"));
    EXPECT_TRUE(slot().Questions[0].Params.isEmpty());
}

TEST_F(EditAutomaticTest, TheQuestionParametersPickFilesInTheirModesRelativeToTheTest) {
    openThreeQuestions();
    saved_.write(QStringLiteral("схема.pdf"), "%PDF");
    saved_.write(QStringLiteral("справка.txt"), "text");
    QDialog* parameters = dialog("frmSettingsQuest");
    QDialog* picker = dialog("frmBrowseFile");
    // The file picker is owned by the question-parameters dialog, not by the editor.
    EXPECT_EQ(picker->parentWidget(), parameters) << "the picker stands over the parameters";
    // Arranges the picker's handler, then clicks the parameters' browse button. The handler checks
    // the type line, picks the file and presses Done.
    const auto choose = [&](const char* browse, const QString& typeLine, const QString& file) {
        test::whileShown(*picker, [&] {
            EXPECT_EQ(inDialog<QLabel>(picker, "cLabelFileType")->text(), typeLine);
            test::clickListEntry(*inDialog<QListView>(picker, "cListFile"), file);
            click(inDialog(picker, "cImageDone"));
        });
        click(inDialog(parameters, browse));
    };
    struct Leave {
        const char* button;
        QByteArray params;
        bool edited;
    };
    // The same two picks end either with the parameters' Cancel, which drops both, or with Done.
    // Done writes both relative names into the parameters and marks the question edited.
    for (const Leave& leave :
         {Leave{"cImageCancel", {}, false},
          Leave{"cImageDone", Cp1251(u"file=схема.pdf;text=справка.txt;"), true}}) {
        test::whileShown(*parameters, [&] {
            choose("cImageBrowseFileOther", QStringLiteral("* Файлы всех форматов"),
                   QStringLiteral("схема.pdf"));
            choose("cImageBrowseFileText", QStringLiteral("* Текстовые (.txt) и HTML (.htm) файлы"),
                   QStringLiteral("справка.txt"));
            EXPECT_EQ(inDialog<QLineEdit>(parameters, "cEditFileOther")->text(),
                      QStringLiteral("схема.pdf"));
            EXPECT_EQ(inDialog<QLineEdit>(parameters, "cEditFileText")->text(),
                      QStringLiteral("справка.txt"));
            // Picks inside the open parameters dialog change nothing on the session until the
            // dialog's own Done.
            EXPECT_FALSE(editor_.session().questionEdited()) << "the parameters' Done decides";
            click(inDialog(parameters, leave.button));
        });
        click(child("cImageSettingsQuest"));
        EXPECT_EQ(editor_.session().currentParams(), leave.params) << leave.button;
        EXPECT_EQ(editor_.session().questionEdited(), leave.edited) << leave.button;
    }
}

TEST_F(EditAutomaticTest, TheImagePickersChoiceGoesIntoThePictureFieldAndThePreview) {
    openThreeQuestions();
    // The opened question names a picture that this test never creates, so the picker starts in
    // the test's folder with a trailing separator.
    ASSERT_EQ(child<QLabel>("cLabelSupported")->text(), QStringLiteral("[Изображение не найдено]"));
    const QString pictures = saved_.path(QStringLiteral("рисунки"));
    ASSERT_TRUE(QDir().mkpath(pictures));
    QImage picture(400, 100, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(QDir(pictures).filePath(QStringLiteral("кот.png"))));
    // The picker's own browse button asks for a folder, which is answered with the new subfolder.
    prompts_.scriptFolderChoices({pictures});
    QDialog* picker = dialog("frmBrowseImage");
    test::whileShown(*picker, [&] {
        EXPECT_EQ(inDialog<QLineEdit>(picker, "cEditImagePath")->text(),
                  QDir::toNativeSeparators(
                      QFileInfo(editor_.session().editorFile()).absolutePath() + u'/'))
            << "a missing picture starts the picker in the test's folder";
        click(inDialog(picker, "cImageBrowse"));
        test::clickListEntry(*inDialog<QListView>(picker, "cListImage"), QStringLiteral("кот.png"));
        click(inDialog(picker, "cImageDone"));
    });
    click(child("cImageBrowse"));
    auto* image = child<QLineEdit>("cEditImage");
    // The choice is stored relative to the test's folder with native separators. The field gets
    // the focus with the cursor at its end.
    const QString stored = QDir::toNativeSeparators(QStringLiteral("рисунки/кот.png"));
    EXPECT_EQ(image->text(), stored);
    EXPECT_EQ(editor_.focusWidget(), image);
    EXPECT_EQ(image->cursorPosition(), stored.size());
    EXPECT_TRUE(editor_.session().questionEdited());
    // Polled, because the preview may follow only after the event loop has run.
    EXPECT_TRUE(QTest::qWaitFor([this] {
        return child<QLabel>("cLabelSupported")->text().isEmpty();
    })) << "the preview follows the choice";
    EXPECT_EQ(child<QLabel>("cPaintBox")->pixmap().size(),
              FitIntoBox(picture.size(), QSize(260, 195)));
    click(child("cImageAdd"));
    EXPECT_EQ(slot().Questions[0].Picture, ToCp1251(stored));
}

TEST_F(EditAutomaticTest, TheAnswerDialogEditsTheFieldOfTheQuestionsKind) {
    struct Case {
        int row;
        const char* frame;
        const char* button;
        const char* field;
        const char* untouched;  // the field of the same row in the other column
    };
    // The matching form's second right-hand field is answer field 7.
    const Case cases[] = {
        {0, "cFrameEditSingle", "cImageBrowseAnswer2", "cEditAnswer2", "cEditAnswer1"},
        {3, "cFrameEditMatch", "cImageBrowseVariant2", "cEditVariant2", "cEditAnswer2"},
    };
    openFourQuestions();
    // The answer dialog appends to the field's text, and a long tail checks that nothing is cut
    // off on the way back.
    const QString tail = QStringLiteral(" - ") + QString(300, u'ж');
    for (const Case& c : cases) {
        // Answers a possible question-changed prompt left by the previous case with No, before the
        // row is selected.
        prompts_.scriptAnswers({PromptAnswer::No});
        clickRow(c.row);
        auto* field = inFrame<QLineEdit>(c.frame, QString::fromLatin1(c.field));
        auto* other = inFrame<QLineEdit>(c.frame, QString::fromLatin1(c.untouched));
        const QString before = field->text();
        const QString otherBefore = other->text();
        QDialog* answer = dialog("frmBrowseAnswer");
        test::whileShown(*answer, [&] {
            auto* memo = inDialog<QPlainTextEdit>(answer, "cMemoAnswer");
            EXPECT_EQ(memo->toPlainText(), before) << c.field;
            // The dialog opens with the field's text and the cursor at its end, so typing appends.
            EXPECT_EQ(memo->textCursor().position(), before.size()) << c.field;
            typeText(memo, tail);
            click(inDialog(answer, "cImageDone"));
        });
        click(inFrame(c.frame, QString::fromLatin1(c.button)));
        EXPECT_EQ(field->text(), before + tail) << c.field;
        // Only the field behind the pressed button changes. The same row's field in the other
        // column keeps its text.
        EXPECT_EQ(other->text(), otherBefore) << c.field;
        EXPECT_EQ(editor_.focusWidget(), field) << c.field;
        EXPECT_EQ(field->cursorPosition(), field->text().size()) << c.field;
        EXPECT_TRUE(editor_.session().questionEdited()) << c.field;
    }
    // Storing the matching question puts the edited text, with the tail, into its second answer
    // line.
    click(child("cImageAdd"));
    EXPECT_EQ(slot().Questions[3].Answers[1], ToCp1251(QStringLiteral("B=2") + tail));
}

TEST_F(EditAutomaticTest, ANewTestClosesEveryDialog) {
    const std::pair<const char*, const char*> buttons[] = {
        {"cImageSettingsTest", "frmSettingsTest"},
        {"cImageSettingsQuest", "frmSettingsQuest"},
        {"cImageBrowse", "frmBrowseImage"},
    };
    // NewTestCommand runs while the dialog is up. The dialog must be gone right after it returns.
    const auto startNewTestWhileShown = [this](QDialog* shown) {
        test::whileShown(*shown, [this, shown] {
            editor_.NewTestCommand();
            EXPECT_FALSE(shown->isVisible()) << shown->objectName().toStdString();
        });
    };
    for (const auto& [button, name] : buttons) {
        openThreeQuestions();
        startNewTestWhileShown(dialog(name));
        click(child(button));
        // After New the list, header, picture field and edited flag are all reset, whichever
        // dialog was open.
        EXPECT_TRUE(entries().isEmpty()) << name;
        EXPECT_EQ(slot().Header, TestHeader{}) << name;
        EXPECT_TRUE(child<QLineEdit>("cEditImage")->text().isEmpty()) << name;
        EXPECT_FALSE(editor_.session().questionEdited()) << name;
    }

    openThreeQuestions();
    startNewTestWhileShown(dialog("frmBrowseAnswer"));
    click(inFrame("cFrameEditSingle", QStringLiteral("cImageBrowseAnswer1")));
    EXPECT_TRUE(
        inFrame<QLineEdit>("cFrameEditSingle", QStringLiteral("cEditAnswer1"))->text().isEmpty());

    // The file picker opened from the question parameters closes with them.
    openThreeQuestions();
    QDialog* parameters = dialog("frmSettingsQuest");
    // New is started from inside the file picker, which stands over the parameters dialog. Both
    // must be closed by the time the picker's handler returns.
    test::whileShown(*parameters, [&] {
        startNewTestWhileShown(dialog("frmBrowseFile"));
        click(inDialog(parameters, "cImageBrowseFileOther"));
        EXPECT_FALSE(parameters->isVisible());
    });
    click(child("cImageSettingsQuest"));
    EXPECT_TRUE(entries().isEmpty());
    EXPECT_FALSE(editor_.session().questionEdited());
}

// ---------------------------------------------------------------- screenshots

TEST_F(EditAutomaticTest, SavesScreenshotsOfTheKindChoiceAndEveryForm) {
    // One question from storeSingle plus six filled forms gives the seven rows checked at the end.
    typeText(child("cEditNameTest"), QStringLiteral("География"));
    storeSingle(QStringLiteral("Сколько материков на Земле?"));
    click(child("cImageClear"));
    test::SaveScreenshot(editor_, QStringLiteral("simple-editor-kinds.png"));

    // Field names are the prefix plus a 1-based number, for example cEditAnswer1 to cEditAnswer4.
    const auto fill = [this](const char* frame, const char* field, const QStringList& texts) {
        for (qsizetype index = 0; index < texts.size(); ++index) {
            typeAnswer(frame, QStringLiteral("%1%2").arg(QLatin1String(field)).arg(index + 1),
                       texts[index]);
        }
    };
    chooseKind("cImageNewSingle");
    typeQuestion(QStringLiteral("Самая длинная река Европы?"));
    fill("cFrameEditSingle", "cEditAnswer", {"Дунай", "Волга", "Рейн", "Днепр"});
    mark("cFrameEditSingle", QStringLiteral("cImageRadioAnswer2"));
    test::SaveScreenshot(editor_, QStringLiteral("simple-editor-single.png"));
    click(child("cImageAdd"));

    chooseKind("cImageNewMultiple");
    typeQuestion(QStringLiteral("Какие страны граничат с Россией?"));
    fill("cFrameEditMultiple", "cEditAnswer",
         {"Норвегия", "Испания", "Китай", "Италия", "Монголия"});
    for (const char* tick : {"cImageCheckAnswer1", "cImageCheckAnswer3", "cImageCheckAnswer5"}) {
        mark("cFrameEditMultiple", QString::fromLatin1(tick));
    }
    test::SaveScreenshot(editor_, QStringLiteral("simple-editor-multiple.png"));
    click(child("cImageAdd"));

    chooseKind("cImageNewRange");
    typeQuestion(QStringLiteral("Высота Эльбруса в метрах?"));
    typeText(inFrame("cFrameEditInput", QStringLiteral("cMemoAnswer")),
             QStringLiteral("5600<>5700\n5642"));
    test::SaveScreenshot(editor_, QStringLiteral("simple-editor-input.png"));
    click(child("cImageAdd"));

    chooseKind("cImageNewOrder");
    typeQuestion(QStringLiteral("Расположите города с запада на восток"));
    fill("cFrameEditOrder", "cEditAnswer", {"Калининград", "Москва", "Новосибирск", "Владивосток"});
    test::SaveScreenshot(editor_, QStringLiteral("simple-editor-order.png"));
    click(child("cImageAdd"));

    chooseKind("cImageNewMatch");
    typeQuestion(QStringLiteral("Сопоставьте страны и столицы"));
    fill("cFrameEditMatch", "cEditAnswer", {"Франция", "Италия", "Испания"});
    fill("cFrameEditMatch", "cEditVariant", {"Париж", "Рим", "Мадрид"});
    test::SaveScreenshot(editor_, QStringLiteral("simple-editor-match.png"));
    click(child("cImageAdd"));

    chooseKind("cImageNewFact");
    typeQuestion(QStringLiteral("Байкал - самое глубокое озеро на Земле"));
    mark("cFrameEditFact", QStringLiteral("cImageRadioAnswerTrue"));
    // Both fact captions must get at least their size hint, so neither is cut in the screenshot.
    for (const char* caption : {"cLabelAnswerTrue", "cLabelAnswerFalse"}) {
        auto* label = inFrame<QLabel>("cFrameEditFact", QString::fromLatin1(caption));
        EXPECT_GE(label->width(), label->sizeHint().width()) << caption << " shows whole";
    }
    test::SaveScreenshot(editor_, QStringLiteral("simple-editor-fact.png"));
    click(child("cImageAdd"));
    EXPECT_EQ(slot().Questions.size(), 7);
    EXPECT_TRUE(prompts().isEmpty()) << prompts().join(u'|').toStdString();
}

// Every control the keyboard reaches has a role and a name for assistive technology.
TEST_F(EditAutomaticTest, EveryControlIsNamedForAssistiveTechnology) {
    // An empty string means no unnamed control was found. Comparing as std::string prints the
    // offending names on failure.
    EXPECT_EQ(test::UnnamedControls(editor_).toStdString(), "");
}

}  // namespace
}  // namespace quilmar
