#pragma once
// The screens' requests as the browser posts them ({"events":[{"t":"click","id":7}, ...]}),
// decoded before anything of them runs: a request nested deeper than the events' own shape, one
// without its list of events, an event without its kind or with a field of another type than
// the browser side sends is refused whole, so that no event of it reaches the screens.

#include <cstddef>
#include <string>

namespace vs::ui::web {

// Events one request may carry.
inline constexpr std::size_t kMaxEvents = 100;

struct EventsCheck {
    std::string refusal;    // why the request is refused; empty when it may go to the screens
    std::size_t events = 0;
    bool person = false;    // an event of the person's, not only the tab's own polling
};

EventsCheck CheckEvents(const std::string& request);

}  // namespace vs::ui::web
