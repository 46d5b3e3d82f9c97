// A static movement entry: no parameters of its own.
#pragma once

#include "Movements/CMoveDef.h"

class CMoveDefStatic : public CMoveDef {};
