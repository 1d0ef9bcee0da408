// A box that a check inside the import's save transaction raises: thrown as a silent abort and
// shown once the transaction is rolled back, so no other user's save waits on the database's
// write lock while this user reads it.
#pragma once

#include <string>

#include "platform/rtl/SysUtils.h"

class ECaixaAposTransacao : public EAbort {
public:
    ECaixaAposTransacao(std::string texto, std::string titulo, int flags)
        : Texto(std::move(texto)), Titulo(std::move(titulo)), Flags(flags) {}
    std::string Texto, Titulo;
    int Flags;
};
