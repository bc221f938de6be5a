/*
 * Loads a list of sections and shows it in a stack of three children: the loading indicator, the
 * retry notice and the list. `getData()` switches to the indicator and starts `loadFeed()`, a
 * coroutine that waits for the subclass's `fetchSections()` and then writes into the page. On
 * success it goes through `sections`, then `views`, then `render()`; an exception leads to
 * `showError()`. Both ends clear `loading` first and emit `loaded()`.
 */
#include "features/home/presentation/page/feed_page.h"

#include "features/home/presentation/widgets/lazy_section_list.h"
#include "widgets/common.h"
#include "widgets/retry_notice.h"

#include <QDebug>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<> loadFeed(QPointer<FeedPage> page, QCoro::Task<QList<IndexModel>> pending)
{
    try {
        QList<IndexModel> result = co_await pending;
        // The page can be destroyed during the wait; the QPointer is then null and the answer is
        // dropped.
        if (!page)
            co_return;
        page->sections = result;
        // Must come before `render()`, which hands over `views` as they stand.
        page->fillingUiWidget();
        page->loading = false;
        page->render();
    } catch (const std::exception& error) {
        qWarning() << "Feed could not be loaded:" << error.what();
        if (page) {
            page->loading = false;
            page->showError();
        }
    }
}

} // namespace

// No fetch starts here: `fetchSections()` is still pure virtual while this constructor runs, so
// the subclass calls `getData()` from its own.
FeedPage::FeedPage(FeedSources sources, QWidget* parent)
    : QWidget(parent)
    , m_sources(sources)
    , m_stack(new QStackedWidget)
    , m_loading(new QWidget)
    , m_error(retryNotice(readFailedText(), [this] { getData(); }))
    , m_list(new LazySectionList)
{
    auto* wrapper = new QVBoxLayout(this);
    wrapper->setContentsMargins(0, 0, 0, 0);
    wrapper->addWidget(directionality(m_stack, this));

    auto* loadingBox = new QVBoxLayout(m_loading);
    loadingBox->addWidget(widgets::loading(), 0, Qt::AlignCenter);

    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_error);
    m_stack->addWidget(m_list);
}

bool FeedPage::showsError() const
{
    return m_stack->currentWidget() == m_error;
}

void FeedPage::getData()
{
    loading = true;
    m_stack->setCurrentWidget(m_loading);
    loadFeed(QPointer<FeedPage>(this), fetchSections());
}

QList<SectionView> FeedPage::fillingUiWidget()
{
    views = home::fillingUiWidget(sections, &m_sources);
    return views;
}

void FeedPage::render()
{
    m_list->setViews(views);
    m_stack->setCurrentWidget(m_list);
    Q_EMIT loaded();
}

void FeedPage::showError()
{
    m_stack->setCurrentWidget(m_error);
    Q_EMIT loaded();
}

} // namespace tavora::home
