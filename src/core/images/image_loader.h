#pragma once

#include <QByteArray>
#include <QCache>
#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>
#include <stdexcept>

namespace tavora::net {
class HttpTransport;
}

namespace tavora::images {

class ImageDiskCache;

// A picture that could not be loaded; what() is the text printed to the console.
class ImageLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Loads the service's pictures over the selected host's client certificate. One loader per
// host and certificate keeps one connection pool, so pictures reuse connections. Only
// pictures on that host over https (same host and port) get the client certificate, the
// host's extra CA and "x-gate-pass"; a picture anywhere else is fetched as a browser would.
// An answer past 24 MB is cut off and fails. Each picture is
// fetched once however many views ask for it at the same time; loaded pictures are kept in
// memory (by address, for this loader's certificate) and on disk. Decoding runs off the UI
// thread, straight at the size the picture is shown at when the caller gives it, and the
// pictures kept in memory are budgeted in bytes: about four screens' worth. A request carries only "User-Agent", "x-gate-pass" and "Environment".
class ImageLoader {
public:
    // A picture may hold this many bytes.
    static constexpr qint64 maxPictureBytes = 24 * 1024 * 1024;

    // `serviceHost`: "name" or "name:port", the host the certificate belongs to.
    ImageLoader(QString serviceHost, QString certificateChain, QString privateKey, QString caCertificate,
                ImageDiskCache* disk);
    ~ImageLoader();
    ImageLoader(const ImageLoader&) = delete;
    ImageLoader& operator=(const ImageLoader&) = delete;

    // The loader of the selected host's certificate (see hostSelection()), made on first use.
    // Without a selected certificate every load fails.
    static ImageLoader& forCurrentHost();

    // A raster picture, decoded at the size that covers `cover` device pixels (see
    // coveringSize), or at its own size when `cover` is empty. The answer's body is used
    // whatever its status. Throws ImageLoadError ("Image bytes are empty", the HTML test, a
    // decoding failure, a connection or TLS failure).
    QCoro::Task<QImage> load(QUrl url, QSize cover = {});
    // The picture if it is already in memory at a size that covers `cover` (at its own size
    // when `cover` is empty): a view shows it at once, without a fade.
    [[nodiscard]] std::optional<QImage> cached(const QUrl& url, QSize cover = {}) const;

    // An SVG picture's text (UTF-8), checked. Throws ImageLoadError ("HTTP " + status,
    // malformed UTF-8, "Invalid SVG content received from server", a connection failure).
    QCoro::Task<QByteArray> loadSvg(QUrl url);
    [[nodiscard]] std::optional<QByteArray> cachedSvg(const QUrl& url) const;

    // Requests sent to the network so far (tests and benchmarks).
    [[nodiscard]] int requestsSent() const { return m_requestsSent; }
    // Forgets the pictures kept in memory (the disk cache stays).
    void clearMemory();

private:
    struct Outcome {
        QImage image;
        bool whole = true; // `image` is the picture at its own size
        QByteArray svg;
        QString error;
    };
    struct Kept {
        QImage image;
        bool whole = true;
    };
    enum class Kind { Raster, Svg };

    QCoro::Task<Outcome> shared(Kind kind, QUrl url, QSize cover);
    QCoro::Task<Outcome> produce(Kind kind, QUrl url, QSize cover);
    QCoro::Task<Outcome> fetchRaster(QUrl url, QString diskKey, QSize cover);
    void keep(const QString& address, const Outcome& outcome);
    QCoro::Task<Outcome> fetchSvg(QUrl url, QString diskKey);

    QString m_serviceHost;
    QString m_certificateChain;
    QString m_privateKey;
    std::shared_ptr<net::HttpTransport> m_transport;
    ImageDiskCache* m_disk;
    QCache<QString, Kept> m_images;              // cost: kilobytes
    QCache<QString, QByteArray> m_svgs;          // cost: kilobytes
    QHash<QString, QFuture<Outcome>> m_inFlight; // key: kind + address + size
    int m_requestsSent = 0;
};

} // namespace tavora::images
