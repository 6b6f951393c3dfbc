#include "base/Cp1251.h"
#include "base/ProgramInfo.h"
#include "settings/SettingsStore.h"
#include "widgets/QtPromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// Standard dialog buttons ("Да", "Нет", "Отмена") come from Qt's own Russian translation.
void installRussianTranslation(QApplication& application, QTranslator& translator) {
    if (translator.load(QStringLiteral("qtbase_ru"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        application.installTranslator(&translator);
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    const QString title = QString::fromLatin1(quilmar::kProgramTitle);
    QApplication::setApplicationName(title);
    QApplication::setApplicationVersion(QString::fromLatin1(quilmar::kProgramVersion));
    QTranslator translator;
    installRussianTranslation(application, translator);

    quilmar::QtPromptService prompts(title);
    const QString programDir = QCoreApplication::applicationDirPath();
    quilmar::ThemeFolder themeFolder(programDir);
    quilmar::TTheme theme(themeFolder, prompts);

    // The start window takes this place once the shell is built.
    QWidget window;
    window.setWindowTitle(title);
    theme.registerWindow(&window);
    auto* layout = new QVBoxLayout(&window);
    auto* logo = new QLabel(&window);
    layout->addWidget(logo, 0, Qt::AlignCenter);
    layout->addWidget(
        new QLabel(QStringLiteral("%1, версия %2").arg(title, QApplication::applicationVersion())),
        0, Qt::AlignCenter);

    const quilmar::RegistryFile registry(quilmar::RegistryFilePath(programDir));
    const quilmar::SettingsLoadResult loaded = quilmar::LoadSettings(registry.readKey(), prompts);
    themeFolder.setActiveTheme(quilmar::FromCp1251(loaded.settings.Skin));
    const bool themeApplied = theme.ApplyTheme();
    if (loaded.startupAborted || !themeApplied) {
        return 1;
    }
    logo->setPixmap(themeFolder.picture(QStringLiteral("logo.png"), true));
    window.resize(480, 240);
    window.show();
    return QApplication::exec();
}
