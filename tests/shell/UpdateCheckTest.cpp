/*
 * Tests UpdateCheck against a local HTTP server that answers every request with one fixed
 * response, so each case decides the version text, the status, or whether anything answers at all.
 * Each fixture test builds an UpdateCheck with no start delay and calls startIfDue with the
 * settings and the per-run checked flag. It then pumps the Qt event loop until the caption
 * callback has fired twice: the checking caption first, then the restored one. The recorded
 * request lines, captions, prompts and opened pages then show whether the check asked, by which
 * route, and what it offered. Parameter tables cover answers, unreachable routes, prompt answers
 * and cases where no check is due.
 */
#include "shell/UpdateCheck.h"

#include "base/Cp1251.h"
#include "base/ProgramInfo.h"
#include "support/RecordingPromptService.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace quilmar {
namespace {

using namespace std::chrono_literals;
using test::RecordingPromptService;

// Long enough for a loaded machine; a passing check takes a fraction of it.
constexpr auto kGenerousBound = 20s;
// How long a test watches for a request that must never come.
constexpr auto kQuietPeriod = 1s;
// Each test needs at most one connection; a few more only guard against a runaway client.
constexpr int kMaxConnections = 4;

// The page the offer opens on a Yes answer. Opening is only recorded through the fixture's
// callback, so nothing is ever fetched from it.
const QUrl kDownloadPage(QStringLiteral("https://download.example/quilmar"));

// Timers, sockets and event loops need a QCoreApplication, so one is made only when none exists
// yet. The arguments are static because Qt keeps using argc and argv for the application's whole
// lifetime, and the static application itself lives until the process exits.
void EnsureCoreApplication() {
    if (QCoreApplication::instance() == nullptr) {
        static int argc = 1;
        static char name[] = "shell_tests";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }
}

// Runs a nested event loop that re-tests done every 10 ms and quits as soon as it holds or when
// bound runs out. The timers die with the loop when the function returns, so nothing fires after
// it.
bool ProcessEventsUntil(const std::function<bool()>& done, std::chrono::milliseconds bound) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) {
            loop.quit();
        }
    });
    poll.start(10ms);
    QTimer::singleShot(bound, &loop, &QEventLoop::quit);
    // When the condition already holds, the loop is skipped; otherwise exec would wait at least
    // one poll interval for no reason.
    if (!done()) {
        loop.exec();
    }
    // The condition is read once more after the loop, so false means it never held within the
    // whole bound. The NotDue tests rely on exactly that to show no request came.
    return done();
}

// Builds a complete response with Content-Length taken from the body and Connection: close. For
// example, Ok("99.0") sends "HTTP/1.1 200 OK" and Content-Length: 4, so the client knows where the
// body ends.
QByteArray HttpResponse(int status, const QByteArray& reason, const QByteArray& body) {
    return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
           "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

QByteArray Ok(const QByteArray& body) { return HttpResponse(200, "OK", body); }

QUrl LocalVersionAddress(quint16 port) {
    return QUrl(QStringLiteral("http://127.0.0.1:%1/version.txt").arg(port));
}

// Lets the system pick a free local port and returns it. The probe server closes when it is
// destroyed on return, so nothing listens there and a connection to it is refused.
quint16 ClosedLocalPort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Answers every request on 127.0.0.1 with one canned response and keeps the request lines.
class CannedHttpServer {
public:
    // Listening on port 0 gets a fresh free port for each server, so tests never collide on a
    // fixed port; port() reports the one chosen.
    explicit CannedHttpServer(QByteArray response) : response_(std::move(response)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { accept(); });
    }

    quint16 port() const { return server_.serverPort(); }
    QUrl versionAddress() const { return LocalVersionAddress(port()); }
    int connectionCount() const { return connectionCount_; }
    const QList<QByteArray>& requestLines() const { return requestLines_; }

private:
    // Takes every queued connection in one call, because several may be pending when newConnection
    // fires once.
    void accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // On the fourth connection the server stops listening, so a client that keeps retrying
            // cannot open endless sockets; connectionCount still counts every accepted one.
            if (++connectionCount_ == kMaxConnections) {
                server_.close();
            }
            // The request buffer is shared with the lambda so it lives as long as the connection
            // stays wired. Each socket gets its own buffer, so interleaved requests do not mix.
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, &server_,
                             [this, socket, head] { answerOnceComplete(*socket, *head); });
        }
    }

    // Collects incoming bytes until the blank line that ends the headers, then answers once. A
    // request arriving in pieces simply waits for more readyRead signals.
    void answerOnceComplete(QTcpSocket& socket, QByteArray& head) {
        head += socket.readAll();
        if (!head.contains("\r\n\r\n")) {
            return;
        }
        // Unwiring before answering means bytes arriving later on this socket cannot trigger a
        // second response or a second recorded line.
        QObject::disconnect(&socket, &QTcpSocket::readyRead, &server_, nullptr);
        // Keeps only the text before the first CRLF, such as "GET /version.txt HTTP/1.1", which
        // tests compare to show the route the request took.
        requestLines_.append(head.left(head.indexOf("\r\n")));
        socket.write(response_);
        socket.disconnectFromHost();
    }

    QByteArray response_;
    QTcpServer server_;
    int connectionCount_ = 0;
    QList<QByteArray> requestLines_;
};

// Default settings with only the update check option turned on; no proxy.
AppSettings CheckingSettings() {
    AppSettings settings;
    settings.CheckNewVersion = true;
    return settings;
}

// The port is a qint32, so tests can pass values outside the 16-bit port range and see how the
// check treats them.
AppSettings ProxySettings(const QByteArray& server, qint32 port) {
    AppSettings settings = CheckingSettings();
    settings.UseProxy = true;
    settings.ProxyServer = server;
    settings.ProxyPort = port;
    return settings;
}

// The captions and the offer text are compared word for word, including the CRLF inside the offer.
QString CheckingCaption() { return QStringLiteral("Quilmar 2 - Проверка обновлений..."); }

QString OfferText(const QString& version) {
    return QStringLiteral("Доступна новая версия программы Quilmar (версия ") + version +
           QStringLiteral(").\r\nПерейти на сайт программы для загрузки?");
}

class UpdateCheckTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { EnsureCoreApplication(); }

    // Builds the check with the fixture's recorders as its caption and open-page callbacks, so
    // every call the check makes back is kept for assertions.
    void makeCheck(const QUrl& versionAddress) {
        check_ = std::make_unique<UpdateCheck>(
            UpdateAddresses{versionAddress, kDownloadPage}, prompts_,
            [this](const QString& caption) { captions_.append(caption); },
            [this](const QUrl& page) { openedPages_.append(page); });
        // A zero delay lets the check start on the first pass of the event loop instead of after
        // the delay it would otherwise wait.
        check_->setStartDelay(0ms);
    }

    // The flag goes in by reference, and the check sets it. The wait has a bound so a check that
    // never ends fails the test instead of hanging it.
    void runCheck(const AppSettings& settings) {
        check_->startIfDue(settings, updateChecked_);
        ASSERT_TRUE(ProcessEventsUntil([this] { return checkEnded(); }, kGenerousBound));
    }

    // A finished check has shown exactly two captions: the checking caption on start and the plain
    // program caption once it is over.
    bool checkEnded() const { return captions_.size() == 2; }

    RecordingPromptService prompts_;
    QStringList captions_;
    QList<QUrl> openedPages_;
    // Per-run marker shared with startIfDue; true means a check already ran in this run and
    // another must not start.
    bool updateChecked_ = false;
    std::unique_ptr<UpdateCheck> check_;
};

// Table cases print as their names when an assertion fails.
template <typename Case>
requires requires(const Case& tableCase) { tableCase.name; }
// Any parameter struct with a name member prints as that name, so a failing case reads as
// "NotFound" instead of raw bytes.
void PrintTo(const Case& tableCase, std::ostream* out) { *out << tableCase.name; }

// An empty offeredVersion means no prompt must appear; otherwise the prompt must carry exactly
// this text as the version.
struct AnswerCase {
    const char* name;
    QByteArray response;
    std::optional<QString> offeredVersion;
};

class UpdateCheckAnswerTest : public UpdateCheckTest,
                              public ::testing::WithParamInterface<AnswerCase> {};

// Every case expects exactly one plain GET of the version path and the caption restored, offer or
// not.
TEST_P(UpdateCheckAnswerTest, OffersExactlyWhenTheAnswerDiffersFromThisVersion) {
    CannedHttpServer server(GetParam().response);
    makeCheck(server.versionAddress());

    runCheck(CheckingSettings());

    EXPECT_EQ(server.requestLines(), QList<QByteArray>({"GET /version.txt HTTP/1.1"}));
    EXPECT_EQ(captions_, QStringList({CheckingCaption(), QStringLiteral("Quilmar 2")}));
    if (GetParam().offeredVersion) {
        ASSERT_EQ(prompts_.shown().size(), 1);
        const test::RecordedPrompt& offer = prompts_.shown().first();
        EXPECT_EQ(offer.icon, PromptIcon::Information);
        EXPECT_EQ(offer.buttons, PromptButtons::YesNo);
        EXPECT_EQ(offer.text, OfferText(*GetParam().offeredVersion));
    } else {
        EXPECT_TRUE(prompts_.shown().isEmpty());
    }
}

// The program's own version, as bytes, so cases can send it back unchanged or with bytes added.
const QByteArray kThisVersion(kProgramVersion);
// 5000 bytes, more than the 1024 characters the offer is expected to carry.
const QByteArray kOverlongBody(5000, 'x');

// The table fixes what counts as a new version. Any 200 body that differs from kThisVersion byte
// for byte is offered verbatim, including a trailing CRLF or LF, a leading space and an HTML page.
// An empty body or any non-200 status is not offered, even with "99.0". The body is decoded as
// Windows-1251, and 5000 bytes are cut to 1024 characters.
INSTANTIATE_TEST_SUITE_P(
    UpdateCheckAnswers, UpdateCheckAnswerTest,
    ::testing::Values(
        AnswerCase{"ThisVersion", Ok(kThisVersion), std::nullopt},
        AnswerCase{"EmptyBody", Ok(""), std::nullopt},
        AnswerCase{"NotFound", HttpResponse(404, "Not Found", "99.0"), std::nullopt},
        AnswerCase{"ServerError", HttpResponse(500, "Internal Server Error", "99.0"), std::nullopt},
        AnswerCase{"NewerRelease", Ok("99.0"), QStringLiteral("99.0")},
        AnswerCase{"OlderRelease", Ok("1.0"), QStringLiteral("1.0")},
        AnswerCase{"ThisVersionAndCrLf", Ok(kThisVersion + "\r\n"),
                   QString::fromLatin1(kThisVersion + "\r\n")},
        AnswerCase{"ThisVersionAndLf", Ok(kThisVersion + "\n"),
                   QString::fromLatin1(kThisVersion + "\n")},
        AnswerCase{"ThisVersionAfterSpace", Ok(" " + kThisVersion),
                   QString::fromLatin1(" " + kThisVersion)},
        AnswerCase{"PageServedAsSuccess", Ok("<html>moved</html>"),
                   QStringLiteral("<html>moved</html>")},
        AnswerCase{"Windows1251Text", Ok(Cp1251(u"3.0 бета")), QStringLiteral("3.0 бета")},
        AnswerCase{"OverlongBodyCut", Ok(kOverlongBody), QString(1024, u'x')}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// Ports chosen at run time: live is a server that would answer, closed is one nothing listens on.
struct Ports {
    quint16 live;
    quint16 closed;
};

struct UnreachableCase {
    const char* name;
    bool versionAddressClosed;
    // A plain function pointer, so each case can build settings from ports that only exist once
    // the test runs; the captureless lambdas in the table convert to it.
    AppSettings (*settings)(Ports);
};

class UpdateCheckUnreachableTest : public UpdateCheckTest,
                                   public ::testing::WithParamInterface<UnreachableCase> {};

// The live server would offer a new release to any request that reaches it, directly or as a
// proxy, so reaching it at all counts as a fault.
TEST_P(UpdateCheckUnreachableTest, EndsSilentlyWithTheCaptionRestored) {
    // The live server's answer would cause an offer, so an empty prompt list together with zero
    // connections shows it was never reached by either route.
    CannedHttpServer live(Ok("99.0"));
    // The closed port is taken after the live server listens, so the two ports differ.
    const Ports ports{live.port(), ClosedLocalPort()};
    makeCheck(GetParam().versionAddressClosed ? LocalVersionAddress(ports.closed)
                                              : live.versionAddress());

    runCheck(GetParam().settings(ports));

    EXPECT_EQ(captions_, QStringList({CheckingCaption(), QStringLiteral("Quilmar 2")}));
    EXPECT_TRUE(prompts_.shown().isEmpty());
    EXPECT_EQ(live.connectionCount(), 0);
}

// With a proxy set, the version address points at the live server, so a direct request would reach
// it. The proxy cases expect no fallback: a refused proxy, port 0 and an empty server all end
// without a request. For the wrapping case, a live port of 40000 gives 105536, whose low 16 bits
// are 40000 again, so truncating the port would reach the live server.
INSTANTIATE_TEST_SUITE_P(
    UpdateCheckUnreachable, UpdateCheckUnreachableTest,
    ::testing::Values(
        UnreachableCase{"ServerDown", true, [](Ports) { return CheckingSettings(); }},
        UnreachableCase{"ProxyRefusesConnections", false,
                        [](Ports ports) { return ProxySettings("127.0.0.1", ports.closed); }},
        UnreachableCase{"ProxyPortZero", false,
                        [](Ports) { return ProxySettings("127.0.0.1", 0); }},
        UnreachableCase{"ProxyPortWrappingOntoALiveServer", false,
                        [](Ports ports) { return ProxySettings("127.0.0.1", 65536 + ports.live); }},
        UnreachableCase{"ProxyServerEmpty", false,
                        [](Ports ports) { return ProxySettings("", ports.live); }}),
    [](const ::testing::TestParamInfo<UnreachableCase>& info) { return info.param.name; });

// The version address is a closed port, so the only way an answer can come is through the canned
// server acting as proxy.
TEST_F(UpdateCheckTest, AsksThroughTheProxyWhenOneIsSet) {
    CannedHttpServer proxy(Ok("99.0"));
    const QUrl behindProxy = LocalVersionAddress(ClosedLocalPort());
    makeCheck(behindProxy);

    runCheck(ProxySettings("127.0.0.1", proxy.port()));

    EXPECT_EQ(proxy.requestLines(),
              QList<QByteArray>({"GET " + behindProxy.toEncoded() + " HTTP/1.1"}));
    EXPECT_EQ(prompts_.shownTexts(), QStringList({OfferText(QStringLiteral("99.0"))}));
}

// openedPages lists every page expected to be opened for the scripted answer.
struct OfferAnswerCase {
    const char* name;
    PromptAnswer answer;
    QList<QUrl> openedPages;
};

class UpdateCheckOfferAnswerTest : public UpdateCheckTest,
                                   public ::testing::WithParamInterface<OfferAnswerCase> {};

// The prompt service returns the scripted answer to the one offer. Yes must open kDownloadPage
// once and No must open nothing.
TEST_P(UpdateCheckOfferAnswerTest, OpensTheDownloadPageOnlyOnYes) {
    CannedHttpServer server(Ok("99.0"));
    makeCheck(server.versionAddress());
    prompts_.scriptAnswers({GetParam().answer});

    runCheck(CheckingSettings());

    ASSERT_EQ(prompts_.shown().size(), 1);
    EXPECT_EQ(openedPages_, GetParam().openedPages);
}

INSTANTIATE_TEST_SUITE_P(
    UpdateCheckOfferAnswers, UpdateCheckOfferAnswerTest,
    ::testing::Values(OfferAnswerCase{"Yes", PromptAnswer::Yes, {kDownloadPage}},
                      OfferAnswerCase{"No", PromptAnswer::No, {}}),
    [](const ::testing::TestParamInfo<OfferAnswerCase>& info) { return info.param.name; });

// Either the option is off, or the run's checked flag is already set.
struct NotDueCase {
    const char* name;
    bool checkNewVersion;
    bool alreadyChecked;
};

class UpdateCheckNotDueTest : public UpdateCheckTest,
                              public ::testing::WithParamInterface<NotDueCase> {};

// A server that would answer is listening, so any request that slipped out would show in its
// connection count.
TEST_P(UpdateCheckNotDueTest, SendsNothingAndLeavesTheCaption) {
    CannedHttpServer server(Ok("99.0"));
    makeCheck(server.versionAddress());
    AppSettings settings;
    settings.CheckNewVersion = GetParam().checkNewVersion;
    updateChecked_ = GetParam().alreadyChecked;

    check_->startIfDue(settings, updateChecked_);

    // Watches for one quiet period; false from ProcessEventsUntil means no connection arrived
    // during the whole second.
    EXPECT_FALSE(
        ProcessEventsUntil([&server] { return server.connectionCount() > 0; }, kQuietPeriod));
    // The flag is left as it was, so an option that is off does not use up the run's one check.
    EXPECT_EQ(updateChecked_, GetParam().alreadyChecked);
    EXPECT_TRUE(captions_.isEmpty());
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(UpdateCheckNotDue, UpdateCheckNotDueTest,
                         ::testing::Values(NotDueCase{"OptionOff", false, false},
                                           NotDueCase{"AlreadyCheckedInThisRun", true, true}),
                         [](const ::testing::TestParamInfo<NotDueCase>& info) {
                             return info.param.name;
                         });

// Setting the flag and showing the first caption happen inside startIfDue itself, before any event
// is processed.
TEST_F(UpdateCheckTest, StartMarksTheRunCheckedAndShowsTheCheckingCaptionAtOnce) {
    CannedHttpServer server(Ok(kThisVersion));
    makeCheck(server.versionAddress());

    check_->startIfDue(CheckingSettings(), updateChecked_);

    EXPECT_TRUE(updateChecked_);
    EXPECT_EQ(captions_, QStringList({CheckingCaption()}));
    // Waiting for the end keeps the request from still running when the fixture destroys the
    // check.
    ASSERT_TRUE(ProcessEventsUntil([this] { return checkEnded(); }, kGenerousBound));
}

// After one full check the flag is set, so a second startIfDue, as on showing the start window
// again, must do nothing.
TEST_F(UpdateCheckTest, ShowingTheStartWindowAgainDoesNotCheckAgain) {
    CannedHttpServer server(Ok("99.0"));
    makeCheck(server.versionAddress());
    runCheck(CheckingSettings());

    check_->startIfDue(CheckingSettings(), updateChecked_);

    // More than one connection would mean a second request; the caption and prompt counts stay at
    // one check's worth.
    EXPECT_FALSE(
        ProcessEventsUntil([&server] { return server.connectionCount() > 1; }, kQuietPeriod));
    EXPECT_EQ(captions_.size(), 2);
    EXPECT_EQ(prompts_.shown().size(), 1);
}

// This server listens but never accepts or reads, so the request stays unanswered for as long as
// the test wants.
TEST_F(UpdateCheckTest, DestroyedWhileWaitingForTheAnswerCallsNothingBack) {
    QTcpServer unanswering;
    unanswering.listen(QHostAddress::LocalHost, 0);
    makeCheck(LocalVersionAddress(unanswering.serverPort()));
    check_->startIfDue(CheckingSettings(), updateChecked_);
    // A pending connection shows the check has started its request and is now waiting for the
    // answer.
    ASSERT_TRUE(
        ProcessEventsUntil([&] { return unanswering.hasPendingConnections(); }, kGenerousBound));

    // Destroying the check mid-request must end the request without any callback. Only the
    // checking caption from the start may be recorded, with no restored caption and no prompt.
    check_.reset();

    EXPECT_EQ(captions_, QStringList({CheckingCaption()}));
    EXPECT_TRUE(prompts_.shown().isEmpty());
}

}  // namespace
}  // namespace quilmar
