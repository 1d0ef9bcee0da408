// The material columns of an import item: name, units, factor, warehouse and direct application
// of the row's product, from the listed purchase orders when there are any, else from the
// material; the refresh of every mapped row when the orders or a product change.
#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace vs::xml_import;
using namespace importacao_xml;
using namespace importacao_xml::sql;

namespace {

double CodigoMaterial(const std::string& Codigo) { return NumeroDe(Variant(Trim(Codigo))); }

void EmEdicao(TDataSet* d) {
    if (d->State() == dsBrowse) d->Edit();
}
void GravaLinha(TDataSet* d) {
    if (d->State() == dsEdit || d->State() == dsInsert) d->Post();
}
}  // namespace

// Key list 97 holds the listed orders while a statement reads them, so that the keys enter it as
// values, never as text of the statement.
std::string TQuadroImportacaoXml::CondicaoOrdensListadas(const std::string& Expressao) {
    LimpaClausulaIn(97);
    for (int i = 0; i < Memo_OrdemCompra->Lines()->Count(); ++i) {
        const std::string linha = Trim(Memo_OrdemCompra->Lines()->Strings(i));
        if (!linha.empty()) InsereClausulaIn(97, Variant(linha));
    }
    return Expressao + " IN (SELECT CARACTER FROM KODRU.CLAUSULA_IN WHERE CHAVE = 97)";
}

bool TQuadroImportacaoXml::ExistemOrdensListadas() const {
    for (int i = 0; i < Memo_OrdemCompra->Lines()->Count(); ++i)
        if (!Trim(Memo_OrdemCompra->Lines()->Strings(i)).empty()) return true;
    return false;
}

void TQuadroImportacaoXml::RxMemoryDataProdutoParaValidate(TField* Sender) {
    std::string codigo = Trim(Sender->AsString());
    if (codigo.empty()) return;
    EmEdicao(RxMemoryData);
    const TLidosMapeamento::TMaterial* lido = nullptr;
    const bool listado = MaterialLido(codigo, lido);
    Variant aplicacao = listado ? (lido ? lido->aplicacao : Variant::Null())
                                : BuscaValor("KODRU_MAT.MATERIAL", "APLICACAO_DIRETA", "CODIGO_MATERIAL", "", Variant(CodigoMaterial(codigo)));
    int direta = VarIsNullOrEmpty(aplicacao) ? 0 : static_cast<int>(aplicacao.AsFloat());
    RxMemoryData->FieldByName("AplicacaoDireta")->SetAsInteger(direta);
    cxGrid1DBBandedTableView1AplicacaoDireta->Options.Editing = EditaAplicacaoDireta(direta);
    if (direta == 1) FiltraDistribuicao(codigo);
    GBDistribuicao->SetVisible(direta == 1);
}

void TQuadroImportacaoXml::RxMemoryDataProdutoParaChange(TField*) { rxmDataProdutoChange(); }

// The material read as available, with its own unit and the entry unit (the supplier's unit
// when the material converts it, else its own); with an occurrence report, only a material
// among the report's products. False when it is missing, blocked or not in the report.
bool TQuadroImportacaoXml::LeMaterial(const std::string& Codigo, const std::string& UnidadeFornecedor, std::string& Nome,
                        std::string& Unidade, std::string& UnidadeEntrada, double BoletimOcorrencia) {
    const TLidosMapeamento::TMaterial* lido = nullptr;
    if (BoletimOcorrencia <= 0 && MaterialLido(Codigo, lido)) {
        if (!lido || !lido->disponivel) return false;
        Nome = lido->nome;
        Unidade = lido->unidade;
        const bool converte = lidosMapeamento->unidadesConversao.count({CodigoMaterial(Codigo), UnidadeFornecedor}) > 0;
        UnidadeEntrada = converte ? UnidadeFornecedor : Unidade;
        return true;
    }
    std::string sql =
        "SELECT NVL(M.NOME, M.DESCRICAO) DESCRICAO, M.CODIGO_UNIDADE_MEDIDA, "
        "(SELECT MAX(C.UNIDADE_MEDIDA_CONVERSAO) FROM KODRU_MAT.CONVERSAO_UNIDADE C, KODRU_MAT.UNIDADE_MEDIDA U "
        "WHERE C.CODIGO_MATERIAL = M.CODIGO_MATERIAL AND C.UNIDADE_MEDIDA_CONVERSAO = :UNIDADE "
        "AND U.CODIGO_UNIDADE_MEDIDA = C.UNIDADE_MEDIDA_CONVERSAO) UNIDADE_CONVERSAO "
        "FROM KODRU_MAT.MATERIAL M WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL AND NVL(M.SITUACAO, 'D') = 'D'";
    TValores v{{"UNIDADE", Variant(UnidadeFornecedor)}, {"CODIGO_MATERIAL", Variant(CodigoMaterial(Codigo))}};
    if (BoletimOcorrencia > 0) {
        sql += " AND M.CODIGO_MATERIAL IN (SELECT P.CODIGO_MATERIAL FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM B, KODRU_VEN.PRODUTO P "
               "WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :BOLETIM AND P.SEQUENCIAL_PRODUTO = B.SEQUENCIAL_PRODUTO)";
        v.push_back({"BOLETIM", Variant(BoletimOcorrencia)});
    }
    TConsulta q(sql, v);
    if (q->IsEmpty()) return false;
    Nome = q->FieldByName("DESCRICAO")->AsString();
    Unidade = q->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString();
    std::string conversao = q->FieldByName("UNIDADE_CONVERSAO")->AsString();
    UnidadeEntrada = conversao.empty() ? Unidade : conversao;
    return true;
}

// Warehouse and direct application of a material for this import: from the items of the listed
// direct orders, from the purchase requests behind the listed orders' items, or without orders
// from the material (its warehouse when it is the company's, else the company's lowest warehouse
// that stocks it). Empresa is the company of the warehouse chosen.
TQuadroImportacaoXml::TDestinoMaterial TQuadroImportacaoXml::DestinoMaterial(const std::string& Codigo) {
    TDestinoMaterial r;
    const Variant material(CodigoMaterial(Codigo));
    auto le = [&r](TConsulta& q) {
        if (q->IsEmpty()) return false;
        r.achou = true;
        r.direta = static_cast<int>(q->Fields[0]->AsFloat());
        r.almoxarifado = q->Fields[1]->AsFloat();
        r.empresa = q->Fields[2]->AsFloat();
        return true;
    };
    if (ExistemOrdensListadas()) {
        if (ordemCompraDireta == 1) {
            TConsulta q("SELECT CASE I.TIPO_APLICACAO WHEN 'A' THEN 1 WHEN 'E' THEN 0 ELSE NVL(M.APLICACAO_DIRETA, 0) END, "
                        "A.CODIGO_ALMOXARIFADO, O.CODIGO_EMPRESA "
                        "FROM KODRU_MAT.ITEM_COMPRA I, KODRU_MAT.ORDEM_COMPRA O, KODRU_MAT.MATERIAL M, KODRU_MAT.ALMOXARIFADO A "
                        "WHERE " + CondicaoOrdensListadas("I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA") +
                            " AND I.CODIGO_MATERIAL = :M AND O.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA "
                            "AND O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA AND O.CODIGO_EMPRESA = :E "
                            "AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
                            "AND A.CODIGO_ALMOXARIFADO = NVL(I.CODIGO_ALMOXARIFADO, M.CODIGO_ALMOXARIFADO) AND A.CODIGO_EMPRESA = :E "
                            "ORDER BY I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA",
                        {{"M", material}, {"E", Variant(CodigoEmpresa)}});
            le(q);
            return r;
        }
        TConsulta q("SELECT CASE WHEN S.TIPO = 2 THEN 1 ELSE 0 END, NVL(S.CODIGO_ALMOXARIFADO, M.CODIGO_ALMOXARIFADO), A.CODIGO_EMPRESA "
                    "FROM KODRU_MAT.ITEM_COMPRA I JOIN KODRU_MAT.ORDEM_COMPRA O ON O.ANO_ORDEM_COMPRA = I.ANO_ORDEM_COMPRA "
                    "AND O.NUMERO_ORDEM_COMPRA = I.NUMERO_ORDEM_COMPRA JOIN KODRU_MAT.MATERIAL M ON M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
                    "LEFT JOIN KODRU_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA "
                    "LEFT JOIN KODRU_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = NVL(S.CODIGO_ALMOXARIFADO, M.CODIGO_ALMOXARIFADO) "
                    "WHERE " + CondicaoOrdensListadas("I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA") +
                        " AND I.CODIGO_MATERIAL = :M ORDER BY I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA",
                    {{"M", material}});
        if (le(q)) return r;
        // No listed order has the material: its own values.
    }
    const TLidosMapeamento::TMaterial* lido = nullptr;
    if (MaterialLido(Codigo, lido) && lido && lido->proprio) return *lido->proprio;
    TConsulta proprio("SELECT NVL(M.APLICACAO_DIRETA, 0), NVL(M.CODIGO_ALMOXARIFADO, -1), A.CODIGO_EMPRESA "
                      "FROM KODRU_MAT.MATERIAL M, KODRU_MAT.V_ALMOXARIFADO A WHERE M.CODIGO_MATERIAL = :M "
                      "AND A.CODIGO_ALMOXARIFADO = NVL(M.CODIGO_ALMOXARIFADO, -1) AND A.CODIGO_EMPRESA = :E",
                      {{"M", material}, {"E", Variant(CodigoEmpresa)}});
    if (le(proprio)) return r;
    TConsulta estoque("SELECT NVL(M.APLICACAO_DIRETA, 0), NVL(X.ALMOX, M.CODIGO_ALMOXARIFADO), "
                      "(SELECT A.CODIGO_EMPRESA FROM KODRU_MAT.ALMOXARIFADO A WHERE A.CODIGO_ALMOXARIFADO = NVL(X.ALMOX, M.CODIGO_ALMOXARIFADO)) "
                      "FROM KODRU_MAT.MATERIAL M LEFT JOIN (SELECT E.CODIGO_MATERIAL, MIN(E.CODIGO_ALMOXARIFADO) ALMOX "
                      "FROM KODRU_MAT.ESTOQUE E, KODRU_MAT.ALMOXARIFADO A WHERE A.CODIGO_ALMOXARIFADO = E.CODIGO_ALMOXARIFADO "
                      "AND NVL(A.CODIGO_EMPRESA, :E) = :E GROUP BY E.CODIGO_MATERIAL) X ON X.CODIGO_MATERIAL = M.CODIGO_MATERIAL "
                      "WHERE M.CODIGO_MATERIAL = :M",
                      {{"M", material}, {"E", Variant(CodigoEmpresa)}});
    le(estoque);
    return r;
}

// A material the mapping read at once: true with its row (null when it has none); false when
// it must be read now.
bool TQuadroImportacaoXml::MaterialLido(const std::string& Codigo, const TLidosMapeamento::TMaterial*& Lido) const {
    Lido = nullptr;
    if (!lidosMapeamento) return false;
    const double m = CodigoMaterial(Codigo);
    if (!lidosMapeamento->todosMateriais.count(m)) return false;
    auto it = lidosMapeamento->materiais.find(m);
    if (it != lidosMapeamento->materiais.end()) Lido = &it->second;
    return true;
}

void TQuadroImportacaoXml::MaterialDaLinha() {
    TDataSet* d = RxMemoryData;
    std::string codigo = Trim(d->FieldByName("ProdutoPara")->AsString());
    if (codigo.empty()) return;
    std::string nome, unidade, entrada;
    const bool editando = d->State() == dsEdit || d->State() == dsInsert;
    if (!LeMaterial(codigo, AnsiUpperCase(d->FieldByName("UnidadeMedida")->AsString()), nome, unidade, entrada)) {
        d->FieldByName("ProdutoPara")->Clear();
        d->FieldByName("DescricaoProdutoPara")->Clear();
        return;
    }
    EmEdicao(d);
    d->FieldByName("DescricaoProdutoPara")->SetAsString(Corta(nome, 60));
    d->FieldByName("UnidadeEstoque")->SetAsString(unidade);
    d->FieldByName("UnidadeMaterial")->SetAsString(entrada);
    if (!entrada.empty()) AtualizaFatorConversao(codigo, entrada);
    EmEdicao(d);
    verificaOrdemCompraDireta();
    const TDestinoMaterial destino = DestinoMaterial(codigo);
    d->FieldByName("CodigoAlmoxarifado")->SetAsFloat(destino.achou ? destino.almoxarifado : 0);
    const int direta = destino.achou ? destino.direta : 0;
    d->FieldByName("AplicacaoDireta")->SetAsInteger(direta);
    cxGrid1DBBandedTableView1AplicacaoDireta->Options.Editing = EditaAplicacaoDireta(direta);
    // An order item of direct application brings the item's distribution with it.
    if (direta == 1) FiltraDistribuicao(codigo);
    GBDistribuicao->SetVisible(direta == 1);
    GravaLinha(d);
    // The supplier's unit again; when it is the entry unit, the factor and the quantities it
    // gives are the ones just written (nothing above changes the quantity), and the row is not
    // written a second time with them.
    const std::string unidadeFornecedor = d->FieldByName("UnidadeMedida")->AsString();
    if (entrada.empty() || AnsiUpperCase(entrada) != AnsiUpperCase(unidadeFornecedor))
        AtualizaFatorConversao(codigo, unidadeFornecedor);
    // The row was being written by whoever set the product: it goes on in edit.
    if (editando && d->State() == dsBrowse) d->Edit();
}

void TQuadroImportacaoXml::AtualizaDadosMateriais() {
    TDataSet* d = RxMemoryData;
    if (!d->Active() || d->IsEmpty() || Trim(d->FieldByName("ProdutoPara")->AsString()).empty()) return;
    GravaLinha(d);
    const int atual = d->RecNo();
    double boletim = 0;
    if (solicita_boletim_ocorrencia == 1 && RxMemoryBO->Active() && !RxMemoryBO->IsEmpty()) {
        RxMemoryBO->First();
        boletim = std::max(0.0, Num(RxMemoryBO, "ID_BOLETIM_OCORRENCIA_DEV"));
    }
    for (int linha = 1; linha <= d->RecordCount(); ++linha) {
        d->SetRecNo(linha);
        const std::string codigo = Trim(d->FieldByName("ProdutoPara")->AsString());
        if (codigo.empty()) continue;
        std::string nome, unidade, entrada;
        if (!LeMaterial(codigo, d->FieldByName("UnidadeMedida")->AsString(), nome, unidade, entrada, boletim)) {
            if (vImportacaoMultiCTe) throw Exception(PrefixoRecusa() + "Material não existe ou está bloqueado!");
            Application->MessageBox(PrefixoRecusa() + "Material não existe ou está bloqueado!", "Material", MB_ICONINFORMATION);
            EmEdicao(d);
            d->FieldByName("ProdutoPara")->Clear();
            d->FieldByName("DescricaoProdutoPara")->Clear();
            GravaLinha(d);
            continue;
        }
        EmEdicao(d);
        d->FieldByName("DescricaoProdutoPara")->SetAsString(Corta(nome, 60));
        d->FieldByName("UnidadeEstoque")->SetAsString(unidade);
        d->FieldByName("UnidadeMaterial")->SetAsString(entrada);
        if (!entrada.empty()) AtualizaFatorConversao(codigo, entrada);
        EmEdicao(d);
        verificaOrdemCompraDireta();
        const TDestinoMaterial destino = DestinoMaterial(codigo);
        int direta = 0;
        if (destino.achou) {
            // A warehouse of another company never enters the row.
            if (destino.empresa == CodigoEmpresa) d->FieldByName("CodigoAlmoxarifado")->SetAsFloat(destino.almoxarifado);
            direta = destino.direta;
        }
        d->FieldByName("AplicacaoDireta")->SetAsInteger(direta);
        cxGrid1DBBandedTableView1AplicacaoDireta->Options.Editing = EditaAplicacaoDireta(direta);
        GravaLinha(d);
        AtualizaFatorConversao(codigo, d->FieldByName("UnidadeMedida")->AsString());
        d->SetRecNo(linha);
        if (direta == 1) RateiaCustoOrdemCompra(CodigoMaterial(codigo));
    }
    if (atual >= 1 && atual <= d->RecordCount()) d->SetRecNo(atual);
}

// ---------------------------------------------------------------- the current item's distribution

void TQuadroImportacaoXml::FiltraDistribuicao(const std::string& Produto) {
    const int64_t codigo = InteiroDoTexto(Produto);
    if (!RxMDistribuicaoCusto->Active()) RxMDistribuicaoCusto->Open();
    RxMDistribuicaoCusto->SetFiltered(false);
    RxMDistribuicaoCusto->SetFilter("ProdutoPara = " + IntToStr(codigo));
    RxMDistribuicaoCusto->SetFiltered(true);
}

void TQuadroImportacaoXml::RxMDistribuicaoCustoFilterRecord(TDataSet* DataSet, bool& Accept) {
    Accept = RxMemoryData->Active() && !RxMemoryData->IsEmpty() &&
             InteiroDoTexto(DataSet->FieldByName("ProdutoPara")->AsString()) ==
                 InteiroDoTexto(RxMemoryData->FieldByName("ProdutoPara")->AsString());
}

void TQuadroImportacaoXml::RxMemoryDataAfterScroll(TDataSet*) {
    if (!RxMemoryData->Active() || RxMemoryData->IsEmpty()) return;
    const bool direta = Num(RxMemoryData, "AplicacaoDireta") == 1;
    if (direta) FiltraDistribuicao(RxMemoryData->FieldByName("ProdutoPara")->AsString());
    GBDistribuicao->SetVisible(direta);
    cxGrid1DBBandedTableView1AplicacaoDireta->Options.Editing = EditaAplicacaoDireta(direta ? 1 : 0);
}
