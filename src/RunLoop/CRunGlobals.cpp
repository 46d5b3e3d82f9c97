// Global objects between frames: at a frame's end the state of the objects
// of global definitions is stored in the application by name and kind; at
// the next frame's start it goes back to the new objects of the same key,
// newest to newest.
#include <memory>
#include <string>
#include <vector>

#include "Application/CRunApp.h"
#include "OI/COI.h"
#include "Objects/CCounter.h"
#include "Objects/CObject.h"
#include "Objects/CText.h"
#include "RunLoop/CObjInfo.h"
#include "RunLoop/CRun.h"
#include "RunLoop/CSaveGlobal.h"

namespace {

// An entry whose oilOi has this value is neither stored nor restored.
constexpr int HANDLE_NONE = 32767;

// The test on oilObject also protects the callers, which use it at once as an index into
// rhObjectList.
bool isStoredEntry(const CObjInfo& oil) {
    return oil.oilOi != HANDLE_NONE && oil.oilObject >= 0 && (oil.oilOIFlags & COI::OIF_GLOBAL) != 0;
}

// A definition without a name keys by its kind alone.
std::u16string keyOf(const CObjInfo& oil) {
    // A name "Box" with type 3 gives the key "Box3". The digits are plain ASCII, so they can be
    // widened one by one.
    const std::string kind = std::to_string(oil.oilType);
    return oil.oilName.value_or(u"") + std::u16string(kind.begin(), kind.end());
}

// Copies one object's state into the record its kind calls for. The casts are unchecked, so kind
// must match the object's class, and kinds other than text and counter need a rov.
CSaveGlobal::Object saveOne(CObject& object, int kind) {
    if (kind == COI::OBJ_TEXT) {
        const auto& text = static_cast<CText&>(object);
        return CSaveGlobalText{text.rsTextBuffer, text.rsMini};
    }
    if (kind == COI::OBJ_COUNTER) {
        const auto& counter = static_cast<CCounter&>(object);
        return CSaveGlobalCounter{counter.rsValue, counter.rsMini, counter.rsMaxi, counter.rsMiniDouble,
                                  counter.rsMaxiDouble};
    }
    const CRVal& rv = *object.rov;
    CSaveGlobalValues saved;
    saved.rvNumberOfValues = rv.rvNumberOfValues;
    saved.flags = rv.rvValueFlags;
    // A value missing from the array is stored as empty, which keeps the positions aligned: a
    // count of 3 with two values present gives two values and one empty entry.
    for (int i = 0; i < rv.rvNumberOfValues; ++i)
        saved.values.push_back(static_cast<size_t>(i) < rv.rvValues.size() ? rv.rvValues[static_cast<size_t>(i)]
                                                                            : std::nullopt);
    for (int i = 0; i < CRVal::STRINGS_NUMBEROF_ALTERABLE; ++i)
        saved.strings.push_back(static_cast<size_t>(i) < rv.rvStrings.size()
                                    ? rv.rvStrings[static_cast<size_t>(i)]
                                    : std::nullopt);
    return saved;
}

// The type of the stored record decides what is restored. An object of another class, or one
// without a rov when values are stored, is left as it was.
void restoreOne(CObject& object, const CSaveGlobal::Object& saved) {
    if (const auto* t = std::get_if<CSaveGlobalText>(&saved)) {
        auto* text = dynamic_cast<CText*>(&object);
        if (text == nullptr) return;
        text->rsTextBuffer = t->text;
        text->rsMini = t->rsMini;
        // The change is marked on the text and, if it has one, on its roc, because the fields are
        // written directly.
        text->bTxtChanged = true;
        if (text->roc) text->roc->rcChanged = true;
    } else if (const auto* c = std::get_if<CSaveGlobalCounter>(&saved)) {
        auto* counter = dynamic_cast<CCounter*>(&object);
        if (counter == nullptr) return;
        counter->rsValue = c->value;
        counter->rsMini = c->rsMini;
        counter->rsMaxi = c->rsMaxi;
        counter->rsMiniDouble = c->rsMiniDouble;
        counter->rsMaxiDouble = c->rsMaxiDouble;
        counter->bCounterChanged = true;
        if (counter->roc) counter->roc->rcChanged = true;
    } else if (const auto* v = std::get_if<CSaveGlobalValues>(&saved)) {
        if (!object.rov) return;
        CRVal& rv = *object.rov;
        rv.rvValueFlags = v->flags;
        rv.rvNumberOfValues = v->rvNumberOfValues;
        // The arrays grow when needed but never shrink. An empty entry leaves the object's own
        // value: 5 and empty restored over 0 and 9 gives 5 and 9.
        if (rv.rvValues.size() < v->values.size()) rv.rvValues.resize(v->values.size());
        for (size_t i = 0; i < v->values.size(); ++i)
            if (v->values[i]) rv.rvValues[i] = *v->values[i];
        if (rv.rvStrings.size() < v->strings.size()) rv.rvStrings.resize(v->strings.size());
        for (size_t i = 0; i < v->strings.size(); ++i)
            if (v->strings[i]) rv.rvStrings[i] = *v->strings[i];
    }
}

} // namespace

void CRun::saveGlobalObjectsData() {
    for (const auto& entry : rhOiList) {
        const CObjInfo& oil = *entry;
        if (!isStoredEntry(oil)) continue;
        CObject* newest = rhObjectList[static_cast<size_t>(oil.oilObject)];
        // Objects of these other kinds are saved from their rov, so a chain whose newest object
        // has none is passed over before a record is made.
        if (oil.oilType != COI::OBJ_TEXT && oil.oilType != COI::OBJ_COUNTER && !newest->rov) continue;

        if (!rhApp->adGO) rhApp->adGO = std::make_unique<std::vector<CSaveGlobal>>();
        const std::u16string key = keyOf(oil);
        CSaveGlobal* record = rhApp->findGlobalObjects(key);
        // Adding a record can move the others in the vector, so this pointer is good for the
        // current entry and must not be kept for the next.
        if (record == nullptr) record = &rhApp->adGO->emplace_back(CSaveGlobal{key, {}});
        // A key stored before is replaced, not added to. If two entries share a key, the later
        // one's objects remain.
        record->objects.clear();
        for (int slot = oil.oilObject; slot >= 0;) {
            CObject* object = rhObjectList[static_cast<size_t>(slot)];
            record->objects.push_back(saveOne(*object, oil.oilType));
            slot = object->hoNumNext;
        }
    }
}

// Objects and stored records are walked in step, and the shorter side ends the walk. With three
// stored and two present, the third record goes unused; with more objects than records, the rest
// keep their starting state. The records stay in the application afterwards.
void CRun::loadGlobalObjectsData() {
    if (!rhApp->adGO) return;
    for (const auto& entry : rhOiList) {
        const CObjInfo& oil = *entry;
        if (!isStoredEntry(oil)) continue;
        const CSaveGlobal* record = rhApp->findGlobalObjects(keyOf(oil));
        if (record == nullptr) continue;
        size_t n = 0;
        for (int slot = oil.oilObject; slot >= 0 && n < record->objects.size(); ++n) {
            CObject* object = rhObjectList[static_cast<size_t>(slot)];
            restoreOne(*object, record->objects[n]);
            slot = object->hoNumNext;
        }
    }
}
