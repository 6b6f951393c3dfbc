/*
 * Checks the text test format: EncipherTextTest enciphers each markup line on its own and ends
 * every line with CR LF, writing empty lines empty, while DecipherTextTest reverses this and also
 * accepts bare LF endings.
 */
#include "content/TextTestFile.h"

#include "base/Cp1251.h"
#include "content/StringCipher.h"

#include <gtest/gtest.h>

namespace quilmar {
namespace {

TEST(TextTestFileTest, EachLineIsEncipheredOnItsOwnAndEmptyLinesStayEmpty) {
    const QByteArrayList markup = {Cp1251(u"[Простой тест]"), "", Cp1251(u"{single}Вопрос"), "+"};
    const QByteArray file = EncipherTextTest(markup);
    EXPECT_EQ(file, EncipherString(markup[0]) + "\r\n\r\n" + EncipherString(markup[2]) + "\r\n" +
                        EncipherString(markup[3]) + "\r\n");
    EXPECT_EQ(DecipherTextTest(file), markup);
}

TEST(TextTestFileTest, ReadsFilesWithOtherLineEndings) {
    const QByteArray line = EncipherString("x");
    EXPECT_EQ(DecipherTextTest(line + "\n\n" + line), QByteArrayList({"x", "", "x"}));
}

}  // namespace
}  // namespace quilmar
