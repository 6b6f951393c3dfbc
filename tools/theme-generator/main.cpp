// Draws the program's themes at build time, so that no picture is kept in the repository.
//
//   theme-generator SKINS-FOLDER [--contact-sheets FOLDER]
//       writes every theme into SKINS-FOLDER/<theme name>, and with --contact-sheets also
//       FOLDER/theme-<theme name>.png for each of them;
//   theme-generator --contact-sheet THEME-FOLDER OUT.png
//       writes the contact sheet of any theme folder.

#include "ContactSheet.h"
#include "Drawing.h"
#include "ThemeDesign.h"
#include "ThemeWriter.h"

#include <QDir>
#include <QFontInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

namespace {

using namespace quilmar::themegen;

constexpr int kFailure = 1;
constexpr int kUsageError = 2;

int Fail(const QString& message) {
    std::fprintf(stderr, "theme-generator: %s\n", qPrintable(message));
    return kFailure;
}

int Usage() {
    std::fprintf(stderr,
                 "usage: theme-generator SKINS-FOLDER [--contact-sheets FOLDER]\n"
                 "       theme-generator --contact-sheet THEME-FOLDER OUT.png\n");
    return kUsageError;
}

// Captions drawn with a stand-in font would differ from machine to machine.
bool CaptionFontInstalled() {
    return QFontInfo(CaptionFont(12)).family() == QLatin1String(kCaptionFamily);
}

int WriteOneContactSheet(const QString& themeFolder, const QString& outputPath) {
    QString error;
    return WriteContactSheet(themeFolder, outputPath, &error) ? 0 : Fail(error);
}

int WriteAllThemes(const QString& skinsFolder, const QString& sheetsFolder) {
    for (const ThemeDesign& theme : Themes()) {
        QString error;
        if (!WriteTheme(theme, skinsFolder, &error)) {
            return Fail(error);
        }
        if (sheetsFolder.isEmpty()) {
            continue;
        }
        const QString sheet =
            QDir(sheetsFolder).filePath(QStringLiteral("theme-%1.png").arg(theme.folderName));
        if (!WriteContactSheet(QDir(skinsFolder).filePath(theme.folderName), sheet, &error)) {
            return Fail(error);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments().mid(1);
    if (!CaptionFontInstalled()) {
        return Fail(QStringLiteral("the font \"%1\" is not installed (package fonts-liberation2)")
                        .arg(QLatin1String(kCaptionFamily)));
    }
    if (arguments.size() == 3 && arguments.at(0) == QLatin1String("--contact-sheet")) {
        return WriteOneContactSheet(arguments.at(1), arguments.at(2));
    }
    if (arguments.size() == 1) {
        return WriteAllThemes(arguments.at(0), QString());
    }
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--contact-sheets")) {
        return WriteAllThemes(arguments.at(0), arguments.at(2));
    }
    return Usage();
}
