#include "app/tweet_hook.h"

#include "engine/log.h"

#ifdef MOFUTAMA_HAVE_SDL
#include <SDL.h>
#endif

void deliverTweet(const std::string& text) {
    engine::logInfo("tweet: " + text);
#ifdef MOFUTAMA_HAVE_SDL
    // Headless runs never start the video subsystem, and have no clipboard.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
        engine::logWarning(std::string("tweet: no clipboard: ") + SDL_GetError());
#endif
}
