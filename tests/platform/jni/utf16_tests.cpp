/*
 * Checks the conversions between UTF-8 and UTF-16 that text needs to cross into Java and back.
 * Well-formed pairs are converted in both directions and must match exactly. Malformed input must
 * not fail or cut the text short: each bad part becomes U+FFFD and the text around it is kept.
 */
#include "platform/jni/utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::jni::utf16ToUtf8;
using platform::jni::utf8ToUtf16;
using namespace std::string_literals;

struct WellFormed {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};
// GoogleTest finds this by argument lookup and prints the name in place of the raw bytes.
void PrintTo(const WellFormed& c, std::ostream* os) { *os << c.name; }

// A pair is worked out as for U+1F408: less 0x10000 it is 0xF408, whose top ten bits give D83D and
// low ten bits DC08.
const WellFormed wellFormed[] = {
    {"empty", "", u""},
    {"ascii", "nekokan_appc", u"nekokan_appc"},
    {"two_byte", "caf\xC3\xA9", u"caf\u00E9"},
    {"japanese", "観察日記コンプリート！", u"観察日記コンプリート！"},
    // The forms modified UTF-8 gets wrong: a NUL, and characters past U+FFFF.
    {"embedded_nul", "a\0b"s, u"a\0b"s},
    {"outside_bmp", "猫\xF0\x9F\x90\x88!", u"猫\xD83D\xDC08!"},
    {"bmp_edges", "\xEF\xBF\xBF\xEE\x80\x80", u"\xFFFF\xE000"},
    {"last_code_point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    {"first_supplementary", "\xF0\x90\x80\x80", u"\xD800\xDC00"},
};

class Utf16WellFormed : public testing::TestWithParam<WellFormed> {};

TEST_P(Utf16WellFormed, ConvertsBothWaysExactly) {
    const WellFormed& c = GetParam();
    EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf16WellFormed, testing::ValuesIn(wellFormed),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadUtf8 {
    const char* name;
    std::string utf8;
    std::u16string utf16;
};
void PrintTo(const BadUtf8& c, std::ostream* os) { *os << c.name; }

// One replacement stands for a whole bad sequence, not for each byte: F4 90 80 80 gives one, while
// the two encoded surrogates give two.
const BadUtf8 badUtf8[] = {
    {"stray_continuation", "a\x80z", u"a\uFFFDz"},
    {"truncated_at_end", "a\xE3\x81", u"a\uFFFD"},
    {"truncated_before_ascii", "\xE3\x81z", u"\uFFFDz"},
    {"modified_utf8_nul", "\xC0\x80", u"\uFFFD"},
    {"modified_utf8_surrogates", "\xED\xA0\xBD\xED\xB0\x88", u"\uFFFD\uFFFD"},
    {"past_last_code_point", "\xF4\x90\x80\x80", u"\uFFFD"},
    {"invalid_lead",
     "\xFF"
     "a",
     u"\uFFFDa"},
};

class Utf16BadUtf8 : public testing::TestWithParam<BadUtf8> {};

TEST_P(Utf16BadUtf8, BecomesReplacementAndKeepsTheRest) { EXPECT_EQ(utf8ToUtf16(GetParam().utf8), GetParam().utf16); }

INSTANTIATE_TEST_SUITE_P(Cases, Utf16BadUtf8, testing::ValuesIn(badUtf8),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Utf16BadUtf16, LoneSurrogatesBecomeReplacement) {
    EXPECT_EQ(utf16ToUtf8(u"a\xD83D"), "a\xEF\xBF\xBD");
    EXPECT_EQ(utf16ToUtf8(u"\xDC08z"), "\xEF\xBF\xBDz");
    // Low before high is no pair.
    EXPECT_EQ(utf16ToUtf8(u"\xDC08\xD83D"), "\xEF\xBF\xBD\xEF\xBF\xBD");
    // The first high surrogate is alone, but the second must still be free to pair with the low
    // one after it.
    EXPECT_EQ(utf16ToUtf8(u"\xD83D\xD83D\xDC08"), "\xEF\xBF\xBD\xF0\x9F\x90\x88");
}

}  // namespace
