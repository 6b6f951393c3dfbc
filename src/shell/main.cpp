#include "settings/SettingsStore.h"
#include "shell/ProgramInfo.h"
#include "widgets/QtPromptService.h"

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
    const quilmar::RegistryFile registry(
        quilmar::RegistryFilePath(QCoreApplication::applicationDirPath()));
    const quilmar::SettingsLoadResult loaded = quilmar::LoadSettings(registry.readKey(), prompts);
    if (loaded.startupAborted) {
        return 1;
    }

    // The start window takes this place once the shell is built.
    QWidget window;
    window.setWindowTitle(title);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(
        new QLabel(QStringLiteral("%1, версия %2").arg(title, QApplication::applicationVersion())));
    window.resize(480, 200);
    window.show();
    return QApplication::exec();
}
