/*
 * Adds a fixed column to the arrange frame: for each row an equals picture and a variant label
 * holding the right part in file order. The movable row texts show only the left parts of the
 * checker's shown answers. The panel, row texts and fixed column each take half the frame's extra
 * width. The equals pictures are reloaded on theme changes; a fixed answer size reaches the
 * variants through applyStaticFonts, and fitted ones come from layoutFixedColumn.
 */
#include "testing/ui/TcFrameMatch.h"

#include "base/Rounding.h"
#include "settings/AppSettings.h"
#include "testing/AnswerChecker.h"
#include "testing/ui/FontFitting.h"
#include "testing/ui/TcMoveArrow.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QLabel>

namespace quilmar {
namespace {

constexpr int kPanelWidth = 385;
constexpr int kRowTextWidth = 329;
constexpr int kEqualsLeft = 400;
constexpr int kEqualsWidth = 63;
constexpr int kVariantLeft = 464;
constexpr int kVariantWidth = 385;
constexpr int kVariantWidthBesideLinks = 322;
constexpr int kVariantTextHeight = 62;

// The left part of a match line: the text before its first "="; a line without one is all
// left part.
QByteArray leftPart(const QByteArray& line) {
    const qsizetype equals = line.indexOf('=');
    return equals < 0 ? line : line.left(equals);
}

}  // namespace

TcFrameMatch::TcFrameMatch(TestFrameHost& host, QWidget* parent) : TcArrangeFrame(host, parent) {
    // Object names count rows from 1, while the arrays count from 0.
    for (int row = 0; row < kMaxRows; ++row) {
        // The movable texts lean towards the equals signs.
        rowText(row)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

        auto* variant = new QLabel(this);
        variant->setObjectName(QStringLiteral("cLabelVariant%1").arg(row + 1));
        styleRowText(*variant);
        variant->hide();
        variants_[row] = variant;
        pairRowWith(row, *variant);

        auto* equals = new QLabel(this);
        equals->setObjectName(QStringLiteral("cImageEqual%1").arg(row + 1));
        equals->setAlignment(Qt::AlignCenter);
        equals->hide();
        equals_[row] = equals;
    }
    // Set now and again on every theme change, the same picture for every row.
    showEqualsPictures();
    FollowThemeChanges(host.themeFolder(), *this, [this] { showEqualsPictures(); });
}

void TcFrameMatch::showEqualsPictures() {
    const QPixmap picture = MovePicture(host(), QStringLiteral("equal.png"));
    for (QLabel* equals : equals_) {
        equals->setPixmap(picture);
    }
}

QByteArrayList TcFrameMatch::shownRowTexts() const {
    QByteArrayList lefts;
    for (const QByteArray& line : host().checker().ShownAnswers()) {
        lefts.append(leftPart(line));
    }
    return lefts;
}

// 41 extra pixels give 20.5, which rounds to 20.
int TcFrameMatch::halfExtraWidth() const {
    return static_cast<int>(RoundHalfEven(extraWidth() / 2.0));
}

int TcFrameMatch::panelWidth() const { return halfExtraWidth() + kPanelWidth; }

// Every row gets the same width.
int TcFrameMatch::rowTextWidth(int /*row*/) const { return halfExtraWidth() + kRowTextWidth; }

// With no picture, no tab and row buttons, 40 extra pixels give 20 + 385 = 405; otherwise 20 + 322
// = 342.
int TcFrameMatch::variantWidth() const {
    // The variants reach to the right edge unless a picture link or a tab stands there.
    const bool edgeFree = !hasPicture() && !tabShown() && form() == Form::RowButtons;
    return halfExtraWidth() + (edgeFree ? kVariantWidth : kVariantWidthBesideLinks);
}

// Only the rows in use are shown. QList::value returns an empty array for a row past the list, so
// a short list leaves that variant blank. The colour is read now, so each question picks up the
// current theme.
void TcFrameMatch::showFixedColumn() {
    const QByteArrayList& rightParts = host().checker().matchRightParts();
    QPalette palette = variants_[0]->palette();
    palette.setColor(QPalette::WindowText, WindowQColor(colours().AnswerFontColor));
    for (int row = 0; row < rowCount(); ++row) {
        variants_[row]->setPalette(palette);
        variants_[row]->setText(LabelText(rightParts.value(row)));
        variants_[row]->show();
        equals_[row]->show();
    }
}

// All kMaxRows rows are cleared, not just rowCount, so nothing is left over from a longer
// question.
void TcFrameMatch::hideFixedColumn() {
    for (int row = 0; row < kMaxRows; ++row) {
        variants_[row]->clear();
        variants_[row]->hide();
        equals_[row]->hide();
    }
}

// Geometry is set for every row, but fonts are fitted only for the rows in use and only when no
// fixed size is set.
void TcFrameMatch::layoutFixedColumn() {
    const int half = halfExtraWidth();
    for (int row = 0; row < kMaxRows; ++row) {
        const int top = rowTop(row);
        equals_[row]->setGeometry(half + kEqualsLeft, top, kEqualsWidth, kRowHeight);
        variants_[row]->setGeometry(half + kVariantLeft, top, variantWidth(), kRowHeight);
    }
    if (settings().StaticAnswer) {
        return;
    }
    for (int row = 0; row < rowCount(); ++row) {
        FitFontToHeight(*variants_[row], kFittedStartSize, kVariantTextHeight);
    }
}

// The base frame's fixed sizes come first; the variants then take the same static answer size.
void TcFrameMatch::applyStaticFonts() {
    TcArrangeFrame::applyStaticFonts();
    if (!settings().StaticAnswer) {
        return;
    }
    for (QLabel* variant : variants_) {
        SetFontSize(*variant, staticAnswerSize());
    }
}

}  // namespace quilmar
