/*
 * Fetches the update notice in a coroutine and shows one of three states: loading, the notice, or
 * a failure with a retry button. getData sets loading, renders and starts the fetch; the coroutine
 * writes updateModel and loading back into the page and renders again. render discards the old
 * picture and column and builds new ones, then place positions everything by hand, as it does
 * again when m_layer is resized. The loading view and the shade are made once and only shown or
 * hidden.
 */
#include "features/home/presentation/page/update_page.h"

#include "core/utils/external_links.h"
#include "features/home/data/update/update_rules.h"
#include "features/home/repositories/main_repository.h"
#include "widgets/common.h"
#include "widgets/photo_widget.h"
#include "widgets/plain_label.h"
#include "widgets/scroll_bars.h"

#include <QCoroTask>
#include <QDebug>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

constexpr int topGap = 50;
constexpr int titleGap = 20;
constexpr int descriptionGap = 20;
constexpr int buttonGap = 12;
constexpr int buttonHeight = 45;

// The page is held by a QPointer because it can be destroyed while the answer is awaited. The
// repository is held by reference, so it must live until the coroutine has finished with it.
QCoro::Task<> loadNotice(MainRepository& repository, QPointer<UpdatePage> page)
{
    std::optional<UpdateModel> notice;
    try {
        QCoro::Task<std::optional<UpdateModel>> pending = repository.appUpdate();
        // If this throws, notice stays empty, and render then takes the failure branch.
        notice = co_await pending;
    } catch (const std::exception& error) {
        // A time-out or a malformed answer: shown like a failed fetch.
        qWarning() << "Update notice could not be loaded:" << error.what();
    }
    // Nothing may touch the page after the await before this check.
    if (!page)
        co_return;
    page->updateModel = notice;
    page->loading = false;
    page->render();
}

// A button's address goes to the desktop only as a web address (a download page, a store);
// anything else (a local file, a program's own scheme) is not opened.
void openUpdateLink(const QUrl& link)
{
    if (!openExternalLink(link, ExternalSchemes::web))
        showSnackBar(u"این پیوند باز نشد."_s, AppColors::red);
}

// Darkens the picture from the right edge towards the middle, so the title, the text and
// the buttons read on any picture; it fades out before the middle without a hard edge.
class TextShade : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // The gradient runs from right to left, so position 0 is the right edge. In a shade 650
        // wide, position 0.6 lies 390 from the right, at x = 260; from there the opacity falls
        // from 0.7 to nothing at the left edge.
        QLinearGradient shade(width(), 0, 0, 0);
        QColor dark = AppColors::black12;
        dark.setAlphaF(0.85f);
        shade.setColorAt(0, dark);
        dark.setAlphaF(0.7f);
        shade.setColorAt(0.6, dark);
        shade.setColorAt(1, AppColors::transparent);
        painter.fillRect(rect(), shade);
    }
};

// Every piece of the column starts at its right edge, whatever the text's first letters are.
constexpr Qt::Alignment startAligned = Qt::AlignRight | Qt::AlignAbsolute;

QLabel* textLabel(const QString& text, const QFont& font, const QColor& color, const QString& name)
{
    QLabel* label = plainLabel(text);
    label->setObjectName(name);
    // The column cannot scroll sideways, so long text has to wrap and grow downwards.
    label->setWordWrap(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

UpdatePage::UpdatePage(MainRepository& repository, QWidget* parent)
    : QWidget(parent)
    , m_repository(repository)
    , m_layer(new QWidget)
{
    auto* wrapper = new QVBoxLayout(this);
    wrapper->setContentsMargins(0, 0, 0, 0);
    wrapper->addWidget(directionality(m_layer, this));
    // The layer sits inside a wrapper, and its children are placed from its own size, so its
    // resize is watched rather than the page's.
    m_layer->installEventFilter(this);

    // The loading view and the shade must exist before the first render, which uses both without a
    // null check.
    m_loadingView = widgets::loading(AppColors::orangeAccent, m_layer);
    m_shade = new TextShade(m_layer);
    m_shade->setObjectName(u"textShade"_s);
    render();
    getData();
}

int UpdatePage::buttonWidth(int pageWidth)
{
    // A page 1280 wide gets buttons 448 wide.
    return qRound(pageWidth * 0.35);
}

void UpdatePage::getData()
{
    loading = true;
    render();
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on to its end
    // without its handle.
    loadNotice(m_repository, QPointer<UpdatePage>(this));
}

void UpdatePage::clearContent()
{
    // Deleted later: the retry button that asked for this may still be in its click.
    for (QWidget* old : {static_cast<QWidget*>(m_picture), static_cast<QWidget*>(m_columnArea)}) {
        if (old) {
            // Deletion waits for the event loop, so the old widgets are hidden now to keep them
            // from showing along with the new ones.
            old->hide();
            old->deleteLater();
        }
    }
    // The pointers are cleared at once, so that place and the accessors do not reach widgets
    // awaiting deletion. The labels and buttons are children of the column and are deleted with
    // it.
    m_picture = nullptr;
    m_columnArea = nullptr;
    m_title = nullptr;
    m_description = nullptr;
    m_buttons.clear();
    m_retry = nullptr;
}

void UpdatePage::render()
{
    clearContent();
    m_loadingView->setVisible(loading);
    m_shade->setVisible(!loading);
    if (!loading) {
        // The picture covers the whole page: the record's, or the failed picture's fallback.
        const QString image = updateModel ? updateModel->image.value_or(QString()) : QString();
        m_picture = ImageWidget::imageNetwork(image, 0, BoxFit::cover, 0, 0, m_layer);
        m_picture->setObjectName(u"picture"_s);
        // Size limits on the view would clamp the geometry that place gives it, so they are lifted
        // to let the picture cover the page.
        m_picture->setMinimumSize(0, 0);
        m_picture->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);

        m_columnArea = new QScrollArea(m_layer);
        m_columnArea->setFrameShape(QFrame::NoFrame);
        // The column follows the width of the scroll area, which makes the labels wrap to it; a
        // notice taller than the page scrolls.
        m_columnArea->setWidgetResizable(true);
        styleScrollBars(m_columnArea);
        m_columnArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Without transparent backgrounds the scroll area and its content would hide the picture
        // and the shade.
        m_columnArea->setStyleSheet(u"QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"_s);
        if (updateModel)
            buildNotice(*updateModel);
        else
            buildFailure();
        // Children added to a parent that is already visible stay hidden until they are shown
        // explicitly.
        m_picture->show();
        m_columnArea->show();
    }
    // The new widgets have no geometry yet and no resize need follow, so they are placed here,
    // before loaded is emitted.
    place();
    if (!loading)
        Q_EMIT loaded();
}

void UpdatePage::buildNotice(const UpdateModel& notice)
{
    auto* column = new QWidget;
    auto* box = new QVBoxLayout(column);
    // The page's usual side margins keep the text off the window's edge.
    box->setContentsMargins(padding());
    box->setSpacing(0);
    box->addSpacing(topGap);
    m_title = textLabel(notice.title.value_or(QString()), bold16Style(), AppColors::yellow0A, u"title"_s);
    // startAligned includes AlignAbsolute, which stops Qt from mirroring the right alignment in a
    // right-to-left layout.
    m_title->setAlignment(startAligned | Qt::AlignTop);
    box->addWidget(m_title);
    box->addSpacing(titleGap);
    m_description = textLabel(notice.description.value_or(QString()).trimmed(), regular14Style(), AppStyles::textColor,
                              u"description"_s);
    m_description->setAlignment(startAligned | Qt::AlignTop);
    box->addWidget(m_description);
    box->addSpacing(descriptionGap);
    for (qsizetype i = 0; i < notice.buttons.size(); ++i) {
        const ButtonData& data = notice.buttons.at(i);
        // The gap goes between buttons only: three buttons have two gaps of 12.
        if (i > 0)
            box->addSpacing(buttonGap);
        // The background is worked out first because the choice of text colour takes it as an
        // input.
        const QColor background = updateButtonBackground(data.backgroundColor);
        const QUrl link(data.link.value_or(QString()));
        // The handler captures the link by value, so it does not depend on the notice, which a
        // later fetch replaces.
        AppButton* b = button({.color = background,
                               .onTap = [link] { openUpdateLink(link); },
                               .text = data.label.value_or(QString()),
                               .height = buttonHeight,
                               .width = buttonWidth(m_layer->width()),
                               .textColor = updateButtonTextColor(data.textColor, background)});
        b->setObjectName(u"updateButton"_s);
        box->addWidget(b, 0, startAligned);
        // Kept so that place can set the width anew when the page is resized.
        m_buttons.append(b);
    }
    // Takes up the spare height, so the pieces stay together at the top.
    box->addStretch(1);
    m_columnArea->setWidget(column);
}

void UpdatePage::buildFailure()
{
    auto* column = new QWidget;
    auto* box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addSpacing(topGap);
    QLabel* message = textLabel(u"اطلاعات نسخه جدید دریافت نشد. دوباره تلاش کنید."_s, regular14Style(),
                                AppStyles::textColor, u"failureMessage"_s);
    message->setAlignment(Qt::AlignHCenter);
    box->addWidget(message);
    box->addSpacing(descriptionGap);
    // The retry button is not added to m_buttons, so place leaves its width at 140. Its tap runs
    // getData, which clears this very button while its click is still being handled.
    m_retry = button({.color = AppColors::yellow0A,
                      .onTap = [this] { getData(); },
                      .text = u"تلاش دوباره"_s,
                      .height = buttonHeight,
                      .width = 140,
                      .textColor = AppColors::black12});
    m_retry->setObjectName(u"retryButton"_s);
    box->addWidget(m_retry, 0, Qt::AlignHCenter);
    box->addStretch(1);
    m_columnArea->setWidget(column);
}

void UpdatePage::place()
{
    const QRect all = m_layer->rect();
    m_loadingView->setGeometry(all);
    // There is no picture or column while loading, and place also runs then, on a resize.
    if (m_picture) {
        m_picture->setGeometry(all);
        m_picture->lower();
    }
    // From a little left of the middle (where the fade ends) to the right edge.
    const int shadeLeft = all.width() * 35 / 100;
    // On a page 1000 wide the shade covers x = 350 to 1000, while the text column starts at 500.
    m_shade->setGeometry(shadeLeft, 0, all.width() - shadeLeft, all.height());
    // The order from the bottom is picture, shade, column. With no column the shade goes under the
    // loading view.
    m_shade->stackUnder(m_columnArea ? static_cast<QWidget*>(m_columnArea) : m_loadingView);
    if (m_columnArea) {
        // From the middle to the right edge, full height.
        const int half = all.width() / 2;
        // The width is what remains after half, so an odd width leaves no gap: 1001 gives 500 and
        // 501.
        m_columnArea->setGeometry(half, 0, all.width() - half, all.height());
        m_columnArea->raise();
    }
    const int width = buttonWidth(all.width());
    for (AppButton* b : std::as_const(m_buttons))
        b->setFixedWidth(width);
}

bool UpdatePage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_layer && event->type() == QEvent::Resize)
        place();
    // The event is only observed; passing it to the base class lets the layer handle its resize as
    // usual.
    return QWidget::eventFilter(watched, event);
}

} // namespace tavora::home
