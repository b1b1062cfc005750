#pragma once

#include <cstddef>
#include <string>

struct DiaryEntry {
    int n;
    int trick;
    const char* countKey;
    const char* picture;
    const char* pageName;
    const char* detailName;
    const char* rarity;
    const char* description;  // lines joined by an empty line
};

struct MedalLevels {
    bool copper;
    bool silver;
    bool gold;
};

namespace tables {

inline constexpr DiaryEntry diaryEntries[] = {
    {1, 1, "nTsukare2", "zTsukare.png", "つかれた", "つかれた", "コモン",
     "回りすぎてへとへと。\n\n息はぜえぜえなのに\n\n目はまだじゃらしを追っている。"},
    {2, 3, "nMaru", "zMaru.png", "まるくなる", "まるくなる", "コモン",
     "ちょっとひと休み。\n\nまるめたおなかは、ぽかぽか。"},
    {3, 6, "nLetter", "zLetter.png", "おきてがみ", "おきてがみ", "レア",
     "机の上に置き手紙。\n\n「新しい自分を\n\n探す旅に出ます。\n\n探さないでください。」"},
    {4, 21, "nFukkin", "zFukkin.png", "腹筋運動", "腹筋運動", "コモン",
     "猫だって腹筋は鍛える。\n\n仰向けでごろごろ\n\nしているあれも、\n\n実は筋トレなのかも。"},
    {5, 20, "nFukuro", "zFukuro.png", "ふくろ大好き", "ふくろ大好き", "コモン",
     "袋を見つけたら\n\n迷わず入る。\n\n中で何かを狙っている。\n\n誰にも見えない獲物を。"},
    {6, 23, "nSoujiki", "zSoujiki.png", "そうじき大好き", "そうじき大好き", "コモン",
     "丸いおそうじロボを見ると\n\nつい乗ってしまう。\n\nゆらゆら運ばれるのが\n\nたまらないらしい。"},
    {7, 9, "nLine", "zLine.png", "なにかたべてる", "なにかたべてる", "コモン",
     "何もあげていないのに\n\nカリカリ音がする。\n\n内緒のおやつは格別らしい。"},
    {8, 13, "nSushi", "zSushi.png", "お寿司クッション", "お寿司クッション", "コモン",
     "シャリのクッションは\n\nひんやり気持ちいい。\n\nネタになりきったまま\n\nときどき寝落ちしている。"},
    {9, 15, "nLetter2", "zLetter2.png", "おきてがみその後", "おきてがみその後", "レア",
     "置き手紙の続き。\n\n「崩れゆく世界を救うため\n\nまた旅に出ます。\n\n魔王を倒したら帰ります。」"},
    {10, 18, "nHako", "zHako.png", "箱入りにゃんこ", "箱入りにゃんこ", "コモン",
     "箱は猫にとって\n\n魔法の空間。\n\n中から見ると外のものが\n\nぜんぶ獲物に見えるらしい。"},
    {11, 22, "nEaro", "zEaro.png", "エアロビクス", "エアロビ", "コモン",
     "腹筋に飽きて\n\n始めたらしい。\n\nときどき華麗な猫キック。"},
    {12, 4, "nHoop", "zHoop.png", "ふにゃふーぷ", "ふにゃふーぷ", "コモン",
     "昔はやった魔法の輪。\n\n腰をくねくね。\n\n次の日の腰痛は\n\nナイショにしている。"},
    {13, 8, "nSara", "zSara.png", "皿まわにゃん", "皿まわにゃん", "コモン",
     "バランスがすべて。\n\nお皿はメラミン製なので\n\n落としても割れません。"},
    {14, 7, "nSuke", "zSuke.png", "午後のサスペンス", "午後のサスペンス", "レア",
     "事件の匂いを嗅ぎつけて\n\n猫探偵が駆けつけた。\n\nそこには\n\nにょっきり突き出た二本の足が…"},
    {15, 19, "nNawa", "zNawa.png", "にゃわとび", "にゃわとび", "コモン",
     "じゃれていたら\n\n縄跳びになっていた。\n\n長く跳ぶコツは\n\n手首のスナップと軽快なリズム。"},
    {16, 5, "nFire", "zFire.png", "ファイにャーダンス", "ファイニャーダンス", "コモン",
     "「ファイにゃー！」\n\n南の島を旅したときに\n\n覚えたワイルドな踊り。"},
    {17, 11, "nFuro", "zFuro.png", "おふろ大好き", "おふろ大好き", "コモン",
     "お風呂で鼻歌ふんふん。\n\nお風呂嫌いなんて誰が言った？"},
    {18, 16, "nTrain", "zTrain.png", "MMT", "MMT", "コモン",
     "猛特訓を重ねたらしい。\n\n後ろに見えるのは残像…\n\nいや、\n\nお隣の猫かもしれない。"},
    {19, 17, "nSync", "zSync.png", "すいみんぐ", "シンクロ", "コモン",
     "自分で魚を捕るために\n\n素潜りを覚えた。\n\n魚のためなら\n\nどんな特訓もいとわない。"},
    {20, 26, "nGoku", "zGoku.png", "斉天大聖", "斉天大聖", "レア",
     "斉天大聖を名乗り\n\n天にさからう猫。\n\n今日も術の修行で\n\n忙しそうだ。"},
    {21, 24, "nCristmas", "zCristmas.png", "ブーツ大好き", "ブーツ大好き", "コモン",
     "ブーツに入るのが大好き。\n\n履く前には\n\n中をよく確かめよう。"},
    {22, 25, "nBd", "zBd.png", "ブレイクダンス", "ブレイクダンス", "コモン",
     "ちょっと勢いをつけて\n\nくるくる回っていたら\n\nスピンを覚えてしまった。"},
    {23, 10, "nIchirin", "zIchirin.png", "一輪車", "一輪車", "コモン",
     "そもそも足は届いているのか。\n\nそれでもなぜか\n\nバランスは取れている。"},
    {24, 28, "nJason", "zJason.png", "アイスホッケー", "アイスホッケー", "ウルトラレア",
     "仮面をつけると\n\n忘れていた野生の血が騒ぐ。\n\n…と思ったら\n\nごはんの催促だったらしい。"},
    {25, 29, "nRibbon", "zRibbon.png", "リボン", "リボン", "コモン",
     "リボンを追いかけていたら\n\nくるくる踊っていた。\n\n本当は飛びつきたいのを\n\nぐっとこらえている。"},
    {26, 27, "nYoko", "zYoko.png", "よこづにゃん", "よこづにゃん", "ウルトラレア",
     "神聖なる猫相撲。\n\nアリなら震えあがる強さ。"},
    {27, 14, "nManeki", "zManeki.png", "まねくかもしれない猫", "まねくふり", "ウルトラレア",
     "右手でお金を招いている。\n\n…のではなく、\n\n顔を洗っているだけかも。\n\nときどき猫パンチ。"},
    {28, 12, "nRai", "zRai.png", "らいにゃっぷ", "らいにゃっぷ", "ウルトラレア",
     "くるりと回って結果にコミット。\n\n一対一で変わっていく姿を\n\n見てください。"},
};

inline constexpr std::size_t diaryEntryCount = sizeof(diaryEntries) / sizeof(diaryEntries[0]);
inline constexpr int diaryEntriesPerPage = 4;

inline constexpr int copperMedalCount = 5;
inline constexpr int silverMedalCount = 10;
inline constexpr int goldMedalCount = 20;

// What an entry never seen shows instead.
inline constexpr const char* hiddenPicture = "zukanBlack.png";
inline constexpr const char* hiddenDescription = "? ? ? ?";
inline constexpr const char* hiddenRarity = "？？";

}  // namespace tables

// n from 1 to 28.
constexpr const DiaryEntry* findDiaryEntry(int n)
{
    if (n < 1 || n > static_cast<int>(tables::diaryEntryCount)) {
        return nullptr;
    }
    return &tables::diaryEntries[n - 1];
}

constexpr MedalLevels medalsFor(int count)
{
    return {count >= tables::copperMedalCount, count >= tables::silverMedalCount,
            count >= tables::goldMedalCount};
}

inline std::string hiddenEntryName(int n)
{
    return std::to_string(n) + "      ? ? ? ?";
}
