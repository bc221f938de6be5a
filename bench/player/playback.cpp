// Opens one clip in MpvPlayer + MpvView in a 1920x1080 window and prints the time from the
// open to the first rendered frame (and the wall clock then, for run.sh). Without --seconds it quits right after that frame; with
// --seconds N it plays on until the clip's position reaches N seconds, then quits. At the end
// it prints how many frames with video it put on the screen.
// Usage: bench_player_playback <clip> [--seconds N]
#include "core/player/mpv_player.h"
#include "ui/mpv_view.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace tavora::player;
using namespace tavora::shell;

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    qputenv("TAVORA_NO_AUDIO", "1");
    qputenv("TAVORA_NO_WAKE_LOCK", "1");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: %s <clip> [--seconds N]\n", argv[0]);
        return 2;
    }
    const QString clip = args.at(1);
    const int secondsAt = int(args.indexOf(QStringLiteral("--seconds")));
    const double seconds = secondsAt > 0 ? args.value(secondsAt + 1).toDouble() : 0;

    int rc = 0;
    auto player = std::make_unique<MpvPlayer>();
    auto view = std::make_unique<MpvView>(player.get());
    view->resize(1920, 1080);
    view->show();

    QElapsedTimer sinceOpen;
    QObject::connect(view.get(), &MpvView::firstFrameRendered, &app, [&] {
        std::printf("open-to-first-frame-ms %lld\nmain-to-first-frame-ms %lld\nfirst-frame-epoch-ms %lld\n",
                    sinceOpen.elapsed(), sinceStart.elapsed(), QDateTime::currentMSecsSinceEpoch());
        std::fflush(stdout);
        if (seconds <= 0)
            QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    QObject::connect(player.get(), &MpvPlayer::positionChanged, &app, [&](double position) {
        if (seconds > 0 && position >= seconds)
            QCoreApplication::quit();
    });
    QObject::connect(player.get(), &MpvPlayer::endOfFile, &app, &QCoreApplication::quit);
    QObject::connect(player.get(), &MpvPlayer::loadFailed, &app, [&](const QString& reason) {
        std::fprintf(stderr, "cannot open %s: %s\n", qPrintable(clip), qPrintable(reason));
        rc = 1;
        QCoreApplication::quit();
    });
    // A stuck engine must not hang the benchmark.
    QTimer::singleShot(int((seconds + 60) * 1000), &app, [&] {
        std::fprintf(stderr, "timed out\n");
        rc = 1;
        QCoreApplication::quit();
    });

    sinceOpen.start();
    player->open({clip, std::nullopt});
    const int loop = app.exec();
    std::printf("frames-shown %d\n", view->renderedFrames());
    // Closing: the view frees its render context here; the engine stops in the background and
    // the program waits for it, as the application does when it quits.
    QElapsedTimer closing;
    closing.start();
    view.reset();
    const qint64 viewMs = closing.elapsed();
    player.reset();
    QThreadPool::globalInstance()->waitForDone();
    std::printf("close-view-ms %lld\nclose-engine-ms %lld\n", viewMs, closing.elapsed() - viewMs);
    return rc ? rc : loop;
}
