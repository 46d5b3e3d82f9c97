/*
 * Keeps a physics record's binding, velocity requests and stop flag as plain fields. A request
 * waits behind its own flag until ResetAddVelocity clears it.
 */
#include "Movements/CRunMBase.h"

#include "Objects/CObject.h"
#include "RunLoop/CRun.h"

void CRunMBase::InitBase(CObject* object, int type) {
    m_pHo = object;
    m_type = type;
    m_stopFlag = false;
    m_currentAngle = 0;
}

void CRunMBase::SetVelocity(double vx, double vy) {
    if (m_platform) {
        // A platform record asked for vx = 2 stores 45; a later call overwrites the request
        // instead of adding to it.
        m_setVX = vx * 22.5;
        m_setVY = vy * 22.5;
        m_setVFlag = true;
    }
    // Otherwise the body moves in the engine, and no engine runs.
}

void CRunMBase::AddVelocity(double vx, double vy) {
    m_addVX = vx;
    m_addVY = vy;
    m_addVFlag = true;
}

void CRunMBase::ResetAddVelocity() {
    if (m_addVFlag) {
        m_addVFlag = false;
        m_addVX = 0;
        m_addVY = 0;
    }
    if (m_setVFlag) {
        m_setVFlag = false;
        m_setVX = 0;
        m_setVY = 0;
    }
}

void CRunMBase::PrepareCondition() {
    m_stopFlag = false;
    // Without a bound object the count comes from rh, and without either it is 0.
    const CRun* run = m_pHo != nullptr ? m_pHo->hoAdRunHeader : rh;
    m_eventCount = run != nullptr ? run->rh4EventCount : 0;
}
