/*
 * Lays the subtitle text out as wrapped lines stacked up from the bottom, and records a box for
 * each non-empty line as it paints. A new text or style only asks for a repaint; all layout
 * happens in the paint. MpvView renders this widget into an image and then reads the boxes to cut
 * out the part to keep, so they must match the latest paint.
 */
#include "ui/subtitle_overlay.h"

#include "core/style/app_colors.h"
#include "core/style/app_styles.h"

#include <QPainter>
#include <QTextLayout>

#include <memory>
#include <vector>

using namespace tavora::style;

namespace tavora::shell {

SubtitleOverlay::SubtitleOverlay(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
}

void SubtitleOverlay::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    update();
}

void SubtitleOverlay::setSubtitleStyle(const SubtitleStyle& style)
{
    if (style == m_style)
        return;
    m_style = style;
    update();
}

void SubtitleOverlay::paintEvent(QPaintEvent*)
{
    // Cleared before the early returns, so that empty text or a view too narrow for the margins
    // leaves no old boxes behind.
    m_lineBoxes.clear();
    const QString text = m_text.trimmed();
    if (text.isEmpty())
        return;
    const QFont font = appFont(m_style.family, m_style.pixelSize);
    const qreal maxWidth = width() - 2.0 * sideMargin;
    if (maxWidth <= 0)
        return;

    // Lay every line out first, then stack them up from the bottom margin.
    std::vector<std::shared_ptr<QTextLayout>> layouts;
    qreal totalHeight = 0;
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // Direction is taken from the whole text, so all its paragraphs share it.
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        auto layout = std::make_shared<QTextLayout>(paragraph, font);
        layout->setTextOption(option);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            line.setLineWidth(maxWidth);
            // The height runs on across paragraphs, so one origin serves every layout.
            line.setPosition(QPointF(0, totalHeight));
            totalHeight += line.height();
        }
        layout->endLayout();
        layouts.push_back(layout);
    }

    // In a view 400 high, two lines of 40 start at 400 - 24 - 80 = 296 and end at 376.
    const QPointF origin(sideMargin, height() - bottomMargin - totalHeight);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor background(AppColors::black);
    background.setAlphaF(float(qBound(0.0, m_style.backgroundOpacity, 1.0)));
    for (const auto& layout : layouts) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            QRectF box = line.naturalTextRect().translated(origin);
            // A blank line keeps its height but gets no box.
            if (box.width() <= 0)
                continue;
            m_lineBoxes.append(box);
            if (background.alpha() > 0)
                painter.fillRect(box, background);
        }
        painter.setPen(m_style.color);
        layout->draw(&painter, origin);
    }
}

} // namespace tavora::shell
