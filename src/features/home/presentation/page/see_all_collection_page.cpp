/*
 * Shows collections as a paged grid of wide tiles under a search box. Typing starts a timer, and
 * when it runs out the listing restarts, so that fetch asks for pages with the text then in the
 * box. paintCard draws the picture, a shade and two lines of text on top of each other, in that
 * order. A tap turns the collection into the arguments of the general listing route.
 */
#include "features/home/presentation/page/see_all_collection_page.h"

#include "core/style/app_colors.h"
#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/open_route.h"
#include "features/home/repositories/main_repository.h"
#include "widgets/common.h"
#include "widgets/input_widget/input_widget.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

constexpr int columns = 4;
constexpr int gap = 12;
constexpr qreal cellRatio = 1.6;
constexpr int marginAcross = 24;
constexpr int marginDown = 12;
constexpr int radius = 12;
constexpr int innerMargin = 20;
constexpr int nameCountGap = 6;

// "تعداد : 12"; nothing after the colon when the count is missing.
QString countLine(const Post& collection)
{
    return u"تعداد : "_s + (collection.count ? QString::number(*collection.count) : QString());
}

} // namespace

SeeAllCollectionPage::SeeAllCollectionPage(MainRepository& repository, QWidget* parent)
    : GridListingPage({.columns = columns,
                       .spacing = gap,
                       .cellRatio = cellRatio,
                       .margins = QMargins(marginAcross, marginDown, marginAcross, marginDown)},
                      parent)
    , m_repository(repository)
{
    // Made before the search box, whose onChange handler uses it.
    m_searchTimer = new QTimer(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(searchDelayMs);
    m_searchTimer->setTimerType(Qt::PreciseTimer); // a full second, never a little less
    // A new query: page 1 of an empty list; answers still on their way for the old one are
    // dropped.
    connect(m_searchTimer, &QTimer::timeout, this, [this] { restart(); });

    m_search = InputWidget::input(
        {.hint = u"جستجو"_s, .fillColor = AppColors::black2D, .isBorder = false, .onChange = [this](const QString&) {
             // Starting a running timer begins its interval again, so a burst of keystrokes leads
             // to one restart, counted from the last of them.
             m_searchTimer->start();
         }});
    m_search->setObjectName(u"collectionSearch"_s);
    // The search box stays while a new query loads, so typing is never interrupted; the
    // loading indicator takes the grid's place.
    column()->insertSpacing(1, 12);
    // The spacing has just taken index 1, so the box goes in at 2, directly below the gap.
    column()->insertWidget(2, m_search, 0, Qt::AlignHCenter);
}

// The box is half as wide as the whole window, not the page: a window of 1281 gives 640. The width
// is only worked out again when the page itself is resized.
void SeeAllCollectionPage::resizeEvent(QResizeEvent* event)
{
    GridListingPage::resizeEvent(event);
    m_search->setFixedWidth(qMax(1, window()->width() / 2));
}

QCoro::Task<QList<Post>> SeeAllCollectionPage::fetch(int number)
{
    // The text is read at the moment a page is asked for. Trimming makes a query of blanks the
    // same as an empty one.
    return m_repository.getAllColection(number, m_search->text().trimmed());
}

void SeeAllCollectionPage::paintCard(QPainter& painter, const QRect& tile, const Post& collection,
                                     CardPictures& pictures)
{
    pictures.paint(painter, collection.image_collection.value_or(QString()), tile, BoxFit::cover, radius);
    // The gradient runs upwards: stop 0 is the bottom edge, where the text stands and the shade
    // has to be darkest.
    QLinearGradient shade(tile.bottomLeft(), tile.topLeft());
    shade.setColorAt(0, AppColors::withAlpha(AppColors::black, 222)); // 87 %
    shade.setColorAt(1, AppColors::withAlpha(AppColors::black, 31));  // 12 %
    // Saved and restored so that antialiasing does not stay on for whatever is painted next with
    // this painter. The path has the picture's own corner radius, which keeps the shade inside its
    // rounded corners.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRectPath(tile, radius), shade);
    painter.restore();

    const QFont nameFont = bold14Style();
    const QFont countFont = regular12Style();
    const int nameHeight = QFontMetrics(nameFont).lineSpacing();
    const int countHeight = QFontMetrics(countFont).lineSpacing();
    const QRect text = tile.adjusted(innerMargin, innerMargin, -innerMargin, -innerMargin);
    const QRect countBox(text.left(), text.bottom() + 1 - countHeight, text.width(), countHeight);
    const QRect nameBox(text.left(), countBox.top() - nameCountGap - nameHeight, text.width(), nameHeight);
    QColor dim = AppColors::white;
    dim.setAlphaF(0.7);
    paintElidedText(painter, nameBox, collection.name.value_or(QString()), nameFont, AppColors::white, Qt::AlignRight);
    paintElidedText(painter, countBox, countLine(collection), countFont, dim, Qt::AlignRight);
}

QVariant SeeAllCollectionPage::listingArguments(const Post& collection)
{
    // Going through JSON carries over the fields both models know by the same key. Title and type
    // are set afterwards so that they win over whatever the conversion filled in.
    IndexModel listing = IndexModel::fromJson(collection.toJson());
    listing.title = collection.name.value_or(QString());
    listing.type = u"collection"_s;
    // A missing id becomes an invalid QVariant rather than being left out, so the list has two
    // entries either way.
    return QVariantList{QVariant::fromValue(listing), collection.id ? QVariant(*collection.id) : QVariant()};
}

// The whole tile reacts, so its rectangle and the position are not needed; the index must lie
// within shownItems().
void SeeAllCollectionPage::tapCard(int index, const QRect&, const QPoint&)
{
    openRoute({u"/see-all"_s, listingArguments(shownItems().at(index))});
}

} // namespace tavora::home
