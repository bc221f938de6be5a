#pragma once

#include <QByteArray>
#include <QColor>
#include <QPixmap>
#include <QString>
#include <QWidget>

#include <optional>

namespace tavora::widgets {

// A compiled-in vector picture, `width` wide (its natural width when none), its height from
// its proportions, tinted with `color` (source-in) when one is given.
class SvgIconView : public QWidget {
    Q_OBJECT
public:
    SvgIconView(const QString& path, std::optional<QColor> color, std::optional<int> width, QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);
    std::optional<QColor> color() const { return m_color; }
    void setColor(std::optional<QColor> color);
    bool isNull() const { return m_natural.isEmpty(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applySize();

    QString m_path;
    std::optional<QColor> m_color;
    std::optional<int> m_width;
    QSizeF m_natural;
};

// A vector picture from the service in a box of `width` × `height`. The picture loader hands
// it the SVG text with setSvg() or reports a failure with setFailed(). Until a picture is
// there (and after a failure) the box holds the logo, cropped to fill, clipped to rounded
// corners whose radius equals the width.
class NetworkSvgView : public QWidget {
    Q_OBJECT
public:
    enum class State { loading, ready, failed };

    NetworkSvgView(const QString& address, int height, int width, QWidget* parent = nullptr);

    // Clips the picture to corners of `radius` (half the width: a circle), as a portrait is.
    void setRadius(qreal radius);
    qreal radius() const { return m_radius; }

    QString address() const { return m_address; }
    State state() const { return m_state; }
    // Error text of the last failure (empty otherwise).
    QString errorText() const { return m_error; }

    // Returns false (and shows the fallback) when the text is not a valid SVG picture.
    bool setSvg(const QByteArray& svg);
    void setFailed(const QString& errorText = {});

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_address;
    State m_state = State::loading;
    QByteArray m_svg;
    QPixmap m_rendered;
    QString m_error;
    qreal m_radius = 0;
};

} // namespace tavora::widgets
