#include "testing/FrameTexts.h"

#include "base/Text.h"
#include "content/Markup.h"

namespace quilmar {

QByteArray BulletedNote(const QByteArray& notes) {
    // A question without notes shows no lone bullet.
    if (Trim(notes).isEmpty()) {
        return {};
    }
    const QByteArray mark = QByteArray("\r") + kNoteBullet + ' ';
    const QByteArray marked = NormaliseSeparators(notes, ";", mark, false, true);
    return ExpandLineBreaks(Trim(marked));
}

}  // namespace quilmar
