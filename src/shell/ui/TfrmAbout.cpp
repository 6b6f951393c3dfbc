/*
 * Builds the about window on top of the shell window's header: a bold program-and-version label,
 * two underlined link labels and a picture button that closes the window. Each link keeps its URL
 * in a dynamic property and has the window as its event filter. A left-button release on any
 * watched object that carries that property hands the URL to the injected opener, which defaults
 * to the system handler. Theme registration happens last, after every control exists.
 */
#include "shell/ui/TfrmAbout.h"

#include "settings/AppContext.h"
#include "widgets/PictureButton.h"
#include "widgets/Theme.h"

#include <QDesktopServices>
#include <QLabel>
#include <QMouseEvent>

namespace quilmar {
namespace {

// The maker's home page and mail address: fill in the real ones before shipping.
constexpr char kHomePage[] = "https://quilmar.ru/";
constexpr char kMailAddress[] = "mailto:info@quilmar.ru";

// Property name under which addLink stores each link's URL; eventFilter reads it back to tell link
// labels from any other watched object.
constexpr char kUrlProperty[] = "quilmarUrl";

// The name and the links sit in the middle of the space between the logo and the line.
constexpr QRect kProgramName(8, 236, 321, 32);
// Links are 20 pixels high and 26 apart, so the site link spans 288–308 and the mail link 314–334,
// leaving a 6-pixel gap.
constexpr int kFirstLinkTop = 288;
constexpr int kLinkStep = 26;
constexpr QRect kLine(8, 448, 321, 2);
// Placed by its own size, as the picture is loaded only once a theme is active.
constexpr QRect kCloseButton(118, 460, 100, 25);

// The window becomes the label's Qt parent, so the label is deleted with it.
QLabel* AddLabel(QWidget& window, const char* name, const QString& text, const QRect& geometry) {
    auto* label = new QLabel(text, &window);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

void MakeBold(QLabel& label, int pointSize) {
    QFont font = label.font();
    font.setBold(true);
    font.setPointSize(pointSize);
    label.setFont(font);
}

}  // namespace

void OpenWithSystem(const QUrl& url) { QDesktopServices::openUrl(url); }

QUrl TfrmAbout::homePage() { return QUrl(QString::fromLatin1(kHomePage)); }
QUrl TfrmAbout::mailAddress() { return QUrl(QString::fromLatin1(kMailAddress)); }

TfrmAbout::TfrmAbout(const AppContext& context, ThemeFolder& folder, TTheme& theme,
                     UrlOpener openUrl, QWidget* parent)
    : TShellWindow(folder, context.ProgramVersion, parent), openUrl_(std::move(openUrl)) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    createControls(context, folder);
    theme.registerWindow(this);
}

void TfrmAbout::createControls(const AppContext& context, const ThemeFolder& folder) {
    QLabel* name = AddLabel(*this, "cLabelName",
                            QStringLiteral("Quilmar v") + context.ProgramVersion, kProgramName);
    MakeBold(*name, 16);
    addLink("cLabelSite", homePage(), QStringLiteral("quilmar.ru"), kFirstLinkTop);
    addLink("cLabelMail", mailAddress(), QStringLiteral("info@quilmar.ru"),
            kFirstLinkTop + kLinkStep);

    auto* line = new QWidget(this);
    line->setObjectName(QStringLiteral("cShapeLine"));
    line->setGeometry(kLine);
    SetThemeRole(line, ThemeRole::Line);

    auto* close = new TPictureButton(folder, QStringLiteral("cansel_s"), this);
    close->setObjectName(QStringLiteral("cImageClose"));
    close->setGeometry(kCloseButton);
    connect(close, &TPictureButton::clicked, this, &QWidget::close);
}

void TfrmAbout::addLink(const char* name, const QUrl& url, const QString& text, int top) {
    QLabel* link = AddLabel(*this, name, text, QRect(8, top, 321, 20));
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(url.toString());
    // The QUrl is stored as a QVariant, which eventFilter turns back with toUrl.
    link->setProperty(kUrlProperty, url);
    SetThemeRole(link, ThemeRole::ActiveText);
    // Without this filter a click on the label would reach no handler; the window sees the label's
    // events first.
    link->installEventFilter(this);
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    // An object without the property gives an invalid QVariant, so its events fall through to the
    // base filter untouched.
    const QVariant url = watched->property(kUrlProperty);
    if (url.isValid() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        openUrl_(url.toUrl());
        // Returning true consumes the release, so the label itself never sees it.
        return true;
    }
    return TShellWindow::eventFilter(watched, event);
}

}  // namespace quilmar
