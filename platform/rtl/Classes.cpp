/*
 * Implements a string list with attached objects that can be kept sorted, split and joined as
 * text, read as name and value pairs, and loaded or saved. The content has two forms: while lazy_
 * is set it is text_, and items_ may hold leftovers; otherwise it is items_. Count() and Split()
 * turn the first form into the second, so one of them has to run before items_ is used as the
 * list's lines. A sorted list is not kept whole. Edits end in Changed(), which counts them and
 * calls OnChange unless an update is open.
 */
#include "platform/rtl/Classes.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

// The copy takes content, settings and encoding, but not OnChange, the open updates or the change
// count, which stay with each object. Both forms are copied along with lazy_, so a text kept whole
// is not split for it.
TStringList::TStringList(const TStringList& other)
    : TObject(),
      Delimiter(other.Delimiter),
      QuoteChar(other.QuoteChar),
      NameValueSeparator(other.NameValueSeparator),
      StrictDelimiter(other.StrictDelimiter),
      Duplicates(other.Duplicates),
      LineBreak(other.LineBreak),
      items_(other.items_),
      text_(other.text_),
      lazy_(other.lazy_),
      sorted_(other.sorted_),
      caseSensitive_(other.caseSensitive_),
      encoding_(other.encoding_) {}

// Unlike Assign(), this also takes the settings, the sorting and the encoding. The list's own
// OnChange and open updates stay, and its change count moves on.
TStringList& TStringList::operator=(const TStringList& other) {
    if (this != &other) {
        Delimiter = other.Delimiter;
        QuoteChar = other.QuoteChar;
        NameValueSeparator = other.NameValueSeparator;
        StrictDelimiter = other.StrictDelimiter;
        Duplicates = other.Duplicates;
        LineBreak = other.LineBreak;
        items_ = other.items_;
        text_ = other.text_;
        lazy_ = other.lazy_;
        sorted_ = other.sorted_;
        caseSensitive_ = other.caseSensitive_;
        encoding_ = other.encoding_;
        Changed();
    }
    return *this;
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TStringList::Changed() {
    ++changes_;
    // The count above grows inside an update too; only the call of OnChange waits for the
    // outermost EndUpdate().
    if (updateCount_ == 0 && OnChange) OnChange(this);
}

void TStringList::EndUpdate() {
    // A call without a matching BeginUpdate() is ignored. The outermost one reports a change even
    // when nothing was edited in between.
    if (updateCount_ > 0 && --updateCount_ == 0) Changed();
}

const std::string& TStringList::Strings(int index) const {
    CheckIndex(index);  // (Count splits a text kept whole)
    return items_[static_cast<std::size_t>(index)].s;
}

void TStringList::Put(int index, std::string_view s) {
    // Find() relies on the order, so a string cannot be put at a chosen position of a sorted list.
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)].s = std::string(s);
    Changed();
}

TObject* TStringList::Objects(int index) const {
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)].obj;
}

void TStringList::SetObjects(int index, TObject* object) {
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)].obj = object;
    Changed();
}

int TStringList::CompareStrings(std::string_view a, std::string_view b) const {
    return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

// Without a match, index is the place where s would be inserted: "d" in a, c, e gives 2. After a
// match dupAccept searches on to the left, so "b" in a, b, b gives 1, the first of the equals;
// with the other settings l = i ends the loop at the match found.
bool TStringList::Find(std::string_view s, int& index) const {
    int l = 0, h = Count() - 1;
    bool found = false;
    while (l <= h) {
        int i = (l + h) / 2;
        int c = CompareStrings(items_[static_cast<std::size_t>(i)].s, s);
        if (c < 0) {
            l = i + 1;
        } else {
            h = i - 1;
            if (c == 0) {
                found = true;
                if (Duplicates != dupAccept) l = i;
            }
        }
    }
    index = l;
    return found;
}

void TStringList::InsertItem(int index, std::string_view s, TObject* object) {
    // The index counts split lines, so the split has to come before the insertion.
    Split();
    items_.insert(items_.begin() + index, Item{std::string(s), object});
    Changed();
}

// An unsorted list appends without looking at Duplicates. In a sorted one Find() chooses the
// place: dupIgnore returns the index of the string already there and does not store the object
// passed, while dupAccept inserts before the equals.
int TStringList::AddObject(std::string_view s, TObject* object) {
    int index;
    if (!sorted_) {
        index = Count();
    } else if (Find(s, index)) {
        if (Duplicates == dupIgnore) return index;
        if (Duplicates == dupError) throw EStringListError("String list does not allow duplicates");
    }
    InsertItem(index, s, object);
    return index;
}

int TStringList::Add(std::string_view s) { return AddObject(s, nullptr); }

void TStringList::AddStrings(const TStringList& other) {
    other.Split();
    BeginUpdate();
    // Runs over a copy of the items, so a list can be added to itself while items_ grows.
    for (const auto& it : std::vector<Item>(other.items_)) AddObject(it.s, it.obj);
    EndUpdate();
}

void TStringList::Assign(const TStringList& other) {
    if (this == &other) return;
    BeginUpdate();
    ++changes_;  // an empty list assigned inside an update adds nothing that would count
    Empty();
    // A sorted list has to place the lines one by one, so only an unsorted one takes the text as
    // it is.
    if (other.lazy_ && !sorted_) {
        // A text kept whole is taken over whole; its lines carry no objects.
        text_ = other.text_;
        lazy_ = true;
    } else {
        AddStrings(other);
    }
    EndUpdate();
}

void TStringList::InsertObject(int index, std::string_view s, TObject* object) {
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    if (index < 0 || index > Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    InsertItem(index, s, object);
}

void TStringList::Insert(int index, std::string_view s) { InsertObject(index, s, nullptr); }

void TStringList::Delete(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
    Changed();
}

// Drops both forms without reporting a change; the callers count and report it.
void TStringList::Empty() {
    items_.clear();
    text_.clear();
    lazy_ = false;
}

void TStringList::Clear() {
    // While lazy_ is set items_ says nothing about the content, so both are tested. Clearing an
    // empty list reports no change.
    if (!lazy_ && items_.empty()) return;
    Empty();
    Changed();
}

void TStringList::Exchange(int index1, int index2) {
    CheckIndex(index1);
    CheckIndex(index2);
    std::swap(items_[static_cast<std::size_t>(index1)], items_[static_cast<std::size_t>(index2)]);
    Changed();
}

// The new index is the position after the item has been taken out: Move(0, 2) on a, b, c gives b,
// c, a.
void TStringList::Move(int curIndex, int newIndex) {
    if (curIndex == newIndex) return;
    CheckIndex(curIndex);
    CheckIndex(newIndex);
    Item it = items_[static_cast<std::size_t>(curIndex)];
    items_.erase(items_.begin() + curIndex);
    items_.insert(items_.begin() + newIndex, it);
    Changed();
}

int TStringList::IndexOf(std::string_view s) const {
    if (sorted_) {
        int i;
        return Find(s, i) ? i : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (CompareStrings(items_[static_cast<std::size_t>(i)].s, s) == 0) return i;
    return -1;
}

// Compares only what stands before the first separator, so "a=b=c" has the name a. Lines without a
// separator are passed over, and the first match wins.
int TStringList::IndexOfName(std::string_view name) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string& s = items_[static_cast<std::size_t>(i)].s;
        std::size_t p = s.find(NameValueSeparator);
        if (p != std::string::npos && CompareStrings(std::string_view(s).substr(0, p), name) == 0) return i;
    }
    return -1;
}

int TStringList::IndexOfObject(const TObject* object) const {
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)].obj == object) return i;
    return -1;
}

void TStringList::QuickSort(int l, int r, const TStringListSortCompare& compare) {
    // Delphi's quicksort, so equal keys end up where Delphi puts them
    int i, j, p;
    do {
        i = l;
        j = r;
        // The pivot is held as a position, not a value, because compare works on indexes.
        p = (l + r) >> 1;
        do {
            while (compare(*this, i, p) < 0) ++i;
            while (compare(*this, j, p) > 0) --j;
            if (i <= j) {
                if (i != j) std::swap(items_[static_cast<std::size_t>(i)], items_[static_cast<std::size_t>(j)]);
                // When the swap moves the pivot item, p follows it; otherwise the comparisons that
                // remain would be made against another item.
                if (p == i) p = j;
                else if (p == j) p = i;
                ++i;
                --j;
            }
        } while (i <= j);
        // The left part is sorted by recursion and the right part by the next turn of the outer
        // loop.
        if (l < j) QuickSort(l, j, compare);
        l = i;
    } while (i < r);
}

void TStringList::CustomSort(const TStringListSortCompare& compare) {
    // Count() also splits a text kept whole, which QuickSort() needs, as it swaps in items_
    // directly. The order produced here is not recorded: sorted_ stays as it was.
    if (Count() > 1) {
        QuickSort(0, Count() - 1, compare);
        Changed();
    }
}

void TStringList::Sort() {
    CustomSort([](TStringList& list, int a, int b) {
        return list.CompareStrings(list.items_[static_cast<std::size_t>(a)].s, list.items_[static_cast<std::size_t>(b)].s);
    });
}

void TStringList::SetSorted(bool value) {
    if (value == sorted_) return;
    // Sorting comes before the flag, because from then on Find() trusts the order. Equal strings
    // already in the list stay, and switching the flag off keeps the order.
    if (value) Sort();
    sorted_ = value;
}

void TStringList::SetCaseSensitive(bool value) {
    if (value == caseSensitive_) return;
    caseSensitive_ = value;
    // The order depends on the case rule, and Find() would miss strings in a list ordered by the
    // old one.
    if (sorted_) Sort();
}

namespace {
// The LFs in a text, counted a block of at most 255 bytes at a time into a byte, which the
// compiler does sixteen bytes a step (std::count widens every byte to a size_t).
std::size_t ContaQuebras(std::string_view text) {
    std::size_t n = 0;
    const char* p = text.data();
    std::size_t resta = text.size();
    while (resta) {
        // A byte counts to 255, so a block of 255 LFs still fits where one of 256 would wrap to 0.
        // A text of 300 LFs is counted as 255 and 45.
        const std::size_t bloco = resta < 255 ? resta : 255;
        unsigned char k = 0;
        for (std::size_t i = 0; i < bloco; ++i) k = static_cast<unsigned char>(k + (p[i] == '\n'));
        n += k;
        p += bloco;
        resta -= bloco;
    }
    return n;
}

// Each line of `text` to `f`, as Delphi splits a text: at CR, LF or CR LF, with no line after
// a last break.
template <class F>
void CadaLinha(std::string_view text, F&& f) {
    // The next CR and LF are each searched for once, forwards.
    const char* p = text.data();
    const char* const end = p + text.size();
    auto proximo = [&](char c) { return static_cast<const char*>(std::memchr(p, c, static_cast<std::size_t>(end - p))); };
    // Null means that no such break is left, and it is then not searched for again. An empty view
    // may have null data, so memchr is not called for it.
    const char* cr = text.empty() ? nullptr : proximo('\r');
    const char* lf = text.empty() ? nullptr : proximo('\n');
    while (p < end) {
        if (cr && cr < p) cr = proximo('\r');
        if (lf && lf < p) lf = proximo('\n');
        const char* quebra = !cr ? lf : (!lf ? cr : std::min(cr, lf));
        if (!quebra) {
            f(std::string_view(p, static_cast<std::size_t>(end - p)));
            break;
        }
        f(std::string_view(p, static_cast<std::size_t>(quebra - p)));
        p = quebra + 1;
        // CR LF is one break: a, CR, LF, b, LF gives the lines a and b. The LF skipped here now
        // lies before p, so the next turn looks for a new one.
        if (*quebra == '\r' && p < end && *p == '\n') ++p;
    }
}
}  // namespace

std::string TStringList::Text() const {
    if (lazy_ && LineBreak.size() == 2 && LineBreak[0] == '\r' && LineBreak[1] == '\n' &&
        !std::memchr(text_.data(), '\r', text_.size())) {
        // A text of LF breaks alone (a query's, as the code writes them) read with CR LF: each
        // line copied with its break straight into room for a break widened every eight bytes
        // (more room taken only for a text of shorter lines), without counting them first.
        std::string r(text_.size() + text_.size() / 8 + 2, '\0');
        std::size_t o = 0;
        const char* p = text_.data();
        const char* const end = p + text_.size();
        while (p < end) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            const char* fim = lf ? lf : end;
            const std::size_t n = static_cast<std::size_t>(fim - p);
            // Allows two bytes for each byte left, the worst case of LFs alone, so the buffer
            // grows at most once. For a, LF, b it starts at 5 bytes; a takes 3, b needs 6 in all,
            // and it grows to 10 before being cut to 6.
            if (o + n + 2 > r.size()) r.resize(std::max(r.size() * 2, o + n + 2 + 2 * static_cast<std::size_t>(end - fim)));
            char* w = r.data() + o;
            std::memcpy(w, p, n);
            w[n] = '\r';
            w[n + 1] = '\n';
            o += n + 2;
            // A last line without a break has been given one above, as in the other two forms of
            // building the text.
            if (!lf) break;
            p = lf + 1;
        }
        r.resize(o);
        return r;
    }
    if (lazy_) {
        // The lines of the text kept whole, each ended by LineBreak, without splitting it: sized
        // with room for a break widened every few lines instead of counting the breaks first (a
        // text of shorter lines grows once more as it goes).
        std::string r;
        r.reserve(text_.size() + text_.size() / 8 + LineBreak.size());
        CadaLinha(text_, [&](std::string_view line) {
            r.append(line);
            r.append(LineBreak);
        });
        return r;
    }
    // Sized once and copied into: a query's text is read back whenever its lines change.
    std::size_t n = 0;
    for (const auto& it : items_) n += it.s.size() + LineBreak.size();
    std::string r(n, '\0');
    char* p = r.data();
    for (const auto& it : items_) {
        std::memcpy(p, it.s.data(), it.s.size());
        p += it.s.size();
        std::memcpy(p, LineBreak.data(), LineBreak.size());
        p += LineBreak.size();
    }
    return r;
}

void TStringList::SplitNow() const {
    // The lines are written over the strings the list holds (keeping their storage).
    lazy_ = false;
    std::size_t usados = 0;
    // Room for one line per LF and a last line without a break; a text broken by CR alone grows as
    // it goes.
    items_.reserve(ContaQuebras(text_) + 1);
    CadaLinha(text_, [&](std::string_view line) {
        if (usados < items_.size()) {
            Item& it = items_[usados];
            it.s.assign(line);
            // A reused item may still hold the object of an earlier line.
            it.obj = nullptr;
        } else {
            items_.push_back(Item{std::string(line), nullptr});
        }
        ++usados;
    });
    // Items past the last line are leftovers of earlier content. The text is cleared only after
    // this, since the lines passed to the lambda are views into it.
    items_.resize(usados);
    text_.clear();
}

void TStringList::SetText(std::string&& text) {
    // A sorted list has to place each line, and an empty text leaves nothing to keep whole, so
    // both go to the other overload.
    if (sorted_ || text.empty()) {
        SetText(std::string_view(text));
        return;
    }
    // Kept whole as given: a text built for the call is taken, not copied.
    BeginUpdate();
    text_ = std::move(text);
    lazy_ = true;
    ++changes_;
    updateCount_--;
    Changed();
}

// In a sorted list Empty() runs before the text is read, so the text must not be a view of the
// list's own strings.
void TStringList::SetText(std::string_view text) {
    BeginUpdate();
    if (sorted_) {
        Empty();
        CadaLinha(text, [&](std::string_view line) { Add(line); });
    } else if (text.empty()) {
        Empty();
        ++changes_;
    } else {
        // Kept whole until a line is asked for; what the list held is dropped.
        text_.assign(text);
        lazy_ = true;
        ++changes_;
    }
    // Closes the update opened above; Changed() then calls OnChange only if no outer update is
    // still open.
    updateCount_--;
    Changed();
}

// The split comes later and sees the joined text, so a CR at the old end and an LF appended now
// make one break. A list set to an empty text is not kept whole and gets false.
bool TStringList::AppendToText(std::string_view s) {
    if (!lazy_ || sorted_) return false;
    text_.append(s);
    ++changes_;
    Changed();
    return true;
}

std::string TStringList::GetDelimited(char delimiter, char quote, bool strict) const {
    // One empty string is written as two quote characters, because no characters at all stand for
    // an empty list.
    if (Count() == 1 && items_[0].s.empty()) return std::string(2, quote);
    std::string r;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const std::string& s = items_[i].s;
        bool needQuote = false;
        for (char c : s) {
            auto u = static_cast<unsigned char>(c);
            // Quotes what SetDelimited() would otherwise break at: the strings a b and c become "a
            // b",c as comma text. In strict form blanks do not separate, so they need no quotes.
            if (c == quote || c == delimiter || u == 0 || (!strict && u <= ' ')) {
                needQuote = true;
                break;
            }
        }
        if (i) r += delimiter;
        r += needQuote ? AnsiQuotedStr(s, quote) : s;
    }
    return r;
}

// Unless strict, blanks separate items as the delimiter does: a b,"c d" gives a, b and c d, while
// strict gives a b and c d. Inside quotes a doubled quote stands for one, and without a closing
// quote the item runs to the end of the text. The list is emptied first, so the text must not be a
// view of its strings.
void TStringList::SetDelimited(std::string_view text, char delimiter, char quote, bool strict) {
    BeginUpdate();
    Empty();
    auto blank = [](char c) { return c != 0 && static_cast<unsigned char>(c) <= ' '; };
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (!strict)
        while (i < n && blank(text[i])) ++i;
    while (i < n) {
        std::string s;
        if (text[i] == quote) {
            ++i;
            while (i < n) {
                if (text[i] == quote) {
                    if (i + 1 < n && text[i + 1] == quote) {
                        s += quote;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                s += text[i++];
            }
        } else {
            std::size_t b = i;
            while (i < n && text[i] != delimiter && (strict || !blank(text[i]))) ++i;
            s = std::string(text.substr(b, i - b));
        }
        Add(s);
        if (!strict)
            while (i < n && blank(text[i])) ++i;
        if (i < n && text[i] == delimiter) {
            // A delimiter that is the very last character is followed by one more, empty item:
            // "a," gives a and an empty string, which is how GetDelimited() writes those two.
            if (i + 1 == n) Add("");
            do {
                ++i;
            } while (!strict && i < n && blank(text[i]));
        }
    }
    updateCount_--;
    Changed();
}

std::string TStringList::CommaText() const { return GetDelimited(',', '"', false); }
void TStringList::SetCommaText(std::string_view text) { SetDelimited(text, ',', '"', false); }
std::string TStringList::DelimitedText() const { return GetDelimited(Delimiter, QuoteChar, StrictDelimiter); }
void TStringList::SetDelimitedText(std::string_view text) { SetDelimited(text, Delimiter, QuoteChar, StrictDelimiter); }

std::string TStringList::Names(int index) const {
    const std::string& s = Strings(index);
    std::size_t p = s.find(NameValueSeparator);
    return p == std::string::npos ? std::string() : s.substr(0, p);
}

std::string TStringList::ValueFromIndex(int index) const {
    const std::string& s = Strings(index);
    std::size_t p = s.find(NameValueSeparator);
    // Only the first separator counts: "k=a=b" gives a=b.
    return p == std::string::npos ? std::string() : s.substr(p + 1);
}

void TStringList::SetValueFromIndex(int index, std::string_view value) {
    // An empty value removes the whole line, so the indexes after it move down by one.
    if (value.empty()) {
        Delete(index);
        return;
    }
    std::string name = Names(index);
    CheckIndex(index);
    items_[static_cast<std::size_t>(index)].s = name + NameValueSeparator + std::string(value);
    Changed();
}

// A name that is missing and a name with nothing after its separator both give an empty string;
// IndexOfName() tells them apart.
std::string TStringList::Values(std::string_view name) const {
    int i = IndexOfName(name);
    return i < 0 ? std::string() : ValueFromIndex(i);
}

void TStringList::SetValues(std::string_view name, std::string_view value) {
    int i = IndexOfName(name);
    if (value.empty()) {
        if (i >= 0) Delete(i);
        return;
    }
    std::string line = std::string(name) + NameValueSeparator + std::string(value);
    if (i < 0) {
        Add(line);
    } else {
        // The line is rewritten with the name as spelled in the call, and its object stays: while
        // case is ignored, setting a to 2 turns A=1 into a=2.
        items_[static_cast<std::size_t>(i)].s = line;
        Changed();
    }
}

namespace {

std::string ReadAll(const std::string& fileName) {
    // Binary mode keeps the line breaks as they are in the file.
    std::ifstream in(fileName, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file \"" + fileName + "\". No such file or directory");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace

// The encoding is judged from the bytes. A mark at the start, a UTF-16 one included, is remembered
// as UTF8, and valid UTF-8 with a byte above 127 as UTF8NoBOM; plain ASCII and anything else count
// as Default. It is set before SetText(), so an OnChange handler already reads the new Encoding().
// A file that cannot be opened throws before the list is touched.
void TStringList::LoadFromFile(const std::string& fileName) {
    const std::string bytes = ReadAll(fileName);
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 || bytes.compare(0, 2, "\xFF\xFE") == 0 ||
        bytes.compare(0, 2, "\xFE\xFF") == 0)
        encoding_ = TEncoding::UTF8;
    else if (IsValidUtf8(bytes) && std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; }))
        encoding_ = TEncoding::UTF8NoBOM;
    else
        encoding_ = TEncoding::Default;
    SetText(DecodeText(bytes));
}

void TStringList::LoadFromFile(const std::string& fileName, TEncoding encoding) {
    std::string bytes = ReadAll(fileName);
    encoding_ = encoding;
    // Only Default is converted from Windows-1252; with the other values the bytes are taken as
    // UTF-8 and a leading mark is dropped.
    if (encoding == TEncoding::Default) {
        SetText(Win1252ToUtf8(bytes));
    } else {
        if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
        SetText(bytes);
    }
}

void TStringList::SaveToFile(const std::string& fileName) const { SaveToFile(fileName, encoding_); }

void TStringList::SaveToFile(const std::string& fileName, TEncoding encoding) const {
    std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError("Cannot create file \"" + fileName + "\"");
    // Text() ends each line with LineBreak, so the last line in the file has a break too. The
    // encoding given here is not remembered.
    std::string data = EncodeText(Text(), encoding);
    out.write(data.data(), static_cast<std::streamsize>(data.size()));
    if (!out) throw EFCreateError("Cannot create file \"" + fileName + "\"");
}

// Compares the strings byte for byte, whatever the case rule, and ignores objects and settings.
// Count() splits both lists before items_ is read.
bool TStringList::Equals(const TStringList& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)].s != other.items_[static_cast<std::size_t>(i)].s) return false;
    return true;
}

std::vector<std::string> TStringList::ToVector() const {
    // The loop reads items_ directly, so a text kept whole has to be split first.
    Split();
    std::vector<std::string> v;
    v.reserve(items_.size());
    for (const auto& it : items_) v.push_back(it.s);
    return v;
}
