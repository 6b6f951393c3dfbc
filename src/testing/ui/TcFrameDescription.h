#pragma once

#include <QByteArray>
#include <QList>
#include <QWidget>

class QLabel;

namespace quilmar {

struct AppSettings;
class TTheme;
class ThemeFolder;

// The start screen of a run with the test's name and description, which a click or a key
// leaves for the first question; emptied, it is the blank screen at the end of a run.
class TcFrameDescription : public QWidget {
    Q_OBJECT

public:
    TcFrameDescription(const ThemeFolder& folder, const TTheme& theme, const AppSettings& settings,
                       QWidget* parent = nullptr);

    // Name and description are Windows-1251 texts of the test; the frame becomes active.
    void showStartTexts(const QByteArray& name, const QByteArray& description);
    void hideStartTexts();
    void clearDescription();
    bool isStartScreen() const;

    // The start action for a key the testing window forwards (any key but Escape); true when
    // the start screen was left.
    bool startFromKey();

    bool isActive() const { return active_; }
    void setActive(bool active);
    // The fixed description size of the settings, applied at the start of every run.
    void applyStaticFonts();
    // Places every control for the frame's current size.
    void layoutControls();

signals:
    // The start screen was left: the run's clock starts and the first question follows.
    void startRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* addStartText(const char* objectName, const QRect& geometry);
    QLabel* addPicture(const char* objectName, const QRect& geometry, const QString& picture,
                       const ThemeFolder& folder);
    QLabel* addCaption(const char* objectName, const QRect& geometry, const char16_t* text);
    bool start();

    const TTheme& theme_;
    const AppSettings& settings_;
    bool active_ = false;
    QList<QLabel*> startTexts_;
    QLabel* cLabelName_ = nullptr;
    QLabel* cLabelDescription_ = nullptr;
    QList<QLabel*> captions_;
    QList<QLabel*> captionPictures_;
};

}  // namespace quilmar
