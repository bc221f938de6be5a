#include "features/home/presentation/page/see_all_blogger_page.h"

#include "config/router/router.h"
#include "core/player/mpv_player.h"
#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/open_route.h"
#include "features/home/presentation/widgets/video_panel.h"
#include "features/home/repositories/main_repository.h"
#include "widgets/common.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <utility>

using namespace tavora::routing;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

constexpr int gap = 12;
constexpr qreal cellRatio = 0.5;
constexpr int gridMargin = 20;
constexpr int listColumns = 7;
constexpr int entryColumns = 5;
constexpr int panelMarginAcross = 24;
constexpr int panelMarginDown = 20;
constexpr int blogTitleLines = 2; // entry titles wrap once before they are cut

// The page's background laid over the panel while it fades in or out.
class FadeCover : public QWidget {
public:
    explicit FadeCover(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    qreal opacity = 1;

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (opacity <= 0)
            return;
        QPainter painter(this);
        QColor color = AppColors::black12;
        color.setAlphaF(float(qBound(0.0, opacity, 1.0)));
        painter.fillRect(rect(), color);
    }
};

} // namespace

// The strip beside the grid that holds the video panel: as high as the page allows, the
// panel half as wide as it is high, with margins 24 across and 20 down. It cross-fades in and
// out over the page's background.
class BlogVideoStrip : public QWidget {
public:
    explicit BlogVideoStrip(QWidget* parent = nullptr)
        : QWidget(parent)
        , m_cover(new FadeCover(this))
        , m_fade(new QVariantAnimation(this))
    {
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(panelMarginAcross, panelMarginDown, panelMarginAcross, panelMarginDown);
        m_fade->setDuration(SeeAllBloggerPage::fadeMs);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_cover->opacity = value.toReal();
            m_cover->update();
        });
        connect(m_fade, &QVariantAnimation::finished, this, [this] {
            if (!m_shown) {
                hide();
                if (m_hidden)
                    m_hidden();
            }
        });
        hide();
    }

    void setPanel(QWidget* panel)
    {
        layout()->addWidget(panel);
        m_cover->raise();
    }

    // Fades the panel in, or out and then hides the strip and calls `hidden`.
    void fadeTo(bool shown, std::function<void()> hidden)
    {
        m_shown = shown;
        m_hidden = std::move(hidden);
        m_fade->stop();
        m_fade->setStartValue(m_cover->opacity);
        m_fade->setEndValue(shown ? 0.0 : 1.0);
        if (shown)
            show();
        m_fade->start();
    }

    [[nodiscard]] qreal coverOpacity() const { return m_cover->opacity; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_cover->setGeometry(rect());
        const int panelHeight = qMax(0, height() - 2 * panelMarginDown);
        setFixedWidth(panelHeight / 2 + 2 * panelMarginAcross);
    }

private:
    FadeCover* m_cover;
    QVariantAnimation* m_fade;
    bool m_shown = false;
    std::function<void()> m_hidden;
};

SeeAllBloggerPage::SeeAllBloggerPage(MainRepository& repository, QWidget* parent)
    : GridListingPage({.columns = listColumns,
                       .spacing = gap,
                       .cellRatio = cellRatio,
                       .margins = QMargins(gridMargin, gridMargin, gridMargin, gridMargin)},
                      parent)
    , m_repository(repository)
{
    // Right to left: the panel at the right end, the grid filling the rest.
    m_strip = new BlogVideoStrip;
    m_strip->setObjectName(u"videoStrip"_s);
    row()->insertWidget(0, m_strip);
}

QWidget* SeeAllBloggerPage::panelStrip() const
{
    return m_strip;
}

void SeeAllBloggerPage::readArgument(const QVariant& argument)
{
    // [section] or [section, entry]; anything else leaves the page on an untitled list.
    const QVariantList args = argument.toList();
    if (args.isEmpty() || args.first().metaType() != QMetaType::fromType<IndexModel>())
        return;
    section = args.first().value<IndexModel>();
    if (section.type != u"bloger"_s)
        return;
    params.post_type = section.posts.isEmpty() ? QString() : section.posts.first().post_type.value_or(QString());
    if (args.size() > 1 && args.at(1).metaType() == QMetaType::fromType<Post>()) {
        current = args.at(1).value<Post>();
        updatePanel();
        play(current->_video_url.value_or(QString()));
    }
}

QCoro::Task<QList<Post>> SeeAllBloggerPage::fetch(int number)
{
    params.page = number;
    return m_repository.getAllPost(params);
}

void SeeAllBloggerPage::paintCard(QPainter& painter, const QRect& card, const Post& item, CardPictures& pictures)
{
    // Blog titles are long: they wrap onto a second line before they are cut.
    paintPosterCard(painter, card, PosterCardStyle::vertical, item, pictures, 0, blogTitleLines);
}

void SeeAllBloggerPage::tapCard(int index, const QRect& card, const QPoint& pos)
{
    if (!posterCardTapArea(PosterCardStyle::vertical, card, 0, blogTitleLines).contains(pos))
        return; // only the poster reacts
    const Post entry = shownItems().at(index);
    if (entry.post_type.value_or(QString()).startsWith(u"bloger"_s)) {
        openEntry(entry);
        return;
    }
    openRoute({u"/movie-details"_s, entry.id ? QVariant(*entry.id) : QVariant()});
}

const QList<Post>& SeeAllBloggerPage::shownItems() const
{
    return current ? current->related : items;
}

bool SeeAllBloggerPage::pagingAllowed() const
{
    // Only the list pages on; an entry's related entries come whole.
    return savedItems.isEmpty() && !current;
}

void SeeAllBloggerPage::openEntry(const Post& entry)
{
    // Coming from the list, remember it; from one entry to another, the list stays the one to
    // go back to.
    if (savedItems.isEmpty()) {
        if (loading)
            page -= 1; // the list page on its way is dropped: ask for it again after going back
        savedItems = items;
    }
    dropPending();
    current.reset();
    if (m_panel)
        m_panel->stop();
    updatePanel();
    items.clear();
    m_entryId = QString::number(entry.id.value_or(0));
    askEntry();
}

void SeeAllBloggerPage::askEntry()
{
    m_entryFailed = false;
    loading = true;
    showItems();
    try {
        QCoro::Task<std::optional<Post>> pending = m_repository.getYoutubeOrBloggerData(m_entryId);
        awaitEntry(QPointer<SeeAllBloggerPage>(this), generation(), std::move(pending));
    } catch (const std::exception& error) {
        qWarning() << "Blog entry could not be asked for:" << error.what();
        entryFailed(generation());
    }
}

QCoro::Task<> SeeAllBloggerPage::awaitEntry(QPointer<SeeAllBloggerPage> page, quint64 generation,
                                            QCoro::Task<std::optional<Post>> pending)
{
    try {
        std::optional<Post> answer = co_await pending;
        if (page)
            page->takeEntry(generation, answer);
    } catch (const std::exception& error) {
        qWarning() << "Blog entry could not be read:" << error.what();
        if (page)
            page->entryFailed(generation);
    } catch (...) {
        qWarning() << "Blog entry could not be read.";
        if (page)
            page->entryFailed(generation);
    }
}

void SeeAllBloggerPage::takeEntry(quint64 forGeneration, const std::optional<Post>& answer)
{
    if (forGeneration != generation())
        return; // the viewer has gone back or opened another entry since
    loading = false;
    current = answer; // none after a service failure: an empty grid, the list still saved
    if (current)
        items.append(current->related);
    showItems();
    updatePanel();
    if (current)
        play(current->_video_url.value_or(QString()));
    Q_EMIT pageLoaded();
}

void SeeAllBloggerPage::entryFailed(quint64 forGeneration)
{
    if (forGeneration != generation())
        return;
    m_entryFailed = true;
    showFailure();
    Q_EMIT pageLoaded();
}

void SeeAllBloggerPage::retry()
{
    if (m_entryFailed)
        askEntry(); // the same entry again
    else
        GridListingPage::retry();
}

void SeeAllBloggerPage::goBack()
{
    if (savedItems.isEmpty()) {
        backRoute();
        return;
    }
    dropPending();
    loading = false;
    m_entryFailed = false;
    if (m_panel)
        m_panel->stop();
    items = savedItems;
    savedItems.clear();
    current.reset();
    clearFailure();
    showItems();
    updatePanel();
}

void SeeAllBloggerPage::play(const QString& address)
{
    if (!m_panel) {
        // The engine and its view are made at first use.
        m_panel = new VideoPanel(VideoPanel::Kind::standard);
        m_panel->setObjectName(u"blogVideo"_s);
        m_panel->setCornerColor(AppColors::black12);
        m_strip->setPanel(m_panel);
    }
    m_panel->openVideo(address);
}

void SeeAllBloggerPage::updatePanel()
{
    const bool shown = current.has_value();
    if (shown == m_panelShown)
        return;
    m_panelShown = shown;
    if (shown)
        setGridForPanel(true);
    QPointer<SeeAllBloggerPage> self(this);
    m_strip->fadeTo(shown, [self] {
        if (self && !self->m_panelShown)
            self->setGridForPanel(false);
    });
}

void SeeAllBloggerPage::setGridForPanel(bool panel)
{
    PagedGrid::Shape shape = pagedGrid()->shape();
    shape.columns = panel ? entryColumns : listColumns;
    // Beside the panel the grid leaves no margin on its right.
    shape.margins = QMargins(gridMargin, gridMargin, panel ? 0 : gridMargin, gridMargin);
    pagedGrid()->setShape(shape);
}

void SeeAllBloggerPage::hideEvent(QHideEvent* event)
{
    // Another page now covers this one: its video does not play on unseen.
    if (!event->spontaneous() && m_panel)
        m_panel->player()->pause();
    GridListingPage::hideEvent(event);
}

} // namespace tavora::home
