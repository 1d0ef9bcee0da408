// Closing, reopening and the divergence write-off of an inbound invoice (see the header).

#include "src/invoices/U_Nota_Entrada_Fechamento.h"

#include <pugixml.hpp>

#include <cmath>
#include <tuple>
#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Menus.h"
#include "platform/xml/ReceivedXml.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Login_Confirmacao.h"
#include "src/core/U_Preview.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/invoices/FechaNotaEntrada.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Colunas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Contrato.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

using namespace nota_entrada_detalhe;

// Drives closing, reopening and the divergence write-off of the inbound invoice shown in the
// editor, along with its conference tabs and the printed payment protocol. One object owned by the
// editor builds the queries, grids and report, then hooks itself to the editor's buttons, menu
// entries and tab events. A close hands a bundle of callbacks to the shared closing routine, which
// calls back to save the new status, while a reopen runs its checks here and writes the open
// status itself. Both remember five status columns before changing them, because the common save
// puts them back when it fails. The editor's header record is the shared state: most steps expect
// it in edit and leave it so. Reception products have to be opened before their components, since
// opening the components expands the product rows.
TF_Consulta_Divergencia_Detalhe_Novo* F_Consulta_Divergencia_Detalhe_Novo = nullptr;
// Points at the justification dialog only while b_baixarClick or verificaAdvertencia has it open.
// Both set it after creating the form and return it to null on the normal path and on the
// exception path, right after freeing the form.
TF_Consulta_Divergencia_Baixar* F_Consulta_Divergencia_Baixar = nullptr;

namespace {

// Field and caption pairs shared by the dialog's grid, view_Conferencia and cxGrid1. A query
// feeding one of them has to return these four names, which is why the queries alias DESCRICAO as
// OCORRENCIA. TIPO is also what the colouring handlers look up.
const std::initializer_list<TColunaGrade> kColunasDivergencia{
    {"TIPO", "Tipo"}, {"OCORRENCIA", "Ocorrência"}, {"VALOR_A", "Valor A"}, {"VALOR_B", "Valor B"}};

// The colour keeps red in the low byte, then green, then blue: 10 + 36 * 256 + 106 * 65536 =
// 6956042. That number also becomes part of the names EstiloDaCelula gives its cached styles.
const TColor kAzulSelecao = static_cast<TColor>(10 | (36 << 8) | (106 << 16));

// Leaves the query closed with its parameters unset. Reabre fills in the invoice key; a query with
// further parameters, such as Q_ParametrosFinanceiro, needs them set by hand before it is opened.
TQuery* Consulta(TComponent* dono, const std::string& nome, const std::string& sql) {
    auto* q = NovoComponente<TQuery>(dono, nullptr, nome);
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

TDataSource* Fonte(TComponent* dono, const std::string& nome, TDataSet* d) {
    auto* s = NovoComponente<TDataSource>(dono, nullptr, nome);
    s->SetDataSet(d);
    return s;
}

void Coleta(pugi::xml_node n, const std::string& nome, std::vector<pugi::xml_node>& out) {
    for (pugi::xml_node c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        if (NomeLocal(c.name()) == nome) out.push_back(c);
        Coleta(c, nome, out);
    }
}

// Components of the invoice's composite products, under the product they belong to: what the
// invoice, the receptions (by material, and by product of the supplier's entity), the
// re-invoiced orders of its reports without physical reception, the return batches' reception,
// its closed complement invoices, its issued return notes and its stock adjustments say of each.
// A source that names the composite itself counts the composition's quantities; an invoice's
// quantities are their own weights. Weights only for components in kilograms; rows without a parent are dropped. Companies with the divergence
// console add what the closed physical conferences of the invoice's orders counted under a
// typed name, with no parent.
const char* const kRecepcaoComponentes = R"sql(SELECT X.PRODUTO, X.DESCRICAO_PRODUTO, X.UNIDADE, X.CODIGO_MATERIAL_PAI, X.CODIGO_MATERIAL,
       X.PESO_NOTA, X.QTDE_NOTA, X.PESO_RECEPCAO, X.QTDE_RECEPCAO, X.PESO_REFATURAMENTO, X.QTDE_REFATURAMENTO,
       X.PESO_COMPLEMENTO, X.QTDE_COMPLEMENTO, X.PESO_DEVOLUCAO, X.QTDE_DEVOLUCAO, X.QTDE_AJUSTE_ENTRADA, X.QTDE_AJUSTE_SAIDA
  FROM (
SELECT '    ' || M.CODIGO_MATERIAL || ' - ' || M.DESCRICAO PRODUTO, M.DESCRICAO DESCRICAO_PRODUTO,
       M.CODIGO_UNIDADE_MEDIDA UNIDADE, K.PAI CODIGO_MATERIAL_PAI, M.CODIGO_MATERIAL,
       /*SOMAS*/
  FROM (SELECT DISTINCT I.CODIGO_MATERIAL PAI, PC.CODIGO_MATERIAL MATERIAL, NVL(C.QUANTIDADE, 0) QUANTIDADE
          FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_VEN.PRODUTO P, KODRU_VEN.COMPOSICAO C, KODRU_VEN.PRODUTO PC
         WHERE I.SEQUENCIAL_NOTA_ENTRADA = :p_sequencial_nota AND P.CODIGO_MATERIAL = I.CODIGO_MATERIAL
           AND C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO AND PC.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_COMPONENTE) K,
       (SELECT I.CODIGO_MATERIAL MATERIAL, 'N' TIPO, NVL(I.QUANTIDADE_UND, 0) QTDE, NVL(I.QUANTIDADE_UND, 0) PESO
          FROM KODRU_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :p_sequencial_nota
        UNION ALL
        SELECT IRM.CODIGO_MATERIAL, 'R', NVL(IRM.QUANTIDADE, 0), NVL(IRM.PESO, 0)
          FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_VEN.RECEPCAO_PRODUTO R, KODRU_VEN.ITEM_RECEPCAO_MATERIAL IRM
         WHERE N.SEQUENCIAL_NOTA_ENTRADA = :p_sequencial_nota AND R.NUMERO_NOTA_ENTRADA = N.NOTA_ENTRADA AND R.SERIE = N.SERIE
           AND IRM.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO
        UNION ALL
        SELECT PR.CODIGO_MATERIAL, 'R', NVL(IRP.QUANTIDADE, 0), NVL(IRP.PESO, 0)
          FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F, KODRU_VEN.RECEPCAO_PRODUTO R,
               KODRU_VEN.ITEM_RECEPCAO_PRODUTO IRP, KODRU_VEN.PRODUTO PR
         WHERE N.SEQUENCIAL_NOTA_ENTRADA = :p_sequencial_nota AND F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR
           AND R.NUMERO_NOTA_ENTRADA = N.NOTA_ENTRADA AND R.SERIE = N.SERIE AND R.ID_ENTIDADE = F.ID_ENTIDADE
           AND IRP.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO AND PR.SEQUENCIAL_PRODUTO = IRP.SEQUENCIAL_PRODUTO
        UNION ALL
        SELECT PR.CODIGO_MATERIAL, 'F', NVL(IP.QUANTIDADE, 0), NVL(IP.QUANTIDADE_PESO, 0)
          FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B, KODRU_VEN.BOLETIM_PEDIDO_REFATURADO BR, KODRU_VEN.ITEM_PEDIDO IP,
               KODRU_VEN.PRODUTO PR
         WHERE B.SEQUENCIAL_NOTA_ENTRADA = :p_sequencial_nota AND NVL(B.GERA_RECEPCAO_FISICA, 0) = 0
           AND BR.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV AND IP.SEQUENCIAL_PEDIDO = BR.SEQUENCIAL_PEDIDO
           AND PR.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO
        UNION ALL
        SELECT PR.CODIGO_MATERIAL, 'R', NVL(IL.QUANTIDADE, 0), NVL(IL.PESO, 0)
          FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B, KODRU_VEN.LOTE_DEVOLUCAO L, KODRU_VEN.ITEM_LOTE_DEVOLUCAO IL,
               KODRU_VEN.PRODUTO PR
         WHERE B.SEQUENCIAL_NOTA_ENTRADA = :p_sequencial_nota AND L.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV
           AND IL.ID_LOTE_DEVOLUCAO = L.ID_LOTE_DEVOLUCAO AND PR.SEQUENCIAL_PRODUTO = IL.SEQUENCIAL_PRODUTO
        UNION ALL
        SELECT IC.CODIGO_MATERIAL, 'C', NVL(IC.QUANTIDADE_UND, 0), NVL(IC.QUANTIDADE_UND, 0)
          FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.CATEGORIA_NOTA_ENTRADA CN, KODRU_MAT.NOTA_ENTRADA NC, KODRU_MAT.ITEM_ENTRADA IC
         WHERE N.SEQUENCIAL_NOTA_ENTRADA = :p_sequencial_nota AND CN.SEQUENCIAL_CATEGORIA_ENTRADA(+) = N.SEQUENCIAL_CATEGORIA_ENTRADA
           AND NC.NOTA_COMPLEMENTO = N.NOTA_ENTRADA AND NC.SERIE_COMPLEMENTO = N.SERIE AND NC.SITUACAO = 'F'
           AND ((NVL(CN.DEVOLUCAO, 0) = 0 AND NC.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR)
                OR (NVL(CN.DEVOLUCAO, 0) = 1 AND NC.CODIGO_CLIENTE = N.CODIGO_CLIENTE))
           AND IC.SEQUENCIAL_NOTA_ENTRADA = NC.SEQUENCIAL_NOTA_ENTRADA
        UNION ALL
        SELECT ID.CODIGO_MATERIAL, 'D', NVL(ID.QUANTIDADE, 0), NVL(ID.PESO, 0)
          FROM KODRU_MAT.ENTRADA_NOTA_DEVOLUCAO E, KODRU_MAT.NOTA_DEVOLUCAO ND, KODRU_MAT.NOTA_SAIDA NS,
               KODRU_MAT.ITEM_NOTA_DEVOLUCAO ID
         WHERE E.SEQUENCIAL_NOTA_ENTRADA = :p_sequencial_nota AND ND.ID_NOTA_DEVOLUCAO = E.ID_NOTA_DEVOLUCAO
           AND NS.SEQUENCIAL_NOTA_SAIDA = ND.SEQUENCIAL_NOTA_SAIDA AND NS.SITUACAO = 'I'
           AND ID.ID_NOTA_DEVOLUCAO = ND.ID_NOTA_DEVOLUCAO
        UNION ALL
        SELECT A.CODIGO_MATERIAL, DECODE(A.OPERACAO, 'E', 'AE', 'AS'), NVL(A.QUANTIDADE, 0), 0
          FROM KODRU_MAT.CONTA_CORRENTE_ESTOQUE_AJUSTE A
         WHERE A.SEQUENCIAL_NOTA_ENTRADA = :p_sequencial_nota AND A.OPERACAO IN ('E', 'S')) S,
       KODRU_MAT.MATERIAL M
 WHERE (S.MATERIAL = K.MATERIAL OR S.MATERIAL = K.PAI) AND M.CODIGO_MATERIAL = K.MATERIAL
 GROUP BY M.CODIGO_MATERIAL, M.DESCRICAO, M.CODIGO_UNIDADE_MEDIDA, K.PAI
UNION ALL
SELECT '    ' || IC.DESCRICAO_MATERIAL, IC.DESCRICAO_MATERIAL, IC.UNIDADE, NULL, NULL, 0, 0,
       SUM(CASE WHEN UPPER(IC.UNIDADE) = 'KG' THEN NVL(IC.PESO, 0) ELSE 0 END), SUM(IC.QUANTIDADE), 0, 0, 0, 0, 0, 0, 0, 0
  FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.NOTA_ENTRADA_PARAMETROS NP, KODRU_MAT.CONFERENCIA_FISICA_OC CF,
       KODRU_MAT.ITEM_CONFERENCIA_FISICA_OC IC
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = :p_sequencial_nota AND NP.CODIGO_EMPRESA = N.CODIGO_EMPRESA
   AND NVL(NP.UTILIZA_CONSOLE_DIVERGENCIA, 0) = 1 AND CF.SITUACAO = 'F'
   AND EXISTS (SELECT 1 FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE OE WHERE OE.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA
                  AND OE.ANO_ORDEM_COMPRA = CF.ANO_ORDEM_COMPRA AND OE.NUMERO_ORDEM_COMPRA = CF.NUMERO_ORDEM_COMPRA)
   AND IC.ID_CONFERENCIA_FISICA_OC = CF.ID_CONFERENCIA_FISICA_OC AND IC.CODIGO_MATERIAL IS NULL AND IC.QUANTIDADE > 0
 GROUP BY IC.DESCRICAO_MATERIAL, IC.UNIDADE) X
 ORDER BY X.CODIGO_MATERIAL_PAI, X.DESCRICAO_PRODUTO)sql";

// The sums of each source's kind: a quantity, and for the kinds that weigh, a weight.
std::string ConsultaRecepcaoComponentes() {
    // A source row may name the component or the composite that contains it. With 10 composites
    // received and 2 of the component in each, the row counts as 10 * 2 = 20 components; a row
    // naming the component itself counts as it stands.
    const std::string qtde = "CASE WHEN S.MATERIAL = K.PAI THEN S.QTDE * K.QUANTIDADE ELSE S.QTDE END";
    // For a composite's row the weight also starts from the quantity, not from S.PESO, since that
    // weight belongs to the whole composite. The same 10 composites with 2 each give 20, and the
    // unit test below lets that into a weight column only when the component is measured in KG.
    const std::string peso = "CASE WHEN S.MATERIAL = K.PAI THEN S.QTDE * K.QUANTIDADE ELSE S.PESO END";
    std::string somas;
    // The order of these pairs matters. The second half of the UNION ALL fills its columns by
    // position, weight before quantity for each kind, with the reception in second place. The
    // suffixes must also match the column names listed in the outer SELECT, so a new kind has to
    // be added in all three places.
    for (const auto& [tipo, sufixo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"N", "NOTA"}, {"R", "RECEPCAO"}, {"F", "REFATURAMENTO"}, {"C", "COMPLEMENTO"}, {"D", "DEVOLUCAO"}}) {
        const std::string e = std::string("S.TIPO = '") + tipo + "'";
        somas += "SUM(CASE WHEN " + e + " AND UPPER(M.CODIGO_UNIDADE_MEDIDA) = 'KG' THEN " + peso + " ELSE 0 END) PESO_" + sufixo +
                 ", SUM(CASE WHEN " + e + " THEN " + qtde + " ELSE 0 END) QTDE_" + sufixo + ",\n";
    }
    // Adjustments have a quantity and no weight column, because their source rows carry weight 0.
    // These two sums close the list, so unlike the ones before them they end without a comma: the
    // FROM clause follows directly.
    somas += "SUM(CASE WHEN S.TIPO = 'AE' THEN " + qtde + " ELSE 0 END) QTDE_AJUSTE_ENTRADA, SUM(CASE WHEN S.TIPO = 'AS' THEN " + qtde +
             " ELSE 0 END) QTDE_AJUSTE_SAIDA";
    std::string sql = kRecepcaoComponentes;
    // The marker is 9 characters long, the length replaced here. It has to stay in the SQL text
    // exactly as written: if it were not found, replace would be given npos as its position and
    // throw std::out_of_range.
    sql.replace(sql.find("/*SOMAS*/"), 9, somas);
    return sql;
}


// SITUACAO is computed from the invoice, not from the divergence: 'R' once the invoice is in F, C
// or R, otherwise 'P', the value tbsDivergenciaCompraShow filters on. With :console at 1,
// divergences that already have an occurrence item are left out, as Q_DivergenciaCompra lists
// those.
const char* const kConsultaCompra =
    "SELECT /*PRG #1754*/ D.DESCRICAO OCORRENCIA, D.VALOR_A, D.VALOR_B, D.TIPO, D.ID_NOTA_ENTRADA_DIVERGENCIA, "
    "CASE WHEN N.SITUACAO IN ('F','C','R') THEN 'R' ELSE 'P' END SITUACAO, N.SITUACAO SITUACAO_NOTA "
    "FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA D, KODRU_MAT.NOTA_ENTRADA N "
    "WHERE N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA AND D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
    "AND (NVL(:console,0) = 0 OR NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_OCORR_ITEM I "
    "WHERE I.ID_NOTA_ENTRADA_DIVERGENCIA = D.ID_NOTA_ENTRADA_DIVERGENCIA)) ORDER BY D.ID_NOTA_ENTRADA_DIVERGENCIA";

// How the company's divergences are written off (0: they are not).
int64_t FormaBaixarDivergencia(const Variant& Empresa) {
    // A company without a parameter row and one with an empty field both give 0. The callers only
    // tell zero from non-zero: zero leads to the direct write-off with a justification, anything
    // else to the approval workflow.
    const std::vector<Variant> f =
        CamposCatalogo("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", "CODIGO_EMPRESA", Empresa, {"FORMA_BAIXAR_DIVERGENCIA"});
    return f.empty() || f[0].IsNullOrEmpty() ? 0 : f[0].AsInteger();
}

}  // namespace

// ---------------------------------------------------------------- colours

void CorDivergencia(const std::string& Tipo, bool Selecionada, TColor& Fonte, TColor& Fundo) {
    // Selection is tested first, so a selected mandatory row shows white on blue and loses its
    // red. Of the types, only "O" is red; an empty type, as passed when the field or column is
    // missing, comes out black.
    if (Selecionada) {
        Fonte = clWhite;
        Fundo = kAzulSelecao;
        return;
    }
    Fonte = Tipo == "O" ? clRed : clBlack;
    Fundo = clWindow;
}

// Selection replaces the two colours but leaves the strike-out, so a disregarded product can still
// be recognised while its row is selected.
TEstiloCelula EstiloRecepcao(const std::string& Desconsiderar, bool Selecionada) {
    TEstiloCelula e;
    e.Riscado = Desconsiderar == "1";
    if (Selecionada) e.Fonte = clWhite, e.Fundo = kAzulSelecao;
    return e;
}

// Zero and positive differences keep the default look. Selection comes last and also takes the
// bold off, so a selected shortfall such as -0.5 appears white on blue like the cells around it.
TEstiloCelula EstiloDiferencaPeso(double Diferenca, bool Selecionada) {
    TEstiloCelula e;
    // Any shortfall shows: half a kilogram missing is as red as two.
    if (Diferenca < 0) e.Fonte = clRed, e.Negrito = true;
    if (Selecionada) e.Fonte = clWhite, e.Negrito = false, e.Fundo = kAzulSelecao;
    return e;
}

// The colour depends on the row's TIPO and not on the column being drawn, so each cell of a row
// looks the same. The handler only sets brush and font; a missing dataset or TIPO field counts as
// an empty type.
void PintaDivergencias(TDBGrid* Grade) {
    Grade->OnDrawColumnCell = [Grade](TObject*, const TRect&, int, TColumn*, TGridDrawState Estado) {
        TDataSet* d = Grade->DataSet();
        TColor fonte = clBlack, fundo = clWindow;
        CorDivergencia(d && d->FindField("TIPO") ? d->FieldByName("TIPO")->AsString() : std::string(), Estado.Contains(gdSelected),
                       fonte, fundo);
        Grade->Canvas()->Brush()->SetColor(fundo);
        Grade->Canvas()->Font()->SetColor(fonte);
    };
}

namespace {

// One style per look, owned by the view's owner and made the first time it is needed. System
// colours are negative: the name takes their unsigned value.
TcxStyle* EstiloDaCelula(TComponent* Dono, const std::string& Prefixo, const TEstiloCelula& e) {
    // The name encodes the whole look, so equal looks share one style. White on the selection
    // blue, neither bold nor struck out, gives the prefix followed by 16777215_6956042; bold adds
    // _N and strike-out adds _R. A new attribute in TEstiloCelula would need its own mark here, or
    // two different looks would share a style.
    const std::string nome = Prefixo + std::to_string(static_cast<uint32_t>(e.Fonte)) + "_" +
                             std::to_string(static_cast<uint32_t>(e.Fundo)) + (e.Negrito ? "_N" : "") + (e.Riscado ? "_R" : "");
    // The owner's component list serves as the cache. The grid asks for a style each time it
    // paints a cell, so creating one per call would pile up components until the owner is
    // destroyed.
    auto* st = dynamic_cast<TcxStyle*>(Dono->FindComponent(nome));
    if (st) return st;
    st = NovoComponente<TcxStyle>(Dono, nullptr, nome);
    st->TextColor = e.Fonte;
    st->Color = e.Fundo;
    st->Font.SetColor(e.Fonte);
    TFontStyles estilo;
    if (e.Negrito) estilo.Include(fsBold);
    if (e.Riscado) estilo.Include(fsStrikeOut);
    st->Font.SetStyle(estilo);
    return st;
}

}  // namespace

// The divergence colours in a view: the row's type decides the font, a selected row is white on blue.
void PintaDivergencias(TcxGridTableView* View) {
    View->Styles.OnGetContentStyle = [View](TcxGridTableView*, TcxCustomGridRecord* Registro, TcxGridColumn*, TcxStyle*& Estilo) {
        // Without a record there is no type to read, so the style the grid came with stays
        // untouched.
        if (!Registro) return;
        // The type is read through the view's column, not from the dataset, because the grid
        // paints records other than the current one. The view therefore needs a TIPO column, or
        // its unselected rows turn black.
        TcxGridColumn* tipo = View->GetColumnByFieldName("TIPO");
        TEstiloCelula e;
        CorDivergencia(tipo ? Registro->DisplayTexts(tipo->Index()) : std::string(), Registro->Selected(), e.Fonte, e.Fundo);
        Estilo = EstiloDaCelula(View->Owner(), "stDivergencia_", e);
    };
}

// Picks one of two rules per cell: the DIFERENCA_PESO column is styled by the sign of its value,
// the other columns by the row's DESCONSIDERAR mark. The difference cell of a disregarded product
// is therefore not struck out.
void PintaRecepcao(TcxGridTableView* View) {
    View->Styles.OnGetContentStyle = [View](TcxGridTableView*, TcxCustomGridRecord* Registro, TcxGridColumn* Coluna, TcxStyle*& Estilo) {
        if (!Registro) return;
        // Reads another column of the same record as displayed text. The field must have a column
        // in the view even if the user does not see it, which is the case of DESCONSIDERAR.
        auto texto = [&](const char* campo) {
            TcxGridColumn* c = View->GetColumnByFieldName(campo);
            return c ? Registro->DisplayTexts(c->Index()) : std::string();
        };
        const bool selecionada = Registro->Selected();
        // The displayed number is turned back into a value by dropping the thousands dots and
        // making the decimal comma a point: "-1.234,5000" becomes "-1234.5000", below zero and so
        // red. Text that cannot be read counts as 0 and gets no mark, so a display mask with a
        // unit in it would switch the red off.
        TEstiloCelula e = Coluna && Coluna->DataBinding()->FieldName() == "DIFERENCA_PESO"
                              ? EstiloDiferencaPeso(StrToFloatDef(StringReplace(StringReplace(texto("DIFERENCA_PESO"), ".", "", {rfReplaceAll}), ",", ".", {rfReplaceAll}), 0), selecionada)
                              : EstiloRecepcao(texto("DESCONSIDERAR"), selecionada);
        Estilo = EstiloDaCelula(View->Owner(), "stRecepcao_", e);
    };
}

// The event answer wins. The document is read as a distribution return, and its key status worked
// out, only when no event status was found.
std::string SituacaoDistribuicao(const std::string& Documento) {
    std::string evento = SituacaoEventoDistribuicao(Documento);
    return evento.empty() ? SituacaoChaveSefaz(LeRetornoDistribuicaoDFe(Documento)) : evento;
}

// ---------------------------------------------------------------- dialogs

TF_Consulta_Divergencia_Detalhe_Novo::TF_Consulta_Divergencia_Detalhe_Novo(TComponent* AOwner) : TF_Single_Form(AOwner) {
    SetName("F_Consulta_Divergencia_Detalhe_Novo");
    SetCaption("Detalhes Divergências");
    // Resolved divergences and those that already have an occurrence item are left out, so the
    // user sees what is still open. The query stays closed here; the MostraDivergencias callback
    // opens it and shows the dialog only when rows come back.
    Q_Compra = Consulta(this, "Q_Compra",
                        "SELECT /*PRG #1754*/ D.DESCRICAO OCORRENCIA, D.VALOR_A, D.VALOR_B, D.TIPO "
                        "FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA D WHERE D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
                        "AND NVL(D.SITUACAO,'P') <> 'R' AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_OCORR_ITEM I "
                        "WHERE I.ID_NOTA_ENTRADA_DIVERGENCIA = D.ID_NOTA_ENTRADA_DIVERGENCIA) ORDER BY D.ID_NOTA_ENTRADA_DIVERGENCIA");
    DS_Compra = Fonte(this, "DS_Compra", Q_Compra);
    grdDivergencias = NovoComponente<TDBGrid>(this, this, "grdDivergencias");
    grdDivergencias->SetReadOnly(true);
    PintaDivergencias(grdDivergencias);
    grdDivergencias->SetDataSource(DS_Compra);
    Colunas(grdDivergencias, kColunasDivergencia);
}

TF_Consulta_Divergencia_Detalhe_Novo::~TF_Consulta_Divergencia_Detalhe_Novo() {
    // Another editor may have put its own dialog in the global by now, so the pointer is cleared
    // only when it still refers to this one. MostraDivergencias tests it for null before use.
    if (F_Consulta_Divergencia_Detalhe_Novo == this) F_Consulta_Divergencia_Detalhe_Novo = nullptr;
}

void TF_Consulta_Divergencia_Detalhe_Novo::FormShow(TObject* Sender) {
    TF_Single_Form::FormShow(Sender);
    // The focus is moved only when the grid can take it, since focusing a hidden or disabled
    // control raises an exception.
    if (grdDivergencias->CanFocus()) grdDivergencias->SetFocus();
}

TF_Consulta_Divergencia_Baixar::TF_Consulta_Divergencia_Baixar(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_Consulta_Divergencia_Baixar");
    SetCaption("Informe uma Justificativa...");
    Memo1 = NovoComponente<TMemo>(this, this, "Memo1");
    // The limit holds for both uses of the text: the header's JUSTIFICATIVA_BAIXA_DIVERGEN and, in
    // the workflow, the request row that verificaAdvertencia inserts.
    Memo1->SetMaxLength(250);
    Empilha({Memo1});
    Rotulo(this, Memo1, "Justificativa");
    auto* menu = NovoComponente<TPopupMenu>(this, nullptr, "PopupMenu1");
    Cancela1 = NovoItemMenu(this, menu, "Cancela1", "&Cancela", "Esc");
    // The item stays out of sight and exists for its Esc shortcut and handler, which ends the
    // dialog with mrCancel. Both callers save only on mrOk.
    Cancela1->SetVisible(false);
    Cancela1->OnClick = [this](TObject* s) { B_CancelaClick(s); };
}

void TF_Consulta_Divergencia_Baixar::B_OKClick(TObject*) {
    // A text made of spaces counts as missing. Abort leaves the handler before the modal result is
    // set, so the dialog stays open with the memo focused.
    if (Trim(Memo1->Text()).empty()) {
        MessageDlg("Justificativa inválida !", mtError, TMsgDlgButtons{mbOK});
        if (Memo1->CanFocus()) Memo1->SetFocus();
        Abort();
    }
    SetModalResult(mrOk);
}

void TF_Consulta_Divergencia_Baixar::B_CancelaClick(TObject*) { SetModalResult(mrCancel); }

// ---------------------------------------------------------------- construction

TFechamentoNotaEntrada* MontaFechamento(TF_Nota_Entrada_Detalhe_Novo& Editor) { return Create<TFechamentoNotaEntrada>(Editor); }

// The editor owns this object, and E refers back to it, so the lambdas below may capture this for
// as long as the editor lives. Order matters: the queries come first, then their data sources,
// then the tabs and the report that bind to them.
TFechamentoNotaEntrada::TFechamentoNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("Fechamento");
    qryConsultaSituacaoChave = Consulta(this, "qryConsultaSituacaoChave",
                                        "select id_mdeconsultaretorno, situacao_nfe from kodru_fis.mde_consultaretorno where chave = :chave");
    // Finds the divergences of type 'RF'. b_baixarClick only asks whether there are rows, and
    // refuses the write-off for them under one version of the stock control.
    Q_Divergencias = Consulta(this, "Q_Divergencias",
                              "SELECT D.SEQUENCIAL_NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA D "
                              "WHERE D.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND D.TIPO_DIVERGENCIA = 'RF' "
                              "AND N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA");
    // The typed user name is trimmed and put in upper case by the SQL, so the caller can pass the
    // login box as it is. The existence of a row is the permission; none of its columns is read.
    Q_PermissaoBaixarDivergencias = Consulta(this, "Q_PermissaoBaixarDivergencias",
                                             "SELECT * FROM KODRU_MAT.PARAMETRO_MATERIAIS_USUARIO_CP WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "
                                             "AND USUARIO = TRIM(UPPER(:USUARIO))");
    // Requests by key: the latest request decides what the editor shows.
    qryWorkflow = Consulta(this, "qryWorkflow",
                           "SELECT DATA, USUARIO, DECODE(SITUACAO,'R','Reprovado','A','Aprovado','V','Vistado','Pendente') SITUACAO, "
                           "JUSTIFICATIVA FROM KODRU_MAT.APROVACAO_DIVERGENCIA_WORKFLOW WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
                           "ORDER BY ID_APROVACAO_DIVERG_WORKFLOW DESC");
    dsWorkflow = Fonte(this, "dsWorkflow", qryWorkflow);
    // The counterpart of the editor's Q_Compra when the console is in use: the join on the
    // occurrence items keeps just the divergences that have one. An item whose occurrence is
    // missing counts as pending, and resolved occurrences drop out because Q_ItensOcorencias lists
    // them.
    Q_DivergenciaCompra = Consulta(
        this, "Q_DivergenciaCompra",
        "SELECT /*PRG #1754*/ D.DESCRICAO OCORRENCIA, D.VALOR_A, D.VALOR_B, D.TIPO, D.ID_NOTA_ENTRADA_DIVERGENCIA, "
        "CASE WHEN N.SITUACAO IN ('F','C','R') OR I.SITUACAO = 'A' THEN 'R' ELSE 'P' END SITUACAO, N.SITUACAO SITUACAO_NOTA, "
        "I.ID_NOTA_ENTRADA_OCORRENCIA, DECODE(O.SITUACAO,'A','Aguardando Aprovação','R','Resolvida','Pendente') SITUACAO_OCORRENCIA, "
        "O.SITUACAO SITUACAO_OCORR FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA D, KODRU_MAT.NOTA_ENTRADA N, "
        "KODRU_MAT.NOTA_ENTRADA_OCORR_ITEM I, KODRU_MAT.NOTA_ENTRADA_OCORRENCIA O "
        "WHERE N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA AND I.ID_NOTA_ENTRADA_DIVERGENCIA = D.ID_NOTA_ENTRADA_DIVERGENCIA "
        "AND O.ID_NOTA_ENTRADA_OCORRENCIA(+) = I.ID_NOTA_ENTRADA_OCORRENCIA AND NVL(O.SITUACAO,'P') <> 'R' "
        "AND D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ORDER BY D.ID_NOTA_ENTRADA_DIVERGENCIA");
    DS_DivergenciaCompra = Fonte(this, "DS_DivergenciaCompra", Q_DivergenciaCompra);
    // Takes only occurrences in situation 'R'. A divergence handled in the console thus moves from
    // Q_Compra to Q_DivergenciaCompra once it has an item, and from there to this list when the
    // occurrence is resolved.
    Q_ItensOcorencias = Consulta(
        this, "Q_ItensOcorencias",
        "SELECT I.ID_NOTA_ENTRADA_OCORR_ITEM, I.ID_NOTA_ENTRADA_OCORRENCIA, D.DESCRICAO, "
        "DECODE(C.TIPO_DIVERGENCIA,'NO','Nota Entrada x Ordem Compra','NF','Nota Entrada x Físico') DESCRICAO_TIPO_DIVERGENCIA, "
        "DECODE(I.SITUACAO,'P','Pendente','N','Aguardando Aprovação','A','Aprovada','R','Reprovada') DESCRICAO_SITUACAO, "
        "C.DESCRICAO OCORRENCIA_COMPRA, C.NECESSITA_JUSTIFICATIVA, C.NECESSITA_APROVACAO, C.OPERACAO, O.SITUACAO SITUACAO_OCORRENCIA, "
        "I.USUARIO_CRIACAO, I.DATA_CRIACAO, I.USUARIO_APROVACAO, I.DATA_APROVACAO "
        "FROM KODRU_MAT.NOTA_ENTRADA_OCORR_ITEM I, KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA D, KODRU_MAT.OCORRENCIAS_COMPRAS C, "
        "KODRU_MAT.NOTA_ENTRADA_OCORRENCIA O WHERE D.ID_NOTA_ENTRADA_DIVERGENCIA = I.ID_NOTA_ENTRADA_DIVERGENCIA "
        "AND C.ID_OCORRENCIAS_COMPRAS(+) = I.ID_OCORRENCIAS_COMPRAS AND O.ID_NOTA_ENTRADA_OCORRENCIA = I.ID_NOTA_ENTRADA_OCORRENCIA "
        "AND O.SITUACAO = 'R' AND D.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA ORDER BY I.ID_NOTA_ENTRADA_OCORRENCIA");
    DS_ItensOcorencias = Fonte(this, "DS_ItensOcorencias", Q_ItensOcorencias);
    // DATA_VENCIMENTO is the entry date plus the minimum number of days: an entry on 10 March with
    // 5 days gives 15 March, and a null setting adds nothing. The reopen reads the two approval
    // flags from here.
    Q_ParametrosFinanceiro = Consulta(this, "Q_ParametrosFinanceiro",
                                      "SELECT P.DIAS_MINIMO_VENCIMENTO, :DATA_ENTRADA + NVL(P.DIAS_MINIMO_VENCIMENTO,0) DATA_VENCIMENTO, "
                                      "NVL(P.APROVA_TITULO_FECHAMENTO_NOTA,0) APROVA_TITULO_FECHAMENTO_NOTA, "
                                      "NVL(P.PERMITE_APROVACAO_CRIADOR,0) PERMITE_APROVACAO_CRIADOR FROM KODRU_FIN.PARAMETROS P "
                                      "WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    // Both halves of the protocol query share this text, which keeps their columns equal as UNION
    // ALL requires. It ends inside the WHERE clause with a space, so each half can append its own
    // AND. The payee is the favoured supplier if the title has one, otherwise the title's
    // supplier, and bank 0 gives a null BANCO_FAV, which hides the bank line in the report.
    const std::string titulo =
        "T.SEQUENCIAL_TITULO_PAGAR CHAVE, E.CODIGO_ESPECIE, T.NUMERO_TITULO TITULO, T.DATA_VENCIMENTO, T.DATA_EMISSAO, T.CODIGO_EMPRESA, "
        "T.CODIGO_EMPRESA_LOCAL, T.CODIGO_BANCO, T.NUMERO_TITULO_BANCO, F.CGC CNPJ_FORNECEDOR, "
        "F.CODIGO_FORNECEDOR || ' - ' || F.RAZAO_SOCIAL RAZAO_SOCIAL_FORNECEDOR, F.NOME_FANTASIA FANTASIA_FORNECEDOR, "
        "F.ENDERECO || ', ' || F.NUMERO ENDERECO_FORNECEDOR1, 'CEP ' || F.CEP || ' - ' || F.BAIRRO || ' - ' || F.CIDADE || ' - ' || F.UF "
        "ENDERECO_FORNECEDOR2, E.DESCRICAO ESPECIE, N.NOTA_ENTRADA, N.DATA_ENTRADA DATA_ENTRADA_NOTA, "
        "N.SEQUENCIAL_CATEGORIA_ENTRADA || ' - ' || C.DESCRICAO CATEGORIA_NOTA, T.VALOR VALOR_TITULO, N.VALOR_TOTAL VALOR_NOTA, "
        "T.OBSERVACAO, FV.NOME_VENDEDOR NOME_VENDEDOR_FAV, "
        "CASE WHEN NVL(FV.CODIGO_BANCO,0) = 0 THEN NULL ELSE FV.CODIGO_BANCO || ' - ' || B.NOME END BANCO_FAV, "
        "FV.CODIGO_AGENCIA CODIGO_AGENCIA_FAV, FV.DIGITO_AGENCIA DIGITO_AGENCIA_FAV, "
        "FV.CONTA_CORRENTE_FORNECEDOR CONTA_CORRENTE_FORNECEDOR_FAV, FV.DIGITO_CONTA_CORRENTE DIGITO_CONTA_CORRENTE_FAV "
        "FROM KODRU_FIN.TITULO_PAGAR T, KODRU_FIN.ESPECIE_TITULO E, KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F, "
        "KODRU_MAT.FORNECEDOR FV, KODRU_FIN.BANCO B, KODRU_MAT.CATEGORIA_NOTA_ENTRADA C "
        "WHERE E.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO AND N.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada "
        "AND F.CODIGO_FORNECEDOR(+) = T.CODIGO_FORNECEDOR AND FV.CODIGO_FORNECEDOR(+) = NVL(T.CODIGO_FAVORECIDO, T.CODIGO_FORNECEDOR) "
        "AND B.CODIGO_BANCO(+) = FV.CODIGO_BANCO AND C.SEQUENCIAL_CATEGORIA_ENTRADA(+) = N.SEQUENCIAL_CATEGORIA_ENTRADA "
        "AND NVL(T.ORIGEM,'M') <> 'A' ";
    // The first half takes titles that carry the invoice's key and have no due-date row, the
    // second those reached through the invoice's due dates. The NOT EXISTS keeps the halves apart;
    // without it a title linked both ways would be printed twice, since UNION ALL removes no
    // duplicates.
    Q_Protocolo = Consulta(this, "Q_Protocolo",
                           "SELECT * FROM (SELECT " + titulo +
                               "AND T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND NOT EXISTS (SELECT 1 FROM "
                               "KODRU_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) "
                               "UNION ALL SELECT " +
                               titulo +
                               "AND T.SEQUENCIAL_TITULO_PAGAR IN (SELECT V.SEQUENCIAL_TITULO_PAGAR FROM KODRU_MAT.VENCIMENTOS_NOTA V "
                               "WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)) X ORDER BY DATA_VENCIMENTO, CHAVE");

    // The editor's conference datasets.
    E.Q_Compra->SQL.SetText(kConsultaCompra);
    // The console flag is set at each opening, so Reabre needs to know only the invoice key and
    // the query follows the setting of the current company.
    E.Q_Compra->BeforeOpen = [this](TDataSet*) { E.Q_Compra->ParamByName("console")->SetValue(Variant(Console())); };
    // The tolerance is formatted in SQL with a decimal comma and padded on the left to nine
    // characters: 2.5 becomes "2,50%" preceded by four spaces, and null becomes "0,00%" padded the
    // same way. PRODUTO is cut at 255 characters.
    E.Q_DivergenciaRecepcaoFisica->SQL.SetText(
        "SELECT T.*, SUBSTR(T.CODIGO_MATERIAL || ' - ' || T.DESCRICAO_MATERIAL, 1, 255) PRODUTO, "
        "LPAD(REPLACE(TRIM(TO_CHAR(NVL(T.TOLERANCIA,0),'990.00')),'.',',') || '%', 9) TOLERANCIA_DESC "
        "FROM TABLE(KODRU_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(:P_SEQUENCIAL_NOTA_ENTRADA)) T ORDER BY T.CODIGO_MATERIAL");
    // The masks are set after each opening on the fields that exist, and a missing column is
    // passed over. The one on DIFERENCA_PESO also feeds the colouring, because PintaRecepcao reads
    // the displayed text back as a number.
    E.Q_DivergenciaRecepcaoFisica->AfterOpen = [](TDataSet* d) {
        for (const char* c : {"PESO_NOTA", "PESO_RECEPCAO", "PESO_REFATURAMENTO", "PESO_NF_DEVOLUCAO", "PESO_NF_COMPLEMENTO",
                              "AJUSTE_ENTRADA", "AJUSTE_SAIDA", "DIFERENCA_PESO"})
            if (TField* f = d->FindField(c)) f->DisplayFormat = "#,###,###,##0.0000";
        if (TField* f = d->FindField("PESO_SAIDA")) f->DisplayFormat = "#,###,###,##0.000";
        for (const char* c : {"QTDE_NOTA", "QTDE_RECEPCAO", "QTDE_REFATURAMENTO", "QTDE_NF_DEVOLUCAO", "QTDE_NF_COMPLEMENTO",
                              "DIFERENCA_QTDE", "QUANTIDADE_SAIDA", "AJUSTE_SAIDA_PC", "AJUSTE_ENTRADA_PC"})
            if (TField* f = d->FindField(c)) f->DisplayFormat = "#,###,###,##0.00";
    };
    E.Q_DivergenciaRecepcaoFisicaDet->SQL.SetText(ConsultaRecepcaoComponentes());

    // Conference tabs.
    DS_Compra = Fonte(this, "DS_Compra", E.Q_Compra);
    DS_DivergenciaRecepcaoFisica = Fonte(this, "DS_DivergenciaRecepcaoFisica", E.Q_DivergenciaRecepcaoFisica);
    // Controls on the tabs are owned by the editor and placed on the tab given, while the queries
    // and data sources above are owned by this object.
    auto grade = [this](TWinControl* pai, const std::string& nome, TDataSource* ds) {
        auto* g = NovoComponente<TDBGrid>(&E, pai, nome);
        g->SetReadOnly(true);
        g->SetDataSource(ds);
        return g;
    };
    grd_Conferencia = NovoComponente<TcxGrid>(&E, E.tbsDivergenciaNota, "grd_Conferencia");
    view_Conferencia = NovoComponente<TcxGridDBTableView>(&E, nullptr, "view_Conferencia");
    view_Conferencia->DataController()->SetDataSource(DS_Compra);
    view_Conferencia->OptionsData.Editing = false;
    view_Conferencia->OptionsData.Inserting = false;
    view_Conferencia->OptionsData.Deleting = false;
    view_Conferencia->OptionsView.GroupByBox = false;
    for (const auto& [campo, titulo] : kColunasDivergencia) {
        const std::string nome = campo;
        TcxGridColumn* col = view_Conferencia->CreateColumn();
        // The caption cannot serve as the component name, so the name comes from the field:
        // cxGrdConferenciaDBTipo for TIPO, cxGrdConferenciaDBOCORRENCIA for OCORRENCIA and so on.
        col->SetName("cxGrdConferenciaDB" + (nome == "TIPO" ? std::string("Tipo") : nome));
        col->SetCaption(titulo);
        col->DataBinding()->SetFieldName(nome);
        col->Options.Editing = false;
        // The occurrence's text is long: read in a memo, never changed there.
        if (nome == "OCORRENCIA") col->SetPropertiesClass<TcxMemoProperties>()->ReadOnly = true;
    }
    PintaDivergencias(view_Conferencia);
    grd_Conferencia->Levels()->Add()->SetGridView(view_Conferencia);
    cxGrid1 = grade(E.tbsDivergenciaCompra, "cxGrid1", DS_DivergenciaCompra);
    Colunas(cxGrid1, kColunasDivergencia);
    PintaDivergencias(cxGrid1);
    auto texto = [this](TWinControl* pai, const std::string& nome, const std::string& campo, int x) {
        auto* t = NovoComponente<TDBText>(&E, pai, nome);
        t->SetDataSource(DS_DivergenciaCompra);
        t->SetDataField(campo);
        t->SetLeft(x);
        return t;
    };
    auto rotulo = [this](TWinControl* pai, const std::string& nome, const std::string& caption, int x) {
        auto* l = NovoComponente<TLabel>(&E, pai, nome);
        l->SetCaption(caption);
        l->SetLeft(x);
        return l;
    };
    lblIdOcorrencia = rotulo(E.tbsDivergenciaCompra, "lblIdOcorrencia", "ID Ocorrência:", 8);
    txtIdOcorrencia = texto(E.tbsDivergenciaCompra, "txtIdOcorrencia", "ID_NOTA_ENTRADA_OCORRENCIA", 90);
    lblSituacaoOcorrencia = rotulo(E.tbsDivergenciaCompra, "lblSituacaoOcorrencia", "Situação", 200);
    txtSituacaoOcorrencia = texto(E.tbsDivergenciaCompra, "txtSituacaoOcorrencia", "SITUACAO_OCORRENCIA", 260);
    // These two calls bind to DS_ItensOcorencias and DS_DivergenciaRecepcaoFisica, so neither can
    // move above the lines that create those sources.
    MontaItensOcorrencias();
    MontaRecepcao();
    Panel36 = NovoComponente<TPanel>(&E, E.tbsDivergenciaNota, "Panel36");
    pnlWorkflow = NovoComponente<TPanel>(&E, E.tbsDivergenciaNota, "pnlWorkflow");
    // Panel36 and pnlWorkflow are alternatives: the direct write-off's data or the latest workflow
    // request. verificaWorkflow decides which of them is visible, and until it runs the workflow
    // panel stays hidden.
    pnlWorkflow->SetVisible(false);
    // What the write-off left on the header, and the data of the latest request.
    auto dados = [this](TPanel* painel, std::initializer_list<std::pair<const char*, const char*>> campos) {
        std::vector<TDBText*> textos;
        int x = 8;
        for (const auto& [campo, legenda] : campos) {
            // The panel's name goes in front of the field so that components of the two panels
            // cannot clash in the editor, as both sets have user and justification texts.
            const std::string nome = painel->Name() + campo;
            auto* l = NovoComponente<TLabel>(&E, painel, "lbl" + nome);
            l->SetCaption(legenda);
            l->SetLeft(x);
            auto* t = NovoComponente<TDBText>(&E, painel, "txt" + nome);
            t->SetDataField(campo);
            t->SetLeft(x);
            t->SetTop(16);
            textos.push_back(t);
            // Each field takes 160 units, label above value, so the columns start at 8, 168, 328
            // and, for a fourth, 488.
            x += 160;
        }
        return textos;
    };
    // These texts are kept because they have no data source yet: verificaWorkflow binds them to
    // the invoice list's source. The workflow panel's texts are bound to dsWorkflow straight away
    // and need not be remembered.
    textosBaixa_ = dados(Panel36, {{"DATA_BAIXA_DIVERGENCIA", "Data da Baixa"}, {"USUARIO_BAIXA_DIVERGENCIA", "Usuário"},
                                   {"JUSTIFICATIVA_BAIXA_DIVERGEN", "Justificativa"}});
    for (TDBText* t : dados(pnlWorkflow, {{"DATA", "Data"}, {"USUARIO", "Usuário"}, {"SITUACAO", "Situação"},
                                          {"JUSTIFICATIVA", "Justificativa"}}))
        t->SetDataSource(dsWorkflow);

    E.b_baixar->SetCaption("&Baixar Divergências da Nota");
    E.b_baixar->SetHint("Baixa as divergências da nota");
    // The write-off and reopen buttons both start disabled. What enables them is the invoice's
    // situation, through MostraAvaliacao, Atualiza or Trava.
    E.b_baixar->SetEnabled(false);
    E.b_reabrir->SetCaption("Rea&brir Divergências da Nota");
    E.b_reabrir->SetHint("Liberar alteração nota");
    E.b_reabrir->SetEnabled(false);
    // Each button and its menu entry run the same handler, so a check added there covers both ways
    // in.
    E.b_baixar->OnClick = [this](TObject* s) { b_baixarClick(s); };
    E.BaixarDivergncias1->OnClick = [this](TObject* s) { b_baixarClick(s); };
    E.b_reabrir->OnClick = [this](TObject* s) { b_reabrirClick(s); };
    E.ReabrirDivergncias1->OnClick = [this](TObject* s) { b_reabrirClick(s); };
    E.b_EnviarAnalise->OnClick = [this](TObject* s) { b_EnviarAnaliseClick(s); };
    E.btnProtocolo->OnClick = [this](TObject* s) { btnProtocoloClick(s); };
    E.Protocolo1->OnClick = [this](TObject* s) { btnProtocoloClick(s); };
    E.pgcConferencia->OnChange = [this](TObject* s) { pgcConferenciaChange(s); };
    E.TabSheetConferencia->OnShow = [this](TObject* s) { TabSheetConferenciaShow(s); };
    E.tbsDivergenciaNota->OnShow = [this](TObject* s) { tbsDivergenciaNotaShow(s); };
    E.tbsDivergenciaCompra->OnShow = [this](TObject* s) { tbsDivergenciaCompraShow(s); };
    // The editor starts closing and evaluation through these two callables, so it depends on this
    // object having been built first.
    E.b_conferir_notaClick = [this] { b_conferir_notaClick(); };
    E.Verifica_Divergencia = [this] { Verifica_Divergencia(); };

    // The dialog is created once per editor with its query closed. MostraDivergencias reopens that
    // query for the invoice it is given, so nothing shown for an earlier invoice remains.
    F_Consulta_Divergencia_Detalhe_Novo = NovoComponente<TF_Consulta_Divergencia_Detalhe_Novo>(&E, nullptr, "F_Consulta_Divergencia_Detalhe_Novo");
    MontaProtocolo();
}

// ---------------------------------------------------------------- reception comparison

namespace {

// One column of the reception grid. The banda value indexes kBandasRecepcao, and the order of the
// entries inside a band becomes the order on screen.
struct TColunaRecepcao {
    int banda;
    const char* campo;
    const char* titulo;
    const char* nome;  // "" = view_RecepcaoFisica + field
};

// The position of each caption must agree with the enum below, because bands are created in this
// order and afterwards addressed by number.
const char* const kBandasRecepcao[] = {"Produto", "Nota Fiscal", "Recepção", "Refaturamento", "Ajus.Entrada(-)",
                                       "Ajus.Saída(+)", "NF Saída", "NF Compl.", "NF Dev.", "Diferença"};
// The values are positions in kBandasRecepcao, from 0 for the product to 9 for the difference. A
// band inserted in the middle has to be added to both lists at the same place, or columns would
// land under the wrong heading.
enum { bProduto, bNota, bRecepcao, bRefaturamento, bAjusteEntrada, bAjusteSaida, bSaida, bComplemento, bDevolucao, bDiferenca };

// MontaRecepcao walks this table to build the columns, and AjustaBandasRecepcao walks it again to
// find the columns of a band. A column added here thus follows its band's visibility without
// further code.
const TColunaRecepcao kColunasRecepcao[] = {
    {bProduto, "CODIGO_MATERIAL", "Código", ""},
    {bProduto, "DESCRICAO_MATERIAL", "Produto", ""},
    {bProduto, "TOLERANCIA_DESC", "Tolerância", ""},
    {bProduto, "UNIDADE_ENTRADA", "Und", ""},
    {bProduto, "DESCONSIDERAR", "DESCONSIDERAR", ""},
    {bNota, "QTDE_NOTA", "Pç", ""},
    {bNota, "PESO_NOTA", "Kg", ""},
    {bRecepcao, "QTDE_RECEPCAO", "Pç", ""},
    {bRecepcao, "PESO_RECEPCAO", "Kg", ""},
    {bRefaturamento, "QTDE_REFATURAMENTO", "Pç", ""},
    {bRefaturamento, "PESO_REFATURAMENTO", "Kg", ""},
    {bAjusteEntrada, "AJUSTE_ENTRADA_PC", "Pç", ""},
    {bAjusteEntrada, "AJUSTE_ENTRADA", "Kg", ""},
    {bAjusteSaida, "AJUSTE_SAIDA_PC", "Pç", ""},
    {bAjusteSaida, "AJUSTE_SAIDA", "Kg", ""},
    {bSaida, "QUANTIDADE_SAIDA", "Pç", ""},
    {bSaida, "PESO_SAIDA", "Kg", ""},
    {bComplemento, "QTDE_NF_COMPLEMENTO", "Pç", ""},
    {bComplemento, "PESO_NF_COMPLEMENTO", "Kg", ""},
    {bDevolucao, "QTDE_NF_DEVOLUCAO", "Pç", ""},
    {bDevolucao, "PESO_NF_DEVOLUCAO", "Kg", ""},
    {bDiferenca, "DIFERENCA_QTDE", "Pç", "RecepcaoFisicaDBDifQtde"},
    {bDiferenca, "DIFERENCA_PESO", "Kg", "RecepcaoFisicaDBDifPeso"},
};

// The components' rows: the same pieces and kilograms under the same captions.
const std::pair<const char*, const char*> kColunasComponente[] = {
    {"PRODUTO", "Produto"}, {"UNIDADE", "Und"}, {"QTDE_NOTA", "Pç"}, {"PESO_NOTA", "Kg"}, {"QTDE_RECEPCAO", "Pç"},
    {"PESO_RECEPCAO", "Kg"}, {"QTDE_REFATURAMENTO", "Pç"}, {"PESO_REFATURAMENTO", "Kg"}, {"QTDE_AJUSTE_ENTRADA", "Pç"},
    {"QTDE_AJUSTE_SAIDA", "Pç"}, {"QTDE_COMPLEMENTO", "Pç"}, {"PESO_COMPLEMENTO", "Kg"}, {"QTDE_DEVOLUCAO", "Pç"},
    {"PESO_DEVOLUCAO", "Kg"},
};

// The room AjustaBandasRecepcao can hand over to the product's name. With a product width of 200
// the name gets 200 + 64 = 264 while the tolerance is hidden, and 200 again when it returns.
constexpr int kLarguraTolerancia = 64;

}  // namespace

// The console's resolved items in four bands: the divergence, the occurrence that resolved it,
// who created it and when, who approved it and when.
void TFechamentoNotaEntrada::MontaItensOcorrencias() {
    grd_ItensOcorrencias = NovoComponente<TcxGrid>(&E, E.tbsDivergenciaResolvida, "grd_ItensOcorrencias");
    view_ItensOcorrencias = NovoComponente<TcxGridDBBandedTableView>(&E, nullptr, "view_ItensOcorrencias");
    view_ItensOcorrencias->DataController()->SetDataSource(DS_ItensOcorencias);
    view_ItensOcorrencias->OptionsData.Editing = false;
    view_ItensOcorrencias->OptionsData.Inserting = false;
    view_ItensOcorrencias->OptionsData.Deleting = false;
    view_ItensOcorrencias->OptionsView.GroupByBox = false;
    // The order of these captions fixes the band numbers 0 to 3 used in the table below.
    for (const char* b : {"Divergência", "Ocorrência de Resolução", "Criação", "Aprovação"})
        view_ItensOcorrencias->Bands()->Add()->Caption = b;
    struct Coluna {
        const char* campo;
        const char* titulo;
        int banda;
    };
    static const Coluna colunas[] = {
        {"ID_NOTA_ENTRADA_OCORRENCIA", "Ocorrência", 0}, {"DESCRICAO_TIPO_DIVERGENCIA", "Tipo", 0},
        {"DESCRICAO", "Divergência", 0},                 {"DESCRICAO_SITUACAO", "Situação", 0},
        {"OCORRENCIA_COMPRA", "Ocorrência", 1},          {"NECESSITA_JUSTIFICATIVA", "Justificativa", 1},
        {"NECESSITA_APROVACAO", "Aprovação", 1},         {"OPERACAO", "Operação", 1},
        {"USUARIO_CRIACAO", "Usuário", 2},               {"DATA_CRIACAO", "Data", 2},
        {"USUARIO_APROVACAO", "Usuário", 3},             {"DATA_APROVACAO", "Data", 3},
    };
    // One counter per band, so its size has to grow with the number of bands. The column position
    // starts again at 0 in each: OCORRENCIA_COMPRA is 0 in band 1, NECESSITA_JUSTIFICATIVA 1, and
    // USUARIO_CRIACAO is 0 again in band 2.
    int posicao[4] = {};
    for (const Coluna& c : colunas) {
        // The cast to the banded column type relies on the view being a banded one; it gives
        // access to Position, which holds band and column index.
        auto* col = static_cast<TcxGridDBBandedColumn*>(view_ItensOcorrencias->CreateColumn());
        col->SetName(std::string("view_ItensOcorrencias") + c.campo);
        col->SetCaption(c.titulo);
        col->DataBinding()->SetFieldName(c.campo);
        col->Position.BandIndex = c.banda;
        col->Position.ColIndex = posicao[c.banda]++;
        col->Options.Editing = false;
    }
    TcxGridLevel* nivel = grd_ItensOcorrencias->Levels()->Add();
    nivel->SetName("lvl_ItensOcorrencias");
    nivel->SetGridView(view_ItensOcorrencias);
}

// Builds a product grid with a component grid nested under it. It is first placed on the invoice
// tab, and PosicionaRecepcao moves it when the company uses the console.
void TFechamentoNotaEntrada::MontaRecepcao() {
    grpRecepcaoFisica = NovoComponente<TGroupBox>(&E, E.tbsDivergenciaNota, "grpRecepcaoFisica");
    grpRecepcaoFisica->SetCaption("Detalhes da Recepção Física");
    Splitter3 = NovoComponente<TSplitter>(&E, E.tbsDivergenciaNota, "Splitter3");
    grd_RecepcaoFisica = NovoComponente<TcxGrid>(&E, grpRecepcaoFisica, "grd_RecepcaoFisica");
    view_RecepcaoFisica = NovoComponente<TcxGridDBBandedTableView>(&E, nullptr, "view_RecepcaoFisica");
    view_RecepcaoFisica->DataController()->SetDataSource(DS_DivergenciaRecepcaoFisica);
    // The material code identifies a product row. The nested view matches its CODIGO_MATERIAL_PAI
    // against it, so the product query has to give one row per material for the components to land
    // under the right one.
    view_RecepcaoFisica->DataController()->KeyFieldNames = "CODIGO_MATERIAL";
    view_RecepcaoFisica->OptionsData.Editing = false;
    view_RecepcaoFisica->OptionsData.Inserting = false;
    view_RecepcaoFisica->OptionsData.Deleting = false;
    view_RecepcaoFisica->OptionsView.GroupByBox = false;
    for (const char* b : kBandasRecepcao) view_RecepcaoFisica->Bands()->Add()->Caption = b;
    int posicao[std::size(kBandasRecepcao)] = {};
    for (const TColunaRecepcao& c : kColunasRecepcao) {
        auto* col = static_cast<TcxGridDBBandedColumn*>(view_RecepcaoFisica->CreateColumn());
        // Most columns take the view's name plus the field; the two difference columns bring a
        // fixed name of their own from the table.
        col->SetName(*c.nome ? std::string(c.nome) : std::string("view_RecepcaoFisica") + c.campo);
        col->SetCaption(c.titulo);
        col->DataBinding()->SetFieldName(c.campo);
        col->Position.BandIndex = c.banda;
        col->Position.ColIndex = posicao[c.banda]++;
        col->Options.Editing = false;
    }
    // Hidden and not left out, because PintaRecepcao reads this column to decide which rows are
    // struck out.
    view_RecepcaoFisica->GetColumnByFieldName("DESCONSIDERAR")->SetVisible(false);
    view_RecepcaoFisica->GetColumnByFieldName("TOLERANCIA_DESC")->SetWidth(kLarguraTolerancia);
    PintaRecepcao(view_RecepcaoFisica);
    lvl_RecepcaoFisica = grd_RecepcaoFisica->Levels()->Add();
    lvl_RecepcaoFisica->SetName("lvl_RecepcaoFisica");
    lvl_RecepcaoFisica->SetGridView(view_RecepcaoFisica);

    DS_DivergenciaRecepcaoFisicaDet = Fonte(this, "DS_DivergenciaRecepcaoFisicaDet", E.Q_DivergenciaRecepcaoFisicaDet);
    view_RecepcaoFisicaDet = NovoComponente<TcxGridDBTableView>(&E, nullptr, "view_RecepcaoFisicaDet");
    view_RecepcaoFisicaDet->DataController()->SetDataSource(DS_DivergenciaRecepcaoFisicaDet);
    // Links the two levels: a component row appears under the product whose CODIGO_MATERIAL equals
    // its CODIGO_MATERIAL_PAI. Rows with a null parent, like the names typed in the physical
    // conference, match no product.
    view_RecepcaoFisicaDet->DataController()->MasterKeyFieldNames = "CODIGO_MATERIAL";
    view_RecepcaoFisicaDet->DataController()->DetailKeyFieldNames = "CODIGO_MATERIAL_PAI";
    view_RecepcaoFisicaDet->OptionsData.Editing = false;
    view_RecepcaoFisicaDet->OptionsView.GroupByBox = false;
    for (auto [campo, titulo] : kColunasComponente) {
        TcxGridColumn* col = view_RecepcaoFisicaDet->CreateColumn();
        col->SetName(std::string("view_RecepcaoFisicaDet") + campo);
        col->SetCaption(titulo);
        col->DataBinding()->SetFieldName(campo);
    }
    lvl_RecepcaoFisica2 = lvl_RecepcaoFisica->Add();
    lvl_RecepcaoFisica2->SetName("lvl_RecepcaoFisica2");
    lvl_RecepcaoFisica2->SetGridView(view_RecepcaoFisicaDet);
    lvl_RecepcaoFisica2->Visible = false;
    // Runs each time the components are opened: first the display masks, then the expansion of the
    // products. Expansion needs the product query already open, hence the order in which callers
    // reopen the two.
    E.Q_DivergenciaRecepcaoFisicaDet->AfterOpen = [this](TDataSet* d) {
        for (const char* c : {"PESO_NOTA", "PESO_RECEPCAO", "PESO_REFATURAMENTO", "PESO_DEVOLUCAO", "PESO_COMPLEMENTO",
                              "QTDE_AJUSTE_ENTRADA", "QTDE_AJUSTE_SAIDA"})
            if (TField* f = d->FindField(c)) f->DisplayFormat = "#,###,###,##0.000";
        for (const char* c : {"QTDE_NOTA", "QTDE_RECEPCAO", "QTDE_DEVOLUCAO", "QTDE_COMPLEMENTO"})
            if (TField* f = d->FindField(c)) f->DisplayFormat = "#,###,###,##0.00";
        if (TField* f = d->FindField("QTDE_REFATURAMENTO")) f->DisplayFormat = "#,###,###,##0";
        // The products open on their components; a row that cannot open is passed over.
        if (!E.Q_DivergenciaRecepcaoFisica->Active() || d->IsEmpty()) return;
        TcxGridViewData* linhas = view_RecepcaoFisica->ViewData();
        // Each row is expanded in its own try block, so one that raises does not keep those after
        // it closed.
        for (int i = 0; i < linhas->RowCount(); ++i) {
            try {
                if (linhas->Rows(i)->Expandable()) linhas->Rows(i)->SetExpanded(true);
            } catch (const std::exception&) {
            }
        }
    };

    grpResolucaoDivergencia = NovoComponente<TGroupBox>(&E, grpRecepcaoFisica, "grpResolucaoDivergencia");
    grpResolucaoDivergencia->SetCaption(" Resolução da Divergência ");
    // The memo is bound to the product dataset, so it shows how to resolve the divergence of the
    // product selected in the grid.
    mmResolucaoDivergecia = NovoComponente<TDBMemo>(&E, grpResolucaoDivergencia, "mmResolucaoDivergecia");
    mmResolucaoDivergecia->SetReadOnly(true);
    mmResolucaoDivergecia->SetDataSource(DS_DivergenciaRecepcaoFisica);
    mmResolucaoDivergecia->SetDataField("COMO_RESOLVER");
}

// Swaps the outbound-invoice band for the complement and return bands, or back. Each property is
// set in both directions from the parameters alone, so the method can be called repeatedly, in
// either order, without widths adding up.
void TFechamentoNotaEntrada::AjustaBandasRecepcao(bool BoletimNaConferencia, int LarguraProduto) {
    TcxGridBands* bandas = view_RecepcaoFisica->Bands();
    // Bands and their columns are switched together: hiding the band alone would leave its columns
    // marked visible.
    auto colunasDa = [this](int banda, bool visivel) {
        for (const TColunaRecepcao& c : kColunasRecepcao)
            if (c.banda == banda) view_RecepcaoFisica->GetColumnByFieldName(c.campo)->SetVisible(visivel);
    };
    auto* produto = view_RecepcaoFisica->GetColumnByFieldName("DESCRICAO_MATERIAL");
    auto* tolerancia = static_cast<TcxGridBandedColumn*>(view_RecepcaoFisica->GetColumnByFieldName("TOLERANCIA_DESC"));
    bandas->Items(bSaida)->Visible = BoletimNaConferencia;
    colunasDa(bSaida, BoletimNaConferencia);
    for (int b : {bComplemento, bDevolucao}) {
        bandas->Items(b)->Visible = !BoletimNaConferencia;
        colunasDa(b, !BoletimNaConferencia);
    }
    if (BoletimNaConferencia) {
        // The tolerance gives its room to the product's name.
        produto->SetWidth(LarguraProduto + tolerancia->Width());
        // Band index -1 takes the column out of the bands, so it leaves no gap under the product
        // heading. The other branch puts it back into the product band before showing it.
        tolerancia->Position.BandIndex = -1;
        tolerancia->SetVisible(false);
    } else {
        produto->SetWidth(LarguraProduto);
        tolerancia->Position.BandIndex = bProduto;
        tolerancia->SetVisible(true);
    }
}

// With the console in use the reception comparison belongs on the purchase tab, otherwise on the
// invoice tab. The splitter moves along with the group, as it resizes its neighbours on the same
// parent.
void TFechamentoNotaEntrada::PosicionaRecepcao() {
    TTabSheet* destino = Console() == 1 ? E.tbsDivergenciaCompra : E.tbsDivergenciaNota;
    grpRecepcaoFisica->SetParent(destino);
    Splitter3->SetParent(destino);
}

// ---------------------------------------------------------------- small services

double TFechamentoNotaEntrada::Chave() const { return Num(E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"); }

// Uses the list's parameter dataset when it is open and has the column, and asks the database
// otherwise, so it also works when the list has not loaded its parameters. A company without a
// parameter row gives 0. Callers treat exactly 1 as in use.
int TFechamentoNotaEntrada::Console() const {
    TDataSet* p = E.Lista().Q_NotaEntradaParametro;
    if (p && p->Active() && p->FindField("UTILIZA_CONSOLE_DIVERGENCIA")) return static_cast<int>(Num(p, "UTILIZA_CONSOLE_DIVERGENCIA"));
    TConsultaTemp q("SELECT NVL(UTILIZA_CONSOLE_DIVERGENCIA,0) C FROM KODRU_MAT.NOTA_ENTRADA_PARAMETROS WHERE CODIGO_EMPRESA = :E",
                    {{"E", E.Cabecalho()->FieldByName("CODIGO_EMPRESA")->Value()}});
    return q.q->IsEmpty() ? 0 : static_cast<int>(q.q->Fields[0]->AsInteger());
}

// Saves pending changes and leaves the record in edit, so the caller can go on writing fields. A
// record that is merely being browsed is left alone: there is nothing to save, and it is not put
// in edit either.
void TFechamentoNotaEntrada::GravaEVolta() {
    TDataSet* cab = E.Cabecalho();
    if (cab->State() == dsEdit || cab->State() == dsInsert) {
        E.Grava();
        if (cab->State() != dsEdit) cab->Edit();
    }
}

// Closes a query, gives it the current invoice's key and opens it again. The queries name that
// parameter in four different ways, so each name is tried and the ones the query lacks are
// skipped. Other parameters must have been set before, as the console flag is in BeforeOpen.
void TFechamentoNotaEntrada::Reabre(TQuery* Q) {
    Q->Close();
    for (const char* nome : {"SEQUENCIAL_NOTA_ENTRADA", "P_SEQUENCIAL_NOTA_ENTRADA", "p_sequencial_nota", "SequencialNotaEntrada"})
        if (TParam* p = Q->Params.FindParam(nome)) p->SetValue(Variant(Chave()));
    Q->Open();
}

// A financial rule is demanded only if there is one to choose: the query is open with rows and the
// group is on screen. An item index below 0 means none has been picked.
bool TFechamentoNotaEntrada::FaltaRegraFinanceira() const {
    return E.Q_BO->Active() && !E.Q_BO->IsEmpty() && E.GRB_RegraFinanceira->Visible() && E.cxDB_RegraFinanceira->ItemIndex() < 0;
}

// Packs the invoice key and the screen's side of the work into callbacks, so the shared closing
// code can save, ask and show without knowing the editor. The callbacks capture this object, and
// the key is read now, so a request is built for each use and not kept.
TPedidoFechamento TFechamentoNotaEntrada::Pedido() {
    TPedidoFechamento p;
    p.Nota = Chave();
    TTelaFechamento& t = p.Tela;
    t.Registro = E.Cabecalho();
    t.GravaEdicao = [this] { GravaEVolta(); };
    // The callback is left empty when no tax tab has registered its handler. The invoice key
    // passed in is ignored because that handler works on the invoice in the editor.
    if (b_gera_tributacaoClick) t.GeraTributacao = [this](double) { b_gera_tributacaoClick(); };
    t.FaltaRegraFinanceira = [this] { return FaltaRegraFinanceira(); };
    t.BoletimVisivel = [this] { return E.GroupBox6->Visible(); };
    t.MostraDivergencias = [](double Nota) {
        if (!F_Consulta_Divergencia_Detalhe_Novo) return;
        TQuery* q = F_Consulta_Divergencia_Detalhe_Novo->Q_Compra;
        q->Close();
        q->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant(Nota));
        q->Open();
        // The dialog appears only when something is left to show; an invoice without open
        // divergences goes on without a prompt.
        if (!q->IsEmpty()) F_Consulta_Divergencia_Detalhe_Novo->ShowModal();
    };
    // The status is saved with the record the user sees (the editor's save and its commit hook,
    // which posts the reclassification webhook), with what the close wrote on the row in it.
    t.GravaSituacao = [this](const TAvaliacaoNota& a, double Importada) {
        TDataSet* cab = E.Cabecalho();
        // The order matters: Salva and the reopen list the same five columns, and the remembered
        // values are matched to them by index alone.
        const char* colunas[] = {"SITUACAO", "DESCRICAO_SITUACAO", "USUARIO_BAIXA_DIVERGENCIA", "DATA_BAIXA_DIVERGENCIA",
                                 "JUSTIFICATIVA_BAIXA_DIVERGEN"};
        // The snapshot is taken before the close's column values are copied into the record. Taken
        // afterwards, it would hold new values, and Salva would have nothing earlier to return to.
        for (int i = 0; i < 5; ++i)
            lembrado_.valores[i] = cab->FindField(colunas[i]) ? cab->FieldByName(colunas[i])->Value() : Variant::Null();
        CopiaColunasFechamento(Chave(), cab);
        if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
        Poe(cab, "SITUACAO", Variant(a.Situacao));
        Poe(cab, "DESCRICAO_SITUACAO", Variant(a.Descricao));
        if (a.Ressarciu) Poe(cab, "VALOR_RESSARCIMENTO", Variant(a.Ressarcimento));
        // IMPORTADA is written only when it differs, so an unchanged flag is not touched.
        if (Num(cab, "IMPORTADA") != Importada) Poe(cab, "IMPORTADA", Variant(Importada));
        // Both flags have to be in place before Salva, because the save and its commit hook run
        // inside that call.
        E.Tipo_Operacao = "I";
        E.EnviaWebHooks = a.EnviaWebHooks ? "S" : "N";
        Salva();
    };
    return p;
}

// The evaluation's status put into the record (read again as the close left the rows) and the
// screen as it then shows the invoice.
void TFechamentoNotaEntrada::MostraAvaliacao(const TAvaliacaoNota& a) {
    // Puts the outcome on screen and into the record without saving it: the record is left in edit
    // with the new situation for a later save.
    TDataSet* cab = E.Cabecalho();
    CopiaColunasFechamento(Chave(), cab);
    if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
    Poe(cab, "SITUACAO", Variant(a.Situacao));
    Poe(cab, "DESCRICAO_SITUACAO", Variant(a.Descricao));
    if (a.Ressarciu) Poe(cab, "VALOR_RESSARCIMENTO", Variant(a.Ressarcimento));
    // The flag is only raised here. A result that asks for no webhook leaves an earlier "S"
    // standing, whereas GravaSituacao writes "S" or "N" each time.
    if (a.EnviaWebHooks) E.EnviaWebHooks = "S";
    Reabre(E.Q_Compra);
    // Without the console the two reception queries are not touched here. With it, the products
    // are opened before the components, so that the rows to expand exist.
    if (Console() == 1) {
        Reabre(E.Q_DivergenciaRecepcaoFisica);
        Reabre(E.Q_DivergenciaRecepcaoFisicaDet);
    }
    // An invoice in 'V' can be written off, unless the reopen button is enabled, which is how
    // Trava marks a workflow request still under way. The menu entry looks at the situation only.
    E.b_baixar->SetEnabled(a.Situacao == "V" && !E.b_reabrir->Enabled());
    E.BaixarDivergncias1->SetEnabled(a.Situacao == "V");
    E.ReabrirDivergncias1->SetEnabled(false);
}

// Evaluates the invoice and shows the result; saving is left to the close or to the user.
void TFechamentoNotaEntrada::Verifica_Divergencia() { MostraAvaliacao(AvaliaNotaEntrada(Pedido())); }

// ---------------------------------------------------------------- closing and reopening

void TFechamentoNotaEntrada::b_conferir_notaClick() {
    TDataSet* cab = E.Cabecalho();
    // Both flags start neutral, so a webhook requested by an earlier operation cannot go out with
    // this one. The branches below set them just before saving.
    E.Tipo_Operacao = "N";
    E.EnviaWebHooks = "N";
    // The button's caption tells a close from a reopen, ampersand included. b_EnviarAnaliseClick
    // writes the same text back, so a changed wording has to be changed in each place that writes
    // or compares it.
    if (E.b_conferir_nota->Caption() == "&Fechar Nota") {
        // A failed save has left the record as it was stored, in edit, and raises.
        const TResultadoFechamento r = FechaNotaEntrada(Pedido());
        if (r.Recusado) {
            // What the steps before the refusal wrote is shown, the record in edit.
            if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
            Abort();
        }
        // Read after the close, because the GravaSituacao callback has meanwhile written the new
        // situation into this record.
        std::string s = Txt(cab, "SITUACAO");
        E.b_baixar->SetEnabled(s == "V" && !E.b_reabrir->Enabled());
        E.BaixarDivergncias1->SetEnabled(s == "V");
        E.ReabrirDivergncias1->SetEnabled(false);
        Reabre(E.Q_Compra);
        if (Console() == 1) {
            Reabre(E.Q_DivergenciaRecepcaoFisica);
            Reabre(E.Q_DivergenciaRecepcaoFisicaDet);
        }
        // The items as the close's costing left them.
        if (E.Q_Item_Entrada->Active()) {
            // The flag is up only while the items are being reopened. It is lowered on the normal
            // path and before the exception goes on, so a failed query cannot leave it set for the
            // rest of the session.
            E.vSelecao = true;
            try {
                Reabre(E.Q_Item_Entrada);
            } catch (...) {
                E.vSelecao = false;
                throw;
            }
            E.vSelecao = false;
        }
        Atualiza();
        return;
    }

    // The reopen: the steps it shares with the close, then its own.
    TPassosComuns comuns;
    // Runs the steps shared with the close and brings back the imported flag, which is then
    // compared with the record's. They come first, so the values remembered below already reflect
    // them.
    PassosComunsFechamento(Pedido(), false, comuns);
    if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
    if (Num(cab, "IMPORTADA") != comuns.importada) Poe(cab, "IMPORTADA", Variant(comuns.importada));
    const char* colunas[] = {"SITUACAO", "DESCRICAO_SITUACAO", "USUARIO_BAIXA_DIVERGENCIA", "DATA_BAIXA_DIVERGENCIA",
                             "JUSTIFICATIVA_BAIXA_DIVERGEN"};
    // Salva needs these values: if the reopen cannot be saved, the invoice goes back to the status
    // and write-off data it had while closed.
    for (int i = 0; i < 5; ++i) lembrado_.valores[i] = cab->FindField(colunas[i]) ? cab->FieldByName(colunas[i])->Value() : Variant::Null();
    // The inventory and ledger checks sit ahead of the first statement of the reopen's own, so a
    // refusal here leaves titles, batches and receptions as they were.
    if (E.VerificaInventarioFinalizado("Reabrir")) Abort();
    if (VerificaApuracaoFechada(Chave())) Abort();
    Executa("BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; KODRU_FIN.PKG_TITULO_PAGAR.APAGAR_ITENS_OBS_TITULO(:sequencial_nota); "
            "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;",
            {{"sequencial_nota", Variant(Chave())}});
    MarcaLotesDevolucao(Chave(), false);
    // Receptions of this invoice only: the same number and series of another counterpart or
    // company are someone else's goods. The counterpart is the supplier, or the customer of
    // a return invoice (which has no supplier).
    Executa("BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; UPDATE KODRU_VEN.RECEPCAO_PRODUTO SET DATA_FIM_PROCESSO = NULL, "
            "USUARIO_FIM_PROCESSO = NULL WHERE NUMERO_NOTA_ENTRADA = :NUMERO AND SERIE = :SERIE AND CODIGO_EMPRESA = :EMPRESA "
            "AND ID_ENTIDADE = NVL((SELECT F.ID_ENTIDADE FROM KODRU_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = :FORNECEDOR), "
            "(SELECT C.ID_ENTIDADE FROM KODRU_FIN.CLIENTE C WHERE C.CODIGO_CLIENTE = :CLIENTE)); "
            "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;",
            {{"NUMERO", Variant(Num(cab, "NOTA_ENTRADA"))},
             {"SERIE", cab->FieldByName("SERIE")->Value()},
             {"EMPRESA", cab->FieldByName("CODIGO_EMPRESA")->Value()},
             {"FORNECEDOR", cab->FieldByName("CODIGO_FORNECEDOR")->Value()},
             {"CLIENTE", cab->FieldByName("CODIGO_CLIENTE")->Value()}});
    // Filled by hand because Reabre knows only the invoice key, and this query asks for the
    // company and the entry date.
    Q_ParametrosFinanceiro->Close();
    Q_ParametrosFinanceiro->ParamByName("CODIGO_EMPRESA")->SetValue(cab->FieldByName("CODIGO_EMPRESA")->Value());
    Q_ParametrosFinanceiro->ParamByName("DATA_ENTRADA")->SetValue(cab->FieldByName("DATA_ENTRADA")->Value());
    Q_ParametrosFinanceiro->Open();
    std::string origem = Txt(cab, "ORIGEM");
    // The check for already approved titles applies only when the configuration turns payment
    // approval on and the invoice's origin is M, D or R. Other invoices go straight to the status
    // change.
    if (VarToStr(ValorConfiguracao("aprovacao_pagamento")) == "1" && (origem == "M" || origem == "D" || origem == "R")) {
        // The title keys go into KODRU.CLAUSULA_IN under key 10, which the hierarchy query reads
        // back with CHAVE = 10. Clearing it first removes keys of an earlier check, and the number
        // must be the same at all three places.
        LimpaClausulaIn(10);
        // Titles come from the invoice's due dates, or directly by its key when it has no due-date
        // rows. A title without a kind stays in the list through the outer join and counts as
        // needing no approval.
        TConsultaTemp t(
            "SELECT T.SEQUENCIAL_TITULO_PAGAR, NVL(E.NECESSITA_APROVACAO,0) NECESSITA_APROVACAO, T.SITUACAO_APROVACAO "
            "FROM KODRU_FIN.TITULO_PAGAR T, KODRU_FIN.ESPECIE_TITULO E WHERE E.SEQUENCIAL_ESPECIE_TITULO(+) = T.SEQUENCIAL_ESPECIE_TITULO "
            "AND NVL(T.SITUACAO_APROVACAO,'X') <> 'C' AND NVL(T.ORIGEM,'M') NOT IN ('A','T') AND (T.SEQUENCIAL_TITULO_PAGAR IN "
            "(SELECT V.SEQUENCIAL_TITULO_PAGAR FROM KODRU_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = :N) OR "
            "(T.SEQUENCIAL_NOTA_ENTRADA = :N AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.VENCIMENTOS_NOTA V2 "
            "WHERE V2.SEQUENCIAL_NOTA_ENTRADA = :N)))",
            {{"N", Variant(Chave())}});
        // One title is enough to set either flag: precisa when its kind needs approval, aprovado
        // when its situation is V or A. The two may come from different titles.
        bool temTitulos = !t.q->IsEmpty(), precisa = false, aprovado = false;
        for (t.q->First(); !t.q->Eof(); t.q->Next()) {
            InsereClausulaIn(10, t.q->Fields[0]->Value());
            if (Num(t.q, "NECESSITA_APROVACAO") == 1) precisa = true;
            std::string s = Txt(t.q, "SITUACAO_APROVACAO");
            if (s == "V" || s == "A") aprovado = true;
        }
        if (temTitulos) {
            double aprova = Num(Q_ParametrosFinanceiro, "APROVA_TITULO_FECHAMENTO_NOTA");
            double criador = Num(Q_ParametrosFinanceiro, "PERMITE_APROVACAO_CRIADOR");
            bool recusa = false;
            // First refusal: the closing does not approve titles, the creator may not approve, no
            // title's kind needs approval, and yet one has been approved. With aprova at 1 neither
            // this case nor the next applies, and the reopen goes on.
            if (aprova == 0 && criador == 0 && !precisa && aprovado) recusa = true;
            if (aprova == 0 && criador == 1 && precisa && aprovado) {
                // Second case: the creator may approve, a kind needs approval and a title already
                // has it. The reopen is then allowed only if the connected database user stands in
                // the approval hierarchy of one of these titles with type V or A; no row means
                // refusal.
                TConsultaTemp h("SELECT /*DB#376*/ H.TIPO FROM KODRU_FIN.TITULO_PAGAR T, KODRU_FIN.ESPECIE_TITULO E, "
                                "KODRU_GER.TIPO_ALCADA TA, KODRU_GER.ALCADA A, KODRU_GER.ALCADA_HIERARQUIA H, KODRU_RH.FUNCIONARIO F "
                                "WHERE T.SEQUENCIAL_TITULO_PAGAR IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 10) "
                                "AND E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO AND E.ID_TIPO_ALCADA = TA.ID_TIPO_ALCADA "
                                "AND A.ID_TIPO_ALCADA = TA.ID_TIPO_ALCADA AND H.ID_ALCADA = A.ID_ALCADA "
                                "AND H.CODIGO_FUNCIONARIO = F.CODIGO_FUNCIONARIO AND UPPER(F.USERNAME) = USER AND H.TIPO IN ('V','A')");
                recusa = h.q->IsEmpty();
            }
            if (recusa)
                Recusa("Os títulos a pagar dessa nota já passaram por aprovação financeira! Por favor efetue o cancelamento da "
                       "aprovação para depois reabrir a nota!",
                       mtError);
        }
    }
    // From here on the invoice becomes open again: situation A, no write-off user, date or
    // justification, and no reimbursement. All of it goes into the one save below.
    if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
    Poe(cab, "SITUACAO", Variant("A"));
    Poe(cab, "DESCRICAO_SITUACAO", Variant("Aberta"));
    for (const char* c : {"USUARIO_BAIXA_DIVERGENCIA", "DATA_BAIXA_DIVERGENCIA", "JUSTIFICATIVA_BAIXA_DIVERGEN"}) Poe(cab, c, Variant::Null());
    Poe(cab, "VALOR_RESSARCIMENTO", Variant(0.0));
    // Set ahead of Salva for the same reason as in the close; the reopen uses "D" where the close
    // and the write-off use "I".
    E.Tipo_Operacao = "D";
    E.EnviaWebHooks = "S";
    Salva();
    Atualiza();
}

// Saves and leaves the record in edit whether it succeeds or not. On failure it puts back the five
// remembered columns, saves once more without webhooks and raises the original error. The caller
// must have filled lembrado_ beforehand, as GravaSituacao and the reopen do.
void TFechamentoNotaEntrada::Salva() {
    TDataSet* cab = E.Cabecalho();
    try {
        E.Grava();
        if (cab->State() != dsEdit) cab->Edit();
    } catch (...) {
        // Held in a pointer because the second save below may raise and be caught in turn.
        // Rethrowing it afterwards keeps the first error with its original type.
        std::exception_ptr primeiro = std::current_exception();
        if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
        const char* colunas[] = {"SITUACAO", "DESCRICAO_SITUACAO", "USUARIO_BAIXA_DIVERGENCIA", "DATA_BAIXA_DIVERGENCIA",
                                 "JUSTIFICATIVA_BAIXA_DIVERGEN"};
        for (int i = 0; i < 5; ++i)
            if (cab->FindField(colunas[i])) cab->FieldByName(colunas[i])->SetValue(lembrado_.valores[i]);
        // The second save merely restores the earlier status, so it must not announce a change
        // that did not happen.
        E.EnviaWebHooks = "N";
        try {
            E.Grava();
        } catch (...) {
            // The caller hears of the first failure, the one that made the reopen fail.
        }
        if (cab->State() != dsEdit) cab->Edit();
        std::rethrow_exception(primeiro);
    }
}

// Brings the screen in line with the situation after a close or a reopen. Only the cost and
// conference tabs are refreshed, and only when one of them is the active page.
void TFechamentoNotaEntrada::Atualiza() {
    TDataSet* cab = E.Cabecalho();
    Reabre(E.Q_DivergenciaRecepcaoFisica);
    Reabre(E.Q_DivergenciaRecepcaoFisicaDet);
    std::string s = Txt(cab, "SITUACAO");
    // Four situations lock the screen: F, C, R and O. An invoice with divergences in D or V
    // therefore still counts as open and stays editable.
    const bool aberta = s != "F" && s != "C" && s != "R" && s != "O";
    E.ativaDesativaTela(aberta);
    if (aberta) E.AtualizaCamposEntidade();
    if (E.PageControl1->ActivePage() == E.TabSheetCusto) {
        // The titles as the save left them, then the buttons that depend on them.
        if (!Trim(E.Q_Titulo_Pagar->SQL.Text()).empty()) Reabre(E.Q_Titulo_Pagar);
        // A query without SQL text cannot be opened, so it is tested first. The receivable titles
        // are reopened only while their tab is in use.
        if (E.tbsTituloReceber->TabVisible() && !Trim(E.Q_Titulo_Compensacao->SQL.Text()).empty()) Reabre(E.Q_Titulo_Compensacao);
        if (E.Abas && E.Abas->Contrato) E.Abas->Contrato->controlaBotoesTitulosPagar();
        // Called directly because the active page has not changed, so the control raises no change
        // event, yet the logic that depends on the page has to run again.
        E.PageControl1Change(E.PageControl1);
    }
    if (E.PageControl1->ActivePage() == E.TabSheetConferencia) pgcConferenciaChange(&E);
    // Comes last, so it overrides what the steps above or the caller's earlier setting left on the
    // button: D and V can be written off.
    E.b_baixar->SetEnabled(s == "D" || s == "V");
}

// ---------------------------------------------------------------- ledger periods

bool TFechamentoNotaEntrada::VerificaApuracaoFechada(double SequencialNota) {
    // Counts the invoice's items that appear in a tax view while the entry date lies in a closed
    // period of the company. An entry on 15 March meets a closed period of 1 to 31 March and
    // blocks the reopen; a period without a closing date does not. The view and table names are
    // joined into the SQL because names cannot be bound, and both come from the fixed texts below.
    auto conta = [&](const char* view, const char* apuracao) {
        TConsultaTemp q(std::string("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.ITEM_ENTRADA I, ") + view + " V, " + apuracao +
                            " A WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA "
                            "AND V.ID_ITEM_NOTA = I.ID_ITEM_NOTA AND N.DATA_ENTRADA BETWEEN A.DATA_INICIAL AND A.DATA_FINAL "
                            "AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA AND A.DATA_FECHAMENTO IS NOT NULL",
                        {{"SEQUENCIAL_NOTA_ENTRADA", Variant(SequencialNota)},
                         {"CODIGO_EMPRESA", E.Cabecalho()->FieldByName("CODIGO_EMPRESA")->Value()}});
        return q.q->Fields[0]->AsInteger() > 0;
    };
    // Both ledgers are asked before anything is shown, so the user gets one message naming each
    // ledger that has to be reopened.
    bool icms = conta("KODRU_FIS.V_NOTA_ENTRADA_ICMS", "KODRU_FIS.APURACAO_ICMS");
    bool pis = conta("KODRU_FIS.V_NOTA_ENTRADA_PIS_COFINS", "KODRU_FIS.APURACAO_PIS_COFINS");
    std::string m;
    if (icms && pis)
        m = "Não é possível reabrir a nota porque as Apurações ICMS/IPI e PIS/COFINS deste período já estão fechadas. Por favor, reabra "
            "as apurações para prosseguir com a reabertura da Nota!";
    else if (icms)
        m = "Não é possível reabrir a nota porque a Apuração ICMS/IPI deste período já está fechada. Por favor, reabra a apuração para "
            "prosseguir com a reabertura da Nota!";
    else if (pis)
        m = "Não é possível reabrir a nota porque a Apuração PIS/COFINS deste período já está fechada. Por favor, reabra a apuração para "
            "prosseguir com a reabertura da Nota!";
    // False lets the reopen go on. True means the message has already been shown, and the caller
    // only has to abort.
    if (m.empty()) return false;
    MessageDlg(m, mtError, TMsgDlgButtons{mbOK});
    return true;
}

// ---------------------------------------------------------------- cost distribution

void TFechamentoNotaEntrada::verificaDivergenciaRateioItem() {
    TDataSet* cab = E.Cabecalho();
    std::string lista;
    // Null amounts are read as 0, so the item value worked out below is not lost to a single
    // missing part.
    TConsultaTemp itens("SELECT I.CODIGO_MATERIAL, I.CODIGO_ALMOXARIFADO, NVL(I.VALOR_TOTAL,0) VALOR_TOTAL, NVL(I.DESCONTO_NOTA,0) DESCONTO_NOTA, "
                        "NVL(I.VALOR_FRETE,0) VALOR_FRETE, NVL(I.DESPESAS_ACESSORIAS,0) DESPESAS_ACESSORIAS, NVL(I.APLICACAO_DIRETA,0) "
                        "APLICACAO_DIRETA, NVL(I.VALOR_ICMS_ST,0) VALOR_ICMS_ST, NVL(I.VALOR_ICMS_ST_RETIDO,0) VALOR_ICMS_ST_RETIDO FROM KODRU_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :N ORDER BY I.SEQUENCIAL_ITEM_ENTRADA",
                        {{"N", Variant(Chave())}});
    for (itens.q->First(); !itens.q->Eof(); itens.q->Next()) {
        // The answer depends on the header's category alone, so it is the same for each item of
        // the invoice.
        bool categoria = VarToStr(BuscaValor("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "OBJETO_CUSTO_ITEM_NOTA_ENTRADA",
                                             "SEQUENCIAL_CATEGORIA_ENTRADA", "", cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value())) == "1";
        // An item is checked when the invoice's category asks for cost objects on items, or when
        // the item itself is of direct application. Other items need no distribution and are
        // passed over.
        if (!categoria && Num(itens.q, "APLICACAO_DIRETA") != 1) continue;
        // The item value of the item's own distribution check.
        double valor = ValorItemRateio(itens.q, cab);
        // The distribution is added up by material and warehouse. An item with no distribution
        // rows still gives one row with 0, so Fields[0] can be read without testing for an empty
        // result.
        TConsultaTemp r("SELECT NVL(SUM(VALOR),0) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N "
                        "AND CODIGO_MATERIAL = :M AND CODIGO_ALMOXARIFADO = :A",
                        {{"N", Variant(Chave())}, {"M", itens.q->FieldByName("CODIGO_MATERIAL")->Value()},
                         {"A", itens.q->FieldByName("CODIGO_ALMOXARIFADO")->Value()}});
        // Both sides as the same two-decimal text: an item of value 0 without distribution
        // agrees with it.
        const char* mascara = "##,###,###,##0.00";
        // Amounts are compared as rounded to two decimals: 100.004 against 100.00 agrees, 100.01
        // against 100.00 does not. Codes that disagree are gathered as in "123,456", so the user
        // sees them all at once.
        if (FormatFloat(mascara, valor) != FormatFloat(mascara, r.q->Fields[0]->AsFloat()))
            lista += (lista.empty() ? "" : ",") + itens.q->FieldByName("CODIGO_MATERIAL")->AsString();
    }
    if (!Trim(lista).empty())
        Recusa("Existem os itens (" + lista + ") com divergência de rateio de custo. Necessário ajustar antes de adicionar os títulos a pagar!",
               mtInformation);
}

// ---------------------------------------------------------------- write-off

void TFechamentoNotaEntrada::b_baixarClick(TObject*) {
    // Three gates come before any change: divergences of physical reception, the optional second
    // login and the mandatory divergences. The company's setting then chooses between the workflow
    // and the direct write-off.
    TDataSet* cab = E.Cabecalho();
    E.EnviaWebHooks = "N";
    Reabre(Q_Divergencias);
    // Both conditions are needed: an 'RF' divergence stops the write-off only when the stock
    // control version is "2".
    if (!Q_Divergencias->IsEmpty() && VarToStr(ValorConfiguracao("VERSAO_CONTROLE_ESTOQUE")) == "2")
        Recusa("Não é possível baixar divergências do tipo Recepção Física.", mtWarning);
    Variant empresa = cab->FieldByName("CODIGO_EMPRESA")->Value();
    // Only companies with this parameter at "1" ask for a confirming login; for the rest the step
    // is skipped and the write-off goes on.
    if (VarToStr(BuscaValor("KODRU_MAT.PARAMETRO_MATERIAIS", "PERMITE_BAIXAR_DIVERGENCIA_NE", "CODIGO_EMPRESA", "", empresa)) == "1") {
        auto* login = Create<TF_Login_Confirmacao>(&E);
        F_Login_Confirmacao = login;
        // The two flags separate three outcomes: a permitted user goes on, a connected user
        // without permission is warned and stopped, and a cancelled login or an error stops the
        // write-off without the warning.
        bool permitido = false, semPermissao = false;
        try {
            login->ShowModal();
            if (login->conectou) {
                Q_PermissaoBaixarDivergencias->Close();
                Q_PermissaoBaixarDivergencias->ParamByName("CODIGO_EMPRESA")->SetValue(empresa);
                Q_PermissaoBaixarDivergencias->ParamByName("USUARIO")->SetValue(Variant(login->Usuario->Text()));
                Q_PermissaoBaixarDivergencias->Open();
                permitido = !Q_PermissaoBaixarDivergencias->IsEmpty();
                semPermissao = !permitido;
            }
        } catch (Exception&) {
            permitido = semPermissao = false;
        }
        // The dialog is freed and the global cleared before the warning and the Abort, so none of
        // the three outcomes leaves a form behind.
        login->Free();
        F_Login_Confirmacao = nullptr;
        if (semPermissao)
            MessageDlg("ATENÇÃO! Usuário sem permissão para Baixar Divergência!\rVerifique em Parâmetros de Materiais, aba Compras, "
                       "sub-aba Usuários!",
                       mtWarning, TMsgDlgButtons{mbOK});
        if (!permitido) Abort();
    }
    // In the workflow the invoice keeps its situation. The first call may add a request, and the
    // second reads the latest one and locks the screen, so they have to run in this order.
    if (FormaBaixarDivergencia(empresa) != 0) {
        verificaAdvertencia();
        verificaWorkflow();
        return;
    }
    // The direct route does not override mandatory divergences either: this check comes before the
    // user is asked for a justification.
    verificaAdvertenciaObrigatoria();
    auto* j = Create<TF_Consulta_Divergencia_Baixar>(Application);
    F_Consulta_Divergencia_Baixar = j;
    try {
        if (j->ShowModal() == mrOk) {
            // User and time are taken from the database session, so the stored write-off does not
            // depend on the workstation's clock.
            TConsultaTemp u("SELECT /*PRG #1754*/ USER, SYSDATE FROM DUAL");
            if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
            Poe(cab, "USUARIO_BAIXA_DIVERGENCIA", u.q->Fields[0]->Value());
            Poe(cab, "DATA_BAIXA_DIVERGENCIA", u.q->Fields[1]->Value());
            Poe(cab, "JUSTIFICATIVA_BAIXA_DIVERGEN", Variant(j->Memo1->Text()));
            Poe(cab, "DESCRICAO_SITUACAO", Variant("FECHADA"));
            Poe(cab, "SITUACAO", Variant("F"));
            E.EnviaWebHooks = "S";
            E.Tipo_Operacao = "I";
            // The reimbursement is worked out before GravaEVolta, so what it leaves in the record
            // is part of the same save as the closed status.
            if (E.V_Ressarcimento_Automatico != "N") E.calculaRessarcimentoAutomatico();
            // The record was put in edit a few lines above, which GravaEVolta needs, as it skips a
            // record that is only being browsed.
            GravaEVolta();
        }
    } catch (...) {
        j->Free();
        F_Consulta_Divergencia_Baixar = nullptr;
        throw;
    }
    j->Free();
    F_Consulta_Divergencia_Baixar = nullptr;
    // Runs after a cancelled dialog too, so the screen reflects whatever situation the record then
    // holds.
    std::string s = Txt(cab, "SITUACAO");
    E.ativaDesativaTela(s != "F" && s != "C" && s != "R");
}

void TFechamentoNotaEntrada::verificaAdvertenciaObrigatoria() {
    // Validation runs before the count, so the count sees the divergences as that call leaves them
    // and not those of an earlier check.
    Executa("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:SEQUENCIAL_NOTA); END;", {{"SEQUENCIAL_NOTA", Variant(Chave())}});
    TConsultaTemp q("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND TIPO = 'O'",
                    {{"N", Variant(Chave())}});
    if (q.q->Fields[0]->AsInteger() > 0)
        Recusa("É necessário resolver todas as divergências do tipo \"Obrigatório!\"", mtInformation);
}

// Opens a workflow request for the warnings of the invoice. Mandatory divergences ('O') are
// refused, an invoice without warnings ('A') needs no request and shows no dialog, and otherwise
// the justification goes to both the header and the new request.
void TFechamentoNotaEntrada::verificaAdvertencia() {
    TDataSet* cab = E.Cabecalho();
    Executa("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:SEQUENCIAL_NOTA); END;", {{"SEQUENCIAL_NOTA", Variant(Chave())}});
    auto existe = [this](const char* tipo) {
        TConsultaTemp q("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND TIPO = :T",
                        {{"N", Variant(Chave())}, {"T", Variant(tipo)}});
        return q.q->Fields[0]->AsInteger() > 0;
    };
    if (existe("O"))
        Recusa("Para baixar divergências pelo workflow é necessário resolver todas as divergências do tipo \"Obrigatório!\"",
               mtInformation);
    if (!existe("A")) return;
    auto* j = Create<TF_Consulta_Divergencia_Baixar>(Application);
    F_Consulta_Divergencia_Baixar = j;
    try {
        if (j->ShowModal() == mrOk) {
            // Puts the record in edit so the justification can be written, and so GravaEVolta
            // below has something to save.
            if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
            Poe(cab, "JUSTIFICATIVA_BAIXA_DIVERGEN", Variant(j->Memo1->Text()));
            // The request starts as 'P', which qryWorkflow shows as Pendente and verificaWorkflow
            // answers by locking the screen. Its id comes from the sequence; the newest request is
            // found by the highest id, so ids have to keep rising.
            Executa("INSERT INTO KODRU_MAT.APROVACAO_DIVERGENCIA_WORKFLOW (ID_APROVACAO_DIVERG_WORKFLOW, SEQUENCIAL_NOTA_ENTRADA, DATA, "
                    "USUARIO, SITUACAO, JUSTIFICATIVA) VALUES (:ID, :N, :DATA, :USUARIO, 'P', :J)",
                    {{"ID", Variant(ProximaSequencia("kodru_mat.sq_aprovacao_diverg_workflow"))},
                     {"N", Variant(Chave())},
                     {"DATA", Variant(DataHoraServidor())},
                     {"USUARIO", Variant(UsuarioAtual())},
                     {"J", Variant(j->Memo1->Text())}});
            GravaEVolta();
        }
    } catch (...) {
        j->Free();
        F_Consulta_Divergencia_Baixar = nullptr;
        throw;
    }
    j->Free();
    F_Consulta_Divergencia_Baixar = nullptr;
}

// Locks or frees the screen while a request is under way. Locking disables closing, write-off,
// protocol, analysis and the top left panel, and leaves reopening as the way out; unlocking does
// the opposite.
void TFechamentoNotaEntrada::Trava(bool Travar) {
    E.FecharNota1->SetEnabled(!Travar);
    E.BaixarDivergncias1->SetEnabled(!Travar);
    E.ReabrirDivergncias1->SetEnabled(Travar);
    E.pnTopoEsquerdo->SetEnabled(!Travar);
    // Stays enabled in both directions, so a locked invoice can still be saved.
    E.B_Grava->SetEnabled(true);
    for (TSpeedButton* b : {E.b_conferir_nota, E.b_baixar, E.btnProtocolo, E.b_EnviarAnalise}) b->SetEnabled(!Travar);
    E.b_reabrir->SetEnabled(Travar);
    // Unlocking does not simply enable the write-off button: the loop above did, and this narrows
    // it to situations D and V. A record still being inserted is held back in V but not in D.
    if (!Travar) {
        std::string s = Txt(E.Cabecalho(), "SITUACAO");
        bool baixa = s == "D" || s == "V";
        if (E.Cabecalho()->State() == dsInsert && s == "V") baixa = false;
        E.b_baixar->SetEnabled(baixa);
    }
}

void TFechamentoNotaEntrada::verificaWorkflow() {
    // Bound here and not at construction, on each call, so the panel follows the header record of
    // the invoice list.
    for (TDBText* t : textosBaixa_) t->SetDataSource(E.Lista().DS_Nota_Entrada);
    // Without a workflow the reopen button has no purpose: it is hidden, the protocol button moves
    // left to 510, and the panel with the write-off's own data is shown in place of the request's.
    if (FormaBaixarDivergencia(E.Cabecalho()->FieldByName("CODIGO_EMPRESA")->Value()) == 0) {
        E.b_reabrir->SetEnabled(false);
        E.b_reabrir->SetVisible(false);
        E.btnProtocolo->SetLeft(510);
        E.ReabrirDivergncias1->SetEnabled(false);
        Panel36->SetVisible(true);
        pnlWorkflow->SetVisible(false);
        return;
    }
    E.btnProtocolo->SetLeft(646);
    E.b_reabrir->SetVisible(true);
    Panel36->SetVisible(false);
    pnlWorkflow->SetVisible(true);
    Reabre(qryWorkflow);
    // Any other caption means the invoice is already closed, so the state of the request no longer
    // matters and only the reopen button is switched off.
    if (E.b_conferir_nota->Caption() != "&Fechar Nota") {
        E.b_reabrir->SetEnabled(false);
        return;
    }
    // The query puts the newest request first, so its first row decides; older ones play no part.
    // The texts compared below are those the query's DECODE produces, so the two have to be
    // changed together.
    std::string s = qryWorkflow->IsEmpty() ? "" : Txt(qryWorkflow, "SITUACAO");
    // No request, or a rejected one, frees the screen so that the user can correct the invoice or
    // ask again. An approved request matches neither branch and leaves the buttons as they are.
    if (s.empty() || s == "Reprovado") {
        Trava(false);
        E.ExibeChaveAcesso();
    } else if (s == "Pendente" || s == "Vistado") {
        Trava(true);
    }
}

void TFechamentoNotaEntrada::b_reabrirClick(TObject*) {
    // Validates the invoice again and then lets the latest request decide: verificaWorkflow
    // unlocks the screen only when there is no request or it was rejected.
    Executa("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:SEQUENCIAL_NOTA); END;", {{"SEQUENCIAL_NOTA", Variant(Chave())}});
    verificaWorkflow();
}

// ---------------------------------------------------------------- analysis hand-off

void TFechamentoNotaEntrada::RecarregaRegistro() {
    TDataSet* cab = E.Cabecalho();
    cab->DisableControls();
    try {
        // The key has to be read before the dataset closes, because reopening does not return to
        // the same row. Locate then uses it to find the invoice again.
        Variant chave = Variant(Chave());
        cab->Close();
        cab->Open();
        cab->Locate("SEQUENCIAL_NOTA_ENTRADA", chave);
    } catch (...) {
        cab->EnableControls();
        throw;
    }
    // Called on both paths. A failed reopening would otherwise leave the bound controls
    // disconnected from the dataset.
    cab->EnableControls();
}

void TFechamentoNotaEntrada::b_EnviarAnaliseClick(TObject*) {
    // As with the closing button, the caption is the state: it says whether the click sends or
    // takes back, and pgcConferenciaChange sets it from the stored situation.
    const std::string legenda = E.b_EnviarAnalise->Caption();
    if (legenda == "Enviar para Análise") {
        if (MessageDlg("Confirma o envio das divergências da Nota Fiscal de Entrada para Análise?", mtConfirmation, mbYesNo) != mrYes)
            return;
        // Both assignments use the row's old values, so an invoice in V ends with
        // SITUACAO_ANTERIOR = V and SITUACAO = O. Taking the sending back depends on that saved
        // letter.
        Executa("update KODRU_MAT.NOTA_ENTRADA set SITUACAO_ANTERIOR = SITUACAO, SITUACAO = 'O' where sequencial_nota_entrada = :id_nota_entrada",
                {{"id_nota_entrada", Variant(Chave())}});
        E.b_EnviarAnalise->SetCaption("Desfazer Envio");
        // The update went straight to the table, so the loaded record still holds the old
        // situation. It is read again before the header and the screen are locked.
        RecarregaRegistro();
        E.habilitaCabecalho(false);
        E.ativaDesativaTela(false);
    } else if (legenda == "Desfazer Envio") {
        if (MessageDlg("Deseja \"desfazer\" o envio das divergências da Nota Fiscal de Entrada para Análise?", mtConfirmation, mbYesNo) !=
            mrYes)
            return;
        // A divergence whose situation is neither null nor 'P' has already been worked on in the
        // console, and a single one is enough to refuse taking the sending back.
        TConsultaTemp d("SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA WHERE SEQUENCIAL_NOTA_ENTRADA = :SequencialNotaEntrada "
                        "AND NVL(SITUACAO,'P') <> 'P'",
                        {{"SequencialNotaEntrada", Variant(Chave())}});
        if (d.q->Fields[0]->AsInteger() > 0)
            Recusa("É necessário desfazer a Resolução no Console de Divergências Compras Suprimentos antes de Desfazer o Envio!", mtError);
        Executa("update KODRU_MAT.NOTA_ENTRADA set SITUACAO = SITUACAO_ANTERIOR, SITUACAO_ANTERIOR = '' where sequencial_nota_entrada = :id_nota_entrada",
                {{"id_nota_entrada", Variant(Chave())}});
        E.b_EnviarAnalise->SetCaption("Enviar para Análise");
        RecarregaRegistro();
        E.habilitaCabecalho(true);
        E.ativaDesativaTela(true);
    } else {
        return;
    }
    // The lock spares the button on the conference tab it lies on: the sending can be undone.
    E.b_EnviarAnalise->SetEnabled(true);
    // b_conferir_notaClick decides by this caption, so after sending or taking back the next click
    // on the button is a close.
    E.b_conferir_nota->SetCaption("&Fechar Nota");
    E.FecharNota1->SetCaption("Fechar Nota");
}

// ---------------------------------------------------------------- conference tabs

void TFechamentoNotaEntrada::TabSheetConferenciaShow(TObject*) {
    // The purchase and resolved tabs exist only for companies with the console, and this is
    // checked again each time the conference page is shown.
    bool console = Console() == 1;
    E.tbsDivergenciaCompra->SetTabVisible(console);
    E.tbsDivergenciaResolvida->SetTabVisible(console);
}

void TFechamentoNotaEntrada::tbsDivergenciaNotaShow(TObject*) {
    // Q_Compra serves more than one tab. The purchase tab leaves a filter on it, which has to go,
    // or this tab would hide the divergences of a closed invoice.
    E.Q_Compra->SetFiltered(false);
    E.Q_Compra->SetFilter("");
}

void TFechamentoNotaEntrada::tbsDivergenciaCompraShow(TObject*) {
    // The filter uses the computed SITUACAO of the query, which is 'P' for each row of an invoice
    // not in F, C or R, and 'R' for each row otherwise.
    E.Q_Compra->SetFilter("Situacao = 'P' ");
    E.Q_Compra->SetFiltered(true);
    E.b_EnviarAnalise->SetEnabled(true);
}

void TFechamentoNotaEntrada::pgcConferenciaChange(TObject*) {
    // The filter goes first, even without the console, so that none left by the purchase tab
    // remains when the page changes.
    E.Q_Compra->SetFiltered(false);
    if (Console() != 1) return;
    TTabSheet* aba = E.pgcConferencia->ActivePage();
    if (aba == E.tbsDivergenciaNota) {
        Reabre(E.Q_Compra);
    } else if (aba == E.tbsDivergenciaCompra) {
        Reabre(Q_DivergenciaCompra);
        // Sending for analysis makes sense only when there are divergences to send, so an empty
        // list disables the button.
        E.b_EnviarAnalise->SetEnabled(!Q_DivergenciaCompra->IsEmpty());
        // The stored situation as loaded, not the one being edited.
        std::string armazenada = Txt(E.Cabecalho(), "SITUACAO_NOTA");
        // When the header has no SITUACAO_NOTA field, the stored situation is read from the table.
        // An invoice that is not there yet gives an empty text, which leaves the button offering
        // to send.
        if (!E.Cabecalho()->FindField("SITUACAO_NOTA")) {
            TConsultaTemp s("SELECT SITUACAO FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N", {{"N", Variant(Chave())}});
            armazenada = s.q->IsEmpty() ? "" : Txt(s.q, "SITUACAO");
        }
        // 'O' is the situation written by the sending, so the button then offers to undo it.
        E.b_EnviarAnalise->SetCaption(armazenada == "O" ? "Desfazer Envio" : "Enviar para Análise");
    } else if (aba == E.tbsDivergenciaResolvida) {
        Reabre(Q_ItensOcorencias);
    }
}

// ---------------------------------------------------------------- payment protocol

void TFechamentoNotaEntrada::MontaProtocolo() {
    // Builds the protocol in code: labels and fields are placed from top to bottom on one detail
    // band, printed once per title of Q_Protocolo. The report and its parts are owned by this
    // object and reused for each printing.
    ppProtocolo = NovoComponente<TBandReport>(this, nullptr, "ppProtocolo");
    ppProtocolo->SetDataSet(Q_Protocolo);
    ppDetailBand1 = NovoComponente<TReportBand>(this, nullptr, "ppDetailBand1");
    ppDetailBand1->SetBandType(rbDetail);
    ppDetailBand1->SetParent(ppProtocolo);
    ppDetailBand1->SetHeight(500);
    // The running height of the layout. Each group is placed at y, and y then grows by the height
    // the group needs, so a new line only has to add its own step.
    double y = 0;
    auto rotulo = [this](const std::string& nome, const std::string& texto, double x, double yy) {
        auto* l = NovoComponente<TReportLabel>(this, nullptr, nome);
        l->SetParent(ppDetailBand1);
        l->SetCaption(texto);
        l->SetLeft(static_cast<int>(x));
        l->SetTop(static_cast<int>(yy));
        return l;
    };
    auto campo = [this](const std::string& nome, const std::string& coluna, double x, double yy, TReportBand* banda = nullptr) {
        auto* t = NovoComponente<TReportDBText>(this, nullptr, nome);
        t->SetParent(banda ? banda : ppDetailBand1);
        t->SetDataSet(Q_Protocolo);
        t->SetDataField(coluna);
        t->SetLeft(static_cast<int>(x));
        t->SetTop(static_cast<int>(yy));
        return t;
    };
    rotulo("ppLabelTitulo", "Protocolo de Pagamento", 250, y);
    y += 30;
    rotulo("ppLabelVenc", "Vencimento:", 0, y);
    campo("ppDBTextVenc", "DATA_VENCIMENTO", 90, y);
    rotulo("ppLabelChave", "Chave:", 300, y);
    campo("ppDBTextChave", "CHAVE", 360, y);
    y += 20;
    rotulo("ppLabelCNPJ", "CNPJ:", 0, y);
    campo("ppDBTextCNPJ", "CNPJ_FORNECEDOR", 90, y);
    y += 20;
    rotulo("ppLabelFornecedor", "Fornecedor:", 0, y);
    campo("ppDBTextFornecedor", "RAZAO_SOCIAL_FORNECEDOR", 90, y);
    campo("ppDBTextFantasia", "FANTASIA_FORNECEDOR", 90, y + 16);
    campo("ppDBTextEndereco1", "ENDERECO_FORNECEDOR1", 90, y + 32);
    campo("ppDBTextEndereco2", "ENDERECO_FORNECEDOR2", 90, y + 48);
    y += 70;
    rotulo("ppLabelEmissao", "Emissão:", 0, y);
    campo("ppDBTextEmissao", "DATA_EMISSAO", 90, y);
    rotulo("ppLabelEmpresa", "Empresa:", 300, y);
    campo("ppDBTextEmpresa", "CODIGO_EMPRESA", 370, y);
    rotulo("ppLabelEmpresaLocal", "Empresa Local", 450, y);
    campo("ppDBTextEmpresaLocal", "CODIGO_EMPRESA_LOCAL", 560, y);
    y += 20;
    rotulo("ppLabelBanco", "Banco:", 0, y);
    campo("ppDBTextBanco", "CODIGO_BANCO", 90, y);
    campo("ppDBText334", "TITULO", 300, y);
    campo("ppDBTextEspecie", "ESPECIE", 450, y);
    y += 20;
    campo("ppDBTextValorTitulo", "VALOR_TITULO", 0, y);
    rotulo("ppLabelValorNota", "Valor Nota:", 300, y);
    campo("ppDBTextValorNota", "VALOR_NOTA", 390, y);
    y += 20;
    rotulo("ppLabelNota", "Nota Entrada:", 0, y);
    campo("ppDBText4", "NOTA_ENTRADA", 100, y);
    rotulo("ppLabelDataEntrada", "Data Entrada:", 300, y);
    campo("ppDBTextDataEntrada", "DATA_ENTRADA_NOTA", 400, y);
    y += 20;
    rotulo("ppLabelCategoria", "Categoria:", 0, y);
    campo("ppDBTextCategoria", "CATEGORIA_NOTA", 90, y);
    y += 20;
    rotulo("ppLabelBoleto", "Número Boleto:", 0, y);
    campo("ppDBTextBoleto", "NUMERO_TITULO_BANCO", 110, y);
    y += 20;
    rotulo("ppLabelObs", "Observações", 0, y);
    campo("ppDBMemoObs", "OBSERVACAO", 0, y + 16);
    y += 60;
    auto* vendedorRotulo = rotulo("ppLabel11", "Vendedor:", 0, y);
    auto* vendedor = campo("ppDBText9", "NOME_VENDEDOR_FAV", 90, y);
    y += 20;
    // Collects the labels and values of the payee's bank line, so the band's handler can show or
    // hide them together.
    std::vector<TControl*> banco;
    for (auto [r, c, x] : {std::tuple<const char*, const char*, int>{"Banco:", "BANCO_FAV", 0}, {"Agência:", "CODIGO_AGENCIA_FAV", 250},
                           {"Dígito:", "DIGITO_AGENCIA_FAV", 380}, {"Conta:", "CONTA_CORRENTE_FORNECEDOR_FAV", 460},
                           {"Dígito:", "DIGITO_CONTA_CORRENTE_FAV", 620}}) {
        // Component names are built from the column and not from the caption, because "Dígito:"
        // occurs twice, once for the agency and once for the account.
        banco.push_back(rotulo(std::string("ppRegion1Rotulo") + c, r, x, y));
        banco.push_back(campo(std::string("ppRegion1") + c, c, x + 50, y));
    }
    y += 40;
    rotulo("ppLabelAutorizacao", "Autorização", 0, y);
    rotulo("ppLabelConferencia", "Conferência", 250, y);
    rotulo("ppLabelRecepcao", "Recepção", 500, y);
    auto* linha = NovoComponente<TReportShape>(this, nullptr, "ppLine1");
    linha->SetParent(ppDetailBand1);
    linha->SetShape(rsHorLine);
    linha->SetTop(static_cast<int>(y + 30));
    linha->SetWidth(ppProtocolo->PrintableWidth());
    linha->SetHeight(4);

    // These fields are found again by name, so the names given above must not change: a failed
    // lookup would give null, which the lines below use without a test.
    auto* valorTitulo = dynamic_cast<TReportDBText*>(FindComponent("ppDBTextValorTitulo"));
    auto* valorNota = dynamic_cast<TReportDBText*>(FindComponent("ppDBTextValorNota"));
    // Makes a print handler for one number mask. A null field keeps its original text. With the
    // first mask 1234.5 prints with two decimals, and -1234.5 prints the same way in parentheses.
    auto formato = [](const std::string& mascara) {
        return [mascara](TReportPrintable* p, std::string& v) {
            auto* t = static_cast<TReportDBText*>(p);
            TField* f = t->DataSet()->FindField(t->DataField());
            if (f && !f->IsNull()) v = FormatFloat(mascara, f->AsFloat());
        };
    };
    valorTitulo->OnPrint = formato("#,0.00;(#,0.00)");
    valorNota->OnPrint = formato("#,0.00;(#,0.00)");
    auto* titulo = dynamic_cast<TReportDBText*>(FindComponent("ppDBText334"));
    auto* nota = dynamic_cast<TReportDBText*>(FindComponent("ppDBText4"));
    ppProtocolo->BeforePrint = [this, titulo, nota, formato](TBandReport*, bool&) {
        TDataSet* cfg = E.Lista().Q_ConfigKodru;
        // Both handlers are taken off first, because the report object is reused: a mask from an
        // earlier printing would otherwise stay when the configuration is closed or empty.
        titulo->OnPrint = nullptr;
        nota->OnPrint = nullptr;
        if (!cfg || !cfg->Active() || cfg->IsEmpty()) return;
        // The country code of the company picks the masks: the title number is formatted in both
        // cases, the invoice number only when the code is 5860.
        if (Num(cfg, "CODIGO_PAIS_EMPRESA") != 5860) {
            titulo->OnPrint = formato("#;0;");
        } else {
            nota->OnPrint = formato("000-###-#######;0;_");
            titulo->OnPrint = formato("000-###-#######-#;0;");
        }
    };
    ppDetailBand1->BeforePrint = [this, vendedorRotulo, vendedor, banco, linha](TReportBand*, bool&) {
        // Two protocols per page: the separator goes under the first only.
        ++contadorPagina_;
        // An odd count means the upper protocol of a page: titles 1 and 3 get the separator, 2 and
        // 4 do not.
        linha->SetVisible(contadorPagina_ % 2 == 1);
        // Decided for each title, since the payee may change from one to the next. A payee without
        // a seller or without a bank leaves no empty labels on the page.
        bool temVendedor = !Nulo(Q_Protocolo, "NOME_VENDEDOR_FAV");
        vendedorRotulo->SetVisible(temVendedor);
        vendedor->SetVisible(temVendedor);
        bool temBanco = !Nulo(Q_Protocolo, "BANCO_FAV");
        for (TControl* c : banco) c->SetVisible(temBanco);
    };
}

void TFechamentoNotaEntrada::btnProtocoloClick(TObject*) {
    Q_Protocolo->Close();
    Q_Protocolo->ParamByName("sequencial_nota_entrada")->SetValue(Variant(Num(E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA")));
    Q_Protocolo->Open();
    // Going to the last row and back makes the dataset fetch all its rows, so the full set is
    // loaded before the report starts.
    Q_Protocolo->Last();
    Q_Protocolo->First();
    if (Q_Protocolo->IsEmpty()) {
        Q_Protocolo->Close();
        MessageDlg("Não existe Protocolo a ser impresso!", mtWarning, TMsgDlgButtons{mbOK});
        return;
    }
    // The count starts again with each printing. After three protocols it would stand at 3, and
    // the first of the next printing would count as 4 and lose its separator.
    contadorPagina_ = 0;
    try {
        ExecutaPreview(&E, *ppProtocolo);
    } catch (...) {
        // The query is closed after the preview and also when it fails, with the error passed on,
        // so no protocol data stays open behind the editor.
        Q_Protocolo->Close();
        throw;
    }
    Q_Protocolo->Close();
}
