/*
 * Links return bulletins to the incoming invoice open in the editor and carries their value into
 * the header totals. The constructor fills the bulletin query, builds its grid and menu, and hooks
 * handlers onto the editor's own controls. Adding searches, checks, updates the totals, links and
 * saves in one go, while removing unlinks at once but leaves the header change pending. Both
 * record their step in mudancas_, which AoFechar replays backwards when the invoice is left
 * unsaved and which AoMostrar and AoGravar empty.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Ocorrencias.h"

#include "src/invoices/U_Nota_Entrada_Detalhe_Colunas.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Totais.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"

using namespace nota_entrada_detalhe;

namespace {

// The bulletin's items valued per product, price and unit (weight for kilograms, quantity
// otherwise), each group rounded to the cent before the sum.
const char* const kTotalBoletim =
    "SELECT /*PRG #1754*/ O.CODIGO_CLIENTE, NVL(SUM(G.TOTAL),0) TOTAL_PRODUTOS "
    "FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV O, "
    "(SELECT I.ID_BOLETIM_OCORRENCIA_DEV, ROUND(SUM(DECODE(NVL(I.CODIGO_UNIDADE_MEDIDA,'KG'),'KG',NVL(I.PESO,0),NVL(I.QUANTIDADE,0)) "
    "* NVL(I.VALOR_UNITARIO,0)), 2) TOTAL FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I "
    "WHERE I.ID_BOLETIM_OCORRENCIA_DEV = :Id_Boletim_Ocorrencia_Dev AND NVL(I.OPERACAO,'X') <> 'R' "
    "GROUP BY I.ID_BOLETIM_OCORRENCIA_DEV, I.SEQUENCIAL_PRODUTO, I.VALOR_UNITARIO, NVL(I.CODIGO_UNIDADE_MEDIDA,'KG')) G "
    "WHERE O.ID_BOLETIM_OCORRENCIA_DEV = :Id_Boletim_Ocorrencia_Dev AND G.ID_BOLETIM_OCORRENCIA_DEV(+) = O.ID_BOLETIM_OCORRENCIA_DEV "
    "GROUP BY O.CODIGO_CLIENTE";

}  // namespace

TOcorrenciasNotaEntrada::TOcorrenciasNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("OcorrenciasNotaEntrada");
    // The two halves differ in how they find the outgoing invoice: by order number in general,
    // including a null OPCAO_DEVOLUCAO, and by the outgoing invoice's own key for options C and N.
    // The outer joins keep a bulletin in the list when no outgoing invoice matches. NVL around
    // OPERACAO matters because a null compared with 'R' is not true in SQL and would drop the row.
    E.Q_BO->SQL.SetText(
        "SELECT /*PRG #1754*/ O.ID_BOLETIM_OCORRENCIA_DEV, O.DATA, O.SEQUENCIAL_PEDIDO, "
        "DECODE(O.GERA_RECEPCAO_FISICA, 1, 'Sim', 'Não') DESC_RECEPCAO_FISICA, N.NOTA_SAIDA NF, "
        "DECODE(O.OPERACAO, 'I', 'Integral', 'P', 'Parcial') TIPO_DEVOLUCAO "
        "FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV O, KODRU_MAT.NOTA_SAIDA N "
        "WHERE O.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NVL(O.OPERACAO,'X') <> 'R' "
        "AND NVL(O.OPCAO_DEVOLUCAO,'X') NOT IN ('C','N') AND N.SEQUENCIAL_PEDIDO(+) = O.SEQUENCIAL_PEDIDO "
        "UNION "
        "SELECT O.ID_BOLETIM_OCORRENCIA_DEV, O.DATA, O.SEQUENCIAL_PEDIDO, DECODE(O.GERA_RECEPCAO_FISICA, 1, 'Sim', 'Não'), N.NOTA_SAIDA, "
        "DECODE(O.OPERACAO, 'I', 'Integral', 'P', 'Parcial') "
        "FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV O, KODRU_MAT.NOTA_SAIDA N "
        "WHERE O.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA AND NVL(O.OPERACAO,'X') <> 'R' "
        "AND O.OPCAO_DEVOLUCAO IN ('C','N') AND N.SEQUENCIAL_NOTA_SAIDA(+) = O.SEQUENCIAL_NOTA_SAIDA");
    DS_BO = NovoComponente<TDataSource>(&E, nullptr, "DS_BO");
    DS_BO->SetDataSet(E.Q_BO);
    view_BoletimOcorrencia = NovoComponente<TDBGrid>(&E, E.GroupBox6, "view_BoletimOcorrencia");
    view_BoletimOcorrencia->SetDataSource(DS_BO);
    view_BoletimOcorrencia->SetReadOnly(true);
    nota_entrada_detalhe::Colunas(view_BoletimOcorrencia, {{"ID_BOLETIM_OCORRENCIA_DEV", "B.O."}, {"DATA", "Data"},
                                                           {"SEQUENCIAL_PEDIDO", "Pedido"}, {"NF", "N.F."},
                                                           {"TIPO_DEVOLUCAO", "Tipo Devolução"}, {"DESC_RECEPCAO_FISICA", "Recepção Física"}});
    // Position 5 is the last column of the list above, DESC_RECEPCAO_FISICA; inserting a column
    // before it means changing this index too.
    view_BoletimOcorrencia->Columns()->Items(5)->SetVisible(false);
    E.SpeedButton8->SetHint("Adiciona registro ");
    // The handlers capture this object, so it has to live as long as the editor's controls can
    // fire them.
    E.SpeedButton8->OnClick = [this](TObject* s) { SpeedButton8Click(s); };
    E.SpeedButton9->OnClick = [this](TObject* s) { SpeedButton9Click(s); };
    PopupMenu10 = NovoComponente<TPopupMenu>(&E, nullptr, "PopupMenu10");
    // The menu entries click the buttons instead of calling the handlers, so mouse, menu and
    // shortcut share one path.
    NovoItemMenu(&E, PopupMenu10, "Adiciona10", "Adiciona", "Insert")->OnClick = [this](TObject*) { E.SpeedButton8->Click(); };
    NovoItemMenu(&E, PopupMenu10, "MenuItem11", "Exclui", "Ctrl+Delete")->OnClick = [this](TObject*) { E.SpeedButton9->Click(); };
    view_BoletimOcorrencia->SetPopupMenu(PopupMenu10);
    E.DBEdit7->OnEnter = [this](TObject* s) { DBEdit7Enter(s); };
    E.DBDateEdit1->OnEnter = [this](TObject* s) { DBDateEdit1Enter(s); };
    E.dbDataEmissao->OnEnter = [this](TObject* s) { dbDataEmissaoEnter(s); };
    // Visibility is decided on leaving the date, when the header can hold the newly typed value
    // that NovaDevolucaoFinanceiraAtiva compares.
    E.DBDateEdit1->OnExit = [this](TObject*) { E.GRB_RegraFinanceira->SetVisible(NovaDevolucaoFinanceiraAtiva()); };
}

void TOcorrenciasNotaEntrada::AoMostrar() {
    // Entries left from an earlier invoice must go before this one is worked on, because Liga
    // takes the invoice key from the current header and would tie old bulletins to the wrong
    // invoice.
    mudancas_.clear();
    ReabreDaNota(E, E.Q_BO);
}

// What was linked or unlinked is now stored with the invoice's totals.
void TOcorrenciasNotaEntrada::AoGravar() { mudancas_.clear(); }

// The invoice was left without saving: its totals went back, so do the bulletins.
void TOcorrenciasNotaEntrada::AoFechar() {
    // Reverse order matters when one bulletin changed twice. If bulletin 7 was linked and then
    // unlinked, going backwards links it and then unlinks it, which is the starting state; going
    // forwards would leave it linked.
    for (auto m = mudancas_.rbegin(); m != mudancas_.rend(); ++m) {
        try {
            if (m->ligou) Desliga(m->bo);
            else Liga(m->bo);
        } catch (Exception&) {
            // Undoing goes on for the others; the remaining one shows in the bulletin's state.
        }
    }
    mudancas_.clear();
}

// The invoice key is read from the header at the time of the call. NOTA_ENTRADA is touched only
// under v_atualiza_boletim; that flag is what takes a bulletin out of the search in
// SpeedButton8Click, so without it PesquisaBO is left to stop one that belongs to another invoice.
void TOcorrenciasNotaEntrada::Liga(double BO) {
    Executa(std::string("UPDATE /*PRG #1754*/ KODRU_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA") +
                (E.v_atualiza_boletim ? ", NOTA_ENTRADA = 1" : "") +
                " WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV AND NVL(OPERACAO,'X') <> 'R'",
            {{"SEQUENCIAL_NOTA_ENTRADA", E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()},
             {"ID_BOLETIM_OCORRENCIA_DEV", Variant(BO)}});
}

// Mirror of Liga, under the same v_atualiza_boletim condition so that the flag and the link move
// together. The statement filters on the bulletin alone and clears whichever invoice it points to.
void TOcorrenciasNotaEntrada::Desliga(double BO) {
    Executa(std::string("UPDATE /*PRG #1754*/ KODRU_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = NULL") +
                (E.v_atualiza_boletim ? ", NOTA_ENTRADA = 0" : "") +
                " WHERE ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV AND NVL(OPERACAO,'X') <> 'R'",
            {{"ID_BOLETIM_OCORRENCIA_DEV", Variant(BO)}});
}

// Must run before Q_BO is reopened, since the old list tells whether this is the first bulletin.
// The first one replaces the products total and later ones add to it: over a typed 80.00, a
// bulletin of 100.00 gives 100.00, a second of 50.00 gives 150.00, and removing the first leaves
// 50.00.
void TOcorrenciasNotaEntrada::PreencherDados(bool Adiciona, double BO) {
    TDataSet* cab = E.Cabecalho();
    // Rounding happens after lines of the same product, price and unit are summed: two lines of
    // 0.333 kg at 1.00 give 0.67, not 0.33 twice. A bulletin without valid items still returns a
    // row, with total 0.
    TConsultaTemp t(kTotalBoletim, {{"Id_Boletim_Ocorrencia_Dev", Variant(BO)}});
    double total = t.q->IsEmpty() ? 0 : Num(t.q, "TOTAL_PRODUTOS");
    if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
    if (Adiciona && E.Q_BO->Active() && !E.Q_BO->IsEmpty()) {
        Poe(cab, "TOTAL_PRODUTOS", Variant(Num(cab, "TOTAL_PRODUTOS") + total));
    } else if (Adiciona) {
        if (!t.q->IsEmpty()) {
            Poe(cab, "CODIGO_CLIENTE", t.q->FieldByName("CODIGO_CLIENTE")->Value());
            // Runs the field's exit handler by hand, because setting the customer from code does
            // not make the user leave the field.
            E.DBEdit1Exit(E.DBEdit1);
        }
        // A date already filled in is kept; otherwise the server's date is used, without its time.
        if (Nulo(cab, "DATA_EMISSAO")) Poe(cab, "DATA_EMISSAO", Variant(DateOf(DataHoraServidor())));
        Poe(cab, "TOTAL_PRODUTOS", Variant(total));
    } else {
        Poe(cab, "TOTAL_PRODUTOS", Variant(Num(cab, "TOTAL_PRODUTOS") - total));
    }
    // Overwrites whatever VALOR_TOTAL held, in all three cases, which is why the add handler keeps
    // the old value first.
    Poe(cab, "VALOR_TOTAL", Variant(Num(cab, "TOTAL_PRODUTOS")));
}

// Looks for another invoice holding the bulletin. Invoices in situation C or R do not count, and
// neither does the current one, while a null situation is treated as A.
void TOcorrenciasNotaEntrada::PesquisaBO(double BO) {
    TConsultaTemp n("SELECT /*PRG #1754*/ N.NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_VEN.BOLETIM_OCORRENCIA_DEV O "
                    "WHERE O.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND O.ID_BOLETIM_OCORRENCIA_DEV = :BO "
                    "AND NVL(O.OPERACAO,'X') <> 'R' AND NVL(N.SITUACAO,'A') NOT IN ('C','R') AND N.SEQUENCIAL_NOTA_ENTRADA <> :N",
                    {{"BO", Variant(BO)}, {"N", E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}});
    if (!n.q->IsEmpty())
        Recusa("Este B.O. já está cadastrado para a Nota Fiscal de Nº " + n.q->Fields[0]->AsString() +
                   ". Verifique esta Nota Fiscal ou selecione um novo B.O. !",
               mtWarning);
}

void TOcorrenciasNotaEntrada::SpeedButton8Click(TObject*) {
    // The menu item also arrives here through Click, so the enabled state is tested again.
    if (!E.SpeedButton8->Enabled()) return;
    TDataSet* cab = E.Cabecalho();
    // Numbers of the row go in as numbers; the customer's CNPJ is reached through its code, so
    // no text of the row enters the statement.
    std::string cliente = Nulo(cab, "CODIGO_CLIENTE") ? "-1" : FloatToStr(Num(cab, "CODIGO_CLIENTE"));
    // Offers unflagged bulletins of the same company, for the header's customer or for customers
    // whose cgc_matriz equals that customer's cgc. With no customer chosen, -1 stands in for the
    // code so that the statement remains valid SQL.
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #1754*/ o.Id_Boletim_Ocorrencia_Dev \"Número\", o.DATA \"Data\", o.sequencial_pedido \"Pedido\", "
        "DECODE(o.gera_recepcao_fisica, 1, 'Sim', 'Não') \"Efetuar Devolução Física\", c.codigo_cliente \"Código\", c.razao_social \"Cliente\" "
        "FROM kodru_ven.boletim_ocorrencia_dev o, kodru_fin.cliente c WHERE c.codigo_cliente = o.codigo_cliente "
        "AND NVL(o.nota_entrada,0) = 0 AND NVL(o.operacao,'X') <> 'R' AND o.codigo_empresa = " + FloatToStr(Num(cab, "CODIGO_EMPRESA")) +
            " AND (o.codigo_cliente = " + cliente +
            " OR c.cgc_matriz = (SELECT x.cgc FROM kodru_fin.cliente x WHERE x.codigo_cliente = " + cliente + "))",
        1, 1, 1, pgWordSearch, "");
    if (!v.IsNullOrEmpty()) {
        double bo = v.AsFloat();
        if (E.DBEdit7->Focused() && E.DBEdit29->CanFocus()) E.DBEdit29->SetFocus();
        {
            TConsultaTemp i("SELECT /*PRG #1754*/ COUNT(*) FROM kodru_ven.boletim_ocorrencia_dev_item WHERE id_boletim_ocorrencia_dev = :BO "
                            "AND NVL(operacao,'X') <> 'R'",
                            {{"BO", Variant(bo)}});
            // No return follows the refusal, here or in PesquisaBO, so the add stops only if
            // Recusa throws. Both checks come before anything is written, leaving nothing to undo.
            if (i.q->Fields[0]->AsInteger() == 0)
                Recusa("Não foram encontrados itens para este B.O. selecionado ! Favor verificar este B.O. ", mtWarning);
        }
        PesquisaBO(bo);
        // Kept before PreencherDados overwrites both fields, for the catch below to put back.
        Variant produtos = cab->FieldByName("TOTAL_PRODUTOS")->Value(), total = cab->FieldByName("VALOR_TOTAL")->Value();
        bool ligou = false;
        try {
            PreencherDados(true, bo);
            Liga(bo);
            // Set only once Liga has succeeded, so the catch never unlinks a bulletin that this
            // attempt did not link.
            ligou = true;
            mudancas_.push_back({bo, true});
            // The link and the totals it brings are stored together; a failed save unlinks.
            GravaNotaEmEdicao(E);
            ReabreDaNota(E, E.Q_BO);
        } catch (Exception& e) {
            if (ligou) {
                // A failure to unlink is swallowed so that the totals are still restored and the
                // user sees the first error.
                try {
                    Desliga(bo);
                } catch (Exception&) {
                }
                // Without this, AoFechar would unlink the bulletin a second time. The list is
                // tested first because AoGravar empties it.
                if (!mudancas_.empty() && mudancas_.back().bo == bo) mudancas_.pop_back();
            }
            // The failed save may have left the header outside edit mode, where its fields cannot
            // be set.
            if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
            Poe(cab, "TOTAL_PRODUTOS", produtos);
            Poe(cab, "VALOR_TOTAL", total);
            MessageDlg("Problemas ao adicionar o B.O.! " + e.Message, mtError, {mbOK});
        }
    }
    // Also runs after a cancelled search or a failed add, so the derived values are refreshed in
    // those cases too.
    AposMudanca();
}

void TOcorrenciasNotaEntrada::SpeedButton9Click(TObject*) {
    if (!E.SpeedButton9->Enabled() || !E.Q_BO->Active() || E.Q_BO->IsEmpty()) return;
    if (MessageDlg("Deseja excluir o registro selecionado?", mtConfirmation, mbYesNo) == mrYes) {
        double bo = E.Q_BO->FieldByName("ID_BOLETIM_OCORRENCIA_DEV")->AsFloat();
        try {
            // The database link goes first and the totals follow; if the totals fail, the catch
            // links the bulletin again. Nothing here saves the invoice, so the recorded entry is
            // what lets AoFechar restore the link if the user leaves.
            Desliga(bo);
            mudancas_.push_back({bo, false});
            PreencherDados(false, bo);
        } catch (Exception& e) {
            Liga(bo);
            if (!mudancas_.empty() && mudancas_.back().bo == bo) mudancas_.pop_back();
            MessageDlg("Problemas ao excluir o B.O.! " + e.Message, mtError, {mbOK});
            return;
        }
    }
    // Reached after answering No as well, but not after a failed removal.
    ReabreDaNota(E, E.Q_BO);
    E.RegraFinanceiraPeloCartao(true, true);
}

void TOcorrenciasNotaEntrada::AposMudanca() {
    E.AtualizaValorNota();
    if (E.EmEdicao()) E.Valor_Total();
    if (E.Itens && E.Itens->Totais) E.Itens->Totais->PesoNota();
    // vSelecao stays true while the item query is closed and reopened. It is reset on both paths,
    // since an Open that fails would otherwise leave it set, and the error is then passed on.
    E.vSelecao = true;
    try {
        E.Q_Item_Entrada->Close();
        E.Q_Item_Entrada->Open();
    } catch (...) {
        E.vSelecao = false;
        throw;
    }
    E.vSelecao = false;
    E.RegraFinanceiraPeloCartao(true, true);
}

// Applies only when FsolicitarBoletimOcorrencia is 1. Linked bulletins own the products total, so
// typing over it is refused; with none linked, entering the field while editing resets it to zero.
void TOcorrenciasNotaEntrada::DBEdit7Enter(TObject*) {
    if (E.FsolicitarBoletimOcorrencia != 1) return;
    TDataSet* cab = E.Cabecalho();
    if (E.Q_BO->Active() && !E.Q_BO->IsEmpty())
        Recusa("Não é possível alterar o \"Valor Produtos\", pois existe Boletim de Ocorrencia vinculado na Nota de Entrada ", mtWarning);
    if (cab->State() == dsEdit || cab->State() == dsInsert) Poe(cab, "TOTAL_PRODUTOS", Variant(0.0));
}

namespace {

// Shared by both date fields. The lock is worked out anew on each entry and written either way, so
// a field locked earlier opens again once the bulletins are gone or IMPRIME_NOTA is no longer 1.
void TravaData(TF_Nota_Entrada_Detalhe_Novo& E, TDBDateEdit* campo, const std::string& nome) {
    if (E.FsolicitarBoletimOcorrencia != 1) return;
    bool trava = E.Q_BO->Active() && !E.Q_BO->IsEmpty() && Num(E.Cabecalho(), "IMPRIME_NOTA") == 1;
    if (trava)
        MessageDlg("Não é possível alterar a \"" + nome + "\", pois existe Boletim de Ocorrencia vinculado na Nota de Entrada ",
                   mtWarning, {mbOK});
    campo->SetReadOnly(trava);
}

}  // namespace

void TOcorrenciasNotaEntrada::DBDateEdit1Enter(TObject*) { TravaData(E, E.DBDateEdit1, "Data de Entrada"); }

void TOcorrenciasNotaEntrada::dbDataEmissaoEnter(TObject*) { TravaData(E, E.dbDataEmissao, "Data de Emissão"); }

// False when either the configured start or the entry date is missing. Whole days are compared, so
// an entry at 15:30 on the start day counts and one at 23:59 the day before does not.
bool TOcorrenciasNotaEntrada::NovaDevolucaoFinanceiraAtiva() {
    Variant inicio = ValorConfiguracao("INICIO_NOVA_DEV_FINANCEIRA");
    TDataSet* cab = E.Cabecalho();
    return !inicio.IsNullOrEmpty() && !Nulo(cab, "DATA_ENTRADA") &&
           DateOf(cab->FieldByName("DATA_ENTRADA")->AsDateTime()) >= DateOf(inicio.AsDateTime());
}
