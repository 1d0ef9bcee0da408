/*
 * Runs the attachments tab of an invoice: it lists stored files, lets the user add, change or
 * remove the invoice's own, and opens a listed one. The tab hangs its handlers on the editor's
 * attachment query, while the dialog fills in the current row and remembers the path picked.
 * Posting a row checks it, writes it to the table and then sends the file's bytes in a separate
 * update keyed by the row's id. Files of payable titles share the list, and TIPO tells them apart
 * for the buttons and for the table read on opening.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Anexos.h"

#include "src/invoices/U_Nota_Entrada_Detalhe_Colunas.h"

#include <memory>

#include "platform/os/Files.h"
#include "platform/os/PrivateTemp.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_Global_Form.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Sistema.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"

using namespace nota_entrada_detalhe;

namespace {

constexpr Word kF3 = 114;

// The invoice's own files, then those of its titles: linked directly when the invoice has no
// installment rows and the title pays no cattle settlement, through its installments, and those
// paying a cattle settlement that includes the invoice.
const char* const kConsultaAnexos =
    "SELECT /*PRG #1754*/ 'N' TIPO, 'Nota Entrada' ORIGEM, A.DESCRICAO, A.NOME_ARQUIVO, A.ID_NOTA_ENTRADA_ANEXOS, "
    "A.SEQUENCIAL_NOTA_ENTRADA, A.ID_NOTA_ENTRADA_ANEXOS ID_ANEXO "
    "FROM KODRU_MAT.NOTA_ENTRADA_ANEXOS A WHERE A.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
    "UNION ALL "
    "SELECT 'T' TIPO, 'Título' || ' - ' || T.NUMERO_TITULO ORIGEM, TA.DESCRICAO, TA.NOME_ARQUIVO, NULL, NULL, TA.ID_TITULO_PAGAR_ANEXOS "
    "FROM KODRU_FIN.TITULO_PAGAR_ANEXOS TA, KODRU_FIN.TITULO_PAGAR T "
    "WHERE TA.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
    "AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA) "
    "AND NOT EXISTS (SELECT 1 FROM KODRU_PEC.ACERTO_FORMA_PAGAMENTO FP WHERE FP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) "
    "UNION ALL "
    "SELECT 'T' TIPO, 'Título' || ' - ' || T.NUMERO_TITULO ORIGEM, TA.DESCRICAO, TA.NOME_ARQUIVO, NULL, NULL, TA.ID_TITULO_PAGAR_ANEXOS "
    "FROM KODRU_FIN.TITULO_PAGAR_ANEXOS TA, KODRU_FIN.TITULO_PAGAR T, KODRU_MAT.VENCIMENTOS_NOTA V "
    "WHERE TA.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR "
    "AND V.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
    "UNION ALL "
    "SELECT 'T' TIPO, 'Título' || ' - ' || T.NUMERO_TITULO ORIGEM, TA.DESCRICAO, TA.NOME_ARQUIVO, NULL, NULL, TA.ID_TITULO_PAGAR_ANEXOS "
    "FROM KODRU_FIN.TITULO_PAGAR_ANEXOS TA, KODRU_FIN.TITULO_PAGAR T, KODRU_PEC.ACERTO AC, KODRU_PEC.ACERTO_NOTA_FISCAL AN, "
    "KODRU_PEC.ACERTO_FORMA_PAGAMENTO FP "
    "WHERE TA.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND FP.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR "
    "AND FP.ID_ACERTO = AC.ID_ACERTO AND AN.ID_ACERTO = AC.ID_ACERTO AND AN.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA";

TSpeedButton* Botao(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& dica) {
    auto* b = NovoComponente<TSpeedButton>(dono, pai, nome);
    b->SetHint(dica);
    b->SetShowHint(true);
    return b;
}

}  // namespace

// ---------------------------------------------------------------- size limit

double LimiteAnexoBytes() {
    Variant mb = ValorConfiguracao("ANEXO_TAMANHO_MAXIMO_MB");
    // A missing, empty, zero or negative setting falls back to 20 MB, which is 20971520 bytes.
    // Fractions count too: 0.5 gives 524288 bytes.
    double m = mb.IsNullOrEmpty() || mb.AsFloat() <= 0 ? 20 : mb.AsFloat();
    return m * 1024 * 1024;
}

void VerificaTamanhoAnexo(const std::string& Arquivo) {
    std::int64_t tamanho = FileSize(Arquivo);
    // A negative size means the file could not be read; it has to be refused first, since it would
    // pass the comparison below. A file of exactly the limit is accepted.
    if (tamanho < 0) Recusa("Não foi possível ler o arquivo " + Arquivo + ".", mtError);
    double limite = LimiteAnexoBytes();
    if (static_cast<double>(tamanho) > limite)
        Recusa("O arquivo " + ExtractFileName(Arquivo) + " tem " + FormatFloat("0.0", tamanho / 1048576.0) +
                   " MB e excede o tamanho máximo permitido para anexos (" + FormatFloat("0.##", limite / 1048576.0) + " MB).",
               mtError);
}

// ---------------------------------------------------------------- dialog

TF_Nota_Entrada_Detalhe_Anexos_Novo* F_Nota_Entrada_Detalhe_Anexos_Novo = nullptr;

// The fields bind to the caller's data source, so the dialog edits the current row of that dataset
// directly. The name field is read-only, so a new name comes in through B_AnexoClick alone.
TF_Nota_Entrada_Detalhe_Anexos_Novo::TF_Nota_Entrada_Detalhe_Anexos_Novo(TComponent* AOwner, TDataSource* DS)
    : TF_DetailGrid5(AOwner) {
    SetName("F_Nota_Entrada_Detalhe_Anexos_Novo");
    SetCaption("Detalhes Anexos");
    edtArquivo = NovoComponente<TDBEdit>(this, this, "edtArquivo");
    edtArquivo->SetDataSource(DS);
    edtArquivo->SetDataField("NOME_ARQUIVO");
    edtArquivo->SetReadOnly(true);
    edtArquivo->SetTabStop(true);
    B_Anexo = NovoComponente<TSpeedButton>(this, this, "B_Anexo");
    B_Anexo->OnClick = [this](TObject* s) { B_AnexoClick(s); };
    edtArquivo->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == kF3) B_Anexo->Click();
    };
    edtDescricao = NovoComponente<TDBMemo>(this, this, "edtDescricao");
    edtDescricao->SetDataSource(DS);
    edtDescricao->SetDataField("DESCRICAO");
    edtDescricao->SetMaxLength(250);
    edtDescricao->SetTabStop(true);
    Empilha({edtArquivo, edtDescricao});
    Rotulos(this, {{edtArquivo, "Arquivo"}, {edtDescricao, "Descrição"}});
    F_Nota_Entrada_Detalhe_Anexos_Novo = this;
}

TF_Nota_Entrada_Detalhe_Anexos_Novo::~TF_Nota_Entrada_Detalhe_Anexos_Novo() {
    // A later instance may have taken over the global pointer, so it is cleared only while it
    // still refers to this object.
    if (F_Nota_Entrada_Detalhe_Anexos_Novo == this) F_Nota_Entrada_Detalhe_Anexos_Novo = nullptr;
}

void TF_Nota_Entrada_Detalhe_Anexos_Novo::FormShow(TObject* Sender) {
    // A path left from an earlier use, such as a pick whose record was then cancelled, must not be
    // attached to the row edited next.
    arquivoAnexado.clear();
    FirstTabField = edtArquivo;
    TF_DetailGrid5::FormShow(Sender);
}

void TF_Nota_Entrada_Detalhe_Anexos_Novo::B_NovoClick(TObject* Sender) {
    FirstTabField = edtArquivo;
    TF_DetailGrid5::B_NovoClick(Sender);
}

void TF_Nota_Entrada_Detalhe_Anexos_Novo::B_AnexoClick(TObject*) {
    // The dialog has no owner, so the smart pointer frees it, also when the size check aborts.
    std::unique_ptr<TOpenDialog, TComponentFree> d(Create<TOpenDialog>(nullptr));
    d->SetFilter("*.*");
    if (!d->Execute()) return;
    // Too big a file is refused as it is picked, before anything is kept of it.
    VerificaTamanhoAnexo(d->FileName());
    // The full path is kept for the post handlers, which read the file later; the row gets the
    // bare name. Picking C:\docs\nota.pdf puts nota.pdf in NOME_ARQUIVO.
    arquivoAnexado = d->FileName();
    if (MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert))
        MainTable->FieldByName("NOME_ARQUIVO")->SetValue(Variant(ExtractFileName(arquivoAnexado)));
    if (edtDescricao->CanFocus()) edtDescricao->SetFocus();
}

// ---------------------------------------------------------------- tab

TAnexosNotaEntrada::TAnexosNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("AnexosNotaEntrada");
    TQuery* q = E.Q_NotaEntradaAnexos;
    q->SQL.SetText(kConsultaAnexos);
    // The list is a UNION and cannot be updated by itself, so changes stay in the cache until
    // ApplyUpdates sends them through the statements below. These leave out TIPO, ORIGEM and
    // ID_ANEXO, which exist just in the result set, and the file content, which has its own
    // update.
    q->CachedUpdates = true;
    UPD_NotaEntradaAnexos = NovoComponente<TUpdateSQL>(&E, nullptr, "UPD_NotaEntradaAnexos");
    UPD_NotaEntradaAnexos->InsertSQL.SetText(
        "INSERT INTO KODRU_MAT.NOTA_ENTRADA_ANEXOS (DESCRICAO, NOME_ARQUIVO, ID_NOTA_ENTRADA_ANEXOS, SEQUENCIAL_NOTA_ENTRADA) "
        "VALUES (:DESCRICAO, :NOME_ARQUIVO, :ID_NOTA_ENTRADA_ANEXOS, :SEQUENCIAL_NOTA_ENTRADA)");
    UPD_NotaEntradaAnexos->ModifySQL.SetText(
        "UPDATE KODRU_MAT.NOTA_ENTRADA_ANEXOS SET DESCRICAO = :DESCRICAO, NOME_ARQUIVO = :NOME_ARQUIVO "
        "WHERE ID_NOTA_ENTRADA_ANEXOS = :OLD_ID_NOTA_ENTRADA_ANEXOS");
    UPD_NotaEntradaAnexos->DeleteSQL.SetText(
        "DELETE FROM KODRU_MAT.NOTA_ENTRADA_ANEXOS WHERE ID_NOTA_ENTRADA_ANEXOS = :OLD_ID_NOTA_ENTRADA_ANEXOS");
    q->SetUpdateObject(UPD_NotaEntradaAnexos);
    q->AfterInsert = [this](TDataSet* d) { Q_NotaEntradaAnexosAfterInsert(d); };
    q->BeforePost = [this](TDataSet* d) { Q_NotaEntradaAnexosBeforePost(d); };
    q->AfterPost = [this](TDataSet* d) { Q_NotaEntradaAnexosAfterPost(d); };
    q->AfterScroll = [this](TDataSet* d) { Q_NotaEntradaAnexosAfterScroll(d); };

    B_AdicionaAnexos = Botao(&E, E.Panel26, "B_AdicionaAnexos", "Adiciona Anexo");
    B_ModificaAnexos = Botao(&E, E.Panel26, "B_ModificaAnexos", "Modifica Anexo");
    B_ExcluiAnexos = Botao(&E, E.Panel26, "B_ExcluiAnexos", "Exclui Anexo");
    grd_Anexos = NovoComponente<TDBGrid>(&E, E.tabAnexos, "grd_Anexos");
    grd_Anexos->SetDataSource(E.DS_NotaEntradaAnexos);
    grd_Anexos->SetReadOnly(true);
    nota_entrada_detalhe::Colunas(grd_Anexos, {{"ORIGEM", "Origem"}, {"DESCRICAO", "Descrição"}, {"NOME_ARQUIVO", "Arquivo"}});
    PopupMenuAnexos = NovoComponente<TPopupMenu>(&E, nullptr, "PopupMenuAnexos");
    MenuItem18 = NovoItemMenu(&E, PopupMenuAnexos, "MenuItem18", "Adiciona", "Insert");
    MenuItem19 = NovoItemMenu(&E, PopupMenuAnexos, "MenuItem19", "Modifica", "Enter");
    MenuItem20 = NovoItemMenu(&E, PopupMenuAnexos, "MenuItem20", "Exclui", "Ctrl+Delete");
    grd_Anexos->SetPopupMenu(PopupMenuAnexos);
    // Each button shares its handler with a menu item, and the handlers test the button, so
    // disabling it blocks the menu item too.
    B_AdicionaAnexos->OnClick = [this](TObject* s) { B_AdicionaAnexosClick(s); };
    MenuItem18->OnClick = [this](TObject* s) { B_AdicionaAnexosClick(s); };
    B_ModificaAnexos->OnClick = [this](TObject* s) { B_ModificaAnexosClick(s); };
    MenuItem19->OnClick = [this](TObject* s) { B_ModificaAnexosClick(s); };
    B_ExcluiAnexos->OnClick = [this](TObject* s) { B_ExcluiAnexosClick(s); };
    MenuItem20->OnClick = [this](TObject* s) { B_ExcluiAnexosClick(s); };
    grd_Anexos->OnDblClick = [this](TObject* s) { view_AnexosDblClick(s); };
}

TF_Nota_Entrada_Detalhe_Anexos_Novo* TAnexosNotaEntrada::Dialogo() {
    // Until the first call dialogo_ is null, so the post handlers test it before reading the
    // picked path.
    return E.SubFormSobDemanda(dialogo_, sfAnexos, E.DS_NotaEntradaAnexos);
}

// The invoice row must exist before an attachment refers to it.
void TAnexosNotaEntrada::GravaNota() {
    TDataSet* cab = E.Cabecalho();
    if (cab->State() == dsEdit || cab->State() == dsInsert) {
        E.Grava();
        // Saving may take the header out of edit state; it is reopened so the user can go on
        // changing the invoice.
        if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
    }
}

void TAnexosNotaEntrada::B_AdicionaAnexosClick(TObject*) {
    if (!B_AdicionaAnexos->Enabled()) return;
    GravaNota();
    Dialogo()->NovoRegistro(E.Q_NotaEntradaAnexos);
}

void TAnexosNotaEntrada::B_ModificaAnexosClick(TObject*) {
    // These tests precede GravaNota so that a request with no row to act on does not save the
    // invoice.
    if (!B_ModificaAnexos->Enabled() || !E.Q_NotaEntradaAnexos->Active() || E.Q_NotaEntradaAnexos->IsEmpty()) return;
    GravaNota();
    Dialogo()->AlteraRegistro(E.Q_NotaEntradaAnexos);
}

void TAnexosNotaEntrada::B_ExcluiAnexosClick(TObject*) {
    if (!B_ExcluiAnexos->Enabled() || !E.Q_NotaEntradaAnexos->Active() || E.Q_NotaEntradaAnexos->IsEmpty()) return;
    GravaNota();
    Dialogo()->ExcluiRegistro(E.Q_NotaEntradaAnexos, true, mrYes);
}

void TAnexosNotaEntrada::view_AnexosDblClick(TObject* Sender) { B_ModificaAnexosClick(Sender); }

void TAnexosNotaEntrada::Q_NotaEntradaAnexosAfterInsert(TDataSet* d) {
    // One new number serves both id columns, as in the first branch of the list query. With TIPO
    // set to N as well, the row can be changed, removed and opened without reloading the list.
    Variant id(ProximaSequencia("KODRU_MAT.SQ_NOTA_ENTRADA_ANEXOS"));
    Poe(d, "ID_NOTA_ENTRADA_ANEXOS", id);
    Poe(d, "SEQUENCIAL_NOTA_ENTRADA", E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
    Poe(d, "TIPO", Variant("N"));
    Poe(d, "ORIGEM", Variant("Nota Entrada"));
    Poe(d, "ID_ANEXO", id);
}

void TAnexosNotaEntrada::Q_NotaEntradaAnexosBeforePost(TDataSet* d) {
    if (Nulo(d, "NOME_ARQUIVO"))
        Recusa("OPERAÇÃO NÃO PERMITIDA! É Obrigatório anexar um arquivo. Por favor verifique.", mtError);
    if (Nulo(d, "DESCRICAO"))
        Recusa("OPERAÇÃO NÃO PERMITIDA! É Obrigatório informar a Descrição do Arquivo. Por favor verifique.", mtError);
    // The file may have grown since it was picked.
    if (dialogo_ && !dialogo_->arquivoAnexado.empty()) VerificaTamanhoAnexo(dialogo_->arquivoAnexado);
}

void TAnexosNotaEntrada::Q_NotaEntradaAnexosAfterPost(TDataSet* d) {
    TQuery* q = E.Q_NotaEntradaAnexos;
    // The row must reach the table first: the content update finds it by id and would match
    // nothing for a new attachment. CommitUpdates then clears the cache, so the change is not sent
    // again by the next post.
    q->ApplyUpdates();
    q->CommitUpdates();
    // With no new file picked, the content already stored is kept.
    if (!dialogo_ || dialogo_->arquivoAnexado.empty()) return;
    std::string& arquivo = dialogo_->arquivoAnexado;
    TBytes conteudo = vs::os::ReadAllBytes(arquivo);
    Executa("UPDATE /*PRG #1754*/ KODRU_MAT.NOTA_ENTRADA_ANEXOS SET ARQUIVO = :ARQUIVO WHERE ID_NOTA_ENTRADA_ANEXOS = :ID_NOTA_ENTRADA_ANEXOS",
            {{"ARQUIVO", Variant(std::move(conteudo))}, {"ID_NOTA_ENTRADA_ANEXOS", d->FieldByName("ID_NOTA_ENTRADA_ANEXOS")->Value()}});
    // An empty path marks the content as sent, so a later post that corrects the description does
    // not upload it again.
    arquivo.clear();
}

void TAnexosNotaEntrada::Q_NotaEntradaAnexosAfterScroll(TDataSet* d) {
    std::string s = Txt(E.Cabecalho(), "SITUACAO");
    // In situations F, C and R the buttons are left as they are, so scrolling cannot switch them
    // back on. Otherwise a title's file can be opened from here but not changed or removed.
    if (s == "F" || s == "C" || s == "R") return;
    bool propria = Txt(d, "TIPO") == "N";
    B_ModificaAnexos->SetEnabled(propria);
    B_ExcluiAnexos->SetEnabled(propria);
}

void TAnexosNotaEntrada::cxGridAnexosDBTVNOME_ARQUIVOPropertiesStartClick(TObject*) {
    TQuery* q = E.Q_NotaEntradaAnexos;
    if (!q->Active() || q->IsEmpty()) return;
    // Ids of the two tables may coincide, so TIPO has to choose the table: ID_ANEXO 7 means
    // NOTA_ENTRADA_ANEXOS with N and TITULO_PAGAR_ANEXOS with T.
    const bool propria = Txt(q, "TIPO") == "N";
    TConsultaTemp a(propria ? "SELECT /*PRG #1754*/ NOME_ARQUIVO, ARQUIVO FROM KODRU_MAT.NOTA_ENTRADA_ANEXOS WHERE ID_NOTA_ENTRADA_ANEXOS = :ID"
                            : "SELECT /*PRG #1754*/ NOME_ARQUIVO, ARQUIVO FROM KODRU_FIN.TITULO_PAGAR_ANEXOS WHERE ID_TITULO_PAGAR_ANEXOS = :ID",
                    {{"ID", q->FieldByName("ID_ANEXO")->Value()}});
    // A record removed since the list was loaded ends the click without a message.
    if (a.q->IsEmpty()) return;
    // The same name goes to the launcher test and the temporary copy, so the test applies to the
    // file that is opened.
    std::string nome = vs::os::FinalNamePart(a.q->FieldByName("NOME_ARQUIVO")->AsString());
    // A stored program or script is never handed to the desktop, which would run it.
    if (vs::os::IsLauncherFile(nome)) {
        MessageDlg("O arquivo " + nome + " é um programa ou script e não pode ser aberto pelo sistema.", mtWarning, {mbOK});
        return;
    }
    std::string caminho;
    try {
        // A failed write leaves no path to open, so it is reported and the click ends.
        caminho = vs::os::WritePrivateTempCopy(nome, a.q->FieldByName("ARQUIVO")->Value().AsBytes());
    } catch (Exception& e) {
        MessageDlg(e.Message, mtError, {mbOK});
        return;
    }
    if (!AbreArquivo(caminho)) MessageDlg("Não foi possível abrir o arquivo " + nome + ".", mtError, {mbOK});
}
