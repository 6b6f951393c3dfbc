#pragma once

#include "testing/ui/TestFrameHost.h"

#include <QWidget>

class QFrame;
class QPainter;

namespace quilmar {

class TClickLabel;

// The background of the testing window's frames: the theme's picture, tiled or stretched as
// the theme asks, over its background colour; only the colour while the frame is inactive.
void PaintFrameBackground(QPainter& painter, const QRect& area, const TTheme& theme, bool active);

// Where a frame's "ТЕКСТ" and "ФАЙЛ" tabs stand.
enum class TabPlacement {
    PictureBeside,  // below the picture panel beside the options
    PictureByLink,  // below the picture link of the arranging frames
    NoPicture,      // at the top
};

// What every question frame has: the theme background (drawn while the frame is the active
// one), the "ТЕКСТ" and "ФАЙЛ" tabs, the progress strip and the active mark. A frame lays
// itself out again on resize only while it is active.
class TcQuestionFrame : public QWidget {
    Q_OBJECT

public:
    static constexpr int kDesignWidth = 857;
    static constexpr int kDesignHeight = 474;

    explicit TcQuestionFrame(TestFrameHost& host, QWidget* parent = nullptr);

    // Reset, then show the question; the frame lays itself out.
    virtual void prepare(const FrameQuestion& question) = 0;
    // Back to an empty frame: no options, no tabs, the checking's empty values.
    virtual void reset() = 0;
    // Applies the fixed font sizes of the settings at the start of a run.
    virtual void applyStaticFonts() {}
    // A key the testing window forwards while the frame is on screen; true when it was used.
    virtual bool forwardKey(int key, const QString& text) {
        Q_UNUSED(key);
        Q_UNUSED(text);
        return false;
    }

    bool isActive() const { return active_; }
    void setActive(bool active);

    void setProgressVisible(bool visible);
    void setProgressWidth(int width);
    int progressWidth() const;

protected:
    // Places every control for the frame's current size.
    virtual void layoutControls() = 0;

    TestFrameHost& host() const { return host_; }
    const AppSettings& settings() const;

    // Shows the tabs the question's attachments and the settings allow, at their places.
    void placeTabs(const AttachmentTabs& tabs, TabPlacement placement);
    void hideTabs();
    // Whether a "ТЕКСТ" or "ФАЙЛ" tab is shown (the option texts are then narrower).
    bool tabShown() const;

    // Frame height beyond the design height: rows spread as the frame grows.
    int extraHeight() const { return height() - kDesignHeight; }
    int extraWidth() const { return width() - kDesignWidth; }

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TestFrameHost& host_;
    bool active_ = false;
    // The tabs as last placed, placed again whenever the frame is resized.
    AttachmentTabs tabs_;
    TabPlacement placement_ = TabPlacement::NoPicture;
    TClickLabel* cImageLinkText_ = nullptr;
    TClickLabel* cImageLinkFile_ = nullptr;
    QFrame* cPanelProgress_ = nullptr;
};

}  // namespace quilmar
