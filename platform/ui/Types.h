/*
 * Defines the shared vocabulary of the controls and forms, mostly as plain constants and unscoped
 * enums; the only class is a small font value. Many numbers are those of Windows and Delphi, and
 * code relies on their layout: colours pack three channels, shortcuts pack modifiers above a key
 * code, and message-box flags pack several fields into one int. The shortcut and dialog functions
 * declared here translate between these forms. Enumerator names are all global, so a new one must
 * not clash with those of another enum.
 */
#pragma once
// Basic types of the headless VCL: colours, keys and shortcuts, modal results,
// message-box kinds, cursors and the small enumerations controls and forms use.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"  // Word
#include "platform/rtl/Sets.h"

// ---------------------------------------------------------------- colours

using TColor = std::int32_t;

// Red is the lowest byte and blue the highest, the reverse of web notation: RGB(255, 0, 0) is
// 0x0000FF, the same as clRed. Each channel is masked, not clamped, so 256 becomes 0.
constexpr TColor RGB(int r, int g, int b) { return TColor((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16)); }

inline constexpr TColor clBlack = 0x000000;
// The digits read as blue, green, red, so 0x000080 is a dark red and clNavy is 0x800000.
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
// Red 0xA6, green 0xCA and blue 0xF0.
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

// System colours: the high bit marks an index into the system palette.
constexpr TColor SystemColor(int index) { return TColor(std::uint32_t(0x80000000u) | std::uint32_t(index)); }
// The indexes are those of the Windows system colours. Such a value holds no channels: clWindow is
// 0x80000005, negative as a TColor, and must be looked up in a palette before its red, green or
// blue is taken.
inline constexpr TColor clScrollBar = SystemColor(0);
inline constexpr TColor clBackground = SystemColor(1);
inline constexpr TColor clActiveCaption = SystemColor(2);
inline constexpr TColor clInactiveCaption = SystemColor(3);
inline constexpr TColor clMenu = SystemColor(4);
inline constexpr TColor clWindow = SystemColor(5);
inline constexpr TColor clWindowFrame = SystemColor(6);
inline constexpr TColor clMenuText = SystemColor(7);
inline constexpr TColor clWindowText = SystemColor(8);
inline constexpr TColor clCaptionText = SystemColor(9);
inline constexpr TColor clActiveBorder = SystemColor(10);
inline constexpr TColor clInactiveBorder = SystemColor(11);
inline constexpr TColor clAppWorkSpace = SystemColor(12);
inline constexpr TColor clHighlight = SystemColor(13);
inline constexpr TColor clHighlightText = SystemColor(14);
inline constexpr TColor clBtnFace = SystemColor(15);
inline constexpr TColor clBtnShadow = SystemColor(16);
inline constexpr TColor clGrayText = SystemColor(17);
inline constexpr TColor clBtnText = SystemColor(18);
inline constexpr TColor clInactiveCaptionText = SystemColor(19);
inline constexpr TColor clBtnHighlight = SystemColor(20);
inline constexpr TColor cl3DDkShadow = SystemColor(21);
inline constexpr TColor cl3DLight = SystemColor(22);
inline constexpr TColor clInfoText = SystemColor(23);
inline constexpr TColor clInfoBk = SystemColor(24);
// This and clDefault are markers, not colours: they lie above the 24 colour bits but lack the
// system-colour bit. Test for them before splitting channels, since the low 24 bits of clNone
// would read as white and those of clDefault as black.
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// ---------------------------------------------------------------- fonts

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

// A plain value: the setters only store and tell nobody, so a control drawn with the font does not
// learn of a change from here.
class TFont {
public:
    TColor Color() const { return color_; }
    void SetColor(TColor c) { color_ = c; }
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles s) { style_ = s; }
    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    int Size() const { return size_; }
    void SetSize(int s) { size_ = s; }
    // Copies all the fields; later changes to either font do not reach the other.
    void Assign(const TFont& f) { *this = f; }

private:
    // A system colour, so it has to be resolved before use as red, green and blue.
    TColor color_ = clWindowText;
    TFontStyles style_;
    std::string name_ = "MS Sans Serif";
    int size_ = 8;
};

// ---------------------------------------------------------------- keys

enum TShiftStateFlag { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
using TShiftState = TSet<TShiftStateFlag>;

// Windows virtual-key codes. Letters and digits have no constant because their code is the ASCII
// capital or digit, 'A' being 0x41. All the codes here fit in one byte, as ShortCut requires.
inline constexpr Word VK_BACK = 0x08;
inline constexpr Word VK_TAB = 0x09;
inline constexpr Word VK_RETURN = 0x0D;
inline constexpr Word VK_SHIFT = 0x10;
inline constexpr Word VK_CONTROL = 0x11;
// The Alt key.
inline constexpr Word VK_MENU = 0x12;
inline constexpr Word VK_PAUSE = 0x13;
inline constexpr Word VK_ESCAPE = 0x1B;
inline constexpr Word VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
inline constexpr Word VK_PRIOR = 0x21;
inline constexpr Word VK_NEXT = 0x22;
inline constexpr Word VK_END = 0x23;
inline constexpr Word VK_HOME = 0x24;
// Key codes are not characters: 0x25 to 0x28 are the arrows here but '%', '&', an apostrophe and
// '(' in ASCII, so a typed character must not be passed on as a key.
inline constexpr Word VK_LEFT = 0x25;
inline constexpr Word VK_UP = 0x26;
inline constexpr Word VK_RIGHT = 0x27;
inline constexpr Word VK_DOWN = 0x28;
inline constexpr Word VK_INSERT = 0x2D;
inline constexpr Word VK_DELETE = 0x2E;
// The same clash meets small letters: 0x61 is 'a' in ASCII but 1 on the numeric keypad.
inline constexpr Word VK_NUMPAD0 = 0x60;
inline constexpr Word VK_MULTIPLY = 0x6A;
inline constexpr Word VK_ADD = 0x6B;
inline constexpr Word VK_SUBTRACT = 0x6D;
inline constexpr Word VK_DECIMAL = 0x6E;
inline constexpr Word VK_DIVIDE = 0x6F;
// F1 to F12 must stay consecutive, since the shortcut functions reach them by arithmetic: F5 is
// 0x70 + 5 - 1 = 0x74.
inline constexpr Word VK_F1 = 0x70;
inline constexpr Word VK_F2 = 0x71;
inline constexpr Word VK_F3 = 0x72;
inline constexpr Word VK_F4 = 0x73;
inline constexpr Word VK_F5 = 0x74;
inline constexpr Word VK_F6 = 0x75;
inline constexpr Word VK_F7 = 0x76;
inline constexpr Word VK_F8 = 0x77;
inline constexpr Word VK_F9 = 0x78;
inline constexpr Word VK_F10 = 0x79;
inline constexpr Word VK_F11 = 0x7A;
inline constexpr Word VK_F12 = 0x7B;

// A shortcut is a key code with the modifier bits above it, as Delphi's TShortCut.
using TShortCut = Word;
inline constexpr TShortCut scNone = 0;
// The modifier bits stay clear of the low byte, which holds the key. They are not the ssShift,
// ssCtrl and ssAlt enumerators, which are only set members, so ShortCut and ShortCutToKey
// translate between the two.
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;

TShortCut ShortCut(Word key, TShiftState shift);
void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift);
// "Ctrl+S", "Alt+F4", "Enter", "Esc", "Ins", "Ctrl+Del", "F3"... scNone when not understood.
TShortCut TextToShortCut(std::string_view text);
// Empty when the key has no name, even if modifiers are set.
std::string ShortCutToText(TShortCut shortCut);

// ---------------------------------------------------------------- modal results, dialogs

using TModalResult = int;
// Zero, so a result can be tested as a condition: nonzero means an answer was given.
inline constexpr TModalResult mrNone = 0;
// From here to mrNo the values equal IDOK to IDNO below, so the two kinds of answer agree as
// numbers.
inline constexpr TModalResult mrOk = 1;
inline constexpr TModalResult mrCancel = 2;
inline constexpr TModalResult mrAbort = 3;
inline constexpr TModalResult mrRetry = 4;
inline constexpr TModalResult mrIgnore = 5;
inline constexpr TModalResult mrYes = 6;
inline constexpr TModalResult mrNo = 7;
// From here on there is no ID counterpart. mrYesToAll (10) differs from mrYes (6), so a caller
// offering both buttons has to check for both.
inline constexpr TModalResult mrAll = 8;
inline constexpr TModalResult mrNoToAll = 9;
inline constexpr TModalResult mrYesToAll = 10;
inline constexpr TModalResult mrClose = 11;

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
// The order is not that of the results: mbYes is 0 but mrYes is 6. Use ModalResultOf, never a
// cast.
enum TMsgDlgBtn { mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp, mbClose };
using TMsgDlgButtons = TSet<TMsgDlgBtn>;
inline constexpr TMsgDlgButtons mbYesNo{mbYes, mbNo};
inline constexpr TMsgDlgButtons mbYesNoCancel{mbYes, mbNo, mbCancel};
inline constexpr TMsgDlgButtons mbYesAllNoAllCancel{mbYes, mbYesToAll, mbNo, mbNoToAll, mbCancel};
inline constexpr TMsgDlgButtons mbOKCancel{mbOK, mbCancel};
inline constexpr TMsgDlgButtons mbAbortRetryIgnore{mbAbort, mbRetry, mbIgnore};
inline constexpr TMsgDlgButtons mbAbortIgnore{mbAbort, mbIgnore};

TModalResult ModalResultOf(TMsgDlgBtn button);
const char* MsgDlgTypeName(TMsgDlgType type);     // "warning", "error" ...
const char* ModalResultName(TModalResult result);  // "mrOk", "mrYes" ...

// Windows message-box flags and answers, for Application->MessageBox.
inline constexpr int MB_OK = 0x00;
// The button choices are numbers in the lowest hex digit, not separate bits: MB_YESNOCANCEL (3)
// contains the bits of MB_OKCANCEL (1). Mask with 0x0F and compare. MB_YESNO, MB_ICONQUESTION and
// MB_DEFBUTTON2 together make 0x124, one digit for each field.
inline constexpr int MB_OKCANCEL = 0x01;
inline constexpr int MB_ABORTRETRYIGNORE = 0x02;
inline constexpr int MB_YESNOCANCEL = 0x03;
inline constexpr int MB_YESNO = 0x04;
inline constexpr int MB_RETRYCANCEL = 0x05;
// The icon is the second hex digit, also compared whole: MB_ICONWARNING (0x30) includes the bit of
// MB_ICONERROR (0x10). Names sharing a value are synonyms and cannot both be cases of one switch.
inline constexpr int MB_ICONHAND = 0x10;
inline constexpr int MB_ICONERROR = 0x10;
inline constexpr int MB_ICONSTOP = 0x10;
inline constexpr int MB_ICONQUESTION = 0x20;
inline constexpr int MB_ICONEXCLAMATION = 0x30;
inline constexpr int MB_ICONWARNING = 0x30;
inline constexpr int MB_ICONASTERISK = 0x40;
inline constexpr int MB_ICONINFORMATION = 0x40;
// Zero, like MB_APPLMODAL, so it is what a caller gets by leaving the field out and cannot be
// found with a bit test.
inline constexpr int MB_DEFBUTTON1 = 0x000;
inline constexpr int MB_DEFBUTTON2 = 0x100;
inline constexpr int MB_DEFBUTTON3 = 0x200;
inline constexpr int MB_APPLMODAL = 0x0000;
inline constexpr int MB_SYSTEMMODAL = 0x1000;
inline constexpr int MB_TASKMODAL = 0x2000;
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// ---------------------------------------------------------------- forms

enum TCloseAction { caNone, caHide, caFree, caMinimize };
// Also serves controls through the TBorderStyle alias; an edit uses bsSingle and bsNone.
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
using TBorderStyle = TFormBorderStyle;
enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
                 poMainFormCenter, poOwnerFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

using TCursor = int;
// The predefined cursors are zero or negative and have gaps (-4 is followed by -11), so they
// cannot index an array directly.
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crDrag = -12;
inline constexpr TCursor crNoDrop = -13;
inline constexpr TCursor crHSplit = -14;
inline constexpr TCursor crVSplit = -15;
inline constexpr TCursor crMultiDrag = -16;
inline constexpr TCursor crSQLWait = -17;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;

// ---------------------------------------------------------------- controls

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
// Centre comes last here, with value 2, while tlCenter in TTextLayout is 1; the two cannot be
// converted by number.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };
enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };
// Compare by name: cbGrayed is 2 and would count as true in a condition, though a grayed box is
// not Checked.
enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };
enum TEditCharCase { ecNormal, ecUpperCase, ecLowerCase };
// The values run 0 to 3, so ssBoth equals ssHorizontal and ssVertical combined as bits.
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TButtonLayout { blGlyphLeft, blGlyphRight, blGlyphTop, blGlyphBottom };
// The order follows neither TMsgDlgBtn nor the modal results: bkYes is 4, mbYes 0 and mrYes 6, so
// a kind needs an explicit mapping.
enum TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
enum TDateTimeKind { dtkDate, dtkTime };
enum TDTDateFormat { dfShort, dfLong };
