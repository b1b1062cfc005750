/*
 * Supplies the command line's usage text as one fixed string, written out by hand: nothing in it
 * is computed from the options or defaults it describes, so it has to be edited along with them.
 */
#include "app/help_text.h"

// The pointer is to a string literal, so it stays valid for the whole run and the caller must not
// free it. The raw literal keeps line breaks, indentation and $ exactly as typed; a closing
// parenthesis directly followed by a double quote would end it early. Text starts right after the
// opening parenthesis, so no blank line comes first, and the last line already ends in a newline.
// Some values repeat code elsewhere: 640x1136 is RuntimeOptions::frameSize, the data folder
// follows defaultDataDir(), and statuses 0, 1 and 2 match DriverExit.
const char* helpText() {
    return R"(usage: mofutama [OPTION]...
An idle cat game: niboshi pile up with real time, tricks hide under boxes.
Without options it opens the game's window.

Window:
  F11, Alt+Enter         full screen on and off (the picture keeps its shape)
  M                      sound off and on
  Escape                 back (leaves the game from the title and the room)
  The window's size, full screen and mute are remembered in desktop.json in
  the data folder; the game's own progress is in settings.json and
  wallet.json beside it.

Options:
  --data-dir DIR         settings and wallet (default $XDG_DATA_HOME/mofutama,
                         else ~/.local/share/mofutama)
  --assets DIR           the pictures, sounds and animations (default: the
                         installed ones, ../share/mofutama/assets beside the
                         binary, else those of the build or source folder)
  --config FILE          deployment values (default
                         $XDG_CONFIG_HOME/mofutama/deploy.json)
  --frame-size WxH       the screen the game lays out for (default 640x1136;
                         heights 960, 1024 and 2048 select the short layout)
  --verbose              informational log lines too
  --help, -h             this text
  --version              the version, then exit

Headless (no window, no sound, simulated time):
  --headless             run a script of driver commands instead of a window
  --script FILE|-        the commands, one a line (- reads standard input)
  --dump FILE            the state as JSON at the end (also of an autoplay)
  --seed N               fix the game's random draws
  --now EPOCH            wall clock at launch, then moving with the frames
  --run-all              the game ending before the script's last line is a
                         failure, not the end of the run

Autoplay (headless, a seeded player checking the game's rules as it plays):
  --autoplay             play in simulated time; exit 1 naming a broken rule
  --autoplay-hours H     hours of play (default 1)
  --shots DIR            a screenshot of each new kind of moment

Preview (contact sheets of an animation, for whoever animates):
  --preview ARMATURE ANIMATION --shots DIR [--frames N]
                         N evenly spaced frames side by side, and each frame,
                         as PNG files in DIR

Exit status: 0 done, 1 an expectation or a rule failed, 2 bad arguments, a
script error, or no display to open the window on.
)";
}
