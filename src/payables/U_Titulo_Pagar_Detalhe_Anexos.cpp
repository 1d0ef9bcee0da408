/*
 * Edits one attachment row through the data source of the title editor that owns the form. Showing
 * the form forgets any earlier pick; the file button then keeps the full path in arquivoAnexado
 * and puts the bare file name in the row, so the path must be read before the form is shown again.
 */
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos.h"

#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

using namespace vs::payables;


TF_Titulo_Pagar_Detalhe_Anexos* F_Titulo_Pagar_Detalhe_Anexos = nullptr;

TF_Titulo_Pagar_Detalhe_Anexos::TF_Titulo_Pagar_Detalhe_Anexos(TComponent* AOwner) : TF_DetailGrid5(AOwner) {
    SetName("F_Titulo_Pagar_Detalhe_Anexos");
    SetCaption("Título Pagar Detalhe Anexos");
    // An owner of another type gives a null data source, and both edits stay unbound.
    auto* editor = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(AOwner);
    TDataSource* ds = editor ? editor->DS_TituloPagarAnexos : nullptr;
    edtArquivo = NovoComponente<TDBEdit>(this, this, "edtArquivo");
    edtArquivo->SetDataSource(ds);
    edtArquivo->SetDataField("NOME_ARQUIVO");
    // The name is read-only because it has to match the picked path; the file button, also reached
    // with F3 (key 114), writes it.
    edtArquivo->SetReadOnly(true);
    edtArquivo->SetColor(clMenu);
    edtDescricao = NovoComponente<TDBEdit>(this, this, "edtDescricao");
    edtDescricao->SetDataSource(ds);
    edtDescricao->SetDataField("DESCRICAO");
    edtDescricao->SetTabStop(true);
    edtDescricao->SetMaxLength(250);
    edtArquivo->OnKeyDown = [this](TObject*, Word& k, TShiftState) {
        if (k == 114 && B_Anexo->Enabled()) B_Anexo->Click();
    };
    Label1 = NovoComponente<TLabel>(this, this, "Label1");
    Label1->SetCaption("Arquivo");
    Label1->SetFocusControl(edtArquivo);
    Label2 = NovoComponente<TLabel>(this, this, "Label2");
    Label2->SetCaption("Descrição");
    Label2->SetFocusControl(edtDescricao);
    B_Anexo = NovoComponente<TButton>(this, this, "B_Anexo");
    B_Anexo->SetCaption("...");
    B_Anexo->OnClick = [this](TObject* s) { B_AnexoClick(s); };
    // The first live instance takes the global; the destructor clears it only if it still points
    // at itself.
    if (!F_Titulo_Pagar_Detalhe_Anexos) F_Titulo_Pagar_Detalhe_Anexos = this;
}

TF_Titulo_Pagar_Detalhe_Anexos::~TF_Titulo_Pagar_Detalhe_Anexos() {
    if (F_Titulo_Pagar_Detalhe_Anexos == this) F_Titulo_Pagar_Detalhe_Anexos = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow(TObject* Sender) {
    arquivoAnexado.clear();
    FirstTabField = edtArquivo;
    Foca(edtArquivo);
    TF_DetailGrid5::FormShow(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_NovoClick(TObject* Sender) {
    Foca(edtArquivo);
    TF_DetailGrid5::B_NovoClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick(TObject*) {
    std::unique_ptr<TOpenDialog, TComponentFree> d(Create<TOpenDialog>(nullptr));
    d->SetFilter("*.*");
    // Cancelling keeps the earlier path and name.
    if (!d->Execute()) return;
    arquivoAnexado = d->FileName();
    // The row gets the name alone: /docs/nota.pdf is stored as nota.pdf. Outside edit or insert
    // just the path is kept.
    if (MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert))
        MainTable->FieldByName("NOME_ARQUIVO")->SetValue(Variant(ExtractFileName(arquivoAnexado)));
    Foca(edtDescricao);
}
