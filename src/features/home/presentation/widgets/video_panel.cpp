/*
 * Plays one video inside a page: an engine, a stage widget that holds its picture, and overlays
 * laid on the stage by hand. Both public open calls end in open(), which checks the address and
 * hands it to the engine; failures come back as a signal and turn into a text over the picture.
 * The stage's and the view's events pass through eventFilter(), which lays out the overlays,
 * toggles the pause and leaves full screen. m_fullScreen tells whether the stage is a child of the
 * panel or a window of its own. The kind decides which overlays exist, so their pointers are
 * tested before use.
 */
#include "features/home/presentation/widgets/video_panel.h"

#include "core/player/mpv_player.h"
#include "core/player/mpv_properties.h"
#include "core/player/playable_address.h"
#include "core/style/app_colors.h"
#include "core/style/app_styles.h"
#include "features/home/presentation/widgets/post_details_widget/player_control_bar.h"
#include "ui/mpv_view.h"
#include "widgets/plain_label.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace tavora::player;
using namespace tavora::shell;
using namespace tavora::style;
using namespace tavora::widgets;

namespace tavora::home {

namespace {

// The played part of the item as a thin red line along the bottom of the picture.
class ProgressLine : public QWidget {
public:
    // The played fraction depends on both position and duration, so a change of either asks for a
    // repaint. qOverload<>() picks the update() without arguments; the signals' values are dropped
    // and read again when painting.
    ProgressLine(MpvPlayer* player, QWidget* parent)
        : QWidget(parent)
        , m_player(player)
    {
        // Clicks on the line go through to the view below, where a release toggles the pause.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(player, &MpvPlayer::positionChanged, this, qOverload<>(&QWidget::update));
        connect(player, &MpvPlayer::durationChanged, this, qOverload<>(&QWidget::update));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Nothing is drawn until a positive duration is known, which also keeps the division below
        // from dividing by zero.
        if (!m_player || m_player->duration() <= 0)
            return;
        QPainter painter(this);
        QColor track = AppColors::white;
        track.setAlphaF(0.24f);
        painter.fillRect(rect(), track);
        const double played = qBound(0.0, m_player->position() / m_player->duration(), 1.0);
        // The line grows from the left whatever the reading direction, like the seek bars.
        painter.fillRect(QRectF(0, 0, width() * played, height()), AppColors::redFF);
    }

private:
    // Becomes null by itself if the player is destroyed first; paintEvent() then draws nothing.
    QPointer<MpvPlayer> m_player;
};

// Paints the page's colour outside a rounded rectangle, so that the picture under it shows
// with rounded corners.
class CornerMask : public QWidget {
public:
    CornerMask(int radius, QWidget* parent)
        : QWidget(parent)
        , m_radius(radius)
    {
        // The mask covers the whole stage, so without this it would take every click meant for the
        // picture.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setColor(const QColor& color)
    {
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Subtracting the rounded shape from the full rectangle leaves just the four corner
        // pieces. The middle is not painted at all, so the picture shows through.
        QPainterPath outside;
        outside.addRect(rect());
        QPainterPath inside;
        inside.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        painter.fillPath(outside.subtracted(inside), m_color);
    }

private:
    int m_radius;
    // Used until setColor() gives the page's own colour.
    QColor m_color = AppColors::black12;
};

} // namespace

VideoPanel::VideoPanel(Kind kind, QWidget* parent)
    : QWidget(parent)
    , m_kind(kind)
{
    // Made before the view and the overlays, because they take the player in their constructors.
    m_player = new MpvPlayer(MpvPlayer::Config{.ytdl = kind == Kind::youtube}, this);
    if (kind == Kind::youtube) {
        // yt-dlp fetches the English captions (also the automatic ones) and mpv picks them.
        m_player->setProperty(QString::fromLatin1(MpvNames::ytdlRawOptions),
                              QStringLiteral("sub-langs=en,write-subs=,write-auto-subs="));
        m_player->setProperty(QString::fromLatin1(MpvNames::slang), QStringLiteral("en"));
        m_player->setProperty(QString::fromLatin1(MpvNames::sid), QStringLiteral("auto"));
    }

    m_stage = new QWidget(this);
    m_stage->setAttribute(Qt::WA_StyledBackground);
    m_stage->setStyleSheet(QStringLiteral("background: black;"));
    // The stage must be able to hold the focus: eventFilter() sees Escape only as a key press sent
    // to the stage.
    m_stage->setFocusPolicy(Qt::StrongFocus);
    m_stage->setAccessibleName(QStringLiteral("ویدیو")); // it takes the player's keys
    m_stage->installEventFilter(this);
    m_view = new MpvView(m_player, m_stage);
    m_view->installEventFilter(this);

    if (kind == Kind::youtube) {
        m_progress = new ProgressLine(m_player, m_stage);
        m_corners = new CornerMask(cornerRadius, m_stage);
    } else {
        m_controls = new PlayerControlBar(m_player, {.onFullScreen = [this] { toggleFullScreen(); }}, m_stage);
        m_controls->setPageButtonsShown(false);
    }

    m_message = makeMessageLabel(m_stage);

    // A resize of the stage runs layoutStage(), which uses m_view and m_message without a null
    // test. Both exist by the time the stage enters the layout.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_stage);

    // The text is chosen when the failure arrives. The engine's own state is asked first, since no
    // address can play without a valid engine.
    connect(m_player, &MpvPlayer::loadFailed, this, [this] {
        showMessage(!m_player->isValid()      ? engineFailedText()
                    : m_kind == Kind::youtube ? youtubeFailedText()
                                              : videoFailedText());
    });
    connect(m_player, &MpvPlayer::fileLoaded, m_message, &QWidget::hide);
    // An engine that failed in its constructor did so before the connection above existed, so its
    // state is asked directly.
    if (!m_player->isValid())
        showMessage(engineFailedText());
}

// Both are deleted by hand because the order matters; Qt's own clean-up of child objects runs
// after this body.
VideoPanel::~VideoPanel()
{
    // The view goes first (it frees its render context with its own GL context current), then
    // the engine. In full screen the stage is a window of its own, not one of our children.
    delete m_stage;
    delete m_player;
}

QString VideoPanel::youtubeFailedText()
{
    return QStringLiteral("ویدیو یوتیوب باز نشد. اتصال اینترنت را بررسی کنید و دوباره امتحان کنید.");
}

QString VideoPanel::videoFailedText()
{
    return QStringLiteral("این ویدیو باز نشد. نشانی ویدیو در دسترس نیست یا اتصال اینترنت برقرار نیست.");
}

QString VideoPanel::engineFailedText()
{
    return QStringLiteral("پخش کننده ویدیو آماده نشد.");
}

QLabel* VideoPanel::makeMessageLabel(QWidget* stage)
{
    QLabel* message = plainLabel(QString(), stage);
    message->setAttribute(Qt::WA_TransparentForMouseEvents);
    message->setAlignment(Qt::AlignCenter);
    message->setWordWrap(true);
    message->setFont(regular14Style());
    message->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    // An explicit hide keeps the label hidden when its parent is shown later.
    message->hide();
    return message;
}

QSize VideoPanel::sizeHint() const
{
    // 640 x 360 agrees with heightForWidth(): 640 * 9 / 16 = 360. The other kind asks for an
    // upright area.
    return m_kind == Kind::youtube ? QSize(640, 360) : QSize(360, 720);
}

QString VideoPanel::message() const
{
    // isVisibleTo() ignores whether the stage itself is on screen, so a failure is reported even
    // before the page has been shown.
    return m_message->isVisibleTo(m_stage) ? m_message->text() : QString();
}

// The same path as openVideo(): the panel's kind, not the method called, decides the address rule
// and the failure text.
void VideoPanel::openYoutube(const QString& link)
{
    open(link);
}

void VideoPanel::openVideo(const QString& address)
{
    open(address);
}

void VideoPanel::open(const QString& address)
{
    if (!m_player->isValid()) {
        showMessage(engineFailedText());
        return;
    }
    // A message from the previous address must not stay over the new attempt.
    m_message->hide();
    if (!isPlayableAddress(address, m_kind == Kind::youtube)) {
        // Nothing the engine may open (empty, or not a web address): say so at once.
        m_player->stop();
        // The engine was stopped first, so an earlier video does not play on under this message.
        showMessage(m_kind == Kind::youtube ? youtubeFailedText() : videoFailedText());
        return;
    }
    m_player->open({address, std::nullopt});
    m_player->play();
}

void VideoPanel::stop()
{
    m_player->stop();
    m_message->hide();
}

void VideoPanel::togglePause()
{
    m_player->playOrPause();
}

void VideoPanel::setCornerColor(const QColor& color)
{
    // CornerMask is known only in this source file, so the member is a plain QWidget pointer.
    // Nothing else is stored in it, which makes the cast valid; without a mask the call does
    // nothing.
    if (auto* mask = static_cast<CornerMask*>(m_corners))
        mask->setColor(color);
}

void VideoPanel::showMessage(const QString& text)
{
    m_message->setText(text);
    m_message->show();
    // Brings the text above overlays that were raised after it.
    m_message->raise();
}

void VideoPanel::toggleFullScreen()
{
    if (m_fullScreen) {
        leaveFullScreen();
        return;
    }
    m_fullScreen = true;
    // The layout must give up the stage before it becomes a window, or it would go on managing it.
    layout()->removeWidget(m_stage);
    // The view moves to a new window; it makes a new render context there (MpvView).
    m_stage->setParent(nullptr, Qt::Window);
    // window() is the panel's own top-level window, so the new window carries the page's title.
    m_stage->setWindowTitle(window()->windowTitle());
    m_stage->showFullScreen();
    // Without the focus, Escape would not reach the stage in its new window.
    m_stage->setFocus();
    if (m_controls)
        m_controls->setFullScreen(true);
}

void VideoPanel::leaveFullScreen()
{
    // The button, Escape and a closing window all lead here, so a call outside full screen does
    // nothing.
    if (!m_fullScreen)
        return;
    m_fullScreen = false;
    m_stage->setParent(this, Qt::Widget);
    layout()->addWidget(m_stage);
    // Changing the parent hides a widget in Qt, so it has to be shown again.
    m_stage->show();
    if (m_controls)
        m_controls->setFullScreen(false);
}

// The overlays are in no layout and are placed here after each resize of the stage. The order of
// the raise() calls is the stacking order, with the message on top.
void VideoPanel::layoutStage()
{
    const QRect area = m_stage->rect();
    m_view->setGeometry(area);
    if (m_controls) {
        const int h = m_controls->height();
        m_controls->setGeometry(0, area.height() - h, area.width(), h);
        m_controls->raise();
    }
    if (m_progress) {
        // On a stage 360 high the line starts at 360 - 3 = 357.
        m_progress->setGeometry(0, area.height() - progressHeight, area.width(), progressHeight);
        m_progress->raise();
    }
    if (m_corners) {
        m_corners->setGeometry(area);
        m_corners->raise();
    }
    // A margin of 24 on each side: a 640 x 360 stage leaves 592 x 312 for the text.
    m_message->setGeometry(area.adjusted(24, 24, -24, -24));
    m_message->raise();
}

bool VideoPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_stage) {
        switch (event->type()) {
        case QEvent::Resize:
            layoutStage();
            break;
        case QEvent::KeyPress:
            // Escape is consumed only in full screen; inside the page it goes on to its usual
            // handling.
            if (m_fullScreen && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                leaveFullScreen();
                return true;
            }
            break;
        case QEvent::Close:
            // The full-screen window closed by the desktop: back into the page.
            if (m_fullScreen) {
                // A close event starts out accepted, so filtering it alone would still let Qt
                // close the window.
                event->ignore();
                leaveFullScreen();
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == m_view) {
        // The pause toggles on release, and only if the pointer is still over the view, so
        // dragging off the picture cancels the tap. Full screen by double click needs the control
        // bar.
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton && m_view->rect().contains(mouse->position().toPoint()))
                togglePause();
        } else if (event->type() == QEvent::MouseButtonDblClick && m_controls) {
            toggleFullScreen();
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace tavora::home
