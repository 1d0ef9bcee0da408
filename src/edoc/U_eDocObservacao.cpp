/*
 * Overwrites the observation column of the selected documents with the text in the memo. The
 * caller sets the database, data source, status, document type and calling screen before the form
 * is shown, because showing and saving both rely on them. Saving asks the calling screen for its
 * selection and runs one update per row; the memo's bound dataset is not posted here.
 */
#include "src/edoc/U_eDocObservacao.h"

#include <memory>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/edoc/U_ControleTipoDocumento.h"

TF_eDocObservacao::TF_eDocObservacao(TComponent* AOwner) : TF_DetailGrid5(AOwner) {
    SetName("F_eDocObservacao");
    SetCaption("Observações");
    B_Novo->SetVisible(false);
    DBMemo1 = new TDBMemo(this);
    DBMemo1->SetName("DBMemo1");
    DBMemo1->SetParent(this);
    DBMemo1->SetDataField("OBSERVACOES");
    auto* rotulo = new TLabel(this);
    rotulo->SetName("Label1");
    rotulo->SetParent(this);
    rotulo->SetCaption("Observações");
    rotulo->SetFocusControl(DBMemo1);
}

void TF_eDocObservacao::prc_set_dsObservacoes(TDataSource* p_dataSource) { DBMemo1->SetDataSource(p_dataSource); }

void TF_eDocObservacao::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    // Status "C" makes the text read-only; the caret goes to the end so that typing appends.
    DBMemo1->SetReadOnly(situacao_ == "C");
    DBMemo1->SetSelStart(Length(DBMemo1->Text()));
}

void TF_eDocObservacao::B_GravaClick(TObject*) {
    // Closes the form on every way out of the method: after the commit, after a refused
    // confirmation and after an error message.
    struct Fecha {
        TF_eDocObservacao* f;
        ~Fecha() { f->Close(); }
    } fecha{this};
    const bool cte = tipo_ == "ct";
    try {
        TQuery* selecionados = cte ? telaEdoc_->selecionarCTe() : telaEdoc_->selecionarNFe();
        selecionados->First();
        int quantos = 0;
        for (selecionados->First(); !selecionados->Eof(); selecionados->Next()) ++quantos;
        // Counting leaves the query at its end, so it goes back to the first row.
        selecionados->First();
        if (quantos > 1) {
            const std::string doc = cte ? "CTe" : "NFe";
            if (Application->MessageBox("Atenção! Existe mais de uma " + doc +
                                            " selecionada. Esta observação será aplicada em todas " + doc +
                                            "´s selecionadas.\rCofirma a operação?",
                                        "Atenção", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
                return;
        }
        // The three statements share the parameter names texto and chave, so one loop serves them
        // all; chave also names the selection's field that supplies the key.
        std::string sql, chave;
        if (tipo_ == "ne") {
            sql = "update kodru_mat.nota_entrada set observacoes_adicionais = :texto where id_nota_fiscal = :chave";
            chave = "id_nota_fiscal";
        } else if (cte) {
            sql = "update kodru_fis.cte set observacoes_gerais = :texto where id_cte = :chave";
            chave = "id_cte";
        } else {
            sql = "update kodru_mat.nota_saida set observacoes_corpo = :texto where id_nota_fiscal = :chave";
            chave = "id_nota_fiscal";
        }
        // A transaction already open is joined, so the commit or rollback below also settles the
        // work done in it earlier.
        if (!database_->InTransaction()) database_->StartTransaction();
        std::unique_ptr<TQuery, TComponentFree> q(new TQuery(nullptr));
        q->DatabaseName = database_->DatabaseName();
        q->SQL.SetText(sql);
        const std::string texto = DBMemo1->Text();
        for (selecionados->First(); !selecionados->Eof(); selecionados->Next()) {
            q->ParamByName("texto")->SetAsString(texto);
            q->ParamByName("chave")->SetValue(selecionados->FieldByName(chave)->Value());
            q->ExecSQL();
        }
        database_->Commit();
    } catch (const std::exception& e) {
        if (database_ && database_->InTransaction()) database_->Rollback();
        MessageDlg("Problemas ao gravar Observações!\r" + std::string(e.what()), mtError, {mbOK});
    }
}
