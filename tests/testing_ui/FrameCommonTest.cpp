/*
 * Tests the parts every question frame shares, using a PlainFrame that adds nothing but tab
 * placement, and also tests the font-fitting helpers. The tab tests prepare through FakeFrameHost
 * and read the two tab labels' positions and visibility. The resize test counts layoutControls
 * calls, and the click test reads the host's action record. The font helpers are tested on bare
 * labels.
 */
#include "testing/ui/TcQuestionFrame.h"

#include "support/QuestionRows.h"
#include "testing/ui/FontFitting.h"
#include "testing_ui/FakeFrameHost.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace quilmar {
namespace {

// The smallest frame: only the common parts, its tabs placed as the test asks.
class PlainFrame final : public TcQuestionFrame {
public:
    using TcQuestionFrame::TcQuestionFrame;

    void prepare(const FrameQuestion& question) override {
        // The host's parse decides which tabs exist, and the placement set by the test decides
        // where they stand.
        placeTabs(host().ReadAttachments(question.row->Params), placement);
    }
    void reset() override { hideTabs(); }
    bool tabsShown() const { return tabShown(); }

    TabPlacement placement = TabPlacement::NoPicture;
    // Counts the layoutControls calls, so the resize test can tell when the frame laid itself out.
    int layouts = 0;

protected:
    void layoutControls() override { ++layouts; }
};

struct TabCase {
    const char16_t* params;
    TabPlacement placement;
    bool hideText;
    bool hideFile;
    int textTop;  // -1: hidden
    int fileTop;
};

class TabPlacementTest : public ::testing::TestWithParam<TabCase> {};

TEST_P(TabPlacementTest, TabsStandWhereThePictureLeavesRoom) {
    const TabCase& c = GetParam();
    test::FakeFrameHost host;
    host.settings_.NoShowText = c.hideText;
    host.settings_.NoShowFile = c.hideFile;
    PlainFrame frame(host);
    frame.placement = c.placement;
    // hasPicture is set only for PictureBeside, so only that case gets the 321 by 240 picture
    // panel.
    host.prepare(frame, test::MakeQuestion(u"{single}Q", {u"{A}a"}, c.params), QuestionKind::Single,
                 c.placement == TabPlacement::PictureBeside);
    auto* text = frame.findChild<QLabel*>("cImageLinkText");
    auto* file = frame.findChild<QLabel*>("cImageLinkFile");
    // A hidden tab is read as -1, so one field checks both its position and its visibility.
    EXPECT_EQ(text->isVisibleTo(&frame) ? text->y() : -1, c.textTop);
    EXPECT_EQ(file->isVisibleTo(&frame) ? file->y() : -1, c.fileTop);
    // The tabs stand 55 pixels in from the edge of the 857-pixel-wide frame.
    EXPECT_EQ(text->x(), 857 - 55);
    EXPECT_EQ(frame.tabsShown(), c.textTop >= 0 || c.fileTop >= 0);
}

// Without a picture the first tab is at 16 and the second at 114. Beside a picture they start at
// 264, which is 16 + 240 + 8; by link they start at 160. A hidden tab lets the other take the
// first place.
INSTANTIATE_TEST_SUITE_P(
    Placements, TabPlacementTest,
    ::testing::Values(
        TabCase{u"text=a;file=b", TabPlacement::NoPicture, false, false, 16, 114},
        TabCase{u"file=b", TabPlacement::NoPicture, false, false, -1, 16},
        TabCase{u"text=a", TabPlacement::NoPicture, false, false, 16, -1},
        TabCase{u"text=a;file=b", TabPlacement::PictureBeside, false, false, 264, 362},
        TabCase{u"file=b", TabPlacement::PictureBeside, false, false, -1, 264},
        TabCase{u"text=a;file=b", TabPlacement::PictureByLink, false, false, 160, 256},
        TabCase{u"text=a;file=b", TabPlacement::NoPicture, true, false, -1, 16},
        TabCase{u"text=a;file=b", TabPlacement::NoPicture, true, true, -1, -1},
        TabCase{u"", TabPlacement::NoPicture, false, false, -1, -1}));

TEST(QuestionFrameTest, LaysItselfOutOnResizeOnlyWhileActive) {
    test::FakeFrameHost host;
    PlainFrame frame(host);
    frame.show();
    frame.resize(900, 500);
    // processEvents delivers the pending resize, so the count is checked after the frame could
    // have reacted.
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.layouts, 0);
    frame.setActive(true);
    frame.resize(950, 520);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.layouts, 1);
}

TEST(QuestionFrameTest, ATabClickAsksTheWindowForTheAttachment) {
    test::FakeFrameHost host;
    PlainFrame frame(host);
    host.prepare(frame, test::MakeQuestion(u"{single}Q", {u"{A}a"}, u"text=a;file=b"),
                 QuestionKind::Single);
    frame.show();
    QTest::mouseClick(frame.findChild<QLabel*>("cImageLinkText"), Qt::LeftButton);
    QTest::mouseClick(frame.findChild<QLabel*>("cImageLinkFile"), Qt::LeftButton);
    EXPECT_EQ(host.actions,
              (QStringList{"ReadAttachments", "ShowAttachedText", "OpenAttachedFile"}));
}

TEST(FontFittingTest, ShrinksUntilTheTextFitsButNotBelowSix) {
    QLabel label;
    label.setWordWrap(true);
    label.resize(200, 82);
    label.setText(QStringLiteral("короткий"));
    FitFontToHeight(label, 16, 82);
    EXPECT_EQ(label.font().pointSize(), 16);
    label.setText(
        QString(2000, QLatin1Char('w')).replace(QStringLiteral("ww"), QStringLiteral("w ")));
    FitFontToHeight(label, 16, 82);
    EXPECT_EQ(label.font().pointSize(), 6);
    label.setText(QStringLiteral("широкая строка подписи"));
    FitFontToWidth(label, 16, 80);
    EXPECT_LT(label.font().pointSize(), 16);
    // Fitting to the width either gets the text within 80 pixels or stops at the floor of 6.
    EXPECT_TRUE(label.fontMetrics().horizontalAdvance(label.text()) <= 80 ||
                label.font().pointSize() == 6);
}

}  // namespace
}  // namespace quilmar
