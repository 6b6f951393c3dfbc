/*
 * Builds the results window's heading from parts placed directly on the window: a themed top strip
 * with a small caption, a stretched picture from the theme folder, and the test's name in bold,
 * drawn over the picture. The picture reloads on theme-folder changes through FollowThemeChanges,
 * and the name recolours on TTheme::applied. The constructor gives the parts no geometry, so
 * layoutControls must be called with the window's width before they are placed.
 */
#include "testing/ui/TResultHeader.h"

#include "base/Cp1251.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QLabel>
#include <QWidget>

namespace quilmar {
namespace {

constexpr int kCaptionIndent = 8;
constexpr int kNameIndent = 8;
// The strip's caption is set smaller so that it sits well in the narrow strip.
constexpr int kCaptionPixelSize = 11;

void colourName(QLabel* name, const TTheme& theme) {
    QPalette palette = name->palette();
    palette.setColor(QPalette::WindowText, WindowQColor(theme.values().Colors.QuestionFontColor));
    name->setPalette(palette);
}

QLabel* makeLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

}  // namespace

TResultHeader::TResultHeader(QWidget& window, const ThemeFolder& folder, const TTheme& theme,
                             const QString& caption) {
    cPanelTop_ = new QWidget(&window);
    cPanelTop_->setObjectName(QStringLiteral("cPanelTop"));
    SetThemeRole(cPanelTop_, ThemeRole::TopPanel);
    cLabelTop_ = makeLabel(cPanelTop_, "cLabelTop");
    cLabelTop_->setText(caption);
    QFont captionFont = cLabelTop_->font();
    captionFont.setPixelSize(kCaptionPixelSize);
    cLabelTop_->setFont(captionFont);

    cImageHeader_ = makeLabel(&window, "cImageHeader");
    cImageHeader_->setScaledContents(true);
    // The folder is captured by reference, so it must outlive every run of this reload, including
    // those from theme changes.
    const auto loadPicture = [picture = cImageHeader_, &folder] {
        picture->setPixmap(folder.picture(QStringLiteral("resultheader.png")));
    };
    loadPicture();
    FollowThemeChanges(folder, *cImageHeader_, loadPicture);

    cLabelNameTest_ = makeLabel(&window, "cLabelNameTest");
    // Plain text, so a test name containing markup characters shows literally.
    cLabelNameTest_->setTextFormat(Qt::PlainText);
    cLabelNameTest_->setAlignment(Qt::AlignCenter);
    cLabelNameTest_->setWordWrap(true);
    QFont nameFont = cLabelNameTest_->font();
    nameFont.setBold(true);
    cLabelNameTest_->setFont(nameFont);
    colourName(cLabelNameTest_, theme);
    // With the label as the connection's context, Qt drops the connection when the label is
    // destroyed; the theme is still captured by reference.
    QObject::connect(&theme, &TTheme::applied, cLabelNameTest_,
                     [name = cLabelNameTest_, &theme] { colourName(name, theme); });
}

void TResultHeader::setTestName(const QByteArray& testName) {
    // The Windows-1251 name is converted and shown in double quotes.
    cLabelNameTest_->setText(u'"' + FromCp1251(testName) + u'"');
}

void TResultHeader::layoutControls(int width) {
    cPanelTop_->setGeometry(0, 0, width, kTopBarHeight);
    // The caption is inset 8 pixels at each side: a 400-pixel window leaves it 384 wide. The name
    // below uses the picture's rows, so it is drawn over the picture.
    cLabelTop_->setGeometry(kCaptionIndent, 0, width - 2 * kCaptionIndent, kTopBarHeight);
    cImageHeader_->setGeometry(0, kTopBarHeight, width, kPictureHeight);
    cLabelNameTest_->setGeometry(kNameIndent, kTopBarHeight, width - 2 * kNameIndent,
                                 kPictureHeight);
}

}  // namespace quilmar
