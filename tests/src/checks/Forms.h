// The table of the plug-in's forms, each with how the check builds it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/rtl/Component.h"

namespace vs::checks {

struct FormEntry {
    std::string name;  // the form's class
    // Builds it owned by `owner`; returns the component to look at (the form).
    std::function<TComponent*(TComponent* owner)> make;
    bool global = false;  // the library's own instance, looked at and left alone
    bool show = true;     // shown before it is looked at (OnShow builds what it opens)
};

template <class F>
FormEntry Owned(const char* name) {
    return {name, [](TComponent* owner) -> TComponent* { return Create<F>(owner); }};
}

// A form another form builds and shows with its own rows (a list's detail): built here, as its
// list builds it, but not shown alone. Its list's entry shows it where the list does.
template <class F>
FormEntry Built(const char* name) {
    return {name, [](TComponent* owner) -> TComponent* { return Create<F>(owner); }, false, false};
}

// One of the library's global instances, made when it starts (InicializaBiblioteca).
template <class F>
FormEntry Global(const char* name, F*& instance) {
    return {name, [&instance](TComponent*) -> TComponent* { return instance; }, true, false};
}

const std::vector<FormEntry>& FormTable();

}  // namespace vs::checks
