// The first-generation import form: what it does otherwise than the second generation.
#include "src/xml_import/MensagensImportacao.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos.h"

#include <initializer_list>
#include <tuple>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/LeitoresImpostos.h"
#include "src/xml_import/NosXML.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"
#include "src/xml_import/U_Dados_XML_Novo.h"

using namespace vs::xml_import;

// Turns an NF-e of layout 2.00 or a CT-e of layout 1.04 into rows of RxMemoryData that pair the
// supplier's codes with the house's own, then supplies the checks and closing steps of saving them
// as an entry note. ExecutaWS has to run first: it binds the document the tax readers walk and
// sets the issuer's CNPJ that decides which CFOPs are valid. The mapping methods then fill and
// post the rows, and field events check what is typed into them. Saving works on RxMemoryDataAux,
// whose row stands for a group of grid rows. The shared flow lives in the base class, which this
// one adjusts.
TF_Nota_Entrada_DE_PARA_Produtos* F_Nota_Entrada_DE_PARA_Produtos = nullptr;

// The base constructor has already built the shared controls, datasets and events when this body
// runs, so it can move, replace or switch them off. An event set to nullptr here loses whatever
// handler was on it before, which is why these assignments belong in the body and not earlier.
TF_Nota_Entrada_DE_PARA_Produtos::TF_Nota_Entrada_DE_PARA_Produtos(TComponent* AOwner)
    : TQuadroGeracoesAntigas(AOwner) {
    SetName("F_Nota_Entrada_DE_PARA_Produtos");
    SetCaption("Importação de XML");
    pgcItens = NovoComponente<TPageControl>(this, Panel3, "pgcItens");
    tabItensNota = NovoComponente<TTabSheet>(this, nullptr, "tabItensNota");
    tabItensNota->SetCaption("Itens Nota");
    tabItensNota->SetPageControl(pgcItens);
    tabItensCompra = NovoComponente<TTabSheet>(this, nullptr, "tabItensCompra");
    tabItensCompra->SetCaption("Itens Compra");
    tabItensCompra->SetPageControl(pgcItens);
    // The item grid itself is the shared one: a new parent moves it into the first tab, so code
    // that works on cxGrid1 still reaches the same object.
    cxGrid1->SetParent(tabItensNota);
    pgcItens->SetActivePage(tabItensNota);
    qryItensCompra = NovoComponente<TQuery>(this, nullptr, "qryItensCompra");
    qryItensCompra->DatabaseName = "Data_Base";
    // An order is compared as a single text of year, slash and number, so the lines of
    // Memo_OrdemCompra must have that same form to match. The wanted orders are the CLAUSULA_IN
    // rows of key 0, which AtualizaItensCompra writes. With no such rows, IN matches nothing and
    // the result is simply empty, so an empty list needs no other statement.
    qryItensCompra->SQL.SetText(
        "SELECT I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA ORDEM_COMPRA, I.CODIGO_MATERIAL, "
        "M.NOME DESCRICAO_MATERIAL, I.QUANTIDADE, I.CODIGO_UNIDADE_MEDIDA, I.VALOR_UNITARIO, I.VALOR_TOTAL "
        "FROM KODRU_MAT.ITEM_COMPRA I, KODRU_MAT.V_MATERIAL M WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL "
        "AND I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA IN (SELECT CARACTER FROM KODRU.CLAUSULA_IN WHERE CHAVE = 0) "
        "ORDER BY I.ANO_ORDEM_COMPRA, I.NUMERO_ORDEM_COMPRA, I.CODIGO_MATERIAL");
    // The formats are set here and not beside the statement because the fields can be looked up
    // only once the query is open. AtualizaItensCompra closes and reopens it for each change of
    // the list, and this runs again each time.
    qryItensCompra->AfterOpen = [](TDataSet* d) {
        d->FieldByName("QUANTIDADE")->DisplayFormat = ",0.00";
        for (const char* c : {"VALOR_UNITARIO", "VALOR_TOTAL"}) d->FieldByName(c)->DisplayFormat = "###,###,##0.00";
    };
    dsItensCompra = NovoComponente<TDataSource>(this, nullptr, "dsItensCompra");
    dsItensCompra->SetDataSet(qryItensCompra);
    grdItensCompra = NovoComponente<TcxGrid>(this, tabItensCompra, "grdItensCompra");
    grdItensCompraView = NovoComponente<TcxGridDBTableView>(this, nullptr, "grdItensCompraView");
    grdItensCompraView->DataController()->SetDataSource(dsItensCompra);
    grdItensCompra->Levels()->Add()->SetGridView(grdItensCompraView);
    grdItensCompraView->OptionsData.Editing = false;
    // Only the first entry spells out std::pair; the others are bare braces that take their type
    // from it. Whoever reorders the list must keep the type on the first entry, or the loop no
    // longer compiles.
    for (auto [campo, titulo] : {std::pair{"ORDEM_COMPRA", "Ordem Compra"}, {"CODIGO_MATERIAL", "Código Material"},
                                 {"DESCRICAO_MATERIAL", "Descrição"}, {"QUANTIDADE", "Qtde Compra"},
                                 {"CODIGO_UNIDADE_MEDIDA", "Unidade"}, {"VALOR_UNITARIO", "Valor Unitário"},
                                 {"VALOR_TOTAL", "Valor Total"}}) {
        TcxGridDBColumn* c = grdItensCompraView->CreateColumn();
        c->SetCaption(titulo);
        c->DataBinding()->SetFieldName(campo);
    }
    // The header's order list and its buttons are the second generation's; a clear or a pick
    // refreshes the order items' tab too (AtualizaListaOrdemCompra below).
    L_Documento->SetCaption("<documento>");
    // The grid's own rules: existence checks only (the IPI one again on change), no rate or
    // column rules behind the situations.
    TDataSet* d = RxMemoryData;
    // OnValidate runs before the new value is stored, so an exception raised in the handler
    // refuses the entry and leaves the field as it was. OnChange would come too late for that.
    d->FieldByName("CfopPara")->OnValidate = [this](TField* f) { ValidaCfopPara(f); };
    d->FieldByName("CofinsPara")->OnValidate = [this](TField* f) { ValidaCofinsPara(f); };
    d->FieldByName("IpiPara")->OnChange = [this](TField* f) { RxMemoryDataIpiParaValidate(f); };
    d->FieldByName("IcmsPara")->OnChange = nullptr;
    d->FieldByName("CofinsPara")->OnChange = nullptr;
    // FindField gives a null pointer when the titles have no such column, where FieldByName would
    // raise, so the form can still be built without it. The handler looks the supplier up and
    // fills RazaoSocial itself, and the former change handler is dropped with it.
    if (TField* f = RxMTitulos->FindField("Fornecedor")) {
        f->OnValidate = [this](TField* c) { FornecedorTituloMuda(c); };
        f->OnChange = nullptr;
    }
    edt_CategoriaEntrada->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == 114) b_PesquisaClick(b_Pesquisa);
    };
    // Its item grid: no rates, no net value, no purchase or stock quantities; the supplier's
    // values and the four "DE" codes are read-only. Enter and Tab move to the next cell.
    ColunasItens({{"ProdutoDe", "Itens", "Código", false},
                  {"ProdutoDescricao", "Itens", "Descrição", false},
                  {"ProdutoQtde", "Itens", "Qtde", false},
                  {"UnidadeMedida", "Itens", "Und", true},
                  {"ProdutoUnitario", "Itens", "Unitário", false},
                  {"ProdutoValor", "Itens", "Valor", false},
                  {"ProdutoPara", "Material", "Código", true},
                  {"DescricaoProdutoPara", "Material", "Descrição", false},
                  {"UnidadeMaterial", "Material", "Und", true},
                  {"FatorConversao", "Material", "Fator", true},
                  {"QuantidadeConvertida", "Material", "Quantidade", true},
                  {"AplicacaoDireta", "Material", "Ap.D", true},
                  {"CodigoAlmoxarifado", "Material", "Almox", true},
                  {"CfopDe", "CFOP", "DE", false},
                  {"CfopPara", "CFOP", "PARA", true},
                  {"IcmsDe", "ICMS", "DE", false},
                  {"IcmsPara", "ICMS", "PARA", true},
                  {"IpiDe", "IPI", "DE", false},
                  {"IpiPara", "IPI", "PARA", true},
                  {"CofinsDe", "PIS/COFINS", "DE", false},
                  {"CofinsPara", "PIS/COFINS", "PARA", true}});
    cxGrid1DBBandedTableView1->OptionsBehavior.FocusCellOnTab = true;
    cxGrid1DBBandedTableView1->OptionsBehavior.GoToNextCellOnEnter = true;
    // No cost grid, grouping note, fill-in notice or spreadsheet export here: a direct item's cost
    // lines come from the listed orders, and the header's dates and category tell nothing while
    // they are typed.
    for (TControl* c : std::initializer_list<TControl*>{GBDistribuicao, lbAgruparQtde, lbPreenchimento, btn_ExportaExcelNotaEntrada})
        c->SetVisible(false);
    // A typed product is not refused on entry here. rxmDataProdutoChange does the checking, and
    // outside a batch it empties a bad code instead of holding the user in the cell.
    d->FieldByName("ProdutoPara")->OnValidate = nullptr;
    d->AfterScroll = nullptr;
    edt_CategoriaEntrada->OnChange = nullptr;
    edt_Data->OnChange = nullptr;
    edt_Data->Properties()->OnEditValueChanged = nullptr;
    // The global always points to the form built last; a second instance takes it over from the
    // first.
    F_Nota_Entrada_DE_PARA_Produtos = this;
}

void TF_Nota_Entrada_DE_PARA_Produtos::CarregaDadosNotaFiscal() {
    CarregaDadosNotaFiscalComum();
    // The batch loads the form without showing it: no focus then.
    if (edt_DataEmi->CanFocus())
        FocaControle(edt_DataEmi);
    else if (edt_Data->CanFocus())
        FocaControle(edt_Data);
}

// The base handler runs first, then the layout is set by document type. A CT-e has no purchase
// orders, so it loses the order list, its buttons and the orders' tab, and gets the lower page
// control. The first tab is activated last, so the form never opens on a tab that has just been
// hidden.
void TF_Nota_Entrada_DE_PARA_Produtos::FormShow(TObject* Sender) {
    TQuadroImportacaoXml::FormShow(Sender);
    const bool nfe = vTipoDocumentoXML == "NFe";
    pgcItens->SetHeight(nfe ? 347 : 135);
    for (TControl* c : std::initializer_list<TControl*>{Label2, Memo_OrdemCompra, B_OrdemCompra, B_LimpaOC}) c->SetVisible(nfe);
    tabItensCompra->SetTabVisible(nfe);
    pgcItens->SetActivePage(tabItensNota);
}

// The order matters: AtualizaItensCompra reads the orders from the memo's lines, so the memo must
// be rewritten before the tab's query is run again.
void TF_Nota_Entrada_DE_PARA_Produtos::AtualizaListaOrdemCompra() {
    ListaOrdensNoMemo();
    AtualizaItensCompra();
}

// Rebuilds the orders' tab from the memo. Key 0 is cleared first, or orders taken off the list
// would go on matching. Blank lines are skipped and the others trimmed, since a stray space would
// stop the text from equalling the order number in the query. The key must stay the one written in
// the query's own text.
void TF_Nota_Entrada_DE_PARA_Produtos::AtualizaItensCompra() {
    LimpaClausulaIn(0);
    for (int i = 0; i < Memo_OrdemCompra->Lines()->Count(); ++i) {
        const std::string linha = Trim(Memo_OrdemCompra->Lines()->Strings(i));
        if (!linha.empty()) InsereClausulaIn(0, Variant(linha));
    }
    qryItensCompra->Close();
    qryItensCompra->Open();
}

TF_Nota_Entrada_DE_PARA_Produtos::~TF_Nota_Entrada_DE_PARA_Produtos() {
    // Only the instance the global points to may clear it. If form A is built, then form B,
    // destroying A leaves the pointer on B; destroying B sets it to null.
    if (F_Nota_Entrada_DE_PARA_Produtos == this) F_Nota_Entrada_DE_PARA_Produtos = nullptr;
}

// Binds the XML document to typed nodes and takes the CNPJs of both parties from it. The
// comparison is exact: "NFE" in capitals means an NF-e, and every other text, "NFe" included, is
// read as a CT-e. Only the branch taken sets its document, so the readers of the other type must
// not be called afterwards.
void TF_Nota_Entrada_DE_PARA_Produtos::ExecutaWS(const std::string& sEspecie) {
    XMLDocument1->SetActive(true);
    // A recipient may be a person, who has a CPF and no CNPJ: the first text is kept unless it is
    // empty, and then the second stands in for it.
    auto texto = [](std::string a, const std::string& b) { return a.empty() ? b : a; };
    // Only an NF-e is tied to purchase orders.
    tabItensCompra->SetTabVisible(sEspecie == "NFE");
    if (sEspecie == "NFE") {
        DocXML200 = procNFe_v200::GetnfeProc200(XMLDocument1);
        ChecaItensNFe();
        auto inf = DocXML200->Get_NFe()->Get_InfNFe();
        CNPJDestinatario = texto(inf->Get_Dest()->Get_CNPJ(), inf->Get_Dest()->Get_CPF());
        CNPJEmitente = inf->Get_Emit()->Get_CNPJ();
    } else {
        DocXMLCTe104 = procCTe_v104::GetcteProc104(XMLDocument1);
        auto inf = DocXMLCTe104->Get_CTe()->Get_InfCte();
        CNPJDestinatario = texto(inf->Get_Dest()->Get_CNPJ(), inf->Get_Dest()->Get_CPF());
        CNPJEmitente = inf->Get_Emit()->Get_CNPJ();
    }
    // The front-end compares the recipient right after this call.
    if (F_Dados_XML_Novo) F_Dados_XML_Novo->CNPJDestinatario = CNPJDestinatario;
}

// Indice counts from zero and is the item's position in the NF-e, so it must follow the same order
// as ItensNFe, from which MapeiaItensNFe takes it. The four readers write into the same T, so the
// caller hands over a fresh one for each item.
void TF_Nota_Entrada_DE_PARA_Produtos::LeImpostosItemNFe(int Indice, TTextosImpostoItem& T) {
    auto imposto = DocXML200->Get_NFe()->Get_InfNFe()->Get_Det()->Get_Item(Indice)->Get_Imposto();
    LeICMSNFe(imposto->Get_ICMS(), T);
    LeIPINFe(imposto->Get_IPI(), T);
    LeCOFINSNFe(imposto->Get_COFINS(), T);
    LePISNFe(imposto->Get_PIS(), T);
}

// Valid only after ExecutaWS has bound a CT-e. Only the ICMS is read; MapeiaItemCTe sets the other
// taxes of a row itself, from the parameter or to zero.
void TF_Nota_Entrada_DE_PARA_Produtos::LeImpostosCTe(TTextosImpostoItem& T) {
    vs::xml_import::LeICMSCTe(DocXMLCTe104->Get_CTe()->Get_InfCte()->Get_Imp()->Get_ICMS(), T);
}

// Layout 2.00 dates the document in ide/dEmi (a date); dhEmi came with 3.10.
std::string TF_Nota_Entrada_DE_PARA_Produtos::DataEmissaoXML(const IXMLNodePtr& infNFe) {
    std::string data = TextoEm(infNFe, "ide/dEmi");
    return data.empty() ? TextoEm(infNFe, "ide/dhEmi") : data;
}

// Layout 1.04 lists the carried documents under the sender (rem).
IXMLNodePtr TF_Nota_Entrada_DE_PARA_Produtos::NoDocumentosReferenciados(const IXMLNodePtr& infCte) {
    return Caminho(infCte, "rem");
}

// ---------------------------------------------------------------- look-ups and the grid's rules

std::string TF_Nota_Entrada_DE_PARA_Produtos::TipoNaturezaEntrada() {
    // "DE" is returned only when both states are known and equal. If the supplier is not
    // registered, its state comes back empty and the answer is "FE", even if the company's state
    // is empty too. The answer depends on CNPJEmitente, so the document must have been read before
    // a CFOP is searched or checked.
    const std::string ufFornecedor = VarToStr(BuscaValor("KODRU_MAT.FORNECEDOR", "UF", "CGC", "", Variant(CNPJEmitente)));
    const std::string ufEmpresa = VarToStr(BuscaValor("KODRU_FIS.EMPRESA", "UF", "CODIGO_EMPRESA", "", Variant(CodigoEmpresa)));
    return !ufFornecedor.empty() && ufFornecedor == ufEmpresa ? "DE" : "FE";
}

std::string TF_Nota_Entrada_DE_PARA_Produtos::AbrePesquisa(const std::string& SQL) { return AbrePesquisaCodigo(SQL, 2, nullptr); }

// Codes of the form enter the statements only as numbers it formatted itself, the orders through
// key list 97, the state's nature as one of two constants.
std::string TF_Nota_Entrada_DE_PARA_Produtos::Pesquisa(int Tipo) {
    // The product is read only while the dataset is active, because a search can be opened before
    // any item is loaded. Passing it through a number also means that typed text never reaches the
    // statement as it stands; only the warehouse search uses it.
    const std::string material =
        FloatToStr(NumeroDe(Variant(RxMemoryData->Active() ? RxMemoryData->FieldByName("ProdutoPara")->AsString() : "")));
    switch (Tipo) {
        case 0:
            // With orders listed, their materials come with the order number and the whole
            // catalogue follows with NULL in that column. Oracle sorts NULL last, so ORDER BY 2, 1
            // puts the ordered materials on top. A material of a listed order therefore appears
            // twice, once with its order and once without, as UNION ALL keeps both.
            if (ExistemOrdensListadas())
                return AbrePesquisa(
                    "SELECT M.CODIGO_MATERIAL \"Código\", SUBSTR(I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA, 1, 15) "
                    "\"Ordem Compra\", M.NOME \"Descrição\" FROM KODRU_MAT.ITEM_COMPRA I, KODRU_MAT.V_MATERIAL M "
                    "WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND M.SITUACAO = 'D' AND " +
                    CondicaoOrdensListadas("I.ANO_ORDEM_COMPRA || '/' || I.NUMERO_ORDEM_COMPRA") +
                    " UNION ALL SELECT CODIGO_MATERIAL, NULL, NOME FROM KODRU_MAT.V_MATERIAL "
                    "WHERE SITUACAO = 'D' ORDER BY 2, 1");
            return AbrePesquisa("SELECT CODIGO_MATERIAL \"Código\", NOME \"Descrição\" FROM KODRU_MAT.V_MATERIAL "
                                "WHERE SITUACAO = 'D' ORDER BY CODIGO_MATERIAL");
        case 1:
            return AbrePesquisa("SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\" FROM KODRU_MAT.NATUREZA_OPERACAO "
                                "WHERE OPERACAO = 'E' AND TIPO_NATUREZA = '" + TipoNaturezaEntrada() +
                                "' ORDER BY CODIGO_NATUREZA_OPERACAO");
        case 5:
            // Only warehouses of the company that have a stock record for the row's material are
            // offered; the record's quantity is not looked at.
            return AbrePesquisa("SELECT A.CODIGO_ALMOXARIFADO \"Código\", A.NOME \"Descrição\" FROM KODRU_MAT.V_ALMOXARIFADO A "
                                "WHERE A.CODIGO_EMPRESA = " + FloatToStr(CodigoEmpresa) +
                                " AND EXISTS (SELECT 1 FROM KODRU_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = "
                                "A.CODIGO_ALMOXARIFADO AND E.CODIGO_MATERIAL = " + material + ") ORDER BY A.CODIGO_ALMOXARIFADO");
        case 2:
        case 3:
        case 4:
        case 6:
        case 7:
            // The situations, suppliers and units are listed as in the other generations.
            return MontaPesquisaComum(Tipo);
        default:
            return {};
    }
}

std::string TF_Nota_Entrada_DE_PARA_Produtos::MontaPesquisa(int Tipo) {
    // The cost-distribution look-ups the shared screens still carry keep theirs.
    return Tipo >= 0 && Tipo <= 7 ? Pesquisa(Tipo) : MontaPesquisaComum(Tipo);
}

// Accepts a CFOP only if it is an entry operation of the right nature, inside or outside the
// state. An empty field passes, since ChecaItens asks for it later, and nothing is checked while
// Confere is off. In a batch the refusal is an exception with its text, so nobody has to answer a
// dialog; otherwise the message is shown and Abort ends the entry silently.
void TF_Nota_Entrada_DE_PARA_Produtos::ValidaCfopPara(TField* Sender) {
    const std::string cfop = Sender->AsString();
    if (!Confere || cfop.empty()) return;
    importacao_xml::sql::TConsulta q("SELECT 1 FROM KODRU_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'E' AND TIPO_NATUREZA = :TIPO "
                                     "AND CODIGO_NATUREZA_OPERACAO = :CFOP",
                                     {{"TIPO", Variant(TipoNaturezaEntrada())}, {"CFOP", Variant(cfop)}});
    if (!q->IsEmpty()) {
        // The operation may carry the IPI situation its items take.
        const Variant ipi = BuscaValor("KODRU_MAT.NATUREZA_OPERACAO", "CST_PADRAO_IPI", "CODIGO_NATUREZA_OPERACAO", "",
                                       Variant(cfop));
        // A blank default leaves the IPI already in the row alone. Writing one also sets off the
        // field's OnChange, so the suggested situation is checked like a typed one.
        if (!VarIsNull(ipi) && !Trim(VarToStr(ipi)).empty()) RxMemoryData->FieldByName("IpiPara")->SetAsString(VarToStr(ipi));
        return;
    }
    if (vImportacaoMultiCTe) throw Exception("CFOP inválido.");
    Application->MessageBox("CFOP inválido.", "CFOP", MB_ICONINFORMATION);
    Abort();
}

// Looks for the code among the entry situations only; one that exists just for outgoing operations
// is refused as if unknown. Nothing is derived from it, so a valid code ends the check at once.
void TF_Nota_Entrada_DE_PARA_Produtos::ValidaCofinsPara(TField* Sender) {
    if (!Confere || Sender->AsString().empty()) return;
    if (!VarIsNull(BuscaValor("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS", "CODIGO_SITUACAO_PIS_COFINS",
                              "CODIGO_SITUACAO_PIS_COFINS", "OPERACAO = 'E'", Variant(Sender->AsString()))))
        return;
    if (vImportacaoMultiCTe) throw Exception("PIS/Cofins inválido.");
    Application->MessageBox("PIS/Cofins inválido.", "PIS/Cofins", MB_ICONINFORMATION);
    Abort();
}

// A title's supplier must exist: the box keeps the previous one.
void TF_Nota_Entrada_DE_PARA_Produtos::FornecedorTituloMuda(TField* Sender) {
    // An empty supplier is let through without a look-up, and the RazaoSocial already in the title
    // is then left as it is.
    if (Sender->IsNull() || Trim(Sender->AsString()).empty()) return;
    importacao_xml::sql::TConsulta q("SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F",
                                     {{"F", Variant(Sender->AsFloat())}});
    if (q->IsEmpty()) {
        if (vImportacaoMultiCTe) throw Exception("Fornecedor não existe!");
        Application->MessageBox("Fornecedor não existe!", "Títulos", MB_ICONINFORMATION);
        Abort();
    }
    if (RxMTitulos->State() != dsEdit && RxMTitulos->State() != dsInsert) RxMTitulos->Edit();
    RxMTitulos->FieldByName("RazaoSocial")->SetValue(q->Fields[0]->Value());
}

// The material's own unit is the row's (no conversion unit chosen for it), and the factor is that
// of the supplier's unit.
void TF_Nota_Entrada_DE_PARA_Produtos::rxmDataProdutoChange() {
    TDataSet* d = RxMemoryData;
    const std::string codigo = Trim(d->FieldByName("ProdutoPara")->AsString());
    if (codigo.empty()) return;
    // Remembered before anything changes the state, because the Post further down ends the edit.
    // Without it, a caller in the middle of filling the row would find it closed at its next
    // assignment.
    const bool editando = d->State() == dsEdit || d->State() == dsInsert;
    // Only materials of situation 'D' are found, so a blocked one and an unknown one get the same
    // message. Outside a batch, both leave the row without code and description, to be filled
    // again.
    importacao_xml::sql::TConsulta m("SELECT NOME, CODIGO_UNIDADE_MEDIDA FROM KODRU_MAT.V_MATERIAL "
                                     "WHERE CODIGO_MATERIAL = :CODIGO_MATERIAL AND SITUACAO = 'D'",
                                     {{"CODIGO_MATERIAL", Variant(NumeroDe(Variant(codigo)))}});
    if (m->IsEmpty()) {
        if (vImportacaoMultiCTe) throw Exception("Material não existe ou está bloqueado!");
        Application->MessageBox("Material não existe ou está bloqueado!", "Material", MB_ICONINFORMATION);
        if (d->State() == dsBrowse) d->Edit();
        d->FieldByName("ProdutoPara")->Clear();
        d->FieldByName("DescricaoProdutoPara")->Clear();
        return;
    }
    if (d->State() == dsBrowse) d->Edit();
    d->FieldByName("DescricaoProdutoPara")->SetAsString(m->FieldByName("NOME")->AsString());
    d->FieldByName("UnidadeEstoque")->SetAsString(m->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString());
    d->FieldByName("UnidadeMaterial")->SetAsString(m->FieldByName("CODIGO_UNIDADE_MEDIDA")->AsString());
    verificaOrdemCompraDireta();
    const TDestinoMaterial destino = DestinoMaterial(codigo);
    // With no destination found, both columns are set to 0 instead of keeping those of the product
    // the row had before. The distribution is filtered only for a material of direct application.
    d->FieldByName("CodigoAlmoxarifado")->SetAsFloat(destino.achou ? destino.almoxarifado : 0);
    d->FieldByName("AplicacaoDireta")->SetAsInteger(destino.achou ? destino.direta : 0);
    if (d->FieldByName("AplicacaoDireta")->AsInteger() == 1) FiltraDistribuicao(codigo);
    d->Post();
    AtualizaFatorConversao(codigo, d->FieldByName("UnidadeMedida")->AsString());
    // Whoever set the product goes on writing its row.
    if (editando && d->State() == dsBrowse) d->Edit();
}

// ---------------------------------------------------------------- mapping by entry category

void TF_Nota_Entrada_DE_PARA_Produtos::MapeiaItensNFe(double Categoria) {
    // Makes one posted row per NF-e item. The supplier's line and the learned material go in
    // first, then each "PARA" code is looked up from its "DE" code and the entry category.
    TDataSet* d = RxMemoryData;
    const std::vector<IXMLNodePtr> itens = ItensNFe();
    for (std::size_t i = 0; i < itens.size(); ++i) {
        const IXMLNodePtr& det = itens[i];
        auto P = [&](const char* c) { return TextoEm(det, std::string("prod/") + c); };
        LinhaFornecedorNFe(det);
        MaterialAprendido(P("cProd"));
        d->FieldByName("CfopPara")->SetAsString(DeParaCategoria(Q_NatOperacao, P("CFOP"), Categoria));
        // Imp is a member and outlives the loop: without this reset, a tax missing from one item
        // would keep the figures of the item before.
        Imp = TTextosImpostoItem{};
        LeImpostosItemNFe(static_cast<int>(i), Imp);
        d->FieldByName("IcmsDe")->SetAsString(SemMenosUm(Imp.CstICMS));
        d->FieldByName("IcmsPara")->SetAsString(DeParaCategoria(Q_STIcmsPara, Imp.CstICMS, Categoria));
        d->FieldByName("IpiDe")->SetAsString(SemMenosUm(Imp.CstIPI));
        d->FieldByName("IpiPara")->SetAsString(DeParaCategoria(Q_IPIPara, CodigoSituacao(Imp.CstIPI), Categoria));
        // One column for both taxes: it shows the PIS situation, the mapping is the COFINS one's.
        d->FieldByName("CofinsDe")->SetAsString(SemMenosUm(Imp.CstCOFINS));
        ValorNaColuna(Imp.AliquotaCOFINS, "AliquotaCofins");
        ValorNaColuna(Imp.BaseCOFINS, "BaseCalculoCofins");
        ValorNaColuna(Imp.ValorCOFINS, "ValorCofins");
        d->FieldByName("CofinsDe")->SetAsString(SemMenosUm(Imp.CstPIS));
        ValorNaColuna(Imp.AliquotaPIS, "AliquotaPis");
        ValorNaColuna(Imp.BasePIS, "BaseCalculoPIS");
        ValorNaColuna(Imp.ValorPIS, "ValorPIS");
        Q_PISCofinsPara->ParamByName("CODIGO_EMPRESA")->SetAsFloat(CodigoEmpresa);
        d->FieldByName("CofinsPara")->SetAsString(DeParaCategoria(Q_PISCofinsPara, Imp.CstCOFINS, Categoria));
        ValoresImpostoNaLinha();
        ValorNaColuna(P("vFrete"), "ValorFrete");
        ValorNaColuna(P("vDesc"), "DescontoItem");
        ValorNaColuna(P("vOutro"), "DespesasAcessorias");
        d->FieldByName("UnidadeMedida")->SetAsString(Corta(P("uCom"), 20));
        // The value the shared screens (orders' apportionment) read for the row.
        d->FieldByName("ProdutoValorLiquido")
            ->SetAsFloat(ArredondaCasas(d->FieldByName("ProdutoValor")->AsFloat() - d->FieldByName("DescontoItem")->AsFloat() +
                                            d->FieldByName("DespesasAcessorias")->AsFloat(),
                                        2));
        d->Post();
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos::MapeiaItemCTe(double Categoria) {
    // Makes one row for each priced component of the CT-e, since the document has no products of
    // its own. A parameter stored for the category and the component's name supplies material and
    // situations; without one, the material stays blank for the user to fill.
    TDataSet* d = RxMemoryData;
    IXMLNodePtr inf = Caminho(XMLDocument1->DocumentElement(), "CTe/infCte");
    struct TComponente {
        std::string nome, valor;
    };
    std::vector<TComponente> linhas;
    for (IXMLNodePtr c = PrimeiroFilho(Caminho(inf, "vPrest"), "Comp"); c; c = ProximoIrmao(c, "Comp"))
        linhas.push_back({TextoEm(c, "xNome"), TextoEm(c, "vComp")});
    // A CT-e without components still needs an item, so one named FRETE takes the full value of
    // the service. From here on linhas is never empty, and the last row, which takes the
    // remainders, always exists.
    if (linhas.empty()) linhas.push_back({"FRETE", TextoEm(inf, "vPrest/vTPrest")});
    QuantidadeItensDocumento = static_cast<int>(linhas.size());
    const std::string cfopDe = TextoEm(inf, "ide/CFOP");
    TTextosImpostoItem icms;
    LeImpostosCTe(icms);
    // The document's one ICMS is shared among its components by value, the last taking what is
    // left, so the rows add up to it instead of each repeating it.
    double total = 0;
    for (const TComponente& l : linhas) total += ValorXML(l.valor);
    double baseRestante = ValorXMLOuZero(icms.BaseICMS), valorRestante = ValorXMLOuZero(icms.ValorICMS);
    for (std::size_t i = 0; i < linhas.size(); ++i) {
        d->Append();
        d->FieldByName("id_item")->SetAsInteger(static_cast<int>(i));
        d->FieldByName("ProdutoDe")->SetAsString("");
        d->FieldByName("ProdutoDescricao")->SetAsString(Corta(linhas[i].nome, 40));
        d->FieldByName("ProdutoQtde")->SetAsFloat(1);
        ValorNaColuna(linhas[i].valor, "ProdutoUnitario");
        ValorNaColuna(linhas[i].valor, "ProdutoValor");
        d->FieldByName("ProdutoValorLiquido")->SetAsFloat(d->FieldByName("ProdutoValor")->AsFloat());
        Q_BuscaParametroImport->Close();
        Q_BuscaParametroImport->ParamByName("SEQUENCIAL_CATEGORIA_ENTRADA")->SetAsFloat(Categoria);
        // The name is cut to the same 40 characters as the row's description and put in capitals,
        // so "Frete Peso" is looked up as "FRETE PESO". A parameter stored in mixed case would
        // only be found if the query itself evens that out.
        Q_BuscaParametroImport->ParamByName("DESCRICAO")->SetAsString(UpperCase(Corta(linhas[i].nome, 40)));
        Q_BuscaParametroImport->Open();
        TDataSet* p = Q_BuscaParametroImport;
        const bool parametro = !p->IsEmpty();
        Imp = icms;  // the document's ICMS, which the parameter's yields to
        if (parametro) {
            // The unit goes in ahead of the product because rxmDataProdutoChange reads it for the
            // conversion factor. The description comes after the product for the opposite reason:
            // that method writes the material's own name there, and the parameter's text is to
            // stand.
            d->FieldByName("UnidadeMedida")->SetAsString(p->FieldByName("UNIDADE_MEDIDA")->AsString());
            AtribuiProduto(p->FieldByName("CODIGO_MATERIAL")->AsString());
            d->FieldByName("DescricaoProdutoPara")->SetAsString(Corta(p->FieldByName("MATERIAL_DESCRICAO_DE")->AsString(), 40));
            SituacoesDoParametroCte(p);
        } else {
            for (const char* c : {"UnidadeMedida", "ProdutoPara", "DescricaoProdutoPara", "AplicacaoDireta"}) d->FieldByName(c)->Clear();
        }
        d->FieldByName("CfopDe")->SetAsString(cfopDe);
        d->FieldByName("CfopPara")->SetAsString(DeParaCategoria(Q_NatOperacao, cfopDe, Categoria));
        d->FieldByName("IcmsDe")->SetAsString(SemMenosUm(Imp.CstICMS));
        bool temIcms = false;
        const std::string icmsPara = DeParaCategoria(Q_STIcmsPara, Imp.CstICMS, Categoria, &temIcms);
        // A parameter's situation stands when the category maps none.
        if (temIcms || !parametro) d->FieldByName("IcmsPara")->SetAsString(icmsPara);
        if (!parametro) {
            Imp.AliquotaIPI = Imp.BaseIPI = Imp.ValorIPI = "0";
            Imp.CstIPI = "053";
            d->FieldByName("IpiDe")->SetAsString(Imp.CstIPI);
            d->FieldByName("IpiPara")->SetAsString(DeParaCategoria(Q_IPIPara, Imp.CstIPI, Categoria));
            Imp.CstCOFINS.clear();
            Imp.CstPIS.clear();
            d->FieldByName("CofinsDe")->SetAsString("");
            d->FieldByName("CofinsPara")->SetAsString("");
            for (const char* c : {"AliquotaCofins", "BaseCalculoCofins", "ValorCofins", "AliquotaPis", "BaseCalculoPIS", "ValorPIS",
                                  "ValorFrete", "DescontoItem", "DespesasAcessorias"})
                d->FieldByName(c)->SetAsFloat(0);
            ValoresImpostoNaLinha();  // the ICMS base and amount are shared out below
            d->FieldByName("UnidadeMedida")->SetAsString("");
        }
        const bool ultima = i + 1 == linhas.size();
        // Each row's share of the total. Three components of 10.00 and a base of 100.00 give
        // 33.33, 33.33 and, from the remainder, 33.34. If the components add up to zero, the share
        // is 0 instead of a division by zero, and the last row takes the whole amount. The shares
        // are written after both branches above, so they replace any full amount those put in the
        // row.
        const double parte = total != 0 ? ValorXMLOuZero(linhas[i].valor) / total : 0;
        if (!icms.BaseICMS.empty()) {
            const double base = ultima ? ArredondaCasas(baseRestante, 2) : ArredondaCasas(ValorXML(icms.BaseICMS) * parte, 2);
            d->FieldByName("BaseCalculoIcms")->SetAsFloat(base);
            baseRestante -= base;
        }
        if (!icms.ValorICMS.empty()) {
            const double valor = ultima ? ArredondaCasas(valorRestante, 2) : ArredondaCasas(ValorXML(icms.ValorICMS) * parte, 2);
            d->FieldByName("ValorIcms")->SetAsFloat(valor);
            valorRestante -= valor;
        }
        // Setting the product may have posted the row already; it is reopened so that the Post
        // below always has an edit to close.
        if (d->State() == dsBrowse) d->Edit();
        d->Post();
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos::gravaParametrosCte() {
    // Moves the grid to the row the saved item came from, using the id_item that
    // PreencheItemAgrupado copied from the group's first row. If that row is gone, nothing is
    // stored, as the parameter would otherwise be taken from whichever row happened to be current.
    if (TField* id = RxMemoryDataAux->FindField("id_item"))
        if (!RxMemoryData->Locate("id_item", id->Value(), {})) return;
    Q_parametros_cte->Close();
    GravaParametroCteDoItem();
}

// Passes the failure on unchanged. A bare throw repeats the exception being handled, so this may
// only be called from inside a catch block; anywhere else it ends the program.
void TF_Nota_Entrada_DE_PARA_Produtos::FalhaImportacao(const Exception&) { throw; }

void TF_Nota_Entrada_DE_PARA_Produtos::ChecaItens() {
    // The loops go column by column, not row by row: a product missing in the last row is reported
    // before a CFOP missing in the first. Blank situations that the mapping left behind are caught
    // here.
    ChecaQuantidadeItensDocumento();
    for (auto [campo, texto, titulo] :
         {std::tuple{"ProdutoPara", "Existe campo Para do produto que deve ser informado.", "informação"},
          {"CfopPara", "Existe campo Para do CFOP que deve ser informado.", "Informação"},
          {"IcmsPara", "Existe campo Para do ICMS que deve ser informado.", "Informação"},
          {"IpiPara", "Existe campo Para do IPI que deve ser informado.", "Informação"},
          {"CofinsPara", "Existe campo Para do Pis/Cofins que deve ser informado.", "Informação"}})
        for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next())
            if (importacao_xml::sql::Nulo(RxMemoryData, campo)) RecusaGravacao(texto, titulo, MB_ICONINFORMATION);
}

double TF_Nota_Entrada_DE_PARA_Produtos::ValorIPICabecalho() {
    // Also sets GValorIPI, so the call is more than a read. A CT-e has no IPI of its own, and the
    // text is emptied so that the amount of an NF-e read earlier is not carried over.
    GValorIPI = vTipoDocumentoXML == "CTe" ? std::string() : ValorIPINota;
    return importacao_xml::ValorDocumento(GValorIPI);
}

void TF_Nota_Entrada_DE_PARA_Produtos::ChecaQuantidadeGrupo(const TLinhaGrade& Primeira) {
    // A blank quantity is always refused, while a zero is refused only if the category is not for
    // complementary notes, which may correct a value without moving goods.
    const bool semValor = Primeira.Txt("QuantidadeConvertida").empty();
    const bool complemento = importacao_xml::sql::Num(q_CategoriaEntrada, "NOTA_COMPLEMENTO") != 0;
    if (semValor || (!complemento && Primeira.Num("QuantidadeConvertida") == 0))
        RecusaGravacao("Atenção! Existem itens sem quantidade informada!\r\nPara gravar o item é necessário que a quantidade esteja "
                       "preenchida! Por Favor Verifique os itens!",
                       "Informação", MB_ICONINFORMATION);
}

void TF_Nota_Entrada_DE_PARA_Produtos::PreencheItemAgrupado(const std::vector<TLinhaGrade>& Grupo) {
    // Columns that RxMemoryDataAux does not have are passed over in silence, so a misspelt name in
    // the lists below raises no error and simply stays unfilled.
    auto poe = [&](const std::string& c, const Variant& v) {
        if (TField* f = RxMemoryDataAux->FindField(c)) f->SetValue(v);
    };
    // The group must hold at least one row. Its product must be filled too, as StrToFloat raises
    // on blank text.
    const TLinhaGrade& primeira = Grupo.front();
    poe("ProdutoPara", Variant(StrToFloat(primeira.Txt("ProdutoPara"))));
    // The converted quantity is the first row's, as every code and rate.
    for (const char* c : {"id_item", "DescricaoProdutoPara", "CfopPara", "IcmsPara", "CofinsPara", "IpiPara", "UnidadeMedida",
                          "UnidadeMaterial", "UnidadeEstoque", "FatorConversao", "CodigoAlmoxarifado", "AplicacaoDireta",
                          "AliquotaIPI", "AliquotaPis", "AliquotaCofins", "AliquotaIcms", "AliquotaIcmsST", "QuantidadeConvertida"})
        poe(c, primeira.Valor(c));
    for (const char* c : {"ProdutoValor", "ProdutoQtde", "ReducaoIcms", "BaseCalculoIcms", "ValorIcms",
                          "BaseCalculoIcmsST", "ValorIcmsST", "BaseCalculoIPI", "ValorIPI", "BaseCalculoPIS", "ValorPIS",
                          "BaseCalculoCofins", "ValorCofins", "DescontoItem", "ValorFrete", "DespesasAcessorias"}) {
        double soma = 0;
        for (const TLinhaGrade& l : Grupo) soma += l.Num(c);
        poe(c, Variant(soma));
    }
    double valor = 0, qtde = 0;
    for (const TLinhaGrade& l : Grupo) valor += l.Num("ProdutoValor"), qtde += l.Num("ProdutoQtde");
    // The unit price is worked out again from the sums and not averaged: 10 units for 50.00 and 30
    // units for 90.00 give 140.00 / 40 = 3.50, where the mean of 5.00 and 3.00 would be 4.00. A
    // quantity of zero gives a price of 0.
    poe("ProdutoUnitario", Variant(qtde > 0 ? valor / qtde : 0.0));
}

// The item is entered in the material's unit, not the supplier's, to go with the converted
// quantity that PreencheItemAgrupado copies beside it.
std::string TF_Nota_Entrada_DE_PARA_Produtos::UnidadeEntradaItem() { return importacao_xml::sql::Txt(RxMemoryDataAux, "UnidadeMaterial"); }

void TF_Nota_Entrada_DE_PARA_Produtos::BasesPisCofins(double& Pis, double& Cofins, double BaseCompleta) {
    // Pis alone decides: at 0 both bases become the complete one, so 0 with a complete base of
    // 150.00 gives 150.00 for each. Any other value leaves both as they came.
    if (Pis == 0) Pis = Cofins = BaseCompleta;
}

void TF_Nota_Entrada_DE_PARA_Produtos::AposGravarItens(double Chave) {
    // The procedure works from the key of the saved note, so the note and its items must be in the
    // database by then.
    importacao_xml::sql::Executa("BEGIN KODRU_MAT.PKG_TRIBUTACAO_ENTRADA.GERA_TRIBUTACAO_ITEM(:SEQUENCIAL_NOTA_ENTRADA); END;",
                                 {{"SEQUENCIAL_NOTA_ENTRADA", Variant(Chave)}});
}

void TF_Nota_Entrada_DE_PARA_Produtos::ConcluiImportacao(double Chave, TObject*) {
    bool aplicacaoDireta = false;
    // The rows are read before anything is shown or closed, as one item of direct application is
    // enough for the second message.
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next())
        if (RxMemoryData->FieldByName("AplicacaoDireta")->AsInteger() == 1) aplicacaoDireta = true;
    // Shown after the commit, so no transaction waits on a dialog.
    if (!vImportacaoMultiCTe && !ImportacaoAutomatica) {
        Application->MessageBox("Dados Importados com sucesso.", "Informação", MB_OK | MB_ICONINFORMATION);
        if (aplicacaoDireta)
            Application->MessageBox("No documento importado existem itens de aplicação direta.\rAntes de fechar esta nota de "
                                    "entrada deverá ser informado a distribuição de custos do item.",
                                    "Importação XML", MB_OK | MB_ICONINFORMATION);
    }
    // The access key is cleared only when this form was opened from that front-end; a form with
    // another owner leaves the front-end's box alone.
    if (F_Dados_XML_Novo && Owner() == F_Dados_XML_Novo) F_Dados_XML_Novo->edt_ChaveAcesso->SetText("");
    GravaArquivoXML(Chave);
    atualizaDadosCustoMedioUnitario(Chave);
    Close();
}

// The titles are the document's installments: they must add up to its total to the cent. Held
// against the sum of the products, every document with IPI, freight or other expenses would be
// refused with its own installments.
void TF_Nota_Entrada_DE_PARA_Produtos::ChecaTitulos() {
    // A document without installments has nothing to compare and passes.
    if (!RxMTitulos->Active() || RxMTitulos->IsEmpty()) return;
    double soma = 0;
    for (RxMTitulos->First(); !RxMTitulos->Eof(); RxMTitulos->Next()) soma += importacao_xml::sql::Num(RxMTitulos, "Valor");
    // The sum is compared to the cent because adding amounts such as 33.33, 33.33 and 33.34 in
    // floating point need not give exactly 100.
    if (!importacao_xml::MesmosCentavos(soma, importacao_xml::ValorDocumento(ValorTotal)))
        RecusaGravacao(MensagemTitulosNaoConferem(soma, importacao_xml::ValorDocumento(ValorTotal)), "Informação",
                       MB_ICONINFORMATION);
}
