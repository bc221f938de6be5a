#include "support/mapped_plugins.h"
#include "widgets/asset_paths.h"
#include "widgets/paint_helpers.h"

#include <QPixmap>
#include <QTest>

using namespace tavora::widgets;
using testsupport::loadedImagePlugins;

// The pictures shipped with the program are read by the format their names give: the splash's
// logo needs no image plugin at all, and the poster placeholder only the JPEG one. (Qt's guess
// by content loads every installed plugin and its libraries, which the first frame waited for.)
class ShippedPicturesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readByTheirFormatOnly()
    {
        QCOMPARE(loadedImagePlugins(), QStringList());

        decodeAssetAhead(AssetPaths::logo);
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
};

QTEST_MAIN(ShippedPicturesTest)
#include "shipped_pictures_test.moc"
