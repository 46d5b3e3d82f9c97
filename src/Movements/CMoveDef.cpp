/*
 * Stores an entry's common head fields as given, without range checks.
 */
#include "Movements/CMoveDef.h"

void CMoveDef::setData(int type, int control, int moveAtStart, int dirAtStart, int opt) {
    mvType = type;
    mvControl = control;
    mvMoveAtStart = moveAtStart;
    mvDirAtStart = dirAtStart;
    mvOpt = opt;
}
