/*
 * Runs the dialog that relates other invoices to the one open in the editor: inbound invoices on
 * one tab, outbound invoices or a whole romaneio on the other. A search leaves the chosen key in
 * result, and the exit handler of the number edit moves it to the key field of its tab when the
 * text has changed. Saving looks only at the active tab: it uses that key, or asks D to find one
 * from the edits, runs the checks of D and then inserts. Both tabs share result and seq_anterior,
 * so these are emptied when the tab changes and when the dialog closes.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Documentos_Novo.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Documentos.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"

using namespace nota_entrada_detalhe;

// Set by the constructor and reset by the destructor, so it is null while no dialog exists.
TF_Nota_Entrada_Detalhe_Documentos_Novo* F_Nota_Entrada_Detalhe_Documentos_Novo = nullptr;

namespace {

// An information box; the caller then stops without writing.
bool Informa(const std::string& Mensagem) {
    // Returns false every time, so a refusal in Grava can show its message and leave in one
    // statement.
    MessageDlg(Mensagem, mtInformation, {mbOK});
    return false;
}

}  // namespace

// Builds the controls in code and wires the events last, when the edits, labels and buttons that
// the handlers touch already exist. Documentos is kept as a reference, so it must outlive this
// form.
TF_Nota_Entrada_Detalhe_Documentos_Novo::TF_Nota_Entrada_Detalhe_Documentos_Novo(TComponent* AOwner,
                                                                                 TDocumentosNotaEntrada& Documentos)
    : TF_Single_Form5(AOwner), D(Documentos) {
    SetName("F_Nota_Entrada_Detalhe_Documentos_Novo");
    SetCaption("Detalhes Documentos Relacionados");
    B_Novo = NovoBotaoBarra(this, ToolBar1, "B_Novo", "&Novo", "Grava e inclui outro documento", 70, 26);
    B_Grava = NovoBotaoBarra(this, ToolBar1, "B_Grava", "&Grava", "Grava o documento", 70, 26);
    B_Novo->OnClick = [this](TObject* s) { B_NovoClick(s); };
    B_Grava->OnClick = [this](TObject* s) { B_GravaClick(s); };
    pc_Notas = NovoComponente<TPageControl>(this, this, "pc_Notas");
    auto aba = [this](const std::string& nome, const std::string& legenda) { return AbaDocumentos(this, pc_Notas, nome, legenda); };
    ts_nota_entrada = aba("ts_nota_entrada", "Nota Entrada");
    ts_nota_saida = aba("ts_nota_saida", "Nota Saída");
    auto edit = [this](TWinControl* pai, const std::string& nome) { return NovoComponente<TEdit>(this, pai, nome); };
    auto botao = [this](TWinControl* pai, const std::string& nome, TEdit* campo) { return BotaoPesquisaF3(this, pai, nome, campo); };
    // Used for the two species edits only: "nf" typed there reaches ChaveNota as "NF".
    auto maiusculas = [](TEdit* e) { e->SetCharCase(ecUpperCase); };
    lblEmpresaEntrada = NovoComponente<TLabel>(this, ts_nota_entrada, "lblEmpresaEntrada");
    edtCNPJ = edit(ts_nota_entrada, "edtCNPJ");
    b_cnpj = botao(ts_nota_entrada, "b_cnpj", edtCNPJ);
    lblNomeEntrada = NovoComponente<TLabel>(this, ts_nota_entrada, "lblNomeEntrada");
    edtNumeroEntrada = edit(ts_nota_entrada, "edtNumeroEntrada");
    b_nota_entrada = botao(ts_nota_entrada, "b_nota_entrada", edtNumeroEntrada);
    edtSerieEntrada = edit(ts_nota_entrada, "edtSerieEntrada");
    edtEspecieEntrada = edit(ts_nota_entrada, "edtEspecieEntrada");
    maiusculas(edtEspecieEntrada);
    lblEmpresaSaida = NovoComponente<TLabel>(this, ts_nota_saida, "lblEmpresaSaida");
    edtRomaneio = edit(ts_nota_saida, "edtRomaneio");
    b_romaneio = botao(ts_nota_saida, "b_romaneio", edtRomaneio);
    edtNumeroSaida = edit(ts_nota_saida, "edtNumeroSaida");
    b_nota_saida = botao(ts_nota_saida, "b_nota_saida", edtNumeroSaida);
    lblNomeSaida = NovoComponente<TLabel>(this, ts_nota_saida, "lblNomeSaida");
    edtSerieSaida = edit(ts_nota_saida, "edtSerieSaida");
    edtEspecieSaida = edit(ts_nota_saida, "edtEspecieSaida");
    maiusculas(edtEspecieSaida);
    Empilha({edtCNPJ, edtNumeroEntrada, edtSerieEntrada, edtEspecieEntrada});
    Empilha({edtRomaneio, edtNumeroSaida, edtSerieSaida, edtEspecieSaida});
    Rotulos(this, {{edtCNPJ, "CNPJ"},
                   {edtNumeroEntrada, "Número"},
                   {edtSerieEntrada, "Série"},
                   {edtEspecieEntrada, "Espécie"},
                   {edtRomaneio, "Romaneio"},
                   {edtNumeroSaida, "Número"},
                   {edtSerieSaida, "Série"},
                   {edtEspecieSaida, "Espécie"}});
    pc_Notas->OnChange = [this](TObject* s) { pc_NotasChange(s); };
    edtCNPJ->OnExit = [this](TObject* s) { edtCNPJExit(s); };
    edtNumeroEntrada->OnExit = [this](TObject* s) { edtNumeroEntradaExit(s); };
    edtRomaneio->OnExit = [this](TObject* s) { edtRomaneioExit(s); };
    edtNumeroSaida->OnExit = [this](TObject* s) { edtNumeroSaidaExit(s); };
    b_cnpj->OnClick = [this](TObject* s) { b_cnpjClick(s); };
    b_nota_entrada->OnClick = [this](TObject* s) { b_nota_entradaClick(s); };
    b_romaneio->OnClick = [this](TObject* s) { b_romaneioClick(s); };
    b_nota_saida->OnClick = [this](TObject* s) { b_nota_saidaClick(s); };
    // Whichever way the form closes, the next showing starts with empty edits; FormShow itself
    // resets only the labels and the keys.
    OnClose = [this](TObject*, TCloseAction&) { Limpa(); };
    F_Nota_Entrada_Detalhe_Documentos_Novo = this;
}

TF_Nota_Entrada_Detalhe_Documentos_Novo::~TF_Nota_Entrada_Detalhe_Documentos_Novo() {
    // The test keeps the pointer intact if a second instance has replaced this one in the
    // meantime.
    if (F_Nota_Entrada_Detalhe_Documentos_Novo == this) F_Nota_Entrada_Detalhe_Documentos_Novo = nullptr;
}

void TF_Nota_Entrada_Detalhe_Documentos_Novo::FormShow(TObject* Sender) {
    TF_Single_Form5::FormShow(Sender);
    // New, save, exit from the left.
    int x = 0;
    // Each button starts where the one before it ends: with two buttons 70 wide, B_Sair lands at
    // 140.
    for (TSpeedButton* b : {B_Novo, B_Grava, B_Sair}) {
        b->SetLeft(x);
        x += b->Width();
    }
    const Variant empresa = EmpresaAtual();
    // The company code is padded to two digits and followed by the company name, so company 3
    // reads "03 " plus its name. With no current company the code part is "00".
    const std::string rotulo = FormatFloat("00", empresa.IsNullOrEmpty() ? 0 : empresa.AsFloat()) + " " +
                               VarToStr(BuscaValor("KODRU_FIS.EMPRESA", "RAZAO_SOCIAL", "CODIGO_EMPRESA", "", empresa));
    lblEmpresaEntrada->SetCaption(rotulo);
    lblEmpresaSaida->SetCaption(rotulo);
    lblNomeEntrada->SetCaption("");
    lblNomeSaida->SetCaption("");
    nota_entrada_relacionada = nota_saida_relacionada = result = Variant::Null();
    pc_Notas->SetActivePage(ts_nota_entrada);
    FocaPrimeiro();
}

// Brings the dialog back to its state before any entry. The comparison texts must go together with
// the edits, or the same number entered again would look unchanged and its key would not be taken
// over.
void TF_Nota_Entrada_Detalhe_Documentos_Novo::Limpa() {
    for (TEdit* e : {edtCNPJ, edtNumeroEntrada, edtSerieEntrada, edtEspecieEntrada, edtRomaneio, edtNumeroSaida, edtSerieSaida,
                     edtEspecieSaida})
        e->SetText("");
    lblNomeEntrada->SetCaption("");
    lblNomeSaida->SetCaption("");
    nota_entrada_relacionada = nota_saida_relacionada = result = Variant::Null();
    seq_anterior = seq_atual = cgc_anterior = cgc_atual = rom_anterior = rom_atual = "";
}

void TF_Nota_Entrada_Detalhe_Documentos_Novo::FocaPrimeiro() {
    TEdit* e = pc_Notas->ActivePage() == ts_nota_saida ? edtRomaneio : edtCNPJ;
    // In the VCL, SetFocus on a control that is hidden or disabled raises an exception, hence the
    // CanFocus test here and in the search handlers.
    if (e->CanFocus()) e->SetFocus();
}

// The two number edits compare against the same seq_anterior. Without this reset, number 50 left
// on one tab and then entered on the other would count as unchanged, and the key chosen for it
// would be dropped.
void TF_Nota_Entrada_Detalhe_Documentos_Novo::pc_NotasChange(TObject*) { Limpa(); }

void TF_Nota_Entrada_Detalhe_Documentos_Novo::edtCNPJExit(TObject*) {
    cgc_atual = Trim(edtCNPJ->Text());
    // Leaving the edit without a change must not discard the invoice already chosen.
    if (cgc_atual == cgc_anterior) return;
    cgc_anterior = cgc_atual;
    lblNomeEntrada->SetCaption("");
    // The key belonged to an invoice picked under the earlier CNPJ. With the key empty, Grava
    // looks the invoice up again from the edits, this time with the new CNPJ.
    nota_entrada_relacionada = Variant::Null();
    if (cgc_atual.empty()) return;
    // A CNPJ can belong to a client, a supplier or both. The name in the first row is shown, and
    // with no row the label stays blank without a message.
    TConsultaTemp q("SELECT /*PRG #1754*/ RAZAO_SOCIAL FROM KODRU_FIN.CLIENTE WHERE CGC = :CNPJ UNION ALL "
                    "SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR WHERE CGC = :CNPJ",
                    {{"CNPJ", Variant(cgc_atual)}});
    if (!q.q->IsEmpty()) lblNomeEntrada->SetCaption(q.q->Fields[0]->AsString());
}

// Takes over the key in result when the text differs from the last one seen. Result is emptied in
// either case, so one choice serves for one exit only. A second exit with the same text keeps the
// key, which matters because the search calls this handler itself and the edit fires it again when
// focus leaves.
void TF_Nota_Entrada_Detalhe_Documentos_Novo::edtNumeroEntradaExit(TObject*) {
    seq_atual = Trim(edtNumeroEntrada->Text());
    // A number typed over the chosen one is resolved again on saving.
    if (seq_atual != seq_anterior) nota_entrada_relacionada = result;
    seq_anterior = seq_atual;
    result = Variant::Null();
}

void TF_Nota_Entrada_Detalhe_Documentos_Novo::edtRomaneioExit(TObject*) {
    rom_atual = Trim(edtRomaneio->Text());
    if (rom_atual == rom_anterior) return;
    rom_anterior = rom_atual;
    // The outbound invoice was chosen under the earlier romaneio, so its number, name and key go
    // with it. The comparison text is emptied too, so that the same number entered again counts as
    // new.
    edtNumeroSaida->SetText("");
    lblNomeSaida->SetCaption("");
    nota_saida_relacionada = Variant::Null();
    seq_anterior = "";
}

// Works like edtNumeroEntradaExit for the outbound tab, and also shows who the invoice was issued
// to.
void TF_Nota_Entrada_Detalhe_Documentos_Novo::edtNumeroSaidaExit(TObject*) {
    seq_atual = Trim(edtNumeroSaida->Text());
    if (seq_atual != seq_anterior) {
        nota_saida_relacionada = result;
        lblNomeSaida->SetCaption("");
        if (!nota_saida_relacionada.IsNullOrEmpty()) {
            // Both joins are outer, because an outbound invoice may lack the supplier or the
            // client. The supplier name comes first and the client name fills in when there is
            // none.
            TConsultaTemp q("SELECT /*PRG #1754*/ NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) FROM KODRU_MAT.NOTA_SAIDA S, KODRU_MAT.FORNECEDOR F, "
                            "KODRU_FIN.CLIENTE C WHERE F.CODIGO_FORNECEDOR(+) = S.CODIGO_FORNECEDOR AND C.CODIGO_CLIENTE(+) = S.CODIGO_CLIENTE "
                            "AND S.SEQUENCIAL_NOTA_SAIDA = :S",
                            {{"S", nota_saida_relacionada}});
            if (!q.q->IsEmpty()) lblNomeSaida->SetCaption(q.q->Fields[0]->AsString());
        }
    }
    seq_anterior = seq_atual;
    result = Variant::Null();
}

// Serves the searches whose chosen value is itself the text of the edit. The invoice searches do
// not use it, since they return a key while the edit shows a number.
void TF_Nota_Entrada_Detalhe_Documentos_Novo::Pesquisa(TEdit* Campo, const std::string& Sql, int Coluna) {
    if (Campo->CanFocus()) Campo->SetFocus();
    sql_busca = Sql;
    Variant v = F_PesquisaGlobal2->Open(Sql, Coluna, 1, 1, pgWordSearch);
    // Closing the search without a choice leaves the edit and the keys as they were.
    if (v.IsNullOrEmpty()) return;
    result = v;
    Campo->SetText(VarToStr(v));
    // Setting the text from code does not fire OnExit, so it is called here to refresh what
    // depends on the edit.
    if (Campo->OnExit) Campo->OnExit(Campo);
}

void TF_Nota_Entrada_Detalhe_Documentos_Novo::b_cnpjClick(TObject*) { Pesquisa(edtCNPJ, SqlPesquisaCnpjNotas(), 2); }

// The search returns the invoice key, which is then used to read number, series and species into
// the edits. The invoice being edited is passed to the search, as is the CNPJ typed so far, which
// may be empty.
void TF_Nota_Entrada_Detalhe_Documentos_Novo::b_nota_entradaClick(TObject*) {
    // Focus moves first so that a pending exit of the CNPJ edit runs before the search. Run
    // afterwards, it would clear the key just chosen.
    if (edtNumeroEntrada->CanFocus()) edtNumeroEntrada->SetFocus();
    Variant chave = F_PesquisaGlobal2->Open(
        SqlPesquisaNotasEntrada(Num(D.E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"), Trim(edtCNPJ->Text())), 5, 1, 1, pgWordSearch);
    if (chave.IsNullOrEmpty()) return;
    TConsultaTemp q("SELECT /*PRG #1754*/ NOTA_ENTRADA, SERIE, ESPECIE FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :K",
                    {{"K", chave}});
    if (q.q->IsEmpty()) return;
    edtNumeroEntrada->SetText(q.q->Fields[0]->AsString());
    edtSerieEntrada->SetText(q.q->Fields[1]->AsString());
    edtEspecieEntrada->SetText(q.q->Fields[2]->AsString());
    result = chave;
    // A control character that no trimmed edit text equals, so the exit handler sees a change
    // whatever number was picked. Without it, going from number 123 of one supplier to number 123
    // of another would keep the first key.
    seq_anterior = "\x01";
    edtNumeroEntradaExit(edtNumeroEntrada);
}

void TF_Nota_Entrada_Detalhe_Documentos_Novo::b_romaneioClick(TObject*) {
    Pesquisa(edtRomaneio, SqlPesquisaRomaneios(Num(D.E.Cabecalho(), "CODIGO_FORNECEDOR")), 1);
}

// Same path as b_nota_entradaClick, with the search also given the supplier of the header and the
// romaneio typed so far.
void TF_Nota_Entrada_Detalhe_Documentos_Novo::b_nota_saidaClick(TObject*) {
    if (edtNumeroSaida->CanFocus()) edtNumeroSaida->SetFocus();
    TDataSet* cab = D.E.Cabecalho();
    Variant chave = F_PesquisaGlobal2->Open(
        SqlPesquisaNotasSaida(Num(cab, "SEQUENCIAL_NOTA_ENTRADA"), Num(cab, "CODIGO_FORNECEDOR"), Trim(edtRomaneio->Text())), 6, 1, 1,
        pgWordSearch);
    if (chave.IsNullOrEmpty()) return;
    TConsultaTemp q("SELECT /*PRG #1754*/ NOTA_SAIDA, SERIE, ESPECIE FROM KODRU_MAT.NOTA_SAIDA WHERE SEQUENCIAL_NOTA_SAIDA = :K",
                    {{"K", chave}});
    if (q.q->IsEmpty()) return;
    edtNumeroSaida->SetText(q.q->Fields[0]->AsString());
    edtSerieSaida->SetText(q.q->Fields[1]->AsString());
    edtEspecieSaida->SetText(q.q->Fields[2]->AsString());
    result = chave;
    // Forces the exit handler to accept the new key even when the number equals the earlier one,
    // as on the inbound tab.
    seq_anterior = "\x01";
    edtNumeroSaidaExit(edtNumeroSaida);
}

// Each refusal returns before anything is inserted and before Limpa, so the user finds the entries
// still in place and can correct them.
bool TF_Nota_Entrada_Detalhe_Documentos_Novo::Grava() {
    const double nota = Num(D.E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA");
    auto insere = [nota](const Variant& entrada, const Variant& saida) {
        // A key of 0 is stored as null, the same as a missing one.
        auto chave = [](const Variant& v) { return v.IsNullOrEmpty() || v.AsFloat() == 0 ? Variant::Null() : v; };
        // One of the two keys is filled per row, and TIPO follows from it: insere(chave,
        // Variant()) stores the inbound key, a null outbound key and "E", while insere(Variant(),
        // chave) stores the reverse with "S".
        Executa("INSERT INTO KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA, "
                "NOTA_ENTRADA_RELACIONADA, NOTA_SAIDA_RELACIONADA, TIPO) VALUES (kodru_mat.sq_nota_entrada_documentos.NEXTVAL, :N, :E, :S, :T)",
                {{"N", Variant(nota)}, {"E", chave(entrada)}, {"S", chave(saida)}, {"T", Variant(entrada.IsNullOrEmpty() ? "S" : "E")}});
    };
    if (pc_Notas->ActivePage() == ts_nota_entrada) {
        const std::string numero = Trim(edtNumeroEntrada->Text());
        if (numero.empty()) return Informa("Operação não permitida! Uma nota de entrada deve ser informada!");
        // A key already held goes before the edits. ChaveNota is asked only when there is none,
        // with number, series, species and CNPJ as its search terms.
        Variant chave = nota_entrada_relacionada;
        if (chave.IsNullOrEmpty()) {
            const double k = D.ChaveNota(tn_Entrada, numero, Trim(edtSerieEntrada->Text()), Trim(edtEspecieEntrada->Text()),
                                         Trim(edtCNPJ->Text()), Variant());
            // A negative result means that no invoice key was obtained, and the save ends.
            if (k < 0) return false;
            chave = Variant(k);
        } else if (chave.AsFloat() == nota) {
            return Informa("Operação não permitida! A Nota Fiscal que está sendo editada não pode ser relacionada a ela mesma!");
        } else {
            // Situations "C" and "R" are the cancelled and denied invoices named in the message;
            // neither may be referenced.
            const std::string s = VarToStr(BuscaValor("KODRU_MAT.NOTA_ENTRADA", "SITUACAO", "SEQUENCIAL_NOTA_ENTRADA", "", chave));
            if (s == "C" || s == "R") return Informa("Operação não permitida! Nota Fiscal Cancelada ou Denegada!");
        }
        // The second argument tells the check which kind of key it gets: true for an inbound
        // invoice here, false for an outbound one below.
        if (!D.verificaNotaRelacionada(chave, true)) return false;
        insere(chave, Variant());
    } else {
        const std::string romaneio = Trim(edtRomaneio->Text()), numero = Trim(edtNumeroSaida->Text());
        if (romaneio.empty() && numero.empty())
            return Informa("Operação não permitida! Um romaneio ou uma nota de saída deve ser informada!");
        // An empty romaneio stays null, meaning none was given, while a text that is not a number
        // becomes -1: "12" gives 12 and "abc" gives -1. Both values go to the checks of D.
        const Variant rom = romaneio.empty() ? Variant() : Variant(StrToFloatDef(romaneio, -1));
        if (numero.empty()) {
            // With a romaneio and no invoice number the whole romaneio is related. The check gets
            // a null invoice key, and InsereNotasRomaneio writes the rows in place of insere.
            if (!D.verificaRomaneioRelacionado(Variant(), rom)) return false;
            try {
                // An EAbort raised in here becomes an ordinary refusal, so the buttons treat it
                // like the others. Other exceptions pass through to the caller.
                D.InsereNotasRomaneio(rom.AsFloat());
            } catch (const EAbort&) {
                return false;
            }
        } else {
            Variant chave = nota_saida_relacionada;
            if (chave.IsNullOrEmpty()) {
                const double k =
                    D.ChaveNota(tn_Saida, numero, Trim(edtSerieSaida->Text()), Trim(edtEspecieSaida->Text()), "", rom);
                if (k < 0) return false;
                chave = Variant(k);
            } else {
                const std::string s = VarToStr(BuscaValor("KODRU_MAT.NOTA_SAIDA", "SITUACAO", "SEQUENCIAL_NOTA_SAIDA", "", chave));
                if (s == "C" || s == "R") return Informa("Operação não permitida! Nota Fiscal Cancelada ou Denegada!");
            }
            // The romaneio check runs only if the invoice check passes, and the insert only if
            // both do.
            if (!D.verificaNotaRelacionada(chave, false) || !D.verificaRomaneioRelacionado(chave, rom)) return false;
            insere(Variant(), chave);
        }
    }
    // Reached only after a successful write, and it leaves the dialog empty for the next document.
    Limpa();
    return true;
}

void TF_Nota_Entrada_Detalhe_Documentos_Novo::B_GravaClick(TObject*) {
    // Abort raises the silent EAbort: the user has already seen the reason, Close is skipped and
    // the dialog stays open.
    if (!Grava()) Abort();
    Close();
}

// Saves and stays open. Grava has already emptied the edits, so only the list behind the dialog
// and the focus are left to handle.
void TF_Nota_Entrada_Detalhe_Documentos_Novo::B_NovoClick(TObject*) {
    if (!Grava()) Abort();
    TQuery* q = D.E.q_DocumentosRelacionados;
    // Reopening brings in the row just inserted, which was written by a separate statement. A
    // query that is not open is left closed.
    if (q->Active()) {
        q->Close();
        q->Open();
    }
    FocaPrimeiro();
}
