#pragma once

#include "widgets/paint_helpers.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

namespace tavora::widgets {

// Sizing shared by the picture views: a width of 0 takes what the layout gives; without a
// height the view follows the picture's aspect ratio.
struct ViewBox {
    int width = 0;
    std::optional<int> height;
};

// A compiled-in raster picture.
class AssetImageView : public QWidget {
    Q_OBJECT
public:
    AssetImageView(const QString& path, ViewBox box, BoxFit fit, QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);
    bool isNull() const { return m_natural.isEmpty(); }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applySize();

    QString m_path;
    ViewBox m_box;
    BoxFit m_fit;
    QSize m_natural;
};

// A picture from the service. It shows the placeholder while the picture is on its way; the
// picture loader hands it the decoded image with setImage() or reports a failure with
// setFailed(). A picture that arrives later fades in over 500 ms (ease-out); one that was
// ready at once shows at once. A failure shows a grey53 box holding the logo.
class NetworkImageView : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, ready, failed };

    NetworkImageView(const QString& address, ViewBox box, BoxFit fit, qreal radius, QWidget* parent = nullptr);

    QString address() const { return m_address; }
    State state() const { return m_state; }
    BoxFit fit() const { return m_fit; }
    qreal radius() const { return m_radius; }
    // The size in device pixels the picture is drawn at when the view's box fixes both sides,
    // so a loader can decode straight to it; empty when the layout decides (the picture is then
    // decoded at its own size).
    QSize pixelSize() const;

    void setImage(const QImage& image, bool immediate);
    void setFailed();
    // Back to the placeholder, for a new address (the loader then feeds it again).
    void reset(const QString& address);

    // 0 … 1 while the picture fades in.
    qreal imageOpacity() const { return m_opacity; }

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // Emitted when the address changes, so a loader attached to the view fetches it.
    void addressChanged(const QString& address);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSizeF aspectSource() const;
    void applySize();

    QString m_address;
    ViewBox m_box;
    BoxFit m_fit;
    qreal m_radius;
    State m_state = State::loading;
    QImage m_image;
    QPixmap m_scaled; // m_image fitted to the current size, made on demand
    qreal m_opacity = 0;
    QVariantAnimation m_fade;
};

} // namespace tavora::widgets
