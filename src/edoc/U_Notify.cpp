/*
 * Queues e-mail notices in the database and lets the user compose them for a list of partners. In
 * the editor, gerenciarNotificacoes must run first: it loads senders and recipients and keeps the
 * process, table, company and partner list that the buttons use later. On sending, the selected
 * rows become TNotificacoes objects, which are validated, have their addresses recorded and then
 * go to notificar; other modules can hand notificar a list of their own. There the placeholders
 * are filled in and each notice is inserted with its files. A notice owns its tags and
 * attachments, so the editor gives it copies.
 */
#include "src/edoc/U_Notify.h"

#include <memory>
#include <set>
#include <tuple>

#include "platform/data/DBTables.h"
#include "platform/os/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ShellAPI.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"

// ---------------------------------------------------------------- notice objects

TEntidade::TEntidade() : ListaTags(new TStringList) {}

// The string list does not free its objects, so the tags are deleted while the list can still
// reach them.
TEntidade::~TEntidade() {
    for (int i = 0; i < ListaTags->Count(); ++i) delete ListaTags->Objects(i);
    delete ListaTags;
}

// The placeholder text becomes the list key, which is how notificar finds the LISTA_ANEXO tag. The
// key is taken here once; changing variavel later does not update it.
void TEntidade::adicionarTag(TTag* tag) { ListaTags->AddObject(VarToStr(tag->variavel), tag); }

void TEntidade::adicionarTag(const Variant& variavel, const Variant& valor) { adicionarTag(new TTag(variavel, valor)); }

// Makes new TTag objects instead of sharing the pointers, because both recipients delete their own
// tags. The copies are appended to the tags already present.
void TEntidade::copiarTags(const TEntidade& outra) {
    for (int i = 0; i < outra.ListaTags->Count(); ++i) {
        auto* t = static_cast<TTag*>(outra.ListaTags->Objects(i));
        adicionarTag(t->variavel, t->valor);
    }
}

TNotificacoes::TNotificacoes() : ListaAnexos(new TStringList), Entidade(new TEntidade) {}

// Attachments are freed here one by one; the tags go with Entidade, whose destructor deletes them.
TNotificacoes::~TNotificacoes() {
    for (int i = 0; i < ListaAnexos->Count(); ++i) delete ListaAnexos->Objects(i);
    delete ListaAnexos;
    delete Entidade;
}

// ---------------------------------------------------------------- helpers

std::string FormataTamanhoArquivo(std::int64_t Tamanho) {
    const double t = static_cast<double>(Tamanho);
    // Limits are inclusive, so exactly 1024 is still shown in bytes. Above that the value is
    // divided by the unit: 1536 / 1024 gives 1.5 Kb, and 2621440 / 1048576 gives 2.5 Mb.
    if (Tamanho <= 1024) return FormatFloat("#.##", t) + " bytes";
    if (Tamanho <= 1048576) return FormatFloat("#.##", t / 1024) + " Kb";
    if (Tamanho <= 1073741824) return FormatFloat("#.##", t / 1048576) + " Mb";
    return FormatFloat("#.##", t / 1073741824) + " Gb";
}

// A plausibility check on one address, without spaces trimmed or lists split; callers do that
// first. The shortest accepted length is 8, and empty text fails at once, which also keeps front()
// and back() below valid.
bool ValidaEmail(const std::string& Email) {
    static const std::string proibidos = "àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ*;:/\\|#$%&*§!()][{}<>˜ˆ´ªº+¹²³";
    if (Length(Email) <= 7) return false;
    const size_t arroba = Email.find('@');
    // Exactly one @ is required; the second search starts just after the first hit.
    if (arroba == std::string::npos || Email.find('@', arroba + 1) != std::string::npos) return false;
    if (Email.find('.') == std::string::npos) return false;
    const char ini = Email.front(), fim = Email.back();
    if (ini == '.' || ini == '@' || fim == '.' || fim == '@') return false;
    // Both neighbours of the @ exist, because the line above has already refused an @ in first or
    // last place. Keep the two checks in this order.
    if (Email[arroba + 1] == '.' || Email[arroba - 1] == '.') return false;
    // Compared character by character (the forbidden list holds multi-byte letters).
    for (int i = 1; i <= Length(proibidos); ++i)
        if (Email.find(Copy(proibidos, i, 1)) != std::string::npos) return false;
    return true;
}

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// The query has no owner component, so the returned pointer alone keeps it alive and frees it at
// the end of the caller's scope, also when an exception passes through.
QueryPtr NovaConsulta(const std::string& sql) {
    QueryPtr q(new TQuery(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    return q;
}

std::string Texto(const Variant& v) { return VarToStr(v); }

// The process's own e-mail type: "FI" for process 1, "CP" for 2, "PE" otherwise.
std::string TipoDoProcesso(int processo) { return processo == 1 ? "FI" : processo == 2 ? "CP" : "PE"; }

// Empty parts are kept: "a;;b" gives three parts, "a;" gives two and empty text gives one empty
// part. The validation refuses such empty parts, while GravaEmailsEntidade skips them.
std::vector<std::string> Partes(const std::string& texto, char sep) {
    std::vector<std::string> r;
    size_t i = 0;
    for (;;) {
        size_t f = texto.find(sep, i);
        r.push_back(texto.substr(i, f == std::string::npos ? std::string::npos : f - i));
        if (f == std::string::npos) break;
        i = f + 1;
    }
    return r;
}

}  // namespace

// ---------------------------------------------------------------- queue

TF_Notify::TF_Notify(TComponent* AOwner) : TF_Single_Form5(AOwner) {
    SetName("F_Notify");
    SetCaption("Notificação");
    // Creates a button and ties its click to a member function. The parent is the form at first;
    // the attachment buttons are moved into pnlAnexos afterwards so that they hide together with
    // the panel.
    auto botao = [this](const char* nome, const char* caption, void (TF_Notify::*h)(TObject*)) {
        auto* b = new TButton(this);
        b->SetName(nome);
        b->SetParent(this);
        b->SetCaption(caption);
        b->OnClick = [this, h](TObject* s) { (this->*h)(s); };
        return b;
    };
    qryRemetente = new TQuery(this);
    qryRemetente->SetName("qryRemetente");
    qryRemetente->DatabaseName = "Data_Base";
    // Two sources are joined: the default sender of the process and the addresses of the employee
    // whose USERNAME matches the database user. PROCESSO must be set before opening, as
    // gerenciarNotificacoes does.
    qryRemetente->SQL.SetText(
        "SELECT REMETENTE_DEFAULT EMAIL FROM KODRU.PROCESSO_NOTIFICACAO WHERE ID_PROCESSO_NOTIFICACAO = :PROCESSO\n"
        "UNION ALL\n"
        "SELECT E.EMAIL FROM KODRU_RH.FUNCIONARIO F, KODRU_VEN.ENTIDADE_EMAIL E\n"
        " WHERE TRIM(F.USERNAME) = TRIM(USER) AND E.ID_ENTIDADE = F.ID_ENTIDADE");
    cbxRemetente = new TComboBox(this);
    cbxRemetente->SetName("cbxRemetente");
    cbxRemetente->SetParent(this);
    edtAssunto = new TEdit(this);
    edtAssunto->SetName("edtAssunto");
    edtAssunto->SetParent(this);
    btnAssunto = new TSpeedButton(this);
    btnAssunto->SetName("btnAssunto");
    btnAssunto->SetParent(this);
    btnAssunto->OnClick = [this](TObject* s) { btnAssuntoClick(s); };
    mmMensagem = new TMemo(this);
    mmMensagem->SetName("mmMensagem");
    mmMensagem->SetParent(this);
    mmMensagem->SetHeight(248);
    for (const auto& [nome, titulo, controle] : {std::tuple<const char*, const char*, TWinControl*>{
                                                     "lblRemetente", "Remetente", cbxRemetente},
                                                 {"lblAssunto", "Assunto", edtAssunto},
                                                 {"lblMensagem", "Mensagem", mmMensagem}}) {
        auto* l = new TLabel(this);
        l->SetName(nome);
        l->SetParent(this);
        l->SetCaption(titulo);
        // Links the label to its control, so that the label's shortcut would move the focus there.
        l->SetFocusControl(controle);
    }

    mdDestinatarios = new TRxMemoryData(this);
    mdDestinatarios->SetName("mdDestinatarios");
    mdDestinatarios->FieldDefs.Add("SELECIONADO", ftInteger);
    mdDestinatarios->FieldDefs.Add("ID_ENTIDADE", ftFloat);
    mdDestinatarios->FieldDefs.Add("CODIGO", ftFloat);
    mdDestinatarios->FieldDefs.Add("RAZAO_SOCIAL", ftString, 150);
    // Wide because one field holds all addresses of a recipient, joined with semicolons.
    mdDestinatarios->FieldDefs.Add("EMAIL", ftString, 4000);
    dsDestinatarios = new TDataSource(this);
    dsDestinatarios->SetName("dsDestinatarios");
    dsDestinatarios->SetDataSet(mdDestinatarios);
    grdDestinatarios = new TDBGrid(this);
    grdDestinatarios->SetName("grdDestinatarios");
    grdDestinatarios->SetParent(this);
    grdDestinatarios->SetDataSource(dsDestinatarios);
    const std::pair<const char*, const char*> colunas[] = {
        {"SELECIONADO", ""}, {"CODIGO", "Código"}, {"RAZAO_SOCIAL", "Razão Social"}, {"EMAIL", "e-mail"}};
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = grdDestinatarios->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    btnEmail = new TSpeedButton(this);
    btnEmail->SetName("btnEmail");
    btnEmail->SetParent(this);
    btnEmail->OnClick = [this](TObject* s) { btnEmailClick(s); };

    pnlAnexos = new TPanel(this);
    pnlAnexos->SetName("pnlAnexos");
    pnlAnexos->SetParent(this);
    lstAnexos = new TListBox(this);
    lstAnexos->SetName("lstAnexos");
    lstAnexos->SetParent(pnlAnexos);
    lstAnexos->OnDblClick = [this](TObject* s) { lstAnexosDblClick(s); };
    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->SetName("OpenDialog1");
    OpenDialog1->SetFilter("*.*");
    btnAnexar = botao("btnAnexar", "Anexar Arquivo", &TF_Notify::btnAnexarClick);
    btnAnexar->SetParent(pnlAnexos);
    btnRemoverAnexo = botao("btnRemoverAnexo", "Remover Anexo", &TF_Notify::btnRemoverAnexoClick);
    btnRemoverAnexo->SetParent(pnlAnexos);
    btnSelecionarTodos = botao("btnSelecionarTodos", "Selecionar Todos", &TF_Notify::btnSelecionarTodosClick);
    btnDesmarcarTodos = botao("btnDesmarcarTodos", "Desmarcar Todos", &TF_Notify::btnDesmarcarTodosClick);
    btnInverterSelecao = botao("btnInverterSelecao", "Inverter Seleção", &TF_Notify::btnInverterSelecaoClick);
    btnEnviar = botao("btnEnviar", "Enviar", &TF_Notify::btnEnviarClick);
    // The search form is global and belongs to Application, so it outlives this form.
    // btnEmailClick and btnAssuntoClick use it without testing the pointer and rely on this line.
    if (!F_PesquisaGlobal2) F_PesquisaGlobal2 = new TF_PesquisaGlobal2(Application);
}

// The list holds copies made by adicionarAnexo, so they are freed here. entidades_ is left alone
// because it belongs to the caller.
TF_Notify::~TF_Notify() {
    for (int i = 0; i < anexos_.Count(); ++i) delete anexos_.Objects(i);
}

std::string TF_Notify::SubstituiVariavelMensagem(TStringList* ListaTags, const std::string& mensagemOriginal) {
    std::string r = mensagemOriginal;
    // Tags are applied in list order, each on the result of the one before, so a value containing
    // the placeholder of a later tag is expanded too. Upper and lower case are treated alike.
    for (int i = 0; i < ListaTags->Count(); ++i) {
        auto* t = static_cast<TTag*>(ListaTags->Objects(i));
        const std::string v = Texto(t->variavel);
        // An empty placeholder has nothing to search for and is passed over.
        if (!v.empty()) r = StringReplace(r, v, Texto(t->valor), rfReplaceAll | rfIgnoreCase);
    }
    return r;
}

std::int64_t TF_Notify::TamanhoArquivoBytes(const std::string& Caminho) { return FileSize(Caminho); }

std::string TF_Notify::getTamanhoArquivoFormatado(const std::string& Caminho) {
    return FormataTamanhoArquivo(TamanhoArquivoBytes(Caminho));
}

// Each notice is written with its attachments in one transaction, so the sender never sees a
// notice whose files are still missing; a notice that fails leaves nothing behind. Inside a
// transaction the caller opened, the rows go with the caller's commit.
bool TF_Notify::notificar(TStringList* pListaNotificacoes) {
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    bool todas = true;
    for (int i = 0; i < pListaNotificacoes->Count(); ++i) {
        auto* n = static_cast<TNotificacoes*>(pListaNotificacoes->Objects(i));
        if (!n) continue;
        // Decided anew for each notice: a transaction is opened and committed here only if none is
        // running. With one already open, the commit is left to the caller.
        const bool propria = db && !db->InTransaction();
        // Names the step in progress for the error message; it changes once the notice row is in
        // and the attachments begin.
        std::string etapa = "Erro ao gerar Notificação. Erro: ";
        try {
            const double id = ProximaSequencia("KODRU.SQ_NOTIFICACAO");
            std::vector<TAnexo*> anexos;
            std::string nomes;
            // Attachments are matched against the idEntidade of the recipient object, not against
            // chave, so a caller must fill it in for attachments meant for one partner.
            const Variant destino = n->Entidade->idEntidade;
            for (int a = 0; a < n->ListaAnexos->Count(); ++a) {
                auto* an = static_cast<TAnexo*>(n->ListaAnexos->Objects(a));
                const double ent = VarIsNullOrEmpty(an->idEntidade) ? 0 : an->idEntidade.AsFloat();
                // An attachment for entity 0 or with no entity goes to everyone; another goes only
                // to its own recipient. With ent 7, destino 7 takes the file, while destino 8 or
                // an empty destino skips it.
                if (ent != 0 && !(!VarIsNullOrEmpty(destino) && destino.AsFloat() == ent)) continue;
                anexos.push_back(an);
                nomes += (nomes.empty() ? "" : "; ") + an->nomeArquivo;
            }
            TStringList* tags = n->Entidade->ListaTags;
            const int lista = tags->IndexOf("<LISTA_ANEXO>");
            // Must come before the substitution below, which puts the names into the text. Only
            // files kept by the filter are listed, as in "a.pdf; b.xml". The value is written into
            // the notice's own tag, and without such a tag the names are not used.
            if (lista >= 0) static_cast<TTag*>(tags->Objects(lista))->valor = nomes;
            const std::string mensagem = SubstituiVariavelMensagem(tags, Texto(n->mensagem));
            const std::string assunto = SubstituiVariavelMensagem(tags, Texto(n->assunto));
            // Opened only after numbering and substitution, so a failure in those steps has no
            // transaction to undo.
            if (propria) db->StartTransaction();
            auto q = NovaConsulta(
                "INSERT INTO KODRU.NOTIFICACAO (ID_NOTIFICACAO, ID_PROCESSO_NOTIFICACAO, DATA_CRIACAO, USUARIO_CRIACAO, TIPO,"
                " REMETENTE, DESTINATARIO, ASSUNTO, MENSAGEM, ENVIADO, TABELA, CHAVE, CODIGO_EMPRESA)"
                " VALUES (:ID, :PROCESSO, SYSDATE, TRIM(USER), 'E', :REMETENTE, :DESTINATARIO, :ASSUNTO, :MENSAGEM, 0,"
                " :TABELA, :CHAVE, :EMPRESA)");
            // The same number links the attachment rows below to this one. It was drawn before the
            // insert, so a notice that fails leaves a gap in the sequence.
            q->ParamByName("ID")->SetAsFloat(id);
            q->ParamByName("PROCESSO")->SetValue(n->idProcesso);
            q->ParamByName("REMETENTE")->SetAsString(Texto(n->remetente));
            q->ParamByName("DESTINATARIO")->SetAsString(Texto(n->destinatario));
            q->ParamByName("ASSUNTO")->SetAsString(assunto);
            q->ParamByName("MENSAGEM")->SetAsString(mensagem);
            q->ParamByName("TABELA")->SetAsString(Texto(n->tabela));
            q->ParamByName("CHAVE")->SetAsString(Texto(n->chave));
            q->ParamByName("EMPRESA")->SetValue(n->codigoEmpresa);
            q->ExecSQL();
            etapa = "Erro ao gerar Anexo Notificação. Erro: ";
            auto qa = NovaConsulta(
                "INSERT INTO KODRU.NOTIFICACAO_ANEXO (ID_NOTIFICACAO_ANEXO, ID_NOTIFICACAO, ANEXO, NOME_ARQUIVO)"
                " VALUES (:ID_ANEXO, :ID, :ANEXO, :NOME)");
            for (TAnexo* an : anexos) {
                qa->ParamByName("ID_ANEXO")->SetAsFloat(ProximaSequencia("KODRU.SQ_NOTIFICACAO_ANEXO"));
                qa->ParamByName("ID")->SetAsFloat(id);
                // The file is read now, not when it was attached, so it must still exist at
                // caminhoArquivo. A read error ends up in the catch below like a database error.
                qa->ParamByName("ANEXO")->SetAsBlob(vs::os::ReadAllBytes(an->caminhoArquivo));
                qa->ParamByName("NOME")->SetAsString(an->nomeArquivo);
                qa->ExecSQL();
            }
            if (propria) db->Commit();
        } catch (const std::exception& e) {
            // The failure may have come before StartTransaction, hence the second test. After the
            // message the loop goes on with the next notice, and the result stays false.
            if (propria && db->InTransaction()) db->Rollback();
            todas = false;
            MessageDlg(etapa + e.what(), mtError, {mbOK});
        }
    }
    return todas;
}

// ---------------------------------------------------------------- editor

std::string TF_Notify::tipoEmailProcesso() const { return TipoDoProcesso(idProcesso_); }

void TF_Notify::gerenciarNotificacoes(const std::string& tabela, TStringList* ListaEntidade, bool vExibiListaAnexos,
                                      const Variant& vCodigoEmpresa, int idTipoProcesso) {
    // Set before the address query below, since tipoEmailProcesso reads idProcesso_.
    idProcesso_ = idTipoProcesso;
    tabela_ = tabela;
    codigoEmpresa_ = vCodigoEmpresa;
    // Only the pointer is kept. The caller's list and its objects must stay alive until the user
    // has finished sending, because btnEnviarClick looks up the tags there.
    entidades_ = ListaEntidade;
    pnlAnexos->SetVisible(vExibiListaAnexos);
    // The message box takes over the room of the hidden attachment panel: 378 instead of 248.
    mmMensagem->SetHeight(vExibiListaAnexos ? 248 : 378);

    qryRemetente->Close();
    qryRemetente->ParamByName("PROCESSO")->SetAsInteger(idTipoProcesso);
    qryRemetente->Open();
    cbxRemetente->Items()->Clear();
    for (qryRemetente->First(); !qryRemetente->Eof(); qryRemetente->Next()) {
        const std::string e = qryRemetente->FieldByName("EMAIL")->AsString();
        if (!e.empty()) cbxRemetente->Items()->Add(e);
    }
    // The first address returned is preselected; with no address the box is left without a
    // selection, and an empty sender is refused on sending.
    if (cbxRemetente->Items()->Count() > 0) cbxRemetente->SetItemIndex(0);

    mdDestinatarios->Close();
    mdDestinatarios->Open();
    auto qe = NovaConsulta("SELECT CODIGO_ENTIDADE, NOME FROM KODRU_VEN.ENTIDADE WHERE ID_ENTIDADE = :ID");
    auto qm = NovaConsulta(
        "SELECT EMAIL FROM KODRU_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ID AND TIPO_MAIL = :TIPO ORDER BY ID_ENTIDADE_EMAIL");
    // A null list gives an empty grid. Each string must be a number, or StrToFloat raises, and
    // should be plain digits such as "123", because btnEnviarClick searches for the id in that
    // form.
    for (int i = 0; ListaEntidade && i < ListaEntidade->Count(); ++i) {
        const double id = StrToFloat(ListaEntidade->Strings(i));
        qe->Close();
        qe->ParamByName("ID")->SetAsFloat(id);
        qe->Open();
        std::string emails;
        // Only processes 1 and 2 load addresses here, of type FI or CP. For the others the field
        // starts empty and the user fills it in, for instance with btnEmailClick.
        if (idTipoProcesso == 1 || idTipoProcesso == 2) {
            qm->Close();
            qm->ParamByName("ID")->SetAsFloat(id);
            qm->ParamByName("TIPO")->SetAsString(tipoEmailProcesso());
            qm->Open();
            for (; !qm->Eof(); qm->Next()) emails += (emails.empty() ? "" : ";") + qm->FieldByName("EMAIL")->AsString();
        }
        mdDestinatarios->Append();
        // Recipients start out selected; btnEnviarClick takes only rows where this is 1.
        mdDestinatarios->FieldByName("SELECIONADO")->SetAsInteger(1);
        mdDestinatarios->FieldByName("ID_ENTIDADE")->SetAsFloat(id);
        mdDestinatarios->FieldByName("CODIGO")->SetValue(qe->FieldByName("CODIGO_ENTIDADE")->Value());
        mdDestinatarios->FieldByName("RAZAO_SOCIAL")->SetValue(qe->FieldByName("NOME")->Value());
        mdDestinatarios->FieldByName("EMAIL")->SetAsString(emails);
        mdDestinatarios->Post();
    }
    mdDestinatarios->First();
}

void TF_Notify::adicionarAnexo(const TAnexo& anexo, const Variant& idEntidade) {
    // The file name alone is the key, without folder or entity, so two files of the same name in
    // different folders cannot both be attached.
    if (anexos_.IndexOf(anexo.nomeArquivo) >= 0) {
        MessageDlg("ATENÇÃO: O Arquivo \" " + anexo.nomeArquivo + "\" já foi anexado. Por favor verifique.", mtWarning, {mbOK});
        return;
    }
    auto* a = new TAnexo(anexo);
    a->idEntidade = idEntidade;
    anexos_.AddObject(a->nomeArquivo, a);
    // Added at the same position as in anexos_. The click handlers and removerAnexo use one index
    // for both lists, so neither may be sorted or changed alone.
    lstAnexos->Items()->Add(a->nomeArquivo + "\t" + a->tamanhoArquivo);
}

void TF_Notify::removerAnexo(const std::string& nomeArquivo) {
    const int i = anexos_.IndexOf(nomeArquivo);
    if (i < 0) return;
    // The object goes first, while its entry still gives the pointer; then the entry leaves both
    // lists. An unknown name has already returned without effect.
    delete anexos_.Objects(i);
    anexos_.Delete(i);
    lstAnexos->Items()->Delete(i);
}

void TF_Notify::btnAnexarClick(TObject*) {
    if (!OpenDialog1->Execute()) return;
    const std::string arquivo = OpenDialog1->FileName();
    if (!FileExists(arquivo)) return;
    TAnexo a;
    a.nomeArquivo = ExtractFileName(arquivo);
    a.caminhoArquivo = arquivo;
    a.tamanhoArquivo = getTamanhoArquivoFormatado(arquivo);
    // Entity 0 sends a file picked by hand with every notice.
    adicionarAnexo(a, 0);
}

void TF_Notify::btnRemoverAnexoClick(TObject*) {
    const int i = lstAnexos->ItemIndex();
    // The index is -1 when nothing is selected, so both ends are checked before it is used.
    if (i >= 0 && i < anexos_.Count()) removerAnexo(anexos_.Strings(i));
}

void TF_Notify::lstAnexosDblClick(TObject*) {
    const int i = lstAnexos->ItemIndex();
    if (i >= 0 && i < anexos_.Count())
        ShellExecute(nullptr, "open", static_cast<TAnexo*>(anexos_.Objects(i))->caminhoArquivo, "", "", SW_SHOWNORMAL);
}

// 1 select, 0 clear, -1 invert.
void TF_Notify::marcaTodos(int modo) {
    // The dataset is opened by gerenciarNotificacoes; before that there is nothing to mark.
    if (!mdDestinatarios->Active()) return;
    for (mdDestinatarios->First(); !mdDestinatarios->Eof(); mdDestinatarios->Next()) {
        const int atual = mdDestinatarios->FieldByName("SELECIONADO")->AsInteger();
        mdDestinatarios->Edit();
        // When inverting, 1 becomes 0 and anything else becomes 1; otherwise modo itself is the
        // value stored.
        mdDestinatarios->FieldByName("SELECIONADO")->SetAsInteger(modo >= 0 ? modo : (atual == 1 ? 0 : 1));
        mdDestinatarios->Post();
    }
    mdDestinatarios->First();
}

void TF_Notify::btnSelecionarTodosClick(TObject*) { marcaTodos(1); }
void TF_Notify::btnDesmarcarTodosClick(TObject*) { marcaTodos(0); }
void TF_Notify::btnInverterSelecaoClick(TObject*) { marcaTodos(-1); }

void TF_Notify::btnEmailClick(TObject*) {
    if (!mdDestinatarios->Active() || mdDestinatarios->IsEmpty()) return;
    const std::string proprio = idProcesso_ == 1 ? "FI" : idProcesso_ == 2 ? "CP" : "TODOS";
    // Numbers and the type are the program's own; nothing typed reaches the statement.
    const std::string sql =
        "SELECT EMAIL \"Email\", DECODE(NVL(TIPO_MAIL,'PE'),'FI','Financeiro','FA','Faturamento','CO','Comercial',"
        "'EX','Exportação','PE','Pessoal','CP','Compras','Transferencia de Arquivos') \"Tipo de Email\""
        " FROM KODRU_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = " +
        FormatFloat("0", mdDestinatarios->FieldByName("ID_ENTIDADE")->AsFloat()) + " AND NVL(TIPO_MAIL,'PE') <> '" + proprio + "'";
    const Variant v = F_PesquisaGlobal2->Open(sql, 1, 1, 1, pgWordSearch);
    if (VarIsNullOrEmpty(v)) return;
    const std::string atual = mdDestinatarios->FieldByName("EMAIL")->AsString();
    mdDestinatarios->Edit();
    // The pick is added behind a semicolon, the separator that validation and GravaEmailsEntidade
    // split on. The first address goes in without one.
    mdDestinatarios->FieldByName("EMAIL")->SetAsString(atual.empty() ? VarToStr(v) : atual + ";" + VarToStr(v));
    mdDestinatarios->Post();
}

void TF_Notify::btnAssuntoClick(TObject*) {
    const std::string sql = "SELECT ID_AUTO_TEXTO \"Código\", ASSUNTO \"Assunto\", MENSAGEM \"Mensagem\" FROM KODRU.AUTO_TEXTO"
                            " WHERE ID_PROCESSO_NOTIFICACAO = " + std::to_string(idProcesso_);
    const Variant v = F_PesquisaGlobal2->Open(sql, 1, 2, 1, pgWordSearch);
    if (VarIsNullOrEmpty(v)) return;
    // The search returns only the id, so the text is read again by key. A record gone in the
    // meantime changes nothing.
    auto q = NovaConsulta("SELECT ASSUNTO, MENSAGEM FROM KODRU.AUTO_TEXTO WHERE ID_AUTO_TEXTO = :ID");
    q->ParamByName("ID")->SetValue(v);
    q->Open();
    if (q->IsEmpty()) return;
    edtAssunto->SetText(q->FieldByName("ASSUNTO")->AsString());
    // The subject is replaced, but the message is appended: after two picks the memo holds both
    // messages and the subject box the second subject.
    mmMensagem->Lines()->Add(q->FieldByName("MENSAGEM")->AsString());
}

// Stops at the first problem and names the entity concerned. It runs over the whole list before
// anything is stored, so one bad notice holds back all of them. Mensagem and assunto are tested
// with their placeholders still in place.
bool TF_Notify::validarListaDeEmail(TStringList* lista) {
    for (int i = 0; i < lista->Count(); ++i) {
        auto* n = static_cast<TNotificacoes*>(lista->Objects(i));
        const std::string quem = Texto(n->chave) + " - " + Texto(n->nome) + "!";
        auto falha = [&](const std::string& m) {
            MessageDlg(m + quem, mtWarning, {mbOK});
            return false;
        };
        if (Trim(Texto(n->mensagem)).empty()) return falha("É Necessário Informar uma Mensagem para a Entidade: ");
        if (Trim(Texto(n->remetente)).empty()) return falha("É Necessário Informar o Remetente para a Entidade: ");
        if (Trim(Texto(n->assunto)).empty()) return falha("É Necessário Informar o Assunto para a Entidade: ");
        const std::string destino = Trim(Texto(n->destinatario));
        if (destino.empty()) return falha("É Necessário informar o Email para a Entidade: ");
        // Each part must be a valid address by itself; an empty part, as after a trailing
        // semicolon, fails too.
        for (const std::string& e : Partes(destino, ';'))
            if (!ValidaEmail(Trim(e))) return falha("Email Inválido para a Entidade: ");
    }
    return true;
}

// Adds the addresses used to each entity under the type of the process, unless already there. It
// relies on chave being the ID_ENTIDADE, as btnEnviarClick sets it.
void TF_Notify::GravaEmailsEntidade(TStringList* lista) {
    const std::string tipo = tipoEmailProcesso();
    for (int i = 0; i < lista->Count(); ++i) {
        auto* n = static_cast<TNotificacoes*>(lista->Objects(i));
        try {
            // Line breaks are removed before splitting so that they do not end up inside an
            // address.
            std::string texto = StringReplace(StringReplace(Texto(n->destinatario), "\r", "", rfReplaceAll), "\n", "", rfReplaceAll);
            auto existe = NovaConsulta(
                "SELECT COUNT(*) QTD FROM KODRU_VEN.ENTIDADE_EMAIL WHERE ID_ENTIDADE = :ID AND NVL(TIPO_MAIL,'PE') = :TIPO"
                " AND LOWER(EMAIL) = :EMAIL");
            auto insere = NovaConsulta(
                "INSERT INTO KODRU_VEN.ENTIDADE_EMAIL (ID_ENTIDADE_EMAIL, ID_ENTIDADE, TIPO_MAIL, EMAIL)"
                " VALUES (KODRU_VEN.SQ_ENTIDADE_EMAIL.NEXTVAL, :ID, :TIPO, :EMAIL)");
            for (const std::string& parte : Partes(texto, ';')) {
                // Lower case matches the LOWER(EMAIL) in the query, so an address stored in
                // capitals counts as present. One repeated in the same text is found the second
                // time, as its first copy has been inserted by then.
                const std::string e = AnsiLowerCase(Trim(parte));
                if (e.empty()) continue;
                existe->Close();
                existe->ParamByName("ID")->SetValue(n->chave);
                existe->ParamByName("TIPO")->SetAsString(tipo);
                existe->ParamByName("EMAIL")->SetAsString(e);
                existe->Open();
                if (existe->FieldByName("QTD")->AsInteger() > 0) continue;
                insere->ParamByName("ID")->SetValue(n->chave);
                insere->ParamByName("TIPO")->SetAsString(tipo);
                insere->ParamByName("EMAIL")->SetAsString(e);
                insere->ExecSQL();
            }
        } catch (const std::exception&) {
            // Recording addresses is a convenience; the notices still go.
        }
    }
}

void TF_Notify::btnEnviarClick(TObject*) {
    if (Application->MessageBox("Deseja Enviar as Notificações?", "Confirmação", MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    TStringList lista;
    // The list does not free its objects. This guard does so on each way out, early returns and
    // exceptions included. It is declared after lista and therefore destroyed before it, while the
    // entries are still there.
    struct Libera {
        TStringList& l;
        ~Libera() {
            for (int i = 0; i < l.Count(); ++i) delete l.Objects(i);
        }
    } libera{lista};
    try {
        // An edit still open in the current row is stored first, so that an address just typed is
        // part of what is sent.
        if (mdDestinatarios->State() == dsEdit || mdDestinatarios->State() == dsInsert) mdDestinatarios->Post();
        for (mdDestinatarios->First(); !mdDestinatarios->Eof(); mdDestinatarios->Next()) {
            if (mdDestinatarios->FieldByName("SELECIONADO")->AsInteger() != 1) continue;
            auto* n = new TNotificacoes;
            const std::string id = FormatFloat("0", mdDestinatarios->FieldByName("ID_ENTIDADE")->AsFloat());
            // From here the guard frees the notice if a later assignment throws.
            lista.AddObject(id, n);
            n->assunto = edtAssunto->Text();
            n->mensagem = mmMensagem->Text();
            n->remetente = cbxRemetente->Text();
            n->destinatario = mdDestinatarios->FieldByName("EMAIL")->AsString();
            n->tabela = tabela_;
            n->chave = mdDestinatarios->FieldByName("ID_ENTIDADE")->Value();
            n->nome = mdDestinatarios->FieldByName("RAZAO_SOCIAL")->Value();
            n->idProcesso = idProcesso_;
            n->codigoEmpresa = codigoEmpresa_;
            // Each notice gets its own copy because its destructor deletes its attachments;
            // sharing the form's objects would free them twice. All files go along, and notificar
            // picks those meant for the recipient.
            for (int a = 0; a < anexos_.Count(); ++a)
                n->ListaAnexos->AddObject(anexos_.Strings(a), new TAnexo(*static_cast<TAnexo*>(anexos_.Objects(a))));
            // The default recipient is the row's entity. If the caller's list has an object under
            // this id, its idEntidade and tags take over. The tags are copied, so filling in
            // LISTA_ANEXO later does not change the caller's objects.
            n->Entidade->idEntidade = n->chave;
            const int e = entidades_ ? entidades_->IndexOf(id) : -1;
            if (e >= 0 && entidades_->Objects(e)) {
                auto* origem = static_cast<TEntidade*>(entidades_->Objects(e));
                n->Entidade->idEntidade = origem->idEntidade;
                n->Entidade->copiarTags(*origem);
            }
        }
        mdDestinatarios->First();
        if (lista.Count() == 0) {
            MessageDlg("ATENÇÃO! Não existe(m) destinatário(s) selecionado(s). Por favor verifique.", mtWarning, {mbOK});
            return;
        }
        if (!validarListaDeEmail(&lista)) {
            Close();
            return;
        }
        // Comes after validation, so only accepted addresses are recorded, and before queueing,
        // which does not depend on its outcome.
        GravaEmailsEntidade(&lista);
        // A notice that failed has shown its error; success is told only when all were queued.
        if (notificar(&lista)) MessageDlg("Notificações Geradas com Sucesso!", mtInformation, {mbOK});
        Close();
    } catch (const std::exception& e) {
        // The form stays open after an exception, so the text entered is not lost.
        MessageDlg(std::string("Erro: ") + e.what(), mtError, {mbOK});
    }
}
