/*
 * Maps a movement type to the functions that create its definition and its movement. The templates
 * give each pair of classes plain function pointers of one common signature, which the constant
 * table stores beside the type. findMovementKind searches that table, and its caller then calls
 * the pointers of the row it gets.
 */
#include "Movements/MovementKinds.h"

#include <array>

#include "Movements/CMoveBall.h"
#include "Movements/CMoveBullet.h"
#include "Movements/CMoveDefBall.h"
#include "Movements/CMoveDefExtension.h"
#include "Movements/CMoveDefGeneric.h"
#include "Movements/CMoveDefMouse.h"
#include "Movements/CMoveDefPath.h"
#include "Movements/CMoveDefPlatform.h"
#include "Movements/CMoveDefRace.h"
#include "Movements/CMoveDefStatic.h"
#include "Movements/CMoveDisappear.h"
#include "Movements/CMoveGeneric.h"
#include "Movements/CMoveMouse.h"
#include "Movements/CMovePath.h"
#include "Movements/CMovePlatform.h"
#include "Movements/CMoveRace.h"
#include "Movements/CMoveStatic.h"

namespace {

// Each call makes a new object, which the caller owns through the base class pointer.
template <class T> std::unique_ptr<CMoveDef> definition() {
    return std::make_unique<T>();
}
template <class T> std::unique_ptr<CMove> movement() {
    return std::make_unique<T>();
}

using T = CMoveDef;
// The size must match the number of rows: a larger one would add zeroed rows with a null name.
// Either function pointer can be null, and the appear row has neither, so test a pointer before
// calling it.
constexpr std::array<MovementKind, 11> kinds{{
    {T::MVTYPE_STATIC, "static", definition<CMoveDefStatic>, movement<CMoveStatic>},
    {T::MVTYPE_MOUSE, "mouse", definition<CMoveDefMouse>, movement<CMoveMouse>},
    {T::MVTYPE_RACE, "race car", definition<CMoveDefRace>, movement<CMoveRace>},
    {T::MVTYPE_GENERIC, "eight directions", definition<CMoveDefGeneric>, movement<CMoveGeneric>},
    {T::MVTYPE_BALL, "bouncing ball", definition<CMoveDefBall>, movement<CMoveBall>},
    {T::MVTYPE_TAPED, "path", definition<CMoveDefPath>, movement<CMovePath>},
    {T::MVTYPE_PLATFORM, "platform", definition<CMoveDefPlatform>, movement<CMovePlatform>},
    // Installed without a list entry (CRMvt::initSimple); no list entry is
    // of these types.
    {T::MVTYPE_DISAPPEAR, "disappear", nullptr, movement<CMoveDisappear>},
    {T::MVTYPE_APPEAR, "appear", nullptr, nullptr},
    {T::MVTYPE_BULLET, "shot", nullptr, movement<CMoveBullet>},
    // The movement comes from the entry's module (CRMvt::loadMvtExtension).
    {T::MVTYPE_EXT, "plug-in", definition<CMoveDefExtension>, nullptr},
}};

} // namespace

const MovementKind* findMovementKind(int type) {
    // Rows are matched by their type and not by position, so their order is free. The returned
    // pointer refers to the static table and must not be deleted.
    for (const MovementKind& kind : kinds)
        if (kind.type == type) return &kind;
    return nullptr;
}
