#pragma once

#include "core/style/app_colors.h"

#include <QColor>
#include <QString>
#include <QWidget>

namespace tavora::shell {

// How the player draws subtitles: the regular text style in `family` at `pixelSize`, in
// `color`, on black at `backgroundOpacity` behind each line.
struct SubtitleStyle {
    QColor color = style::AppColors::white;
    int pixelSize = 30;
    qreal backgroundOpacity = 0.8;
    QString family = QStringLiteral("iranSans");
    bool operator==(const SubtitleStyle&) const = default;
};

// Draws the engine's current subtitle text over the video: centred, wrapped inside margins of
// 16 at the sides, its last line 24 above the bottom. Lets every mouse event through.
class SubtitleOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr int sideMargin = 16;
    static constexpr int bottomMargin = 24;

    explicit SubtitleOverlay(QWidget* parent = nullptr);

    void setText(const QString& text);
    [[nodiscard]] QString text() const { return m_text; }
    void setSubtitleStyle(const SubtitleStyle& style);
    [[nodiscard]] const SubtitleStyle& subtitleStyle() const { return m_style; }
    // The boxes drawn behind the lines at the last paint, in this widget's coordinates.
    [[nodiscard]] const QList<QRectF>& lineBoxes() const { return m_lineBoxes; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    SubtitleStyle m_style;
    QList<QRectF> m_lineBoxes;
};

} // namespace tavora::shell
