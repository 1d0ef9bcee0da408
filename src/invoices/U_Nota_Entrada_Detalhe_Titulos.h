#pragma once
// The payable titles of an inbound invoice on the editor's financial tab: the list
// Q_Titulo_Pagar with its update object and events, the generation of the invoice's titles
// (carrier freight installments written here, or one title completed in the payable-title
// forms), their change and removal, the due-date proposal, the advances and receivables
// compensated on the invoice, and the check of the titles' total.

#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Menus.h"

class TF_Nota_Entrada_Detalhe_Novo;

// One installment of a carrier's freight-payment rule.
struct TParcelaFrete {
    int Numero = 0;
    double Percentual = 0;
    int DiasVencimento = 0;
};

// The values of the freight installments: the withheld sum is taken off the balance once and
// the rest shared by the rule's percentages, each share rounded to the cent and the last
// installment taking what is left, so the installments add up to balance less withheld.
std::vector<double> ValoresParcelasFrete(double Saldo, double Retido, const std::vector<TParcelaFrete>& Regra);

class TTitulosNotaEntrada : public TComponent {
public:
    explicit TTitulosNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor);
    ~TTitulosNotaEntrada() override;

    TF_Nota_Entrada_Detalhe_Novo& E;
    TUpdateSQL* Upd_Titulo_Pagar;
    // The compensated receivables' rows of the invoice; the list is read-only, nothing applies it.
    TUpdateSQL* Up_Titulo_Compensacao;
    TQuery* Q_VerificaTransportadora;
    TQuery* Q_ExcluirTitulos;
    TQuery* Q_Empenho;
    TQuery* Q_ParametrosFinanceiro;
    TQuery* Q_TaxaDescontoContratual;
    TQuery* Q_GeraTituloPagar;            // one automatic freight installment
    TStoredProc* SP_ComplementoTitulo;    // KODRU_FIN.COMPLEMENTO_TITULO: the next title number
    TPopupMenu* PopupMenu3;
    TMenuItem* Adiciona2;
    TMenuItem* Modifica2;
    TMenuItem* Exclui2;

    // State of one generation, read by the payable-title forms.
    std::string flag;
    bool InseriuCompensacao = false;
    std::string InsereDataVencimentoTitulo;

    void b_add_vencimentoClick();
    void b_modifica_vencimentoClick();
    void b_exclui_vencimentoClick();

    bool Valida_GeracaoTitPagar_ImpostosRetidos(double SequencialNota);
    // The proposed due date as text ("" when none): from purchase orders, or from the sales
    // orders of key list 70.
    void SugereDataVencimento(bool OrdemCompra, std::string& Data);
    // Links the liquidated advances of the invoice's delivered purchase orders.
    void IncluiAdiantamentosOrdemCompra(TQuery* Adiantamentos, TQuery* OrdensEntregues, double ValorTotal, double Nota);
    void Verifica_Vencimento();
    // The list's "Valor" footer: the sum of VALOR_TITULO (what each title covers of this
    // invoice), refreshed on open, post and delete; Null while the list is closed.
    Variant SomaRodape;
    void AtualizaRodape();
    // The compensated receivables' footers ("Valor Aberto", "Valor", "Valor Compensado"), kept
    // the same way for Q_Titulo_Compensacao.
    struct TRodapeCompensados {
        Variant ValorAberto = Variant::Null(), Valor = Variant::Null(), ValorCompensado = Variant::Null();
    } RodapeCompensados;
    void AtualizaRodapeCompensados();

    void Q_Titulo_PagarAfterOpen(TDataSet* DataSet);
    void Q_Titulo_PagarAfterInsert(TDataSet* DataSet);
    void Q_Titulo_PagarBeforePost(TDataSet* DataSet);
    void Q_Titulo_PagarAfterScroll(TDataSet* DataSet);
    void Q_Titulo_CompensacaoAfterOpen(TDataSet* DataSet);

    // The title number of the next title of the invoice (KODRU_FIN.COMPLEMENTO_TITULO).
    std::string NumeroTitulo();
    // Reopens a list of the invoice.
    void Reabre(TQuery* Q);

private:
    double Nota();
    double Pago();
    void RestauraEditor();
    void GeraParcelasFrete(double Saldo, double Retido, double Local, double Favorecido, double& Chave);
    void GeraTituloFormulario(double Saldo, double Retido, double Total, double Local, double Favorecido, double& Chave);
    void VinculaCompensacao(bool UtilizaCompensacao, double Chave);
};

TTitulosNotaEntrada* MontaTitulos(TF_Nota_Entrada_Detalhe_Novo& Editor);
