// Reading any skin.ini, then writing the theme chooser's background choice into it: the two
// keys must read back as written and everything else as before.

#include "FuzzSupport.h"

#include "base/FileIo.h"
#include "settings/SkinIni.h"

namespace {

using namespace quilmar;
using fuzz::Require;

// The choice that changes both keys from what the file says, so that a write shows.
SkinBackgroundChoice ToggledChoice(const SkinOptionValues& options) {
    return {!options.BackgroundImage, !options.BackgroundRepeat};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = fuzz::InputBytes(data, size);
    const QString themeFolder = fuzz::ScratchFolder().path();
    const QString iniPath = SkinIniPath(themeFolder);
    fuzz::WriteInputFile(iniPath, input);

    const SkinTheme theme = ReadSkinTheme(themeFolder);
    const SkinOptionValues options = ReadSkinOptionValues(themeFolder);
    const SkinBackgroundChoice choice = ToggledChoice(options);
    if (!WriteSkinBackgroundChoice(themeFolder, choice)) {
        Require(ReadWholeFile(iniPath, kMaxSkinIniBytes).bytes == input,
                "a refused write leaves the file alone");
        return 0;
    }

    SkinOptionValues expectedOptions = options;
    expectedOptions.BackgroundImage = choice.BackgroundImage;
    expectedOptions.BackgroundRepeat = choice.BackgroundRepeat;
    Require(ReadSkinOptionValues(themeFolder) == expectedOptions,
            "the choice reads back and the other options stay");

    SkinTheme expectedTheme = theme;
    expectedTheme.BackgroundImage = choice.BackgroundImage;
    expectedTheme.BackgroundRepeat = choice.BackgroundRepeat;
    Require(ReadSkinTheme(themeFolder) == expectedTheme,
            "the choice reads back in the theme and nothing else changes");
    return 0;
}
