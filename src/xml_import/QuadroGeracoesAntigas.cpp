// What generations 1 and 2 share: the header's order list and its buttons, the DANFE preview, the
// tax readers of the 3.10 layout, the orders picked by their number and their cost in four
// rounded terms, the cost lines' account rules, the hand-off after the commit.
#include "src/xml_import/QuadroGeracoesAntigas.h"

#include <memory>
#include <vector>

#include "platform/net/Http.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/ShellAPI.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/ImpostosItem.h"
#include "src/invoice_items/ItemEntrada.h"
#include "src/invoice_items/LinhaItem.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/LeitoresImpostos.h"
#include "src/xml_import/NosXML.h"

using vs::xml_import::NumeroDe;


// The static is built on the first call and shared by the whole process. Callers get a reference,
// so a CA path set through it is the one the next preview uses.
TConfiguracaoDANFE& ConfiguracaoDANFE() {
    static TConfiguracaoDANFE c;
    return c;
}

// Wires the handlers and adds the order controls to what the base frame built. Panel_Dados,
// Memo_OrdemCompra and btnPreview are inherited, so the base constructor has to create them before
// this body runs.
TQuadroGeracoesAntigas::TQuadroGeracoesAntigas(TComponent* AOwner)
    : TQuadroImportacaoXml(AOwner) {
    btnPreview->OnClick = [this](TObject* s) { btnPreviewClick(s); };
    // The attached orders live in the header: the memo is the list, changed only by its buttons.
    Label2 = NovoComponente<TLabel>(this, Panel_Dados, "Label2");
    Label2->SetCaption("Ordem Compra");
    Memo_OrdemCompra->SetParent(Panel_Dados);
    Memo_OrdemCompra->SetEnabled(false);
    B_OrdemCompra = NovoComponente<TSpeedButton>(this, Panel_Dados, "B_OrdemCompra");
    B_OrdemCompra->OnClick = [this](TObject* s) { B_OrdemCompraClick(s); };
    B_LimpaOC = NovoComponente<TSpeedButton>(this, Panel_Dados, "B_LimpaOC");
    B_LimpaOC->SetHint("Limpar");
    B_LimpaOC->OnClick = [this](TObject* s) { B_LimpaOCClick(s); };
    // The titles are the document's installments: no advance, so no column telling one.
    if (auto* c = dynamic_cast<TcxGridColumn*>(FindComponent("cxGrid2DBTableView1AdiantamentoDescricao"))) c->SetVisible(false);
    // Only the statement is set here: chave_acesso and codigo_empresa have to be bound before it
    // is opened. The company is part of the condition, so the same key held by another company is
    // not found.
    Q_BuscaNfe->SQL.SetText(
        "select t.id_nota_fiscal, t.tipo_documento, t.sequencial_nota, t.especie, t.serie, t.numero_documento, t.data_emissao "
        "from kodru_nfe.nota_fiscal t where chave_Acesso = :chave_acesso and t.codigo_empresa = :codigo_empresa");
}

// Goes through b_add_ordemClick and not straight to the Comum body, so the generation's own rule
// for picking an order is the one that runs.
void TQuadroGeracoesAntigas::B_OrdemCompraClick(TObject* Sender) { b_add_ordemClick(Sender); }

void TQuadroGeracoesAntigas::B_LimpaOCClick(TObject*) {
    // Closing and reopening the in-memory dataset drops its rows. The refresh has to come after
    // that, or it would still work from the old list.
    RxMemoryOrdemCompra->Close();
    RxMemoryOrdemCompra->Open();
    AtualizaListaOrdemCompra();
}

TQuadroGeracoesAntigas::~TQuadroGeracoesAntigas() = default;

// The shared reader fills T first, and the steps after it take away what these generations do not
// read. The order matters: the retained ST fields are emptied for every group, then filled again
// for situation 500 alone.
std::string TQuadroGeracoesAntigas::retornaICMS(const std::shared_ptr<procNFe_v310::IXMLICMS>& ICMS,
                                                                  TTextosImpostoItem& T) {
    vs::xml_import::LeICMSNFe(ICMS, T);
    T.AliquotaICMSReducao.clear();
    T.AliquotaICMSReducaoST.clear();
    T.BaseICMSSTRet.clear();
    T.AliquotaICMSSTRet.clear();
    T.ValorICMSSTRet.clear();
    // The shared reader tries ICMSPart and ICMSST after ICMS90: a situation found there is none here.
    bool anterior = false;
    // A group counts as present only by a non-empty CST. Testing the element itself would tell
    // nothing, because reads through these views create the elements they miss.
    for (const std::string& cst :
         {ICMS->Get_ICMS00()->Get_CST(), ICMS->Get_ICMS10()->Get_CST(), ICMS->Get_ICMS20()->Get_CST(), ICMS->Get_ICMS30()->Get_CST(),
          ICMS->Get_ICMS40()->Get_CST(), ICMS->Get_ICMS51()->Get_CST(), ICMS->Get_ICMS60()->Get_CST(), ICMS->Get_ICMS70()->Get_CST(),
          ICMS->Get_ICMS90()->Get_CST()})
        anterior = anterior || !cst.empty();
    // With no CST in ICMS00 to ICMS90 and "10" in ICMSPart, the seven fields are emptied and the
    // method returns "". A Simples Nacional item has neither ICMSPart nor ICMSST filled, so what
    // the shared reader gave it stays.
    if (!anterior && (!ICMS->Get_ICMSPart()->Get_CST().empty() || !ICMS->Get_ICMSST()->Get_CST().empty()))
        for (std::string* s : {&T.CstICMS, &T.AliquotaICMS, &T.BaseICMS, &T.ValorICMS, &T.BaseICMSST, &T.AliquotaICMSST, &T.ValorICMSST})
            s->clear();
    // ICMSSN500's retained ST is read into the retained fields by the shared reader: kept.
    if (T.CstICMS == "500") {
        // Only the retained base and amount come back. AliquotaICMSSTRet stays empty, as it was
        // cleared above.
        auto g = ICMS->Get_ICMSSN500();
        T.BaseICMSSTRet = g->Get_VBCSTRet();
        T.ValorICMSSTRet = g->Get_VICMSSTRet();
    }
    return T.CstICMS;
}

std::string TQuadroGeracoesAntigas::retornaIPI(const std::shared_ptr<procNFe_v310::IXMLTIpi>& IPI,
                                                                 TTextosImpostoItem& T) {
    return vs::xml_import::LeIPINFe(IPI, T);
}

std::string TQuadroGeracoesAntigas::retornaPIS(const std::shared_ptr<procNFe_v310::IXMLPIS>& PIS,
                                                                 TTextosImpostoItem& T) {
    return vs::xml_import::LePISNFe(PIS, T);
}

std::string TQuadroGeracoesAntigas::retornaCOFINS(const std::shared_ptr<procNFe_v310::IXMLCOFINS>& COFINS,
                                                                    TTextosImpostoItem& T) {
    return vs::xml_import::LeCOFINSNFe(COFINS, T);
}

std::string TQuadroGeracoesAntigas::retornaICMSCTe(const std::shared_ptr<procCTe_v200::IXMLTImp>& ICMS,
                                                                     TTextosImpostoItem& T) {
    vs::xml_import::LeICMSCTe(ICMS, T);
    // ICMS00 and ICMS20 take precedence: the zeros are written only when ICMS45 is the one group
    // of the three with a CST. The three fields are texts, so they hold "0" and are not left
    // empty. The situation code from the shared reader is untouched.
    if (!ICMS->Get_ICMS45()->Get_CST().empty() && ICMS->Get_ICMS00()->Get_CST().empty() && ICMS->Get_ICMS20()->Get_CST().empty())
        T.AliquotaICMS = T.BaseICMS = T.ValorICMS = "0";
    return T.CstICMS;
}

// The issuer's open orders, each with its process, delay, value and pending value converted by
// its price index on the entry date; the user picks one by its document number.
void TQuadroGeracoesAntigas::b_add_ordemClickComum(TObject*) {
    // The decode turns an index value of 0 into 1 and the nvl does the same for a null one, so an
    // order whose index has no value on that date shows its amount unchanged instead of 0 or
    // blank.
    const std::string indice =
        "nvl(decode(kodru_fin.valor_indice(d.codigo_indice, :data_emissao),0,1,kodru_fin.valor_indice(d.codigo_indice, "
        ":data_emissao)),1)";
    TQuery* q = F_PesquisaGlobal->Query;
    q->Close();
    q->SQL.Clear();
    // One row per order, summing only its items still to be received: 10 ordered, 4 received at
    // 5.00 with an index of 2 give (10 - 4) * 5 * 2 = 60 pending. The supplier condition covers
    // the issuer's CNPJ, suppliers sharing its head office, its head office itself and the
    // branches under it, so an order placed with one branch is offered when another one invoices.
    for (const std::string& linha : std::vector<std::string>{
             "SELECT SUBSTR(O.Ano_Ordem_Compra||'/'||O.Numero_Ordem_Compra,0,12) \"Ordem Compra\",",
             "       O.Numero_Ordem \"Documento\", O.Data_Emissao \"Data\",",
             "       DECODE(P.Ano_Processo,NULL,NULL,SUBSTR(P.Ano_Processo||'/'||P.Numero_Processo,0,12)) \"Processo Compra\",",
             "       O.Previsao_Entrega \"Previsão Entrega\", (TRUNC(SYSDATE) - O.Previsao_Entrega) \"Atraso\",",
             "       TO_CHAR(O.Valor_Total * " + indice + ", '999G999G999G999D99') \"Valor\",",
             "       TO_CHAR(SUM((I.Quantidade - NVL(I.Quantidade_Recebida, 0)) * I.Valor_Unitario * " + indice +
                 "), '999G999G999G999D99') \"Vr.Pendente\",",
             "       D.Descricao \"Índice\", O.Valor_Total \"Valor Índice\"",
             "  FROM kodru_fin.indice D, kodru_mat.item_compra I, kodru_mat.ordem_compra O, kodru_mat.processo_compra P,",
             "       kodru_mat.material M, kodru_mat.grupo G",
             " WHERE D.Codigo_Indice = O.Codigo_Indice",
             "   AND O.Ano_Processo_Compra = P.Ano_Processo (+)",
             "   AND O.Numero_Processo_Compra = P.Numero_Processo (+)",
             "   AND O.Ano_Ordem_Compra = I.Ano_Ordem_Compra",
             "   AND O.Numero_Ordem_Compra = I.Numero_Ordem_Compra",
             "   AND M.codigo_material = I.codigo_material",
             "   AND G.codigo_familia = M.codigo_familia",
             "   AND G.codigo_grupo = M.codigo_grupo",
             "   /* Filter */",
             "   AND NVL(I.quantidade_recebida, 0) < I.quantidade",
             "   AND O.Enviada = 1",
             "   AND I.Aprovado = 1",
             "   AND O.data_baixa IS NULL",
             "   AND O.aprovado = 'S'",
             "   AND o.codigo_empresa = :codigo_empresa",
             "   AND O.Codigo_Fornecedor IN (SELECT F.Codigo_Fornecedor FROM kodru_mat.fornecedor F WHERE F.CGC = :fornecedor",
             "        OR F.CGC_Matriz IN (SELECT F2.CGC_Matriz FROM kodru_mat.fornecedor F2 WHERE F2.CGC = :fornecedor)",
             "        OR F.CGC IN (SELECT F3.CGC_Matriz FROM kodru_mat.fornecedor F3 WHERE F3.CGC = :fornecedor)",
             "        OR F.CGC_Matriz = :fornecedor)",
             " GROUP BY O.Ano_Ordem_Compra, O.Numero_Ordem_Compra, O.Numero_Ordem, O.Data_Emissao, P.Ano_Processo,",
             "          P.Numero_Processo, O.Previsao_Entrega, O.Valor_Total, d.codigo_indice, D.Descricao"})
        q->SQL.Add(linha);
    q->ParamByName("fornecedor")->SetAsString(CNPJEmitente);
    q->ParamByName("data_emissao")->SetAsDateTime(edt_Data->Date());
    q->ParamByName("codigo_empresa")->SetAsFloat(CodigoEmpresa);
    // The picked value is compared with NUMERO_ORDEM further down, which is the second column of
    // the select list. Moving that column means changing this number with it.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    F_PesquisaGlobal->SetWidth(750);
    const Variant documento = F_PesquisaGlobal->Open();
    // Leaving the search without a choice ends here, with the order list and the material data as
    // they were.
    if (documento.IsNullOrEmpty()) return;
    // The order joins the listed ones by its year and number, the form every query over the
    // list compares with (the document number alone names no order there).
    TQuery* o = Create<TQuery>(nullptr);
    // The query has no owner, so this guard is what frees it, also when opening it or posting the
    // order raises.
    std::unique_ptr<TQuery, TComponentFree> guarda(o);
    o->DatabaseName = "Data_Base";
    o->SQL.SetText("SELECT ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA, CODIGO_EMPENHO FROM KODRU_MAT.ORDEM_COMPRA "
                   "WHERE NUMERO_ORDEM = :documento AND CODIGO_EMPRESA = :codigo_empresa ORDER BY ANO_ORDEM_COMPRA, NUMERO_ORDEM_COMPRA");
    o->ParamByName("documento")->SetAsString(Trim(documento.AsString()));
    o->ParamByName("codigo_empresa")->SetAsFloat(CodigoEmpresa);
    o->Open();
    // Only the first row is taken: if several orders of the company carry the same document
    // number, the ordering makes it the one with the lowest year and number. When none is found
    // the list stays as it is, and the material data are still refreshed below.
    if (!o->IsEmpty()) {
        if (!RxMemoryOrdemCompra->Active()) RxMemoryOrdemCompra->Open();
        RxMemoryOrdemCompra->Append();
        for (const char* c : {"ANO_ORDEM_COMPRA", "NUMERO_ORDEM_COMPRA", "CODIGO_EMPENHO"})
            RxMemoryOrdemCompra->FieldByName(c)->SetValue(o->FieldByName(c)->Value());
        RxMemoryOrdemCompra->Post();
    }
    AtualizaDadosMateriais();
}

// Value, discount, expenses and freight: the share of each rounded to the cent on its own.
double TQuadroGeracoesAntigas::ValorRateadoOrdemCompraComum(TDataSet* Item, double r, double Base) {
    // Each term is rounded before the sum, so the result can differ by a cent from rounding the
    // total. With r = 1/3, Base 100, discount 10, expenses 5 and freight 2 it gives 33.33 - 3.33 +
    // 1.67 + 0.67 = 32.34, while 97 / 3 rounds to 32.33. Rounding once at the end would change the
    // stored cost lines.
    auto parte = [&](double v) { return ArredondaCasas(r * v, 2); };
    // A column the dataset does not have counts as 0, like a null one, so Item need not carry all
    // three extra amounts.
    auto num = [&](const char* c) {
        TField* f = Item->FindField(c);
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
    };
    return parte(Base) - parte(num("DescontoItem")) + parte(num("DespesasAcessorias")) + parte(num("ValorFrete"));
}

void TQuadroGeracoesAntigas::RateiaCustoOrdemCompraComum(double Material) {
    if (!RxMDistribuicaoCusto->Active()) RxMDistribuicaoCusto->Open();
    // The filter narrows the distribution to this material before the emptiness test. Lines that
    // already exist for it are therefore kept and nothing is added to them; without listed orders
    // there is nothing to share either.
    FiltraDistribuicao(FloatToStr(Material));
    if (!RxMDistribuicaoCusto->IsEmpty() || !ExistemOrdensListadas()) return;
    // The listed orders are bound through a key list, never written into the statement.
    Q_RateioCusto->Close();
    // The inner sum totals each account and cost object, and the sum over() totals those groups,
    // so rateio is each group's part of the whole. Groups of 300 and 100 give 0.75 and 0.25. The
    // outer join on the request keeps ordered items that have none, with a null account.
    Q_RateioCusto->SQL.SetText(
        "select i.codigo_material, s.codigo_empenho, e.descricao desc_empenho, s.codigo_objeto_custo, o.descricao desc_objeto_custo, "
        "sum(i.valor_total) valor_total, sum(i.valor_total) / sum(sum(i.valor_total)) over() rateio "
        "from kodru_mat.item_compra i, kodru_mat.solicitacao_compra s, kodru_ger.empenho e, kodru_ger.objeto_custo o where " +
        CondicaoOrdensListadas("i.ano_ordem_compra||'/'|| i.numero_ordem_compra") +
        " and s.id_item_compra(+) = i.id_item_compra and s.codigo_empenho = e.codigo_empenho(+) "
        "and s.codigo_objeto_custo = o.codigo_objeto_custo(+) and i.codigo_material = :codigo_material "
        "group by i.codigo_material, s.codigo_empenho, s.codigo_objeto_custo, e.descricao, o.descricao");
    // The order condition is already in the text at this point. The material has to be bound after
    // the statement is set, because new text brings a new parameter list.
    Q_RateioCusto->ParamByName("codigo_material")->SetAsFloat(Material);
    Q_RateioCusto->Open();
    auto num = [this](const char* c) {
        TField* f = Q_RateioCusto->FieldByName(c);
        return f->IsNull() ? 0.0 : f->AsFloat();
    };
    for (Q_RateioCusto->First(); !Q_RateioCusto->Eof(); Q_RateioCusto->Next()) {
        TDataSet* d = RxMDistribuicaoCusto;
        d->Append();
        d->FieldByName("Valor")->SetAsFloat(0);
        // The item's id, warehouse and amounts come from the current row of RxMemoryData, so the
        // caller must leave the grid on the item of Material while this loop runs.
        d->FieldByName("id_item")->SetValue(RxMemoryData->FieldByName("id_item")->Value());
        d->FieldByName("ProdutoPara")->SetAsString(Q_RateioCusto->FieldByName("codigo_material")->AsString());
        d->FieldByName("CodigoAlmoxarifado")->SetValue(RxMemoryData->FieldByName("CodigoAlmoxarifado")->Value());
        d->FieldByName("CodigoContaContabil")->SetAsFloat(num("codigo_empenho"));
        d->FieldByName("ContaContabil")->SetValue(Q_RateioCusto->FieldByName("desc_empenho")->Value());
        // A group without a cost object leaves the column unset, so no object "0" is put on the
        // line. The account has no such exception: a null one is written as 0.
        if (num("codigo_objeto_custo") > 0)
            d->FieldByName("CodigoObjetoCusto")->SetAsString(Q_RateioCusto->FieldByName("codigo_objeto_custo")->AsString());
        d->FieldByName("ObjetoCusto")->SetValue(Q_RateioCusto->FieldByName("desc_objeto_custo")->Value());
        TField* valor = RxMemoryData->FieldByName("ProdutoValor");
        // The share is applied to the goods value, discount, expenses and freight of the grid row,
        // not to the ordered value, which serves only to find the proportion. A null goods value
        // counts as 0.
        d->FieldByName("Valor")->SetAsFloat(ValorRateadoOrdemCompra(RxMemoryData, num("rateio"), valor->IsNull() ? 0 : valor->AsFloat()));
        d->Post();
    }
}

void TQuadroGeracoesAntigas::RxMDistribuicaoCustoCodigoContaContabilChangeComum(TField* Sender) {
    // An emptied account passes without a check and leaves the old description on the line. The
    // text "0" is not empty, so it goes on to the look-up.
    if (Trim(Sender->AsString()).empty()) return;
    const Variant descricao = DescricaoContaContabil(Sender->AsFloat());
    // RecusaCampo does not return, so the description below is written only for an account that
    // was found.
    if (VarIsNull(descricao))
        RecusaCampo(PrefixoRecusa() + "Conta Contábil não existe!", "Distribuição de Custo", MB_ICONINFORMATION);
    DescreveLinhaDistribuicao("ContaContabil", descricao);
}

void TQuadroGeracoesAntigas::RxMDistribuicaoCustoCodigoObjetoCustoChangeComum(TField* Sender) {
    // The cost object is looked up by its trimmed text, where the account is looked up as a
    // number. An empty code is accepted without a look-up.
    const std::string objeto = Trim(Sender->AsString());
    if (objeto.empty()) return;
    const Variant descricao = DescricaoObjetoCusto(objeto);
    if (VarIsNull(descricao))
        RecusaCampo(PrefixoRecusa() + "Objeto de Custo não existe!", "Distribuição de Custo", MB_ICONINFORMATION);
    DescreveLinhaDistribuicao("ObjetoCusto", descricao);
}

// The order of steps is fixed: XML first, then the list and the unit costs, then the message and
// the editor, and the form closes last. An exception in an earlier step skips the rest, so the
// form stays open although the invoice is already stored.
void TQuadroGeracoesAntigas::EntregaNotaImportada(double Chave, const std::string& Mensagem) {
    // The invoice is committed: what follows can no longer undo it.
    GravaArquivoXML(Chave);
    if (F_Nota_Entrada_Novo) {
        pnlGerandoNota->SetVisible(true);
        try {
            // The list is put on the new invoice before the costing, which reads that row as the
            // items' header.
            PosicionaListaNotaImportada(Chave);
            atualizaDadosCustoMedioUnitario(Chave);
        } catch (...) {
            // The progress panel is hidden on the failing path too, and the exception then goes on
            // to the caller.
            pnlGerandoNota->SetVisible(false);
            throw;
        }
        pnlGerandoNota->SetVisible(false);
    }
    // The unattended batch logs the outcome itself: no box, no editor per document.
    if (!vImportacaoMultiCTe && !ImportacaoAutomatica) {
        if (!Mensagem.empty()) Application->MessageBox(Mensagem, "Informação", MB_OK | MB_ICONINFORMATION);
        if (F_Nota_Entrada_Novo) F_Nota_Entrada_Novo->B_AlteraClick(this);
    }
    Close();
}

void TQuadroGeracoesAntigas::atualizaDadosCustoMedioUnitario(double Chave) {
    // Nothing is costed again unless an item write has set geraCustoMedio, or when the invoice
    // form is not there, since its list supplies the header row.
    if (!geraCustoMedio || !F_Nota_Entrada_Novo) return;
    // The items are costed with the header of their own invoice, never another row of the list.
    TQuery* cab = F_Nota_Entrada_Novo->Q_Nota_Entrada;
    const Variant chave(Chave);
    // Locate runs first so that a list already holding the invoice is not repositioned by a
    // reload. If the row is still not found after PosicionaListaNotaImportada, the method leaves
    // without an error and the stored unit costs stay as they are.
    if (!cab->Active() || !cab->Locate("SEQUENCIAL_NOTA_ENTRADA", chave)) PosicionaListaNotaImportada(Chave);
    if (!cab->Active() || !cab->Locate("SEQUENCIAL_NOTA_ENTRADA", chave)) return;
    std::unique_ptr<TQuery, TComponentFree> itens(Create<TQuery>(nullptr));
    itens->DatabaseName = "Data_Base";
    // With cached updates each Post below stays in memory. The database sees the new costs only at
    // ApplyUpdates, so a failure halfway through the loop writes nothing.
    itens->CachedUpdates = true;
    itens->SQL.SetText(SQLConsultaItemEntrada());
    std::unique_ptr<TUpdateSQL, TComponentFree> upd(Create<TUpdateSQL>(nullptr));
    // The statement of the items gives the rows and this object gives the SQL that writes them
    // back; it has to be configured and attached before ApplyUpdates.
    ConfiguraUpdItemEntrada(*upd);
    itens->SetUpdateObject(upd.get());
    itens->ParamByName("sequencial_nota_entrada")->SetAsFloat(Chave);
    itens->Open();
    for (itens->First(); !itens->Eof(); itens->Next()) {
        itens->Edit();
        // TLinhaItem pairs the current item with the header row located above, so cab must not
        // move during the loop. CustoUnitarioBruto lets the generation choose which unit-cost
        // routine applies.
        CustoMedioUnitarioLinha(TLinhaItem(itens.get(), cab), 0, CstMonofasico(itens->FieldByName("CODIGO_SITUACAO_TRIBUTARIA")->AsString()),
                                CustoUnitarioBruto());
        itens->Post();
    }
    TDatabase* db = itens->Database();
    // A transaction that is already open belongs to the caller: it is joined and neither committed
    // nor rolled back here. Only one started here is ended here, so all items are stored together
    // or not at all.
    const bool propria = !db->InTransaction();
    if (propria) db->StartTransaction();
    try {
        itens->ApplyUpdates();
        if (propria) db->Commit();
    } catch (...) {
        if (propria && db->InTransaction()) db->Rollback();
        throw;
    }
    // Clears the cached changes once they are applied. It comes after the commit because after a
    // rollback they would not be in the database.
    itens->CommitUpdates();
}

void TQuadroGeracoesAntigas::btnPreviewClick(TObject*) {
    // The key names a file: only the 44 digits with their check digit get that far.
    const std::string chave = ChaveDocumento();
    if (!vs::xml_import::ChaveAcessoValida(chave))
        Recusa("Chave de acesso inválida! Informe os 44 dígitos da chave com o dígito verificador correto.", MB_ICONWARNING);
    std::unique_ptr<TQuery, TComponentFree> p(Create<TQuery>(nullptr));
    p->DatabaseName = "Data_Base";
    // One row joins the company's service settings with its CNPJ reduced by SO_NUMERO, which goes
    // out in a request header. A company without a parameters row and one with a null host end in
    // the same message.
    p->SQL.SetText("SELECT P.XML_HOST, P.XML_PORTA, P.XML_GRUPO, P.XML_USUARIO, P.XML_SENHA, KODRU.SO_NUMERO(E.CGC) CNPJ "
                   "FROM KODRU_NFE.PARAMETROS P, KODRU_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = P.CODIGO_EMPRESA "
                   "AND P.CODIGO_EMPRESA = :CODIGO_EMPRESA");
    p->ParamByName("CODIGO_EMPRESA")->SetAsFloat(CodigoEmpresa);
    p->Open();
    if (p->IsEmpty() || p->FieldByName("XML_HOST")->IsNull()) throw Exception("Atenção! Host não configurado!");
    auto campo = [&](const char* nome) { return p->FieldByName(nome)->AsString(); };
    // The credentials go out with basic authentication: over TLS unless the host names its scheme.
    const std::string host = Trim(campo("XML_HOST"));
    // Two requests follow each other: this one, with the credentials, asks the service for the
    // document's address, and the second fetches the PDF from there without them.
    vs::net::THttpRequest pedido;
    pedido.Url = (StartsText("http", host) ? host : "https://" + host) + ":" + campo("XML_PORTA") +
                 "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + chave + "&Url=1";
    pedido.Headers = {{"encode", "true"}, {"cnpj", campo("CNPJ")}, {"grupo", campo("XML_GRUPO")}};
    pedido.UserName = campo("XML_USUARIO");
    pedido.Password = campo("XML_SENHA");
    vs::net::THttpResponse endereco = vs::net::THttpClient().Send(pedido);
    if (!endereco.IsSuccess())
        throw Exception("HTTP " + IntToStr(endereco.StatusCode) + " " + endereco.StatusText + " - " + endereco.Body);
    // The reply is only an address: it is fetched as data, never handed to the shell.
    const std::string url = Trim(endereco.Body);
    // At most 200 characters of the reply go into the message, so a whole error page does not fill
    // the box.
    if (!StartsText("https://", url)) throw Exception("Endereço do DANFE recusado (somente HTTPS): " + url.substr(0, 200));
    vs::net::THttpRequest baixa;
    baixa.Url = url;
    // The configured CA bundle applies to this download only; the first request does not set one.
    baixa.CaFile = ConfiguracaoDANFE().ArquivoCA;
    vs::net::THttpResponse pdf = vs::net::THttpClient().Send(baixa);
    if (!pdf.IsSuccess()) throw Exception("HTTP " + IntToStr(pdf.StatusCode) + " " + pdf.StatusText + " ao baixar o DANFE.");
    // A success status does not prove the content: an HTML page sent with one would fail here,
    // because the signature has to stand at the very start of the body.
    if (pdf.Body.rfind("%PDF-", 0) != 0) throw Exception("O DANFE recebido não é um arquivo PDF.");
    // The name depends on the key alone, so previewing the same document again uses the same file.
    const std::string arquivo = vs::os::TempFolder() + chave + ".pdf";
    vs::os::WriteAllText(arquivo, pdf.Body);
    ShellExecute(nullptr, "open", arquivo, "", "", SW_SHOWNORMAL);
}

// The row is left in append, without a Post: the caller goes on filling it and has to post it.
void TQuadroGeracoesAntigas::LinhaFornecedorNFe(const IXMLNodePtr& det) {
    using namespace vs::xml_import;
    TDataSet* d = RxMemoryData;
    // Reads below prod through TextoEm, so a tag the document lacks gives "" and the document
    // itself gains no element.
    auto P = [&](const char* c) { return TextoEm(det, std::string("prod/") + c); };
    d->Append();
    d->FieldByName("id_item")->SetAsInteger(StrToInt(det->GetAttribute("nItem")));
    d->FieldByName("ProdutoDe")->SetAsString(Corta(P("cProd"), 20));
    d->FieldByName("ProdutoDescricao")->SetAsString(Corta(P("xProd"), 40));
    ValorNaColuna(P("qCom"), "ProdutoQtde");
    d->FieldByName("UnidadeMedida")->SetAsString(Corta(P("uCom"), 20));
    ValorNaColuna(P("vUnCom"), "ProdutoUnitario");
    ValorNaColuna(P("vProd"), "ProdutoValor");
    d->FieldByName("CfopDe")->SetAsString(P("CFOP"));
}

bool TQuadroGeracoesAntigas::MaterialAprendido(const std::string& CodigoFornecedor) {
    // The parameters change between calls, so the query is closed and opened again for each code.
    // The code is searched together with the issuer's CNPJ: two suppliers both using "100" each
    // have their own material.
    Q_MaterialFornecedor->Close();
    Q_MaterialFornecedor->ParamByName("CODIGO_MATERIAL_FORNECEDOR")->SetAsString(CodigoFornecedor);
    Q_MaterialFornecedor->ParamByName("CNPJ")->SetAsString(CNPJEmitente);
    Q_MaterialFornecedor->Open();
    if (Q_MaterialFornecedor->IsEmpty()) {
        // The grid row has to be in edit or append for these writes. Clearing matters when the row
        // held a material before, which would otherwise stay beside a code it was not learned for.
        IdClassificacaoFiscal = 0;
        for (const char* c : {"ProdutoPara", "DescricaoProdutoPara", "CodigoAlmoxarifado", "AplicacaoDireta"})
            RxMemoryData->FieldByName(c)->Clear();
        return false;
    }
    IdClassificacaoFiscal = Q_MaterialFornecedor->FieldByName("ID_CLASSIFICACAO_FISCAL")->AsInteger();
    // If several materials answer to the code, the first row of the query is the one assigned.
    AtribuiProduto(Q_MaterialFornecedor->FieldByName("CODIGO_MATERIAL")->AsString());
    return true;
}
