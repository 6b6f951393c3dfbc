/*
 * Runs the note-bulleting function over parameterised cases, passing both the notes and the
 * expected text through Cp1251 first.
 */
#include "testing/FrameTexts.h"

#include "base/Cp1251.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

struct NoteCase {
    const char16_t* notes;
    const char16_t* expected;  // • stands for the bullet character
};

class BulletedNoteTest : public ::testing::TestWithParam<NoteCase> {};

TEST_P(BulletedNoteTest, EveryPartStartsItsOwnLineWithTheBullet) {
    EXPECT_EQ(BulletedNote(Cp1251(GetParam().notes)), Cp1251(GetParam().expected));
}

// Semicolons split parts onto bulleted lines joined by a bare CR. An escaped backslash-n becomes
// CR LF inside a part. Surrounding blanks and empty parts vanish, and blank input gives empty
// output.
INSTANTIATE_TEST_SUITE_P(
    Notes, BulletedNoteTest,
    ::testing::Values(NoteCase{u"Одно", u"• Одно"},
                      NoteCase{u"Первое; Второе\\nстрока", u"• Первое\r• Второе\r\nстрока"},
                      NoteCase{u"  А;Б;", u"• А\r• Б"}, NoteCase{u"", u""}, NoteCase{u" \t", u""}));

}  // namespace
}  // namespace quilmar
