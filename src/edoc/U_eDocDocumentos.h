#pragma once
// Boletos of invoices through the vendor's boleto service, shared by both e-document manager
// screens: the remittance type of the titles' default account, the titles of the load tab's
// invoices (list 9) or of the current NF-e (list 10), their "nosso número", the batch sent to
// the service, the consultation of what it registered and the print of the stored boletos.
//
// The service client and the issuing form live in the boleto area, which calls the e-document
// screens too; it installs them here at start-up (RegistraBoletosEdoc).

#include <functional>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/ComCtrls.h"

// One run of the boleto issuing form over the outbound notes of list 9 (NF-e of list 7).
class TVoucherDevolucao;
class TCanhotosPendentes;
class TValePalletNFe;

struct TGeracaoBoletoEdoc {
    int Empresa = 0;
    bool EnviaBoletoApenasSeNaoExistir = false;
    bool NotaDevolucao = false;
    int Operacao = 0;  // 0 send, 1 send again, 2 view
    bool Enviar = true, SomenteLinhaDigitavel = false, SomenteGerado = false;
};

struct TBoletosEdoc {
    // The issuing form's run; true when it succeeded.
    std::function<bool(const TGeracaoBoletoEdoc& Geracao)> Gerar;
    // Sends the titles to the boleto service as one batch (their observation query, the log).
    std::function<void(TDataSet* Titulos, TDataSet* Observacao, TRichEdit* Log)> Incluir;
    // Consults the titles of Solicitados at the service and prints the company's stored boletos.
    std::function<void(TDataSet* Solicitados, TRichEdit* Log, int Empresa)> ConsultarImprimir;
    // Previews the standard duplicatas of the outbound notes of list 8 (none: nothing shown).
    std::function<void()> Duplicatas;
    // The question about the pending boletos: 6 generate them, 7 only the typed lines, 2 cancel.
    std::function<int()> PerguntaPendentes;
};
void RegistraBoletosEdoc(TBoletosEdoc Boletos);
const TBoletosEdoc& BoletosEdoc();

// Key list 7 holds the NF-e of a documents or boleto run: their outbound notes go to list 8
// (collection by duplicata) or 9 (by boleto). The first row's company, origin and load.
struct TDocumentosFinanceiros {
    int Empresa = 0;
    std::string Origem;
    bool Duplicatas = false, Boletos = false;
};
TDocumentosFinanceiros SeparaDocumentosFinanceiros();
// DEVOLUCAO_ENTRADA_BOLETO of the company's materials parameters is 1.
bool DevolucaoEntradaGeraBoleto(int Empresa);
// Every title group (collection kind, account, supplier authorisation) of the NF-e of list 7
// passes the homologation check; false without any group.
bool VerificarHomologacaoBoletos();
// No receivable title of the notes of list 9 is still open.
bool SemTitulosReceberEmAberto();
// Some receivable title of the notes of list 9 has no stored boleto.
bool ExisteTituloSemBoleto();
// 6 when no title waits for its boleto, else the answer to the pending-boleto question (6, 7 or
// 2 cancel); a failure of the question keeps 6.
int PerguntaBoletosPendentes();
// The closing papers of a documents run: the return voucher of the last note of Autorizadas, the
// key lists 7 to 9 emptied, the stubs the loads' clients still owe and the last note's pallet voucher.
void PapeisFinaisDocumentos(TQuery* Autorizadas, TVoucherDevolucao* Voucher, TCanhotosPendentes* Canhotos,
                            TValePalletNFe* Pallet);
// The imprime_duplicata setting: false (after its warning) when the layout is not one the
// e-document screens know; "PADRAO" previews the standard duplicatas of list 8; installation
// layouts that this library does not carry are told.
bool ImprimeDuplicatas();

class TBoletosServicoEdoc : public TComponent {
public:
    explicit TBoletosServicoEdoc(TComponent* AOwner);

    TQuery *Q_ParametrosPlugBoleto, *Q_NotasPlugBoleto, *Q_NotaSaidaPlugBoleto, *Q_SolicitaPlugBoleto, *Q_Obs_Bancos;
    std::string FSQLPlugBoleto;  // the titles' text as created, restored before each use

    // What the screen tells: whether its load tab or its NF-e tab shows, the loads of its load
    // list and the current NF-e.
    std::function<bool()> AbaRomaneio, AbaNFe;
    std::function<std::vector<Variant>()> Romaneios;
    std::function<Variant()> NotaAtual;

    void ReabreNotasPlugBoleto();
    void RestauraParametrosPlugBoleto();
    // "PG" for an account with a boleto-service id, else its TIPO_REMESSA; "SM" when empty.
    std::string TipoRemessaContaPadrao();
    // The title's "nosso número" in a transaction of its own. A failure is rolled back and
    // raised: the title must not reach the service without it.
    void GeraNossoNumero(const Variant& SequencialTitulo);
    // Registration, consultation and print. Titles still without a "nosso número" stop the run
    // before anything is sent, with the reason in the log (red).
    void GeraBoletosPlugBoleto(TRichEdit* Log, const std::function<void(const std::string&, TColor)>& Registra,
                               int Empresa);
    void FechaQueriesPlugBoleto();
};
