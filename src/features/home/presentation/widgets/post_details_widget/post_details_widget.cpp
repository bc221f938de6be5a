/*
 * Builds two parts of the title details page as widget trees, the picture header and the row of
 * information boxes, along with a strip of people cards that the boxes share. The builders read
 * the page's current record, which may be null, and choose texts, badges and buttons from it at
 * that moment. Nothing here refreshes a label or button later, so a changed record shows only once
 * the part is built again. Clicks go back through a captured reference to the page, or to the
 * router, so the page has to outlive these widgets. The header's column is an ordinary layout, but
 * the header block positions that column by hand.
 */
#include "features/home/presentation/widgets/post_details_widget/post_details_widget.h"

#include "config/router/router.h"
#include "core/extensions/text_direction.h"
#include "core/style/app_colors.h"
#include "features/home/data/rules/post_details_rules.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/home/presentation/widgets/post_details/poster_grid.h"
#include "features/home/presentation/widgets/post_details/title_page_widgets.h"
#include "features/profile/data/user_provider.h"
#include "widgets/common.h"
#include "widgets/paint_helpers.h"
#include "widgets/photo_widget.h"
#include "widgets/scroll_bars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::profile;
using namespace tavora::routing;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

namespace {

const QString microphoneIcon = QStringLiteral("assets/images/svg/microphone.svg");
const QString subtitleIcon = QStringLiteral("assets/images/svg/subtitle.svg");

// Folds a missing value and an empty one into the same empty string. The builders below test the
// result with isEmpty() first, and that test is what makes the later dereference of the same
// optional valid.
QString textOf(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

// The header block: a picture 1.875 times as wide as high, darkened from the bottom and from
// the right under the texts, with the texts' column at its bottom right.
class HeaderBlock : public QWidget {
public:
    // Siblings are painted in the order they became children, so the order here is the stacking:
    // picture, shade, texts, back button. Creating the shade after the column was adopted would
    // darken the texts too. The block takes over the column, which becomes its child.
    HeaderBlock(const QString& picture, QWidget* column, QWidget* parent)
        : QWidget(parent)
        , m_column(column)
    {
        // A fixed vertical policy with height-for-width makes the parent layout ask
        // heightForWidth() for the exact height instead of stretching or squeezing the block.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        if (!picture.isEmpty()) {
            m_picture = ImageWidget::imageNetwork(picture, 0, BoxFit::cover, std::nullopt, 0, this);
            // Opens the size limits fully, because setGeometry() is clamped to a widget's minimum
            // and maximum and resizeEvent() has to stretch the picture over the whole block.
            // Without a picture address m_picture stays null and only the shade lies behind the
            // texts.
            m_picture->setMinimumSize(0, 0);
            m_picture->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        m_shade = new Shade(this);
        column->setParent(this);
        m_back = new ClickArea([] { backRoute(); }, this);
        m_back->setObjectName(QStringLiteral("detailsBack"));
        m_back->setFixedSize(46, 46);
        auto* icon = new ChevronIcon(m_back);
        icon->setGeometry(8, 8, 30, 30);
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // The ratio gives the height unless the texts need more. At width 1200 the ratio gives
        // 640; a column hint of 600 raises that to 680, so long texts make the block taller than
        // the ratio instead of being cut off.
        return qMax(qRound(width / 1.875), m_column->sizeHint().height() + 80);
    }
    // The hint never assumes less than 800 of width, so a block that has not been laid out yet
    // asks for at least 427 of height (800 / 1.875, rounded) and not for one derived from a tiny
    // initial width.
    QSize sizeHint() const override { return {800, heightForWidth(qMax(width(), 800))}; }

protected:
    // Places the children by hand, since the block has no layout of its own: the picture and the
    // shade fill it, the column goes to the bottom right and the back button to the top left.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (m_picture)
            m_picture->setGeometry(rect());
        m_shade->setGeometry(rect());
        const QSize hint = m_column->sizeHint();
        // The column takes 45% of the width or its own hint if that is larger, but leaves 48 free.
        // At width 1200 with a hint of 500 it gets 540 and starts at x = 620; at width 500 with
        // the same hint it is cut to 452 and starts at x = 8.
        const int w = qMin(width() - 48, qMax(hint.width(), int(width() * 0.45)));
        // The wrapped description may need more than the layout's estimate for this width: never
        // give the column less than its own size hint, or its rows overlap.
        const int h = qMin(height() - 24, qMax(m_column->heightForWidth(w), hint.height()));
        // The column sits at the right: the reading start of the page.
        m_column->setGeometry(width() - w - 40, height() - h - 24, w, h);
        m_back->move(16, 16);
        m_back->raise();
        // The height follows the width: ask the page's layout again once the width is known.
        if (height() != heightForWidth(width()))
            updateGeometry();
    }

private:
    class Shade : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            // The gradient starts at the bottom edge and is fully transparent at 30% of the height
            // measured from the top, so the top 30% of the picture keeps its colours. Past its end
            // a gradient repeats its last colour, here transparent.
            QLinearGradient bottom(0, height(), 0, height() * 0.3);
            bottom.setColorAt(0, AppColors::black12);
            bottom.setColorAt(1, AppColors::transparent);
            p.fillRect(rect(), bottom);
            // The second layer runs from the right edge, where the column sits, and fades out at
            // 35% of the width from the left. Both layers are painted over each other, so the
            // bottom right corner, under the texts, is the darkest.
            QLinearGradient right(width(), 0, width() * 0.35, 0);
            right.setColorAt(0, AppColors::withAlpha(AppColors::black12, 230));
            right.setColorAt(1, AppColors::transparent);
            p.fillRect(rect(), right);
        }
    };
    class ChevronIcon : public QWidget {
    public:
        using QWidget::QWidget;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            paintChevron(p, rect(), Qt::RightArrow, AppColors::white);
        }
    };

    // Null when the record had no picture; resizeEvent() checks for that before using it.
    NetworkImageView* m_picture = nullptr;
    Shade* m_shade = nullptr;
    QWidget* m_column = nullptr;
    ClickArea* m_back = nullptr;
};

// The panel is returned without a parent; the layout it is added to gives it one. The same holds
// for the other row builders here.
QWidget* badge(const QString& text, const QColor& background, const QColor& color)
{
    auto* panel = new RoundedPanel(background, 6);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(8, 2, 8, 2);
    row->addWidget(textLabel(text, bold12Style(), color, panel));
    return panel;
}

// Accepts a null record: the kind badge then falls to the film label, because anything but
// "series" counts as a film, and the year label stays empty. The remaining entries are left out
// when their value is missing, empty or false.
QWidget* infoRow(const PostDetailsModel* record)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    const bool series = record && record->post_type == QStringLiteral("series");
    QWidget* kind = badge(series ? QStringLiteral("سریال") : QStringLiteral("فیلم"), AppColors::yellow0A,
                          AppColors::black12);
    kind->setObjectName(QStringLiteral("kindBadge"));
    row->addWidget(kind);
    row->addWidget(textLabel(isolate(record ? textOf(record->year) : QString()), regular14Style(), AppColors::white));
    if (record && !textOf(record->country_name).isEmpty())
        row->addWidget(textLabel(isolate(*record->country_name), regular14Style(), AppColors::white));
    if (record && !textOf(record->imdb_rate).isEmpty())
        row->addWidget(
            badge(isolate(*record->imdb_rate + QStringLiteral("  IMDB")), AppColors::yellow0A, AppColors::black));
    if (record && record->dubble.value_or(false)) {
        row->addWidget(SvgWidget::svgAssets(microphoneIcon, AppColors::green1E, 20));
        row->addWidget(textLabel(QStringLiteral("دوبله فارسی"), regular14Style(), AppColors::white));
    }
    if (record && record->subtitle.value_or(false)) {
        row->addWidget(SvgWidget::svgAssets(subtitleIcon, AppColors::yellow0A, 20));
        row->addWidget(textLabel(QStringLiteral("زیرنویس چسبیده"), regular14Style(), AppColors::white));
    }
    // The stretch takes the leftover width, so the entries stay packed at the row's start instead
    // of spreading out.
    row->addStretch();
    return holder;
}

QWidget* genresRow(const PostDetailsModel& record)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(textLabel(QStringLiteral("ژانر:  "), regular14Style(), AppColors::white));
    for (const Article& genre : record.genres)
        row->addWidget(badge(isolate(textOf(genre.name)), AppColors::grey3A, AppColors::white));
    row->addStretch();
    return holder;
}

// Picks the buttons from the page's state: the main one depends on the token, the record and the
// user, the preview needs a demo address, and the bookmark needs a token. The row can therefore
// end up holding nothing but its stretch.
QWidget* buttonsRow(PostDetailsPage& page)
{
    const PostDetailsModel* record = page.details.get();
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("detailsButtons"));
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    // Without a user provider the main button is chosen from an empty user, so the provider is
    // never dereferenced when it is null.
    const std::optional<UserModel> user = page.userProvider() ? page.userProvider()->data()
                                                              : std::optional<UserModel>();
    const MainButton main = mainButtonFor(page.token, record, user);
    if (main != MainButton::none) {
        AppButton* b = button({.color = AppColors::yellow0A,
                               .onTap = [&page] { page.onMainButton(); },
                               .text = mainButtonText(main),
                               .height = 45,
                               .width = 120,
                               .textColor = AppColors::black},
                              holder);
        b->setObjectName(QStringLiteral("mainButton"));
        row->addWidget(b);
    }
    if (record && !textOf(record->movie_demo).isEmpty()) {
        AppButton* b = button({.color = AppColors::white30,
                               .onTap = [&page] { page.playPreview(); },
                               .text = QStringLiteral("پیش نمایش"),
                               .height = 45,
                               .width = 120},
                              holder);
        b->setObjectName(QStringLiteral("previewButton"));
        row->addWidget(b);
    }
    if (!page.token.isEmpty()) {
        // The icon and the "marked" property come from the same flag, so the property tells from
        // outside which of the two icons the button was built with. A missing record or flag
        // counts as not marked.
        const bool marked = record && record->is_bookmark.value_or(false);
        AppButton* b = button({.color = AppColors::white30,
                               .onTap = [&page] { page.toggleBookmark(); },
                               .height = 45,
                               .width = 45,
                               .icWidth = 22,
                               .iconColor = AppColors::white,
                               .iconPath = marked ? QStringLiteral("assets/images/svg/bookmark-fill.svg")
                                                  : QStringLiteral("assets/images/svg/bookmark.svg")},
                              holder);
        b->setObjectName(QStringLiteral("bookmarkButton"));
        b->setProperty("marked", marked);
        row->addWidget(b);
    }
    row->addStretch();
    return holder;
}

// A word-wrapped label narrower than its column: its height is that of its own width, not the
// column's (a plain QLabel answers for the wider width and the rows below it overlap).
class NarrowLabel : public QLabel {
public:
    // The fixed width set in description() is also the label's maximum, which is what the minimum
    // is taken against. With a column 540 wide and a label fixed at 432, the height is worked out
    // for text wrapped at 432.
    int heightForWidth(int width) const override { return QLabel::heightForWidth(qMin(width, maximumWidth())); }
};

QWidget* description(PostDetailsPage& page)
{
    const QString excerpt = page.details ? textOf(page.details->excerpt) : QString();
    auto* label = new NarrowLabel;
    label->setObjectName(QStringLiteral("description"));
    label->setWordWrap(true);
    label->setFont(regular14Style());
    label->setStyleSheet(QStringLiteral("color: white;"));
    // Takes 30% of the screen width but not less than 240: a width of 1440 gives 432, while 700
    // would give 210 and is raised to 240.
    label->setFixedWidth(qMax(240, int(getScreenSize().width() * 0.3)));
    if (page.expanded) {
        // The full excerpt is shown as plain text, so any markup characters in it appear literally
        // and need no escaping.
        label->setTextFormat(Qt::PlainText);
        label->setText(excerpt);
        return label;
    }
    label->setTextFormat(Qt::RichText);
    // The collapsed form is rich text because of the link, so the excerpt has to be escaped or a
    // "<" in it would be read as markup. The arg() call belongs to the link's literal alone, so a
    // "%1" inside the excerpt is not replaced by the colour.
    label->setText(collapsedDescription(excerpt).toHtmlEscaped() +
                   QStringLiteral("<a href=\"more\" style=\"color:%1; text-decoration:none\"> ادامه متن </a>")
                       .arg(AppColors::yellow0A.name()));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // With external links off the label emits linkActivated instead of opening "more" as an
    // address, and the handler below asks the page to expand the text.
    label->setOpenExternalLinks(false);
    QObject::connect(label, &QLabel::linkActivated, label, [&page](const QString&) { page.expandDescription(); });
    return label;
}

QWidget* peopleBox(const QString& heading, const QList<Info>& people)
{
    auto* box = new RoundedPanel(AppColors::black22, 10);
    // The height is tied to the strip inside: 120 less the two margins of 8 leaves 104, and
    // peopleRow() with pictures of 70 fixes its height at 102. A larger picture needs a taller
    // box.
    box->setFixedSize(int(getScreenSize().width() * 0.27), 120);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 8, 12, 8);
    row->addWidget(textLabel(heading, bold14Style(), AppColors::white, box));
    row->addWidget(peopleRow(people, 70, box), 1);
    return box;
}

} // namespace

// Cards stand in one row inside a scroll area that can move only sideways. The strip widens with
// the viewport, and the trailing stretch keeps a few cards together at the start.
QWidget* peopleRow(const QList<Info>& people, int pictureSize, QWidget* parent)
{
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* strip = new QWidget;
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (const Info& person : people) {
        // The id is turned into text and captured by value, so a card does not depend on the list
        // after this call. A person without an id is opened with "0".
        const QString id = QString::number(person.id.value_or(0));
        auto* card = new ClickArea([id] { nextRoute(QStringLiteral("/actor-details"), id); });
        card->setObjectName(QStringLiteral("personCard"));
        auto* column = new QVBoxLayout(card);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        // A radius of half the side turns the square picture into a circle: 70 gives 35.
        column->addWidget(servicePicture(textOf(person.profile), pictureSize, pictureSize, pictureSize / 2.0, card), 0,
                          Qt::AlignHCenter);
        QLabel* name = textLabel(QString(), regular12Style(), AppColors::white, card);
        name->setFixedWidth(pictureSize + 20);
        name->setAlignment(Qt::AlignCenter);
        // The label is created empty because the text is shortened with the label's own font
        // metrics, at the same width the label is fixed to (90 for pictures of 70). A longer name
        // ends in an ellipsis and does not widen the card.
        name->setText(name->fontMetrics().elidedText(textOf(person.name), Qt::ElideRight, pictureSize + 20));
        column->addWidget(name);
        row->addWidget(card);
    }
    row->addStretch();
    // The strip gets its layout and cards before this call, as QScrollArea expects of the widget
    // it is given; from here on the scroll area owns the strip.
    scroll->setWidget(strip);
    scroll->setWidgetResizable(true);
    styleScrollBars(scroll);
    // Room for the picture, the gap of 4 and the name: pictures of 70 give 102, which leaves 28
    // for the name line.
    scroll->setFixedHeight(pictureSize + 32);
    return scroll;
}

// Stacks the texts from logo to description in one column and hands it to the header block, which
// adopts it. The optional rows are skipped when the record lacks them, while title, information,
// buttons and description are built even for a null record.
QWidget* PostDetailsWidget::movieInformation(PostDetailsPage& page)
{
    const PostDetailsModel* record = page.details.get();
    auto* column = new QWidget;
    auto* c = new QVBoxLayout(column);
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(12);
    if (record && !textOf(record->movie_logo).isEmpty())
        c->addWidget(servicePicture(*record->movie_logo, 250, 90, 0, column));
    QLabel* title = textLabel(isolate(record ? textOf(record->title) : QString()), bold24Style(), AppColors::white,
                              column);
    title->setObjectName(QStringLiteral("detailsTitle"));
    // The title is isolated (a Latin name keeps its order), which leaves the label no strong
    // letter to take its direction from: place it at the start of the right-to-left column
    // explicitly, flush with the badges and the description.
    title->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    c->addWidget(title);
    c->addWidget(infoRow(record));
    if (record && !record->genres.isEmpty())
        c->addWidget(genresRow(*record));
    c->addWidget(buttonsRow(page));
    c->addWidget(description(page), 0, Qt::AlignRight | Qt::AlignAbsolute);

    // The wide background wins and the ordinary image stands in when it is missing or empty. If
    // both are absent the header block creates no picture at all.
    QString picture;
    if (record)
        picture = !textOf(record->movie_bg).isEmpty() ? *record->movie_bg : textOf(record->image);
    return new HeaderBlock(picture, column, nullptr);
}

// Adds a box only for what the record has, in the order stars, update, directors. With no record
// the result is an empty row holding just its stretch.
QWidget* PostDetailsWidget::boxes(PostDetailsPage& page)
{
    auto* holder = new QWidget;
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(24, 0, 24, 0);
    row->setSpacing(16);
    const PostDetailsModel* record = page.details.get();
    if (record && !record->stars.isEmpty())
        row->addWidget(peopleBox(QStringLiteral("ستارگان:  "), record->stars));
    if (record && !textOf(record->update_text).isEmpty()) {
        auto* box = new RoundedPanel(AppColors::black22, 10);
        // The same size as peopleBox(), so the boxes line up. At a screen width of 1440 each is
        // 388 wide, and three of them with gaps and margins take 1244.
        box->setFixedSize(int(getScreenSize().width() * 0.27), 120);
        auto* r = new QHBoxLayout(box);
        r->setContentsMargins(12, 8, 12, 8);
        r->addWidget(
            SvgWidget::svgAssets(QStringLiteral("assets/images/svg/hourglass.svg"), AppColors::yellow0A, 28, box));
        QLabel* text = textLabel(isolate(*record->update_text), regular14Style(), AppColors::white, box);
        text->setWordWrap(true);
        r->addWidget(text, 1);
        row->addWidget(box);
    }
    if (record && !record->directors.isEmpty())
        row->addWidget(peopleBox(QStringLiteral("کارگردان:  "), record->directors));
    row->addStretch();
    return holder;
}

} // namespace tavora::home
