/*
 * Decides from the argument list alone whether the program should just print a text. The scan runs
 * left to right and the first informational option wins; both answers carry the same version
 * string.
 */
#include "core/utils/command_line.h"

#ifndef TAVORA_VERSION
// Used when the build passes no version of its own.
#define TAVORA_VERSION "0.0.0"
#endif

namespace tavora::app {

namespace CommandLine {

QString version()
{
    return QStringLiteral(TAVORA_VERSION);
}

namespace {

QString helpText()
{
    // The marker %1 stands in both language halves, and the single arg() call fills both.
    return QStringLiteral(
               "تاورا %1: تماشا و دانلود فیلم و سریال\n"
               "\n"
               "استفاده: tavora [گزینه‌ها] [tavora://پیوند]\n"
               "  tavora://...        پیوندی از مرورگر (مانند نتیجهٔ پرداخت) را در برنامه باز می‌کند\n"
               "  --settings FILE     فایل تنظیمات را از این مسیر می‌خواند\n"
               "                      (پیش‌فرض: ~/.config/tavora/settings.json)\n"
               "  --version, -v       نسخهٔ برنامه را چاپ می‌کند\n"
               "  --help, -h          همین راهنما را چاپ می‌کند\n"
               "\n"
               "Tavora %1: watch and download films and series\n"
               "\n"
               "Usage: tavora [options] [tavora://LINK]\n"
               "  tavora://...        open a link handed over by the browser (a payment result)\n"
               "  --settings FILE     read the settings from FILE\n"
               "                      (default: ~/.config/tavora/settings.json)\n"
               "  --version, -v       print the version\n"
               "  --help, -h          print this help\n"
               "\n"
               "Only one client runs per user: a second start hands its link to the open window.\n")
        .arg(version());
}

} // namespace

std::optional<QString> informationalAnswer(const QStringList& arguments)
{
    // Starts at 1 to pass over the program's name; an empty list falls straight through to
    // nullopt.
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // The value of "--settings" is a path, never an option.
        if (argument == QLatin1String("--settings")) {
            // For "--settings --help" the second word is skipped as the value, so the program
            // starts. A trailing "--settings" just ends the loop.
            ++i;
            continue;
        }
        // Given "--version --help", this returns first and the help is not printed.
        if (argument == QLatin1String("--version") || argument == QLatin1String("-v"))
            return QStringLiteral("tavora %1\n").arg(version());
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h"))
            return helpText();
    }
    return std::nullopt;
}

} // namespace CommandLine

} // namespace tavora::app
