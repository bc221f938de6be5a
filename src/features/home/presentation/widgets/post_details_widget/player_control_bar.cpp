/*
 * Builds the layer of playback controls and keeps it in step with an MpvPlayer. Clicks and drags
 * go either straight to the player or to the callbacks in Actions, and the player's signals come
 * back to move the sliders and swap icons. The constructor has an order to keep: the widgets and
 * m_row must exist before setPlaylistButtonsShown, which measures the row. Changes to the row's
 * width end in fitVolumeSlider, which decides whether the volume slider is shown. m_player is a
 * QPointer, so calls to the player are skipped once it is null or destroyed.
 */
#include "features/home/presentation/widgets/post_details_widget/player_control_bar.h"

#include "core/player/mpv_player.h"
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/widgets/post_details_widget/player_controls.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

using namespace tavora::player;
using namespace tavora::style;

namespace tavora::home {

namespace {

// Works on a copy, so the shared AppColors::white keeps its own alpha.
QColor white24()
{
    QColor c = AppColors::white;
    c.setAlphaF(0.24f);
    return c;
}

// The lambda copies the std::function, so the button still has its callback after the
// constructor's Actions argument is gone. An empty callback makes the click do nothing instead of
// throwing std::bad_function_call.
PlayerIconButton* actionButton(PlayerIconButton* button, const std::function<void()>& action)
{
    QObject::connect(button, &QAbstractButton::clicked, button, [action] {
        if (action)
            action();
    });
    return button;
}

} // namespace

PlayerControlBar::PlayerControlBar(MpvPlayer* player, Actions actions, QWidget* parent)
    : QWidget(parent)
    , m_player(player)
{
    // Keeps the row's order fixed even when the application runs right to left.
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_TranslucentBackground);

    // Track and buffered share one colour, yet the buffered part still stands out because it is
    // painted over the track: two layers of 0.24 give 1 - 0.76 × 0.76, about 0.42 opacity.
    m_seek = new PlayerSeekBar({.stripHeight = seekStripHeight,
                                .barHeight = 4,
                                .hoverBarHeight = 5.6,
                                .thumbSize = 12,
                                .track = white24(),
                                .buffered = white24(),
                                .played = AppColors::yellow0A,
                                .thumb = AppColors::yellow0A},
                               this);
    m_seek->onSeek = [this](double seconds) {
        if (m_player)
            m_player->seek(seconds);
    };

    m_settings = actionButton(new PlayerIconButton(PlayerIcon::settings, this), actions.onSettings);
    m_volumeButton = new PlayerIconButton(PlayerIcon::volumeUp, this);
    // Equal barHeight and hoverBarHeight keep this bar from thickening under the mouse as the seek
    // bar does. Nothing here feeds it a buffered value, so that part stays at zero width.
    m_volume = new PlayerSeekBar({.stripHeight = 28,
                                  .barHeight = 4,
                                  .hoverBarHeight = 4,
                                  .thumbSize = 12,
                                  .track = white24(),
                                  .buffered = white24(),
                                  .played = AppColors::white,
                                  .thumb = AppColors::white},
                                 this);
    m_volume->setFixedWidth(72);
    // The slider works on a 0 to 100 scale and hands its value to setVolume unchanged. It starts
    // full and stays so until the first volumeChanged signal.
    m_volume->setMaximum(100);
    m_volume->setValue(100);
    m_volume->onSeek = [this](double volume) {
        if (m_player) {
            m_player->setVolume(volume);
            // Moving the slider while muted also unmutes, otherwise the thumb would move without
            // any sound coming back.
            if (m_player->isMuted())
                m_player->setMute(false);
        }
    };
    connect(m_volumeButton, &QAbstractButton::clicked, this, [this] {
        if (m_player)
            m_player->setMute(!m_player->isMuted());
    });
    m_time = new QLabel(this);
    m_time->setFont(regular14Style());
    m_time->setStyleSheet(QStringLiteral("color: white;"));
    m_previous = actionButton(new PlayerIconButton(PlayerIcon::skipPrevious, this), actions.onPrevious);
    m_back5 = actionButton(new PlayerIconButton(QStringLiteral("assets/images/svg/backward-5.svg"), this),
                           actions.onBack5);
    m_playPause = new PlayerIconButton(PlayerIcon::pause, this);
    connect(m_playPause, &QAbstractButton::clicked, this, [this] {
        if (m_player)
            m_player->playOrPause();
    });
    m_forward5 = actionButton(new PlayerIconButton(QStringLiteral("assets/images/svg/forward-5.svg"), this),
                              actions.onForward5);
    m_next = actionButton(new PlayerIconButton(PlayerIcon::skipNext, this), actions.onNext);
    m_quality = actionButton(new PlayerIconButton(PlayerIcon::videoSettings, this), actions.onQuality);
    m_fullScreen = actionButton(new PlayerIconButton(PlayerIcon::fullScreen, this), actions.onFullScreen);

    // What a screen reader calls each control.
    m_seek->setAccessibleName(QStringLiteral("زمان پخش"));
    m_volume->setAccessibleName(QStringLiteral("میزان صدا"));
    m_settings->setAccessibleName(QStringLiteral("تنظیمات صدا و زیرنویس"));
    m_volumeButton->setAccessibleName(QStringLiteral("قطع یا وصل صدا"));
    m_time->setAccessibleName(QStringLiteral("زمان گذشته و کل زمان"));
    m_previous->setAccessibleName(QStringLiteral("قسمت قبلی"));
    m_back5->setAccessibleName(QStringLiteral("۵ ثانیه عقب"));
    m_playPause->setAccessibleName(QStringLiteral("پخش"));
    m_forward5->setAccessibleName(QStringLiteral("۵ ثانیه جلو"));
    m_next->setAccessibleName(QStringLiteral("قسمت بعدی"));
    m_quality->setAccessibleName(QStringLiteral("کیفیت"));
    m_fullScreen->setAccessibleName(QStringLiteral("تمام صفحه"));

    auto* row = new QHBoxLayout;
    m_row = row;
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(4);
    row->addWidget(m_settings);
    row->addWidget(m_volumeButton);
    row->addWidget(m_volume);
    row->addSpacing(8);
    row->addWidget(m_time);
    // The two stretches share the spare width 3 to 4 around the playback buttons: 70 spare pixels
    // put 30 before the group and 40 after it.
    row->addStretch(3);
    for (PlayerIconButton* b : {m_previous, m_back5, m_playPause, m_forward5, m_next})
        row->addWidget(b);
    row->addStretch(4);
    row->addWidget(m_quality);
    row->addWidget(m_fullScreen);

    auto* barBox = new QWidget(this);
    barBox->setFixedHeight(barHeight);
    barBox->setLayout(row);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_seek);
    column->addWidget(barBox);
    // 36 + 56 = 92 pixels, the exact sum of the two layers, as the column has neither margins nor
    // spacing.
    setFixedHeight(seekStripHeight + barHeight);
    // The bar starts without previous and next; the owner turns them on when there is something to
    // step through.
    setPlaylistButtonsShown(false);

    if (m_player) {
        connect(m_player, &MpvPlayer::positionChanged, this, &PlayerControlBar::refreshTime);
        connect(m_player, &MpvPlayer::durationChanged, this, &PlayerControlBar::refreshTime);
        connect(m_player, &MpvPlayer::bufferedChanged, m_seek, &PlayerSeekBar::setBuffered);
        // Icon and spoken name both tell what the next click does, so a paused player gets the
        // play icon and a running one gets pause.
        connect(m_player, &MpvPlayer::pausedChanged, this, [this](bool paused) {
            m_playPause->setIcon(paused ? PlayerIcon::play : PlayerIcon::pause);
            m_playPause->setAccessibleName(paused ? QStringLiteral("پخش") : QStringLiteral("توقف"));
        });
        // While muted the slider drops to 0 though the player still reports its real volume, so
        // unmuting at 40 brings the thumb back to 40. A volume of 0 shows the muted icon even
        // without mute.
        connect(m_player, &MpvPlayer::volumeChanged, this, [this](double volume, bool muted) {
            m_volume->setValue(muted ? 0 : volume);
            m_volumeButton->setIcon(muted || volume <= 0 ? PlayerIcon::volumeOff : PlayerIcon::volumeUp);
        });
    }
    // Fills in the label at once, since a player that is already loaded may not signal soon.
    // Without a player it reads "0:00 / 0:00".
    refreshTime();
}

void PlayerControlBar::setPlaylistButtonsShown(bool shown)
{
    m_previous->setVisible(shown);
    m_next->setVisible(shown);
    fitVolumeSlider();
}

// Leaves previous and next alone, as those follow setPlaylistButtonsShown; the two settings are
// independent.
void PlayerControlBar::setPageButtonsShown(bool shown)
{
    for (PlayerIconButton* b : {m_settings, m_back5, m_forward5, m_quality})
        b->setVisible(shown);
    fitVolumeSlider();
}

// Changes only how the button looks and is announced. A click does not switch the icon by itself,
// so the code that handles onFullScreen has to report the new state here.
void PlayerControlBar::setFullScreen(bool fullScreen)
{
    m_fullScreen->setIcon(fullScreen ? PlayerIcon::fullScreenExit : PlayerIcon::fullScreen);
    m_fullScreen->setAccessibleName(fullScreen ? QStringLiteral("خروج از تمام صفحه") : QStringLiteral("تمام صفحه"));
}

// Runs on position and duration signals alike and reads both values again, so the label and the
// seek bar never mix an old total with a new position.
void PlayerControlBar::refreshTime()
{
    const double position = m_player ? m_player->position() : 0;
    const double duration = m_player ? m_player->duration() : 0;
    m_seek->setMaximum(duration);
    m_seek->setValue(position);
    const QString time = formatPlayerTime(position) + QStringLiteral(" / ") + formatPlayerTime(duration);
    // True for any change in length, shorter too. Going from "9:59 / 12:00" to "10:00 / 12:00"
    // adds a character and widens the row, while most reports keep the length and skip the
    // measuring.
    const bool longer = time.size() != m_time->text().size();
    m_time->setText(time);
    if (longer)
        fitVolumeSlider();
}

void PlayerControlBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitVolumeSlider();
}

// Compares the bar's width with what the row needs with the slider in it, whether or not it is
// shown at the moment.
void PlayerControlBar::fitVolumeSlider()
{
    if (!m_row)
        return;
    // A hidden widget drops out of the layout's minimum size, so its width and one spacing, 72 + 4
    // = 76, are added back. If the full row needs 600, it measures 524 with the slider hidden and
    // 524 + 76 is 600 again. Without this the slider would hide at 599, seem to fit, and flip back
    // and forth.
    const int slider = m_volume->isHidden() ? m_volume->width() + m_row->spacing() : 0;
    const int needed = m_row->minimumSize().width() + slider;
    m_volume->setHidden(width() < needed);
}

void PlayerControlBar::paintEvent(QPaintEvent*)
{
    // A soft shade under the controls so that white icons read on bright pictures.
    QPainter painter(this);
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, AppColors::transparent);
    shade.setColorAt(1, AppColors::withAlpha(AppColors::black, 150));
    painter.fillRect(rect(), shade);
}

} // namespace tavora::home
