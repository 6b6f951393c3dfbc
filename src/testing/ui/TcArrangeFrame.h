#pragma once

#include "testing/ui/TcQuestionFrame.h"

#include <QByteArrayList>

#include <array>
#include <optional>

class QLabel;
class QTimer;

namespace quilmar {

struct SkinColors;
class TcMoveArrow;
class TcRowPanel;

// What the ordering and matching frames share: up to five movable rows, always shuffled,
// which the test taker exchanges with their neighbours either with common buttons (form 1:
// select a row, then up or down) or with arrows on every row (form 2). Every exchange is
// animated in 20 ms steps; while it runs the given answer is empty and clicks are ignored,
// and when it ends the checking gets the new row order.
class TcArrangeFrame : public TcQuestionFrame {
    Q_OBJECT

public:
    static constexpr int kMaxRows = 5;

    enum class Form { CommonButtons = 1, RowButtons = 2 };

    TcArrangeFrame(TestFrameHost& host, QWidget* parent);

    void prepare(const FrameQuestion& question) override;
    void reset() override;
    void applyStaticFonts() override;

    // One step of the running exchange: what the animation timers do every 20 ms.
    void advanceExchange();
    bool exchangeRunning() const { return exchange_.has_value(); }

protected:
    // The row texts from the top, in the order the checking has shuffled them and exactly as
    // the checking reads them, so that the answer rebuilt after an exchange compares alike.
    virtual QByteArrayList shownRowTexts() const = 0;
    // Whether the picture stands in front, beside the rows; otherwise it waits behind them
    // until the picture link raises it.
    virtual bool pictureBeside() const = 0;
    // Form 1: the width of every row panel.
    virtual int panelWidth() const = 0;
    // Form 2: the width of the text of row `row` (from 0).
    virtual int rowTextWidth(int row) const = 0;
    // The parts that stand beside the rows and never move (the right parts of a match).
    virtual void showFixedColumn() {}
    virtual void hideFixedColumn() {}
    virtual void layoutFixedColumn() {}

    void layoutControls() final;

    Form form() const { return form_; }
    int rowCount() const { return rowCount_; }
    bool hasPicture() const { return hasPicture_; }
    // Rows spread downwards as the frame grows taller.
    int rowTop(int row) const;
    // Form 2: the text of row `row` (from 0).
    QLabel* rowText(int row) const;
    const SkinColors& colours() const;
    // The answers' fixed font size, within sizes a label can show.
    int staticAnswerSize() const;

    // Row `row` (from 0) is spoken with the fixed part beside it.
    void pairRowWith(int row, const QLabel& fixedPart);

    // Every text of the rows: bold Arial 16, wrapped, centred vertically, shown as written.
    static void styleRowText(QLabel& label);

    static constexpr int kRowHeight = 82;
    // Form 1 texts fit inside the panel's frame, form 2 texts fill the row.
    static constexpr int kPanelTextHeight = 62;

private:
    struct Row {
        TcRowPanel* panel = nullptr;
        QLabel* text = nullptr;
        TcMoveArrow* up = nullptr;
        TcMoveArrow* down = nullptr;
        // 0 at rest, 1 to 4 the shades FieldBackgroundColor1 to 4.
        int shade = 0;
    };
    struct Exchange {
        int from = 0;
        int to = 0;
        int step = 0;
        QByteArray fromText;
        QByteArray toText;
    };

    void createRow(int row);
    // File positions of the answer lines in the shuffled order the rows show them.
    QList<int> shuffledOrder(int count) const;
    QTimer* createTimer(const char* objectName);
    void showButtonPictures();
    void clearRow(Row& row);
    void showRows();
    void showRowArrows(int row);
    void showRowText(int row, const QByteArray& text);
    void placePicture(const AttachmentTabs& tabs);
    void showPointerHover();
    void fitRowFonts();

    void setShade(int row, int shade);
    QColor shadeColour(int shade) const;
    void selectRow(int row);
    std::optional<int> selectedRow() const;
    void moveSelectedRow(int direction);
    void focusRow(int row);
    void arrowClicked(int row, int direction);
    bool arrowHasFocus(int row, int direction) const;
    TcMoveArrow* arrowTowards(int row, int direction) const;
    void startExchange(int from, int to);
    void takeTexts();
    void writeTextsExchanged();
    void finishExchange();
    QTimer* exchangeTimer() const;

    std::array<Row, kMaxRows> rows_;
    TClickLabel* cImageUp_ = nullptr;
    TClickLabel* cImageDown_ = nullptr;
    TClickLabel* cImageLinkImage_ = nullptr;
    QTimer* cTimerFlashCommon_ = nullptr;
    QTimer* cTimerFlashPart_ = nullptr;

    Form form_ = Form::CommonButtons;
    int rowCount_ = 0;
    bool hasPicture_ = false;
    QByteArrayList texts_;
    std::optional<Exchange> exchange_;
};

}  // namespace quilmar
