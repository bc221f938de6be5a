/*
 * Folds and unfolds a widget by driving a single progress value, 0 for folded and 1 for unfolded.
 * toggle flips the flag and animates, and each animation step goes to applyProgress, which turns
 * the value into a height limit and an opacity; sync jumps to the end state instead. The flag is a
 * reference to the caller's bool, so it must outlive the group, and code that changes it from
 * outside has to call sync.
 */
#include "features/home/presentation/widgets/filter_panel/fold_group.h"

#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "widgets/paint_helpers.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

namespace {

// The group's arrow: a chevron in the accent colour.
class ArrowButton : public QToolButton {
public:
    using QToolButton::QToolButton;
    // Setting this does not repaint by itself; updateArrow calls update() afterwards.
    Qt::ArrowType direction = Qt::DownArrow;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // In the 30 by 30 button this leaves a box 16 wide and 12 high for the chevron.
        const QRectF box = QRectF(rect()).adjusted(7, 9, -7, -9);
        paintChevron(painter, box, direction, AppColors::yellow0A, 2.2);
    }
};

} // namespace

FoldGroup::FoldGroup(const QString& title, QWidget* content, bool& open, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_open(open)
{
    auto* header = new QWidget(this);
    header->setFixedHeight(headerHeight);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(title, header);
    label->setFont(regular14Style());
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    row->addWidget(label);
    row->addStretch(1);
    auto* arrow = new ArrowButton(header);
    arrow->setObjectName(QStringLiteral("foldArrow"));
    arrow->setAccessibleName(QStringLiteral("باز و بسته کردن"));
    arrow->setFixedSize(headerHeight, headerHeight);
    arrow->setCursor(Qt::PointingHandCursor);
    arrow->setAutoRaise(true);
    m_arrow = arrow;
    row->addWidget(arrow);
    connect(arrow, &QToolButton::clicked, this, &FoldGroup::toggle);

    // The group owns the content from here on. setParent hides a widget, and the closing sync
    // shows it again if the flag is set.
    m_content->setParent(this);
    m_fade = new QGraphicsOpacityEffect(m_content);
    // Enabled only during a fade, so that at rest the content is painted directly.
    m_fade->setEnabled(false);
    m_content->setGraphicsEffect(m_fade);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(m_content);

    m_animation.setDuration(fadeMs);
    m_animation.setEasingCurve(QEasingCurve::InOutCubic);
    connect(&m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { applyProgress(value.toReal()); });
    sync();
}

void FoldGroup::toggle()
{
    m_open = !m_open;
    updateArrow();
    // Read before stop(), which would end the Running state. A fade reversed at 0.4 goes on from
    // 0.4 without a jump; at rest the flag is already flipped, so unfolding starts at 0 and
    // folding at 1.
    const qreal from = m_animation.state() == QAbstractAnimation::Running ? m_animation.currentValue().toReal()
                                                                          : (m_open ? 0.0 : 1.0);
    m_animation.stop();
    // A folded group has its content hidden and the effect off, so both are switched on before the
    // first step.
    m_content->setVisible(true);
    m_fade->setEnabled(true);
    m_animation.setStartValue(from);
    m_animation.setEndValue(m_open ? 1.0 : 0.0);
    m_animation.start();
}

void FoldGroup::sync()
{
    // A fade still running would overwrite the state set below.
    m_animation.stop();
    updateArrow();
    applyProgress(m_open ? 1.0 : 0.0);
}

void FoldGroup::applyProgress(qreal progress)
{
    if (progress >= 1.0) {
        m_fade->setEnabled(false);
        // Lifts the limit completely, so the content can still grow later, as when check boxes are
        // added to an open group.
        m_content->setMaximumHeight(QWIDGETSIZE_MAX);
        m_content->setVisible(true);
        return;
    }
    if (progress <= 0.0) {
        m_fade->setEnabled(false);
        m_content->setMaximumHeight(0);
        m_content->setVisible(false);
        return;
    }
    // The content fades while the space it takes grows or shrinks with it.
    const int full = m_content->hasHeightForWidth() ? m_content->heightForWidth(width())
                                                    : m_content->sizeHint().height();
    // With a full height of 120, a progress of 0.25 allows 30. Content whose height depends on its
    // width is measured at the group's current width.
    m_content->setMaximumHeight(int(full * progress));
    m_fade->setOpacity(progress);
}

void FoldGroup::updateArrow()
{
    // The cast holds because the constructor stores nothing but an ArrowButton in m_arrow.
    static_cast<ArrowButton*>(m_arrow)->direction = m_open ? Qt::UpArrow : Qt::DownArrow;
    m_arrow->setProperty("open", m_open);
    m_arrow->update();
}

} // namespace tavora::home
