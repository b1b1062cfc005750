#pragma once
// Real UTF-8 <-> UTF-16, for strings crossing into the host runtime. The
// runtime's own *UTF calls speak modified UTF-8 (NUL as two bytes, characters
// past U+FFFF as two three-byte surrogates), which would garble both.
// Malformed input becomes U+FFFD rather than failing: a share text or an item
// id is still worth passing on.
#include <string>
#include <string_view>

namespace platform::jni {

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace platform::jni
