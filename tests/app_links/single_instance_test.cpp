// The application-link stream and the single-instance socket: a later launch's link reaches
// the stream, a bare later launch asks for the window, a socket left by a crash is taken over,
// and junk (garbage, wrong frames, other schemes, over-long links, stalled or too many peers)
// is dropped while the socket keeps working.
#include "core/utils/app_links.h"
#include "core/utils/single_instance.h"

#include <QFileInfo>
#include <QFuture>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace tavora::app;

namespace {

// Shared by the tests as a link the stream accepts, so a check that fails with it points at the
// transport and not at the link.
const QString okLink = QStringLiteral("tavora://payment?status=ok&order=12");

// A later launch, on a thread of its own (its calls block while this thread serves).
QFuture<bool> launch(const QString& name, QStringList links)
{
    // The name and links are captured by value because the lambda runs after this function has
    // returned. The temporary SingleInstance is created, used and destroyed on the pool thread.
    // True means a running instance was found; false means the launch is to run as the first one.
    return QtConcurrent::run([name, links] { return SingleInstance(name).handOver(links); });
}

// Builds the big-endian length field by hand, so that tests can announce lengths that do not match
// the body. For example, 3 becomes the bytes 00 00 00 03.
QByteArray lengthPrefix(quint32 length)
{
    char bytes[4];
    qToBigEndian(length, bytes);
    // The explicit size keeps the zero bytes; without it the array would end at the first one, and
    // lengthPrefix(3) would be empty.
    return QByteArray(bytes, 4);
}

} // namespace

// Each test gets a fresh owner listening in a temporary folder, wired to the process-wide link
// stream. The owner lives on the test thread and serves only while that thread's event loop runs,
// so the tests wait with the QTRY macros or qWait, and later launches run on other threads. Junk
// cases end with a good link, which shows that the owner still works.
class SingleInstanceTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Held by pointer so that a test can end the instance early, or replace it, under the same
    // name.
    std::unique_ptr<SingleInstance> m_owner;
    QString m_name;

    // Sends bytes from this thread, keeps the connection open and waits until the owner drops
    // or answers it.
    void sendRaw(const QByteArray& bytes)
    {
        QLocalSocket peer;
        peer.connectToServer(m_name);
        // Succeeds although the owner cannot run during this blocking wait: the system completes a
        // connection to a listening local socket before it is accepted.
        QVERIFY(peer.waitForConnected(2000));
        peer.write(bytes);
        // Spins the event loop, which both flushes the buffered bytes and lets the owner read
        // them. One write may take many rounds, as with the 1 MB case.
        QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QLocalSocket::UnconnectedState, 5000);
    }

    // A link handed over by a later launch arrives on the stream.
    void expectLinkGetsThrough()
    {
        QSignalSpy stream(&AppLinks::instance(), &AppLinks::linkReceived);
        QFuture<bool> later = launch(m_name, {okLink});
        // Must come before result(), which would block this thread and with it the owner that has
        // to answer the launch.
        QTRY_VERIFY_WITH_TIMEOUT(later.isFinished(), 5000);
        QVERIFY(later.result());
        QCOMPARE(stream.size(), 1);
        QCOMPARE(stream.first().first().toString(), okLink);
    }

private Q_SLOTS:
    void init()
    {
        m_name = m_dir.filePath(QStringLiteral("tavora-test.sock"));
        m_owner = std::make_unique<SingleInstance>(m_name);
        connect(m_owner.get(), &SingleInstance::linkReceived, &AppLinks::instance(), &AppLinks::offer);
        // With nobody on the name, handOver returns false and starts listening itself, so this
        // call is what opens the socket.
        QVERIFY(!m_owner->handOver({}));
        QVERIFY(m_owner->isListening());
    }

    // Frees the name for the next init(); harmless if the test has already reset the owner.
    void cleanup() { m_owner.reset(); }

    void socketIsPrivateAndRemovedOnExit()
    {
        const QFileInfo socket(m_name);
        QVERIFY(socket.exists());
        const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        // Masks out the owner's own bits, so any group or other permission left over fails the
        // comparison.
        QCOMPARE(socket.permissions() & others, QFileDevice::Permissions());
        m_owner.reset();
        QVERIFY(!QFileInfo::exists(m_name));
    }

    void laterLaunchHandsOverItsLinks()
    {
        expectLinkGetsThrough();

        // Several links arrive in order; a bare launch asks for the window.
        QSignalSpy stream(&AppLinks::instance(), &AppLinks::linkReceived);
        QSignalSpy raise(m_owner.get(), &SingleInstance::raiseRequested);
        // The second link has its scheme in capitals and must arrive with its spelling unchanged.
        const QStringList links{QStringLiteral("tavora://a"), QStringLiteral("TAVORA://b?status=error")};
        QFuture<bool> later = launch(m_name, links);
        QTRY_VERIFY_WITH_TIMEOUT(later.isFinished(), 5000);
        QVERIFY(later.result());
        QCOMPARE(stream.size(), 2);
        QCOMPARE(stream.at(1).first().toString(), links.at(1));
        // Links alone must not emit raiseRequested; only the bare launch below does.
        QVERIFY(raise.isEmpty());
        QFuture<bool> bare = launch(m_name, {});
        QTRY_VERIFY_WITH_TIMEOUT(bare.isFinished(), 5000);
        QVERIFY(bare.result());
        QCOMPARE(raise.size(), 1);
    }

    void socketLeftByACrashIsTakenOver()
    {
        // The owner removes its socket file on exit, which bind() needs: it fails if the path
        // already exists.
        m_owner.reset();
        // A bound socket file that nobody listens on, as a killed instance leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(m_name);
        qstrncpy(address.sun_path, path.constData(), sizeof(address.sun_path));
        // bind() creates the file, and without listen() any connection to it is refused. Closing
        // the descriptor does not remove the file.
        QCOMPARE(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(m_name));

        m_owner = std::make_unique<SingleInstance>(m_name);
        // The connection made in init() went with the old owner, so the new one has to be wired
        // again.
        connect(m_owner.get(), &SingleInstance::linkReceived, &AppLinks::instance(), &AppLinks::offer);
        QVERIFY(!m_owner->handOver({}));
        QVERIFY(m_owner->isListening());
        expectLinkGetsThrough();
    }

    void socketOfAnotherUserIsNotSpokenTo()
    {
        if (::getuid() != 0)
            QSKIP("needs root to give a socket to another user");
        m_owner.reset();
        // Someone else's listener on the name (as in a shared temporary folder).
        QLocalServer squatter;
        QVERIFY(squatter.listen(m_name));
        QVERIFY(::chown(QFile::encodeName(m_name).constData(), 65534, 65534) == 0);
        // Would record any connection, so an empty spy shows that the launch turned away before
        // connecting.
        QSignalSpy reached(&squatter, &QLocalServer::newConnection);
        QFuture<bool> later = launch(m_name, {okLink});
        QTRY_VERIFY_WITH_TIMEOUT(later.isFinished(), 5000);
        QVERIFY(!later.result()); // it runs as the first instance instead
        // Gives a late connection time to show; checking at once would prove little.
        QTest::qWait(50);
        QVERIFY(reached.isEmpty());
    }

    void defaultNameIsInTheUsersRuntimeFolder()
    {
        const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const QString name = SingleInstance::defaultServerName();
        // The variable is process-wide, so it is put back before the comparison, which may leave
        // the function.
        qputenv("XDG_RUNTIME_DIR", saved);
        QCOMPARE(name, m_dir.filePath(QStringLiteral("tavora.sock")));
    }

    void junkIsDroppedAndTheSocketKeepsWorking_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("socketDrops"); // else the frame is whole and the stream drops it
        // A frame is "TVRA", one kind byte ('L' for a link, 'R' for raise), a four-byte length and
        // the payload.
        const QByteArray header = QByteArrayLiteral("TVRAL");
        QTest::newRow("1 MB of garbage") << QByteArray(1 << 20, '\x7f') << true;
        QTest::newRow("another program's greeting") << QByteArrayLiteral("GET / HTTP/1.1\r\n\r\n") << true;
        QTest::newRow("unknown kind") << QByteArray(QByteArrayLiteral("TVRAX") + lengthPrefix(0)) << true;
        // Only 64 bytes follow, so the announced length is never reached; the length itself is one
        // past the bound.
        QTest::newRow("length past the bound")
            << QByteArray(header + lengthPrefix(quint32(SingleInstance::maxPayload + 1)) + QByteArray(64, 'a')) << true;
        QTest::newRow("huge length") << QByteArray(header + lengthPrefix(0xFFFFFFFFu)) << true;
        QTest::newRow("raise with a payload")
            << QByteArray(QByteArrayLiteral("TVRAR") + lengthPrefix(3) + "abc") << true;
        // The length is right, 7 bytes of "tavora:" plus 2 invalid ones, so the encoding is the
        // only thing wrong.
        QTest::newRow("not UTF-8") << QByteArray(header + lengthPrefix(9) + "tavora:\xff\xfe") << true;
        QTest::newRow("web link") << SingleInstance::frame('L', "https://evil.example/?token=secret") << false;
        QTest::newRow("file link") << SingleInstance::frame('L', "file:///etc/passwd") << false;
        QTest::newRow("empty link") << SingleInstance::frame('L', {}) << false;
        // The prefix is 19 characters, so the link is 19 over the stream's limit while its frame
        // still passes the socket.
        QTest::newRow("over-long link") << SingleInstance::frame('L', QByteArray("tavora://payment?x=" +
                                                                                 QByteArray(AppLinks::maxLength, 'a')))
                                        << false;
        QTest::newRow("line break in the link")
            << SingleInstance::frame('L', "tavora://payment?status=ok\nforged log line") << false;
    }

    void junkIsDroppedAndTheSocketKeepsWorking()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, socketDrops);
        QSignalSpy dropped(m_owner.get(), &SingleInstance::connectionDropped);
        QSignalSpy stream(&AppLinks::instance(), &AppLinks::linkReceived);
        sendRaw(bytes);
        // sendRaw returns once the peer is disconnected, which happens for whole frames too; this
        // count tells a drop from a normal close.
        QCOMPARE(dropped.size(), socketDrops ? 1 : 0);
        QVERIFY(stream.isEmpty());
        expectLinkGetsThrough();
    }

    void stalledAndSurplusPeersAreClosed()
    {
        // Far below the 5000 ms that sendRaw waits, so the stall timer is what ends the
        // connection.
        m_owner->setStallTimeout(200);
        QSignalSpy dropped(m_owner.get(), &SingleInstance::connectionDropped);
        // Half a header, then nothing.
        sendRaw(QByteArrayLiteral("TVR"));
        QCOMPARE(dropped.size(), 1);

        // Peers that hold connections open: past the bound, new ones are closed unread.
        m_owner->setStallTimeout(60000);
        std::vector<std::unique_ptr<QLocalSocket>> idle;
        for (int i = 0; i < SingleInstance::maxConnections; ++i) {
            idle.push_back(std::make_unique<QLocalSocket>());
            idle.back()->connectToServer(m_name);
            QVERIFY(idle.back()->waitForConnected(2000));
        }
        QTest::qWait(50); // let the owner accept them
        QSignalSpy stream(&AppLinks::instance(), &AppLinks::linkReceived);
        QFuture<bool> refused = launch(m_name, {okLink});
        QTRY_VERIFY_WITH_TIMEOUT(refused.isFinished(), 5000);
        // The later launch still ends (an instance is there) and leaves its socket alone.
        QVERIFY(refused.result());
        QVERIFY(stream.isEmpty());
        // One drop for the stalled peer and one for the surplus launch; the idle peers add none.
        QCOMPARE(dropped.size(), 2);
        QVERIFY(QFileInfo::exists(m_name));

        // Destroying the sockets disconnects them and frees places for the next launch.
        idle.clear();
        QTest::qWait(50); // the owner sees them go
        expectLinkGetsThrough();
    }

    void streamAcceptsOnlyItsOwnLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("payment ok") << okLink << true;
        QTest::newRow("scheme in capitals") << "Tavora://payment?status=error" << true;
        QTest::newRow("longest") << QString(u"tavora://p?" + QString(AppLinks::maxLength - 11, u'a')) << true;
        QTest::newRow("one too long") << QString(u"tavora://p?" + QString(AppLinks::maxLength - 10, u'a')) << false;
        QTest::newRow("https") << "https://tavora.example/payment" << false;
        QTest::newRow("scheme prefix") << "tavorax://payment" << false;
        QTest::newRow("no scheme") << "payment?status=ok" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("control character") << QStringLiteral("tavora://payment\u0007") << false;
    }

    void streamAcceptsOnlyItsOwnLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, accepted);
        QSignalSpy stream(&AppLinks::instance(), &AppLinks::linkReceived);
        // Calls the stream directly, without the socket; the return value and the signal must
        // agree.
        QCOMPARE(AppLinks::instance().offer(link), accepted);
        QCOMPARE(stream.size(), accepted ? 1 : 0);
    }

    void linksOnTheCommandLine()
    {
        const QStringList arguments{QStringLiteral("tavora"),
                                    QStringLiteral("--settings"),
                                    QStringLiteral("/home/u/settings.json"),
                                    QStringLiteral("--exit-after-first-frame"),
                                    okLink,
                                    QStringLiteral("https://x.example/"),
                                    QStringLiteral("notes.txt")};
        // The https link is kept: this step only picks out arguments that look like links, and
        // offer() refuses other schemes later.
        QCOMPARE(AppLinks::linksInArguments(arguments), (QStringList{okLink, QStringLiteral("https://x.example/")}));
        // Here the link is the value of --settings, so it is not taken as a link.
        QCOMPARE(AppLinks::linksInArguments({QStringLiteral("tavora"), QStringLiteral("--settings"), okLink}),
                 QStringList());
    }
};

// Runs with a QCoreApplication, which gives the sockets an event loop without needing a display.
QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "single_instance_test.moc"
