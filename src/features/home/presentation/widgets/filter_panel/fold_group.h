#pragma once

#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

class QGraphicsOpacityEffect;
class QToolButton;

namespace tavora::home {

// One foldable group of the filter panel: a 30-unit header (the title, regular 14, and an
// arrow button in the accent colour: up while unfolded, down while folded) over its content.
// The button folds or unfolds the content with a 300 ms cross-fade; a folded group shows
// nothing below its header. `open` is the page's flag for this group.
class FoldGroup : public QWidget {
    Q_OBJECT
public:
    static constexpr int headerHeight = 30;
    static constexpr int fadeMs = 300;

    FoldGroup(const QString& title, QWidget* content, bool& open, QWidget* parent = nullptr);

    [[nodiscard]] bool isOpen() const { return m_open; }
    [[nodiscard]] QToolButton* arrowButton() const { return m_arrow; }
    [[nodiscard]] QWidget* content() const { return m_content; }
    // Folds or unfolds (the arrow button's action).
    void toggle();
    // Shows the flag's state at once, without the fade.
    void sync();

private:
    void applyProgress(qreal progress);
    void updateArrow();

    QWidget* m_content;
    bool& m_open;
    QToolButton* m_arrow;
    QGraphicsOpacityEffect* m_fade;
    QVariantAnimation m_animation;
};

} // namespace tavora::home
