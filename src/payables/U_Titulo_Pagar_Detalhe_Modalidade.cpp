// The payment-modality form: creation, opening and saving, the tab of the paying bank and the
// rules of a modality's fields, the supplier's registration and the searches. The bank tabs, the
// codes, the reader and the Pix keys have their own files.
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade.h"

#include <array>

#include "platform/rtl/DateTime.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/banking/U_Banco.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/payables/ModalidadeCodigos.h"
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Modalidade_Comum.h"

// Edits how a payable title is to be paid: through which bank, by which modality and to whose
// account, Pix key or bar code. The paying bank and leiaute_pagfor together choose one bank tab in
// MostraTabBanco; the modality code then chooses the page inside it and the state of its fields in
// AtualizaCamposModalidade, which opening the form, leaving the bank field, changing tab and
// ticking the FGTS box lead to. The methods share MainTable, the editor's own dataset, and write
// to it mostly through Define, which is silent outside edit and insert. leiaute_pagfor has to be
// current before a tab is chosen, and V_ModalidadePagamento remembers the last modality so that a
// change of kind can be noticed. Refusals are raised as EAbort, which stops the save or the field
// exit that met them.
TF_Titulo_Pagar_Detalhe_Modalidade* F_Titulo_Pagar_Detalhe_Modalidade = nullptr;

namespace vs::payables {

// ---- the editor's seam

namespace {
// Adapter between the title editor and this form: the editor sees just the interface, and its
// calls are forwarded unchanged. It holds a plain pointer, so it must not be used after the editor
// that owns the form is gone.
class TModalidadeEditor : public IModalidadeTituloPagar {
public:
    // The editor may ask twice while it is created; it keeps one form.
    explicit TModalidadeEditor(TComponent* Editor) {
        // The lookup works because the form's constructor gives itself this same name. Changing
        // the name in one place alone would make a second request build a second form.
        form_ = Editor->FindComponentAs<TF_Titulo_Pagar_Detalhe_Modalidade>("F_Titulo_Pagar_Detalhe_Modalidade");
        // The editor becomes the owner of the new component, which is what lets the next lookup
        // find it and what destroys it in the end.
        if (!form_) form_ = Create<TF_Titulo_Pagar_Detalhe_Modalidade>(Editor);
    }
    void NovoRegistro(TQuery* q) override { form_->NovoRegistro(q); }
    void AlteraRegistro(TQuery* q) override { form_->AlteraRegistro(q); }
    void ExcluiRegistro(TQuery* q) override { form_->ExcluiRegistro(q); }
    void SetaValorCampoBoleto(bool todos) override { form_->SetaValorCampoBoleto(todos); }
    // Reads the form's current layout at the time of the call, so the answer changes after the
    // user leaves the bank field with another bank.
    std::string leiaute_pagfor() const override { return form_->leiaute_pagfor; }

private:
    TF_Titulo_Pagar_Detalhe_Modalidade* form_;  // owned by the editor
};
}  // namespace

// Installs the factory through which the editor obtains its modality form. It has to run before
// the editor asks for one.
void RegistraModalidadeTituloPagar() {
    // A call returns a new adapter, but adapters made for the same editor share one form.
    // Destroying an adapter therefore leaves the form and its state alone.
    FabricaModalidade = [](TComponent* Editor) -> std::unique_ptr<IModalidadeTituloPagar> {
        return std::make_unique<TModalidadeEditor>(Editor);
    };
}

}  // namespace vs::payables

using namespace vs::payables;
using namespace vs::payables::modalidade;

// Builds the form in code. The order counts: the data source comes first because controls are
// bound to it as they are made, and the buttons exist before the code that attaches handlers to
// them.
TF_Titulo_Pagar_Detalhe_Modalidade::TF_Titulo_Pagar_Detalhe_Modalidade(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    SetName("F_Titulo_Pagar_Detalhe_Modalidade");
    SetCaption("Modalidade de Pagamento");
    auto* editor = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(AOwner);
    // With the title editor as owner the form works on the editor's own data source, so both show
    // the same record. Another kind of owner makes the cast null and the source comes from
    // FonteModalidades.
    DS_Titulo_Modalidade = editor ? editor->DS_Titulo_Modalidade : FonteModalidades();

    // In-memory rows for the boleto layout: the label shown, the value typed and the name of the
    // field the value belongs to.
    Q_Grid = NovoComponente<TRxMemoryData>(this, nullptr, "Q_Grid");
    Q_Grid->FieldDefs.Add("DESCRICAO_CAMPO", ftString, 100);
    Q_Grid->FieldDefs.Add("VALOR_CAMPO", ftString, 100);
    Q_Grid->FieldDefs.Add("NOME_CAMPO", ftString, 30);
    // the rows come only from the layout
    Q_Grid->BeforeInsert = [](TDataSet*) { Abort(); };
    // The same routine runs on both sides of a move: before it, the current row is still the one
    // being left; after it, the row just reached.
    Q_Grid->BeforeScroll = [this](TDataSet*) { SetaValorCampoBoleto(false); };
    Q_Grid->AfterScroll = [this](TDataSet*) { SetaValorCampoBoleto(false); };
    DS_Grid = NovoComponente<TDataSource>(this, nullptr, "DS_Grid");
    DS_Grid->SetDataSet(Q_Grid);
    // Makes a list query with its data source, both owned by the form, and hands the source back
    // through the reference. The query stays closed here, because its bank parameter is not known
    // until ReabreListasBanco sets it.
    auto lista = [this](const char* nome, const char* fonte, const char* sql, TDataSource*& ds) {
        TQuery* q = NovaConsulta(this, nome, sql);
        ds = NovoComponente<TDataSource>(this, nullptr, fonte);
        ds->SetDataSet(q);
        return q;
    };
    Q_ModalidadePagFor = lista("Q_ModalidadePagFor", "DS_ModalidadePagFor",
                               "SELECT MODALIDADE_PAGAMENTO, DESCRICAO_MODALIDADE, CODIGO_BANCO, TIPO, EVIAR_OBSERVACAO FROM"
                               " KODRU_FIN.V_DESCRICAO_MODALIDADE_PAGTO WHERE CODIGO_BANCO = :CODIGO_BANCO ORDER BY DESCRICAO_MODALIDADE",
                               DS_ModalidadePagFor);
    Q_FinalidadeDocPagto = lista("Q_FinalidadeDocPagto", "DS_FinalidadeDocPagto",
                                 "SELECT FINALIDADE_DOC, DESCRICAO_FINALIDADE_DOC, CODIGO_BANCO FROM KODRU_FIN.V_FINALIDADE_DOC_PAGTO"
                                 " WHERE CODIGO_BANCO = :CODIGO_BANCO",
                                 DS_FinalidadeDocPagto);
    Q_CompTipoServicoPagto = lista("Q_CompTipoServicoPagto", "DS_CompTipoServicoPagto",
                                   "SELECT COMP_TIPO_SERVICO, DESCRICAO_COMP_TIPO_SERVICO, CODIGO_BANCO FROM"
                                   " KODRU_FIN.V_COMP_TIPO_SERVICO_PAGTO WHERE CODIGO_BANCO = :CODIGO_BANCO",
                                   DS_CompTipoServicoPagto);
    Q_FinalidadeTedPagto = lista("Q_FinalidadeTedPagto", "DS_FinalidadeTedPagto",
                                 "SELECT FINALIDADE_TED, DESCRICAO_FINALIDADE_TED, CODIGO_BANCO FROM KODRU_FIN.V_FINALIDADE_TED_PAGTO"
                                 " WHERE CODIGO_BANCO = :CODIGO_BANCO",
                                 DS_FinalidadeTedPagto);
    // Read by PagadorItau, which sets the company and opens it when the payer has to be named.
    Q_EmpresaLocal = NovaConsulta(this, "Q_EmpresaLocal",
                                  "SELECT CGC, RAZAO_SOCIAL, TIPO_PESSOA FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    Q_ParametroPerifericos =
        NovaConsulta(this, "Q_ParametroPerifericos",
                     "SELECT * FROM KODRU_PCP.PARAMETRO_BALANCA WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND ESTACAO = :ESTACAO");

    ComPortLeitor = NovoComponente<TComPort>(this, nullptr, "ComPortLeitor");
    ComDataPacketLeitor = NovoComponente<TComDataPacket>(this, nullptr, "ComDataPacketLeitor");
    ComDataPacketLeitor->SetComPort(ComPortLeitor);
    // A packet ends at carriage return plus line feed, so OnPacket receives a whole reading and
    // not the fragments in which the port may deliver it.
    ComDataPacketLeitor->StopString = "\r\n";
    ComDataPacketLeitor->OnPacket = [this](TObject* s, const std::string& t) { ComDataPacketLeitorPacket(s, t); };
    // the reader is read on the form's own thread, between user actions
    TimerLeitor = NovoComponente<TTimer>(this, nullptr, "TimerLeitor");
    // Up to ten polls a second. The timer starts disabled because the port is still closed; the
    // connection event below switches it on and off.
    TimerLeitor->SetInterval(100);
    TimerLeitor->SetEnabled(false);
    TimerLeitor->OnTimer = [this](TObject*) {
        // An Abort raised while a reading is handled ends that tick quietly and the timer goes on
        // polling. Other exceptions still leave the handler.
        try {
            ComPortLeitor->Poll();
        } catch (EAbort&) {
        }
    };
    // The timer and the status labels follow the port from this one place, so opening or closing
    // it anywhere keeps them in step.
    ComPortLeitor->OnConnectionChange = [this](TObject*, bool ligado) {
        TimerLeitor->SetEnabled(ligado);
        // One status label per place that shows the reader's state. A name that finds no label is
        // skipped, so a new tab needs its label added here to follow the port.
        for (const char* rotulo : {"lblCodBarBrd", "lblCodBarHSBC", "lblCodBarBrasil", "lblCodBarraReal", "lblCodBarraUnb",
                                   "lblCodBarraCtb", "lblCodBarraItau", "lblCodBarraSantander", "Label235", "Label263", "Label269",
                                   "lblSofisaLeitorCodBarraDesativado", "lblBanrisulLeitorCodBarraDesativado",
                                   "lblSafraLeitorCodBarraDesativado", "LblCodBarSicoob", "LblCodBarCtoSicoob", "Lbl_CodBarSicredi",
                                   "LblCodBarCtoSicredi"})
            if (auto* l = Controle<TLabel>(rotulo)) l->SetCaption(ligado ? "Leitor CodBar ativado" : "Leitor CodBar desativado");
    };

    auto botao = [this](const char* nome, const char* titulo, const char* dica) {
        // The button goes on the inherited toolbar when there is one and straight on the form
        // otherwise. The cast gives both branches of the conditional a common pointer type.
        auto* b = NovoComponente<TSpeedButton>(this, ToolBar1 ? static_cast<TWinControl*>(ToolBar1) : this, nome);
        b->SetCaption(titulo);
        b->SetHint(dica);
        return b;
    };
    B_AtualizaCadForn = botao("B_AtualizaCadForn", "&Atualizar Fornecedor", "Atualizar dados de conta corrente no cadastro do fornecedor");
    B_Leitor = botao("B_Leitor", "&Leitor", "Possibilita configurar o Dispositivo Óptico (Leitor CodBar)");
    B_Leitor->OnClick = [this](TObject* s) { B_LeitorClick(s); };
    B_AtualizaCadForn->OnClick = [this](TObject* s) { B_AtualizaCadFornClick(s); };

    Panel1 = NovoComponente<TPanel>(this, this, "Panel1");
    DBEdit2 = NovoComponente<TDBEdit>(this, Panel1, "DBEdit2");
    DBEdit2->SetDataSource(DS_Titulo_Modalidade);
    DBEdit2->SetDataField("CODIGO_BANCO_MODALIDADE");
    DBEdit2->SetTabStop(true);
    // Leaving the paying bank is what loads its layout and switches the tab, so code that sets
    // this column directly has to call DBEdit2Exit itself, as SpeedButton6Click does.
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    DBEdit2->OnKeyDown = [this](TObject* s, Word& k, TShiftState) { TeclaPesquisa(s, k, SpeedButton6); };
    DBText2 = NovoComponente<TDBText>(this, Panel1, "DBText2");
    DBText2->SetDataSource(DS_Titulo_Modalidade);
    DBText2->SetDataField("BANCO_MODALIDADE");
    SpeedButton6 = NovoComponente<TSpeedButton>(this, Panel1, "SpeedButton6");
    SpeedButton6->SetHint("Pesquisa Banco");
    SpeedButton6->OnClick = [this](TObject* s) { SpeedButton6Click(s); };
    SpeedButton7 = NovoComponente<TSpeedButton>(this, Panel1, "SpeedButton7");
    SpeedButton7->SetHint("Cadastrar Bancos");
    SpeedButton7->OnClick = [](TObject*) { AbreCadastroBancos(); };
    PageControl1 = NovoComponente<TPageControl>(this, this, "PageControl1");
    // Changing tab runs the modality rules again, since they decide visibility and enabling from
    // the record and not from what was last shown.
    PageControl1->OnChange = [this](TObject*) { AtualizaCamposModalidade(); };
    MontaAbas();
    MontaPagForHsbc();
    RotulaCampos();
    // Published last, so code that tests this pointer finds a form whose controls are already
    // built.
    F_Titulo_Pagar_Detalhe_Modalidade = this;
}

TF_Titulo_Pagar_Detalhe_Modalidade::~TF_Titulo_Pagar_Detalhe_Modalidade() {
    // The pointer is cleared when it still names this instance. If another form has been created
    // since, destroying this one must not unhook it.
    if (F_Titulo_Pagar_Detalhe_Modalidade == this) F_Titulo_Pagar_Detalhe_Modalidade = nullptr;
}

// ---- small helpers

TDBRadioGroup* TF_Titulo_Pagar_Detalhe_Modalidade::GrupoDB(TWinControl* Pai, const std::string& Nome, const char* Campo,
                                                           const TItensGrupo& Itens, const char* Titulo) {
    // Builds a radio group bound to a column. Items and Values run in parallel: choosing item i
    // shows its text and stores Values[i], so the pairs must be added together and in the same
    // order.
    auto* g = NovoComponente<TDBRadioGroup>(this, Pai, Nome);
    // An empty title keeps the group's own caption. The pointer is dereferenced, so null is not
    // accepted.
    if (*Titulo) g->SetCaption(Titulo);
    for (const auto& [texto, valor] : Itens) {
        g->Items()->Add(texto);
        g->Values()->Add(valor);
    }
    // The binding comes after the items, so the record's value already has an entry to match when
    // the group first reads it.
    g->SetDataSource(DS_Titulo_Modalidade);
    g->SetDataField(Campo);
    return g;
}

// Shows the message and returns, unlike Recusa. A caller that wants to stop must call Abort
// itself, as Grava does.
void TF_Titulo_Pagar_Detalhe_Modalidade::Mensagem(const std::string& Texto, int Icone, const std::string& Titulo) {
    Application->MessageBox(Texto, Titulo, MB_OK | Icone);
}

// Does not return: Abort raises EAbort after the message, so statements after a call to it are not
// reached. Whatever must be tidied, such as hiding tabs or clearing a name, has to be done before
// the call.
void TF_Titulo_Pagar_Detalhe_Modalidade::Recusa(const std::string& Texto, TMsgDlgType Tipo, TWinControl* Foco) {
    MessageDlg(Texto, Tipo, {mbOK});
    // The focus is moved before the exception, while this code still has control, so the user
    // lands on the field that was refused.
    if (Foco) Foca(Foco);
    Abort();
}

// True in edit and insert. A missing table counts as not editable, which lets Define and the
// searches be called before a dataset is attached.
bool TF_Titulo_Pagar_Detalhe_Modalidade::Editavel() const {
    return MainTable && (MainTable->State() == dsEdit || MainTable->State() == dsInsert);
}

// Reads a column as text. A missing table, a closed one, an unknown column and a null value all
// give an empty string, so callers cannot tell these cases apart and treat them as "not filled
// in".
std::string TF_Titulo_Pagar_Detalhe_Modalidade::Campo(const char* Nome) const {
    if (!MainTable || !MainTable->Active()) return {};
    TField* f = MainTable->FindField(Nome);
    return f ? f->AsString() : std::string();
}

// The common way to write to the record. It does nothing outside edit and insert or when the
// column is missing, so the page rules may also run while a record is merely shown.
void TF_Titulo_Pagar_Detalhe_Modalidade::Define(const char* Nome, const Variant& Valor) {
    if (!Editavel()) return;
    if (TField* f = MainTable->FindField(Nome)) {
        // Empty text is stored as null, so a column has one form of "not filled in". Zero is a
        // value: its text is "0", and it is written as it is.
        if (Valor.IsNullOrEmpty() || VarToStr(Valor).empty()) f->Clear();
        else f->SetValue(Valor);
    }
}

// Clears through Define and so keeps its guards: no effect while browsing, and unknown columns are
// skipped.
void TF_Titulo_Pagar_Detalhe_Modalidade::Limpa(std::initializer_list<const char*> Nomes) {
    for (const char* n : Nomes) Define(n, Variant::Null());
}

// Returns 0 when no open table exists, and a null bank reads as 0 too. FieldByName raises an
// exception for a missing column, where Campo would return empty text.
int TF_Titulo_Pagar_Detalhe_Modalidade::BancoModalidade() const {
    if (!MainTable || !MainTable->Active()) return 0;
    return static_cast<int>(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")->AsInteger());
}

std::string TF_Titulo_Pagar_Detalhe_Modalidade::leiaute() const { return leiaute_pagfor; }

// ---- creation, opening, saving

void TF_Titulo_Pagar_Detalhe_Modalidade::FormCreate(TObject* Sender) {
    TF_DetailGrid2::FormCreate(Sender);
    // Both SQL texts are built by appending, so they are emptied first; a second run would
    // otherwise repeat their rows.
    SQL_FilialCitiBank.clear();
    static const char* const kFiliais[][2] = {{"001", "SÃO PAULO"}, {"003", "RIO DE JANEIRO"}, {"004", "CAMPINAS"},
                                              {"006", "RECIFE"},    {"007", "SALVADOR"},       {"008", "BRASILIA"},
                                              {"009", "BELO HORIZONTE"}, {"010", "CURITUBA"},  {"011", "PORTO ALEGRE"},
                                              {"016", "RIBEIRÃO PRETO"}, {"021", "CAMPO GRANDE"}};
    // Joins one SELECT per branch with UNION ALL, the separator being left out while the text is
    // still empty. The first piece is SELECT '001' "Código", 'SÃO PAULO' "Filial" FROM DUAL. The
    // texts go between quotes unescaped, so an entry with an apostrophe would break the statement.
    for (const auto& f : kFiliais)
        SQL_FilialCitiBank += std::string(SQL_FilialCitiBank.empty() ? "" : " UNION ALL ") + "SELECT '" + f[0] + "' \"Código\", '" +
                              f[1] + "' \"Filial\" FROM DUAL";
    // The GPS payment codes, each with the document kind of the identification it asks for:
    // "1" DEBCAD, "2" reference, "3" CNPJ, "6" CEI, "7" NIT/PIS/PASEP, "8" NB, "9" title number.
    static const char* const kCodigosGps[][3] = {
        {"1007", "Contribuinte Individual - Recolhimento Mensal - NIT/PIS/PASEP", "7"},
        {"1104", "Contribuinte Individual - Recolhimento Trimestral - NIT/PIS/PASEP", "7"},
        {"1120", "Contribuinte Individual - Recolhimento Mensal - Com dedução de 45% (Lei nº 9.876/99) - NIT/PIS/PASEP", "7"},
        {"1147", "Contribuinte Individual - Recolhimento Trimestral - Com dedução de 45% (Lei nº 9.876/99) - NIT/PIS/PASEP", "7"},
        {"1201", "Contribuinte Individual - Recolhimento Mensal - NB", "8"},
        {"1406", "Segurado Facultativo - Recolhimento Mensal - NIT/PIS/PASEP", "7"},
        {"1457", "Segurado Facultativo - Recolhimento Trimestral - NIT/PIS/PASEP", "7"},
        {"1503", "Segurado Especial - Recolhimento Mensal - NIT/PIS/PASEP", "7"},
        {"1554", "Segurado Especial - Recolhimento Trimestral - NIT/PIS/PASEP", "7"},
        {"1600", "Empregado Doméstico - Recolhimento Mensal - NIT/PIS/PASEP", "7"},
        {"1651", "Empregado Doméstico - Recolhimento Trimestral - NIT/PIS/PASEP", "7"},
        {"1708", "Reclamatória Trabalhista - NIT/PIS/PASEP", "7"},
        {"2003", "Empresas Optantes pelo Simples - CNPJ", "3"},
        {"2011", "Empresas Optantes pelo Simples - CEI", "6"},
        {"2020", "Empresas Optantes pelo Simples - NIT/PIS/PASEP", "7"},
        {"2100", "Empresas em Geral CNPJ", "3"},
        {"2119", "Empresas em Geral - CNPJ - Recolhimento exclusivo para Outras Entidades", "3"},
        {"2208", "Empresas em Geral - CEI", "6"},
        {"2216", "Empresas em Geral - CEI - Recolhimento exclusivo para Outras Entidades", "6"},
        {"2305", "Entidades Filantrópicas com Isenção Total ou Parcial - CNPJ", "3"},
        {"2321", "Entidades Filantrópicas com Isenção Total ou Parcial - CEI", "6"},
        {"2402", "Órgãos do Poder Público - CNPJ", "3"},
        {"2429", "Órgãos do Poder Público - CEI", "6"},
        {"2437", "Órgãos do Poder Público - CNPJ - Recolhimento sobre Aquisição de Produto Rural de Pessoa Física", "3"},
        {"2445", "Órgãos do Poder Público - CEI - Recolhimento sobre Aquisição de Produto Rural de Pessoa Física", "6"},
        {"2500", "Recolhimento sobre Receita Bruta de Espetáculos Desportivos e Contratos de Patrocínio - CNPJ", "3"},
        {"2607", "Recolhimento sobre a Comercialização de Produto Rural - CNPJ", "3"},
        {"2615", "Recolhimento sobre a Comercialização de Produto Rural - NIT/PIS/PASEP", "7"},
        {"2631", "Contribuição Retida sobre a NF/Fatura da Empresa Prestadora de Serviço - CNPJ", "3"},
        {"2640", "Contribuição Retida sobre a NF/Fatura da Prestadora de Serviço - CNPJ (Órgão do Poder Público contratante)", "3"},
        {"2658", "Contribuição Retida sobre a NF/Fatura da Empresa Prestadora de Serviço - CEI", "6"},
        {"2682", "Contribuição Retida sobre a NF/Fatura da Prestadora de Serviço - CEI (Órgão do Poder Público contratante)", "6"},
        {"2704", "Recolhimento sobre a Comercialização de Produto Rural - CNPJ - Exclusivo SENAR", "3"},
        {"2712", "Recolhimento sobre a Comercialização de Produto Rural - NIT/PIS/PASEP - Exclusivo SENAR", "7"},
        {"2801", "Reclamatória Trabalhista - CEI", "6"},
        {"2810", "Reclamatória Trabalhista - CEI - Recolhimento exclusivo para Outras Entidades", "6"},
        {"2909", "Reclamatória Trabalhista - CNPJ", "3"},
        {"2917", "Reclamatória Trabalhista - CNPJ - Recolhimento exclusivo para Outras Entidades", "3"},
        {"3000", "ACAL - CNPJ", "3"},
        {"3107", "ACAL - CEI", "6"},
        {"3204", "GPS - Débito - DEBCAD", "1"},
        {"4006", "Pagamento de Parcelamento - DEBCAD", "1"},
        {"4103", "Pagamento de Parcelamento - Órgão do Poder Público - DEBCAD", "1"},
        {"4200", "Pagamento de Parcelamento - Contribuinte Individual - DEBCAD", "1"},
        {"4308", "Pagamento de Parcelamento Especial - DEBCAD", "1"},
        {"4316", "Pagamento de Parcelamento Especial - Órgão do Poder Público - DEBCAD", "1"},
        {"5037", "Pagamento de Débito - Lançamento de Ofício - DEBCAD", "1"},
        {"5045", "Pagamento de Débito - Lançamento de Ofício - Outras Entidades - DEBCAD", "1"},
        {"5053", "Pagamento de Débito - Confissão de Dívida - DEBCAD", "1"},
        {"5061", "Pagamento de Débito - Confissão de Dívida - Outras Entidades - DEBCAD", "1"},
        {"5088", "Pagamento de Débito - Notificação Fiscal - DEBCAD", "1"},
        {"5096", "Pagamento de Débito - Notificação Fiscal - Outras Entidades - DEBCAD", "1"},
        {"5100", "Pagamento de Débito - Auto de Infração - DEBCAD", "1"},
        {"5118", "Pagamento de Débito - Auto de Infração - Outras Entidades - DEBCAD", "1"},
        {"5126", "Pagamento de Débito - Órgão do Poder Público - DEBCAD", "1"},
        {"5134", "Pagamento de Débito - Órgão do Poder Público - Outras Entidades - DEBCAD", "1"},
        {"6009", "Dívida Ativa - Cobrança Amigável - Referência", "2"},
        {"6106", "Dívida Ativa - Cobrança Amigável - Outras Entidades - Referência", "2"},
        {"6203", "Dívida Ativa - Execução Judicial - Referência", "2"},
        {"6300", "Dívida Ativa - Execução Judicial - Outras Entidades - Referência", "2"},
        {"6408", "Dívida Ativa - Parcelamento - Referência", "2"},
        {"6432", "Dívida Ativa - Parcelamento - Outras Entidades - Referência", "2"},
        {"6440", "Dívida Ativa - Parcelamento Especial - Referência", "2"},
        {"6459", "Dívida Ativa - Parcelamento Especial - Outras Entidades - Referência", "2"},
        {"6467", "Dívida Ativa - Órgão do Poder Público - Referência", "2"},
        {"8001", "Dívida Ativa - Honorários Advocatícios - Referência", "2"},
        {"8109", "Dívida Ativa - Depósito Judicial - Referência", "2"},
        {"8133", "Dívida Ativa - Conversão de Depósito Judicial - Referência", "2"},
        {"8141", "Dívida Ativa - Leilão - Referência", "2"},
        {"8150", "Dívida Ativa - Arrematação - Referência", "2"},
        {"8168", "Dívida Ativa - Adjudicação - Referência", "2"},
        {"8176", "Dívida Ativa - Remição - Referência", "2"},
        {"8206", "Dívida Ativa - Parcelamento Judicial - Referência", "2"},
        {"8257", "Dívida Ativa - Parcelamento Judicial - Outras Entidades - Referência", "2"},
        {"9008", "Pagamento de Título - Número do Título", "9"},
        {"9016", "Pagamento de Título - Outras Entidades - Número do Título", "9"},
    };
    // The first entry opens an outer SELECT * FROM ( and the others are appended with UNION ALL.
    // The wrapper lets the final ORDER BY name the columns of the whole list.
    SQL_TipoDocUnb.clear();
    for (const auto& g : kCodigosGps)
        SQL_TipoDocUnb += std::string(SQL_TipoDocUnb.empty() ? "SELECT * FROM (" : " UNION ALL ") + "SELECT '" + g[0] +
                          "' \"Código\", '" + g[1] + "' \"Descrição\", '" + g[2] + "' \"Tipo documento\" FROM DUAL";
    // Closes the parenthesis opened by the first entry. Sorting is by document kind and then by
    // code, so 3204, of kind 1, heads the list and 9016, of kind 9, ends it.
    SQL_TipoDocUnb += ") ORDER BY \"Tipo documento\", \"Código\"";
    // Pattern for one row of the boleto grid; its aliases match the three columns of Q_Grid. The
    // markers stand inside quotes, so text put in place of one needs its apostrophes doubled.
    SQL_Boleto = "SELECT '/*DESCRICAO_CAMPO*/' DESCRICAO_CAMPO, '/*VALOR_CAMPO*/' VALOR_CAMPO, '/*NOME_CAMPO*/' NOME_CAMPO FROM DUAL";
}

// Prepares the form for the current record. The table and the layout are set first because the tab
// depends on them. The supplier's defaults come after the first refresh, and the locks for a
// closed entry or a favoured party come last, because the refreshes enable controls themselves.
void TF_Titulo_Pagar_Detalhe_Modalidade::FormShow(TObject* Sender) {
    FirstTabField = DBEdit2;
    if (F_Titulo_Pagar_Detalhe) MainTable = F_Titulo_Pagar_Detalhe->Q_Titulo_Modalidade;
    // New records are offered in the ordinary mode. With the return mode on, the button is
    // disabled.
    B_Novo->SetEnabled(!F_Titulo_Pagar || F_Titulo_Pagar->utiliza_devolucao == 0);
    // Only a record in edit supplies its stored layout here; in the other states leiaute_pagfor
    // keeps its last value until the bank field is left. It must be set before MostraTabBanco,
    // which chooses the tab by bank and layout.
    if (MainTable && MainTable->State() == dsEdit) leiaute_pagfor = Campo("LEIAUTE_PAGFOR");
    pnlPagadorItau->SetVisible(false);
    // the stored boleto bank is the one its stored type belongs to: the rules must not replace it
    NovoCodBanco = MainTable && MainTable->Active() ? MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->AsFloat() : 0;
    MostraTabBanco();
    TF_DetailGrid2::FormShow(Sender);
    // Drops the boleto rows loaded so far; the refresh below loads them again if the modality
    // shows the boleto page.
    Q_Grid->Close();
    // Clears typed bar codes and puts the selectors on their first option, so nothing typed for an
    // earlier record remains.
    for (const TAbaBanco& a : AbasBanco()) {
        if (TEdit* e = Controle<TEdit>(a.CodBar)) e->Clear();
        if (auto* r = Controle<TRadioGroup>(a.Seletor)) r->SetItemIndex(0);
    }
    // Index 0 makes the refresh below lay out the collection pages as "B"; index 1 would give "L".
    for (const TAbaArrecadacao& t : AbasArrecadacao())
        if (auto* r = Controle<TRadioGroup>(t.Seletor)) r->SetItemIndex(0);
    AtualizaCamposModalidade();
    std::string modalidade = Campo("MODALIDADE_PAGAMENTO");
    TQuery* titulo = F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar : nullptr;
    // A new record starts with the account in the supplier's registration. The pairs are modality
    // column, supplier column.
    if (MainTable && MainTable->State() == dsInsert && titulo) {
        static const char* const kPadroes[][2] = {{"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO"},
                                                  {"CONTA_CORRENTE_FORNECEDOR", "CONTA_CORRENTE_FORNECEDOR"},
                                                  {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_CORRENTE"},
                                                  {"CODIGO_AGENCIA_FORNECEDOR", "CODIGO_AGENCIA"},
                                                  {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA"}};
        for (const auto& p : kPadroes) {
            try {
                // A column that already has a value is kept. The test sits inside the try, so a
                // missing column also skips just that one default.
                if (!MainTable->FieldByName(p[0])->IsNull()) continue;
                Variant v = BuscaValor("KODRU_MAT.FORNECEDOR", p[1], "CODIGO_FORNECEDOR", "",
                                       titulo->FieldByName("CODIGO_FORNECEDOR")->Value());
                if (!v.IsNullOrEmpty()) MainTable->FieldByName(p[0])->SetValue(v);
            } catch (Exception&) {
                // one missing default does not keep the others
            }
        }
    }
    // Modality 45 pays by key and 47 by QR code, so both drop the account, 45 drops the QR code,
    // and 47 drops the key and its kind. This follows the defaults above on purpose of order: a
    // new record with 45 loses the supplier account just copied. For 47 it applies to records in
    // edit.
    if (modalidade == "45" || (modalidade == "47" && MainTable && MainTable->State() == dsEdit)) {
        Limpa({"CODIGO_BANCO_FORNECEDOR", "BANCO_CREDITO", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
               "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR"});
        if (modalidade == "45") Limpa({"PIX_QRCODE"});
        else Limpa({"TIPO_CHAVE", "CHAVE_PIX"});
    }
    double favorecido = titulo ? titulo->FieldByName("CODIGO_FAVORECIDO")->AsFloat() : 0;
    // The button writes the account on the form into the supplier's registration. When the title
    // names a favoured party the account is that party's, and writing it there would overwrite the
    // supplier's own.
    B_AtualizaCadForn->SetEnabled(favorecido == 0);
    ConfiguraLeitor();
    // A closed entry turns the form into a display: the pages, the bank field with its buttons,
    // and the new, save, supplier and reader buttons are disabled.
    if (F_Titulo_Pagar_Detalhe && F_Titulo_Pagar_Detalhe->v_nota_entrada_fechado) {
        LiberaEdicaoControles(PageControl1, false);
        for (TControl* c : std::initializer_list<TControl*>{DBEdit2, SpeedButton6, SpeedButton7, B_Novo, B_Grava, B_AtualizaCadForn, B_Leitor})
            c->SetEnabled(false);
    }
    if (favorecido > 0) {
        // the favoured party's account is the one the title names
        for (const char* b : {"SpeedButton2", "SpeedButton8", "SpeedButton29", "psqBancoBB1", "psqBancoReal1", "psqBancoUnb1",
                              "psqBancoCtb1", "psqBancoItau1", "psqBancoSantander1", "psqBancoBradesco"})
            if (auto* x = Controle<TSpeedButton>(b)) x->SetEnabled(false);
        // The edits are found by the column they are bound to, not by name, so the same column is
        // locked on every tab. They become read-only rather than disabled, which keeps their
        // contents selectable.
        for (int i = 0; i < ComponentCount(); ++i) {
            auto* e = dynamic_cast<TDBEdit*>(Components(i));
            if (!e) continue;
            for (const char* c : {"CODIGO_BANCO_FORNECEDOR", "CODIGO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_FORNECEDOR",
                                  "CONTA_CORRENTE_FORNECEDOR", "DIGITO_CONTA_FORNECEDOR", "RAZAO_SOCIAL_FAVORECIDO",
                                  "CNPJ_CPF_FAVORECIDO"})
                if (e->DataField() == c) e->SetReadOnly(true);
        }
        for (int i = 0; i < ComponentCount(); ++i)
            if (auto* g = dynamic_cast<TDBRadioGroup*>(Components(i)); g && g->DataField() == "TIPO_PESSOA_FAVORECIDO") g->SetReadOnly(true);
        // Greys the edits that are read-only, whether they were locked just now or were built that
        // way, so the colour tells what can be typed.
        for (int i = 0; i < ComponentCount(); ++i)
            if (auto* e = dynamic_cast<TDBEdit*>(Components(i)); e && e->ReadOnly()) e->SetColor(clBtnFace);
    }
    // Remembered again because the defaults and clearings above may have changed the supplier's
    // bank since it was first read.
    NovoCodBanco = MainTable ? MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->AsFloat() : 0;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::FormClose(TObject* Sender, TCloseAction& Action) {
    TF_DetailGrid2::FormClose(Sender, Action);
    // Releases the port for other programs. The connection event then switches off the polling
    // timer.
    ComPortLeitor->Close();
}

// Checks bank 41's Pix rules and then hands over to the inherited save. A failed check raises
// EAbort, so the save is not reached and the record stays as it is, still being edited. Other
// banks go straight to the save.
void TF_Titulo_Pagar_Detalhe_Modalidade::Grava() {
    // Clearing code 009 and modality 45 belong together: a record with modality 03 and code 009 is
    // refused, while 45 goes on to the key checks.
    if (BancoModalidade() == 41) {
        const std::string titulo = ".:: Opção Não Disponível ::.";
        std::string modalidade = Campo("MODALIDADE_PAGAMENTO");
        // the clearing group and the key kind are bound to these columns
        if (Campo("CODIGO_COMPENSACAO") == "009" && modalidade != "45") {
            Mensagem("Atenção: Somente é permitido PIX para Forma de Lançamento = \"Transferências via PIX\"", MB_ICONINFORMATION, titulo);
            Abort();
        }
        if (modalidade == "45") {
            // The kind is tested before the key, because the kind decides whether a key is
            // required.
            TTipoChavePix tipo = TipoChavePix(Campo("TIPO_CHAVE"));
            if (tipo == TTipoChavePix::Nenhum) {
                Mensagem("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"Tipo PIX\" prenchido! Por favor verifique",
                         MB_ICONINFORMATION, titulo);
                Abort();
            }
            // Pix by bank details identifies the receiver by account, so it may be saved without a
            // key. For the other kinds a key made of spaces counts as empty.
            if (tipo != TTipoChavePix::DadosBancarios && Trim(Campo("CHAVE_PIX")).empty()) {
                Mensagem("Atenção: para Forma de Lançamento = \"Transferências via PIX\" é obrigatório o campo \"CHAVE PIX\" prenchido! Por favor verifique",
                         MB_ICONINFORMATION, titulo);
                Abort();
            }
        }
    }
    TF_DetailGrid2::Grava();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::B_GravaClick(TObject* Sender) {
    const TAbaPix& bradesco = kPix[1];
    // Runs the key field's exit handling before saving, so the key is processed even if the user
    // presses the button with the cursor still in the field. The same kPix entry is passed
    // whatever the paying bank is.
    if (Campo("MODALIDADE_PAGAMENTO") == "45") ChavePixExit(bradesco);
    // The return mode saves like any other: the same checks, in one transaction.
    if (F_Titulo_Pagar && F_Titulo_Pagar->utiliza_devolucao == 1) ChavePixExit(bradesco);
    TF_DetailGrid2::B_GravaClick(Sender);
}

// ---- the tab of the paying bank

void TF_Titulo_Pagar_Detalhe_Modalidade::ReabreListasBanco() {
    // Reloads the four lists for the current paying bank. A query takes a new parameter when it is
    // opened, hence close, set, open. MainTable is used without a test, so the caller must have an
    // open table, which MostraTabBanco makes sure of.
    for (TQuery* q : {Q_ModalidadePagFor, Q_FinalidadeDocPagto, Q_CompTipoServicoPagto, Q_FinalidadeTedPagto}) {
        q->Close();
        q->ParamByName("CODIGO_BANCO")->SetValue(MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")->Value());
        q->Open();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::MostraTabBanco() {
    bool aberto = MainTable && MainTable->Active();
    // A closed table, or a bank and layout pair without a tab, gives null, and the loop below then
    // hides every bank tab.
    const TAbaBanco* atual = aberto ? AbaDoBanco(BancoModalidade(), leiaute_pagfor) : nullptr;
    for (const TAbaBanco& a : AbasBanco()) {
        auto* t = Controle<TTabSheet>(a.Aba);
        // Compares addresses, not contents: AbaDoBanco must return an element of the same list
        // AbasBanco returns. A copy would match nothing and leave no tab visible.
        t->SetTabVisible(&a == atual);
        if (&a == atual) PageControl1->SetActivePage(t);
    }
    if (!aberto) return;
    // The remembered modality belonged to the bank shown before. Emptying it keeps RegrasLimpeza
    // from taking the first modality under the new bank for a change of kind.
    V_ModalidadePagamento.clear();
    if (atual && atual->Listas) ReabreListasBanco();
    // Comes after the lists are reopened, so the page rules see the lists of the new bank.
    AtualizaCamposModalidade();
}

// Loads what depends on the paying bank: the proposed supplier bank, the bank's name and its file
// layout, and then the tab. A bank of 0 skips the lookups and goes straight to choosing the tab.
void TF_Titulo_Pagar_Detalhe_Modalidade::DBEdit2Exit(TObject*) {
    if (!MainTable) return;
    double banco = MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")->AsFloat();
    if (banco != 0) {
        if (Editavel()) {
            Variant proposta = PropostaBancoFornecedor();
            TField* f = MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR");
            // In edit the proposal may replace the current value, because its first choice is the
            // bank already stored for this modality. In insert it fills an empty field and leaves
            // a typed bank alone.
            if (!proposta.IsNullOrEmpty() && !f->ReadOnly && (MainTable->State() == dsEdit || f->IsNull())) f->SetValue(proposta);
            // Looks up the name for the value now in the supplier's bank, whether proposed or
            // kept, so code and name agree.
            Define("BANCO_CREDITO", BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", f->Value()));
        }
        // The name is found just for banks set up for electronic remittance. For others the result
        // is null and Define clears the name column.
        Variant nome = ValorSql("SELECT NOME FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = :B AND REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL",
                                {{"B", Variant(banco)}});
        Define("BANCO_MODALIDADE", nome);
        leiaute_pagfor = VarToStr(ValorSql(
            "SELECT LEIAUTE_PAGFOR FROM KODRU_FIN.BANCO WHERE CODIGO_BANCO = :B AND REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL",
            {{"B", Variant(banco)}}));
        // An unknown bank, one without electronic remittance and one with a blank layout all end
        // here. The tabs are hidden first because Recusa does not return; otherwise the previous
        // bank's tab would stay open for a refused code.
        if (Trim(leiaute_pagfor).empty()) {
            for (const TAbaBanco& a : AbasBanco()) Controle<TTabSheet>(a.Aba)->SetTabVisible(false);
            Recusa("Banco não Localizado! Por favor, verifique!", mtError, DBEdit2);
        }
    }
    MostraTabBanco();
}

Variant TF_Titulo_Pagar_Detalhe_Modalidade::PropostaBancoFornecedor() {
    // Proposes the supplier's bank in this order: the one stored for this modality, the one in the
    // supplier's registration, and the lowest bank code among the entity's active accounts. MIN
    // over no rows yields a null row, not an empty result, so NVL can move on to the next choice,
    // for instance when the modality has not been saved yet.
    return ValorSql(
        "SELECT /*PRG #6018 */ NVL((SELECT MIN(M.CODIGO_BANCO_FORNECEDOR) FROM KODRU_FIN.TITULO_PAGAR_MODALIDADE M"
        " WHERE M.ID_TITULO_PAGAR_MODALIDADE = TO_NUMBER(:titulo_modalidade)), NVL(F.CODIGO_BANCO, (SELECT MIN(CC.CODIGO_BANCO)"
        " FROM KODRU_FIN.CONTA_CORRENTE_ENTIDADE CC WHERE CC.ID_ENTIDADE = F.ID_ENTIDADE AND CC.ATIVA = 1)))"
        " FROM KODRU_FIN.TITULO_PAGAR T JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
        " WHERE T.SEQUENCIAL_TITULO_PAGAR = TO_NUMBER(:titulo)",
        {{"titulo", Variant(Campo("SEQUENCIAL_TITULO_PAGAR"))}, {"titulo_modalidade", Variant(Campo("ID_TITULO_PAGAR_MODALIDADE"))}});
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::TemFavorecido() const {
    TQuery* t = F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar : nullptr;
    // A missing title, a closed query, an absent column, a null and a 0 all mean that no favoured
    // party is named.
    return t && t->Active() && t->FindField("CODIGO_FAVORECIDO") && t->FieldByName("CODIGO_FAVORECIDO")->AsFloat() > 0;
}

// Shows the page a rule names and hides its sister pages, then sets the caption, the
// favoured-party panels and, for a boleto, its grid.
void TF_Titulo_Pagar_Detalhe_Modalidade::MostraPagina(const TAbaBanco& Aba, const TRegraPagina* Regra) {
    auto* pags = Controle<TPageControl>(Aba.Paginas);
    if (!Regra) return;  // a code the rules do not name leaves the pages as they were
    // The page's enum value is used as an index into Sub, so the enum and the names in each bank's
    // entry must keep the same order. A new page has to be added to both and to
    // kPaginasModalidade.
    TTabSheet* alvo = Controle<TTabSheet>(Aba.Sub[static_cast<int>(Regra->Pagina)]);
    // When the bank has no sheet for the rule's page, alvo is null and the sheets that do exist
    // are all hidden.
    for (int i = 0; i < kPaginasModalidade; ++i)
        if (auto* t = Controle<TTabSheet>(Aba.Sub[i])) t->SetTabVisible(t == alvo);
    pags->SetVisible(true);
    if (alvo) pags->SetActivePage(alvo);
    if (alvo && Aba.Banco == 33) {
        // Santander's pages are captioned by the modality chosen in its list
        auto* lista = Controle<TDBComboBox>("dbFormaLancamentoSantander");
        const std::string texto = lista ? lista->Text() : std::string();
        const bool tributo = Regra->Pagina == TPaginaModalidade::Tributo || Regra->Pagina == TPaginaModalidade::Veiculo;
        alvo->SetCaption(tributo ? "Tributos e Impostos SEM código de barras - " + texto : texto);
    }
    std::string suf = Aba.Aba;
    // The favoured party's two panels are switched separately by the rule. For a new record whose
    // title names a favoured party, AtualizaCamposModalidade later clears the columns of a hidden
    // one.
    Controle<TPanel>(PainelFavorecido(suf, false))->SetVisible(Regra->F);
    Controle<TPanel>(PainelFavorecido(suf, true))->SetVisible(Regra->D);
    if (Regra->Pagina == TPaginaModalidade::Boleto) CarregaCamposBoleto();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AplicaCompensacao(int Banco, const std::string& Modalidade) {
    // The first rule that matches bank and modality decides, and the search ends there even if the
    // record's state does not allow the change. The order of the rules therefore matters: a
    // narrower one must stand before a wider one.
    for (const auto& r : RegrasCompensacao()) {
        if (r.Banco != Banco || !CodigoNaLista(Modalidade, r.Codigos)) continue;
        // A rule with Quando 0 applies in edit and insert; the others apply to records in edit
        // alone.
        bool pode = r.Quando == 0 ? Editavel() : MainTable && MainTable->State() == dsEdit;
        // An empty value in the rule means that the modality goes through no clearing code, so the
        // column is set to null.
        if (pode) Define("CODIGO_COMPENSACAO", *r.Valor ? Variant(r.Valor) : Variant::Null());
        return;
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::RegrasLimpeza(int Banco, const std::string& m) {
    // The defaults of a new record for the banks whose lists come from the database; a stored
    // record keeps what it holds.
    if (!MainTable || MainTable->State() != dsInsert) return;
    if (Banco != 41 && Banco != 422 && Banco != 637 && Banco != 748 && Banco != 756) return;
    Define("TIPO_PESSOA_FAVORECIDO", Variant("F"));
    Define("TIPO_CONTRIBUINTE", Variant("2"));
    // Null and 0 both read as 0 here; storing null keeps a bank code of 0 out of the record.
    if (MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->AsFloat() == 0) Limpa({"CODIGO_BANCO_FORNECEDOR"});
    // Used below without a null test. The caller has already found a tab for this same bank and
    // layout, and another caller would have to do so too.
    const TAbaBanco* aba = AbaDoBanco(Banco, leiaute_pagfor);
    auto limpaLista = [this](const char* const* l, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) Define(l[i], Variant::Null());
    };
    // Forgets the bar-code kind together with the two labels that describe it, so the screen does
    // not show a kind the record no longer has.
    auto esqueceTipo = [&] {
        Limpa({"ID_TIPO_CODBAR"});
        Controle<TLabel>(aba->LblBanco)->SetCaption("");
        Controle<TLabel>(aba->LblTipo)->SetCaption("");
    };
    // These codes share the credit page but differ by bank; the last list serves 637. Bank 422
    // also passes through this line but leaves below without using it.
    const char* credito = Banco == 41 ? "01, 03, 10, 41, 43, 45" : Banco == 756 ? "01, 03, 05, 41, 43" : Banco == 748 ? "01, 03, 10, 41" : "01, 03, 05, 41, 43, 44, 50, 70";
    const char* tributos = Banco == 637 ? "16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27" : "16, 17, 18";
    // This bank's modalities are letters, not numbers, so it has its own branch and returns before
    // the numeric lists are tried.
    if (Banco == 422) {
        Define("INDICATIVO_FORMA_PAGAMENTO", Variant("01"));
        Define("TIPO_DOCUMENTO", Variant("OUT"));
        // A credit, transfer or cheque carries no bill, so the boleto and tax columns, the typed
        // bar code and the grid are emptied.
        if (CodigoNaLista(m, "CC, DOC, TED, CHQ")) {
            limpaLista(kColunasBoleto, std::size(kColunasBoleto));
            limpaLista(kColunasTributo, std::size(kColunasTributo));
            Limpa({"VALOR_DOCUMENTO", "FINALIDADE_DOC"});
            Controle<TEdit>(aba->CodBar)->Clear();
            Q_Grid->Close();
            V_ModalidadePagamento = m;
        } else if (CodigoNaLista(m, "CAB, COB")) {
            // A bill goes the other way: the transfer's clearing and purpose columns are dropped,
            // and the bill's own columns start empty.
            Limpa({"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED", "FINALIDADE_DOC"});
            limpaLista(kColunasTributo, std::size(kColunasTributo));
            limpaLista(kColunasBoleto, std::size(kColunasBoleto));
            esqueceTipo();
            V_ModalidadePagamento = m;
        }
        return;
    }
    if (CodigoNaLista(m, credito)) {
        limpaLista(kColunasBoleto, std::size(kColunasBoleto));
        limpaLista(kColunasTributo, std::size(kColunasTributo));
        Limpa({"INDICATIVO_FORMA_PAGAMENTO", "VALOR_DOCUMENTO"});
        Controle<TEdit>(aba->CodBar)->Clear();
        const char* esquece = Banco == 637 ? "01, 03, 05, 41, 43, 44" : credito;
        // The bar-code kind is forgotten when the previous modality was outside the list. At bank
        // 41, going from 31 to 03 clears it and going from 01 to 03 does not. At 637 the list is
        // shorter than the credit list, so going from 50 to 03 clears it as well. With no previous
        // modality nothing is forgotten.
        if (!V_ModalidadePagamento.empty() && !CodigoNaLista(V_ModalidadePagamento, esquece)) esqueceTipo();
        Q_Grid->Close();
        // For these three banks the defaults are written at each refresh of a new record. Bank 41
        // receives them just where the column is empty, so a choice already made there stays.
        bool sempre = Banco == 637 || Banco == 756 || Banco == 748;
        auto padrao = [&](const char* c, const char* v) {
            if (sempre || Campo(c).empty()) Define(c, Variant(v));
        };
        padrao("FINALIDADE_TED", "5");
        padrao("FINALIDADE_DOC", "20");
        padrao("COMP_TIPO_SERVICO", "01");
        if (Trim(Campo("INDICATIVO_FORMA_PAGAMENTO")).empty()) Define("INDICATIVO_FORMA_PAGAMENTO", Variant("01"));
        const char* comp = Banco == 41 ? "03, 41, 43, 10" : Banco == 637 ? "03, 41, 43, 44" : Banco == 748 ? "03, 41" : "03, 41, 43";
        // Modality 03 gets clearing code 700 and the others in the list 018. For bank 41, for
        // example, 10 gives 018 while 01, which is not listed, clears the column.
        if (CodigoNaLista(m, comp)) Define("CODIGO_COMPENSACAO", Variant(m == "03" ? "700" : "018"));
        else Limpa({"CODIGO_COMPENSACAO"});
        V_ModalidadePagamento = m;
        if (Banco == 41 && m == "45") {
            // 45 is not in the list above, so the code has just been cleared; 009 is what Grava
            // expects beside this modality.
            Define("CODIGO_COMPENSACAO", Variant("009"));
            auto* tipo = Controle<TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix");
            // Covers options 0 to 3 and also -1, when nothing is chosen: the account, the key and
            // its kind start empty. From option 4 on, the account columns are kept.
            if (tipo->ItemIndex() < 4) {
                limpaLista(kColunasConta, std::size(kColunasConta));
                Limpa({"TIPO_CHAVE", "CHAVE_PIX"});
            }
            Limpa({"PIX_QRCODE", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3", "LINHA_DIGITAVEL_BLOCO4",
                   "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
            // A key or kind still empty is taken from the supplier's registration. Coming after
            // the clearing, this refills what was just emptied if the supplier has a key on
            // record.
            if (F_Titulo_Pagar) {
                Variant fornecedor = F_Titulo_Pagar->Q_TituloPagar->FieldByName("CODIGO_FORNECEDOR")->Value();
                if (Campo("CHAVE_PIX").empty())
                    Define("CHAVE_PIX", BuscaValor("KODRU_MAT.FORNECEDOR", "CHAVE_PIX", "CODIGO_FORNECEDOR", "", fornecedor));
                if (Campo("TIPO_CHAVE").empty())
                    Define("TIPO_CHAVE", BuscaValor("KODRU_MAT.FORNECEDOR", "TIPO_CHAVE", "CODIGO_FORNECEDOR", "", fornecedor));
            }
        }
    } else if (CodigoNaLista(m, "20, 30, 31") && (Banco == 41 || m != "20")) {
        // Code 20 is treated as a bill for bank 41 alone. At 637 it falls to the next branch,
        // whose tax list for that bank runs from 16 to 27.
        Limpa({"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED", "INDICATIVO_FORMA_PAGAMENTO"});
        limpaLista(kColunasTributo, std::size(kColunasTributo));
        limpaLista(kColunasBoleto, std::size(kColunasBoleto));
        Define("FINALIDADE_DOC", Variant(Banco == 748 ? "20" : "3"));
        V_ModalidadePagamento = m;
    } else if (CodigoNaLista(m, tributos) || (Banco == 748 && m == "11")) {
        // A tax without bar code: the bill's columns, the bar-code kind with its labels, the typed
        // code and the grid are emptied along with the transfer columns.
        Limpa({"CODIGO_COMPENSACAO", "COMP_TIPO_SERVICO", "FINALIDADE_TED", "INDICATIVO_FORMA_PAGAMENTO", "ID_TIPO_CODBAR",
               "VALOR_DOCUMENTO"});
        limpaLista(kColunasBoleto, std::size(kColunasBoleto));
        Controle<TEdit>(aba->CodBar)->Clear();
        Controle<TLabel>(aba->LblBanco)->SetCaption("");
        Controle<TLabel>(aba->LblTipo)->SetCaption("");
        Q_Grid->Close();
        // The reference and the INSS payment parameter are kept for 16 and 11 and cleared for the
        // other taxes, so they do not travel on from a modality that used them.
        if (m != "16" && m != "11") Limpa({"NUMERO_REFERENCIA_TRIBUTO", "CODIGO_PARAMETRO_PAG_INSS", "DESCRICAO_PARAMETRO_PAG_INSS",
                                           "ID_PARAMETRO_PAGAMENTO_INSS"});
        Define("FINALIDADE_DOC", Variant(Banco == 748 ? "20" : "3"));
        V_ModalidadePagamento = m;
    } else if (Banco == 637 && CodigoNaLista(m, "45, 47")) {
        // For Pix at 637 the account and bill columns are emptied so the record does not describe
        // two ways of paying.
        limpaLista(kColunasConta, std::size(kColunasConta));
        Limpa({"TIPO_CHAVE", "CHAVE_PIX", "PIX_QRCODE", "LINHA_DIGITAVEL_BLOCO1", "LINHA_DIGITAVEL_BLOCO2", "LINHA_DIGITAVEL_BLOCO3",
               "LINHA_DIGITAVEL_BLOCO4", "DATA_VENCIMENTO_BOLETO", "DATA_PAGAMENTO_BOLETO"});
    }
}

// Applies the rules of the current bank and modality to the form and, when it is being edited, to
// the record. It runs again after many events, so the steps must bear repetition. Visibility comes
// first, then enabling, then clearing codes and defaults, and last the favoured party, whose data
// PagadorItau copies.
void TF_Titulo_Pagar_Detalhe_Modalidade::AtualizaCamposModalidade() {
    if (!MainTable || !MainTable->Active()) return;
    int banco = BancoModalidade();
    std::string m = Campo("MODALIDADE_PAGAMENTO");
    if (auto* t = Controle<TTabSheet>("TabPix")) t->SetTabVisible(false);
    const TAbaBanco* aba = AbaDoBanco(banco, leiaute_pagfor);
    if (!aba) return;
    // Null for a modality the rules do not name. The current page then stays, and the steps that
    // depend on the page test for this.
    const TRegraPagina* regra = PaginaDaModalidade(banco, leiaute_pagfor, m);
    // A new record at bank 41 starts each refresh without clearing code and key kind, so those of
    // a previous modality do not survive; RegrasLimpeza sets them again where they apply.
    if (banco == 41 && MainTable->State() == dsInsert) Limpa({"CODIGO_COMPENSACAO", "TIPO_CHAVE"});
    MostraPagina(*aba, regra);
    if (regra && regra->Pagina == TPaginaModalidade::Contas) {
        // The layout follows the selector on the bank's collection page: second option "L",
        // otherwise "B".
        for (const auto& t : AbasArrecadacao())
            if (t.Banco == banco) AjustaLayoutTributos(Controle<TRadioGroup>(t.Seletor)->ItemIndex() == 1 ? "L" : "B");
        if (banco == 33) Define("FINALIDADE_DOC", Variant("98"));
    }
    if (regra && regra->Pagina == TPaginaModalidade::Pix) {
        for (const auto& x : kPix) {
            if (x.Banco != banco) continue;
            // 45 opens the key and its kind, 47 opens the QR code, so the user can fill just what
            // the modality sends. An empty QrCode name means that the tab has no such field.
            Controle<TDBRadioGroup>(x.Tipo)->SetEnabled(m == "45");
            Controle<TDBMemo>(x.Chave)->SetEnabled(m == "45");
            if (*x.QrCode) Controle<TDBMemo>(x.QrCode)->SetEnabled(m == "47");
            if (MainTable->State() == dsInsert) EscolheFinalidadePix(x);
        }
    }
    // Must follow MostraPagina, which hides the pages other than the rule's own: for modality 11
    // this step may show the tax page again beside it.
    AjustaFGTS(*aba, m);
    if (banco == 422) AjustaAbaSafra(m);
    // the purposes a modality may choose; items the table does not name keep their state
    for (const TItensPorModalidade& r : ItensPorModalidade()) {
        if (r.Banco != banco || (r.Leiaute && r.Leiaute != aba->Leiaute)) continue;
        auto* g = Controle<TCustomRadioGroup>(r.Seletor);
        // Exceto inverts the list. With modalities "03" and Exceto false the choice is open for 03
        // alone; with Exceto true it is open for everything but 03.
        const bool pode = CodigoNaLista(m, r.Modalidades) != r.Exceto;
        // A rule without item numbers switches the whole group; otherwise just the listed items
        // change.
        if (r.Itens.empty()) g->SetEnabled(pode);
        for (int i : r.Itens) g->SetItemEnabled(i, pode);
    }
    if (banco == 1) Controle<TPanel>("pnlTipoServPagBB")->SetVisible(m != "04");
    // Runs the exit rules of the bank fields by hand, so the name and what depends on the bank are
    // right without the user entering and leaving the field.
    if (aba->Listas && regra) {
        try {
            const TContaCredito* conta = ContaDaAba(aba->Aba);
            if (regra->Pagina == TPaginaModalidade::Credito && conta &&
                MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->AsFloat() > 0)
                SaidaBancoCredito(*aba, Controle<TWinControl>(conta->Banco));
            if (regra->Pagina == TPaginaModalidade::Boleto && !Trim(Controle<TDBEdit>(aba->BancoBoleto)->Text()).empty())
                AtualizaBancoFornecedor(*aba, banco == 748);
        } catch (EAbort&) {
            // the exit has said what is wrong; the page still gets the rest of its rules
        }
    }
    if (regra && regra->Pagina == TPaginaModalidade::Tributo) {
        // Sets the panels by rule first. The loop below then adjusts the labels and edits by
        // modality and has the last word on the period's caption.
        AjustaPaginaTributo(banco, m);
        for (const TTributoTab& t : kTributos) {
            if (t.Banco != banco) continue;
            // only DARF Normal asks for the reference and the payment code
            bool normal = m == "16";
            // An empty name in the table stands for a control the tab does not have, and it is
            // skipped.
            for (const char* c : {t.LblRef, t.EdtRef, t.LblCod, t.EdtCod, t.BtnCod, t.TxtCod})
                if (auto* x = *c ? Controle<TControl>(c) : nullptr) x->SetVisible(normal);
            bool dia = m == "16" || m == "18";
            // Caption and length go together: 16 and 18 take a full date, as 31012024 with 8
            // digits, and the others month and year, as 012024 with 6.
            Controle<TLabel>(t.LblExercicio)->SetCaption(dia ? "Exercício (DDMMAAAA)" : "Exercício (MMAAAA)");
            Controle<TDBEdit>(t.EdtExercicio)->SetMaxLength(dia ? 8 : 6);
        }
    }
    if (banco == 341) pnlPagadorItau->SetVisible(m == "30" || m == "31");
    if (banco == 745) {
        Controle<TPanel>("pnlFilialCCCtb")->SetVisible(m == "073");
        // Looks up the branch name for the stored code, which would otherwise appear only after
        // the user left the field.
        if (regra && regra->Pagina == TPaginaModalidade::Credito) dbeFilialCitiBankExit(this);
    }
    if (banco == 41) {
        bool pix = m == "45";
        // The clearing house can be chosen just for credit modalities outside this list, such as
        // 01 or 10. For a new record RegrasLimpeza determines the code of the listed ones.
        rgpBanrisulCamaraCompensacao->SetEnabled(regra && regra->Pagina == TPaginaModalidade::Credito &&
                                                 !CodigoNaLista(m, "03, 05, 41, 43, 45"));
        pnlBanrisulPix->SetEnabled(pix);
        Controle<TDBRadioGroup>("ckb_Banrisul_tipo_chave_pix")->SetEnabled(pix);
        Controle<TDBRadioGroup>("ckb_Banrisul_tipo_conta_pix")->SetEnabled(pix);
        Controle<TDBMemo>("edt_Banrisul_chave_pix")->SetReadOnly(!pix);
        if (regra && regra->Pagina == TPaginaModalidade::Credito) ContaBanrisulPix();
    }
    if (banco == 399 || (banco == 237 && aba->Leiaute == kPagFor)) ArranjaModalidade(banco, m, false);
    ContaPorModalidade(*aba, m);
    AplicaCompensacao(banco, m);
    // Runs after AplicaCompensacao, so for a new record of the banks it handles its clearing code
    // is the one that remains.
    RegrasLimpeza(banco, m);
    // the favoured party of a new record: the title's supplier, or the favoured party the title pays
    if (MainTable->State() == dsInsert && F_Titulo_Pagar) {
        TQuery* t = F_Titulo_Pagar->Q_TituloPagar;
        // A column the title's query does not bring gives null instead of an exception, and Define
        // then clears the target.
        auto T = [t](const char* c) { return t->FindField(c) ? t->FieldByName(c)->Value() : Variant::Null(); };
        // The supplier's name and document are proposals: they fill an empty column and do not
        // replace what the user typed.
        if (regra && regra->F && Campo("RAZAO_SOCIAL_FAVORECIDO").empty()) Define("RAZAO_SOCIAL_FAVORECIDO", T("RAZAO_SOCIAL_FORNECEDOR"));
        if (regra && regra->D && Campo("CNPJ_CPF_FAVORECIDO").empty()) {
            Define("TIPO_PESSOA_FAVORECIDO", T("TIPO_PESSOA_FORNECEDOR"));
            Define("CNPJ_CPF_FAVORECIDO", T("CGC_FORNECEDOR"));
        }
        // A favoured party on the title replaces the supplier's data just proposed, and does so at
        // every refresh of a new record. Columns missing from the title's query leave the field as
        // it is.
        if (t->FindField("CODIGO_FAVORECIDO") && t->FieldByName("CODIGO_FAVORECIDO")->AsFloat() != 0) {
            static const char* const kFavorecido[][2] = {
                {"TIPO_PESSOA_FAVORECIDO", "TIPO_PESSOA_FORNECEDOR"}, {"CNPJ_CPF_FAVORECIDO", "CGC_FAVORECIDO"},
                {"CODIGO_BANCO_FORNECEDOR", "CODIGO_BANCO_FAVORECIDO_CCE"}, {"CODIGO_AGENCIA_FORNECEDOR", "AGENCIA_FAVORECIDO_CCE"},
                {"CONTA_CORRENTE_FORNECEDOR", "CONTA_FAVORECIDO_CCE"}, {"DIGITO_AGENCIA_FORNECEDOR", "DIGITO_AGENCIA_CCE"},
                {"DIGITO_CONTA_FORNECEDOR", "DIGITO_CONTA_FAVORECIDO_CCE"}, {"RAZAO_SOCIAL_FAVORECIDO", "RAZAO_FAVORECIDO"}};
            for (const auto& f : kFavorecido)
                if (t->FindField(f[1])) Define(f[0], T(f[1]));
        }
        // a panel the modality hides carries nothing into the record
        if (regra && !regra->F && !Campo("RAZAO_SOCIAL_FAVORECIDO").empty()) Limpa({"RAZAO_SOCIAL_FAVORECIDO"});
        if (regra && !regra->D && !Campo("CNPJ_CPF_FAVORECIDO").empty()) Limpa({"TIPO_PESSOA_FAVORECIDO", "CNPJ_CPF_FAVORECIDO"});
    }
    // Last, because it copies the favoured party's name and document, which the steps above have
    // just settled.
    if (banco == 341 && regra && regra->F) PagadorItau();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PagadorItau() {
    // Itaú's boleto names its payer (the local company) and its drawer (the favoured party)
    if (!Editavel() || !F_Titulo_Pagar) return;
    // These copies fill blanks, so a drawer the user has changed stays. A later change of the
    // favoured party does not reach a drawer already filled in.
    if (Trim(Campo("RAZAO_SOCIAL_SACADOR")).empty()) Define("RAZAO_SOCIAL_SACADOR", Variant(Campo("RAZAO_SOCIAL_FAVORECIDO")));
    Q_EmpresaLocal->Close();
    Q_EmpresaLocal->ParamByName("CODIGO_EMPRESA")->SetValue(F_Titulo_Pagar->Q_TituloPagar->FieldByName("CODIGO_EMPRESA_LOCAL")->Value());
    Q_EmpresaLocal->Open();
    // The payer's name, person type and document are written as a set, decided by the name alone:
    // with a name present, the other two are left as they are.
    if (!Q_EmpresaLocal->IsEmpty() && Trim(Campo("RAZAO_SOCIAL_PAGADOR")).empty()) {
        Define("RAZAO_SOCIAL_PAGADOR", Q_EmpresaLocal->FieldByName("RAZAO_SOCIAL")->Value());
        Define("TIPO_PESSOA_PAGADOR", Q_EmpresaLocal->FieldByName("TIPO_PESSOA")->Value());
        Define("CNPJ_CPF_PAGADOR", Q_EmpresaLocal->FieldByName("CGC")->Value());
    }
    // Person type and number move together, because a number of one kind beside the type of the
    // other would not describe anyone.
    if (Trim(Campo("CNPJ_CPF_SACADOR")).empty()) {
        Define("TIPO_PESSOA_SACADOR", Variant(Campo("TIPO_PESSOA_FAVORECIDO")));
        Define("CNPJ_CPF_SACADOR", Variant(Campo("CNPJ_CPF_FAVORECIDO")));
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaFGTS(const TAbaBanco& Aba, const std::string& m) {
    // Banco do Brasil and Real pay FGTS as a bill with bar code, its data on the tax page
    if (Aba.Banco != 1 && Aba.Banco != 356) return;
    const std::string suf = SufixoTributo(Aba.Banco, "");
    // The box is offered for modality 11 alone. Elsewhere it is hidden and the rest of the rules
    // do not apply.
    Controle<TDBCheckBox>("ckPagFGTS" + suf)->SetVisible(m == "11");
    if (m != "11") return;
    const bool fgts = MainTable->FieldByName("PAGAMENTO_FGTS")->AsFloat() == 1;
    // With the box ticked the tax page appears in addition to the page the modality already shows;
    // it is not made the active one.
    Controle<TTabSheet>(Aba.Sub[static_cast<int>(TPaginaModalidade::Tributo)])->SetTabVisible(fgts);
    // The tax panels are hidden together before the FGTS panel is shown, so none set up for
    // another tax remains beside it.
    for (const char* p : kPaineisTributo) Controle<TPanel>(p + suf)->SetVisible(false);
    Controle<TPanel>("pnlFGTS" + suf)->SetVisible(fgts);
    if (!fgts && MainTable->State() == dsInsert) Define("FINALIDADE_DOC", Variant("98"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaAbaSafra(const std::string& m) {
    const bool novo = MainTable->State() == dsInsert;
    // a stored row keeps the document type and occurrence it was given
    auto padrao = [&](const char* c, const char* v, bool sempreNovo) {
        // With sempreNovo the value is written over whatever a new record holds; otherwise it
        // fills a blank. A new TED gets "OUT" at each refresh, while a new COB keeps a document
        // type already chosen.
        if ((novo && sempreNovo) || Trim(Campo(c)).empty()) Define(c, Variant(v));
    };
    if (CodigoNaLista(m, "CC, DOC, TED, CHQ")) {
        const bool cheque = m == "CHQ";
        Controle<TPanel>("pnlSafraCamaraCompensacao")->SetVisible(!cheque);
        Controle<TTabSheet>("tabSafraContaCorrente")->SetCaption(cheque ? "Cheque Administrativo" : "DOC / TED / Crédito em Conta");
        if (!cheque) {
            // the channel follows the modality
            Define("CODIGO_COMPENSACAO", Variant(m == "DOC" ? "01" : m == "TED" ? "02" : "03"));
            // The code was just derived from the modality (DOC 01, TED 02, CC 03), so the group
            // displays it and does not let it be changed. A cheque hides the panel and leaves the
            // column untouched.
            Controle<TDBRadioGroup>("rgpSafraCamaraCompensacao")->SetEnabled(false);
        }
        padrao("TIPO_DOCUMENTO", "OUT", true);
        padrao("INDICATIVO_FORMA_PAGAMENTO", "01", true);
    } else if (CodigoNaLista(m, "CAB, COB")) {
        Controle<TTabSheet>("tabSafraTitulo")->SetCaption("Liquidação de cobrança");
        padrao("TIPO_DOCUMENTO", "OUT", false);
        padrao("INDICATIVO_FORMA_PAGAMENTO", "01", false);
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::PagamentoFGTSChange(TDBCheckBox* Caixa) {
    if (!Editavel()) return;
    const bool marcado = Caixa->Checked();
    // a click the record already holds is the box following the record
    if (marcado == (MainTable->FieldByName("PAGAMENTO_FGTS")->AsFloat() == 1)) return;
    Define("PAGAMENTO_FGTS", Variant(marcado ? 1 : 0));
    if (marcado && MainTable->State() == dsInsert) Define("TIPO_CONTRIBUINTE", Variant("2"));
    // The FGTS choice decides whether the tax page is shown, so the page rules are applied again.
    AtualizaCamposModalidade();
}

// The table ContaPorModalidade reads to open or close the account fields by bank. A layout of 0
// applies to every layout of that bank. It is built at the first call and kept, so the returned
// reference stays valid.
const std::vector<TRegraConta>& vs::payables::RegrasConta() {
    static const std::vector<TRegraConta> r = {
        {1, 0, "02, 10", false, "10", false},
        {341, 0, "02, 10", false, "", false},
        {237, kCnab, "02, 10", false, "", false},
        {356, 0, "02, 10", true, "01", true},
    };
    return r;
}

void TF_Titulo_Pagar_Detalhe_Modalidade::ContaPorModalidade(const TAbaBanco& Aba, const std::string& m) {
    const TContaCredito* conta = ContaDaAba(Aba.Aba);
    // A tab without a credit account has nothing to open or close.
    if (!conta) return;
    auto liga = [this](const std::string& nome, bool v) {
        if (auto* c = Controle<TControl>(nome)) c->SetEnabled(v);
    };
    const bool favorecido = TemFavorecido();
    for (const TRegraConta& r : RegrasConta()) {
        if (r.Banco != Aba.Banco || (r.Leiaute && r.Leiaute != Aba.Leiaute)) continue;
        const bool aberta = !CodigoNaLista(m, r.SemConta);
        // SoConta starts at the third of the four edits, leaving the first two as they were;
        // without it all four follow the modality.
        for (int i = r.SoConta ? 2 : 0; i < 4; ++i) liga(NomeEditConta(*conta, i), aberta);
        liga(conta->Banco, !CodigoNaLista(m, r.SemBanco));
        // The search button needs two conditions: the modality uses a bank and the title names no
        // favoured party. This runs after the form has opened too, so testing the modality alone
        // would reopen a button FormShow had disabled.
        if (r.SemBotao) liga(conta->Botao, !CodigoNaLista(m, r.SemBanco) && !favorecido);
    }
    if (Aba.Banco != 33) return;
    // Santander: the title's electronic-payment observation for the credits and DOC/TED, the
    // account type and clearing channel for DOC only; a favoured party's account is not changed.
    Controle<TPanel>("pnlObservacao")->SetVisible(CodigoNaLista(m, "01, 03, 05, 10, 20"));
    Controle<TPanel>("pnlTipoContaSantander")->SetVisible(m == "03");
    Controle<TPanel>("pnlCamaraCompensacaoSantander")->SetVisible(m == "03");
    // Modality 01 needs no bank choice, and a favoured party's bank comes from the title, so
    // either one closes the field and its search.
    liga(conta->Banco, m != "01" && !favorecido);
    liga(conta->Botao, m != "01" && !favorecido);
}

// Applies the bank tab's own way of leaving the supplier's bank field: Valida hands over to
// another routine, Recusa stops on an unknown bank, Avisa warns and goes on, and the remaining
// case just updates the name.
void TF_Titulo_Pagar_Detalhe_Modalidade::SaidaBancoCredito(const TAbaBanco& Aba, TWinControl* Edit) {
    const TContaCredito* conta = ContaDaAba(Aba.Aba);
    if (!conta || !MainTable) return;
    if (conta->Saida == TSaidaBanco::Valida) {
        ValidaBancoFornecedor(Edit);
        return;
    }
    auto* e = dynamic_cast<TCustomEdit*>(Edit);
    // A control that is not an edit counts as empty, so no lookup is made for it.
    const bool vazio = !e || Trim(e->Text()).empty();
    if (vazio) {
        // an emptied bank takes its name along (the refusing kind and Banco do Brasil leave it)
        if (conta->Saida != TSaidaBanco::Recusa && Aba.Banco != 1) Limpa({"BANCO_CREDITO"});
        return;
    }
    // Searches by the value in the record, not by the text on screen, so the field must already
    // have been written when this runs.
    Variant nome = BuscaValor("KODRU_FIN.BANCO", "NOME", "CODIGO_BANCO", "", MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->Value());
    if (conta->Saida == TSaidaBanco::Recusa && nome.IsNullOrEmpty()) {
        // The name is cleared before the refusal, because Recusa does not return and the old
        // bank's name would stay beside the unknown code.
        Limpa({"BANCO_CREDITO"});
        Recusa("Banco do Fornecedor não Localizado! Por favor, verifique!", mtError, Edit);
    }
    // For the kinds that do not refuse, an unknown bank gives a null name, and Define clears the
    // column.
    Define("BANCO_CREDITO", nome);
    // a credit inside the Banco do Brasil goes through no clearing house
    if (Aba.Banco == 1 && Campo("CODIGO_BANCO_FORNECEDOR") == "1") Limpa({"CODIGO_COMPENSACAO"});
    if (conta->Saida == TSaidaBanco::Avisa && nome.IsNullOrEmpty()) {
        // A warning only: the focus goes back to the field, but no exception is raised and the
        // caller continues.
        MessageDlg("Banco não encontrado. Verifique!", mtError, {mbOK});
        Foca(Edit);
    }
}

// ---- the supplier's registration

void TF_Titulo_Pagar_Detalhe_Modalidade::B_AtualizaCadFornClick(TObject*) {
    // The update goes straight to the supplier's table with the values now on the form, without
    // saving the modality first, so it asks for confirmation.
    if (Application->MessageBox("Confirma a atualização dos dados referente \r a banco, agência e conta-corrente no cadastro do fornecedor?",
                                "", MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    try {
        Variant fornecedor = F_Titulo_Pagar->Q_TituloPagar->FieldByName("CODIGO_FORNECEDOR")->Value();
        int banco = BancoModalidade();
        std::string m = Campo("MODALIDADE_PAGAMENTO");
        // Runs one update and reports whether it worked. A database error is shown here and
        // becomes false. EAbort is caught first and passed on, since the handler for Exception
        // would otherwise show it as an update error.
        auto atualiza = [&](const std::string& sql, const vs::data::Params& p) {
            try {
                ExecutaSql(sql, p);
                return true;
            } catch (EAbort&) {
                throw;
            } catch (Exception& e) {
                Application->MessageBox("Erro ao atualizar os dados do fornecedor. (" + e.Message + ")", "", MB_OK);
                return false;
            }
        };
        // For these banks a Pix modality updates the key and its kind and returns, so the
        // supplier's registered account is left alone.
        if ((banco == 341 || banco == 237 || banco == 41 || banco == 637) && (m == "45" || m == "47")) {
            // The key passes through its exit handling before it is written; a refusal there
            // raises an exception and the update below is not run.
            ChavePixExit(kPix[1]);
            atualiza("UPDATE /*PRG #6018 */ KODRU_MAT.FORNECEDOR SET TIPO_CHAVE = :TIPO_CHAVE, CHAVE_PIX = :CHAVE_PIX"
                     " WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR",
                     {{"TIPO_CHAVE", Variant(Campo("TIPO_CHAVE"))}, {"CHAVE_PIX", Variant(Campo("CHAVE_PIX"))},
                      {"CODIGO_FORNECEDOR", fornecedor}});
            return;
        }
        // A blank becomes null, not 0, in the supplier's numeric columns. Text that is not a
        // number makes StrToFloat raise an exception, which the outer handler reports. The check
        // digits are passed as text because they may be letters.
        auto numero = [this](const char* c) {
            std::string t = Trim(Campo(c));
            return t.empty() ? Variant::Null() : Variant(StrToFloat(t));
        };
        if (atualiza("UPDATE /*PRG #6018 */ KODRU_MAT.FORNECEDOR SET CODIGO_BANCO = :CODIGO_BANCO, CODIGO_AGENCIA = :CODIGO_AGENCIA,"
                     " CONTA_CORRENTE_FORNECEDOR = :CONTA, DIGITO_AGENCIA = :DIGITO_AGENCIA, DIGITO_CONTA_CORRENTE = :DIGITO_CONTA"
                     " WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR",
                     {{"CODIGO_BANCO", numero("CODIGO_BANCO_FORNECEDOR")},
                      {"CODIGO_AGENCIA", numero("CODIGO_AGENCIA_FORNECEDOR")},
                      {"CONTA", numero("CONTA_CORRENTE_FORNECEDOR")},
                      {"DIGITO_AGENCIA", Variant(Campo("DIGITO_AGENCIA_FORNECEDOR"))},
                      {"DIGITO_CONTA", Variant(Campo("DIGITO_CONTA_FORNECEDOR"))},
                      {"CODIGO_FORNECEDOR", fornecedor}}))
            MessageDlg("Dados atualizados!", mtWarning, {mbOK});
    } catch (Exception& e) {
        // a refused key too
        MessageDlg("Não foi possível atualizar os dados no cad. do fornecedor! (" + e.Message + ")", mtWarning, {mbOK});
        // Ends the click after the message, so code that called it does not go on as if the
        // supplier had been updated.
        Abort();
    }
}

void TF_Titulo_Pagar_Detalhe_Modalidade::EdtSicrediFavorecidoExit(TObject*) {
    // A name in the field sets the person type to "F", the same default RegrasLimpeza gives a new
    // record. With the name empty the type is left as it was.
    if (!Campo("RAZAO_SOCIAL_FAVORECIDO").empty()) Define("TIPO_PESSOA_FAVORECIDO", Variant("F"));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::psqTipoDocUnbClick(TObject*) {
    Foca(Controle<TDBEdit>("dbeTipoDocUnb"));
    // The 3 selects the column whose value comes back, here the document kind: picking code 2100
    // stores "3". The last argument is false because this list has no search word. The text is
    // built in FormCreate, which must have run.
    Variant r = Pesquisa(SQL_TipoDocUnb, 3, false);
    if (!r.IsNull() && Editavel()) Define("TIPO_DOCUMENTO", Variant(VarToStr(r)));
}

void TF_Titulo_Pagar_Detalhe_Modalidade::TeclaPesquisa(TObject*, Word& Key, TControl* Botao) {
    // 114 is the F3 key. A disabled or hidden button is not clicked, so the keyboard cannot open a
    // search that the page rules have closed.
    if (Key != 114 || !Botao || !Botao->Enabled() || !Botao->Visible()) return;
    Botao->Click();
}

void TF_Titulo_Pagar_Detalhe_Modalidade::dbeFilialCitiBankExit(TObject*) {
    auto* l = Controle<TLabel>("lblFilialCitiBank");
    std::string filial = Campo("CODIGO_FILIAL");
    // Without a code the label is emptied, so the branch of the record shown before does not
    // remain.
    if (filial.empty()) {
        l->SetCaption("");
        return;
    }
    // Uses the list built in FormCreate as a subquery, so the branches are kept in one place. Code
    // 003 gives RIO DE JANEIRO, and a code outside the list leaves the label blank.
    Variant nome = ValorSql("SELECT \"Filial\" FROM (" + SQL_FilialCitiBank + ") WHERE \"Código\" = :codigo_filial",
                            {{"codigo_filial", Variant(filial)}});
    l->SetCaption(VarToStr(nome));
}

// ---- searches

void TF_Titulo_Pagar_Detalhe_Modalidade::SpeedButton6Click(TObject*) {
    Foca(DBEdit2);
    Variant r = Pesquisa("SELECT /*PRG #6018 */ NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KODRU_FIN.BANCO"
                         " WHERE REMESSA_PAGAMENTO_ELETRONICO IS NOT NULL AND UPPER(NOME) LIKE :wordsearch",
                         2, true);
    // A null result means nothing was chosen. The state is tested after the search, so the list
    // can be consulted while browsing without touching the record.
    if (r.IsNull() || !Editavel()) return;
    MainTable->FieldByName("CODIGO_BANCO_MODALIDADE")->SetValue(r);
    // Setting the field from code does not fire the edit's exit event, so it is called here to
    // load the layout and change the tab.
    DBEdit2Exit(DBEdit2);
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaBancoFornecedor(TWinControl* Edit) {
    Foca(Edit);
    // Unlike the paying bank's search, this one does not ask for electronic remittance: the
    // supplier may hold an account at a bank through which the company does not send payments.
    Variant r = Pesquisa("SELECT /*PRG #6018 */ NOME \"Nome\", CODIGO_BANCO \"Código\" FROM KODRU_FIN.BANCO WHERE UPPER(NOME) LIKE :WordSearch",
                         2, true);
    if (r.IsNull() || !Editavel()) return false;
    MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->SetValue(r);
    // True tells the caller that the bank was written and that what depends on it has to be
    // refreshed; false means the record is unchanged.
    return true;
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaTipoCodBar(TWinControl* Edit) {
    Foca(Edit);
    // Lists the bar-code kinds of the supplier's bank, not of the paying bank. With that column
    // null the comparison matches no row, so the bank has to be filled in first.
    Variant r = Pesquisa("SELECT /*PRG #6018 */ DESCRICAO \"Descrição\", ID_TIPO_CODBAR \"Código\" FROM KODRU_FIN.TIPO_CODBAR"
                         " WHERE CODIGO_BANCO = :CODIGO_BANCO AND UPPER(DESCRICAO) LIKE :wordsearch",
                         2, true, {{"CODIGO_BANCO", MainTable->FieldByName("CODIGO_BANCO_FORNECEDOR")->Value()}});
    if (r.IsNull() || !Editavel()) return false;
    MainTable->FieldByName("ID_TIPO_CODBAR")->SetValue(r);
    return true;
}

// Shows the tax panels the modality needs. Panel names are a common prefix plus the tab's suffix,
// so one routine serves the tabs; an empty suffix means the bank has no such page.
void TF_Titulo_Pagar_Detalhe_Modalidade::AjustaPaginaTributo(int Banco, const std::string& Modalidade) {
    std::string suf = SufixoTributo(Banco, leiaute_pagfor);
    if (suf.empty()) return;
    const TRegraTributo* r = nullptr;
    // The loop does not stop at a match, so the last matching rule wins, the opposite of
    // AplicaCompensacao. A specific rule must therefore stand after a general one. A layout other
    // than "CNAB 240" is treated as kPagFor.
    for (const auto& x : RegrasTributo())
        if (x.Banco == Banco && (x.Leiaute == 0 || x.Leiaute == (leiaute_pagfor == "CNAB 240" ? kCnab : kPagFor)) &&
            CodigoNaLista(Modalidade, x.Codigos))
            r = &x;
    // A tax no rule names keeps the panels as they were.
    if (!r) return;
    auto mostra = [&](const char* p, bool v) {
        if (auto* c = Controle<TPanel>(p + suf)) c->SetVisible(v);
    };
    // The period text serves twice: as the label's caption and, when empty, as the sign that the
    // panel is to be hidden.
    mostra("pnlDataExercicio", *r->Periodo);
    Controle<TLabel>("lblExercicio" + suf)->SetCaption(r->Periodo);
    mostra("pnlParcelaTributo", r->Parcela);
    mostra("pnlReceitaTributo", r->Receita);
    mostra("pnlValorOutrasEntidades", r->Outras);
    mostra("pnlIeTributo", r->Ie);
    mostra("pnlDividaAtivaTributo", r->Divida);
    mostra("pnlTipoServicoTributo", r->Servico);
    mostra("pnlHonorario", r->Honorario);
    mostra("pnlCodigoPagamento", r->Referencia == 2);
    // the older tabs pay no FGTS through a tax page
    mostra("pnlFGTS", false);
    // A negative value leaves the reference panel as it was, 0 shows it disabled, and 1 and 2 show
    // it open for typing. With 2 the payment-code panel above is shown as well.
    if (r->Referencia >= 0) {
        mostra("pnlNumReferencia", true);
        Controle<TDBEdit>("dbeNumReferencia" + suf)->SetEnabled(r->Referencia != 0);
    }
}

bool TF_Titulo_Pagar_Detalhe_Modalidade::PesquisaParametroINSS(TWinControl* Edit) {
    Foca(Edit);
    // Here the code is the first column, hence the 1, whereas the bank searches list the name
    // first and return column 2. The description is cut to 250 characters for the list.
    Variant r = Pesquisa("SELECT CODIGO \"Código\", SUBSTR(DESCRICAO,1,250) \"Descrição\" FROM KODRU_RH.PARAMETRO_PAGAMENTO_INSS"
                         " WHERE UPPER(DESCRICAO) LIKE :WordSearch",
                         1, true);
    if (r.IsNull() || !Editavel()) return false;
    // Stores the code alone. On true the caller has to bring in the description and the other
    // columns that belong to it.
    MainTable->FieldByName("CODIGO_PARAMETRO_PAG_INSS")->SetValue(r);
    return true;
}
