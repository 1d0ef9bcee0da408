// The serial bar-code reader of the payment-modality form: its settings, its packets and its button.
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <array>
#include "platform/rtl/DateTime.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/banking/U_Banco.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/payables/ModalidadeCodigos.h"
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade_Comum.h"

using namespace vs::payables;
using namespace vs::payables::modalidade;

// ---- serial bar-code reader

void TF_Titulo_Pagar_Detalhe_Modalidade::ConfiguraLeitor() {
    try {
        // The port is closed before its settings change and reopened at the end, so a station with
        // no row in the parameter query is left with the reader closed and no message.
        if (ComPortLeitor->Connected()) ComPortLeitor->Close();
        Q_ParametroPerifericos->Close();
        Q_ParametroPerifericos->ParamByName("CODIGO_EMPRESA")->SetValue(EmpresaAtual());
        Q_ParametroPerifericos->ParamByName("ESTACAO")->SetValue(Variant(AnsiUpperCase(NomeMaquinaCliente())));
        Q_ParametroPerifericos->Open();
        if (Q_ParametroPerifericos->IsEmpty()) return;
        auto col = [this](const char* n) { return Q_ParametroPerifericos->FieldByName(n); };
        ComPortLeitor->Port = col("PORTA_LEITOR")->AsString();
        int baud = static_cast<int>(col("BITS_SEGUNDOS_LEITOR")->AsInteger());
        // A speed outside this list is skipped and the port keeps the rate it had; data bits
        // outside 5 to 8 are treated the same way.
        for (int b : {2400, 4800, 9600, 14400, 19200, 38400})
            if (b == baud) ComPortLeitor->BaudRate = b;
        int dados = static_cast<int>(col("BITS_DADOS_LEITOR")->AsInteger());
        if (dados >= 5 && dados <= 8) ComPortLeitor->DataBits = dados;
        double parada = col("BITS_PARADA_LEITOR")->AsFloat();
        // Anything but exactly 1 or 1.5 selects two stop bits.
        ComPortLeitor->StopBits = parada == 1 ? TStopBits::sbOneStopBit : parada == 1.5 ? TStopBits::sbOne5StopBits : TStopBits::sbTwoStopBits;
        std::string paridade = col("PARIDADE_LEITOR")->AsString();
        // The text must match to the letter, accent included; what matches none of the four names
        // ends as space parity.
        ComPortLeitor->Parity = paridade == "Nenhum" ? TParityBits::prNone
                                : paridade == "Par"  ? TParityBits::prEven
                                : paridade == "Ímpar" ? TParityBits::prOdd
                                : paridade == "Marca" ? TParityBits::prMark
                                                      : TParityBits::prSpace;
        std::string fluxo = col("CONTROLE_FLUXO_LEITOR")->AsString();
        // Unlike parity there is no fallback here: an unknown text leaves the flow control as it
        // was.
        if (fluxo == "Nenhum") ComPortLeitor->SetFlowControl(TFlowControl::fcNone);
        else if (fluxo == "Hardware") ComPortLeitor->SetFlowControl(TFlowControl::fcHardware);
        else if (fluxo == "Software") ComPortLeitor->SetFlowControl(TFlowControl::fcSoftware);
        ComDataPacketLeitor->StartString.clear();
        // A packet has no start mark and ends at CR LF, so the reader must send both after the
        // code for ComDataPacketLeitorPacket to receive it.
        ComDataPacketLeitor->StopString = "\r\n";
        ComPortLeitor->Open();
    } catch (Exception&) {
        MessageDlg("Problemas ao abrir conexão com o leitor de CodBar!\rVerifique as suas configurações no cadastro de parâmetros ou no botão"
                   " \"Leitor\" desta Tela!",
                   mtError, {mbOK});
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ColocaNoEdit(const std::string& Nome, const std::string& Texto) {
    // A name that finds no edit is passed over silently.
    if (auto* e = Controle<TCustomEdit>(Nome)) e->SetText(Texto);
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ComDataPacketLeitorPacket(TObject*, const std::string& Str) {
    if (!MainTable || !MainTable->Active()) return;
    // The target edit depends on the current bank, layout and modality, so it is worked out again
    // for each packet. An empty name means there is nowhere to put the code, and the scan is
    // dropped after the message.
    std::string alvo = EditLeitor(BancoModalidade(), leiaute_pagfor, Campo("MODALIDADE_PAGAMENTO"));
    if (alvo.empty()) {
        MessageDlg("Atenção!\rInforme o Banco da Modalidade para Ler o Codbar!", mtError, {mbOK});
        return;
    }
    ColocaNoEdit(alvo, Trim(Str));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_LeitorClick(TObject*) {
    try {
        if (ComPortLeitor->Connected()) ComPortLeitor->Close();
        // Settings chosen in the dialog act on the port alone; the next ConfiguraLeitor that finds
        // a parameter row sets the port from that row again.
        ComPortLeitor->ShowSetupDialog();
        // The port is reopened however the dialog was closed, unless it is already connected.
        if (!ComPortLeitor->Connected()) ComPortLeitor->Open();
    } catch (Exception&) {
        // the indicators show what came of it
    }
}
