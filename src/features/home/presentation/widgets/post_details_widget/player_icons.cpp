/*
 * Draws the player's icons from lines, arcs and polygons, with no image files. paintPlayerIcon
 * saves the painter, maps a 24 × 24 grid onto the target box, draws the one requested shape and
 * restores the painter, so the caller's pen, brush and transform survive. Solid shapes are filled
 * directly with the colour, while outlined ones go through strokePen. Because the whole grid is
 * scaled, line widths grow with the box as well.
 */
#include "features/home/presentation/widgets/post_details_widget/player_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace tavora::home {

namespace {

// Shapes are written on a 24 × 24 grid and scaled into the box.
void begin(QPainter& p, const QRectF& box)
{
    // Translation has to come before scaling, or the box's offset would be scaled too. In a 28
    // pixel box at (6, 6) the grid's centre 12 lands at 6 + 12 × 28 / 24 = 20.
    p.translate(box.topLeft());
    p.scale(box.width() / 24.0, box.height() / 24.0);
}

QPen strokePen(const QColor& color, qreal width = 2)
{
    QPen pen(color, width);
    // Round caps reach half the pen width past each end point, so the shapes keep their end points
    // away from the grid's edge.
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

void gear(QPainter& p, const QColor& color)
{
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        QTransform t;
        t.translate(12, 12);
        // Eight teeth, 45 degrees apart, are copies of one drawn around the origin and then moved
        // to the centre (12, 12).
        t.rotate(i * 45);
        teeth.addPath(t.map(polygon({{-2, -11}, {2, -11}, {2.6, -7}, {-2.6, -7}})));
    }
    QPainterPath body;
    body.addEllipse(QPointF(12, 12), 7.6, 7.6);
    // The teeth start 7 units from the centre, inside the body's radius of 7.6, so no gap shows.
    // They are merged with united because a path's default odd-even rule would leave the overlaps
    // unfilled if the shapes were just added together.
    body = body.united(teeth);
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 12), 3.2, 3.2);
    p.fillPath(body.subtracted(hole), color);
}

void speaker(QPainter& p, const QColor& color)
{
    // Stays within x 3 to 12, leaving the right half free for the sound waves or the cross.
    p.fillPath(polygon({{3, 9}, {7, 9}, {12, 4.5}, {12, 19.5}, {7, 15}, {3, 15}}), color);
}

} // namespace

void paintPlayerIcon(QPainter& painter, PlayerIcon icon, const QRectF& box, const QColor& color)
{
    QPainter& p = painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    begin(p, box);
    // Outlined shapes must stay hollow whatever brush the caller had set; drawRoundedRect and
    // drawPath would otherwise fill them.
    p.setBrush(Qt::NoBrush);
    switch (icon) {
    case PlayerIcon::settings:
        gear(p, color);
        break;
    case PlayerIcon::videoSettings:
        p.setPen(strokePen(color));
        p.drawRoundedRect(QRectF(2.5, 4, 19, 13), 2, 2);
        p.drawLine(QPointF(8, 21), QPointF(16, 21));
        p.drawLine(QPointF(6.5, 8.5), QPointF(17.5, 8.5));
        p.drawLine(QPointF(6.5, 12.5), QPointF(17.5, 12.5));
        // The brush is set only after the screen's frame is drawn, so the two slider knobs are
        // solid and the frame is not.
        p.setBrush(color);
        p.drawEllipse(QPointF(9.5, 8.5), 1.6, 1.6);
        p.drawEllipse(QPointF(14.5, 12.5), 1.6, 1.6);
        break;
    case PlayerIcon::play:
        p.fillPath(polygon({{7, 4.5}, {20, 12}, {7, 19.5}}), color);
        break;
    case PlayerIcon::pause:
        p.fillRect(QRectF(6, 5, 4, 14), color);
        p.fillRect(QRectF(14, 5, 4, 14), color);
        break;
    case PlayerIcon::skipNext:
        p.fillPath(polygon({{5, 5}, {15, 12}, {5, 19}}), color);
        p.fillRect(QRectF(16, 5, 2.5, 14), color);
        break;
    case PlayerIcon::skipPrevious:
        p.fillPath(polygon({{19, 5}, {9, 12}, {19, 19}}), color);
        p.fillRect(QRectF(5.5, 5, 2.5, 14), color);
        break;
    case PlayerIcon::volumeUp:
        speaker(p, color);
        p.setPen(strokePen(color));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock.
        // Starting at -50 and spanning 100 puts the wave evenly above and below the speaker's axis
        // at y = 12.
        p.drawArc(QRectF(9, 8, 8, 8), -50 * 16, 100 * 16);
        p.drawArc(QRectF(7, 4.5, 14, 15), -55 * 16, 110 * 16);
        break;
    case PlayerIcon::volumeOff:
        speaker(p, color);
        p.setPen(strokePen(color));
        p.drawLine(QPointF(15, 9), QPointF(21, 15));
        p.drawLine(QPointF(21, 9), QPointF(15, 15));
        break;
    case PlayerIcon::fullScreen:
    case PlayerIcon::fullScreenExit: {
        p.setPen(strokePen(color, 2.2));
        const bool in = icon == PlayerIcon::fullScreenExit;
        // Four corners, pointing out (enter) or in (leave).
        for (int corner = 0; corner < 4; ++corner) {
            // One corner is drawn at the top left and turned about the centre by 0, 90, 180 and
            // 270 degrees. The inner save and restore keep each turn from adding to the one
            // before.
            p.save();
            p.translate(12, 12);
            p.rotate(corner * 90);
            p.translate(-12, -12);
            QPainterPath path;
            path.moveTo(4, 9);
            path.lineTo(in ? QPointF(9, 9) : QPointF(4, 4));
            path.lineTo(9, 4);
            p.drawPath(path);
            p.restore();
        }
        break;
    }
    case PlayerIcon::arrowForward:
    case PlayerIcon::arrowBack: {
        p.setPen(strokePen(color, 2.2));
        if (icon == PlayerIcon::arrowBack) {
            // Mirrors the forward arrow with x becoming 24 - x, so its tip moves from 20 to 4 and
            // one set of lines serves both directions.
            p.translate(24, 0);
            p.scale(-1, 1);
        }
        p.drawLine(QPointF(4, 12), QPointF(20, 12));
        p.drawLine(QPointF(13, 5), QPointF(20, 12));
        p.drawLine(QPointF(13, 19), QPointF(20, 12));
        break;
    }
    case PlayerIcon::check:
        p.setPen(strokePen(color, 2.6));
        p.drawPolyline(QPolygonF({QPointF(5, 12.5), QPointF(10, 17.5), QPointF(19, 7)}));
        break;
    }
    p.restore();
}

} // namespace tavora::home
