#pragma once

#include "platform/ui/Types.h"

namespace vs::ui {

// A message box button by its name ("Yes", "NoToAll"), as the logs and the browser's answers give it.
const char* ButtonName(TMsgDlgBtn Button);

}  // namespace vs::ui
