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
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo_SalvarRegras.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo_SalvarSql.h"

using namespace importacao_xml;
using namespace importacao_xml::sql;

bool vImportadoComInconsistencia = false;

namespace {

const char* const kInformacao = ".:: Informação ::.";

using TForm3 = TQuadroImportacaoXml;

// A box of the checks; in the unattended batch the text comes back as the error instead.
void Caixa(const std::string& Texto, const std::string& Titulo, int Flags) {
    if (vImportacaoMultiCTe) throw Exception(Texto);
    Application->MessageBox(Texto, Titulo, Flags);
}

// Refusal of a check before the transaction: the box (or, unattended, the error), the focus
// on the field, the silent abort.
[[noreturn]] void RecusaAntes(const std::string& Texto, TWinControl* Foco = nullptr) {
    Caixa(Texto, kInformacao, MB_OK | MB_ICONINFORMATION);
    if (Foco && Foco->CanFocus()) Foco->SetFocus();
    Abort();
}

double DataDoCampo(TcxDateEdit* e) { return static_cast<double>(e->Date()); }
bool CampoVazio(TcxDateEdit* e) { return e->EditValue().IsNullOrEmpty() || e->Date() == 0; }

int64_t InteiroDoTexto(const std::string& t) {
    int64_t v = 0;
    return TryStrToInt64(Trim(t), v) ? v : 0;
}

}  // namespace

// ------------------------------------------------------------------------------------------
// The frame

void TForm3::B_GravaClick(TObject* Sender) {
    // Until the invoice is written nobody edits the catalogues: each value of theirs is read
    // once. The closing and the editor shown after it read them afresh.
    std::optional<TLeituraUnicaCatalogos> catalogos(std::in_place);
    std::optional<TConsultasGuardadas> consultas(std::in_place);  // the statements of every item, kept
    if (nNF.empty()) nNF = NumeroNota;
    if (InteiroDoTexto(edt_CategoriaEntrada->Text()) != 0)
        SetSeqCategoriaEntrada(Variant(static_cast<double>(InteiroDoTexto(edt_CategoriaEntrada->Text()))));

    ChecaAntesDaGravacao();

    TDatabase* db = q_CategoriaEntrada->Database();
    bool comitado = false;
    double chave = 0;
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
        Executa("BEGIN kodru_pcp.pkg_ordem_transferencia.atualiza_qtde_cx_nota_entrada(:N); END;", {{"N", Variant(chave)}});

        vImportadoComInconsistencia = false;
        ImportandoXML = true;
        if (db->InTransaction()) db->Commit();
        comitado = true;
        // The invoice exists now: "&Importar" never writes it a second time.
        B_Grava->SetEnabled(false);
        consultas.reset();
        catalogos.reset();
        ConcluiImportacao(chave, Sender);
    } catch (Exception& e) {
        if (db->InTransaction()) db->Rollback();
        // The editor's next close must not act on an invoice this save never handed over.
        if (!comitado) ImportandoXML = false;
        if (auto* caixa = dynamic_cast<ECaixaAposTransacao*>(&e)) Application->MessageBox(caixa->Texto, caixa->Titulo, caixa->Flags);
        FalhaImportacao(e);
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::FalhaImportacao(const Exception& E) { throw Exception("Erro ao importar nota " + NumeroNota + " - " + E.Message); }

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::GeraLinhasCusto() {
    RateiaCustoItensOrdemCompra();
    GeraDistribuicaoMultiCte();
    GeraDistribuicaoFrete();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::GravaVinculosCategoria(double Chave) {
    GravaOrdensAnimais(Chave);
    GravaBoletins(Chave);
}

// ------------------------------------------------------------------------------------------
// Checks before the transaction (nothing written yet)

void TForm3::ChecaDatasECategoria() {
    const double hoje = std::floor(static_cast<double>(Date()));
    if (CampoVazio(edt_Data)) RecusaAntes(PrefixoRecusa() + "Operação não realizada! Data Entrada deve ser informada", edt_Data);
    if (std::floor(DataDoCampo(edt_Data)) > hoje)
        RecusaAntes(PrefixoRecusa() + "Operação não realizada! Data Entrada não pode ser superior a data atual.", edt_Data);
    if (CampoVazio(edt_DataEmi) || std::floor(DataDoCampo(edt_DataEmi)) > hoje)
        RecusaAntes(PrefixoRecusa() + "Operação não realizada! Data Emissão não pode ser superior a data atual ou Data Emissão não informada.",
                    edt_DataEmi);
    const int64_t categoria = InteiroDoTexto(edt_CategoriaEntrada->Text());
    if (categoria == 0) RecusaAntes(PrefixoRecusa() + "Operação não realizada! Categoria de Entrada deve ser informada.", edt_CategoriaEntrada);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ChecaAntesDaGravacao() {
    ChecaDatasECategoria();
    const int64_t categoria = InteiroDoTexto(edt_CategoriaEntrada->Text());
    // The editor's rule would refuse it only after the invoice and its titles were written.
    if (!CategoriaPermitidaUsuario(Variant(static_cast<double>(categoria))))
        RecusaAntes(PrefixoRecusa() + kRecusaCategoriaUsuario, edt_CategoriaEntrada);
    if (gbOrdemCompra->Visible() && CategoriaExigeOrdemCompra(static_cast<double>(categoria)) && RxMemoryOrdemCompra->IsEmpty())
        RecusaAntes("Operação não realizada! Ordem de Compra deve ser preenchida, pois na Categoria Informada é Obrigatório.");
    if (contrato_despesa == 1) {
        if (InteiroDoTexto(edtContrato->Text()) == 0)
            RecusaAntes("Operação não realizada! Contrato de Despesa deve ser preenchido, pois na Categoria Informada é Obrigatório.");
        if (!CampoVazio(edtDataVencimento) && std::floor(DataDoCampo(edtDataVencimento)) < std::floor(DataDoCampo(edt_Data)))
            RecusaAntes("Operação não realizada! A data de entrada da nota não pode ser maior que a data de vencimento da parcela do "
                        "título do contrato");
    }
    if (ordem_compra_animais == 1 && RxMemoryOcAnimais->IsEmpty())
        RecusaAntes("Operação não realizada! Uma Ordem de Compra de Animais deve ser informada, pois na Categoria Informada é "
                    "Obrigatório.");
    if (solicita_boletim_ocorrencia == 1 && RxMemoryBO->IsEmpty())
        RecusaAntes("Operação não realizada! Um Boletim de Ocorrência deve ser informado, pois na Categoria Informada é Obrigatório.");
    if (RxMTitulos->Active() && !RxMTitulos->IsEmpty() && Num(RxMTitulos, "Fornecedor") != codFornecNf) {
        const std::string texto =
            "O Fornecedor informado no Título a Pagar é diferente do Fornecedor da Nota de Entrada.\r"
            "Deseja realmente importar a nota, sendo o fornecedor do título diferente do fornecedor da nota?";
        if (vImportacaoMultiCTe) throw Exception(texto);
        if (Application->MessageBox(texto, kInformacao, MB_YESNO | MB_ICONQUESTION) != IDYES)
            RecusaAntes("Operação não realizada!");
    }
    if (vTipoDocumentoXML == "CTe" && RxMemoryDocRelacionados->Active() && !RxMemoryDocRelacionados->IsEmpty()) {
        const std::string aspas = "\"";
        for (RxMemoryDocRelacionados->First(); !RxMemoryDocRelacionados->Eof(); RxMemoryDocRelacionados->Next()) {
            const std::string chaveRef = Txt(RxMemoryDocRelacionados, "chaveacesso");
            TConsulta q(vs::xml_import::SQL_BuscaNotaEntradaSaida, {{"CHAVE", Variant(chaveRef)}, {"CODIGO_EMPRESA", Variant(CodigoEmpresa)}});
            std::string primeira, fim;
            if (q->IsEmpty()) {
                primeira = "Atenção! Não foi encontrada a Nota de Entrada ou Saída correspondente a Nota informada em " + aspas +
                           "Documentos Referenciados" + aspas + "!";
                fim = "É necessário lança-la primeiro.";
            } else if (Txt(q.q, "TIPO_DOC").substr(0, 1) == "E" && Txt(q.q, "SITUACAO") != "F") {
                primeira = "Atenção! A Nota de Entrada correspondente a Nota informada em " + aspas + "Documentos Referenciados" +
                           aspas + " não está " + aspas + "FECHADA" + aspas + "!";
                fim = "É necessário fechar essa nota primeiro.";
            } else if (Txt(q.q, "TIPO_DOC").substr(0, 1) == "S" && Txt(q.q, "SITUACAO") != "I") {
                primeira = "Atenção! A Nota de Saida correspondente a Nota informada em " + aspas + "Documentos Referenciados" +
                           aspas + " não está " + aspas + "AUTORIZADA" + aspas + "!";
                fim = "É necessário verificar a situação da nota primeiro.";
            }
            if (!primeira.empty()) {
                Caixa(primeira + "\rChave de acesso: " + chaveRef + "\r" + fim, "Erro", MB_OK | MB_ICONERROR);
                Abort();
            }
        }
    }
}

// ------------------------------------------------------------------------------------------
// Checks inside the transaction

void TForm3::ChecaDocumentoJaImportado() {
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

void TForm3::ChecaQuantidadeItensDocumento() {
    const int documento = QuantidadeItensDocumento;
    if (documento > 0 && RxMemoryData->RecordCount() != documento)
        throw Exception(nNF + " - Atenção! O documento tem " + IntToStr(documento) + " item(ns) e a importação tem " +
                        IntToStr(RxMemoryData->RecordCount()) + ". Confirme a Categoria de Entrada novamente.");
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ChecaItens() {
    ChecaQuantidadeItensDocumento();

    RxMemoryData->SortOnFields("ProdutoPara;AgruparMaterial");
    RxMemoryData->DisableControls();
    std::string erro;
    try {
        for (RxMemoryData->First(); !RxMemoryData->Eof() && erro.empty(); RxMemoryData->Next()) {
            if (!Marcado(RxMemoryData->FindField("AgruparMaterial"))) {
                if (Nulo(RxMemoryData, "ProdutoPara")) erro = "Existe campo Para do produto que deve ser informado.";
                else if (Nulo(RxMemoryData, "CfopPara")) erro = "Existe campo Para do CFOP que deve ser informado.";
                else if (Nulo(RxMemoryData, "IcmsPara")) erro = "Existe campo Para do ICMS que deve ser informado.";
                else if (Nulo(RxMemoryData, "IpiPara")) erro = "Existe campo Para do IPI que deve ser informado.";
                else if (Nulo(RxMemoryData, "CofinsPara")) erro = "Existe campo Para do Pis/Cofins que deve ser informado.";
                if (!erro.empty()) break;
                RxMemoryData->EnableControls();
                ValidaSentidoCFOP(Txt(RxMemoryData, "CfopPara"));
                RxMemoryData->DisableControls();
            }
            if (Nulo(RxMemoryData, "SequencialNotaSaida") && vRealizaApontamentoRetornoNotaRemessa == 1)
                erro = "Existe campo Nota Remessa que deve ser informado.";
        }
    } catch (...) {
        RxMemoryData->EnableControls();
        throw;
    }
    RxMemoryData->EnableControls();
    if (!erro.empty()) {
        if (vImportacaoMultiCTe) throw Exception(erro);
        throw ECaixaAposTransacao(erro, kInformacao, MB_OK | MB_ICONINFORMATION);
    }
}

void TForm3::CopiaDistribuicao() {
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

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ChecaDistribuicao() {
    CodigoProdutoAux = 0;
    std::vector<std::string> produtos;
    std::map<std::string, double> somaItens;
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        const std::string p = Txt(RxMemoryData, "ProdutoPara");
        if (Num(RxMemoryData, "AplicacaoDireta") == 1 && std::find(produtos.begin(), produtos.end(), p) == produtos.end())
            produtos.push_back(p);
        somaItens[p] += Num(RxMemoryData, "ProdutoValorLiquido") + Num(RxMemoryData, "ValorIcmsST");
    }
    for (const std::string& p : produtos) {
        CodigoProdutoAux = StrToFloatDef(p, 0);
        double somaDistribuicao = 0;
        for (RxMDistribuicaoCustoAux->First(); !RxMDistribuicaoCustoAux->Eof(); RxMDistribuicaoCustoAux->Next())
            if (Txt(RxMDistribuicaoCustoAux, "ProdutoPara") == p) somaDistribuicao += Num(RxMDistribuicaoCustoAux, "Valor");
        // Compared in cents: sums of doubles that agree to the cent are the same amount.
        if (!MesmosCentavos(somaDistribuicao, somaItens[p]))
            throw Exception(nNF + " - Valor da Distribuição Financeira " + FloatToStr(RoundTo(somaDistribuicao, -2)) +
                            " não confere com os itens da nota. Item: " + p + " = " + FloatToStr(RoundTo(somaItens[p], -2)));
    }
    RxMemoryData->SetFiltered(false);
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ChecaTitulos() {
    if (!RxMTitulos->Active() || RxMTitulos->IsEmpty()) return;
    double soma = 0;
    for (RxMTitulos->First(); !RxMTitulos->Eof(); RxMTitulos->Next()) soma += Num(RxMTitulos, "Valor");
    if (!MesmosCentavos(soma, ValorDocumento(ValorTotal)))
        throw Exception(MensagemTitulosNaoConferem(soma, ValorDocumento(ValorTotal)));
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

std::string TForm3::ModalidadeFrete() {
    if (!XMLDocument1->Active()) return "";
    IXMLNodePtr m = Filho(XMLDocument1->DocumentElement(), {"NFe", "infNFe", "transp", "modFrete"});
    return m ? Trim(m->Text()) : std::string();
}
