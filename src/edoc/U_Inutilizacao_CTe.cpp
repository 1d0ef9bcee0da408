/*
 * Voids a range of CT-e numbers through the e-document manager's web API and stores the protocol
 * that comes back. Everything the user enters, apart from the year, ends up in one record of
 * Q_inutilizacaoCTe. The company choice proposes an issuer, and the issuer code, whether typed,
 * searched or proposed, is resolved in edtEmitenteExit, which also reloads the history grid.
 * B_GravaClick asks for confirmation and hands over to inutiliza, which validates, calls the
 * manager and only then writes the row, so a refused or failed request leaves no row in the table.
 */
#include "src/edoc/U_Inutilizacao_CTe.h"

#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_Inutilizacao_eDoc.h"
#include "src/edoc/U_eDocCliente.h"
#include "src/core/U_Consulta.h"

TF_Inutilizacao_CTe* F_Inutilizacao_CTe = nullptr;

namespace {

using vs::dados::QueryPtr;

// Creates a component in code and names it. The parent applies only to visual controls: the
// compile-time test drops SetParent for queries and data sources, which is why those callers pass
// nullptr.
template <class C>
C* Cria(TComponent* dono, TWinControl* pai, const char* nome) {
    auto* c = new C(dono);
    c->SetName(nome);
    if constexpr (std::is_base_of_v<TControl, C>) c->SetParent(pai);
    return c;
}

using vs::dados::Consulta;

// Two-digit year by the database clock, not the workstation's: during 2031 it gives "31". FormShow
// proposes it and inutiliza uses it as the upper limit.
std::string AnoDoBanco() {
    auto q = Consulta("SELECT TO_CHAR(SYSDATE,'YY') ANO FROM DUAL");
    q->Open();
    return q->FieldByName("ANO")->AsString();
}

// Carriers that issue CT-e.
const char* kEmitentes =
    "SELECT E.CODIGO_ENTIDADE, E.NOME, E.ID_ENTIDADE FROM KODRU_VEN.ENTIDADE E, KODRU_VEN.TRANSPORTADORA T"
    " WHERE T.ID_ENTIDADE = E.ID_ENTIDADE AND T.GERAR_CONHECIMENTO_TRANSPORTE = 1";

}  // namespace

TF_Inutilizacao_CTe::TF_Inutilizacao_CTe(TComponent* AOwner) : TF_DetailGrid5(AOwner) {
    SetName("F_Inutilizacao_CTe");
    SetCaption("Inutilização CTe");
    B_Grava->SetCaption("&Inutilizar");
    B_Grava->SetHint("Inutiliza faixa de numeração");
    B_Novo->SetVisible(false);

    Q_inutilizacaoCTe = Cria<TQuery>(this, nullptr, "Q_inutilizacaoCTe");
    Q_inutilizacaoCTe->DatabaseName = "Data_Base";
    // Post only keeps the row in the local cache; the INSERT reaches the database at ApplyUpdates
    // in inutiliza.
    Q_inutilizacaoCTe->CachedUpdates = true;
    // The outer joins keep the row even when company or issuer is null, and BeforePost below can
    // clear the company. RAZAO_SOCIAL, NOME and CNPJ come from the joined tables and are absent
    // from the INSERT.
    Q_inutilizacaoCTe->SQL.SetText(
        "SELECT /*9037*/ I.ID_CTE_INUTILIZACAO, I.SERIE, I.NUMERO_INICIAL, I.NUMERO_FINAL, I.MOTIVO, I.CODIGO_EMPRESA,"
        " I.NUMERO_PROTOCOLO, I.ID_ENTIDADE_EMIT, EM.RAZAO_SOCIAL, E.NOME, KODRU.SO_NUMERO(NVL(E.CPF_CNPJ, E.CGC)) CNPJ\n"
        "  FROM KODRU_FIS.CTE_INUTILIZACAO I, KODRU_FIS.EMPRESA EM, KODRU_VEN.ENTIDADE E\n"
        " WHERE EM.CODIGO_EMPRESA(+) = I.CODIGO_EMPRESA AND E.ID_ENTIDADE(+) = I.ID_ENTIDADE_EMIT\n"
        "   AND I.ID_CTE_INUTILIZACAO = :ID_CTE_INUTILIZACAO");
    // The query joins three tables, so the statement to write it has to be given. Creation date
    // and user are filled by the database server, not from fields of the record.
    UpdateSQL1 = Cria<TUpdateSQL>(this, nullptr, "UpdateSQL1");
    UpdateSQL1->InsertSQL.SetText(
        "INSERT INTO KODRU_FIS.CTE_INUTILIZACAO (ID_CTE_INUTILIZACAO, SERIE, NUMERO_INICIAL, NUMERO_FINAL, DATA_CRIACAO,"
        " USUARIO_CRIACAO, MOTIVO, CODIGO_EMPRESA, NUMERO_PROTOCOLO, ID_ENTIDADE_EMIT)\n"
        "VALUES (:ID_CTE_INUTILIZACAO, :SERIE, :NUMERO_INICIAL, :NUMERO_FINAL, SYSDATE, USER, :MOTIVO, :CODIGO_EMPRESA,"
        " :NUMERO_PROTOCOLO, :ID_ENTIDADE_EMIT)");
    Q_inutilizacaoCTe->SetUpdateObject(UpdateSQL1);
    // The key is drawn as soon as a record is started, not when it is saved, so an abandoned
    // record leaves a gap in the sequence.
    Q_inutilizacaoCTe->OnNewRecord = [](TDataSet* d) {
        d->FieldByName("ID_CTE_INUTILIZACAO")->SetAsFloat(ProximaSequencia("KODRU_FIS.SQ_CTE_INUTILIZACAO"));
    };
    // An empty idEmitenteProprio_ means EmitentePadrao found no issuer with the company's own
    // CNPJ. The row is then stored under its issuer alone, without the company that inutiliza put
    // in.
    Q_inutilizacaoCTe->BeforePost = [this](TDataSet* d) {
        if (VarIsNullOrEmpty(idEmitenteProprio_)) d->FieldByName("CODIGO_EMPRESA")->Clear();
    };
    DS_inutilizacaoCTe = Cria<TDataSource>(this, nullptr, "DS_inutilizacaoCTe");
    DS_inutilizacaoCTe->SetDataSet(Q_inutilizacaoCTe);

    Q_Inutilizacoes = Cria<TQuery>(this, nullptr, "Q_Inutilizacoes");
    Q_Inutilizacoes->DatabaseName = "Data_Base";
    // History goes by issuer, not by company, newest first, and shows only ranges that got a
    // protocol. A null issuer matches nothing, so the grid is then empty.
    Q_Inutilizacoes->SQL.SetText(
        "SELECT ID_CTE_INUTILIZACAO, SERIE, NUMERO_INICIAL, NUMERO_FINAL, SUBSTR(MOTIVO,1,250) MOTIVO, DATA_CRIACAO,"
        " NUMERO_PROTOCOLO, USUARIO_CRIACAO\n"
        "  FROM KODRU_FIS.CTE_INUTILIZACAO\n"
        " WHERE ID_ENTIDADE_EMIT = :ID_ENTIDADE_EMIT AND NUMERO_PROTOCOLO IS NOT NULL\n"
        " ORDER BY DATA_CRIACAO DESC, ID_CTE_INUTILIZACAO DESC");
    DS_Inutilizacoes = Cria<TDataSource>(this, nullptr, "DS_Inutilizacoes");
    DS_Inutilizacoes->SetDataSet(Q_Inutilizacoes);

    cbEmpresa = Cria<TComboBox>(this, this, "cbEmpresa");
    cbEmpresa->SetStyle(csDropDownList);
    cbEmpresa->OnChange = [this](TObject* s) { cbEmpresaChange(s); };
    edtEmitente = Cria<TEdit>(this, this, "edtEmitente");
    edtEmitente->OnExit = [this](TObject* s) { edtEmitenteExit(s); };
    edtEmitente->OnKeyDown = [this](TObject*, unsigned short& Key, TShiftState) {
        if (Key == VK_F3) btnPesquisaEmitente->Click();
    };
    btnPesquisaEmitente = Cria<TSpeedButton>(this, this, "btnPesquisaEmitente");
    btnPesquisaEmitente->OnClick = [this](TObject* s) { btnPesquisaEmitenteClick(s); };
    lblNomeEmitente = Cria<TLabel>(this, this, "lblNomeEmitente");
    // Binds an edit to a field of the record being filled. DS_inutilizacaoCTe must already exist
    // when this runs, so the data sources are created before the controls.
    auto edita = [this](TDBEdit* e, const char* campo) {
        e->SetDataSource(DS_inutilizacaoCTe);
        e->SetDataField(campo);
    };
    DBEditSerie = Cria<TDBEdit>(this, this, "DBEditSerie");
    edita(DBEditSerie, "SERIE");
    DBEditFaixaInicial = Cria<TDBEdit>(this, this, "DBEditFaixaInicial");
    edita(DBEditFaixaInicial, "NUMERO_INICIAL");
    DBEditFaixaFinal = Cria<TDBEdit>(this, this, "DBEditFaixaFinal");
    edita(DBEditFaixaFinal, "NUMERO_FINAL");
    DBMemoMotivo = Cria<TDBMemo>(this, this, "DBMemoMotivo");
    DBMemoMotivo->SetDataSource(DS_inutilizacaoCTe);
    DBMemoMotivo->SetDataField("MOTIVO");
    edtAno = Cria<TEdit>(this, this, "edtAno");
    edtAno->SetMaxLength(2);
    const std::pair<const char*, TWinControl*> rotulos[] = {
        {"Empresa", cbEmpresa},           {"Emitente", edtEmitente},         {"Série", DBEditSerie},
        {"Faixa Inicial", DBEditFaixaInicial}, {"Faixa Final", DBEditFaixaFinal}, {"Motivo", DBMemoMotivo},
        {"Ano", edtAno}};
    // Each label takes its name from its control, for example "LabeledtAno", so the controls must
    // be created and named before this loop.
    for (const auto& [titulo, controle] : rotulos) {
        auto* l = Cria<TLabel>(this, this, ("Label" + controle->Name()).c_str());
        l->SetCaption(titulo);
        l->SetFocusControl(controle);
    }
    DBGrid1 = Cria<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->SetDataSource(DS_Inutilizacoes);
    const std::pair<const char*, const char*> colunas[] = {{"SERIE", "Série"},       {"NUMERO_INICIAL", "Faixa Inicial"},
                                                           {"NUMERO_FINAL", "Faixa Final"}, {"MOTIVO", "Motivo"},
                                                           {"DATA_CRIACAO", "Data"},  {"NUMERO_PROTOCOLO", "Protocolo"},
                                                           {"USUARIO_CRIACAO", "Usuário"}};
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = DBGrid1->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
}

// empresas_ runs parallel to the combo's items: with the third item chosen, index 2 returns
// empresas_[2]. No choice (index -1) returns 0.
double TF_Inutilizacao_CTe::EmpresaEscolhida() const {
    const int i = cbEmpresa->ItemIndex();
    return i >= 0 && i < static_cast<int>(empresas_.size()) ? empresas_[i] : 0;
}

// The query is closed first so that Open runs it again with the new issuer. The issuer is read
// from the current record, so callers set ID_ENTIDADE_EMIT before calling.
void TF_Inutilizacao_CTe::AtualizaHistorico() {
    Q_Inutilizacoes->Close();
    Q_Inutilizacoes->ParamByName("ID_ENTIDADE_EMIT")->SetValue(Q_inutilizacaoCTe->FieldByName("ID_ENTIDADE_EMIT")->Value());
    Q_Inutilizacoes->Open();
}

void TF_Inutilizacao_CTe::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    edtAno->SetText(AnoDoBanco());
    Q_inutilizacaoCTe->Close();
    // Key -1 is there to open the query without a stored row; Edit further down then starts a new
    // record, since editing an empty dataset inserts.
    Q_inutilizacaoCTe->ParamByName("ID_CTE_INUTILIZACAO")->SetAsFloat(-1);
    Q_inutilizacaoCTe->Open();
    // Only companies the user is permitted to see are offered. Code 1 is shown as "(01) " plus the
    // name, and the sort is on that text.
    auto q = Consulta(
        "SELECT E.CODIGO_EMPRESA, '(' || LPAD(E.CODIGO_EMPRESA, 2, '0') || ') ' || E.RAZAO_SOCIAL NOME\n"
        "  FROM KODRU_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KODRU.EMPRESAS_PERMITIDAS)\n"
        " ORDER BY 2");
    q->Open();
    cbEmpresa->Items()->Clear();
    empresas_.clear();
    const double atual = VarIsNullOrEmpty(EmpresaAtual()) ? 0 : EmpresaAtual().AsFloat();
    int escolhida = -1;
    for (; !q->Eof(); q->Next()) {
        // Taken before the push_back, the current size is the index this company is about to get:
        // with two already in the list, the match is item 2.
        if (q->FieldByName("CODIGO_EMPRESA")->AsFloat() == atual) escolhida = static_cast<int>(empresas_.size());
        empresas_.push_back(q->FieldByName("CODIGO_EMPRESA")->AsFloat());
        cbEmpresa->Items()->Add(q->FieldByName("NOME")->AsString());
    }
    cbEmpresa->SetItemIndex(escolhida);
    Q_inutilizacaoCTe->Edit();
    if (!Q_inutilizacaoCTe->FieldByName("ID_ENTIDADE_EMIT")->IsNull()) AtualizaHistorico();
    // An issuer preset in vEmitente is handled as if the user had typed its code, and focus moves
    // on to the series. EmitentePadrao is not called on this path.
    if (vEmitente > 0) {
        edtEmitente->SetText(FormatFloat("0", vEmitente));
        edtEmitenteExit(edtEmitente);
        // SetFocus raises an exception on a control that cannot take focus, hence the test.
        if (DBEditSerie->CanFocus()) DBEditSerie->SetFocus();
    } else {
        EmitentePadrao();
    }
}

void TF_Inutilizacao_CTe::cbEmpresaChange(TObject*) {
    AtualizaHistorico();
    EmitentePadrao();
}

// Proposes the issuing carrier whose CNPJ equals the chosen company's. Both sides are reduced to
// digits, so differences in punctuation do not matter. When there is no match, the issuer already
// on the form stays.
void TF_Inutilizacao_CTe::EmitentePadrao() {
    // Reset before the search, so that the early return leaves it empty instead of holding the
    // previous company's issuer; BeforePost depends on this.
    idEmitenteProprio_ = Variant();
    auto q = Consulta(std::string("SELECT X.ID_ENTIDADE, X.CODIGO_ENTIDADE FROM (") + kEmitentes +
                      ") X, KODRU_VEN.ENTIDADE E, KODRU_FIS.EMPRESA EM\n"
                      " WHERE E.ID_ENTIDADE = X.ID_ENTIDADE AND EM.CODIGO_EMPRESA = :EMPRESA\n"
                      "   AND KODRU.SO_NUMERO(NVL(E.CPF_CNPJ, E.CGC)) = KODRU.SO_NUMERO(EM.CGC)");
    q->ParamByName("EMPRESA")->SetAsFloat(EmpresaEscolhida());
    q->Open();
    if (q->IsEmpty()) return;
    Q_inutilizacaoCTe->Edit();
    Q_inutilizacaoCTe->FieldByName("ID_ENTIDADE_EMIT")->SetValue(q->FieldByName("ID_ENTIDADE")->Value());
    idEmitenteProprio_ = q->FieldByName("ID_ENTIDADE")->Value();
    // A code already in the box wins: "57" stays, while a blank, "0" or non-numeric text is
    // replaced. edtEmitenteExit then resolves whatever the box holds and overwrites the
    // ID_ENTIDADE_EMIT set above.
    if (StrToFloatDef(Trim(edtEmitente->Text()), 0) == 0) edtEmitente->SetText(q->FieldByName("CODIGO_ENTIDADE")->AsString());
    edtEmitenteExit(edtEmitente);
}

void TF_Inutilizacao_CTe::btnPesquisaEmitenteClick(TObject*) {
    // The search form is created on first use and shared through its global pointer; Application
    // owns it.
    if (!F_PesquisaGlobal5) F_PesquisaGlobal5 = new TF_PesquisaGlobal5(Application);
    const Variant v = F_PesquisaGlobal5->Open(
        std::string("SELECT CODIGO_ENTIDADE \"Emitente\", NOME \"Razão Social\", ID_ENTIDADE FROM (") + kEmitentes + ")", 3, 2, 1,
        pgWordSearch, "\"Razão Social\"");
    if (!VarIsNullOrEmpty(v)) {
        // The search hands back ID_ENTIDADE, but the box shows CODIGO_ENTIDADE, so the code is
        // looked up before edtEmitenteExit reads it.
        auto q = Consulta(std::string("SELECT CODIGO_ENTIDADE FROM (") + kEmitentes + ") WHERE ID_ENTIDADE = :ID");
        q->ParamByName("ID")->SetValue(v);
        q->Open();
        Q_inutilizacaoCTe->Edit();
        Q_inutilizacaoCTe->FieldByName("ID_ENTIDADE_EMIT")->SetValue(v);
        edtEmitente->SetText(q->FieldByName("CODIGO_ENTIDADE")->AsString());
    }
    edtEmitenteExit(edtEmitente);
}

// Turns the typed code into the record's issuer and name. Other paths fill the box and call this
// too, so name, record and history stay in step.
void TF_Inutilizacao_CTe::edtEmitenteExit(TObject*) {
    const double codigo = StrToFloatDef(Trim(edtEmitente->Text()), 0);
    // Blank, zero or non-numeric text ends here, with record, name and history unchanged.
    if (codigo == 0) return;
    auto q = Consulta(std::string("SELECT ID_ENTIDADE, NOME FROM (") + kEmitentes + ") WHERE CODIGO_ENTIDADE = :CODIGO");
    q->ParamByName("CODIGO")->SetAsFloat(codigo);
    q->Open();
    lblNomeEmitente->SetCaption(q->IsEmpty() ? "" : q->FieldByName("NOME")->AsString());
    Q_inutilizacaoCTe->Edit();
    if (q->IsEmpty()) {
        // An unknown code clears the issuer, so inutiliza passes temEmitente as false to the
        // validation.
        Q_inutilizacaoCTe->FieldByName("ID_ENTIDADE_EMIT")->Clear();
        Q_inutilizacaoCTe->FieldByName("NOME")->Clear();
    } else {
        Q_inutilizacaoCTe->FieldByName("ID_ENTIDADE_EMIT")->SetValue(q->FieldByName("ID_ENTIDADE")->Value());
        Q_inutilizacaoCTe->FieldByName("NOME")->SetValue(q->FieldByName("NOME")->Value());
    }
    AtualizaHistorico();
}

void TF_Inutilizacao_CTe::B_GravaClick(TObject*) {
    ExecutaOnExit();
    if (Application->MessageBox("Deseja realmente Inutilizar essa faixa de numeração?", "Confirmação",
                                MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    inutiliza();
}

void TF_Inutilizacao_CTe::inutiliza() {
    TQuery* d = Q_inutilizacaoCTe;
    // Active is tested first because reading a field of a closed query raises an exception.
    const bool temEmitente = d->Active() && !d->FieldByName("ID_ENTIDADE_EMIT")->IsNull();
    if (!inutilizacao::ValidaFaixa(*d, true, temEmitente)) return;
    const std::string ano = Trim(edtAno->Text());
    if (!inutilizacao::AnoValido(ano, AnoDoBanco())) {
        MessageDlg("O Ano da faixa deve ter dois dígitos e não pode ser posterior ao ano atual!", mtError, {mbOK});
        return;
    }
    try {
        const double empresa = EmpresaEscolhida();
        d->Edit();
        d->FieldByName("CODIGO_EMPRESA")->SetAsFloat(empresa);
        // The two tables are not joined to each other: the parameters follow the company and the
        // CNPJ follows the issuer. The result is therefore empty when either one is missing.
        auto p = Consulta(
            "SELECT P.MENSAGEIRO, P.EDOC_HOST, P.EDOC_PORTA, P.EDOC_GRUPO, P.EDOC_USUARIO, P.EDOC_SENHA,"
            " KODRU.SO_NUMERO(NVL(E.CPF_CNPJ, E.CGC)) CNPJ\n"
            "  FROM KODRU_NFE.PARAMETROS P, KODRU_VEN.ENTIDADE E\n"
            " WHERE P.CODIGO_EMPRESA = :EMPRESA AND E.ID_ENTIDADE = :EMITENTE");
        p->ParamByName("EMPRESA")->SetAsFloat(empresa);
        p->ParamByName("EMITENTE")->SetValue(d->FieldByName("ID_ENTIDADE_EMIT")->Value());
        p->Open();
        if (p->IsEmpty()) {
            MessageDlg("Parâmetros não cadastrados para empresa " + FormatFloat("0", empresa) + "! Por Favor verifique!", mtError, {mbOK});
            return;
        }
        // Only companies whose messenger is "M" go on to the manager; the others stop at the
        // notice with nothing sent.
        if (p->FieldByName("MENSAGEIRO")->AsString() != "M") {
            MessageDlg("A partir de 24/04/2023 para ambientes de homologação e 26/06/2023 para ambientes de produção o serviço de "
                       "Inutilização de CT-e será desativado pela SEFAZ conforme Norma Técnica 2023.001",
                       mtError, {mbOK});
            return;
        }
        const std::string cnpj = p->FieldByName("CNPJ")->AsString();
        TClienteManagerEdoc cliente;
        cliente.Configura(p->FieldByName("EDOC_HOST")->AsString(), p->FieldByName("EDOC_PORTA")->AsString(),
                          p->FieldByName("EDOC_GRUPO")->AsString(), p->FieldByName("EDOC_USUARIO")->AsString(),
                          p->FieldByName("EDOC_SENHA")->AsString(), "", cnpj);
        const TCamposManager campos = {{"Ano", ano},
                                       {"cnpj", cnpj},
                                       {"Serie", d->FieldByName("SERIE")->AsString()},
                                       {"CTIni", d->FieldByName("NUMERO_INICIAL")->AsString()},
                                       {"CTFin", d->FieldByName("NUMERO_FINAL")->AsString()},
                                       {"Justificativa", d->FieldByName("MOTIVO")->AsString()}};
        std::string arquivo;
        // The same fields are also sent as one text of name=value lines: series 1 becomes
        // "Serie=1" followed by CR LF.
        for (const auto& [nome, valor] : campos) arquivo += nome + "=" + valor + "\r\n";
        // "arquivo" is added to a copy once the text is complete, so the text does not contain
        // itself.
        TCamposManager envio = campos;
        envio.emplace_back("arquivo", arquivo);
        const std::string retorno = cliente.Post("/ManagerAPIWeb/cte/inutiliza", envio);
        // Runs before the answer is parsed; an exception here goes to the handlers below, and no
        // row is posted.
        inutilizacao::validaException(retorno);
        std::string protocolo, texto;
        inutilizacao::LeRetorno(retorno, true, protocolo, texto);
        setarProtocolo(protocolo);
        setarRetorno(texto);
        // Set before Post, since the history lists only rows with a protocol.
        d->FieldByName("NUMERO_PROTOCOLO")->SetAsString(protocolo);
        // Post moves the record to the cache, ApplyUpdates sends the INSERT and CommitUpdates
        // empties the cache. Without the last step the row would still count as pending at the
        // next ApplyUpdates.
        d->Post();
        d->ApplyUpdates();
        d->CommitUpdates();
        MessageDlg(texto, mtInformation, {mbOK});
        // Saved before Append, which moves to a blank record. Putting it back lets the user enter
        // another range for the same issuer and gives AtualizaHistorico the issuer it reads.
        const Variant emitente = d->FieldByName("ID_ENTIDADE_EMIT")->Value();
        d->Append();
        d->FieldByName("ID_ENTIDADE_EMIT")->SetValue(emitente);
        AtualizaHistorico();
    } catch (const EAbort&) {
        // EAbort is the silent exception; without this handler the general one below would show it
        // as an error.
        throw;
    } catch (const std::exception& e) {
        MessageDlg(std::string("Problemas ao inutilizar faixa de numeração!\r") + e.what(), mtError, {mbOK});
    }
}
