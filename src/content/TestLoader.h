#pragma once

#include "content/RecordContainer.h"
#include "content/TestSlot.h"

#include <QString>

namespace quilmar {

// The form of the file most recently loaded.
enum class LoadedFileKind { None = 0, Text = 1, Packed = 2 };

// The start window's loading panel as the loader drives it.
class LoadProgress {
public:
    virtual ~LoadProgress() = default;

    virtual void showPanel(const QString& caption) = 0;
    // The bar's width (0 to kLoadBarWidth) and the label "N %"; called only when it grows.
    virtual void setBar(int width, const QString& percentLabel) = 0;
};

inline constexpr int kLoadBarWidth = 318;
// A text test above this many bytes, or a packed test above kPackedPanelThreshold, shows the
// loading panel.
inline constexpr qint64 kTextPanelThreshold = 102400;
inline constexpr qint64 kPackedPanelThreshold = 2 * 1024 * 1024;
// Far beyond any real text test; keeps a stray huge file from exhausting memory.
inline constexpr qint64 kMaxTextTestBytes = 256 * 1024 * 1024;

struct TestLoadResult {
    bool loaded = false;
    QString error;  // the system's reason, or "Index Out Of Bounds", when not loaded
    LoadedFileKind fileKind = LoadedFileKind::None;
    int questionCount = 0;
};

// Fills an empty slot from a text (".qlm") or packed (".pqm") test; any other extension,
// compared exactly, gives a test without questions. A packed test stays open in the
// container, as its attachments are extracted while it is taken. A failed load leaves the
// slot empty. Progress is reported only when a progress sink is given.
TestLoadResult LoadTest(const QString& path, TestSlot& slot, RecordContainer& container,
                        LoadProgress* progress = nullptr);

// Builds the header and the question table of a slot from its lines (title line first) by
// the same rules as LoadTest; returns the number of questions.
int ParseTestLines(TestSlot& slot);

// Reads the lines after the title one at a time, as LoadTest does: the comment rule first,
// test parameters up to and including the first question line, then the question blocks,
// into a slot's header and question table. The slot's own lines are not touched.
class MarkupLineReader {
public:
    // Whether the line opened a question.
    bool readLine(const QByteArray& line, TestSlot& slot);

    bool operator==(const MarkupLineReader&) const = default;

private:
    TestHeaderReader headerReader_;
};

}  // namespace quilmar
