/*
 * Builds a modal dialog that shows the keys of a failed tax-rule search, one group box per tax.
 * The constructor lays out the controls and keeps two dataset pointers, while ChamaTela reads
 * those datasets, fills the boxes, hides the groups whose rule was found and blocks until the user
 * closes the form. Nothing is written back to the datasets. The three free functions turn numeric
 * codes into the texts shown.
 */
#include "src/invoice_items/U_MsgRegraNaoLocalizada.h"

#include "platform/rtl/SysUtils.h"
#include "src/core/C_Global_Form.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

TF_MsgRegraNaoLocalizada* F_MsgRegraNaoLocalizada = nullptr;

// The cast drops any fraction, so 2.9 reads as 2. A code outside the list gives empty text, and so
// does the 0 that ChamaTela passes for a null column.
std::string DescricaoNatureza(double Natureza) {
    switch (static_cast<int>(Natureza)) {
        case 1: return "Distribuidor";
        case 2: return "Fabricante";
        case 3: return "Operador Logístico";
        case 4: return "Importador";
        default: return "";
    }
}

std::string DescricaoEnquadramentoIcms(double Enquadramento) {
    switch (static_cast<int>(Enquadramento)) {
        case 1: return "Consumidor";
        case 2: return "Simples Nacional";
        default: return "";
    }
}

std::string DescricaoEnquadramentoPisCofins(double Enquadramento) {
    switch (static_cast<int>(Enquadramento)) {
        case 1: return "Pessoa Jurídica";
        case 2: return "Pessoa Física";
        case 3: return "Consumidor Final";
        default: return "";
    }
}

// A dataset passed in takes precedence over the editor's own. With neither, the pointer stays null
// and ChamaTela shows blanks.
TF_MsgRegraNaoLocalizada::TF_MsgRegraNaoLocalizada(TComponent* AOwner, TDataSet* Nota, TDataSet* Item)
    : TForm(AOwner), nota_(Nota), item_(Item) {
    SetName("F_MsgRegraNaoLocalizada");
    SetCaption("ATENÇÃO");
    SetWidth(618);
    // The cast gives null for another kind of owner, or for no owner, and then nothing is filled
    // in. Each pointer is tested separately, so a caller may pass just one dataset.
    if (auto* editor = dynamic_cast<TF_Nota_Entrada_Detalhe_Item_Novo*>(AOwner)) {
        if (!nota_) nota_ = editor->Contexto.Q_Nota_Entrada;
        if (!item_) item_ = editor->MainTable;
    }
    NovoComponente<TLabel>(this, this, "Label1")
        ->SetCaption("Não foram localizadas todas as Regras de Impostos necessárias para realizar a entrada desse produto.");
    auto grupo = [&](const char* nome, const char* titulo) {
        auto* g = NovoComponente<TGroupBox>(this, this, nome);
        g->SetCaption(titulo);
        return g;
    };
    // The label's name is derived from the edit's, so edtNCMIPI gets lbledtNCMIPI and component
    // names stay distinct under the one owner.
    auto campo = [&](TWinControl* pai, const char* nome, const char* rotulo) {
        NovoComponente<TLabel>(this, pai, std::string("lbl") + nome)->SetCaption(rotulo);
        auto* e = NovoComponente<TEdit>(this, pai, nome);
        e->SetReadOnly(true);
        return e;
    };
    gbItem = grupo("gbItem", " Ítem da Nota Entrada ");
    edtDataEntrada = campo(gbItem, "edtDataEntrada", "Data Entrada");
    edtCategoria = campo(gbItem, "edtCategoria", "Categoria");
    edtProduto = campo(gbItem, "edtProduto", "Produto");
    gbICMS = grupo("gbICMS", " Regra de ICMS não localizada ");
    edtUFOrigem = campo(gbICMS, "edtUFOrigem", "UF Origem");
    edtUFDestino = campo(gbICMS, "edtUFDestino", "UF Destino");
    edtNCMICMS = campo(gbICMS, "edtNCMICMS", "NCM");
    edtNatureza = campo(gbICMS, "edtNatureza", "Natureza");
    edtEnquadramentoICMS = campo(gbICMS, "edtEnquadramentoICMS", "Enquadramento");
    gbIPI = grupo("gbIPI", " Regra de IPI não localizada ");
    edtNCMIPI = campo(gbIPI, "edtNCMIPI", "NCM");
    edtFornecedorIPI = campo(gbIPI, "edtFornecedorIPI", "Fornecedor");
    gbPISCOFINS = grupo("gbPISCOFINS", " Regra de PIS/COFINS não localizada ");
    edtNCMPISCOFINS = campo(gbPISCOFINS, "edtNCMPISCOFINS", "NCM");
    edtFornecedorPISCOFINS = campo(gbPISCOFINS, "edtFornecedorPISCOFINS", "Fornecedor");
    edtEnquadramentoPISCOFINS = campo(gbPISCOFINS, "edtEnquadramentoPISCOFINS", "Enquadramento");
    btnOK = NovoComponente<TButton>(this, this, "btnOK");
    btnOK->SetCaption("OK");
    btnOK->SetModalResult(mrOk);
}

void TF_MsgRegraNaoLocalizada::ChamaTela(bool FaltaICMS, bool FaltaIPI, bool FaltaPISCOFINS) {
    // A null or closed dataset, a missing column and a null value all come back as empty text, so
    // the dialog still opens when a query lacks some of these columns.
    auto valor = [](TDataSet* d, const char* c) -> std::string {
        TField* f = d && d->Active() ? d->FindField(c) : nullptr;
        return f && !f->IsNull() ? f->AsString() : "";
    };
    auto numero = [&](TDataSet* d, const char* c) { return StrToFloatDef(valor(d, c), 0); };
    TField* data = nota_ && nota_->Active() ? nota_->FindField("DATA_ENTRADA") : nullptr;
    // Read as a date rather than through valor, so that the format is fixed at day/month/year.
    edtDataEntrada->SetText(data && !data->IsNull() ? FormatDateTime("dd/mm/yyyy", data->AsDateTime()) : "");
    edtCategoria->SetText(valor(nota_, "SEQUENCIAL_CATEGORIA_ENTRADA") + " - " + valor(nota_, "NOME_CATEGORIA"));
    edtProduto->SetText(valor(item_, "CODIGO_MATERIAL") + " - " + valor(item_, "NOME_MATERIAL"));
    const std::string ncm = valor(item_, "CODIGO_NCM");
    const std::string fornecedor = valor(nota_, "CODIGO_FORNECEDOR") + " - " + valor(nota_, "RAZAO_SOCIAL_FORNECEDOR");
    edtUFOrigem->SetText(valor(nota_, "UF_CLIENTE_FORNECEDOR"));
    edtUFDestino->SetText(valor(nota_, "UF_EMPRESA"));
    edtNCMICMS->SetText(ncm);
    edtNatureza->SetText(DescricaoNatureza(numero(nota_, "NATUREZA_ESTABELECIMENTO")));
    edtEnquadramentoICMS->SetText(DescricaoEnquadramentoIcms(numero(nota_, "ENQUADRAMENTO")));
    edtNCMIPI->SetText(ncm);
    edtFornecedorIPI->SetText(fornecedor);
    edtNCMPISCOFINS->SetText(ncm);
    edtFornecedorPISCOFINS->SetText(fornecedor);
    edtEnquadramentoPISCOFINS->SetText(DescricaoEnquadramentoPisCofins(numero(nota_, "ENQUADRAMENTO")));
    // All three groups were filled above whatever the flags say; the flags decide only which are
    // seen.
    gbICMS->SetVisible(FaltaICMS);
    gbIPI->SetVisible(FaltaIPI);
    gbPISCOFINS->SetVisible(FaltaPISCOFINS);
    // 180 is the height with no tax group, and each missing rule adds 70: two missing rules give
    // 320, all three give 390.
    int altura = 180;
    for (bool falta : {FaltaICMS, FaltaIPI, FaltaPISCOFINS})
        if (falta) altura += 70;
    SetHeight(altura);
    // ShowModal returns only once the dialog closes, so the global is set just while it is on
    // screen. It is cleared before the caller frees the form, which would otherwise leave it
    // dangling.
    F_MsgRegraNaoLocalizada = this;
    ShowModal();
    F_MsgRegraNaoLocalizada = nullptr;
}
