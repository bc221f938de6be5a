/*
 * Shows the daily pick card and loads what its dialogs need. The constructor builds the widgets
 * and then starts two independent coroutines, which store their answers in `texts` and `pick` if
 * the widget still exists. The taps read those members at that moment, so a tap before the answers
 * arrive behaves as if there were no pick or help text. The logo is kept out of the layout and is
 * positioned on resize.
 */
#include "features/home/presentation/widgets/daily_post_widget.h"

#include "features/home/data/rules/section_routes.h"
#include "features/home/presentation/widgets/daily_post_dialog.h"
#include "features/home/presentation/widgets/open_route.h"
#include "features/home/repositories/main_repository.h"
#include "features/profile/repositories/profile_repository.h"
#include "widgets/common.h"
#include "widgets/photo_widget.h"

#include <QDebug>
#include <QJsonDocument>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

using namespace tavora::profile;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

const QColor lilac = AppColors::argb(0xFFDDDCFE);
constexpr int cardWidth = 400;
constexpr int logoSize = 70;
constexpr int logoAbove = 50;
constexpr int gapAbove = 30;

// The red card with rounded corners.
class DailyCard : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedRectPath(rect(), 16), AppColors::red3A);
    }
};

} // namespace

DailyPostWidget::DailyPostWidget(FeedSources sources, QWidget* parent)
    : QWidget(parent)
    , m_sources(sources)
{
    setLayoutDirection(Qt::RightToLeft);
    auto* outer = new QVBoxLayout(this);
    // The 80 units on top hold the 50 of the logo that rise above the card and 30 of free space
    // over it.
    outer->setContentsMargins(0, gapAbove + logoAbove, 0, 0);

    auto* card = new DailyCard(this);
    card->setFixedWidth(cardWidth);
    auto* column = new QVBoxLayout(card);
    // The top margin of 70 - 50 = 20 matches the part of the logo that lies on the card; the
    // spacing of 30 after it then separates the logo from the prompt.
    column->setContentsMargins(24, logoSize - logoAbove, 24, 20);
    column->setSpacing(0);
    column->addSpacing(gapAbove);
    auto* prompt = new QLabel(u"میخوام فیلم ببینم به انتخاب خودت"_s, card);
    prompt->setFont(regular16Style());
    prompt->setStyleSheet(u"color: white;"_s);
    prompt->setAlignment(Qt::AlignCenter);
    column->addWidget(prompt);
    column->addSpacing(20);
    column->addWidget(button({.color = lilac,
                              .onTap = [this] { go(); },
                              .text = u"بزن بریم"_s,
                              .height = 45,
                              .width = 300,
                              .textColor = AppColors::black},
                             card),
                      0, Qt::AlignHCenter);
    column->addSpacing(20);
    auto* where = new QLabel(u"<a href=\"#\" style=\"color:white; text-decoration:none\">کجا بریم؟</a>"_s, card);
    where->setObjectName(u"whereLink"_s);
    where->setFont(regular14Style());
    where->setAlignment(Qt::AlignCenter);
    where->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // QLabel does not open links itself by default but emits this signal, so the "#" target merely
    // makes the text clickable.
    connect(where, &QLabel::linkActivated, this, [this] { showWhereGoDialog(); });
    column->addWidget(where);
    outer->addWidget(card, 0, Qt::AlignHCenter);

    // The logo sits on the card's top edge, reaching 50 units above it.
    auto* logo = ImageWidget::imageAssets(u"assets/images/png/logo.png"_s, logoSize, logoSize, BoxFit::contain, this);
    // The logo overlaps the card, so it has to be stacked above it.
    logo->raise();
    m_logo = logo;
    m_card = card;

    loadTexts();
    getData();
}

void DailyPostWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The position follows the card: in a widget 1000 wide with the card's top at 80, the logo
    // goes to x 465 and y 30.
    m_logo->setGeometry((width() - logoSize) / 2, m_card->geometry().top() - logoAbove, logoSize, logoSize);
}

QString DailyPostWidget::text(const QString& key) const
{
    if (!texts)
        return {};
    // A missing key and a value that is not a string both give an empty string.
    return texts->value(key).toString();
}

void DailyPostWidget::go()
{
    // A pick that has arrived still counts as none when its flag is false or absent.
    if (pick && pick->daily_post.value_or(false))
        showMovieDetailsDialog();
    else
        showNotFoundDialog();
}

void DailyPostWidget::showWhereGoDialog()
{
    showDailyPostDialog(this, u"توضیحات"_s, text(u"daily_post_where_to_go"_s));
}

void DailyPostWidget::showNotFoundDialog()
{
    showDailyPostDialog(this, u"توضیحات"_s, text(u"daily_post_film_not_found"_s));
}

void DailyPostWidget::showMovieDetailsDialog()
{
    const QString why = pick ? pick->why_watch.value_or(QString()).trimmed() : QString();
    // The id is copied into the callback, so the page opened belongs to the text shown even if
    // `pick` is replaced or this widget is destroyed meanwhile. Without an id the route gets an
    // invalid QVariant.
    const QVariant id = pick && pick->id ? QVariant(*pick->id) : QVariant();
    showDailyPostDialog(this, u"چرا باید ببینمش؟"_s, why, [id] { openRoute({u"/movie-details"_s, id}); });
}

namespace {

// The help texts arrive on their own; they are read when a dialog opens, so no redraw.
QCoro::Task<> fetchTexts(ProfileRepository& profile, QPointer<DailyPostWidget> card)
{
    try {
        QCoro::Task<std::optional<nlohmann::ordered_json>> pending = profile.textPlan();
        std::optional<nlohmann::ordered_json> answer = co_await pending;
        // The widget may be destroyed during the wait, which turns the QPointer null, so it has to
        // be tested after co_await. An answer that is not an object leaves `texts` as it was.
        if (card && answer && answer->is_object()) {
            // The two JSON libraries share no types, so the object is passed from one to the other
            // as text.
            const std::string text = answer->dump();
            card->texts = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
        }
    } catch (const std::exception& error) {
        // The caller drops the task, so an exception has to be handled here or nobody would see
        // it.
        qWarning() << "Daily pick texts could not be loaded:" << error.what();
    }
}

QCoro::Task<> fetchPick(MainRepository& main, QPointer<DailyPostWidget> card)
{
    try {
        QCoro::Task<std::optional<DailyPostModel>> pending = main.dailyPost();
        std::optional<DailyPostModel> answer = co_await pending;
        if (card) {
            // An empty answer is stored too and clears an earlier pick, whereas a failed fetch
            // keeps it.
            card->pick = answer;
            card->update();
        }
    } catch (const std::exception& error) {
        qWarning() << "Daily pick could not be loaded:" << error.what();
    }
}

} // namespace

void DailyPostWidget::loadTexts()
{
    // Dropping a QCoro task does not cancel its coroutine, which may therefore outlive this
    // widget. That is why it gets a QPointer and a reference to the repository instead of `this`.
    fetchTexts(m_sources.profile, QPointer<DailyPostWidget>(this));
}

void DailyPostWidget::getData()
{
    fetchPick(m_sources.main, QPointer<DailyPostWidget>(this));
}

} // namespace tavora::home
