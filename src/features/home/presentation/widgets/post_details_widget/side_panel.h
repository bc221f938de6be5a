#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace tavora::home {

// A panel 350 wide and as high as its parent, over a blurred copy of what lies under it and a
// dark veil, that slides in from the parent's left or right edge over 300 ms when opened and
// out when closed (its outer edge then lies 400 beyond the edge). Its content starts 30 below
// the top.
class SidePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 350;
    static constexpr int closedOffset = 400;
    static constexpr int slideMs = 300;
    static constexpr int contentTop = 30;

    enum class Edge { left, right };

    SidePanel(Edge edge, QWidget* parent);

    // Replaces the content (the old one is deleted).
    void setContent(QWidget* content);
    [[nodiscard]] QWidget* content() const { return m_content; }

    void setOpen(bool open);
    [[nodiscard]] bool isOpen() const { return m_open; }
    // Where the panel sits for a given opening progress (0 closed, 1 open).
    [[nodiscard]] QRect geometryAt(qreal progress) const;

    // What lies under the panel, in the parent's coordinates, for the blur; the panel asks for
    // it when it opens and a few times a second while open.
    void setBackdropSource(std::function<QImage(const QRect&)> source);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    void refreshBackdrop();

    Edge m_edge;
    bool m_open = false;
    qreal m_progress = 0;
    QVariantAnimation m_slide;
    QPointer<QWidget> m_content;
    std::function<QImage(const QRect&)> m_backdropSource;
    QImage m_backdrop;
    QTimer m_backdropTimer;
};

} // namespace tavora::home
