/*
 * Links the event runner with extension objects in both directions. execute finds the object of
 * the current pass and gives it the action's own number together with the action itself. The
 * extension then reads its parameters back by index through the accessors, most of which forward
 * to extparams.
 */
#include "Actions/CActExtension.h"

#include <cstdint>

#include "Application/CRunApp.h"
#include "Events/CEventProgram.h"
#include "Events/EventCodes.h"
#include "Events/ExtensionParams.h"
#include "Extensions/CExtension.h"
#include "Params/PARAM_EXTENSION.h"
#include "Params/PARAM_OBJECT.h"
#include "Params/PARAM_STRING.h"
#include "RunLoop/CRun.h"
#include "Services/CBinaryFile.h"

// The conversion to the base needs the complete class, so code that knows CActExtension only by a
// forward declaration can call this.
IActParams& actParams(CActExtension* act) {
    return *act;
}

int CActExtension::extensionNumber() const {
    // The number half read unsigned.
    return static_cast<int>(static_cast<uint32_t>(evtCode) >> 16) - codes::EVENTS_EXTBASE;
}

void CActExtension::execute(CRun* rhPtr) {
    CObject* object = rhPtr->rhEvtProg->get_ActionObjects(this);
    // A null object, or one that is not an extension, ends the pass without an action.
    if (auto* extension = dynamic_cast<CExtension*>(object)) extension->action(extensionNumber(), this);
}

int32_t CActExtension::getParamExpression(CRun* rh, int i) const {
    return extparams::expressionInt(rh, *this, i);
}
std::u16string CActExtension::getParamExpString(CRun* rh, int i) const {
    return extparams::expressionString(rh, *this, i);
}
double CActExtension::getParamExpDouble(CRun* rh, int i) const {
    // Evaluates to whatever type the expression has and converts afterwards, so a fraction is not
    // lost to an int evaluation.
    return extparams::expressionAny(rh, *this, i).getDouble();
}
int32_t CActExtension::getParamTime(CRun* rh, int i) const {
    return extparams::time(rh, *this, i);
}
int32_t CActExtension::getParamAnimation(CRun* rh, int i) const {
    return extparams::animation(rh, *this, i);
}
int32_t CActExtension::getParamNewDirection(CRun* rh, int i) const {
    return extparams::newDirection(rh, *this, i);
}
int32_t CActExtension::getParamColour(CRun* rh, int i) const {
    return extparams::colour(rh, *this, i);
}

namespace {
std::u16string stringOrExpression(CRun* rh, const CEvent& event, int i, int code) {
    auto* s = dynamic_cast<PARAM_STRING*>(extparams::at(event, i));
    // Class and code must both match; a string parameter with another code is handed to the
    // expression path.
    if (s != nullptr && s->code == code) return s->string;
    return extparams::expressionString(rh, event, i);
}
}  // namespace

std::u16string CActExtension::getParamFilename(CRun* rh, int i) const {
    return stringOrExpression(rh, *this, i, 40);
}
std::u16string CActExtension::getParamFilename2(CRun* rh, int i) const {
    return stringOrExpression(rh, *this, i, 63);
}
int CActExtension::getParamShort(int i) const {
    return extparams::shortValue(*this, i);
}
int CActExtension::getParamKey(int i) const {
    return extparams::key(*this, i);
}

std::unique_ptr<CBinaryFile> CActExtension::getParamExtension(CRun* rh, int i) const {
    auto* p = dynamic_cast<PARAM_EXTENSION*>(extparams::at(*this, i));
    if (p == nullptr || p->data.empty()) return nullptr;
    return std::make_unique<CBinaryFile>(p->data, rh->rhApp->bUnicode);
}

CObject* CActExtension::getParamObject(CRun* rh, int i) {
    auto* p = dynamic_cast<PARAM_OBJECT*>(extparams::at(*this, i));
    if (p == nullptr) return nullptr;
    // Passing this action along ties the choice of the object to it. A parameter of another class
    // gives null before any choice is made.
    return rh->rhEvtProg->get_ParamActionObjects(p->oiList, this);
}
