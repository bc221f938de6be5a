#pragma once

#include "core/enums/subtitle_font_enum.h"
#include "core/player/player_track.h"
#include "core/style/app_colors.h"
#include "features/home/data/player/season_playlist.h"

#include <QAbstractButton>
#include <QColor>

#include <functional>
#include <optional>

namespace tavora::player {
class MpvPlayer;
}

namespace tavora::home {

class SidePanel;

// The player's two side panels. They keep no state: the page passes the current values each
// time it re-renders and gets every choice back through a callback.
namespace PostPlayerWidget {

// The six subtitle colours, in the order they are offered.
const QList<QColor>& subtitleColors();
// The three background choices: label and opacity.
const QList<std::pair<QString, qreal>>& backgroundChoices();

// One choice row: a circle (filled and ringed in the accent when current, a white ring
// otherwise) and the label (accent when current, white otherwise); the whole row is one target.
class SettingButton : public QAbstractButton {
    Q_OBJECT
public:
    SettingButton(const QString& label, bool isCurrent, QWidget* parent = nullptr);
    [[nodiscard]] bool isCurrent() const { return m_current; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_current;
};

SettingButton* settingButton(const QString& label, bool isCurrent, std::function<void()> onTap,
                             QWidget* parent = nullptr);

// Fills `panel` (the right-edge panel) with one row per quality, the row whose address contains
// `currentAddress` marked, and opens or closes it.
void setQualityWidget(SidePanel* panel, const QualityList& qualities, const QString& currentAddress, bool isOpen,
                      std::function<void()> onClose,
                      std::function<void(const QString& address, const QString& label)> onSelect);

// Everything the settings panel shows and reports, in the order the page passes it.
struct SettingArgs {
    bool isOpen = false;
    std::function<void()> onClose;
    player::MpvPlayer* player = nullptr; // its current track lists are read on each call
    std::optional<player::PlayerTrack> audioChoice;
    std::function<void(const player::PlayerTrack&)> onAudio;
    std::optional<player::PlayerTrack> subtitleChoice;
    qreal backgroundOpacity = 0.8;
    std::function<void(const player::PlayerTrack&)> onSubtitle;
    QColor fontColor = style::AppColors::white;
    std::function<void(const QColor&)> onColor;
    int fontSize = 30;
    std::function<void(int)> onSize;
    std::function<void(qreal)> onOpacity;
    app::SubtitleFontEnum font = app::SubtitleFontEnum::iranSans;
    std::function<void(app::SubtitleFontEnum)> onFont;
};

// Fills `panel` (the left-edge panel) with the audio, subtitle and subtitle-style choices and
// opens or closes it. Called again with new values, it updates the panel in place (a slider
// being dragged keeps its grip).
void settingWidget(SidePanel* panel, const SettingArgs& args);

} // namespace PostPlayerWidget

} // namespace tavora::home
