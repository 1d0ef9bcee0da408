#pragma once
// TF_Notas_Destinadas_Mde (global F_Notas_Destinadas_Mde): the recipient's manifestation for the
// keys chosen in the list's XML inbox: the event, its date, justification and time zone. The
// list fills it, shows it and sends the events on the OK result.

#include "platform/ui/StdCtrls.h"
#include "platform/ui/cxGridEditors.h"
#include "src/core/C_Filter5.h"

class TF_Notas_Destinadas_Mde : public TFilter5 {
public:
    explicit TF_Notas_Destinadas_Mde(TComponent* AOwner);
    ~TF_Notas_Destinadas_Mde() override;

    TMemo* Memo1;           // "Chaves", one access key per line
    TcxDateEdit* cxDataEvento;  // "Data Evento"
    TComboBox* ComboBox1;   // "Evento"
    TMemo* Memo2;           // "Justificativa"
    TEdit* edFuso;          // "Fuso"

    // The event type sent for a position of ComboBox1: 0 -> 2 (science), 1 -> 1 (confirmation),
    // 2 -> 3 (not recognised), 3 -> 4 (not performed); 4 and 5 (disagreement and its
    // cancellation) are CT-e events and have no NF-e type (0).
    static int TipoEvento(int Posicao);
};

extern TF_Notas_Destinadas_Mde* F_Notas_Destinadas_Mde;
