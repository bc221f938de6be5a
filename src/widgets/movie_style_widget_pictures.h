#pragma once

#include "widgets/paint_helpers.h"

#include <QCache>
#include <QImage>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

namespace tavora::widgets {

// Pictures for views that paint many cards (rows and grids of posters). A picture is asked
// for only when a card is painted, so only cards in sight are requested; when it arrives the
// host widget is redrawn. While it is on its way the placeholder is painted; when it fails,
// a grey53 box with the logo. Pictures are decoded at the size of their box, and the fitted
// copies kept here are budgeted to about three times the host's area.
class CardPictures : public QObject {
    Q_OBJECT
public:
    explicit CardPictures(QWidget* host);

    // Paints the picture at `address` into `box` under `fit`, clipped to `radius`.
    void paint(QPainter& painter, const QString& address, const QRectF& box, BoxFit fit, qreal radius);

    // The same for a vector picture (".svg") drawn at the box's size, clipped to `radius`.
    void paintVector(QPainter& painter, const QString& address, const QRectF& box, qreal radius = 0);

    // A person's portrait: a vector picture when the address contains ".svg", otherwise a
    // photo covering the box; either way clipped to the circle inside the (square) box.
    void paintPortrait(QPainter& painter, const QString& address, const QRectF& box);

    // Pictures asked for so far (tests).
    int requested() const { return int(m_requested.size()); }

private:
    void request(const QString& address, QSize cover, bool vector = false);
    void paintFailure(QPainter& painter, const QRectF& box, qreal radius);
    void arrived(const QString& address, const QImage& image);
    void failed(const QString& address);
    void updateBudget();

    QPointer<QWidget> m_host;
    QSet<QString> m_requested;
    QSet<QString> m_failed;
    // Pictures that arrived and are not painted yet (the loader may already have let them go);
    // cost: kilobytes, within the same budget.
    QCache<QString, QImage> m_arrived;
    QCache<QString, QPixmap> m_scaled; // key: address + size + fit; cost: kilobytes
};

} // namespace tavora::widgets
