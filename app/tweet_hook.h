#pragma once
// What the desktop does with a share text: there is no share dialog, so the
// text is logged and, in a window build, put on the clipboard to paste.
#include <string>

void deliverTweet(const std::string& text);
