/*
 * Edits one bank row in a tabbed form and keeps its three child lists: bar-code types, statement
 * histories and financial products. The fields are bound to the caller's data source, so the form
 * edits the row on which the bank list stands. FormShow opens the child lists for that row's code
 * and decides whether the bank's identity may change. The handlers behind the add buttons first
 * call GravaBancoAntesDeFilho, so that a pending bank row is written before a child row refers to
 * it. The cheque dialogs work on the bank row itself.
 */
#include "src/banking/U_Banco_Detalhe.h"

#include "src/banking/BancoTelas.h"
#include "src/banking/U_Banco.h"
#include "src/banking/U_Banco_Detalhe_Extrato_Bancario.h"
#include "src/banking/U_Copia_Config_Boleto.h"
#include "src/banking/U_Detalhe_Banco_Cheque.h"
#include "src/banking/U_TipoCodBar.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"

TF_Banco_Detalhe* F_Banco_Detalhe = nullptr;

using namespace vs::banking;

namespace {

// A maxLength of 0 and the case ecNormal leave the control's own defaults alone. The owner frees
// the control and the parent shows it, so a field on a tab page has the form as owner and the page
// as parent.
TDBEdit* Campo(TComponent* Owner, TWinControl* Parent, const std::string& Name, TDataSource* ds,
               const std::string& field, int maxLength = 0, TEditCharCase caso = ecNormal) {
    auto* e = NovoComponente<TDBEdit>(Owner, Parent, Name);
    e->SetTabStop(true);
    e->SetDataSource(ds);
    e->SetDataField(field);
    if (maxLength) e->SetMaxLength(maxLength);
    if (caso != ecNormal) e->SetCharCase(caso);
    return e;
}

TButton* Botao(TComponent* Owner, TWinControl* Parent, const std::string& Name, const std::string& Caption) {
    auto* b = NovoComponente<TButton>(Owner, Parent, Name);
    b->SetCaption(Caption);
    return b;
}

// Builds a grid that cannot be typed into, with one column per pair of field name and title, in
// the order given. Changes to the rows go through the buttons and editor forms instead.
TDBGrid* Grade(TComponent* Owner, TWinControl* Parent, const std::string& Name, TDataSource* ds,
               std::initializer_list<std::pair<const char*, const char*>> colunas) {
    auto* g = NovoComponente<TDBGrid>(Owner, Parent, Name);
    g->SetDataSource(ds);
    g->SetReadOnly(true);
    for (auto [campo, titulo] : colunas) {
        TColumn* c = g->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    return g;
}

// Calling Click() in code is not stopped by a disabled button, so the menu item checks Enabled and
// Visible itself; otherwise a shortcut such as Ctrl+Del would still act. The lambda keeps a bare
// pointer, which requires the button to live as long as the menu item; here both have the same
// owner.
TMenuItem* ItemQueClica(TComponent* Owner, TPopupMenu* Menu, const std::string& Name, const std::string& Caption,
                        const std::string& Atalho, TButton* Botao) {
    TMenuItem* i = NovoItemMenu(Owner, Menu, Name, Caption, Atalho);
    i->OnClick = [Botao](TObject*) {
        if (Botao->Enabled() && Botao->Visible()) Botao->Click();
    };
    return i;
}

}  // namespace

// Builds the controls page by page, then creates the child editors. Each query must exist before
// the data source and grid that use it, and the editors come last because they take those data
// sources as arguments.
TF_Banco_Detalhe::TF_Banco_Detalhe(TComponent* AOwner, TDataSource* ds) : TF_DetailGrid2(AOwner), DS_Banco(ds) {
    SetName("F_Banco_Detalhe");
    SetCaption("Detalhes do Banco");
    DBEdit_Codigo = Campo(this, this, "DBEdit_Codigo", ds, "CODIGO_BANCO");
    DBEdit_Codigo->OnExit = [this](TObject* s) { DBEdit_CodigoExit(s); };
    DBEdit_Nome = Campo(this, this, "DBEdit_Nome", ds, "NOME");
    DBEdit_HomePage = Campo(this, this, "DBEdit_HomePage", ds, "HOME_PAGE");
    vs::banking::Rotula(this, this, {{"Label_Codigo", "Banco", DBEdit_Codigo},
                                     {"Label_Nome", "Nome", DBEdit_Nome},
                                     {"Label_HomePage", "Página Web", DBEdit_HomePage}});
    DBCheckBox_Correspondente = NovoComponente<TDBCheckBox>(this, this, "DBCheckBox_Correspondente");
    DBCheckBox_Correspondente->SetCaption("Banco Correspondente");
    DBCheckBox_Correspondente->SetDataSource(ds);
    DBCheckBox_Correspondente->SetDataField("BANCO_CORRESPONDENTE");
    // The column holds 1 or 0, so the box is told which text stands for each state. TF_Banco
    // starts a new bank with 0, which shows as unticked.
    DBCheckBox_Correspondente->SetValueChecked("1");
    DBCheckBox_Correspondente->SetValueUnchecked("0");

    PageControl1 = NovoComponente<TPageControl>(this, this, "PageControl1");
    // The sheet gets no parent on creation because SetPageControl attaches it; the tabs appear in
    // the order of these calls.
    auto pagina = [&](const char* nome, const char* titulo) {
        auto* t = NovoComponente<TTabSheet>(this, nullptr, nome);
        t->SetPageControl(PageControl1);
        t->SetCaption(titulo);
        return t;
    };
    TS_PagamentoEletronico = pagina("TS_PagamentoEletronico", "Pagamento Eletrônico");
    TS_Cheque = pagina("TS_Cheque", "Cheque");
    TS_TipoCodBar = pagina("TS_TipoCodBar", "Tipos de Códigos de Barra");
    TS_Extrato = pagina("TS_Extrato", "Extrato Bancário");
    TS_Produtos = pagina("TS_Produtos", "Produtos Financeiros");

    TWinControl* p = TS_PagamentoEletronico;
    DBEdit_ISPB = Campo(this, p, "DBEdit_ISPB", ds, "CODIGO_ISPB", 8);
    DBEdit_ISPB->OnKeyPress = [this](TObject* s, char32_t& k) { DBEdit_ISPBKeyPress(s, k); };
    DBEdit_Remessa = Campo(this, p, "DBEdit_Remessa", ds, "REMESSA_PAGAMENTO_ELETRONICO", 0, ecLowerCase);
    DBEdit_Retorno = Campo(this, p, "DBEdit_Retorno", ds, "RETORNO_PAGAMENTO_ELETRONICO", 0, ecLowerCase);
    DBComboBox_Leiaute = NovoComponente<TDBComboBox>(this, p, "DBComboBox_Leiaute");
    DBComboBox_Leiaute->SetDataSource(ds);
    DBComboBox_Leiaute->SetDataField("LEIAUTE_PAGFOR");
    DBComboBox_Leiaute->SetStyle(csDropDownList);
    for (const char* l : {"CNAB 240", "CNAB 320", "CNAB 400", "CNAB 500", "CNAB 600"}) DBComboBox_Leiaute->Items()->Add(l);
    DBEdit_VersaoArquivo = Campo(this, p, "DBEdit_VersaoArquivo", ds, "VERSAO_LEIAUTE_ARQUIVO_PAGFOR", 3, ecLowerCase);
    DBEdit_VersaoLote = Campo(this, p, "DBEdit_VersaoLote", ds, "VERSAO_LEIAUTE_LOTE_PAGFOR", 3, ecLowerCase);
    DBEdit_Densidade = Campo(this, p, "DBEdit_Densidade", ds, "DENSIDADE_GRAVACAO_PAGFOR", 5, ecLowerCase);
    DBEdit_NumeroInicial = Campo(this, p, "DBEdit_NumeroInicial", ds, "NUMERO_INICIAL_REMESSA_PAGFOR", 5, ecUpperCase);
    vs::banking::Rotula(this, p, {{"Label_ISPB", "Codigo ISPB", DBEdit_ISPB},
                                  {"Label_Remessa", "Gera Remessa", DBEdit_Remessa},
                                  {"Label_Retorno", "Processa Retorno", DBEdit_Retorno},
                                  {"Label_Leiaute", "Leiaute", DBComboBox_Leiaute},
                                  {"Label_VersaoArquivo", "Versão Layout Arquivo", DBEdit_VersaoArquivo},
                                  {"Label_VersaoLote", "Versão Layout Lote", DBEdit_VersaoLote},
                                  {"Label_Densidade", "Densidade Gravação Remessa", DBEdit_Densidade},
                                  {"Label_NumeroInicial", "Número Inícial Remessa", DBEdit_NumeroInicial}});

    p = TS_Cheque;
    DBEdit_QtdCheques = Campo(this, p, "DBEdit_QtdCheques", ds, "QUANTIDADE_CHEQUES");
    DBEdit_QtdLinhas = Campo(this, p, "DBEdit_QtdLinhas", ds, "QUANTIDADE_LINHAS");
    DBEdit_Largura = Campo(this, p, "DBEdit_Largura", ds, "LARGURA");
    DBEdit_DigitoImpressora = Campo(this, p, "DBEdit_DigitoImpressora", ds, "DIGITO_IMPRESSORA_CHEQUE");
    vs::banking::Rotula(this, p, {{"Label_QtdCheques", "Quantidade Cheques", DBEdit_QtdCheques},
                                  {"Label_QtdLinhas", "Quantidade Linhas", DBEdit_QtdLinhas},
                                  {"Label_Largura", "Largura", DBEdit_Largura},
                                  {"Label_DigitoImpressora", "Digito Impressora", DBEdit_DigitoImpressora}});
    for (const char* l : {"Pague por este cheque", "Nominal a", "Assinatura"})
        NovoComponente<TLabel>(this, p, "")->SetCaption(l);
    // The buttons lay out a sample cheque, and each opens the dialog for the part it shows; the
    // wording of 1.234,78 is split over two of them. The & in a caption marks the keyboard
    // accelerator, so the letter after it should differ between the buttons of this page.
    b_valor = Botao(this, p, "b_valor", "&R$ 1.234,78");
    b_valor->OnClick = [this](TObject* s) { b_valorClick(s); };
    b_extenso1 = Botao(this, p, "b_extenso1", "(&Hum mil, Duzentos e trinta e quatro reais e Setenta e ");
    b_extenso1->OnClick = [this](TObject* s) { b_extenso1Click(s); };
    b_extenso2 = Botao(this, p, "b_extenso2", "&Oito Centavos)" + std::string(60, '*'));
    b_extenso2->OnClick = [this](TObject* s) { b_extenso2Click(s); };
    b_nominal = Botao(this, p, "b_nominal", "No&me da Empresa");
    b_nominal->OnClick = [this](TObject* s) { b_nominalClick(s); };
    b_cidade = Botao(this, p, "b_cidade", "C&idade, Dia de Mês ");
    b_cidade->OnClick = [this](TObject* s) { b_cidadeClick(s); };
    b_ano = Botao(this, p, "b_ano", "&Ano");
    b_ano->OnClick = [this](TObject* s) { b_anoClick(s); };
    btVencimento = Botao(this, p, "btVencimento", "&Vencimento");
    btVencimento->OnClick = [this](TObject* s) { btVencimentoClick(s); };

    p = TS_TipoCodBar;
    // The newline after the "--" comment is required: without it the database would read the whole
    // SELECT as a comment. The update finds its row by :OLD_ID_TIPO_CODBAR, the key as it was
    // read, because the key itself is among the updated columns.
    Q_TipoCodBar = ConsultaComCache(
        this, "Q_TipoCodBar",
        "--PRG# 3467\nSELECT ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO FROM KODRU_FIN.TIPO_CODBAR "
        "WHERE CODIGO_BANCO = :CODIGO_BANCO ORDER BY ID_TIPO_CODBAR",
        "INSERT INTO KODRU_FIN.TIPO_CODBAR (ID_TIPO_CODBAR, CODIGO_BANCO, DESCRICAO, CODIGO_BARRA_PADRAO) "
        "VALUES (:ID_TIPO_CODBAR, :CODIGO_BANCO, :DESCRICAO, :CODIGO_BARRA_PADRAO)",
        "UPDATE KODRU_FIN.TIPO_CODBAR SET ID_TIPO_CODBAR = :ID_TIPO_CODBAR, CODIGO_BANCO = :CODIGO_BANCO, "
        "DESCRICAO = :DESCRICAO, CODIGO_BARRA_PADRAO = :CODIGO_BARRA_PADRAO WHERE ID_TIPO_CODBAR = :OLD_ID_TIPO_CODBAR",
        "DELETE FROM KODRU_FIN.TIPO_CODBAR WHERE ID_TIPO_CODBAR = :OLD_ID_TIPO_CODBAR");
    DS_TipoCodBar = NovoComponente<TDataSource>(this, nullptr, "DS_TipoCodBar");
    DS_TipoCodBar->SetDataSet(Q_TipoCodBar);
    DBGrid_TipoCodBar = Grade(this, p, "DBGrid_TipoCodBar", DS_TipoCodBar, {{"ID_TIPO_CODBAR", "Código"}, {"DESCRICAO", "Descrição"}});
    DBGrid_TipoCodBar->OnTitleClick = [](TColumn* c) { OrdenaGridPorTitulo(c); };
    DBGrid_TipoCodBar->OnDblClick = [this](TObject* s) { bt_ModificaTpCodBarClick(s); };
    // the bank's default type in blue, the others in black, the selected row in white
    DBGrid_TipoCodBar->OnDrawColumnCell = [this](TObject*, const TRect& r, int c, TColumn* col, TGridDrawState st) {
        // The colour goes on the canvas first because DefaultDrawColumnCell paints with the font
        // the canvas has at that moment.
        DBGrid_TipoCodBar->Canvas()->Font()->SetColor(CorTipoCodBar(st.Contains(gdSelected)));
        DBGrid_TipoCodBar->DefaultDrawColumnCell(r, c, col, st);
    };
    NovoComponente<TLabel>(this, p, "Label_Padrao")->SetCaption("Código de Barra Padrão");
    bt_AdicionaTpCodBar = Botao(this, p, "bt_AdicionaTpCodBar", "Adiciona");
    bt_AdicionaTpCodBar->OnClick = [this](TObject* s) { bt_AdicionaTpCodBarClick(s); };
    bt_ModificaTpCodBar = Botao(this, p, "bt_ModificaTpCodBar", "Modifica");
    bt_ModificaTpCodBar->OnClick = [this](TObject* s) { bt_ModificaTpCodBarClick(s); };
    bt_ExcluirTpCodBar = Botao(this, p, "bt_ExcluirTpCodBar", "Exclui");
    bt_ExcluirTpCodBar->OnClick = [this](TObject* s) { bt_ExcluirTpCodBarClick(s); };
    b_copiaTpCodBar = Botao(this, p, "b_copiaTpCodBar", "&Copia");
    b_copiaTpCodBar->OnClick = [this](TObject* s) { b_copiaTpCodBarClick(s); };
    PopupMenu_TipoCodBar = NovoComponente<TPopupMenu>(this, nullptr, "PopupMenu_TipoCodBar");
    ItemQueClica(this, PopupMenu_TipoCodBar, "AdicionaTpCodBar1", "Adiciona", "Ins", bt_AdicionaTpCodBar);
    ItemQueClica(this, PopupMenu_TipoCodBar, "ModificaTpCodBar1", "Modifica", "Alt+Enter", bt_ModificaTpCodBar);
    ItemQueClica(this, PopupMenu_TipoCodBar, "ExcluiTpCodBar1", "Exclui", "Ctrl+Del", bt_ExcluirTpCodBar);
    ItemQueClica(this, PopupMenu_TipoCodBar, "CopiaTpCodBar1", "Cópia", "", b_copiaTpCodBar);
    DBGrid_TipoCodBar->SetPopupMenu(PopupMenu_TipoCodBar);

    p = TS_Extrato;
    // HISTORICO_BANCARIO is joined twice, once for the credit code and once for the debit code,
    // and the (+) keeps a row that lacks either. DECODE maps 1 to 'Texto Iniciado Por' and every
    // other value, null included, to 'Texto Exato'. The DESC_ columns exist only in the SELECT, so
    // the insert and update leave them out.
    Q_HistConcBanco = ConsultaComCache(
        this, "Q_HistConcBanco",
        "/*PRG# 3467*/ SELECT H.ID_HISTOR_CONCILIACAO_EXTRATO, H.CODIGO_BANCO, H.HISTORICO_CORRESPONDENTE, "
        "H.CODIGO_HISTORICO_BANCARIO, HC.DESCRICAO DESC_HIST_CRE, H.CODIGO_HISTORICO_BANCARIO_DEB, "
        "HD.DESCRICAO DESC_HIST_DEB, H.FORMA_BUSCA_HIST_BANCARIO, "
        "DECODE(H.FORMA_BUSCA_HIST_BANCARIO, 1, 'Texto Iniciado Por', 'Texto Exato') DESC_FORMA_BUSCA, "
        "H.ATUALIZA_EXTRATO FROM KODRU_FIN.HISTORICO_CONCILIACAO_EXTRATO H, KODRU_FIN.HISTORICO_BANCARIO HC, "
        "KODRU_FIN.HISTORICO_BANCARIO HD WHERE HC.CODIGO_HISTORICO_BANCARIO(+) = H.CODIGO_HISTORICO_BANCARIO "
        "AND HD.CODIGO_HISTORICO_BANCARIO(+) = H.CODIGO_HISTORICO_BANCARIO_DEB AND H.CODIGO_BANCO = :CODIGO_BANCO "
        "ORDER BY H.ID_HISTOR_CONCILIACAO_EXTRATO",
        "INSERT INTO KODRU_FIN.HISTORICO_CONCILIACAO_EXTRATO (ID_HISTOR_CONCILIACAO_EXTRATO, CODIGO_BANCO, "
        "HISTORICO_CORRESPONDENTE, CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB, FORMA_BUSCA_HIST_BANCARIO, "
        "ATUALIZA_EXTRATO) VALUES (:ID_HISTOR_CONCILIACAO_EXTRATO, :CODIGO_BANCO, :HISTORICO_CORRESPONDENTE, "
        ":CODIGO_HISTORICO_BANCARIO, :CODIGO_HISTORICO_BANCARIO_DEB, :FORMA_BUSCA_HIST_BANCARIO, :ATUALIZA_EXTRATO)",
        "UPDATE KODRU_FIN.HISTORICO_CONCILIACAO_EXTRATO SET ID_HISTOR_CONCILIACAO_EXTRATO = :ID_HISTOR_CONCILIACAO_EXTRATO, "
        "CODIGO_BANCO = :CODIGO_BANCO, HISTORICO_CORRESPONDENTE = :HISTORICO_CORRESPONDENTE, "
        "CODIGO_HISTORICO_BANCARIO = :CODIGO_HISTORICO_BANCARIO, CODIGO_HISTORICO_BANCARIO_DEB = :CODIGO_HISTORICO_BANCARIO_DEB, "
        "FORMA_BUSCA_HIST_BANCARIO = :FORMA_BUSCA_HIST_BANCARIO, ATUALIZA_EXTRATO = :ATUALIZA_EXTRATO "
        "WHERE ID_HISTOR_CONCILIACAO_EXTRATO = :OLD_ID_HISTOR_CONCILIACAO_EXTRATO",
        "DELETE FROM KODRU_FIN.HISTORICO_CONCILIACAO_EXTRATO WHERE ID_HISTOR_CONCILIACAO_EXTRATO = "
        ":OLD_ID_HISTOR_CONCILIACAO_EXTRATO");
    DS_HistConcBanco = NovoComponente<TDataSource>(this, nullptr, "DS_HistConcBanco");
    DS_HistConcBanco->SetDataSet(Q_HistConcBanco);
    DBGrid_Extrato = Grade(this, p, "DBGrid_Extrato", DS_HistConcBanco,
                           {{"HISTORICO_CORRESPONDENTE", "Descrição Extrato"}, {"CODIGO_HISTORICO_BANCARIO", "Histórico Crédito"},
                            {"DESC_HIST_CRE", "Descrição"}, {"CODIGO_HISTORICO_BANCARIO_DEB", "Histórico Débito"},
                            {"DESC_HIST_DEB", "Descrição"}, {"DESC_FORMA_BUSCA", "Forma Busca"},
                            {"ATUALIZA_EXTRATO", "Atualiza Extrato"}});
    DBGrid_Extrato->OnTitleClick = [](TColumn* c) { OrdenaGridPorTitulo(c); };
    DBGrid_Extrato->OnDblClick = [this](TObject* s) { b_modificaClick(s); };
    b_adiciona = Botao(this, p, "b_adiciona", "&Adiciona");
    b_adiciona->OnClick = [this](TObject* s) { b_adicionaClick(s); };
    b_modifica = Botao(this, p, "b_modifica", "&Modifica");
    b_modifica->OnClick = [this](TObject* s) { b_modificaClick(s); };
    b_exclui = Botao(this, p, "b_exclui", "&Exclui");
    b_exclui->OnClick = [this](TObject* s) { b_excluiClick(s); };
    PopupMenu_Extrato = NovoComponente<TPopupMenu>(this, nullptr, "PopupMenu_Extrato");
    ItemQueClica(this, PopupMenu_Extrato, "Adiciona2", "&Adiciona", "Ins", b_adiciona);
    ItemQueClica(this, PopupMenu_Extrato, "Modifica2", "&Modifica", "Alt+Enter", b_modifica);
    ItemQueClica(this, PopupMenu_Extrato, "Exclui2", "&Exclui", "Ctrl+Del", b_exclui);
    DBGrid_Extrato->SetPopupMenu(PopupMenu_Extrato);

    p = TS_Produtos;
    Q_ProdutoFinanceiro = ConsultaComCache(
        this, "Q_ProdutoFinanceiro",
        "SELECT BP.ID_BANCO_PRODUTO_FINANCEIRO, BP.ID_PRODUTO_FINANCEIRO, P.DESCRICAO, BP.CODIGO_BANCO "
        "FROM KODRU_FIN.BANCO_PRODUTO_FINANCEIRO BP, KODRU_FIN.PRODUTO_FINANCEIRO P "
        "WHERE P.ID_PRODUTO_FINANCEIRO(+) = BP.ID_PRODUTO_FINANCEIRO AND BP.CODIGO_BANCO = :CODIGO_BANCO "
        "ORDER BY BP.ID_PRODUTO_FINANCEIRO",
        "INSERT INTO KODRU_FIN.BANCO_PRODUTO_FINANCEIRO (ID_BANCO_PRODUTO_FINANCEIRO, ID_PRODUTO_FINANCEIRO, CODIGO_BANCO) "
        "VALUES (:ID_BANCO_PRODUTO_FINANCEIRO, :ID_PRODUTO_FINANCEIRO, :CODIGO_BANCO)",
        "",
        "DELETE FROM KODRU_FIN.BANCO_PRODUTO_FINANCEIRO WHERE ID_BANCO_PRODUTO_FINANCEIRO = :OLD_ID_BANCO_PRODUTO_FINANCEIRO");
    // Fires when Append starts a row, so the id from the sequence and the bank code are in place
    // before the product is filled in. The bank comes from the global F_Banco, which must
    // therefore be set whenever a product is added.
    Q_ProdutoFinanceiro->OnNewRecord = [](TDataSet* d) {
        d->FieldByName("ID_BANCO_PRODUTO_FINANCEIRO")->SetAsFloat(ProximaSequencia("KODRU_FIN.SQ_BANCO_PRODUTO_FINANCEIRO"));
        d->FieldByName("CODIGO_BANCO")->SetValue(F_Banco->Q_Banco->FieldByName("CODIGO_BANCO")->Value());
    };
    DS_ProdutoFinanceiro = NovoComponente<TDataSource>(this, nullptr, "DS_ProdutoFinanceiro");
    DS_ProdutoFinanceiro->SetDataSet(Q_ProdutoFinanceiro);
    DBGrid_Produto = Grade(this, p, "DBGrid_Produto", DS_ProdutoFinanceiro,
                           {{"ID_PRODUTO_FINANCEIRO", "Código"}, {"DESCRICAO", "Descrição"}});
    b_AdicionaProduto = Botao(this, p, "b_AdicionaProduto", "Adiciona");
    b_AdicionaProduto->OnClick = [this](TObject* s) { b_AdicionaProdutoClick(s); };
    b_ExcluiProduto = Botao(this, p, "b_ExcluiProduto", "Exclui");
    b_ExcluiProduto->OnClick = [this](TObject* s) { b_ExcluiProdutoClick(s); };

    // The member and the global have the same name; the :: in the next statement selects the
    // global, through which other units can reach this form's editor.
    F_TipoCodBar = Create<TF_TipoCodBar>(this, DS_TipoCodBar);
    ::F_TipoCodBar = F_TipoCodBar;
    F_Banco_Detalhe_Extrato_Bancario = Create<TF_Banco_Detalhe_Extrato_Bancario>(this, DS_HistConcBanco);
    ::F_Banco_Detalhe_Extrato_Bancario = F_Banco_Detalhe_Extrato_Bancario;
    F_Banco_Detalhe = this;
}

TF_Banco_Detalhe::~TF_Banco_Detalhe() {
    if (::F_TipoCodBar == F_TipoCodBar) ::F_TipoCodBar = nullptr;
    if (::F_Banco_Detalhe_Extrato_Bancario == F_Banco_Detalhe_Extrato_Bancario) ::F_Banco_Detalhe_Extrato_Bancario = nullptr;
    if (F_Banco_Detalhe == this) F_Banco_Detalhe = nullptr;
}

// The lists are closed first because a new parameter value takes effect only when the query is
// opened again. With a null code, as in a bank just being inserted, CODIGO_BANCO = NULL matches no
// row and the lists open empty.
void TF_Banco_Detalhe::AbreListas() {
    Variant codigo = DS_Banco->DataSet()->FieldByName("CODIGO_BANCO")->Value();
    for (TQuery* q : {Q_TipoCodBar, Q_ProdutoFinanceiro, Q_HistConcBanco}) {
        q->Close();
        q->ParamByName("CODIGO_BANCO")->SetValue(codigo);
        q->Open();
    }
}

void TF_Banco_Detalhe::FormShow(TObject* Sender) {
    FirstTabField = DBEdit_Codigo;
    TF_DetailGrid2::FormShow(Sender);
    AbreListas();
    TDataSet* banco = DS_Banco->DataSet();
    // A new bank can be identified freely, with no query made. For a stored one, the code, name
    // and correspondent box are locked once an account tied to it has a row in HOMOLOGACAO_BOLETO.
    if (banco->State() == dsInsert) LiberaIdentificacaoBanco(true);
    else LiberaIdentificacaoBanco(!BancoPossuiContaHomologada(banco->FieldByName("CODIGO_BANCO")->Value()));
}

// The UNION covers two ways a homologated account can depend on the bank: its own agency belongs
// to the bank, or the agency of its correspondent account does. For example, such an account held
// at bank 10, whose SEQ_CONTA_CORRESPONDENTE leads to an agency of bank 20, makes the answer true
// for both. Only the presence of a row matters, so the query selects the constant 1.
bool TF_Banco_Detalhe::BancoPossuiContaHomologada(const Variant& CodigoBanco) {
    TQuery q(nullptr);
    q.DatabaseName = "Data_Base";
    q.SQL.SetText(
        "/*PRG# 3467*/ SELECT 1 FROM KODRU_FIN.HOMOLOGACAO_BOLETO HB, KODRU_FIN.CONTA_CORRENTE CC, KODRU_FIN.AGENCIA A "
        "WHERE HB.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE AND CC.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA "
        "AND A.CODIGO_BANCO = :CODIGO_BANCO "
        "UNION "
        "SELECT 1 FROM KODRU_FIN.HOMOLOGACAO_BOLETO HB, KODRU_FIN.CONTA_CORRENTE CC, KODRU_FIN.CONTA_CORRENTE CR, "
        "KODRU_FIN.AGENCIA A WHERE HB.SEQUENCIAL_CONTA_CORRENTE = CC.SEQUENCIAL_CONTA_CORRENTE "
        "AND CC.SEQ_CONTA_CORRESPONDENTE IS NOT NULL AND CR.SEQUENCIAL_CONTA_CORRENTE = CC.SEQ_CONTA_CORRESPONDENTE "
        "AND CR.SEQUENCIAL_AGENCIA = A.SEQUENCIAL_AGENCIA AND A.CODIGO_BANCO = :CODIGO_BANCO");
    q.ParamByName("CODIGO_BANCO")->SetValue(CodigoBanco);
    q.Open();
    return !q.IsEmpty();
}

// The edits become read-only and take the menu colour, so their text can still be selected and
// copied, while the check box is disabled outright.
void TF_Banco_Detalhe::LiberaIdentificacaoBanco(bool Libera) {
    for (TDBEdit* e : {DBEdit_Codigo, DBEdit_Nome}) {
        e->SetReadOnly(!Libera);
        e->SetColor(Libera ? clWindow : clMenu);
    }
    DBCheckBox_Correspondente->SetEnabled(Libera);
}

// Selection is tested first, so a selected default type is white and not blue. The flag is read
// from the dataset's current record, which during painting is the row being drawn; the Active test
// avoids reading a field while the query is closed.
TColor TF_Banco_Detalhe::CorTipoCodBar(bool Selecionada) const {
    if (Selecionada) return clWhite;
    return Q_TipoCodBar->Active() && Q_TipoCodBar->FieldByName("CODIGO_BARRA_PADRAO")->AsInteger() == 1 ? clBlue : clBlack;
}

// Looks up the name and home page stored under the code in the field and puts them in the row; a
// null code skips the lookup and clears both. The early return is needed because a field can be
// set only while its dataset is in edit or insert.
void TF_Banco_Detalhe::DBEdit_CodigoExit(TObject*) {
    TDataSet* b = DS_Banco->DataSet();
    if (!EmEdicao(b)) return;
    Variant codigo = b->FieldByName("CODIGO_BANCO")->Value();
    Variant nome = codigo.IsNull() ? Variant::Null() : BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", codigo);
    Variant home = codigo.IsNull() ? Variant::Null() : BuscaValor("KODRU_FIN.BANCO", "HOME_PAGE", "CODIGO_BANCO", "", codigo);
    b->FieldByName("NOME")->SetValue(nome);
    b->FieldByName("HOME_PAGE")->SetValue(home);
}

// Setting Key to 0 swallows the keystroke. 8 is backspace, which has to pass for the user to
// correct the code.
void TF_Banco_Detalhe::DBEdit_ISPBKeyPress(TObject*, char32_t& Key) {
    if (!((Key >= U'0' && Key <= U'9') || Key == 8)) Key = 0;
}

// Writes the bank row before a child row can refer to its code, then puts it back in edit so that
// the user can go on in the same form. When the bank row is not being edited, nothing is saved and
// its state is left as it is. The cast relies on DS_Banco being bound to a TQuery, as TF_Banco
// does with Q_Banco.
void TF_Banco_Detalhe::GravaBancoAntesDeFilho() {
    if (!EmEdicao(DS_Banco->DataSet())) return;
    MainTable = static_cast<TQuery*>(DS_Banco->DataSet());
    Grava();
    DS_Banco->DataSet()->Edit();
}

void TF_Banco_Detalhe::b_adicionaClick(TObject*) {
    GravaBancoAntesDeFilho();
    F_Banco_Detalhe_Extrato_Bancario->NovoRegistro(Q_HistConcBanco);
}

// The save comes before the empty test, so pending bank changes are written even when there is no
// history to open.
void TF_Banco_Detalhe::b_modificaClick(TObject*) {
    GravaBancoAntesDeFilho();
    if (Q_HistConcBanco->IsEmpty()) return;
    F_Banco_Detalhe_Extrato_Bancario->AlteraRegistro(Q_HistConcBanco);
}

void TF_Banco_Detalhe::b_excluiClick(TObject*) {
    GravaBancoAntesDeFilho();
    if (Q_HistConcBanco->IsEmpty()) return;
    F_Banco_Detalhe_Extrato_Bancario->ExcluiRegistro(Q_HistConcBanco);
}

void TF_Banco_Detalhe::bt_AdicionaTpCodBarClick(TObject*) {
    GravaBancoAntesDeFilho();
    if (bt_AdicionaTpCodBar->Enabled() && bt_AdicionaTpCodBar->Visible()) F_TipoCodBar->NovoRegistro(Q_TipoCodBar);
}

void TF_Banco_Detalhe::bt_ModificaTpCodBarClick(TObject*) {
    GravaBancoAntesDeFilho();
    if (Q_TipoCodBar->IsEmpty()) return;
    // The grid's double-click leads here too, and it does not depend on the button, so the
    // button's state is tested again.
    if (bt_ModificaTpCodBar->Enabled() && bt_ModificaTpCodBar->Visible()) F_TipoCodBar->AlteraRegistro(Q_TipoCodBar);
}

void TF_Banco_Detalhe::bt_ExcluirTpCodBarClick(TObject*) {
    if (!(bt_ExcluirTpCodBar->Enabled() && bt_ExcluirTpCodBar->Visible())) return;
    if (Q_TipoCodBar->IsEmpty()) {
        Aviso("Não foi encontrado nenhum \"Tipo de CodBar\" para ser excluído!");
        return;
    }
    // Copied by value, so that the hook below still has the id after the dataset has left the
    // deleted row.
    Variant tipo = Q_TipoCodBar->FieldByName("ID_TIPO_CODBAR")->Value();
    TQuery conta(nullptr);
    conta.DatabaseName = "Data_Base";
    conta.SQL.SetText("SELECT COUNT(*) FROM KODRU_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR");
    conta.ParamByName("ID_TIPO_CODBAR")->SetValue(tipo);
    conta.Open();
    bool temCampos = conta.Fields[0]->AsInteger() > 0;
    if (temCampos && !Confirma("Existem registros de campos para esse tipo de CodBar.\n"
                               "Deseja excluir eles para poder continuar?"))
        return;
    // The fields go in the same transaction as the type, after the type's deletion is
    // confirmed: a declined deletion keeps the type whole.
    if (temCampos) {
        F_TipoCodBar->OnCommit = [tipo](bool Excluindo) {
            if (!Excluindo) return;
            TQuery del(nullptr);
            del.DatabaseName = "Data_Base";
            del.SQL.SetText("DELETE FROM KODRU_FIN.CONFIG_BOLETO WHERE ID_TIPO_CODBAR = :ID_TIPO_CODBAR");
            del.ParamByName("ID_TIPO_CODBAR")->SetValue(tipo);
            del.ExecSQL();
        };
    }
    // Clears the hook on every way out, exceptions included. Left in place, it would act on a
    // later deletion in the same editor with the id captured here, and that other type's fields
    // would stay behind.
    struct Limpa {
        TF_TipoCodBar* f;
        ~Limpa() { f->OnCommit = nullptr; }
    } limpa{F_TipoCodBar};
    F_TipoCodBar->ExcluiRegistro(Q_TipoCodBar);
    // The bank goes back to edit, so that its fields stay open for changes after the type is gone.
    if (!EmEdicao(DS_Banco->DataSet())) DS_Banco->DataSet()->Edit();
}

void TF_Banco_Detalhe::b_copiaTpCodBarClick(TObject*) {
    if (Q_TipoCodBar->IsEmpty()) {
        Aviso("Não foi encontrado nenhum \"Tipo de CodBar\" para ser copiado!");
        return;
    }
    Variant atual = Q_TipoCodBar->FieldByName("ID_TIPO_CODBAR")->Value();
    TDataSet* b = DS_Banco->DataSet();
    auto* f = Create<TF_Copia_Config_Boleto>(this);
    // Frees the dialog when the handler ends, also by an exception from ShowModal. The dialog must
    // stay alive until then, because its fields are filled in before it is shown.
    struct Libera {
        TF_Copia_Config_Boleto* f;
        ~Libera() { f->Free(); }
    } libera{f};
    f->codigoBancoOrigem = b->FieldByName("CODIGO_BANCO")->AsFloat();
    f->idTipoCodBarOrigem = atual.AsFloat();
    f->Edit_BancoOrigem->SetText(b->FieldByName("CODIGO_BANCO")->AsString() + " - " + b->FieldByName("NOME")->AsString());
    f->Edit_TipoCodBar->SetText(atual.AsString() + " - " + Q_TipoCodBar->FieldByName("DESCRICAO")->AsString());
    f->ShowModal();
    // The list is read again because the dialog may have added types to this same bank. Locate
    // then returns to the type that was selected, whose id was kept in atual before the query was
    // closed.
    try {
        Q_TipoCodBar->Close();
        Q_TipoCodBar->Open();
        Q_TipoCodBar->Locate("ID_TIPO_CODBAR", atual, {});
    } catch (const Exception&) {
    }
}

// The NOT EXISTS offers only products not yet linked to this bank. The chosen link is sent to the
// database at once, without waiting for the next save of the bank; a null or empty choice ends the
// handler with no row added.
void TF_Banco_Detalhe::b_AdicionaProdutoClick(TObject*) {
    GravaBancoAntesDeFilho();
    long codigo = static_cast<long>(DS_Banco->DataSet()->FieldByName("CODIGO_BANCO")->AsInteger());
    Variant escolhido = F_PesquisaGlobal5->Open(
        "SELECT P.ID_PRODUTO_FINANCEIRO \"Código\", P.DESCRICAO \"Descrição\" FROM KODRU_FIN.PRODUTO_FINANCEIRO P "
        "WHERE NOT EXISTS (SELECT 1 FROM KODRU_FIN.BANCO_PRODUTO_FINANCEIRO BP WHERE BP.ID_PRODUTO_FINANCEIRO = "
        "P.ID_PRODUTO_FINANCEIRO AND BP.CODIGO_BANCO = " + std::to_string(codigo) + ")",
        1, 2, 3, pgWordSearch, "");
    if (escolhido.IsNull() || escolhido.AsString().empty()) return;
    Q_ProdutoFinanceiro->Append();
    Q_ProdutoFinanceiro->FieldByName("ID_PRODUTO_FINANCEIRO")->SetValue(escolhido);
    // The insert statement does not store the description with the link; it is set here so that
    // the grid can show it without reopening the query.
    Q_ProdutoFinanceiro->FieldByName("DESCRICAO")->SetValue(
        BuscaValor("KODRU_FIN.PRODUTO_FINANCEIRO", "DESCRICAO", "ID_PRODUTO_FINANCEIRO", "", escolhido));
    Q_ProdutoFinanceiro->Post();
    // With cached updates Post changes just the local copy. ApplyUpdates sends the insert to the
    // database and CommitUpdates then clears the cache, so the same row is not sent again with the
    // next change; the two must run in this order.
    Q_ProdutoFinanceiro->ApplyUpdates();
    Q_ProdutoFinanceiro->CommitUpdates();
}

// The bank is put in edit before the tests, so it stays in edit even when the list is empty or the
// user answers no. Delete removes the row from the cache, and the two calls after it carry the
// deletion to the database.
void TF_Banco_Detalhe::b_ExcluiProdutoClick(TObject*) {
    if (!EmEdicao(DS_Banco->DataSet())) DS_Banco->DataSet()->Edit();
    if (Q_ProdutoFinanceiro->IsEmpty()) return;
    if (MessageDlg("Deseja excluir o registro ?", mtConfirmation, mbYesNo) != mrYes) return;
    Q_ProdutoFinanceiro->Delete();
    Q_ProdutoFinanceiro->ApplyUpdates();
    Q_ProdutoFinanceiro->CommitUpdates();
}

// Creates the dialog class D on the bank's data source, shows it and frees it through the guard,
// even if ShowModal throws. D needs a constructor that takes the owner and the data source. The
// template can stay in a source file because the handlers below instantiate it here.
template <class D>
void TF_Banco_Detalhe::MostraDialogoCheque() {
    auto* d = Create<D>(this, DS_Banco);
    struct Libera {
        D* d;
        ~Libera() { d->Free(); }
    } libera{d};
    d->ShowModal();
}

// The cheque handlers do not call GravaBancoAntesDeFilho: they add no child row, and the dialogs
// are given the data source of the bank row already open in this form.
void TF_Banco_Detalhe::b_valorClick(TObject*) { MostraDialogoCheque<TF_Detalhe_Banco_Cheque_Valores>(); }
void TF_Banco_Detalhe::b_extenso1Click(TObject*) { MostraDialogoCheque<TF_Detalhe_Banco_Cheque_Extenso>(); }
void TF_Banco_Detalhe::b_extenso2Click(TObject*) { MostraDialogoCheque<TF_Detalhe_Banco_Cheque_Extenso2>(); }
void TF_Banco_Detalhe::b_nominalClick(TObject*) { MostraDialogoCheque<TF_Detalhe_Banco_Cheque_Nominal>(); }
void TF_Banco_Detalhe::b_cidadeClick(TObject*) { MostraDialogoCheque<TF_Detalhe_Banco_Cheque_Data>(); }
void TF_Banco_Detalhe::b_anoClick(TObject*) { MostraDialogoCheque<TF_Detalhe_Banco_Cheque_Ano>(); }
void TF_Banco_Detalhe::btVencimentoClick(TObject*) { MostraDialogoCheque<TF_Detalhe_Banco_Cheque_Vencimento>(); }
