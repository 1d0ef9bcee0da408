#pragma once
// TF_Titulo_Pagar_Detalhe_Modalidade: how one payment modality of a payable title is paid:
// the paying bank (one tab page per bank), the modality of that bank's layout, the favoured
// account, a boleto's bar code or typed line, a collection bar code typed as four blocks,
// the Pix key, and the serial bar-code reader. The record is the title editor's
// Q_Titulo_Modalidade row; the form keeps no copy of it. What differs from bank to bank is
// data (the tables in the module), not a copy of the handlers per bank.
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/data/MemTable.h"
#include "platform/os/SerialPort.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_DetailGrid2.h"

namespace vs::payables {
// The kind of page a modality shows inside its bank's tab.
enum class TPaginaModalidade { Credito, Boleto, Tributo, Veiculo, Contas, Pix };
constexpr int kPaginasModalidade = 6;
// One bank tab: the page, its inner pages and the controls the shared handlers work on.
struct TAbaBanco {
    int Banco;
    int Leiaute;  // 237 only: 1 the "CNAB 240" tab, 2 the PagFor tab; 0 any
    const char* Aba;
    const char* Titulo;
    const char* Paginas;                   // inner page control
    const char* Sub[kPaginasModalidade];   // inner pages by kind ("" none)
    const char* Seletor;                   // "Código de Barra" / "Linha Digitável"
    const char* CodBar;                    // unbound bar-code edit
    const char* BancoBoleto;               // the boleto's bank (CODIGO_BANCO_FORNECEDOR)
    const char* TipoCodBar;                // its bar-code type (ID_TIPO_CODBAR)
    const char* LblBanco;
    const char* LblTipo;
    const char* Checadas;                  // modalities whose bar codes are checked on leaving
    bool ExigeBanco;                       // the boleto's bank comes first
    bool GravaCodigo;                      // the exit itself stores CODIGO_BARRA_BOLETO
    bool Listas;                           // modality lists from the database
};
// The bills-and-taxes page of a bank (collection bar code in four blocks).
struct TAbaArrecadacao {
    int Banco;
    const char* Seletor;
    const char* CodBar;
    const char* Blocos[4];
    const char* Vencimento;
    const char* Valor;
    bool ValorDocumento;  // also writes VALOR_DOCUMENTO
};
// A modality's page inside a bank tab, with the favoured-party (F) and favoured-data (D) panels.
struct TRegraPagina {
    int Banco;
    int Leiaute;
    TPaginaModalidade Pagina;
    const char* Codigos;
    bool F, D;
};
// A clearing channel that a modality of a bank implies.
struct TRegraCompensacao {
    int Banco;
    const char* Codigos;
    const char* Valor;  // "" clears
    int Quando;         // 0 editable record, 1 edit state only
};
// A Pix entry: key kind group and key memo of a tab.
struct TAbaPix {
    int Banco;
    const char* Tipo;
    const char* Chave;
    bool LimpaAoTrocar;           // changing the kind empties the key
    const char* QrCode = "";      // the QR-code text of modality 47
    const char* Finalidade = "";  // the page's purpose selector (FINALIDADE_DOC)
    int FinalidadePadrao = -1;    // its entry for a Pix payment
};
// The purpose items of a selector on FINALIDADE_DOC: the stored codes in the selector's order,
// with the captions the system gives them ("" shows the code).
struct TItemFinalidade {
    const char* Valor;
    const char* Texto;
};
const std::vector<TItemFinalidade>& FinalidadesItau();
const std::vector<TItemFinalidade>& FinalidadesBradesco();
// The purpose selectors of the older tabs: where each sits, the column it chooses and its items.
struct TSeletorFinalidade {
    const char* Nome;
    const char* Pagina;  // the tab or the page it sits on
    const char* Campo;
    std::vector<TItemFinalidade> Itens;
};
const std::vector<TSeletorFinalidade>& SeletoresFinalidade();
// Which items of a selector (none listed: the whole selector) a modality of the bank may choose:
// the modalities listed, or, with Exceto, every modality but those.
struct TItensPorModalidade {
    int Banco;
    int Leiaute;
    const char* Seletor;
    std::vector<int> Itens;
    const char* Modalidades;
    bool Exceto;
};
const std::vector<TItensPorModalidade>& ItensPorModalidade();
// How leaving a credit sheet's bank edit treats the bank: names it (empty when unknown), names
// it and warns of an unknown one, refuses an unknown one, or refuses it through ValidaBancoFornecedor.
enum class TSaidaBanco { Nomeia, Avisa, Recusa, Valida };
// The supplier account of a tab's credit sheet, by the names the tab gives its controls.
struct TContaCredito {
    const char* Aba;
    const char* Banco;   // the bank edit
    const char* Botao;   // its search
    const char* Conta[4];  // branch, branch digit, account, account digit ("" the generic name)
    TSaidaBanco Saida;
};
const std::vector<TContaCredito>& ContasCredito();
// The favoured-party panel (name) or favoured-data panel (person type and CPF or CNPJ) of a tab.
std::string PainelFavorecido(const std::string& Aba, bool Dados);
const TContaCredito* ContaDaAba(const std::string& Aba);
// The name of a branch or account edit (0 branch, 1 its digit, 2 account, 3 its digit).
std::string NomeEditConta(const TContaCredito& Conta, int Qual);
// A fixed modality list of a tab: each position stands for a code, with what it also does.
enum TEfeitoItem : unsigned {
    efLimpaConta = 1,          // branch, branch digit, account and account digit emptied
    efLimpaBanco = 2,          // also the supplier bank and its name
    efLimpaContribuinte = 4,   // taxpayer kind and identification cleared
    efPixChave = 8,            // Pix by key: the supplier's key proposed, account data cleared
    efPixQrCode = 16,          // Pix by QR code: account data and key cleared
    efReceita6106 = 32,        // new record: revenue code 6106, accrued revenue 0
    efFinalidadeSempre = 64,   // Finalidade written in any state (else only on insert)
    efLimpaFavorecido = 128,   // favoured name and person type emptied
    efContribuinte1 = 256,     // taxpayer kind "1"
    efLimpaFinalidade = 512,   // purpose emptied
    efLimpaSoConta = 1024,     // account and account digit emptied
};
struct TItemLista {
    const char* Texto;
    const char* Codigo;
    unsigned Efeitos;
    const char* Finalidade;  // "" leaves it
    int Banco;               // supplier bank written (0 none)
};
struct TListaFixa {
    const char* Combo;
    int Banco;
    int Leiaute;
    bool LimpaInss;            // INSS parameter cleared first (for every modality)
    bool LimpaInssSalvo16;     // cleared unless the modality is "16"
    const char* FinalidadeNovo;  // new record: FINALIDADE_DOC
    bool Contribuinte2Novo;      // new record: TIPO_CONTRIBUINTE 2
    const char* CompensacaoNovo; // new record: CODIGO_COMPENSACAO
    std::vector<TItemLista> Itens;
};
const std::vector<TListaFixa>& ListasFixas();
// The modalities of the Bradesco PagFor list (DBComboBox1) and of the HSBC list (DBComboBox2):
// the sub-page and caption each shows, how it sets the page's fields and what choosing it
// writes into the record.
enum : unsigned {
    apValorLeitura = 1,        // the value read-only (PagFor)
    apValorEditavel = 2,       // the value editable (PagFor)
    apDocTed = 4,              // PagFor DOC/TED panel on
    apHoraSaldo = 8,           // PagFor balance-check time shown
    apTipoDocumento = 16,      // PagFor document-type selector shown
    apLimpaInstrucao = 32,     // PagFor instruction cleared
    apAgenciaLeitura = 64,     // HSBC branch and digit read-only
    apContaLeitura = 128,      // HSBC account and digit read-only
    apFinalidadeLeitura = 256, // HSBC service type read-only
    apInss = 512,              // HSBC INSS-code row shown (else hidden and, on a choice, cleared)
    apBanco399 = 1024,         // HSBC: an empty supplier bank becomes 399 on a choice
    apBoleto399 = 2048,        // HSBC boleto: an empty boleto bank becomes 399 on a choice
    apSemBoleto399 = 4096,     // HSBC boleto: a boleto bank of 399 is cleared on a choice
};
struct TModalidadeLista {
    const char* Texto;
    const char* Codigo;  // "" for the blank entry, which changes nothing
    const char* Pagina;
    const char* Legenda;  // "" keeps the sub-page's caption
    unsigned Efeitos;
    std::vector<std::pair<const char*, const char*>> Grava;  // columns written on a choice
    bool GravaSoNovo;  // ... only while the record is new
};
// Which account fields of a bank's credit page a modality leaves open: the branch and account
// edits (the account only, when SoConta) are closed for SemConta, the supplier-bank edit (and
// its search, when SemBotao) for SemBanco.
struct TRegraConta {
    int Banco;
    int Leiaute;
    const char* SemConta;
    bool SoConta;
    const char* SemBanco;
    bool SemBotao;
};
const std::vector<TRegraConta>& RegrasConta();
const std::vector<TModalidadeLista>& ModalidadesPagFor();
const std::vector<TModalidadeLista>& ModalidadesHsbc();
// The panels of a tax page for a bank's tax modality; "" period caption hides the period.
struct TRegraTributo {
    int Banco;
    int Leiaute;
    const char* Codigos;
    const char* Periodo;
    bool Parcela, Receita, Outras, Ie, Divida, Servico, Honorario;
    int Referencia;  // -1 as it was, 0 disabled, 1 enabled, 2 shown (with the payment code)
};
const std::vector<TRegraTributo>& RegrasTributo();
// The tax-page panels of a tab, by the suffix of its controls.
const char* SufixoTributo(int Banco, const std::string& LeiautePagFor);

const std::vector<TAbaBanco>& AbasBanco();
const std::vector<TAbaArrecadacao>& AbasArrecadacao();
const std::vector<TRegraPagina>& RegrasPagina();
const std::vector<TRegraCompensacao>& RegrasCompensacao();
// The tab of a paying bank; nullptr when it has none.
const TAbaBanco* AbaDoBanco(int Banco, const std::string& LeiautePagFor);
// The page a modality shows on a bank's tab; nullptr when the rules name none.
const TRegraPagina* PaginaDaModalidade(int Banco, const std::string& LeiautePagFor, const std::string& Modalidade);
// The edit a scanned code goes to, by paying bank and modality; "" for a bank without one.
std::string EditLeitor(int Banco, const std::string& LeiautePagFor, const std::string& Modalidade);

// Registers the form with the payable-title editor (its IModalidadeTituloPagar factory).
void RegistraModalidadeTituloPagar();
}  // namespace vs::payables

class TF_Titulo_Pagar_Detalhe_Modalidade : public TF_DetailGrid2 {
public:
    explicit TF_Titulo_Pagar_Detalhe_Modalidade(TComponent* AOwner);
    ~TF_Titulo_Pagar_Detalhe_Modalidade() override;

    // ---- data
    TRxMemoryData* Q_Grid;
    TDataSource* DS_Grid;
    TQuery *Q_ModalidadePagFor, *Q_FinalidadeDocPagto, *Q_CompTipoServicoPagto, *Q_FinalidadeTedPagto;
    TDataSource *DS_ModalidadePagFor, *DS_FinalidadeDocPagto, *DS_CompTipoServicoPagto, *DS_FinalidadeTedPagto;
    TQuery *Q_EmpresaLocal, *Q_ParametroPerifericos;
    TComPort* ComPortLeitor;
    TComDataPacket* ComDataPacketLeitor;
    TTimer* TimerLeitor;

    // ---- controls above the pages and on the tool bar
    TPanel* Panel1;
    TDBEdit* DBEdit2;  // CODIGO_BANCO_MODALIDADE
    TDBText* DBText2;  // BANCO_MODALIDADE
    TSpeedButton *SpeedButton6, *SpeedButton7, *B_AtualizaCadForn, *B_Leitor;
    TPageControl* PageControl1;
    TDBEdit* DBEdit_Valor;
    // Banrisul clearing channel ("DOC" 700, "TED" 018, "PIX" 009) and its Pix panel
    TDBRadioGroup* rgpBanrisulCamaraCompensacao;
    TPanel* pnlBanrisulPix;
    TPanel* pnlPagadorItau;

    // ---- state
    std::string SQL_TipoDocUnb, SQL_FilialCitiBank, SQL_Boleto;
    std::string V_ModalidadePagamento;
    std::string leiaute_pagfor;
    double NovoCodBanco = 0;

    // A control of the form by its name (nullptr when absent).
    template <class T>
    T* Controle(const std::string& Nome) const {
        return dynamic_cast<T*>(FindComponent(Nome));
    }

    // ---- operations
    void FormCreate(TObject* Sender) override;
    void FormShow(TObject* Sender) override;
    void FormClose(TObject* Sender, TCloseAction& Action) override;
    void Grava() override;
    void B_GravaClick(TObject* Sender) override;
    void MostraTabBanco();
    void AtualizaCamposModalidade();
    void ReabreListasBanco();
    void CarregaCamposBoleto();
    void SetaValorCampoBoleto(bool todosCampos);
    void SetarCodBarraBoleto();
    void ModoCodigoBarras(const std::string& Modo);
    void AjustaLayoutTributos(const std::string& Modo);
    void ConfiguraLeitor();
    void ComDataPacketLeitorPacket(TObject* Sender, const std::string& Str);
    void B_LeitorClick(TObject* Sender);
    void DBEdit2Exit(TObject* Sender);
    void AtualizaBancoFornecedor(const vs::payables::TAbaBanco& Aba, bool LimpaSemPadrao);
    void AtualizaTipoCodBar(const vs::payables::TAbaBanco& Aba);
    void ValidaBancoFornecedor(TWinControl* Edit);
    // Leaving the credit sheet's bank edit of a tab.
    void SaidaBancoCredito(const vs::payables::TAbaBanco& Aba, TWinControl* Edit);
    // The supplier's bank a modality proposes: the one stored on this row, the supplier's, or
    // that of its entity's first active account (Null when none).
    Variant PropostaBancoFornecedor();
    // The FGTS box of a tab was clicked.
    void PagamentoFGTSChange(TDBCheckBox* Caixa);
    void BuscaParametroINSS();
    double TipoCodBarPadrao(double Banco);
    // The shared handlers of the bank tabs, for the tab's entry.
    void CodBarExit(const vs::payables::TAbaBanco& Aba);
    void CodBarEnter(const vs::payables::TAbaBanco& Aba);
    void ArrecadacaoExit(const vs::payables::TAbaArrecadacao& Aba);
    void BlocoExit(const vs::payables::TAbaArrecadacao& Aba, TWinControl* Bloco);
    void ChavePixKeyPress(const vs::payables::TAbaPix& Aba, char32_t& Key);
    void ChavePixExit(const vs::payables::TAbaPix& Aba);
    void TipoChavePixChange(const vs::payables::TAbaPix& Aba);
    void rgpBanrisulCamaraCompensacaoClick(TObject* Sender);
    // A position chosen in a fixed modality list.
    void ListaFixaChange(const vs::payables::TListaFixa& Lista, int Indice);
    void B_AtualizaCadFornClick(TObject* Sender);
    void dbeFilialCitiBankExit(TObject* Sender);
    // The document kind of the Unibanco GPS sheet, from the GPS codes.
    void psqTipoDocUnbClick(TObject* Sender);
    void EdtSicrediFavorecidoExit(TObject* Sender);
    // The panels and period caption of the tax page of the older tabs.
    void AjustaPaginaTributo(int Banco, const std::string& Modalidade);
    void SpeedButton6Click(TObject* Sender);
    // The searches: a choice is written into the record (true); a closed search changes nothing.
    bool PesquisaBancoFornecedor(TWinControl* Edit);
    bool PesquisaTipoCodBar(TWinControl* Edit);
    bool PesquisaParametroINSS(TWinControl* Edit);
    // F3 in a look-up edit clicks its search button when it can be used.
    void TeclaPesquisa(TObject* Sender, Word& Key, TControl* Botao);
    // Bradesco PagFor (237) and HSBC (399): the sub-page of the record's modality and its fields;
    // Escolha (the user chose it in the list) also writes the modality's defaults.
    void ArranjaModalidade(int Banco, const std::string& Modalidade, bool Escolha);
    void ListaModalidadeChange(int Banco, int Indice);
    void AdrockRadioGroup2Click(TObject* Sender);

private:
    using TItensGrupo = std::vector<std::pair<std::string, std::string>>;  // (caption, stored value)
    // A choice bound to a column of the modality record.
    TDBRadioGroup* GrupoDB(TWinControl* Pai, const std::string& Nome, const char* Campo, const TItensGrupo& Itens,
                           const char* Titulo = "");
    void MontaAbas();
    void MontaPagForHsbc();
    // Ties each input to a label that names it.
    void RotulaCampos();
    void ContaPorModalidade(const vs::payables::TAbaBanco& Aba, const std::string& Modalidade);
    void NomeBancoCredito(bool SoPreenchido);
    void Mensagem(const std::string& Texto, int Icone, const std::string& Titulo = "");
    void Recusa(const std::string& Texto, TMsgDlgType Tipo, TWinControl* Foco);
    bool Editavel() const;
    std::string Campo(const char* Nome) const;
    void Define(const char* Nome, const Variant& Valor);
    void Limpa(std::initializer_list<const char*> Nomes);
    void MostraPagina(const vs::payables::TAbaBanco& Aba, const vs::payables::TRegraPagina* Regra);
    void AjustaFGTS(const vs::payables::TAbaBanco& Aba, const std::string& Modalidade);
    void AjustaAbaSafra(const std::string& Modalidade);
    void ContaBanrisulPix();
    void PagadorItau();
    void EscolheFinalidadePix(const vs::payables::TAbaPix& Aba);
    bool TemFavorecido() const;
    void AplicaCompensacao(int Banco, const std::string& Modalidade);
    void RegrasLimpeza(int Banco, const std::string& Modalidade);
    void ColocaNoEdit(const std::string& Nome, const std::string& Texto);
    std::string leiaute() const;
    int BancoModalidade() const;
    TDataSource* DS_Titulo_Modalidade = nullptr;
    bool gravando_retorno_ = false;
};

extern TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade;
