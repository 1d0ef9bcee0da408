/*
 * Builds the manifestation dialog in code: the constructor creates the labels and inputs in order
 * and publishes the form in the global, and the inputs are then reached through public fields. The
 * position picked in ComboBox1 becomes an event type through TipoEvento, so the order of the list
 * and of the table there must change together.
 */
#include "src/xml_import/U_Notas_Destinadas_Mde.h"

#include "platform/rtl/Clock.h"

TF_Notas_Destinadas_Mde* F_Notas_Destinadas_Mde = nullptr;

TF_Notas_Destinadas_Mde::TF_Notas_Destinadas_Mde(TComponent* AOwner) : TFilter5(AOwner) {
    SetName("F_Notas_Destinadas_Mde");
    SetCaption("Manifestação do Destinatário");
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SpeedButton2->SetCaption("Envia");
    auto rotulo = [this](const char* nome, const char* texto) {
        NovoComponente<TLabel>(this, this, nome)->SetCaption(texto);
    };
    rotulo("lbChaves", "Chaves");
    Memo1 = NovoComponente<TMemo>(this, this, "Memo1");
    Memo1->SetReadOnly(true);
    Memo1->SetScrollBars(ssVertical);
    rotulo("lbDataEvento", "Data Evento");
    cxDataEvento = NovoComponente<TcxDateEdit>(this, this, "cxDataEvento");
    cxDataEvento->SetDate(Now());
    rotulo("lbEvento", "Evento");
    ComboBox1 = NovoComponente<TComboBox>(this, this, "ComboBox1");
    ComboBox1->SetStyle(csDropDownList);
    for (const char* e : {"Conhecimento da Operação", "Confirmação da Operação", "Desconhecimento da Operação",
                          "Operação não realizada", "Desacordo", "Cancelamento Desacordo"})
        ComboBox1->Items()->Add(e);
    rotulo("lbJustificativa", "Justificativa");
    Memo2 = NovoComponente<TMemo>(this, this, "Memo2");
    rotulo("lbFuso", "Fuso");
    edFuso = NovoComponente<TEdit>(this, this, "edFuso");
    edFuso->SetText("-03:00");
    // A disabled control can't take the focus, so with the event fixed the cursor goes to the
    // justification.
    OnShow = [this](TObject*) {
        if (ComboBox1->Enabled())
            ComboBox1->SetFocus();
        else
            Memo2->SetFocus();
    };
    // The first live instance keeps the global; a later one neither takes it nor clears it when
    // destroyed.
    if (!F_Notas_Destinadas_Mde) F_Notas_Destinadas_Mde = this;
}

TF_Notas_Destinadas_Mde::~TF_Notas_Destinadas_Mde() {
    if (F_Notas_Destinadas_Mde == this) F_Notas_Destinadas_Mde = nullptr;
}

// With nothing selected the position is -1, which also gives 0.
int TF_Notas_Destinadas_Mde::TipoEvento(int Posicao) {
    static constexpr int tipos[] = {2, 1, 3, 4};
    return Posicao >= 0 && Posicao < 4 ? tipos[Posicao] : 0;
}
