#pragma once
// The inbound-invoice list's document inbox ("Importação XML") and Multi-CTe tabs: the
// documents the tax authority delivered to the company, their colours and selection, the
// recipient's manifestation, the import of one document into an inbound invoice, the manual
// load of XML files, the forced download of a full XML, the XML and DANFE/DACTE exports and
// the unattended Multi-CTe import. Built on the list form (its grid views, result log and
// search) when the list is created; every control is owned by the list and found by name.

#include <memory>
#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/cxGrid.h"

class TF_Nota_Entrada_Novo;
class TTimer;
class TspdNFe;
namespace pugi {
class xml_document;
}

// ---------------------------------------------------------------- inbox colours

// The legend entries a row can take, in legend order.
enum TCorCaixaEntrada {
    ccPreto,
    ccPendente,
    ccManifestado,
    ccManifestadoConfirmado,
    ccDesconhecimento,
    ccBaixadoAutomatico,
    ccBaixadoManual,
};

// The values of one inbox row that decide its look.
struct TLinhaCaixaEntrada {
    std::string MDe, XML, Cadastrado, Evento, Confirmacao, Origem, Situacao;
};

struct TDesenhoCaixaEntrada {
    TCorCaixaEntrada Cor = ccPreto;
    bool Riscado = false;
};

// The inbox's colour rules: a document not authorised is struck out in black; else the first
// rule that holds gives its legend colour.
TDesenhoCaixaEntrada DesenhoLinhaCaixaEntrada(const TLinhaCaixaEntrada& Linha);

// ---------------------------------------------------------------- documents

// The recipient's CNPJ of a document's text: NF-e ("NFe") dest/CNPJ; CT-e ("CTe") the party
// that takes the service (toma3 or toma4; toma4 names its own CNPJ). "" when absent.
std::string CNPJDestinatarioXml(const std::string& Xml, const std::string& Especie);

// The layout version an NF-e's text declares ("2.00", "3.10", "4.00"; "" for none), by text.
std::string VersaoXmlNFe(const std::string& Xml);

// Why the inbox does not take a layout ("" when it does: NF-e 4.00, CT-e 3.00 and 4.00), with
// where the older layouts are imported. Especie: "NFe" or "CTe".
std::string LeiauteForaDaCaixa(const std::string& Especie, const std::string& Versao);

// Why a document loaded by hand cannot be trusted, "" when it can: the key has 44 digits and
// a right check digit, it is the key of the document (its Id, state, month, issuer, model,
// series, number, emission form and code) and the XML-DSig signature of its information
// element holds.
std::string VerificaDocumentoManual(const std::string& Xml, const std::string& Chave);

// ---------------------------------------------------------------- the tabs

class TCaixaEntradaXML : public TComponent {
public:
    explicit TCaixaEntradaXML(TF_Nota_Entrada_Novo* Lista);

    TF_Nota_Entrada_Novo* Lista;

    // ---- inbox datasets
    TUpdateSQL* UpImportaXML;
    TQuery* Q_ParametrosEDoc;
    TQuery* Q_ParametrosNFe;
    TQuery* qryImportaXMLValidaNota;
    TQuery* qryImportaXMLValidaRetorno;
    TQuery* qryImportaXMLValidaDownload;
    TQuery* qryImportaXMLValidaMatriz;
    TQuery* qryImportaXMLValidaArquivo;
    TQuery* Q_VerificaXML;

    // ---- inbox controls (on the list's tab "Importação XML")
    TLabel* lbLegenda;
    TLabel* lbPendente;
    TLabel* lbManifestado;
    TLabel* lbManifestadoConfirmado;
    TLabel* lbManifestadoDesconhecimento;
    TLabel* lbXmlBaixadoAutomatico;
    TLabel* lbXmlBaixadoManual;
    TSpeedButton* btnSelecionarTodos;
    TSpeedButton* btnDesmarcarTodos;
    TSpeedButton* btnInverterSelecao;
    TSpeedButton* btnExportarExcelXML;
    TSpeedButton* b_mde;
    TSpeedButton* btnImportarManual;
    TSpeedButton* btnArquivoRTM;
    TSpeedButton* btnExportarXML;
    TSpeedButton* btnForcarDownloadXML;
    TSpeedButton* b_importa_nota;
    TOpenDialog* OpenDialogXML;
    TProgressBar* ProgressBar1;  // shown while a manifestation is sent

    // ---- Multi-CTe
    TUpdateSQL* UpMultiCTE;
    TQuery* Q_ParametroMultiCte;
    TSpeedButton* btnImportarMultiCTE;
    TSpeedButton* btnPosicinarInconcistencia;
    TPanel* pnlAguarde;

    // ---- state
    bool vAborta = false;
    double codEmpresa = 0;
    std::string ServerURL;
    std::string e_delimitador = "|";
    double id_categoria_MultiCTe = 0;

    // ---- inbox (grid, colours, selection, history, ignore)
    void Q_ImportaXMLBeforeOpen(TDataSet* DataSet);
    void Q_ParametrosEDocBeforeOpen(TDataSet* DataSet);
    TDesenhoCaixaEntrada DesenhoRegistro(TcxCustomGridRecord* Registro);
    void ValidaEspecieSelecionada(const std::string& Especie);
    void view_ImportacaoXmlCheckPropertiesEditValueChanged(TObject* Sender);
    void cxEditRepository1ButtonItem1PropertiesButtonClick(TObject* Sender, int AButtonIndex);
    // The event cells: the history button and its hint on the rows with a manifestation.
    bool TemManifestacao(TcxCustomGridRecord* Registro) const;
    void view_ImportacaoXmlMdeDescricaoGetProperties(TcxGridColumn* Sender, TcxCustomGridRecord* ARecord,
                                                     TcxCustomEditProperties*& AProperties);
    void view_ImportacaoXmlMdeDescricaoGetCellHint(TcxGridColumn* Sender, TcxCustomGridRecord* ARecord, std::string& AHintText);
    void view_NotasEntradaULTIMO_EVENTOGetProperties(TcxGridColumn* Sender, TcxCustomGridRecord* ARecord,
                                                     TcxCustomEditProperties*& AProperties);
    int ContaSelecionadas();
    int ContaSelecionadasAutorizadas();
    // The rows marked whose document is authorised, in the grid's order.
    std::vector<TcxCustomGridRecord*> SelecionadasAutorizadas() const;
    void btnIgnorarImportacaoClick(TObject* Sender);
    void btnDesfazerIgnorarImportacaoClick(TObject* Sender);
    void cbExibiDocumentosImportacaoXmllgnoradaClick(TObject* Sender);
    void MarcaSelecao(int Modo);  // 0 all, 1 none, 2 invert
    static std::string CodigoOrgaoSefaz(const std::string& UF);
    static std::string UfPorCodigoOrgao(const std::string& CodigoOrgao);

    // ---- manifestation
    void b_mdeClick(TObject* Sender);
    void ConectaEDoc();
    void EnviaManifestacaoDestinatario(const std::string& Especie, int Posicao, const std::vector<std::string>& Chaves,
                                       const std::string& Justificativa);

    // ---- download and exports
    void btnForcarDownloadXMLClick(const std::string& Chave, const std::string& Especie, double IdRetorno,
                                   const std::string& NsuCompleto);
    void btnExportarXMLClick(TObject* Sender);
    void btnArquivoRTMClick(TObject* Sender);
    void ExportaDanfeDacte();
    // The documents after the company's last NSU of the kind ("NFE", "CTE"), as many calls as the
    // authority needs; returns how many came. Refuses to ask while the authority's wait lasts.
    int ConsultaDistribuicaoNSU(const std::string& Especie);
    bool RecebeDocumentoDistribuicao(const std::string& Especie, const std::string& Schema, const std::string& Nsu,
                                     const std::string& Xml, const std::string& IdConsulta);

    // ---- import of an inbox document and manual load
    void b_importa_notaClick(TObject* Sender);
    // Consulta: the company's NF-e component the generation consulted the distribution with, to
    // consult the key's situation as well (null: one is made for it).
    void ImportaXmlNotaEntrada(double Empresa, const std::string& Chave, const std::string& Especie, double Numero,
                               TspdNFe* Consulta = nullptr);
    std::string VersaoXmlCTe(const std::string& Xml, const std::string& Especie);
    TComponent* PreparaImportacaoCTe(const std::string& Xml, const std::string& Especie);
    void btnImportarManualClick(TObject* Sender);
    struct TXmlManual {
        std::string Arquivo, Texto, Especie, Chave, Emissao, Serie, Numero, Total, CnpjEmitente, NomeEmitente;
        std::string Versao;  // the layout, the information node's versao
        std::string IdChave;  // the key the information node's Id names
        bool Estrutura = false;
        bool Completo = false;  // the file is a whole XML document
        std::string Recusa;  // why the file is refused before its content is read, or ""
        // Texto as read, parsed once for every check of the load (null when not Completo).
        std::shared_ptr<const pugi::xml_document> Documento;
    };
    TXmlManual LeXmlManual(const std::string& Arquivo);
    // True when the document was stored; its text moves into the stored row.
    bool GravaXmlManual(TXmlManual Xml);
    static std::string ProximoIdSequence(const std::string& Sequencia);

    // ---- Multi-CTe
    void btnImportarMultiCTEClick(TObject* Sender);
    void ImportaMultiCTe(double Empresa, const std::string& Chave, double Numero);
    void GravaLogErroMultiCTE(const std::string& Protocolo, const std::string& Mensagem);
    void btnPosicinarInconcistenciaClick(TObject* Sender);

    // The result log under the inbox grid.
    void Log(const std::string& Texto, TColor Cor);

private:
    void MontaCaixa();
    void MontaMultiCTe();
    TcxGridColumn* Coluna(const std::string& Campo) const;
    // The grid's value of a column on a row, as text.
    std::string Valor(TcxCustomGridRecord* Registro, const std::string& Campo) const;
    void Pesquisa();
    double EmpresaSelecionada() const;
    std::string CnpjEmpresaSelecionada() const;
    TcxStyle* estilos_[7][2] = {};
    TcxStyle* estiloSelecionado_ = nullptr;
    TcxEditRepositoryButtonItem* cxEditRepository1ButtonItem1 = nullptr;
};

// Installs the inbox and Multi-CTe tabs into every inbound-invoice list created afterwards.
void RegistraCaixaEntradaXML();
