/*
 * Keeps the fixed facts about the room's tricks in one compile-time array and offers three ways
 * into it: by trick number, by counter key, and from a row back to its position. The two finders
 * hand out pointers to the array's own rows rather than copies, and the position is worked out
 * from such a row's address, so the three fit together only while callers pass rows by pointer or
 * reference. Row order carries meaning: moving or inserting a row shifts the position of the rows
 * behind it. Performance counts are not held here; the diary asks the room for them, row by row.
 */
#pragma once
// Everything about each trick, one row a trick: its number, the room's name
// for it, its animation, its counter's saved key, the experience it earns,
// how it is drawn and where, and its diary entry. The rows stand in diary
// order, which is also the order the room reads the counters in.
#include <cstddef>
#include <string_view>

#include "game/design_point.h"

// P1 is always the window's centre and so is not stored.
struct TrickPlaces {
    // In each pair the tall screen's point comes first and the short screen's second. Trick 1, for
    // example, has its P4 at (180, 760) on a tall screen and at (180, 700) on a short one.
    ScreenPair p2;
    ScreenPair p3;
    ScreenPair p4;
    ScreenPair p5;
};

// What the diary shows once the trick's count has reached 1. Until then it shows the hidden
// picture, name, description and rarity instead, whatever stands in the row.
struct DiaryTexts {
    // Loaded through the texture cache when the entry is shown. A name that cannot be loaded logs
    // a warning and the hidden picture takes its place.
    const char* picture;
    // Shown under the picture in the page view. It is kept apart from the detail view's name
    // because the two may differ: trick 17 is "すいみんぐ" on the page and "シンクロ" in the detail view.
    const char* pageName;
    const char* detailName;
    // Display text that the diary copies into a label; no rule in this header is computed from it.
    const char* rarity;
    const char* description;  // lines joined by an empty line
};

// The rows fill this struct by position. Swapping two neighbours of the same type, such as scale
// and speed, still compiles and silently changes each row, so a change to the field order has to
// be carried through the whole table.
struct TrickInfo {
    // Identifies the trick and says nothing about its place in the table: the second row is number
    // 3 and the fourth is number 21. Numbers run up to 29 over 28 rows, so go through findTrick
    // instead of indexing the array with one.
    int number;
    const char* method;
    // Cannot be derived from the method name: catLine plays "catWhiteTabe", and catLetter2's
    // animation starts with a capital C.
    const char* animation;  // inside "catButterWhite"; case matters
    // Must be unique and non-null, since findTrickByKey returns the first match and reads the text
    // of each row it passes. Renaming a key also cuts the trick off from counts saved under the
    // old one.
    const char* countKey;   // also the name the room and the dump give its count
    // Either 10 or 20 in the present rows; the 20s are tricks 21, 4, 16 and 27.
    int exp;
    float scale;
    float speed;
    TrickPlaces places;
    DiaryTexts diary;
};

namespace tables {

// Number 2 was never given to a trick. P2..P5 defaults: P2 (150, 260),
// P3 (450, 280), P4 (180, 730) tall / (180, 700) short, P5 (500, 730) tall /
// (480, 700) short; each row already has them in.
inline constexpr TrickInfo trickCatalogue[] = {
    {1, "catTsukare2", "catWhiteTsukare", "nTsukare2", 10, 2.0f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 760}, {180, 700}}, {{500, 760}, {480, 700}}},
     {"zTsukare.png", "つかれた", "つかれた", "コモン",
      "回りすぎてへとへと。\n\n息はぜえぜえなのに\n\n目はまだじゃらしを追っている。"}},
    {3, "catMaru", "catWhiteMaru", "nMaru", 10, 1.55f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zMaru.png", "まるくなる", "まるくなる", "コモン",
      "ちょっとひと休み。\n\nまるめたおなかは、ぽかぽか。"}},
    {6, "catLetter", "catWhiteLetter", "nLetter", 10, 2.2f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zLetter.png", "おきてがみ", "おきてがみ", "レア",
      "机の上に置き手紙。\n\n「新しい自分を\n\n探す旅に出ます。\n\n探さないでください。」"}},
    {21, "catFukkin", "catWhiteFukkin", "nFukkin", 20, 1.65f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 750}, {180, 700}}, {{500, 750}, {480, 700}}},
     {"zFukkin.png", "腹筋運動", "腹筋運動", "コモン",
      "猫だって腹筋は鍛える。\n\n仰向けでごろごろ\n\nしているあれも、\n\n実は筋トレなのかも。"}},
    {20, "catFukuro", "catWhiteFukuro", "nFukuro", 10, 1.6f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{170, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zFukuro.png", "ふくろ大好き", "ふくろ大好き", "コモン",
      "袋を見つけたら\n\n迷わず入る。\n\n中で何かを狙っている。\n\n誰にも見えない獲物を。"}},
    {23, "catSoujiki", "catWhiteSoujiki", "nSoujiki", 10, 1.3f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zSoujiki.png", "そうじき大好き", "そうじき大好き", "コモン",
      "丸いおそうじロボを見ると\n\nつい乗ってしまう。\n\nゆらゆら運ばれるのが\n\nたまらないらしい。"}},
    {9, "catLine", "catWhiteTabe", "nLine", 10, 1.35f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zLine.png", "なにかたべてる", "なにかたべてる", "コモン",
      "何もあげていないのに\n\nカリカリ音がする。\n\n内緒のおやつは格別らしい。"}},
    {13, "catSushi", "catWhiteSushi", "nSushi", 10, 1.9f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 740}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zSushi.png", "お寿司クッション", "お寿司クッション", "コモン",
      "シャリのクッションは\n\nひんやり気持ちいい。\n\nネタになりきったまま\n\nときどき寝落ちしている。"}},
    {15, "catLetter2", "CatWhiteLetter2", "nLetter2", 10, 2.0f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zLetter2.png", "おきてがみその後", "おきてがみその後", "レア",
      "置き手紙の続き。\n\n「崩れゆく世界を救うため\n\nまた旅に出ます。\n\n魔王を倒したら帰ります。」"}},
    {18, "catHako", "catWhiteHako", "nHako", 10, 1.75f, 1.0f,
     {{{150, 260}, {150, 260}}, {{480, 280}, {480, 280}}, {{180, 770}, {180, 700}}, {{500, 770}, {480, 700}}},
     {"zHako.png", "箱入りにゃんこ", "箱入りにゃんこ", "コモン",
      "箱は猫にとって\n\n魔法の空間。\n\n中から見ると外のものが\n\nぜんぶ獲物に見えるらしい。"}},
    {22, "catEaro", "catWhiteEaro", "nEaro", 10, 1.45f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 740}, {180, 700}}, {{500, 780}, {480, 700}}},
     {"zEaro.png", "エアロビクス", "エアロビ", "コモン",
      "腹筋に飽きて\n\n始めたらしい。\n\nときどき華麗な猫キック。"}},
    {4, "catHoop", "catWhiteHoop", "nHoop", 20, 1.35f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 740}, {180, 700}}, {{500, 740}, {480, 700}}},
     {"zHoop.png", "ふにゃふーぷ", "ふにゃふーぷ", "コモン",
      "昔はやった魔法の輪。\n\n腰をくねくね。\n\n次の日の腰痛は\n\nナイショにしている。"}},
    {8, "catSara", "catWhiteSara", "nSara", 10, 2.0f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 740}, {180, 700}}, {{500, 740}, {480, 700}}},
     {"zSara.png", "皿まわにゃん", "皿まわにゃん", "コモン",
      "バランスがすべて。\n\nお皿はメラミン製なので\n\n落としても割れません。"}},
    {7, "catSuke", "catWhiteSuke", "nSuke", 10, 2.0f, 1.0f,
     {{{150, 280}, {150, 280}}, {{450, 280}, {450, 280}}, {{180, 735}, {180, 700}}, {{500, 735}, {480, 700}}},
     {"zSuke.png", "午後のサスペンス", "午後のサスペンス", "レア",
      "事件の匂いを嗅ぎつけて\n\n猫探偵が駆けつけた。\n\nそこには\n\nにょっきり突き出た二本の足が…"}},
    {19, "catNawa", "catWhiteNawa", "nNawa", 10, 1.7f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zNawa.png", "にゃわとび", "にゃわとび", "コモン",
      "じゃれていたら\n\n縄跳びになっていた。\n\n長く跳ぶコツは\n\n手首のスナップと軽快なリズム。"}},
    {5, "catFire", "catWhiteFire", "nFire", 10, 1.75f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zFire.png", "ファイにャーダンス", "ファイニャーダンス", "コモン",
      "「ファイにゃー！」\n\n南の島を旅したときに\n\n覚えたワイルドな踊り。"}},
    {11, "catFuro", "catWhiteFuro", "nFuro", 10, 1.9f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{170, 760}, {180, 700}}, {{500, 760}, {480, 700}}},
     {"zFuro.png", "おふろ大好き", "おふろ大好き", "コモン",
      "お風呂で鼻歌ふんふん。\n\nお風呂嫌いなんて誰が言った？"}},
    // The train is the one trick slowed down.
    {16, "catTrain", "catWhiteTrain", "nTrain", 20, 2.0f, 0.6f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zTrain.png", "MMT", "MMT", "コモン",
      "猛特訓を重ねたらしい。\n\n後ろに見えるのは残像…\n\nいや、\n\nお隣の猫かもしれない。"}},
    {17, "catSync", "catWhiteSync", "nSync", 10, 1.45f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{170, 770}, {180, 700}}, {{500, 770}, {480, 700}}},
     {"zSync.png", "すいみんぐ", "シンクロ", "コモン",
      "自分で魚を捕るために\n\n素潜りを覚えた。\n\n魚のためなら\n\nどんな特訓もいとわない。"}},
    {26, "catGoku", "catWhiteGoku", "nGoku", 10, 2.1f, 1.0f,
     {{{150, 260}, {150, 260}}, {{480, 280}, {480, 280}}, {{180, 740}, {180, 680}}, {{500, 730}, {480, 700}}},
     {"zGoku.png", "斉天大聖", "斉天大聖", "レア",
      "斉天大聖を名乗り\n\n天にさからう猫。\n\n今日も術の修行で\n\n忙しそうだ。"}},
    {24, "catCristmas", "catWhiteCristmas", "nCristmas", 10, 2.0f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 740}, {180, 700}}, {{500, 740}, {480, 700}}},
     {"zCristmas.png", "ブーツ大好き", "ブーツ大好き", "コモン",
      "ブーツに入るのが大好き。\n\n履く前には\n\n中をよく確かめよう。"}},
    {25, "catBd", "catWhiteBd", "nBd", 10, 2.2f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 740}, {180, 700}}, {{500, 740}, {480, 700}}},
     {"zBd.png", "ブレイクダンス", "ブレイクダンス", "コモン",
      "ちょっと勢いをつけて\n\nくるくる回っていたら\n\nスピンを覚えてしまった。"}},
    {10, "catIchirin", "catWhiteIchirin", "nIchirin", 10, 1.7f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 650}}, {{500, 730}, {480, 700}}},
     {"zIchirin.png", "一輪車", "一輪車", "コモン",
      "そもそも足は届いているのか。\n\nそれでもなぜか\n\nバランスは取れている。"}},
    {28, "catJason", "catWhiteJason", "nJason", 10, 1.9f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zJason.png", "アイスホッケー", "アイスホッケー", "ウルトラレア",
      "仮面をつけると\n\n忘れていた野生の血が騒ぐ。\n\n…と思ったら\n\nごはんの催促だったらしい。"}},
    {29, "catRibbon", "catWhiteRibbon", "nRibbon", 10, 2.3f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{170, 730}, {170, 700}}, {{380, 730}, {380, 700}}},
     {"zRibbon.png", "リボン", "リボン", "コモン",
      "リボンを追いかけていたら\n\nくるくる踊っていた。\n\n本当は飛びつきたいのを\n\nぐっとこらえている。"}},
    {27, "catYoko", "catWhiteYoko", "nYoko", 20, 1.8f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zYoko.png", "よこづにゃん", "よこづにゃん", "ウルトラレア",
      "神聖なる猫相撲。\n\nアリなら震えあがる強さ。"}},
    {14, "catManeki", "catWhiteManeki", "nManeki", 10, 1.35f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zManeki.png", "まねくかもしれない猫", "まねくふり", "ウルトラレア",
      "右手でお金を招いている。\n\n…のではなく、\n\n顔を洗っているだけかも。\n\nときどき猫パンチ。"}},
    {12, "catRai", "catWhiteRai", "nRai", 10, 2.0f, 1.0f,
     {{{150, 260}, {150, 260}}, {{450, 280}, {450, 280}}, {{180, 730}, {180, 700}}, {{500, 730}, {480, 700}}},
     {"zRai.png", "らいにゃっぷ", "らいにゃっぷ", "ウルトラレア",
      "くるりと回って結果にコミット。\n\n一対一で変わっていく姿を\n\n見てください。"}},
};

// Taken from the array itself, so it follows the table when rows come or go.
inline constexpr std::size_t trickCount = sizeof(trickCatalogue) / sizeof(trickCatalogue[0]);
// Stops the build when a row is added or dropped, as a reminder that other code leans on the
// number. 28 entries fill the diary's seven pages of four exactly; a 29th would need an eighth
// page.
static_assert(trickCount == 28);

// Performances of one trick that earn its medals; the gold one also a can.
inline constexpr int copperMedalCount = 5;
// The three limits rise from copper to gold, each double the one before, and the diary keeps its
// medals in that same order.
inline constexpr int silverMedalCount = 10;
inline constexpr int goldMedalCount = 20;

}  // namespace tables

// Walks the rows from the top, so findTrick(3) passes number 1 and returns the second row. The
// pointer leads into the constant table and stays valid for the whole run; there is nothing to
// free.
constexpr const TrickInfo* findTrick(int number)
{
    // The loop variable has to be a reference. With a copy, the returned address would point at a
    // local that is gone after the return, and trickIndex could not measure from it.
    for (const TrickInfo& trick : tables::trickCatalogue) {
        if (trick.number == number) {
            return &trick;
        }
    }
    // Reached for numbers no row has, such as 0, 2 or 30, so callers check for null before using
    // the result.
    return nullptr;
}

// The whole text has to match, case included: "nLetter" finds trick 6 and never trick 15, whose
// key is "nLetter2".
constexpr const TrickInfo* findTrickByKey(std::string_view countKey)
{
    for (const TrickInfo& trick : tables::trickCatalogue) {
        // One side is a string_view, so this compares characters and length. Two plain char
        // pointers would compare addresses and miss equal text stored elsewhere.
        if (countKey == trick.countKey) {
            return &trick;
        }
    }
    return nullptr;
}

// The row's place in the catalogue, from 0.
constexpr std::size_t trickIndex(const TrickInfo& trick)
{
    // Subtracting row addresses gives a distance in rows: trick 6 stands in the third row and
    // yields 2. The argument must be a row of this very array; for a copied TrickInfo the
    // subtraction is undefined. As an inline variable the table is one object across all source
    // files, so a row found in one file can be measured in another.
    return static_cast<std::size_t>(&trick - tables::trickCatalogue);
}
