/*
 * Gathers helpers that the editor windows share. One takes the start file once and another asks
 * for a test file to open; both return a path only when it names an existing file. Others build
 * picture buttons and the top bar's help button. The program help button opens the help page
 * through the PromptService, and its icon follows theme changes.
 */
#include "authoring/ui/EditorWindowParts.h"

#include "authoring/ui/TestFileFilters.h"
#include "widgets/PictureButton.h"
#include "widgets/PromptService.h"
#include "widgets/ThemeFolder.h"

#include <QFileInfo>
#include <QToolButton>

#include <utility>

namespace quilmar {
namespace {

constexpr QSize kHelpIconSize(24, 24);

}  // namespace

// The page comes from the QUILMAR_HELP_URL build macro, read as UTF-8.
QUrl ProgramHelpPage() { return QUrl(QString::fromUtf8(QUILMAR_HELP_URL)); }

std::optional<QString> TakeStartFile(QString& startFile) {
    // The caller's string is emptied before the check, so even a name that is not a file is used
    // up.
    QString file = std::exchange(startFile, QString());
    if (!QFileInfo(file).isFile()) {
        return std::nullopt;
    }
    return file;
}

std::optional<QString> ChooseTestFileToOpen(PromptService& prompts, const QString& folder) {
    std::optional<QString> path = prompts.chooseOpenFile({folder, TestFileFilters()});
    // A chosen path that is a folder or no longer exists counts as no choice.
    if (!path || !QFileInfo(*path).isFile()) {
        return std::nullopt;
    }
    return path;
}

TPictureButton* AddPictureButton(const ThemeFolder& folder, QWidget* parent, const QString& name,
                                 const char* picture) {
    auto* button = new TPictureButton(folder, QString::fromLatin1(picture), parent);
    button->setObjectName(name);
    button->fitToPicture();
    return button;
}

QToolButton* AddHelpButton(QWidget* topBar, const QString& toolTip) {
    auto* button = new QToolButton(topBar);
    button->setObjectName(QStringLiteral("cSpeedButtonHelp"));
    button->setToolTip(toolTip);
    button->setAutoRaise(true);
    button->setIconSize(kHelpIconSize);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

void PlaceHelpButton(QToolButton& button, int left) {
    using namespace editor_layout;
    // Vertical centring uses integer division: (41 - 30) / 2 puts the button's top at 5.
    button.setGeometry(left, (kTopBarHeight - kHelpButtonSide) / 2, kHelpButtonSide,
                       kHelpButtonSide);
}

QToolButton* AddProgramHelpButton(QWidget* topBar, const ThemeFolder& folder,
                                  PromptService& prompts) {
    QToolButton* button = AddHelpButton(topBar, QStringLiteral("Справка"));
    // folder and prompts are captured by reference, so both must outlive the button.
    FollowThemeChanges(folder, *button, [button, &folder] {
        button->setIcon(QIcon(folder.picture(QStringLiteral("btnhelp.png"))));
    });
    QObject::connect(button, &QToolButton::clicked, button,
                     [&prompts] { prompts.openExternally(ProgramHelpPage()); });
    return button;
}

}  // namespace quilmar
