#pragma once
// TF_Titulo_Pagar_DataPagamento: the payment receipts of the selected payable titles, one per
// party (customer or supplier) and liquidation state, in the layout the setting
// IMPRIME_RECIBO_PAGAR chooses (A to F, A one per title); for layouts C and D it first asks the
// payment date. Layouts B to F declare the amount paid, in digits and in words alike.
#include <string>
#include <vector>

#include "platform/print/Report.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Filter.h"

namespace vs::payables {
// One receipt as the layouts print it.
struct TRecibo {
    std::string Fornecedor, Endereco, Cidade, Documento, Fone, Banco, Agencia, Conta;
    std::string Titulos, Emissoes, Vencimentos, Observacao, Frase;
    std::vector<std::string> Formas;
    std::vector<std::string> Observacoes;  // layout C: the title line ("" when it repeats) and the observation
    double ValorPago = 0, ValorFormas = 0, Acrescimos = 0, Descontos = 0, Valor = 0, Liquido = 0;
    bool Liquidado = false;
};
struct TEmpresaRecibo {
    std::string Nome, Endereco, Cidade, Documento, Inscricao, Fone;
    std::string Municipio;  // the city alone
};
// The printed lines of one copy of a receipt ("1ª Via" ...; empty for a single copy); DataExtenso
// is the date of its last line (the due date in layout A).
std::vector<std::string> LinhasRecibo(char Layout, const TEmpresaRecibo& Empresa, const TRecibo& Recibo,
                                      const std::string& Via, const std::string& DataExtenso);
// "15 de Março de 2024".
std::string DataPorExtenso(TDateTime Data);
}  // namespace vs::payables

class TF_Titulo_Pagar_DataPagamento : public TFilter {
public:
    explicit TF_Titulo_Pagar_DataPagamento(TComponent* AOwner);
    ~TF_Titulo_Pagar_DataPagamento() override;
    TEdit* data_pagamento;
    std::string v_lista_valor_liquidado = "N";
    double v_valor_titulo = 0;
    TBandReport *ppReport1, *ppReport2, *ppReport3, *ppReport4, *ppReport5, *ppRLayout_F;
    // The report printed last.
    TBandReport* UltimoRelatorio = nullptr;
    void B_OKClick(TObject* Sender) override;
    // The receipts of the titles: key list 0, the layout, the preview.
    void ImprimeRecibos(const std::vector<double>& Chaves, double ChaveAtual, double Empresa, const std::string& NumeroAtual);

private:
    std::vector<std::vector<std::string>> paginas_;
    size_t pagina_ = 0;
    std::vector<TReportImage*> logos_;
    TBandReport* NovoRelatorio(const std::string& Nome);
};
extern TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento;
