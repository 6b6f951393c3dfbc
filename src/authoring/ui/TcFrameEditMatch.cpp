/*
 * Builds the matching form: five rows of a left field, its browse button, an "=" label, a right
 * field and its browse button. The browse buttons ask for fields 1 to 5 on the left and 6 to 10 on
 * the right, the same numbers answerField resolves. Filling and reading map answers and variants
 * row by row through CP1251. Layout gives each column half of any width beyond the design width,
 * keeping the right browse button at the right edge.
 */
#include "authoring/ui/TcFrameEditMatch.h"

#include "base/Cp1251.h"
#include "base/Rounding.h"
#include "widgets/PictureButton.h"

#include <QLabel>
#include <QLineEdit>

namespace quilmar {
namespace {

// Places at the design width; each column takes half of any width beyond it.
constexpr int kColumnFieldWidth = 377;
constexpr int kLeftBrowseLeft = 392;
constexpr int kEqualsLeft = 416;
constexpr int kEqualsWidth = 17;
constexpr int kRightFieldLeft = 440;

}  // namespace

TcFrameEditMatch::TcFrameEditMatch(const ThemeFolder& theme, QWidget* parent)
    : TcEditFrame(theme,
                  QStringLiteral("Список вариантов сопоставления (например: время года=лето):"),
                  parent) {
    for (int row = 0; row < kMaxAnswers; ++row) {
        PairRow& pair = rows_[row];
        pair.left = addLineField(numbered("cEditAnswer", row));
        pair.left->setAccessibleName(QStringLiteral("Ответ %1").arg(row + 1));
        pair.leftBrowse = addBrowseButton(numbered("cImageBrowseAnswer", row), row + 1);
        pair.equals = addLabel(numbered("cLabelText", row), QStringLiteral("="));
        pair.equals->setAlignment(Qt::AlignCenter);
        pair.right = addLineField(numbered("cEditVariant", row));
        pair.right->setAccessibleName(QStringLiteral("Пара к ответу %1").arg(row + 1));
        // The right-hand numbers follow the left ones: row 0's right button asks for field
        // kMaxAnswers + 1, 6 with five rows.
        pair.rightBrowse =
            addBrowseButton(numbered("cImageBrowseVariant", row), kMaxAnswers + row + 1);
    }
}

QLineEdit* TcFrameEditMatch::answerField(int number) const {
    // Numbers outside both ranges, including 0 and negatives, fall through to nullptr.
    if (number >= 1 && number <= kMaxAnswers) {
        return rows_[number - 1].left;
    }
    if (number > kMaxAnswers && number <= 2 * kMaxAnswers) {
        // For example number 7 gives row 7 - 5 - 1 = 1, its right field.
        return rows_[number - kMaxAnswers - 1].right;
    }
    return nullptr;
}

void TcFrameEditMatch::fillFields(const FrameFields& fields) {
    for (int row = 0; row < kMaxAnswers; ++row) {
        rows_[row].left->setText(FromCp1251(fields.answers[row]));
        rows_[row].right->setText(FromCp1251(fields.variants[row]));
    }
}

void TcFrameEditMatch::readFields(FrameFields& fields, ByteForm& bytes) const {
    for (int row = 0; row < kMaxAnswers; ++row) {
        fields.answers[row] = bytes(rows_[row].left->text());
        fields.variants[row] = bytes(rows_[row].right->text());
    }
}

void TcFrameEditMatch::layoutControls() {
    // The extra width is halved with half-to-even rounding: at 902 pixels (902 - 857) / 2 = 22.5
    // gives 22, so each field is 399 wide and the right column moves 22 to the right.
    const int share = static_cast<int>(RoundHalfEven((width() - kDesignWidth) / 2.0));
    const int fieldWidth = share + kColumnFieldWidth;
    for (int row = 0; row < kMaxAnswers; ++row) {
        const PairRow& pair = rows_[row];
        placeInRow(*pair.left, kLeft, row, fieldWidth);
        placeInRow(*pair.leftBrowse, share + kLeftBrowseLeft, row, kBrowseSize);
        placeInRow(*pair.equals, share + kEqualsLeft, row, kEqualsWidth);
        placeInRow(*pair.right, share + kRightFieldLeft, row, fieldWidth);
        // Anchored to the right edge rather than to the share: at 857 its left is 824 and its
        // right edge 849, leaving the 8-pixel margin.
        placeInRow(*pair.rightBrowse, width() - kBrowseFromRight, row, kBrowseSize);
    }
}

}  // namespace quilmar
