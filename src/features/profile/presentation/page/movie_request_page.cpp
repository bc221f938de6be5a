/*
 * Shows the viewer's requests, the titles added for them and the new-request form through nested
 * switches: a loading switch around a stack of lists and form, with a second stack inside the
 * lists for the two tabs. State lives in the public fields; the handlers change fields and then
 * call render(), which pushes them all to the widgets. getData() and sendRequest() are coroutines
 * that may outlive the page, so they check a QPointer after waiting and before touching members.
 * An accepted send starts a new load, and a load counter makes sure only the newest load fills the
 * lists.
 */
#include "features/profile/presentation/page/movie_request_page.h"

#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/movie_style_widget.h"
#include "features/home/presentation/widgets/open_route.h"
#include "features/home/presentation/widgets/paged_grid.h"
#include "features/profile/presentation/widgets/request_card.h"
#include "features/profile/presentation/widgets/request_form.h"
#include "features/profile/repositories/profile_repository.h"
#include "widgets/common.h"
#include "widgets/input_widget/input_widget.h"
#include "widgets/loading_switch.h"
#include "widgets/scroll_bars.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QPointer>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace tavora::home;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

using namespace Qt::StringLiterals;

namespace {

constexpr int topGap = 20;
constexpr int buttonHeight = 45;
// Used as the spacing between the tabs and again in applyWidths(), which subtracts it; the two
// must agree or the tabs no longer fill their share.
constexpr int tabGap = 10;
constexpr int cardGap = 12;
constexpr int gridColumns = 7;
constexpr int gridGap = 12;

// Takes over `content`, which must already have its layout, as QScrollArea needs it before
// setWidget(). The returned area has no parent until the caller adds it to a stack.
QScrollArea* transparentScroll(QWidget* content)
{
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the content follow the viewport's width, so the stretches and centred items inside have
    // room to centre in.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No style sheet here: it would reach the form's text fields and paint over them.
    scroll->viewport()->setAutoFillBackground(false);
    styleScrollBars(scroll);
    content->setAutoFillBackground(false);
    scroll->setWidget(content);
    return scroll;
}

// The withdrawal is not waited for, and its answer changes nothing on screen.
QCoro::Task<> sendRemoval(ProfileRepository& repository, qint64 id)
{
    // Uses only the repository and the id, never the page, so the page may close while the call is
    // under way; the repository must outlive it. The caller drops the task, so failures are logged
    // here or they would go unnoticed.
    try {
        QCoro::Task<bool> pending = repository.removeRequest(id);
        const bool removed = co_await pending;
        Q_UNUSED(removed);
    } catch (const std::exception& error) {
        qWarning() << "A request could not be withdrawn:" << error.what();
    } catch (...) {
        qWarning() << "A request could not be withdrawn.";
    }
}

} // namespace

MovieRequestPage::MovieRequestPage(ProfileRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::black12);
    setPalette(pal);

    m_form = new RequestForm;
    m_form->onBack = [this] { leaveForm(); };
    m_form->onSelectType = [this](bool isFilm) { selectType(isFilm); };
    m_form->onSend = [this] { sendRequest(); };
    // Shortcuts to the form's inputs: sendRequest() reads them and clearForm() empties them.
    nameEn = m_form->nameEnInput();
    nameFa = m_form->nameFaInput();
    year = m_form->yearInput();
    auto* formHost = new QWidget;
    auto* formRow = new QHBoxLayout(formHost);
    formRow->setContentsMargins(AppSizes::pagePadding, 0, AppSizes::pagePadding, AppSizes::pagePadding);
    formRow->addStretch(1);
    formRow->addWidget(m_form, 0, Qt::AlignTop);
    formRow->addStretch(1);
    m_formPage = transparentScroll(formHost);

    m_listsPage = buildLists();

    m_mainStack = new QStackedWidget;
    m_mainStack->addWidget(m_listsPage);
    m_mainStack->addWidget(m_formPage);

    m_content = new QWidget;
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, topGap, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_mainStack, 1);

    m_body = new LoadingSwitch(m_content);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(directionality(m_body, this));

    // Has to come after all widgets are made, because render() uses both stacks, the form, the
    // tabs and the grid without null checks.
    render();
    getData();
}

// Sets the tab buttons, the card column, the grid and the tab stack as members along the way;
// render() and applyWidths() depend on them. The returned page has no parent until it joins
// m_mainStack.
QWidget* MovieRequestPage::buildLists()
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* tabs = new QHBoxLayout;
    tabs->setSpacing(tabGap);
    tabs->addStretch(1);
    // The width of 150 here and on the other two buttons is only a start; applyWidths() replaces
    // it.
    m_requestsTab = button({.color = AppColors::yellow0A,
                            .onTap = [this] { selectTab(false); },
                            .text = u"درخواست جدید"_s,
                            .height = buttonHeight,
                            .width = 150});
    m_requestsTab->setObjectName(u"requestsTab"_s);
    m_titlesTab = button({.color = AppColors::grey,
                          .onTap = [this] { selectTab(true); },
                          .text = u"درخواستی من"_s,
                          .height = buttonHeight,
                          .width = 150});
    m_titlesTab->setObjectName(u"titlesTab"_s);
    tabs->addWidget(m_requestsTab);
    tabs->addWidget(m_titlesTab);
    tabs->addStretch(1);
    column->addLayout(tabs);

    // The requests: cards, then the button that opens the form.
    auto* cardsHost = new QWidget;
    m_cardColumn = new QVBoxLayout(cardsHost);
    m_cardColumn->setContentsMargins(AppSizes::pagePadding, 0, AppSizes::pagePadding, AppSizes::pagePadding);
    m_cardColumn->setSpacing(cardGap);
    m_newRequest = button({.color = AppColors::green1E,
                           .onTap = [this] { showForm(); },
                           .text = u"درخواست جدید"_s,
                           .height = buttonHeight,
                           .width = 150});
    m_newRequest->setObjectName(u"newRequestButton"_s);
    // Spacing, button and stretch stay behind the cards: renderCards() inserts card i at layout
    // position i, which pushes these three down.
    m_cardColumn->addSpacing(8);
    m_cardColumn->addWidget(m_newRequest, 0, Qt::AlignHCenter);
    m_cardColumn->addStretch(1);
    m_requestsPage = transparentScroll(cardsHost);

    // The titles added in answer to requests.
    auto paint = [this](QPainter& painter, const QRect& card, int index, CardPictures& pictures) {
        // Reads `titles` at paint time, not a copy. The grid only knows the count render() last
        // gave it, so the index is checked against the list itself.
        if (index >= 0 && index < titles.size())
            paintPosterCard(painter, card, PosterCardStyle::vertical, titles.at(index), pictures, 0);
    };
    auto tap = [this](int index, const QRect& card, const QPoint& pos) {
        // Only the part of the cell that belongs to the poster card reacts; a tap elsewhere in the
        // cell is ignored.
        if (posterCardTapArea(PosterCardStyle::vertical, card, 0).contains(pos))
            openTitle(index);
    };
    m_grid = new PagedGrid(
        {.columns = gridColumns,
         .spacing = gridGap,
         .cellRatio = 0.5,
         .margins = QMargins(AppSizes::pagePadding, 0, AppSizes::pagePadding, AppSizes::pagePadding)},
        paint, tap);
    // Loading is already shown for the whole page by m_body.
    m_grid->setShowsIndicator(false);

    m_tabStack = new QStackedWidget;
    m_tabStack->addWidget(m_requestsPage);
    m_tabStack->addWidget(m_grid);
    column->addWidget(m_tabStack, 1);
    return page;
}

bool MovieRequestPage::showsLoading() const
{
    return m_body->showsLoading();
}

// Copies every state field to the widgets and can be called at any time after construction. A
// method that changes a field must call it, or the screen keeps the old state.
void MovieRequestPage::render()
{
    m_body->setLoading(loading);
    m_mainStack->setCurrentWidget(formShown ? m_formPage : m_listsPage);
    m_requestsTab->setColor(titlesTab ? AppColors::grey : AppColors::yellow0A);
    m_titlesTab->setColor(titlesTab ? AppColors::green1E : AppColors::grey);
    m_tabStack->setCurrentWidget(titlesTab ? static_cast<QWidget*>(m_grid) : m_requestsPage);
    m_form->setFilm(film);
    m_form->setSending(sending);
    renderCards();
    m_grid->setCount(int(titles.size()));
    m_grid->setLoading(loading);
    applyWidths();
}

void MovieRequestPage::renderCards()
{
    // The cards are made again only when the list changed.
    bool same = m_cards.size() == requests.size();
    // Stops at the first difference. With equal lists the existing cards stay, so switching a tab
    // or the film type does not rebuild them.
    for (qsizetype i = 0; same && i < m_cards.size(); ++i)
        same = m_cards[i]->request() == requests[i];
    if (same)
        return;
    for (RequestCard* card : std::as_const(m_cards)) {
        // A card may go from inside its own tap: it is deleted once the tap is over.
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    for (qsizetype i = 0; i < requests.size(); ++i) {
        auto* card = new RequestCard(requests[i]);
        // The position is looked up at the click, not captured, so it is right for the current
        // list. A card already replaced gives -1, which removeRequest() rejects.
        connect(card->removeButton(), &QAbstractButton::clicked, this,
                [this, card] { removeRequest(int(m_cards.indexOf(card))); });
        // Old cards remain in the layout, hidden, until they are deleted. With old cards A and B
        // and one new card C the order is C, A, B, spacing, button; once A and B are gone, C is
        // directly above the spacing.
        m_cardColumn->insertWidget(int(i), card, 0, Qt::AlignHCenter);
        card->show(); // at once, not when the layout gets round to it
        m_cards.append(card);
    }
    applyWidths();
}

// Sizes follow the window but never exceed the page's own room. With a window of 1400 and room for
// 900, cards and form get 560, each tab (560 - 10) / 2 = 275 and the new-request button 280. With
// room for only 400, cards and form get 400, each tab 195 and the button still 280.
void MovieRequestPage::applyWidths()
{
    const int windowWidth = window() ? window()->width() : width();
    // At least 1, since qBound() needs its upper limit to be no lower than its lower one.
    const int room = qMax(1, width() - 2 * AppSizes::pagePadding);
    const int twoFifths = qBound(1, windowWidth * 2 / 5, room);
    const int tabWidth = qMax(1, (twoFifths - tabGap) / 2);
    m_requestsTab->setFixedWidth(tabWidth);
    m_titlesTab->setFixedWidth(tabWidth);
    m_newRequest->setFixedWidth(qBound(1, windowWidth / 5, room));
    for (RequestCard* card : std::as_const(m_cards))
        card->setFixedWidth(twoFifths);
    m_form->setFormWidth(twoFifths);
}

void MovieRequestPage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    applyWidths();
}

QCoro::Task<> MovieRequestPage::getData()
{
    // Each call takes a new number. If load 2 starts while load 1 waits, load 1 finds 2 instead of
    // 1 and stops without touching the lists or `loading`; load 2 clears `loading` itself.
    const quint64 generation = ++m_loadGeneration;
    loading = true;
    render();
    QPointer<MovieRequestPage> self(this);
    // Collected in locals so that both lists change together. If the second fetch throws, the
    // requests already read are still shown, with no titles.
    QList<MovieRequestModel> newRequests;
    QList<Post> newTitles;
    try {
        ProfileRepository& repository = m_repository;
        QCoro::Task<QList<MovieRequestModel>> pendingRequests = repository.listRequest();
        newRequests = co_await pendingRequests;
        if (!self)
            co_return;
        QCoro::Task<QList<Post>> pendingTitles = repository.listMovieRequest();
        newTitles = co_await pendingTitles;
    } catch (const std::exception& error) {
        // The repository gives empty lists on failures; anything else ends the same way.
        qWarning() << "The title requests could not be read:" << error.what();
    }
    // `self` is tested first because the counter is a member of the page.
    if (!self || generation != m_loadGeneration)
        co_return; // the page is gone, or a newer load owns the lists
    requests = newRequests;
    titles = newTitles;
    loading = false;
    render();
    Q_EMIT loaded();
}

QCoro::Task<> MovieRequestPage::sendRequest()
{
    if (sending)
        co_return;
    const QString en = nameEn->text().trimmed();
    const QString fa = nameFa->text().trimmed();
    const QString releaseYear = year->text().trimmed();
    if (en.isEmpty() || fa.isEmpty() || releaseYear.isEmpty())
        co_return;
    // Set before the wait, so a second tap returns at the check above until the answer is in.
    sending = true;
    render();
    QPointer<MovieRequestPage> self(this);
    bool accepted = false;
    try {
        QCoro::Task<bool> pending = m_repository.createRequest(fa, en, releaseYear, film ? u"movies"_s : u"series"_s);
        accepted = co_await pending;
    } catch (const std::exception& error) {
        qWarning() << "The request could not be sent:" << error.what();
    }
    // An exception leaves `accepted` false, so from here it is handled like a refusal.
    if (!self)
        co_return;
    if (accepted) {
        // A QCoro task starts at once and goes on when its result is dropped; this call returns at
        // the task's first wait.
        getData(); // not waited for
        formShown = false;
        clearForm();
        film = true;
    }
    // A refused request leaves the form as it was.
    sending = false;
    render();
    // Emitted last, when the fields and widgets already show the outcome.
    Q_EMIT sendFinished(accepted);
}

void MovieRequestPage::removeRequest(int index)
{
    if (index < 0 || index >= requests.size())
        return;
    // Taken out as a copy, so the id is still at hand after the list has shrunk. A request without
    // an id only disappears from the screen, as there is nothing to tell the service.
    const MovieRequestModel request = requests.takeAt(index);
    if (request.id)
        sendRemoval(m_repository, *request.id);
    render();
}

void MovieRequestPage::selectTab(bool showTitles)
{
    titlesTab = showTitles;
    render();
}

void MovieRequestPage::showForm()
{
    formShown = true;
    render();
}

// Does not stop a send under way: `sending` stays true until the answer comes. sendRequest()
// repeats these resets after an accepted send, so a change here belongs there too.
void MovieRequestPage::leaveForm()
{
    formShown = false;
    clearForm();
    film = true;
    render();
}

void MovieRequestPage::clearForm()
{
    nameEn->setText(QString());
    nameFa->setText(QString());
    year->setText(QString());
}

void MovieRequestPage::selectType(bool isFilm)
{
    film = isFilm;
    render();
}

void MovieRequestPage::openTitle(int index)
{
    if (index < 0 || index >= titles.size())
        return;
    const Post& title = titles.at(index);
    // A title without an id still opens the route, with an empty QVariant as argument.
    openRoute({u"/movie-details"_s, title.id ? QVariant(*title.id) : QVariant()});
}

} // namespace tavora::profile
