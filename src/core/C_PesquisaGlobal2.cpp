#include "src/core/C_PesquisaGlobal2.h"

#include <vector>

#include "platform/rtl/SysUtils.h"

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

// ---------------------------------------------------------------- what the search dialogs share

namespace pesquisa {

std::string Campo(const std::string& Nome) { return "\"" + StringReplace(Nome, "\"", "\"\"", {rfReplaceAll}) + "\""; }

std::string Predicado(const std::string& Operador, const std::string& Valor, std::string& Parametro) {
    const std::string p = std::string(":") + ParametroValor;
    if (Operador == "Contendo") {
        Parametro = "%" + Valor + "%";
        return "LIKE " + p;
    }
    if (Operador == "Iniciado") {
        Parametro = Valor + "%";
        return "LIKE " + p;
    }
    if (Operador == "Finalizado") {
        Parametro = "%" + Valor;
        return "LIKE " + p;
    }
    for (const char* op : {"=", "<", "<=", ">", ">=", "<>"}) {
        if (Operador == op) {
            Parametro = Valor;
            return Operador + " " + p;
        }
    }
    throw Exception("Operador de pesquisa inválido: " + Operador);
}

namespace {

int UltimaLinhaCom(const TStrings& SQL, const std::string& marca) {
    for (int i = SQL.Count() - 1; i >= 0; --i)
        if (Pos(marca, SQL[i]) > 0) return i;
    return -1;
}

}  // namespace

std::string AplicaPesquisa(TStrings& SQL, const std::string& NomeCampo, TModoCaixa Modo,
                           const std::string& Operador, const std::string& Texto) {
    std::string coluna = Campo(NomeCampo);
    std::string valor;
    switch (Modo) {
        case TModoCaixa::Maiusculas:
            coluna = "Upper(" + coluna + ")";
            // The database's Upper converts accented letters too; so must the typed text.
            valor = AnsiUpperCase(Texto);
            break;
        case TModoCaixa::Minusculas:
            coluna = "Lower(" + coluna + ")";
            valor = AnsiLowerCase(Texto);
            break;
        case TModoCaixa::Identico: valor = Texto; break;
    }
    std::string parametro;
    const std::string comparacao = Predicado(Operador, Trim(valor), parametro);

    int w = UltimaLinhaCom(SQL, MarcaWhere);
    int o = UltimaLinhaCom(SQL, MarcaOrderBy);
    if (w < 0 || o < w) {
        // A statement that lost its markers gets them back at its end.
        w = SQL.Count();
        SQL.Add(MarcaWhere);
        SQL.Add(MarcaOrderBy);
        o = w + 1;
    }
    for (int i = 0; i < o - w; ++i) SQL.Delete(w);
    SQL.Insert(w, MarcaWhere);
    SQL.Insert(w + 1, "WHERE " + coluna + " " + comparacao);
    return parametro;
}

void AplicaOrdenacao(TStrings& SQL, const std::string& NomeCampo) {
    int o = UltimaLinhaCom(SQL, MarcaOrderBy);
    if (o >= 0)
        while (SQL.Count() > o) SQL.Delete(o);
    SQL.Add(MarcaOrderBy);
    SQL.Add("ORDER BY " + Campo(NomeCampo));
}

void ReabrePreservando(TQuery& Query, const std::function<void()>& Muda) {
    const std::string texto = Query.SQL.Text();
    const TParams parametros = Query.Params;
    const bool aberta = Query.Active();
    const int linha = aberta ? Query.RecNo() : 0;
    try {
        Query.Close();
        Muda();
        Query.Open();
    } catch (...) {
        try {
            Query.Close();
            Query.SQL.SetText(texto);
            Query.Params.AssignValues(parametros);
            if (aberta) {
                Query.Open();
                if (linha > 1) Query.SetRecNo(linha);
            }
        } catch (...) {
            // The failure shown is the search's own.
        }
        throw;
    }
}

void Envolve(TStrings& SQL, const std::string& Abre, const std::string& Sql, const std::string& Fecha) {
    SQL.Clear();
    SQL.Add(Abre);
    SQL.Add(Sql);
    SQL.Add(Fecha);
    SQL.Add(MarcaWhere);
    SQL.Add(MarcaOrderBy);
}

TModoCaixa ModoCaixa(const TRadioButton& Minuscula, const TRadioButton& Identico) {
    if (Minuscula.Checked()) return TModoCaixa::Minusculas;
    if (Identico.Checked()) return TModoCaixa::Identico;
    return TModoCaixa::Maiusculas;
}

void Localiza(TQuery& Query, const std::string& Campo, TModoCaixa Modo, const std::string& Operador,
              const std::string& Texto, const std::function<void(TStrings&)>& Prepara,
              const std::function<void(TStrings&)>& Acrescenta) {
    TCursorEspera espera;
    ReabrePreservando(Query, [&] {
        if (Prepara) Prepara(Query.SQL);
        const std::string valor = AplicaPesquisa(Query.SQL, Campo, Modo, Operador, Texto);
        if (Acrescenta) Acrescenta(Query.SQL);
        Query.ParamByName(ParametroValor)->SetAsString(valor);
    });
}

void OrdenaPorTitulo(TQuery& Query, std::string Campo) {
    TCursorEspera espera;
    ReabrePreservando(Query, [&] { AplicaOrdenacao(Query.SQL, Campo); });
}

bool LinhaUnica(TQuery& Query) {
    if (Query.RecordCount() == 1) return true;
    if (Query.RecordCount() > 1) Query.First();
    return false;
}

Variant EscolheLinha(TCustomForm& Form, TQuery& Query, int ResultField) {
    if (Form.ShowModal() != mrOk) return Variant::Null();
    return Query.Fields[ResultField - 1]->Value();
}

TPanel* NovoPainelPesquisa(TComponent* Owner, TWinControl* Parent, int Altura) {
    auto* p = NovoComponente<TPanel>(Owner, Parent, "Panel1");
    p->SetAlign(alTop);
    p->SetCaption("");
    p->SetHeight(Altura);
    return p;
}

TSpeedButton* NovoBotaoTabela(TComponent* Owner, TWinControl* Barra) {
    auto* b = NovoComponente<TSpeedButton>(Owner, Barra, "B_Tabela");
    b->SetCaption("&Tabela");
    b->SetVisible(false);
    return b;
}

TSpeedButton* NovoBotaoLocaliza(TComponent* Owner, TWinControl* Barra) {
    auto* b = NovoComponente<TSpeedButton>(Owner, nullptr, "B_Localiza");
    b->SetCaption("&Localizar");
    b->SetHint("Localiza um registro");
    b->SetParent(Barra);
    b->SetEnabled(false);
    return b;
}

TFechaAoSair::~TFechaAoSair() {
    try {
        query_.Close();
    } catch (...) {
        // Nothing may leave a destructor; a query that cannot close is closed by its next open.
    }
}

TCursorEspera::TCursorEspera() : anterior_(Screen->Cursor()) { Screen->SetCursor(crHourGlass); }
TCursorEspera::~TCursorEspera() { Screen->SetCursor(anterior_); }

}  // namespace pesquisa

// ---------------------------------------------------------------- the dialog

TF_PesquisaGlobal2::TF_PesquisaGlobal2(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_PesquisaGlobal2");
    SetCaption("Pesquisa ");
    SetPosition(poScreenCenter);
    SetKeyPreview(true);
    SetWidth(560);
    SetHeight(400);

    pesquisa::MontaQueryPesquisa(this);
    B_Tabela = NovoBotaoBarra(this, ToolBar1, "B_Tabela", "&Tabela", "", 76, 25);
    B_Tabela->SetVisible(false);

    Panel1 = pesquisa::NovoPainelPesquisa(this, this, 60);
    B_Pesquisa = NovoComponente<TSpeedButton>(this, Panel1, "B_Pesquisa");
    B_Pesquisa->SetCaption("&Pesquisar");
    ComboBox1 = NovoComponente<TComboBox>(this, Panel1, "ComboBox1");
    ComboBox1->SetStyle(csDropDownList);
    ComboBox2 = NovoComponente<TComboBox>(this, Panel1, "ComboBox2");
    ComboBox2->SetStyle(csDropDownList);
    for (const char* op : {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}) ComboBox2->Items()->Add(op);
    Word_Search = NovoComponente<TEdit>(this, Panel1, "Word_Search");
    Word_Search->SetText("");
    RadioMinuscula = NovoComponente<TRadioButton>(this, Panel1, "RadioMinuscula");
    RadioMinuscula->SetCaption("Mi&núsculas");
    RadioMaiuscula = NovoComponente<TRadioButton>(this, Panel1, "RadioMaiuscula");
    RadioMaiuscula->SetCaption("&Maiúsculas");
    RadioIdentico = NovoComponente<TRadioButton>(this, Panel1, "RadioIdentico");
    RadioIdentico->SetCaption("&Idêntico");
    RadioMaiuscula->SetChecked(true);

    pesquisa::MontaGradePesquisa(this);

    pesquisa::MontaMenusPesquisa(this, "&Pesquisar", "&Localizar", [this](TObject* s) { B_PesquisaClick(s); });
    DBGrid1->SetPopupMenu(PopupMenu1);
    SetPopupMenu(PopupMenu1);
    Panel1->SetPopupMenu(PopupMenu2);

    B_Pesquisa->OnClick = [this](TObject* s) { B_PesquisaClick(s); };
    DBGrid1->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { DBGrid1KeyDown(s, k, sh); };
    Word_Search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { Word_SearchKeyDown(s, k, sh); };
    OnShow = [this](TObject* s) { FormShow(s); };
}

Variant TF_PesquisaGlobal2::Open(const std::string& SQL, int ResultField_, int DefaultField, int DefaultOperator,
                                 pgStyle Style) {
    ResultField = ResultField_;
    Query->Close();
    pesquisa::Envolve(Query->SQL, "SELECT * FROM (", SQL, ")");
    pesquisa::TFechaAoSair fecha(*Query);
    Query->Open();

    // Every opening starts clean: the last caller's text is not this one's search.
    Word_Search->SetText("");
    pesquisa::MostraPainelPesquisa(this, B_Pesquisa, Style, DefaultField, DefaultOperator);
    return pesquisa::EscolheLinha(*this, *Query, ResultField);
}

void TF_PesquisaGlobal2::B_OKClick(TObject*) { SetModalResult(mrOk); }
void TF_PesquisaGlobal2::B_CancelaClick(TObject*) { SetModalResult(mrCancel); }

void TF_PesquisaGlobal2::B_PesquisaClick(TObject*) {
    pesquisa::Localiza(*Query, ComboBox1->Text(), pesquisa::ModoCaixa(*RadioMinuscula, *RadioIdentico), ComboBox2->Text(),
                       Word_Search->Text());
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(TColumn* Column) { pesquisa::OrdenaPorTitulo(*Query, Column->FieldName()); }

void TF_PesquisaGlobal2::DBGrid1DblClick(TObject* Sender) { B_OKClick(Sender); }

void TF_PesquisaGlobal2::DBGrid1KeyDown(TObject* Sender, Word& Key, TShiftState) {
    if (Key == VK_RETURN) B_OKClick(Sender);
}

void TF_PesquisaGlobal2::Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState) {
    if (Key == VK_RETURN) B_PesquisaClick(Sender);
}

void TF_PesquisaGlobal2::Localizar1Click(TObject* Sender) {
    B_PesquisaClick(Sender);
    if (DBGrid1->CanFocus()) DBGrid1->SetFocus();
}

void TF_PesquisaGlobal2::FormShow(TObject*) {
    if (Word_Search->CanFocus()) Word_Search->SetFocus();
}
