/*
 * Decides whether a posted request may go to the screens, without running any of it. CheckEvents
 * counts the nesting on the raw text, parses it, looks for the list of events, and then holds the
 * fields of each event against the table kFields. The first thing that does not fit ends the check
 * with a refusal in words.
 */
#include "platform/ui/web/WebEvents.h"

#include <climits>
#include <string_view>

#include <nlohmann/json.hpp>

namespace vs::ui::web {

namespace {

using nlohmann::json;

// The request, its list, an event and a list inside an event (an open dialog's files).
constexpr int kMaxDepth = 4;

// How deep arrays and objects nest, counted on the text: the parser never sees a request
// nested past the limit (it would build every level first).
bool NestsPast(std::string_view text, int limit) {
    // {"events":[{"files":["a"]}]} reaches depth 4 and passes; one more list around "a" would make
    // 5 and be refused. Brackets that do not match are left for the parser to reject.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string and brackets after
            // it are still read as text.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

enum class Type { Int, Text, Bool, TextList };

// One row of the table. A kind has as many rows as it has checked fields; a kind or field without
// a row passes unchecked.
struct Field {
    const char* kind;  // the event's "t"
    const char* name;
    Type type;
};

// Every field the screens read of each kind of event, with the type the browser side sends.
// The screens refuse a missing field themselves, naming it.
constexpr Field kFields[] = {
    {"answer", "id", Type::Int},        {"answer", "button", Type::Text},   {"answer", "cancel", Type::Bool},
    {"answer", "value", Type::Text},    {"answer", "files", Type::TextList}, {"answer", "name", Type::Text},
    {"answer", "printer", Type::Text},  {"answer", "copies", Type::Int},    {"answer", "from", Type::Int},
    {"answer", "to", Type::Int},        {"scroll", "id", Type::Int},        {"scroll", "top", Type::Int},
    {"scroll", "size", Type::Int},      {"key", "id", Type::Int},           {"key", "key", Type::Int},
    {"key", "shift", Type::Text},       {"key", "button", Type::Int},       {"click", "id", Type::Int},
    {"dblclick", "id", Type::Int},      {"focus", "id", Type::Int},         {"fill", "id", Type::Int},
    {"fill", "value", Type::Text},      {"select", "id", Type::Int},        {"select", "index", Type::Int},
    {"check", "id", Type::Int},         {"check", "value", Type::Bool},     {"page", "id", Type::Int},
    {"nav", "id", Type::Int},           {"nav", "button", Type::Int},       {"close", "id", Type::Int},
    {"title", "id", Type::Int},         {"title", "col", Type::Int},        {"title", "shift", Type::Text},
    {"cell", "id", Type::Int},          {"cell", "row", Type::Int},         {"cell", "col", Type::Int},
    {"cell", "shift", Type::Text},      {"celldbl", "id", Type::Int},       {"celldbl", "row", Type::Int},
    {"celldbl", "col", Type::Int},      {"celltext", "id", Type::Int},      {"celltext", "row", Type::Int},
    {"celltext", "col", Type::Int},     {"celltext", "value", Type::Text},  {"cellbutton", "id", Type::Int},
    {"cellbutton", "row", Type::Int},   {"cellbutton", "col", Type::Int},   {"cellbutton", "button", Type::Int},
    {"cellkey", "id", Type::Int},       {"cellkey", "row", Type::Int},      {"cellkey", "col", Type::Int},
    {"cellkey", "value", Type::Text},   {"cellkey", "key", Type::Int},      {"cellkey", "shift", Type::Text},
    {"drop", "id", Type::Int},
};

// Worded to end the refusal "... has a field id that is not a whole number".
const char* TypeName(Type t) {
    switch (t) {
        case Type::Int: return "a whole number";
        case Type::Text: return "a text";
        case Type::Bool: return "true or false";
        case Type::TextList: return "a list of texts";
    }
    return "";
}

bool Fits(const json& v, Type t) {
    switch (t) {
        // what the screens' int takes as it is
        case Type::Int:
            // Unsigned values are compared as unsigned: read as long long, 18446744073709551615
            // would turn into -1 and pass. A number with a fraction part, even 3.0, is parsed as
            // floating point and does not fit.
            if (v.is_number_unsigned()) return v.get<unsigned long long>() <= INT_MAX;
            return v.is_number_integer() && v.get<long long>() >= INT_MIN && v.get<long long>() <= INT_MAX;
        case Type::Text: return v.is_string();
        case Type::Bool: return v.is_boolean();
        case Type::TextList:
            // An empty list fits.
            if (!v.is_array()) return false;
            for (const json& s : v)
                if (!s.is_string()) return false;
            return true;
    }
    return false;
}

}  // namespace

// Read refusal before the other results: when it is set, events is still 0, while person may
// already have been set by an event ahead of the refused one.
EventsCheck CheckEvents(const std::string& request) {
    EventsCheck c;
    if (NestsPast(request, kMaxDepth)) {
        c.refusal = "the request nests deeper than a list of events";
        return c;
    }
    // The last argument turns exceptions off; a text that is not JSON comes back as a discarded
    // value.
    json body = json::parse(request, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        c.refusal = "not a JSON object";
        return c;
    }
    auto ev = body.find("events");
    if (ev == body.end() || !ev->is_array()) {
        c.refusal = "no list of events";
        return c;
    }
    if (ev->size() > kMaxEvents) {
        c.refusal = "more than " + std::to_string(kMaxEvents) + " events";
        return c;
    }
    for (const json& e : *ev) {
        auto t = e.is_object() ? e.find("t") : e.end();
        // The order of the tests matters: t may be dereferenced only once it is known to point at
        // a member.
        if (!e.is_object() || t == e.end() || !t->is_string()) {
            c.refusal = "an event without its kind";
            return c;
        }
        const std::string& kind = t->get_ref<const std::string&>();
        for (const Field& f : kFields) {
            // Goes on after a match, since the other fields of the same kind stand in further
            // rows.
            if (kind != f.kind) continue;
            auto v = e.find(f.name);
            if (v != e.end() && !Fits(*v, f.type)) {
                c.refusal = "the event " + kind + " has a field " + f.name + " that is not " + TypeName(f.type);
                return c;
            }
        }
        // A single event other than "poll" is enough to mark the whole request as the person's.
        if (kind != "poll") c.person = true;
    }
    c.events = ev->size();
    return c;
}

}  // namespace vs::ui::web
