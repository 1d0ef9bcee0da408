#pragma once
// The earlier way of relating inbound and outbound invoices to an invoice: plain edits on two
// tabs and a save that writes the reference rows at once. The editor holds it for its whole
// life; references are entered through the dialog of the "Documentos Relacionados" tab.

#include <string>

#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Form5.h"

class TDocumentosNotaEntrada;

class TF_Nota_Entrada_Detalhe_Documentos_Novo : public TF_Single_Form5 {
public:
    TF_Nota_Entrada_Detalhe_Documentos_Novo(TComponent* AOwner, TDocumentosNotaEntrada& Documentos);
    ~TF_Nota_Entrada_Detalhe_Documentos_Novo() override;
    TDocumentosNotaEntrada& D;

    TSpeedButton *B_Novo, *B_Grava;
    TPageControl* pc_Notas;
    TTabSheet *ts_nota_entrada, *ts_nota_saida;
    // Nota Entrada
    TLabel *lblEmpresaEntrada, *lblNomeEntrada;
    TEdit *edtCNPJ, *edtNumeroEntrada, *edtSerieEntrada, *edtEspecieEntrada;
    TSpeedButton *b_cnpj, *b_nota_entrada;
    // Nota Saída
    TLabel *lblEmpresaSaida, *lblNomeSaida;
    TEdit *edtRomaneio, *edtNumeroSaida, *edtSerieSaida, *edtEspecieSaida;
    TSpeedButton *b_romaneio, *b_nota_saida;

    Variant nota_entrada_relacionada, nota_saida_relacionada, result;
    std::string seq_anterior, seq_atual, cgc_anterior, cgc_atual, rom_anterior, rom_atual, sql_busca;

    void FormShow(TObject* Sender) override;
    void pc_NotasChange(TObject* Sender);
    void B_GravaClick(TObject* Sender);
    void B_NovoClick(TObject* Sender);
    void edtCNPJExit(TObject* Sender);
    void edtNumeroEntradaExit(TObject* Sender);
    void edtRomaneioExit(TObject* Sender);
    void edtNumeroSaidaExit(TObject* Sender);
    void b_cnpjClick(TObject* Sender);
    void b_nota_entradaClick(TObject* Sender);
    void b_romaneioClick(TObject* Sender);
    void b_nota_saidaClick(TObject* Sender);

    // Writes the references of the active tab; false after a refusal (shown, nothing written).
    bool Grava();

private:
    void Limpa();
    void FocaPrimeiro();
    // The chosen value into the edit as text and the edit's exit run.
    void Pesquisa(TEdit* Campo, const std::string& Sql, int Coluna);
};

extern TF_Nota_Entrada_Detalhe_Documentos_Novo* F_Nota_Entrada_Detalhe_Documentos_Novo;
