// Text from the service or the file system is shown as it stands, never read as markup: a
// section title "<img src=...>" is not a picture (Qt would load the named file, or read a
// device until memory runs out), and tooltips show their text literally.
#include "config/di/locator.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/page/home_page.h"
#include "features/home/presentation/widgets/lazy_section_list.h"
#include "features/home/presentation/widgets/section_frame.h"
#include "features/home/repositories/main_repository.h"
#include "features/profile/presentation/widgets/download_row_widget.h"
#include "features/profile/repositories/profile_repository.h"
#include "services/service_fixture.h"
#include "widgets/plain_label.h"

#include <QFile>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextDocument>

#include <nlohmann/json.hpp>

using namespace tavora::app;
using namespace tavora::di;
using namespace tavora::home;
using namespace tavora::net;
using namespace tavora::profile;
using namespace tavora::storage;
using namespace tavora::style;
using namespace tavora::widgets;

using namespace servicetest;

namespace {

// Strips U+2068 and U+2069, the invisible marks that isolate a run of text for bidirectional
// layout. A tooltip may carry them around a title or file name, and a comparison with the bare
// record text would then fail although both look the same.
QString withoutIsolates(QString text)
{
    return text.remove(QChar(0x2068)).remove(QChar(0x2069));
}

// What a tooltip shows: Qt renders it as rich text whenever it looks like markup.
QString shownToolTip(const QString& toolTip)
{
    // Only text that Qt takes for markup goes through the HTML parser. "Tom &amp; Jerry" holds no
    // tag, so it comes back with the entity visible, and a tooltip that was merely escaped fails
    // the comparison.
    if (!Qt::mightBeRichText(toolTip))
        return toolTip;
    QTextDocument document;
    document.setHtml(toolTip);
    return document.toPlainText();
}

} // namespace

class PlainTextTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Stays null until the home page test starts it; the other tests build their widgets without a
    // service.
    std::unique_ptr<DevService> m_service;
    QString m_picture; // a large local picture: a title read as markup would show it

private Q_SLOTS:
    void initTestCase()
    {
        registerAppFonts();
        m_picture = m_dir.filePath(QStringLiteral("probe.png"));
        // The size matters: a title that rendered this picture would be at least 400 pixels tall,
        // far over the 100 that sectionTitleIsNotMarkup allows.
        QImage image(400, 400, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(m_picture));
    }

    void cleanupTestCase()
    {
        // Only the home page test sets up a client, so a run limited to other tests reaches this
        // point without one.
        if (locator().isRegistered<HttpClient>())
            locator().unregister<HttpClient>();
        // Objects released with deleteLater wait for an event loop, and none runs after the last
        // test. Sending their delete events by hand destroys them while the application object
        // still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void toolTipsShowTheirText_data()
    {
        // The rows cover a real tag, characters that are special in HTML without forming a tag,
        // and right-to-left text with nothing to escape.
        QTest::addColumn<QString>("text");
        QTest::newRow("picture") << QStringLiteral("<img src='/dev/zero'>");
        QTest::newRow("ampersand") << QStringLiteral("Tom & Jerry");
        QTest::newRow("less than") << QStringLiteral("a < b");
        QTest::newRow("persian") << QStringLiteral("فیلم تازه");
    }

    void toolTipsShowTheirText()
    {
        QFETCH(QString, text);
        QCOMPARE(shownToolTip(plainToolTip(text)), text);
        // Empty text must stay empty, because Qt shows no tooltip for an empty string, while
        // markup wrapped around nothing would count as text.
        QCOMPARE(plainToolTip(QString()), QString());
    }

    void sectionTitleIsNotMarkup()
    {
        IndexModel section;
        section.title = QStringLiteral("<img src='%1'> برگزیده").arg(m_picture);
        SectionFrame frame(SectionViewKind::moive, section);
        frame.resize(1000, 400);
        frame.show();
        QLabel* title = frame.titleLabel();
        QCOMPARE(title->textFormat(), Qt::PlainText);
        QCOMPARE(title->text(), *section.title);
        // QLabel::text() returns the source string whatever the format, so the two checks above
        // cannot tell how the title is drawn. The height can: one line of text fits under 100
        // pixels, the picture does not.
        QVERIFY2(title->sizeHint().height() < 100, qPrintable(QString::number(title->sizeHint().height())));
    }

    void downloadTitlesAreNotMarkup()
    {
        DownloadRowWidget row;
        DownloadRowState state;
        state.record.title = QStringLiteral("<img src='%1'>").arg(m_picture);
        state.record.fileName = QStringLiteral("<b>film</b>.mkv");
        row.setState(state);
        row.resize(900, 150);
        row.show();
        QStringList shown;
        // The labels are found by their tooltips, so the test does not depend on the row's layout.
        // Those without one are skipped.
        for (QLabel* label : row.findChildren<QLabel*>()) {
            if (label->toolTip().isEmpty())
                continue;
            QCOMPARE(label->textFormat(), Qt::PlainText);
            shown << withoutIsolates(shownToolTip(label->toolTip()));
        }
        // These two checks also keep the loop from passing on nothing: if no label had a tooltip,
        // the list would be empty and they would fail.
        QVERIFY(shown.contains(*state.record.title));
        QVERIFY(shown.contains(*state.record.fileName));
    }

    // The home page with such a title loads and shows it literally.
    void homeWithAMarkupTitleLoads()
    {
        QFile feed(m_dir.filePath(QStringLiteral("p_windows_index.json")));
        QVERIFY(feed.open(QIODevice::WriteOnly));
        using Json = nlohmann::ordered_json;
        // The JSON library reads a braced list as an object only when each element is a pair that
        // starts with a string. The extra braces around each post therefore make "posts" an array
        // holding one object.
        const Json sections = Json::array({{{"title", "اسلایدر"},
                                            {"type", "special"},
                                            {"posts", {{{"id", 1001}, {"title", "الف"}, {"post_type", "movies"}}}}},
                                           {{"title", "<img src='/dev/zero'>"},
                                            {"type", "special"},
                                            {"posts", {{{"id", 1002}, {"title", "ب"}, {"post_type", "movies"}}}}}});
        feed.write(QByteArray::fromStdString(sections.dump()));
        // QFile buffers its writes, so the feed must be closed before the service can be asked for
        // it, or a partial file could be read.
        feed.close();
        // The order from here on matters: the client needs the host of a started service, and the
        // page takes its repositories from the locator, so it is built last.
        m_service = std::make_unique<DevService>(DevService::Config{.dataDir = m_dir.path(), .decoy = false});
        QVERIFY2(m_service->start(), qPrintable(m_service->errorString()));
        setupLocator();
        AppData::resetForTests();
        registerClientFor(m_service->host());

        HomePage page(FeedSources{locator().get<MainRepository>(), locator().get<ProfileRepository>()});
        // The spy is connected before show(), so a feed that loads early is not missed.
        QSignalSpy loaded(&page, &FeedPage::loaded);
        page.resize(1050, 2000); // tall enough for every row to be built
        page.show();
        QVERIFY(loaded.wait(20000));
        const QString hostile = QStringLiteral("<img src='/dev/zero'>");
        SectionFrame* frame = nullptr;
        // Rows are built lazily and may appear after the loaded signal, so the search is repeated
        // while events are processed. It goes by title rather than position, and leaves its match
        // in frame for the checks below.
        QTRY_VERIFY([&] {
            for (SectionFrame* candidate : page.findChildren<SectionFrame*>()) {
                if (candidate->section().title == hostile)
                    frame = candidate;
            }
            return frame != nullptr;
        }());
        QCOMPARE(frame->titleLabel()->textFormat(), Qt::PlainText);
        QCOMPARE(frame->titleLabel()->text(), hostile);
    }
};

// Widgets and fonts need a full QApplication, which this macro creates.
QTEST_MAIN(PlainTextTest)
#include "plain_text_test.moc"
