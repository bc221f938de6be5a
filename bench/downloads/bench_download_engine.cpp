// Fetches one address with the download engine into a folder and prints how long it took;
// compare_with_curl.sh runs it beside curl under /usr/bin/time.
//   bench_download_engine <url> <folder>

#include "core/downloads/download_engine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

using namespace tavora::downloads;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: bench_download_engine <url> <folder>\n", stderr);
        return 2;
    }
    const QString url = QString::fromLocal8Bit(argv[1]);
    DownloadEngine manager(QString::fromLocal8Bit(argv[2]));
    int status = 1;
    QTimer::singleShot(0, &app, [&] {
        [](DownloadEngine& m, QString address, int& result) -> QCoro::Task<> {
            QElapsedTimer timer;
            timer.start();
            const auto path = co_await m.download(address, {}, {}, QStringLiteral("bench.bin"));
            const double seconds = double(timer.nsecsElapsed()) / 1e9;
            if (path) {
                const double bytes = double(QFileInfo(*path).size());
                std::printf("engine: %.0f bytes in %.3f s = %.1f MiB/s\n", bytes, seconds, bytes / seconds / 1048576.0);
                result = 0;
            }
            QCoreApplication::exit(result);
        }(manager, url, status);
    });
    app.exec();
    return status;
}
