/*
 * Asks which delivery papers to print and has them printed by callbacks of the opening manager.
 * ImprimeComprovantesSelecao checks the selected notes first, then shows the dialog, and finally
 * reads the check boxes and vVisualiza from the still living form. The buttons only record the
 * answer and set the modal result.
 */
#include "src/edoc/U_eDoc_Impressao_Comprovantes.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"

// Points to the dialog while ImprimeComprovantesSelecao has one alive and is null otherwise.
TF_eDoc_Impressao_Comprovantes* F_eDoc_Impressao_Comprovantes = nullptr;

TF_eDoc_Impressao_Comprovantes::TF_eDoc_Impressao_Comprovantes(TComponent* AOwner) : TF_Print_Form5(AOwner) {
    SetName("F_eDoc_Impressao_Comprovantes");
    SetCaption("Impressão Comprovantes");
    B_Imprime->SetCaption("Im&prime");
    cbxComprovanteEntrega = new TCheckBox(this);
    cbxComprovanteEntrega->SetName("cbxComprovanteEntrega");
    cbxComprovanteEntrega->SetParent(this);
    cbxComprovanteEntrega->SetCaption("Comprovante de Entrega");
    cbxComprovanteEntrega->SetChecked(true);
    cbxRelacaoCanhotos = new TCheckBox(this);
    cbxRelacaoCanhotos->SetName("cbxRelacaoCanhotos");
    cbxRelacaoCanhotos->SetParent(this);
    cbxRelacaoCanhotos->SetCaption("Relação de Canhotos");
    cbxRelacaoCanhotos->SetChecked(true);
    OnShow = [this](TObject* s) { FormShow(s); };
}

// The answer stays "cancel" unless a paper is chosen (a result set here would end the modal
// show at once).
void TF_eDoc_Impressao_Comprovantes::FormShow(TObject*) { vVisualiza = false; }

// Both answers share this check. vVisualiza is stored before the modal result, since that result
// is what ends ShowModal.
void TF_eDoc_Impressao_Comprovantes::Escolhe(bool visualiza) {
    if (!cbxComprovanteEntrega->Checked() && !cbxRelacaoCanhotos->Checked()) {
        MessageDlg("Não foi selecionado uma opção para impressão!", mtWarning, {mbOK});
        return;  // the dialog stays open
    }
    vVisualiza = visualiza;
    SetModalResult(mrOk);
}

void TF_eDoc_Impressao_Comprovantes::B_VisualizaClick(TObject*) { Escolhe(true); }
void TF_eDoc_Impressao_Comprovantes::B_ImprimeClick(TObject*) { Escolhe(false); }
void TF_eDoc_Impressao_Comprovantes::B_SairClick(TObject*) { SetModalResult(mrCancel); }

// Yields 0 both when the note has no outbound note with a category and when the flag is null, so
// the caller treats these as notes that do make fiscal documents.
int geraDocumentoSemValidadeFiscal(const Variant& id_nota_fiscal) {
    std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(
        " SELECT cp.gera_doc_sem_validade_fiscal FROM kodru_ven.categoria_pedido cp, kodru_mat.nota_saida n "
        " WHERE cp.sequencial_categoria_pedido = n.sequencial_categoria_pedido AND n.id_nota_fiscal = :id_nota_fiscal");
    q->ParamByName("id_nota_fiscal")->SetValue(id_nota_fiscal);
    q->Open();
    return q->IsEmpty() || q->Fields[0]->IsNull() ? 0 : static_cast<short>(q->Fields[0]->AsInteger());
}

void ImprimeComprovantesSelecao(TComponent* Dono, TDataSet* sel, const TImpressaoComprovantes& g) {
    try {
        if (!sel || sel->IsEmpty()) {
            MessageDlg("Nenhum Documento Selecionado para Impressão do Comprovante!", mtWarning, {mbOK});
            return;
        }
        std::string recusados;
        // A note in situation "P" with emission form 1 and a category flag of 0 is refused; the
        // same note with emission form 2 passes. The category is tested last because it costs a
        // database query per note.
        for (sel->First(); !sel->Eof(); sel->Next()) {
            const std::string s = sel->FieldByName("SITUACAO")->AsString();
            if (s != "A" && s != "C" && sel->FieldByName("FORMA_EMISSAO")->AsInteger() == 1 &&
                geraDocumentoSemValidadeFiscal(sel->FieldByName("ID_NOTA_FISCAL")->Value()) == 0)
                recusados += (recusados.empty() ? "" : ", ") + sel->FieldByName("NUMERO_DOCUMENTO")->AsString();
        }
        sel->First();
        // Nothing is printed while one of the notes is refused, so the warning says only that.
        if (!recusados.empty()) {
            MessageDlg("Os Documentos " + recusados +
                           " não serão impressos pois não se encontram Autorizados, Cancelados ou Denegados!",
                       mtWarning, {mbOK});
            return;
        }
        // The list is emptied before the dialog opens, so it stays empty when the user cancels.
        LimpaClausulaIn(13);
        std::unique_ptr<TF_eDoc_Impressao_Comprovantes, TComponentFree> f(new TF_eDoc_Impressao_Comprovantes(Dono));
        F_eDoc_Impressao_Comprovantes = f.get();
        // Declared after f, so it is destroyed first: the global pointer is cleared before the
        // form is freed, on cancel and on an exception too.
        struct Solta {
            ~Solta() { F_eDoc_Impressao_Comprovantes = nullptr; }
        } solta;
        if (f->ShowModal() != mrOk) return;
        const bool visualiza = f->vVisualiza;
        auto indisponivel = [](const char* papel) {
            MessageDlg(std::string("A impressão ") + papel + " não está disponível nesta versão.", mtWarning, {mbOK});
        };
        // The two papers are independent: one without a callback gives its warning and the other
        // is still printed. Calling an empty std::function would throw, hence the tests.
        if (f->cbxComprovanteEntrega->Checked()) {
            if (g.imprimeComprovante) g.imprimeComprovante(13, visualiza);
            else indisponivel("do Comprovante de Entrega");
        }
        if (f->cbxRelacaoCanhotos->Checked()) {
            if (g.imprimirRelacaoCanhotos) g.imprimirRelacaoCanhotos(visualiza);
            else indisponivel("da Relação de Canhotos");
        }
    } catch (const std::exception&) {
    }
}
