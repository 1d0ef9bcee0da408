/*
 * Converts shortcuts between their packed number, a key with its shift state, and text, and turns
 * dialog buttons, message kinds and modal results into results or names. Both text directions
 * share one key table, whose order decides which name is shown. The functions keep no state.
 */
#include "platform/ui/Types.h"

#include "platform/rtl/SysUtils.h"

namespace {

struct KeyName {
    Word key;
    const char* name;
};

// Delphi's names first (they are what ShortCutToText gives), then accepted synonyms.
const KeyName kKeyNames[] = {
    {VK_BACK, "BkSp"},    {VK_TAB, "Tab"},       {VK_ESCAPE, "Esc"},    {VK_RETURN, "Enter"},
    {VK_SPACE, "Space"},  {VK_PRIOR, "PgUp"},    {VK_NEXT, "PgDn"},     {VK_END, "End"},
    {VK_HOME, "Home"},    {VK_LEFT, "Left"},     {VK_UP, "Up"},         {VK_RIGHT, "Right"},
    {VK_DOWN, "Down"},    {VK_INSERT, "Ins"},    {VK_DELETE, "Del"},    {VK_BACK, "Backspace"},
    {VK_ESCAPE, "Escape"}, {VK_RETURN, "Return"}, {VK_INSERT, "Insert"}, {VK_DELETE, "Delete"},
    {VK_PRIOR, "PageUp"}, {VK_NEXT, "PageDown"},
};

// Digits and capital letters have their ASCII code as key code. A key with no name, such as
// VK_ADD, gives an empty string.
std::string KeyToText(Word key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::string(1, static_cast<char>(key));
    if (key >= VK_F1 && key <= VK_F12) {
        std::string f(1, 'F');
        f.append(std::to_string(key - VK_F1 + 1));
        return f;
    }
    // The first row wins, so VK_DELETE gives "Del" and not "Delete"; a synonym placed earlier
    // would change the text shown.
    for (const auto& k : kKeyNames)
        if (k.key == key) return k.name;
    return "";
}

}  // namespace

TShortCut ShortCut(Word key, TShiftState shift) {
    // A code above 0xFF would run into the modifier bits.
    if ((key & 0xFF00) != 0) return scNone;
    // Alt with VK_F4 (0x73) gives 0x8073. Mouse-button flags in the shift state are ignored.
    TShortCut sc = key;
    if (shift.Contains(ssShift)) sc |= scShift;
    if (shift.Contains(ssCtrl)) sc |= scCtrl;
    if (shift.Contains(ssAlt)) sc |= scAlt;
    return sc;
}

// Overwrites both outputs: 0x4053 gives key 0x53 ('S') and ssCtrl alone.
void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift) {
    key = shortCut & 0xFF;
    shift = TShiftState();
    if (shortCut & scShift) shift.Include(ssShift);
    if (shortCut & scCtrl) shift.Include(ssCtrl);
    if (shortCut & scAlt) shift.Include(ssAlt);
}

TShortCut TextToShortCut(std::string_view text) {
    TShortCut mods = 0;
    std::string rest(text);
    // Takes modifiers off the front in whatever order they stand, so "Ctrl+Shift+S" and
    // "Shift+Ctrl+S" both give 0x6053. The erased lengths must match the prefixes.
    for (;;) {
        if (StartsText("Shift+", rest)) {
            mods |= scShift;
            rest.erase(0, 6);
        } else if (StartsText("Ctrl+", rest)) {
            mods |= scCtrl;
            rest.erase(0, 5);
        } else if (StartsText("Alt+", rest)) {
            mods |= scAlt;
            rest.erase(0, 4);
        } else {
            break;
        }
    }
    // Modifiers with no key after them, such as "Ctrl+", are not a shortcut.
    if (rest.empty()) return scNone;
    // Comes before the function keys, so a lone "F" is the letter.
    if (rest.size() == 1) {
        char c = rest[0];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) return static_cast<TShortCut>(mods | Word(c));
    }
    if ((rest[0] == 'F' || rest[0] == 'f') && rest.size() <= 3) {
        // Text that is no number gives 0, fails the range test and goes on to the table. "F12"
        // gives 0x70 + 12 - 1 = 0x7B.
        int n = StrToIntDef(rest.substr(1), 0);
        if (n >= 1 && n <= 12) return static_cast<TShortCut>(mods | Word(VK_F1 + n - 1));
    }
    for (const auto& k : kKeyNames)
        if (SameText(rest, k.name)) return static_cast<TShortCut>(mods | k.key);
    return scNone;
}

// The modifiers come out in a fixed order, so "Alt+Ctrl+X" read and written back becomes
// "Ctrl+Alt+X".
std::string ShortCutToText(TShortCut shortCut) {
    std::string name = KeyToText(shortCut & 0xFF);
    // Without a key name the modifiers are dropped too, rather than giving a dangling "Ctrl+".
    if (name.empty()) return "";
    std::string s;
    if (shortCut & scShift) s += "Shift+";
    if (shortCut & scCtrl) s += "Ctrl+";
    if (shortCut & scAlt) s += "Alt+";
    return s + name;
}

TModalResult ModalResultOf(TMsgDlgBtn button) {
    switch (button) {
        case mbYes: return mrYes;
        case mbNo: return mrNo;
        case mbOK: return mrOk;
        case mbCancel: return mrCancel;
        case mbAbort: return mrAbort;
        case mbRetry: return mrRetry;
        case mbIgnore: return mrIgnore;
        case mbAll: return mrAll;
        case mbNoToAll: return mrNoToAll;
        case mbYesToAll: return mrYesToAll;
        // Help has no result of its own, so its answer cannot be told from mrNone.
        case mbHelp: return mrNone;
        case mbClose: return mrClose;
    }
    return mrNone;
}

const char* MsgDlgTypeName(TMsgDlgType type) {
    switch (type) {
        case mtWarning: return "warning";
        case mtError: return "error";
        case mtInformation: return "information";
        case mtConfirmation: return "confirmation";
        case mtCustom: return "custom";
    }
    return "?";
}

const char* ModalResultName(TModalResult result) {
    switch (result) {
        case mrNone: return "mrNone";
        case mrOk: return "mrOk";
        case mrCancel: return "mrCancel";
        case mrAbort: return "mrAbort";
        case mrRetry: return "mrRetry";
        case mrIgnore: return "mrIgnore";
        case mrYes: return "mrYes";
        case mrNo: return "mrNo";
        case mrAll: return "mrAll";
        case mrNoToAll: return "mrNoToAll";
        case mrYesToAll: return "mrYesToAll";
        case mrClose: return "mrClose";
        // TModalResult is a plain int, so a form may carry values outside this list.
        default: return "mr?";
    }
}
