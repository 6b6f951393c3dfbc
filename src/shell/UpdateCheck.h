#pragma once

#include "settings/AppSettings.h"
#include "widgets/PromptService.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkReply;

namespace quilmar {

struct UpdateAddresses {
    QUrl versionText;   // answers with the current release's version text, e.g. "2.35"
    QUrl downloadPage;  // opened in the browser when the user accepts the offer
};

// The maker's addresses built into the program.
UpdateAddresses MakerUpdateAddresses();

// Asks the maker's server, once per program run, which release is current and offers the
// download page when it is not this program's version. Every failure ends silently: the check
// runs unasked, so a missing network must not bother the user.
class UpdateCheck final : public QObject {
public:
    using CaptionSetter = std::function<void(const QString&)>;
    using PageOpener = std::function<void(const QUrl&)>;

    UpdateCheck(UpdateAddresses addresses, PromptService& prompts, CaptionSetter setCaption,
                PageOpener openPage, QObject* parent = nullptr);

    // The pause between the start window's first show and the request; one second unless set,
    // so that the window is painted before anything waits on the network.
    void setStartDelay(std::chrono::milliseconds delay);

    // Called whenever the start window is shown. Starts the check when CheckNewVersion is on
    // and updateChecked is still false, and sets updateChecked so that the run never checks
    // again. The answer arrives through the event loop.
    void startIfDue(const AppSettings& settings, bool& updateChecked);

private:
    void sendRequest();
    bool takeBodyChunk(QNetworkReply& reply);
    void finish(QNetworkReply& reply);
    void conclude(const QByteArray& versionText);
    void offerDownload(const QByteArray& versionText);

    UpdateAddresses addresses_;
    PromptService& prompts_;
    CaptionSetter setCaption_;
    PageOpener openPage_;
    std::chrono::milliseconds startDelay_{1000};
    std::optional<QNetworkProxy> proxy_;
    QByteArray body_;
    // Last, so that replies it takes down find every other member still alive.
    QNetworkAccessManager network_;
};

}  // namespace quilmar
