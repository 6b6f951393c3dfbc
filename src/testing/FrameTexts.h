#pragma once

#include <QByteArray>

namespace quilmar {

// The bullet of a note's list: character 149 of Windows-1251.
inline constexpr char kNoteBullet = '\x95';

// A question's notes as a bulleted list: each part separated by ";" starts on its own line
// with the bullet and a space, and "\n" inside a part breaks the line. Empty notes give
// an empty text.
QByteArray BulletedNote(const QByteArray& notes);

}  // namespace quilmar
