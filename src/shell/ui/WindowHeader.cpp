/*
 * Gives each shell window its common header: the window size is fixed to kShellWindowSize, then a
 * top bar and a logo are added. The bar holds a caption on the left and the program version on the
 * right. The logo picture is loaded at once and again on every themeChanged signal of the folder.
 * TShellWindow adds the header in its constructor, so each subclass starts with it in place.
 */
#include "shell/ui/WindowHeader.h"

#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace quilmar {
namespace {

QLabel* AddLabel(QWidget& parent, const char* objectName, const QString& text) {
    auto* label = new QLabel(text, &parent);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}

void AddTopBar(QWidget& window, const QString& programVersion) {
    auto* panel = new QWidget(&window);
    panel->setObjectName(QStringLiteral("cPanelTop"));
    panel->setGeometry(kHeaderTopBar);
    SetThemeRole(panel, ThemeRole::TopPanel);
    // Both texts must fit side by side into the narrow window.
    QFont font = panel->font();
    font.setPixelSize(11);
    panel->setFont(font);
    // The stretch between the two labels pushes the version to the right edge, inside 8-pixel side
    // margins.
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(
        AddLabel(*panel, "cLabelTop1", QStringLiteral("Программа компьютерного тестирования")));
    layout->addStretch();
    layout->addWidget(AddLabel(*panel, "cLabelTop2", QStringLiteral("Версия ") + programVersion));
}

void AddLogo(QWidget& window, const ThemeFolder& folder) {
    auto* logo = new QLabel(&window);
    logo->setObjectName(QStringLiteral("cImageLogo"));
    logo->setGeometry(kHeaderLogo);
    const auto load = [logo, &folder] {
        logo->setPixmap(folder.picture(QStringLiteral("logo.png"), true));
    };
    load();
    // The logo is the context object, so the connection goes away when the logo is destroyed.
    QObject::connect(&folder, &ThemeFolder::themeChanged, logo, load);
}

}  // namespace

void AddWindowHeader(QWidget& window, const ThemeFolder& folder, const QString& programVersion) {
    // The fixed size keeps every control's absolute geometry valid, as the window cannot be
    // resized.
    window.setFixedSize(kShellWindowSize);
    AddTopBar(window, programVersion);
    AddLogo(window, folder);
}

TShellWindow::TShellWindow(const ThemeFolder& folder, const QString& programVersion,
                           QWidget* parent)
    : TEscapeWindow(parent) {
    AddWindowHeader(*this, folder, programVersion);
}

}  // namespace quilmar
