#pragma once
// The person in front of the screen, for tests and the host's UI scripts. Each call is one
// user action: it checks that a person could do it (the form is shown and not hidden behind a
// modal form, the control is visible and enabled), does it, hands an exception raised by the
// system's handlers to Application->HandleException (as the message loop would), then lets the
// innermost modal form close when its ModalResult is set and frees released forms.
// An impossible action (a disabled button, a hidden tab) throws ETestFailure.

#include <string>

#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace vs::ui::user {

// A mouse click: windowed controls that take Tab get the focus first (their exit handlers run;
// a refusal there stops the click). Check boxes toggle, radio buttons check, buttons click.
void Click(TControl* Control);
void DblClick(TControl* Control);
// A click into the control: it gets the focus, the caret at the end of its text.
void Focus(TWinControl* Control);
// One key on the active form's focused control (Enter, Esc, Tab, F3, Ctrl+S ...).
void Key(Word Key, TShiftState Shift = {});
// Focuses the control first.
void Key(TWinControl* Control, Word Key, TShiftState Shift = {});
// Types the characters into the focused control, one key stroke each ("\r" is Enter,
// "\t" Tab, "\b" Backspace).
void Type(const std::string& Text);
void Type(TWinControl* Control, const std::string& Text);
// Focuses the control, selects its whole text and types over it.
void Fill(TWinControl* Control, const std::string& Text);
// Picks an item (by index or by its text).
void Select(TCustomComboBox* Combo, int Index);
void Select(TCustomComboBox* Combo, const std::string& Item);
void Select(TCustomListBox* List, int Index);
void Select(TCustomRadioGroup* Group, int Index);
// Clicks the check box until it shows the state.
void Check(TCustomCheckBox* Box, bool Checked);
// Clicks the page's tab.
void SelectPage(TPageControl* Pages, TTabSheet* Page);
// Picks a menu item (a pop-up menu runs its OnPopup first).
void ClickMenu(TMenuItem* Item);
void PickDate(TDateTimePicker* Picker, TDateTime Value);
// Picks the row of a look-up list whose shown text is Item.
void Select(TDBLookupComboBox* Lookup, const std::string& Item);
// Presses a navigator button (it must be visible and enabled).
void ClickNavigator(TDBNavigator* Navigator, TNavigateBtn Button);
// The window's close box.
void CloseForm(TCustomForm* Form);

}  // namespace vs::ui::user
