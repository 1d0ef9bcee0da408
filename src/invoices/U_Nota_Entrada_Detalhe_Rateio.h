#pragma once
// The financial cost distribution of the inbound-invoice editor (group " Distribuição
// Financeira " of the tab "Financeiro"): Q_DistribuicaoCusto with its update object, the balance
// Q_Total_Custo (to the cent) that proposes the rest and gates the payable buttons, add, modify
// and delete of manual lines with their permission checks, the line editor with its commitment,
// cost-object and account checks (unified chart of accounts or not) and the checks before a line
// is posted. Lines from the items' distribution (ORIGEM "A") are read-only here.

#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"

class TF_Nota_Entrada_Detalhe_Novo;

class TF_Nota_Entrada_Detalhe_Custo_Novo : public TF_DetailGrid2 {
public:
    TF_Nota_Entrada_Detalhe_Custo_Novo(TComponent* AOwner, TF_Nota_Entrada_Detalhe_Novo& Editor);

    TGroupBox* GroupBox1;  // "Destino"
    TLabel* Label1;        // "Empenho" / "Conta Contábil"
    TDBEdit* DBEdit2;      // CODIGO_EMPENHO
    TButton* b_empenho;
    TDBText* DBText2;      // DESCRICAO_EMPENHO
    TDBEdit* DBEdit1;      // CODIGO_OBJETO_CUSTO
    TButton* b_ObjetoCusto;
    TDBText* DBText1;      // DESCRICAO_OBJETO_CUSTO
    TPanel* Panel1;
    TDBEdit* DBEdit3;      // CONTA
    TButton* b_ContaContabil;
    TDBText* DBText3;      // DESCRICAO_CONTA_CONTABIL
    TPanel* Panel2;
    TDBEdit* DBEdit4;      // VALOR
    TDBText* DBText4;      // VALOR_DISTRIBUIDO
    TDBText* DBText5;      // A_DISTRIBUIR
    TQuery* Q_ContaContabil;

    int plano_contas_unificado = 0;
    bool vchecaFormShow = false;
    double new_conta = 0, old_conta = 0;

    void FormShow(TObject* Sender) override;
    void DBEdit2Enter(TObject* Sender);
    void DBEdit2Exit(TObject* Sender);
    void DBEdit1Exit(TObject* Sender);
    void DBEdit3Exit(TObject* Sender);
    void verifica_conta_contabil(const Variant& Conta);
    // The searches of the three fields (F3 in the field presses its button).
    void b_empenhoClick(TObject* Sender);
    void b_ObjetoCustoClick(TObject* Sender);
    void b_ContaContabilClick(TObject* Sender);

private:
    double Referenciada() const;  // the invoice's related-document rule (0: none)
    void Escolhe(TDBEdit* Campo, const Variant& Valor);
    void ContaDoEmpenho();
    bool Novo_ou_Trocado() const;
    TF_Nota_Entrada_Detalhe_Novo& E;
};

class TCustoNotaEntrada : public TComponent {
public:
    explicit TCustoNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);

    TF_Nota_Entrada_Detalhe_Novo& E;
    TUpdateSQL* Upd_DistribuicaoCusto;
    TQuery* Q_validaAlteracaoDistribuicao;  // cost lines of a budget item the items' distribution also uses
    TSpeedButton* b_AdicionaCusto;
    TSpeedButton* b_ModificaCusto;
    TSpeedButton* b_ExcluiCusto;
    TPopupMenu* PopupMenu8;
    TF_Nota_Entrada_Detalhe_Custo_Novo* EditorLinha();

    void b_AdicionaCustoClick();
    void b_ModificaCustoClick();
    void b_ExcluiCustoClick();
    void ReabreTotal();

    void Q_DistribuicaoCustoAfterInsert(TDataSet* DataSet);
    void Q_DistribuicaoCustoBeforePost(TDataSet* DataSet);
    void Q_DistribuicaoCustoAfterScroll(TDataSet* DataSet);
    void Q_Total_CustoAfterOpen(TDataSet* DataSet);

private:
    double Nota() const;
    void VerificaPermissao(const std::string& Sem, const std::string& SemAprovados);
    TF_Nota_Entrada_Detalhe_Custo_Novo* linha_ = nullptr;
};

// The setting Data_Sistema_Custo_NE later than the header's entry date (both set): the cost
// system does not apply to the invoice.
bool AntesDoSistemaCusto(TDataSet* Cabecalho);
