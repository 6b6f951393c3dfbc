#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>

namespace quilmar {

// The maker's page with the full guide to the markup; the maker fills in the real address.
inline constexpr char kGuideWebAddress[] = "https://quilmar.ru/help/";

// The theme folder as the guide page writes it: the program folder, "Skins" and the theme
// joined, with spaces and round brackets percent-encoded so the path can stand in a URL.
QString GuideThemePath(const QString& exeDir, const QString& themeName);

// The welcome page of the text-mode editor, a short guide to the test markup: the lines of
// an HTML document in Windows-1251. It shows two pictures of the theme, so it has to be
// built again whenever the theme changes. programVersion appears in the examples as the
// Version parameter an author would write.
QByteArrayList GuidePage(const QString& exeDir, const QString& themeName,
                         const QByteArray& programVersion);

}  // namespace quilmar
