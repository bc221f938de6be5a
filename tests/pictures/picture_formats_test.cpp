#include "core/images/image_decode.h"
#include "support/dev_service.h"
#include "support/mapped_plugins.h"

#include <QFile>
#include <QTest>

using namespace tavora::images;
using testsupport::loadedImagePlugins;

namespace {

// A generated picture's bytes, read as a file: writing one with Qt would load the plugins.
QByteArray mediaPicture(const QString& name)
{
    QFile file(testsupport::mediaDir() + QStringLiteral("/images/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// A picture from the network is decoded by the format its first bytes name: the image plugin
// of that format alone is loaded (PNG needs none), not every installed one with its libraries.
class PictureFormatsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void decodedWithTheirOwnPluginOnly_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QStringList>("plugins");
        // In this order: PNG needs no plugin at all, JPEG its own alone.
        QTest::newRow("png") << "poster-300x450.png" << QByteArray("png") << QStringList();
        QTest::newRow("jpeg") << "poster-300x450.jpg" << QByteArray("jpeg") << QStringList{"libqjpeg.so"};
    }

    void decodedWithTheirOwnPluginOnly()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, format);
        QFETCH(QStringList, plugins);
        const QByteArray bytes = mediaPicture(file);
        QVERIFY2(!bytes.isEmpty(), qPrintable(file));
        QCOMPARE(rasterFormatOf(bytes), format);

        const DecodedImage decoded = decodeRasterNow(bytes, QSize(150, 225));
        QVERIFY2(decoded.error.isEmpty(), qPrintable(decoded.error));
        QCOMPARE(decoded.image.size(), QSize(150, 225));
        QCOMPARE(loadedImagePlugins(), plugins);
    }

    void otherBytesAreLeftToTheDecoder()
    {
        QCOMPARE(rasterFormatOf(QByteArrayLiteral("GIF89a\x01\x00")), QByteArray("gif"));
        QCOMPARE(rasterFormatOf(QByteArrayLiteral("RIFF\x24\x00\x00\x00WEBPVP8L")), QByteArray("webp"));
        for (const QByteArray& bytes : {QByteArray(), QByteArray("<html><body>"), QByteArray("RIFF1234WAVE"),
                                        QByteArray("\xff\xd8"), QByteArray("\x89PNG")})
            QVERIFY2(rasterFormatOf(bytes).isEmpty(), bytes.toHex().constData());
        // Still refused with a reason, as before.
        QVERIFY(!decodeRasterNow(QByteArrayLiteral("<html><body>sign in</body></html>")).error.isEmpty());
    }
};

QTEST_GUILESS_MAIN(PictureFormatsTest)
#include "picture_formats_test.moc"
