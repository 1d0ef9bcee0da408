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
    auto numero = [](const std::string& t) {
        double v = 0;
        return TryStrToFloat(Trim(t), v) ? v : 0.0;
    };
    const double ano = numero(Texto.substr(0, 4));
    const double ordem = Texto.size() > 5 ? numero(Texto.substr(5)) : 0;
    TConsulta q("SELECT NUMERO_ORDEM FROM KODRU_MAT.ORDEM_COMPRA WHERE ANO_ORDEM_COMPRA = :A AND NUMERO_ORDEM_COMPRA = :N",
                {{"A", Variant(ano)}, {"N", Variant(ordem)}});
    return q->IsEmpty() ? std::string() : Trim(q->Fields[0]->AsString());
}

}  // namespace

// This generation's cost lines carry the item's IPI and retained ST too.
double TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ValorRateadoOrdemCompra(TDataSet* item, double r, double base) {
    return R2(r * base) - R2(r * Num(item, "DescontoItem")) + R2(r * Num(item, "DespesasAcessorias")) + R2(r * Num(item, "ValorFrete")) +
           R2(r * Num(item, "ValorIPI")) + R2(r * Num(item, "VALOR_ICMS_ST_RETIDO"));
}

void TQuadroImportacaoXml::LigaEventosPedidosRateio() {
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

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::AtualizaListaOrdemCompra() { ListaOrdensNoMemo(); }

void TQuadroImportacaoXml::ListaOrdensNoMemo() {
    Memo_OrdemCompra->Lines()->Clear();
    if (!RxMemoryOrdemCompra->Active()) return;
    TBookmark b = RxMemoryOrdemCompra->GetBookmark();
    for (RxMemoryOrdemCompra->First(); !RxMemoryOrdemCompra->Eof(); RxMemoryOrdemCompra->Next())
        Memo_OrdemCompra->Lines()->Add(Txt(RxMemoryOrdemCompra, "ANO_ORDEM_COMPRA") + "/" + Txt(RxMemoryOrdemCompra, "NUMERO_ORDEM_COMPRA"));
    if (RxMemoryOrdemCompra->BookmarkValid(b)) RxMemoryOrdemCompra->GotoBookmark(b);
}

void TQuadroImportacaoXml::AtualizaOrdensCompra() {
    if (!RxMemoryOrdemCompra->Active() || RxMemoryOrdemCompra->IsEmpty()) return;
    LimpaClausulaIn(98);
    LimpaClausulaIn(99);
    for (int i = 0; i < Memo_OrdemCompra->Lines()->Count(); ++i) {
        const std::string linha = Trim(Memo_OrdemCompra->Lines()->Strings(i));
        if (!linha.empty()) InsereClausulaIn(98, Variant(linha));
    }
    Memo_OrdemCompra->Lines()->Clear();
    for (RxMemoryOrdemCompra->First(); !RxMemoryOrdemCompra->Eof(); RxMemoryOrdemCompra->Next()) {
        const std::string numero = BuscaNumeroOrdem(RxMemoryOrdemCompra->FieldByName("NUMERO_ORDEM_COMPRA")->AsString());
        if (!numero.empty()) InsereClausulaIn(99, Variant(numero));
    }
    TConsulta q("SELECT CARACTER ORDEM_COMPRA FROM KODRU.CLAUSULA_IN WHERE CHAVE in(98,99) AND CARACTER IS NOT NULL GROUP BY CARACTER");
    for (q->First(); !q->Eof(); q->Next()) Memo_OrdemCompra->Lines()->Add(q->Fields[0]->AsString());
    AtualizaDadosMateriais();
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::b_add_ordemClick(TObject*) {
    // The currency index of the order on the entry date; none, or 0, counts as 1.
    const std::string indice =
        "DECODE(NVL(KODRU_FIN.VALOR_INDICE(O.CODIGO_INDICE, :data_emissao), 0), 0, 1, "
        "KODRU_FIN.VALOR_INDICE(O.CODIGO_INDICE, :data_emissao))";
    TQuery* q = F_PesquisaGlobal->Query;
    q->Close();
    q->SQL.SetText(
        "SELECT SUBSTR(O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA, 1, 12) \"Ordem Compra\", "
        "O.NUMERO_ORDEM \"Documento\", O.DATA_EMISSAO \"Data\", "
        "DECODE(O.NUMERO_PROCESSO_COMPRA, NULL, NULL, O.ANO_PROCESSO_COMPRA || '/' || O.NUMERO_PROCESSO_COMPRA) \"Processo Compra\", "
        "O.PREVISAO_ENTREGA \"Previsão Entrega\", TRUNC(SYSDATE) - TRUNC(O.PREVISAO_ENTREGA) \"Atraso\", "
        "TO_CHAR(O.VALOR_TOTAL * " + indice + ", '999G999G999G999D99') \"Valor\", "
        "TO_CHAR(SUM((I.QUANTIDADE - NVL(I.QUANTIDADE_RECEBIDA, 0)) * I.VALOR_UNITARIO) * " + indice +
        ", '999G999G999G999D99') \"Vr.Pendente\", "
        "X.DESCRICAO \"Índice\", O.VALOR_TOTAL \"Valor Índice\" "
        "FROM KODRU_MAT.ORDEM_COMPRA O, KODRU_MAT.ITEM_COMPRA I, KODRU_FIN.INDICE X "
        "WHERE I.ANO_ORDEM_COMPRA = O.ANO_ORDEM_COMPRA AND I.NUMERO_ORDEM_COMPRA = O.NUMERO_ORDEM_COMPRA "
        "AND X.CODIGO_INDICE(+) = O.CODIGO_INDICE "
        "AND NVL(I.QUANTIDADE_RECEBIDA, 0) < I.QUANTIDADE AND O.ENVIADA = 1 AND I.APROVADO = 1 "
        "AND O.DATA_BAIXA IS NULL AND O.APROVADO = 'S' AND O.CODIGO_EMPRESA = :codigo_empresa "
        "AND O.CODIGO_FORNECEDOR IN (SELECT F.CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR F WHERE F.CGC = :fornecedor "
        "OR F.CGC_MATRIZ = (SELECT MAX(M.CGC_MATRIZ) FROM KODRU_MAT.FORNECEDOR M WHERE M.CGC = :fornecedor) "
        "OR F.CGC = (SELECT MAX(M.CGC_MATRIZ) FROM KODRU_MAT.FORNECEDOR M WHERE M.CGC = :fornecedor) "
        "OR F.CGC_MATRIZ = :fornecedor) "
        "GROUP BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.NUMERO_ORDEM, O.DATA_EMISSAO, O.ANO_PROCESSO_COMPRA, "
        "O.NUMERO_PROCESSO_COMPRA, O.PREVISAO_ENTREGA, O.VALOR_TOTAL, O.CODIGO_INDICE, X.DESCRICAO "
        "ORDER BY O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA");
    q->ParamByName("fornecedor")->SetAsString(CNPJEmitente);
    q->ParamByName("data_emissao")->SetAsDateTime(edt_Data->Date());
    q->ParamByName("codigo_empresa")->SetAsFloat(CodigoEmpresa);
    F_PesquisaGlobal->SetWidth(750);
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    const Variant documento = F_PesquisaGlobal->Open();
    if (documento.IsNullOrEmpty()) return;
    // The payment condition of the order's supplier in the quotation of its purchase process,
    // else the order's own payment terms.
    TConsulta o("SELECT O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA, O.CODIGO_EMPENHO, "
                "SUBSTR(NVL((SELECT MAX(P.DESCRICAO) FROM KODRU_MAT.COTACAO_COMPRA C, KODRU_MAT.COTACAO_COMPRA_FORNECEDOR CF, "
                "KODRU_MAT.CONDICAO_PAGAMENTO_COMPRA P WHERE C.ANO_PROCESSO_COMPRA = O.ANO_PROCESSO_COMPRA "
                "AND C.NUMERO_PROCESSO_COMPRA = O.NUMERO_PROCESSO_COMPRA AND CF.ID_COTACAO_COMPRA = C.ID_COTACAO_COMPRA "
                "AND CF.CODIGO_FORNECEDOR = O.CODIGO_FORNECEDOR "
                "AND P.ID_CONDICAO_PAGAMENTO_COMPRA = CF.ID_CONDICAO_PAGAMENTO_COMPRA), "
                "KODRU_MAT.PKG_ORDEM_COMPRA.CONCATENA_FORMA_PAGAMENTO(O.NUMERO_ORDEM_COMPRA, O.ANO_ORDEM_COMPRA)), 1, 40) PRAZO_PAGAMENTO "
                "FROM KODRU_MAT.ORDEM_COMPRA O WHERE O.ANO_ORDEM_COMPRA || '/' || O.NUMERO_ORDEM_COMPRA = :documento",
                {{"documento", Variant(Trim(documento.AsString()))}});
    if (!o->IsEmpty()) {
        RxMemoryOrdemCompra->Append();
        for (const char* c : {"ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "CODIGO_EMPENHO", "PRAZO_PAGAMENTO"})
            RxMemoryOrdemCompra->FieldByName(c)->SetValue(o->FieldByName(c)->Value());
        RxMemoryOrdemCompra->Post();
    }
    AtualizaDadosMateriais();
}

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

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::RateiaCustoOrdemCompra(double Material) {
    if (!RxMDistribuicaoCusto->Active()) RxMDistribuicaoCusto->Open();
    // Request mode: the memo names a purchase process of some request.
    bool modoSolicitacao = false;
    if (ExistemOrdensListadas()) {
        TConsulta s("SELECT 1 FROM KODRU_MAT.SOLICITACAO_COMPRA WHERE " +
                    CondicaoOrdensListadas("ANO_PROCESSO || '/' || NUMERO_PROCESSO"));
        modoSolicitacao = !s->IsEmpty();
    }
    FiltraDistribuicao(FloatToStr(Material));
    if (!RxMDistribuicaoCusto->IsEmpty()) return;
    if (!ExistemOrdensListadas()) return;
    const std::string ordens = CondicaoOrdensListadas("I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA");
    std::string sql;
    if (modoSolicitacao) {
        sql = "SELECT G.CODIGO_MATERIAL, G.CODIGO_EMPENHO, E.DESCRICAO DESC_EMPENHO, G.CODIGO_OBJETO_CUSTO, O.DESCRICAO DESC_OBJETO_CUSTO, "
              "G.VALOR_TOTAL, G.VALOR_TOTAL / (SELECT SUM(I.VALOR_TOTAL) FROM KODRU_MAT.ITEM_COMPRA I "
              "LEFT JOIN KODRU_MAT.ITEM_COMPRA_CUSTO C ON C.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA "
              "LEFT JOIN KODRU_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA WHERE " + ordens +
              " AND I.CODIGO_MATERIAL = :M) RATEIO FROM (SELECT I.CODIGO_MATERIAL, "
              "CASE WHEN NVL(I.APLICACAO_DIRETA, 0) = 1 THEN C.CODIGO_EMPENHO ELSE S.CODIGO_EMPENHO END CODIGO_EMPENHO, "
              "CASE WHEN NVL(I.APLICACAO_DIRETA, 0) = 1 THEN C.CODIGO_OBJETO_CUSTO ELSE S.CODIGO_OBJETO_CUSTO END CODIGO_OBJETO_CUSTO, "
              "SUM(I.VALOR_TOTAL) VALOR_TOTAL FROM KODRU_MAT.ITEM_COMPRA I "
              "LEFT JOIN KODRU_MAT.ITEM_COMPRA_CUSTO C ON C.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA "
              "LEFT JOIN KODRU_MAT.SOLICITACAO_COMPRA S ON S.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA WHERE " + ordens +
              " AND I.CODIGO_MATERIAL = :M GROUP BY I.CODIGO_MATERIAL, "
              "CASE WHEN NVL(I.APLICACAO_DIRETA, 0) = 1 THEN C.CODIGO_EMPENHO ELSE S.CODIGO_EMPENHO END, "
              "CASE WHEN NVL(I.APLICACAO_DIRETA, 0) = 1 THEN C.CODIGO_OBJETO_CUSTO ELSE S.CODIGO_OBJETO_CUSTO END) G "
              "LEFT JOIN KODRU_GER.EMPENHO E ON E.CODIGO_EMPENHO = G.CODIGO_EMPENHO "
              "LEFT JOIN KODRU_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = G.CODIGO_OBJETO_CUSTO "
              "ORDER BY G.CODIGO_EMPENHO, G.CODIGO_OBJETO_CUSTO";
    } else {
        // One line per cost row of the orders' items, each carrying its whole value.
        sql = "SELECT DISTINCT I.CODIGO_MATERIAL, C.CODIGO_EMPENHO, E.DESCRICAO DESC_EMPENHO, C.CODIGO_OBJETO_CUSTO, "
              "O.DESCRICAO DESC_OBJETO_CUSTO, C.VALOR VALOR_TOTAL, 1 RATEIO FROM KODRU_MAT.ITEM_COMPRA I "
              "JOIN KODRU_MAT.ITEM_COMPRA_CUSTO C ON C.ID_ITEM_COMPRA = I.ID_ITEM_COMPRA "
              "LEFT JOIN KODRU_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO "
              "LEFT JOIN KODRU_GER.OBJETO_CUSTO O ON O.CODIGO_OBJETO_CUSTO = C.CODIGO_OBJETO_CUSTO WHERE " + ordens +
              " AND I.CODIGO_MATERIAL = :M ORDER BY C.CODIGO_EMPENHO, C.CODIGO_OBJETO_CUSTO";
    }
    Q_RateioCusto->Close();
    Q_RateioCusto->SQL.SetText(sql);
    Q_RateioCusto->ParamByName("M")->SetAsFloat(Material);
    Q_RateioCusto->Open();
    for (Q_RateioCusto->First(); !Q_RateioCusto->Eof(); Q_RateioCusto->Next()) {
        const double r = Num(Q_RateioCusto, "RATEIO");
        const double base = modoSolicitacao ? Num(RxMemoryData, "ProdutoValor") : Num(Q_RateioCusto, "VALOR_TOTAL");
        TDataSet* d = RxMDistribuicaoCusto;
        d->Append();
        d->FieldByName("Valor")->SetAsFloat(0);
        d->FieldByName("id_item")->SetValue(RxMemoryData->FieldByName("id_item")->Value());
        d->FieldByName("ProdutoPara")->SetAsString(Txt(Q_RateioCusto, "CODIGO_MATERIAL"));
        d->FieldByName("CodigoAlmoxarifado")->SetValue(RxMemoryData->FieldByName("CodigoAlmoxarifado")->Value());
        d->FieldByName("CodigoContaContabil")->SetValue(Q_RateioCusto->FieldByName("CODIGO_EMPENHO")->Value());
        d->FieldByName("ContaContabil")->SetValue(Q_RateioCusto->FieldByName("DESC_EMPENHO")->Value());
        if (Num(Q_RateioCusto, "CODIGO_OBJETO_CUSTO") > 0)
            d->FieldByName("CodigoObjetoCusto")->SetAsString(Txt(Q_RateioCusto, "CODIGO_OBJETO_CUSTO"));
        d->FieldByName("ObjetoCusto")->SetValue(Q_RateioCusto->FieldByName("DESC_OBJETO_CUSTO")->Value());
        d->FieldByName("Valor")->SetAsFloat(ValorRateadoOrdemCompra(RxMemoryData, r, base));
        d->Post();
    }
}

void TQuadroImportacaoXml::RateiaCustoItensOrdemCompra() {
    RxMDistribuicaoCusto->SetFiltered(false);
    if (!RxMDistribuicaoCusto->IsEmpty() || !ExistemOrdensListadas()) return;
    const std::string ordens = CondicaoOrdensListadas("I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA");
    struct TGrupo {
        Variant empenho, descEmpenho, objeto, descObjeto;
        double valor;
    };
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        if (Num(RxMemoryData, "AplicacaoDireta") != 1) continue;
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
                grupos.push_back({q->Fields[0]->Value(), q->Fields[1]->Value(), q->Fields[2]->Value(), q->Fields[3]->Value(),
                                  q->Fields[4]->AsFloat()});
                total += grupos.back().valor;
            }
        }
        if (total == 0) continue;
        for (const TGrupo& g : grupos) {
            TDataSet* d = RxMDistribuicaoCusto;
            d->Append();
            d->FieldByName("id_item")->SetValue(RxMemoryData->FieldByName("id_item")->Value());
            d->FieldByName("CodigoAlmoxarifado")->SetValue(RxMemoryData->FieldByName("CodigoAlmoxarifado")->Value());
            d->FieldByName("ProdutoPara")->SetValue(RxMemoryData->FieldByName("ProdutoPara")->Value());
            d->FieldByName("CodigoContaContabil")->SetValue(g.empenho);
            d->FieldByName("ContaContabil")->SetValue(g.descEmpenho);
            if (!g.objeto.IsNullOrEmpty() && g.objeto.AsFloat() > 0) d->FieldByName("CodigoObjetoCusto")->SetValue(Variant(g.objeto.AsString()));
            d->FieldByName("ObjetoCusto")->SetValue(g.descObjeto);
            d->FieldByName("Valor")->SetAsFloat(ValorRateadoOrdemCompra(RxMemoryData, g.valor / total, Num(RxMemoryData, "ProdutoValor")));
            d->Post();
        }
    }
}
