#include "authoring/ui/TfrmBrowseAnswer.h"
#include "authoring/ui/TfrmBrowseFile.h"
#include "authoring/ui/TfrmBrowseImage.h"

#include "support/AccessibilityAudit.h"
#include "support/Controls.h"
#include "support/ModalDialogs.h"
#include "support/RecordingPromptService.h"
#include "support/Screenshots.h"
#include "support/TempFolder.h"
#include "support/TgaFiles.h"
#include "widgets/PictureButton.h"
#include "widgets/QtPromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::child;
using test::click;
using test::TempFolder;
using test::typeText;
using test::whileShown;

// Texts the preview shows in place of a picture: one for a file that cannot be decoded, one for a
// file that is missing.
const QString kNotSupported = QStringLiteral("[Неподдерживаемый формат изображения]");
const QString kNotFound = QStringLiteral("[Изображение не найдено]");

// The pickers show and return paths with the platform's separators, so expected paths go through
// this too.
QString native(const QString& path) { return QDir::toNativeSeparators(path); }

// Writes a solid 160 by 90 picture in the given format. An ASSERT here leaves only this helper,
// not the calling test.
void writePicture(const QString& path, const char* format) {
    QImage picture(160, 90, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    ASSERT_TRUE(picture.save(path, format)) << path.toStdString();
}

// The ways a dialog can be left: the three that keep the result and those that drop it.
enum class Leave { DoneButton, EnterKey, CancelButton, EscapeKey, CloseBox };

// Only Done and Enter keep what was edited or chosen.
bool keepsResult(Leave way) { return way == Leave::DoneButton || way == Leave::EnterKey; }

// The keys go to the given focused widget, so the tests cover that widget's key handling. CloseBox
// leaves through the window's own close.
void leave(QDialog& dialog, QWidget* focused, Leave way) {
    switch (way) {
        case Leave::DoneButton:
            click(child(dialog, "cImageDone"));
            break;
        case Leave::CancelButton:
            click(child(dialog, "cImageCancel"));
            break;
        case Leave::EnterKey:
            QTest::keyClick(focused, Qt::Key_Return);
            break;
        case Leave::EscapeKey:
            QTest::keyClick(focused, Qt::Key_Escape);
            break;
        case Leave::CloseBox:
            dialog.close();
            break;
    }
}

// Holds every Leave value, so the loops below try each way of leaving.
const Leave kAllWays[] = {Leave::DoneButton, Leave::EnterKey, Leave::CancelButton, Leave::EscapeKey,
                          Leave::CloseBox};

// Members initialise in declaration order, and TTheme takes both folder_ and prompts_. Both must
// therefore be declared before theme_.
class PickerWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The Default theme is selected before it is applied. If applying fails, the test stops
        // before any window is built.
        folder_.setActiveTheme(QStringLiteral("Default"));
        ASSERT_TRUE(theme_.ApplyTheme());
    }

    // The theme is read from the folder named by the QUILMAR_PROGRAM_DIR macro.
    ThemeFolder folder_{QString::fromUtf8(QUILMAR_PROGRAM_DIR)};
    test::RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
};

// ---------------------------------------------------------------- answer text dialog

class AnswerDialogTest : public PickerWindowTest {
protected:
    QPlainTextEdit* memo() const { return child<QPlainTextEdit>(dialog_, "cMemoAnswer"); }

    // Declared after the base's theme_, which the dialog is built with.
    TfrmBrowseAnswer dialog_{theme_};
};

// The caret starts after the fifth character, the end of "Париж", so typing appends. Return leaves
// the dialog keeping the text rather than adding a new line.
TEST_F(AnswerDialogTest, ShowsTheAnswerWithTheCaretAtItsEnd) {
    whileShown(dialog_, [this] {
        EXPECT_EQ(dialog_.windowTitle(), "Редактирование текста ответа");
        EXPECT_EQ(dialog_.size(), QSize(505, 160));
        EXPECT_EQ(child<QLabel>(dialog_, "cLabelTop")->text(),
                  "В следующем поле отредактируйте текст ответа на текущей вопрос:");
        EXPECT_EQ(memo()->size(), QSize(489, 89));
        EXPECT_EQ(memo()->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(memo()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        EXPECT_EQ(child<TPictureButton>(dialog_, "cImageDone")->pictureName(), "done_s");
        EXPECT_EQ(child<TPictureButton>(dialog_, "cImageCancel")->pictureName(), "cansel_s");
        EXPECT_EQ(dialog_.focusWidget(), memo());
        EXPECT_EQ(memo()->toPlainText(), "Париж");
        EXPECT_EQ(memo()->textCursor().position(), 5);
        test::SaveScreenshot(dialog_, QStringLiteral("browse-answer.png"));
        typeText(memo(), QStringLiteral(" и Лион"));
        QTest::keyClick(memo(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog_.edit(QStringLiteral("Париж")), QStringLiteral("Париж и Лион"));
}

// "!" lands at the end of "да", so keeping ways give "да!" and the others give nullopt.
TEST_F(AnswerDialogTest, DoneAndEnterGiveTheTextCancelEscapeAndCloseGiveNothing) {
    for (const Leave way : kAllWays) {
        whileShown(dialog_, [this, way] {
            typeText(memo(), QStringLiteral("!"));
            leave(dialog_, memo(), way);
        });
        const std::optional<QString> edited = dialog_.edit(QStringLiteral("да"));
        EXPECT_EQ(edited, keepsResult(way) ? std::optional(QStringLiteral("да!")) : std::nullopt)
            << static_cast<int>(way);
    }
}

// insertPlainText puts the text at the caret, after "первая". Both "\n" and "\r\n" become a single
// space, giving one line.
TEST_F(AnswerDialogTest, PastedLinesBecomeOneLine) {
    whileShown(dialog_, [this] {
        memo()->insertPlainText(QStringLiteral("\nвторая строка\r\nтретья"));
        click(child(dialog_, "cImageDone"));
    });
    EXPECT_EQ(dialog_.edit(QStringLiteral("первая")), "первая вторая строка третья");
}

// ---------------------------------------------------------------- image and file pickers

// A test folder holding pictures, a file that only looks like one, other files and a folder.
class PickerFilesTest : public PickerWindowTest {
protected:
    void SetUp() override {
        PickerWindowTest::SetUp();
        ASSERT_TRUE(QDir(root()).mkpath(QStringLiteral("tests/pics/sub.png")));
        ASSERT_TRUE(QDir(root()).mkpath(QStringLiteral("elsewhere")));
        writePicture(tests("car.png"), "PNG");
        writePicture(tests("фото [1] (копия).jpg"), "JPG");
        writePicture(tests("pics/dog.bmp"), "BMP");
        writePicture(files_.path("elsewhere/cat.png"), "PNG");
        files_.write("tests/broken.png", "no picture at all");
        files_.write("tests/CAPS.JPG", "x");
        files_.write("tests/notes.txt", "x");
        files_.write("tests/page.htm", "x");
        files_.write("tests/page.html", "x");
        files_.write("tests/no extension", "x");
        files_.write("tests/test.qlm", "x");
    }

    // An empty name gives the temporary folder itself.
    QString root() const { return files_.path({}); }
    QString tests(const QString& name = {}) const { return root() + "/tests/" + name; }
    // tests() ends in a slash, so this native path ends in a separator, as the folder field shows
    // it.
    QString testFolder() const { return native(tests()); }
    // The request carries the folder to open, the field's current value and the test's own folder.
    AttachmentRequest request(const QString& start, const QString& current) const {
        return {start, current, testFolder()};
    }

    // Reads every row's display text and sorts it, so the comparison does not depend on the
    // model's order.
    QStringList listed(const QWidget& picker, const char* listName) const {
        QStringList names;
        const QAbstractItemModel* model = child<QListView>(picker, listName)->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            names.append(model->index(row, 0).data().toString());
        }
        names.sort();
        return names;
    }

    // The first selected row's text, or an empty string when nothing is selected.
    QString selected(const QWidget& picker, const char* listName) const {
        const QModelIndexList indexes =
            child<QListView>(picker, listName)->selectionModel()->selectedIndexes();
        return indexes.isEmpty() ? QString() : indexes.constFirst().data().toString();
    }

    void clickItem(const QWidget& picker, const char* listName, const QString& name) {
        test::clickListEntry(*child<QListView>(picker, listName), name);
    }

    TempFolder files_;
};

class ImagePickerTest : public PickerFilesTest {
protected:
    QListView* list() const { return child<QListView>(picker_, "cListImage"); }
    QWidget* preview() const { return child(picker_, "cPanelImage"); }
    QString previewText() const { return child<QLabel>(picker_, "cLabelSupported")->text(); }
    bool previewHasPicture() const {
        return !child<QLabel>(picker_, "cPaintBox")->pixmap().isNull();
    }
    QStringList listedImages() const { return listed(picker_, "cListImage"); }
    QString selectedImage() const { return selected(picker_, "cListImage"); }
    void clickImage(const QString& name) { clickItem(picker_, "cListImage", name); }

    TfrmBrowseImage picker_{theme_, prompts_};
};

// With an empty field, nothing is selected and the preview stays hidden. The count covers only the
// listed pictures. cancel() leaves the dialog, so choose returns nullopt.
TEST_F(ImagePickerTest, ListsThePicturesOfTheFolderWithEveryControl) {
    whileShown(picker_, [this] {
        EXPECT_EQ(picker_.windowTitle(), "Выберете изображение");
        EXPECT_EQ(picker_.size(), QSize(505, 312));
        EXPECT_EQ(child<QLabel>(picker_, "cLabelTop")->text(),
                  "Выберете изображение из списка. Файлы изображений могут находиться в каталоге "
                  "с тестом по относительному пути или в другом каталоге по абсолютному пути");
        EXPECT_EQ(child<QLabel>(picker_, "cLabelText1")->text(), "Текущий каталог:");
        auto* folderField = child<QLineEdit>(picker_, "cEditImagePath");
        EXPECT_EQ(folderField->text(), testFolder());
        EXPECT_TRUE(folderField->isReadOnly());
        EXPECT_EQ(folderField->width(), 457);
        EXPECT_EQ(child<TPictureButton>(picker_, "cImageBrowse")->pictureName(), "browse_m");
        EXPECT_EQ(child<QLabel>(picker_, "cLabelFileCount")->text(), "Всего файлов: 3");
        EXPECT_EQ(listedImages(), QStringList({"broken.png", "car.png", "фото [1] (копия).jpg"}));
        EXPECT_EQ(list()->size(), QSize(490, 193));
        EXPECT_TRUE(selectedImage().isEmpty());
        EXPECT_FALSE(preview()->isVisible());
        EXPECT_EQ(child<QLabel>(picker_, "cLabelFileType")->text(),
                  "* Файлы изображений (.jpg; .tga; .bmp; .png; .tif; .gif; .psd; .pcx и др.)");
        EXPECT_EQ(child<TPictureButton>(picker_, "cImageDone")->pictureName(), "done_s");
        EXPECT_EQ(child<TPictureButton>(picker_, "cImageCancel")->pictureName(), "cansel_s");
        auto* timer = child<QTimer>(picker_, "cTimerShowImage");
        EXPECT_EQ(timer->interval(), 100);
        EXPECT_FALSE(timer->isActive());
        test::SaveScreenshot(picker_, QStringLiteral("browse-image-folder.png"));
        picker_.cancel();
    });
    EXPECT_EQ(picker_.choose(request(tests(), {})), std::nullopt);
}

// Only the file name of the field's "old\\..." value is matched in the folder, and that row is
// selected. Selection narrows the list from 490 to 223 to make room for the preview. Done returns
// the name relative to the test folder.
TEST_F(ImagePickerTest, TheFieldsPictureIsSelectedAndPreviewedBesideANarrowList) {
    whileShown(picker_, [this] {
        EXPECT_EQ(selectedImage(), "фото [1] (копия).jpg");
        EXPECT_EQ(list()->width(), 223);
        EXPECT_EQ(preview()->geometry(), QRect(237, 79, 260, 195));
        EXPECT_TRUE(preview()->isVisible());
        EXPECT_TRUE(previewHasPicture());
        EXPECT_FALSE(child(picker_, "cLabelSupported")->isVisible());
        test::SaveScreenshot(picker_, QStringLiteral("browse-image.png"));
        click(child(picker_, "cImageDone"));
    });
    EXPECT_EQ(picker_.choose(request(tests(), QStringLiteral("old\\фото [1] (копия).jpg"))),
              "фото [1] (копия).jpg");
}

// The list stays narrow while anything is selected. An undecodable file shows kNotSupported, and a
// file deleted after listing shows kNotFound. Clearing the selection widens the list again and
// hides the preview.
TEST_F(ImagePickerTest, PreviewFollowsTheClickedFileAndTheListWidthTheSelection) {
    whileShown(picker_, [this] {
        clickImage(QStringLiteral("broken.png"));
        EXPECT_EQ(list()->width(), 223);
        EXPECT_TRUE(preview()->isVisible());
        EXPECT_FALSE(previewHasPicture());
        EXPECT_EQ(previewText(), kNotSupported);
        test::SaveScreenshot(picker_, QStringLiteral("browse-image-unsupported.png"));

        ASSERT_TRUE(QFile::remove(tests("car.png")));
        clickImage(QStringLiteral("car.png"));
        EXPECT_TRUE(preview()->isVisible());
        EXPECT_EQ(previewText(), kNotFound);

        clickImage(QStringLiteral("фото [1] (копия).jpg"));
        EXPECT_TRUE(previewHasPicture());
        EXPECT_FALSE(child(picker_, "cLabelSupported")->isVisible());

        list()->clearSelection();
        EXPECT_EQ(list()->width(), 490);
        EXPECT_FALSE(preview()->isVisible());
        picker_.cancel();
    });
    picker_.choose(request(tests(), {}));
}

// As most programs write them: no TGA 2.0 footer, which Qt's reader needs.
TEST_F(ImagePickerTest, TgaPicturesWithoutTheFooterArePreviewed) {
    // Both TGA files are built from the same 40 by 30 picture. One is plain. The other has 32-bit
    // pixels, 8 alpha bits and run-length packing.
    QImage stored(40, 30, QImage::Format_ARGB32);
    stored.fill(QColor(200, 80, 20));
    files_.write("tests/plain.tga", test::TgaFile(stored));
    files_.write("tests/packed.tga",
                 test::TgaFile(stored, {.pixelBits = 32, .alphaBits = 8, .runLength = true}));
    whileShown(picker_, [this] {
        for (const QString& name : {QStringLiteral("plain.tga"), QStringLiteral("packed.tga")}) {
            clickImage(name);
            EXPECT_TRUE(previewHasPicture()) << name.toStdString();
            EXPECT_FALSE(child(picker_, "cLabelSupported")->isVisible()) << name.toStdString();
        }
        picker_.cancel();
    });
    picker_.choose(request(tests(), {}));
}

// A picture inside the test folder is stored relative to it, with native separators. One
// elsewhere, or any picture when the test folder is empty, is stored in full.
TEST_F(ImagePickerTest, ChosenPictureIsStoredBelowTheTestFolderOrInFull) {
    struct Case {
        const char* what;
        QString start;
        QString file;
        QString testFolder;
        QString stored;
    };
    const Case cases[] = {
        {"in the test folder", tests(), "car.png", testFolder(), "car.png"},
        {"in a subfolder", tests("pics"), "dog.bmp", testFolder(), native("pics/dog.bmp")},
        {"in another folder", root() + "/elsewhere", "cat.png", testFolder(),
         native(root() + "/elsewhere/cat.png")},
        {"for a test never saved", tests(), "car.png", {}, native(tests("car.png"))},
    };
    for (const Case& c : cases) {
        whileShown(picker_, [this, &c] {
            clickImage(c.file);
            click(child(picker_, "cImageDone"));
        });
        EXPECT_EQ(picker_.choose({c.start, {}, c.testFolder}), c.stored) << c.what;
    }
}

// Whatever the way of leaving, the list ends empty, wide and without a preview, and the preview
// timer ends stopped. The spy is made afresh on each pass, so it counts only that pass's signals.
TEST_F(ImagePickerTest, EveryWayOfLeavingEmptiesTheListAndOnlyDoneKeepsTheChoice) {
    for (const Leave way : kAllWays) {
        QSignalSpy previewRequests(&picker_, &TfrmBrowseImage::imagePreviewRequested);
        whileShown(picker_, [this, way] {
            clickImage(QStringLiteral("car.png"));
            leave(picker_, list(), way);
        });
        const std::optional<QString> chosen = picker_.choose(request(tests(), {}));
        EXPECT_EQ(chosen,
                  keepsResult(way) ? std::optional(QStringLiteral("car.png")) : std::nullopt)
            << static_cast<int>(way);
        EXPECT_EQ(list()->model()->rowCount(), 0);
        EXPECT_EQ(list()->width(), 490);
        EXPECT_FALSE(preview()->isVisibleTo(&picker_));
        // The editor's preview follows 100 ms after Done, and only then.
        EXPECT_EQ(previewRequests.wait(1000), keepsResult(way)) << static_cast<int>(way);
        EXPECT_FALSE(child<QTimer>(picker_, "cTimerShowImage")->isActive());
    }
}

TEST_F(ImagePickerTest, EnterInTheFolderFieldAndADoubleClickAreDone) {
    whileShown(picker_, [this] {
        clickImage(QStringLiteral("car.png"));
        // Key_Enter, unlike the Return used elsewhere, is pressed in the read-only folder field.
        QTest::keyClick(child(picker_, "cEditImagePath"), Qt::Key_Enter);
    });
    EXPECT_EQ(picker_.choose(request(tests(), {})), "car.png");

    QString doubleClicked;
    whileShown(picker_, [this, &doubleClicked] {
        auto* list = this->list();
        const QModelIndex first = list->model()->index(0, 0);
        doubleClicked = first.data().toString();
        // On the name, which stays under the pointer when the first click narrows the list.
        const QPoint centre = list->visualRect(first).topLeft() + QPoint(20, 5);
        // What the platform delivers for a double click: press, release, double click, release.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, centre);
        // Together with the click above, this gives the press, release, double click, release
        // sequence named in the comment.
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, centre);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, centre);
    });
    EXPECT_EQ(picker_.choose(request(tests(), {})), doubleClicked);
}

// With nothing selected, Done returns the field's value unchanged even though that file does not
// exist, and the preview is still requested.
TEST_F(ImagePickerTest, DoneWithNothingSelectedGivesTheFieldBackUnchanged) {
    QSignalSpy previewRequests(&picker_, &TfrmBrowseImage::imagePreviewRequested);
    whileShown(picker_, [this] { click(child(picker_, "cImageDone")); });
    EXPECT_EQ(picker_.choose(request(tests(), QStringLiteral("gone\\missing.png"))),
              "gone\\missing.png");
    EXPECT_TRUE(previewRequests.wait(1000));
}

TEST_F(ImagePickerTest, FolderChooserListsTheChosenFolder) {
    // The first scripted answer has doubled slashes. The second, nullopt, cancels the chooser.
    prompts_.scriptFolderChoices({root() + "//tests//pics", std::nullopt});
    whileShown(picker_, [this] {
        click(child(picker_, "cImageBrowse"));
        // The chosen path is shown cleaned, native and ending in a separator. Only dog.bmp is
        // listed, not the sub.png folder.
        EXPECT_EQ(child<QLineEdit>(picker_, "cEditImagePath")->text(), native(tests("pics/")));
        EXPECT_EQ(listedImages(), QStringList({"dog.bmp"}));
        EXPECT_EQ(child<QLabel>(picker_, "cLabelFileCount")->text(), "Всего файлов: 1");
        // Cancelling the chooser keeps the folder.
        click(child(picker_, "cImageBrowse"));
        EXPECT_EQ(listedImages(), QStringList({"dog.bmp"}));
        clickImage(QStringLiteral("dog.bmp"));
        QTest::keyClick(list(), Qt::Key_Return);
    });
    EXPECT_EQ(picker_.choose(request(tests(), {})), native("pics/dog.bmp"));
    // Each chooser request starts in the folder shown at that moment, so the second one starts in
    // pics.
    ASSERT_EQ(prompts_.folderRequests().size(), 2);
    EXPECT_EQ(prompts_.folderRequests()[0].title,
              "Укажите директорию, где находятся файлы изображений для теста.");
    EXPECT_EQ(prompts_.folderRequests()[0].folder, testFolder());
    EXPECT_EQ(prompts_.folderRequests()[1].folder, native(tests("pics/")));
}

TEST_F(ImagePickerTest, AFolderThatVanishedListsNothing) {
    // A start folder that does not exist is still shown, with a trailing separator, but lists
    // nothing. Return with nothing selected gives back the field's "car.png".
    whileShown(picker_, [this] {
        EXPECT_EQ(child<QLineEdit>(picker_, "cEditImagePath")->text(),
                  native(root() + "/vanished/"));
        EXPECT_EQ(child<QLabel>(picker_, "cLabelFileCount")->text(), "Всего файлов: 0");
        EXPECT_TRUE(listedImages().isEmpty());
        QTest::keyClick(list(), Qt::Key_Return);
    });
    EXPECT_EQ(picker_.choose(request(root() + "/vanished", QStringLiteral("car.png"))), "car.png");
}

TEST_F(ImagePickerTest, AFolderOfTenThousandFilesIsListedAsOneModel) {
    const QString many = root() + "/many";
    ASSERT_TRUE(QDir().mkpath(many));
    static constexpr int kFiles = 10000;
    for (int index = 0; index < kFiles; ++index) {
        // The index is padded to five digits, so 42 gives "picture 00042.png" and the names sort
        // in number order. Opening for writing creates an empty file, which closes when file goes
        // out of scope.
        QFile file(
            QStringLiteral("%1/picture %2.png").arg(many).arg(index, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    whileShown(picker_, [this] {
        EXPECT_EQ(child<QLabel>(picker_, "cLabelFileCount")->text(), "Всего файлов: 10000");
        EXPECT_EQ(list()->model()->rowCount(), kFiles);
        // The field's name picks out the last row of the 10 000.
        EXPECT_EQ(selectedImage(), "picture 09999.png");
        // Rows are drawn from the model, never made into widgets of their own.
        EXPECT_LT(list()->findChildren<QWidget*>().size(), 20);
        // An empty file is no picture.
        EXPECT_EQ(previewText(), kNotSupported);
        picker_.cancel();
    });
    picker_.choose(request(many, QStringLiteral("picture 09999.png")));
}

class FilePickerTest : public PickerFilesTest {
protected:
    QListView* list() const { return child<QListView>(picker_, "cListFile"); }
    QStringList listedFiles() const { return listed(picker_, "cListFile"); }

    TfrmBrowseFile picker_{theme_, prompts_};
};

// Every file of the folder is listed, whatever its extension, but the pics folder is not. The
// field's "no extension" starts selected. Key_Enter in the list leaves keeping the clicked
// page.html.
TEST_F(FilePickerTest, AnyFileModeListsEveryFileButNoFolder) {
    whileShown(picker_, [this] {
        EXPECT_EQ(picker_.windowTitle(), "Выберете файл");
        EXPECT_EQ(picker_.size(), QSize(505, 312));
        EXPECT_EQ(child<QLabel>(picker_, "cLabelTop")->text(),
                  "Выберете файл из списка. Файлы могут находиться в каталоге с тестом по "
                  "относительному пути или в другом каталоге по абсолютному пути");
        EXPECT_EQ(child<QLineEdit>(picker_, "cEditFilePath")->text(), testFolder());
        EXPECT_EQ(child<QLabel>(picker_, "cLabelFileType")->text(), "* Файлы всех форматов");
        EXPECT_EQ(listedFiles(),
                  QStringList({"CAPS.JPG", "broken.png", "car.png", "no extension", "notes.txt",
                               "page.htm", "page.html", "test.qlm", "фото [1] (копия).jpg"}));
        EXPECT_EQ(child<QLabel>(picker_, "cLabelFileCount")->text(), "Всего файлов: 9");
        EXPECT_EQ(selected(picker_, "cListFile"), "no extension");
        // The file picker previews nothing, so its list stays wide.
        EXPECT_EQ(list()->size(), QSize(490, 193));
        EXPECT_EQ(picker_.findChild<QWidget*>(QStringLiteral("cPanelImage")), nullptr);
        test::SaveScreenshot(picker_, QStringLiteral("browse-file.png"));
        clickItem(picker_, "cListFile", QStringLiteral("page.html"));
        QTest::keyClick(list(), Qt::Key_Enter);
    });
    EXPECT_EQ(
        picker_.choose(AttachmentBox::AnyFile, request(tests(), QStringLiteral("no extension"))),
        "page.html");
}

// Only .txt and .htm are listed, so page.html is left out. The scripted nullopt cancels the
// chooser. Escape in the list then gives nullopt. The prompt's title differs from the image
// picker's.
TEST_F(FilePickerTest, TextModeListsTextAndHtmFilesOnly) {
    prompts_.scriptFolderChoices({std::nullopt});
    whileShown(picker_, [this] {
        EXPECT_EQ(child<QLabel>(picker_, "cLabelFileType")->text(),
                  "* Текстовые (.txt) и HTML (.htm) файлы");
        EXPECT_EQ(listedFiles(), QStringList({"notes.txt", "page.htm"}));
        EXPECT_EQ(selected(picker_, "cListFile"), "notes.txt");
        click(child(picker_, "cImageBrowse"));
        QTest::keyClick(list(), Qt::Key_Escape);
    });
    EXPECT_EQ(
        picker_.choose(AttachmentBox::TextFile, request(tests(), QStringLiteral("notes.txt"))),
        std::nullopt);
    ASSERT_EQ(prompts_.folderRequests().size(), 1);
    EXPECT_EQ(prompts_.folderRequests()[0].title,
              "Укажите директорию, где находятся прикрепляемые к вопросу файлы.");
}

// The folder chooser of the running program, driven as a user would drive it.
TEST(FolderChooserTest, StartsInTheFolderUnderItsTitleAndTakesATypedFolder) {
    TempFolder folders;
    ASSERT_TRUE(QDir(folders.path({})).mkpath(QStringLiteral("картинки [2]")));
    // Uses the real chooser, not the recording one, so a file dialog actually opens.
    QtPromptService prompts(QStringLiteral("Quilmar 2"));
    // Whatever happens, the dialog does not stay open.
    QTimer::singleShot(10000, [] {
        if (QWidget* open = QApplication::activeModalWidget()) {
            open->close();
        }
    });
    QString title;
    QString startFolder;
    // A zero delay runs once the modal dialog's event loop spins. An ASSERT here leaves only this
    // lambda, and the 10-second timer then closes the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        startFolder = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // The typed name contains brackets and Cyrillic letters, so it must be taken as a folder
        // name exactly as typed.
        name->setText(QStringLiteral("картинки [2]"));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // The request is the prompt title followed by the folder to start in.
    const std::optional<QString> chosen = prompts.chooseFolder(
        {QStringLiteral("Укажите директорию, где находятся файлы изображений для теста."),
         folders.path({})});
    EXPECT_EQ(title, "Укажите директорию, где находятся файлы изображений для теста.");
    EXPECT_EQ(startFolder, QDir(folders.path({})).absolutePath());
    EXPECT_EQ(chosen, folders.path(QStringLiteral("картинки [2]")));
}

// Every control the keyboard reaches has a role and a name for assistive technology.
TEST_F(ImagePickerTest, EveryControlIsNamedForAssistiveTechnology) {
    // The answer and file dialogs are built here, beside the fixture's image picker, so all three
    // windows are audited.
    TfrmBrowseAnswer answer{theme_};
    TfrmBrowseFile file{theme_, prompts_};
    for (QWidget* window : std::initializer_list<QWidget*>{&picker_, &answer, &file}) {
        // UnnamedControls returns an empty listing when every control is named. The window's
        // object name identifies which window failed.
        EXPECT_EQ(test::UnnamedControls(*window).toStdString(), "")
            << window->objectName().toStdString();
    }
}

}  // namespace
}  // namespace quilmar
