#include "src/payables/U_Titulo_Pagar_Detalhe_Custo.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"
#include "src/core/C_Global_Form.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

using namespace vs::payables;

TF_Titulo_Pagar_Detalhe_Custo* F_Titulo_Pagar_Detalhe_Custo = nullptr;

namespace {
// The chart accounts of the company and of the companies it is a branch of.
const char* const kContasDaEmpresa =
    " (C.CODIGO_EMPRESA = :EMPRESA OR C.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL FI"
    " WHERE FI.CODIGO_EMPRESA_FILIAL = :EMPRESA))";
// The cost objects of the current user.
const char* const kObjetosDoUsuario =
    " SELECT OF.CODIGO_OBJETO_CUSTO FROM KODRU_GER.OBJETO_CUSTO_FUNCIONARIO OF, KODRU_RH.FUNCIONARIO FU"
    " WHERE FU.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO AND UPPER(FU.USERNAME) = :USUARIO";
// The look-up dialog takes no parameters: its keys are numbers the program formats, and the
// user is the session's own.
const char* const kObjetosDoUsuarioSessao =
    " SELECT OF.CODIGO_OBJETO_CUSTO FROM KODRU_GER.OBJETO_CUSTO_FUNCIONARIO OF, KODRU_RH.FUNCIONARIO FU"
    " WHERE FU.CODIGO_FUNCIONARIO = OF.CODIGO_FUNCIONARIO AND UPPER(FU.USERNAME) = UPPER(USER)";
std::string Numero(const Variant& v) { return FormatFloat("0", v.IsNullOrEmpty() ? 0.0 : v.AsFloat()); }
std::string ContasDaEmpresa(const std::string& empresa) {
    return " (C.CODIGO_EMPRESA = " + empresa + " OR C.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL FI"
           " WHERE FI.CODIGO_EMPRESA_FILIAL = " + empresa + "))";
}
}  // namespace

TF_Titulo_Pagar_Detalhe_Custo::TF_Titulo_Pagar_Detalhe_Custo(TComponent* AOwner) : TF_DetailGrid2(AOwner) {
    SetName("F_Titulo_Pagar_Detalhe_Custo");
    SetCaption("Distribuição Financeira");
    auto* editor = dynamic_cast<TF_Titulo_Pagar_Detalhe*>(AOwner);
    TDataSource* ds = editor ? editor->DS_Custo_Titulo_Pagar : nullptr;
    TDataSource* totais = editor ? editor->DS_Total_Custo : nullptr;
    auto texto = [&](TWinControl* pai, const char* nome, TDataSource* fonte, const char* campo) {
        auto* t = NovoComponente<TDBText>(this, pai, nome);
        t->SetDataSource(fonte);
        t->SetDataField(campo);
        return t;
    };
    auto edit = [&](TWinControl* pai, const char* nome, const char* campo) {
        auto* e = NovoComponente<TDBEdit>(this, pai, nome);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        e->SetTabStop(true);
        return e;
    };
    auto rotulo = [&](TWinControl* pai, const char* nome, const char* titulo) {
        auto* l = NovoComponente<TLabel>(this, pai, nome);
        l->SetCaption(titulo);
        return l;
    };
    auto botao = [&](TWinControl* pai, const char* nome) { return NovoComponente<TSpeedButton>(this, pai, nome); };
    DBText13 = texto(this, "DBText13", totais, "VALOR_DISTRIBUIDO");
    DBText12 = texto(this, "DBText12", totais, "A_DISTRIBUIR");
    DBEdit1 = edit(this, "DBEdit1", "VALOR");
    GroupBox_Destino = NovoComponente<TGroupBox>(this, this, "GroupBox_Destino");
    GroupBox_Destino->SetCaption("Destino");
    Label3 = rotulo(GroupBox_Destino, "Label3", "Empenho");
    DBEdit3 = edit(GroupBox_Destino, "DBEdit3", "CODIGO_EMPENHO");
    b_empenho = botao(GroupBox_Destino, "b_empenho");
    DBText2 = texto(GroupBox_Destino, "DBText2", ds, "DESCRICAO_EMPENHO");
    Label2 = rotulo(GroupBox_Destino, "Label2", "Objeto Custo");
    DBEdit2 = edit(GroupBox_Destino, "DBEdit2", "CODIGO_OBJETO_CUSTO");
    b_objeto = botao(GroupBox_Destino, "b_objeto");
    DBText1 = texto(GroupBox_Destino, "DBText1", ds, "DESCRICAO_OBJETO_CUSTO");
    L_Conta_Contabil = rotulo(GroupBox_Destino, "L_Conta_Contabil", "");
    Label4 = rotulo(this, "Label4", "Observaçâo");
    DBMemo1 = NovoComponente<TDBMemo>(this, this, "DBMemo1");
    DBMemo1->SetDataSource(ds);
    DBMemo1->SetDataField("OBSERVACAO");
    DBMemo1->SetMaxLength(500);
    Panelhistorico = NovoComponente<TPanel>(this, this, "Panelhistorico");
    rotulo(Panelhistorico, "Label_Historico", "Histórico Contábil");
    DBEdit4 = edit(Panelhistorico, "DBEdit4", "CODIGO_HISTORICO");
    btn_historico = botao(Panelhistorico, "btn_historico");
    DBText4 = texto(Panelhistorico, "DBText4", ds, "DESCRICAO_HISTORICO");
    rotulo(this, "Label1", "Valor")->SetFocusControl(DBEdit1);
    Label3->SetFocusControl(DBEdit3);
    Label2->SetFocusControl(DBEdit2);
    Label4->SetFocusControl(DBMemo1);
    if (auto* h = dynamic_cast<TLabel*>(FindComponent("Label_Historico"))) h->SetFocusControl(DBEdit4);
    Q_ContaContabil = NovaConsulta(
        this, "Q_ContaContabil",
        std::string("SELECT E.CODIGO_EMPENHO, C.POSSUI_CENTRO_CUSTO, (SELECT COUNT(*) FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO"
                    " WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO, (SELECT MIN(CO.CODIGO_OBJETO_CUSTO)"
                    " FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO WHERE CO.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL)"
                    " CODIGO_OBJETO_CUSTO, C.CODIGO_CONTA_CONTABIL, C.CONTA FROM KODRU_GER.EMPENHO E, KODRU_FIS.CONTA_CONTABIL C"
                    " WHERE C.CONTA = E.CODIGO_EMPENHO AND E.CODIGO_EMPENHO = :CODIGO AND") +
            kContasDaEmpresa);
    DBEdit3->OnExit = [this](TObject* s) { DBEdit3Exit(s); };
    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    DBEdit4->OnExit = [this](TObject* s) { DBEdit4Exit(s); };
    b_empenho->OnClick = [this](TObject* s) { b_empenhoClick(s); };
    b_objeto->OnClick = [this](TObject* s) { b_objetoClick(s); };
    btn_historico->OnClick = [this](TObject* s) { btn_historicoClick(s); };
    DBEdit3->OnKeyDown = [this](TObject* s, Word& k, TShiftState t) { DBEdit3KeyDown(s, k, t); };
    DBEdit2->OnKeyDown = [this](TObject* s, Word& k, TShiftState t) { DBEdit2KeyDown(s, k, t); };
    DBEdit4->OnKeyDown = [this](TObject* s, Word& k, TShiftState t) { DBEdit4KeyDown(s, k, t); };
    if (!F_Titulo_Pagar_Detalhe_Custo) F_Titulo_Pagar_Detalhe_Custo = this;
}

TF_Titulo_Pagar_Detalhe_Custo::~TF_Titulo_Pagar_Detalhe_Custo() {
    if (F_Titulo_Pagar_Detalhe_Custo == this) F_Titulo_Pagar_Detalhe_Custo = nullptr;
}

Variant TF_Titulo_Pagar_Detalhe_Custo::Empresa() const {
    return F_Titulo_Pagar ? F_Titulo_Pagar->Q_TituloPagar->FieldByName("CODIGO_EMPRESA")->Value() : Variant::Null();
}

void TF_Titulo_Pagar_Detalhe_Custo::FormShow(TObject* Sender) {
    FirstTabField = DBEdit1;
    B_Grava->SetEnabled(true);
    Grava1->SetEnabled(true);
    B_Novo->SetEnabled(true);
    plano_contas_unificado = static_cast<int>(StrToIntDef(VarToStr(ValorConfiguracao("plano_contas_unificado")), 0));
    TF_DetailGrid2::FormShow(Sender);
    bool livre = MainTable && MainTable->FieldByName("ORIGEM")->AsString() != "A";
    for (TControl* c : std::initializer_list<TControl*>{DBEdit3, b_empenho, DBEdit2, b_objeto}) c->SetEnabled(livre);
    bool unificado = plano_contas_unificado == 1;
    if (MainTable && MainTable->State() == dsInsert) L_Conta_Contabil->SetCaption("");
    else MostraContaContabil(!DBEdit2->Enabled());
    if (MainTable && MainTable->State() == dsEdit && unificado) verifica_conta_contabil(MainTable->FieldByName("CODIGO_EMPENHO")->Value());
    Label3->SetCaption(unificado ? "Conta Contábil" : "Empenho");
    L_Conta_Contabil->SetVisible(!unificado);
    Variant h = ValorSql("SELECT VALOR_N FROM KODRU_FIS.PARAMETRO_CONTABIL WHERE NOME = 'p$_visualiza_historico_titulo_pagar'");
    Panelhistorico->SetVisible(!h.IsNullOrEmpty() && h.AsFloat() == 1);
    if (F_Titulo_Pagar_Detalhe && F_Titulo_Pagar_Detalhe->v_nota_entrada_fechado) {
        LiberaEdicaoControles(GroupBox_Destino, false);
        for (TControl* c : std::initializer_list<TControl*>{DBEdit1, B_Novo, B_Grava}) c->SetEnabled(false);
    }
}

void TF_Titulo_Pagar_Detalhe_Custo::verifica_conta_contabil(const Variant& codigo_empenho) {
    if (!MainTable) return;
    Q_ContaContabil->Close();
    Q_ContaContabil->ParamByName("CODIGO")->SetValue(codigo_empenho);
    Q_ContaContabil->ParamByName("EMPRESA")->SetValue(Empresa());
    Q_ContaContabil->Open();
    if (MainTable->State() != dsInsert && MainTable->State() != dsEdit) MainTable->Edit();
    int centro = Q_ContaContabil->IsEmpty() ? 0 : static_cast<int>(Q_ContaContabil->FieldByName("POSSUI_CENTRO_CUSTO")->AsInteger());
    int objetos = Q_ContaContabil->IsEmpty() ? 0 : static_cast<int>(Q_ContaContabil->FieldByName("POSSUI_OBJETO_CUSTO")->AsInteger());
    if (centro == 1 && objetos == 1) {
        Variant o = Q_ContaContabil->FieldByName("CODIGO_OBJETO_CUSTO")->Value();
        MainTable->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(o);
        MainTable->FieldByName("DESCRICAO_OBJETO_CUSTO")
            ->SetValue(BuscaValor("KODRU_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", "", o));
        b_objeto->SetEnabled(false);
        DBEdit2->SetReadOnly(true);
    } else if (centro != 0) {
        if (MainTable->FieldByName("ORIGEM")->AsString() != "A") {
            b_objeto->SetEnabled(true);
            DBEdit2->SetReadOnly(false);
        }
    } else {
        MainTable->FieldByName("CODIGO_OBJETO_CUSTO")->Clear();
        MainTable->FieldByName("DESCRICAO_OBJETO_CUSTO")->Clear();
        b_objeto->SetEnabled(false);
        DBEdit2->SetReadOnly(true);
    }
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3Exit(TObject*) {
    if (!MainTable || !DBEdit3->Enabled() || Trim(DBEdit3->Text()).empty()) return;
    bool unificado = plano_contas_unificado == 1;
    Variant codigo = MainTable->FieldByName("CODIGO_EMPENHO")->Value();
    if (unificado) verifica_conta_contabil(codigo);
    std::string sql =
        "SELECT E.DESCRICAO FROM KODRU_GER.EMPENHO E, KODRU_GER.GRUPO_EMPENHO G WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
        " AND G.TIPO IN ('D','I') AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND E.CODIGO_EMPENHO = :CODIGO AND ";
    if (unificado)
        sql += std::string("E.CODIGO_EMPENHO IN (SELECT C.CONTA FROM KODRU_FIS.CONTA_CONTABIL C WHERE"
                           " KODRU_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0 AND") +
               kContasDaEmpresa + ")";
    else
        sql += std::string("EXISTS (SELECT 1 FROM KODRU_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO"
                           " AND EC.CODIGO_EMPRESA = :EMPRESA AND EC.CODIGO_OBJETO_CUSTO IN (") +
               kObjetosDoUsuario + "))";
    vs::data::Params p{{"CODIGO", codigo}, {"EMPRESA", Empresa()}};
    if (!unificado) p.push_back({"USUARIO", Variant(AnsiUpperCase(Trim(UsuarioAtual())))});
    TQuery* q = NovaConsulta(nullptr, "", sql);
    bool achou = false;
    std::string descricao;
    try {
        for (const auto& x : p) q->ParamByName(x.name)->SetValue(x.value);
        q->Open();
        achou = !q->IsEmpty();
        if (achou) descricao = Trim(q->FieldByName("DESCRICAO")->AsString());
    } catch (...) {
        q->Free();
        throw;
    }
    q->Free();
    if (!achou) {
        MessageDlg(unificado ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como visível para o"
                               " módulo financeiro! Verifique o cadastro de Conta Contábil!"
                             : "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo ou não"
                               " ser um empenho financeiro! Verifique no cadastro de empenho!",
                   mtWarning, {mbOK});
        Foca(DBEdit3);
        Abort();
    }
    MainTable->FieldByName("DESCRICAO_EMPENHO")->SetValue(Variant("(" + Trim(VarToStr(codigo)) + ") " + descricao));
}

void TF_Titulo_Pagar_Detalhe_Custo::MostraContaContabil(bool SoDoEmpenho) {
    if (!MainTable) return;
    Variant conta = ValorSql(
        std::string("SELECT C.CONTA || ' - ' || C.DESCRICAO FROM KODRU_FIS.CONTA_CONTABIL C WHERE C.CONTA ="
                    " KODRU_FIN.PROCURA_CONTA_EMPENHO(:EMPENHO, :EMPRESA, :OBJETO) AND") +
            kContasDaEmpresa +
            (SoDoEmpenho ? " AND EXISTS (SELECT 1 FROM KODRU_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = :EMPENHO"
                           " AND EC.CODIGO_EMPRESA = :EMPRESA AND EC.CODIGO_OBJETO_CUSTO = :OBJETO)"
                         : ""),
        {{"EMPENHO", MainTable->FieldByName("CODIGO_EMPENHO")->Value()},
         {"EMPRESA", Empresa()},
         {"OBJETO", MainTable->FieldByName("CODIGO_OBJETO_CUSTO")->Value()}});
    L_Conta_Contabil->SetCaption(VarToStr(conta));
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2Exit(TObject*) {
    if (!MainTable) return;
    if (!DBEdit2->Enabled() || DBEdit2->ReadOnly()) {
        MostraContaContabil(true);
        return;
    }
    if (Trim(DBEdit2->Text()).empty()) return;
    bool unificado = plano_contas_unificado == 1;
    Variant empenho = MainTable->FieldByName("CODIGO_EMPENHO")->Value();
    if (unificado) verifica_conta_contabil(empenho);
    std::string sql = std::string("SELECT O.DESCRICAO FROM KODRU_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO = :OBJETO"
                                  " AND O.CODIGO_OBJETO_CUSTO IN (") +
                      kObjetosDoUsuario + ")";
    bool varios = unificado && !Q_ContaContabil->IsEmpty() && Q_ContaContabil->FieldByName("POSSUI_OBJETO_CUSTO")->AsInteger() > 1;
    if (varios)
        sql += " AND O.CODIGO_OBJETO_CUSTO IN (SELECT CO.CODIGO_OBJETO_CUSTO FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO"
               " WHERE CO.CODIGO_CONTA_CONTABIL = :CONTA)";
    if (!unificado)
        sql += " AND O.CODIGO_OBJETO_CUSTO IN (SELECT EC.CODIGO_OBJETO_CUSTO FROM KODRU_GER.EMPENHO_CONTA EC WHERE"
               " EC.CODIGO_EMPENHO = :EMPENHO AND EC.CODIGO_EMPRESA = :EMPRESA)";
    vs::data::Params p{{"OBJETO", MainTable->FieldByName("CODIGO_OBJETO_CUSTO")->Value()},
                       {"USUARIO", Variant(AnsiUpperCase(Trim(UsuarioAtual())))}};
    if (varios) p.push_back({"CONTA", Q_ContaContabil->FieldByName("CODIGO_CONTA_CONTABIL")->Value()});
    if (!unificado) {
        p.push_back({"EMPENHO", empenho});
        p.push_back({"EMPRESA", Empresa()});
    }
    Variant descricao = ValorSql(sql, p);
    if (descricao.IsNull()) {
        MessageDlg(unificado ? "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo"
                               " ou não pertencer a esta conta contábil! Verifique no cadastro de Conta Contábil!"
                             : "Este objeto de custo pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo"
                               " ou não pertencer a este empenho! Verifique no cadastro de empenho!",
                   mtWarning, {mbOK});
        Foca(DBEdit2);
        Abort();
    }
    MainTable->FieldByName("DESCRICAO_OBJETO_CUSTO")->SetValue(descricao);
    MostraContaContabil(false);
}

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4Exit(TObject*) {
    if (!MainTable) return;
    Variant d = ValorSql("SELECT DESCRICAO FROM KODRU_FIS.HISTORICO WHERE CODIGO_HISTORICO = :C",
                         {{"C", MainTable->FieldByName("CODIGO_HISTORICO")->Value()}});
    MainTable->FieldByName("DESCRICAO_HISTORICO")->SetValue(d);
}

void TF_Titulo_Pagar_Detalhe_Custo::Escolhe(TDBEdit* Campo, const Variant& Valor) {
    if (Valor.IsNullOrEmpty() || !MainTable) return;
    if (MainTable->State() != dsInsert && MainTable->State() != dsEdit) MainTable->Edit();
    MainTable->FieldByName(Campo->DataField())->SetValue(Valor);
    if (Campo->OnExit) Campo->OnExit(Campo);
}

namespace {
void TeclaPesquisa(Word Key, TSpeedButton* Botao) {
    if (Key == 114 && Botao->Enabled()) Botao->Click();
}
}  // namespace

void TF_Titulo_Pagar_Detalhe_Custo::DBEdit3KeyDown(TObject*, Word& Key, TShiftState) { TeclaPesquisa(Key, b_empenho); }
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit2KeyDown(TObject*, Word& Key, TShiftState) { TeclaPesquisa(Key, b_objeto); }
void TF_Titulo_Pagar_Detalhe_Custo::DBEdit4KeyDown(TObject*, Word& Key, TShiftState) { TeclaPesquisa(Key, btn_historico); }

void TF_Titulo_Pagar_Detalhe_Custo::b_empenhoClick(TObject*) {
    if (!MainTable || !F_PesquisaGlobal2) return;
    const std::string empresa = Numero(Empresa());
    std::string sql = "SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO ";
    sql += plano_contas_unificado == 1 ? "\"Conta Contábil\"" : "\"Código Empenho\"";
    sql += " FROM KODRU_GER.EMPENHO E, KODRU_GER.GRUPO_EMPENHO G WHERE G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
           " AND G.TIPO IN ('D','I') AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1 AND ";
    if (plano_contas_unificado == 1)
        sql += "E.CODIGO_EMPENHO IN (SELECT C.CONTA FROM KODRU_FIS.CONTA_CONTABIL C WHERE"
               " KODRU_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0 AND" +
               ContasDaEmpresa(empresa) + ")";
    else
        sql += std::string("EXISTS (SELECT 1 FROM KODRU_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO"
                           " AND EC.CODIGO_EMPRESA = ") +
               empresa + " AND EC.CODIGO_OBJETO_CUSTO IN (" + kObjetosDoUsuarioSessao + "))";
    Escolhe(DBEdit3, F_PesquisaGlobal2->Open(sql, 2, 1, 1, pgWordSearch));
}

void TF_Titulo_Pagar_Detalhe_Custo::b_objetoClick(TObject*) {
    if (!MainTable || !F_PesquisaGlobal2) return;
    bool unificado = plano_contas_unificado == 1;
    Variant empenho = MainTable->FieldByName("CODIGO_EMPENHO")->Value();
    if (unificado) verifica_conta_contabil(empenho);
    std::string sql = std::string("SELECT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\" FROM KODRU_GER.OBJETO_CUSTO O"
                                  " WHERE O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO IN (") +
                      kObjetosDoUsuarioSessao + ")";
    if (unificado && !Q_ContaContabil->IsEmpty() && Q_ContaContabil->FieldByName("POSSUI_OBJETO_CUSTO")->AsInteger() > 1)
        sql += " AND O.CODIGO_OBJETO_CUSTO IN (SELECT CO.CODIGO_OBJETO_CUSTO FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO"
               " WHERE CO.CODIGO_CONTA_CONTABIL = " +
               Numero(Q_ContaContabil->FieldByName("CODIGO_CONTA_CONTABIL")->Value()) + ")";
    if (!unificado)
        sql += " AND O.CODIGO_OBJETO_CUSTO IN (SELECT EC.CODIGO_OBJETO_CUSTO FROM KODRU_GER.EMPENHO_CONTA EC WHERE"
               " EC.CODIGO_EMPENHO = " +
               Numero(empenho) + " AND EC.CODIGO_EMPRESA = " + Numero(Empresa()) + ")";
    Escolhe(DBEdit2, F_PesquisaGlobal2->Open(sql, 2, 1, 1, pgWordSearch));
}

void TF_Titulo_Pagar_Detalhe_Custo::btn_historicoClick(TObject*) {
    if (!MainTable || !F_PesquisaGlobal2) return;
    Variant codigo = F_PesquisaGlobal2->Open(
        "SELECT H.CODIGO_HISTORICO \"Código\", H.DESCRICAO \"Descrição\" FROM KODRU_FIS.HISTORICO H ORDER BY H.DESCRICAO", 1, 2, 3,
        pgWordSearch);
    if (codigo.IsNullOrEmpty()) return;
    if (MainTable->State() != dsInsert && MainTable->State() != dsEdit) MainTable->Edit();
    MainTable->FieldByName("ID_HISTORICO")->SetValue(BuscaValor("KODRU_FIS.HISTORICO", "ID_HISTORICO", "CODIGO_HISTORICO", "", codigo));
    Escolhe(DBEdit4, codigo);
}

void TF_Titulo_Pagar_Detalhe_Custo::B_GravaClick(TObject* Sender) {
    if (Trim(DBEdit3->Text()).empty()) {
        MessageDlg("Cadastre um empenho válido!", mtInformation, {mbOK});
        Foca(DBEdit3);
        Abort();
    }
    TF_DetailGrid2::B_GravaClick(Sender);
}

void TF_Titulo_Pagar_Detalhe_Custo::FormClose(TObject* Sender, TCloseAction& Action) {
    TF_DetailGrid2::FormClose(Sender, Action);
    if (F_Titulo_Pagar_Detalhe && F_Titulo_Pagar) {
        TQuery* t = F_Titulo_Pagar_Detalhe->Q_Total_Custo;
        t->Close();
        t->ParamByName("CHAVE")->SetValue(F_Titulo_Pagar->Q_TituloPagar->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
        t->Open();
    }
}
