/*
 * Holds a masked edit as a list of positions, literal or input, with the typed characters stored
 * in the positions themselves. Both texts are rebuilt from that list on each read: the edit text
 * has one character per position, while the value keeps or drops literals and is empty until
 * something is typed. Writes from code and from keys pass the same fit test and case change. With
 * no positions, text and key handling falls through to the plain edit.
 */
#include "platform/ui/Mask.h"

#include <algorithm>

#include "platform/rtl/Encoding.h"

namespace {

bool IsInputKind(char32_t c) {
    switch (c) {
        case U'0': case U'9': case U'#': case U'L': case U'l': case U'A': case U'a': case U'C': case U'c':
            return true;
        default:
            return false;
    }
}

bool IsLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }

char32_t ApplyCase(char32_t c, int charCase) {
    if (charCase == 0) return c;
    std::string s = CodePointToUtf8(c);
    s = charCase > 0 ? AnsiUpperCase(s) : AnsiLowerCase(s);
    return Ord(s);
}

}  // namespace

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

void TCustomMaskEdit::SetEditMask(const std::string& Value) {
    // The value is read under the old mask and laid into the new one at the end, so it must be
    // taken before positions_ is cleared.
    std::string value = Text();
    editMask_ = Value;
    positions_.clear();
    saveLiterals_ = true;
    blank_ = U'_';
    std::u32string m = Utf8ToUtf32(Value);
    // The last two ';' fields, when present, are the save-literals flag and the blank.
    std::u32string body = m;
    // Fields are cut from the right. For "00/00;0;*" the first cut takes '*' as the blank and
    // leaves "00/00;0", the second takes '0' and leaves "00/00" with saveLiterals_ false. A
    // backslash before the last ';' keeps it from being read as a separator in front of the blank.
    std::size_t semi = m.rfind(U';');
    if (semi != std::u32string::npos && semi + 1 == m.size() - 1 && semi > 0 && m[semi - 1] != U'\\') {
        blank_ = m[semi + 1];
        body = m.substr(0, semi);
    } else if (semi != std::u32string::npos && semi + 1 == m.size()) {
        body = m.substr(0, semi);
    }
    semi = body.rfind(U';');
    if (semi != std::u32string::npos && semi + 2 == body.size() && (body[semi + 1] == U'0' || body[semi + 1] == U'1')) {
        saveLiterals_ = body[semi + 1] == U'1';
        body = body.substr(0, semi);
    }
    int charCase = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        char32_t c = body[i];
        if (c == U'!') continue;
        if (c == U'>') {
            charCase = 1;
            continue;
        }
        if (c == U'<') {
            // The pair "<>" ends case conversion, so it is tested before a lone '<' is taken as
            // lower case.
            if (i + 1 < body.size() && body[i + 1] == U'>') {
                charCase = 0;
                ++i;
            } else {
                charCase = -1;
            }
            continue;
        }
        Position p;
        // The escape is handled before the kind test, so "\0" gives a fixed 0 rather than a digit
        // position.
        if (c == U'\\' && i + 1 < body.size()) {
            p.literal = true;
            p.ch = body[++i];
        } else if (IsInputKind(c)) {
            p.kind = c;
            p.charCase = charCase;
        } else {
            p.literal = true;
            p.ch = c;
        }
        positions_.push_back(p);
    }
    if (!value.empty()) SetTextValue(value);
}

bool TCustomMaskEdit::Fits(const Position& p, char32_t c) const {
    switch (p.kind) {
        case U'0': case U'9': return IsDigit(c);
        case U'#': return IsDigit(c) || c == U'+' || c == U'-';
        case U'L': case U'l': return IsLetter(c);
        case U'A': case U'a': return IsLetter(c) || IsDigit(c);
        default: return c >= 32;
    }
}

int TCustomMaskEdit::NextInput(int from) const {
    for (int i = from; i < static_cast<int>(positions_.size()); ++i)
        if (!positions_[static_cast<std::size_t>(i)].literal) return i;
    return -1;
}

std::string TCustomMaskEdit::EditText() const {
    if (!IsMasked()) return TCustomEdit::GetTextValue();
    std::u32string s;
    for (const Position& p : positions_) s.push_back(p.literal ? p.ch : (p.ch ? p.ch : blank_));
    return Utf32ToUtf8(s);
}

void TCustomMaskEdit::SetEditText(const std::string& Value) {
    if (!IsMasked()) {
        SetText(Value);
        return;
    }
    std::string before = GetTextValue();
    std::u32string v = Utf8ToUtf32(Value);
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        Position& p = positions_[i];
        if (p.literal) continue;
        // The value is read position for position, so whatever stands under a literal is ignored;
        // a missing character, a blank, a space or a misfit empties the input.
        char32_t c = i < v.size() ? v[i] : 0;
        p.ch = (c && c != blank_ && c != U' ' && Fits(p, c)) ? ApplyCase(c, p.charCase) : 0;
    }
    if (GetTextValue() != before) TextChanged();
}

std::string TCustomMaskEdit::GetTextValue() const {
    if (!IsMasked()) return TCustomEdit::GetTextValue();
    bool any = false;
    for (const Position& p : positions_)
        if (!p.literal && p.ch) any = true;
    // Literals alone do not count as a value. Once anything is typed, empty inputs become spaces
    // to keep the places: a lone '1' in "00/00" gives "1 /  " with literals saved and "1   "
    // without.
    if (!any) return "";
    std::u32string s;
    for (const Position& p : positions_) {
        if (p.literal) {
            if (saveLiterals_) s.push_back(p.ch);
        } else {
            s.push_back(p.ch ? p.ch : U' ');
        }
    }
    return Utf32ToUtf8(s);
}

void TCustomMaskEdit::SetTextValue(const std::string& Value) {
    if (!IsMasked()) {
        TCustomEdit::SetTextValue(Value);
        return;
    }
    std::string before = GetTextValue();
    std::u32string v = Utf8ToUtf32(Value);
    // Equal length is taken to mean that the value carries its literals, and k then steps over
    // them. In "00/00", "12/34" has five characters and skips the '/', while "1234" has four and
    // fills the inputs in turn. A character that does not fit is used up and leaves its place
    // blank.
    bool withLiterals = v.size() == positions_.size();
    std::size_t k = 0;
    for (std::size_t i = 0; i < positions_.size(); ++i) {
        Position& p = positions_[i];
        if (p.literal) {
            if (withLiterals) ++k;
            continue;
        }
        char32_t c = k < v.size() ? v[k++] : 0;
        p.ch = (c && c != U' ' && Fits(p, c)) ? ApplyCase(c, p.charCase) : 0;
    }
    if (GetTextValue() != before) TextChanged();
}

int TCustomMaskEdit::EditLength() const {
    return IsMasked() ? static_cast<int>(positions_.size()) : TCustomEdit::EditLength();
}

void TCustomMaskEdit::ValidateEdit() {
    if (!IsMasked()) return;
    // An entirely blank edit passes, as does one whose blanks are all of optional kinds: with only
    // '1' typed, "00/00" raises and "99/99" does not.
    bool any = false, missing = false;
    for (const Position& p : positions_) {
        if (p.literal) continue;
        if (p.ch) any = true;
        if (!p.ch && (p.kind == U'0' || p.kind == U'L' || p.kind == U'A' || p.kind == U'C')) missing = true;
    }
    if (any && missing)
        throw EDBEditError(ByLanguage("Valor incompleto. Complete o campo ou use Esc para desfazer a alteração",
                                      "Valor incompleto. Complete el campo o use Esc para deshacer el cambio",
                                      "Invalid input value.  Use escape key to abandon changes"));
}

void TCustomMaskEdit::DoExit() {
    // Checked before the inherited exit, so an incomplete value raises and the rest of the exit
    // does not run. An unmodified edit is not checked.
    if (IsMasked() && Modified()) ValidateEdit();
    TCustomEdit::DoExit();
}

void TCustomMaskEdit::DefaultKeyDown(Word& Key, TShiftState Shift) {
    if (!IsMasked() || Key != VK_DELETE) {
        TCustomEdit::DefaultKeyDown(Key, Shift);
        return;
    }
    if (ReadOnly()) return;
    // Delete passes over literals and blanks the next input in place; nothing shifts left, and the
    // caret is put back after TextChanged.
    int i = NextInput(SelStart());
    if (i >= 0 && positions_[static_cast<std::size_t>(i)].ch) {
        positions_[static_cast<std::size_t>(i)].ch = 0;
        SetModified(true);
        int caret = SelStart();
        TextChanged();
        SetSelStart(caret);
    }
}

void TCustomMaskEdit::DefaultKeyPress(char32_t& Key) {
    if (!IsMasked()) {
        TCustomEdit::DefaultKeyPress(Key);
        return;
    }
    if (ReadOnly()) return;
    // The caret counts edit-text positions here; typing over a selection blanks it first.
    int caret = SelStart();
    if (SelLength() > 0 && (Key >= 32 || Key == 8)) {
        int end = std::min(caret + SelLength(), static_cast<int>(positions_.size()));
        for (int i = caret; i < end; ++i)
            if (!positions_[static_cast<std::size_t>(i)].literal) positions_[static_cast<std::size_t>(i)].ch = 0;
        SetModified(true);
        TextChanged();
        SetSelStart(caret);
        if (Key == 8) return;
    }
    if (Key == 8) {
        // Backspace passes over literals to the previous input: in "12/" with the caret at 3 it
        // empties position 1 and leaves the caret there.
        for (int i = caret - 1; i >= 0; --i) {
            Position& p = positions_[static_cast<std::size_t>(i)];
            if (p.literal) continue;
            p.ch = 0;
            SetModified(true);
            TextChanged();
            SetSelStart(i);
            return;
        }
        return;
    }
    if (Key < 32) return;
    int i = NextInput(caret);
    if (i < 0) return;
    Position& p = positions_[static_cast<std::size_t>(i)];
    if (!Fits(p, Key)) {
        // Typing the literal that comes next just steps over it.
        if (caret < static_cast<int>(positions_.size()) && positions_[static_cast<std::size_t>(caret)].literal &&
            positions_[static_cast<std::size_t>(caret)].ch == Key)
            SetSelStart(caret + 1);
        return;
    }
    p.ch = ApplyCase(Key, p.charCase);
    SetModified(true);
    TextChanged();
    // The caret jumps over literals to the next input: typing '2' at position 1 of "00/00" puts it
    // at 3. After the last input it goes to the end.
    int next = NextInput(i + 1);
    SetSelStart(next < 0 ? static_cast<int>(positions_.size()) : next);
}

// A temporary edit without an owner does the work, so the result follows the rules of the edit:
// "1234" under "00/00;1;_" gives "12/34".
std::string FormatMaskText(const std::string& EditMask, const std::string& Value) {
    TCustomMaskEdit e(nullptr);
    e.SetEditMask(EditMask);
    e.SetText(Value);
    return e.Text();
}
