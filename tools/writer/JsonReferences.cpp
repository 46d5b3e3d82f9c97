/*
 * Replaces the names used as references in a JSON description by numbers, and checks that the
 * numbers lead to something. Both entry points build a Catalogue of what the description holds and
 * a Walk that collects a pointer to each referring value. resolveNames writes numbers through
 * those pointers, while checkReferences tests them on a copy and returns warnings about event
 * lines that cannot run. Names are passed over by the check, so resolveNames has to run first for
 * them to be covered. A bad reference throws a DescriptionError carrying its path.
 */
#include "writer/JsonReferences.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>

#include "writer/DescriptionError.h"
#include "writer/EventNames.h"
#include "writer/JsonEvents.h"

namespace writer {

namespace {

using json = nlohmann::json;

// Frame and FrameHandle both lead to frames but count differently: Frame is the position from 1,
// FrameHandle the handle field. Catalogue keeps a separate table for each.
enum class Ref { Object, Picture, Sound, Frame, FrameHandle };

// The embedded program carries this many sound assets; the i-th sound
// record plays the i-th.
constexpr size_t kSoundAssets = 13;

// One place in the description that refers to something. When the
// reference is an object given by name and owner lacks typeKey, the
// object's kind is filled in there.
struct Site {
    // Points into the walked description and owns nothing, so a Site is usable just as long as
    // that JSON lives. Walk::add lets through strings and integers alone, so it is never null.
    json* value;
    Ref ref;
    std::string where;
    json* owner = nullptr;
    const char* typeKey = nullptr;
    std::optional<int> fixedKind; // the kind a named record's table gives
};

// The number is what references hold, and the index is the place in the description's list. They
// can differ: the first sound may have handle 40 and index 0. The type is filled in for objects
// and stays 0 for the rest.
struct Entry {
    std::string name;
    int64_t number;
    int type = 0;
    size_t index = 0;
};

struct Table {
    // Goes into messages as a noun, as in \"no picture is named\".
    const char* what;
    std::vector<Entry> entries;

    // Returns the first entry when two share a number, and null when there is none. The pointer
    // leads into entries and is valid as long as the table is.
    const Entry* byNumber(int64_t n) const {
        for (const auto& e : entries)
            if (e.number == n) return &e;
        return nullptr;
    }
};

// Gives null both for a missing key and for a value that is not an object, so callers can look
// into malformed JSON without testing its type first. A key holding a JSON null still gives a
// pointer.
const json* member(const json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
json* member(json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}
// A number written with a fraction, even 2.0, does not count as an integer here and gives no
// value.
std::optional<int64_t> integer(const json* v) {
    if (v == nullptr || !v->is_number_integer()) return std::nullopt;
    return v->get<int64_t>();
}
// Missing and non-text values both become an empty string.
std::string text(const json* v) {
    return v != nullptr && v->is_string() ? v->get<std::string>() : std::string();
}
// Calls f with each element and its path, and does nothing when the list is missing or is no
// array. The prefix has to bring its own trailing dot: \"frames[0].events.\" with \"lines\" gives
// \"frames[0].events.lines[3]\" for the fourth element.
template <class F> void eachIn(json& j, const char* key, const std::string& where, F f) {
    json* list = member(j, key);
    if (list == nullptr || !list->is_array()) return;
    for (size_t i = 0; i < list->size(); ++i)
        f((*list)[i], where + key + "[" + std::to_string(i) + "]");
}

// What the description holds, by number and by name.
struct Catalogue {
    Table objects{"object", {}}, pictures{"picture", {}}, sounds{"sound", {}}, frames{"frame", {}},
        frameHandles{"frame handle", {}};

    explicit Catalogue(const json& d) {
        auto list = [&](const char* key) -> const json& {
            static const json empty = json::array();
            const json* l = member(d, key);
            return l != nullptr && l->is_array() ? *l : empty;
        };
        const json& objectList = list("objects");
        for (size_t i = 0; i < objectList.size(); ++i) {
            const json& o = objectList[i];
            // Follows parseObject: the block present implies the type, and an explicit integer
            // type replaces it. The two must agree, or checkSite would compare kinds against a
            // type that is not the one written.
            int type = member(o, "quickBackdrop") ? 0 : member(o, "backdrop") ? 1 : 2;
            if (auto t = integer(member(o, "type"))) type = static_cast<int>(*t);
            objects.entries.push_back(
                {text(member(o, "name")), integer(member(o, "handle")).value_or(0), type, i});
        }
        const json& imageList = list("images");
        for (size_t i = 0; i < imageList.size(); ++i)
            pictures.entries.push_back({text(member(imageList[i], "name")),
                                        integer(member(imageList[i], "handle")).value_or(0), 0, i});
        const json& soundList = list("sounds");
        for (size_t i = 0; i < soundList.size(); ++i)
            sounds.entries.push_back({text(member(soundList[i], "name")),
                                      integer(member(soundList[i], "handle")).value_or(0), 0, i});
        const json& frameList = list("frames");
        for (size_t i = 0; i < frameList.size(); ++i) {
            const std::string name = text(member(frameList[i], "name"));
            // A frame enters both tables. Without a handle of its own the third frame is number 3
            // as a frame but 2 as a frame handle, because the handle falls back to the index from
            // 0.
            frames.entries.push_back({name, static_cast<int64_t>(i) + 1, 0, i});
            frameHandles.entries.push_back(
                {name, integer(member(frameList[i], "handle")).value_or(static_cast<int64_t>(i)), 0, i});
        }
    }

    // The last enumerator leaves the switch for the return below, so the function returns a table
    // on every path.
    const Table& table(Ref r) const {
        switch (r) {
        case Ref::Object:
            return objects;
        case Ref::Picture:
            return pictures;
        case Ref::Sound:
            return sounds;
        case Ref::Frame:
            return frames;
        case Ref::FrameHandle:
            break;
        }
        return frameHandles;
    }
};

std::string lower(std::string s) {
    // The parameter is unsigned char because tolower is undefined for negative values, which a
    // plain char above 127 can have.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Levenshtein distance kept in a single row. After round i, row[j] is the number of insertions,
// deletions and substitutions between the first i characters of a and the first j of b. \"cat\" to
// \"cart\" costs 1.
size_t editDistance(const std::string& a, const std::string& b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old value is saved before it is overwritten, since the next column needs it as
            // its diagonal neighbour from the previous round.
            const size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = up;
        }
    }
    return row[b.size()];
}

// The known name closest to a mistyped one, when it is close enough to be
// what was meant.
std::optional<std::string> nearest(const Table& table, const std::string& name) {
    std::optional<std::string> best;
    size_t bestDistance = 0;
    for (const auto& e : table.entries) {
        // An unnamed entry is as far away as the mistyped name is long, so a name of one or two
        // letters would otherwise be answered with an empty suggestion.
        if (e.name.empty()) continue;
        // Case is ignored for the suggestion although byName demands an exact match, so a name
        // wrong in nothing but its case has distance 0 and is found.
        const size_t d = editDistance(lower(name), lower(e.name));
        if (!best || d < bestDistance) {
            best = e.name;
            bestDistance = d;
        }
    }
    // Two edits are tolerated for short names and a third of the length for longer ones: 2 for
    // five letters, 4 for twelve. On a tie the earlier entry stays, as the comparison above is
    // strict.
    if (best && bestDistance <= std::max<size_t>(2, name.size() / 3)) return best;
    return std::nullopt;
}

// Finds the one entry with exactly this name and throws when there is none or more than one. The
// reference it returns leads into the table.
const Entry& byName(const Table& table, const std::string& name, const std::string& where) {
    const Entry* found = nullptr;
    for (const auto& e : table.entries) {
        if (e.name != name) continue;
        // The loop goes on after the first match to notice a second one, since picking either
        // would be a guess.
        if (found)
            throw DescriptionError(where + ": more than one " + table.what + " is named \"" + name +
                                   "\"; give its number");
        found = &e;
    }
    if (found) return *found;
    std::string why = where + ": no " + table.what + " is named \"" + name + "\"";
    if (auto near = nearest(table, name)) why += "; did you mean \"" + *near + "\"?";
    throw DescriptionError(why);
}

// The position in the array is the type number, so the order matters. Numbers outside 0 to 9 get
// the extension wording.
const char* kindName(int type) {
    static const char* const names[] = {
        "a quick backdrop", "a backdrop",     "an active object", "a text",      "a question",
        "a score",          "a lives object", "a counter",        "a rich text", "a sub-application"};
    return type >= 0 && type < 10 ? names[type] : "an extension object";
}

// The object kind given in a record's or a token's typeKey field, if any.
std::optional<int> givenKind(const Site& s) {
    // A kind fixed by the event or token tables comes before what the JSON says. No value means
    // that nothing is known, and checkSite then skips the comparison.
    if (s.fixedKind) return s.fixedKind;
    if (s.owner == nullptr || s.typeKey == nullptr) return std::nullopt;
    const json* v = member(*s.owner, s.typeKey);
    return v != nullptr ? objectKindOf(*v) : std::nullopt;
}

// ---------------------------------------------------------------------------
// Every place a description refers to something

class Walk {
public:
    // Does the whole walk on construction, so sites is complete afterwards. Objects come before
    // frames, which decides the error reported first when there are several.
    explicit Walk(json& d) {
        eachIn(d, "objects", "", [&](json& o, const std::string& at) { object(o, at); });
        eachIn(d, "frames", "", [&](json& f, const std::string& at) { frame(f, at); });
    }
    std::vector<Site> sites;

private:
    // The single way into sites. Null pointers and values that are neither text nor integer are
    // dropped without an error, so callers can pass the result of member unchecked.
    void add(json* v, Ref ref, std::string where, json* owner = nullptr, const char* typeKey = nullptr,
             std::optional<int> fixedKind = std::nullopt) {
        if (v == nullptr || (!v->is_string() && !v->is_number_integer())) return;
        sites.push_back({v, ref, std::move(where), owner, typeKey, fixedKind});
    }
    // The elements of the list are themselves the references, not objects with a field to follow.
    void pictureList(json* list, const std::string& where) {
        if (list == nullptr || !list->is_array()) return;
        for (size_t i = 0; i < list->size(); ++i)
            add(&(*list)[i], Ref::Picture, where + "[" + std::to_string(i) + "]");
    }

    // Collects the pictures an object uses: the image of either backdrop block, the frames of its
    // animation directions and the images of its display.
    void object(json& o, const std::string& at) {
        for (const char* block : {"quickBackdrop", "backdrop"})
            if (json* b = member(o, block))
                add(member(*b, "image"), Ref::Picture, at + "." + block + ".image");
        json* common = member(o, "common");
        if (common == nullptr) return;
        const std::string c = at + ".common.";
        eachIn(*common, "animations", c, [&](json& a, const std::string& aat) {
            eachIn(a, "directions", aat + ".", [&](json& dir, const std::string& dat) {
                pictureList(member(dir, "frames"), dat + ".frames");
            });
        });
        if (json* display = member(*common, "display"))
            pictureList(member(*display, "images"), c + "display.images");
    }

    void frame(json& f, const std::string& at) {
        eachIn(f, "levelObjects", at + ".", [&](json& lo, const std::string& lat) {
            add(member(lo, "oiHandle"), Ref::Object, lat + ".oiHandle");
        });
        json* events = member(f, "events");
        if (events == nullptr) return;
        eachIn(*events, "lines", at + ".events.", [&](json& line, const std::string& lat) {
            eachIn(line, "conditions", lat + ".", [&](json& r, const std::string& rat) {
                record(r, rat, findCondition(text(member(r, "name"))));
            });
            eachIn(line, "actions", lat + ".", [&](json& r, const std::string& rat) {
                record(r, rat, findAction(text(member(r, "name"))));
            });
        });
    }

    // A condition or action by name; records by code are written as given.
    void record(json& r, const std::string& at, const NamedEvent* named) {
        if (named == nullptr) return;
        // The table's kind has three cases. With no kind, the record says it in its own \"kind\"
        // field, which resolveNames can fill in. From 0 up it is fixed and that field is not
        // consulted. A negative kind means that oi is not collected as an object reference.
        if (!named->kind || *named->kind >= 0)
            add(member(r, "oi"), Ref::Object, at + ".oi", &r, named->kind ? nullptr : "kind", named->kind);
        json* params = member(r, "params");
        if (params == nullptr || !params->is_array()) return;
        for (size_t i = 0; i < params->size(); ++i) {
            json& p = (*params)[i];
            // A parameter is followed when it has exactly one member, whose key tells how to read
            // the value. Parameters given by code are left alone.
            if (!p.is_object() || p.size() != 1 || p.contains("code")) continue;
            const std::string key = p.begin().key();
            json& v = p.begin().value();
            const std::string pat = at + ".params[" + std::to_string(i) + "]." + key;
            // A \"frame\" parameter is a reference to a frame in ACT_GOLEVEL and nowhere else, so
            // the action's name is passed on as a flag.
            param(key, v, pat, named->name == "ACT_GOLEVEL");
        }
    }

    void param(const std::string& key, json& v, const std::string& at, bool goLevel) {
        if (key == "object") {
            add(member(v, "oi"), Ref::Object, at + ".oi", &v, "type");
        } else if (key == "sound") {
            // A sound may be given as an object with a handle or as the bare value, and the path
            // follows the form used.
            add(v.is_object() ? member(v, "handle") : &v, Ref::Sound, v.is_object() ? at + ".handle" : at);
        } else if (key == "frame" && goLevel) {
            add(&v, Ref::Frame, at);
        } else if (key == "frameHandle") {
            add(&v, Ref::FrameHandle, at);
        } else if (key == "position") {
            json* parent = member(v, "parent");
            // A parent of -1 is not collected, so it is neither looked up nor reported as missing.
            if (parent != nullptr && !(parent->is_number_integer() && parent->get<int64_t>() == -1))
                add(parent, Ref::Object, at + ".parent", &v, "parentType");
        } else {
            // Other keys may hold an expression. Values without a token list fall out again at the
            // start of tokens.
            tokens(v, at);
        }
    }

    // The object tokens of an expression given as a token list.
    void tokens(json& v, const std::string& at) {
        // The list may be the value itself or sit under \"tokens\", and the path built below
        // reflects which it was.
        json* list = v.is_array() ? &v : member(v, "tokens");
        if (list == nullptr || !list->is_array()) return;
        const std::string lat = list == &v ? at : at + ".tokens";
        for (size_t i = 0; i < list->size(); ++i) {
            json& t = (*list)[i];
            const NamedToken* named = findToken(text(member(t, "name")));
            if (named == nullptr ||
                (named->payload != TokenPayload::Object && named->payload != TokenPayload::ObjectNumber))
                continue;
            // As in record, a token whose table entry has no kind carries it in \"kind\", where
            // resolveNames can add it.
            add(member(t, "oi"), Ref::Object, lat + "[" + std::to_string(i) + "].oi", &t,
                named->kind ? nullptr : "kind", named->kind);
        }
    }
};

// First conditions that wait for no event: their line runs only when they
// are evaluated every loop.
bool testsWithoutEvent(const std::string& name) {
    static const std::set<std::string> names = {
        "CND_ONCE",           "CND_NOTALWAYS",           "CND_NOSAMPLAYING", "CND_EVERY2",
        "CND_MONOBJECT",      "CND_CHOOSEALLINZONE_OLD", "CND_CCOUNTER",     "CND_EXTCMPFRAME",
        "CND_EXTANIMPLAYING", "CND_EXTHIDDEN",           "CND_EXTSHOWN",     "CND_EXTCMPVARINT",
        "CND_EXTCMPVARDBL"};
    // Searching backwards from position 0 can match nowhere but at the start, so this tests for a
    // prefix and accepts whatever comparison follows it.
    return names.count(name) != 0 || name.rfind("CND_COMPAREGINT_", 0) == 0 ||
           name.rfind("CND_COMPAREGDBL_", 0) == 0;
}

// Flags come either as a number or as a list of names. As a number the bit worth 32 counts: 33 has
// it, 31 does not.
bool hasAlwaysFlag(const json& condition) {
    const json* flags = member(condition, "flags");
    if (flags == nullptr) return false;
    if (flags->is_number_integer()) return (flags->get<int64_t>() & 32) != 0;
    if (!flags->is_array()) return false;
    return std::any_of(flags->begin(), flags->end(), [](const json& f) {
        return f.is_string() && f.get<std::string>() == "EVFLAGS_ALWAYS";
    });
}

// Returns warnings rather than throwing, so one call reports all such lines. Just the first
// condition of a line is examined, and lines without conditions are passed over.
std::vector<std::string> linesThatNeverRun(const json& d) {
    std::vector<std::string> warnings;
    const json* frames = member(d, "frames");
    if (frames == nullptr || !frames->is_array()) return warnings;
    for (size_t f = 0; f < frames->size(); ++f) {
        const json* lines =
            member((*frames)[f], "events") ? member(*member((*frames)[f], "events"), "lines") : nullptr;
        if (lines == nullptr || !lines->is_array()) continue;
        for (size_t l = 0; l < lines->size(); ++l) {
            const json* conditions = member((*lines)[l], "conditions");
            if (conditions == nullptr || !conditions->is_array() || conditions->empty()) continue;
            const json& first = (*conditions)[0];
            const std::string name = text(member(first, "name"));
            // A condition without a name, such as one given by code, has an empty name here,
            // matches nothing in the list and gives no warning.
            if (!testsWithoutEvent(name) || hasAlwaysFlag(first)) continue;
            warnings.push_back(
                "frames[" + std::to_string(f) + "].events.lines[" + std::to_string(l) +
                "]: this line never runs: its first condition, " + name +
                ", waits for no event, so it needs \"flags\": [\"EVFLAGS_ALWAYS\"] to be tested "
                "every loop");
        }
    }
    return warnings;
}

// Throws when the number at a site leads nowhere, to a sound that is not embedded, or to an object
// of another kind.
void checkSite(const Catalogue& catalogue, const Site& s) {
    const Table& table = catalogue.table(s.ref);
    if (!s.value->is_number_integer()) return; // names are resolved first
    const int64_t n = s.value->get<int64_t>();
    // Numbers with this bit set, such as 0x8002, belong to no single object, so looking them up in
    // the table would fail wrongly.
    if (s.ref == Ref::Object && (n & 0x8000) != 0) return; // a qualifier
    const Entry* e = table.byNumber(n);
    if (e == nullptr) {
        if (s.ref == Ref::Frame)
            throw DescriptionError(s.where + ": there is no frame " + std::to_string(n) +
                                   "; frames are numbered 1 to " +
                                   std::to_string(catalogue.frames.entries.size()));
        throw DescriptionError(s.where + ": no " + table.what + " has the number " + std::to_string(n));
    }
    // The place in the list decides, not the handle. A sound with handle 40 in record 0 is fine,
    // while the fourteenth record, index 13, is refused whatever its handle.
    if (s.ref == Ref::Sound && e->index >= kSoundAssets)
        throw DescriptionError(s.where + ": sound " + std::to_string(n) + " is record " +
                               std::to_string(e->index) + " of the sound list, but only " +
                               std::to_string(kSoundAssets) +
                               " sounds are embedded (records 0 to 12), so it would play nothing");
    // Compared when a kind is known and not negative. A record about kind 2 that points at an
    // object of type 3 fails, naming \"a text\" and \"an active object\" in the message.
    if (s.ref == Ref::Object)
        if (auto kind = givenKind(s); kind && *kind >= 0 && *kind != e->type)
            throw DescriptionError(s.where + ": object " + std::to_string(n) +
                                   (e->name.empty() ? "" : " (\"" + e->name + "\")") + " is " +
                                   kindName(e->type) + ", but the record is about " + kindName(*kind));
}

} // namespace

// Changes the description in place and throws at the first name it cannot settle, by which time
// earlier names are already replaced. The catalogue holds copies of names and numbers, so these
// writes do not disturb it.
void resolveNames(json& description) {
    const Catalogue catalogue(description);
    // Binding the loop to a member of the temporary Walk keeps the whole Walk alive until the loop
    // ends.
    for (const Site& s : Walk(description).sites) {
        // References already given as numbers stay as they are, and no kind is filled in for them.
        if (!s.value->is_string()) continue;
        const Entry& e = byName(catalogue.table(s.ref), s.value->get<std::string>(), s.where);
        *s.value = e.number;
        // A kind the description already gives is kept, leaving a mismatch for checkSite to find.
        // Adding the key is harmless to the other sites, because nlohmann::json keeps object
        // members in a std::map, whose elements do not move on insertion.
        if (s.ref == Ref::Object && s.owner != nullptr && s.typeKey != nullptr &&
            !s.owner->contains(s.typeKey))
            (*s.owner)[s.typeKey] = e.type;
    }
}

std::vector<std::string> checkReferences(const json& description) {
    // Walk needs JSON it could modify, so it gets a copy and the caller's description stays
    // untouched. The copy has to outlive the loop, since the sites point into it.
    json copy = description;
    const Catalogue catalogue(copy);
    for (const Site& s : Walk(copy).sites)
        checkSite(catalogue, s);
    // Reached when no reference threw, so the warnings come for descriptions whose collected
    // references passed.
    return linesThatNeverRun(description);
}

} // namespace writer
