#pragma once

#include <QGraphicsEffect>
#include <QPixmap>

namespace tavora::widgets {

// A Gaussian blur for a picture that fills its page (a backdrop). Unlike QGraphicsBlurEffect,
// which blurs the picture's edges into the transparent space around it (a dark rim along the
// edges), it extends the picture by its own edge pixels before blurring, so the edges keep
// their colour. The blur is computed at a quarter of the size (a strong blur loses nothing
// there) and kept until the picture changes.
class BackdropBlurEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit BackdropBlurEffect(qreal sigma, QObject* parent = nullptr);

    qreal sigma() const { return m_sigma; }

    // `source` blurred with `sigma`, edges extended: the same size as `source`.
    static QImage blurred(const QImage& source, qreal sigma);

protected:
    void draw(QPainter* painter) override;

private:
    qreal m_sigma;
    qint64 m_sourceKey = 0;
    QPixmap m_blurred;
};

} // namespace tavora::widgets
