#pragma once

#include "core/player/player_module.h"

#include <QObject>

// The entry object of the video back end: makes libmpv engines and the windows they draw into.
class MpvModule : public QObject, public PlayerModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TavoraPlayerModule_iid)
    Q_INTERFACES(PlayerModule)
public:
    [[nodiscard]] std::unique_ptr<PlayerEngine> createEngine(const PlayerEngineConfig& config,
                                                             PlayerEngineListener* listener) override;
    [[nodiscard]] PlayerSurface* createSurface(PlayerEngine* engine, std::function<void()> firstFrame) override;
};
