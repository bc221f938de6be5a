/*
 * Creates libmpv engines and the surfaces that render them, handing both out as the player's
 * general types.
 */
#include "player_module/mpv_module.h"

#include "player_module/mpv_engine.h"
#include "player_module/mpv_surface.h"

using namespace tavora::player;

namespace tavora::mpv {

std::unique_ptr<PlayerEngine> MpvModule::createEngine(const PlayerEngineConfig& config, PlayerEngineListener* listener)
{
    return std::make_unique<MpvEngine>(config, listener);
}

// The downcast is unchecked: passing an engine of another class is undefined behaviour.
PlayerSurface* MpvModule::createSurface(PlayerEngine* engine, std::function<void()> firstFrame)
{
    // Every engine the program holds was made above.
    return new MpvSurface(static_cast<MpvEngine*>(engine), std::move(firstFrame));
}

} // namespace tavora::mpv
