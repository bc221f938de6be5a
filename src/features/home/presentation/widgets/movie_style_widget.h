#pragma once

// The four poster cards that show a `Post`: vertical (poster and title), horizontal (wide
// picture and title), trailer (picture with a play symbol, title and description) and series
// (poster beside the title and the latest-episode note).
//
// Each card is a painter, so rows and grids of thousands of posters paint only what is in
// sight; `movieVerticalUi` and the others wrap one card in a widget for pages that lay out a
// few cards themselves.

#include "features/home/data/model/index_model.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QPainter;

namespace tavora::widgets {
class CardPictures;
}

namespace tavora::home {

enum class PosterCardStyle { vertical, horizontal, trales, series };

namespace PosterCardSizes {
inline constexpr int defaultLeftPadding = 12; // the inset that separates cards in a row
inline constexpr int imageTextGap = 12;
inline constexpr int textBlock = 44; // title line and second line
inline constexpr int tralesTextBlock = 50;
inline constexpr int imageRadius = 12;
inline constexpr int seriesPosterRadius = 10;
inline constexpr int seriesTilePadding = 8;
inline constexpr int playSymbol = 50;
} // namespace PosterCardSizes

// Width : height of a card, the inset not counted (the series tile has no fixed shape).
qreal posterCardAspect(PosterCardStyle style);

// "فصل 2 قسمت 5" for a series post with a season ("-" for a missing episode); empty otherwise.
QString seasonLine(const Post& post);

// What a screen reader reads for a poster: the title, then the year when there is one.
QString posterAccessibleName(const Post& post);

// The line under a card's title, by the card's rules.
QString posterSecondLine(PosterCardStyle style, const Post& post);

// The part of `cell` that reacts to taps: the picture on the vertical, horizontal and trailer
// cards, the whole tile on the series card. `titleLines` as given to paintPosterCard.
QRect posterCardTapArea(PosterCardStyle style, const QRect& cell, int leftPadding, int titleLines = 1);

// Paints one card into `cell`; `leftPadding` is left empty on the cell's left side. A vertical
// card given `titleLines` > 1 keeps room under its picture for that many title lines (a grid
// of long titles, such as the blog's), the title wrapping before it is cut.
void paintPosterCard(QPainter& painter, const QRect& cell, PosterCardStyle style, const Post& post,
                     widgets::CardPictures& pictures, int leftPadding, int titleLines = 1);

// One card as a widget; its height follows its width by the card's shape.
class PosterCard : public QWidget {
    Q_OBJECT
public:
    PosterCard(PosterCardStyle style, Post post, std::function<void()> onTap, int leftPadding,
               QWidget* parent = nullptr);

    const Post& post() const { return m_post; }
    PosterCardStyle style() const { return m_style; }
    QRect tapArea() const { return posterCardTapArea(m_style, rect(), m_leftPadding); }

    bool hasHeightForWidth() const override { return m_style != PosterCardStyle::series; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    PosterCardStyle m_style;
    Post m_post;
    std::function<void()> m_onTap;
    int m_leftPadding;
    widgets::CardPictures* m_pictures;
};

PosterCard* movieVerticalUi(const Post& post, std::function<void()> onTap,
                            int leftPadding = PosterCardSizes::defaultLeftPadding);
PosterCard* movieHorizontalUi(const Post& post, std::function<void()> onTap);
PosterCard* movieTralesUi(const Post& post, std::function<void()> onTap,
                          int leftPadding = PosterCardSizes::defaultLeftPadding);
PosterCard* movieSeriesUi(const Post& post, std::function<void()> onTap);

// Draws `text` right to left in `box`, at most `maxLines` lines, the last one cut with an
// ellipsis; `alignment` places the lines horizontally (vertically they start at the top).
void paintElidedText(QPainter& painter, const QRect& box, const QString& text, const QFont& font, const QColor& color,
                     Qt::Alignment alignment, int maxLines = 1);

} // namespace tavora::home
