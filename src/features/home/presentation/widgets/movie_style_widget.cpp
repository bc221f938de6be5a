/*
 * Paints poster cards in four styles, both for rows that draw many cards in one widget and for the
 * single-card PosterCard widget. paintPosterCard splits the cell into a picture and a text block,
 * passes the picture to CardPictures and draws the texts through paintElidedText. The tap area is
 * computed by the same geometry helpers as the painted picture, so the two stay in step when the
 * layout changes. Text layout is kept in a cache shared by the whole application, while colour is
 * applied only when drawing.
 */
#include "features/home/presentation/widgets/movie_style_widget.h"

#include "core/extensions/text_direction.h"
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QCache>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>

using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;
namespace S = PosterCardSizes;

namespace {

QString text(const std::optional<QString>& value)
{
    return value.value_or(QString());
}

QColor dimmed()
{
    QColor c = AppColors::white;
    c.setAlphaF(0.6f);
    return c;
}

QRect contentRect(const QRect& cell, int leftPadding)
{
    // The padding is always on the left, which is the far side of a card in a right-to-left row.
    return cell.adjusted(leftPadding, 0, 0, 0);
}

// The text block under a vertical card's picture: one title line and the second line, or
// room for `titleLines` title lines.
int verticalTextBlock(int titleLines)
{
    // The fixed block already covers one title line and the second line. More title lines enlarge
    // it only when they need more room: three lines of 20 ask for 60.
    if (titleLines <= 1)
        return S::textBlock;
    return qMax(S::textBlock, titleLines * QFontMetrics(regular14Style()).lineSpacing());
}

// The picture area of the vertical, horizontal and trailer cards.
QRect imageRect(PosterCardStyle style, const QRect& content, int titleLines = 1)
{
    switch (style) {
    case PosterCardStyle::vertical:
        // The picture takes the whole width and the height the texts leave: in a 1 : 2 cell a
        // poster of roughly 2 : 3.
        return QRect(content.left(), content.top(), content.width(),
                     qMax(0, content.height() - S::imageTextGap - verticalTextBlock(titleLines)));
    case PosterCardStyle::horizontal: {
        // Keeps the picture at 2 : 1 by taking the tighter of two limits. Content of 300 × 200
        // with 60 needed for gap and texts allows min(150, 140) = 140, so the picture is 280 ×
        // 140.
        const int height = qMax(0, qMin(content.width() / 2, content.height() - S::imageTextGap - S::textBlock));
        const int width = qMin(content.width(), height * 2);
        // QRect::center rounds down for even widths, hence the + 1: with content from 0 to 299 the
        // centre is 149, and a picture 280 wide starts at 10, leaving 10 on both sides.
        return QRect(content.center().x() - width / 2 + 1, content.top(), width, height);
    }
    case PosterCardStyle::trales:
        return content.adjusted(0, 0, 0, -S::tralesTextBlock);
    case PosterCardStyle::series:
        break;
    }
    return content;
}

void paintPlaySymbol(QPainter& painter, const QPointF& centre)
{
    const qreal size = S::playSymbol;
    QPainterPath triangle;
    triangle.moveTo(centre + QPointF(-size * 0.28, -size * 0.34));
    triangle.lineTo(centre + QPointF(size * 0.38, 0));
    triangle.lineTo(centre + QPointF(-size * 0.28, size * 0.34));
    triangle.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Strokes of 9, 6 and 3 pixels lie over each other, so the faint black adds up towards the
    // triangle's edge and fades outwards.
    for (int i = 3; i >= 1; --i) { // soft shadow
        painter.setPen(
            QPen(AppColors::withAlpha(AppColors::black, 30), i * 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(triangle.translated(0, 2));
    }
    painter.setPen(Qt::NoPen);
    painter.fillPath(triangle, AppColors::white);
    painter.restore();
}

void paintSeriesTile(QPainter& painter, const QRect& cell, const Post& post, CardPictures& pictures)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedRectPath(cell, S::imageRadius), AppColors::black22);
    painter.restore();

    const QRect inner = cell.adjusted(S::seriesTilePadding, S::seriesTilePadding, -S::seriesTilePadding,
                                      -S::seriesTilePadding);
    // The poster is 3 : 4, so an inner height of 120 makes it 90 wide.
    const int posterWidth = inner.height() * 3 / 4;
    // The poster stands at the start of the reading direction: the right edge.
    const QRect poster(inner.right() - posterWidth + 1, inner.top(), posterWidth, inner.height());
    pictures.paint(painter, text(post.image), poster, BoxFit::cover, S::seriesPosterRadius);

    // The texts get what the poster and one padding leave. In a very narrow tile this width can
    // reach zero or less, and paintElidedText then draws nothing.
    const QRect column(inner.left(), inner.top(), inner.width() - posterWidth - S::seriesTilePadding, inner.height());
    const QFont titleFont = bold14Style();
    // Two title lines are reserved even for a short title, so the second text starts at the same
    // height on tiles of equal size.
    const int titleHeight = QFontMetrics(titleFont).lineSpacing() * 2;
    paintElidedText(painter, QRect(column.left(), column.top(), column.width(), titleHeight), text(post.title),
                    titleFont, AppColors::yellow0A, Qt::AlignRight, 2);
    paintElidedText(painter, column.adjusted(0, titleHeight + 4, 0, 0), posterSecondLine(PosterCardStyle::series, post),
                    regular12Style(), dimmed(), Qt::AlignRight, 2);
}

} // namespace

qreal posterCardAspect(PosterCardStyle style)
{
    // Width divided by height, without the left padding; callers add that themselves. A vertical
    // card 100 wide is 200 high.
    switch (style) {
    case PosterCardStyle::vertical:
        return 1.0 / 2.0;
    case PosterCardStyle::horizontal:
    case PosterCardStyle::trales:
        return 4.0 / 3.0;
    case PosterCardStyle::series:
        return 16.0 / 7.0;
    }
    return 1.0;
}

QString seasonLine(const Post& post)
{
    // Needs both the series type and a season. A missing episode shows as a dash, so the line
    // still appears.
    if (post.post_type != u"series"_s || !post.season)
        return {};
    const QString episode = post.episode ? QString::number(*post.episode) : u"-"_s;
    return u"فصل "_s + QString::number(*post.season) + u" قسمت "_s + episode;
}

QString posterSecondLine(PosterCardStyle style, const Post& post)
{
    switch (style) {
    case PosterCardStyle::vertical:
        return seasonLine(post);
    case PosterCardStyle::horizontal:
        if (post.post_type == u"series"_s)
            return seasonLine(post);
        // Other posts in this style have no second line.
        if (post.post_type == u"trales_box"_s)
            return text(post.content);
        return {};
    case PosterCardStyle::trales:
        return text(post.content).trimmed();
    case PosterCardStyle::series: {
        // An update note replaces the season line; one made only of spaces counts as missing.
        const QString note = text(post.update_text_app).trimmed();
        return note.isEmpty() ? seasonLine(post) : note;
    }
    }
    return {};
}

QRect posterCardTapArea(PosterCardStyle style, const QRect& cell, int leftPadding, int titleLines)
{
    if (style == PosterCardStyle::series)
        return cell;
    // Padding and title lines must be the ones used for painting, or the area will not match the
    // picture.
    return imageRect(style, contentRect(cell, leftPadding), titleLines);
}

namespace {

// The lines of a card text laid out for a width: shaping Persian text is the costliest part of
// painting a card, so a grid that scrolls lays out each title once.
QCache<QString, QList<QStaticText>>& laidOutTexts()
{
    // Entries are inserted at the default cost of 1, so the limit is 4000 texts; beyond it the
    // least recently used ones are dropped.
    static QCache<QString, QList<QStaticText>> cache(4000);
    // The laid-out texts hold font engines, whose glyph caches may live in a GL context: they
    // go with the application, not after it.
    static const bool clearedWithApplication = [] {
        // Registered once, by the initialiser of the static, however often the function is called.
        qAddPostRoutine([] { laidOutTexts().clear(); });
        return true;
    }();
    Q_UNUSED(clearedWithApplication)
    return cache;
}

QList<QStaticText> elidedLines(const QString& value, const QFont& font, int width, Qt::Alignment alignment,
                               int maxLines)
{
    QCache<QString, QList<QStaticText>>& cache = laidOutTexts();
    // Holds everything that affects the layout, with a separator so that neighbouring numbers
    // cannot run together. Colour is left out because it is set on the painter, so one entry
    // serves texts of different colours.
    const QString key = value + u'\x1f' + font.key() + u'\x1f' + QString::number(width) + u'\x1f' +
                        QString::number(int(alignment)) + u'\x1f' + QString::number(maxLines);
    if (const QList<QStaticText>* hit = cache.object(key))
        return *hit;

    const QFontMetrics metrics(font);
    // Absolute: "right" means the right edge, whatever the text's direction.
    QTextOption option(alignment | Qt::AlignAbsolute);
    option.setTextDirection(Qt::RightToLeft);
    option.setWrapMode(QTextOption::WordWrap);

    QTextLayout layout(value, font);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // The width has to be set before the line's length is read, since it decides where the
        // line breaks.
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            // The last permitted line takes the whole rest of the text, not just its wrapped part,
            // so that the dots appear when something is left over. With two lines, the first ends
            // at a word break and the second is the remainder, shortened if it does not fit.
            lines << metrics.elidedText(value.mid(line.textStart()).simplified(), Qt::ElideRight, width);
            break;
        }
        lines << value.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();

    auto* prepared = new QList<QStaticText>;
    QTextOption lineOption(alignment | Qt::AlignAbsolute);
    lineOption.setTextDirection(Qt::RightToLeft);
    lineOption.setWrapMode(QTextOption::NoWrap);
    for (const QString& lineText : lines) {
        QStaticText text(lineText);
        // Keeps a title that contains markup characters from being read as rich text.
        text.setTextFormat(Qt::PlainText);
        text.setTextOption(lineOption);
        // Gives the alignment a width to work in; without it a short line could not be centred or
        // set to the right.
        text.setTextWidth(width);
        // Does the shaping now, so that a later draw with the same font can reuse it.
        text.prepare(QTransform(), font);
        prepared->append(text);
    }
    // Copied before the insert, because the cache then owns the list and may delete it.
    const QList<QStaticText> result = *prepared;
    cache.insert(key, prepared);
    return result;
}

} // namespace

void paintElidedText(QPainter& painter, const QRect& box, const QString& value, const QFont& font, const QColor& color,
                     Qt::Alignment alignment, int maxLines)
{
    // Covers callers whose box has shrunk to nothing and cards without a second line.
    if (value.isEmpty() || box.width() <= 0 || maxLines <= 0)
        return;
    const QList<QStaticText> lines = elidedLines(value, font, box.width(), alignment, maxLines);
    const int lineSpacing = QFontMetrics(font).lineSpacing();

    painter.save();
    painter.setFont(font);
    painter.setPen(color);
    int top = box.top();
    for (const QStaticText& line : lines) {
        // Lines that start below the box are left out. One that starts inside is drawn whole, as
        // no clipping is set here.
        if (top > box.bottom() + 1)
            break;
        painter.drawStaticText(QPoint(box.left(), top), line);
        top += lineSpacing;
    }
    painter.restore();
}

void paintPosterCard(QPainter& painter, const QRect& cell, PosterCardStyle style, const Post& post,
                     CardPictures& pictures, int leftPadding, int titleLines)
{
    if (style == PosterCardStyle::series) {
        paintSeriesTile(painter, cell, post, pictures);
        return;
    }
    const QRect content = contentRect(cell, leftPadding);
    // Only vertical cards give up picture height for extra title lines.
    const QRect image = imageRect(style, content, style == PosterCardStyle::vertical ? titleLines : 1);
    // Horizontal cards show the wide background picture instead of the poster.
    const QString address = text(style == PosterCardStyle::horizontal ? post.movie_bg : post.image);
    pictures.paint(painter, address, image, BoxFit::cover, S::imageRadius);

    if (style == PosterCardStyle::trales) {
        paintPlaySymbol(painter, QRectF(image).center());
        const QFont titleFont = bold14Style();
        const int lineHeight = QFontMetrics(titleFont).lineSpacing();
        // QRect::bottom is the last row inside the picture, so + 1 reaches its edge and 4 more
        // form the gap. Taking the same 4 off the height ends the block at the bottom of the
        // content.
        const QRect block(content.left(), image.bottom() + 1 + 4, content.width(), S::tralesTextBlock - 4);
        paintElidedText(painter, block, text(post.title).trimmed(), titleFont, AppColors::white, Qt::AlignRight);
        paintElidedText(painter, block.adjusted(0, lineHeight, 0, 0), posterSecondLine(style, post), regular12Style(),
                        dimmed(), Qt::AlignRight);
        return;
    }

    const QFont titleFont = regular14Style();
    const int lineHeight = QFontMetrics(titleFont).lineSpacing();
    const QString second = posterSecondLine(style, post);
    // Extra title lines only where no second line needs the room.
    const int lines = style == PosterCardStyle::vertical && second.isEmpty() ? qMax(1, titleLines) : 1;
    const QRect titleBox(content.left(), image.bottom() + 1 + S::imageTextGap, content.width(), lineHeight * lines);
    paintElidedText(painter, titleBox, text(post.title), titleFont, AppColors::white, Qt::AlignHCenter, lines);
    // Always one line below the top of the title. It cannot run into a longer title, because extra
    // title lines are granted only when this text is empty, and then nothing is drawn.
    paintElidedText(painter, QRect(titleBox.left(), titleBox.top() + lineHeight, titleBox.width(), lineHeight), second,
                    regular12Style(), dimmed(), Qt::AlignHCenter);
}

PosterCard::PosterCard(PosterCardStyle style, Post post, std::function<void()> onTap, int leftPadding, QWidget* parent)
    : QWidget(parent)
    , m_style(style)
    , m_post(std::move(post))
    , m_onTap(std::move(onTap))
    , m_leftPadding(style == PosterCardStyle::series ? 0 : leftPadding)
    , m_pictures(new CardPictures(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Lets layouts ask heightForWidth, so that the card keeps its aspect when its width changes.
    policy.setHeightForWidth(hasHeightForWidth());
    setSizePolicy(policy);
}

int PosterCard::heightForWidth(int width) const
{
    // The padding does not count towards the aspect: a vertical card 170 wide with a padding of 10
    // is 160 / 0.5 = 320 high.
    return qRound((width - m_leftPadding) / posterCardAspect(m_style));
}

QSize PosterCard::sizeHint() const
{
    // The card itself is 160 wide whatever the padding, which makes a trales card 120 high and a
    // series tile 70.
    const int width = 160 + m_leftPadding;
    return {width, heightForWidth(width)};
}

void PosterCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    paintPosterCard(painter, rect(), m_style, m_post, *m_pictures, m_leftPadding);
}

void PosterCard::mouseReleaseEvent(QMouseEvent* event)
{
    // Decided by where the button is let go, so a press that is dragged off the picture does not
    // count. The callback may be empty.
    if (event->button() == Qt::LeftButton && tapArea().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

PosterCard* movieVerticalUi(const Post& post, std::function<void()> onTap, int leftPadding)
{
    // The card is created without a parent, here and in the three functions below; the caller has
    // to put it into a widget or layout, or delete it.
    return new PosterCard(PosterCardStyle::vertical, post, std::move(onTap), leftPadding);
}

PosterCard* movieHorizontalUi(const Post& post, std::function<void()> onTap)
{
    return new PosterCard(PosterCardStyle::horizontal, post, std::move(onTap), S::defaultLeftPadding);
}

PosterCard* movieTralesUi(const Post& post, std::function<void()> onTap, int leftPadding)
{
    return new PosterCard(PosterCardStyle::trales, post, std::move(onTap), leftPadding);
}

PosterCard* movieSeriesUi(const Post& post, std::function<void()> onTap)
{
    return new PosterCard(PosterCardStyle::series, post, std::move(onTap), 0);
}

QString posterAccessibleName(const Post& post)
{
    // The name is used only when no title is set at all; a title that is set but empty does not
    // fall back to it.
    QString name = post.title.value_or(post.name.value_or(QString())).trimmed();
    const QString year = post.year.value_or(QString()).trimmed();
    // The comma is added only after a name, so a post with just a year is announced by the year
    // alone.
    if (!year.isEmpty())
        name += (name.isEmpty() ? QString() : QStringLiteral("، ")) + QStringLiteral("سال ") + year;
    return name;
}

} // namespace tavora::home
