#pragma once

#include "settings/PreferenceForm.h"

#include <QDialog>

#include <array>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QStackedWidget;
class QTabBar;

namespace quilmar {

class PromptService;
class RegistryFile;
class TPictureCheck;
class TTheme;
class ThemeFolder;
struct AppSettings;

// The program's preferences: testing behaviour, fonts, marks, reports, the version check and
// remote monitoring, on five tabs.
class TfrmPreference : public QDialog {
    Q_OBJECT

public:
    TfrmPreference(TTheme& theme, ThemeFolder& folder, AppSettings& settings,
                   const RegistryFile& registry, PromptService& prompts, QWidget* parent = nullptr);
    ~TfrmPreference() override;

    // Every control anew from the settings, on the first tab.
    void prepare();

    // Copies the controls into the settings and saves them; a field that is not a whole
    // number is reported and keeps the window open.
    void done();
    void cancel() { reject(); }
    // Cancel, Escape and closing the window: nothing is written.
    void reject() override;

signals:
    // After Done or Cancel, so that the options menu shows again.
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct OptionRow {
        PreferenceOption option;
        const char* name;
        const char* caption;  // UTF-8
    };

    void createControls();
    void createTitleStrip();
    QWidget* addPage(const QString& caption, const char* objectName);
    void createGeneralPage();
    void createTestingPage();
    void createMarkPage();
    void createReportsPage();
    void createNetworkPage();
    void addOption(QWidget* parent, PreferenceOption which, const char* objectName,
                   const QString& caption, const QRect& geometry);
    // Check boxes one under another from the top of their group.
    void addOptionRows(QWidget* group, std::initializer_list<OptionRow> rows);
    void addField(QWidget* parent, PreferenceField which, const char* objectName,
                  const QRect& geometry);
    void addMarkRow(QWidget* group, PreferenceField markField, int mark, int top);
    void addButtons();

    void colourLockedFields();
    void showForm();
    void showClearButtons();
    void showFieldTexts();
    void showField(PreferenceField which);
    void stopAtField(PreferenceField which);

    ThemeFolder& folder_;
    AppSettings& settings_;
    const RegistryFile& registry_;
    PromptService& prompts_;
    PreferenceForm form_;

    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    std::array<TPictureCheck*, kPreferenceOptionCount> options_{};
    std::array<QLineEdit*, kPreferenceFieldCount> fields_{};
    std::array<QLabel*, kMarkFields.size()> clearButtons_{};
};

}  // namespace quilmar
