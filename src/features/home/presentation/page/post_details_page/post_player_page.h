#pragma once

#include "config/router/route_page.h"
#include "core/enums/subtitle_font_enum.h"
#include "core/player/player_track.h"
#include "core/style/app_colors.h"
#include "features/home/data/player/post_player_arguments.h"

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <optional>

class QGraphicsOpacityEffect;
class QKeyEvent;
class QLabel;

namespace tavora::app {
class ToolBarProvider;
}

namespace tavora::player {
class MpvPlayer;
}

namespace tavora::shell {
class MpvView;
}

namespace tavora::widgets {
class AppBar;
class LoadingIndicator;
} // namespace tavora::widgets

namespace tavora::home {

class PlayerControlBar;
class PlayerKeyHelpOverlay;
class SidePanel;

// "/post-player": plays one address, or a whole season as a playlist, with its own control bar
// over the video and the quality and settings panels at the sides.
class PostPlayerPage : public QWidget, public routing::RouteArgumentReceiver {
    Q_OBJECT
public:
    static constexpr int hideControlsMs = 3000;
    static constexpr int fadeMs = 300;

    // `toolBar` (may be null) hides the title bar while the video fills the screen; it must
    // outlive the page.
    explicit PostPlayerPage(app::ToolBarProvider* toolBar, QWidget* parent = nullptr);
    ~PostPlayerPage() override;

    void setRouteArgument(const QVariant& argument) override;

    // The control bar's actions.
    void previous();
    void next();
    void back5();
    void forward5();
    void toggleFullScreen();
    void toggleQualityPanel();
    void toggleSettingsPanel();
    // A quality picked in the quality panel.
    void selectQuality(const QString& address, const QString& label);
    // The settings panel's choices.
    void chooseAudio(const player::PlayerTrack& track);
    void chooseSubtitle(const player::PlayerTrack& track);
    void setSubtitleColor(const QColor& color);
    void setSubtitleSize(int size);
    void setSubtitleOpacity(qreal opacity);
    void setSubtitleFont(app::SubtitleFontEnum font);
    // The keyboard's own actions (the key table is in player_keys.h).
    void nextSubtitleTrack();
    void nextAudioTrack();
    void toggleKeyHelp();
    // Escape: closes the key help, else an open panel, else leaves full screen; false when
    // there was nothing to leave.
    bool leave();

    // State, for the panels and for tests.
    [[nodiscard]] player::MpvPlayer* player() const { return m_player; }
    [[nodiscard]] shell::MpvView* view() const { return m_view; }
    [[nodiscard]] PlayerControlBar* controlBar() const { return m_controls; }
    [[nodiscard]] SidePanel* qualityPanel() const { return m_qualityPanel; }
    [[nodiscard]] SidePanel* settingsPanel() const { return m_settingsPanel; }
    [[nodiscard]] widgets::AppBar* bar() const { return m_appBar; }
    [[nodiscard]] PlayerKeyHelpOverlay* keyHelp() const { return m_keyHelp; }
    [[nodiscard]] bool isQualityPanelOpen() const { return m_qualityPanelOpen; }
    [[nodiscard]] bool isSettingsPanelOpen() const { return m_settingsPanelOpen; }
    [[nodiscard]] const QualityList& qualities() const { return m_qualities; }
    [[nodiscard]] const QString& currentAddress() const { return m_currentAddress; }
    [[nodiscard]] std::optional<int> episodeIndex() const { return m_episodeIndex; }
    [[nodiscard]] bool isBuffering() const { return m_buffering; }
    [[nodiscard]] bool controlsShown() const { return m_controlsShown; }
    [[nodiscard]] bool isFullScreen() const { return m_fullScreen; }
    [[nodiscard]] std::optional<player::PlayerTrack> audioChoice() const { return m_audioChoice; }
    [[nodiscard]] std::optional<player::PlayerTrack> subtitleChoice() const { return m_subtitleChoice; }
    [[nodiscard]] QColor subtitleColor() const { return m_subtitleColor; }
    [[nodiscard]] int subtitleSize() const { return m_subtitleSize; }
    [[nodiscard]] qreal subtitleOpacity() const { return m_subtitleOpacity; }
    [[nodiscard]] app::SubtitleFontEnum subtitleFont() const { return m_subtitleFont; }
    // The failure message over the picture (an address the engine may not open); empty while
    // there is none.
    [[nodiscard]] QString message() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] app::ToolBarProvider* toolBar() const { return m_toolBar; }
    void setStreamingProperties();
    void openMedia();
    bool isSeasonPlaylist() const;
    void onTracksChanged(const player::PlayerTracks& tracks);
    void onPlaylistPos(int index);
    void followEpisode(int index);
    void onMouseMoved();
    void setControlsShown(bool shown);
    void render();
    void layoutStage();
    void showRefusal();
    void showMessage(const QString& text);
    // A key pressed anywhere in the page; true when the player used it.
    bool handleKey(QKeyEvent* event);

    // Arguments and playback state.
    QualityList m_qualities;
    std::optional<PostDetailsModel> m_record;
    QString m_currentAddress;
    bool m_dubbed = false;
    std::optional<int> m_seasonIndex;
    std::optional<int> m_episodeIndex;
    QString m_label;
    QStringList m_playlistAddresses; // what each playlist entry was opened with
    bool m_qualityPanelOpen = false;
    bool m_settingsPanelOpen = false;
    std::optional<player::PlayerTrack> m_audioChoice;
    std::optional<player::PlayerTrack> m_subtitleChoice;
    QColor m_subtitleColor = style::AppColors::white;
    int m_subtitleSize = 30;
    qreal m_subtitleOpacity = 0.8;
    app::SubtitleFontEnum m_subtitleFont = app::SubtitleFontEnum::iranSans;
    bool m_controlsShown = true;
    bool m_buffering = true;
    bool m_fullScreen = false;

    // Widgets and engine.
    app::ToolBarProvider* m_toolBar;
    player::MpvPlayer* m_player = nullptr;
    widgets::AppBar* m_appBar = nullptr;
    QWidget* m_stage = nullptr;
    shell::MpvView* m_view = nullptr;
    widgets::LoadingIndicator* m_spinner = nullptr;
    QLabel* m_message = nullptr;
    PlayerControlBar* m_controls = nullptr;
    QGraphicsOpacityEffect* m_controlsOpacity = nullptr;
    QVariantAnimation m_fade;
    SidePanel* m_qualityPanel = nullptr;
    SidePanel* m_settingsPanel = nullptr;
    PlayerKeyHelpOverlay* m_keyHelp = nullptr;
    QTimer m_hideTimer;
};

} // namespace tavora::home
