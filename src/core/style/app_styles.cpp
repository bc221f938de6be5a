#include "core/style/app_styles.h"

#include "core/style/font_config_load.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace tavora::style {

namespace {
const QString interfaceFamily = QStringLiteral("Vazirmatn");
const QString sansArabicFamily = QStringLiteral("Noto Sans Arabic");
const QString naskhArabicFamily = QStringLiteral("Noto Naskh Arabic");
const QString nazliFamily = QStringLiteral("Nazli");

QString findFontsDirectory()
{
    QStringList candidates;
    const QString fromEnv = qEnvironmentVariable("TAVORA_FONTS_DIR");
    if (!fromEnv.isEmpty())
        candidates << fromEnv;
    candidates << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/tavora/fonts");
    candidates << QStringLiteral(TAVORA_SOURCE_DIR "/.local/fonts");
    for (const QString& dir : std::as_const(candidates)) {
        if (QFileInfo(dir).isDir())
            return QDir::cleanPath(dir);
    }
    return {};
}

// The real fonts behind a logical family, in the order they are tried; the last ones are
// system fonts that are always present on a desktop with the Noto fonts. A name that is not
// a logical family stands for itself.
QStringList fontsBehind(const QString& family)
{
    if (family == AppFamilies::regular || family == AppFamilies::bold || family == AppFamilies::vazir)
        return {interfaceFamily, sansArabicFamily};
    if (family == AppFamilies::iranSans)
        return {sansArabicFamily, interfaceFamily};
    if (family == AppFamilies::dana)
        return {nazliFamily, naskhArabicFamily, sansArabicFamily};
    return {family};
}

// The two weights the interface draws with.
bool isInterfaceWeightFile(const QString& name)
{
    for (const char* suffix : {"-Regular.ttf", "-Bold.ttf", "-Regular.otf", "-Bold.otf"}) {
        if (name.endsWith(QLatin1String(suffix)))
            return true;
    }
    return false;
}
} // namespace

QFont appFont(const QString& family, int pixelSize)
{
    QFont font;
    // Named by its real fonts: asked for by the logical name, Qt would first fail to find it and
    // then sort every font of the system for a fallback, for each new style of text.
    font.setFamilies(fontsBehind(family));
    font.setPixelSize(pixelSize);
    font.setWeight(family == AppFamilies::bold ? QFont::Bold : QFont::Normal);
    return font;
}

QFont regular10Style()
{
    return appFont(AppFamilies::regular, 10);
}
QFont regular12Style()
{
    return appFont(AppFamilies::regular, 12);
}
QFont regular14Style()
{
    return appFont(AppFamilies::regular, 14);
}
QFont regular16Style()
{
    return appFont(AppFamilies::regular, 16);
}
QFont regular20Style()
{
    return appFont(AppFamilies::regular, 20);
}
QFont bold12Style()
{
    return appFont(AppFamilies::bold, 12);
}
QFont bold14Style()
{
    return appFont(AppFamilies::bold, 14);
}
QFont bold16Style()
{
    return appFont(AppFamilies::bold, 16);
}
QFont bold18Style()
{
    return appFont(AppFamilies::bold, 18);
}
QFont bold20Style()
{
    return appFont(AppFamilies::bold, 20);
}
QFont bold24Style()
{
    return appFont(AppFamilies::bold, 24);
}

AppFontsReport registerAppFonts()
{
    finishFontConfigLoad();
    AppFontsReport report;
    report.directory = findFontsDirectory();
    if (!report.directory.isEmpty()) {
        const QDir dir(report.directory);
        // Only the two weights the interface draws with: each file registered costs start-up
        // a few milliseconds, and the folder may hold the family's other seven. (Picked by name
        // here: name filters would compile a regular expression each, on every start.)
        for (const QString& file : dir.entryList(QDir::Files, QDir::Name)) {
            if (!isInterfaceWeightFile(file))
                continue;
            const int id = QFontDatabase::addApplicationFont(dir.filePath(file));
            if (id < 0) {
                qWarning().noquote() << "Font file could not be loaded:" << dir.filePath(file);
                continue;
            }
            for (const QString& family : QFontDatabase::applicationFontFamilies(id)) {
                if (!report.loadedFamilies.contains(family))
                    report.loadedFamilies << family;
            }
        }
    }
    report.interfaceFontLoaded = QFontDatabase::hasFamily(interfaceFamily);
    if (report.interfaceFontLoaded)
        qInfo().noquote() << "Interface font" << interfaceFamily << "from" << report.directory;
    if (!report.interfaceFontLoaded)
        qWarning().noquote() << "The interface font" << interfaceFamily << "was not found; Persian text falls back to"
                             << sansArabicFamily;

    // A logical name that reaches Qt some other way still finds its fonts.
    for (const QString& family :
         {AppFamilies::regular, AppFamilies::bold, AppFamilies::vazir, AppFamilies::iranSans, AppFamilies::dana})
        QFont::insertSubstitutions(family, fontsBehind(family));
    return report;
}

} // namespace tavora::style
