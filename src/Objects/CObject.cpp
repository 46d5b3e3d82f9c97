#include "Objects/CObject.h"

CObject::CObject() = default;
CObject::~CObject() = default;
