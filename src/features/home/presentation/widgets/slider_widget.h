#pragma once

#include "features/home/data/model/index_model.h"

#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace tavora::widgets {
class AppButton;
class CardPictures;
} // namespace tavora::widgets

namespace tavora::home {

namespace SliderSizes {
inline constexpr int advanceMs = 4000;
inline constexpr int slideMs = 800;
inline constexpr int stackGap = 15;
inline constexpr int bottomSpace = 45;
inline constexpr int startMargin = 40;
inline constexpr int buttonHeight = 45;
inline constexpr int buttonWidth = 120;
inline constexpr int chevronButton = 50;
inline constexpr int chevronMargin = 15;
inline constexpr int dot = 8;
inline constexpr int dotGap = 2;
inline constexpr int dotsBottom = 25;
} // namespace SliderSizes

// The carousel at the top of a feed: one post at a time over the full width of a band twice
// as wide as it is high, looping without end both ways. It moves on by itself every 4 seconds
// with an 800 ms slide, except while another page is on top or while the viewer drags it.
class SliderWidget : public QWidget {
    Q_OBJECT
public:
    explicit SliderWidget(QList<Post> posts, QWidget* parent = nullptr);

    int currentIndex() const { return m_index; }
    const QList<Post>& posts() const { return m_posts; }
    bool autoAdvancing() const { return m_timer.isActive(); }
    // The buttons of the slide in view. While a slide moves, the incoming slide's own pair
    // moves in with it (incomingMoreButton); each pair acts on the post of its own slide.
    widgets::AppButton* moreButton() const { return m_current.more; }
    widgets::AppButton* previewButton() const { return m_current.preview; }
    widgets::AppButton* incomingMoreButton() const { return m_incoming.more; }
    // The post whose slide `button` belongs to (-1 when it is not a slide button).
    int slideOfButton(const widgets::AppButton* button) const;
    // How far the slide in view is moved right now (by the slide animation or a drag); the
    // incoming slide stands one width further, on the side it comes from. 0 at rest.
    int slideShift() const;
    // The post of the incoming slide while slides move, -1 at rest.
    int incomingIndex() const { return m_incoming.index; }

    // Moves one slide on (+1) or back (-1), with the slide animation.
    void step(int direction);

    // The genre chips of a post: `genres_name` split at "," and trimmed.
    static QStringList genreChips(const Post& post);
    // The IMDb badge text ("7.5  IMDB"), empty when there is no rate.
    static QString imdbBadge(const Post& post);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return width / 2; }
    QSize sizeHint() const override { return {800, 400}; }

Q_SIGNALS:
    void indexChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // One slide's buttons: "اطلاعات بیشتر" and, when the post has a preview, "پیش نمایش".
    struct SlideButtons {
        widgets::AppButton* more = nullptr;
        widgets::AppButton* preview = nullptr;
        int index = -1; // the post they act on
    };
    SlideButtons makeButtons();
    void placeButtonsOf(SlideButtons& buttons, int index, int dx);

    void tick();
    void setIndex(int index);
    void placeButtons();
    void paintSlide(QPainter& painter, int index, int dx);
    QRect chevronRect(bool left) const;
    int wrap(int index) const;

    QList<Post> m_posts;
    int m_index = 0;
    int m_target = 0;
    int m_direction = 0; // of the running slide: +1 next, -1 previous
    qreal m_progress = 0;
    QVariantAnimation m_slide;
    QTimer m_timer;
    QString m_route; // the page this carousel stands on
    bool m_pressed = false;
    bool m_dragging = false;
    int m_pressX = 0;
    int m_dragDx = 0;
    SlideButtons m_current;  // the slide at m_index
    SlideButtons m_incoming; // the slide coming in during a slide or a drag
    widgets::CardPictures* m_pictures;
};

} // namespace tavora::home
