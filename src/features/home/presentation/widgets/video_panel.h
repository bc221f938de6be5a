#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace tavora::player {
class MpvPlayer;
}

namespace tavora::shell {
class MpvView;
}

namespace tavora::home {

class PlayerControlBar;

// A video player embedded in a listing page, over its own MpvPlayer and MpvView.
//
// - `youtube`: the tile player of a YouTube entry. The entry's link is handed to yt-dlp through
//   mpv's ytdl hook, English captions are fetched and shown, playback starts by itself; a
//   16 : 9 frame with rounded corners and a thin red progress line; a tap anywhere on the
//   picture pauses or plays.
// - `standard`: the blog page's panel for a direct video address: black, picture fitted inside,
//   with the standard controls at the bottom (seek bar, play/pause, volume, elapsed / total
//   time, full screen). A tap on the picture pauses or plays too.
//
// When the video cannot be opened the panel says so in Persian over the picture. Destroying
// the panel while it plays stops the engine and frees it off the user-interface thread.
class VideoPanel : public QWidget {
    Q_OBJECT
public:
    enum class Kind { youtube, standard };

    static constexpr int cornerRadius = 12;
    static constexpr int progressHeight = 3;

    explicit VideoPanel(Kind kind, QWidget* parent = nullptr);
    ~VideoPanel() override;

    // Opens a YouTube link (the empty text counts as an address that cannot be opened).
    void openYoutube(const QString& link);
    // Opens a direct video address.
    void openVideo(const QString& address);
    void stop();
    void togglePause();
    // The standard panel's full-screen button: the picture and its controls fill the screen in
    // a window of their own; the button, Escape or closing that window bring them back.
    void toggleFullScreen();

    // The colour around the rounded corners (the page's background).
    void setCornerColor(const QColor& color);

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] player::MpvPlayer* player() const { return m_player; }
    [[nodiscard]] shell::MpvView* view() const { return m_view; }
    // Null for the YouTube player.
    [[nodiscard]] PlayerControlBar* controls() const { return m_controls; }
    [[nodiscard]] bool isFullScreen() const { return m_fullScreen; }
    // The failure message shown over the picture; empty while there is none.
    [[nodiscard]] QString message() const;

    [[nodiscard]] bool hasHeightForWidth() const override { return m_kind == Kind::youtube; }
    [[nodiscard]] int heightForWidth(int width) const override { return width * 9 / 16; }
    [[nodiscard]] QSize sizeHint() const override;

    // The messages, for the page's tests.
    static QString youtubeFailedText();
    static QString videoFailedText();
    static QString engineFailedText();

    // The centred white message over a video (failures), hidden until it has a text; shared
    // with the player page.
    static QLabel* makeMessageLabel(QWidget* stage);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(const QString& address);
    void showMessage(const QString& text);
    void layoutStage();
    void leaveFullScreen();

    const Kind m_kind;
    player::MpvPlayer* m_player = nullptr;
    QPointer<QWidget> m_stage; // the view and its overlays; a window of its own in full screen
    shell::MpvView* m_view = nullptr;
    PlayerControlBar* m_controls = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_corners = nullptr;
    QLabel* m_message = nullptr;
    bool m_fullScreen = false;
};

} // namespace tavora::home
