#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

namespace quilmar {

enum class PictureState {
    None,         // no picture: the panel stays hidden
    Decoded,      // the picture is shown
    Unsupported,  // a placeholder says the format is not supported
    NotFound,     // a placeholder says the file is missing
};

struct QuestionPicture {
    PictureState state = PictureState::None;
    QImage image;          // Decoded only
    QByteArray imageCell;  // the report's picture cell; empty without a panel
    QString placeholder;   // the panel's text instead of a picture
};

// Whether a file's extension names a picture format the program decodes (letter case aside).
bool ExtensionIsPictureFormat(const QString& path);

// Decides what the picture panel shows for a picture path: a picture whose extension and
// content are both a known picture format is shown; a file whose content is no picture gets
// the "unsupported" placeholder; a file named with no picture extension but holding a picture
// shows nothing; a named file that does not exist gets the "not found" placeholder. A .tga
// file whose header makes sense is decoded by DecodeTga, since its content has no signature.
QuestionPicture ResolveQuestionPicture(const QString& picturePath, bool pictureNamed);

// The picture panel's box for the window's client area and the test's Enlarge (0 to 100).
QSize PicturePanelBox(const QSize& clientArea, int enlarge);
// A picture fitted into a box with its proportions kept.
QSize FitIntoBox(const QSize& picture, const QSize& box);
// The box a picture zooms into: the client area less 32 pixels across and 154 down.
QSize ZoomBox(const QSize& clientArea);

}  // namespace quilmar
