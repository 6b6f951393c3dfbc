#include "shell/ui/TfrmOptions.h"

#include "settings/AppContext.h"
#include "widgets/PictureButton.h"
#include "widgets/Theme.h"
#include "widgets/WindowPlacement.h"

namespace quilmar {
namespace {

constexpr int kLeft = 8;
constexpr int kWidth = 321;
constexpr int kLineHeight = 2;

using RequestSignal = void (TfrmOptions::*)();

struct OptionButton {
    const char* name;
    const char* picture;
    int top;
    RequestSignal request;
};

// The close button sits where the start window has its exit button, so the two windows
// line up when they replace each other; the groups above are spaced to fill the window.
const OptionButton kOptionButtons[] = {
    {"cImagePreferences", "preferences", 166, &TfrmOptions::preferencesRequested},
    {"cImagePassword", "changepass", 207, &TfrmOptions::passwordChangeRequested},
    {"cImageChangeSkin", "changeskin", 248, &TfrmOptions::themeChooserRequested},
    {"cImageEditTestAutomatic", "testedit", 311, &TfrmOptions::simpleEditorRequested},
    {"cImageSortTest", "testsort", 352, &TfrmOptions::sorterRequested},
    {"cImageEditTestManual", "testedittext", 393, &TfrmOptions::textEditorRequested},
};
constexpr int kLineTops[] = {295, 440};
constexpr int kCloseTop = 456;
constexpr int kButtonHeight = 33;

TPictureButton* AddButton(QWidget& window, const ThemeFolder& folder, const char* name,
                          const char* picture, int top) {
    auto* button = new TPictureButton(folder, QString::fromLatin1(picture), &window);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(kLeft, top, kWidth, kButtonHeight);
    return button;
}

void AddLine(QWidget& window, int top) {
    auto* line = new QWidget(&window);
    line->setObjectName(QStringLiteral("cShapeLine"));
    line->setGeometry(kLeft, top, kWidth, kLineHeight);
    SetThemeRole(line, ThemeRole::Line);
}

}  // namespace

TfrmOptions::TfrmOptions(AppContext& context, ThemeFolder& folder, TTheme& theme, QWidget* parent)
    : TShellWindow(folder, context.ProgramVersion, parent), context_(context) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Настройки"));
    createControls(folder);
    theme.registerWindow(this);
}

void TfrmOptions::createControls(const ThemeFolder& folder) {
    for (const OptionButton& option : kOptionButtons) {
        TPictureButton* button = AddButton(*this, folder, option.name, option.picture, option.top);
        const RequestSignal request = option.request;
        connect(button, &TPictureButton::clicked, this, [this, request] {
            hide();
            emit(this->*request)();
        });
    }
    for (const int top : kLineTops) {
        AddLine(*this, top);
    }
    TPictureButton* close = AddButton(*this, folder, "cImageClose", "close", kCloseTop);
    connect(close, &TPictureButton::clicked, this, &QWidget::close);
}

void TfrmOptions::showEvent(QShowEvent* event) {
    // The menu stands in for its owner, the start window, so every opening puts it over it.
    CentreWindow(*this, parentWidget());
    TShellWindow::showEvent(event);
    // Coming through the options menu means the password (if any) was given, so the editors
    // opened from here must not ask for it again.
    context_.EditorAccessGranted = true;
}

}  // namespace quilmar
