// Fills a listing grid (six columns of vertical poster cards, as the filtered listing shows
// them) with 1,000 posters from the stand-in service and scrolls it from top to bottom twice:
// first while the pictures arrive, then with everything loaded. Each frame is one scroll step
// of 60 units followed by a synchronous repaint of the grid; the time of that repaint is the
// frame's paint time. Between frames the event loop runs for one 60 Hz frame interval, so
// pictures arrive as they would while the user scrolls. Prints the median, 95th percentile
// and worst paint time of each pass and the process's resident memory.
//
// Run it as bench/listing/run.sh does (under Xvfb, with the test certificates and the
// stand-in service's path in the environment).
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/paged_grid.h"
#include "support/dev_service.h"
#include "support/host_fixture.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>
#include <QTest>

#include <algorithm>
#include <cstdio>

using namespace tavora::home;
using namespace tavora::widgets;

namespace {

constexpr int kPosters = 1000;
constexpr int kStep = 60;
constexpr int kFrameIntervalMs = 16;

long residentKilobytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    }
    return -1;
}

struct Pass {
    QList<double> frames; // milliseconds
    void print(const char* name) const
    {
        QList<double> sorted = frames;
        std::sort(sorted.begin(), sorted.end());
        const auto at = [&](double q) { return sorted.at(qMin(int(sorted.size()) - 1, int(q * sorted.size()))); };
        std::printf("%-22s frames %4lld  median %6.2f ms  p95 %6.2f ms  worst %6.2f ms\n", name,
                    qlonglong(sorted.size()), at(0.5), at(0.95), sorted.last());
    }
};

Pass scrollThrough(PagedGrid& grid)
{
    Pass pass;
    QScrollBar* bar = grid.view()->verticalScrollBar();
    bar->setValue(0);
    QElapsedTimer clock;
    for (;;) {
        clock.start();
        grid.view()->viewport()->repaint();
        pass.frames << clock.nsecsElapsed() / 1e6;
        QTest::qWait(kFrameIntervalMs);
        if (bar->value() >= bar->maximum())
            break;
        bar->setValue(bar->value() + kStep);
    }
    return pass;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    testsupport::DevService service;
    if (!service.start()) {
        std::fprintf(stderr, "the stand-in service did not start: %s\n", qPrintable(service.errorString()));
        return 1;
    }
    testsupport::selectHost(testsupport::hostCandidate(service.host(), QStringLiteral("client-1")));
    const long before = residentKilobytes("VmRSS:");

    // A thousand distinct addresses (the service ignores the query), so nothing is shared.
    QList<Post> posts;
    for (int i = 0; i < kPosters; ++i) {
        Post post;
        post.id = 1000 + i;
        post.post_type = QStringLiteral("movies");
        post.title = QStringLiteral("فیلم شماره %1 با نامی بلند برای بریدن").arg(i + 1);
        post.year = QString::number(1990 + i % 35);
        post.imdb_rate = QStringLiteral("7.%1").arg(i % 10);
        post.image = service.baseUrl() + QStringLiteral("/images/poster-0%1.jpg?n=%2").arg(1 + i % 8).arg(i);
        posts << post;
    }
    PagedGrid grid(
        {.columns = 6, .spacing = 12, .cellRatio = 0.5, .margins = QMargins(0, 22, 0, 22)},
        [&posts](QPainter& painter, const QRect& card, int index, CardPictures& pictures) {
            paintPosterCard(painter, card, PosterCardStyle::vertical, posts.at(index), pictures, 0);
        },
        [](int, const QRect&, const QPoint&) {});
    grid.setLayoutDirection(Qt::RightToLeft);
    grid.resize(790, 560); // the grid's share of a 1050 x 634 window beside the filter panel
    grid.setCount(kPosters);
    grid.show();
    if (!QTest::qWaitForWindowExposed(&grid))
        return 1;

    // The very first paint also lays out the grid and fills the glyph cache: reported alone.
    QElapsedTimer first;
    first.start();
    grid.view()->viewport()->repaint();
    const double firstMs = first.nsecsElapsed() / 1e6;
    const Pass arriving = scrollThrough(grid);
    const Pass loaded = scrollThrough(grid);

    std::printf("1,000 posters, grid 790 x 560, %d-unit steps; first paint %.2f ms\n", kStep, firstMs);
    arriving.print("pictures arriving:");
    loaded.print("pictures loaded:");
    std::printf("resident memory: %ld MB before the grid, %ld MB after, peak %ld MB\n", before / 1024,
                residentKilobytes("VmRSS:") / 1024, residentKilobytes("VmHWM:") / 1024);
    return 0;
}
