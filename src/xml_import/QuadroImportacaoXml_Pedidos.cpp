// The purchase orders an import delivers: the order list and its keys (Memo_OrdemCompra, rebuilt
// through key lists 98 and 99), the direct-order flag, and the cost lines of a direct-application
// item taken from its orders, for one material while the user works and for every item at the save.
#include <set>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace importacao_xml::sql;

namespace {

// The order document number of "yyyy/n" (characters 1-4 the year, 6 on the number), or "".
std::string BuscaNumeroOrdem(const std::string& Texto) {
    // Text that does not parse counts as 0 instead of raising, so a malformed key simply searches
    // for year 0 or number 0. For "2024/15" the year is characters 1 to 4, 2024, and the number is
    // what follows the separator, 15.
    auto numero = [](const std::string& t) {
        double v = 0;
        return TryStrToFloat(Trim(t), v) ? v : 0.0;
    };
    const double ano = numero(Texto.substr(0, 4));
    // The size test protects substr, which throws when the start lies beyond the end of the text.
    // "2024/" and shorter texts give number 0.
    const double ordem = Texto.size() > 5 ? numero(Texto.substr(5)) : 0;
    TConsulta q("SELECT NUMERO_ORDEM FROM KODRU_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = :N",
                {{"A", Variant(ano)}, {"N", Variant(ordem)}});
    return q->IsEmpty() ? std::string() : Trim(q->Fields[0]->AsString());
}

}  // namespace

void TQuadroImportacaoXml::LigaEventosPedidosRateio() {
    // Posting and deleting a row both lead to AtualizaListaOrdemCompra, so code that changes the
    // order rows need not refresh the list itself. The delete button below relies on this.
    RxMemoryOrdemCompra->AfterPost = [this](TDataSet*) { AtualizaListaOrdemCompra(); };
    RxMemoryOrdemCompra->AfterDelete = [this](TDataSet*) { AtualizaListaOrdemCompra(); };
    b_exclui_ordem->OnClick = [this](TObject*) {
        if (!RxMemoryOrdemCompra->Active() || RxMemoryOrdemCompra->IsEmpty()) return;
        if (Application->MessageBox("Confirma exclusão do registro selecionado?", "Confirmação", MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        RxMemoryOrdemCompra->Delete();
    };
    b_add_ordem->OnClick = [this](TObject* s) { b_add_ordemClick(s); };
    RxMDistribuicaoCusto->OnFilterRecord = [this](TDataSet* d, bool& aceita) { RxMDistribuicaoCustoFilterRecord(d, aceita); };
    LigaEventosDistribuicao();
    LigaEventosPaineisLaterais();
    LigaEventosCabecalho();
}

// Writes one "year/number" line per order row, such as "2024/15", the same form
// verificaOrdemCompraDireta compares in its query. The memo is cleared before the Active test, so
// a closed dataset leaves it empty.
void TQuadroImportacaoXml::ListaOrdensNoMemo() {
    Memo_OrdemCompra->Lines()->Clear();
    if (!RxMemoryOrdemCompra->Active()) return;
    // The loop moves the cursor to the end. The bookmark brings the user back to the row that was
    // selected, provided it is still valid.
    TBookmark b = RxMemoryOrdemCompra->GetBookmark();
    for (RxMemoryOrdemCompra->First(); !RxMemoryOrdemCompra->Eof(); RxMemoryOrdemCompra->Next())
        Memo_OrdemCompra->Lines()->Add(Txt(RxMemoryOrdemCompra, "ANO_ORDEM_COMPRA") + "/" + Txt(RxMemoryOrdemCompra, "NUMERO_ORDEM_COMPRA"));
    if (RxMemoryOrdemCompra->BookmarkValid(b)) RxMemoryOrdemCompra->GotoBookmark(b);
}

// Merges what the memo already lists with what the order rows yield, then refreshes the material
// data. With no order rows it returns at once and leaves both the memo and the key lists as they
// were.
void TQuadroImportacaoXml::AtualizaOrdensCompra() {
    if (!RxMemoryOrdemCompra->Active() || RxMemoryOrdemCompra->IsEmpty()) return;
    // Both lists are emptied before they are filled, because the select further down reads them by
    // key number alone and would bring back keys left from an earlier run.
    LimpaClausulaIn(98);
    LimpaClausulaIn(99);
    // The memo is an input here as well as the output: its lines have to reach list 98 before the
    // Clear below, or they would be lost.
    for (int i = 0; i < Memo_OrdemCompra->Lines()->Count(); ++i) {
        const std::string linha = Trim(Memo_OrdemCompra->Lines()->Strings(i));
        if (!linha.empty()) InsereClausulaIn(98, Variant(linha));
    }
    Memo_OrdemCompra->Lines()->Clear();
    for (RxMemoryOrdemCompra->First(); !RxMemoryOrdemCompra->Eof(); RxMemoryOrdemCompra->Next()) {
        const std::string numero = BuscaNumeroOrdem(RxMemoryOrdemCompra->FieldByName("NUMERO_ORDEM_COMPRA")->AsString());
        if (!numero.empty()) InsereClausulaIn(99, Variant(numero));
    }
    // GROUP BY returns a text once even if it stands in both lists or twice in one, so the memo
    // gets no duplicate lines.
    TConsulta q("SELECT CARACTER ORDEM_COMPRA FROM KODRU.CLAUSULA_IN WHERE CHAVE in(98,99) AND CARACTER IS NOT NULL GROUP BY CARACTER");
    for (q->First(); !q->Eof(); q->Next()) Memo_OrdemCompra->Lines()->Add(q->Fields[0]->AsString());
    AtualizaDadosMateriais();
}

// The first listed order that exists in the table decides for the whole import, and later lines
// are not consulted. Blank lines and unknown orders are skipped. If no order is found the flag
// stays 0, and a null DIRETA also counts as 0.
void TQuadroImportacaoXml::verificaOrdemCompraDireta() {
    ordemCompraDireta = 0;
    for (int i = 0; i < Memo_OrdemCompra->Lines()->Count(); ++i) {
        const std::string linha = Trim(Memo_OrdemCompra->Lines()->Strings(i));
        if (linha.empty()) continue;
        TConsulta q("SELECT NVL(DIRETA,0) FROM KODRU_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA || '/' || NUMERO_ORDEM_COMPRA = :O",
                    {{"O", Variant(linha)}});
        if (!q->IsEmpty()) {
            ordemCompraDireta = q->Fields[0]->AsFloat() == 1 ? 1 : 0;
            return;
        }
    }
}

// ------------------------------------------------------------------------------------------
// Cost lines from the purchase orders

void TQuadroImportacaoXml::RateiaCustoItensOrdemCompra() {
    // The filter comes off first so that the emptiness test sees the lines of every item, not just
    // those the filter lets through. It is not switched back on here.
    RxMDistribuicaoCusto->SetFiltered(false);
    // A single existing cost line, of whichever item, stops the whole generation. Lines already
    // entered are therefore neither mixed with generated ones nor doubled by a second call.
    if (!RxMDistribuicaoCusto->IsEmpty() || !ExistemOrdensListadas()) return;
    // The condition names the alias I, so both statements below must keep ITEM_COMPRA under that
    // alias.
    const std::string ordens = CondicaoOrdensListadas("I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA");
    // Holds one account and cost-object group until the item's total is known, since no share can
    // be computed before the last group is read. The Variants keep nulls from the outer joins.
    struct TGrupo {
        Variant empenho, descEmpenho, objeto, descObjeto;
        double valor;
    };
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        if (Num(RxMemoryData, "AplicacaoDireta") != 1) continue;
        // A ProdutoPara that is not a number becomes material 0 rather than raising an error.
        const Variant material(StrToFloatDef(Txt(RxMemoryData, "ProdutoPara"), 0));
        // Direct orders: the order items' own cost lines; else the requests behind the items.
        const std::string sql =
            ordemCompraDireta == 1
                ? "SELECT C.CODIGO_EMPENHO, E.DESCRICAO DESC_EMPENHO, C.CODIGO_OBJETO_CUSTO, O.DESCRICAO DESC_OBJETO_CUSTO, SUM(C.VALOR) VALOR "
                  "FROM KODRU_MAT.ITEM_COMPRA_CUSTO C JOIN KODRU_MAT.ITEM_COMPRA I ON I.ID_ITEM_COMPRA = C.ID_ITEM_COMPRA "
                  "LEFT JOIN KODRU_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO "
                  "LEFT JOIN KODRU_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO WHERE " + ordens +
                      " AND I.CODIGO_MATERIAL = :M GROUP BY C.CODIGO_EMPENHO, E.DESCRICAO, C.CODIGO_OBJETO_CUSTO, O.DESCRICAO "
                      "ORDER BY C.CODIGO_EMPENHO, C.CODIGO_OBJETO_CUSTO"
                : "SELECT S.CODIGO_EMPENHO, E.DESCRICAO DESC_EMPENHO, S.CODIGO_OBJETO_CUSTO, O.DESCRICAO DESC_OBJETO_CUSTO, SUM(I.VALOR_TOTAL) VALOR "
                  "FROM KODRU_MAT.ITEM_COMPRA I LEFT JOIN KODRU_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA "
                  "LEFT JOIN KODRU_GER.EMPENHO E ON E.CODIGO_EMPENHO = S.CODIGO_EMPENHO "
                  "LEFT JOIN KODRU_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = S.CODIGO_OBJETO_CUSTO WHERE " + ordens +
                      " AND I.CODIGO_MATERIAL = :M GROUP BY S.CODIGO_EMPENHO, E.DESCRICAO, S.CODIGO_OBJETO_CUSTO, O.DESCRICAO "
                      "ORDER BY S.CODIGO_EMPENHO, S.CODIGO_OBJETO_CUSTO";
        std::vector<TGrupo> grupos;
        double total = 0;
        {
            TConsulta q(sql, {{"M", material}});
            for (q->First(); !q->Eof(); q->Next()) {
                // Columns are read by position, so both statements must return account, its
                // description, cost object, its description and value in that order.
                grupos.push_back({q->Fields[0]->Value(), q->Fields[1]->Value(), q->Fields[2]->Value(), q->Fields[3]->Value(),
                                  q->Fields[4]->AsFloat()});
                total += grupos.back().valor;
            }
        }
        // Covers an item without matching order lines as well as groups that sum to 0. Going on
        // would divide by zero below, so the item gets no cost line.
        if (total == 0) continue;
        for (const TGrupo& g : grupos) {
            TDataSet* d = RxMDistribuicaoCusto;
            d->Append();
            d->FieldByName("id_item")->SetValue(RxMemoryData->FieldByName("id_item")->Value());
            d->FieldByName("CodigoAlmoxarifado")->SetValue(RxMemoryData->FieldByName("CodigoAlmoxarifado")->Value());
            d->FieldByName("ProdutoPara")->SetValue(RxMemoryData->FieldByName("ProdutoPara")->Value());
            // Each code is assigned before its description because the code fields carry OnChange
            // handlers; the description read from the order is then written after the handler has
            // run.
            d->FieldByName("CodigoContaContabil")->SetValue(g.empenho);
            d->FieldByName("ContaContabil")->SetValue(g.descEmpenho);
            // A null or zero cost object leaves the field unset, and CopiaDistribuicao likewise
            // copies this field just when it is not null.
            if (!g.objeto.IsNullOrEmpty() && g.objeto.AsFloat() > 0) d->FieldByName("CodigoObjetoCusto")->SetValue(Variant(g.objeto.AsString()));
            d->FieldByName("ObjetoCusto")->SetValue(g.descObjeto);
            // The order supplies the proportion, not the amount. Groups of 300 and 100 total 400,
            // so the shares passed on are 0.75 and 0.25, together with the item's own
            // ProdutoValor.
            d->FieldByName("Valor")->SetAsFloat(ValorRateadoOrdemCompra(RxMemoryData, g.valor / total, Num(RxMemoryData, "ProdutoValor")));
            d->Post();
        }
    }
}
