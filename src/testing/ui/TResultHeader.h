#pragma once

#include <QByteArray>
#include <QString>

class QLabel;
class QWidget;

namespace quilmar {

class TTheme;
class ThemeFolder;

// The top of the result and report windows: the title strip cPanelTop with its caption
// cLabelTop, and under it the theme's header picture cImageHeader with the test name
// cLabelNameTest written over it in the theme's question colour.
class TResultHeader {
public:
    static constexpr int kTopBarHeight = 21;
    static constexpr int kPictureHeight = 41;
    static constexpr int kBottom = kTopBarHeight + kPictureHeight;

    TResultHeader(QWidget& window, const ThemeFolder& folder, const TTheme& theme,
                  const QString& caption);

    QWidget* topPanel() const { return cPanelTop_; }
    // Shown in double quotes.
    void setTestName(const QByteArray& testName);
    // The strip and the picture span the window's width.
    void layoutControls(int width);

private:
    QWidget* cPanelTop_ = nullptr;
    QLabel* cLabelTop_ = nullptr;
    QLabel* cImageHeader_ = nullptr;
    QLabel* cLabelNameTest_ = nullptr;
};

}  // namespace quilmar
