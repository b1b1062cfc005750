/*
 * Builds the texts a player can share about the game. shareText packs the progress into a
 * ShareProgress, shareRowFor walks the table for the first row whose test holds, and shareSuffix
 * adds both platform links and the hashtag. inviteShareText skips the table and puts a fixed
 * opening before the same ending. Nothing here keeps state, so a text depends on its arguments
 * alone.
 */
#pragma once

#include <string>

struct ShareProgress {
    int level;
    int zukanPage;
    int zukanAll;
    int medalAll;
};

struct ShareRow {
    bool (*holds)(const ShareProgress&);
    const char* firstPart;
    bool breakBeforeSuffix;  // the diary-complete text runs straight into "Android"
};

namespace tables {

// The first row that holds is shared; the level rows come first on purpose.
inline constexpr ShareRow shareRows[] = {
    {[](const ShareProgress& p) { return p.level <= 2; }, "猫と遊べる生活。もふたま始めました。", true},
    {[](const ShareProgress& p) { return p.level == 3; }, "猫のしぐさが増えました。もふたま。", true},
    {[](const ShareProgress& p) { return p.zukanPage == 2; }, "猫がフラフープしているのをみたかも!もふたま。", true},
    {[](const ShareProgress& p) { return p.zukanAll == 1 && p.zukanPage == 0; }, "Congratulations!観察日記コンプリート！", false},
    {[](const ShareProgress& p) { return p.medalAll == 1; }, "Congratulations!猫メダルコンプリートです！", true},
    {[](const ShareProgress& p) { return p.level == 4; }, "猫と暮らすアプリ。もふたま始めました。", true},
    {[](const ShareProgress& p) { return p.level >= 5; }, "もふたまのエンディングを見ました!", true},
};

inline constexpr const char* inviteFirstPart = "マイペースな猫と暮らす放置系アプリ。もふたま。しよう！";

inline constexpr const char* shareHashtag = "#もふたま。";

}  // namespace tables

inline std::string shareSuffix(bool breakBefore, const std::string& androidLink, const std::string& iosLink)
{
    return std::string(breakBefore ? "\n" : "") + "Android\n" + androidLink + "\niOS\n" + iosLink + "\n" +
           tables::shareHashtag;
}

inline const ShareRow& shareRowFor(const ShareProgress& progress)
{
    // Order decides between rows that hold together. At level 3 with every medal, the level 3 text
    // still wins; at level 4 with zukanPage 2 and medalAll 1, the page row wins over the medal
    // row.
    for (const ShareRow& row : tables::shareRows) {
        if (row.holds(progress)) {
            return row;
        }
    }
    // Every level falls under one of the level rows, so this is never reached.
    return tables::shareRows[0];
}

inline std::string shareText(int level, int zukanPage, int zukanAll, int medalAll, const std::string& androidLink,
                             const std::string& iosLink)
{
    // The braces fill the fields by position and all four are ints, so a changed order would
    // compile and pick wrong rows.
    const ShareRow& row = shareRowFor({level, zukanPage, zukanAll, medalAll});
    return row.firstPart + shareSuffix(row.breakBeforeSuffix, androidLink, iosLink);
}

inline std::string inviteShareText(const std::string& androidLink, const std::string& iosLink)
{
    return tables::inviteFirstPart + shareSuffix(true, androidLink, iosLink);
}
