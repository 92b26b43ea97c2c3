// The engine library's exported functions.
#include "engine/library/Player.h"
#include "engine/XaudioApi.h"

#include <new>

#define XA_EXPORT extern "C" __attribute__((visibility("default")))

XA_EXPORT uint32_t xaudio_api_version()
{
    // The minor version fills the low eight bits, so 2.3 would give 2 * 256 + 3 = 515.
    return XaApiMajor * 256 + XaApiMinor;
}

XA_EXPORT XaPlayer* xaudio_player_new(XaNotifyFunction notify, void* context)
{
    // With nothrow, a failed allocation gives null instead of an exception that would cross the C
    // interface.
    auto* player = new (std::nothrow) Player(notify, context);
    if (player == nullptr || !player->Start()) {
        delete player;
        return nullptr;
    }
    return reinterpret_cast<XaPlayer*>(player);
}

XA_EXPORT void xaudio_player_delete(XaPlayer* player)
{
    // Deleting null does nothing, so a failed xaudio_player_new needs no check before this.
    delete reinterpret_cast<Player*>(player);
}

XA_EXPORT void xaudio_player_command(XaPlayer* player, int command, const char* text, uint32_t a, uint32_t b, int wait)
{
    // The player must not be null, but the text may be: it then counts as empty.
    reinterpret_cast<Player*>(player)->Command(command, text != nullptr ? text : "", a, b, wait != 0);
}
