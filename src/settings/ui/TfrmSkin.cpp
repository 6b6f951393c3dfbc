/*
 * Builds the theme chooser: a combo box listing the subfolders of the skins folder, a preview
 * label and three picture controls for the background options. Choosing an entry loads that
 * theme's option state into options_. Each click or pointer move on an option control is passed to
 * options_ and then redrawn by showOptions, so the controls only mirror options_. prepare refills
 * the list and selects the theme in use before the dialog is shown; done writes the background
 * choice, makes the theme current and saves the settings. Return and Escape in the combo box are
 * caught by the event filter and act as Done and Cancel.
 */
#include "settings/ui/TfrmSkin.h"

#include "base/Cp1251.h"
#include "settings/AppSettings.h"
#include "settings/SettingsStore.h"
#include "widgets/PictureButton.h"
#include "widgets/PictureCheck.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"
#include "widgets/WindowPlacement.h"

#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>

namespace quilmar {
namespace {

// Fixed client size. The rectangles below place each control in absolute pixels inside it; the two
// buttons get only a top-left point because layoutControls sizes them from their pictures.
constexpr QSize kClientSize(337, 392);
constexpr QRect kTopLabel(8, 8, 321, 16);
constexpr QRect kThemeList(8, 28, 321, 24);
constexpr QRect kPreview(8, 58, 321, 235);
constexpr QRect kBackgroundCheck(8, 300, 321, 34);
constexpr QRect kTileRadio(8, 336, 158, 20);
constexpr QRect kStretchRadio(170, 336, 158, 20);
constexpr QPoint kDoneButton(8, 362);
constexpr QPoint kCancelButton(232, 362);

}  // namespace

TfrmSkin::TfrmSkin(TTheme& theme, ThemeFolder& folder, AppSettings& settings,
                   const RegistryFile& registry, QWidget* parent)
    : QDialog(parent), theme_(theme), folder_(folder), settings_(settings), registry_(registry) {
    setObjectName(QStringLiteral("frmSkin"));
    setWindowTitle(QStringLiteral("Выбор темы"));
    setModal(true);
    createControls();
    layoutControls();
    theme_.registerWindow(this);
}

void TfrmSkin::createControls() {
    cLabelTop_ = new QLabel(QStringLiteral("Выберете тему из списка:"), this);
    cLabelTop_->setObjectName(QStringLiteral("cLabelTop"));
    cComboSkin_ = new QComboBox(this);
    cComboSkin_->setObjectName(QStringLiteral("cComboSkin"));
    // Without this filter the combo box would take Return and Escape itself, and they would not
    // reach done and cancel.
    cComboSkin_->installEventFilter(this);
    SetThemeRole(cComboSkin_, ThemeRole::TextBox);
    // Every change of entry reloads the preview and the options through selectTheme. prepare
    // blocks this signal while it refills the list.
    connect(cComboSkin_, &QComboBox::currentIndexChanged, this, &TfrmSkin::selectTheme);
    cImageSkin_ = new QLabel(this);
    cImageSkin_->setObjectName(QStringLiteral("cImageSkin"));
    cImageSkin_->setScaledContents(true);

    // One row per option control: where the new pointer is stored, its object name, the picture
    // set it draws from, whether it acts as a check box or a radio button, and which option it
    // stands for in SkinOptions.
    const struct {
        TPictureCheck** control;
        const char* name;
        const char* picture;
        TPictureCheck::Kind kind;
        SkinOptionControl which;
    } options[] = {
        {&cImageCheckBackground_, "cImageCheckBackground", "checkbox",
         TPictureCheck::Kind::CheckBox, SkinOptionControl::BackgroundCheck},
        {&cImageRadioBackgroundRepeat_, "cImageRadioBackgroundRepeat", "radiobutton",
         TPictureCheck::Kind::RadioButton, SkinOptionControl::TileRadio},
        {&cImageRadioBackgroundStretch_, "cImageRadioBackgroundStretch", "radiobutton",
         TPictureCheck::Kind::RadioButton, SkinOptionControl::StretchRadio},
    };
    for (const auto& option : options) {
        auto* control = new TPictureCheck(folder_, QString::fromLatin1(option.picture), option.kind,
                                          QString(), this);
        control->setObjectName(QString::fromLatin1(option.name));
        control->setOwnerDriven(true);
        const SkinOptionControl which = option.which;
        // Each handler first checks options_. With no theme selected the controls are hidden and
        // there is nothing to update.
        connect(control, &TPictureCheck::clicked, this, [this, which] {
            if (options_) {
                options_->click(which);
                showOptions();
            }
        });
        connect(control, &TPictureCheck::pointerEntered, this, [this, which] {
            if (options_) {
                options_->pointerEntered(which);
                showOptions();
            }
        });
        connect(control, &TPictureCheck::pointerLeft, this, [this, which] {
            if (options_) {
                options_->pointerLeft(which);
                showOptions();
            }
        });
        *option.control = control;
    }

    cImageDone_ = new TPictureButton(folder_, QStringLiteral("done_s"), this);
    cImageDone_->setObjectName(QStringLiteral("cImageDone"));
    connect(cImageDone_, &TPictureButton::clicked, this, &TfrmSkin::done);
    cImageCancel_ = new TPictureButton(folder_, QStringLiteral("cansel_s"), this);
    cImageCancel_->setObjectName(QStringLiteral("cImageCancel"));
    connect(cImageCancel_, &TPictureButton::clicked, this, &TfrmSkin::cancel);
}

void TfrmSkin::layoutControls() {
    setFixedSize(kClientSize);
    cLabelTop_->setGeometry(kTopLabel);
    cComboSkin_->setGeometry(kThemeList);
    cImageSkin_->setGeometry(kPreview);
    cImageCheckBackground_->setGeometry(kBackgroundCheck);
    cImageRadioBackgroundRepeat_->setGeometry(kTileRadio);
    cImageRadioBackgroundStretch_->setGeometry(kStretchRadio);
    cImageDone_->move(kDoneButton);
    cImageCancel_->move(kCancelButton);
    // Runs after the moves, so each button takes the size of its own picture at its fixed corner.
    cImageDone_->fitToPicture();
    cImageCancel_->fitToPicture();
}

void TfrmSkin::prepare() {
    // Keeps clear and addItems from calling selectTheme for passing indexes; the selection is
    // handled once by the direct call at the end.
    const QSignalBlocker blocker(cComboSkin_);
    cComboSkin_->clear();
    // In the order the file system gives them, as the folder holds them.
    cComboSkin_->addItems(
        QDir(folder_.skinsDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted));
    // The stored name is in CP1251 and is converted before an exact match. A theme folder that no
    // longer exists gives -1, which selectTheme treats as no theme.
    const int current = cComboSkin_->findText(FromCp1251(settings_.Skin), Qt::MatchExactly);
    cComboSkin_->setCurrentIndex(current);
    // Called directly because the signal is blocked, and setCurrentIndex to an unchanged index
    // would not emit it anyway.
    selectTheme(current);
}

QString TfrmSkin::selectedThemeDir() const {
    return QDir(folder_.skinsDir()).filePath(cComboSkin_->currentText());
}

void TfrmSkin::selectTheme(int index) {
    // Negative index when the list is empty or the stored theme was not found: the preview is
    // cleared and the option controls are hidden.
    if (index < 0) {
        cImageSkin_->clear();
        options_.reset();
        showOptions();
        return;
    }
    cImageSkin_->setPixmap(
        QPixmap(QDir(selectedThemeDir()).filePath(QStringLiteral("preview.png"))));
    // Replaced with the values read from the newly selected theme's folder, so clicks made on the
    // previous theme are dropped without being written.
    options_.emplace(ReadSkinOptionValues(selectedThemeDir()));
    showOptions();
}

TPictureCheck* TfrmSkin::optionControl(SkinOptionControl which) const {
    switch (which) {
        case SkinOptionControl::BackgroundCheck:
            return cImageCheckBackground_;
        case SkinOptionControl::TileRadio:
            return cImageRadioBackgroundRepeat_;
        case SkinOptionControl::StretchRadio:
            return cImageRadioBackgroundStretch_;
    }
    // Reached only for a value outside the three enumerators.
    return nullptr;
}

void TfrmSkin::showOptions() {
    for (const SkinOptionControl which :
         {SkinOptionControl::BackgroundCheck, SkinOptionControl::TileRadio,
          SkinOptionControl::StretchRadio}) {
        TPictureCheck* control = optionControl(which);
        // All three controls are shown or hidden together according to options_. Enabled, checked,
        // caption and picture then come from that control's state in SkinOptions.
        control->setVisible(options_.has_value());
        if (!options_) {
            continue;
        }
        const SkinControlState& state = options_->control(which);
        control->setEnabled(state.enabled);
        control->setChecked(state.checked);
        control->setCaption(state.caption);
        control->showState(state.picture);
    }
}

void TfrmSkin::done() {
    // With no theme selected, Done does nothing and the dialog stays open.
    if (!options_) {
        return;
    }
    const QString name = cComboSkin_->currentText();
    // The background choice goes into the selected theme's folder. The name then goes into the
    // settings in CP1251 and into the folder as the active theme before ApplyTheme runs.
    WriteSkinBackgroundChoice(selectedThemeDir(), options_->choice());
    settings_.Skin = ToCp1251(name);
    folder_.setActiveTheme(name);
    const bool applied = theme_.ApplyTheme();
    // The choice is kept even when the theme turns out incomplete: the next start then
    // names the missing pictures again instead of silently using another theme.
    SaveSettings(settings_, registry_);
    accept();
    // accept runs first, so the dialog has closed before the end of the program is requested.
    if (!applied) {
        emit programEndRequested();
    }
}

void TfrmSkin::cancel() { reject(); }

void TfrmSkin::showEvent(QShowEvent* event) {
    // Qt's own dialog placement guesses a window frame when no window is on screen, which
    // puts the chooser off centre; the shared rule measures the owner instead.
    CentreWindow(*this, parentWidget());
    QDialog::showEvent(event);
}

bool TfrmSkin::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cComboSkin_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            done();
            return true;
        }
        if (key == Qt::Key_Escape) {
            cancel();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace quilmar
