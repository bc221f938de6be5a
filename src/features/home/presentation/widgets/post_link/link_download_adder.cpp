/*
 * Adds a link to the stored download list and reports the outcome as a status with a message for
 * the user. A link already listed ends the work before any request is made. If the address carries
 * no file name, a HEAD request asks the server for one, following redirects by hand so that
 * headers are chosen anew for each host. The name then serves as both id and file name of the
 * record. The functions are coroutines, so the store passed by reference must outlive the task.
 */
#include "features/home/presentation/widgets/post_link/link_download_adder.h"

#include "core/network/host_selection.h"
#include "core/storage/app_data.h"
#include "core/utils/download_file_name.h"
#include "features/home/presentation/widgets/post_link/content_disposition.h"
#include "features/profile/data/data_source/local/video_storage_api_provider.h"

#include <QCoroNetworkReply>
#include <QDateTime>
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>
#include <stdexcept>

namespace {

constexpr int headTimeoutMs = 30000;
constexpr int maxRedirects = 5;

const QString unexpectedError = QStringLiteral("خطای غیر منتظره ایی پیش آمده!");

// Tells whether an address belongs to the selected service: https, the same host in any letter
// case, and the same port. A missing port counts as 443 on both sides, so a domain without a port
// matches an explicit 443 but not 8443. With no domain selected nothing matches.
bool isServiceHost(const QUrl& url)
{
    const QString domain = hostSelection().domain;
    if (domain.isEmpty() || url.scheme() != QStringLiteral("https"))
        return false;
    const QUrl service(QStringLiteral("https://") + domain);
    return url.host().compare(service.host(), Qt::CaseInsensitive) == 0
        && url.port(443) == service.port(443);
}

} // namespace

// The access token leaves only for the service host; another host gets an empty map, without the
// common request headers either.
HttpHeaderMap headRequestHeaders(const QString& url, const QString& token)
{
    if (!isServiceHost(QUrl(url)))
        return {};
    HttpHeaderMap headers = requestHeader();
    headers.insert(QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token);
    return headers;
}

// Parameters are taken by value because the coroutine still uses them after it has been suspended.
// An empty optional means the server answered without a usable name; network errors and too many
// redirects are thrown.
QCoro::Task<std::optional<QString>> headFileName(QString url, QString token)
{
    // A client of its own: no certificate, no base address, none of the gateway's settings.
    auto client = std::make_unique<QNetworkAccessManager>();
    QUrl current(url);
    // Hops 0 to 5 make up to six requests, so five redirects are followed and a sixth one ends the
    // loop and throws.
    for (int hop = 0; hop <= maxRedirects; ++hop) {
        QNetworkRequest request(current);
        // With automatic redirects Qt would carry the headers set here to the next host, the token
        // included.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(headTimeoutMs);
        const HttpHeaderMap headers = headRequestHeaders(current.toString(), token);
        for (auto it = headers.cbegin(); it != headers.cend(); ++it)
            request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
        QNetworkReply* raw = client->head(request);
        // The reply is freed at the end of each hop, and so before the client that created it.
        std::unique_ptr<QNetworkReply> reply(raw);
        auto waiting = qCoro(raw);
        auto finished = waiting.waitForFinished();
        co_await finished;
        if (reply->error() != QNetworkReply::NoError)
            throw std::runtime_error(reply->errorString().toStdString());
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
        // A 3xx answer without a valid target is not followed; its headers are read like those of
        // a final answer.
        if (status >= 300 && status < 400 && target.isValid()) {
            // Resolving against the current address makes relative targets work.
            current = current.resolved(target);
            continue;
        }
        const QString name = contentDispositionFileName(reply->rawHeader("content-disposition"));
        if (name.isEmpty())
            co_return std::nullopt;
        std::optional<QString> found = name;
        co_return found;
    }
    throw std::runtime_error("too many redirects");
}

QCoro::Task<AddDownloadResult> addLinkToDownloads(VideoStorageApiProvider& store, QString url,
                                                  std::optional<QString> title,
                                                  std::optional<QString> image)
{
    AddDownloadResult result;
    QCoro::Task<bool> opening = store.opened();
    const bool open = co_await opening;
    if (!open) {
        result.message = QStringLiteral("لیست دانلودها در دسترس نیست.");
        co_return result;
    }
    QCoro::Task<bool> checking = store.anyRecordWithUrl(url);
    const bool listed = co_await checking;
    if (listed) {
        result.status = AddDownloadResult::alreadyListed;
        result.message = QStringLiteral("این ویدیو در لیست دانلود ها قرار دارد.");
        co_return result;
    }

    QString suggested;
    // When the address already has a file name, the token is not read, no request is sent and the
    // suggestion stays empty.
    if (!urlHasFileName(url)) {
        QCoro::Task<QString> reading = AppData::getAccessToken();
        const QString token = co_await reading;
        std::optional<QString> fromServer;
        try {
            QCoro::Task<std::optional<QString>> asking = headFileName(url, token);
            fromServer = co_await asking;
        } catch (const std::exception& e) {
            qWarning().noquote() << e.what();
            result.message = unexpectedError;
            co_return result;
        }
        // A name that sanitizing would reduce to nothing counts as missing. The fallback is the
        // current time in milliseconds times 1000, a number of 16 digits.
        if (fromServer && !sanitizeFileName(*fromServer).isEmpty())
            suggested = *fromServer;
        else
            suggested = QString::number(QDateTime::currentMSecsSinceEpoch() * 1000);
    }
    const QString fileName = downloadFileName(url, suggested);

    DownloadsModel record;
    // The id is the file name, so two different links that lead to the same name also share an id.
    record.id = fileName;
    record.fileName = fileName;
    record.title = title;
    record.downloadUrl = url;
    record.image = image;
    QCoro::Task<StoreWriteResult> adding = store.addRecord(record);
    const StoreWriteResult written = co_await adding;
    switch (written.status) {
    case StoreWriteResult::done:
        result.status = AddDownloadResult::added;
        result.message = QStringLiteral("به لیست دانلود ها اضافه شد.");
        result.record = record;
        break;
    // The store can still refuse the record after the address check above has passed; the user
    // sees the same message in both cases.
    case StoreWriteResult::alreadyStored:
        result.status = AddDownloadResult::alreadyListed;
        result.message = QStringLiteral("این ویدیو در لیست دانلود ها قرار دارد.");
        break;
    default:
        result.message = written.error.isEmpty() ? unexpectedError : written.error;
        break;
    }
    co_return result;
}
