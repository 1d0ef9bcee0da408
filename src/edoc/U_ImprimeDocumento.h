#pragma once
// TF_ImprimeDocumento: prints or previews a document model (KODRU.MODELO_DOCUMENTO): the user
// picks a model of his document groups, fills its parameters and the dialog runs the model's
// data queries and fills the model with their rows. Office models (OpenDocument or Office Open
// XML files) are filled through the zip layer, one document per row of the master query, and
// shown or printed through LibreOffice headless; nothing of the document runs.
//
// A model's queries come from the database: each must be one SELECT, as the SQL front end reads
// it, or the model is refused before anything runs. The model's file name is reduced to a
// plain file name inside the temporary folder.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Print_Form5.h"

// A model whose query is not one plain SELECT.
class EModeloRecusado : public Exception {
public:
    using Exception::Exception;
};

// Refuses (EModeloRecusado naming the query) a text that is not exactly one SELECT.
void VerificaConsultaModelo(const std::string& Nome, const std::string& SQL);
// NOME_ARQUIVO as a plain file name: no folder, no characters outside letters, digits, blank,
// ".", "-" and "_" (others become "_"), no leading dot; "modelo" when nothing is left.
std::string NomeArquivoModelo(const std::string& NomeArquivo);

// The model's data queries (look-ups left out), masters first, open; columns
// ID_MODELO_DOCUMENTO_QUERY, NOME, COMANDO_SQL, ID_QUERY_MASTER and NOME_MASTER.
std::unique_ptr<TQuery, TComponentFree> AbreConsultasModelo(double Modelo);
// "OPENOFFICE" when the office program is installed, else "NENHUM".
std::string SoftwareOffice();
// The office models' messages: no office program; a model that could not be filled.
extern const char* const kMsgSemSoftwareOffice;
extern const char* const kMsgFalhaModeloOffice;

class TF_ImprimeDocumento : public TF_Print_Form5 {
public:
    explicit TF_ImprimeDocumento(TComponent* AOwner);

    TLabel* lblTitDocumento;
    TEdit* edtDocumento;
    TSpeedButton* btnDocumento;
    TLabel* lblDocumento;
    TGroupBox* gbParametros;
    TQuery *Q_Reports, *qryParametros;
    TDataSource* DS_Reports;

    using TParametros = std::vector<std::pair<std::string, Variant>>;
    void ImprimeDocumentoSemTela(double ID, const TParametros& Params, TObject* Sender);
    void VisualizaDocumentoSemTela(double ID, const TParametros& Params, TObject* Sender);

    void btnDocumentoClick(TObject* Sender);
    void edtDocumentoEnter(TObject* Sender);
    void edtDocumentoChange(TObject* Sender);
    void edtDocumentoKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void edtDocumentoExit(TObject* Sender);
    void B_VisualizaClick(TObject* Sender) override;
    void B_ImprimeClick(TObject* Sender) override { B_VisualizaClick(Sender); }
    void FormClose(TObject* Sender, TCloseAction& Action);

    // The engine.
    void CriaFontesDados(const std::string& Tipo, double Modelo);
    void AtualizaParametros(double Modelo);
    void DestroiFontesDados(double Modelo);
    void PreencheDocumentos(const std::string& ArquivoModelo, const std::string& Software, TObject* Sender,
                            double Modelo);
    // "OPENOFFICE" when LibreOffice is installed, else "NENHUM".
    std::string VerificaSoftware();
    void FechaAplicativos();

    // The documents produced by the last run.
    std::vector<std::string> DocOpenOffice;
    std::string DiretorioTemp;

private:
    void CriaParametros(double Modelo);
    void RemoveParametros();
    std::string TextoPesquisa(const std::string& Parametro);
    void PesquisaParametro(TObject* Sender);
    void SaiParametro(TObject* Sender);
    void ExecutaOffice(TObject* Sender, bool Imprime);
    void Executa(TObject* Sender, bool Imprime);
    void SemTela(double ID, const TParametros& Params, TObject* Sender, bool Imprime);
    std::vector<TQuery*> Consultas(double Modelo);

    std::string NovoDocumento, AntigoDocumento;
    std::vector<TControl*> parametros_;
};

extern TF_ImprimeDocumento* F_ImprimeDocumento;

// The e-document managers' "Termo Compromisso": the model ID_DOCUMENTO_TERMO_COMPROMISSO of the
// company's sales parameters, printed with the distinct loads (SEQUENCIAL_ROMANEIO) of the
// outbound invoices in key list 1, one per line. PreencheSelecao fills key list 1 once the model
// is known. No model: the warning and a silent abort; no load: nothing.
void ImprimeTermoCompromisso(int CodigoEmpresa, const std::function<void()>& PreencheSelecao);
// The same from a manager: the company of its sales-parameters query, opened for EmpresaAtual
// when it is closed.
void ImprimeTermoCompromisso(TQuery& ParametrosVendas, int EmpresaAtual, const std::function<void()>& PreencheSelecao);
