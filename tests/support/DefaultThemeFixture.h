#pragma once

#include "settings/AppContext.h"
#include "settings/AppSettings.h"
#include "support/RecordingPromptService.h"
#include "widgets/Theme.h"
#include "widgets/ThemeFolder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace quilmar::test {

// What an editor window stands on in a test: the program's default settings, a program folder
// of the test's own, the shipped default theme and recorded prompts. The target defines
// QUILMAR_PROGRAM_DIR, the folder the theme comes from.
class DefaultThemeFixture : public ::testing::Test {
protected:
    void SetUp() override {
        context_.settings = FallbackSettings();
        folder_.setActiveTheme(QStringLiteral("Default"));
        ASSERT_TRUE(theme_.ApplyTheme());
    }

    QTemporaryDir exeDir_;
    AppContext context_{exeDir_.path()};
    ThemeFolder folder_{QString::fromUtf8(QUILMAR_PROGRAM_DIR)};
    RecordingPromptService prompts_;
    TTheme theme_{folder_, prompts_};
};

}  // namespace quilmar::test
