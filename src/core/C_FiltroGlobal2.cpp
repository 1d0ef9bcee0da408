#include "src/core/C_FiltroGlobal2.h"

#include "platform/ui/Dialogs.h"
#include "src/core/C_EntryGrid5.h"
#include "src/core/C_FiltroGlobal.h"

namespace {

const char* const SMensagemData2 = "Data Inválida!\n\rFormato válido : DD/MM/AAAA";
// These words are stored in the criteria rows and compared literally by OperadorSQL and
// MontaComando, so a word added or changed here must be changed there too.
const char* const SOperadores[] = {"CONTENDO", "DENTRO", "DIFERENTE", "ENTRE", "FINALIZADO", "IGUAL",
                                   "INICIADO", "MAIOR", "MAIOR IGUAL", "MENOR", "MENOR IGUAL", "NULO"};

// An empty result marks an unknown or blank operator, and MontaComando refuses the row for it.
std::string OperadorSQL(const std::string& op) {
    if (op == "ENTRE") return "BETWEEN";
    if (op == "INICIADO" || op == "FINALIZADO" || op == "CONTENDO") return "LIKE";
    if (op == "IGUAL") return "=";
    if (op == "MAIOR") return ">";
    if (op == "MAIOR IGUAL") return ">=";
    if (op == "MENOR") return "<";
    if (op == "MENOR IGUAL") return "<=";
    if (op == "DIFERENTE") return "<>";
    if (op == "NULO") return "IS NULL";
    if (op == "DENTRO") return "IN";
    return "";
}

// The last line holding the marker; a marker on the first line counts as absent.
int UltimaLinha(const std::vector<std::string>& linhas, const std::string& marca) {
    for (int i = static_cast<int>(linhas.size()) - 1; i > 0; --i)
        if (linhas[static_cast<std::size_t>(i)].find(marca) != std::string::npos) return i;
    return -1;
}

std::vector<std::string> Linhas(const TStringList& sql) { return sql.ToVector(); }

// Keeps empty parts and returns at least one: "a,,b" gives "a", "" and "b", and "" gives one empty
// part. Quotes have no meaning here, so a comma always separates.
std::vector<std::string> PartesVirgula(const std::string& s) {
    std::vector<std::string> out;
    std::size_t ini = 0;
    for (;;) {
        std::size_t p = s.find(',', ini);
        out.push_back(s.substr(ini, p == std::string::npos ? std::string::npos : p - ini));
        if (p == std::string::npos) return out;
        ini = p + 1;
    }
}

void DefineLinhas(TStringList& sql, const std::vector<std::string>& linhas) {
    // Groups the clearing and the additions, so listeners are told once about the complete
    // statement and not about each partial one.
    sql.BeginUpdate();
    sql.Clear();
    for (const auto& l : linhas) sql.Add(l);
    sql.EndUpdate();
}

}  // namespace

TF_FiltroGlobal2::TF_FiltroGlobal2(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_FiltroGlobal2");
    SetCaption("Filtro");

    Q_Criterio = NovoComponente<TQuery>(this, nullptr, "Q_Criterio");
    Upd_Criterio = NovoComponente<TUpdateSQL>(this, nullptr, "Upd_Criterio");
    PreparaQueryCriterio(Q_Criterio, Upd_Criterio);
    // Gives new rows their starting values, whether they come from the navigator or from another
    // insert on this query.
    Q_Criterio->AfterInsert = [this](TDataSet* d) { Q_CriterioAfterInsert(d); };
    DS_Criterio = NovoComponente<TDataSource>(this, nullptr, "DS_Criterio");
    DS_Criterio->SetDataSet(Q_Criterio);

    Label1 = NovoComponente<TLabel>(this, this, "Label1");
    Label1->SetCaption("Critério de Seleção");
    Label2 = NovoComponente<TLabel>(this, this, "Label2");
    Label2->SetCaption("Campo");
    Label3 = NovoComponente<TLabel>(this, this, "Label3");
    Label3->SetCaption("Operador");
    Label4 = NovoComponente<TLabel>(this, this, "Label4");
    Label4->SetCaption("Valor");

    DBCtrlGrid1 = NovoComponente<TDBCtrlGrid>(this, this, "DBCtrlGrid1");
    DBCtrlGrid1->SetRowCount(8);
    DBCtrlGrid1->SetDataSource(DS_Criterio);
    // The boxes are created once inside DBCtrlGrid1, which repeats them for each criteria row; the
    // data field ties them to the row being shown.
    auto combo = [this](const std::string& nome, const std::string& campo) {
        auto* c = NovoComponente<TDBComboBox>(this, DBCtrlGrid1, nome);
        c->SetTabStop(true);
        c->SetStyle(csDropDownList);
        c->SetDataSource(DS_Criterio);
        c->SetDataField(campo);
        return c;
    };
    DBComboBox1 = combo("DBComboBox1", "CAMPO");
    DBComboBox2 = combo("DBComboBox2", "OPERADOR");
    DBComboBox2->SetSorted(true);
    for (const char* op : SOperadores) DBComboBox2->Items()->Add(op);
    DBComboBox2->OnChange = [this](TObject* s) { DBComboBox2Change(s); };
    auto edit = [this](const std::string& nome, const std::string& campo) {
        auto* e = NovoComponente<TDBEdit>(this, DBCtrlGrid1, nome);
        e->SetTabStop(true);
        e->SetDataSource(DS_Criterio);
        e->SetDataField(campo);
        return e;
    };
    DBEdit1 = edit("DBEdit1", "VALOR1");
    DBEdit1->OnClick = [this](TObject* s) { DBEdit1Click(s); };
    DBEdit2 = edit("DBEdit2", "VALOR2");
    // the headings above the rows name the row's boxes
    Label2->SetFocusControl(DBComboBox1);
    Label3->SetFocusControl(DBComboBox2);
    Label4->SetFocusControl(DBEdit1);
    DBEdit2->OnClick = [this](TObject* s) { DBEdit2Click(s); };
    DBEdit2->OnDblClick = [this](TObject* s) { DBEdit2Click(s); };
    // Also set on entry, so that reaching the box with the keyboard applies the same read-only
    // rule as a click.
    DBEdit2->OnEnter = [this](TObject* s) { DBEdit2Click(s); };
    DBComboBox3 = combo("DBComboBox3", "CONECTOR");
    DBComboBox3->Items()->Add("E");
    DBComboBox3->Items()->Add("OU");

    DBNavigator1 = NovoComponente<TDBNavigator>(this, this, "DBNavigator1");
    DBNavigator1->SetDataSource(DS_Criterio);
    DBNavigator1->SetVisibleButtons(TButtonSet{nbInsert, nbDelete});
    DBNavigator1->SetConfirmDelete(false);

    QryTeste = NovoComponente<TQuery>(this, nullptr, "QryTeste");
    QryTeste->DatabaseName = "Data_Base";
}

void TF_FiltroGlobal2::Q_CriterioAfterInsert(TDataSet* DataSet) {
    DataSet->FieldByName("CONECTOR")->SetAsString("E");
    DataSet->FieldByName("OPERADOR")->SetAsString("IGUAL");
    // The first field of the query is proposed only when the field box has no selection of its
    // own.
    if (DBComboBox1->ItemIndex() < 0) DataSet->FieldByName("CAMPO")->SetAsString(CampoDefault);
}

// Empties the values the chosen operator does not use, so none remains from an earlier choice:
// NULO clears both boxes, ENTRE keeps both, and the other operators keep only the first.
void TF_FiltroGlobal2::DBComboBox2Change(TObject*) {
    std::string op = Trim(DBComboBox2->Text());
    if (op == "NULO") DBEdit1->SetText("");
    if (op != "ENTRE") DBEdit2->SetText("");
}

void TF_FiltroGlobal2::DBEdit1Click(TObject*) {
    bool nulo = Trim(DBComboBox2->Text()) == "NULO";
    DBEdit1->SetReadOnly(nulo);
    DBEdit1->SetCursor(nulo ? crNo : crIBeam);
}

void TF_FiltroGlobal2::DBEdit2Click(TObject*) { DBEdit2->SetReadOnly(Trim(DBComboBox2->Text()) != "ENTRE"); }

void TF_FiltroGlobal2::B_OKClick(TObject*) { SetModalResult(mrOk); }

void TF_FiltroGlobal2::B_CancelaClick(TObject*) { SetModalResult(mrCancel); }

// Works on the lines passed in, not on the query, so the caller can drop them if the result is
// false. It cuts off the old criteria, moves the ordering lines to Ordem and appends one line for
// each row; Criterios returns how many were written. MTable is used only to look up the fields.
bool TF_FiltroGlobal2::MontaComando(TQuery* MTable, std::vector<std::string>& L, std::vector<std::string>& Ordem,
                                    int& Criterios) {
    int w = UltimaLinha(L, "/* Clausula WHERE */");
    int o = UltimaLinha(L, "/* Clausula ORDER BY */");
    if (o >= 0) {
        Ordem.assign(L.begin() + o, L.end());
        L.resize(static_cast<std::size_t>(o));
    }
    // The size test covers a WHERE marker that stood after the ordering and has already gone with
    // it; resizing to w would then add blank lines.
    if (w >= 0 && w < static_cast<int>(L.size())) L.resize(static_cast<std::size_t>(w));

    Criterios = 0;
    if (!Q_Criterio->Active()) return true;
    // The scan moves the cursor, so the user's row is remembered and restored on both ways out,
    // and the controls are disabled meanwhile so the grid does not follow.
    TBookmark volta = Q_Criterio->GetBookmark();
    bool valido = true;
    Q_Criterio->DisableControls();
    try {
        for (Q_Criterio->First(); !Q_Criterio->Eof(); Q_Criterio->Next()) {
            std::string conector = Trim(Q_Criterio->FieldByName("CONECTOR")->AsString());
            std::string campo = Trim(Q_Criterio->FieldByName("CAMPO")->AsString());
            std::string op = Trim(Q_Criterio->FieldByName("OPERADOR")->AsString());
            std::string v1 = Trim(Q_Criterio->FieldByName("VALOR1")->AsString());
            std::string v2 = Trim(Q_Criterio->FieldByName("VALOR2")->AsString());
            // The field must exist in the query: its kind decides how the values are written, and
            // an unknown name ends the scan with a refusal.
            TField* f = MTable->FindField(campo);
            std::string sqlop = OperadorSQL(op);
            if (!f || sqlop.empty()) {
                valido = false;
                break;
            }
            std::string valor;
            if (op == "NULO") {
                valor = "";
            } else if (op == "DENTRO") {
                std::string itens;
                for (const std::string& item : PartesVirgula(v1)) {
                    if (!itens.empty()) itens += ", ";
                    // Each item becomes its own literal: "10, 20" gives (10, 20) for a numeric
                    // field and ('10', '20') for a text field.
                    itens += LiteralCampo(f, Trim(item), SMensagemData2);
                }
                valor = "(" + itens + ")";
            } else if (op == "INICIADO") {
                // The wildcard is added before the literal is built, so it ends up inside the
                // quotes. On a numeric field it also stops the value from counting as a plain
                // number: 12 becomes '12%'.
                valor = LiteralCampo(f, v1 + "%", SMensagemData2);
            } else if (op == "FINALIZADO") {
                valor = LiteralCampo(f, "%" + v1, SMensagemData2);
            } else if (op == "CONTENDO") {
                valor = LiteralCampo(f, "%" + v1 + "%", SMensagemData2);
            } else {
                valor = LiteralCampo(f, v1, SMensagemData2);
                if (op == "ENTRE") valor += " AND " + LiteralCampo(f, v2, SMensagemData2);
            }
            // The heading is written only once a row has proved usable, so a dialog without rows
            // leaves the statement with no WHERE part.
            if (Criterios == 0) {
                L.push_back("/* Clausula WHERE */");
                L.push_back("WHERE ");
            }
            // The first row's connector is ignored because nothing precedes it. A second row with
            // OU, NOME, INICIADO and MAR gives OR  "NOME" LIKE 'MAR%'; any connector other than OU
            // counts as AND.
            std::string con = Criterios == 0 ? "" : (conector == "OU" ? "OR" : "AND");
            L.push_back(con + "  " + NomeCampoSQL(campo) + " " + sqlop + " " + valor);
            ++Criterios;
        }
    } catch (...) {
        // A refused date leaves LiteralCampo by exception in the middle of the scan. Without this
        // branch the controls would stay disabled, since each DisableControls needs its
        // EnableControls.
        if (volta && Q_Criterio->BookmarkValid(volta)) Q_Criterio->GotoBookmark(volta);
        Q_Criterio->EnableControls();
        throw;
    }
    if (volta && Q_Criterio->BookmarkValid(volta)) Q_Criterio->GotoBookmark(volta);
    Q_Criterio->EnableControls();
    return valido;
}

void TF_FiltroGlobal2::Filtro(TQuery*& MTable) {
    TStringList nomes;
    MTable->GetFieldNames(nomes);
    DBComboBox1->Items()->Clear();
    for (int i = 0; i < nomes.Count(); ++i) DBComboBox1->Items()->Add(nomes[i]);
    CampoDefault = nomes.Count() > 0 ? nomes[0] : std::string();
    ParametersValues.clear();
    for (int i = 0; i < MTable->ParamCount(); ++i) ParametersValues.push_back(MTable->Params[i].Value());
    // Empties the recorded values on every way out of Filtro, including cancel, refusal and
    // exceptions.
    struct Limpa {
        std::vector<Variant>& v;
        ~Limpa() { v.clear(); }
    } limpa{ParametersValues};

    std::vector<std::string> linhas = Linhas(MTable->SQL);
    std::vector<std::string> ordem;
    // Opened only when closed, so rows already in the query are shown again and not lost.
    if (!Q_Criterio->Active()) Q_Criterio->Open();
    Q_Criterio->First();
    OK = false;
    if (ShowModal() != mrOk) return;

    // Posts a row that is still being edited, so that its values are among those MontaComando
    // reads.
    Q_Criterio->CheckBrowseMode();
    int criterios = 0;
    std::string erroBanco;
    bool passou = MontaComando(MTable, linhas, ordem, criterios);
    if (passou) {
        std::vector<std::string> teste = linhas;
        // The false condition continues the criteria when there are some and otherwise opens a
        // WHERE of its own.
        teste.push_back(criterios > 0 ? "AND 1 = 0" : "WHERE 1 = 0");
        try {
            QryTeste->Close();
            DefineLinhas(QryTeste->SQL, teste);
            // Parameter values go back by position, up to the shorter of the two counts. The
            // criteria are written as literals and so add no parameters to shift the order.
            for (int i = 0; i < QryTeste->ParamCount() && i < static_cast<int>(ParametersValues.size()); ++i)
                QryTeste->Params[i].SetValue(ParametersValues[static_cast<std::size_t>(i)]);
            QryTeste->Open();
            QryTeste->Close();
        } catch (Exception& e) {
            QryTeste->Close();
            erroBanco = e.Message;
            passou = false;
        }
    }
    if (!passou) {
        // The database's own reason follows, so the user can correct the row.
        MessageDlg("Erro no Critério de Seleção!" + (erroBanco.empty() ? "" : "\r" + MensagemBancoTraduzida(erroBanco)),
                   mtError, TMsgDlgButtons{mbOK});
        return;
    }
    // Up to here the caller's query has not been changed, so a cancel, a refused row or a failed
    // trial leaves the list with its statement and data.
    MTable->Close();
    std::vector<std::string> final_ = linhas;
    final_.insert(final_.end(), ordem.begin(), ordem.end());
    DefineLinhas(MTable->SQL, final_);
    // Filled after the lines are replaced and before opening, because the new statement needs the
    // same parameter values as the old one.
    for (int i = 0; i < MTable->ParamCount() && i < static_cast<int>(ParametersValues.size()); ++i)
        MTable->Params[i].SetValue(ParametersValues[static_cast<std::size_t>(i)]);
    MTable->Open();
    // Set last, so an exception while the query reopens also leaves OK false.
    OK = true;
}
