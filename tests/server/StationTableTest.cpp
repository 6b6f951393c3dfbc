/*
 * Tests the station table logic. UpdateRow writes one message's text cells, figure cells and
 * finished state into a StationRow, and returns a MessageFailure at the first figure that cannot
 * be converted. StationTable maps each exact id to a row in order of first appearance, caps the
 * number of rows, recomputes totals after each successful apply, and starts over on clear.
 * LeadingNumber reads a cell's leading digits. RowFigures, figuresOf and expectFigures compare the
 * figure columns one field at a time, so a failure names the exact cell.
 */
#include "server/StationTable.h"

#include "StationMessages.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

using test::Figures;
using test::StationMessage;

// The figure cells of a row, the bars included, and its state.
struct RowFigures {
    QByteArray answered, done, doneBar, right, rightPercent, rightBar, wrong, wrongPercent,
        wrongBar;
    bool finished;
};

RowFigures figuresOf(const StationRow& row) {
    const auto& cells = row.cells;
    // Nine figure cells are read in column order: answered, done percent and bar, right count,
    // percent and bar, wrong count, percent and bar.
    return {cells[kColumnAnswered],     cells[kColumnDonePercent],
            cells[kColumnDoneBar],      cells[kColumnRight],
            cells[kColumnRightPercent], cells[kColumnRightBar],
            cells[kColumnWrong],        cells[kColumnWrongPercent],
            cells[kColumnWrongBar],     row.finished};
}

void expectFigures(const RowFigures& actual, const RowFigures& expected) {
    EXPECT_EQ(actual.answered, expected.answered);
    EXPECT_EQ(actual.done, expected.done);
    EXPECT_EQ(actual.doneBar, expected.doneBar);
    EXPECT_EQ(actual.right, expected.right);
    EXPECT_EQ(actual.rightPercent, expected.rightPercent);
    EXPECT_EQ(actual.rightBar, expected.rightBar);
    EXPECT_EQ(actual.wrong, expected.wrong);
    EXPECT_EQ(actual.wrongPercent, expected.wrongPercent);
    EXPECT_EQ(actual.wrongBar, expected.wrongBar);
    EXPECT_EQ(actual.finished, expected.finished);
}

struct UpdateCase {
    const char* what;
    Figures message;
    RowFigures row;
};

TEST(StationTableTest, UpdateRowWritesTheFiguresAndTheState) {
    // Done is qnum over qtotal, while right and wrong are truenum and qnum minus truenum over
    // qnum. Example: {3, 8, 2} gives 37.5% done, shown as 38, right 2/3 shown as 67, and wrong 1/3
    // shown as 33. In the widest case, wrong is 2147483647 + 2147483648 = 4294967295, which needs
    // more than 32 bits. With nothing answered, every percent reads 0. Bars hold the bare number
    // without '%'.
    const UpdateCase cases[] = {
        {"12.5% rounds to the even 12",
         {"1", "8", "1", {}},
         {"1", "12%", "12", "1", "100%", "100", "0", "0%", "0", false}},
        {"37.5% rounds to the even 38",
         {"3", "8", "2", "false"},
         {"3", "38%", "38", "2", "67%", "67", "1", "33%", "33", false}},
        {"the start message: nothing answered yet",
         {"0", "10", "0", {}},
         {"0", "0%", "0", "0", "0%", "0", "0", "0%", "0", false}},
        {"finish true ends the run; 62.5 and 37.5 round to even",
         {"8", "8", "5", "true"},
         {"8", "100%", "100", "5", "62%", "62", "3", "38%", "38", true}},
        {"finish is compared exactly",
         {"8", "8", "8", "TRUE"},
         {"8", "100%", "100", "8", "100%", "100", "0", "0%", "0", false}},
        {"a sign is allowed and dropped",
         {"+2", "4", "1", "false"},
         {"2", "50%", "50", "1", "50%", "50", "1", "50%", "50", false}},
        {"figures are written as computed, beyond 100 too",
         {"12", "8", "-3", "true"},
         {"12", "150%", "150", "-3", "-25%", "-25", "15", "125%", "125", true}},
        {"the widest figures do not overflow",
         {"2147483647", "1", "-2147483648", "true"},
         {"2147483647", "214748364700%", "214748364700", "-2147483648", "-100%", "-100",
          "4294967295", "200%", "200", true}},
    };
    for (const UpdateCase& update : cases) {
        SCOPED_TRACE(update.what);
        StationRow row;
        // A result with no value means the message was applied in full.
        EXPECT_FALSE(UpdateRow(StationMessage("A", update.message), row).has_value());
        expectFigures(figuresOf(row), update.row);
        EXPECT_EQ(row.cells[kColumnId], "A");
        EXPECT_EQ(row.cells[kColumnName], "Ivanov");
        EXPECT_EQ(row.cells[kColumnTest], "Demo");
        EXPECT_EQ(row.cells[kColumnTime], "00:01:05");
    }
}

TEST(StationTableTest, ValuesAreTakenAsSentAndUnterminatedOnesReadEmpty) {
    StationRow row;
    const QByteArray name = "\xC8\xE2\xE0\xED\xEE\xE2 \xC8.";  // Cyrillic in Windows-1251
    // chopped(1) removes the last 0x03, so the finish value is left unterminated.
    ASSERT_FALSE(UpdateRow(StationMessage("", {"1", "2", "1", "true"}, name).chopped(1), row));
    EXPECT_EQ(row.cells[kColumnName], name);
    EXPECT_EQ(row.cells[kColumnId], "");
    EXPECT_FALSE(row.finished) << "finish has no terminator, so it reads as empty";
}

TEST(StationTableTest, NewIdsAppendRowsAndKnownIdsReuseTheirRow) {
    StationTable table;
    EXPECT_EQ(table.apply(StationMessage("A", {"0", "4", "0", {}})).row, 0);
    EXPECT_EQ(table.apply(StationMessage("B", {"0", "4", "0", {}})).row, 1);
    EXPECT_EQ(table.apply(StationMessage("A", {"4", "4", "3", "true"})).row, 0);
    // Ids match byte for byte, so "a" gets a new row. kColumnNumber counts rows from 1, so row
    // index 2 shows "3".
    EXPECT_EQ(table.apply(StationMessage("a", {"0", "4", "0", {}})).row, 2) << "ids are exact";
    ASSERT_EQ(table.rows().size(), 3);
    EXPECT_EQ(table.cellText(2, kColumnNumber), "3");
    EXPECT_EQ(table.cellText(0, kColumnDonePercent), "100%");
    EXPECT_TRUE(table.rows()[0].finished);

    // A station that starts again under the same id turns its row back to in progress.
    table.apply(StationMessage("A", {"0", "6", "0", {}}));
    EXPECT_FALSE(table.rows()[0].finished);
    EXPECT_EQ(table.cellText(0, kColumnDonePercent), "0%");
}

TEST(StationTableTest, AMessageWithoutIdTakesTheRowWithTheEmptyId) {
    StationTable table;
    // A message with no id field goes to the row with the empty id, which the later message with
    // id "" then updates, leaving one row.
    table.apply(test::Wire({{"qnum", "1"}, {"qtotal", "2"}, {"truenum", "1"}}));
    table.apply(StationMessage("", {"2", "2", "1", "true"}));
    ASSERT_EQ(table.rows().size(), 1);
    EXPECT_EQ(table.cellText(0, kColumnAnswered), "2");
}

TEST(StationTableTest, TotalsCountRowsInProgressAndRoundTheMeanHalfToEven) {
    StationTable table;
    table.apply(StationMessage("A", {"50", "100", "10", "false"}));
    table.apply(StationMessage("B", {"51", "100", "10", "true"}));
    // inProgress counts only unfinished rows. The mean of done percents includes finished rows, as
    // B's 51 shows.
    EXPECT_EQ(table.totals().inProgress, 1);
    EXPECT_EQ(table.totals().overallProgress, 50) << "50.5 rounds to the even 50";

    table.apply(StationMessage("C", {"3", "2", "0", "false"}));   // 150%
    table.apply(StationMessage("D", {"-1", "2", "0", "false"}));  // "-50%" counts 0
    EXPECT_EQ(table.totals().inProgress, 3);
    EXPECT_EQ(table.totals().overallProgress, 63) << "(50 + 51 + 150 + 0) / 4 = 62.75";

    table.apply(StationMessage("B", {"0", "100", "0", {}}));  // B starts again
    EXPECT_EQ(table.totals().inProgress, 4);
    EXPECT_EQ(table.totals().overallProgress, 50) << "(50 + 0 + 150 + 0) / 4";
    table.apply(StationMessage("C", {"2", "2", "0", "true"}));
    EXPECT_EQ(table.totals().inProgress, 3);
    EXPECT_EQ(table.totals().overallProgress, 38) << "(50 + 0 + 100 + 0) / 4 = 37.5";
}

TEST(StationTableTest, LeadingNumberReadsTheDigitsBeforeAnythingElse) {
    // Only leading decimal digits are read, so a sign or a leading '%' gives 0. Forty nines are
    // capped at 10^12.
    EXPECT_EQ(LeadingNumber("45%"), 45);
    EXPECT_EQ(LeadingNumber("007"), 7);
    EXPECT_EQ(LeadingNumber("-12%"), 0);
    EXPECT_EQ(LeadingNumber(""), 0);
    EXPECT_EQ(LeadingNumber("%45"), 0);
    EXPECT_EQ(LeadingNumber(QByteArray(40, '9')), 1'000'000'000'000) << "capped, no overflow";
}

struct FailureCase {
    const char* what;
    Figures message;
    MessageFailure failure;
    int cellsWritten;  // the figure columns written before the update stopped
};

// The update stops at the figure that cannot be converted: the cells before it carry the new
// message, the cells after it still show the old one, and the totals stay as they were.
TEST(StationTableTest, AMessageThatCannotBeAppliedStopsWhereItFails) {
    // cellsWritten counts figure columns from kColumnAnswered. Any qnum or qtotal failure writes
    // none. A truenum failure has already written answered, done percent and done bar, so 3.
    // Blanks, decimals and values past 2^31 − 1 are refused like text.
    const FailureCase cases[] = {
        {"qnum is not a number", {"x1", "8", "1", "true"}, {"qnum", "x1"}, 0},
        {"qnum is missing", {"", "8", "1", "true"}, {"qnum", ""}, 0},
        {"qnum has blanks", {" 1", "8", "1", "true"}, {"qnum", " 1"}, 0},
        {"qtotal is not a number", {"1", "8.0", "1", "true"}, {"qtotal", "8.0"}, 0},
        {"qtotal does not fit 32 bits",
         {"1", "2147483648", "1", "true"},
         {"qtotal", "2147483648"},
         0},
        {"qtotal is 0", {"1", "0", "1", "true"}, {"qtotal", "0", FieldProblem::ZeroTotal}, 0},
        {"truenum is not a number", {"1", "8", "one", "true"}, {"truenum", "one"}, 3},
    };
    const QByteArray oldMessage = StationMessage("A", {"2", "4", "1", "false"}, "Old");
    for (const FailureCase& failing : cases) {
        SCOPED_TRACE(failing.what);
        StationTable table;
        table.apply(oldMessage);
        // B finishes, so the totals taken before the failing update show A alone in progress.
        table.apply(StationMessage("B", {"4", "4", "4", "true"}));
        const StationTotals before = table.totals();
        const StationRow old = table.rows()[0];

        const ApplyOutcome outcome = table.apply(StationMessage("A", failing.message, "New"));

        ASSERT_TRUE(outcome.failure.has_value());
        EXPECT_EQ(outcome.stationId, "A");
        EXPECT_EQ(outcome.failure->field, failing.failure.field);
        EXPECT_EQ(outcome.failure->value, failing.failure.value);
        EXPECT_EQ(outcome.failure->problem, failing.failure.problem);
        const StationRow& row = table.rows()[0];
        // Every failing message carries finish "true" and the name "New". Both appear even when
        // qnum fails, so state and text cells are written before the figures.
        EXPECT_TRUE(row.finished);
        EXPECT_EQ(row.cells[kColumnName], "New");
        for (int column = kColumnAnswered; column < kStationColumnCount; ++column) {
            const bool written = column < kColumnAnswered + failing.cellsWritten;
            // This relies on each written cell differing from the old message's value, as 1 of 8
            // answered does from 2 of 4.
            EXPECT_EQ(row.cells[column] == old.cells[column], !written) << "column " << column;
        }
        EXPECT_EQ(table.totals().inProgress, before.inProgress);
        EXPECT_EQ(table.totals().overallProgress, before.overallProgress);

        // Re-applying the old message succeeds and refreshes the totals: A is unfinished again and
        // B is finished, so 1.
        EXPECT_FALSE(table.apply(oldMessage).failure.has_value()) << "the next one is handled";
        EXPECT_EQ(table.totals().inProgress, 1);
    }
}

TEST(StationTableTest, ANewRowStaysWhenItsFirstMessageFails) {
    StationTable table;
    // A qtotal of 0 fails, yet the new row keeps its id. The totals were never recomputed, so the
    // unfinished row is not counted.
    EXPECT_TRUE(table.apply(StationMessage("A", {"1", "0", "1", {}})).failure.has_value());
    ASSERT_EQ(table.rows().size(), 1);
    EXPECT_EQ(table.cellText(0, kColumnId), "A");
    EXPECT_EQ(table.totals().inProgress, 0) << "the totals were not refreshed";
}

TEST(StationTableTest, NewStationsBeyondTheRowLimitAreRefused) {
    StationTable table;
    // The ids "0" to "4999" fill the 5000 rows in order, so id "7" sits at row 7 and "late" gets
    // no row.
    for (int station = 0; station < 5000; ++station) {
        table.apply(StationMessage(QByteArray::number(station), {"1", "2", "1", "false"}));
    }
    table.apply(StationMessage("late", {"1", "2", "1", "false"}));
    EXPECT_EQ(table.rows().size(), 5000);
    EXPECT_EQ(table.apply(StationMessage("7", {"2", "2", "1", "true"})).row, 7)
        << "known stations go on";
    EXPECT_TRUE(table.rows()[7].finished);
}

TEST(StationTableTest, ClearRestartsTheTableFromRowOne) {
    StationTable table;
    table.apply(StationMessage("A", {"1", "2", "1", "false"}));
    table.apply(StationMessage("B", {"2", "2", "1", "true"}));
    table.clear();
    EXPECT_TRUE(table.rows().isEmpty());
    EXPECT_EQ(table.totals().inProgress, 0);
    EXPECT_EQ(table.totals().overallProgress, 0);

    // After clear, B gets row index 0 again, numbered "1". Its 1 of 4 makes the mean 25.
    EXPECT_EQ(table.apply(StationMessage("B", {"1", "4", "1", "false"})).row, 0);
    ASSERT_EQ(table.rows().size(), 1);
    EXPECT_EQ(table.cellText(0, kColumnNumber), "1");
    EXPECT_EQ(table.totals().overallProgress, 25);
}

}  // namespace
}  // namespace quilmar
