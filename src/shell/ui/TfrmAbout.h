#pragma once

#include "shell/ui/WindowHeader.h"

#include <QUrl>

#include <functional>

namespace quilmar {

class TTheme;
class ThemeFolder;
struct AppContext;

// Hands an address to the system: the web browser for pages, the mail program for mailto.
using UrlOpener = std::function<void(const QUrl&)>;
void OpenWithSystem(const QUrl& url);

// The about window: program name and version, the home page and the maker's mail address.
class TfrmAbout : public TShellWindow {
    Q_OBJECT

public:
    TfrmAbout(const AppContext& context, ThemeFolder& folder, TTheme& theme,
              UrlOpener openUrl = OpenWithSystem, QWidget* parent = nullptr);

    static QUrl homePage();
    static QUrl mailAddress();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls(const AppContext& context, const ThemeFolder& folder);
    void addLink(const char* name, const QUrl& url, const QString& text, int top);

    UrlOpener openUrl_;
};

}  // namespace quilmar
