#pragma once
// The web worker of this copy of the UI layer (see WebWorker.h).

#include <memory>

#include "platform/ui/web/WebWorker.h"

namespace vs::ui::web {

std::unique_ptr<IWebWorker> CreateWebWorker(const TWebOptions& Options);

}  // namespace vs::ui::web
