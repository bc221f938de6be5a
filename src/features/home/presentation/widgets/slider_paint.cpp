/*
 * Draws the carousel's pictures and texts straight onto a painter, keeping no state between calls.
 * A slide is painted in layers, background first, then a shade, then three lines of text stacked
 * from the bottom up: genres, facts, title. A local `bottom` climbs by one line and one gap after
 * each, so the order of the blocks decides where they stand. Within the two lower lines a cursor
 * places the pieces from right to left. The caller supplies the box and the slide numbers, and
 * moves the painter when slides are in motion.
 */
#include "features/home/presentation/widgets/slider_paint.h"

#include "core/extensions/text_direction.h"
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/widgets/slider_widget.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QLinearGradient>
#include <QPainter>

using namespace tavora::app;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;
namespace S = SliderSizes;

namespace {

constexpr int factGap = 15;
constexpr int chipPadding = 10;
constexpr int symbolSize = 20;

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Lays pieces out from the right edge to the left, as a right-to-left line reads.
class LineCursor {
public:
    // `right` is where the first piece ends. Each call draws one piece to the left of m_right,
    // then moves m_right past it and its gap. Nothing wraps or stops at the left side, so a long
    // line simply runs on.
    LineCursor(QPainter& painter, int right, int top, int height)
        : m_painter(painter)
        , m_right(right)
        , m_top(top)
        , m_height(height)
    {
    }

    // With m_right at 759, a text 40 wide and a gap of 15, the text starts at 719 and the next
    // piece ends at 704.
    void text(const QString& value, const QFont& font, const QColor& color, int gap = factGap)
    {
        const int width = QFontMetrics(font).horizontalAdvance(value);
        m_painter.setFont(font);
        m_painter.setPen(color);
        m_painter.drawText(QRect(m_right - width, m_top, width, m_height), Qt::AlignCenter, value);
        m_right -= width + gap;
    }

    // A rounded box behind `value`.
    void chip(const QString& value, const QFont& font, const QColor& fill, const QColor& color, int gap = factGap,
              int radius = 6)
    {
        // The padding counts on both sides, so a text 40 wide gets a box of 60.
        const int width = QFontMetrics(font).horizontalAdvance(value) + chipPadding * 2;
        const QRect box(m_right - width, m_top, width, m_height);
        m_painter.fillPath(roundedRectPath(box, radius), fill);
        m_painter.setFont(font);
        m_painter.setPen(color);
        m_painter.drawText(box, Qt::AlignCenter, value);
        m_right -= width + gap;
    }

    void symbol(const QString& asset, const QColor& tint)
    {
        // Centred in the line's height; the half is kept as a fraction. The picture is made for
        // the device's pixel ratio, so it stays sharp on dense screens.
        const QRectF box(m_right - symbolSize, m_top + (m_height - symbolSize) / 2.0, symbolSize, symbolSize);
        m_painter.drawPixmap(box.topLeft(),
                             svgPixmap(asset, box.size(), tint, m_painter.device()->devicePixelRatioF()));
        // A symbol leaves a gap of just 6, smaller than factGap, so it reads as one piece with the
        // text after it.
        m_right -= symbolSize + 6;
    }

private:
    QPainter& m_painter;
    int m_right;
    int m_top;
    int m_height;
};

} // namespace

void paintSliderSlide(QPainter& painter, const QRect& box, const Post& post, CardPictures& pictures)
{
    // The plain fill shows wherever the background picture does not cover the box, or when the
    // post has none.
    painter.fillRect(box, AppColors::black12);
    pictures.paint(painter, post.movie_bg.value_or(QString()), box, BoxFit::fitWidth, 0);

    // The gradient runs upwards: stop 0 is the bottom edge, solid enough to read the texts on, and
    // stop 1 is the top, where the picture shows through.
    QLinearGradient shade(box.bottomLeft(), box.topLeft());
    shade.setColorAt(0, AppColors::black12);
    shade.setColorAt(0.5, withAlpha(AppColors::black12, 0.15));
    shade.setColorAt(1, AppColors::transparent);
    painter.fillRect(box, shade);

    const int right = box.right() - S::startMargin;
    // Starts above the room kept for the carousel's button widgets. In an 800 by 400 box at the
    // origin this is 399 - 45 - 45 - 15 = 294, and the buttons begin at 310. The same sizes place
    // the buttons in the carousel, so both must change together.
    int bottom = box.bottom() - S::bottomSpace - S::buttonHeight - S::stackGap;

    // Genre line.
    const QFont small = regular14Style();
    const int chipHeight = QFontMetrics(small).lineSpacing() + 6;
    {
        LineCursor line(painter, right, bottom - chipHeight, chipHeight);
        line.text(u"ژانر:"_s, small, AppColors::white, 8);
        // A radius of half the height gives the chips fully round ends.
        for (const QString& genre : SliderWidget::genreChips(post))
            line.chip(genre, small, withAlpha(AppColors::grey53, 0.65), AppColors::white, 8, chipHeight / 2);
    }
    bottom -= chipHeight + S::stackGap;

    // Facts line.
    const QFont label = bold16Style();
    const int factHeight = QFontMetrics(label).lineSpacing() + 6;
    {
        LineCursor line(painter, right, bottom - factHeight, factHeight);
        // Any type other than exactly "series" is shown as a film.
        line.chip(post.post_type == u"series"_s ? u"سریال"_s : u"فیلم"_s, label, AppColors::yellow0A,
                  AppColors::black12);
        line.text(post.year.value_or(QString()), small, AppColors::white);
        const QString country = post.country_name.value_or(QString());
        if (!country.isEmpty())
            line.text(isolate(country), small, AppColors::white);
        const QString imdb = SliderWidget::imdbBadge(post);
        if (!imdb.isEmpty())
            line.chip(isolate(imdb), bold14Style(), AppColors::yellow0A, AppColors::black);
        if (post.dubble.value_or(false)) {
            line.symbol(u"assets/images/svg/microphone.svg"_s, AppColors::green1E);
            line.text(u"دوبله فارسی"_s, small, AppColors::white);
        }
        if (post.subtitle.value_or(false)) {
            line.symbol(u"assets/images/svg/subtitle.svg"_s, AppColors::yellow0A);
            line.text(u"زیرنویس چسبیده"_s, small, AppColors::white);
        }
    }
    bottom -= factHeight + S::stackGap;

    // Title.
    const QFont titleFont = bold24Style();
    const int titleHeight = QFontMetrics(titleFont).lineSpacing();
    // AlignAbsolute keeps the title at the real right side; without it Qt mirrors AlignRight in a
    // right-to-left text and the title would go left.
    QTextOption option(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::NoWrap);
    painter.setFont(titleFont);
    painter.setPen(AppColors::white);
    painter.drawText(
        QRect(box.left() + S::startMargin, bottom - titleHeight, right - box.left() - S::startMargin, titleHeight),
        post.title.value_or(QString()), option);
}

void paintSliderChevron(QPainter& painter, const QRect& box, Qt::ArrowType direction)
{
    painter.fillPath(roundedRectPath(box, 10), AppColors::white30);
    // The inset of 15 leaves a 20 by 20 arrow in a 50 by 50 button.
    paintChevron(painter, QRectF(box).adjusted(15, 15, -15, -15), direction, AppColors::yellow0A, 3);
}

void paintSliderDots(QPainter& painter, const QRect& box, int count, int current)
{
    if (count <= 0)
        return;
    // Five dots take 5 * 8 + 4 * 2 = 48 units, so half of that, 24, lies left of the centre.
    const int total = count * S::dot + (count - 1) * S::dotGap;
    int x = box.center().x() - total / 2;
    const int y = box.bottom() - S::dotsBottom - S::dot;
    painter.setPen(Qt::NoPen);
    // The first dot stands at the right, as the slides read right to left.
    for (int i = count - 1; i >= 0; --i) {
        painter.setBrush(i == current ? AppColors::white : withAlpha(AppColors::white, 0.35));
        painter.drawEllipse(QRect(x, y, S::dot, S::dot));
        x += S::dot + S::dotGap;
    }
}

} // namespace tavora::home
