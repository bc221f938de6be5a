// tavora-screenshots [--out DIR] [--settle SECONDS] [client arguments, e.g. --settings FILE]
// Starts the client's main window as the program does, waits for the home page, visits every
// page and saves one PNG per page into DIR (default "screenshots"). Run it against a running
// stand-in service, under Xvfb: scripts/screenshots.sh does both.
#include "tour.h"
#include "ui/app_start.h"
#include "ui/my_app.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDebug>
#include <QDir>

using namespace tavora::shell;

namespace {

QCoro::Task<> tourThenQuit(MyApp* root, TourOptions options)
{
    int code = 1;
    try {
        QCoro::Task<int> pending = runTour(root, std::move(options));
        code = co_await pending;
    } catch (const std::exception& error) {
        qCritical() << "screenshots:" << error.what();
    }
    QCoreApplication::exit(code);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("out"), QStringLiteral("Folder for the pictures."), QStringLiteral("dir"),
                      QStringLiteral("screenshots")});
    parser.addOption({QStringLiteral("settle"), QStringLiteral("Seconds to wait on every page."),
                      QStringLiteral("seconds"), QStringLiteral("4")});
    // The client's own options (--settings) pass through to the start-up.
    parser.addOption(
        {QStringLiteral("settings"), QStringLiteral("The client's settings file."), QStringLiteral("file")});
    parser.addHelpOption();
    parser.process(app);

    TourOptions options;
    options.outDir = parser.value(QStringLiteral("out"));
    bool ok = false;
    const double settle = parser.value(QStringLiteral("settle")).toDouble(&ok);
    if (!ok || settle < 0) {
        qCritical() << "screenshots: --settle needs a number of seconds";
        return 2;
    }
    options.settle = std::chrono::milliseconds(qRound64(settle * 1000));
    if (!QDir().mkpath(options.outDir)) {
        qCritical().noquote() << "screenshots: cannot create" << options.outDir;
        return 2;
    }

    prepareApplication(app);
    MainWindow window;
    window.show();
    tourThenQuit(&window.root(), options);
    return app.exec();
}
