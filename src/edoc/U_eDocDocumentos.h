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
    // Previews the standard duplicatas of the outbound notes of list 8 (none: nothing shown)
    // from the given data text (empty: the titles of any kind with the note's client).
    std::function<void(const std::string& SqlImpressaoDuplicata)> Duplicatas;
    // The question about the pending boletos: 6 generate them, 7 only the typed lines, 2 cancel.
    std::function<int()> PerguntaPendentes;
};
void RegistraBoletosEdoc(TBoletosEdoc Boletos);
const TBoletosEdoc& BoletosEdoc();

// Key list 7 holds the NF-e of a documents or boleto run: their outbound notes go to list 8
// (collection by duplicata) or 9 (by boleto). The first row's company, origin and load, the
// load's DISTRIBUIR and its orders sold to their own representative (MARCHANT).
struct TDocumentosFinanceiros {
    int Empresa = 0;
    std::string Origem, Distribuir;
    int Marchant = 0;
    Variant Romaneio;
    bool Duplicatas = false, Boletos = false;
};
TDocumentosFinanceiros SeparaDocumentosFinanceiros();
// The MARCHANT column: orders of the load sold to their own representative (the client's entity
// is the representative's) whose commission type is composed 'R'.
std::string SqlMarchant(const std::string& SequencialRomaneio);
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
// The data texts of the standard duplicata: titles collected by duplicata ('CA') with the
// note's client; titles of any kind with the title's client; no titles, the installments of the
// order's payment condition; titles of any kind with the note's client.
enum class TTextoDuplicata { Q_Impressao_Duplicata, Q_Impressao_Duplicata_MetodoC, Q_DuplicataSemTitulo, Q_Duplicata_Marchant };
std::string SqlImpressaoDuplicata(TTextoDuplicata Texto);
// Orders of the load whose representative has commission type 3.
int VerificaMarchant(const Variant& SequencialRomaneio);
// The text for the first row of a documents run: by the company's activity, MARCHANT and the
// load's DISTRIBUIR.
TTextoDuplicata EscolheTextoDuplicata(const TDocumentosFinanceiros& Documentos);
// An installation's duplicata layout: a routine the library exports under the layout's name,
// given the address of the calling screen's instance variable; null when there is none.
using TRotinaDuplicata = void (*)(void* Instancia);
TRotinaDuplicata RotinaDuplicata(const std::string& Nome);
// The imprime_duplicata setting: false (after its warning) when the layout is not one the
// e-document screens know; "PADRAO" previews the standard duplicatas of list 8 from the chosen
// data text; a named layout runs its routine, told when the library does not export it.
bool ImprimeDuplicatas(const std::string& sql_impressao_duplicata, void* Instancia);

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

    void reabrirNotasBoleto();
    void restaurarParametrosBoleto();
    // "PG" for an account with a boleto-service id, else its TIPO_REMESSA; "SM" when empty.
    std::string TipoRemessaContaPadrao();
    // The title's "nosso número" in a transaction of its own. A failure is rolled back and
    // raised: the title must not reach the service without it.
    void GeraNossoNumero(const Variant& SequencialTitulo);
    // Registration, consultation and print. Titles still without a "nosso número" stop the run
    // before anything is sent, with the reason in the log (red).
    void GeraBoletosPlugBoleto(TRichEdit* Log, const std::function<void(const std::string&, TColor)>& Registra,
                               int Empresa);
    // The titles just sent, consulted at the service, and their stored boletos printed.
    void consultarBoletosIncluidos(TRichEdit* Log, int Empresa);
    void fecharConsultasBoleto();
    // BeforeOpen of the boleto-service queries: the key lists and parameters they read.
    void Visi();
    void Q_NotasPlugBoletoBeforeOpen();
    void Q_NotaSaidaPlugBoletoBeforeOpen();
    void Q_SolicitaPlugBoletoBeforeOpen();
    void Q_Obs_BancosBeforeOpen();
};
