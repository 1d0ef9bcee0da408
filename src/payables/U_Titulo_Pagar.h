#pragma once
// TF_Titulo_Pagar: the payable-title list. Besides its screen it is the record host of the
// payable-title editor: Q_TituloPagar's current row is the title the editor edits, and the
// record rules (insert defaults, the checks before post, the edit refresh, the delete guards)
// are this query's events, so they run however the title is opened. The inbound-invoice
// editor creates the form without showing it, opens one title (or inserts one) and hands it
// to F_Titulo_Pagar_Detalhe.

#include <functional>
#include <optional>
#include <string>

#include "platform/data/DBTables.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_EntryGrid2.h"

class TF_Titulo_Pagar_Detalhe;
class TF_Titulo_Pagar_DataPagamento;

namespace vs::payables {
// What the inbound-invoice editor tells the payable forms about its current invoice while it
// exists (the editor installs the provider and removes it when it goes away).
struct TNotaEntradaDoTitulo {
    double SequencialNotaEntrada = 0;
    double CodigoEmpresa = 0;
    double CodigoFornecedor = 0;  // 0 when the invoice has a customer instead
    double CodigoCliente = 0;
    double ValorTotal = 0;
    double NotaEntrada = 0;
    std::string Especie;
    double SequencialCategoriaEntrada = 0;
    std::string Flag;                        // the due-date operation: "Adiciona" ...
    std::string InsereDataVencimentoTitulo;  // "S" when the invoice editor proposed a due date
};
using TProvedorNotaEntrada = std::function<std::optional<TNotaEntradaDoTitulo>()>;
extern TProvedorNotaEntrada NotaEntradaAtual;
}  // namespace vs::payables

class TF_Titulo_Pagar : public TF_EntryGrid2 {
public:
    explicit TF_Titulo_Pagar(TComponent* AOwner);
    ~TF_Titulo_Pagar() override;

    // Data
    TQuery* Q_TituloPagar;
    TUpdateSQL* UpdateSQL1;
    TDataSource* DS_TituloPagar;
    TQuery* Q_Empresa;
    TDataSource* DSEmpresa;
    TQuery* Q_BloqueiaAlteracaoTitulo;
    TQuery* Q_Ocorrencias;
    TQuery* Q_ValidaEmpresa;

    // Criteria panel and grid
    TPanel* Panel_Criterio;
    TComboBox* Combo_Empresa;  // items "(09) name"; Objects hold nothing: codes in CodigosEmpresa
    TComboBox* ComboBox1;
    TComboBox* ComboBox2;
    TEdit* Word_Search;
    TRadioButton* RB_Maiusculas;
    TRadioButton* RB_Minusculas;
    TRadioButton* RB_Identico;
    TCheckBox* CB_Abertos;
    TCheckBox* CB_Liquidados;
    TCheckBox* CB_Vencidos;
    TCheckBox* CB_PagFor;
    TButton* B_Pesquisa;
    TDBGrid* DBGrid1;
    // The "PagFor" column's pictures: an electronic payment pending, or none.
    TImage* Image_PagFor_Pendente;
    TImage* Image_PagFor_Nenhum;
    TSpeedButton* B_Recibo;

    // State
    std::string sql_titulo_pagar;
    std::string v_origem = "O";
    int titulo = 0, utiliza_devolucao = 0, v_CadastroContrato = 0, vCapitalGiro = 0;
    double v_ValorContrato = 0;
    std::vector<double> CodigosEmpresa;  // parallel to Combo_Empresa's items

    // Record rules
    bool habilitarDataEmissao(TDataSet* DataSet);
    bool ValidaDataEmissao(TDataSet* DataSet);
    int DiasEmissaoTituloAvulso();
    void AtualizaTipoDesconto();
    // The company chosen in the combo (0 for "<Todas>").
    double EmpresaEscolhida() const;
    void SelecionaEmpresa(double Codigo);

    // Screen
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void B_NovoClick(TObject* Sender);
    void B_AlteraClick(TObject* Sender) override;
    void B_ExcluiClick(TObject* Sender) override;
    void B_PesquisaClick(TObject* Sender);
    void B_ReciboClick(TObject* Sender);
    void ComboBox1Change(TObject* Sender);
    void Combo_EmpresaCloseUp(TObject* Sender);
    void FormKeyPress(TObject* Sender, char32_t& Key) override;
    TColor CorDoTitulo(bool LinhaSelecionada) const;
    // Opens Q_TituloPagar with the given criteria parameters (the search and the record host).
    void AbreTitulos(double Empresa, double Chave, bool Aberto, bool Liquidado, bool Vencido, int RetornoPagFor);
    // Reopens it with the SQL text it holds and its RETORNO_PAGFOR as they are.
    void ReabreTitulos(double Empresa, double Chave, bool Aberto, bool Liquidado, bool Vencido);

private:
    void Q_TituloPagarBeforeOpen(TDataSet* DataSet);
    void Q_TituloPagarAfterOpen(TDataSet* DataSet);
    void Q_TituloPagarAfterInsert(TDataSet* DataSet);
    void Q_TituloPagarAfterEdit(TDataSet* DataSet);
    void Q_TituloPagarBeforePost(TDataSet* DataSet);
    void Q_TituloPagarAfterPost(TDataSet* DataSet);
    void Q_TituloPagarBeforeDelete(TDataSet* DataSet);
    void Q_TituloPagarAfterScroll(TDataSet* DataSet);
};

extern TF_Titulo_Pagar* F_Titulo_Pagar;
