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
    auto* editor = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(AOwner);
    TDataSource* ds = editor ? editor->DS_TituloPagarAnexos : nullptr;
    edtArquivo = NovoComponente<TDBEdit>(this, this, "edtArquivo");
    edtArquivo->SetDataSource(ds);
    edtArquivo->SetDataField("NOME_ARQUIVO");
    edtArquivo->SetReadOnly(true);
    edtArquivo->SetColor(clMenu);
    edtDescricao = NovoComponente<TDBEdit>(this, this, "edtDescricao");
    edtDescricao->SetDataSource(ds);
    edtDescricao->SetDataField("DESCRICAO");
    edtDescricao->SetTabStop(true);
    B_Anexo = NovoComponente<TButton>(this, this, "B_Anexo");
    B_Anexo->SetCaption("...");
    B_Anexo->OnClick = [this](TObject* s) { B_AnexoClick(s); };
    if (!F_Titulo_Pagar_Detalhe_Anexos) F_Titulo_Pagar_Detalhe_Anexos = this;
}

TF_Titulo_Pagar_Detalhe_Anexos::~TF_Titulo_Pagar_Detalhe_Anexos() {
    if (F_Titulo_Pagar_Detalhe_Anexos == this) F_Titulo_Pagar_Detalhe_Anexos = nullptr;
}

void TF_Titulo_Pagar_Detalhe_Anexos::FormShow(TObject* Sender) {
    arquivoAnexado.clear();
    FirstTabField = edtDescricao;
    TF_DetailGrid5::FormShow(Sender);
}

void TF_Titulo_Pagar_Detalhe_Anexos::B_AnexoClick(TObject*) {
    std::unique_ptr<TOpenDialog, TComponentFree> d(Create<TOpenDialog>(nullptr));
    d->SetFilter("*.*");
    if (!d->Execute()) return;
    arquivoAnexado = d->FileName();
    if (MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert))
        MainTable->FieldByName("NOME_ARQUIVO")->SetValue(Variant(ExtractFileName(arquivoAnexado)));
    Foca(edtDescricao);
}
