// Writes what the accessibility walk starts the program with: settings in which a run ends in
// the report and the result window, and a test with one question of each kind, whose answers
// can be typed on any keyboard layout.
//
//   accessibility-walk-fixture FOLDER   writes FOLDER/registry.reg and FOLDER/walk.qlm

#include "base/Cp1251.h"
#include "base/FileIo.h"
#include "content/TextTestFile.h"
#include "settings/AppSettings.h"
#include "settings/RegistryFile.h"
#include "settings/SettingsInstaller.h"
#include "settings/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

namespace {

using namespace quilmar;

constexpr const char16_t* kWalkTest[] = {
    u"[Все виды]",
    u"{Q}Столица Франции?",
    u"Лондон",
    u"{A}Париж",
    u"{Q=multiple}Чётные числа?",
    u"{A}Два",
    u"Три",
    u"{A}Четыре",
    u"{Q=input}Введите слово answer",
    u"answer",
    u"{Q=range}Диапазон от 5 до 10",
    u"5<>10",
    u"{Q=belong}Число от 5 до 10",
    u"5<>10",
    u"{Q=order}Порядок",
    u"Первый",
    u"Второй",
    u"Третий",
    u"{Q=match}Пары",
    u"A=1",
    u"B=2",
    u"{Q=fact}Земля круглая",
    u"true",
};

int Fail(const char* what) {
    std::fprintf(stderr, "accessibility-walk-fixture: %s\n", what);
    return 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    if (argc != 2) {
        return Fail("usage: accessibility-walk-fixture FOLDER");
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    const RegistryFile registry(folder.filePath(QStringLiteral("registry.reg")));
    if (!InstallSettings(registry, InitialPassword::ChooseOnFirstUse, OverwritePolicy::Overwrite)
             .installed) {
        return Fail("the settings could not be written");
    }
    AppSettings settings = FallbackSettings();
    settings.Report = true;
    settings.Result = true;
    if (!SaveSettings(settings, registry)) {
        return Fail("the settings could not be written");
    }
    QByteArrayList markup;
    for (const char16_t* line : kWalkTest) {
        markup.append(Cp1251(line));
    }
    if (!WriteFileAtomically(folder.filePath(QStringLiteral("walk.qlm")),
                             EncipherTextTest(markup))) {
        return Fail("the test could not be written");
    }
    return 0;
}
