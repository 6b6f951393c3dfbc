#pragma once

#include "settings/SkinIni.h"

#include <QByteArrayList>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QPointer>

#include <optional>

class QWidget;

namespace quilmar {

class PromptService;
class ThemeFolder;

// What a widget is in a window, which decides the theme colours it takes.
enum class ThemeRole {
    Window,      // the window itself: background and ordinary labels
    TopPanel,    // the title strip at the top of a window
    TextBox,     // edit fields, memos and lists
    ActiveText,  // links and highlighted figures
    Line,        // separator lines
    Progress,    // progress strips, in the colour of the panel shown for a missing picture
};

void SetThemeRole(QWidget* widget, ThemeRole role);

// A theme colour as the theme writes it (0x00BBGGRR).
QColor WindowQColor(quint32 windowColor);
QColor RgbQColor(const RgbComponents& rgb);

// The windows are laid out for Arial (Liberation Sans here) at 9 points.
void UseProgramFont();

// The theme in use: checks that it is complete, names its shared pictures and applies its
// colours to every registered window. Pictures are decoded when a window first paints them.
class TTheme : public QObject {
    Q_OBJECT

public:
    TTheme(ThemeFolder& folder, PromptService& prompts, QObject* parent = nullptr);

    // Windows register once, when they are created; they are coloured at every apply.
    void registerWindow(QWidget* window);
    // Colours the windows registered since the last apply, for windows built after it, and
    // tells everyone (applied) so that their own theme colours follow.
    void colourLateWindows();

    // Applies the theme named by the folder's active theme. Each missing picture is reported
    // with its own message; then the result is false and the program must end.
    bool ApplyTheme();

    const SkinTheme& values() const { return values_; }
    const ThemeFolder& folder() const { return folder_; }
    // The background of the question frames: tiled or stretched by the theme; empty when
    // the theme shows none.
    QPixmap backgroundBitmap() const;
    QPixmap wrongBitmap() const;
    // Empty when the header is a coloured band.
    QPixmap headerBitmap() const;
    // The text-mode editor's guide page for the theme applied last, built when first read.
    const QByteArrayList& GuidePage() const;

signals:
    void applied();

private:
    void colourUncolouredWindows();
    void colourWindow(QWidget* window) const;

    ThemeFolder& folder_;
    PromptService& prompts_;
    QList<QPointer<QWidget>> windows_;
    // The windows up to here have the colours of the last apply; none before the first.
    qsizetype colouredWindows_ = 0;
    bool applied_ = false;
    SkinTheme values_;
    QString guidePageTheme_;
    mutable std::optional<QByteArrayList> guidePage_;
};

}  // namespace quilmar
