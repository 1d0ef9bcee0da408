// The destination-company dialog of the single-invoice report.

#include "src/print_layouts/U_Rel_Nota_Entrada_Unica.h"

#include <memory>
#include <tuple>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"
#include "src/print_layouts/U_Relatorio_Recibo_Nota.h"

namespace {

// Read-only boxes are taken out of the tab order, so of the four edit boxes built here the Tab key
// stops at EmpresaDestinoID alone, the one the user types in.
TEdit* Caixa(TComponent* Owner, TWinControl* Pai, const std::string& Nome, bool SoLeitura) {
    auto* e = NovoComponente<TEdit>(Owner, Pai, Nome);
    e->SetText("");
    e->SetReadOnly(SoLeitura);
    e->SetTabStop(!SoLeitura);
    return e;
}

}  // namespace

// Builds the controls in code and binds the destination box and its search button to their
// handlers. Nota is kept as a plain pointer and read again when the dialog shows and when the
// report starts, so the dataset must outlive the dialog and stay on the invoice's row.
TF_Rel_Nota_Entrada_Unica::TF_Rel_Nota_Entrada_Unica(TComponent* AOwner, TDataSet* Nota)
    : TF_Print_Form(AOwner), nota_(Nota) {
    SetName("F_Rel_Nota_Entrada_Unica");
    SetCaption("Nota de Entrada");
    NotaEntradaID = Caixa(this, this, "NotaEntradaID", true);
    GroupBox1 = NovoComponente<TGroupBox>(this, this, "GroupBox1");
    GroupBox1->SetCaption("Empresa");
    Label1 = NovoComponente<TLabel>(this, GroupBox1, "Label1");
    Label1->SetCaption("&Origem");
    EmpresaOrigemID = Caixa(this, GroupBox1, "EmpresaOrigemID", true);
    EmpresaOrigemRazaoSocial = Caixa(this, GroupBox1, "EmpresaOrigemRazaoSocial", true);
    Label2 = NovoComponente<TLabel>(this, GroupBox1, "Label2");
    Label2->SetCaption("&Destino");
    EmpresaDestinoID = Caixa(this, GroupBox1, "EmpresaDestinoID", false);
    EmpresaDestinoID->SetTabOrder(0);
    BtnPesquisaEmpresaDestino = NovoComponente<TSpeedButton>(this, GroupBox1, "BtnPesquisaEmpresaDestino");
    EmpresaDestinoRazaoSocial = Caixa(this, GroupBox1, "EmpresaDestinoRazaoSocial", true);
    Label1->SetFocusControl(EmpresaOrigemID);
    Label2->SetFocusControl(EmpresaDestinoID);
    // the number and the companies' names, each named beside its box
    for (auto [pai, nome, texto, caixa] :
         {std::tuple<TWinControl*, const char*, const char*, TEdit*>{this, "Label3", "Número", NotaEntradaID},
          {GroupBox1, "Label4", "Razão Social", EmpresaOrigemRazaoSocial},
          {GroupBox1, "Label5", "Razão Social", EmpresaDestinoRazaoSocial}}) {
        auto* l = NovoComponente<TLabel>(this, pai, nome);
        l->SetCaption(texto);
        l->SetFocusControl(caixa);
    }

    // A query has no visual parent, hence the nullptr; the dialog owns it.
    BuscaEmpresa = NovoComponente<TQuery>(this, nullptr, "BuscaEmpresa");
    BuscaEmpresa->DatabaseName = "Data_Base";
    BuscaEmpresa->SQL.SetText(
        "SELECT CODIGO_EMPRESA, RAZAO_SOCIAL\nFROM KODRU_FIS.EMPRESA\nWHERE CODIGO_EMPRESA = :CodEmpresa");

    BtnPesquisaEmpresaDestino->OnClick = [this](TObject* s) { BtnPesquisaEmpresaDestinoClick(s); };
    EmpresaDestinoID->OnExit = [this](TObject* s) { EmpresaDestinoIDExit(s); };
}

// The invoice's fields are copied when the dialog shows, not in the constructor, so the boxes
// follow the row that is current at that moment.
void TF_Rel_Nota_Entrada_Unica::FormShow(TObject* Sender) {
    TF_Print_Form::FormShow(Sender);
    NotaEntradaID->SetText(nota_->FieldByName("NOTA_ENTRADA")->AsString());
    EmpresaOrigemID->SetText(nota_->FieldByName("CODIGO_EMPRESA")->AsString());
    EmpresaOrigemRazaoSocial->SetText(nota_->FieldByName("RAZAO_SOCIAL_EMPRESA")->AsString());
}

void TF_Rel_Nota_Entrada_Unica::BtnPesquisaEmpresaDestinoClick(TObject*) {
    if (EmpresaDestinoID->Enabled() && EmpresaDestinoID->CanFocus()) EmpresaDestinoID->SetFocus();
    Variant v = F_PesquisaGlobal2->Open(
        "SELECT CODIGO_EMPRESA \"Código Empresa\", RAZAO_SOCIAL \"Razão Social\" FROM KODRU_FIS.EMPRESA", 1, 2, 1,
        pgWordSearch);
    // A cancelled search leaves the typed code and its name as they were.
    if (v.IsNullOrEmpty()) return;
    EmpresaDestinoID->SetText(VarToStr(v));
    // Setting the text does not leave the box, so the lookup is run by hand to fill in the name
    // and the flag.
    EmpresaDestinoIDExit(EmpresaDestinoID);
}

void TF_Rel_Nota_Entrada_Unica::EmpresaDestinoIDExit(TObject*) {
    // The flag drops first, so an empty box or an exception further down leaves the company
    // unconfirmed.
    EmpresaDestinoOK = false;
    std::string texto = Trim(EmpresaDestinoID->Text());
    if (texto.empty()) return;
    // The destructor closes the query on each way out after this point, also when StrToInt raises
    // on text such as "12a".
    struct Fecha {
        TQuery* q;
        ~Fecha() { q->Close(); }
    } fecha{BuscaEmpresa};
    // The statement is prepared at the first lookup and reused, with a new parameter value, by the
    // later ones.
    if (!BuscaEmpresa->Prepared()) BuscaEmpresa->Prepare();
    BuscaEmpresa->ParamByName("CodEmpresa")->SetAsInteger(StrToInt(texto));
    BuscaEmpresa->Open();
    EmpresaDestinoRazaoSocial->SetText(BuscaEmpresa->FieldByName("RAZAO_SOCIAL")->AsString());
    EmpresaDestinoOK = !BuscaEmpresa->IsEmpty();
}

void TF_Rel_Nota_Entrada_Unica::B_VisualizaClick(TObject*) { Relatorio(true); }
void TF_Rel_Nota_Entrada_Unica::B_ImprimeClick(TObject*) { Relatorio(false); }
void TF_Rel_Nota_Entrada_Unica::BtnCloseClick(TObject*) { Close(); }

// Checks the destination, then builds the report and shows or prints it. Abort raises the silent
// exception, so after a message nothing below it runs and the dialog stays open for a correction.
void TF_Rel_Nota_Entrada_Unica::Relatorio(bool Visualiza) {
    std::string destino = Trim(EmpresaDestinoID->Text());
    if (destino.empty()) {
        MessageDlg("A empresa destino deve ser informada!", mtError, {mbOK});
        if (EmpresaDestinoID->CanFocus()) EmpresaDestinoID->SetFocus();
        Abort();
    }
    // The code as it stands now: typed and printed at once, the box was never left.
    EmpresaDestinoIDExit(EmpresaDestinoID);
    if (!EmpresaDestinoOK) {
        MessageDlg(Format("A empresa %s não existe.", {EmpresaDestinoID->Text()}), mtWarning, {mbOK});
        if (EmpresaDestinoID->CanFocus()) EmpresaDestinoID->SetFocus();
        Abort();
    }
    // The report lives for this call: the smart pointer frees it after the preview or print, or
    // when either raises.
    std::unique_ptr<TF_Relatorio_Nota_Entrada_Unica, TComponentFree> r(new TF_Relatorio_Nota_Entrada_Unica(this));
    r->EmpresaDestino = EmpresaDestinoID->Text();
    // The report gets the invoice's internal key, not the number shown in NotaEntradaID; it reads
    // the invoice again by that key.
    r->SequencialNotaEntrada = nota_->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat();
    // Cancelling the print dialog prints nothing, and the report is freed all the same.
    if (Visualiza)
        r->Preview();
    else if (PrintDialog1->Execute())
        r->Print();
}
