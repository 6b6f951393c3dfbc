/*
 * Builds the test parameters dialog at fixed positions and converts between a TestHeader and the
 * TestParameterFields read from its boxes. prepare remembers the header it shows, clears the last
 * result and fills the boxes from ShowTestParameters, which also receives the program version.
 * doneClicked hands the typed fields and the remembered header to StoreTestParameters, then either
 * shows that call's failure message or keeps the header and accepts. Rows are placed by index
 * through rowTop, so row 3 lies at 80 + 3 × 28 = 164.
 */
#include "authoring/ui/TfrmSettingsTest.h"

#include "authoring/TestParametersForm.h"
#include "base/Cp1251.h"
#include "widgets/PromptService.h"
#include "widgets/Theme.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace quilmar {
namespace {

constexpr int kClientWidth = 500;
constexpr int kMargin = 8;
// 484 pixels, the width of the info note, the description memo and the footnote.
constexpr int kInnerWidth = kClientWidth - 2 * kMargin;
constexpr QRect kInfo(kMargin, 30, kInnerWidth, 34);
constexpr int kInfoLineTop = 70;
// The rows: a label at the left, its box (and hint) at the right.
constexpr int kFirstRowTop = 80;
constexpr int kRowStep = 28;
constexpr int kRowHeight = 22;
constexpr int kLabelWidth = 290;
constexpr int kBoxLeft = 306;
// 492, the right edge of every row's last widget.
constexpr int kBoxRight = kClientWidth - kMargin;
constexpr int kVersionWidth = 60;
constexpr int kTimeBoxWidth = 26;
constexpr int kColonWidth = 8;
constexpr int kNumberWidth = 40;
constexpr int kHintGap = 6;
constexpr int kDescriptionLabelTop = 222;
constexpr QRect kDescription(kMargin, 242, kInnerWidth, 84);
constexpr int kFootnoteLineTop = 334;
constexpr QRect kFootnote(kMargin, 338, kInnerWidth, 18);
constexpr int kButtonsTop = 364;

// Each time box takes at most two characters, and the enlargement box at most three.
constexpr int kTimeBoxLength = 2;
constexpr int kEnlargeLength = 3;

int rowTop(int row) { return kFirstRowTop + row * kRowStep; }

QRect labelRect(int row) { return {kMargin, rowTop(row), kLabelWidth, kRowHeight}; }

QRect boxRect(int row, int left, int width) { return {left, rowTop(row), width, kRowHeight}; }

// Fills the row from left to the right edge; with left at 306 it is 186 pixels wide.
QRect restOfRow(int row, int left) { return boxRect(row, left, kBoxRight - left); }

}  // namespace

TfrmSettingsTest::TfrmSettingsTest(TTheme& theme, PromptService& prompts, QByteArray programVersion,
                                   QWidget* parent)
    : TParameterDialog(theme, QStringLiteral("Параметры теста"),
                       QStringLiteral("Параметры текущего теста"), kClientWidth, parent),
      prompts_(prompts),
      programVersion_(std::move(programVersion)) {
    setObjectName(QStringLiteral("frmSettingsTest"));
    createControls();
    // Connected after createControls so that the version box already exists; it is recoloured on
    // every application of the theme.
    connect(&theme, &TTheme::applied, this, &TfrmSettingsTest::colourVersionBox);
}

void TfrmSettingsTest::createControls() {
    addNote("cLabelInfo",
            QStringLiteral("Эти настройки распространяются на весь тест и применимы только к "
                           "текущему тесту"),
            kInfo);
    addSectionLine("cShapeInfo", kInfoLineTop);

    // Assistive technology names each box by the caption it is the buddy of.
    cEditVersion_ = addLineEdit("cEditVersion", boxRect(0, kBoxLeft, kVersionWidth));
    addLabel("cLabelVersion", QStringLiteral("Версия редактора тестов:"), labelRect(0))
        ->setBuddy(cEditVersion_);
    cEditVersion_->setReadOnly(true);
    // Being disabled, the box is drawn with the Disabled palette group that colourVersionBox sets.
    cEditVersion_->setEnabled(false);

    cEditGroup_ = addLineEdit("cEditGroup", restOfRow(1, kBoxLeft));
    addLabel("cLabelGroup", QStringLiteral("Группа, в которую поместить тест:"), labelRect(1))
        ->setBuddy(cEditGroup_);

    addLabel("cLabelTime", QStringLiteral("Время, отведенное на тестирование:"), labelRect(2));
    int left = kBoxLeft;
    // Each call places its widget at left and advances it, so the hour box spans 306–332, a colon
    // 332–340, minutes 340–366, a colon up to 374 and seconds 374–400.
    const auto addTimeBox = [&left, this](const char* name) {
        QLineEdit* box = addLineEdit(name, boxRect(2, left, kTimeBoxWidth), kTimeBoxLength);
        box->setAlignment(Qt::AlignCenter);
        left += kTimeBoxWidth;
        return box;
    };
    const auto addColon = [&left, this](const char* name) {
        addLabel(name, QStringLiteral(":"), boxRect(2, left, kColonWidth))
            ->setAlignment(Qt::AlignCenter);
        left += kColonWidth;
    };
    cEditHour_ = addTimeBox("cEditHour");
    addColon("cLabelTimeColon1");
    cEditMin_ = addTimeBox("cEditMin");
    addColon("cLabelTimeColon2");
    cEditSec_ = addTimeBox("cEditSec");
    // The three boxes share one caption, so each is named for assistive technology directly rather
    // than through a buddy.
    cEditHour_->setAccessibleName(QStringLiteral("Время на тестирование, часы"));
    cEditMin_->setAccessibleName(QStringLiteral("Время на тестирование, минуты"));
    cEditSec_->setAccessibleName(QStringLiteral("Время на тестирование, секунды"));
    // The format hint starts 6 pixels past the seconds box, at 406, and runs to 492.
    addLabel("cLabelTimeFormat", QStringLiteral("чч:мм:сс"), restOfRow(2, left + kHintGap));

    addNumberRow(3, "cLabelEnlarge", QStringLiteral("Коэффициент увеличения изображений:"),
                 cEditEnlarge_, "cEditEnlarge", kEnlargeLength, "cLabelEnlargeHint",
                 QStringLiteral("от 0 до 100"));
    addNumberRow(4, "cLabelSelect",
                 QStringLiteral("Выбирать случайным образом несколько вопросов:"), cEditSelect_,
                 "cEditSelect", 0, "cLabelSelectHint", QStringLiteral("(количество вопросов)"));

    // The caption first, so that the box it touches is drawn over it.
    QLabel* description = addLabel("cLabelDescription", QStringLiteral("Примечание к тесту:"),
                                   QRect(kMargin, kDescriptionLabelTop, kInnerWidth, kRowHeight));
    cMemoDescription_ = addMemo("cMemoDescription", kDescription);
    description->setBuddy(cMemoDescription_);

    addSectionLine("cShapeFootnote", kFootnoteLineTop);
    addNote("cLabelFootnote",
            QStringLiteral("* Если использование параметра не требуется - оставьте поле пустым"),
            kFootnote);
    addButtons(kButtonsTop);
}

// The hint stands beside the box and is its tool tip as well.
void TfrmSettingsTest::addNumberRow(int row, const char* labelName, const QString& label,
                                    QLineEdit*& box, const char* boxName, int maxLength,
                                    const char* hintName, const QString& hint) {
    // The box is created before its label so that the label can take it as its buddy.
    box = addLineEdit(boxName, boxRect(row, kBoxLeft, kNumberWidth), maxLength);
    addLabel(labelName, label, labelRect(row))->setBuddy(box);
    box->setToolTip(hint);
    // The hint starts at 306 + 40 + 6 = 352 and runs to the right edge.
    addLabel(hintName, hint, restOfRow(row, kBoxLeft + kNumberWidth + kHintGap));
}

// A box that cannot be edited takes the window's background, as read-only fields do.
void TfrmSettingsTest::colourVersionBox() {
    QPalette palette = cEditVersion_->palette();
    // Only the Disabled group changes, so the box keeps the theme's colours in every other state.
    palette.setColor(QPalette::Disabled, QPalette::Base, palette.color(QPalette::Window));
    palette.setColor(QPalette::Disabled, QPalette::Text, palette.color(QPalette::WindowText));
    cEditVersion_->setPalette(palette);
}

std::optional<TestHeader> TfrmSettingsTest::edit(const TestHeader& header) {
    prepare(header);
    exec();
    return result_;
}

void TfrmSettingsTest::prepare(const TestHeader& header) {
    // Kept because doneClicked passes it to StoreTestParameters along with the typed fields.
    shown_ = header;
    result_.reset();
    showFields(ShowTestParameters(header, programVersion_));
}

void TfrmSettingsTest::focusFirstBox() {
    cEditGroup_->setFocus();
    // The cursor goes to the start so that a long group name shows its beginning.
    cEditGroup_->setCursorPosition(0);
}

TestParameterFields TfrmSettingsTest::fields() const {
    TestParameterFields fields;
    // The version box is read back like the others, even though it cannot be edited.
    fields.version = boxText(*cEditVersion_);
    fields.group = boxText(*cEditGroup_);
    fields.hours = boxText(*cEditHour_);
    fields.minutes = boxText(*cEditMin_);
    fields.seconds = boxText(*cEditSec_);
    fields.enlarge = boxText(*cEditEnlarge_);
    fields.select = boxText(*cEditSelect_);
    fields.description = memoText(*cMemoDescription_);
    return fields;
}

void TfrmSettingsTest::showFields(const TestParameterFields& fields) {
    cEditVersion_->setText(FromCp1251(fields.version));
    cEditGroup_->setText(FromCp1251(fields.group));
    showNumbers(fields);
    showMemoText(*cMemoDescription_, fields.description);
}

void TfrmSettingsTest::showNumbers(const TestParameterFields& fields) {
    cEditHour_->setText(FromCp1251(fields.hours));
    cEditMin_->setText(FromCp1251(fields.minutes));
    cEditSec_->setText(FromCp1251(fields.seconds));
    cEditEnlarge_->setText(FromCp1251(fields.enlarge));
    cEditSelect_->setText(FromCp1251(fields.select));
}

void TfrmSettingsTest::doneClicked() {
    TestParameterFields typed = fields();
    TestParametersDone done = StoreTestParameters(typed, shown_);
    if (!done.header) {
        // Only the number boxes are redisplayed, from typed after StoreTestParameters has received
        // it; the group and description stay as the author left them.
        showNumbers(typed);
        prompts_.showMessage(PromptIcon::Warning, done.failure);
        return;
    }
    // The header is moved into result_, which edit returns once accept ends exec.
    result_ = std::move(done.header);
    accept();
}

}  // namespace quilmar
