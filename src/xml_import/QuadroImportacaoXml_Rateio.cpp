// The cost distribution of the current direct-application item: its grid and columns, the
// lines added and removed, the account and cost-object descriptions and look-ups, and the
// item's expense total. Trip-expense categories enter each new line in the cost-line editor.
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"
#include "src/xml_import/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3.h"

using namespace importacao_xml::sql;

namespace {

// Assigning a field or calling Post outside these two states raises an error, so the methods below
// test this first.
bool EmEdicao(TDataSet* d) { return d->State() == dsEdit || d->State() == dsInsert; }
}  // namespace

void TQuadroImportacaoXml::LigaEventosDistribuicao() {
    TcxGridDBTableView* v = cxGridDBDistribuicaoFinanceira;
    // The lambda captures by reference because it runs only inside this method. The button handler
    // outlives it, so it takes the field-name pointer by value; that pointer refers to a string
    // literal and stays valid.
    auto coluna = [&](const char* nome, const char* campo, const char* titulo, bool botao) {
        TcxGridDBColumn* c = v->CreateColumn();
        c->SetName(nome);
        c->SetCaption(titulo);
        c->DataBinding()->SetFieldName(campo);
        if (botao) {
            auto* p = c->SetPropertiesClass<TcxButtonEditProperties>();
            p->OnButtonClick = [this, campo](TObject*, int) { BotaoDistribuicao(campo); };
        }
        return c;
    };
    cxGrid5DBCodigoContaContabil = coluna("cxGrid5DBCodigoContaContabil", "CodigoContaContabil", "Código", true);
    cxGrid5DBConta = coluna("cxGrid5DBConta", "ContaContabil", "Conta Contábil", false);
    cxGrid5DBCodObjetoCusto = coluna("cxGrid5DBCodObjetoCusto", "CodigoObjetoCusto", "Código", true);
    cxGrid5DBObjetoCusto = coluna("cxGrid5DBObjetoCusto", "ObjetoCusto", "Objeto Custo", false);
    cxGrid5DBObjetoCusto->Options.Editing = false;
    cxGrid5DBValor = coluna("cxGrid5DBValor", "Valor", "Valor", false);
    cxGrid5DBValor->Summary()->SetFooterKind(skSum);
    BIncluirDistribuicao->SetHint("Inclui Distribuição Financeira");
    BExcluirDistribuicao->SetHint("Exclui Distribuição Financeira");

    TDataSet* d = RxMDistribuicaoCusto;
    // These handlers run on every assignment to the two codes, whether it comes from typing, from
    // a look-up or from generated lines.
    d->FieldByName("CodigoContaContabil")->OnChange = [this](TField* f) { RxMDistribuicaoCustoCodigoContaContabilChange(f); };
    d->FieldByName("CodigoObjetoCusto")->OnChange = [this](TField* f) { RxMDistribuicaoCustoCodigoObjetoCustoChange(f); };
    for (const char* c : {"Valor", "VALOR_DISTRIBUIDO", "A_DISTRIBUIR", "VALOR_DESPESA", "QUANTIDADE_OS_MANUTENCAO"})
        d->FieldByName(c)->DisplayFormat = ",0.00";
    // What is left of the current item once the line's distributed total is taken.
    d->OnCalcFields = [this](TDataSet* l) {
        // A line without a distributed total gets no remainder. The item is the current row of
        // RxMemoryData, not one searched by the line's id_item. With a net value of 1000 and 350
        // distributed, A_DISTRIBUIR shows 650.
        if (l->FieldByName("VALOR_DISTRIBUIDO")->IsNull() || !RxMemoryData->Active() || RxMemoryData->IsEmpty()) return;
        l->FieldByName("A_DISTRIBUIR")->SetAsFloat(Num(RxMemoryData, "ProdutoValorLiquido") - l->FieldByName("VALOR_DISTRIBUIDO")->AsFloat());
    };
}

// Accepts an account of the current company itself or of a company that has it as a branch. The
// first row found supplies the description; no row gives Null.
Variant TQuadroImportacaoXml::DescricaoContaContabil(double Conta) {
    TConsulta q("SELECT DESCRICAO FROM KODRU_FIS.CONTA_CONTABIL WHERE CONTA = :CONTA AND (CODIGO_EMPRESA = :EMPRESA OR CODIGO_EMPRESA IN "
                "(SELECT F.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL F WHERE F.CODIGO_EMPRESA_FILIAL = :EMPRESA))",
                {{"CONTA", Variant(Conta)}, {"EMPRESA", Variant(CodigoEmpresa)}});
    return q->IsEmpty() ? Variant::Null() : q->Fields[0]->Value();
}

Variant TQuadroImportacaoXml::DescricaoObjetoCusto(const std::string& Codigo) {
    double codigo = 0;
    // Numeric text is bound as a number, so "0012" searches for 12; other text is bound unchanged.
    TConsulta q("SELECT DESCRICAO FROM KODRU_GER.OBJETO_CUSTO WHERE CODIGO_OBJETO_CUSTO = :C",
                {{"C", TryStrToFloat(Codigo, codigo) ? Variant(codigo) : Variant(Codigo)}});
    return q->IsEmpty() ? Variant::Null() : q->Fields[0]->Value();
}

// Opens the line for editing if needed and leaves it unposted, so it can be called while a line is
// being typed without ending that edit.
void TQuadroImportacaoXml::DescreveLinhaDistribuicao(const char* Campo, const Variant& Descricao) {
    if (!EmEdicao(RxMDistribuicaoCusto)) RxMDistribuicaoCusto->Edit();
    RxMDistribuicaoCusto->FieldByName(Campo)->SetValue(Descricao);
}

// The account (8) and cost-object (9) look-ups of the distribution grid.
void TQuadroImportacaoXml::BotaoDistribuicao(const std::string& Campo) {
    const std::string codigo = MontaPesquisa(Campo == "CodigoContaContabil" ? 8 : 9);
    // An empty result leaves the line as it was.
    if (codigo.empty()) return;
    if (!RxMDistribuicaoCusto->Active()) RxMDistribuicaoCusto->Open();
    if (!EmEdicao(RxMDistribuicaoCusto)) {
        // With no line to receive the code the choice is dropped; a line is not created here.
        if (RxMDistribuicaoCusto->IsEmpty()) return;
        RxMDistribuicaoCusto->Edit();
    }
    // The assignment fires the field's OnChange handler. The line stays in edit state until
    // something posts it.
    RxMDistribuicaoCusto->FieldByName(Campo)->SetAsString(codigo);
}

double TQuadroImportacaoXml::ValorTotalDistribuicaoDespesa() {
    TDataSet* d = RxMDistribuicaoCusto;
    // Moving the cursor would post a line still being edited, so the total is not computed then. A
    // result of 0 can thus also mean that a line was open.
    if (!d->Active() || EmEdicao(d) || d->IsEmpty()) return 0;
    const double item = Num(RxMemoryData, "id_item");
    const std::string produto = Txt(RxMemoryData, "ProdutoPara");
    double total = 0;
    d->DisableControls();
    TBookmark b = d->GetBookmark();
    try {
        for (d->First(); !d->Eof(); d->Next())
            if (Num(d, "id_item") == item && Txt(d, "ProdutoPara") == produto) total += Num(d, "VALOR_DESPESA");
    } catch (...) {
        // Without this the grid would stay frozen after an error, since each DisableControls needs
        // its EnableControls.
        d->EnableControls();
        throw;
    }
    // The position is restored before the controls are enabled, so the grid does not visibly jump.
    if (d->BookmarkValid(b)) d->GotoBookmark(b);
    d->EnableControls();
    return total;
}

void TQuadroImportacaoXml::BIncluirDistribuicaoClick(TObject*) {
    // The expense total so far; what remains of the item's net value follows from it.
    const double despesas = ValorTotalDistribuicaoDespesa();
    TDataSet* d = RxMDistribuicaoCusto;
    if (!d->Active()) d->Open();
    d->Append();
    d->FieldByName("Valor")->SetAsFloat(0);
    // These keys tie the line to its item; ValorTotalDistribuicaoDespesa matches on id_item and
    // ProdutoPara.
    for (const char* c : {"id_item", "ProdutoPara", "CodigoAlmoxarifado"}) d->FieldByName(c)->SetValue(RxMemoryData->FieldByName(c)->Value());
    if (Num(q_CategoriaEntrada, "UTILIZA_DESPESA_VIAGEM") == 1) {
        // Filling this field is also what lets OnCalcFields work out the remainder for the line.
        d->FieldByName("VALOR_DISTRIBUIDO")->SetAsFloat(despesas);
        auto* e = Create<TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3>(this, *this);
        F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3 = e;
        try {
            e->ShowModal();
        } catch (...) {
            // The shared pointer is cleared before the form is freed, on the error path and on the
            // normal one, so it never refers to a destroyed form.
            F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3 = nullptr;
            e->Free();
            throw;
        }
        F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_V3 = nullptr;
        e->Free();
    }
    // The modal editor may already have posted or cancelled the line, and a Post outside edit
    // state would raise.
    if (EmEdicao(d)) d->Post();
    if (Visible() && cxGrid5->CanFocus()) cxGrid5->SetFocus();
}
