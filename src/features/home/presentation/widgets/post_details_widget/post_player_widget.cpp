/*
 * Fills the player's side panels: one for choosing the quality, one for audio, subtitles and the
 * subtitle's look. Choices leave through callbacks, and marks change only when the caller renders
 * again with new arguments. The quality list is built anew on each call, whereas the settings
 * content is created once, kept in the panel and updated in place. Both panels get their content
 * first and their open state last.
 */
#include "features/home/presentation/widgets/post_details_widget/post_player_widget.h"

#include "core/player/mpv_player.h"
#include "core/player/track_choice.h"
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/widgets/post_details_widget/player_controls.h"
#include "features/home/presentation/widgets/post_details_widget/side_panel.h"
#include "widgets/scroll_bars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace tavora::app;
using namespace tavora::player;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

namespace PostPlayerWidget {
namespace {

constexpr int circleSize = 15;
constexpr int swatchSize = 35;
// The left and right margin of the content in both panels, which keeps their rows in line with
// each other.
constexpr int sideInset = 20;

QLabel* text(const QString& value, const QFont& font, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(value, parent);
    label->setFont(font);
    // The colour is written with its alpha channel, so translucent text colours survive the trip
    // through the style sheet.
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(color.name(QColor::HexArgb)));
    return label;
}

// A thin accent line that takes the free width of its row.
QWidget* accentLine(QWidget* parent)
{
    auto* line = new QWidget(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::yellow0A.name()));
    line->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return line;
}

// Title, then the line (right to left: the title at the right).
QWidget* heading(const QString& title, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 12, 0, 4);
    layout->setSpacing(10);
    layout->addWidget(text(title, regular14Style(), AppColors::white, row));
    layout->addWidget(accentLine(row), 1);
    return row;
}

// The callback is copied into the click handler and may be empty, in which case a click does
// nothing. The settings content passes an empty one and connects its own handler, because its
// callback can change with each render.
PlayerIconButton* closeButton(PlayerIcon icon, const std::function<void()>& onClose, QWidget* parent)
{
    auto* button = new PlayerIconButton(icon, parent);
    button->setAccessibleName(QStringLiteral("بستن"));
    QObject::connect(button, &QAbstractButton::clicked, button, [onClose] {
        if (onClose)
            onClose();
    });
    return button;
}

// A round colour swatch; the current one carries a black check mark.
class ColorSwatch : public QAbstractButton {
public:
    ColorSwatch(const QColor& color, bool current, QWidget* parent)
        : QAbstractButton(parent)
        , m_color(color)
        , m_current(current)
    {
        setFixedSize(swatchSize, swatchSize);
        setCursor(Qt::PointingHandCursor);
    }
    // A click does not move the mark by itself. The swatch only emits clicked(), and the mark
    // follows when SettingsContent::apply() compares the colours again.
    void setCurrent(bool current)
    {
        m_current = current;
        update();
    }
    bool isCurrent() const { return m_current; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_color);
        // The half-pixel inset keeps the smoothed edge of the circle inside the widget. The check
        // mark below is inset by 7, which leaves 21 of the swatch's 35.
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        if (m_current)
            paintPlayerIcon(p, PlayerIcon::check, QRectF(rect()).adjusted(7, 7, -7, -7), AppColors::black);
    }

private:
    QColor m_color;
    bool m_current;
};

// A choice drawn on the accent with black text when current, in accent text otherwise.
class ChoiceChip : public QAbstractButton {
public:
    ChoiceChip(const QString& label, QWidget* parent)
        : QAbstractButton(parent)
    {
        setText(label);
        setFixedHeight(36);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    void setCurrent(bool current)
    {
        m_current = current;
        update();
    }
    bool isCurrent() const { return m_current; }
    QSize sizeHint() const override { return {90, 36}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(AppColors::yellow0A, 1));
        p.setBrush(m_current ? AppColors::yellow0A : AppColors::transparent);
        p.drawRoundedRect(box, 8, 8);
        p.setFont(regular12Style());
        p.setPen(m_current ? AppColors::black : AppColors::yellow0A);
        // Inside this class text() is the button's own label, since the member hides the free
        // helper of the same name.
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool m_current = false;
};

QColor white24()
{
    QColor c = AppColors::white;
    // An opacity of 0.24 is about 61 on the scale of 255.
    c.setAlphaF(0.24f);
    return c;
}

// The settings panel's content, kept across re-renders so that a slider keeps its grip.
class SettingsContent : public QWidget {
public:
    // The font size range in pixels. The slider itself counts from 0, so its values run from 0 to
    // 50 and minSize is added or subtracted at the border between the two.
    static constexpr int minSize = 20;
    static constexpr int maxSize = 70;

    // Creates the parts that stay the same and leaves the values to apply(). The handlers look up
    // m_args at the time of the click instead of capturing callbacks, so after a new render they
    // call the newest ones without being connected again.
    explicit SettingsContent(QWidget* parent = nullptr)
        : QWidget(parent)
    {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(sideInset, 0, sideInset, 24);
        column->setSpacing(2);

        auto* header = new QWidget(this);
        auto* headerRow = new QHBoxLayout(header);
        headerRow->setContentsMargins(0, 0, 0, 0);
        headerRow->setSpacing(10);
        m_close = closeButton(PlayerIcon::arrowBack, {}, header);
        connect(m_close, &QAbstractButton::clicked, this, [this] {
            if (m_args.onClose)
                m_args.onClose();
        });
        headerRow->addWidget(m_close);
        headerRow->addWidget(accentLine(header), 1);
        headerRow->addWidget(text(QStringLiteral("صدا را انتخاب کنید"), regular14Style(), AppColors::white, header));
        // The close button sits at the panel's outer (left) edge.
        header->setLayoutDirection(Qt::LeftToRight);
        column->addWidget(header);

        m_audio = new QWidget(this);
        // The layout installs itself on the box and belongs to it. The box starts empty;
        // fillTracks() refills it on each apply().
        new QVBoxLayout(m_audio);
        m_audio->layout()->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_audio);

        column->addWidget(heading(QStringLiteral("زیرنویس را انتخاب کنید"), this));
        m_subtitle = new QWidget(this);
        new QVBoxLayout(m_subtitle);
        m_subtitle->layout()->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_subtitle);

        column->addWidget(heading(QStringLiteral("تنظیمات زیرنویس"), this));
        column->addWidget(text(QStringLiteral("رنگ فونت"), regular14Style(), AppColors::white, this));
        auto* swatches = new QHBoxLayout;
        swatches->setSpacing(10);
        for (const QColor& color : subtitleColors()) {
            auto* swatch = new ColorSwatch(color, false, this);
            // The number is taken before the swatch is appended, so the first one is called 1 and
            // not 0.
            swatch->setAccessibleName(QStringLiteral("رنگ زیرنویس %1").arg(m_swatches.size() + 1));
            connect(swatch, &QAbstractButton::clicked, this, [this, color] {
                if (m_args.onColor)
                    m_args.onColor(color);
            });
            m_swatches.append(swatch);
            swatches->addWidget(swatch);
        }
        swatches->addStretch(1);
        column->addSpacing(6);
        column->addLayout(swatches);
        column->addSpacing(12);

        auto* sizeRow = new QHBoxLayout;
        sizeRow->addWidget(text(QStringLiteral("اندازه فونت زیرنویس"), regular14Style(), AppColors::white, this));
        sizeRow->addStretch(1);
        m_sizeLabel = text({}, regular14Style(), AppColors::yellow0A, this);
        m_sizeLabel->setLayoutDirection(Qt::LeftToRight);
        sizeRow->addWidget(m_sizeLabel);
        column->addLayout(sizeRow);
        m_slider = new PlayerSeekBar({.stripHeight = 32,
                                      .barHeight = 4,
                                      .hoverBarHeight = 4,
                                      .thumbSize = 14,
                                      .track = white24(),
                                      .buffered = white24(),
                                      .played = AppColors::yellow0A,
                                      .thumb = AppColors::yellow0A},
                                     this);
        m_slider->setMaximum(maxSize - minSize);
        m_slider->onSeek = [this](double value) {
            // The slider has no steps: each value is cut to a whole size.
            if (m_args.onSize)
                m_args.onSize(minSize + int(value));
        };
        column->addWidget(m_slider);

        column->addWidget(text(QStringLiteral("رنگ پس زمینه زیرنویس"), regular14Style(), AppColors::white, this));
        auto* backgrounds = new QHBoxLayout;
        for (const auto& [label, opacity] : backgroundChoices()) {
            auto* chip = new ChoiceChip(label, this);
            const qreal value = opacity;
            connect(chip, &QAbstractButton::clicked, this, [this, value] {
                if (m_args.onOpacity)
                    m_args.onOpacity(value);
            });
            // Each chip is stored with the value it stands for, so that apply() can find the one
            // to mark. The fonts below are kept the same way.
            m_backgrounds.append({chip, opacity});
            backgrounds->addWidget(chip);
        }
        column->addSpacing(6);
        column->addLayout(backgrounds);
        column->addSpacing(12);

        column->addWidget(text(QStringLiteral("فونت زیرنویس"), regular14Style(), AppColors::white, this));
        auto* fonts = new QHBoxLayout;
        for (SubtitleFontEnum font : {SubtitleFontEnum::iranSans, SubtitleFontEnum::vazir, SubtitleFontEnum::dana}) {
            auto* chip = new ChoiceChip(label(font), this);
            connect(chip, &QAbstractButton::clicked, this, [this, font] {
                if (m_args.onFont)
                    m_args.onFont(font);
            });
            m_fonts.append({chip, font});
            fonts->addWidget(chip);
        }
        column->addSpacing(6);
        column->addLayout(fonts);
        column->addStretch(1);
    }

    // Brings every control in line with the given arguments. The track buttons are rebuilt because
    // the tracks can differ between calls, while swatches, slider and chips are only updated,
    // which keeps the widget under the pointer alive.
    void apply(const SettingArgs& args)
    {
        m_args = args;
        // Without a player both track lists are empty; the audio box then offers only "off", and
        // the subtitle box "default" and "off".
        const PlayerTracks tracks = args.player ? args.player->tracks() : PlayerTracks{};
        fillTracks(m_audio, tracks.audio, args.audioChoice, false, [this](const PlayerTrack& t) {
            if (m_args.onAudio)
                m_args.onAudio(t);
        });
        fillTracks(m_subtitle, tracks.subtitle, args.subtitleChoice, true, [this](const PlayerTrack& t) {
            if (m_args.onSubtitle)
                m_args.onSubtitle(t);
        });
        for (ColorSwatch* swatch : m_swatches)
            swatch->setCurrent(swatch->color().rgba() == args.fontColor.rgba());
        m_sizeLabel->setText(QString::number(args.fontSize) + QStringLiteral(" px"));
        m_slider->setValue(args.fontSize - minSize);
        for (const auto& [chip, opacity] : m_backgrounds)
            chip->setCurrent(qFuzzyCompare(1.0 + opacity, 1.0 + args.backgroundOpacity));
        for (const auto& [chip, font] : m_fonts)
            chip->setCurrent(font == args.font);
    }

private:
    // "فارسی" and "انگلیسی" for tracks tagged "per"/"eng", then "پیش فرض" (subtitles only) and
    // "غیرفعال".
    void fillTracks(QWidget* box, const QList<PlayerTrack>& tracks, const std::optional<PlayerTrack>& choice,
                    bool subtitles, const std::function<void(const PlayerTrack&)>& choose)
    {
        QLayout* layout = box->layout();
        // Taking an item out of a layout does not delete its widget, so both are released
        // separately. The widget goes through deleteLater() because this can run inside the click
        // of one of these very buttons, when the choice leads straight to a new render; deleting
        // it at once would destroy the sender while it is still emitting.
        while (QLayoutItem* item = layout->takeAt(0)) {
            if (item->widget())
                item->widget()->deleteLater();
            delete item;
        }
        const QString chosenLanguage = choice ? choice->lowerLanguage() : QString();
        // The helper captures by reference, as it is used only during this call. The click handler
        // inside copies both the callback and the track, because it runs long after the references
        // are gone.
        auto add = [&](const QString& label, bool current, const PlayerTrack& track) {
            layout->addWidget(settingButton(
                label, current, [choose, track] { choose(track); }, box));
        };
        const std::pair<const char*, QString> languages[] = {{"per", QStringLiteral("فارسی")},
                                                             {"eng", QStringLiteral("انگلیسی")}};
        for (const auto& [code, label] : languages) {
            // Offers one button per listed language, and none if no track has it. Tracks tagged
            // "eng" and "fre" therefore give a single language button, followed by the fixed
            // entries.
            if (const auto track = trackWithLanguage(tracks, QLatin1String(code)))
                add(label, chosenLanguage == QLatin1String(code), *track);
        }
        if (subtitles)
            add(QStringLiteral("پیش فرض"), choice && choice->isAuto(), PlayerTrack::autoTrack());
        // With no choice made yet, neither this entry nor the default one is marked.
        add(QStringLiteral("غیرفعال"), choice && choice->isNo(), PlayerTrack::noTrack());
    }

    // A copy of the last arguments, replaced as a whole by apply(). The handlers read their
    // callbacks from here, so it has to be set before any of them can matter.
    SettingArgs m_args;
    PlayerIconButton* m_close = nullptr;
    QWidget* m_audio = nullptr;
    QWidget* m_subtitle = nullptr;
    QList<ColorSwatch*> m_swatches;
    QLabel* m_sizeLabel = nullptr;
    PlayerSeekBar* m_slider = nullptr;
    QList<std::pair<ChoiceChip*, qreal>> m_backgrounds;
    QList<std::pair<ChoiceChip*, SubtitleFontEnum>> m_fonts;
};

// Wraps the content in a frameless area that scrolls only vertically. The area takes ownership of
// the content, and is itself returned without a parent for the panel to adopt.
QScrollArea* scrolling(QWidget* content)
{
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    styleScrollBars(area);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The first rule reaches the content widget inside the viewport as well as the area, so the
    // panel's own background shows through behind the rows.
    area->setStyleSheet(QStringLiteral(
        "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
        "QScrollBar:vertical { width: 4px; background: transparent; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 70); border-radius: 2px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    area->setWidget(content);
    return area;
}

} // namespace

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid. The order here is the order of the swatches and of the numbers in their accessible names.
const QList<QColor>& subtitleColors()
{
    static const QList<QColor> colors{AppColors::argb(0xFFF44336), AppColors::argb(0xFFFFFFFF),
                                      AppColors::argb(0xFFFFEB3B), AppColors::argb(0xFF2196F3),
                                      AppColors::argb(0xFFFF4081), AppColors::argb(0xFF4CAF50)};
    return colors;
}

// Each label is paired with the opacity that is reported when its chip is tapped. The same number
// is what marks the chip again, so an opacity of 0.5 would mark none of them.
const QList<std::pair<QString, qreal>>& backgroundChoices()
{
    static const QList<std::pair<QString, qreal>> choices{
        {QStringLiteral("تیره"), 1.0}, {QStringLiteral("تیره کم رنگ"), 0.7}, {QStringLiteral("بی رنگ"), 0.0}};
    return choices;
}

SettingButton::SettingButton(const QString& label, bool isCurrent, QWidget* parent)
    : QAbstractButton(parent)
    , m_current(isCurrent)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize SettingButton::sizeHint() const
{
    return {200, 40};
}

void SettingButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const qreal cy = height() / 2.0;
    // Puts the circle at the reading start. In a right-to-left row 200 wide its centre is at 200 -
    // 7.5 - 1 = 191.5, in a left-to-right one at 8.5.
    const qreal cx = rtl ? width() - circleSize / 2.0 - 1 : circleSize / 2.0 + 1;
    const QColor ring = m_current ? AppColors::yellow0A : AppColors::white;
    p.setPen(QPen(ring, 1.5));
    p.setBrush(m_current ? AppColors::yellow0A : AppColors::transparent);
    // The radius is 6.5, one less than half the circle's size, so the outer half of the 1.5 wide
    // pen is not clipped at the widget's edge.
    p.drawEllipse(QPointF(cx, cy), circleSize / 2.0 - 1, circleSize / 2.0 - 1);
    p.setFont(regular14Style());
    p.setPen(m_current ? AppColors::yellow0A : AppColors::white);
    // Keeps 27 clear for the circle on its side. At a width of 200 the text box is 173 wide,
    // starting at 0 in a right-to-left row and at 27 otherwise.
    const int textStart = circleSize + 12;
    const QRect textBox = rtl ? QRect(0, 0, width() - textStart, height())
                              : QRect(textStart, 0, width() - textStart, height());
    p.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), text());
}

// The button is both sender and context of the connection, so the copied callback lives exactly as
// long as the button. An empty callback is allowed and makes a click do nothing.
SettingButton* settingButton(const QString& label, bool isCurrent, std::function<void()> onTap, QWidget* parent)
{
    auto* button = new SettingButton(label, isCurrent, parent);
    QObject::connect(button, &QAbstractButton::clicked, button, [onTap] {
        if (onTap)
            onTap();
    });
    return button;
}

// Replaces the panel's content with a fresh list on every call, so row widgets and the scroll
// position do not carry over from the previous one.
void setQualityWidget(SidePanel* panel, const QualityList& qualities, const QString& currentAddress, bool isOpen,
                      std::function<void()> onClose,
                      std::function<void(const QString& address, const QString& label)> onSelect)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(sideInset, 0, sideInset, 24);
    column->setSpacing(2);
    auto* header = new QWidget(content);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 8);
    headerRow->setSpacing(10);
    headerRow->addWidget(text(QStringLiteral("کیفیت را انتخاب کنید"), regular14Style(), AppColors::yellow0A, header));
    headerRow->addWidget(accentLine(header), 1);
    // The close arrow points to the right edge, where the panel goes.
    headerRow->addWidget(closeButton(PlayerIcon::arrowForward, onClose, header));
    column->addWidget(header);
    for (const QualityEntry& entry : qualities) {
        const bool current = entry.address.contains(currentAddress);
        // The entry is copied into the handler, so the row keeps working after the caller's list
        // is gone. A tap reports both the address and the label, and the mark moves only with the
        // next call.
        SettingButton* row = settingButton(
            entry.label, current,
            [onSelect, entry] {
                if (onSelect)
                    onSelect(entry.address, entry.label);
            },
            content);
        row->setAccessibleName(QStringLiteral("کیفیت ") + entry.label);
        column->addWidget(row);
    }
    column->addStretch(1);
    panel->setContent(scrolling(content));
    panel->setOpen(isOpen);
}

// Reuses the settings content if the panel already holds it and creates it otherwise. Rebuilding
// it on each render would destroy the slider in the middle of a drag.
void settingWidget(SidePanel* panel, const SettingArgs& args)
{
    auto* area = qobject_cast<QScrollArea*>(panel->content());
    // SettingsContent declares no Q_OBJECT, so qobject_cast cannot tell it apart and dynamic_cast
    // is needed. An empty panel, or one showing something else such as the quality list, ends up
    // as null here and gets new content.
    auto* content = area ? dynamic_cast<SettingsContent*>(area->widget()) : nullptr;
    if (!content) {
        content = new SettingsContent;
        panel->setContent(scrolling(content));
    }
    // Runs whether the panel is to be open or closed, so the controls already show the current
    // values when it slides in.
    content->apply(args);
    panel->setOpen(args.isOpen);
}

} // namespace PostPlayerWidget

} // namespace tavora::home
