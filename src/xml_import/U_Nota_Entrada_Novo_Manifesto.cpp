// The recipient's manifestation from the document inbox: the company's e-document settings,
// the event dialog, one event per key through the NF-e or CT-e component, and the history of
// every accepted event.

#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Forms.h"
#include "src/core/C_Global_Form.h"
#include "src/core/Rotinas.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/U_Nota_Entrada_Novo_Caixa.h"
#include "src/xml_import/U_Notas_Destinadas_Mde.h"

using nota_entrada_detalhe::Executa;
using nota_entrada_detalhe::TConsultaTemp;

namespace {

// Shows the hourglass for as long as an instance lives. The member antes is initialised before the
// constructor body runs, so it holds the earlier cursor, and the destructor puts that one back on
// a normal exit as well as when an exception unwinds the send.
struct Ampulheta {
    TCursor antes = Screen->Cursor();
    Ampulheta() { Screen->SetCursor(crHourGlass); }
    ~Ampulheta() { Screen->SetCursor(antes); }
};

// Adds one history row for a key, stamped with the database's own clock and user. Retorno has to
// be the whole reply, because ProtocoloDesacordo later cuts the protocol out of the text stored
// here.
void GravaHistorico(const std::string& Chave, const std::string& Evento, const std::string& Retorno) {
    Executa("BEGIN\n"
            "  INSERT INTO KODRU_NFE.HISTORICO_MANIFESTO\n"
            "    (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, DATA_EVENTO, EVENTO, JUSTIFICATIVA, USUARIO, WEBSERVICE_RETORNO)\n"
            "  VALUES (KODRU_NFE.SQ_HISTORICO_MANIFESTO.NEXTVAL, :CHAVE_ACESSO, SYSDATE, :EVENTO, NULL, USER,\n"
            "          :WEBSERVICE_RETORNO);\n"
            "END;",
            {{"CHAVE_ACESSO", Variant(Chave)}, {"EVENTO", Variant(Evento)}, {"WEBSERVICE_RETORNO", Variant(Retorno)}});
}

// The protocol the authority gave the key's latest accepted disagreement, "" when none.
std::string ProtocoloDesacordo(const std::string& Chave) {
    // Matches the rows saved with event X and not the CX rows of cancellations. The descending id
    // puts the newest disagreement in the first record, which is the one read.
    TConsultaTemp c("SELECT WEBSERVICE_RETORNO FROM KODRU_NFE.HISTORICO_MANIFESTO\n"
                    " WHERE CHAVE_ACESSO = :CHAVE AND EVENTO = 'X'\n"
                    " ORDER BY ID_HISTORICO_MANIFESTO DESC",
                    {{"CHAVE", Variant(Chave)}});
    if (c.q->IsEmpty()) return "";
    return ExtraiValorTag(c.q->Fields[0]->AsString(), "<nProt", "</nProt>");
}

}  // namespace

// Gathers the keys of the checked rows into the event dialog, presets the event from the species
// and current state, and sends after OK. ConectaEDoc has to come first: it raises when a required
// setting is missing, so the dialog does not open without them, and the query it opens supplies
// the time zone shown.
void TCaixaEntradaXML::b_mdeClick(TObject*) {
    TQuery* q = Lista->Q_ImportaXML;
    if (!q->Active() || q->IsEmpty()) return;
    if (ContaSelecionadas() == 0) {
        Log("Nenhuma nota foi selecionada para Manifestar!", clRed);
        return;
    }
    ConectaEDoc();

    std::unique_ptr<TF_Notas_Destinadas_Mde, TComponentFree> f(Create<TF_Notas_Destinadas_Mde>(Lista));
    f->edFuso->SetText(Q_ParametrosEDoc->FieldByName("FUSO_HORARIO")->AsString());
    f->Memo1->Lines()->Clear();
    std::string especie, referencia;
    bool temReferencia = false, conflito = false;
    int selecionadas = 0;
    TcxGridViewData* d = Lista->view_ImportaXML->ViewData();
    for (int i = 0; i < d->RowCount(); ++i) {
        TcxCustomGridRecord* r = d->Rows(i);
        if (Valor(r, "check") != "1") continue;
        ++selecionadas;
        f->Memo1->Lines()->Add(Valor(r, "CHAVE"));
        especie = Valor(r, "ESPECIE");
        if (especie != "CTE") continue;
        const std::string texto = UpperCase(Valor(r, "MDEDESCRICAO"));
        // The first checked CT-e sets the reference, and comparing each later one with it is
        // enough. DESACORDO followed by an empty state is a conflict, while two differing states
        // that are both not DESACORDO are not, since both lead to the same event.
        if (!temReferencia) {
            referencia = texto;
            temReferencia = true;
        } else if (texto != referencia && (referencia == "DESACORDO" || texto == "DESACORDO")) {
            conflito = true;
        }
    }
    Lista->redtResultado->Lines()->Clear();
    // Counts the rows checked in the grid, so 50 pass and 51 are refused before the dialog opens.
    if (selecionadas == 0 || selecionadas > 50) {
        Log("Selecione no mímino 1 chave e no máximo 50 chaves.", clRed);
        return;
    }
    // Outside CT-e the items from index 4 on are dropped; deleting at 4 each time works because
    // the later items move down. Positions 0 to 3 remain, the ones the send accepts for an NF-e.
    if (especie != "CTE") {
        while (f->ComboBox1->Items()->Count() > 4) f->ComboBox1->Items()->Delete(4);
        f->ComboBox1->SetItemIndex(0);
        f->ComboBox1->SetEnabled(true);
    } else {
        if (conflito) {
            Log("As chaves selecionadas estão com situação MDe Diferentes. Por favor verifique!", clRed);
            return;
        }
        // A CT-e not in disagreement gets position 4, which sends one; a CT-e already in
        // disagreement gets 5, which cancels it. The box is then locked because the state alone
        // decides.
        f->ComboBox1->SetItemIndex(referencia != "DESACORDO" ? 4 : 5);
        f->ComboBox1->SetEnabled(false);
    }
    if (f->ShowModal() != mrOk) return;
    std::vector<std::string> chaves;
    // The keys come back from the memo and not from the grid, so what the memo holds when the
    // dialog is confirmed is what gets sent.
    for (int i = 0; i < f->Memo1->Lines()->Count(); ++i) chaves.push_back(f->Memo1->Lines()->Strings(i));
    EnviaManifestacaoDestinatario(especie, f->ComboBox1->ItemIndex(), chaves, f->Memo2->Lines()->Text());
}

// Reopens the settings to work with current values, checks the required ones, then sets
// e_delimitador and ServerURL. Every gap is logged before the exception is raised, so one attempt
// shows the complete list.
void TCaixaEntradaXML::ConectaEDoc() {
    Q_ParametrosEDoc->Close();
    Q_ParametrosEDoc->Open();
    struct TExigido {
        const char* campo;
        const char* falta;
    };
    const TExigido exigidos[] = {
        {"XML_HOST", "Atenção! Host não configurado!"},       {"XML_PORTA", "Atenção! Porta não configurada!"},
        {"XML_GRUPO", "Atenção! Grupo não configurado!"},     {"XML_USUARIO", "Atenção! Usuario não configurado!"},
        {"XML_SENHA", "Atenção! Senha não configurada!"},     {"EDOC_DELIMITADOR", "Atenção! Delimitador não configurado!"},
    };
    bool completo = true;
    // IsEmpty is tested before the field is read; with no settings row, all six messages are
    // logged.
    for (const TExigido& e : exigidos)
        if (Q_ParametrosEDoc->IsEmpty() || Q_ParametrosEDoc->FieldByName(e.campo)->IsNull()) {
            Log(e.falta, clRed);
            completo = false;
        }
    const std::string cnpj = Q_ParametrosEDoc->IsEmpty() ? SomenteNumeros(CnpjEmpresaSelecionada())
                                                         : Q_ParametrosEDoc->FieldByName("CNPJ")->AsString();
    e_delimitador = Q_ParametrosEDoc->IsEmpty() ? "" : Q_ParametrosEDoc->FieldByName("EDOC_DELIMITADOR")->AsString();
    if (e_delimitador.empty()) e_delimitador = "|";
    if (!completo) throw Exception("Atenção! Host não configurado para CNPJ " + cnpj);
    const std::string host = Trim(Q_ParametrosEDoc->FieldByName("XML_HOST")->AsString());
    const std::string porta = Q_ParametrosEDoc->FieldByName("XML_PORTA")->AsString();
    // A host that already starts with http, in any letter case, keeps its own scheme; otherwise
    // http is put in front. The port is appended after a colon in both cases.
    ServerURL = (StartsText("http", host) ? host : "http://" + host) + ":" + porta;
    // The manager service's client is not used from the list: only its address is kept, and
    // the password never leaves the settings.
    Log("Conectado no e-Doc (" + ServerURL + "). CNPJ: " + cnpj, clBlack);
}

// Sends the keys one after another and records each accepted event at once, before the next key
// goes out. A refusal is only logged and the loop goes on; an exception ends the loop, with the
// history calls for earlier keys already made.
void TCaixaEntradaXML::EnviaManifestacaoDestinatario(const std::string& Especie, int Posicao,
                                                     const std::vector<std::string>& Chaves,
                                                     const std::string& Justificativa) {
    Ampulheta a;
    Lista->redtResultado->Lines()->Clear();
    // The maximum is the last index, so three keys run from 0 to 2 and the bar is full on the last
    // one. The destructor hides the bar even if a send raises.
    struct Progresso {
        TProgressBar* p;
        Progresso(TProgressBar* p_, int maximo) : p(p_) {
            p->SetMin(0);
            p->SetMax(maximo);
            p->SetPosition(0);
            p->SetVisible(true);
        }
        ~Progresso() { p->SetVisible(false); }
    } progresso(ProgressBar1, static_cast<int>(Chaves.size()) - 1);
    // Translates the dialog's position into the event number that is both sent and stored:
    // position 0 gives 2, position 1 gives 1, and 2 and 3 give 3 and 4. The dialog's item order
    // and this array must change together.
    static const char* const eventos[] = {"2", "1", "3", "4"};
    const int empresa = static_cast<int>(EmpresaSelecionada());
    for (size_t i = 0; i < Chaves.size(); ++i) {
        const std::string chave = Trim(Chaves[i]);
        if (chave.empty()) continue;
        ProgressBar1->SetPosition(static_cast<int>(i));
        std::string dataHora;
        {
            // The time is asked for again for each key, from the database session and not this
            // machine. It carries no offset: the NF-e call takes the offset as a separate
            // argument, while the CT-e branch appends it to the text.
            TConsultaTemp c("select to_char(current_date, 'RRRR-MM-DD')||'T'||to_char(current_date, 'HH24:MI:SS') as "
                            "data_hora_evento from dual");
            dataHora = c.q->FieldByName("data_hora_evento")->AsString();
        }
        if (Especie == "NFE") {
            // Keeps the index inside the four entries of eventos; other positions skip the key
            // without sending.
            if (Posicao < 0 || Posicao > 3) continue;
            // Only positions 2 and 3 carry the typed justification; for 0 and 1 it is dropped even
            // if the user filled it in.
            const std::string justificativa = Posicao == 2 || Posicao == 3 ? Justificativa : "";
            Log("Chave: " + chave, clBlack);
            Log("Enviando MDe a Sefaz...", clBlue);
            std::unique_ptr<TspdNFe> nfe(CriaComponenteNFe(empresa));
            const std::string retorno =
                nfe->EnviarManifestacaoDestinatario(StrToInt(eventos[Posicao]), chave, "91", FusoHorarioUF(nfe->UF), 1,
                                                    dataHora, justificativa, nfe->CNPJ);
            const TRetornoManager r = LeRetornoSefaz(retorno, false);  // the reply's lines are not read
            const std::string linhaLog = "Manifesto da Chave " + chave + " - " + r.descricaoSituacao + "!";
            // Either of these two codes counts as accepted, and only then is history written. The
            // CT-e branch has its own pair, so the two tests cannot be merged.
            if (r.situacao == "135" || r.situacao == "573") {
                GravaHistorico(chave, eventos[Posicao], retorno);
                Log(linhaLog, clGreen);
            } else {
                Log(linhaLog, clRed);
            }
        } else if (Especie == "CTE" && (Posicao == 4 || Posicao == 5)) {
            std::unique_ptr<TspdCTe> cte(CriaComponenteCTe(empresa));
            const std::string quando = dataHora + FusoHorarioUF(cte->UF);
            std::string retorno;
            if (Posicao == 4) {
                retorno = cte->EnviarDesacordo(chave, quando, Justificativa, "01");
            } else {
                // The cancellation names the protocol of the disagreement it undoes.
                const std::string protocolo = ProtocoloDesacordo(chave);
                // Without a stored protocol the cancellation cannot be built, so this key is
                // logged and skipped while the rest continue.
                if (protocolo.empty()) {
                    Log("Manifesto da Chave " + chave + " - Protocolo do evento de Desacordo não encontrado!", clRed);
                    continue;
                }
                retorno = cte->EnviarCancelamentoDesacordo(chave, quando, protocolo, "01");
            }
            TRetornoManager r = LeRetornoEventoCTe(retorno);
            // Takes ownership of the list the reader returned, so it is freed for each key, on the
            // error path too.
            const std::unique_ptr<TStringList> linhas(r.XML);  // the reply's lines are not kept
            const std::string linhaLog = "Manifesto da Chave " + chave + " - " + r.descricaoSituacao + "!";
            if (r.situacao == "135" || r.situacao == "631") {
                // The X written here is what ProtocoloDesacordo searches for; renaming it would
                // leave later cancellations without a protocol.
                GravaHistorico(chave, Posicao == 4 ? "X" : "CX", retorno);
                Log(linhaLog, clGreen);
            } else {
                Log(linhaLog, clRed);
            }
        }
    }
}
