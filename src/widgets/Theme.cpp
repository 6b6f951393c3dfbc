/*
 * Colours registered windows by a role stored as a dynamic property: SetThemeRole tags a widget,
 * and colourWindow later walks a window and its descendants, colouring each tagged one by its
 * role. ApplyTheme reads the theme's values, refuses a theme with missing pictures, then colours
 * every registered window, has the folder reload its pictures and emits applied. colouredWindows_
 * splits the window list into windows coloured at the last apply and windows registered after it,
 * which colourLateWindows catches up.
 */
#include "widgets/Theme.h"

#include "base/ProgramInfo.h"
#include "settings/GuidePage.h"
#include "settings/ThemePictures.h"
#include "widgets/FocusRing.h"
#include "widgets/PromptService.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QWidget>

namespace quilmar {
namespace {

// The role is kept as an int under this property; widgets that lack it are left alone by
// colourWindow.
constexpr char kRoleProperty[] = "quilmarThemeRole";

void setColours(QWidget* widget, QPalette::ColorRole backgroundRole, quint32 background,
                QPalette::ColorRole textRole, quint32 text) {
    QPalette palette = widget->palette();
    palette.setColor(backgroundRole, WindowQColor(background));
    palette.setColor(textRole, WindowQColor(text));
    widget->setPalette(palette);
}

// TopPanel, Line and Progress also turn on autoFillBackground, because a child widget does not
// paint its Window colour otherwise; TextBox sets Base and Text, the roles edit fields paint with.
void colourByRole(QWidget* widget, ThemeRole role, const SkinColors& colours) {
    switch (role) {
        case ThemeRole::Window:
            setColours(widget, QPalette::Window, colours.BackgroundColor, QPalette::WindowText,
                       colours.FontColor);
            break;
        case ThemeRole::TopPanel:
            setColours(widget, QPalette::Window, colours.TopPanelBackgroundColor,
                       QPalette::WindowText, colours.TopPanelFontColor);
            widget->setAutoFillBackground(true);
            break;
        case ThemeRole::TextBox:
            setColours(widget, QPalette::Base, colours.TextBoxBackgroundColor, QPalette::Text,
                       colours.TextBoxFontColor);
            break;
        case ThemeRole::ActiveText:
            setColours(widget, QPalette::Window, colours.BackgroundColor, QPalette::WindowText,
                       colours.ActiveFontColor);
            break;
        case ThemeRole::Line:
            setColours(widget, QPalette::Window, colours.LineColor, QPalette::WindowText,
                       colours.LineColor);
            widget->setAutoFillBackground(true);
            break;
        case ThemeRole::Progress:
            setColours(widget, QPalette::Window, colours.NoImageBackgroundColor,
                       QPalette::WindowText, colours.NoImageFontColor);
            widget->setAutoFillBackground(true);
            break;
    }
}

}  // namespace

void UseProgramFont() { QApplication::setFont(QFont(QStringLiteral("Arial"), 9)); }

QColor WindowQColor(quint32 windowColor) { return RgbQColor(WindowColorComponents(windowColor)); }

QColor RgbQColor(const RgbComponents& rgb) { return QColor(rgb.red, rgb.green, rgb.blue); }

void SetThemeRole(QWidget* widget, ThemeRole role) {
    widget->setProperty(kRoleProperty, static_cast<int>(role));
}

TTheme::TTheme(ThemeFolder& folder, PromptService& prompts, QObject* parent)
    : QObject(parent), folder_(folder), prompts_(prompts) {}

void TTheme::registerWindow(QWidget* window) {
    SetThemeRole(window, ThemeRole::Window);
    // The lambda reads values_ each time it is called, so the ring's colour follows later applies
    // without registering again.
    new TFocusRing(*window, [this] { return WindowQColor(values_.Colors.ActiveFontColor); });
    windows_.append(window);
}

bool TTheme::ApplyTheme() {
    guidePageTheme_ = folder_.activeTheme();
    // Dropped here so the next GuidePage call rebuilds it for guidePageTheme_.
    guidePage_.reset();
    values_ = ReadSkinTheme(folder_.themeDir());
    const QStringList missing = MissingThemePictures(folder_.themeDir());
    // Every missing picture is reported before giving up, so a single run lists them all.
    for (const QString& picture : missing) {
        prompts_.showMessage(PromptIcon::Error, MissingThemePictureMessage(picture));
    }
    if (!missing.isEmpty()) {
        return false;
    }
    applied_ = true;
    // Resetting the count makes colourUncolouredWindows recolour every registered window, not only
    // the new ones.
    colouredWindows_ = 0;
    colourUncolouredWindows();
    // Comes after the colouring, so controls following the folder redraw their pictures once the
    // windows have the new colours.
    folder_.reloadPictures();
    emit applied();
    return true;
}

void TTheme::colourLateWindows() {
    // Does nothing before the first successful apply, when there are no colours to give, and emits
    // applied only when some window was still waiting.
    if (applied_ && colouredWindows_ < windows_.size()) {
        colourUncolouredWindows();
        emit applied();
    }
}

void TTheme::colourUncolouredWindows() {
    for (; colouredWindows_ < windows_.size(); ++colouredWindows_) {
        // A destroyed window leaves a null QPointer in the list; it is skipped but still counted,
        // so the count keeps matching list positions.
        if (QWidget* window = windows_.at(colouredWindows_); window != nullptr) {
            colourWindow(window);
        }
    }
}

const QByteArrayList& TTheme::GuidePage() const {
    if (!guidePage_) {
        guidePage_ = quilmar::GuidePage(folder_.programDir(), guidePageTheme_, kProgramVersion);
    }
    return *guidePage_;
}

QPixmap TTheme::backgroundBitmap() const {
    if (!values_.BackgroundImage) {
        return {};
    }
    return folder_.picture(values_.BackgroundRepeat ? QStringLiteral("bgr_multiply.png")
                                                    : QStringLiteral("bgr_stretch.png"));
}

QPixmap TTheme::wrongBitmap() const { return folder_.picture(QStringLiteral("wrong.png")); }

QPixmap TTheme::headerBitmap() const {
    return values_.HeaderImage ? folder_.picture(QStringLiteral("header.png")) : QPixmap();
}

void TTheme::colourWindow(QWidget* window) const {
    window->setAutoFillBackground(true);
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    // findChildren returns descendants only, so the window is added to have its own role coloured
    // too.
    widgets.prepend(window);
    for (QWidget* widget : widgets) {
        const QVariant role = widget->property(kRoleProperty);
        if (role.isValid()) {
            colourByRole(widget, static_cast<ThemeRole>(role.toInt()), values_.Colors);
        }
    }
}

}  // namespace quilmar
