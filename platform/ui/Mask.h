#pragma once
// Masked edits. An edit mask is Delphi's "mask;save-literals;blank": input positions
// 0 (digit), 9 (digit or blank), # (digit, sign or blank), L/l (letter), A/a (letter or digit),
// C/c (any character) - upper case required, lower case optional -, > and < for upper and lower
// case, \ for a literal, anything else literal. The edit text shows every position (blanks as
// the blank character); Text is the value: the typed characters, with the literals when
// save-literals is 1, and "" while nothing is typed.

#include <string>
#include <vector>

#include "platform/ui/StdCtrls.h"

VS_RTL_EXCEPTION(EDBEditError, Exception);

class TCustomMaskEdit : public TCustomEdit {
public:
    explicit TCustomMaskEdit(TComponent* AOwner);
    const std::string& EditMask() const { return editMask_; }
    void SetEditMask(const std::string& Value);
    bool IsMasked() const { return !positions_.empty(); }
    // Every position as the user sees it.
    std::string EditText() const;
    void SetEditText(const std::string& Value);
    // Raises EDBEditError when a required position is still blank while others are filled.
    void ValidateEdit();

    void DoExit() override;
    void DefaultKeyDown(Word& Key, TShiftState Shift) override;
    void DefaultKeyPress(char32_t& Key) override;

protected:
    std::string GetTextValue() const override;
    void SetTextValue(const std::string& Value) override;
    int EditLength() const override;
    bool AppendTyped(const std::string& Tail) override { return !IsMasked() && TCustomEdit::AppendTyped(Tail); }

private:
    struct Position {
        bool literal = false;
        char32_t ch = 0;        // the literal, or the typed character (0: blank)
        char32_t kind = 0;      // mask character of an input position
        int charCase = 0;       // 1 upper, -1 lower
    };
    bool Fits(const Position& p, char32_t c) const;
    int NextInput(int from) const;
    std::vector<Position> positions_;
    std::string editMask_;
    bool saveLiterals_ = true;
    char32_t blank_ = U'_';
};

class TMaskEdit : public TCustomMaskEdit {
public:
    using TCustomMaskEdit::TCustomMaskEdit;
};

// Delphi's FormatMaskText: the value laid into the mask (with literals when the mask saves them).
std::string FormatMaskText(const std::string& EditMask, const std::string& Value);
