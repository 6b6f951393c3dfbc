#pragma once

#include "settings/SkinOptions.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;

namespace quilmar {

class PromptService;
class RegistryFile;
class TPictureButton;
class TPictureCheck;
class TTheme;
class ThemeFolder;
struct AppSettings;

// The theme chooser: the themes found in the Skins folder, a preview of the selected one and
// its background options. It opens centred over its owner (the parent widget).
class TfrmSkin : public QDialog {
    Q_OBJECT

public:
    TfrmSkin(TTheme& theme, ThemeFolder& folder, AppSettings& settings,
             const RegistryFile& registry, QWidget* parent = nullptr);

    // Lists the themes anew and selects the one in use.
    void prepare();

    // Writes the background options, makes the selected theme current, applies it and saves
    // the settings. An incomplete theme has been reported by then; the program must end.
    void done();
    void cancel();

signals:
    void programEndRequested();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void layoutControls();
    void selectTheme(int index);
    void showOptions();
    TPictureCheck* optionControl(SkinOptionControl which) const;
    QString selectedThemeDir() const;

    TTheme& theme_;
    ThemeFolder& folder_;
    AppSettings& settings_;
    const RegistryFile& registry_;
    std::optional<SkinOptions> options_;

    QLabel* cLabelTop_ = nullptr;
    QComboBox* cComboSkin_ = nullptr;
    QLabel* cImageSkin_ = nullptr;
    TPictureCheck* cImageCheckBackground_ = nullptr;
    TPictureCheck* cImageRadioBackgroundRepeat_ = nullptr;
    TPictureCheck* cImageRadioBackgroundStretch_ = nullptr;
    TPictureButton* cImageDone_ = nullptr;
    TPictureButton* cImageCancel_ = nullptr;
};

}  // namespace quilmar
