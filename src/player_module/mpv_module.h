#pragma once

#include "core/player/player_module.h"

#include <QObject>

namespace tavora::mpv {

// The entry object of the video back end: makes libmpv engines and the windows they draw into.
class MpvModule : public QObject, public player::PlayerModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TavoraPlayerModule_iid)
    Q_INTERFACES(tavora::player::PlayerModule)
public:
    [[nodiscard]] std::unique_ptr<player::PlayerEngine> createEngine(const player::PlayerEngineConfig& config,
                                                                     player::PlayerEngineListener* listener) override;
    [[nodiscard]] player::PlayerSurface* createSurface(player::PlayerEngine* engine,
                                                       std::function<void()> firstFrame) override;
};

} // namespace tavora::mpv
