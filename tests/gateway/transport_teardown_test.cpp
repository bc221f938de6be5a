// A request still waiting when the application object goes (a host that accepts the
// connection and never answers) ends then, as a cancelled request, and so does one its
// coroutine sends in turn, so the coroutine waiting
// for it and what it holds do not stay behind; and the network managers are deleted while the
// application object is whole, so their HTTP threads stop before it clears itself (a thread
// that delivers an event just then crashes the process on its way out). Not a QtTest program: the application object is
// destroyed in the middle of the test.
#include "core/network/http_transport.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTimer>

#include <arpa/inet.h>
#include <cstdio>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tavora::net;

namespace {

// A listening socket nobody accepts on: the kernel completes the connection, no byte comes.
int silentListener(quint16* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    *port = ntohs(address.sin_port);
    return fd;
}

struct Outcome {
    int ended = 0; // sends that came back
    RawReply reply;
};

// Sends once, and once more when that fails, as a picture load's next step or a retry does:
// the second request starts while the application is already going.
constexpr int kSends = 2;

QCoro::Task<> waitFor(std::shared_ptr<HttpTransport> transport, QUrl url, Outcome* outcome)
{
    for (int attempt = 0; attempt < kSends; ++attempt) {
        RawRequest request;
        request.url = url;
        outcome->reply = co_await transport->send(std::move(request));
        ++outcome->ended;
    }
}

// Registered before any transport exists, so it runs after the gateway's own last routine
// (Qt runs them in the reverse order of their adding), while the application object is whole.
// It counts the network managers still held by the application object: each one's HTTP
// thread would otherwise run on into the application object's own tear-down.
int g_managersLeft = -1;

void countManagersLeft()
{
    g_managersLeft = int(QCoreApplication::instance()->findChildren<QNetworkAccessManager*>().size());
}

int fail(const char* what)
{
    std::fprintf(stderr, "FAIL: %s\n", what);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    quint16 port = 0;
    const int listener = silentListener(&port);
    if (listener < 0)
        return fail("no listening socket");

    Outcome outcome;
    int managersWhileRunning = 0;
    // Held past the application object, as the picture loaders hold theirs.
    std::shared_ptr<HttpTransport> transport;
    {
        QCoreApplication app(argc, argv);
        qAddPostRoutine(countManagersLeft);
        transport = std::make_shared<HttpTransport>(QSslConfiguration::defaultConfiguration(), ServiceHost{});
        waitFor(transport, QUrl(QStringLiteral("http://127.0.0.1:%1/never").arg(port)), &outcome);
        QTimer::singleShot(300, &app, &QCoreApplication::quit);
        app.exec();
        if (outcome.ended != 0)
            return fail("the silent host answered");
        managersWhileRunning = int(app.findChildren<QNetworkAccessManager*>().size());
    }
    ::close(listener);
    if (outcome.ended != kSends)
        return fail("a request was still waiting after the application went (the retry started while it went)");
    if (outcome.reply.status || outcome.reply.error != QNetworkReply::OperationCanceledError)
        return fail("the request did not end as cancelled");
    if (managersWhileRunning < 1)
        return fail("no network manager was seen while the request waited (the check below would prove nothing)");
    if (g_managersLeft != 0)
        return fail("the application object still held network managers after its last routines");
    std::printf("PASS: a waiting request ends as cancelled when the application goes, and its managers go first\n");
    return 0;
}
