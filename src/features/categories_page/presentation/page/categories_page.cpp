#include "features/categories_page/presentation/page/categories_page.h"

#include "config/di/locator.h"
#include "core/widgets/common.h"
#include "core/widgets/movie_style_widget.h"
#include "core/widgets/movie_style_widget_pictures.h"
#include "features/home/presentation/widgets/card_row_view.h"
#include "features/home/presentation/widgets/section_routes.h"
#include "features/home/repositories/main_repository.h"

#include <QDebug>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int columns = 3;
constexpr int gap = 10;
constexpr int marginAcross = 24;
constexpr int marginDown = 20;
constexpr int radius = 12;
constexpr int loadAhead = 100;

// A vertically scrolling grid whose three tiles fill each row, each twice as wide as high.
class CategoriesGrid : public CardRowView {
public:
    using CardRowView::CardRowView;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        CardRowView::resizeEvent(event);
        const int cellWidth = (viewport()->width() - 1) / columns;
        setCellWidths([cellWidth](int, int) { return cellWidth; });
        setCellHeight((cellWidth - gap) / 2 + gap);
    }
    void wheelEvent(QWheelEvent* event) override { QListView::wheelEvent(event); }
};

QCoro::Task<> loadPage(QPointer<CategoriesPage> page, QCoro::Task<QList<FilterItemModel>> pending,
                       void (*append)(CategoriesPage*, const QList<FilterItemModel>&))
{
    try {
        QList<FilterItemModel> answer = co_await pending;
        if (page)
            append(page, answer);
    } catch (const std::exception& error) {
        // Not a service failure (the overall time-out, a malformed answer): `loading` stays set
        // and no further page is asked for.
        qWarning() << "Categories page could not be loaded:" << error.what();
    }
}

} // namespace

CategoriesPage::CategoriesPage(FetchPage fetch, QWidget* parent)
    : QWidget(parent)
    , m_fetch(fetch)
{
    auto paint = [this](QPainter& painter, const QRect& cell, int index, CardPictures& pictures) {
        const FilterItemModel& category = items.at(index);
        const QRect tile = cell.adjusted(gap, 0, 0, -gap);
        pictures.paint(painter, category.term_image.value_or(QString()), tile, BoxFit::cover, radius);
        QLinearGradient shade(tile.topLeft(), tile.topRight());
        shade.setColorAt(0, QColor(0, 0, 0, 138)); // 54 %
        shade.setColorAt(1, QColor(0, 0, 0, 31));  // 12 %
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedRectPath(tile, radius), shade);
        const QFont font = bold16Style();
        const int lineHeight = QFontMetrics(font).lineSpacing();
        paintElidedText(painter, QRect(tile.left() + 24, tile.center().y() - lineHeight / 2, tile.width() - 48, lineHeight),
                        category.name.value_or(QString()), font, AppColors::white, Qt::AlignRight);
    };
    auto tap = [this](int index, const QRect&, const QPoint&) { openCategory(index); };
    m_grid = new CategoriesGrid(0, paint, tap);
    m_grid->setFlow(QListView::LeftToRight);
    m_grid->setWrapping(true);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &CategoriesPage::onScroll);

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(marginAcross - gap, marginDown, marginAcross, marginDown);
    column->addWidget(m_grid);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(content, this));

    getData();
}

void CategoriesPage::getData()
{
    loading = true;
    page += 1;
    loadPage(QPointer<CategoriesPage>(this), m_fetch(page),
             [](CategoriesPage* self, const QList<FilterItemModel>& answer) { self->appendPage(answer); });
}

void CategoriesPage::appendPage(const QList<FilterItemModel>& answer)
{
    items.append(answer);
    m_grid->setCount(int(items.size()));
    loading = false;
    Q_EMIT pageLoaded();
}

void CategoriesPage::onScroll()
{
    const QScrollBar* bar = m_grid->verticalScrollBar();
    if (bar->maximum() - bar->value() < loadAhead && !loading)
        getData();
}

QVariant CategoriesPage::listingArguments(const FilterItemModel& category)
{
    IndexModel section;
    section.title = category.name.value_or(QString());
    section.type = u"all_category"_s;
    section.sort = section.type_slider = section.color = section.taxonomy = section.taxonomy_id = QString();
    const Terms term = Terms::fromJson(category.toJson());
    return QVariantList{QVariant::fromValue(section), QVariant::fromValue(term)};
}

void CategoriesPage::openCategory(int index)
{
    if (index < 0 || index >= items.size())
        return;
    openRoute({u"/see-all"_s, listingArguments(items.at(index))});
}

QCoro::Task<QList<FilterItemModel>> CategoriesPage::fetchFromService(int number)
{
    QCoro::Task<QList<FilterItemModel>> pending =
        locator().get<MainRepository>().getAllTaxonomy(u"articles?is_main=1"_s, std::nullopt, qint64(number));
    QList<FilterItemModel> result = co_await pending;
    co_return result;
}
