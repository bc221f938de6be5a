// The headless client of scripts/crash-loop.sh.
//   tavora-crash-loop run   <store> <downloads> <journal> <media base> <round> <seed>
//   tavora-crash-loop check <store> <downloads> <journal>
// "run" adds records and downloads their files until it is killed; "check" reopens the store
// and the folder and compares them with the journal (exit 1 on any failure).

#include "checker.h"
#include "driver.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if ((mode != QLatin1String("run") || args.size() != 8) && (mode != QLatin1String("check") || args.size() != 5)) {
        std::fputs("usage: tavora-crash-loop run <store> <downloads> <journal> <media base> <round> <seed>\n"
                   "       tavora-crash-loop check <store> <downloads> <journal>\n",
                   stderr);
        return 2;
    }
    const crashloop::Paths paths{args[2], args[3], args[4]};
    if (mode == QLatin1String("check"))
        return crashloop::check(paths);
    crashloop::DriveOptions options;
    options.mediaBase = args[5];
    options.round = args[6].toInt();
    options.seed = args[7].toUInt();
    return crashloop::drive(paths, options);
}
