/*
 * Builds and runs the form that edits one cost distribution line of an invoice item. The edits
 * write straight into A.Q_Objeto_Custo_Empenho, the data set owned by the tab passed in, so the
 * form keeps no copy of the line. Each look-up button stores the picked code in the line and then
 * calls the matching exit handler, so typed and picked values go through the same checks. A
 * refused account, cost object, asset or fleet order ends in Abort, which stops whatever called
 * the handler. With plano_contas_unificado set, the ledger account decides whether the cost object
 * is filled in, open to choice or cleared, and Q_ContaContabil carries that answer between
 * handlers.
 */
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo.h"

#include <cctype>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/U_ControlesDados.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/RegrasSubItem.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Distribuicao.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

using namespace vs::itens;

namespace {

// The invoice's company, its branches, the company it is a branch of and that company's branches.
const char* const kGrupoEmpresa =
    " (SELECT :E FROM DUAL UNION SELECT CODIGO_EMPRESA_FILIAL FROM KODRU_FIS.FILIAL WHERE CODIGO_EMPRESA = :E"
    "  UNION SELECT CODIGO_EMPRESA FROM KODRU_FIS.FILIAL WHERE CODIGO_EMPRESA_FILIAL = :E"
    "  UNION SELECT F2.CODIGO_EMPRESA_FILIAL FROM KODRU_FIS.FILIAL F1, KODRU_FIS.FILIAL F2"
    "   WHERE F1.CODIGO_EMPRESA_FILIAL = :E AND F2.CODIGO_EMPRESA = F1.CODIGO_EMPRESA)";

// The ledger accounts of the company or of the company it is a branch of.
const char* const kEmpresaConta =
    " (C.CODIGO_EMPRESA = :E OR C.CODIGO_EMPRESA IN (SELECT F.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL F"
    " WHERE F.CODIGO_EMPRESA_FILIAL = :E))";

// Without a reference rule, or in the exit check (Matriz false), the stock expense account of
// the invoice's company only.
std::string SqlContaUnificada(const std::string& extra, double referenciada = 0, bool matriz = true) {
    // The account must be a leaf (POSSUI_FILHOS = 0) in a group of type D or I. DISTINCT is needed
    // because one commitment can join several ledger accounts, for instance one of the company and
    // one of the company it is a branch of. The extra text goes last, so it must begin with AND;
    // its binds come on top of :E.
    return std::string("SELECT DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Conta Contábil\""
                       " FROM KODRU_GER.EMPENHO E, KODRU_GER.GRUPO_EMPENHO G, KODRU_FIS.CONTA_CONTABIL C"
                       " WHERE C.CONTA = E.CODIGO_EMPENHO AND C.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
                       " AND G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO AND G.TIPO IN ('D', 'I') AND") +
           kEmpresaConta +
           " AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1"
           " AND KODRU_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(C.CODIGO_CONTA_CONTABIL) = 0" +
           RegraContaReferenciada(referenciada, "C.CODIGO_CONTA_CONTABIL", true, matriz) + extra;
}

// Direct application: the commitments the material's group allows (its own, those listed for
// the family and group, or any when the group allows every consumption account), the look-up
// only of groups of type D or I, narrowed by the invoice's reference rule.
std::string SqlAplicacaoDireta(const std::string& extra, double referenciada, bool tipoGrupo) {
    // This tail is repeated in all three branches of the UNION, so a filter passed in extra
    // narrows each of them and its bind name appears three times in the final statement.
    const std::string comum =
        std::string(" AND E.ATIVO = 1") +
        (tipoGrupo ? " AND EXISTS (SELECT 1 FROM KODRU_GER.GRUPO_EMPENHO GE WHERE GE.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
                     " AND GE.TIPO IN ('D', 'I'))"
                   : "") +
        RegraContaReferenciada(referenciada, "E.CODIGO_CONTA_CONTABIL", true) + extra;
    // The column order matters to callers: the look-up takes its result from the second column,
    // the account code.
    const std::string base =
        "SELECT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Conta Contábil\" FROM KODRU_GER.EMPENHO E, KODRU_MAT.GRUPO G,"
        " KODRU_MAT.MATERIAL M";
    // The material leads to its group through family and group together; the group code alone is
    // not used as a key.
    const std::string grupo = " WHERE M.CODIGO_MATERIAL = :CODIGO_MATERIAL AND G.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
                              " AND G.CODIGO_GRUPO = M.CODIGO_GRUPO";
    // The three branches exclude each other, so a group is served by exactly one rule. A group
    // with its own commitment and a null or 0 flag uses the first; without its own commitment, the
    // second reads the list in GRUPO_OBJETO_EMPENHO; a flag of 1 uses the third, which puts no
    // group condition on E, even if the group has a commitment of its own.
    return base + grupo +
           " AND G.CODIGO_EMPENHO IS NOT NULL AND NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND E.CODIGO_EMPENHO = G.CODIGO_EMPENHO" +
           comum + " UNION " + base + ", KODRU_MAT.GRUPO_OBJETO_EMPENHO GO" + grupo +
           " AND G.CODIGO_EMPENHO IS NULL AND NVL(G.PERMITE_TODAS_CONTAS_CONSUMO, 0) = 0 AND GO.CODIGO_FAMILIA = M.CODIGO_FAMILIA"
           " AND GO.CODIGO_GRUPO = M.CODIGO_GRUPO AND E.CODIGO_EMPENHO = GO.CODIGO_EMPENHO" +
           comum + " UNION " + base + grupo + " AND G.PERMITE_TODAS_CONTAS_CONSUMO = 1" + comum;
}

// Only the values the statement names, so that no bind is left over.
vs::data::Params SoUsadas(const std::string& sql, const vs::data::Params& todas) {
    // Callers can hand over one broad set of values for differently built statements. The result
    // keeps the order of the input and holds a value once, however often the statement names it.
    vs::data::Params p;
    // Both sides are put in upper case, because bind names are matched without regard to case.
    const std::string s = UpperCase(sql);
    for (const auto& v : todas) {
        const std::string nome = ":" + UpperCase(v.name);
        for (size_t i = s.find(nome); i != std::string::npos; i = s.find(nome, i + 1)) {
            const size_t fim = i + nome.size();
            // A match counts only when the name ends there, otherwise a short name would be found
            // inside a longer one. With the value C and a statement holding just :CODIGO_MATERIAL,
            // the text :C is found, but the next character is O, so the search goes on and C is
            // left out. In "= :C" the match reaches the end of the text and C is kept.
            if (fim == s.size() || !(std::isalnum(static_cast<unsigned char>(s[fim])) || s[fim] == '_')) {
                p.push_back(v);
                break;
            }
        }
    }
    // A value the statement does not name is dropped silently, while a bind without a value in the
    // input is not reported here.
    return p;
}

// Used without the unified chart and outside direct application. The permission runs from the
// database login (USER) to the employee, to the employee's cost objects, to the commitments linked
// to these in the company :E. DISTINCT is needed because a commitment reachable through several
// cost objects would otherwise be listed once for each.
std::string SqlEmpenhoUsuario(const std::string& extra) {
    return "SELECT DISTINCT E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código Empenho\""
           " FROM KODRU_GER.EMPENHO E, KODRU_GER.GRUPO_EMPENHO G, KODRU_GER.EMPENHO_CONTA EC,"
           " KODRU_GER.OBJETO_CUSTO_FUNCIONARIO OCF, KODRU_RH.FUNCIONARIO FU"
           " WHERE EC.CODIGO_EMPENHO = E.CODIGO_EMPENHO AND EC.CODIGO_EMPRESA = :E"
           " AND OCF.CODIGO_OBJETO_CUSTO = EC.CODIGO_OBJETO_CUSTO AND FU.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO"
           " AND UPPER(FU.USERNAME) = UPPER(USER) AND G.CODIGO_GRUPO_EMPENHO = E.CODIGO_GRUPO_EMPENHO"
           " AND G.TIPO IN ('D', 'I') AND E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1" +
           extra;
}

}  // namespace

// A is kept as a reference, so the tab must outlive the form. Controls are created parent first,
// since each panel or group box is passed as parent to the ones inside it, and the handlers are
// attached once the controls they use exist.
TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo(
    TComponent* AOwner, TDistribuicaoItem& Aba)
    : TF_DetailGrid2(AOwner), A(Aba) {
    SetName("F_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo");
    SetCaption("Detalhes da Distribuição Financeira");
    SetClientHeight(276);
    TDataSource* ds = A.DS_Objeto_Custo_Empenho;
    auto edit = [&](TWinControl* p, const char* nome, const char* campo) { return NovoEditDados(this, p, nome, ds, campo); };
    // Creates the edit before its label because the label needs it as focus control. The label's
    // name is the edit's name with lb in front, so edit names must stay unique within the form.
    auto rotulado = [&](TWinControl* p, const char* rotulo, const char* nome, const char* campo) {
        TDBEdit* e = edit(p, nome, campo);
        auto* l = NovoComponente<TLabel>(this, p, std::string("lb") + nome);
        l->SetCaption(rotulo);
        l->SetFocusControl(e);
        return e;
    };
    auto texto = [&](TWinControl* p, const char* nome, TDataSource* s, const char* campo) {
        return NovoTextoDados(this, p, nome, s, campo);
    };
    auto botao = [&](TWinControl* p, const char* nome) {
        auto* b = NovoComponente<TButton>(this, p, nome);
        b->SetCaption("...");
        return b;
    };
    auto grupo = [&](const char* nome, const char* titulo) {
        auto* g = NovoComponente<TGroupBox>(this, this, nome);
        g->SetCaption(titulo);
        return g;
    };
    PNtopo = NovoComponente<TPanel>(this, this, "PNtopo");
    NovoComponente<TLabel>(this, PNtopo, "lbDistribuido")->SetCaption("Distribuído R$ ");
    // The two totals come from DS_Total_Custo, not from the line, so they change only when the
    // totals are opened again through Atualiza_Valores.
    DBText3 = texto(PNtopo, "DBText3", A.DS_Total_Custo, "VALOR_DISTRIBUIDO");
    NovoComponente<TLabel>(this, PNtopo, "lbADistribuir")->SetCaption("A Distribuir R$ ");
    DBText4 = texto(PNtopo, "DBText4", A.DS_Total_Custo, "A_DISTRIBUIR");
    DBEdit3 = rotulado(PNtopo, "Valor", "DBEdit3", "VALOR");
    GroupBox1 = grupo("GroupBox1", "Destino");
    GroupBox1->SetHeight(110);
    DBEdit2 = rotulado(GroupBox1, "Conta Contábil", "DBEdit2", "CODIGO_EMPENHO");
    b_empenho = botao(GroupBox1, "b_empenho");
    // The description fields of the line are not typed by the user; the exit handlers fill them
    // after a code has been accepted.
    DBText2 = texto(GroupBox1, "DBText2", ds, "DESCRICAO_EMPENHO");
    LabelBem = NovoComponente<TLabel>(this, GroupBox1, "LabelBem");
    LabelBem->SetCaption("Bem");
    DBEdit4 = edit(GroupBox1, "DBEdit4", "CODIGO_BEM");
    b_equipamento = botao(GroupBox1, "b_equipamento");
    DBText5 = texto(GroupBox1, "DBText5", ds, "DESCRICAO_BEM");
    LabelObjetoCusto = NovoComponente<TLabel>(this, GroupBox1, "LabelObjetoCusto");
    LabelObjetoCusto->SetCaption("Objeto Custo");
    DBEdit1 = edit(GroupBox1, "DBEdit1", "CODIGO_OBJETO_CUSTO");
    b_objeto_custo = botao(GroupBox1, "b_objeto_custo");
    DBText1 = texto(GroupBox1, "DBText1", ds, "DESCRICAO_OBJETO_CUSTO");
    gpbFrotas = grupo("gpbFrotas", "Frotas");
    edtQuantidadeComb = rotulado(gpbFrotas, "Quantidade", "edtQuantidadeComb", "QUANTIDADE_COMBUSTIVEL");
    edtKMAtual = rotulado(gpbFrotas, "KM Atual", "edtKMAtual", "KM_ATUAL");
    grpManutencaoIndustrial = grupo("grpManutencaoIndustrial", "Manutenção Industrial");
    grpManutencaoIndustrial->SetHeight(50);
    DBEditNROS = rotulado(grpManutencaoIndustrial, "Ordem Serviço", "DBEditNROS", "NUM_OS_MANUTENCAO_INDUSTRIAL");
    b_pesquisaOrdemServicoFrotas = botao(grpManutencaoIndustrial, "b_pesquisaOrdemServicoFrotas");
    DBTextDescOS = texto(grpManutencaoIndustrial, "DBTextDescOS", ds, "DESC_ORDEM_SERVICO");
    // This edit and DBEdit5 are bound to the same field, and DBTextDescOS and DBText6 share
    // DESC_ORDEM_SERVICO. That works because FormShow shows at most one of the two service order
    // groups.
    DBEditQTOS = rotulado(grpManutencaoIndustrial, "Quantidade", "DBEditQTOS", "QUANTIDADE_OS_MANUTENCAO");
    gpOrdemServicoFrotas = grupo("gpOrdemServicoFrotas", "Ordem de Serviço Frotas");
    gpOrdemServicoFrotas->SetHeight(50);
    DBEdit6 = rotulado(gpOrdemServicoFrotas, "Ordem Serviço", "DBEdit6", "NUM_OS_FROTAS");
    b_OrdemServicoFrotas = botao(gpOrdemServicoFrotas, "b_OrdemServicoFrotas");
    DBText6 = texto(gpOrdemServicoFrotas, "DBText6", ds, "DESC_ORDEM_SERVICO");
    DBEdit5 = rotulado(gpOrdemServicoFrotas, "Quantidade", "DBEdit5", "QUANTIDADE_OS_MANUTENCAO");

    // Queries are not visual, so they get the form as owner but no parent.
    auto q = [&](const char* nome, const char* sql) {
        auto* x = NovoComponente<TQuery>(this, nullptr, nome);
        x->DatabaseName = "Data_Base";
        x->SQL.SetText(sql);
        return x;
    };
    Q_INFORMAR_EQUIPAMENTO = q("Q_INFORMAR_EQUIPAMENTO",
                               "SELECT /*PRG #5049*/ NVL(C.INFORMAR_EQUIPAMENTO_ITEM, 0) INFORMAR_EQUIPAMENTO,"
                               " C.EXIGE_OS_MNT_APLICACAO_DIRETA, C.TIPO_OS_APLICACAO_DIRETA FROM KODRU_MAT.NOTA_ENTRADA N,"
                               " KODRU_MAT.CATEGORIA_NOTA_ENTRADA C WHERE N.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA"
                               " AND C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA");
    Q_ObjCusto = q("Q_ObjCusto", "SELECT /*PRG #5049*/ CODIGO_OBJETO_CUSTO FROM KODRU_FIS.BEM WHERE ID_BEM = :ID_BEM");
    // CODIGO_OBJETO_CUSTO and DESCRICAO are filled only when the account has exactly one cost
    // object; with none or several they are null and POSSUI_OBJETO_CUSTO tells the cases apart.
    // The account number can match both the company and the company it is a branch of, so the
    // ORDER BY gives the first row, the one the code reads, a stable choice.
    Q_ContaContabil = q(
        "Q_ContaContabil",
        (std::string("SELECT /*PRG #5049*/ C.CONTA CODIGO_EMPENHO, NVL(C.POSSUI_CENTRO_CUSTO, 0) POSSUI_CENTRO_CUSTO,"
                     " (SELECT COUNT(*) FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE X.CODIGO_CONTA_CONTABIL ="
                     " C.CODIGO_CONTA_CONTABIL) POSSUI_OBJETO_CUSTO,"
                     " CASE WHEN (SELECT COUNT(*) FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE X.CODIGO_CONTA_CONTABIL ="
                     " C.CODIGO_CONTA_CONTABIL) = 1 THEN (SELECT MAX(X.CODIGO_OBJETO_CUSTO) FROM"
                     " KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL) END"
                     " CODIGO_OBJETO_CUSTO, C.CODIGO_CONTA_CONTABIL, C.CONTA,"
                     " (SELECT O.DESCRICAO FROM KODRU_GER.OBJETO_CUSTO O, KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO X WHERE"
                     " X.CODIGO_CONTA_CONTABIL = C.CODIGO_CONTA_CONTABIL AND O.CODIGO_OBJETO_CUSTO = X.CODIGO_OBJETO_CUSTO"
                     " AND (SELECT COUNT(*) FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO Y WHERE Y.CODIGO_CONTA_CONTABIL ="
                     " C.CODIGO_CONTA_CONTABIL) = 1) DESCRICAO"
                     " FROM KODRU_FIS.CONTA_CONTABIL C WHERE C.CONTA = :CODIGO_EMPENHO AND") +
         kEmpresaConta + " ORDER BY C.CODIGO_CONTA_CONTABIL")
            .c_str());

    DBEdit2->OnExit = [this](TObject* s) { DBEdit2Exit(s); };
    DBEdit1->OnExit = [this](TObject* s) { DBEdit1Exit(s); };
    DBEdit4->OnExit = [this](TObject* s) { DBEdit4Exit(s); };
    DBEditNROS->OnExit = [this](TObject* s) { DBEditNROSExit(s); };
    DBEdit6->OnExit = [this](TObject* s) { DBEdit6Exit(s); };
    // These five fields have nothing to look up, so they share the handler that only refreshes the
    // totals.
    for (TDBEdit* e : {DBEdit3, edtQuantidadeComb, edtKMAtual, DBEditQTOS, DBEdit5})
        e->OnExit = [this](TObject* s) { DBEdit3Exit(s); };
    b_empenho->OnClick = [this](TObject*) { b_empenhoClick(); };
    b_objeto_custo->OnClick = [this](TObject*) { b_objeto_custoClick(); };
    b_OrdemServicoFrotas->OnClick = [this](TObject*) { b_OrdemServicoFrotasClick(); };
    // The list joins vehicles that are active with industrial objects, which have no plate and so
    // show null in that column. The company is not part of this search; DBEdit4Exit checks it
    // after the choice.
    b_equipamento->OnClick = [this](TObject*) {
        Foca(DBEdit4);
        std::unique_ptr<TF_PesquisaGlobal, TComponentFree> p(new TF_PesquisaGlobal(this));
        p->Query->SQL.SetText(
            "SELECT * FROM (SELECT SUBSTR(B.DESCRICAO, 1, 40) \"Descrição\", B.CODIGO_BEM \"Código\", EQ.NUMERO_PLACA \"Placa\""
            " FROM KODRU_FIS.BEM B JOIN KODRU_FRO.EQUIPAMENTO EQ ON EQ.ID_BEM = B.ID_BEM WHERE EQ.ATIVO_INATIVO = 'A'"
            " UNION SELECT SUBSTR(B.DESCRICAO, 1, 40), B.CODIGO_BEM, NULL FROM KODRU_FIS.BEM B"
            " JOIN KODRU_MAN.OBJETO_INDUSTRIA OI ON OI.ID_BEM = B.ID_BEM) X WHERE UPPER(X.\"Descrição\") LIKE :WordSearch"
            " ORDER BY 1");
        // Columns are counted from 1, so 2 is the asset code and not the description shown first.
        p->ResultField = 2;
        p->WordSearch = true;
        Variant v = p->Open();
        if (v.IsNullOrEmpty()) return;
        // A field can be written only while the data set is in edit or insert state. A line being
        // inserted must stay in insert, hence the test before Edit.
        if (!LinhaEditando()) Linha()->Edit();
        Linha()->FieldByName("CODIGO_BEM")->SetValue(v);
        // Setting the field from code does not fire the edit's exit event, so the handler is
        // called by hand to validate the asset and fill its description and cost object.
        DBEdit4Exit(DBEdit4);
    };
    b_pesquisaOrdemServicoFrotas->OnClick = [this](TObject*) {
        std::unique_ptr<TF_PesquisaGlobal, TComponentFree> p(new TF_PesquisaGlobal(this));
        p->Query->SQL.SetText(
            "SELECT OS.SEQUENCIAL_ORDEM_SERVICO \"Ordem Serviço\", OS.DESCRICAO_ORDEM_SERVICO \"Descrição\", OS.DATA_ABERTURA"
            " \"Data Abertura\" FROM KODRU_MAN.ORDEM_SERVICO OS WHERE OS.DATA_ENCERRAMENTO IS NULL"
            " AND TO_CHAR(OS.SEQUENCIAL_ORDEM_SERVICO) LIKE :WordSearch ORDER BY OS.DATA_ABERTURA DESC");
        p->ResultField = 1;
        p->WordSearch = true;
        Variant v = p->Open();
        // Focus is set after the search and before the empty test, so it returns to the order
        // number even when nothing was picked.
        Foca(DBEditNROS);
        if (v.IsNullOrEmpty()) return;
        if (!LinhaEditando()) Linha()->Edit();
        Linha()->FieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL")->SetValue(v);
        DBEditNROSExit(DBEditNROS);
    };
    // Key 114 is F3. The test on Enabled makes the key follow the button, so a cost object settled
    // by the account, or a locked line, cannot be changed through the keyboard look-up either.
    auto f3 = [](TDBEdit* e, TButton* b) {
        e->OnKeyDown = [b](TObject*, Word& Key, TShiftState) {
            if (Key == 114 && b->Enabled()) b->Click();
        };
    };
    f3(DBEdit2, b_empenho);
    f3(DBEdit1, b_objeto_custo);
    f3(DBEdit4, b_equipamento);
    f3(DBEditNROS, b_pesquisaOrdemServicoFrotas);
    f3(DBEdit6, b_OrdemServicoFrotas);
    // Comes last, when every control, query and handler is in place.
    FormCreate(this);
}

TDataSet* TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::Linha() const { return A.Q_Objeto_Custo_Empenho; }
bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::LinhaEditando() const {
    return Linha()->State() == dsEdit || Linha()->State() == dsInsert;
}
double TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::Empresa() const { return A.NC("CODIGO_EMPRESA"); }

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::Atualiza_Valores() { A.AbreTotais(); }

// Collects the figures and leaves the arithmetic to vs::itens::CalculaTotais, which receives
// distribuido by reference. The parameter Valor hides the query function of the same name inside
// this method, so that function must be called with its namespace.
double TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::CalculaTotais(double Valor, double& distribuido) {
    vs::itens::TTotaisLinha t;
    t.descontosNota = A.NC("DESCONTOS");
    t.totalProdutosNota = A.NC("TOTAL_PRODUTOS");
    t.valorTotal = A.N("VALOR_TOTAL");
    t.valorMercadoria = A.N("VALOR_MERCADORIA");
    // FindField returns null for a column the data set lacks, where FieldByName would raise. The
    // bind is then null, which equals no row in SQL, and the sum comes out as 0 through NVL.
    auto linha = [this](const char* c) { TField* f = Linha()->FindField(c); return f ? f->Value() : Variant::Null(); };
    t.linhas = Num(vs::itens::Valor("SELECT /*PRG #1757*/ NVL(SUM(VALOR), 0) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA"
                         " WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND CODIGO_MATERIAL = :M AND CODIGO_ALMOXARIFADO = :A",
                         {{"N", Variant(A.N("SEQUENCIAL_NOTA_ENTRADA"))}, {"M", linha("CODIGO_MATERIAL")},
                          {"A", linha("CODIGO_ALMOXARIFADO")}}));
    return vs::itens::CalculaTotais(Valor, distribuido, t);
}

// Reads the account's cost object rule and applies it to the line and to the cost object controls.
// It can overwrite or clear the line's cost object, so callers must read that field again
// afterwards.
TQuery* TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::verifica_conta_contabil(double codigo_empenho) {
    Q_ContaContabil->Close();
    Q_ContaContabil->ParamByName("CODIGO_EMPENHO")->SetAsFloat(codigo_empenho);
    Q_ContaContabil->ParamByName("E")->SetAsFloat(Empresa());
    Q_ContaContabil->Open();
    // Done before the rule is known, so even a call that changes no value leaves the line in edit
    // state.
    if (!LinhaEditando()) Linha()->Edit();
    // An account that is not found counts as 0 and 0, and so takes the last branch, which clears
    // the cost object.
    const double centro = Q_ContaContabil->IsEmpty() ? 0 : Num(Q_ContaContabil->FieldByName("POSSUI_CENTRO_CUSTO")->Value());
    const double objetos = Q_ContaContabil->IsEmpty() ? 0 : Num(Q_ContaContabil->FieldByName("POSSUI_OBJETO_CUSTO")->Value());
    // One linked cost object leaves nothing to choose: it is copied to the line and the field is
    // locked. For example, 1 and 1 lands here, while 1 and 3 leaves the choice to the user.
    if (centro == 1 && objetos == 1) {
        Linha()->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(Q_ContaContabil->FieldByName("CODIGO_OBJETO_CUSTO")->Value());
        Linha()->FieldByName("DESCRICAO_OBJETO_CUSTO")->SetValue(Q_ContaContabil->FieldByName("DESCRICAO")->Value());
        b_objeto_custo->SetEnabled(false);
        DBEdit1->SetReadOnly(true);
    } else if (centro != 0) {
        // The account wants a cost centre but has none or several linked. The value already in the
        // line is kept, and DBEdit1Exit checks it.
        b_objeto_custo->SetEnabled(true);
        DBEdit1->SetReadOnly(false);
    } else {
        // An account without a cost centre must not carry a cost object, so a value left from a
        // previously chosen account is removed together with its description.
        Linha()->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(Variant::Null());
        Linha()->FieldByName("DESCRICAO_OBJETO_CUSTO")->SetValue(Variant::Null());
        b_objeto_custo->SetEnabled(false);
        DBEdit1->SetReadOnly(true);
    }
    // The query is left open on purpose: DBEdit1Exit reads POSSUI_OBJETO_CUSTO and
    // CODIGO_CONTA_CONTABIL from it.
    return Q_ContaContabil;
}

// Holds every value the account statements may name, with the company under two names. No single
// statement is meant to receive the whole set; pass it through SoUsadas first.
vs::data::Params TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::Chaves(const Variant& Conta) const {
    return {{"C", Conta},
            {"E", Variant(Empresa())},
            {"CODIGO_EMPRESA", Variant(Empresa())},
            {"SEQUENCIAL_NOTA_ENTRADA", Variant(A.N("SEQUENCIAL_NOTA_ENTRADA"))},
            {"CODIGO_MATERIAL", Variant(A.N("CODIGO_MATERIAL"))}};
}

// The callback is optional, and 0 stands for an invoice without a reference rule, the same default
// SqlContaUnificada uses.
double TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::Referenciada() const {
    return A.F.Contexto.NotaReferenciada ? A.F.Contexto.NotaReferenciada() : 0;
}

// Uses the wider form of the rule, with matriz left at true, unlike the check made when the
// account field is left.
bool TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::ContaFinanceiraDaEmpresa(double codigo_empenho) {
    const std::string sql = SqlContaUnificada(" AND E.CODIGO_EMPENHO = :C", Referenciada());
    return !Valor(sql, SoUsadas(sql, Chaves(Variant(codigo_empenho)))).IsNullOrEmpty();
}

// Runs for the first line and again for each new one through B_NovoClick, so it must undo whatever
// the previous line left in the controls: visibility, colours, read-only state and height.
void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::FormShow(TObject* Sender) {
    // Read before anything else because the account and cost object handlers called further down
    // branch on it.
    plano_contas_unificado = VarToStr(ValorConfiguracao("plano_contas_unificado")) == "1" ? 1 : 0;
    FirstTabField = DBEdit3;
    Atualiza_Valores();
    Q_INFORMAR_EQUIPAMENTO->Close();
    Q_INFORMAR_EQUIPAMENTO->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetAsFloat(A.N("SEQUENCIAL_NOTA_ENTRADA"));
    Q_INFORMAR_EQUIPAMENTO->Open();
    // An invoice without a category row yields Null for each setting instead of reading a field
    // from an empty query.
    auto cat = [this](const char* c) {
        return Q_INFORMAR_EQUIPAMENTO->IsEmpty() ? Variant::Null() : Q_INFORMAR_EQUIPAMENTO->FieldByName(c)->Value();
    };
    const bool equipamento = Num(cat("INFORMAR_EQUIPAMENTO")) == 1;
    for (TControl* c : std::initializer_list<TControl*>{LabelBem, DBEdit4, b_equipamento, DBText5}) c->SetVisible(equipamento);
    // Without the asset row the box needs 30 less.
    GroupBox1->SetHeight(equipamento ? 110 : 80);
    if (Linha()->State() == dsEdit && plano_contas_unificado == 1)
        verifica_conta_contabil(Num(Linha()->FieldByName("CODIGO_EMPENHO")->Value()));
    // The fuel fields need both the category's asset setting and a fuel material; the material is
    // not looked up when the first is off.
    const bool combustivel = equipamento && A.MaterialFamiliaCombustivel();
    gpbFrotas->SetVisible(combustivel);
    // The height is built from a base plus the service order group shown, if any. With fuel fields
    // and a group 50 high it is 352 + 50 = 402; without the fuel fields it is 276 + 50 = 326.
    int altura = combustivel ? 352 : 276;
    for (TButton* b : {b_empenho, b_equipamento, b_objeto_custo}) b->SetEnabled(true);
    // Each line starts with a writable cost object; the account rule decides again.
    DBEdit1->SetReadOnly(false);
    for (TDBEdit* e : {DBEdit2, DBEdit1, DBEdit3, DBEdit4, edtQuantidadeComb, edtKMAtual}) {
        e->SetEnabled(true);
        e->SetColor(clWhite);
        e->Font()->SetColor(clBlack);
        e->Font()->SetStyle({});
    }
    grpManutencaoIndustrial->SetVisible(false);
    gpOrdemServicoFrotas->SetVisible(false);
    if (Num(cat("EXIGE_OS_MNT_APLICACAO_DIRETA")) == 1) {
        const std::string tipo = VarToStr(cat("TIPO_OS_APLICACAO_DIRETA"));
        if (tipo == "M") {
            grpManutencaoIndustrial->SetVisible(true);
            altura += grpManutencaoIndustrial->Height();
            // A new line starts with the first service order the invoice's purchase orders lead to.
            if (Linha()->State() == dsInsert) {
                const std::vector<double> ordens = A.OrdensServicoDaNota();
                if (!ordens.empty()) {
                    Linha()->FieldByName("QUANTIDADE_OS_MANUTENCAO")->SetValue(Variant(A.N("QUANTIDADE_CONVERSAO")));
                    Linha()->FieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL")->SetValue(Variant(ordens.front()));
                    // Fills the order's description, and clears the number again if the order does
                    // not exist.
                    DBEditNROSExit(DBEditNROS);
                }
            }
        } else if (tipo == "F") {
            gpOrdemServicoFrotas->SetVisible(true);
            altura += gpOrdemServicoFrotas->Height();
        }
    }
    SetClientHeight(altura);
    // When A.Q_Viagem_Despesa has rows, a line that already exists is shown locked; a line being
    // inserted stays open. This must follow the loops that enable everything, or they would undo
    // the lock.
    if (A.Q_Viagem_Despesa->Active() && !A.Q_Viagem_Despesa->IsEmpty() && Linha()->State() != dsInsert) {
        for (TButton* b : {b_empenho, b_equipamento, b_objeto_custo}) b->SetEnabled(false);
        for (TDBEdit* e : {DBEdit2, DBEdit1, DBEdit3, DBEdit4, edtQuantidadeComb, edtKMAtual}) {
            e->SetEnabled(false);
            e->SetColor(clMenu);
            e->Font()->SetColor(clNavy);
            e->Font()->SetStyle({fsBold});
        }
    }
    TF_DetailGrid2::FormShow(Sender);
    // Checks the stored account and reloads its description and cost object rule. It returns at
    // once for an empty account, and also for a locked line, because a disabled edit cannot take
    // focus; so the lock on b_objeto_custo is not lifted. An account that no longer passes ends in
    // Abort here.
    DBEdit2Exit(DBEdit2);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit2Exit(TObject*) {
    // A hidden or disabled field is not validated, since the user could not go back to it to
    // change the value.
    if (!DBEdit2->CanFocus()) return;
    TField* c = Linha()->FieldByName("CODIGO_EMPENHO");
    if (c->Value().IsNullOrEmpty()) return;
    // Runs before the account is validated, so the line's cost object may already have changed
    // when the account is refused.
    if (plano_contas_unificado == 1) verifica_conta_contabil(Num(c->Value()));
    const bool direta = A.N("APLICACAO_DIRETA") == 1;
    // Direct application takes precedence over the unified chart, and the user's own commitments
    // are the last resort. The check differs from the look-up: for direct application it does not
    // ask for group type D or I, so an account the list leaves out can still be typed.
    const std::string sql = direta ? SqlAplicacaoDireta(" AND E.CODIGO_EMPENHO = :C", Referenciada(), false)
                            : plano_contas_unificado == 1 ? SqlContaUnificada(" AND E.CODIGO_EMPENHO = :C", Referenciada(), false)
                                                          : SqlEmpenhoUsuario(" AND E.CODIGO_EMPENHO = :C");
    Variant achou = Valor(sql, SoUsadas(sql, Chaves(c->Value())));
    if (achou.IsNullOrEmpty()) {
        const char* msg =
            direta
                ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou pode não estar no grupo familia deste "
                  "material! Verifique o cadastro de Conta Contábil!"
            : plano_contas_unificado == 1
                ? "Esta conta contábil pode não estar cadastrada, pode não estar ativa ou não estar marcada como visível para o "
                  "módulo financeiro! Verifique o cadastro de Conta Contábil!"
                : "Este empenho pode não estar cadastrado ou então não permitido para o usuário, pode não estar ativo ou não "
                  "ser um empenho financeiro! Verifique no cadastro de empenho!";
        MessageDlg(msg, mtWarning, {mbOK});
        // Focus goes back first, because Abort raises a silent exception and nothing after it
        // runs, neither here nor in the caller.
        Foca(DBEdit2);
        Abort();
    }
    Linha()->FieldByName("DESCRICAO_EMPENHO")->SetValue(BuscaValor("KODRU_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "", c->Value()));
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::b_empenhoClick() {
    Foca(DBEdit2);
    std::unique_ptr<TF_PesquisaGlobal, TComponentFree> p(new TF_PesquisaGlobal(this));
    const char* const palavra = " AND UPPER(E.DESCRICAO) LIKE :WordSearch";
    // The same three-way choice as in DBEdit2Exit must be kept here, or the list would follow
    // another rule than the check. A picked account still goes through that check, which passes
    // matriz as false for the unified chart.
    const std::string sql = A.N("APLICACAO_DIRETA") == 1  ? SqlAplicacaoDireta(palavra, Referenciada(), true)
                            : plano_contas_unificado == 1 ? SqlContaUnificada(palavra, Referenciada())
                                                          : SqlEmpenhoUsuario(palavra);
    p->Query->SQL.SetText(sql);
    // The look-up statement names no :C, so the account in Chaves is dropped. :WordSearch is not
    // among the keys and is therefore not set here.
    for (const auto& v : SoUsadas(sql, Chaves())) p->Query->ParamByName(v.name)->SetValue(v.value);
    p->ResultField = 2;
    p->WordSearch = true;
    Variant v = p->Open();
    if (v.IsNullOrEmpty()) return;
    if (!LinhaEditando()) Linha()->Edit();
    Linha()->FieldByName("CODIGO_EMPENHO")->SetValue(v);
    DBEdit2Exit(DBEdit2);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::b_objeto_custoClick() {
    // Brings the controls and Q_ContaContabil in line with the current account before the search
    // opens.
    if (plano_contas_unificado == 1) verifica_conta_contabil(Num(Linha()->FieldByName("CODIGO_EMPENHO")->Value()));
    Foca(DBEdit1);
    std::unique_ptr<TF_PesquisaGlobal, TComponentFree> p(new TF_PesquisaGlobal(this));
    // Lists the active cost objects linked to the logged-in user. Limits that come from the
    // account are not in this list; DBEdit1Exit applies them to the choice.
    std::string sql =
        "SELECT O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\" FROM KODRU_GER.OBJETO_CUSTO O"
        " WHERE O.ATIVO = 1 AND UPPER(O.DESCRICAO) LIKE :WordSearch AND O.CODIGO_OBJETO_CUSTO IN (SELECT"
        " OCF.CODIGO_OBJETO_CUSTO FROM KODRU_GER.OBJETO_CUSTO_FUNCIONARIO OCF, KODRU_RH.FUNCIONARIO FU WHERE"
        " FU.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO AND UPPER(FU.USERNAME) = UPPER(USER))";
    p->Query->SQL.SetText(sql);
    p->ResultField = 2;
    p->WordSearch = true;
    Variant v = p->Open();
    if (v.IsNullOrEmpty()) return;
    if (!LinhaEditando()) Linha()->Edit();
    Linha()->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(v);
    DBEdit1Exit(DBEdit1);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit1Exit(TObject*) {
    if (!DBEdit1->CanFocus()) return;
    TField* o = Linha()->FieldByName("CODIGO_OBJETO_CUSTO");
    if (o->Value().IsNullOrEmpty()) return;
    if (plano_contas_unificado == 1) verifica_conta_contabil(Num(Linha()->FieldByName("CODIGO_EMPENHO")->Value()));
    // The second test is needed because verifica_conta_contabil may just have cleared the field; o
    // still points to the same field and shows the new value.
    if (o->Value().IsNullOrEmpty()) return;
    std::string sql =
        "SELECT O.DESCRICAO FROM KODRU_GER.OBJETO_CUSTO O WHERE O.ATIVO = 1 AND O.CODIGO_OBJETO_CUSTO = :O"
        " AND O.CODIGO_OBJETO_CUSTO IN (SELECT OCF.CODIGO_OBJETO_CUSTO FROM KODRU_GER.OBJETO_CUSTO_FUNCIONARIO OCF,"
        " KODRU_RH.FUNCIONARIO FU WHERE FU.CODIGO_FUNCIONARIO = OCF.CODIGO_FUNCIONARIO AND UPPER(FU.USERNAME) = UPPER(USER))";
    vs::data::Params p{{"O", o->Value()}};
    // Without the unified chart, the cost object must also be linked to the line's commitment in
    // the invoice's company.
    if (plano_contas_unificado != 1) {
        sql += " AND EXISTS (SELECT 1 FROM KODRU_GER.EMPENHO_CONTA EC WHERE EC.CODIGO_OBJETO_CUSTO = O.CODIGO_OBJETO_CUSTO"
               " AND EC.CODIGO_EMPENHO = :C AND EC.CODIGO_EMPRESA = :E)";
        p.push_back({"C", Linha()->FieldByName("CODIGO_EMPENHO")->Value()});
        p.push_back({"E", Variant(Empresa())});
    } else if (!Q_ContaContabil->IsEmpty() && Num(Q_ContaContabil->FieldByName("POSSUI_OBJETO_CUSTO")->Value()) > 1) {
        // Only an account with several cost objects needs this limit. With exactly one and a cost
        // centre, the value was just copied from the account; with none linked, any active cost
        // object of the user passes.
        sql += " AND O.CODIGO_OBJETO_CUSTO IN (SELECT X.CODIGO_OBJETO_CUSTO FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO X"
               " WHERE X.CODIGO_CONTA_CONTABIL = :CC)";
        p.push_back({"CC", Q_ContaContabil->FieldByName("CODIGO_CONTA_CONTABIL")->Value()});
    }
    Variant d = Valor(sql, p);
    if (d.IsNullOrEmpty()) {
        MessageDlg("Objeto Custo não cadastrado ou não permitido para o usuário ou não está Ativo!", mtWarning, {mbOK});
        // A read-only field cannot be changed by the user, so focus goes to the asset instead.
        if (!DBEdit1->ReadOnly()) Foca(DBEdit1);
        else Foca(DBEdit4);
        Abort();
    }
    Linha()->FieldByName("DESCRICAO_OBJETO_CUSTO")->SetValue(d);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit4Exit(TObject*) {
    if (!DBEdit4->CanFocus()) return;
    TField* b = Linha()->FieldByName("CODIGO_BEM");
    if (b->Value().IsNullOrEmpty()) return;
    Variant id;
    // Code 0 skips the search: no asset is required to exist, id stays null and the description is
    // left as it is.
    if (Num(b->Value()) != 0) {
        // The asset must be a vehicle or an industrial object and belong to the company group in
        // kGrupoEmpresa. Left joins let either kind match, and the test on the two ids drops
        // assets that are neither.
        auto r = Linhas(std::string("SELECT B.ID_BEM, B.DESCRICAO, EQ.ATIVO_INATIVO FROM KODRU_FIS.BEM B"
                                    " LEFT JOIN KODRU_FRO.EQUIPAMENTO EQ ON EQ.ID_BEM = B.ID_BEM"
                                    " LEFT JOIN KODRU_MAN.OBJETO_INDUSTRIA OI ON OI.ID_BEM = B.ID_BEM"
                                    " WHERE B.CODIGO_BEM = :B AND (EQ.ID_BEM IS NOT NULL OR OI.ID_BEM IS NOT NULL)"
                                    " AND B.CODIGO_EMPRESA IN") +
                            kGrupoEmpresa,
                        {{"B", b->Value()}, {"E", Variant(Empresa())}});
        if (r.empty()) {
            MessageDlg("ATENÇÃO: O Bem não foi localizado !", mtError, {mbOK});
            Foca(DBEdit4);
            Abort();
        }
        // The status comes from the vehicle record, so it is null for a purely industrial asset,
        // which passes. For a vehicle, A passes and another value is refused.
        if (!r[0][2].IsNullOrEmpty() && r[0][2].AsString() != "A") {
            MessageDlg("ATENÇÃO: O Bem encontra-se Inativo no sistema. Verifique!", mtError, {mbOK});
            Foca(DBEdit4);
            Abort();
        }
        id = r[0][0];
        Linha()->FieldByName("DESCRICAO_BEM")->SetValue(r[0][1]);
    }
    // A read-only cost object was settled by the account, and the asset must not replace it.
    if (!DBEdit1->ReadOnly()) {
        Q_ObjCusto->Close();
        Q_ObjCusto->ParamByName("ID_BEM")->SetValue(id.IsNullOrEmpty() ? Variant(-1.0) : id);
        Q_ObjCusto->Open();
        // An asset without a cost object leaves the line's cost object as it was.
        if (!Q_ObjCusto->IsEmpty() && !Q_ObjCusto->Fields[0]->Value().IsNullOrEmpty()) {
            Linha()->FieldByName("CODIGO_OBJETO_CUSTO")->SetValue(Q_ObjCusto->Fields[0]->Value());
            // The asset's cost object gets the same permission and account checks as a typed one,
            // so an asset can be found and the handler still end in Abort.
            DBEdit1Exit(DBEdit1);
        }
    }
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEditNROSExit(TObject*) {
    TField* os = Linha()->FieldByName("NUM_OS_MANUTENCAO_INDUSTRIAL");
    if (os->Value().IsNullOrEmpty()) return;
    Variant d = BuscaValor("KODRU_MAN.ORDEM_SERVICO", "DESCRICAO_ORDEM_SERVICO", "SEQUENCIAL_ORDEM_SERVICO", "", os->Value());
    // A null description has two meanings, and the second query tells them apart. An order that
    // exists without a description keeps its number; a number with no order behind it is cleared
    // without a message or Abort, so the user can go on.
    if (d.IsNull() &&
        Valor("SELECT 1 FROM KODRU_MAN.ORDEM_SERVICO WHERE SEQUENCIAL_ORDEM_SERVICO = :O", {{"O", os->Value()}}).IsNull()) {
        Linha()->FieldByName("DESC_ORDEM_SERVICO")->SetValue(Variant::Null());
        os->SetValue(Variant::Null());
        return;
    }
    Linha()->FieldByName("DESC_ORDEM_SERVICO")->SetValue(d);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::b_OrdemServicoFrotasClick() {
    // The list is limited to open orders of the asset's vehicle, so it cannot be built before the
    // asset is known.
    if (Linha()->FieldByName("CODIGO_BEM")->Value().IsNullOrEmpty()) {
        MessageDlg("É Necessário Infromar o Bem!", mtWarning, {mbOK});
        return;
    }
    std::unique_ptr<TF_PesquisaGlobal, TComponentFree> p(new TF_PesquisaGlobal(this));
    p->Query->SQL.SetText(
        "SELECT OS.SEQUENCIAL_ORDEM_SERVICO \"Ordem Serviço\", OS.DATA_ABERTURA \"Data Abertura\" FROM KODRU_FRO.ORDEM_SERVICO OS"
        " WHERE OS.DATA_ENCERRAMENTO IS NULL AND OS.CODIGO_EQUIPAMENTO = (SELECT MAX(EQ.CODIGO_EQUIPAMENTO) FROM"
        " KODRU_FRO.EQUIPAMENTO EQ, KODRU_FIS.BEM B WHERE EQ.ID_BEM = B.ID_BEM AND B.CODIGO_BEM = :BEM)"
        " AND TO_CHAR(OS.SEQUENCIAL_ORDEM_SERVICO) LIKE :WordSearch ORDER BY OS.DATA_ABERTURA DESC");
    p->Query->ParamByName("BEM")->SetValue(Linha()->FieldByName("CODIGO_BEM")->Value());
    p->ResultField = 1;
    p->WordSearch = true;
    Variant v = p->Open();
    Foca(DBEdit6);
    if (v.IsNullOrEmpty()) return;
    if (!LinhaEditando()) Linha()->Edit();
    Linha()->FieldByName("NUM_OS_FROTAS")->SetValue(v);
    DBEdit6Exit(DBEdit6);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit6Exit(TObject*) {
    TField* os = Linha()->FieldByName("NUM_OS_FROTAS");
    // Zero counts as not filled in, so no asset is demanded for it.
    if (Num(os->Value()) == 0) return;
    if (Linha()->FieldByName("CODIGO_BEM")->Value().IsNullOrEmpty()) {
        MessageDlg("É Necessário Infromar o Bem!", mtWarning, {mbOK});
        Abort();
    }
    // The order must be open and belong to a vehicle record of the line's asset. What comes back
    // is the opening date as DD/MM/YYYY text, and that is what DESC_ORDEM_SERVICO shows for fleet
    // orders, not a description.
    Variant d = Valor("SELECT TO_CHAR(OS.DATA_ABERTURA, 'DD/MM/YYYY') FROM KODRU_FRO.ORDEM_SERVICO OS WHERE"
                      " OS.SEQUENCIAL_ORDEM_SERVICO = :O AND OS.DATA_ENCERRAMENTO IS NULL AND OS.CODIGO_EQUIPAMENTO IN (SELECT"
                      " EQ.CODIGO_EQUIPAMENTO FROM KODRU_FRO.EQUIPAMENTO EQ, KODRU_FIS.BEM B WHERE EQ.ID_BEM = B.ID_BEM"
                      " AND B.CODIGO_BEM = :BEM)",
                      {{"O", os->Value()}, {"BEM", Linha()->FieldByName("CODIGO_BEM")->Value()}});
    if (d.IsNullOrEmpty()) {
        MessageDlg("ATENÇÃO! Ordem de Serviço não localizado. Por favor verifique.", mtWarning, {mbOK});
        // The number is cleared before Abort, so a refused order does not stay in the line.
        os->SetValue(Variant::Null());
        Abort();
    }
    Linha()->FieldByName("DESC_ORDEM_SERVICO")->SetValue(d);
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::DBEdit3Exit(TObject*) {
    // The test is on DBEdit3 whichever of the five fields was left, so a locked line does not
    // reopen the totals.
    if (DBEdit3->CanFocus()) Atualiza_Valores();
}

void TF_Nota_Entrada_Detalhe_Item_Objeto_Custo_Detalhe_Novo::B_NovoClick(TObject* Sender) {
    // Both conditions are needed: an open balance of 0 with nothing distributed yet still lets a
    // line be added, while 0 after a distribution means the item is fully allocated.
    if (A.ADistribuir() == 0 && A.Distribuido() > 0) {
        MessageDlg("Não há mais Saldo a ser Distribuído!!!", mtWarning, {mbOK});
        return;
    }
    Grava();
    // The next line proposes what is open now that this one is stored.
    Atualiza_Valores();
    Novo();
    // Runs the show handler again so that the controls are set up for the inserted line; this must
    // follow Novo, since FormShow looks at the state of the data set.
    if (OnShow) OnShow(B_Novo);
}
