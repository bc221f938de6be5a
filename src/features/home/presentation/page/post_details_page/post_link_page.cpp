/*
 * Leads from a title to its playable links: seasons, then the episodes of one season, then the
 * link rows of one episode, while a film goes straight to its rows. `state` holds the record and
 * the place reached in it, and `render()` picks one of the three builders from it. Tiles and
 * buttons call back with an index; the handler changes `state`, sends any write in the background
 * and renders again. The backdrop, the subtitle and the report button lie outside the layouts and
 * are placed by hand. Adding a download is a coroutine that reports back through
 * `state.addingRow`.
 */
#include "features/home/presentation/page/post_details_page/post_link_page.h"

#include "config/router/router.h"
#include "core/downloads/download_manager_provider.h"
#include "core/downloads/link_download_adder.h"
#include "core/extensions/text_direction.h"
#include "features/home/presentation/widgets/post_details/title_page_widgets.h"
#include "features/home/presentation/widgets/post_details_widget/post_link_widget.h"
#include "features/home/repositories/title_writes.h"
#include "widgets/backdrop_blur.h"
#include "widgets/common.h"
#include "widgets/paint_helpers.h"
#include "widgets/photo_widget.h"
#include "widgets/scroll_bars.h"

#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::downloads;
using namespace tavora::routing;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

namespace {

constexpr qreal blurSigma = 15;
const QString microphoneIcon = QStringLiteral("assets/images/svg/microphone.svg");
const QString subtitleIcon = QStringLiteral("assets/images/svg/subtitle.svg");
constexpr QColor tileColor = AppColors::argb(0xD21C1C22);

// A tile of the seasons or episodes grid: picture, texts, then the seen mark at the far end.
// The picture keeps its width-to-height ratio at the tile's height.
class LinkTile : public ClickArea {
public:
    LinkTile(QWidget* picture, qreal aspect, QWidget* texts, QWidget* mark, std::function<void()> onTap)
        : ClickArea(std::move(onTap))
        , m_picture(picture)
        , m_aspect(aspect)
    {
        // The texts get all the stretch, which keeps the picture at its fixed size and pushes the
        // seen mark to the far end.
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(8, 8, 8, 8);
        row->setSpacing(12);
        for (QWidget* w : {picture, texts, mark})
            w->setParent(this);
        row->addWidget(picture);
        row->addWidget(texts, 1);
        row->addWidget(mark);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRectPath(rect(), 10), tileColor);
    }

    void resizeEvent(QResizeEvent* event) override
    {
        // The 16 is the row's top and bottom margin of 8 each. A tile 116 high gives a picture 100
        // high, and 75 wide at a ratio of 0.75 or 125 wide at 1.25. The lower limit of 1 keeps the
        // size positive when the tile is still very flat.
        const int h = qMax(1, event->size().height() - 16);
        m_picture->setFixedSize(qRound(h * m_aspect), h);
        ClickArea::resizeEvent(event);
    }

private:
    QWidget* m_picture;
    qreal m_aspect;
};

} // namespace

PostLinkPage::PostLinkPage(DownloadManagerProvider& downloads, QWidget* parent)
    : QWidget(parent)
    , m_downloads(downloads)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    // No box of its own (a fixed height would hold it at that height when the picture
    // arrives): resizeEvent stretches it over the page.
    m_background = ImageWidget::imageNetwork(QString(), 0, BoxFit::cover, std::nullopt, 0, this);
    // Blurred with its edges extended, so it does not darken along the page's edges.
    m_background->setGraphicsEffect(new BackdropBlurEffect(blurSigma, m_background));
    // Stays hidden until a route argument brings a picture link.
    m_background->hide();

    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = appBar(
        QString(), AppColors::transparent, [this] { onBack(); }, true, body);
    m_appBar->setAttribute(Qt::WA_TranslucentBackground);
    // A child of the header bar but in no layout, so `render()` and `resizeEvent()` have to set
    // its geometry.
    m_subtitle = textLabel(QString(), regular12Style(), AppColors::grey, m_appBar);
    m_subtitle->setAlignment(Qt::AlignCenter);
    m_subtitle->hide();
    column->addWidget(m_appBar);
    m_scroll = new QScrollArea(body);
    m_scroll->setWidgetResizable(true);
    styleScrollBars(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The backdrop lies behind the scroll area and would be covered by any opaque layer. The
    // second selector reaches the content, which sits two levels down inside the viewport.
    m_scroll->setStyleSheet(
        QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    column->addWidget(m_scroll, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(body, this));

    // Belongs to the page and not to the column, so it floats over the scrolling content;
    // `resizeEvent()` positions it.
    m_reportButton = button({.color = AppColors::red00,
                             .onTap = [this] { report(); },
                             .text = QStringLiteral("گزارش خرابی"),
                             .height = 45,
                             .width = 150,
                             .icWidth = 20,
                             .iconColor = AppColors::white,
                             .iconPath = QStringLiteral("assets/images/svg/danger.svg")},
                            this);
    // Comes last because it uses the header bar, the subtitle and the scroll area. Without a
    // record it puts in an empty view.
    render();
}

void PostLinkPage::setRouteArgument(const QVariant& argument)
{
    // A fresh state drops the season, episode and tab choice of an earlier title.
    // `applyFilmTabs()` works on the record, so it follows the assignment.
    state = PostLinkState{};
    state.record = postDetailsFromArgument(argument);
    state.applyFilmTabs();
    const QString bg = state.record ? state.record->movie_bg.value_or(QString()) : QString();
    m_background->reset(bg);
    // A title without a backdrop link hides the picture, so one from an earlier argument does not
    // stay behind.
    m_background->setVisible(!bg.isEmpty());
    render();
}

void PostLinkPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_background->setGeometry(rect());
    // The stacking matters as much as the geometry: the backdrop goes below its siblings and the
    // report button above them, or the scroll area would cover the button.
    m_background->lower();
    // The button's lower edge stays 70 above the page's: on a page 800 high, a button 45 high
    // starts at 685.
    m_reportButton->move(24, height() - 70 - m_reportButton->height());
    m_reportButton->raise();
    if (m_subtitle->isVisible())
        m_subtitle->setGeometry(0, m_appBar->height() - 20, m_appBar->width(), 18);
}

void PostLinkPage::render()
{
    const PostDetailsModel* record = state.record.get();
    m_appBar->setTitle(record ? isolate(record->title.value_or(QString())) : QString());
    const ListElement* episode = state.openEpisode();
    m_subtitle->setText(episode ? isolate(episode->title.value_or(QString())) : QString());
    m_subtitle->setVisible(episode != nullptr);
    // The subtitle takes a strip 18 high that ends 2 above the bar's lower edge: in a bar 80 high
    // it runs from 60 to 78. It is placed here too because `resizeEvent()` skips it while it is
    // hidden.
    m_subtitle->setGeometry(0, m_appBar->height() - 20, m_appBar->width(), 18);

    QWidget* view = nullptr;
    // The episode is tested before the season, because an episode is opened from within an open
    // season. In the other order the page would stay on the episode grid and never reach the
    // links.
    if (state.isFilm() || episode)
        view = buildLinks();
    else if (record && state.openSeason())
        view = buildEpisodes();
    else if (record)
        view = buildSeasons();
    else
        view = new QWidget;
    view->setAttribute(Qt::WA_TranslucentBackground);
    m_content = view;
    m_scroll->setWidget(view); // deletes the previous view
}

void PostLinkPage::onBack()
{
    // `goBack()` tells whether there was a level to leave inside the page. Only when there was
    // none is the page itself closed.
    if (state.goBack())
        render();
    else
        backRoute();
}

void PostLinkPage::openSeason(int index)
{
    state.openSeasonAt(index);
    render();
}

void PostLinkPage::openEpisode(int index)
{
    state.openEpisodeAt(index);
    render();
}

void PostLinkPage::selectDubbed(bool dubbed)
{
    // A tap on the tab already chosen changes nothing and saves a rebuild.
    if (state.dubbedSelected == dubbed)
        return;
    state.selectDubbed(dubbed);
    render();
}

void PostLinkPage::toggleSeasonSeen(int index)
{
    if (!state.record || index < 0 || index >= state.record->link_download.size())
        return;
    const qint64 seasonId = state.record->link_download[index].id.value_or(0);
    // The toggle changes the local record and returns the text that tells the service which way it
    // went, so it has to run before the write. The page redraws without waiting for the answer.
    // The empty part id marks a write for the season as a whole.
    const QString type = state.toggleSeasonSeen(index);
    seeSeriesInBackground(state.record->id.value_or(0), seasonId, std::nullopt, type);
    render();
}

void PostLinkPage::toggleEpisodeSeen(int index)
{
    // The index counts within the open season, so without one there is nothing to toggle. Unlike
    // the season's write, this one carries the part id as well.
    const LinkDownload* season = state.openSeason();
    if (!season || index < 0 || index >= season->list.size())
        return;
    const qint64 seasonId = season->id.value_or(0);
    const qint64 partId = season->list[index].id.value_or(0);
    const QString type = state.toggleEpisodeSeen(index);
    seeSeriesInBackground(state.record->id.value_or(0), seasonId, partId, type);
    render();
}

void PostLinkPage::play(int row)
{
    const QVariant argument = state.playArgument(row);
    // An invalid variant means there is nothing to play for this row, and the player is not
    // opened.
    if (argument.isValid())
        nextRoute(QStringLiteral("/post-player"), argument);
}

void PostLinkPage::copyLink(int row)
{
    // The rows are worked out again from `state`, in the same way as when they were drawn, so the
    // button's index still finds its link. The range check covers a row that no longer exists.
    const QList<LinkRow> rows = state.rows();
    if (row < 0 || row >= rows.size())
        return;
    QGuiApplication::clipboard()->setText(rows[row].link);
    showSnackBar(QStringLiteral("کپی شد"), AppColors::green1E);
}

void PostLinkPage::addToDownloads(int row)
{
    const QList<LinkRow> rows = state.rows();
    // While one row shows the loading indicator, a request from another row is ignored.
    if (row < 0 || row >= rows.size() || state.addingRow)
        return;
    runAdd(row, rows[row].link);
}

QCoro::Task<> PostLinkPage::runAdd(int row, QString url)
{
    QPointer<PostLinkPage> self(this);
    // Title and picture are copied before the wait, since a new route argument can replace the
    // record in the meantime.
    const std::optional<QString> title = state.record ? state.record->title : std::nullopt;
    const std::optional<QString> image = state.record ? state.record->image : std::nullopt;
    // The row turns into the loading indicator only once the link is known not to be listed.
    auto showAdding = [self, row] {
        // The callback may run after the page is gone, so it makes its own check and does not rely
        // on the one at the end of the coroutine.
        if (!self)
            return;
        self->state.addingRow = row;
        self->render();
    };
    AddDownloadResult result;
    try {
        QCoro::Task<AddDownloadResult> adding = addLinkToDownloads(m_downloads, url, title, image, showAdding);
        result = co_await adding;
    } catch (const std::exception& e) {
        qWarning().noquote() << "adding a download failed:" << e.what();
        result.message = QStringLiteral("خطای غیر منتظره ایی پیش آمده!");
    }
    // The message is shown even when the user has left the page, as it touches no member; the
    // check of `self` therefore comes after it.
    closeSnackBar();
    switch (result.status) {
    case AddDownloadResult::added:
        showSnackBar(result.message, AppColors::green1E);
        break;
    case AddDownloadResult::alreadyListed:
        showSnackBar(result.message, AppColors::orange);
        break;
    case AddDownloadResult::failed:
        showSnackBar(result.message, AppColors::red);
        break;
    }
    if (!self)
        co_return;
    // Cleared after success and failure alike. The render that follows brings the row's download
    // button back, and `addToDownloads()` accepts requests again.
    state.addingRow.reset();
    render();
    Q_EMIT addFinished();
}

void PostLinkPage::report()
{
    // A report needs the title's id, so without one the button does nothing.
    if (!state.record || !state.record->id)
        return;
    PostLinkWidget::showReportDialog(*state.record->id);
}

// The mark has a click action of its own, apart from the tile's: tapping it toggles the seen
// state, while a tap elsewhere on the tile opens the season or episode.
QWidget* PostLinkPage::seenMark(bool seen, std::function<void()> onTap, QWidget* parent)
{
    auto* mark = new IconTextButton(QStringLiteral("assets/images/svg/eye.svg"),
                                    seen ? QStringLiteral("دیدم") : QStringLiteral("دیدی؟"),
                                    seen ? AppColors::green1E : AppColors::white, std::move(onTap), parent);
    mark->setObjectName(QStringLiteral("seenMark"));
    return mark;
}

QWidget* PostLinkPage::buildSeasons()
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(20, 20, 20, 100);
    auto* grid = new AspectGrid(3, 10, 1 / 3.2);
    QList<QWidget*> cells;
    // Needs a record; `render()` calls this only when there is one.
    const QList<LinkDownload>& seasons = state.record->link_download;
    for (int i = 0; i < seasons.size(); ++i) {
        const LinkDownload& season = seasons[i];
        // A season shows the picture of its first episode. One without episodes falls back to the
        // title's backdrop.
        const QString pic = season.list.isEmpty() ? state.record->movie_bg.value_or(QString())
                                                  : season.list.first().pic.value_or(QString());
        auto* picture = ImageWidget::imageNetwork(pic, 0, BoxFit::cover, std::nullopt, 8);
        auto* texts = new QWidget;
        auto* t = new QVBoxLayout(texts);
        t->setContentsMargins(0, 0, 0, 0);
        t->addStretch();
        t->addWidget(textLabel(isolate(season.nameseason.value_or(QString())), bold14Style(), AppColors::white));
        t->addWidget(textLabel(QStringLiteral("تعداد قسمت ها: ") + QString::number(season.list.size()),
                               regular12Style(), AppColors::grey));
        t->addStretch();
        // The callbacks keep the index and not a reference to the season, so they stay valid when
        // the record is replaced; the handler checks the index against the record of that moment.
        QWidget* mark = seenMark(
            season.see.value_or(false), [this, i] { toggleSeasonSeen(i); }, nullptr);
        auto* cell = new LinkTile(picture, 0.75, texts, mark, [this, i] { openSeason(i); });
        cell->setObjectName(QStringLiteral("seasonTile"));
        cells.append(cell);
    }
    grid->setCells(cells);
    column->addWidget(grid);
    column->addStretch();
    return holder;
}

QWidget* PostLinkPage::buildEpisodes()
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(20, 20, 20, 100);
    auto* grid = new AspectGrid(3, 10, 1 / 3.2);
    QList<QWidget*> cells;
    // Needs an open season, which `render()` has checked just before the call.
    const QList<ListElement>& episodes = state.openSeason()->list;
    for (int i = 0; i < episodes.size(); ++i) {
        const ListElement& episode = episodes[i];
        auto* picture = ImageWidget::imageNetwork(episode.pic.value_or(QString()), 0, BoxFit::cover, std::nullopt, 8);
        auto* texts = new QWidget;
        auto* t = new QVBoxLayout(texts);
        t->setContentsMargins(0, 0, 0, 0);
        t->addStretch();
        t->addWidget(textLabel(isolate(episode.title.value_or(QString())), bold14Style(), AppColors::white));
        auto* icons = new QHBoxLayout;
        // Each icon depends on its own list of available qualities, so an episode can show both,
        // one or none.
        if (!availableQualities(episode.dub).isEmpty())
            icons->addWidget(SvgWidget::svgAssets(microphoneIcon, AppColors::green1E, 20));
        if (!availableQualities(episode.sub).isEmpty())
            icons->addWidget(SvgWidget::svgAssets(subtitleIcon, AppColors::yellow0A, 20));
        icons->addStretch();
        t->addLayout(icons);
        t->addStretch();
        QWidget* mark = seenMark(
            episode.see.value_or(false), [this, i] { toggleEpisodeSeen(i); }, nullptr);
        // Episode pictures are wider than high, unlike the upright ones of the seasons, hence 1.25
        // in place of 0.75.
        auto* cell = new LinkTile(picture, 1.25, texts, mark, [this, i] { openEpisode(i); });
        cell->setObjectName(QStringLiteral("episodeTile"));
        cells.append(cell);
    }
    grid->setCells(cells);
    column->addWidget(grid);
    column->addStretch();
    return holder;
}

QWidget* PostLinkPage::buildLinks()
{
    // Shares of the window (not of the page beside the side menu).
    const QSize screen = getScreenSize();
    // Takes 40 percent of the window but at least 360: a window 1280 wide gives 512, while one 800
    // wide would give 320 and is raised to 360. The tabs and every link row use this width, so
    // their edges line up.
    const int width = qMax(360, int(screen.width() * 0.4));
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, int(screen.height() * 0.1), 0, 100);
    column->setSpacing(12);

    auto* tabs = new QWidget(holder);
    tabs->setObjectName(QStringLiteral("versionTabs"));
    tabs->setFixedWidth(width);
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(10);
    if (state.showDubbedTab) {
        AppButton* dub = button({.color = state.dubbedSelected ? AppColors::green1E : AppColors::grey3A,
                                 .onTap = [this] { selectDubbed(true); },
                                 .text = QStringLiteral("دوبله فارسی"),
                                 .height = 45,
                                 .width = 0},
                                tabs);
        dub->setObjectName(QStringLiteral("dubbedTab"));
        // Lifts the button's width limits so that the row's stretch decides. With both tabs in a
        // row 512 wide and a gap of 10, each gets 251; a single tab fills the row.
        dub->setMinimumWidth(0);
        dub->setMaximumWidth(QWIDGETSIZE_MAX);
        tabRow->addWidget(dub, 1);
    }
    if (state.showSubtitledTab) {
        const bool selected = !state.dubbedSelected;
        AppButton* sub = button({.color = selected ? AppColors::yellow0A : AppColors::grey3A,
                                 .onTap = [this] { selectDubbed(false); },
                                 .text = QStringLiteral("زیرنویس چسبیده"),
                                 .height = 45,
                                 .width = 0,
                                 .textColor = selected ? AppColors::black : AppColors::white},
                                tabs);
        sub->setObjectName(QStringLiteral("subtitledTab"));
        sub->setMinimumWidth(0);
        sub->setMaximumWidth(QWIDGETSIZE_MAX);
        tabRow->addWidget(sub, 1);
    }
    column->addWidget(tabs, 0, Qt::AlignHCenter);

    // The position in this list is the index handed to `addToDownloads()`, `copyLink()` and
    // `play()`, so the rows must be drawn in this order with none left out.
    const QList<LinkRow> rows = state.rows();
    const QColor labelColor = state.dubbedSelected ? AppColors::green1E : AppColors::yellow0A;
    for (int i = 0; i < rows.size(); ++i) {
        auto* rowWidget = new RoundedPanel(tileColor, 10, holder);
        rowWidget->setObjectName(QStringLiteral("linkRow"));
        rowWidget->setFixedWidth(width);
        auto* r = new QHBoxLayout(rowWidget);
        r->setContentsMargins(16, 8, 16, 8);
        // An empty `addingRow` equals no index, so row 0 is not mistaken for being added when
        // nothing is under way.
        if (state.addingRow == i) {
            LoadingIndicator* spinner = loading(AppColors::orangeAccent, rowWidget);
            spinner->setObjectName(QStringLiteral("addingIndicator"));
            spinner->setFixedSize(40, 40);
            r->addWidget(spinner);
        } else {
            auto* download = new IconTextButton(
                QStringLiteral("assets/images/svg/import.svg"), QStringLiteral("دانلود"), AppColors::white,
                [this, i] { addToDownloads(i); }, rowWidget);
            download->setObjectName(QStringLiteral("downloadButton"));
            // The long press belongs to the download button, so a row that shows the loading
            // indicator has no way to copy its link until the add has ended.
            download->setOnLongPress([this, i] { copyLink(i); });
            r->addWidget(download);
        }
        QLabel* label = textLabel(isolate(rows[i].label), bold14Style(), labelColor, rowWidget);
        label->setObjectName(QStringLiteral("rowLabel"));
        r->addWidget(label, 1, Qt::AlignCenter);
        // Built outside the branch above, so a row can still be played while its download is being
        // added.
        auto* playButton = new IconTextButton(
            QStringLiteral("assets/images/svg/play.svg"), QStringLiteral("پخش"), AppColors::white,
            [this, i] { play(i); }, rowWidget);
        playButton->setObjectName(QStringLiteral("playButton"));
        r->addWidget(playButton);
        column->addWidget(rowWidget, 0, Qt::AlignHCenter);
    }
    column->addStretch();
    return holder;
}

} // namespace tavora::home
