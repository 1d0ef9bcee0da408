// The captions of a form's inputs, as a person sees them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/ui/StdCtrls.h"

namespace vs::test {

// Each input is named by a label of Dono with its caption, on the input's parent, at its left
// edge just above it.
inline void EsperaLegendas(TComponent& Dono, std::initializer_list<std::pair<TControl*, std::string>> Casos) {
    for (const auto& [campo, legenda] : Casos) {
        SCOPED_TRACE(campo->Name());
        TCustomLabel* rotulo = nullptr;
        for (int i = 0; i < Dono.ComponentCount(); ++i)
            if (auto* l = dynamic_cast<TCustomLabel*>(Dono.Components(i)); l && l->FocusControl() == campo) rotulo = l;
        ASSERT_NE(rotulo, nullptr);
        EXPECT_EQ(rotulo->Caption(), legenda);
        EXPECT_EQ(rotulo->Parent(), campo->Parent());
        EXPECT_EQ(rotulo->Left(), campo->Left());
        EXPECT_LT(rotulo->Top(), campo->Top());
    }
}

}  // namespace vs::test
