/*
 * Builds one card row whose look is fixed at construction by the section's slider type. Cell
 * indexes and post indexes differ by `lead`, which is 1 when a label column fills cell 0 and 0
 * otherwise; painting, tapping, naming and sizing each have to apply that shift. The drawing of
 * the posters and their tap areas come from the shared poster card functions, so both must be
 * given the same style and padding.
 */
#include "features/home/presentation/widgets/moive_widget.h"

#include "core/extensions/color_extention.h"
#include "core/style/app_styles.h"
#include "widgets/movie_style_widget_pictures.h"

#include <QPainter>

using namespace tavora::app;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

using namespace Qt::StringLiterals;

namespace {

constexpr int bandLeadingSpace = 40;
constexpr int labelColumnWidth = 150;
constexpr int labelTrailingSpace = 10;
constexpr int microphoneWidth = 100;
constexpr int microphoneGap = 15;
constexpr int gridRows = 3;
constexpr int gridGap = 10;
const QString microphoneAsset = u"assets/images/svg/microphone.svg"_s;

PosterCardStyle cardStyle(MoiveWidget::Style style)
{
    switch (style) {
    case MoiveWidget::Style::serial:
        return PosterCardStyle::series;
    case MoiveWidget::Style::horizontal:
        return PosterCardStyle::horizontal;
    // The coloured band shows ordinary vertical posters too; only its label and background differ.
    default:
        return PosterCardStyle::vertical;
    }
}

} // namespace

MoiveWidget::Style MoiveWidget::styleOf(const IndexModel& section)
{
    // The comparison is exact, so a different spelling or letter case ends up as vertical.
    if (section.type_slider == u"colored"_s)
        return Style::colored;
    if (section.type_slider == u"serial"_s)
        return Style::serial;
    if (section.type_slider == u"horizontal"_s)
        return Style::horizontal;
    return Style::vertical;
}

qreal MoiveWidget::rowRatio(Style style)
{
    // A row 750 wide is 190 high with posters and about 154 high with horizontal cards.
    return style == Style::horizontal ? 34.0 / 7.0 : 75.0 / 19.0;
}

bool MoiveWidget::showsMicrophone() const
{
    // Depends on the exact title text and on m_style, so it can only be called once m_style is
    // set.
    return m_style == Style::colored && section().title == u"دوبله فارسی"_s;
}

MoiveWidget::MoiveWidget(IndexModel model, QWidget* parent)
    : SectionFrame(SectionViewKind::moive, std::move(model), parent)
    , m_style(styleOf(section()))
{
    // From here on the section is read through section(), since `model` has been moved into the
    // base class.
    const PosterCardStyle card = cardStyle(m_style);
    // The coloured band starts with its label column; the posters follow it.
    const int lead = m_style == Style::colored ? 1 : 0;
    const int count = int(section().posts.size()) + lead;

    if (m_style == Style::colored) {
        hideTitle();
        // Without a usable colour the band keeps the background it had, while the label column is
        // still shown.
        if (const auto color = toColor(section().color.value_or(QString()))) {
            setAutoFillBackground(true);
            QPalette palette = this->palette();
            palette.setColor(QPalette::Window, *color);
            setPalette(palette);
        }
    }

    const bool microphone = showsMicrophone();
    const QString label = section().title.value_or(QString());
    auto paint = [this, card, lead, microphone, label](QPainter& painter, const QRect& cell, int index,
                                                       CardPictures& pictures) {
        if (index < lead) {
            // The label column, after the band's leading space (at the right).
            const QRect column = cell.adjusted(labelTrailingSpace, 0, -bandLeadingSpace, 0);
            const QFont font = regular16Style();
            // Room for two lines is reserved even if the label needs one, so a short label sits a
            // little above the middle.
            const int textHeight = QFontMetrics(font).lineSpacing() * 2;
            int top = column.center().y() - textHeight / 2;
            if (microphone) {
                const QSizeF natural = svgNaturalSize(microphoneAsset);
                // A picture without a natural size is taken as square, which also avoids dividing
                // by zero. One of 50 × 80 becomes 100 × 160.
                const qreal height = natural.isEmpty() ? microphoneWidth
                                                       : microphoneWidth * natural.height() / natural.width();
                // Centres microphone, gap and text as one stack: 160 + 15 + 40 = 215 starts 107
                // above the middle.
                top = column.center().y() - int(height + microphoneGap + textHeight) / 2;
                const QRectF box(column.center().x() - microphoneWidth / 2.0, top, microphoneWidth, height);
                painter.drawPixmap(box.topLeft(), svgPixmap(microphoneAsset, box.size(), AppColors::white,
                                                            painter.device()->devicePixelRatioF()));
                top += int(height) + microphoneGap;
            }
            paintElidedText(painter, QRect(column.left(), top, column.width(), textHeight), label, font,
                            AppColors::white, Qt::AlignHCenter, 2);
            return;
        }
        const Post& post = section().posts.at(index - lead);
        if (card == PosterCardStyle::series) {
            // The 10 pixels cut off at the left and bottom form the gaps between the tiles of the
            // grid.
            paintPosterCard(painter, cell.adjusted(gridGap, 0, 0, -gridGap), card, post, pictures, 0);
            return;
        }
        paintPosterCard(painter, cell, card, post, pictures, SectionSizes::itemInset);
    };
    auto tap = [this, card, lead](int index, const QRect& cell, const QPoint& pos) {
        // The label column does not react to taps.
        if (index < lead)
            return;
        const QRect area = card == PosterCardStyle::series ? cell
                                                           : posterCardTapArea(card, cell, SectionSizes::itemInset);
        // Outside the series style only the picture counts, so a tap on the title below it does
        // nothing.
        if (area.contains(pos))
            tapItem(index - lead);
    };

    auto* row = new CardRowView(count, paint, tap);
    row->setItemNames([this, lead](int index) {
        return index < lead ? section().title.value_or(QString())
                            : posterAccessibleName(section().posts.value(index - lead));
    });
    row->setCellWidths([card, lead](int index, int height) {
        // Always 40 + 150 + 10 = 200 wide, whatever the height; the painter takes the two spaces
        // off again and keeps 150 for the text.
        if (index < lead)
            return bandLeadingSpace + labelColumnWidth + labelTrailingSpace;
        // The gap is removed before the aspect is applied and added back afterwards: a cell 150
        // high holds a tile of 320 × 140 and is 330 wide.
        if (card == PosterCardStyle::series)
            return qRound((height - gridGap) * posterCardAspect(card)) + gridGap;
        return qRound(height * posterCardAspect(card)) + SectionSizes::itemInset;
    });
    if (m_style == Style::serial)
        row->setGrid(gridRows);
    setRow(row, rowRatio(m_style));
}

} // namespace tavora::home
