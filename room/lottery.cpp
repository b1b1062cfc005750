// Which trick a transformation brings.
#include "engine/random.h"
#include "room/data/lottery_bands.h"
#include "room/game_layer.h"

int GameLayer::lotCat() { return lotteryTrick(stageNum, alignment, engine::randomDraw()); }
