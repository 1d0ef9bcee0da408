#pragma once
// TF_Dados_XML_Novo (global F_Dados_XML_Novo): the XML import's front-end. An NF-e by access key
// (fetched from the e-document manager service) or a CT-e from a file or from a folder searched
// for its key; the layout decides the import form that opens (generation 1 for NF-e 2.00 and CT-e
// 1.04, generation 2 for NF-e 3.10 and the other older CT-e versions, generation 3 for the rest).

#include <string>
#include <vector>

#include "platform/data/DBTables.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/xml/XMLIntf.h"
#include "src/core/C_Form5.h"
#include "src/xml_bindings/procCTe_v200/procCTe_v200.h"

class TQuadroImportacaoXml;

class TF_Dados_XML_Novo : public TF_Single_Form5 {
public:
    explicit TF_Dados_XML_Novo(TComponent* AOwner);
    ~TF_Dados_XML_Novo() override;

    TRadioGroup* RGPTIPO;
    TRadioGroup* RGTipoImportacao;
    TLabel* lblComando;
    TEdit* edt_ChaveAcesso;
    TButton* b_arquivo;
    TButton* btnImportacaoPasta;
    TLabel *lblChaveAcesso, *lblCaminhoBackup;
    TEdit *edtChaveAcesso, *edtCaminhoBackup;
    TButton* btnCaminhoBackup;
    TSpeedButton* B_Importa;
    TMenuItem* Importar1;
    TQuery *Q_ParametrosEDoc, *Q_ConsultaNota, *Q_CNPJDestinatario;
    IXMLDocumentPtr XMLDocument1;

    Variant codEmpresa;
    bool FNotaEntradaNovo = false;
    std::string ServerURL;
    std::string delimitador;
    std::string CNPJDestinatario;
    std::shared_ptr<procCTe_v200::IXMLCteProc> DocXMLCTe;
    std::string sXML;  // bytes of the document found by the folder search
    std::string NomeArquivoPasta;
    std::string CaminhoChaveAcesso, CaminhoChaveAcessoBackup;
    bool vAtivaModoDesenvolvedor = false;

    void ImportaXML(TObject* Sender, const Variant& CodigoEmpresa);
    void B_ImportaClick(TObject* Sender);
    std::string retornaVersao(const std::string& sfile, const std::string& retorno);
    // Creates, loads and binds the import form of the document's layout (CT-e by its version).
    TQuadroImportacaoXml* inicializaDePara(const std::string& sXML, const std::string& sEspecie);
    void moverXML();
    void salvarRegistro(const std::string& dir, const std::string& campo);
    std::string carregarRegistro(const std::string& campo);
    void verificaRetornoManager(const std::string& retorno);
    void rdgTipoDocumentoClick(TObject* Sender);
    void RGTipoImportacaoClick(TObject* Sender);
    void b_arquivoClick(TObject* Sender);
    void EscolhePasta(TEdit* Destino, const std::string& Campo);
    void edt_ChaveAcessoExit(TObject* Sender);
    void FormShow(TObject* Sender) override;
    void FormKeyDown(TObject* Sender, Word& Key, TShiftState Shift);

private:
    std::string xmlGrupo_, xmlUsuario_, xmlSenha_, cnpjEmpresa_, ufEmpresa_, AmbienteNFe_;
    std::string BuscaXMLManager(const std::string& Chave);
    void Mostra(TQuadroImportacaoXml* F, const std::string& Chave, const std::string& Especie);
};

extern TF_Dados_XML_Novo* F_Dados_XML_Novo;
