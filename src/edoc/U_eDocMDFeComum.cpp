/*
 * Checks the manifests selected on a screen, opens the observation editor over the first of them,
 * and adds a driver to authorised ones. The two selection checks refuse differently: one aborts by
 * exception, the other returns false and leaves the caller to stop. For a driver, the code chosen
 * in the look-up is turned into an employee row, then the selection is walked, posting an event
 * and inserting a row for each manifest. The queries belong to the calling screen and are closed,
 * rebound and reopened here, so their cursors move under it.
 */
#include "src/edoc/U_eDocMDFeComum.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_Consulta.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_eDocObservacao.h"

namespace edoc_mdfe {

using vs::dados::Consulta;
using vs::dados::QueryPtr;
using vs::dados::Txt;

namespace {

void Aviso(const std::string& texto) { MessageDlg(texto, mtWarning, {mbOK}); }

// The driver's row stays only when the service took the event: it is written inside the
// manifest's transaction.
void GravarCondutorMDFe(TQuery* condutor, const Variant& id_mdfe) {
    QueryPtr q = Consulta(
        "INSERT INTO kodru_fis.mdfe_motorista (id_mdfe_motorista, id_mdfe, id_entidade, nome, cpf) "
        "VALUES (kodru_fis.sq_mdfe_motorista.NEXTVAL, :id_mdfe, :id_entidade, :nome, :cpf)");
    q->ParamByName("id_mdfe")->SetValue(id_mdfe);
    // The entity, name and CPF come from the current row of the employee query, so that query must
    // still be open on the driver when this runs.
    q->ParamByName("id_entidade")->SetValue(condutor->FieldByName("ID_ENTIDADE")->Value());
    q->ParamByName("nome")->SetValue(condutor->FieldByName("NOME")->Value());
    q->ParamByName("cpf")->SetValue(condutor->FieldByName("CPF_CNPJ")->Value());
    q->ExecSQL();
}

}  // namespace

void VerificaSelecaoObservacaoMDFe(TQuery* sel) {
    if (sel->IsEmpty()) {
        Aviso("Selecione um mdfe para prosseguir!");
        // Abort raises, so AbreObservacoesMDFe is left before its query is reopened or a form is
        // built.
        Abort();
    }
    // One row outside "D" refuses the whole selection: with states D, A, D the walk stops at the
    // second row.
    for (sel->First(); !sel->Eof(); sel->Next())
        if (Txt(sel, "SITUACAO_MDFE") != "D") {
            sel->First();
            Aviso("Somente é permitido alterar observações de MDFe em digitaçao!");
            Abort();
        }
    sel->First();
}

bool VerificaSelecaoEncerramentoMDFe(TQuery* sel) {
    if (!sel->IsEmpty()) return true;
    Aviso("Atenção! Selecione uma MDFe para prosseguir! ");
    return false;
}

void AbreObservacoesMDFe(TComponent* tela, IImplementsEdoc* edoc, TQuery* sel, TQuery* observacoes, TDataSource* fonte) {
    VerificaSelecaoObservacaoMDFe(sel);
    observacoes->Close();
    // The query takes three document keys. The other two are bound to null, so ID_MDFE is the only
    // one holding a value.
    observacoes->ParamByName("ID_NOTA_FISCAL")->SetValue(Variant());
    observacoes->ParamByName("ID_CTE")->SetValue(Variant());
    observacoes->ParamByName("ID_MDFE")->SetValue(sel->FieldByName("ID_MDFE")->Value());
    observacoes->Open();
    // Freed on leaving the function, also by an exception. The setters come first because
    // ShowModal returns only once the editor is closed.
    std::unique_ptr<TF_eDocObservacao, TComponentFree> f(new TF_eDocObservacao(tela));
    f->prc_set_situacaoDocumento(Txt(sel, "SITUACAO_MDFE"));
    // The type is read from the first observation; with none stored there is no row to read, so it
    // goes in blank.
    f->prc_set_tipoObservacao(observacoes->IsEmpty() ? std::string() : Txt(observacoes, "TIPO"));
    f->prc_set_database(TDatabase::FindDatabase("Data_Base"));
    f->prc_set_dsObservacoes(fonte);
    f->prc_set_telaEdoc(edoc);
    f->ShowModal();
}

Variant PesquisarCondutor() {
    // Created on first use, owned by Application and kept for later look-ups.
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = new TF_PesquisaGlobal5(Application);
    // MAX makes the subquery yield exactly one value. If no driver function is configured that
    // value is null, the comparison matches nobody and the list is empty.
    return F_PesquisaGlobal5->Open(
        "SELECT f.codigo_funcionario \"Código\", e.cpf_cnpj \"CPF\", e.nome \"Nome\" "
        "FROM kodru_rh.funcionario f, kodru_ven.entidade e WHERE e.id_entidade = f.id_entidade "
        "AND f.codigo_funcao = (SELECT MAX(codigo_funcao_motorista) FROM kodru.config_kodru) ORDER BY 1",
        1, 2, 3, pgWordSearch, "Código");
}

void InserirCondutorMDFe(const TContextoCondutorMDFe& c, const Variant& codigo) {
    // A look-up closed without a choice ends here, with nothing logged or posted.
    if (codigo.IsNullOrEmpty()) return;
    c.dadosCondutor->Close();
    c.dadosCondutor->ParamByName("CODIGO")->SetValue(codigo);
    c.dadosCondutor->Open();
    c.log("Configurando a Inserção do Condutor...", clBlack);
    if (c.dadosCondutor->IsEmpty()) {
        c.log("Condutor " + VarToStr(codigo) + "não localizado...", clRed);
        return;
    }
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    // Reopened so that the states tested below are read from the database again.
    c.selecionados->Close();
    c.selecionados->Open();
    for (c.selecionados->First(); !c.selecionados->Eof(); c.selecionados->Next()) {
        // The state is tested row by row, not beforehand. With A, A, D, A the first two are
        // already posted and committed, the third stops the walk and the fourth is not reached.
        if (Txt(c.selecionados, "SITUACAO_MDFE") != "A") {
            Aviso("Atenção! Somente é permitido inserir um novo condutor para uma MDFe na situação \"Autorizada\"!");
            c.limparLog();
            return;
        }
        const Variant id = c.selecionados->FieldByName("ID_MDFE")->Value();
        c.log("Configurando a Inserção do Condutor...", clBlack);
        const bool propria = db && !db->InTransaction();
        try {
            if (propria) db->StartTransaction();
            c.encerramento->Close();
            c.encerramento->ParamByName("ID_MDFE")->SetValue(id);
            c.encerramento->Open();
            c.log("Carregando dados Condutor...", clBlack);
            c.log("Recebendo Retorno...", clBlack);
            const std::string resposta = c.manager->Post(
                "/ManagerAPIWeb/mdfe/inccond",
                {{"ChaveNota", Txt(c.encerramento, "CHAVE_ACESSO")}, {"DHEvento", Txt(c.encerramento, "DATA_HORA_EVENTO")},
                 {"NumProtocolo", Txt(c.encerramento, "NUMERO_PROTOCOLO")}, {"SequenciaEvento", "1"}, {"Documento", "ICO"},
                 {"NomeCondutor", Txt(c.dadosCondutor, "NOME")}, {"CPFCondutor", Txt(c.dadosCondutor, "CPF_CNPJ")}});
            // Must stay ahead of the insert: when the reply is turned into an exception, no driver
            // row is written.
            c.manager->validaException(resposta);
            GravarCondutorMDFe(c.dadosCondutor, id);
            if (db && db->InTransaction()) db->Commit();
        } catch (const std::exception& e) {
            if (db && db->InTransaction()) db->Rollback();
            // Leaves the loop as well: the remaining manifests are not tried, while those
            // committed earlier stay.
            throw Exception(e.what());
        }
    }
}

}  // namespace edoc_mdfe
