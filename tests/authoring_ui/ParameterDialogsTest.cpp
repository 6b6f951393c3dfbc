/*
 * Drives the test-parameters and question-parameters dialogs on the default theme. Most tests fill
 * a dialog with prepare() and show it without blocking, then edit its boxes directly. Others call
 * the modal edit(), with a zero-delay timer that acts inside the dialog's event loop. Done checks
 * the boxes and either stores a TestHeader or QuestionOptions in result() and hides the dialog, or
 * shows a warning through the recording prompt service and stays open. Cancel and Escape hide the
 * dialog and leave result() empty.
 */
#include "authoring/ui/TfrmSettingsQuest.h"
#include "authoring/ui/TfrmSettingsTest.h"

#include "base/Cp1251.h"
#include "support/AccessibilityAudit.h"
#include "support/Controls.h"
#include "support/RecordingPromptService.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureCheck.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::child;
using test::click;

// The warning texts Done shows for a bad time, enlargement factor or random-question count.
const QString kTimeMessage =
    QStringLiteral("Время, отведенное на тестирование указано неверно. Укажите корректное время.");
const QString kEnlargeMessage = QStringLiteral(
    "Коэффициент увеличения изображений указан неверно. Укажите корректный коэффициент.");
const QString kSelectMessage = QStringLiteral(
    "Количество вопросов, выбираемых случайным образом указано неверно. Укажите "
    "корректное количество вопросов.");

// Both dialogs on the shipped default theme, made before it is applied as the program does.
class ParameterDialogsTest : public ::testing::Test {
protected:
    // ASSERT stops the test if the default theme cannot be applied.
    void SetUp() override {
        folder_.setActiveTheme(QStringLiteral("Default"));
        ASSERT_TRUE(theme_.ApplyTheme());
    }

    QLineEdit* testBox(const char* name) const { return child<QLineEdit>(testDialog_, name); }
    QLineEdit* questBox(const char* name) const { return child<QLineEdit>(questDialog_, name); }
    TPictureCheck* radio(const char* name) const {
        return child<TPictureCheck>(questDialog_, name);
    }

    // Opens the test parameters over a header, as the editor does (without blocking).
    void showTest(const TestHeader& header) {
        testDialog_.prepare(header);
        testDialog_.show();
    }
    // Relative attachment names in params are looked up in testFolder. An empty folder stands for
    // a test that was never saved.
    void showQuest(const QByteArray& params, const QByteArray& notes = {},
                   const QString& testFolder = {}) {
        questDialog_.prepare({params, notes}, testFolder);
        questDialog_.show();
    }

    // Member order matters: folder_ and prompts_ must exist before theme_, and theme_ before both
    // dialogs that take it.
    ThemeFolder folder_{QString::fromUtf8(QUILMAR_PROGRAM_DIR)};
    test::RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
    // "2.35" is the version the test dialog shows for a new test, as checked in cEditVersion.
    TfrmSettingsTest testDialog_{theme_, prompts_, "2.35"};
    TfrmSettingsQuest questDialog_{theme_, prompts_};
};

// ---------------------------------------------------------------- test parameters

TEST_F(ParameterDialogsTest, TestParametersShowANewTestWithEveryControlNamed) {
    showTest(TestHeader());
    EXPECT_EQ(testDialog_.windowTitle(), QStringLiteral("Параметры теста"));
    EXPECT_EQ(child<QLabel>(testDialog_, "cLabelTop")->text(),
              QStringLiteral("Параметры текущего теста"));
    const struct {
        const char* name;
        const char16_t* text;
    } labels[] = {
        {"cLabelInfo",
         u"Эти настройки распространяются на весь тест и применимы только к текущему тесту"},
        {"cLabelVersion", u"Версия редактора тестов:"},
        {"cLabelGroup", u"Группа, в которую поместить тест:"},
        {"cLabelTime", u"Время, отведенное на тестирование:"},
        {"cLabelTimeColon1", u":"},
        {"cLabelTimeColon2", u":"},
        {"cLabelTimeFormat", u"чч:мм:сс"},
        {"cLabelEnlarge", u"Коэффициент увеличения изображений:"},
        {"cLabelEnlargeHint", u"от 0 до 100"},
        {"cLabelSelect", u"Выбирать случайным образом несколько вопросов:"},
        {"cLabelSelectHint", u"(количество вопросов)"},
        {"cLabelDescription", u"Примечание к тесту:"},
        {"cLabelFootnote", u"* Если использование параметра не требуется - оставьте поле пустым"},
    };
    for (const auto& label : labels) {
        EXPECT_EQ(child<QLabel>(testDialog_, label.name)->text(), QString::fromUtf16(label.text));
    }
    const struct {
        const char* name;
        const char* text;
        int maxLength;
    } boxes[] = {
        {"cEditVersion", "2.35", 32767}, {"cEditGroup", "", 32767}, {"cEditHour", "00", 2},
        {"cEditMin", "00", 2},           {"cEditSec", "00", 2},     {"cEditEnlarge", "0", 3},
        {"cEditSelect", "0", 32767},
    };
    for (const auto& box : boxes) {
        EXPECT_EQ(testBox(box.name)->text(), QString::fromLatin1(box.text)) << box.name;
        EXPECT_EQ(testBox(box.name)->maxLength(), box.maxLength) << box.name;
    }
    // The version box is disabled, and TestParametersDoneStoresTheBoxesAndKeepsTheVersion shows
    // Done keeps the header's version.
    EXPECT_FALSE(testBox("cEditVersion")->isEnabled());
    EXPECT_EQ(testBox("cEditEnlarge")->toolTip(), QStringLiteral("от 0 до 100"));
    EXPECT_EQ(testBox("cEditSelect")->toolTip(), QStringLiteral("(количество вопросов)"));
    EXPECT_TRUE(child<QPlainTextEdit>(testDialog_, "cMemoDescription")->toPlainText().isEmpty());
    // Focus opens on the group box with the cursor at its start and no text selected.
    EXPECT_EQ(testDialog_.focusWidget(), testBox("cEditGroup"));
    EXPECT_EQ(testBox("cEditGroup")->cursorPosition(), 0);
    EXPECT_EQ(child<TPictureButton>(testDialog_, "cImageDone")->pictureName(),
              QStringLiteral("done_s"));
    EXPECT_EQ(child<TPictureButton>(testDialog_, "cImageCancel")->pictureName(),
              QStringLiteral("cansel_s"));
}

TEST_F(ParameterDialogsTest, TestParametersDoneStoresTheBoxesAndKeepsTheVersion) {
    TestHeader header;
    header.Version = "2.1";
    header.Group = Cp1251(u"Физика");
    // 3600 + 1800 + 15 = 5415 seconds, which the time boxes show as 01, 30 and 15.
    header.TimeLimit = 3600 + 30 * 60 + 15;
    header.Description = Cp1251(u"Старое");
    showTest(header);
    EXPECT_EQ(testBox("cEditVersion")->text(), QStringLiteral("2.1"));
    EXPECT_EQ(testBox("cEditGroup")->text(), QStringLiteral("Физика"));
    EXPECT_EQ(testDialog_.focusWidget(), testBox("cEditGroup"));
    EXPECT_EQ(testBox("cEditGroup")->cursorPosition(), 0);
    EXPECT_FALSE(testBox("cEditGroup")->hasSelectedText());
    EXPECT_EQ(
        testBox("cEditHour")->text() + testBox("cEditMin")->text() + testBox("cEditSec")->text(),
        QStringLiteral("013015"));

    testBox("cEditGroup")->setText(QStringLiteral("Химия"));
    testBox("cEditHour")->setText(QStringLiteral("0"));
    testBox("cEditMin")->setText(QStringLiteral("45"));
    // An emptied box reads as 0. So the hours "0", minutes "45" and empty seconds give 45 * 60 =
    // 2700 seconds.
    testBox("cEditSec")->clear();
    // 100 is the top of the allowed 0 to 100 range, and it is accepted.
    testBox("cEditEnlarge")->setText(QStringLiteral("100"));
    testBox("cEditSelect")->setText(QStringLiteral("12"));
    child<QPlainTextEdit>(testDialog_, "cMemoDescription")
        ->setPlainText(QStringLiteral("Первая \nВторая\nТретья\n"));
    click(child(testDialog_, "cImageDone"));

    TestHeader expected;
    // The version comes from the header, not from the disabled box.
    expected.Version = "2.1";
    expected.Group = Cp1251(u"Химия");
    expected.TimeLimit = 45 * 60;
    expected.Enlarge = 100;
    expected.Select = 12;
    expected.Description = Cp1251(u"Первая\r\nВторая\r\nТретья");
    ASSERT_TRUE(testDialog_.result());
    EXPECT_EQ(*testDialog_.result(), expected);
    EXPECT_FALSE(testDialog_.isVisible());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

TEST_F(ParameterDialogsTest, TestParametersRefuseEachFaultWithItsMessageAndStayOpen) {
    const struct {
        const char* box;
        const char* text;
        QString message;
    } cases[] = {
        {"cEditHour", "24", kTimeMessage},       {"cEditMin", "60", kTimeMessage},
        {"cEditSec", "6a", kTimeMessage},        {"cEditEnlarge", "101", kEnlargeMessage},
        {"cEditEnlarge", "-1", kEnlargeMessage}, {"cEditSelect", "-1", kSelectMessage},
        {"cEditSelect", "x", kSelectMessage},
    };
    // Each case refills the dialog and empties the other number boxes. The emptied boxes read as 0
    // and pass, so only the one faulty value triggers a warning.
    for (const auto& c : cases) {
        showTest(TestHeader());
        for (const char* name : {"cEditHour", "cEditMin", "cEditSec", "cEditEnlarge"}) {
            testBox(name)->clear();
        }
        testBox(c.box)->setText(QString::fromLatin1(c.text));
        const qsizetype before = prompts_.shown().size();
        click(child(testDialog_, "cImageDone"));
        ASSERT_EQ(prompts_.shown().size(), before + 1) << c.box;
        EXPECT_EQ(prompts_.shown().last().text, c.message) << c.box << ' ' << c.text;
        EXPECT_EQ(prompts_.shown().last().icon, PromptIcon::Warning);
        EXPECT_FALSE(testDialog_.result());
        EXPECT_TRUE(testDialog_.isVisible());
        // The emptied boxes now read 0; the faulty one stays as typed.
        EXPECT_EQ(testBox(c.box)->text(), QString::fromLatin1(c.text));
        // Picks an emptied box other than the faulty one, so its rewritten "0" can be checked.
        const QString cleared = QString::fromLatin1(c.box) == QStringLiteral("cEditHour")
                                    ? testBox("cEditMin")->text()
                                    : testBox("cEditHour")->text();
        EXPECT_EQ(cleared, QStringLiteral("0"));
        // Hidden so the next case's showTest starts from a fresh showing.
        testDialog_.hide();
    }
}

TEST_F(ParameterDialogsTest, TestParametersTakeEnterInABoxAsDoneAndEscapeAsCancel) {
    showTest(TestHeader());
    testBox("cEditSelect")->setText(QStringLiteral("3"));
    // Return in a line box acts as Done.
    QTest::keyClick(testBox("cEditSelect"), Qt::Key_Return);
    ASSERT_TRUE(testDialog_.result());
    EXPECT_EQ(testDialog_.result()->Select, 3);

    showTest(TestHeader());
    auto* memo = child<QPlainTextEdit>(testDialog_, "cMemoDescription");
    QTest::keyClicks(memo, QStringLiteral("a"));
    // Return in the description memo inserts a line break and leaves the dialog open.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, QStringLiteral("b"));
    EXPECT_TRUE(testDialog_.isVisible()) << "Enter in the description is a new line";
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("a\nb"));

    testBox("cEditGroup")->setText(QStringLiteral("Другая"));
    // Escape acts as Cancel and stores no result.
    QTest::keyClick(testBox("cEditGroup"), Qt::Key_Escape);
    EXPECT_FALSE(testDialog_.isVisible());
    EXPECT_FALSE(testDialog_.result());
}

TEST_F(ParameterDialogsTest, TestParametersEditIsModalAndCancelChangesNothing) {
    TestHeader header;
    header.Group = "A";
    // A zero-delay timer runs after edit() has entered the dialog's modal loop, so the lambda can
    // act inside it.
    QTimer::singleShot(0, &testDialog_, [this] {
        EXPECT_TRUE(testDialog_.isModal());
        testBox("cEditGroup")->setText(QStringLiteral("B"));
        click(child(testDialog_, "cImageCancel"));
    });
    // edit() returns an empty optional when the user cancels.
    EXPECT_FALSE(testDialog_.edit(header));

    QTimer::singleShot(0, &testDialog_, [this] {
        // Cancel did not change header, and each showing refills the boxes from the header passed
        // in, so "A" is back.
        EXPECT_EQ(testBox("cEditGroup")->text(), QStringLiteral("A")) << "refilled at each showing";
        testBox("cEditGroup")->setText(QStringLiteral("B"));
        click(child(testDialog_, "cImageDone"));
    });
    const std::optional<TestHeader> stored = testDialog_.edit(header);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Group, "B");
}

TEST_F(ParameterDialogsTest, ScreenshotOfTheTestParameters) {
    TestHeader header;
    header.Group = Cp1251(u"Физика, 9 класс");
    header.TimeLimit = 45 * 60;
    header.Enlarge = 50;
    header.Select = 20;
    header.Description =
        Cp1251(u"Контрольная работа по разделу \"Механика\".\r\nВремя ограничено.");
    showTest(header);
    test::SaveScreenshot(testDialog_, QStringLiteral("settings-test.png"));
}

// ---------------------------------------------------------------- question parameters

TEST_F(ParameterDialogsTest, QuestionParametersShowEveryControlNamed) {
    // Empty params and notes leave every box empty and no radio checked.
    showQuest({});
    EXPECT_EQ(questDialog_.windowTitle(), QStringLiteral("Параметры вопроса"));
    EXPECT_EQ(child<QLabel>(questDialog_, "cLabelTop")->text(),
              QStringLiteral("Параметры текущего вопроса"));
    const struct {
        const char* name;
        const char16_t* text;
    } labels[] = {
        {"cLabelSectionAll", u"Для всех типов вопросов"},
        {"cLabelFileOther", u"Прикрепленный файл любого формата:"},
        {"cLabelFileText", u"Прикрепленный текстовый или HTML-файл:"},
        {"cLabelText", u"Прикрепленный текст (вместо текстового файла):"},
        {"cLabelSectionLayout",
         u"Для вопросов \"последовательность вариантов\" и \"сопоставление вариантов\""},
        {"cLabelRadioType", u"Вариант отображения ответов [вариант 1]:"},
        {"cLabelRadioType1", u"Вариант 1"},
        {"cLabelRadioType2", u"Вариант 2"},
        {"cLabelSectionFact", u"Для вопроса \"истинность утверждения\""},
        {"cLabelTrue", u"Заголовок для варианта \"истина\" [\"Да\"]:"},
        {"cLabelFalse", u"Заголовок для варианта \"ложь\" [\"Нет\"]:"},
        {"cLabelSectionRange", u"Для вопроса \"диапазон значений\""},
        {"cLabelFrom", u"Заголовок для начала диапазона [\"от\"]:"},
        {"cLabelTo", u"Заголовок для конца диапазона [\"до\"]:"},
        {"cLabelSectionAnswer",
         u"Для вопросов \"ручной ввод ответа\", \"диапазон значений\", \"принадлежность к "
         u"интервалу\" и \"истинность утверждения\""},
        {"cLabelRadioRegister", u"Учитывать регистр символов ответа [нет]:"},
        {"cLabelRadioRegister1", u"Да"},
        {"cLabelRadioRegister0", u"Нет"},
        {"cLabelRegisterFootnote", u"* кроме \"принадл. к инт.\" и \"ист. утв.\""},
        {"cLabelRadioSome", u"Несколько верных вариантов ответа [нет]:"},
        {"cLabelRadioSome1", u"Да"},
        {"cLabelRadioSome0", u"Нет"},
        {"cLabelSomeFootnote", u"* кроме \"истинность утверждения\""},
        {"cLabelNote", u"Примечание к вопросу (несколько - через точку с запятой):"},
        {"cLabelFootnoteEmpty",
         u"* Если использование параметра не требуется - оставьте поле пустым"},
        {"cLabelFootnoteDefault", u"** В квадратных скобках - вариант по умолчанию"},
    };
    for (const auto& label : labels) {
        EXPECT_EQ(child<QLabel>(questDialog_, label.name)->text(), QString::fromUtf16(label.text));
    }
    for (const char* name :
         {"cEditFileOther", "cEditFileText", "cEditTrue", "cEditFalse", "cEditFrom", "cEditTo"}) {
        EXPECT_TRUE(questBox(name)->text().isEmpty()) << name;
    }
    for (const char* name : {"cImageRadioType1", "cImageRadioType2", "cImageRadioRegister1",
                             "cImageRadioRegister0", "cImageRadioSome1", "cImageRadioSome0"}) {
        EXPECT_FALSE(radio(name)->isChecked()) << name;
        // State 0 is the unchecked picture, the same for each radio.
        EXPECT_EQ(radio(name)->stateFile(0), QStringLiteral("radiobutton0.png"));
    }
    EXPECT_EQ(questDialog_.focusWidget(), questBox("cEditFileOther"));
    for (const char* name : {"cShapeSectionAll", "cShapeSectionLayout", "cShapeSectionFact",
                             "cShapeSectionRange", "cShapeSectionAnswer", "cShapeFootnotes"}) {
        // The section separators are one pixel high.
        EXPECT_EQ(child(questDialog_, name)->height(), 1) << name;
    }
}

TEST_F(ParameterDialogsTest, QuestionParametersFillFromTheParametersAndNotes) {
    test::TempFolder testFolder;
    // The file exists in the test folder, so text= naming it fills the text-file box instead of
    // the memo.
    testFolder.write(QStringLiteral("Справка (1).txt"), "text");
    // Parameters are key=value pairs, each ending in ';'. The expectations below show тип=2
    // checking variant 2.
    showQuest(Cp1251(u"file=a b.doc;text=Справка (1).txt;тип=2;true=Верно;false=Неверно;"
                     u"from=с;to=по;register=yes;some=no;"),
              Cp1251(u"Первое;второе\\nтретье"), testFolder.path(QString()));
    EXPECT_EQ(questBox("cEditFileOther")->text(), QStringLiteral("a b.doc"));
    EXPECT_EQ(questBox("cEditFileText")->text(), QStringLiteral("Справка (1).txt"));
    EXPECT_TRUE(child<QPlainTextEdit>(questDialog_, "cMemoText")->toPlainText().isEmpty());
    EXPECT_EQ(questBox("cEditTrue")->text(), QStringLiteral("Верно"));
    EXPECT_EQ(questBox("cEditFalse")->text(), QStringLiteral("Неверно"));
    EXPECT_EQ(questBox("cEditFrom")->text(), QStringLiteral("с"));
    EXPECT_EQ(questBox("cEditTo")->text(), QStringLiteral("по"));
    EXPECT_FALSE(radio("cImageRadioType1")->isChecked());
    EXPECT_TRUE(radio("cImageRadioType2")->isChecked());
    EXPECT_TRUE(radio("cImageRadioRegister1")->isChecked());
    EXPECT_FALSE(radio("cImageRadioRegister0")->isChecked());
    EXPECT_FALSE(radio("cImageRadioSome1")->isChecked());
    EXPECT_TRUE(radio("cImageRadioSome0")->isChecked());
    EXPECT_EQ(child<QPlainTextEdit>(questDialog_, "cMemoNote")->toPlainText(),
              QStringLiteral("Первое;второе\nтретье"));
    test::SaveScreenshot(questDialog_, QStringLiteral("settings-quest.png"));

    // Each showing starts afresh; a text file that is not there is the text itself.
    showQuest(Cp1251(u"text=Нет такого.txt;"), {}, testFolder.path(QString()));
    EXPECT_TRUE(questBox("cEditFileOther")->text().isEmpty());
    EXPECT_TRUE(questBox("cEditFileText")->text().isEmpty());
    EXPECT_EQ(child<QPlainTextEdit>(questDialog_, "cMemoText")->toPlainText(),
              QStringLiteral("Нет такого.txt"));
    EXPECT_FALSE(radio("cImageRadioType2")->isChecked());
    EXPECT_TRUE(child<QPlainTextEdit>(questDialog_, "cMemoNote")->toPlainText().isEmpty());
    click(child(questDialog_, "cImageDone"));
    ASSERT_TRUE(questDialog_.result());
    // Done writes the untouched parameters back unchanged.
    EXPECT_EQ(questDialog_.result()->params, Cp1251(u"text=Нет такого.txt;"));
}

TEST_F(ParameterDialogsTest, QuestionParametersTextFileIsTheTestFoldersAndNoOtherPlaces) {
    test::TempFolder testFolder;
    testFolder.write(QStringLiteral("a.txt"), "text");
    const QString inFolder = testFolder.path(QStringLiteral("a.txt"));
    const struct {
        QString params;
        QString testFolder;
        bool inFileBox;
    } cases[] = {
        {QStringLiteral("text=a.txt;"), testFolder.path(QString()), true},
        {QStringLiteral("text=") + inFolder + ';', QString(), true},
        // A test never saved has no folder in which a bare name could be found.
        {QStringLiteral("text=a.txt;"), QString(), false},
    };
    // Where the program was started from is no place for attachments.
    const QString startFolder = QDir::currentPath();
    // The current folder holds a.txt, so a lookup against it would wrongly put the third case in
    // the file box.
    ASSERT_TRUE(QDir::setCurrent(testFolder.path(QString())));
    for (const auto& c : cases) {
        showQuest(ToCp1251(c.params), {}, c.testFolder);
        EXPECT_EQ(questBox("cEditFileText")->text().isEmpty(), !c.inFileBox)
            << c.params.toStdString();
    }
    // The current folder is restored after the loop, so other tests see it unchanged.
    QDir::setCurrent(startFolder);
}

TEST_F(ParameterDialogsTest, QuestionParametersRadioPairsSwitchEachOtherAndDoneWritesThem) {
    // An unknown value such as "maybe" checks neither radio of its pair.
    showQuest("type=1;register=maybe;");
    EXPECT_TRUE(radio("cImageRadioType1")->isChecked());
    EXPECT_FALSE(radio("cImageRadioRegister1")->isChecked());
    EXPECT_FALSE(radio("cImageRadioRegister0")->isChecked());

    // Clicking either the caption or the picture of a radio checks it and unchecks its partner.
    click(radio("cImageRadioType2")->captionLabel());
    EXPECT_TRUE(radio("cImageRadioType2")->isChecked());
    EXPECT_FALSE(radio("cImageRadioType1")->isChecked());
    click(radio("cImageRadioRegister0")->pictureLabel());
    click(radio("cImageRadioRegister1")->captionLabel());
    EXPECT_TRUE(radio("cImageRadioRegister1")->isChecked());
    EXPECT_FALSE(radio("cImageRadioRegister0")->isChecked());

    click(child(questDialog_, "cImageDone"));
    ASSERT_TRUE(questDialog_.result());
    // Done writes the pairs back as type=2 and register=yes, with empty notes.
    EXPECT_EQ(*questDialog_.result(), QuestionOptions({"type=2;register=yes;", ""}));
    EXPECT_FALSE(questDialog_.isVisible());
}

TEST_F(ParameterDialogsTest, QuestionParametersDoneRebuildsParametersAndNotes) {
    showQuest("file=old.doc;some=yes;", "old");
    questBox("cEditFileOther")->clear();
    questBox("cEditFileText")->setText(QStringLiteral("t.txt"));
    child<QPlainTextEdit>(questDialog_, "cMemoText")
        ->setPlainText(QStringLiteral("Строка 1\nСтрока 2"));
    questBox("cEditTrue")->setText(QStringLiteral("Да, верно"));
    child<QPlainTextEdit>(questDialog_, "cMemoNote")->setPlainText(QStringLiteral("n1;n2\nn3"));
    // Enter in a line box acts as Done, just like Return.
    QTest::keyClick(questBox("cEditTo"), Qt::Key_Enter);
    ASSERT_TRUE(questDialog_.result());
    // The cleared file box drops file=. The memo's text is stored under text= with its line break
    // written as \n, and t.txt does not appear. Other keys keep their values.
    EXPECT_EQ(questDialog_.result()->params,
              Cp1251(u"text=Строка 1\\nСтрока 2;true=Да, верно;some=yes;"));
    // The notes' line break is likewise written as the two characters \n.
    EXPECT_EQ(questDialog_.result()->notes, "n1;n2\\nn3");
}

// A text the test file would read back as something else is refused by the box's name, and
// the dialog stays open as typed.
TEST_F(ParameterDialogsTest, BothDialogsRefuseATextTheFileWouldChangeAndStayOpen) {
    showTest(TestHeader());
    // The test dialog refuses this group, and the message begins with the box's name.
    testBox("cEditGroup")->setText(QStringLiteral("Физика // 9 класс"));
    click(child(testDialog_, "cImageDone"));
    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_TRUE(prompts_.shown().last().text.startsWith(QStringLiteral("Поле «Группа»")));
    EXPECT_EQ(prompts_.shown().last().icon, PromptIcon::Warning);
    EXPECT_FALSE(testDialog_.result());
    EXPECT_TRUE(testDialog_.isVisible());
    EXPECT_EQ(testBox("cEditGroup")->text(), QStringLiteral("Физика // 9 класс"));
    testDialog_.hide();

    showQuest("type=2;");
    child<QPlainTextEdit>(questDialog_, "cMemoText")
        ->setPlainText(QStringLiteral("see http://x.ru"));
    click(child(questDialog_, "cImageDone"));
    ASSERT_EQ(prompts_.shown().size(), 2);
    EXPECT_TRUE(
        prompts_.shown().last().text.startsWith(QStringLiteral("Поле «Прикрепленный текст»")))
        << prompts_.shown().last().text.toStdString();
    EXPECT_EQ(prompts_.shown().last().icon, PromptIcon::Warning);
    EXPECT_FALSE(questDialog_.result());
    EXPECT_TRUE(questDialog_.isVisible());
    EXPECT_EQ(child<QPlainTextEdit>(questDialog_, "cMemoText")->toPlainText(),
              QStringLiteral("see http://x.ru"));
}

TEST_F(ParameterDialogsTest, QuestionParametersCancelAndEscapeChangeNothing) {
    const QuestionOptions current{"type=2;", "n"};
    QTimer::singleShot(0, &questDialog_, [this] {
        EXPECT_TRUE(questDialog_.isModal());
        click(radio("cImageRadioType1"));
        click(child(questDialog_, "cImageCancel"));
    });
    // edit() returns an empty optional on Cancel, even after a radio was clicked.
    EXPECT_FALSE(questDialog_.edit(current, QString()));

    showQuest(current.params, current.notes);
    questBox("cEditFrom")->setText(QStringLiteral("x"));
    // Escape closes the dialog without a result.
    QTest::keyClick(questBox("cEditFrom"), Qt::Key_Escape);
    EXPECT_FALSE(questDialog_.isVisible());
    EXPECT_FALSE(questDialog_.result());

    showQuest(current.params, current.notes);
    auto* memo = child<QPlainTextEdit>(questDialog_, "cMemoNote");
    memo->moveCursor(QTextCursor::End);
    // Return in the notes memo inserts a line break and leaves the dialog open.
    QTest::keyClick(memo, Qt::Key_Return);
    EXPECT_TRUE(questDialog_.isVisible()) << "Enter in the notes is a new line";
}

TEST_F(ParameterDialogsTest, QuestionParametersBrowseButtonsAskThePickerOnceOneIsSet) {
    showQuest("file=old.doc;");
    auto* browseOther = child<TPictureButton>(questDialog_, "cImageBrowseFileOther");
    auto* browseText = child<TPictureButton>(questDialog_, "cImageBrowseFileText");
    EXPECT_EQ(browseOther->pictureName(), QStringLiteral("browsetext_m"));
    // Both browse buttons stay disabled until a picker is set.
    EXPECT_FALSE(browseOther->isEnabled());
    EXPECT_FALSE(browseText->isEnabled());

    QList<std::pair<AttachmentBox, QString>> asked;
    std::optional<QString> answer = QStringLiteral("docs/new file.pdf");
    // The picker receives which box is browsing and that box's current text. Its answer replaces
    // the box's text, and an empty answer leaves the box as it was.
    questDialog_.setAttachmentPicker([&](AttachmentBox box, const QString& text) {
        asked.append({box, text});
        return answer;
    });
    EXPECT_TRUE(browseOther->isEnabled());
    EXPECT_TRUE(browseText->isEnabled());

    click(browseOther);
    EXPECT_EQ(questBox("cEditFileOther")->text(), QStringLiteral("docs/new file.pdf"));
    EXPECT_EQ(questDialog_.focusWidget(), questBox("cEditFileOther"));
    // Focus goes to the filled box with the cursor at the end: "docs/new file.pdf" is 17
    // characters.
    EXPECT_EQ(questBox("cEditFileOther")->cursorPosition(), 17);

    answer.reset();
    click(browseText);
    EXPECT_TRUE(questBox("cEditFileText")->text().isEmpty());
    ASSERT_EQ(asked.size(), 2);
    EXPECT_EQ(asked[0].first, AttachmentBox::AnyFile);
    EXPECT_EQ(asked[0].second, QStringLiteral("old.doc"));
    EXPECT_EQ(asked[1].first, AttachmentBox::TextFile);
    // The file-type lines that describe each box's kind of attachment.
    EXPECT_EQ(AttachmentTypeLine(AttachmentBox::AnyFile), QStringLiteral("* Файлы всех форматов"));
    EXPECT_EQ(AttachmentTypeLine(AttachmentBox::TextFile),
              QStringLiteral("* Текстовые (.txt) и HTML (.htm) файлы"));
}

// Every control the keyboard reaches has a role and a name for assistive technology.
TEST_F(ParameterDialogsTest, EveryControlIsNamedForAssistiveTechnology) {
    // Both dialogs are shown before the audit, so their controls can be checked.
    showTest(TestHeader());
    showQuest({});
    EXPECT_EQ(test::UnnamedControls(testDialog_).toStdString(), "");
    EXPECT_EQ(test::UnnamedControls(questDialog_).toStdString(), "");
}

}  // namespace
}  // namespace quilmar
