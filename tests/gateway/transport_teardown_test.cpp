// A request still waiting when the application object goes (a host that accepts the
// connection and never answers) ends then, as a cancelled request, so the coroutine waiting
// for it and what it holds do not stay behind; and the managers' HTTP threads are stopped
// before the application object clears itself (a thread that delivers an event just then
// crashes the process on its way out). Not a QtTest program: the application object is
// destroyed in the middle of the test.
#include "core/network/http_transport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

// A listening socket nobody accepts on: the kernel completes the connection, no byte comes.
int silentListener(quint16* port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0
        || ::listen(fd, 8) != 0 || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return -1;
    *port = ntohs(address.sin_port);
    return fd;
}

struct Outcome {
    bool ended = false;
    RawReply reply;
};

QCoro::Task<> waitFor(std::shared_ptr<HttpTransport> transport, QUrl url, Outcome* outcome)
{
    RawRequest request;
    request.url = std::move(url);
    outcome->reply = co_await transport->send(std::move(request));
    outcome->ended = true;
}

// The threads of this process that carry a network manager's HTTP work.
int managerThreads()
{
    int count = 0;
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
        if (name.open(QIODevice::ReadOnly) && name.readAll().startsWith("QNetworkAccessM"))
            ++count;
    }
    return count;
}

// The application's first child, so it is deleted first among them: it sees what is still
// running once the application object has cleared itself.
class TearDownWitness : public QObject {
public:
    TearDownWitness(QObject* app, int* threadsLeft)
        : QObject(app)
        , m_threadsLeft(threadsLeft)
    {
    }
    ~TearDownWitness() override { *m_threadsLeft = managerThreads(); }

private:
    int* m_threadsLeft;
};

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
    int threadsWhileRunning = 0;
    int threadsLeft = -1;
    {
        QCoreApplication app(argc, argv);
        new TearDownWitness(&app, &threadsLeft);
        waitFor(std::make_shared<HttpTransport>(QSslConfiguration::defaultConfiguration(), ServiceHost{}),
                QUrl(QStringLiteral("http://127.0.0.1:%1/never").arg(port)), &outcome);
        QTimer::singleShot(300, &app, &QCoreApplication::quit);
        app.exec();
        if (outcome.ended)
            return fail("the silent host answered");
        threadsWhileRunning = managerThreads();
    }
    ::close(listener);
    if (!outcome.ended)
        return fail("the request was still waiting after the application went");
    if (outcome.reply.status || outcome.reply.error != QNetworkReply::OperationCanceledError)
        return fail("the request did not end as cancelled");
    if (threadsWhileRunning < 1)
        return fail("no HTTP thread was seen while the request waited (the check below would prove nothing)");
    if (threadsLeft != 0)
        return fail("a network manager's HTTP thread still ran once the application object had cleared itself");
    std::printf("PASS: a waiting request ends as cancelled when the application goes, and no HTTP thread outlives it\n");
    return 0;
}
