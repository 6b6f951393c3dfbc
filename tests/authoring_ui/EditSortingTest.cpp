/*
 * Drives the two-sided question sorter through its real widgets. Each test writes test files into
 * a temporary folder, opens them on the left and right side, presses buttons, clicks rows and
 * sends keys, then checks the visible controls, the session's per-side saved flags and the shared
 * context's test slots. SetUp shows and activates the window, so every test starts with it
 * focused. Controls are looked up by object name, and each per-side control carries the suffix 1
 * for left or 2 for right. The recording prompt service takes scripted file choices and answers
 * before the click that needs them, and afterwards reports what was asked and shown.
 */
#include "authoring/ui/TfrmEditSorting.h"

#include "authoring/EditorFiles.h"
#include "authoring/ui/TfrmSettingsTest.h"
#include "base/Cp1251.h"
#include "settings/AppContext.h"
#include "settings/SettingsStore.h"
#include "support/AccessibilityAudit.h"
#include "support/Controls.h"
#include "support/DefaultThemeFixture.h"
#include "support/ModalDialogs.h"
#include "support/RecordingPromptService.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::click;

// Asked before a changed side is replaced or closed. The side's name sets the two texts apart, so
// tests can tell which side was asked and in what order.
const QString kLeftQuestion = QStringLiteral("Сохранить изменения в текущем тесте СЛЕВА?");
const QString kRightQuestion = QStringLiteral("Сохранить изменения в текущем тесте СПРАВА?");

// The members context_, theme_, prompts_ and exeDir_ used here are not declared in this class, so
// they come from DefaultThemeFixture.
class EditSortingTest : public test::DefaultThemeFixture {
protected:
    void SetUp() override {
        // A fatal failure in the base setup ends the test here, before the window is shown.
        ASSERT_NO_FATAL_FAILURE(test::DefaultThemeFixture::SetUp());
        sorter_.show();
        sorter_.activateWindow();
        // Focus checks such as hasFocus and the Escape key clicks depend on the window being
        // active, so the test stops if it never becomes active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sorter_));
    }

    template <typename Control = QWidget>
    Control* child(const QString& name) const {
        return test::child<Control>(sorter_, name);
    }
    // A control of a side: its name followed by the side's number.
    template <typename Control = QWidget>
    Control* of(SorterSideId side, const char* name) const {
        // For example, of(SorterSideId::Right, "cListQuestion") looks up "cListQuestion2".
        return child<Control>(QString::fromLatin1(name) +
                              (side == SorterSideId::Left ? u'1' : u'2'));
    }

    QListView* list(SorterSideId side) const { return of<QListView>(side, "cListQuestion"); }
    QString memo(SorterSideId side) const {
        return of<QPlainTextEdit>(side, "cMemoQuestion")->toPlainText();
    }
    bool previewShown(SorterSideId side) const { return of(side, "cPanelImage")->isVisible(); }
    QString total(SorterSideId side) const { return of<QLabel>(side, "cLabelTotal")->text(); }
    bool saved(SorterSideId side) const { return sorter_.session().side(side).saved(); }

    // Reads each row's display text from the list's model. That text includes the entry's number
    // prefix, as in "1. Вопрос 1".
    QStringList entries(SorterSideId side) const {
        QStringList result;
        const QAbstractItemModel* model = list(side)->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            result.append(model->index(row, 0).data().toString());
        }
        return result;
    }

    // Returns -1 when nothing is selected, and otherwise the row of the first selected index.
    int selectedRow(SorterSideId side) const {
        const QModelIndexList selected = list(side)->selectionModel()->selectedIndexes();
        return selected.isEmpty() ? -1 : selected.first().row();
    }

    // Focuses the list first, then clicks the centre of the row's rectangle in the viewport, as a
    // user's click would land.
    void clickRow(SorterSideId side, int row) {
        QListView* view = list(side);
        view->setFocus();
        const QRect entry = view->visualRect(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entry.center());
    }

    // A test of count questions "Вопрос N" whose picture, when given, is named on each.
    QString writeTest(const QString& name, const char16_t* title, int count,
                      const QByteArray& picture = {}) {
        // The file starts with the bracketed title and an empty line. Each question then adds a
        // blank line, a {Q} line, an optional {P} picture line and a {A} answer line, all
        // Cp1251-encoded. For count 2 without a picture: "[T]", "", "", "{Q}Вопрос 1", "{A}да",
        // "", "{Q}Вопрос 2", "{A}да".
        QByteArrayList lines = {'[' + Cp1251(title) + ']', {}};
        for (int number = 1; number <= count; ++number) {
            lines.append(QByteArray());
            lines.append(Cp1251(u"{Q}Вопрос ") + QByteArray::number(number));
            if (!picture.isEmpty()) {
                lines.append("{P}" + picture);
            }
            lines.append(Cp1251(u"{A}да"));
        }
        const QString path = files_.path(name);
        // EXPECT rather than ASSERT, so a failed write is reported and the path is still returned
        // to the caller.
        EXPECT_TRUE(WriteTextTestLines(path, lines, {}, nullptr));
        return path;
    }

    void openSide(SorterSideId side, const QString& path) {
        // The open button asks the prompt service for a file, so the choice must be scripted
        // before the click.
        prompts_.scriptOpenChoices({path});
        click(of(side, "cImageOpen"));
    }

    void openBoth(int leftCount, int rightCount) {
        // Both files go into the same temporary folder, which the later tests rely on when they
        // save onto or reopen these names.
        openSide(SorterSideId::Left, writeTest(QStringLiteral("левый.qlm"), u"Левый", leftCount));
        openSide(SorterSideId::Right,
                 writeTest(QStringLiteral("правый.qlm"), u"Правый", rightCount));
    }

    // Removes the first question of each side, so both have unsaved questions.
    void changeBoth() {
        // Leaves each side one question short and unsaved, which is what the open, new and close
        // prompts then ask about.
        for (const SorterSideId side : {SorterSideId::Left, SorterSideId::Right}) {
            clickRow(side, 0);
            click(of(side, "cImageRem"));
        }
    }

    QRect placeOf(const QString& name) const {
        QWidget* control = child(name);
        // Maps to the sorter's own coordinates, so positions can be compared with the window's
        // width and height whatever panels sit in between.
        return QRect(control->mapTo(&sorter_, QPoint(0, 0)), control->size());
    }

    // The base fixture is constructed before this member, so context_, theme_ and prompts_ exist
    // when the sorter takes them.
    TfrmEditSorting sorter_{context_, theme_, prompts_};
    test::TempFolder files_;
};

constexpr SorterSideId kLeft = SorterSideId::Left;
constexpr SorterSideId kRight = SorterSideId::Right;

TEST_F(EditSortingTest, ShowsEveryControlNamedAndEmpty) {
    EXPECT_EQ(sorter_.windowTitle(), QStringLiteral("Сортировщик вопросов"));
    for (const char* name :
         {"cImageNew", "cImageOpen", "cImageSave", "cEditNameTest", "cImageSettings",
          "cListQuestion", "cLabelTotal", "cImageDown", "cImageUp", "cImageRem", "cMemoQuestion",
          "cPanelImage", "cPaintBox", "cLabelSupported", "cPanelSave", "cProgressBarSave"}) {
        for (const SorterSideId side : {kLeft, kRight}) {
            // Every per-side control must exist on both sides under its suffixed name.
            EXPECT_NE(of(side, name), nullptr);
        }
    }
    // These three controls are shared by both sides, so they carry no suffix.
    for (const char* name : {"cImageAhead", "cImageAback", "cImageClose"}) {
        EXPECT_NE(child(QString::fromLatin1(name)), nullptr);
    }
    // Exactly one save timer, shared by both sides' save panels.
    EXPECT_EQ(sorter_.findChildren<QTimer*>(QStringLiteral("cTimerSave")).size(), 1);
    EXPECT_EQ(child<QToolButton>(QStringLiteral("cSpeedButtonHelp"))->toolTip(),
              QStringLiteral("Справка"));
    EXPECT_EQ(of<QLabel>(kLeft, "cLabelNameTest")->text(), QStringLiteral("Название теста:"));
    EXPECT_EQ(total(kLeft), QStringLiteral("Всего вопросов: 0"));
    EXPECT_TRUE(of<QPlainTextEdit>(kRight, "cMemoQuestion")->isReadOnly());
    EXPECT_FALSE(previewShown(kLeft));
    // This minimum size is the base that LaysOutByItsFormulasWithHalvesToEven measures its extra
    // width and height from.
    EXPECT_EQ(sorter_.minimumSize(), QSize(857, 602));
}

TEST_F(EditSortingTest, HelpOpensTheProgramsHelpPage) {
    // Help goes through the prompt service's opened list; only that one valid URL was requested is
    // checked.
    click(child(QStringLiteral("cSpeedButtonHelp")));
    ASSERT_EQ(prompts_.opened().size(), 1);
    EXPECT_TRUE(prompts_.opened().first().isValid());
}

TEST_F(EditSortingTest, OpeningShowsTheTitleAndTheFirstQuestion) {
    // Left is opened first, then right. Opening selects a side's first question and clears the
    // other side, so only the right side ends up selected.
    openBoth(2, 3);
    // The very first open dialog starts in the Tests folder beside the executable.
    EXPECT_EQ(prompts_.openRequests().first().folder,
              QDir(exeDir_.path()).filePath(QStringLiteral("Tests")));
    EXPECT_EQ(of<QLineEdit>(kLeft, "cEditNameTest")->text(), QStringLiteral("Левый"));
    EXPECT_EQ(entries(kRight), QStringList({"1. Вопрос 1", "2. Вопрос 2", "3. Вопрос 3"}));
    EXPECT_EQ(total(kRight), QStringLiteral("Всего вопросов: 3"));
    EXPECT_EQ(selectedRow(kRight), 0);
    EXPECT_EQ(memo(kRight), QStringLiteral("{Q}Вопрос 1"));
    EXPECT_EQ(selectedRow(kLeft), -1) << "selecting one side clears the other";
    EXPECT_TRUE(memo(kLeft).isEmpty());
    EXPECT_TRUE(list(kRight)->hasFocus());
    EXPECT_TRUE(saved(kLeft) && saved(kRight));

    prompts_.scriptOpenChoices({files_.path(QStringLiteral("левый.qlm"))});
    click(of(kLeft, "cImageOpen"));
    // files_.path("x") only supplies the temporary folder. A side that already has a file opens
    // the dialog in that file's folder, with a trailing slash.
    EXPECT_EQ(prompts_.openRequests().last().folder,
              QFileInfo(files_.path("x")).absolutePath() + u'/')
        << "the dialog starts in the side's own folder";
}

TEST_F(EditSortingTest, MovingAQuestionAcrossKeepsItsEntryAndSelectsTheNext) {
    openBoth(5, 1);
    clickRow(kLeft, 2);
    EXPECT_EQ(memo(kLeft), QStringLiteral("{Q}Вопрос 3"));
    EXPECT_EQ(selectedRow(kRight), -1);
    // Moves left row 2 ("Вопрос 3") to the end of the right list. The entry keeps its "3." label
    // instead of being renumbered.
    click(child(QStringLiteral("cImageAhead")));
    EXPECT_EQ(entries(kRight), QStringList({"1. Вопрос 1", "3. Вопрос 3"}));
    EXPECT_EQ(entries(kLeft),
              QStringList({"1. Вопрос 1", "2. Вопрос 2", "4. Вопрос 4", "5. Вопрос 5"}));
    // The source keeps the same row index, which now holds the following question, "Вопрос 4".
    EXPECT_EQ(selectedRow(kLeft), 2);
    EXPECT_EQ(memo(kLeft), QStringLiteral("{Q}Вопрос 4"));
    EXPECT_EQ(total(kLeft), QStringLiteral("Всего вопросов: 4"));
    EXPECT_EQ(total(kRight), QStringLiteral("Всего вопросов: 2"));
    EXPECT_FALSE(saved(kLeft));
    EXPECT_FALSE(saved(kRight));

    // With nothing selected on the right, moving back does nothing.
    click(child(QStringLiteral("cImageAback")));
    EXPECT_EQ(entries(kLeft).size(), 4) << "nothing is selected on the right";
    clickRow(kRight, 0);
    // Moves right row 0 to the end of the left list, and right row 0 (now "Вопрос 3") stays
    // selected.
    click(child(QStringLiteral("cImageAback")));
    EXPECT_EQ(entries(kLeft).last(), QStringLiteral("1. Вопрос 1"));
    EXPECT_EQ(selectedRow(kRight), 0);
    EXPECT_EQ(memo(kRight), QStringLiteral("{Q}Вопрос 3"));
}

// The source side becomes fully empty: no rows, no memo text, no preview and no selection.
TEST_F(EditSortingTest, MovingTheOnlyQuestionLeavesTheSourceEmpty) {
    openBoth(1, 1);
    clickRow(kLeft, 0);
    click(child(QStringLiteral("cImageAhead")));
    EXPECT_TRUE(entries(kLeft).isEmpty());
    EXPECT_TRUE(memo(kLeft).isEmpty());
    EXPECT_FALSE(previewShown(kLeft));
    EXPECT_EQ(selectedRow(kLeft), -1);
    EXPECT_EQ(total(kLeft), QStringLiteral("Всего вопросов: 0"));
}

TEST_F(EditSortingTest, UpDownAndRemoveWorkOnTheSelectedQuestion) {
    openBoth(3, 1);
    clickRow(kLeft, 0);
    // Up on the first row changes nothing, which the still-saved flag proves.
    click(of(kLeft, "cImageUp"));
    EXPECT_TRUE(saved(kLeft)) << "the first question cannot go up";
    // Down swaps rows 0 and 1, and the selection moves with the question to row 1.
    click(of(kLeft, "cImageDown"));
    EXPECT_EQ(entries(kLeft), QStringList({"2. Вопрос 2", "1. Вопрос 1", "3. Вопрос 3"}));
    EXPECT_EQ(selectedRow(kLeft), 1) << "the selection follows the question";
    EXPECT_EQ(memo(kLeft), QStringLiteral("{Q}Вопрос 1"));
    EXPECT_FALSE(saved(kLeft));

    // Removing row 1 selects whatever moves into row 1, here "Вопрос 3".
    click(of(kLeft, "cImageRem"));
    EXPECT_EQ(entries(kLeft), QStringList({"2. Вопрос 2", "3. Вопрос 3"}));
    EXPECT_EQ(selectedRow(kLeft), 1);
    EXPECT_EQ(memo(kLeft), QStringLiteral("{Q}Вопрос 3"));
    // Removing the last row leaves no row to select, so the selection and memo clear.
    click(of(kLeft, "cImageRem"));
    EXPECT_EQ(selectedRow(kLeft), -1) << "the last entry went";
    EXPECT_TRUE(memo(kLeft).isEmpty());
    EXPECT_EQ(total(kLeft), QStringLiteral("Всего вопросов: 1"));
    // Remove with no selection is ignored and keeps the single remaining entry.
    click(of(kLeft, "cImageRem"));
    EXPECT_EQ(entries(kLeft).size(), 1) << "nothing is selected";
}

TEST_F(EditSortingTest, ABackgroundClickClearsBothSides) {
    openBoth(2, 2);
    clickRow(kLeft, 1);
    // This point lies on the window's background, away from both lists.
    QTest::mouseClick(&sorter_, Qt::LeftButton, {}, QPoint(430, 110));
    EXPECT_EQ(selectedRow(kLeft), -1);
    EXPECT_TRUE(memo(kLeft).isEmpty());
    clickRow(kRight, 1);
    // Focus alone, without a click, is enough to clear the right side.
    list(kLeft)->setFocus();
    EXPECT_EQ(selectedRow(kRight), -1) << "entering a list clears the other side";
    EXPECT_TRUE(memo(kRight).isEmpty());
}

TEST_F(EditSortingTest, PreviewsResolveAgainstTheSidesOwnFolder) {
    // A real 40x30 image beside the left test. broken.png holds bytes that are not an image.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(files_.path(QStringLiteral("car.png"))));
    files_.write(QStringLiteral("broken.png"), "no picture");
    test::TempFolder other;
    // The right test lives in a different folder, which has no car.png.
    const QString rightPath = other.path(QStringLiteral("правый.qlm"));
    ASSERT_TRUE(WriteTextTestLines(rightPath, {"[R]"}, {}, nullptr));
    // Names car.png by bare name, so it must be resolved against the left file's folder.
    openSide(kLeft, writeTest(QStringLiteral("левый.qlm"), u"Левый", 1, "car.png"));
    openSide(kRight, rightPath);
    clickRow(kLeft, 0);
    EXPECT_TRUE(previewShown(kLeft));
    EXPECT_FALSE(of<QLabel>(kLeft, "cPaintBox")->pixmap().isNull());
    // With a picture shown, the preview panel is 120x90 and the memo narrows to 289. Without one,
    // the memo is 417 wide.
    EXPECT_EQ(placeOf(QStringLiteral("cPanelImage1")).size(), QSize(120, 90));
    EXPECT_EQ(placeOf(QStringLiteral("cMemoQuestion1")).width(), 289);

    // The question now belongs to the right side, and its bare picture name resolves in the right
    // folder, where the file is missing.
    click(child(QStringLiteral("cImageAhead")));
    clickRow(kRight, 0);
    EXPECT_TRUE(previewShown(kRight));
    EXPECT_EQ(of<QLabel>(kRight, "cLabelSupported")->text(),
              QStringLiteral("[Изображение не найдено]"));
    EXPECT_EQ(placeOf(QStringLiteral("cMemoQuestion2")).left(), 560);

    // Opening selects the first question, so the preview updates without a click. The file exists
    // but cannot be read as an image.
    openSide(kLeft, writeTest(QStringLiteral("битый.qlm"), u"Битый", 1, "broken.png"));
    EXPECT_EQ(of<QLabel>(kLeft, "cLabelSupported")->text(),
              QStringLiteral("[Неподдерживаемый формат изображения]"));
    openSide(kLeft, writeTest(QStringLiteral("без.qlm"), u"Без", 1));
    EXPECT_FALSE(previewShown(kLeft)) << "a question without a picture";
    EXPECT_EQ(placeOf(QStringLiteral("cMemoQuestion1")).width(), 417);
}

TEST_F(EditSortingTest, SavingWithoutATitleNamesTheSide) {
    openBoth(1, 1);
    // An empty title blocks saving: the message names the side and no save dialog is requested.
    of<QLineEdit>(kLeft, "cEditNameTest")->clear();
    click(of(kLeft, "cImageSave"));
    EXPECT_EQ(prompts_.shownTexts(), QStringList{"Необходимо указать название теста СЛЕВА."});
    EXPECT_TRUE(prompts_.saveRequests().isEmpty());
    of<QLineEdit>(kRight, "cEditNameTest")->clear();
    click(of(kRight, "cImageSave"));
    EXPECT_EQ(prompts_.shownTexts().last(),
              QStringLiteral("Необходимо указать название теста СПРАВА."));
}

TEST_F(EditSortingTest, SavingWritesTheSideShowsItsPanelAndRefreshesTheLibrary) {
    openBoth(2, 1);
    clickRow(kLeft, 0);
    // Moving a question leaves both sides unsaved. Saving the right side must then leave the left
    // one unsaved.
    click(child(QStringLiteral("cImageAhead")));
    // Set beforehand so the test can see saving clear it.
    context_.LibraryFresh = true;
    const QString path = files_.path(QStringLiteral("новый правый"));
    // A chosen path without an extension gets ".qlm" appended, as checked below.
    prompts_.scriptSaveChoices({SaveFileChoice{path, 0}});
    // Typing "!" changes the title, which the reread file's first line must show as "[Правый!]".
    QTest::keyClicks(of(kRight, "cEditNameTest"), QStringLiteral("!"));
    click(of(kRight, "cImageSave"));
    // The save dialog is offered the side's current file name.
    EXPECT_EQ(prompts_.saveRequests().first().fileName, files_.path(QStringLiteral("правый.qlm")));
    EXPECT_TRUE(saved(kRight));
    EXPECT_FALSE(saved(kLeft));
    EXPECT_FALSE(context_.LibraryFresh);
    EXPECT_EQ(sorter_.session().side(kRight).editorFile(), path + QStringLiteral(".qlm"));
    EXPECT_TRUE(of(kRight, "cPanelSave")->isVisible());
    EXPECT_FALSE(of(kLeft, "cPanelSave")->isVisible());
    auto* timer = sorter_.findChild<QTimer*>(QStringLiteral("cTimerSave"));
    // The panel shows on the saving side only, and the 500 ms timer hides it again.
    EXPECT_EQ(timer->interval(), 500);
    QSignalSpy fired(timer, &QTimer::timeout);
    ASSERT_TRUE(fired.wait());
    EXPECT_FALSE(of(kRight, "cPanelSave")->isVisible());

    TestSlot reread;
    RecordContainer container;
    ASSERT_TRUE(LoadTest(path + QStringLiteral(".qlm"), reread, container).loaded);
    EXPECT_EQ(reread.SlotLines.first(), Cp1251(u"[Правый!]"));
    // Slot 2 holds the right side, so the saved questions must match it.
    EXPECT_EQ(reread.Questions, context_.testSlots[2].Questions);
}

TEST_F(EditSortingTest, SavingOntoTheFileOpenOnTheOtherSideAsksFirst) {
    openBoth(2, 1);
    const QString rightFile = files_.path(QStringLiteral("правый.qlm"));
    const QByteArray before = files_.read(QStringLiteral("правый.qlm"));
    // Saving the left side onto the right side's file triggers the replace question. Its text uses
    // native separators and a carriage return.
    prompts_.scriptSaveChoices({SaveFileChoice{rightFile, 0}});
    // No leaves the file's bytes and the left side's file name untouched.
    prompts_.scriptAnswers({PromptAnswer::No});
    click(of(kLeft, "cImageSave"));
    EXPECT_EQ(prompts_.shownTexts(),
              QStringList{QDir::toNativeSeparators(rightFile) + " уже существует.\rЗаменить?"});
    EXPECT_EQ(files_.read(QStringLiteral("правый.qlm")), before);
    EXPECT_EQ(sorter_.session().side(kLeft).editorFile(), files_.path(QStringLiteral("левый.qlm")));

    prompts_.scriptSaveChoices({SaveFileChoice{rightFile, 0}});
    // Yes replaces the file, and the left side now points at it.
    prompts_.scriptAnswers({PromptAnswer::Yes});
    click(of(kLeft, "cImageSave"));
    EXPECT_EQ(sorter_.session().side(kLeft).editorFile(), rightFile);
    TestSlot reread;
    RecordContainer container;
    ASSERT_TRUE(LoadTest(rightFile, reread, container).loaded);
    // The file now holds the left side's two questions, not the right side's single one.
    EXPECT_EQ(reread.Questions.size(), 2) << "the left test replaced the file whole";
}

TEST_F(EditSortingTest, NewAndOpenAskOnlyAboutTheirOwnSide) {
    openBoth(2, 2);
    changeBoth();
    // Only the right side is unsaved-asked when opening on the right, although both sides are
    // changed.
    openSide(kRight, writeTest(QStringLiteral("ещё.qlm"), u"Ещё", 1));
    EXPECT_EQ(prompts_.shownTexts(), QStringList{kRightQuestion}) << "the left side is not asked";

    // Cancel on the left side's question stops New and keeps its one remaining question.
    prompts_.scriptAnswers({PromptAnswer::Cancel});
    click(of(kLeft, "cImageNew"));
    EXPECT_EQ(prompts_.shownTexts().last(), kLeftQuestion);
    EXPECT_EQ(entries(kLeft).size(), 1) << "Cancel keeps the side";
    // No discards the changes: the side empties and slot 1's header returns to default.
    prompts_.scriptAnswers({PromptAnswer::No});
    click(of(kLeft, "cImageNew"));
    EXPECT_TRUE(entries(kLeft).isEmpty());
    EXPECT_TRUE(of<QLineEdit>(kLeft, "cEditNameTest")->text().isEmpty());
    EXPECT_EQ(total(kLeft), QStringLiteral("Всего вопросов: 0"));
    EXPECT_EQ(context_.testSlots[1].Header, TestHeader());
}

TEST_F(EditSortingTest, ClosingWithBothSidesChangedAndYesYesTakesTwoCloses) {
    openBoth(2, 2);
    changeBoth();
    const QString leftPath = files_.path(QStringLiteral("левый.qlm"));
    const QString rightPath = files_.path(QStringLiteral("правый.qlm"));
    prompts_.scriptSaveChoices({SaveFileChoice{leftPath, 0}});
    // Yes on the first side's question saves it through the save dialog and ends this close
    // attempt, so the window stays open.
    prompts_.scriptAnswers({PromptAnswer::Yes});
    QSignalSpy closed(&sorter_, &TEscapeWindow::closed);
    click(child(QStringLiteral("cImageClose")));
    EXPECT_TRUE(sorter_.isVisible());
    EXPECT_EQ(prompts_.shownTexts(), QStringList{kLeftQuestion});
    EXPECT_TRUE(saved(kLeft));

    prompts_.scriptSaveChoices({SaveFileChoice{rightPath, 0}});
    prompts_.scriptAnswers({PromptAnswer::Yes});
    // The left side is saved now, so this second close asks only about the right side.
    click(child(QStringLiteral("cImageClose")));
    EXPECT_EQ(prompts_.shownTexts(), QStringList({kLeftQuestion, kRightQuestion}));
    EXPECT_FALSE(sorter_.isVisible());
    EXPECT_EQ(closed.count(), 1);
    // Slots 1 and 2 hold the left and right sides, and a completed close clears both.
    EXPECT_TRUE(context_.testSlots[1].isEmpty()) << "closing clears both sides";
    EXPECT_TRUE(context_.testSlots[2].isEmpty());

    // Showing the window again starts with both sides empty and saved.
    sorter_.show();
    EXPECT_TRUE(entries(kLeft).isEmpty());
    EXPECT_TRUE(saved(kLeft) && saved(kRight));
}

TEST_F(EditSortingTest, ClosingWithNoNoClosesAtOnceAndCancelStays) {
    openBoth(2, 2);
    changeBoth();
    // No for the left side, then Cancel for the right side, which stops the close.
    prompts_.scriptAnswers({PromptAnswer::No, PromptAnswer::Cancel});
    QTest::keyClick(list(kLeft), Qt::Key_Escape);
    EXPECT_TRUE(sorter_.isVisible());
    EXPECT_EQ(prompts_.shownTexts(), QStringList({kLeftQuestion, kRightQuestion}));
    prompts_.scriptAnswers({PromptAnswer::Cancel});
    // Only one answer is scripted, so exactly one more question is asked and Cancel keeps the
    // window open.
    QTest::keyClick(of(kRight, "cEditNameTest"), Qt::Key_Escape);
    EXPECT_TRUE(sorter_.isVisible());
    EXPECT_EQ(prompts_.shownTexts().size(), 3) << "Esc in a title box closes as well";

    // No on both sides closes at once and never opens a save dialog.
    prompts_.scriptAnswers({PromptAnswer::No, PromptAnswer::No});
    QTest::keyClick(of(kRight, "cMemoQuestion"), Qt::Key_Escape);
    EXPECT_FALSE(sorter_.isVisible());
    EXPECT_EQ(prompts_.shownTexts().size(), 5);
    EXPECT_TRUE(prompts_.saveRequests().isEmpty());
}

TEST_F(EditSortingTest, TestParametersChangeOnlyTheirSide) {
    openBoth(1, 1);
    // The settings dialog is a child of the sorter, so it can be found and scripted before it is
    // opened.
    auto* dialog = sorter_.findChild<TfrmSettingsTest*>();
    ASSERT_NE(dialog, nullptr);
    // The lambda runs once the dialog is shown. It sets the group and presses Done.
    test::whileShown(*dialog, [dialog] {
        dialog->findChild<QLineEdit*>(QStringLiteral("cEditGroup"))->setText(QStringLiteral("Г"));
        click(dialog->findChild<QWidget*>(QStringLiteral("cImageDone")));
    });
    click(of(kRight, "cImageSettings"));
    // Slot 2 is the right side. Only that side's header and saved flag change.
    EXPECT_EQ(context_.testSlots[2].Header.Group, Cp1251(u"Г"));
    EXPECT_FALSE(saved(kRight));
    EXPECT_TRUE(saved(kLeft));

    // Cancel stores nothing, so the left side stays saved.
    test::whileShown(
        *dialog, [dialog] { click(dialog->findChild<QWidget*>(QStringLiteral("cImageCancel"))); });
    click(of(kLeft, "cImageSettings"));
    EXPECT_TRUE(saved(kLeft)) << "Cancel changes nothing";
}

TEST_F(EditSortingTest, LaysOutByItsFormulasWithHalvesToEven) {
    openBoth(1, 1);
    // dx = 141: a = 70.5 goes to 70; dx / 4 = 35.25 and 3 dx / 4 = 105.75; (h - 602) / 2 = 48.5.
    sorter_.resize(998, 699);
    // 70.5 rounded half to even gives 70. Rounding half away from zero would give 71 and shift
    // every a-based place.
    const int a = 70;
    struct Place {
        const char* name;
        int left;
    };
    // Left-side controls are fixed at 8 or offset by a. Right-side ones start at a + 432, or sit a
    // fixed distance from the right edge of 998. The save panels sit at 35 + 152 and 106 + 576,
    // from dx / 4 = 35.25 rounded to 35 and 3 dx / 4 = 105.75 rounded to 106.
    for (const Place& place :
         {Place{"cEditNameTest1", 8}, Place{"cListQuestion1", 8}, Place{"cEditNameTest2", a + 432},
          Place{"cListQuestion2", a + 432}, Place{"cImageNew2", a + 432},
          Place{"cImageOpen2", a + 536}, Place{"cImageSave2", a + 640},
          Place{"cLabelNameTest2", a + 432}, Place{"cImageSettings2", a + 432},
          Place{"cLabelTotal1", a + 312}, Place{"cLabelTotal2", 998 - 121},
          Place{"cImageAhead", a + 352}, Place{"cImageAback", a + 432},
          Place{"cImageRem2", 998 - 177}, Place{"cImageDown2", 998 - 97},
          Place{"cImageUp2", 998 - 49}, Place{"cMemoQuestion2", a + 432},
          Place{"cPanelSave1", 35 + 152}, Place{"cPanelSave2", 106 + 576}}) {
        EXPECT_EQ(placeOf(QString::fromLatin1(place.name)).left(), place.left) << place.name;
    }
    for (const char* name : {"cEditNameTest1", "cListQuestion1", "cEditNameTest2", "cListQuestion2",
                             "cMemoQuestion1", "cMemoQuestion2"}) {
        // Both columns widen by a, from 417 to 487.
        EXPECT_EQ(placeOf(QString::fromLatin1(name)).width(), a + 417) << name;
    }
    // (699 - 602) / 2 = 48.5 rounds half to even to 48.
    EXPECT_EQ(placeOf(QStringLiteral("cPanelSave1")).top(), 48 + 267);
    EXPECT_EQ(placeOf(QStringLiteral("cPanelSave2")).top(), 48 + 267);
    // The preview panels are anchored 99 above the bottom edge.
    EXPECT_EQ(placeOf(QStringLiteral("cPanelImage1")).topLeft(), QPoint(a + 305, 699 - 99));
    EXPECT_EQ(placeOf(QStringLiteral("cPanelImage2")).topLeft(), QPoint(a + 432, 699 - 99));
}

TEST_F(EditSortingTest, SidesOfTenThousandQuestionsShowOnlyWhatIsOnScreen) {
    openSide(kLeft, writeTest(QStringLiteral("большой.qlm"), u"Большой", 10000));
    openSide(kRight, writeTest(QStringLiteral("второй.qlm"), u"Второй", 10000));
    // Uniform item sizes spare the view from measuring each of the 10000 rows.
    EXPECT_TRUE(list(kLeft)->uniformItemSizes());
    clickRow(kLeft, 0);
    // Each move takes the selected left row 0 and selects the next question in its place. So 100
    // moves carry "Вопрос 1" to "Вопрос 100" across, and "Вопрос 101" is left selected.
    for (int move = 0; move < 100; ++move) {
        click(child(QStringLiteral("cImageAhead")));
    }
    EXPECT_EQ(total(kLeft), QStringLiteral("Всего вопросов: 9900"));
    EXPECT_EQ(total(kRight), QStringLiteral("Всего вопросов: 10100"));
    EXPECT_EQ(entries(kRight).last(), QStringLiteral("100. Вопрос 100"));
    EXPECT_EQ(memo(kLeft), QStringLiteral("{Q}Вопрос 101"));
}

TEST_F(EditSortingTest, SavesAScreenshotWithTwoTestsOpen) {
    // The sample tests come from the program folder given at build time.
    const QString sample =
        QString::fromUtf8(QUILMAR_PROGRAM_DIR) + QStringLiteral("/Tests/Пример теста/");
    openSide(kLeft, sample + QStringLiteral("Пример теста.qlm"));
    openSide(kRight, sample + QStringLiteral("Простой тест.qlm"));
    // Row 2 of the right test is one with a picture, as the preview check below requires.
    clickRow(kRight, 2);
    // The pointer rests on the background, so no button shows lit.
    QTest::mouseMove(&sorter_, QPoint(430, 110));
    EXPECT_TRUE(previewShown(kRight));
    test::SaveScreenshot(sorter_, QStringLiteral("sorter.png"));
}

// Every control the keyboard reaches has a role and a name for assistive technology.
TEST_F(EditSortingTest, EveryControlIsNamedForAssistiveTechnology) {
    // The audit returns the offending controls as text. Comparing it as a std::string makes gtest
    // print the list on failure.
    EXPECT_EQ(test::UnnamedControls(sorter_).toStdString(), "");
}

}  // namespace
}  // namespace quilmar
