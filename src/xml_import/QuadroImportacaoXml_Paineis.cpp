// The header's entry category and what it drives: its description and row, the side panels and
// credit flags of the category, the purchase-order list, the completion of the cost distribution
// at the save and the referenced documents written with the invoice.

#include <cmath>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace importacao_xml;
using namespace importacao_xml::sql;

// ------------------------------------------------------------------------------------------
// The category's description and row

void TQuadroImportacaoXml::MostraDescricaoCategoria(double Categoria) {
    // A category of zero or below is never looked up: the value stays null and the label is
    // blanked, which is also what a category without a description gets.
    Variant d = Categoria > 0 ? BuscaValor("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "DESCRICAO", "SEQUENCIAL_CATEGORIA_ENTRADA", "",
                                           Variant(Categoria))
                              : Variant::Null();
    lblCategoria->SetCaption(d.IsNullOrEmpty() ? std::string() : d.AsString());
}

// Puts the category's row in q_CategoriaEntrada, which the panels, the credit flags, the freight
// distribution and the referenced documents read without checking which category it holds. It must
// therefore run with the new category before any of them; the query is closed first so that it
// reruns with the new parameter.
void TQuadroImportacaoXml::ReabreCategoria(double Categoria) {
    q_CategoriaEntrada->Close();
    q_CategoriaEntrada->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetValue(Variant(Categoria));
    q_CategoriaEntrada->Open();
}

// The "% Redução" column follows the ICMS situation of the current row: shown for a taxed
// situation with a reduction, else hidden (a taxed one without reduction drops what was typed).
void TQuadroImportacaoXml::MostraColunaReducao() {
    // An empty IcmsDe is looked up as "0". When no situation matches, both types below count as 0
    // and the column is hidden, but nothing typed is erased, because that needs a type of exactly
    // 1.
    TConsulta q("SELECT NVL(CODIGO_TIPO_TRIBUTACAO, 0) TIPO_TRIBUTACAO_ICMS, NVL(CODIGO_TIPO_REDUCAO, 0) TIPO_REDUCAO_ICMS "
                "FROM KODRU_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :C",
                {{"C", Variant(Txt(RxMemoryData, "IcmsDe").empty() ? std::string("0") : Txt(RxMemoryData, "IcmsDe"))}});
    const double tipo = q->IsEmpty() ? 0 : Num(q.q, "TIPO_TRIBUTACAO_ICMS");
    const double reducao = q->IsEmpty() ? 0 : Num(q.q, "TIPO_REDUCAO_ICMS");
    cxGrid1DBBandedTableView1ReducaoIcms->SetVisible(tipo == 1 && reducao != 0);
    // The reduction is zeroed only while RxMemoryDataAux is being edited, so merely moving through
    // rows does not change them. The grid's row is then put in edit if it was browsing, since a
    // field cannot be written in browse state, and it is left in edit for the caller to post.
    if (tipo == 1 && reducao == 0 && (RxMemoryDataAux->State() == dsEdit || RxMemoryDataAux->State() == dsInsert)) {
        RxMemoryDataAux->FieldByName("ReducaoIcms")->SetAsFloat(0);
        if (RxMemoryData->State() == dsBrowse) RxMemoryData->Edit();
        RxMemoryData->FieldByName("ReducaoIcms")->SetAsFloat(0);
    }
}

void TQuadroImportacaoXml::AtualizaAvisoPreenchimento() {
    // The warning disappears only when both halves are filled: a date that is not blank and a
    // category that reads as a non-zero integer. A date with category "0" still shows it.
    lbPreenchimento->SetVisible(!(!Trim(edt_Data->Text()).empty() && InteiroDoTexto(edt_CategoriaEntrada->Text()) != 0));
}

// Wires the header's fields. Both edits refresh the same warning as they change, so either one can
// be filled first.
void TQuadroImportacaoXml::LigaEventosCabecalho() {
    edt_CategoriaEntrada->OnChange = [this](TObject*) { AtualizaAvisoPreenchimento(); };
    edt_CategoriaEntrada->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        // The key goes through the button's own click, so the search has a single path and
        // b_PesquisaClick receives the button as Sender, which it insists on.
        if (Key == 114) b_Pesquisa->Click();
    };
    edt_Data->OnChange = [this](TObject*) { AtualizaAvisoPreenchimento(); };
    // The tax switch follows the date's accepted edit value, not each keystroke as the warning
    // does through OnChange.
    edt_Data->Properties()->OnEditValueChanged = [this](TObject*) {
        AtualizaAvisoPreenchimento();
        HabilitaDesabilitaImpostoEntradaAutomatico();
    };
    btnPreview->OnClick = [this](TObject* s) { btnPreviewClick(s); };
}

void TQuadroImportacaoXml::b_PesquisaClick(TObject* Sender) {
    if (Sender != b_Pesquisa) return;
    // The list is limited by the same SQL condition text wherever kCategoriaPermitidaUsuario is
    // used; here it completes the WHERE, so it has to be a whole condition by itself.
    Variant r = F_PesquisaGlobal5->Open(
        std::string("SELECT T.SEQUENCIAL_CATEGORIA_ENTRADA \"Código\", T.DESCRICAO \"Descrição\" FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA T WHERE ") +
            kCategoriaPermitidaUsuario + " ORDER BY T.DESCRICAO",
        1, 2, 3, pgWordSearch, "");
    // Closing the search without a choice leaves the category already typed as it was.
    if (r.IsNullOrEmpty()) return;
    edt_CategoriaEntrada->SetText(r.AsString());
    // Setting the text does not move the focus, so the exit handler is called directly to treat
    // the chosen code like one typed and left.
    edt_CategoriaEntradaExit(this);
}

// ------------------------------------------------------------------------------------------
// Panels and flags of the category

void TQuadroImportacaoXml::LimpaDadosCategoria() {
    // Drops everything that belonged to the previous category: the payable title, the contract and
    // instalment fields, the rows of the three side lists and the flags that say which panel is in
    // use.
    NumeroTitulo.clear();
    SeqTituloPagar = 0;
    edtContrato->SetText("");
    txtContrato->SetCaption("");
    edtParcela->SetText("");
    txtValor->SetCaption("");
    edtDataVencimento->SetEditValue(Variant::Null());
    // Closing a memory table discards its rows; it is reopened at once so that later code finds it
    // active and empty.
    for (TRxMemoryData* t : {RxMemoryOrdemCompra, RxMemoryBO, RxMemoryOcAnimais}) {
        t->Close();
        t->Open();
    }
    // Has to come after the order table was emptied, so that the list is not rebuilt from the
    // previous category's orders.
    AtualizaListaOrdemCompra();
    solicita_boletim_ocorrencia = contrato_despesa = ordem_compra_animais = 0;
}

namespace {
// Compares whole days, ignoring the time: with a start of 45000, a date of 45000.75 counts as the
// same day and gives true, while 44999.9 gives false. Without a configured start or without a date
// the answer is false.
bool NovaDevolucaoFinanceiraAtiva(TcxDateEdit* data) {
    Variant inicio = ValorConfiguracao("INICIO_NOVA_DEV_FINANCEIRA");
    if (inicio.IsNullOrEmpty() || data->EditValue().IsNullOrEmpty()) return false;
    return std::floor(static_cast<double>(data->Date())) >= std::floor(inicio.AsFloat());
}
}  // namespace

// Chooses the side panel from the open category row. The occurrence report is tested first, then
// the expense contract, and the purchase-order panel is what remains when neither is asked for.
void TQuadroImportacaoXml::ConfiguraPaineisCategoria() {
    // Everything is switched off first because the branches below mostly switch things on;
    // otherwise a panel of the previous category would stay visible.
    solicita_boletim_ocorrencia = contrato_despesa = ordem_compra_animais = 0;
    for (TGroupBox* g : {gbOrdemCompraAnimais, gbContratoDespesas, gbBoletimOcorrencia, gbOrdemCompra}) g->SetVisible(false);
    cxDB_RegraFinanceira->SetVisible(false);
    if (Num(q_CategoriaEntrada, "SOLICITAR_BOLETIM_OCORRENCIA") == 1) {
        solicita_boletim_ocorrencia = 1;
        gbBoletimOcorrencia->SetVisible(true);
        // The financial rule column depends on the invoice date as well as the category, so this
        // result holds only for the date in the field at the time of the call.
        cxDB_RegraFinanceira->SetVisible(NovaDevolucaoFinanceiraAtiva(edt_Data));
    } else if (Num(q_CategoriaEntrada, "CONTRATO_DESPESA") == 1) {
        gbContratoDespesas->SetVisible(true);
        contrato_despesa = 1;
    } else {
        gbOrdemCompra->SetVisible(true);
    }
    // Tested after the choice above and stronger than it: a category that requires an animal
    // purchase order shows that panel alone, even if it also asks for an occurrence report.
    if (Num(q_CategoriaEntrada, "EXIGE_ORDEM_COMPRA_ANIMAIS") == 1) {
        for (TGroupBox* g : {gbBoletimOcorrencia, gbContratoDespesas, gbOrdemCompra}) g->SetVisible(false);
        cxDB_RegraFinanceira->SetVisible(false);
        gbOrdemCompraAnimais->SetVisible(true);
        solicita_boletim_ocorrencia = 0;
        ordem_compra_animais = 1;
    } else {
        gbOrdemCompraAnimais->SetVisible(false);
    }
}

// Copies the credit flags out of the category row, so they describe whichever category
// ReabreCategoria opened last and must be read again after each change.
void TQuadroImportacaoXml::BuscaCreditoCategoria() {
    V_Categoria_CreditaICMS = static_cast<int>(Num(q_CategoriaEntrada, "CREDITA_ICMS"));
    V_Categoria_CreditaIPI = static_cast<int>(Num(q_CategoriaEntrada, "CREDITA_IPI"));
}

// Asks the database for the given category instead of using the open row, so it can be called for
// a category that is not the one on screen. An unknown category or a null flag counts as not
// requiring an order.
bool TQuadroImportacaoXml::CategoriaExigeOrdemCompra(double Categoria) {
    TConsulta q("SELECT NVL(OBRIGATORIO_ORDEM_COMPRA,0) FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                {{"C", Variant(Categoria)}});
    return !q->IsEmpty() && q->Fields[0]->AsFloat() == 1;
}

// ------------------------------------------------------------------------------------------
// Completion of the cost distribution at the save (the purchase orders' apportionment is in _Pedidos)

void TQuadroImportacaoXml::GeraDistribuicaoMultiCte() {
    // Only a batch run with its configured account: one line per component row.
    if (!vImportacaoMultiCTe || MultiCte_CONTA <= 0) return;
    // FiltraDistribuicao may have left the distribution narrowed to one product, while the lines
    // added below belong to all the items.
    RxMDistribuicaoCusto->SetFiltered(false);
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        RxMDistribuicaoCusto->Append();
        for (const char* c : {"id_item", "ProdutoPara", "CodigoAlmoxarifado"})
            RxMDistribuicaoCusto->FieldByName(c)->SetValue(RxMemoryData->FieldByName(c)->Value());
        RxMDistribuicaoCusto->FieldByName("CodigoContaContabil")->SetValue(Variant(MultiCte_CONTA));
        RxMDistribuicaoCusto->FieldByName("ContaContabil")->SetValue(Variant(MultiCte_DESCR_CONTA_CONTABIL_MC));
        // The cost object is optional: without a configured one its code is left unset on the
        // line, though the account is still written.
        if (MultiCte_OBJETO_CUSTO > 0)
            RxMDistribuicaoCusto->FieldByName("CodigoObjetoCusto")->SetValue(Variant(FloatToStr(MultiCte_OBJETO_CUSTO)));
        RxMDistribuicaoCusto->FieldByName("ObjetoCusto")->SetValue(Variant(MultiCte_DESCR_OBJETO_CUSTO_MC));
        RxMDistribuicaoCusto->FieldByName("Valor")->SetValue(Variant(R2(Num(RxMemoryData, "ProdutoValor"))));
        RxMDistribuicaoCusto->Post();
    }
}

void TQuadroImportacaoXml::GeraDistribuicaoFrete() {
    if (Num(q_CategoriaEntrada, "FRETE") != 1) return;
    double total = 0;
    // The freight is apportioned as one sum of the items' net values: rows of 60 and 40 give a
    // total of 100.
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) total += Num(RxMemoryData, "ProdutoValorLiquido");
    RxMDistribuicaoCusto->SetFiltered(false);
    // The sum left the cursor past the last row. It returns to the first because every generated
    // line copies its item fields from the current row, so the whole freight hangs on the first
    // item.
    RxMemoryData->First();
    // Lines already in the distribution win over generated ones, and without items there is
    // nothing to attach a line to.
    if (!RxMDistribuicaoCusto->IsEmpty() || RxMemoryData->Eof()) return;
    auto linha = [&](const Variant& conta, double valor) {
        RxMDistribuicaoCusto->Append();
        for (const char* c : {"id_item", "ProdutoPara", "CodigoAlmoxarifado"})
            RxMDistribuicaoCusto->FieldByName(c)->SetValue(RxMemoryData->FieldByName(c)->Value());
        RxMDistribuicaoCusto->FieldByName("CodigoContaContabil")->SetValue(conta);
        if (Num(q_CategoriaEntrada, "OBJETO_CUSTO_FRETE") != 0)
            RxMDistribuicaoCusto->FieldByName("CodigoObjetoCusto")->SetValue(Variant(Txt(q_CategoriaEntrada, "OBJETO_CUSTO_FRETE")));
        RxMDistribuicaoCusto->FieldByName("Valor")->SetValue(Variant(valor));
        RxMDistribuicaoCusto->Post();
    };
    // The two sources of the account exclude each other. When the category takes it from the
    // referenced document and that document cannot be used, no line is made; EMPENHO_FRETE is not
    // a fallback.
    if (Num(q_CategoriaEntrada, "OBTER_CONTA_DOC_REFERENCIADO") != 0) {
        if (!RxMemoryDocRelacionados->Active() || RxMemoryDocRelacionados->IsEmpty()) return;
        // Works on the current row of the related documents, not on all of them, and accepts it
        // only when its type starts with "E". Taking substr from position 0 is valid for an empty
        // type too.
        if (Txt(RxMemoryDocRelacionados, "tipo_doc").substr(0, 1) != "E") return;
        // Gives one account per item of the referenced entry invoice, reached through the
        // material's family and group in this company. The joins are inner, so an item whose group
        // has no account produces no line.
        TConsulta q("SELECT C.CONTA, I.VALOR_TOTAL / N.VALOR_TOTAL * 100 PERC FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.NOTA_ENTRADA N, "
                    "KODRU_MAT.MATERIAL M, KODRU_MAT.GRUPO_CONTA_CONTABIL G, KODRU_FIS.CONTA_CONTABIL C "
                    "WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N AND N.CODIGO_EMPRESA = :E AND I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA "
                    "AND M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA AND G.CODIGO_GRUPO = M.CODIGO_GRUPO "
                    "AND G.CODIGO_EMPRESA = N.CODIGO_EMPRESA "
                    "AND C.CODIGO_CONTA_CONTABIL = G.CONTA_ESTOQUE ORDER BY I.SEQUENCIAL_ITEM_ENTRADA",
                    {{"N", Variant(Num(RxMemoryDocRelacionados, "sequencial_nota"))}, {"E", Variant(CodigoEmpresa)}});
        // Each item takes its share of the freight: an item of 300 in an invoice of 400 has PERC
        // 75, and with a total of 200 its line receives 150.
        for (q->First(); !q->Eof(); q->Next()) linha(q->Fields[0]->Value(), R2(q->Fields[1]->AsFloat() * total / 100.0));
    } else if (Num(q_CategoriaEntrada, "EMPENHO_FRETE") != 0) {
        linha(q_CategoriaEntrada->FieldByName("EMPENHO_FRETE")->Value(), R2(total));
    }
}

// ------------------------------------------------------------------------------------------
// Referenced documents

void TQuadroImportacaoXml::GravaDocumentosReferenciados(double Chave) {
    if (Num(q_CategoriaEntrada, "RELACIONAR_DOCUMENTOS") != 1) return;
    if (!RxMemoryDocRelacionados->Active()) return;
    std::string tipoNota = "NE";
    bool achou = false;
    for (RxMemoryDocRelacionados->First(); !RxMemoryDocRelacionados->Eof(); RxMemoryDocRelacionados->Next()) {
        // Every row of the grid is inserted below, matched or not, so each takes its own id up
        // front.
        const double id = ProximaSequencia("kodru_mat.sq_nota_entrada_documentos");
        // These start afresh for each document, so nothing carries over from the previous one.
        // Whatever the lookups do not fill goes into the insert without a value, and a document
        // that matches nothing keeps type "I".
        Variant tipo = Variant("I"), modelo, chave, entrada, saida, produtor, serie, numero, emissao;
        const std::string chaveRef = Txt(RxMemoryDocRelacionados, "chaveacesso");
        if (!chaveRef.empty()) {
            // A key the fiscal documents do not hold is still the reference: it is kept.
            chave = Variant(chaveRef);
            // TIPO_DOCUMENTO '1' selects the outgoing invoice's sequence; anything else, null
            // included, selects the entry invoice's.
            TConsulta q("SELECT NVL(TIPO_DOCUMENTO, '0'), CASE WHEN TIPO_DOCUMENTO = '1' THEN SEQUENCIAL_NOTA_SAIDA ELSE "
                        "SEQUENCIAL_NOTA_ENTRADA END FROM KODRU_NFE.NOTA_FISCAL WHERE CHAVE_ACESSO = :C AND CODIGO_EMPRESA = :E",
                        {{"C", Variant(chaveRef)}, {"E", Variant(CodigoEmpresa)}});
            for (q->First(); !q->Eof(); q->Next()) {
                achou = true;
                modelo = Variant("NFE");
                chave = Variant(chaveRef);
                // Both are cleared for each row found, so only one side is ever filled. If the key
                // returns several rows, the last one decides.
                entrada = saida = Variant::Null();
                if (Trim(q->Fields[0]->AsString()) != "1") {
                    // tipoNota outlives the loop over the documents, so the last document found by
                    // key sets the type recorded for the whole invoice.
                    tipo = Variant("E"), tipoNota = "NE", entrada = q->Fields[1]->Value();
                } else {
                    tipo = Variant("S"), tipoNota = "NS", saida = q->Fields[1]->Value();
                }
            }
        } else {
            // Without an access key the document is sought among the producers' invoices. The
            // model number is accepted with or without its leading zero; other models leave the
            // column unfilled.
            const std::string mod = Txt(RxMemoryDocRelacionados, "Mod");
            if (mod == "1" || mod == "01") modelo = Variant("NF");
            else if (mod == "4" || mod == "04") modelo = Variant("NFP");
            const std::string valor = Txt(RxMemoryDocRelacionados, "Valor");
            std::string sql =
                "SELECT ID_NOTA_FISCAL_PRODUTOR FROM KODRU_PEC.NOTA_FISCAL_PRODUTOR WHERE CHAVE_ACESSO IS NULL AND "
                "TRUNC(DATA_EMISSAO) = TO_DATE(:D, 'DD/MM/RRRR') AND ESPECIE = :ES AND NUMERO_NOTA_FISCAL_PRODUTOR = :N AND SERIE = :S";
            TValores v{{"D", Variant(Txt(RxMemoryDocRelacionados, "DataEmissao"))},
                       {"ES", Variant(Txt(RxMemoryDocRelacionados, "especie"))},
                       {"N", Variant(FloatToStr(Num(RxMemoryDocRelacionados, "Nota")))},
                       {"S", Variant(Txt(RxMemoryDocRelacionados, "serie"))}};
            // The value narrows the search only when the document states one; an empty value or
            // "0" would otherwise exclude invoices that match on date, species, number and series.
            if (valor != "0" && !valor.empty()) {
                sql += " AND VALOR_TOTAL = :V";
                v.push_back({"V", Variant(ValorDocumento(valor))});
            }
            TConsulta q(sql, v);
            for (q->First(); !q->Eof(); q->Next()) produtor = q->Fields[0]->Value(), tipo = Variant("R");
            // When no producer's invoice matches, the series, number and date are stored in the
            // row itself, so the reference can still be identified. When one matches, its id is
            // enough and these stay unfilled.
            if (q->IsEmpty()) {
                serie = NuloSeVazio(Txt(RxMemoryDocRelacionados, "serie"));
                numero = Variant(Num(RxMemoryDocRelacionados, "Nota"));
                emissao = Nulo(RxMemoryDocRelacionados, "DataEmissao") ? Variant::Null()
                                                                        : Variant(StrToDate(Txt(RxMemoryDocRelacionados, "DataEmissao")));
            }
        }
        Executa("INSERT INTO KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA, NOTA_ENTRADA_RELACIONADA, "
                "NOTA_SAIDA_RELACIONADA, CHAVE_ACESSO, ID_NOTA_FISCAL_PRODUTOR, TIPO, MODELO, NUMERO_DOCUMENTO, SERIE, DATA_EMISSAO) "
                "VALUES (:ID, :N, :E, :S, :C, :P, :T, :M, :NUM, :SERIE, :EMISSAO)",
                {{"ID", Variant(id)}, {"N", Variant(Chave)}, {"E", entrada}, {"S", saida}, {"C", chave}, {"P", produtor}, {"T", tipo},
                 {"M", modelo}, {"NUM", numero}, {"SERIE", serie}, {"EMISSAO", emissao}});
    }
    // An empty type is passed when no document was found by its key; a match among the producers'
    // invoices does not set achou and so does not count here.
    GravaTipoDocumentosRelacionados(Chave, achou ? tipoNota : std::string());
}

// ------------------------------------------------------------------------------------------
// Referenced documents of a CT-e as the grid shows them

TColor TQuadroImportacaoXml::CorDocumentoReferenciado() {
    // Returns the colour for the current row and, as a side effect, shows the warning panel that
    // explains it. It only ever turns panels on, so hiding them is up to the callers. Documents
    // other than a CT-e keep the normal colour.
    TDataSet* d = RxMemoryDocRelacionados;
    if (vTipoDocumentoXML != "CTe" || !d->Active() || d->IsEmpty()) return clWindowText;
    const std::string longo = "Documento referenciado não encontrado em Notas Entrada ou a Nota de Entrada não está fechada";
    const std::string tipo = Txt(d, "tipo_doc");
    // Tested before the situation, because a document that was not found has none worth comparing.
    if (Num(d, "NotaNaoEncontrada") == 1) {
        pnlDocRefNaoEncontrado->SetVisible(true);
        lbDocRefNaoEncontrado->SetCaption(tipo == "Não Encon." ? "Documento Referenciado não encontrado" : longo);
        return clRed;
    }
    // rfind with position 0 is a prefix test. An entry invoice passes only in situation "F", an
    // outgoing one, further down, only in "I".
    if (tipo.rfind("E", 0) == 0 && Txt(d, "situacao") != "F") {
        pnlDocRefNaoEncontrado->SetVisible(true);
        lbDocRefNaoEncontrado->SetCaption(longo);
        return clRed;
    }
    if (tipo.rfind("S", 0) == 0 && Txt(d, "situacao") != "I") {
        pnlDocRefNaoEncontradoSaida->SetVisible(true);
        return clBlue;
    }
    return clWindowText;
}

// Runs the colour test over every row just for its side effect, the warning panels, and ignores
// the colours, so a problem in a row the user has not reached is announced too.
void TQuadroImportacaoXml::ConfereDocumentosReferenciados() {
    TDataSet* d = RxMemoryDocRelacionados;
    if (!d->Active() || d->IsEmpty()) return;
    TBookmark b = d->GetBookmark();
    for (d->First(); !d->Eof(); d->Next()) CorDocumentoReferenciado();
    // The loop ends past the last row, so the user's position is restored, provided the bookmark
    // still points to a row.
    if (d->BookmarkValid(b)) d->GotoBookmark(b);
}
