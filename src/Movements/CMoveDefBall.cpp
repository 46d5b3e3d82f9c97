/*
 * Reads five 16-bit ball parameters in stored order; CMoveBall::init later clamps the angle
 * setting.
 */
#include "Movements/CMoveDefBall.h"

#include "Services/CFile.h"

void CMoveDefBall::load(CFile& file, size_t /*length*/, records::ReadBudget& /*budget*/) {
    mbSpeed = file.readAShort();
    mbBounce = file.readAShort();
    mbAngles = file.readAShort();
    mbSecurity = file.readAShort();
    mbDecelerate = file.readAShort();
}
