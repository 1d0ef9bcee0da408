#include "src/core/C_PesquisaGlobal5Report.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

constexpr TColor kAzulSelecao = 6956042;  // red 10, green 36, blue 106

TcxGridDBColumn* NovaColuna(TcxGridDBTableView* view, const std::string& nome) {
    auto* c = static_cast<TcxGridDBColumn*>(view->CreateColumn());
    c->SetName(nome);
    return c;
}

}  // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_PesquisaGlobal5Report");
    SetCaption("Pesquisa ");
    SetPosition(poScreenCenter);
    SetWidth(640);
    SetHeight(420);

    pesquisa::MontaQueryPesquisa(this);
    Query->CachedUpdates = true;
    // Empty statements: the ticks in SEL stay in the cache.
    UPD_Query = NovoComponente<TUpdateSQL>(this, nullptr, "UPD_Query");
    Query->SetUpdateObject(UPD_Query);

    B_Localiza = pesquisa::NovoBotaoLocaliza(this, ToolBar1);
    B_Tabela = pesquisa::NovoBotaoTabela(this, ToolBar1);

    Panel1 = pesquisa::NovoPainelPesquisa(this, this, 64);
    pesquisa::MontaControlesPesquisa5(this);

    pnlAtivo = new TPanel(this);
    pnlAtivo->SetName("pnlAtivo");
    pnlAtivo->SetParent(Panel1);
    pnlAtivo->SetCaption("");
    chkAtivos = new TCheckBox(this);
    chkAtivos->SetName("chkAtivos");
    chkAtivos->SetCaption("Ativos");
    chkAtivos->SetParent(pnlAtivo);
    chkAtivos->SetChecked(true);
    chkInativos = new TCheckBox(this);
    chkInativos->SetName("chkInativos");
    chkInativos->SetCaption("Inativos");
    chkInativos->SetParent(pnlAtivo);

    pnlMultiplasSelecao = new TPanel(this);
    pnlMultiplasSelecao->SetName("pnlMultiplasSelecao");
    pnlMultiplasSelecao->SetParent(this);
    pnlMultiplasSelecao->SetAlign(alBottom);
    pnlMultiplasSelecao->SetCaption("");
    pnlMultiplasSelecao->SetHeight(30);
    b_SelecionarTodos = new TSpeedButton(this);
    b_SelecionarTodos->SetName("b_SelecionarTodos");
    b_SelecionarTodos->SetHint("Selecionar Todos");
    b_SelecionarTodos->SetParent(pnlMultiplasSelecao);
    b_DesmarcarTodos = new TSpeedButton(this);
    b_DesmarcarTodos->SetName("b_DesmarcarTodos");
    b_DesmarcarTodos->SetHint("Desmarcar Todos");
    b_DesmarcarTodos->SetParent(pnlMultiplasSelecao);
    b_InverterSelecao = new TSpeedButton(this);
    b_InverterSelecao->SetName("b_InverterSelecao");
    b_InverterSelecao->SetHint("Inverter Seleção");
    b_InverterSelecao->SetParent(pnlMultiplasSelecao);

    cxGrid1 = new TcxGrid(this);
    cxGrid1->SetName("cxGrid1");
    cxGrid1->SetParent(this);
    cxGrid1->SetAlign(alClient);
    cxGrid1DBTableView1 = new TcxGridDBTableView(this);
    cxGrid1DBTableView1->SetName("cxGrid1DBTableView1");
    cxGrid1DBTableView1->DataController()->SetDataSource(DataSource1);
    cxGrid1DBTableView1->OptionsView.GroupByBox = false;
    cxGrid1DBTableView1->OptionsData.Inserting = false;
    cxGrid1DBTableView1->OptionsData.Deleting = false;
    cxGrid1Level1 = cxGrid1->Levels()->Add();
    cxGrid1Level1->SetName("cxGrid1Level1");
    cxGrid1Level1->SetGridView(cxGrid1DBTableView1);

    grdColunSelecionado = NovaColuna(cxGrid1DBTableView1, "grdColunSelecionado");
    auto* marca = grdColunSelecionado->SetPropertiesClass<TcxCheckBoxProperties>();
    marca->ValueChecked = Variant(std::string("1"));
    marca->ValueUnchecked = Variant(std::string("0"));
    marca->ImmediatePost = true;
    for (int i = 0; i < ColunasDados; ++i) {
        grdColuna[i] = NovaColuna(cxGrid1DBTableView1, "grdColuna" + IntToStr(i + 1));
        grdColuna[i]->Options.Editing = false;
        grdColuna[i]->Properties()->ReadOnly = true;
    }
    grdAtivo = NovaColuna(cxGrid1DBTableView1, "grdAtivo");
    grdAtivo->Options.Editing = false;
    grdAtivo->SetVisible(false);

    auto* estilos = new TcxStyleRepository(this);
    estilos->SetName("cxStyleRepository1");
    styleSelecionado_ = estilos->CreateStyle("cxStyleSelecionado");
    styleSelecionado_->Color = kAzulSelecao;
    styleSelecionado_->TextColor = clWhite;
    styleInativo_ = estilos->CreateStyle("cxStyleInativo");
    styleInativo_->TextColor = clRed;
    styleNormal_ = estilos->CreateStyle("cxStyleNormal");
    styleNormal_->TextColor = clBlack;

    pesquisa::MontaMenusPesquisa(this, "&Localizar", "Localizar", [this](TObject* s) { B_LocalizaClick(s); });
    SetPopupMenu(PopupMenu1);
    Word_Search->SetPopupMenu(PopupMenu2);

    B_Localiza->OnClick = [this](TObject* s) { B_LocalizaClick(s); };
    Word_Search->OnChange = [this](TObject* s) { Word_SearchChange(s); };
    Word_Search->OnKeyDown = [this](TObject* s, Word& k, TShiftState sh) { Word_SearchKeyDown(s, k, sh); };
    chkAtivos->OnClick = [this](TObject* s) { chkAtivosClick(s); };
    chkInativos->OnClick = [this](TObject* s) { chkAtivosClick(s); };
    b_SelecionarTodos->OnClick = [this](TObject* s) { b_SelecionarTodosClick(s); };
    b_DesmarcarTodos->OnClick = [this](TObject* s) { b_DesmarcarTodosClick(s); };
    b_InverterSelecao->OnClick = [this](TObject* s) { b_InverterSelecaoClick(s); };
    cxGrid1DBTableView1->OnDblClick = [this](TObject* s) { cxGrid1DBTableView1DblClick(s); };
    cxGrid1DBTableView1->Styles.OnGetContentStyle = [this](TcxGridTableView* v, TcxCustomGridRecord* r, TcxGridColumn* c,
                                                           TcxStyle*& st) { cxGrid1DBTableView1CustomDrawCell(v, r, c, st); };
    OnShow = [this](TObject* s) { FormShow(s); };
    OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };

    ResetaParametros();
}

void TF_PesquisaGlobal5Report::ResetaParametros() { parametrosPesquisa = TParametrosPesquisa{}; }

TcxGridDBColumn* TF_PesquisaGlobal5Report::ColunaNaPosicao(int Posicao) const {
    if (Posicao == 0) return grdColunSelecionado;
    if (Posicao <= ColunasDados) return grdColuna[Posicao - 1];
    if (Posicao == ColunasDados + 1) return grdAtivo;
    throw Exception("A pesquisa tem mais colunas do que a grade comporta.");
}

void TF_PesquisaGlobal5Report::MontaSQLBase() {
    pesquisa::Envolve(Query->SQL, "SELECT T.*  FROM (", parametrosPesquisa.Sql, ") T ");
}

std::unique_ptr<TStringList> TF_PesquisaGlobal5Report::Open() {
    std::unique_ptr<TStringList> lista;
    try {
        const bool multi = parametrosPesquisa.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->SetVisible(multi);
        grdColunSelecionado->SetVisible(multi);

        if (parametrosPesquisa.nomeCampoAtivo.empty() && Pos("ATIVO", UpperCase(parametrosPesquisa.Sql)) > 0)
            parametrosPesquisa.nomeCampoAtivo = "ATIVO";
        const std::string ativo = parametrosPesquisa.nomeCampoAtivo;
        pnlAtivo->SetVisible(!ativo.empty());
        if (!ativo.empty()) {
            grdAtivo->DataBinding()->SetFieldName(ativo);
            chkAtivos->SetVisible(!parametrosPesquisa.EscondeCheckAtivoInativo);
            chkInativos->SetVisible(!parametrosPesquisa.EscondeCheckAtivoInativo);
        }

        Query->Close();
        MontaSQLBase();
        Query->Open();

        // Every opening starts clean: the last caller's text is not this one's search.
        Word_Search->SetText("");
        Panel1->SetVisible(true);
        ComboBox1->Items()->Clear();
        Query->GetFieldNames(*ComboBox1->Items());
        for (int i = 0; i < Query->FieldCount(); ++i) {
            TcxGridDBColumn* coluna = ColunaNaPosicao(multi ? i : i + 1);
            coluna->DataBinding()->SetFieldName(Query->Fields[i]->FieldName);
            coluna->SetCaption(Query->Fields[i]->DisplayName());
        }
        for (int i = ComboBox1->Items()->Count() - 1; i >= 0; --i)
            if (!ativo.empty() && UpperCase((*ComboBox1->Items())[i]) == UpperCase(ativo)) ComboBox1->Items()->Delete(i);
        const int entradas = ComboBox1->Items()->Count();
        const int n = multi ? entradas : entradas + 1;
        for (int p = 1; p <= ColunasDados; ++p) ColunaNaPosicao(p)->SetVisible(p < n);
        if (multi) grdColunSelecionado->SetCaption("");
        cxGrid1DBTableView1->OptionsView.ColumnAutoWidth = entradas <= 3;
        const int sel = ComboBox1->Items()->IndexOf("SEL");
        if (sel >= 0) ComboBox1->Items()->Delete(sel);

        ComboBox1->SetItemIndex(static_cast<int>(parametrosPesquisa.DefaultField.AsInteger()) - 1);
        ComboBox2->SetItemIndex(static_cast<int>(parametrosPesquisa.DefaultOperator.AsInteger()) - 1);

        if (ShowModal() == mrOk) {
            lista = std::make_unique<TStringList>();
            if (multi && Query->RecordCount() != 1) {
                const int campo = static_cast<int>(parametrosPesquisa.ResultField.AsInteger());
                TField* marca = Query->FieldByName("SEL");
                for (Query->First(); !Query->Eof(); Query->Next())
                    if (marca->AsInteger() == 1) lista->Add(Query->Fields[campo]->AsString());
            } else {
                for (int i = 0; i < Query->FieldCount(); ++i) lista->Add(Query->Fields[i]->AsString());
            }
            ResetaParametros();
        }
        Query->CancelUpdates();
        Query->Close();
    } catch (const Exception&) {
        ResetaParametros();
        try {
            Query->CancelUpdates();
            Query->Close();
        } catch (const Exception&) {
        }
    }
    return lista;
}

void TF_PesquisaGlobal5Report::B_OKClick(TObject*) { SetModalResult(mrOk); }
void TF_PesquisaGlobal5Report::B_CancelaClick(TObject*) { SetModalResult(mrCancel); }

void TF_PesquisaGlobal5Report::B_LocalizaClick(TObject*) {
    const bool filtraAtivo = pnlAtivo->Visible();
    if (filtraAtivo && !chkAtivos->Checked() && !chkInativos->Checked()) {
        MessageDlg("Informe uma das situações, \"Ativo\" ou \"Inativo\" !", mtInformation, TMsgDlgButtons{mbOK});
        return;
    }
    pesquisa::Localiza(
        *Query, ComboBox1->Text(), pesquisa::ModoCaixa(*RadioMinuscula, *RadioIdentico), ComboBox2->Text(),
        Word_Search->Text(), [this](TStrings&) { MontaSQLBase(); },
        [this, filtraAtivo](TStrings& SQL) {
            if (!filtraAtivo) return;
            const std::string& ativo = parametrosPesquisa.nomeCampoAtivo;
            if (chkAtivos->Checked() && !chkInativos->Checked())
                SQL.Add(" AND " + ativo + " = 1 ");
            else if (chkInativos->Checked() && !chkAtivos->Checked())
                SQL.Add(" AND " + ativo + " = 0 ");
            else
                SQL.Add("");
        });
    // A single hit is the answer.
    if (pesquisa::LinhaUnica(*Query)) B_OKClick(this);
}

void TF_PesquisaGlobal5Report::Localizar1Click(TObject* Sender) {
    B_LocalizaClick(Sender);
    if (ModalResult() == mrNone && cxGrid1->CanFocus()) cxGrid1->SetFocus();
}

void TF_PesquisaGlobal5Report::Word_SearchChange(TObject*) { B_Localiza->SetEnabled(!Word_Search->Text().empty()); }

void TF_PesquisaGlobal5Report::Word_SearchKeyDown(TObject* Sender, Word& Key, TShiftState) {
    if (Key == VK_RETURN) B_LocalizaClick(Sender);
}

void TF_PesquisaGlobal5Report::chkAtivosClick(TObject* Sender) {
    if (!mostrando_) B_LocalizaClick(Sender);
}

void TF_PesquisaGlobal5Report::MarcaLinhas(int Modo) {
    if (!Query->Active() || Query->IsEmpty()) return;
    TField* marca = Query->FieldByName("SEL");
    const TBookmark atual = Query->GetBookmark();
    Query->DisableControls();
    try {
        Query->First();
        while (!Query->Eof()) {
            Query->Edit();
            marca->SetAsInteger(Modo < 0 ? (marca->AsInteger() == 1 ? 0 : 1) : Modo);
            Query->Post();
            Query->Next();
        }
    } catch (...) {
        Query->EnableControls();
        throw;
    }
    Query->GotoBookmark(atual);
    Query->EnableControls();
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick(TObject*) { MarcaLinhas(1); }
void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick(TObject*) { MarcaLinhas(0); }
void TF_PesquisaGlobal5Report::b_InverterSelecaoClick(TObject*) { MarcaLinhas(-1); }

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick(TObject* Sender) {
    if (!Query->Active() || Query->IsEmpty()) return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        Query->Edit();
        Query->FieldByName("SEL")->SetAsInteger(1);
        Query->Post();
    }
    B_OKClick(Sender);
}

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1CustomDrawCell(TcxGridTableView*, TcxCustomGridRecord* ARecord,
                                                                 TcxGridColumn*, TcxStyle*& AStyle) {
    if (!ARecord) return;
    if (ARecord->Selected() || ARecord->Focused())
        AStyle = styleSelecionado_;
    else if (pnlAtivo->Visible() && ARecord->DisplayTexts(grdAtivo->Index()) != "1")
        AStyle = styleInativo_;
    else
        AStyle = styleNormal_;
}

void TF_PesquisaGlobal5Report::FormShow(TObject* Sender) {
    if (Word_Search->CanFocus()) {
        Word_Search->SetFocus();
        Word_Search->SelectAll();
    }
    mostrando_ = true;
    chkInativos->SetChecked(false);
    chkAtivos->SetChecked(true);
    mostrando_ = false;
    B_LocalizaClick(Sender);
}

void TF_PesquisaGlobal5Report::FormClose(TObject*, TCloseAction&) {
    if (ModalResult() != mrOk) ResetaParametros();
}
