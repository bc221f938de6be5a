// The tab row and the tab contents of the title details page, and the page's assembly.

#include "core/extensions/text_direction.h"
#include "features/home/data/rules/post_details_rules.h"
#include "features/home/presentation/page/post_details_page/post_details_page.h"
#include "features/home/presentation/widgets/post_details/poster_grid.h"
#include "features/home/presentation/widgets/post_details/title_page_widgets.h"
#include "features/home/presentation/widgets/post_details_widget/post_details_widget.h"
#include "widgets/common.h"
#include "widgets/input_widget/input_widget.h"
#include "widgets/photo_widget.h"
#include "widgets/retry_notice.h"
#include "widgets/scroll_bars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

namespace {

constexpr int gridColumns = 8;
constexpr int gridSpacing = 12;

// A field the service left out becomes an empty string, so the views below need no check of their
// own.
QString textOf(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

QLabel* heading(const QString& text)
{
    return textLabel(text, bold16Style(), AppColors::white);
}

// One comment: avatar, author and date, then the text; a reply button on top-level comments.
QWidget* commentView(PostDetailsPage& page, const Comment& comment, bool reply)
{
    // The reply flag selects the smaller, indented form without an answer button. Top-level
    // comments call this function again for their children with the flag set, and replies do not
    // go further down, so nesting stops at one level.
    const int avatar = reply ? 35 : 50;
    auto* holder = new QWidget;
    holder->setObjectName(reply ? QStringLiteral("replyView") : QStringLiteral("commentView"));
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(reply ? 48 : 0, 8, 0, 8);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    top->setSpacing(10);
    // A corner radius of half the side turns the square picture into a circle.
    top->addWidget(servicePicture(textOf(comment.avatar), avatar, avatar, avatar / 2.0, holder));
    top->addWidget(textLabel(isolate(textOf(comment.author)), bold14Style(), AppColors::white, holder));
    top->addStretch();
    QLabel* date = textLabel(solarHijriDate(comment.date.value_or(0)), regular12Style(), AppColors::grey, holder);
    date->setObjectName(QStringLiteral("commentDate"));
    top->addWidget(date);
    column->addLayout(top);
    auto* bottom = new QHBoxLayout;
    QLabel* content = textLabel(textOf(comment.content), regular14Style(), AppColors::white, holder);
    content->setWordWrap(true);
    bottom->addWidget(content, 1);
    if (!reply) {
        // The id is copied into the click handler because comment is only a reference into the
        // page's data. The page itself is captured by reference and so has to outlive this widget.
        const QString id = textOf(comment.id);
        auto* answer = new IconTextButton(
            QStringLiteral("assets/images/svg/reply.svg"), QStringLiteral("پاسخ"), AppColors::white,
            [&page, id] { page.replyTo(id); }, holder);
        answer->setObjectName(QStringLiteral("replyButton"));
        bottom->addWidget(answer);
    }
    column->addLayout(bottom);
    if (!reply) {
        for (const Comment& child : comment.children)
            column->addWidget(commentView(page, child, true));
    }
    return holder;
}

// Shared body of the three poster tabs. The holder is returned without a parent, and the layout it
// is added to takes ownership.
QWidget* gridTab(const QList<Post>& posts)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 0, 24, 24);
    column->addWidget(posterGrid(posts, gridColumns, gridSpacing, 2.0));
    return holder;
}

} // namespace

// Lists the tabs in the order the row shows them. Without a loaded record there is still a list,
// just without the collection tab.
QList<std::pair<PostDetailsTabEnum, QString>> PostDetailsWidget::tabs(const PostDetailsPage& page)
{
    const PostDetailsModel* record = page.details.get();
    // Only the post type "movies" selects the film wording for the first tab; another type, or no
    // record yet, gets the series wording.
    const bool film = record && record->post_type == QStringLiteral("movies");
    QList<std::pair<PostDetailsTabEnum, QString>> out{
        {PostDetailsTabEnum::details,
         QStringLiteral("جزئیات ") + (film ? QStringLiteral("فیلم") : QStringLiteral("سریال"))},
        {PostDetailsTabEnum::comments, QStringLiteral("نظرات شما")},
        {PostDetailsTabEnum::alsoWatch, QStringLiteral("همچنین تماشا کنید")},
    };
    if (record && !record->collection.isEmpty())
        out.append({PostDetailsTabEnum::collection, QStringLiteral("کالکشن")});
    out.append({PostDetailsTabEnum::learns, QStringLiteral("آموزش ها")});
    return out;
}

QWidget* PostDetailsWidget::tab(PostDetailsPage& page)
{
    auto* holder = new QWidget;
    holder->setObjectName(QStringLiteral("tabRow"));
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(24, 16, 24, 16);
    row->setSpacing(28);
    row->addStretch();
    for (const auto& [value, label] : tabs(page)) {
        const bool open = page.tab == value;
        // This copy is what the click handler keeps. The loop's value refers into the temporary
        // list from tabs(), which is gone by the time of a click.
        const PostDetailsTabEnum target = value;
        auto* item = new ClickArea([&page, target] { page.selectTab(target); });
        item->setObjectName(QStringLiteral("tab"));
        item->setProperty("label", label);
        auto* column = new QVBoxLayout(item);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(6);
        column->addWidget(textLabel(label, bold16Style(), open ? AppColors::white : AppColors::grey60, item), 0,
                          Qt::AlignHCenter);
        // Closed tabs get the bar too, in a transparent colour, so all labels sit at the same
        // height and nothing shifts when another tab opens.
        auto* bar = new RoundedPanel(open ? AppColors::yellow0A : AppColors::transparent, 1.5, item);
        bar->setFixedSize(30, 3);
        column->addWidget(bar, 0, Qt::AlignHCenter);
        row->addWidget(item);
    }
    row->addStretch();
    return holder;
}

QWidget* PostDetailsWidget::postDetailsUi(PostDetailsPage& page)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 0, 24, 24);
    column->setSpacing(12);
    const PostDetailsModel* record = page.details.get();
    // Without a record the tab is an empty holder rather than null, so the caller can add it to
    // its layout unchecked.
    if (!record)
        return holder;
    if (!record->actors.isEmpty()) {
        column->addWidget(heading(QStringLiteral("بازیگران:")));
        column->addWidget(peopleRow(record->actors, 120));
    }
    if (!record->movie_gallery_list.isEmpty()) {
        column->addWidget(heading(QStringLiteral("گالری تصاویر")));
        // 48 is the column's left and right margin together. A screen 1920 wide gives a strip of
        // 1872 and a height of 1872 × 3 / 16 = 351.
        const int stripWidth = getScreenSize().width() - 48;
        const int stripHeight = qRound(stripWidth * 3.0 / 16.0);
        auto* scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setStyleSheet(
            QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
        auto* strip = new QWidget;
        auto* row = new QHBoxLayout(strip);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        // Pictures are 16 shorter than the strip. The vertical scroll bar is off, so this spare
        // height is what the horizontal one can use without cutting into them. For a strip of 351
        // they are 335 high and 335 × 1.875, rounded to 628, wide.
        const int pictureHeight = stripHeight - 16;
        for (const QString& address : record->movie_gallery_list)
            row->addWidget(
                ImageWidget::imageNetwork(address, qRound(pictureHeight * 1.875), BoxFit::cover, pictureHeight, 10));
        // The strip is stretched to the view's width by setWidgetResizable; this takes up the rest
        // when there are few pictures, so they stay together at the start.
        row->addStretch();
        scroll->setWidget(strip);
        scroll->setWidgetResizable(true);
        styleScrollBars(scroll);
        scroll->setFixedHeight(stripHeight);
        column->addWidget(scroll);
    }
    return holder;
}

QWidget* PostDetailsWidget::commentsUi(PostDetailsPage& page)
{
    auto* outer = new QWidget;
    auto* centre = new QHBoxLayout(outer);
    centre->setContentsMargins(24, 0, 24, 24);
    auto* holder = new QWidget(outer);
    // Sixty percent of the screen but at least 420: a 1920 screen gives 1152, while 600 would give
    // 360 and is raised to 420.
    holder->setFixedWidth(qMax(420, int(getScreenSize().width() * 0.6)));
    centre->addStretch();
    centre->addWidget(holder);
    centre->addStretch();
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto* form = new QHBoxLayout;
    form->setSpacing(12);
    form->addWidget(
        ImageWidget::imageAssets(QStringLiteral("assets/images/png/logo.png"), 40, 40, BoxFit::contain, holder));
    // The input box comes from the page instead of being made here. setParent makes holder its
    // owner, so deleting the tab while the box is still inside deletes the box as well; code that
    // wants to keep it must move it out first.
    InputBox* input = page.commentInput();
    input->setParent(holder);
    // Needed because setParent hides the widget it moves.
    input->show();
    form->addWidget(input, 1);
    AppButton* send = button({.color = AppColors::yellow0A,
                              .onTap = [&page] { page.sendComment(); },
                              .height = 45,
                              .width = 45,
                              .icWidth = 22,
                              .iconColor = AppColors::black,
                              .iconPath = QStringLiteral("assets/images/svg/send.svg"),
                              .isLoading = page.sending},
                             holder);
    send->setObjectName(QStringLiteral("sendButton"));
    form->addWidget(send);
    column->addLayout(form);

    // The form above is added either way; only the list of comments depends on a loaded record.
    if (page.details) {
        for (const Comment& comment : page.details->comments)
            column->addWidget(commentView(page, comment, false));
    }
    return outer;
}

QWidget* PostDetailsWidget::alsoWatch(PostDetailsPage& page)
{
    // No record gives an empty list, so the tab shows an empty grid instead of reading through a
    // null pointer.
    return gridTab(page.details ? page.details->related : QList<Post>());
}

QWidget* PostDetailsWidget::collection(PostDetailsPage& page)
{
    return gridTab(page.details ? page.details->collection : QList<Post>());
}

QWidget* PostDetailsWidget::learns(PostDetailsPage& page)
{
    // Tutorials are held by the page and not by the record, so no check for a loaded record is
    // needed.
    return gridTab(page.tutorials);
}

// Builds the whole page from the state as it is now. Loading is tested before failure, so a page
// with both flags set shows the loading view, and either one returns before the content is built.
QWidget* PostDetailsWidget::page(PostDetailsPage& page)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    if (page.loading) {
        // The stretch factor of 1 lets the indicator fill the page's height; the failure notice
        // below is added in the same way.
        column->addWidget(loading(), 1);
        return holder;
    }
    if (page.failed) {
        column->addWidget(retryNotice(
                              QStringLiteral("اطلاعات این عنوان خوانده نشد."), [&page] { page.retry(); }, holder),
                          1);
        return holder;
    }
    column->addWidget(movieInformation(page));
    column->addWidget(boxes(page));
    column->addWidget(tab(page));
    // Only the open tab's content is built, so the other tabs cost nothing until they are chosen.
    switch (page.tab) {
    case PostDetailsTabEnum::details:
        column->addWidget(postDetailsUi(page));
        break;
    case PostDetailsTabEnum::comments:
        column->addWidget(commentsUi(page));
        break;
    case PostDetailsTabEnum::alsoWatch:
        column->addWidget(alsoWatch(page));
        break;
    case PostDetailsTabEnum::collection:
        column->addWidget(collection(page));
        break;
    case PostDetailsTabEnum::learns:
        column->addWidget(learns(page));
        break;
    }
    // Takes up the height left under a short tab, so the content stays at the top instead of being
    // spread out.
    column->addStretch();
    return holder;
}

} // namespace tavora::home
