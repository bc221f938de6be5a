/*
 * Turns a link into a stored download record and reports the result with a message for the viewer.
 * `addLinkToDownloads` drives it: it waits for the store, turns away a listed link, settles a file
 * name and hands the record to the provider. Only an address without a usable last segment costs a
 * HEAD request through `headFileName`, and a failure there is logged and replaced by a time-based
 * name. The functions share no changing state; what must last across a `co_await` lives in the
 * coroutine's own frame.
 */
#include "core/downloads/link_download_adder.h"

#include "core/downloads/content_disposition.h"
#include "core/downloads/download_engine.h"
#include "core/downloads/download_manager_provider.h"
#include "core/downloads/file_naming.h"
#include "core/downloads/store_write_result.h"
#include "core/network/host_selection.h"
#include "core/network/http_client.h"
#include "core/network/http_handler.h"
#include "core/network/http_transport.h"
#include "core/storage/app_data.h"

#include <QDebug>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QUrl>

#include <chrono>
#include <memory>
#include <stdexcept>

using namespace tavora::net;
using namespace tavora::storage;

namespace tavora::downloads {

namespace {

constexpr int headTimeoutMs = 30000;
constexpr int maxRedirects = 5;

// Shown when the store refuses a record without giving a text of its own.
const QString unexpectedError = QStringLiteral("خطای غیر منتظره ایی پیش آمده!");

} // namespace

HttpHeaderMap headRequestHeaders(const QString& url, const QString& token)
{
    // The token is attached only past this check, so an address on another host gets an empty map.
    if (!isServiceOrigin(QUrl(url), hostSelection().domain))
        return {};
    HttpHeaderMap headers = requestHeader();
    headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
    return headers;
}

QCoro::Task<std::optional<QString>> headFileName(QString url, QString token)
{
    // Through the shared transport: it presents the client certificate only to the service
    // host, drops the token and gate pass on a redirect elsewhere, and reuses connections.
    // Before a service client exists (no host selected yet) the request goes out as a
    // browser's would.
    static const auto browserLike = std::make_shared<HttpTransport>(QSslConfiguration::defaultConfiguration(),
                                                                    [] { return QString(); });
    // This copy of the shared pointer keeps the transport alive while the request is awaited, even
    // if the service's own one is replaced meanwhile.
    std::shared_ptr<HttpTransport> transport = serviceTransport();
    if (!transport)
        transport = browserLike;
    RawRequest request;
    request.method = "HEAD";
    request.url = QUrl(url);
    const HttpHeaderMap headers = headRequestHeaders(url, token);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        request.headers.append({it.key().toUtf8(), it.value().toUtf8()});
    request.transferTimeoutMs = headTimeoutMs;
    request.maxRedirects = maxRedirects;
    QCoro::Task<RawReply> pending = transport->send(std::move(request));
    const RawReply reply = co_await pending;
    // No status means that no answer came. A status of 399 or less passes, 400 and above throws,
    // and so does a redirect chain beyond `maxRedirects`.
    if (!reply.status || *reply.status >= 400 || reply.tooManyRedirects) {
        // Qt's own text names the whole address, signed query included: not for the log.
        const QUrl where = reply.finalUrl.isValid() ? reply.finalUrl : QUrl(url);
        throw std::runtime_error(
            QStringLiteral("HEAD %1 failed: %2%3")
                .arg(DownloadEngine::addressForLog(where),
                     QString::fromLatin1(QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply.error)),
                     reply.status ? QStringLiteral(" (status %1)").arg(*reply.status) : QString())
                .toStdString());
    }
    // A header can occur several times; the first one decides.
    const QStringList disposition = reply.headers.value(QStringLiteral("content-disposition"));
    const QString name = disposition.isEmpty() ? QString() : contentDispositionFileName(disposition.first().toLatin1());
    if (name.isEmpty())
        co_return std::nullopt;
    std::optional<QString> found = name;
    co_return found;
}

QString timeBasedFileName()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    // The cast drops what is below a microsecond: 1.5 seconds after the epoch gives "1500000".
    return QString::number(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
}

// The strings are taken by value because the coroutine outlives the call expression; `downloads`
// is a reference, so the provider must live until the task ends.
QCoro::Task<AddDownloadResult> addLinkToDownloads(DownloadManagerProvider& downloads, QString url,
                                                  std::optional<QString> title, std::optional<QString> image,
                                                  std::function<void()> onChecked)
{
    // Starts as `failed`, so the early return below needs to set only the message.
    AddDownloadResult result;
    QCoro::Task<bool> opening = downloads.storeOpened();
    const bool open = co_await opening;
    if (!open) {
        result.message = QStringLiteral("لیست دانلودها در دسترس نیست.");
        co_return result;
    }
    QCoro::Task<bool> checking = downloads.isListed(url);
    const bool listed = co_await checking;
    if (listed) {
        result.status = AddDownloadResult::alreadyListed;
        result.message = QStringLiteral("این ویدیو در لیست دانلود ها قرار دارد.");
        co_return result;
    }

    // Calling an empty `std::function` throws, and the default argument is an empty one.
    if (onChecked)
        onChecked();

    QString suggested;
    // A path ending in "E01.mkv" skips the request; one ending in "/" has an empty last segment
    // and needs it.
    if (!urlHasFileName(url)) {
        QCoro::Task<QString> reading = AppData::getAccessToken();
        const QString token = co_await reading;
        std::optional<QString> fromServer;
        try {
            QCoro::Task<std::optional<QString>> asking = headFileName(url, token);
            fromServer = co_await asking;
        } catch (const std::exception& e) {
            // No name from the server: the link is still added, under the time.
            qWarning().noquote() << e.what();
        }
        // A server name such as ".." is cleaned to nothing. Without this check `downloadFileName`
        // would fall back to plain "download" instead of the time.
        if (fromServer && !sanitizeFileName(*fromServer).isEmpty())
            suggested = *fromServer;
        else
            suggested = timeBasedFileName();
    }
    // An empty `suggested` makes the name come from the address; a time gives something like
    // "1500000-1a2b3c4d".
    const QString fileName = downloadFileName(url, suggested);

    DownloadsModel record;
    record.id = fileName;
    record.fileName = fileName;
    record.title = title;
    record.downloadUrl = url;
    record.image = image;
    // Through the state holder, so that the download list shows the record at once.
    QCoro::Task<StoreWriteResult> adding = downloads.addRecord(record);
    const StoreWriteResult written = co_await adding;
    switch (written.status) {
    case StoreWriteResult::done:
        result.status = AddDownloadResult::added;
        result.message = QStringLiteral("به لیست دانلود ها اضافه شد.");
        result.record = record;
        break;
    // The list may have changed while the HEAD request was awaited, so a link that passed the
    // first check can still be turned down here.
    case StoreWriteResult::alreadyStored:
        result.status = AddDownloadResult::alreadyListed;
        result.message = QStringLiteral("این ویدیو در لیست دانلود ها قرار دارد.");
        break;
    // `status` is still `failed` from the start.
    default:
        result.message = written.error.isEmpty() ? unexpectedError : written.error;
        break;
    }
    co_return result;
}

} // namespace tavora::downloads
