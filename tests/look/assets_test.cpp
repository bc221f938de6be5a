/*
 * Loads pictures by their resource paths and checks that they decode: icons through QSvgRenderer,
 * which are also drawn to prove they are not blank, and raster files through QImage, with their
 * exact sizes. The lists are written out by hand, so a new picture is covered only once it has a
 * row here.
 */
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTest>

// Every picture that a page names must be compiled in and decode.
class AssetsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void vectorIcons_data()
    {
        QTest::addColumn<QString>("path");
        const char* names[] = {"subtitle",     "profile",   "microphone", "import",    "bookmark",   "bookmark-fill",
                               "series",       "search",    "movie",      "minus",     "maximize",   "key",
                               "home",         "headphone", "google",     "forward-5", "backward-5", "close",
                               "close-circle", "category",  "card",       "add-circle"};
        for (const char* name : names)
            QTest::newRow(name) << QStringLiteral(":/assets/images/svg/%1.svg").arg(QLatin1String(name));
    }

    void vectorIcons()
    {
        QFETCH(QString, path);
        QSvgRenderer renderer(path);
        // Fails for a path that is not compiled in as well as for a file that does not parse.
        QVERIFY2(renderer.isValid(), qPrintable(path));
        // Icons share one 24 × 24 grid so that a width gives the same weight everywhere.
        QCOMPARE(renderer.viewBoxF(), QRectF(0, 0, 24, 24));
        // Something is drawn.
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised memory, which could otherwise be counted as ink.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 128;
        QVERIFY2(inked > 40, qPrintable(path));
    }

    void rasterPictures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("logo") << ":/assets/images/png/logo.png" << QSize(512, 512);
        QTest::newRow("placeholder") << ":/assets/images/png/place.jpg" << QSize(300, 450);
        QTest::newRow("whatsapp") << ":/assets/images/png/whatsapp.png" << QSize(96, 96);
        QTest::newRow("telegram") << ":/assets/images/png/telegram.png" << QSize(96, 96);
    }

    void rasterPictures()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        const QImage image(path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), size);
    }

    void logoIsTheAccentOnTransparent()
    {
        const QImage logo(QStringLiteral(":/assets/images/png/logo.png"));
        QCOMPARE(qAlpha(logo.pixel(2, 2)), 0);
        // The frame's left edge, half way down.
        const QRgb edge = logo.pixel(40, 256);
        // Rebuilt without its alpha, so only the colour is compared.
        QCOMPARE(qRgb(qRed(edge), qGreen(edge), qBlue(edge)), qRgb(0xFF, 0xC6, 0x0A));
    }
};

QTEST_MAIN(AssetsTest)
#include "assets_test.moc"
