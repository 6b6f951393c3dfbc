#include "shell/UpdateCheck.h"

#include "base/Cp1251.h"
#include "base/ProgramInfo.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <limits>

namespace quilmar {

namespace {

// The maker's download page; fill in the real address before shipping.
constexpr char kDownloadPage[] = "https://quilmar.ru/download/";

// A stalled server must not keep the caption saying "checking" for the rest of the run.
constexpr int kTransferTimeoutMs = 10'000;

// A version text is a few characters; anything longer is shown cut rather than buffered whole.
constexpr qsizetype kBodyLimit = 1024;

QString ProgramTitle() { return QString::fromUtf8(kProgramTitle); }

QString CheckingCaption() { return ProgramTitle() + QStringLiteral(" - Проверка обновлений..."); }

// Only the program's own setting decides, never a proxy of the environment. Without a usable
// proxy no request is sent: going around a proxy the user asked for could reach a network the
// user meant to keep the program away from.
std::optional<QNetworkProxy> ProxyFor(const AppSettings& settings) {
    if (!settings.UseProxy) {
        return QNetworkProxy(QNetworkProxy::NoProxy);
    }
    const bool portValid =
        settings.ProxyPort > 0 && settings.ProxyPort <= std::numeric_limits<quint16>::max();
    if (settings.ProxyServer.isEmpty() || !portValid) {
        return std::nullopt;
    }
    return QNetworkProxy(QNetworkProxy::HttpProxy, FromCp1251(settings.ProxyServer),
                         static_cast<quint16>(settings.ProxyPort));
}

QNetworkRequest VersionRequest(const QUrl& address) {
    QNetworkRequest request(address);
    request.setTransferTimeout(kTransferTimeoutMs);
    return request;
}

bool Succeeded(const QNetworkReply& reply) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return reply.error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

QString OfferText(const QByteArray& versionText) {
    return QStringLiteral("Доступна новая версия программы Quilmar (версия ") +
           FromCp1251(versionText) +
           QStringLiteral(").\r\nПерейти на сайт программы для загрузки?");
}

}  // namespace

UpdateAddresses MakerUpdateAddresses() {
    return {QUrl(QString::fromUtf8(QUILMAR_VERSION_URL)), QUrl(QString::fromUtf8(kDownloadPage))};
}

UpdateCheck::UpdateCheck(UpdateAddresses addresses, PromptService& prompts,
                         CaptionSetter setCaption, PageOpener openPage, QObject* parent)
    : QObject(parent),
      addresses_(std::move(addresses)),
      prompts_(prompts),
      setCaption_(std::move(setCaption)),
      openPage_(std::move(openPage)) {}

void UpdateCheck::setStartDelay(std::chrono::milliseconds delay) { startDelay_ = delay; }

void UpdateCheck::startIfDue(const AppSettings& settings, bool& updateChecked) {
    if (!settings.CheckNewVersion || updateChecked) {
        return;
    }
    updateChecked = true;
    proxy_ = ProxyFor(settings);
    setCaption_(CheckingCaption());
    QTimer::singleShot(startDelay_, this, &UpdateCheck::sendRequest);
}

void UpdateCheck::sendRequest() {
    if (!proxy_) {
        conclude({});
        return;
    }
    network_.setProxy(*proxy_);
    QNetworkReply* reply = network_.get(VersionRequest(addresses_.versionText));
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        if (takeBodyChunk(*reply)) {
            finish(*reply);
        }
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        takeBodyChunk(*reply);
        finish(*reply);
    });
}

// True once the body has reached the limit and the rest is not worth waiting for.
bool UpdateCheck::takeBodyChunk(QNetworkReply& reply) {
    body_ += reply.read(kBodyLimit - body_.size());
    return body_.size() == kBodyLimit;
}

void UpdateCheck::finish(QNetworkReply& reply) {
    const QByteArray versionText = Succeeded(reply) ? body_ : QByteArray();
    reply.disconnect(this);
    reply.abort();
    reply.deleteLater();
    conclude(versionText);
}

void UpdateCheck::conclude(const QByteArray& versionText) {
    setCaption_(ProgramTitle());
    // Compared untrimmed on purpose: any answer other than this very version, even one that
    // only adds a line break, is offered.
    if (!versionText.isEmpty() && versionText != kProgramVersion) {
        offerDownload(versionText);
    }
}

void UpdateCheck::offerDownload(const QByteArray& versionText) {
    const PromptAnswer answer =
        prompts_.showMessage(PromptIcon::Information, OfferText(versionText), PromptButtons::YesNo);
    if (answer == PromptAnswer::Yes) {
        openPage_(addresses_.downloadPage);
    }
}

}  // namespace quilmar
