#include "support/mapped_plugins.h"
#include "widgets/asset_paths.h"
#include "widgets/paint_helpers.h"

#include <QPixmap>
#include <QTest>

using namespace tavora::widgets;
using testsupport::loadedImagePlugins;

// The pictures shipped with the program are read by the format their names give: the PNG logo
// needs no image plugin at all, and the poster placeholder only the JPEG one. (Qt's guess
// by content loads every installed plugin and its libraries, which the first frame waited for.)
class ShippedPicturesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readByTheirFormatOnly()
    {
        QCOMPARE(loadedImagePlugins(), QStringList());

        const QPixmap logo = assetPixmap(AssetPaths::logo);
        QCOMPARE(logo.size(), QSize(512, 512));
        QCOMPARE(loadedImagePlugins(), QStringList());

        const QPixmap placeholder = assetPixmap(AssetPaths::placeholder);
        QCOMPARE(placeholder.size(), QSize(300, 450));
        QCOMPARE(loadedImagePlugins(), QStringList{QStringLiteral("libqjpeg.so")});

        // A name that is not shipped gives no picture and no plugin.
        QVERIFY(assetPixmap(QStringLiteral("assets/images/png/missing.png")).isNull());
        QCOMPARE(loadedImagePlugins(), QStringList{QStringLiteral("libqjpeg.so")});
    }

    // The logo is drawn at the size it is shown at, for the screen's pixel ratio, without an
    // image plugin.
    void logoAtTheSizeShown_data()
    {
        QTest::addColumn<int>("logicalSize");
        QTest::addColumn<qreal>("dpr");
        QTest::addColumn<int>("pixels");
        QTest::newRow("title bar") << 16 << 1.0 << 16;
        QTest::newRow("title bar, twice") << 16 << 2.0 << 32;
        QTest::newRow("splash") << 250 << 1.0 << 250;
        QTest::newRow("splash, one and a half") << 250 << 1.5 << 375;
    }

    void logoAtTheSizeShown()
    {
        QFETCH(int, logicalSize);
        QFETCH(qreal, dpr);
        QFETCH(int, pixels);
        const QStringList pluginsBefore = loadedImagePlugins();
        const QPixmap logo = logoPixmap(logicalSize, dpr);
        QCOMPARE(logo.size(), QSize(pixels, pixels));
        QCOMPARE(logo.devicePixelRatio(), dpr);
        QCOMPARE(loadedImagePlugins(), pluginsBefore);
        // The frame's left edge, half way down, in the accent colour at every size (a 16-pixel
        // rendering smooths it a little).
        const QImage image = logo.toImage().convertToFormat(QImage::Format_ARGB32);
        const QRgb edge = image.pixel(pixels * 40 / 512, pixels / 2);
        QVERIFY2(qAlpha(edge) > 128 && qRed(edge) > 0xE0 && qGreen(edge) > 0xA0 && qBlue(edge) < 0x40,
                 qPrintable(QString::number(edge, 16)));
    }
};

QTEST_MAIN(ShippedPicturesTest)
#include "shipped_pictures_test.moc"
