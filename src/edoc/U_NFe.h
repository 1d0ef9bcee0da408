#pragma once
// Pipe-layout NF-e text for the outside emitter: the record writer over row values and the
// batch file name.

#include <map>
#include <string>
#include <vector>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

class TPanel;

class TQuery;
class TBandReport;
class TReportImage;
class TReportLabel;

// One row of a query by column name (any case), values as text.
struct TMenorSemCaixa {
    bool operator()(const std::string& a, const std::string& b) const;
};
using TLinhaNFe = std::map<std::string, std::string, TMenorSemCaixa>;

// What one note's records are written from.
struct TNotaTextoNFe {
    std::string tpnf;                        // F, A, DE, DS, FE, ES, EC
    TLinhaNFe nf;                            // header row
    std::string numero;                      // the note number of record B
    std::vector<TLinhaNFe> referenciadas;    // kinds DE, DS, A
    std::vector<TLinhaNFe> itens;
    std::vector<TLinhaNFe> titulos;          // kinds F, A
    std::string complemento;                 // appended to infCpl in Z
};

// The note's records, each ended by a carriage return. An item whose PIS or COFINS situation
// the layout has no group for is refused (Exception) before any text is made.
std::string TextoNotaNFe(const TNotaTextoNFe& Nota);
// The complement after the referenced notes: the reference text of the kind and every row's
// observation (kinds DS and A), joined to the complement and cut to 4344 characters.
std::string ComplementoReferenciadas(const std::string& tpnf, const std::string& Complemento,
                                     const std::vector<TLinhaNFe>& Referenciadas);
// "NFe_<min>-<max>_<user>_<DDMMYYYYHHMMSS><suffix>.txt", user and suffix without the
// characters a file name cannot hold.
std::string NomeArquivoNFe(long long Menor, long long Maior, const std::string& Usuario,
                           TDateTime Momento, const std::string& SufixoCarga);
TLinhaNFe LinhaNFe(TQuery& Consulta);


// The form of one call: phase labels and progress while it works.
class TF_NFe : public TForm {
public:
    explicit TF_NFe(TComponent* AOwner);

    TLabel* lblBuscandoNFs;
    TLabel* lblMontandoNFe;
    TLabel* lblGravandoNFe;
    int GaugeMaximo = 0;  // the progress gauge
    int GaugeProgresso = 0;
    // The conference DANFE of the notes of key list 2: one group per note (its header and
    // installments), one line per item.
    TQuery *Q_Relatorio = nullptr, *Q_RelatorioFatura = nullptr;
    TBandReport* Relatorio = nullptr;
    TReportImage* ppImage2 = nullptr;
    TReportLabel* lblFaturas = nullptr;

    // The first count keys of nronf (refused when the list holds fewer); tpnf the kind of
    // note; nfini the first number of a test run (-1: none); funcaoEmissor 1 from the emitter.
    void gerarNFe(const std::vector<double>& nronf, int count, const std::string& tpnf, double nfini,
                  int funcaoEmissor);

private:
    void CriaRelatorio();
    // Shows the conference DANFE; true when it had notes.
    bool DanfeConferencia();
};

// The notes requested that gave no text.
class TF_NFe_Msg : public TForm {
public:
    explicit TF_NFe_Msg(TComponent* AOwner);
    TLabel* Label1;
    TListBox* StringGrid1;  // one line per note, the three cells separated by tabs
    TButton* BitBtn_Ok;
    TButton* BitBtn_Dica;
    TPanel* Panel_Dica;
    TMemo* Memo_Dica;
    std::vector<std::vector<std::string>> Linhas;  // the grid's rows, three cells each

    // Rows of key, note, series and recipient; the grid shows the last three of each.
    void preencher_grid(const std::vector<std::vector<std::string>>& mtx_nota, int mtx_linha);
    void FormShow(TObject* Sender);
    void BitBtn_DicaClick(TObject* Sender);
};

// Installs gerarNFe into the inbound invoices' NF-e hook.
void RegistraGeraNFe();
