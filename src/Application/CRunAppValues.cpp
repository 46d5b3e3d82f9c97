// Game-wide values (see CRunApp.h): the global values and strings, lives
// and scores, shared with a sub-application by the nearest that has them.
#include "Application/CRunApp.h"

#include "RunLoop/CSaveGlobal.h"

// ---------------------------------------------------------------------------
// Game-wide values

void CRunApp::initGlobal() {
    const bool child = parentApp != nullptr;
    // The file holds the complement of the starting number: a stored -4 gives 3 lives, and -1
    // gives 0. The same number goes to each player.
    auto initial = [](int32_t complement) {
        auto table = std::make_unique<std::array<int32_t, MAX_PLAYER>>();
        table->fill(static_cast<int32_t>(~static_cast<uint32_t>(complement)));
        return table;
    };
    // A shared table is left null on purpose. That null is what makes getLives() and getScores()
    // climb to the parent; the options are not looked at again.
    lives = child && (parentOptions & ZUBF_SHARE_LIVES) != 0 ? nullptr : initial(gaLivesInit);
    scores = child && (parentOptions & ZUBF_SHARE_SCORES) != 0 ? nullptr : initial(gaScoreInit);
    playerNames.fill(u"");

    const bool shareValues = child && (parentOptions & ZUBF_SHARE_GLOBALVALUES) != 0;
    gValues.reset();
    gStrings.reset();
    if (!shareValues) {
        // Every initial value is an integer, whatever its stored type.
        gValues = std::make_unique<std::deque<CValue>>();
        for (int32_t v : globalValuesInit)
            gValues->emplace_back(v);
    }
    tempGValue = CValue(0);
    // A copy, so that the strings as loaded stay intact for the next restart.
    if (!shareValues) gStrings = std::make_unique<std::vector<std::u16string>>(globalStringsInit);
}

void CRunApp::killGlobalData() {
    adGO.reset();
}

// Exact match, first record found. The pointer leads into adGO and dies with it in
// killGlobalData().
CSaveGlobal* CRunApp::findGlobalObjects(std::u16string_view key) {
    if (!adGO) return nullptr;
    for (CSaveGlobal& record : *adGO)
        if (record.name == key) return &record;
    return nullptr;
}

// The nearest table wins, starting with the application's own. A sharing child thus reads and
// writes its parent's values directly, or those of a higher ancestor if the parent shares as well.
std::deque<CValue>* CRunApp::getGlobalValues() {
    for (CRunApp* app = this; app != nullptr; app = app->parentApp)
        if (app->gValues) return app->gValues.get();
    return nullptr;
}

std::vector<std::u16string>* CRunApp::getGlobalStrings() {
    for (CRunApp* app = this; app != nullptr; app = app->parentApp)
        if (app->gStrings) return app->gStrings.get();
    return nullptr;
}

std::array<int32_t, CRunApp::MAX_PLAYER>* CRunApp::getLives() {
    for (CRunApp* app = this; app != nullptr; app = app->parentApp)
        if (app->lives) return app->lives.get();
    return nullptr;
}

std::array<int32_t, CRunApp::MAX_PLAYER>* CRunApp::getScores() {
    for (CRunApp* app = this; app != nullptr; app = app->parentApp)
        if (app->scores) return app->scores.get();
    return nullptr;
}

// Grows the table up to the index asked for, on reads as well as writes: with 3 values, index 5
// adds zeros at 3, 4 and 5. Null means an index out of range or no table in the chain. Adding at
// the end of a deque leaves references to its elements valid, so a value obtained earlier survives
// the growth.
std::deque<CValue>* CRunApp::checkGlobalValue(int i) {
    std::deque<CValue>* values = getGlobalValues();
    if (values == nullptr || i < 0 || i > MAX_GLOBAL_INDEX) return nullptr;
    while (static_cast<int>(values->size()) <= i)
        values->emplace_back(0);
    return values;
}

// Unlike the values, the strings sit in a vector, and growing it may move them. References to
// single strings must not be kept across this call, and getGlobalStringAt() returns a copy.
std::vector<std::u16string>* CRunApp::checkGlobalString(int i) {
    std::vector<std::u16string>* strings = getGlobalStrings();
    if (strings == nullptr || i < 0 || i > MAX_GLOBAL_INDEX) return nullptr;
    if (static_cast<int>(strings->size()) <= i) strings->resize(static_cast<size_t>(i) + 1);
    return strings;
}

// With no slot to give, the answer is tempGValue, one object shared by all such requests and set
// to 0 by initGlobal().
CValue& CRunApp::getGlobalValueAt(int i) {
    std::deque<CValue>* values = checkGlobalValue(i);
    return values ? (*values)[static_cast<size_t>(i)] : tempGValue;
}

// A value for an index out of range is dropped without notice, as in the other setters.
void CRunApp::setGlobalValueAt(int i, const CValue& value) {
    if (std::deque<CValue>* values = checkGlobalValue(i)) (*values)[static_cast<size_t>(i)].forceValue(value);
}

void CRunApp::setGlobalValueIntAt(int i, int32_t value) {
    if (std::deque<CValue>* values = checkGlobalValue(i)) (*values)[static_cast<size_t>(i)].forceInt(value);
}

void CRunApp::setGlobalValueDoubleAt(int i, double value) {
    if (std::deque<CValue>* values = checkGlobalValue(i))
        (*values)[static_cast<size_t>(i)].forceDouble(value);
}

std::u16string CRunApp::getGlobalStringAt(int i) {
    std::vector<std::u16string>* strings = checkGlobalString(i);
    return strings ? (*strings)[static_cast<size_t>(i)] : std::u16string();
}

void CRunApp::setGlobalStringAt(int i, std::u16string_view s) {
    if (std::vector<std::u16string>* strings = checkGlobalString(i))
        (*strings)[static_cast<size_t>(i)] = std::u16string(s);
}

// Counts this application's own table only: a child that shares its parent's values gets 0,
// although getGlobalValues() finds a table. The count includes slots added by checkGlobalValue().
int CRunApp::getNGlobalValues() const {
    return gValues ? static_cast<int>(gValues->size()) : 0;
}

int CRunApp::getNGlobalStrings() const {
    return gStrings ? static_cast<int>(gStrings->size()) : 0;
}
