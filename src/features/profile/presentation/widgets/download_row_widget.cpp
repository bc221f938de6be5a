/*
 * Builds one row of the download list and keeps it in step with its state. The constructor creates
 * all the parts once; setState() then fills in the record and decides which parts are visible,
 * while setProgress() refreshes just the figures of a running download. Both store into m_state
 * and end in showProgress(). Taps are passed on to callbacks, and the download button consults
 * m_state to choose between starting and cancelling. The small classes at the top paint the delete
 * button, the shortened texts and the bar.
 */
#include "features/profile/presentation/widgets/download_row_widget.h"

#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "features/profile/presentation/widgets/download_progress_text.h"
#include "widgets/button.h"
#include "widgets/paint_helpers.h"
#include "widgets/photo_widget.h"
#include "widgets/plain_label.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

using namespace tavora::downloads;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::profile {

namespace {

// Service text inside Persian text keeps its own order.
QString isolated(const QString& text)
{
    // U+2068 opens an isolate whose direction follows its first strong character and U+2069 closes
    // it, so a Latin file name does not reorder the Persian around it.
    return QChar(0x2068) + text + QChar(0x2069);
}

// The 40 × 40 red square with a white rounded bin outline.
class DeleteSquareButton : public QAbstractButton {
public:
    explicit DeleteSquareButton(QWidget* parent)
        : QAbstractButton(parent)
    {
        // The bin below is drawn with coordinates meant for exactly this size, so the size must
        // not change without them.
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("حذف"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRectPath(rect(), AppSizes::buttonRadius), AppColors::red);
        // The light overlay goes on before the bin, which therefore stays pure white.
        if (underMouse() || isDown())
            p.fillPath(roundedRectPath(rect(), AppSizes::buttonRadius), AppColors::white12);
        QPen pen(AppColors::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(pen);
        p.drawLine(QPointF(12, 14), QPointF(28, 14)); // lid
        p.drawLine(QPointF(17, 14), QPointF(18, 11)); // handle
        p.drawLine(QPointF(18, 11), QPointF(22, 11));
        p.drawLine(QPointF(22, 11), QPointF(23, 14));
        QPainterPath body; // can
        body.moveTo(14, 14);
        body.lineTo(15.2, 28);
        body.quadTo(15.4, 29.5, 17, 29.5);
        body.lineTo(23, 29.5);
        body.quadTo(24.6, 29.5, 24.8, 28);
        body.lineTo(26, 14);
        p.drawPath(body);
        p.drawLine(QPointF(18.3, 18), QPointF(18.3, 25.5));
        p.drawLine(QPointF(21.7, 18), QPointF(21.7, 25.5));
    }
};

} // namespace

// One line of text cut with an ellipsis to the width it gets.
class ElidedLabel : public QLabel {
public:
    ElidedLabel(const QFont& font, QWidget* parent)
        : QLabel(parent)
    {
        setTextFormat(Qt::PlainText); // titles and file names are never markup
        setFont(font);
        setStyleSheet(QStringLiteral("color: white;"));
        // Ignoring the text's own width lets the layout alone decide how wide the label is.
        // Otherwise a long title would widen the row, and each shortened text would change the
        // size asked for.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    void setFullText(const QString& text)
    {
        // The whole text is kept apart because the label's own text() holds the shortened form.
        // The tooltip still offers all of it.
        m_full = text;
        setToolTip(plainToolTip(text));
        refresh();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        // Cuts again from m_full, so a label that grows gets back the words it had lost.
        refresh();
    }

private:
    void refresh() { setText(fontMetrics().elidedText(m_full, Qt::ElideRight, std::max(0, width()))); }
    QString m_full;
};

// A left-to-right bar 10 high: grey track, yellow fill, rounded. A progress bar underneath, so a
// screen reader announces it as one, with its percent.
class DownloadProgressLine : public QProgressBar {
public:
    explicit DownloadProgressLine(QWidget* parent)
        : QProgressBar(parent)
    {
        setFixedHeight(10);
        // The range is never empty, which paintEvent() relies on when it divides by maximum minus
        // minimum.
        setRange(0, 100);
        setTextVisible(false);
        setAccessibleName(QStringLiteral("پیشرفت دانلود"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF track = rect();
        p.fillPath(roundedRectPath(track, track.height() / 2), AppColors::grey53);
        // The clamp also covers a bar that has no value yet, since QProgressBar then reports one
        // below its minimum. A value of 25 on a track 200 wide gives a fill of 50.
        const double fraction = std::clamp((value() - minimum()) / double(maximum() - minimum()), 0.0, 1.0);
        if (fraction > 0) {
            // Measured from the left edge, so the bar grows to the right even in a right-to-left
            // window.
            const QRectF fill(track.left(), track.top(), track.width() * fraction, track.height());
            p.fillPath(roundedRectPath(fill, track.height() / 2), AppColors::yellow0A);
        }
    }
};

DownloadRowWidget::DownloadRowWidget(QWidget* parent)
    : QFrame(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(12);

    m_poster = ImageWidget::imageNetwork(QString(), 90, BoxFit::cover, 130, 5, this);
    m_poster->setFixedSize(90, 130);
    // A child of the poster that belongs to no layout, so it floats over the picture;
    // showProgress() sizes and places it.
    m_badge = new QLabel(m_poster);
    m_badge->setFont(bold12Style());
    m_badge->setStyleSheet(
        QStringLiteral("color: white; background: rgba(0, 0, 0, 0.6); border-radius: 5px; padding: 2px 6px;"));
    m_badge->setLayoutDirection(Qt::LeftToRight);
    m_badge->hide();
    row->addWidget(m_poster, 0, Qt::AlignTop);

    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    row->addLayout(column, 1);

    auto* names = new QWidget(this);
    // The title stays left of the file name whatever the page's direction is; the two share the
    // width equally.
    names->setLayoutDirection(Qt::LeftToRight);
    auto* nameRow = new QHBoxLayout(names);
    nameRow->setContentsMargins(0, 0, 0, 0);
    nameRow->setSpacing(10);
    m_title = new ElidedLabel(bold14Style(), names);
    m_fileName = new ElidedLabel(regular14Style(), names);
    nameRow->addWidget(m_title, 1);
    nameRow->addWidget(m_fileName, 1);
    column->addWidget(names);

    auto* buttons = new QWidget(this);
    buttons->setLayoutDirection(Qt::LeftToRight);
    auto* buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(10);
    auto* remove = new DeleteSquareButton(buttons);
    // The callback is looked up at the moment of the tap, so it can be set or replaced after the
    // row is built, and an unset one is harmless. The other buttons work the same way.
    connect(remove, &QAbstractButton::clicked, this, [this] {
        if (onDelete)
            onDelete();
    });
    m_delete = remove;
    buttonRow->addWidget(remove);
    m_download = button(
        {.color = AppColors::yellow0A,
         .onTap = [this] { m_state.queued ? (onCancel ? onCancel() : void()) : (onDownload ? onDownload() : void()); },
         .text = QStringLiteral("دانلود"),
         .height = 40,
         .width = 120,
         .textColor = AppColors::black},
        buttons);
    m_openFolder = button({.color = AppColors::yellow0A,
                           .onTap =
                               [this] {
                                   if (onOpenFolder)
                                       onOpenFolder();
                               },
                           .text = QStringLiteral("باز کردن پوشه"),
                           .height = 40,
                           .width = 130,
                           .textColor = AppColors::black},
                          buttons);
    m_play = button({.color = AppColors::green1E,
                     .onTap =
                         [this] {
                             if (onPlay)
                                 onPlay();
                         },
                     .text = QStringLiteral("پخش"),
                     .height = 40,
                     .width = 100},
                    buttons);
    buttonRow->addWidget(m_download);
    buttonRow->addWidget(m_openFolder);
    buttonRow->addWidget(m_play);
    buttonRow->addStretch(1);
    column->addWidget(buttons);

    m_progressPart = new QWidget(this);
    auto* progress = new QVBoxLayout(m_progressPart);
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(6);
    m_bar = new DownloadProgressLine(m_progressPart);
    m_bar->setLayoutDirection(Qt::LeftToRight);
    progress->addWidget(m_bar);
    auto* texts = new QHBoxLayout;
    m_sizeSpeed = new QLabel(m_progressPart);
    m_sizeSpeed->setFont(regular12Style());
    m_sizeSpeed->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::yellow0A.name()));
    m_sizeSpeed->setLayoutDirection(Qt::LeftToRight);
    m_remaining = new QLabel(m_progressPart);
    m_remaining->setFont(regular12Style());
    // The time inside this label has its own colour, set by a span in showProgress().
    m_remaining->setTextFormat(Qt::RichText);
    m_remaining->setStyleSheet(QStringLiteral("color: white;"));
    texts->addWidget(m_remaining);
    texts->addStretch(1);
    texts->addWidget(m_sizeSpeed);
    progress->addLayout(texts);
    column->addWidget(m_progressPart);
    column->addStretch(1);

    // Brings the new row into a defined state with an empty record. It has to follow the creation
    // of the parts, as setState() uses nearly all of them unchecked.
    setState({});
}

void DownloadRowWidget::setState(const DownloadRowState& state)
{
    // Compared before m_state is overwritten; afterwards the two would always be equal.
    const bool addressChanged = state.record.image != m_state.record.image;
    m_state = state;
    // Refers to the stored copy, not to the argument.
    const DownloadsModel& r = m_state.record;
    // A repeated state with the same image leaves the poster alone instead of setting its address
    // again.
    if (addressChanged || m_poster->address().isEmpty())
        m_poster->reset(r.image.value_or(QString()));

    m_title->setFullText(isolated(r.title.value_or(QString())));
    m_fileName->setFullText(isolated(r.fileName.value_or(QString())));

    // A finished record swaps the download button for the folder and play buttons, so the two sets
    // are not shown together.
    m_download->setVisible(!r.isDownloaded);
    m_download->setButtonText(m_state.queued ? QStringLiteral("لغو دانلود") : QStringLiteral("دانلود"));
    m_openFolder->setVisible(r.isDownloaded);
    m_play->setVisible(r.isDownloaded);

    // Follows `running`, not `queued`: a row that is queued but not running offers cancelling
    // without showing a bar or percent.
    m_badge->setVisible(m_state.running);
    m_progressPart->setVisible(m_state.running);
    showProgress();
}

void DownloadRowWidget::setProgress(const DownloadProgress& progress)
{
    // Stored even when the row is not running, though nothing is drawn then. A later setState()
    // replaces it with the progress of the new state.
    m_state.progress = progress;
    showProgress();
}

void DownloadRowWidget::showProgress()
{
    // The parts filled below are hidden in this case, so their old texts can stay until the row
    // runs again.
    if (!m_state.running)
        return;
    const DownloadProgressText text = downloadProgressText(m_state.progress);
    m_badge->setText(QString::number(text.percent) + u'%');
    // With no layout to size it, the badge has to be fitted to each new text, or "100%" would be
    // cut to the room of "99%".
    m_badge->adjustSize();
    m_badge->move(4, 4);
    // QProgressBar ignores a value outside its range and would keep the old one, hence the clamp.
    m_bar->setValue(std::clamp(text.percent, 0, 100));
    m_sizeSpeed->setText(text.size + QStringLiteral("   ") + text.speed);
    m_remaining->setVisible(!text.remaining.isEmpty());
    // The label reads rich text, so the time is escaped first. Both values are passed in a single
    // arg() call, which fills the markers in one pass and does not search the inserted text for
    // more.
    m_remaining->setText(QStringLiteral("زمان باقیمانده:  <span style=\"color:%2\">%1</span>")
                             .arg(text.remaining.toHtmlEscaped(), AppColors::yellow0A.name()));
}

void DownloadRowWidget::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Paints the card's background, and the child widgets are drawn over it. QFrame's own painting
    // is not called, so no frame appears.
    p.fillPath(roundedRectPath(rect(), AppSizes::buttonRadius), AppColors::black22);
}

} // namespace tavora::profile
