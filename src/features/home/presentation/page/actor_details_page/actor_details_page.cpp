/*
 * Shows one person: portrait, name, tabs for films and series, and a biography. setRouteArgument
 * stores the id and starts getData, which asks the repository, stores the result and signals
 * loaded. The content is not updated in place: render builds it anew from loading, actor and
 * selectedTab, so a change to one of these needs a render call to become visible. The app bar and
 * the scroll area are built once and stay.
 */
#include "features/home/presentation/page/actor_details_page/actor_details_page.h"

#include "core/extensions/text_direction.h"
#include "core/style/app_colors.h"
#include "features/home/presentation/widgets/post_details/poster_grid.h"
#include "features/home/presentation/widgets/post_details/title_page_widgets.h"
#include "features/home/repositories/main_repository.h"
#include "widgets/common.h"
#include "widgets/scroll_bars.h"

#include <QAbstractTextDocumentLayout>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

namespace {

constexpr int portraitSize = 150;

// The biography: service HTML shown as rich text that loads nothing remote and follows no
// link by itself.
class BiographyView : public QTextBrowser {
public:
    explicit BiographyView(const QString& html, QWidget* parent = nullptr)
        : QTextBrowser(parent)
    {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        setFrameShape(QFrame::NoFrame);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; color: white; }"));
        setFont(regular14Style());
        // A document's default style sheet applies only to HTML set afterwards, so it has to come
        // before setHtml.
        document()->setDefaultStyleSheet(
            QStringLiteral("p, div, span, li { color: %1; }").arg(AppColors::white.name()));
        setHtml(html);
        // A new width wraps the text differently and changes its height. The view's own scroll
        // bars are off, so it is kept as tall as the document plus 8 pixels and the page's scroll
        // area does the scrolling.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this](const QSizeF& size) { setFixedHeight(int(size.height()) + 8); });
    }

    // Images, style sheets and anything else the HTML names are never fetched.
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

} // namespace

ActorDetailsPage::ActorDetailsPage(MainRepository* repository, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = appBar(QString());
    column->addWidget(m_appBar);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    styleScrollBars(m_scroll);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_scroll, 1);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(body, this));
    // render uses m_appBar and m_scroll, so it can only run once both exist.
    render();
}

void ActorDetailsPage::setRouteArgument(const QVariant& argument)
{
    actorId = argument.toString();
    getData();
}

QCoro::Task<> ActorDetailsPage::getData()
{
    // The page may be destroyed while a request is pending. The guarded pointer is null then, so
    // it is checked before a member is touched again.
    QPointer<ActorDetailsPage> self(this);
    loading = true;
    render();
    std::optional<ActorModel> found;
    // The id and the repository pointer are held in locals, so the second request does not read
    // members of a page that may be gone by then.
    const QString key = actorId;
    try {
        if (MainRepository* repo = m_repository) {
            QCoro::Task<std::optional<ActorModel>> asking = repo->getActor(key);
            found = co_await asking;
            // The same id is tried as a director only when no actor was found; an exception from
            // the first request skips the second.
            if (!found) {
                QCoro::Task<std::optional<ActorModel>> askingDirector = repo->getDirector(key);
                found = co_await askingDirector;
            }
        }
    } catch (const std::exception& e) {
        // After a failure found stays empty, and the page leaves the loading state just as it does
        // for an unknown person.
        qWarning().noquote() << "reading the person failed:" << e.what();
    }
    if (!self)
        co_return;
    actor = found;
    loading = false;
    render();
    Q_EMIT loaded();
}

QList<Post> ActorDetailsPage::postsOfTab(int tab) const
{
    QList<Post> out;
    if (!actor || tab > 1)
        return out;
    const QString kind = tab == 0 ? QStringLiteral("movies") : QStringLiteral("series");
    for (const Post& post : actor->movies) {
        if (post.post_type == kind)
            out.append(post);
    }
    return out;
}

QList<std::pair<int, QString>> ActorDetailsPage::tabs() const
{
    QList<std::pair<int, QString>> out;
    if (!postsOfTab(0).isEmpty())
        out.append({0, QStringLiteral("فیلم ها")});
    if (!postsOfTab(1).isEmpty())
        out.append({1, QStringLiteral("سریال ها")});
    // The numbers are fixed identities, not positions: without films the row starts at 1 or 2. The
    // biography tab is there even when no person was found.
    out.append({2, QStringLiteral("بیوگرافی")});
    return out;
}

void ActorDetailsPage::selectTab(int tab)
{
    selectedTab = tab;
    render();
}

void ActorDetailsPage::render()
{
    // Missing details become empty texts, so an unknown person still gets the whole layout.
    const std::optional<Info> info = actor ? actor->info : std::nullopt;
    const QString name = info ? info->name.value_or(QString()) : QString();
    m_appBar->setTitle(isolate(name));

    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    if (loading) {
        // The namespace is needed because the member loading hides the function of the same name.
        column->addWidget(widgets::loading(), 1);
        // setWidget destroys the previous content, so m_content moves to the new holder along with
        // it, and pointers to children of the old one must not be kept.
        m_content = holder;
        m_scroll->setWidget(holder);
        return;
    }
    const QString image = info ? info->profile.value_or(QString()) : QString();
    QWidget* portrait = servicePicture(image, portraitSize, portraitSize, portraitSize / 2.0);
    portrait->setObjectName(QStringLiteral("portrait"));
    column->addWidget(portrait, 0, Qt::AlignHCenter);
    QLabel* nameLabel = textLabel(isolate(name), regular14Style(), AppColors::white);
    nameLabel->setAlignment(Qt::AlignCenter);
    column->addWidget(nameLabel, 0, Qt::AlignHCenter);

    auto* tabRow = new QHBoxLayout;
    tabRow->setSpacing(20);
    tabRow->addStretch();
    for (const auto& [index, label] : tabs()) {
        const bool open = index == selectedTab;
        // The click comes after the loop has ended, so the handler captures its own copy of the
        // tab number.
        const int target = index;
        auto* item = new ClickArea([this, target] { selectTab(target); });
        item->setObjectName(QStringLiteral("actorTab"));
        item->setProperty("label", label);
        auto* c = new QVBoxLayout(item);
        c->setContentsMargins(0, 0, 0, 0);
        c->setSpacing(4);
        c->addWidget(textLabel(label, bold14Style(), open ? AppColors::white : AppColors::grey, item), 0,
                     Qt::AlignHCenter);
        // A closed tab keeps a transparent bar, so its label stays level with that of the open
        // one.
        auto* bar = new RoundedPanel(open ? AppColors::yellow0A : AppColors::transparent, 1.5, item);
        bar->setFixedSize(30, 3);
        c->addWidget(bar, 0, Qt::AlignHCenter);
        tabRow->addWidget(item);
    }
    tabRow->addStretch();
    column->addLayout(tabRow);

    if (selectedTab == 2) {
        auto* bio = new BiographyView(info ? info->description.value_or(QString()) : QString());
        bio->setObjectName(QStringLiteral("biography"));
        column->addWidget(bio);
    } else {
        AspectGrid* grid = posterGrid(postsOfTab(selectedTab), 7, 10, 9.0 / 5.0);
        grid->setObjectName(QStringLiteral("actorGrid"));
        column->addWidget(grid);
    }
    column->addStretch();
    m_content = holder;
    m_scroll->setWidget(holder);
}

} // namespace tavora::home
