// Starts one download and keeps going until it is killed; the queue test kills it midway
// to check that a cut transfer never counts as a downloaded file.
//   download_crash_helper <folder> <url> <file name>

#include "core/downloads/download_engine.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace tavora::downloads;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 4) {
        std::fputs("usage: download_crash_helper <folder> <url> <file name>\n", stderr);
        return 2;
    }
    DownloadEngine manager(QString::fromLocal8Bit(argv[1]));
    QTimer::singleShot(0, &app, [&] {
        [](DownloadEngine& m, QString url, QString name) -> QCoro::Task<> {
            const auto path = co_await m.download(url, {}, {}, name);
            std::printf("finished: %s\n", path ? qPrintable(*path) : "nothing");
            QCoreApplication::exit(0);
        }(manager, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    });
    return app.exec();
}
