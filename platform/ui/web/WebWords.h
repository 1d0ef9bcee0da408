#pragma once
// The texts the web driver itself puts before a person, in the session's language (1
// Portuguese, 2 Spanish, 3 English): the buttons of its boxes, the words of its own dialogs, the
// pictures' names, and what it says when it cannot do what the browser asked.

#include <string>

#include <nlohmann/json.hpp>

#include "platform/ui/Types.h"

namespace vs::ui::web {

// A message box button's caption, with its accelerator ("&Sim").
std::string ButtonCaption(TMsgDlgBtn Button, int Language);

// The words of the browser side ("ok", "cancel", "busy", the glyphs' names ...).
nlohmann::json Words(int Language);

// Why a request was not done, as the person reads it. The log keeps the driver's own reason.
enum class Refusal {
    Request,       // a request a person could not have made (forged, or of another drawing)
    Gone,          // the control is no longer on the screen
    Disabled,      // disabled, or it cannot take the focus
    Behind,        // another window is on top
    ReadOnly,      // the field or column cannot be changed
    BoxOpen,       // a message box waits for its answer
    TooLong,       // the text is longer than a field takes
    NoFile,        // no file was chosen
    OneFile,       // several files where one is asked for
    FileMissing,   // the chosen file did not arrive
    NoFileName,    // a save without a file name
    NoPrinter,     // a printer that is not offered
    Copies,        // copies out of range
    Ended,         // the session has ended
};
std::string RefusalText(Refusal Why, int Language);

// A value the form's rules threw away as soon as it was typed: "'abc' não foi aceito em Código."
std::string NotTakenText(const std::string& Value, const std::string& Where, int Language);

}  // namespace vs::ui::web
