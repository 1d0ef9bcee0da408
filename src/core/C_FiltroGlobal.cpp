/*
 * Lets the user compose a WHERE text and an ordering for a query and hands back the finished
 * statement. Filtro records the query's parameters, fills the field lists and shows the dialog;
 * the operator buttons then append fragments to MemoWhere. B_OKClick checks the text, runs a trial
 * statement through Query1 with the recorded parameters, and only after that stores ResultCommand
 * and sets aceito_, which Filtro reads. SQL_MAINTABLE and CONDICAO_EXTRA go into the statement at
 * that moment, so they must be set before Filtro is called. The memo and the chosen ordering are
 * not cleared between calls and carry over.
 */
#include "src/core/C_FiltroGlobal.h"

#include <memory>

#include "platform/sql/Sql.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"

namespace {

const char* const SMensagemData = "Data Inválida!\n\rEstilo válido : DD/MM/AAAA";

// Accepts an optional sign, digits and at most one point, with at least one digit: "-12.5" and
// ".5" pass, while "", "-", "1,5" and "1e3" do not. Blanks are refused too, so a value has to come
// without them to be written unquoted.
bool NumeroSimples(const std::string& v) {
    std::size_t i = 0;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) ++i;
    bool digito = false, ponto = false;
    for (; i < v.size(); ++i) {
        char c = v[i];
        if (c >= '0' && c <= '9') {
            digito = true;
        } else if (c == '.' && !ponto) {
            ponto = true;
        } else {
            return false;
        }
    }
    return digito;
}

// Memo and CLOB kinds count as text as well, so their values are quoted even when they look like
// numbers.
bool CampoTexto(const TField* f) {
    switch (f->DataType()) {
        case ftString: case ftWideString: case ftFixedChar: case ftMemo: case ftWideMemo: case ftFmtMemo: case ftOraClob:
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string MensagemBancoTraduzida(const std::string& m) {
    try {
        return TraduzMensagemErro(m);
    } catch (Exception&) {
        return m;
    }
}

// The doubling keeps a quote in the value from ending the literal: O'Brien becomes 'O''Brien'.
std::string LiteralTexto(const std::string& Valor) { return "'" + StringReplace(Valor, "'", "''", rfReplaceAll) + "'"; }

std::string NomeCampoSQL(const std::string& Campo) {
    return "\"" + StringReplace(Campo, "\"", "\"\"", rfReplaceAll) + "\"";
}

std::string LiteralCampo(const TField* Campo, const std::string& Valor, const std::string& MensagemData) {
    // A null field is treated as text, which is what happens when CampoSelecionado finds no field.
    if (!Campo || CampoTexto(Campo)) return LiteralTexto(Valor);
    if (Campo->IsDateTime()) {
        TDateTime d;
        try {
            d = StrToDate(Trim(Valor));
        } catch (EConvertError&) {
            MessageDlg(MensagemData, mtError, TMsgDlgButtons{mbOK});
            // Leaves by exception, so the calling method stops before it adds anything to the
            // criteria.
            Abort();
        }
        // The parsed date is written out again instead of the typed text, so the literal has a
        // two-digit day and month however the user entered them.
        return "TO_DATE('" + FormatDateTime("dd/mm/yyyy", d) + "', 'DD-MM-YYYY')";
    }
    // The number goes in unquoted only in the plain form; 10.5 stays 10.5, but 1,5 becomes '1,5'
    // and its conversion is left to the database.
    return NumeroSimples(Valor) ? Valor : LiteralTexto(Valor);
}

bool CriterioValido(const std::string& Criterio, std::string& Motivo) {
    // Outside literals and quoted names: no statement end, no comment, balanced parentheses.
    int nivel = 0;
    // Holds the quote character that opened the current literal or quoted name, or 0 outside of
    // one. While it is set, only the same character can close it, so 'a;b' and "X--Y" pass the
    // tests below.
    char aspas = 0;
    for (std::size_t i = 0; i < Criterio.size(); ++i) {
        char c = Criterio[i];
        if (aspas) {
            if (c == aspas) {
                // A doubled quote is part of the text: in 'O''Brien' the second and third quotes
                // are skipped together and the literal goes on to the last one.
                if (i + 1 < Criterio.size() && Criterio[i + 1] == aspas) ++i;
                else aspas = 0;
            }
            continue;
        }
        char n = i + 1 < Criterio.size() ? Criterio[i + 1] : 0;
        if (c == '\'' || c == '"') {
            aspas = c;
        } else if (c == ';') {
            Motivo = "O critério não pode terminar o comando (;).";
            return false;
        } else if ((c == '-' && n == '-') || (c == '/' && n == '*')) {
            Motivo = "O critério não pode conter comentários.";
            return false;
        } else if (c == '(') {
            ++nivel;
        } else if (c == ')' && --nivel < 0) {
            // The level stays at -1, so the balance test after the loop refuses the text. This
            // catches ") (", whose parentheses are equal in number but close before they open.
            break;
        }
    }
    if (aspas) {
        Motivo = "O critério tem um texto sem fim (aspas).";
        return false;
    }
    if (nivel != 0) {
        Motivo = "O critério tem parênteses desbalanceados.";
        return false;
    }
    // One condition, as the front end reads it both alone and enclosed in parentheses.
    try {
        // Both forms must parse. A text such as A = 1 ORDER BY A is a legal ending for the bare
        // statement but not inside parentheses, where B_OKClick will place it.
        for (const std::string& sql : {"SELECT 1 FROM DUAL WHERE " + Criterio, "SELECT 1 FROM DUAL WHERE (" + Criterio + ")"}) {
            auto t = vs::sql::TranslateOnce(sql);
            if (t->kind != vs::sql::StatementKind::Select) {
                Motivo = "O critério deve ser uma condição.";
                return false;
            }
        }
    } catch (vs::data::EOraError& e) {
        Motivo = e.Message;
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- TF_FiltroGlobal

TSpeedButton* TF_FiltroGlobal::Operador(const std::string& Name, const std::string& Caption, const std::string& Hint) {
    // The number of buttons already in the group gives the new one its place, four to a row, so it
    // is read before the button is created. The sixth button has n = 5: column 1 and row 1, that
    // is left 88 and top 42. The order of the Operador calls is therefore the order on screen.
    int n = GroupBox1->ControlCount();
    auto* b = NovoComponente<TSpeedButton>(this, GroupBox1, Name);
    b->SetCaption(Caption);
    b->SetHint(Hint);
    b->SetShowHint(!Hint.empty());
    b->SetBounds(8 + (n % 4) * 80, 16 + (n / 4) * 26, 76, 24);
    return b;
}

TF_FiltroGlobal::TF_FiltroGlobal(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_FiltroGlobal");
    SetCaption("Filtro");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);

    PageControl1 = NovoComponente<TPageControl>(this, this, "PageControl1");
    PageControl1->SetAlign(alClient);
    TabSheet1 = NovoComponente<TTabSheet>(this, nullptr, "TabSheet1");
    TabSheet1->SetCaption("Critério de Seleção");
    TabSheet1->SetPageControl(PageControl1);
    TabSheet2 = NovoComponente<TTabSheet>(this, nullptr, "TabSheet2");
    TabSheet2->SetCaption("Classificação");
    TabSheet2->SetPageControl(PageControl1);
    PageControl1->SetActivePage(TabSheet1);

    Label1 = NovoComponente<TLabel>(this, TabSheet1, "Label1");
    Label1->SetCaption("Campos disponíveis");
    ListFieldWhere = NovoComponente<TListBox>(this, TabSheet1, "ListFieldWhere");
    ListFieldWhere->SetSorted(true);
    ListFieldWhere->SetTabStop(true);
    Label2 = NovoComponente<TLabel>(this, TabSheet1, "Label2");
    Label2->SetCaption("Critério");
    MemoWhere = NovoComponente<TMemo>(this, TabSheet1, "MemoWhere");
    MemoWhere->SetTabStop(true);
    SpeedButton1 = NovoComponente<TSpeedButton>(this, TabSheet1, "SpeedButton1");
    SpeedButton1->SetCaption("&Limpar");
    SpeedButton1->OnClick = [this](TObject*) { MemoWhere->Clear(); };
    SpeedButton2 = NovoComponente<TSpeedButton>(this, TabSheet1, "SpeedButton2");
    SpeedButton2->SetCaption("&Restaurar");
    // Goes back to the text the memo had when Filtro was last called, not to the last accepted
    // criteria.
    SpeedButton2->OnClick = [this](TObject*) { MemoWhere->SetText(StrWhere); };
    GroupBox1 = NovoComponente<TGroupBox>(this, TabSheet1, "GroupBox1");
    GroupBox1->SetCaption("Operadores");
    B_Igual = Operador("B_Igual", "=", "Igual");
    B_Igual->OnClick = [this](TObject*) { Expressao("Valor igual a", "="); };
    B_Diferente = Operador("B_Diferente", "<>", "Diferente");
    B_Diferente->OnClick = [this](TObject*) { Expressao("Diferente de", "<>"); };
    B_Menor = Operador("B_Menor", "<", "Menor");
    B_Menor->OnClick = [this](TObject*) { Expressao("Menor que", "<"); };
    B_Maior = Operador("B_Maior", ">", "Maior");
    B_Maior->OnClick = [this](TObject*) { Expressao("Maior que", ">"); };
    B_MenorIgual = Operador("B_MenorIgual", "<=", "Menor ou Igual");
    B_MenorIgual->OnClick = [this](TObject*) { Expressao("Menor ou igual a", "<="); };
    B_MaiorIgual = Operador("B_MaiorIgual", ">=", "Maior ou Igual");
    B_MaiorIgual->OnClick = [this](TObject*) { Expressao("Maior ou igual a", ">="); };
    B_AbreParenteses = Operador("B_AbreParenteses", "(", "Abre Parênteses");
    B_AbreParenteses->OnClick = [this](TObject*) { Acrescenta(" ( "); };
    B_FechaParenteses = Operador("B_FechaParenteses", ")", "Fecha Parênteses");
    B_FechaParenteses->OnClick = [this](TObject*) { Acrescenta(" ) "); };
    B_E = Operador("B_E", "E", "");
    B_E->OnClick = [this](TObject*) { Acrescenta(" AND "); };
    B_OU = Operador("B_OU", "OU", "");
    B_OU->OnClick = [this](TObject*) { Acrescenta(" OR "); };
    B_IniciadoPor = Operador("B_IniciadoPor", "Iniciado por", "");
    B_IniciadoPor->OnClick = [this](TObject*) { ExpressaoLike(1); };
    B_FinalizadoPor = Operador("B_FinalizadoPor", "Finalizado por", "");
    B_FinalizadoPor->OnClick = [this](TObject*) { ExpressaoLike(3); };
    B_Contendo = Operador("B_Contendo", "Contendo", "");
    B_Contendo->OnClick = [this](TObject*) { ExpressaoLike(2); };
    B_Periodo = Operador("B_Periodo", "Período", "");
    B_Periodo->OnClick = [this](TObject*) { Periodo(); };

    Label3 = NovoComponente<TLabel>(this, TabSheet2, "Label3");
    Label3->SetCaption("Campos disponíveis");
    ListFieldOrder = NovoComponente<TListBox>(this, TabSheet2, "ListFieldOrder");
    ListFieldOrder->SetSorted(true);
    ListFieldOrder->SetTabStop(true);
    ListFieldOrder->OnDblClick = [this](TObject*) { Adiciona(); };
    Label4 = NovoComponente<TLabel>(this, TabSheet2, "Label4");
    Label4->SetCaption("Classificar por");
    ListFieldOrderSelect = NovoComponente<TListBox>(this, TabSheet2, "ListFieldOrderSelect");
    ListFieldOrderSelect->SetTabStop(true);
    ListFieldOrderSelect->OnDblClick = [this](TObject*) { Remove(); };
    B_adiciona = NovoComponente<TSpeedButton>(this, TabSheet2, "B_adiciona");
    B_adiciona->SetCaption("&Adiciona >>");
    B_adiciona->OnClick = [this](TObject*) { Adiciona(); };
    B_Remove = NovoComponente<TSpeedButton>(this, TabSheet2, "B_Remove");
    B_Remove->SetCaption("<< &Remove");
    B_Remove->OnClick = [this](TObject*) { Remove(); };
    ckDesc = NovoComponente<TCheckBox>(this, TabSheet2, "ckDesc");
    ckDesc->SetCaption("Decrescente");
    ckDesc->SetTabStop(true);

    Query1 = NovoComponente<TQuery>(this, nullptr, "Query1");
    Query1->DatabaseName = "Data_Base";
}

std::string TF_FiltroGlobal::Filtro(TQuery*& MainTable, bool Oculto) {
    MTable = MainTable;
    // The values are recorded anew at each call because B_OKClick has to give them to Query1,
    // whose statement embeds SQL_MAINTABLE and may need the same parameters.
    ParametersValues.clear();
    ParametersCount = MTable->ParamCount();
    for (int i = 0; i < ParametersCount; ++i) {
        const TParam& p = MTable->Params[i];
        ParametersValues.push_back({p.Value(), p.Name, p.DataType});
    }
    TStringList nomes;
    MTable->GetFieldNames(nomes);
    ListFieldWhere->Items()->Clear();
    ListFieldOrder->Items()->Clear();
    for (int i = 0; i < nomes.Count(); ++i) {
        const std::string& n = nomes[i];
        ListFieldWhere->Items()->Add(n);
        TStrings* sel = ListFieldOrderSelect->Items();
        // A field that is already in the ordering, plain or with " desc", is kept out of the
        // available list, so a repeated call does not offer it twice.
        if (sel->IndexOf(n) < 0 && sel->IndexOf(n + " desc") < 0) ListFieldOrder->Items()->Add(n);
    }
    StrWhere = MemoWhere->Text();
    std::string atual = MTable->SQL.Text();
    // Reset on each call, so that an acceptance from an earlier call cannot return an old
    // ResultCommand.
    aceito_ = false;
    if (Oculto) {
        // Runs the same checks without showing the form. A refusal still shows its message, and
        // aceito_ then stays false, so the caller gets the current SQL back.
        B_OKClick(this);
        return aceito_ ? ResultCommand : atual;
    }
    if (ShowModal() == mrOk && aceito_) return ResultCommand;
    return atual;
}

// Returns null without a selection, before the first Filtro call, or when the query has no field
// of that name.
TField* TF_FiltroGlobal::CampoSelecionado() const {
    int i = ListFieldWhere->ItemIndex();
    if (i < 0 || !MTable) return nullptr;
    return MTable->FindField(ListFieldWhere->Items()->Strings(i));
}

void TF_FiltroGlobal::Acrescenta(const std::string& Texto) { MemoWhere->SetText(MemoWhere->Text() + Texto); }

// Appends one comparison at the end of the memo. With the field NOME, the operator = and the value
// O'Brien, the fragment is "NOME" = 'O''Brien'. No connector is added; the user places AND or OR
// with the buttons or by hand.
void TF_FiltroGlobal::Expressao(const std::string& titulo, const std::string& operador) {
    std::string valor = InputBox(titulo, "", "");
    int i = ListFieldWhere->ItemIndex();
    if (i < 0) {
        MessageDlg("Selecione um campo disponível!", mtError, TMsgDlgButtons{mbOK});
        return;
    }
    // InputBox gives back the empty default when it is cancelled, so cancelling and entering
    // nothing both leave the memo unchanged.
    if (valor.empty()) return;
    const std::string& campo = ListFieldWhere->Items()->Strings(i);
    Acrescenta(" " + NomeCampoSQL(campo) + " " + Trim(operador) + " " + LiteralCampo(CampoSelecionado(), valor, SMensagemData));
}

// opcao picks where the wildcard goes: for the value MAR, 1 gives MAR%, 2 gives %MAR% and 3 gives
// %MAR. The pattern is written as a text literal whatever the field's kind, since a pattern is
// neither a number nor a date.
void TF_FiltroGlobal::ExpressaoLike(int opcao) {
    int i = ListFieldWhere->ItemIndex();
    if (i < 0) throw Exception("Nenhum campo foi selecionado !");
    const char* titulo = opcao == 1 ? "Iniciado por" : (opcao == 2 ? "Contendo" : "Finalizado por");
    std::string valor = InputBox(titulo, "", "");
    if (valor.empty()) return;
    std::string v = Trim(valor);
    std::string padrao = opcao == 1 ? v + "%" : (opcao == 2 ? "%" + v + "%" : "%" + v);
    Acrescenta(" " + NomeCampoSQL(ListFieldWhere->Items()->Strings(i)) + " like " + LiteralTexto(padrao));
}

void TF_FiltroGlobal::Periodo() {
    int i = ListFieldWhere->ItemIndex();
    if (i < 0) {
        MessageDlg("Selecione um campo disponível!", mtError, TMsgDlgButtons{mbOK});
        return;
    }
    std::string inicial = InputBox("Valor Inicial", "", "");
    std::string final_ = InputBox("Valor Final", "", "");
    TField* f = CampoSelecionado();
    // Both literals are built before the memo is touched, so a refused date in either one leaves
    // no half-written BETWEEN. For a numeric field VALOR with 10 and 20 the fragment is "VALOR"
    // BETWEEN 10 AND 20.
    std::string a = LiteralCampo(f, inicial, SMensagemData);
    std::string b = LiteralCampo(f, final_, SMensagemData);
    Acrescenta(" " + NomeCampoSQL(ListFieldWhere->Items()->Strings(i)) + " BETWEEN " + a + " AND " + b);
}

// Moves the field from one list to the other, so it cannot be chosen twice. The direction is taken
// from ckDesc at this moment and stays with the entry as a " desc" suffix, which Remove and
// B_OKClick rely on.
void TF_FiltroGlobal::Adiciona() {
    int i = ListFieldOrder->ItemIndex();
    if (i < 0) return;
    std::string campo = ListFieldOrder->Items()->Strings(i);
    ListFieldOrder->Items()->Delete(i);
    ListFieldOrderSelect->Items()->Add(ckDesc->Checked() ? campo + " desc" : campo);
}

void TF_FiltroGlobal::Remove() {
    int i = ListFieldOrderSelect->ItemIndex();
    if (i < 0) return;
    std::string campo = ListFieldOrderSelect->Items()->Strings(i);
    ListFieldOrderSelect->Items()->Delete(i);
    // Cuts the five-character suffix so that the plain field name returns to the available list:
    // "DATA desc" becomes "DATA". Without this the name would no longer match a field of the
    // query.
    if (campo.size() > 5 && SameText(campo.substr(campo.size() - 5), " desc")) campo.resize(campo.size() - 5);
    ListFieldOrder->Items()->Add(campo);
}

// Returning early leaves the modal result unset, so the dialog stays open for a correction and
// ResultCommand keeps its previous content.
void TF_FiltroGlobal::B_OKClick(TObject*) {
    std::string memo = MemoWhere->Text();
    std::string extra = CONDICAO_EXTRA;
    bool temMemo = !Trim(memo).empty(), temExtra = !Trim(extra).empty();
    const std::string erro = "Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não possui erros.\r";
    std::string motivo;
    if (temMemo && !CriterioValido(memo, motivo)) {
        MessageDlg(erro + motivo, mtError, TMsgDlgButtons{mbOK});
        return;
    }
    std::string c;
    // Each part gets its own parentheses because AND binds tighter than OR. Without them, A = 1 OR
    // B = 2 AND C = 3 would apply the extra condition to B = 2 only.
    if (temMemo && temExtra) c = "(" + memo + ") AND (" + extra + ")";
    else if (temMemo) c = "(" + memo + ")";
    else if (temExtra) c = "(" + extra + ")";

    std::string o;
    if (ListFieldOrderSelect->Items()->Count() > 0) {
        TStringList lista;
        for (int i = 0; i < ListFieldOrderSelect->Items()->Count(); ++i) lista.Add(ListFieldOrderSelect->Items()->Strings(i));
        std::string t = Trim(lista.CommaText());
        // CommaText puts an entry with a blank between double quotes, suffix included. NOME and
        // DATA desc come out as NOME,"DATA desc", and moving the closing quote gives NOME,"DATA"
        // desc, so desc is again a keyword and not part of the name.
        t = StringReplace(t, " desc\"", "\" desc", rfReplaceAll | rfIgnoreCase);
        o = "/* Clausula ORDER BY */ order by " + t;
    }
    std::string base = "SELECT * FROM ( " + SQL_MAINTABLE + ") X";
    // Trial and result differ only by the false condition, so the database checks the same names,
    // types and ordering without returning rows. The ordering part needs no blank before it
    // because its leading comment already separates the words.
    std::string teste = base + (c.empty() ? " where 1 = 0" : " where " + Trim(c) + " and 1 = 0") + o;
    std::string resultado = base + (c.empty() ? "" : " where " + Trim(c)) + o;

    Query1->Close();
    Query1->SQL.SetText(teste);
    try {
        // Matched by name, since the trial statement need not have its parameters in the recorded
        // order or number; a name it lacks is skipped. The type is assigned after the value, so
        // the recorded type is the one that stays.
        for (const TParametroFiltro& p : ParametersValues)
            if (TParam* q = Query1->Params.FindParam(p.Nome)) {
                q->SetValue(p.Valor);
                q->DataType = p.Tipo;
            }
        Query1->Open();
        Query1->Close();
    } catch (Exception& e) {
        Query1->Close();
        MessageDlg(erro + MensagemBancoTraduzida(e.Message), mtError, TMsgDlgButtons{mbOK});
        return;
    }
    // Reached only after the trial has opened without an error. The statement handed out is the
    // one without the false condition.
    ResultCommand = resultado;
    aceito_ = true;
    SetModalResult(mrOk);
}

void TF_FiltroGlobal::B_CancelaClick(TObject*) { SetModalResult(mrCancel); }
