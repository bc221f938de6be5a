// Download file names from arbitrary bytes: the links page's Content-Disposition reader, the
// file namer and the sanitiser that the engine applies to a stored name. The input is a link
// address, a line break, and the header's value as the server sent it.
//
// Properties: every name the engine may write stays inside the download folder, its ".part"
// file too: no separator, no "." or "..", no leading dot, no control or direction-override
// character, at most maxFileNameBytes bytes; sanitising is stable (a safe name is kept as it
// is); a link always gets a non-empty name.

#include "core/downloads/content_disposition.h"
#include "core/downloads/file_naming.h"
#include "fuzz_target.h"

#include <QByteArray>
#include <QDir>
#include <QString>

using namespace tavora::downloads;

namespace {

const QString folder = QStringLiteral("/home/viewer/.local/share/tavora/downloads");

bool insideFolder(const QString& name)
{
    const QString path = QDir::cleanPath(QDir(folder).filePath(name));
    return path.startsWith(folder + u'/') && path.indexOf(u'/', folder.size() + 1) < 0;
}

void checkSafe(const QString& name)
{
    if (name.isEmpty())
        return;
    FUZZ_CHECK(name.toUtf8().size() <= maxFileNameBytes);
    FUZZ_CHECK(!name.contains(u'/') && !name.contains(u'\\'));
    FUZZ_CHECK(!name.startsWith(u'.') && !name.contains(QLatin1String("..")));
    for (const char32_t c : name.toUcs4()) {
        FUZZ_CHECK(c >= 0x20 && !(c >= 0x7f && c < 0xa0));
        FUZZ_CHECK(!(c >= 0x202a && c <= 0x202e) && !(c >= 0x2066 && c <= 0x2069));
    }
    FUZZ_CHECK(sanitizeFileName(name) == name);
    FUZZ_CHECK(insideFolder(name));
    FUZZ_CHECK(insideFolder(name + QLatin1String(".part")));
}

} // namespace

TAVORA_FUZZ_TARGET(download_names)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = input.indexOf('\n');
    const QString url = QString::fromUtf8(input.first(lineEnd < 0 ? input.size() : lineEnd));
    const QByteArray header = lineEnd < 0 ? QByteArray() : input.sliced(lineEnd + 1);

    // The links page: the header's name (or the address's) settles the record's name.
    const QString suggested = contentDispositionFileName(header);
    const QString named = downloadFileName(url, suggested);
    FUZZ_CHECK(!named.isEmpty());
    checkSafe(named);
    FUZZ_CHECK(downloadFileName(url, suggested) == named);
    const QString fromAddress = downloadFileName(url);
    FUZZ_CHECK(!fromAddress.isEmpty());
    checkSafe(fromAddress);
    (void)urlHasFileName(url);

    // The engine: a stored name (from an older version, or edited by hand) is sanitised again.
    checkSafe(sanitizeFileName(suggested));
    checkSafe(sanitizeFileName(QString::fromUtf8(header)));
    checkSafe(sanitizeFileName(url));
    return 0;
}
