#pragma once

#include "testing/ui/TcQuestionFrame.h"

#include <QByteArray>

#include <array>

class QLabel;

namespace quilmar {

class TChoiceOption;

// A true or false statement: the question's notes as a bulleted list above two options, the
// true caption and the false caption. A click chooses one; a double click chooses and
// submits.
class TcFrameFact final : public TcQuestionFrame {
    Q_OBJECT

public:
    explicit TcFrameFact(TestFrameHost& host, QWidget* parent = nullptr);

    void prepare(const FrameQuestion& question) override;
    void reset() override;
    void applyStaticFonts() override;

protected:
    void layoutControls() override;

private:
    // The options by their number: 0 the false statement, 1 the true one.
    enum Statement { FalseStatement = 0, TrueStatement = 1, StatementCount };

    void choose(Statement statement);
    void colourNote();
    void layoutNote();
    void layoutOption(Statement statement, int pictureLeft, int top);

    QLabel* cLabelNote_ = nullptr;
    std::array<TChoiceOption*, StatementCount> options_{};
    std::array<QByteArray, StatementCount> captions_;
    bool hasPicture_ = false;
};

}  // namespace quilmar
