/*
 * Tables of where hideable objects stand in a room, with the functions that read them. A caller
 * passes a stage number and a random draw to hidingLayout, uses the returned index to take a row
 * of hidingLayouts, and gives each of its five slots to hidingPosition with the screen class. That
 * yields a Placement, either the window centre or a design point, while image and scale come from
 * findKakureru. Everything is constexpr and no state is kept.
 */
#pragma once
// Laid out by hand, one row a line, to be read as tables.
// clang-format off

#include "game/bands.h"
#include "game/design_point.h"

struct KakureruInfo {
    int kakureruType;
    const char* image;
    Placement defaultPosition;
    float scale;
};

enum class HidingSpot : int { typeDefault, windowCentre, fixed };

// One screen's answer for a slot; the point is read just for a fixed spot, so the other two leave
// it zeroed.
struct HidingPosition {
    HidingSpot spot;
    DesignPoint point;  // only for HidingSpot::fixed
};

// Values are listed tall screen first, then short, following the member order of PerScreen.
struct HidingSlot {
    int kakureruType;
    PerScreen<HidingPosition> at;
};

// Slot i of a layout is the room's child with tag 6 + i.
struct HidingLayout {
    char name;
    HidingSlot slots[5];
};

namespace tables {

inline constexpr KakureruInfo kakureruTypes[] = {
    {1, "danbo.png", {true, {}}, 2.4f},
    {2, "kuma.png", {false, {180, 260}}, 1.8f},
    {3, "nekoBed.png", {false, {510, 260}}, 1.8f},
    {4, "kussyonHiraOrange.png", {false, {180, 700}}, 1.8f},
    {5, "pett.png", {false, {510, 700}}, 1.5f},
    {6, "gomibako.png", {false, {510, 700}}, 1.5f},
    {7, "planter.png", {false, {510, 700}}, 1.55f},
    {8, "hosepipe.png", {false, {510, 700}}, 2.1f},
    {9, "bucket.png", {false, {510, 760}}, 1.4f},
    {10, "beachball.png", {false, {510, 700}}, 1.2f},
    {11, "kussyonMaruYellow.png", {false, {510, 700}}, 1.8f},
    {12, "kussyonMaruBague.png", {false, {510, 700}}, 1.8f},
};

// Defers to the type's defaultPosition, so changing that row in kakureruTypes also moves the slots
// marked this way.
inline constexpr HidingPosition keepDefault{HidingSpot::typeDefault, {}};
inline constexpr HidingPosition atWindowCentre{HidingSpot::windowCentre, {}};

constexpr HidingPosition fixedAt(float x, float y)
{
    return {HidingSpot::fixed, {x, y}};
}

// On the tall screen layout A swaps the upper two: type 4 right, type 5 left.
inline constexpr HidingLayout hidingLayouts[] = {
    {'A', {{1, {keepDefault, keepDefault}},
           {2, {keepDefault, keepDefault}},
           {3, {keepDefault, keepDefault}},
           {4, {fixedAt(510, 765), keepDefault}},
           {5, {fixedAt(160, 775), keepDefault}}}},
    {'B', {{1, {keepDefault, keepDefault}},
           {2, {fixedAt(460, 270), fixedAt(460, 270)}},
           {3, {fixedAt(155, 250), fixedAt(155, 250)}},
           {11, {fixedAt(510, 770), fixedAt(510, 700)}},
           {6, {fixedAt(150, 780), fixedAt(150, 700)}}}},
    {'C', {{2, {atWindowCentre, atWindowCentre}},
           {12, {fixedAt(450, 260), fixedAt(450, 260)}},
           {3, {fixedAt(160, 250), fixedAt(160, 250)}},
           {5, {fixedAt(510, 790), fixedAt(510, 700)}},
           {1, {fixedAt(170, 780), fixedAt(170, 700)}}}},
    {'D', {{1, {atWindowCentre, atWindowCentre}},
           {7, {fixedAt(450, 260), fixedAt(450, 260)}},
           {8, {fixedAt(170, 260), fixedAt(170, 260)}},
           {9, {fixedAt(510, 780), fixedAt(510, 700)}},
           {10, {fixedAt(170, 790), fixedAt(170, 700)}}}},
    {'E', {{10, {atWindowCentre, atWindowCentre}},
           {1, {fixedAt(470, 260), fixedAt(470, 260)}},
           {7, {fixedAt(170, 260), fixedAt(170, 260)}},
           {8, {fixedAt(510, 770), fixedAt(510, 700)}},
           {9, {fixedAt(170, 780), fixedAt(170, 700)}}}},
};

// The values serve as indexes into hidingLayouts, so both must keep the same order.
enum HidingLayoutName : int { layoutA, layoutB, layoutC, layoutD, layoutE };

// Stage 2 stands its own things: planter, hose, bucket and ball.
inline constexpr int stageWithOwnLayouts = 2;

inline constexpr Band hidingLayoutBands[] = {
    {0.5f, true, layoutA}, {0.8f, true, layoutB}, {1.0f, true, layoutC},
};

inline constexpr Band ownLayoutBands[] = {
    {0.5f, true, layoutD}, {1.0f, true, layoutE},
};

}  // namespace tables

// Linear search by type number rather than by index; nullptr for a type with no row, which callers
// must check.
constexpr const KakureruInfo* findKakureru(int kakureruType)
{
    for (const KakureruInfo& info : tables::kakureruTypes) {
        if (info.kakureruType == kakureruType) {
            return &info;
        }
    }
    return nullptr;
}

// An index into tables::hidingLayouts.
constexpr int hidingLayout(int stageNum, float r)
{
    return stageNum == tables::stageWithOwnLayouts ? pickBand(r, tables::ownLayoutBands)
                                           : pickBand(r, tables::hidingLayoutBands);
}

// Type 4 in layout A lands at (510, 765) on the tall screen, but on the short one keepDefault
// falls through to its row's (180, 700).
constexpr Placement hidingPosition(const HidingSlot& slot, bool shortScreen)
{
    const HidingPosition& position = slot.at.pick(shortScreen);
    switch (position.spot) {
    case HidingSpot::fixed: return {false, position.point};
    case HidingSpot::windowCentre: return {true, {}};
    case HidingSpot::typeDefault: break;
    }
    const KakureruInfo* info = findKakureru(slot.kakureruType);
    // A type without a row is placed at the window centre instead of failing.
    return info ? info->defaultPosition : Placement{true, {}};
}
// clang-format on
