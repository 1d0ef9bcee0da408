/*
 * Builds the message dialog in code and turns an exception into something the user can read.
 * Translate is the way in: it drops silent exceptions, hands accounting inconsistencies to
 * MostraInconsistencias, and for the rest fills Memo1 and shows the form modally. The click
 * handlers work on what Translate left in Memo1 and sMensagemTecnica, so both have to be set
 * before ShowModal.
 */
#include "src/core/U_Erro.h"

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/Classes.h"
#include "platform/ui/Clipbrd.h"
#include "src/core/U_ProcessarContabilizacaoInconsistencia.h"

TF_Erro* F_Erro = nullptr;

TF_Erro::TF_Erro(TComponent* AOwner) : TForm(AOwner) {
    SetName("F_Erro");
    SetCaption("Mensagem");
    SetPosition(poScreenCenter);
    SetBorderStyle(bsNone);
    SetWidth(479);
    SetHeight(208);
    SetColor(clWhite);

    // The form owns the components created with it as owner and frees them with itself, so no
    // destructor is needed. SetParent is a separate matter: it places a control on the form.
    Image1 = new TImage(this);
    Image1->SetName("Image1");
    Image1->SetParent(this);
    Image1->SetAlign(alClient);
    Image1->SetStretch(true);
    Image2 = new TImage(this);
    Image2->SetName("Image2");
    Image2->SetParent(this);
    Image2->SetBounds(12, 8, 32, 32);

    PopupMenu1 = new TPopupMenu(this);
    PopupMenu1->SetName("PopupMenu1");
    Copiarinformaestcnicas1 = new TMenuItem(this);
    Copiarinformaestcnicas1->SetName("Copiarinformaestcnicas1");
    Copiarinformaestcnicas1->SetCaption("Copiar informações técnicas");
    Fechar1 = new TMenuItem(this);
    Fechar1->SetName("Fechar1");
    Fechar1->SetCaption("Fechar");
    // The form has no border or title bar to close it by; Enter reaches the same handler as the OK
    // button through this shortcut.
    Fechar1->SetShortCut(ShortCut(VK_RETURN, {}));
    PopupMenu1->Items()->Add(Copiarinformaestcnicas1);
    PopupMenu1->Items()->Add(Fechar1);

    Memo1 = new TMemo(this);
    Memo1->SetName("Memo1");
    Memo1->SetParent(this);
    Memo1->SetBounds(56, 40, 400, 120);
    Memo1->SetReadOnly(true);
    Memo1->SetBorderStyle(bsNone);
    Memo1->Font()->SetColor(clNavy);
    Memo1->SetPopupMenu(PopupMenu1);

    SpeedButton1 = new TSpeedButton(this);
    SpeedButton1->SetName("SpeedButton1");
    SpeedButton1->SetParent(this);
    SpeedButton1->SetCaption("&OK");
    SpeedButton1->SetFlat(true);
    SpeedButton1->SetBounds(380, 172, 80, 25);
    SpeedButton1->Font()->SetColor(clNavy);
    SpeedButton1->Font()->SetStyle({fsBold});

    SpeedButton1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Fechar1->OnClick = [this](TObject* s) { SpeedButton1Click(s); };
    Copiarinformaestcnicas1->OnClick = [this](TObject* s) { Copiarinformaestcnicas1Click(s); };
}

void TF_Erro::Translate(TObject*, Exception& E) {
    if (IsSilentException(E)) return;
    if (Pos("CTB_ONLINE", E.Message) > 0) {
        MostraInconsistencias();
        return;
    }
    // Stored before the translation is asked for, so the raw text is there even when the query
    // below fails.
    sMensagemTecnica = E.Message;
    {
        // The inner block frees the query before ShowModal, which does not return until the user
        // closes the dialog.
        std::unique_ptr<TQuery, TComponentFree> traducao(new TQuery(this));
        traducao->DatabaseName = "Data_Base";
        traducao->SQL.Add("select kodru.pkg_erro.mensagem_erro(:1) mensagem from dual");
        traducao->ParamByName("1")->SetAsString(E.Message);
        traducao->Open();
        Memo1->SetText(traducao->FieldByName("mensagem")->AsString());
    }
    ShowModal();
}

void TF_Erro::SpeedButton1Click(TObject*) { SetModalResult(mrOk); }

void TF_Erro::Copiarinformaestcnicas1Click(TObject*) {
    TStringList linhas;
    linhas.Add("****** Mensagem Exibida ******");
    linhas.Add(Memo1->Text());
    linhas.Add("");
    linhas.Add("****** Mensagem Técnica ******");
    linhas.Add(sMensagemTecnica);
    Clipboard()->SetAsText(linhas.Text());
}

void TF_Erro::ExecutaBloco(const std::string& Bloco) {
    std::unique_ptr<TQuery, TComponentFree> bloco(new TQuery(this));
    bloco->DatabaseName = "Data_Base";
    bloco->SQL.Add(Bloco);
    bloco->ExecSQL();
}

void TF_Erro::MostraInconsistencias() {
    // Stands outside the try: when this call fails, the exception leaves at once and zera is not
    // run.
    ExecutaBloco(std::string("BEGIN") + "  KODRU_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;" + "END;");
    // The rows are this session's own (a temporary table), so the reset leaves other sessions'
    // inconsistencies alone; it runs whether the list could be shown or not.
    auto zera = [this] {
        ExecutaBloco(std::string("BEGIN") + "  KODRU_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;" +
                     "  DELETE KODRU_FIS.INCONSISTENCIA_CONTABILIZACAO;" + "END;");
    };
    try {
        F_ProcessarContabilizacaoInconsistencia = Create<TF_ProcessarContabilizacaoInconsistencia>(this);
        // Closed first, so that Open reads the rows anew even if the form came up with its query
        // open.
        F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->Close();
        F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->Open();
        if (!F_ProcessarContabilizacaoInconsistencia->Q_Inconsistencia->IsEmpty())
            F_ProcessarContabilizacaoInconsistencia->ShowModal();
    } catch (...) {
        FreeAndNil(F_ProcessarContabilizacaoInconsistencia);
        try {
            zera();
        } catch (...) {
            // The failure that goes on is the list's own.
        }
        // The inner handler has ended by now, so this rethrows the list's failure and not one from
        // the reset.
        throw;
    }
    FreeAndNil(F_ProcessarContabilizacaoInconsistencia);
    // On the normal way out a failing reset does reach the caller.
    zera();
}
