/*
 * Lists the company's EPEC contingency notes still awaiting authorization, lets the user tick
 * them, and passes the ticked ones to the manager that opened the form. Q_Nota feeds the grid and
 * its ticks live only in that dataset. Its open and scroll events drive the counters. Both send
 * buttons end in Envia, which stores the ticked keys in numbered lists of KODRU.CLAUSULA_IN,
 * reopens the manager's selection query, filters Q_Nota to the ticks and then calls the manager.
 * RegeraNFe is the optional step before that, rebuilding a note through database packages. The
 * manager must outlive the form, which holds a plain pointer to it.
 */
#include "src/edoc/U_eDocContingenciaEPEC.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"

TF_eDocContingenciaEPEC* F_eDocContingenciaEPEC = nullptr;

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// The owner frees the component, so callers keep plain pointers. The parent is set only for visual
// types: for a TQuery or TDataSource the SetParent call is not even compiled, which is why those
// callers pass nullptr.
template <class C>
C* Cria(TComponent* dono, TWinControl* pai, const char* nome) {
    auto* c = new C(dono);
    c->SetName(nome);
    if constexpr (std::is_base_of_v<TControl, C>) c->SetParent(pai);
    return c;
}

// The source items of a note, by its origin: the queries of the keys each item is rebuilt by
// (a cattle-purchase note "FE" has both kinds of lines).
std::vector<std::string> ItensDaOrigem(const std::string& origem) {
    // Binds the invoice by :ID and ends in AND, so each query below must follow it with its own
    // join condition.
    const std::string nota = " WHERE N.ID_NOTA_FISCAL = :ID AND ";
    std::vector<std::string> r;
    // These tests are separate ifs, not an else chain, because "FE" has to match two of them and
    // yield two queries. An origin that matches none returns an empty vector, and RegeraNFe then
    // rebuilds the note without items.
    if (origem == "F")
        r.push_back("SELECT I.ID_ITEM_SAIDA_PRODUTO FROM KODRU_VEN.ITEM_SAIDA_PRODUTO I, KODRU_NFE.NOTA_FISCAL N" + nota +
                    "I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA");
    if (origem == "A")
        r.push_back("SELECT I.SEQUENCIAL_ITEM_NOTA_SERVICO FROM KODRU_MAT.ITEM_NOTA_SERVICO I, KODRU_NFE.NOTA_FISCAL N" +
                    nota + "I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA ORDER BY I.SEQUENCIAL_ITEM_NOTA_SERVICO");
    if (origem == "ES")
        r.push_back("SELECT I.SEQUENCIAL_ITEM_ENTRADA FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_NFE.NOTA_FISCAL N" + nota +
                    "I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA");
    if (origem == "FEA" || origem == "FE")
        r.push_back("SELECT I.ID_ITEM_ESPECIE_NOTA FROM KODRU_PEC.ITEM_ESPECIE_NOTA I, KODRU_NFE.NOTA_FISCAL N" + nota +
                    "I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA");
    if (origem == "FEM" || origem == "FE")
        r.push_back("SELECT I.ID_ITEM_DESCRICAO_NOTA FROM KODRU_PEC.ITEM_DESCRICAO_NOTA I, KODRU_NFE.NOTA_FISCAL N" +
                    nota + "I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA");
    if (origem == "DS")
        r.push_back("SELECT I.ID_DEVOLUCAO_CLIENTE_ITEM FROM KODRU_VEN.DEVOLUCAO_CLIENTE_ITEM I, "
                    "KODRU_VEN.DEVOLUCAO_CLIENTE D, KODRU_NFE.NOTA_FISCAL N" + nota +
                    "D.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA AND I.ID_DEVOLUCAO_CLIENTE = D.ID_DEVOLUCAO_CLIENTE");
    // The item is tied to its entry row by both the return note and the incoming note. Joining on
    // the return note alone would repeat an item once for each incoming note of the same return.
    if (origem == "DE")
        r.push_back("SELECT I.ID_ITEM_NOTA_DEVOLUCAO FROM KODRU_PEC.ITEM_NOTA_DEVOLUCAO I, "
                    "KODRU_MAT.ENTRADA_NOTA_DEVOLUCAO E, KODRU_MAT.NOTA_DEVOLUCAO D, KODRU_NFE.NOTA_FISCAL N" + nota +
                    "D.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA AND E.ID_NOTA_DEVOLUCAO = D.ID_NOTA_DEVOLUCAO "
                    "AND I.ID_NOTA_DEVOLUCAO = E.ID_NOTA_DEVOLUCAO AND I.SEQUENCIAL_NOTA_ENTRADA = E.SEQUENCIAL_NOTA_ENTRADA");
    return r;
}

}  // namespace

TF_eDocContingenciaEPEC::TF_eDocContingenciaEPEC(TComponent* AOwner, IGerenciadorDialogosEdoc* Gerenciador)
    : TF_DetailGrid5(AOwner), gerenciador_(Gerenciador) {
    SetName("F_eDocContingenciaEPEC");
    SetCaption("Documentos em Contingência EPEC não Autorizados");
    // The inherited New and Exit buttons are switched off because this form adds no records and
    // closes through SpeedButton2.
    B_Novo->SetVisible(false);
    B_Novo->SetEnabled(false);
    B_Sair->SetVisible(false);
    B_Sair->SetEnabled(false);
    B_Grava->SetCaption("&Transmitir");
    B_Grava->SetHint("Transmitir NFe");

    Q_Nota = Cria<TQuery>(this, nullptr, "Q_Nota");
    Q_Nota->DatabaseName = "Data_Base";
    // Cached updates make this joined, computed query editable, so Marca and the grid can change
    // SEL. The edits stay in the dataset and are gone once it is closed.
    Q_Nota->CachedUpdates = true;
    // Rows in state P, D or R come already ticked. List 2 holds the notes sent since the form was
    // created and keeps them visible after their state changes. For example, with three P notes
    // sent and one turned to A, a reopen still shows three rows: the A row comes unticked,
    // QTD_AUTORIZADOS is 1 and QTD_ERROS is 2. The window totals repeat on every row, so they can
    // be read from whichever row is current.
    Q_Nota->SQL.SetText(
        "SELECT /*9038*/ CASE WHEN N.SITUACAO IN ('P','D','R') THEN 1 ELSE 0 END SEL,\n"
        "       NVL(M.CODIGO, '55') MODELO, N.ESPECIE, N.SERIE, N.NUMERO_DOCUMENTO, N.ID_NOTA_FISCAL,\n"
        "       SUBSTR(KODRU_NFE.DESCRICAO_FORMA_EMISSAO(N.FORMA_EMISSAO),1,100) MODO,\n"
        "       SUBSTR(KODRU_NFE.DESCRICAO_SITUACAO(N.SITUACAO),1,100) SITUACAO_NOTA,\n"
        "       E.CODIGO_ENTIDADE CODIGO_ENTIDADE_DEST, E.NOME NOME_DEST, N.DATA_EMISSAO, N.DATA_SAIDA_ENTRADA,\n"
        "       N.VALOR_TOTAL, N.CATEGORIA, N.USUARIO_CRIACAO || ' ' || TO_CHAR(N.DATA_CRIACAO,'DD/MM/YYYY HH24:MI:SS') CRIACAO,\n"
        "       N.CHAVE_ACESSO, N.SITUACAO, N.CODIGO_EMPRESA, N.TIPO_DOCUMENTO, N.FORMA_EMISSAO, N.PESO_BRUTO,\n"
        "       E.NOME RAZAO, N.ARQUIVO_NFE, KODRU_NFE.PKG_NOTA_FISCAL.LINHA_DIGITAVEL_NOTA(N.SEQUENCIAL_NOTA) LINHA_DIGITAVEL,\n"
        "       COUNT(*) OVER () QTD_TOTAL,\n"
        "       SUM(CASE WHEN N.SITUACAO = 'A' THEN 1 ELSE 0 END) OVER () QTD_AUTORIZADOS,\n"
        "       SUM(CASE WHEN N.SITUACAO IN ('R','P') THEN 1 ELSE 0 END) OVER () QTD_ERROS\n"
        "  FROM KODRU_NFE.NOTA_FISCAL N, KODRU_FIS.MODELO_DOCUMENTO_EFD M, KODRU_VEN.ENTIDADE E\n"
        " WHERE M.CODIGO(+) = N.CODIGO_MODELO_DOCUMENTO AND E.ID_ENTIDADE(+) = N.ID_ENTIDADE_DEST\n"
        "   AND N.CODIGO_EMPRESA = KODRU.PKG_KODRU.GET_EMPRESA\n"
        "   AND N.FORMA_EMISSAO = 4\n"
        "   AND (N.SITUACAO IN ('P','R') OR N.ID_NOTA_FISCAL IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 2))\n"
        " ORDER BY N.NUMERO_DOCUMENTO");
    UpdateSQL_Nota = Cria<TUpdateSQL>(this, nullptr, "UpdateSQL_Nota");
    Q_Nota->SetUpdateObject(UpdateSQL_Nota);
    Q_Nota->AfterOpen = [this](TDataSet*) { AtualizaContadores(); };
    // Progress is counted by row movement: while a send is running, each scroll of Q_Nota adds
    // one, capped at the total. The total is QTD_TOTAL from the query, so it counts the unticked
    // rows too. Any new code that moves this cursor during a send also moves the counter.
    Q_Nota->AfterScroll = [this](TDataSet*) {
        if (!vEnviandoSefaz) return;
        const int total = Q_Nota->FieldByName("QTD_TOTAL")->AsInteger();
        if (qtdEnvio < total) ++qtdEnvio;
        lblEnviados->SetCaption("Documentos Enviados: " + std::to_string(qtdEnvio) + " / " + std::to_string(total));
    };
    DS_Nota = Cria<TDataSource>(this, nullptr, "DS_Nota");
    DS_Nota->SetDataSet(Q_Nota);

    DBGrid1 = Cria<TDBGrid>(this, this, "DBGrid1");
    DBGrid1->SetDataSource(DS_Nota);
    const std::pair<const char*, const char*> colunas[] = {
        {"SEL", ""},
        {"MODELO", "Mod."},
        {"ESPECIE", "Esp."},
        {"SERIE", "Serie "},
        {"NUMERO_DOCUMENTO", "Documento"},
        {"ID_NOTA_FISCAL", "Chave"},
        {"MODO", "Modo "},
        {"SITUACAO_NOTA", "Situação"},
        {"CODIGO_ENTIDADE_DEST", "Destinatário"},
        {"NOME_DEST", "Razão Social"},
        {"DATA_EMISSAO", "Emissão"},
        {"DATA_SAIDA_ENTRADA", "Saída/Entrada"},
        {"VALOR_TOTAL", "Valor Total"},
        {"CATEGORIA", "Categoria "},
        {"CRIACAO", "Usuário Criação"},
        {"CHAVE_ACESSO", "Chave de Acesso"},
    };
    for (const auto& [campo, titulo] : colunas) {
        TColumn* c = DBGrid1->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
        // Only the tick column can be edited; the rest of the row is for reading.
        c->SetReadOnly(std::string(campo) != "SEL");
    }

    lblEnviados = Cria<TLabel>(this, this, "lblEnviados");
    lblAutorizados = Cria<TLabel>(this, this, "lblAutorizados");
    lblErros = Cria<TLabel>(this, this, "lblErros");
    lblErros->Font()->SetColor(clRed);
    GroupBoxProgresso = Cria<TGroupBox>(this, this, "GroupBoxProgresso");
    GroupBoxProgresso->SetCaption("Progresso");
    RichProgresso = Cria<TRichEdit>(this, GroupBoxProgresso, "RichProgresso");

    // Builds a button with this form as both owner and parent. The handlers capture the form
    // itself, which is sound because the buttons are freed with it.
    auto botao = [this](const char* nome, const char* caption, const char* hint, std::function<void(TObject*)> h) {
        auto* b = Cria<TSpeedButton>(this, this, nome);
        b->SetCaption(caption);
        b->SetHint(hint);
        b->OnClick = std::move(h);
        return b;
    };
    SpeedButton1 = botao("SpeedButton1", "&Grava", "Gravar e fechar a tela", [this](TObject* s) { B_GravaClick(s); });
    b_Resolver = botao("b_Resolver", "&Resolver", "Resolver NFe", [this](TObject* s) { b_ResolverClick(s); });
    b_localiza = botao("b_localiza", "&Localiza", "Localizar NFe", [this](TObject* s) { b_localizaClick(s); });
    SpeedButton2 = botao("SpeedButton2", "&Sair", "Fechar a janela", [this](TObject* s) { SpeedButton2Click(s); });
    b_SelecionarTodos = botao("b_SelecionarTodos", "", "Selecionar Todos", [this](TObject* s) { b_SelecionarTodosClick(s); });
    b_DesmarcarTodos = botao("b_DesmarcarTodos", "", "Desmarcar Todos", [this](TObject* s) { b_DesmarcarTodosClick(s); });
    b_InverterSelecao = botao("b_InverterSelecao", "", "Inverter Seleção", [this](TObject* s) { b_InverterSelecaoClick(s); });
    btnExportaRomaneioExcel =
        botao("btnExportaRomaneioExcel", "", "Exportar para Excel", [this](TObject* s) { btnExportaRomaneioExcelClick(s); });
    btnExportaRomaneioExcel->SetVisible(false);

    // List 2 starts empty so that notes from an earlier use of the form do not show up. Envia adds
    // to it and never clears it, so it grows with each send while the form lives.
    LimpaClausulaIn(2);
}

// Runs the query afresh, which brings new states, puts the ticks back to their defaults and,
// through AfterOpen, refreshes the counters.
void TF_eDocContingenciaEPEC::AbreNotas() {
    Q_Nota->Close();
    Q_Nota->Open();
}

// With no rows the totals read as empty text, hence the fallback to "0". The sent count comes from
// qtdEnvio and not from the query, so a reload keeps the last figure.
void TF_eDocContingenciaEPEC::AtualizaContadores() {
    const std::string total = Q_Nota->FieldByName("QTD_TOTAL")->AsString();
    lblEnviados->SetCaption("Documentos Enviados: " + std::to_string(qtdEnvio) + " / " + (total.empty() ? "0" : total));
    const std::string aut = Q_Nota->FieldByName("QTD_AUTORIZADOS")->AsString();
    const std::string err = Q_Nota->FieldByName("QTD_ERROS")->AsString();
    lblAutorizados->SetCaption("Autorizados: " + (aut.empty() ? "0" : aut));
    lblErros->SetCaption("Com Erro: " + (err.empty() ? "0" : err));
}

void TF_eDocContingenciaEPEC::FormShow(TObject* Sender) {
    TF_DetailGrid5::FormShow(Sender);
    AbreNotas();
}

void TF_eDocContingenciaEPEC::b_localizaClick(TObject*) { AbreNotas(); }

void TF_eDocContingenciaEPEC::SpeedButton2Click(TObject* Sender) {
    TF_DetailGrid5::B_SairClick(Sender);
    Close();
}

// 1 tick, 0 untick, -1 invert; walks the rows as shown.
void TF_eDocContingenciaEPEC::Marca(int modo) {
    // Opening here means the buttons also work before the list was loaded, and the ticks then
    // start from the query's defaults.
    if (!Q_Nota->Active()) Q_Nota->Open();
    for (Q_Nota->First(); !Q_Nota->Eof(); Q_Nota->Next()) {
        const int atual = Q_Nota->FieldByName("SEL")->AsInteger();
        Q_Nota->Edit();
        // A mode of 0 or 1 is written as it is. With -1 a row at 1 becomes 0 and a row at any
        // other value becomes 1.
        Q_Nota->FieldByName("SEL")->SetAsInteger(modo >= 0 ? modo : (atual == 1 ? 0 : 1));
        Q_Nota->Post();
    }
    Q_Nota->First();
}

void TF_eDocContingenciaEPEC::b_SelecionarTodosClick(TObject*) { Marca(1); }
void TF_eDocContingenciaEPEC::b_DesmarcarTodosClick(TObject*) { Marca(0); }
void TF_eDocContingenciaEPEC::b_InverterSelecaoClick(TObject*) { Marca(-1); }

void TF_eDocContingenciaEPEC::btnExportaRomaneioExcelClick(TObject*) {
    if (Q_Nota->Active() && !Q_Nota->IsEmpty()) ExportaGrid(DBGrid1);
}

void TF_eDocContingenciaEPEC::B_GravaClick(TObject*) { Envia(false); }
void TF_eDocContingenciaEPEC::b_ResolverClick(TObject*) { Envia(true); }

void TF_eDocContingenciaEPEC::Log(const std::string& texto, TColor cor) {
    // The attributes apply to text inserted afterwards, so they must be set before Add. Black text
    // is plain and every other colour is also bold.
    RichProgresso->SelAttributes()->SetColor(cor);
    RichProgresso->SelAttributes()->SetStyle(cor == clBlack ? TFontStyles{} : TFontStyles{fsBold});
    RichProgresso->Lines()->Add(texto);
}

// Reads the note's key and origin, has the database regenerate the NF-e header and then each
// source item, and commits. Replication mode is on during the work and is switched off again on
// success and on failure.
void TF_eDocContingenciaEPEC::RegeraNFe(double id_nota_fiscal) {
    TDatabase* db = TDatabase::FindDatabase("Data_Base");
    QueryPtr nota(new TQuery(nullptr));
    nota->DatabaseName = "Data_Base";
    nota->SQL.SetText("SELECT SEQUENCIAL_NOTA, ORIGEM FROM KODRU_NFE.NOTA_FISCAL WHERE ID_NOTA_FISCAL = :ID");
    nota->ParamByName("ID")->SetAsFloat(id_nota_fiscal);
    nota->Open();
    // Each call gets its own short-lived query, so no parameters are left over from one block to
    // the next.
    auto bloco = [](const std::string& sql, const std::vector<std::pair<std::string, Variant>>& params) {
        QueryPtr q(new TQuery(nullptr));
        q->DatabaseName = "Data_Base";
        q->SQL.SetText(sql);
        for (const auto& [n, v] : params) q->ParamByName(n)->SetValue(v);
        q->ExecSQL();
    };
    // If the caller already has a transaction open, this method joins it and leaves commit and
    // rollback to the caller. Only a transaction started here is ended here.
    const bool propria = !db->InTransaction();
    try {
        // This sits inside the try, so a failure while switching the mode on still reaches the
        // handler that switches it off.
        bloco("BEGIN kodru.pkg_rpl.enable_replication_mode; END;", {});
        if (propria) db->StartTransaction();
        // An unknown id rebuilds nothing and raises no error; the commit and the mode reset still
        // run.
        if (!nota->IsEmpty()) {
            const Variant seq = nota->FieldByName("SEQUENCIAL_NOTA")->Value();
            const std::string origem = nota->FieldByName("ORIGEM")->AsString();
            bloco("BEGIN kodru_nfe.pkg_nota_fiscal.gerar_nfe(:seq, :origem, 1); END;", {{"seq", seq}, {"origem", origem}});
            // For "FE" this runs twice, first over the species lines and then over the description
            // lines, passing the same origin each time. The item key is the first column of each
            // query, so new queries in ItensDaOrigem must keep it there.
            for (const std::string& itens : ItensDaOrigem(origem)) {
                QueryPtr q(new TQuery(nullptr));
                q->DatabaseName = "Data_Base";
                q->SQL.SetText(itens);
                q->ParamByName("ID")->SetAsFloat(id_nota_fiscal);
                q->Open();
                for (; !q->Eof(); q->Next())
                    bloco("BEGIN kodru_nfe.pkg_item_nota.gerar_item_nfe(:item, :origem, 1); END;",
                          {{"item", q->Fields.Fields(0)->Value()}, {"origem", origem}});
            }
        }
        if (propria) db->Commit();
        bloco("BEGIN kodru.pkg_rpl.disable_replication_mode; END;", {});
    } catch (const std::exception& e) {
        // The second test matters when the commit succeeded and the mode reset after it failed: no
        // transaction is open any more, so there is nothing to roll back.
        if (propria && db->InTransaction()) db->Rollback();
        // An error from this cleanup is swallowed so that the original one is what gets reported.
        try {
            bloco("BEGIN kodru.pkg_rpl.disable_replication_mode; END;", {});
        } catch (...) {
        }
        // Callers receive a plain Exception carrying the message, whatever type was thrown first.
        throw Exception(e.what());
    }
}

// Shared by both send buttons; regerar adds the rebuild of each ticked note before sending. The
// order is fixed: collect the keys, reset the progress, reopen the manager's selection, filter,
// call the manager, copy its log.
void TF_eDocContingenciaEPEC::Envia(bool regerar) {
    B_Grava->SetEnabled(false);
    b_Resolver->SetEnabled(false);
    vEnviandoSefaz = true;
    // Restores the form on every way out, including an exception from RegeraNFe or from the
    // manager. Without it an error would leave the buttons disabled and the list filtered.
    // CanFocus is asked first because focusing a control that cannot take it raises an error.
    struct Fim {
        TF_eDocContingenciaEPEC* f;
        ~Fim() {
            f->Q_Nota->SetFiltered(false);
            f->B_Grava->SetEnabled(true);
            f->b_Resolver->SetEnabled(true);
            f->vEnviandoSefaz = false;
            if (f->RichProgresso->CanFocus()) f->RichProgresso->SetFocus();
        }
    } fim{this};
    if (!Q_Nota->Active()) Q_Nota->Open();
    Q_Nota->First();
    // List 1 is rebuilt for each send. List 2 is left out on purpose here, since it gathers the
    // notes of all sends.
    LimpaClausulaIn(1);
    LimpaClausulaIn(10);
    for (Q_Nota->First(); !Q_Nota->Eof(); Q_Nota->Next()) {
        if (Q_Nota->FieldByName("SEL")->AsInteger() != 1) continue;
        const double id = Q_Nota->FieldByName("ID_NOTA_FISCAL")->AsFloat();
        // A failure here ends the whole send before the manager is called. If the third of five
        // ticked notes fails, the first two stay rebuilt when each ran in its own transaction, and
        // none of the five is transmitted.
        if (regerar) RegeraNFe(id);
        InsereClausulaIn(1, id);
        InsereClausulaIn(2, id);
    }
    // The loop above scrolled Q_Nota with the sending flag already on, so the counter is set back
    // before the real progress begins.
    qtdEnvio = 0;
    RichProgresso->Clear();
    Log("Aguarde o processamento em vermelho", clRed);
    // Reopened only after the lists are filled, so that its rows are read with the current
    // selection in place.
    TQuery* sel = gerenciador_->Q_NFeSelecionada();
    sel->Close();
    sel->Open();
    // Only the ticked notes go to the manager's resolve.
    Q_Nota->SetFilter("SEL = 1");
    Q_Nota->SetFiltered(true);
    // The manager starts from the current row, so the cursor has to be at the first ticked note or
    // earlier ones would be passed over.
    Q_Nota->First();
    gerenciador_->resolverNFeFacade(Q_Nota);
    // The manager writes to its own log, which replaces the waiting message once it returns. The
    // text is added in one piece with the colour and style at the manager's current position, so
    // any line-by-line formatting is not carried over.
    TRichEdit* log = gerenciador_->RichProgresso();
    RichProgresso->Clear();
    RichProgresso->SelAttributes()->SetColor(log->SelAttributes()->Color());
    RichProgresso->SelAttributes()->SetStyle(log->SelAttributes()->Style());
    RichProgresso->Lines()->Add(log->Text());
    Log("Processo Concluído", clBlack);
}
