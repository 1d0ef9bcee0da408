// The save of an import ("&Importar"): the checks before the transaction, then in one
// transaction the duplicate guard, the checks of the grid, the header, the learned mappings,
// the items with their taxes, the cost distribution, the order deliveries, the payable titles
// and the referenced documents; after the commit the stored XML, the closing through the
// invoice editor and, for an NF-e, the recipient's confirmation with the document's own key.

#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Fechamento.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/CaixaAposTransacao.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/MensagensImportacao.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace importacao_xml;
using namespace importacao_xml::sql;


// ------------------------------------------------------------------------------------------
// The frame

void TQuadroImportacaoXml::B_GravaClick(TObject* Sender) {
    // Until the invoice is written nobody edits the catalogues: each value of theirs is read
    // once. The closing and the editor shown after it read them afresh.
    std::optional<TLeituraUnicaCatalogos> catalogos(std::in_place);
    std::optional<TConsultasGuardadas> consultas(std::in_place);  // the statements of every item, kept
    if (nNF.empty()) nNF = NumeroNota;
    if (InteiroDoTexto(edt_CategoriaEntrada->Text()) != 0)
        SetSeqCategoriaEntrada(Variant(static_cast<double>(InteiroDoTexto(edt_CategoriaEntrada->Text()))));

    ChecaAntesDaGravacao();

    TDatabase* db = q_CategoriaEntrada->Database();
    double chave = 0;
    // The rows' materials are read by the first step that needs them, and forgotten with the save.
    struct TFimGravacao {
        TQuadroImportacaoXml* f;
        ~TFimGravacao() {
            f->gravando_ = false;
            f->materiaisGravacao_.reset();
        }
    } fimGravacao{this};
    materiaisGravacao_.reset();
    gravando_ = true;
    try {
        if (!db->InTransaction()) db->StartTransaction();
        // Two imports of one document: the second waits here and then finds the first.
        Executa("LOCK TABLE KODRU_MAT.NOTA_ENTRADA IN EXCLUSIVE MODE");
        ChecaDocumentoJaImportado();

        if (RxMemoryData->State() == dsEdit || RxMemoryData->State() == dsInsert) RxMemoryData->Post();
        if (RxMDistribuicaoCusto->State() == dsEdit || RxMDistribuicaoCusto->State() == dsInsert) RxMDistribuicaoCusto->Post();

        ChecaItens();
        GeraLinhasCusto();
        CopiaDistribuicao();
        ChecaDistribuicao();
        ChecaTitulos();

        std::string devolucaoCliente = BuscaEntidade();
        chave = GravaCabecalho(devolucaoCliente);
        verificaOrdemCompraDireta();
        GravaVinculosCategoria(chave);

        AprendeProdutosFornecedor();
        AgrupaItensNota();
        AprendeConversoesEMapeamentos();
        GravaItens(chave);

        GravaDistribuicaoCusto(chave);
        GravaOrdensCompra(chave);
        GravaTitulos(chave);
        GravaDocumentosReferenciados(chave);
        AtualizaCaixasTransferencia(chave);

        if (db->InTransaction()) db->Commit();
        vs::xml_import::RegistraImportacaoDestaSessao(ChaveDocumento());
        // The invoice exists now: "&Importar" never writes it a second time.
        B_Grava->SetEnabled(false);
        consultas.reset();
        catalogos.reset();
        gravando_ = false;
        materiaisGravacao_.reset();
        ConcluiImportacao(chave, Sender);
    } catch (Exception& e) {
        if (db->InTransaction()) db->Rollback();
        if (auto* caixa = dynamic_cast<ECaixaAposTransacao*>(&e)) Application->MessageBox(caixa->Texto, caixa->Titulo, caixa->Flags);
        FalhaImportacao(e);
    }
}

// ------------------------------------------------------------------------------------------
// Checks before the transaction (nothing written yet)

void TQuadroImportacaoXml::CaixaVerificacao(const std::string& Texto, const std::string& Titulo, int Flags) {
    if (vImportacaoMultiCTe) throw Exception(Texto);
    Application->MessageBox(Texto, Titulo, Flags);
}

void TQuadroImportacaoXml::RecusaAntesDaGravacao(const std::string& Texto, TWinControl* Foco) {
    CaixaVerificacao(Texto, kTituloInformacao, MB_OK | MB_ICONINFORMATION);
    if (Foco && Foco->CanFocus()) Foco->SetFocus();
    Abort();
}

double TQuadroImportacaoXml::DataDoCampo(TcxDateEdit* Campo) { return static_cast<double>(Campo->Date()); }
bool TQuadroImportacaoXml::CampoVazio(TcxDateEdit* Campo) { return Campo->EditValue().IsNullOrEmpty() || Campo->Date() == 0; }

void TQuadroImportacaoXml::ChecaDatasECategoria() {
    const double hoje = std::floor(static_cast<double>(Date()));
    if (CampoVazio(edt_Data)) RecusaAntesDaGravacao(PrefixoRecusa() + "Operação não realizada! Data Entrada deve ser informada", edt_Data);
    if (std::floor(DataDoCampo(edt_Data)) > hoje)
        RecusaAntesDaGravacao(PrefixoRecusa() + "Operação não realizada! Data Entrada não pode ser superior a data atual.", edt_Data);
    if (CampoVazio(edt_DataEmi) || std::floor(DataDoCampo(edt_DataEmi)) > hoje)
        RecusaAntesDaGravacao(PrefixoRecusa() + "Operação não realizada! Data Emissão não pode ser superior a data atual ou Data Emissão não informada.",
                    edt_DataEmi);
    const int64_t categoria = InteiroDoTexto(edt_CategoriaEntrada->Text());
    if (categoria == 0) RecusaAntesDaGravacao(PrefixoRecusa() + "Operação não realizada! Categoria de Entrada deve ser informada.", edt_CategoriaEntrada);
}

// ------------------------------------------------------------------------------------------
// Checks inside the transaction

void TQuadroImportacaoXml::ChecaDocumentoJaImportado() {
    const std::string chave = SubstituiTexto(ChaveAcessoNFe, "NFe", "");
    std::string motivo;
    if (!chave.empty()) {
        TConsulta q("SELECT NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA WHERE CHAVE_ACESSO_NFE = :CHAVE AND CODIGO_EMPRESA = :EMPRESA "
                    "AND NVL(SITUACAO,'A') <> 'C'",
                    {{"CHAVE", Variant(chave)}, {"EMPRESA", Variant(CodigoEmpresa)}});
        if (!q->IsEmpty()) motivo = "Chave de Acesso " + chave;
    }
    if (!motivo.empty())
        throw Exception(nNF + " - Atenção! Documento já importado (" + motivo + "). A nota não foi gravada novamente.");
}

void TQuadroImportacaoXml::ChecaQuantidadeItensDocumento() {
    const int documento = QuantidadeItensDocumento;
    if (documento > 0 && RxMemoryData->RecordCount() != documento)
        throw Exception(nNF + " - Atenção! O documento tem " + IntToStr(documento) + " item(ns) e a importação tem " +
                        IntToStr(RxMemoryData->RecordCount()) + ". Confirme a Categoria de Entrada novamente.");
}

void TQuadroImportacaoXml::CopiaDistribuicao() {
    RxMDistribuicaoCusto->SetFiltered(false);
    RxMDistribuicaoCustoAux->Close();
    RxMDistribuicaoCustoAux->Open();
    for (RxMDistribuicaoCusto->First(); !RxMDistribuicaoCusto->Eof(); RxMDistribuicaoCusto->Next()) {
        RxMDistribuicaoCustoAux->Append();
        for (const char* c : {"id_item", "ProdutoPara", "CodigoAlmoxarifado", "CodigoContaContabil", "Valor"})
            if (TField* d = RxMDistribuicaoCustoAux->FindField(c)) d->SetValue(RxMDistribuicaoCusto->FieldByName(c)->Value());
        if (!Nulo(RxMDistribuicaoCusto, "CodigoObjetoCusto"))
            RxMDistribuicaoCustoAux->FieldByName("CodigoObjetoCusto")->SetValue(RxMDistribuicaoCusto->FieldByName("CodigoObjetoCusto")->Value());
        RxMDistribuicaoCustoAux->Post();
    }
}

// ------------------------------------------------------------------------------------------
// Per-item checks of the writing and what the save reads of the document itself

namespace {
IXMLNodePtr Filho(IXMLNodePtr n, std::initializer_list<const char*> caminho) {
    for (const char* nome : caminho) {
        if (!n) return nullptr;
        n = n->ChildNodes().FindNode(nome);
    }
    return n;
}
}  // namespace

std::string TQuadroImportacaoXml::ModalidadeFrete() {
    if (!XMLDocument1->Active()) return "";
    IXMLNodePtr m = Filho(XMLDocument1->DocumentElement(), {"NFe", "infNFe", "transp", "modFrete"});
    return m ? Trim(m->Text()) : std::string();
}
