#pragma once
// TObject and TStringList with Delphi's behaviour (case-insensitive by default,
// "\r\n" line breaks, CommaText/DelimitedText quoting, Name=Value pairs).

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/SysUtils.h"

class TObject {
public:
    virtual ~TObject() = default;
};

VS_RTL_EXCEPTION(EListError, Exception);
VS_RTL_EXCEPTION(EStringListError, EListError);
VS_RTL_EXCEPTION(EStreamError, Exception);
VS_RTL_EXCEPTION(EFileStreamError, EStreamError);
VS_RTL_EXCEPTION(EFOpenError, EFileStreamError);
VS_RTL_EXCEPTION(EFCreateError, EFileStreamError);

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList : public TObject {
public:
    using TStringListSortCompare = std::function<int(TStringList& list, int index1, int index2)>;

    // Plain settings, as Delphi's properties.
    char Delimiter = ',';
    char QuoteChar = '"';
    char NameValueSeparator = '=';
    bool StrictDelimiter = false;
    TDuplicates Duplicates = dupIgnore;  // only while Sorted
    std::string LineBreak = "\r\n";
    std::function<void(TStringList*)> OnChange;

    TStringList() = default;
    TStringList(const TStringList& other);
    TStringList& operator=(const TStringList& other);
    ~TStringList() override = default;

    int Count() const {
        Split();
        return static_cast<int>(items_.size());
    }
    const std::string& Strings(int index) const;
    const std::string& operator[](int index) const { return Strings(index); }
    void Put(int index, std::string_view s);
    void SetStrings(int index, std::string_view s) { Put(index, s); }
    TObject* Objects(int index) const;  // not owned
    void SetObjects(int index, TObject* object);

    int Add(std::string_view s);
    int AddObject(std::string_view s, TObject* object);
    void Append(std::string_view s) { Add(s); }
    void AddStrings(const TStringList& other);
    void Assign(const TStringList& other);  // strings and objects; settings are kept
    void Insert(int index, std::string_view s);
    void InsertObject(int index, std::string_view s, TObject* object);
    void Delete(int index);
    void Clear();
    void Exchange(int index1, int index2);
    void Move(int curIndex, int newIndex);

    int IndexOf(std::string_view s) const;
    int IndexOfName(std::string_view name) const;
    int IndexOfObject(const TObject* object) const;
    bool Find(std::string_view s, int& index) const;  // binary search; meaningful when Sorted

    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value);
    void Sort();
    void CustomSort(const TStringListSortCompare& compare);

    std::string Text() const;
    void SetText(std::string_view text);
    void SetText(std::string&& text);
    void SetText(const std::string& text) { SetText(std::string_view(text)); }
    void SetText(const char* text) { SetText(std::string_view(text)); }
    // A text set whole and not split since grows at its end, as SetText of the longer text
    // would, without being copied (a memo typed into); false, and nothing done, once its lines
    // were asked for.
    bool AppendToText(std::string_view s);
    // The text set whole and not split since, read without splitting it; null otherwise.
    const std::string* KeptWhole() const { return lazy_ ? &text_ : nullptr; }
    std::string CommaText() const;
    void SetCommaText(std::string_view text);
    std::string DelimitedText() const;
    void SetDelimitedText(std::string_view text);

    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, std::string_view value);
    std::string Values(std::string_view name) const;
    void SetValues(std::string_view name, std::string_view value);  // "" removes the pair

    // Loading remembers the file's encoding (see DecodeText) and saving without one writes
    // it back the same way; a list never loaded saves as Windows-1252, as Delphi.
    void LoadFromFile(const std::string& fileName);
    void LoadFromFile(const std::string& fileName, TEncoding encoding);
    void SaveToFile(const std::string& fileName) const;
    void SaveToFile(const std::string& fileName, TEncoding encoding) const;
    TEncoding Encoding() const { return encoding_; }

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    // Grows with every change of the strings or objects, also inside BeginUpdate/EndUpdate and
    // without OnChange: a reader compares it instead of the text (LineBreak is not counted).
    std::uint64_t ChangeCount() const { return changes_; }

    bool Equals(const TStringList& other) const;  // same strings in the same order
    std::vector<std::string> ToVector() const;

    // range-for over the strings
    class const_iterator;
    const_iterator begin() const;
    const_iterator end() const;

    // CompareStrings as the list compares: AnsiCompareStr or AnsiCompareText.
    int CompareStrings(std::string_view a, std::string_view b) const;

private:
    struct Item {
        std::string s;
        TObject* obj = nullptr;
    };
    // A text set whole is kept whole (lazy_) until a line of it is asked for: a query's text is
    // set and read back as one far more often than its lines are looked at. The first such read
    // splits it, so even reads of one list belong to one thread at a time.
    mutable std::vector<Item> items_;
    mutable std::string text_;
    mutable bool lazy_ = false;
    bool sorted_ = false;
    bool caseSensitive_ = false;
    int updateCount_ = 0;
    std::uint64_t changes_ = 0;
    TEncoding encoding_ = TEncoding::Default;

    void CheckIndex(int index) const;
    void Split() const {
        if (lazy_) SplitNow();
    }
    void SplitNow() const;
    void Empty();  // no lines, and no text kept whole
    void Changed();
    void InsertItem(int index, std::string_view s, TObject* object);
    std::string GetDelimited(char delimiter, char quote, bool strict) const;
    void SetDelimited(std::string_view text, char delimiter, char quote, bool strict);
    void QuickSort(int l, int r, const TStringListSortCompare& compare);
};

class TStringList::const_iterator {
public:
    using value_type = std::string;
    using difference_type = std::ptrdiff_t;
    const_iterator(const std::vector<Item>* v, std::size_t i) : v_(v), i_(i) {}
    const std::string& operator*() const { return (*v_)[i_].s; }
    const std::string* operator->() const { return &(*v_)[i_].s; }
    const_iterator& operator++() { ++i_; return *this; }
    bool operator==(const const_iterator& o) const { return i_ == o.i_; }
    bool operator!=(const const_iterator& o) const { return i_ != o.i_; }
private:
    const std::vector<Item>* v_;
    std::size_t i_;
};

inline TStringList::const_iterator TStringList::begin() const {
    Split();
    return {&items_, 0};
}
inline TStringList::const_iterator TStringList::end() const {
    Split();
    return {&items_, items_.size()};
}

using TStrings = TStringList;
