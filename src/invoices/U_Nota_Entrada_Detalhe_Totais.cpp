/*
 * Keeps the items of an inbound invoice in step with its header: when the products total,
 * discounts or accessory expenses change, the items' shares and ICMS values are computed again.
 * The editor holds the amounts as old_ and new_ pairs, and RecalculaImpostoItens, hooked into the
 * editor, compares them to return, put the old amounts back or reprocess. Reprocessing writes
 * items and header in one transaction, with AjustaDiferencaDescontoDespesa settling the rounding
 * residue inside it, then reloads the item list and takes the new amounts as the old ones.
 * PesoNota stands apart and fills the header's weights from the items.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Totais.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"

using namespace nota_entrada_detalhe;

namespace {

// One parameter fills both DESPESAS_ACESSORIAS and ACRESCIMO_NOTA, so the two stay equal, and the
// residue update further down adds the same amount to both. The LIBERADO_ columns go back to 0
// whenever the values they belong to are rewritten.
const char* const kAtualizaItem =
    "BEGIN\n"
    "  UPDATE /*PRG #1754*/ KODRU_MAT.ITEM_ENTRADA SET DESPESAS_ACESSORIAS = :DESPESAS_ACESSORIAS, ACRESCIMO_NOTA = :DESPESAS_ACESSORIAS,\n"
    "         ICMS = :ICMS, REDUCAO_ICMS = :REDUCAO_ICMS, BASE_CALCULO_ICMS = :BASE_CALCULO_ICMS, VALOR_ICMS_NFE = :VALOR_ICMS_NFE,\n"
    "         TRIBUTACAO_ALTERADA_MANUAL = :TRIBUTACAO_ALTERADA_MANUAL, DESCONTO_NOTA = :DESCONTO_NOTA,\n"
    "         LIBERADO_VALOR_ICMS_NFE = 0, LIBERADO_VALOR_IPI_NFE = 0, LIBERADO_VALOR_PIS_NFE = 0, LIBERADO_VALOR_COFINS_NFE = 0,\n"
    "         LIBERADO_VALOR_ISS = 0\n"
    "   WHERE SEQUENCIAL_ITEM_ENTRADA = :SEQUENCIAL_ITEM_ENTRADA;\n"
    "END;";

// Ties a transaction to a scope: leaving it by an exception, or without a commit, rolls back. It
// starts one without asking whether another is running, so it must not be created inside an open
// transaction.
struct TTransacao {
    TDatabase* db;
    explicit TTransacao(TDatabase* d) : db(d) { db->StartTransaction(); }
    ~TTransacao() {
        // After a commit, by Confirma or by other code on the same database, no transaction is
        // open and the destructor does nothing.
        if (db->InTransaction()) db->Rollback();
    }
    void Confirma() { db->Commit(); }
};

TDatabase* Banco() { return TDatabase::FindDatabase("Data_Base"); }

}  // namespace

// The editor owns this component, so the callbacks stored in the editor below, which capture this
// object, do not outlive it in normal use. The update text is set once here; only its parameters
// change from item to item.
TTotaisNotaEntrada::TTotaisNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("Totais");
    Q_Atualiza_Item = NovoComponente<TQuery>(this, nullptr, "Q_Atualiza_Item");
    Q_Atualiza_Item->DatabaseName = "Data_Base";
    Q_Atualiza_Item->SQL.SetText(kAtualizaItem);
    E.RecalculaImpostoItens = [this] { RecalculaImpostoItens(); };
    E.DBEdit7->OnEnter = [this](TObject*) { DBEdit7Enter(); };
    E.DBEdit9->OnEnter = [this](TObject*) { DBEdit9Enter(); };
}

double TTotaisNotaEntrada::Nota() const { return Num(E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"); }

// Notes the value before the user types over it. It is what RecalculaImpostoItens compares with
// and what RestauraValores puts back if the user declines.
void TTotaisNotaEntrada::DBEdit7Enter() { E.old_total_produtos = Num(E.Cabecalho(), "TOTAL_PRODUTOS"); }
void TTotaisNotaEntrada::DBEdit9Enter() { E.old_despesas_acessorias = Num(E.Cabecalho(), "DESPESAS_ACESSORIAS"); }

void TTotaisNotaEntrada::RecalculaImpostoItens() {
    TDataSet* cab = E.Cabecalho();
    // Expenses are shared out over the value of the items, so they need a products total. An
    // invoice with a service value is let through, since ReprocessaTributacaoItens adds
    // VALOR_SERVICO to the total it shares over.
    if (E.new_despesas_acessorias > 0 && E.new_total_produtos == 0 && Num(cab, "VALOR_SERVICO") == 0)
        Recusa("Para informar despesas acessórias o campo Valor Produtos deve ser maior que zero!", mtError, E.DBEdit7);
    if (E.new_total_produtos == E.old_total_produtos && E.new_despesas_acessorias == E.old_despesas_acessorias &&
        E.new_descontos == E.old_descontos)
        return;
    // With no discount or expenses before or after, there is nothing to share, so products going
    // from 1000 to 1200 alone changes no item. Expenses going from 50 to 0 do pass, because the
    // items must lose the shares they hold.
    if (E.new_despesas_acessorias <= 0 && E.old_despesas_acessorias <= 0 && E.new_descontos <= 0 && E.old_descontos <= 0) return;
    TConsultaTemp m("SELECT /*PRG #1754*/ MAX(NVL(TRIBUTACAO_ALTERADA_MANUAL,0)) MAXIMO, COUNT(TRIBUTACAO_ALTERADA_MANUAL) QUANTIDADE "
                    "FROM KODRU_MAT.ITEM_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA",
                    {{"SEQUENCIAL_NOTA_ENTRADA", Variant(Nota())}});
    // COUNT over a column skips nulls, so 0 means that the invoice has no items or that none of
    // them has the mark filled in.
    if (Num(m.q, "QUANTIDADE") == 0) return;
    // MAXIMO is 1 as soon as a single item was changed by hand. Only then is the user asked,
    // because reprocessing overwrites the manual values.
    if (Num(m.q, "MAXIMO") != 1) {
        ReprocessaTributacaoItens();
        return;
    }
    if (MessageDlg("Existem tributações que foram alteradas manualmente, devido a essa alteração as tributações serão reprocessadas e as "
                   "alterações manuais serão perdidas, deseja continuar?",
                   mtWarning, mbYesNo) == mrYes) {
        ReprocessaTributacaoItens();
        return;
    }
    // The user declined, so the header returns to the amounts that the items' present shares were
    // made from.
    RestauraValores();
}

// Puts the old amounts back in the header and also copies them to the new_ fields. Without that
// copy the next call of RecalculaImpostoItens would still see a difference and ask again.
void TTotaisNotaEntrada::RestauraValores() {
    TDataSet* cab = E.Cabecalho();
    Poe(cab, "TOTAL_PRODUTOS", Variant(E.old_total_produtos));
    Poe(cab, "DESCONTOS", Variant(E.old_descontos));
    Poe(cab, "DESPESAS_ACESSORIAS", Variant(E.old_despesas_acessorias));
    E.new_total_produtos = E.old_total_produtos;
    E.new_descontos = E.old_descontos;
    E.new_despesas_acessorias = E.old_despesas_acessorias;
}

// Recomputes each item from the header as it stands in the editor, saved or not. The order
// matters: item updates, then the residue, then the header save or commit, and only after that the
// reload of the list.
void TTotaisNotaEntrada::ReprocessaTributacaoItens() {
    TDataSet* cab = E.Cabecalho();
    const double nota = Nota();
    const double totalNota = Num(cab, "TOTAL_PRODUTOS") + Num(cab, "VALOR_SERVICO");
    const double despesasNota = Num(cab, "DESPESAS_ACESSORIAS");
    // Items carrying their own discounts take no share of the header's.
    TConsultaTemp proprio("SELECT /*PRG #1754*/ NVL(SUM(VALOR_DESCONTO_ITEM),0) FROM KODRU_MAT.ITEM_ENTRADA "
                          "WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                          {{"N", Variant(nota)}});
    // The sum covers the whole invoice, so one item with its own discount is enough to stop the
    // sharing. With a header discount of 30 and an item discount of 30 the shared amount is 0;
    // with no item discounts it is 30.
    const double descontoRateado = proprio.q->Fields[0]->AsFloat() == 0 ? Num(cab, "DESCONTOS") : 0;
    bool especial = false;
    {
        TConsultaTemp c("SELECT NVL(NOTA_TRANSFERENCIA_ICMS,0), NVL(POSSUI_REGIME_ESPECIAL,0) FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA "
                        "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                        {{"C", cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value()}});
        // An invoice whose category is null or not found counts as not special. The flag matters
        // only for items with tax situation 090.
        especial = !c.q->IsEmpty() && (c.q->Fields[0]->AsFloat() == 1 || c.q->Fields[1]->AsFloat() == 1);
    }
    TConsultaTemp itens("SELECT /*PRG #1754*/ I.SEQUENCIAL_ITEM_ENTRADA, NVL(I.DESPESAS_ACESSORIAS,0) DESPESAS_ACESSORIAS,"
                        " NVL(I.DESCONTO_NOTA,0) DESCONTO_NOTA, NVL(I.ICMS,0) ICMS, NVL(I.REDUCAO_ICMS,0) REDUCAO_ICMS,"
                        " NVL(I.BASE_CALCULO_ICMS,0) BASE_CALCULO_ICMS, NVL(I.VALOR_ICMS_NFE,0) VALOR_ICMS_NFE,"
                        " NVL(I.DESTACA_IPI_BASE_CALCULO_ICMS,0) DESTACA_IPI, NVL(I.VALOR_IPI,0) VALOR_IPI,"
                        " NVL(I.VALOR_MERCADORIA,0) VALOR_MERCADORIA, NVL(I.VALOR_FRETE,0) VALOR_FRETE,"
                        " NVL(I.CODIGO_TIPO_TRIBUTACAO, ST.CODIGO_TIPO_TRIBUTACAO) CODIGO_TIPO_TRIBUTACAO,"
                        " NVL(I.NAO_CONSIDERA_DESCONTO,0) NAO_CONSIDERA_DESCONTO, I.CODIGO_SITUACAO_TRIBUTARIA,"
                        " NVL(I.ICMS_DIFERIDO,0) ICMS_DIFERIDO, NVL(I.VALOR_DESCONTO_ITEM,0) VALOR_DESCONTO_ITEM,"
                        " NVL(I.MODALIDADE_ICMS,0) MODALIDADE_ICMS, NVL(I.QUANTIDADE_CONVERSAO,0) QUANTIDADE_CONVERSAO"
                        "  FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_FIS.SITUACAO_TRIBUTARIA ST"
                        " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :N AND ST.CODIGO_SITUACAO_TRIBUTARIA(+) = I.CODIGO_SITUACAO_TRIBUTARIA"
                        " ORDER BY I.SEQUENCIAL_ITEM_ENTRADA",
                        {{"N", Variant(nota)}});
    TQuery* vista = E.Q_Item_Entrada;
    // Each item is looked up on it: the rows not read yet in one statement first.
    if (vista->Active() && vista->FindField("VALOR_UNITARIO_PAUTA")) vista->FetchAll();
    // Opened after the reads and before the first update. Whatever fails from here until the
    // commit undoes the items, their distribution and the residue together.
    TTransacao t(Banco());
    for (TQuery* q = itens.q; !q->Eof(); q->Next()) {
        double item = Num(q, "SEQUENCIAL_ITEM_ENTRADA");
        // These start from the stored values, go through CalculaImpostosItem and are written back
        // afterwards. The two shares start from 0 instead, so that they are worked out anew and
        // not added to the earlier ones.
        double aliquota = Num(q, "ICMS"), reducao = Num(q, "REDUCAO_ICMS"), base = Num(q, "BASE_CALCULO_ICMS");
        double valorIcms = Num(q, "VALOR_ICMS_NFE"), despesas = 0, desconto = 0;
        // The shares held before the update are kept because the distribution procedure below
        // needs both sides, and by then the item's row holds only the new ones.
        double oldDespesas = Num(q, "DESPESAS_ACESSORIAS"), oldDesconto = Num(q, "DESCONTO_NOTA");
        // The item's IPI enters the calculation only when its flag DESTACA_IPI is 1; otherwise 0
        // is passed.
        double ipi = Num(q, "DESTACA_IPI") == 1 ? Num(q, "VALOR_IPI") : 0;
        int cst090 = especial && Txt(q, "CODIGO_SITUACAO_TRIBUTARIA") == "090" ? 1 : 0;
        // The price list lives on the item dataset when it carries one.
        double pauta = 0;
        // The order of the tests is needed: the field may not exist in the list, and Locate must
        // bring the list to this item before its price is read. A quantity of 12.5 at 3.333 gives
        // 41.6625, rounded to 41.66. With no row or no price above zero, pauta stays 0.
        if (vista->Active() && vista->FindField("VALOR_UNITARIO_PAUTA") &&
            vista->Locate("SEQUENCIAL_ITEM_ENTRADA", Variant(item)) && Num(vista, "VALOR_UNITARIO_PAUTA") > 0)
            pauta = ArredondaCasas(Num(q, "QUANTIDADE_CONVERSAO") * Num(vista, "VALOR_UNITARIO_PAUTA"), 2);
        CalculaImpostosItem(aliquota, reducao, base, descontoRateado, Num(q, "VALOR_MERCADORIA"), totalNota, despesasNota,
                            Num(q, "VALOR_FRETE"), ipi, static_cast<int>(Num(q, "CODIGO_TIPO_TRIBUTACAO")), 0, desconto, despesas,
                            valorIcms, 1, 1, nota, item, static_cast<int>(Num(q, "NAO_CONSIDERA_DESCONTO")), cst090,
                            Num(q, "ICMS_DIFERIDO"), Num(q, "VALOR_DESCONTO_ITEM"), static_cast<int>(Num(q, "MODALIDADE_ICMS")), pauta);
        Q_Atualiza_Item->ParamByName("DESPESAS_ACESSORIAS")->SetAsFloat(despesas);
        Q_Atualiza_Item->ParamByName("ICMS")->SetAsFloat(aliquota);
        Q_Atualiza_Item->ParamByName("REDUCAO_ICMS")->SetAsFloat(reducao);
        Q_Atualiza_Item->ParamByName("BASE_CALCULO_ICMS")->SetAsFloat(base);
        Q_Atualiza_Item->ParamByName("VALOR_ICMS_NFE")->SetAsFloat(valorIcms);
        // The manual values have just been overwritten, so the mark goes too; otherwise the next
        // change of an amount would warn about manual changes that no longer exist.
        Q_Atualiza_Item->ParamByName("TRIBUTACAO_ALTERADA_MANUAL")->SetAsFloat(0);
        Q_Atualiza_Item->ParamByName("DESCONTO_NOTA")->SetAsFloat(desconto);
        Q_Atualiza_Item->ParamByName("SEQUENCIAL_ITEM_ENTRADA")->SetAsFloat(item);
        Q_Atualiza_Item->ExecSQL();
        // Runs after the item update and within the same transaction, passing the old and new
        // shares so that the financial distribution can follow the change.
        Executa("BEGIN\n  KODRU_MAT.PKG_ITEM_ENTRADA.atualizar_distribuicao_financ(:SEQUENCIAL_ITEM_ENTRADA, :OLD_DESCONTO_NOTA,\n"
                "    :OLD_DESPESAS_ACESSORIAS, :NEW_DESCONTO_NOTA, :NEW_DESPESAS_ACESSORIAS);\nEND;",
                {{"SEQUENCIAL_ITEM_ENTRADA", Variant(item)}, {"OLD_DESCONTO_NOTA", Variant(oldDesconto)},
                 {"OLD_DESPESAS_ACESSORIAS", Variant(oldDespesas)}, {"NEW_DESCONTO_NOTA", Variant(desconto)},
                 {"NEW_DESPESAS_ACESSORIAS", Variant(despesas)}});
    }
    // Only the discount that was apportioned has a residue to settle.
    AjustaDiferencaDescontoDespesa(nota, despesasNota, descontoRateado);
    // The header's amounts are saved with the shares they gave, in the same transaction: a
    // refused header save leaves the items as they were and puts the amounts back, so that
    // header and items never disagree.
    if (TQuery* m = E.MainTable; m && m == cab && (m->State() == dsEdit || m->State() == dsInsert)) {
        try {
            // Confirma is not called on this branch: the commit is left to Grava, and the guard t
            // rolls back if a transaction is still open when the method ends.
            vs::core::editor::Grava(m, E.OnCommit, [m] { m->Edit(); });
        } catch (...) {
            // A refused save may have taken the header out of editing, and RestauraValores writes
            // to its fields, so editing is resumed first. The exception then leaves the method and
            // the guard undoes the items.
            if (m->State() != dsEdit && m->State() != dsInsert) m->Edit();
            RestauraValores();
            throw;
        }
        // The user was editing the header when this began, so it is put back into that state after
        // the save.
        m->Edit();
    } else {
        // The header is not the main table under edit, so there is nothing of it to save and the
        // item changes are committed alone.
        t.Confirma();
    }
    // Closed and opened again so that the list shows the values just written; this waits until
    // they are committed.
    vista->Close();
    if (TParam* p = vista->Params.FindParam("sequencial_nota_entrada")) p->SetAsFloat(nota);
    // A list whose SQL is blank is left closed, as there is nothing to open.
    if (!TextoEmBranco(vista->SQL)) {
        // The flag is raised just for the length of the open and lowered on both ways out, so a
        // failed open does not leave the editor with it set.
        E.vSelecao = true;
        try {
            vista->Open();
        } catch (...) {
            E.vSelecao = false;
            throw;
        }
        E.vSelecao = false;
    }
    // Runs the same handler as a click by the user. It comes after the reload so that it finds the
    // new item values in the list.
    E.b_gera_tributacao->Click();
    // Reached only when all the steps above succeeded. From here the new amounts are the basis of
    // comparison, and a further call without changes returns early.
    E.old_total_produtos = E.new_total_produtos;
    E.old_descontos = E.new_descontos;
    E.old_despesas_acessorias = E.new_despesas_acessorias;
}

// Gives what rounding left over to one item, then matches that item's cost lines, then recomputes
// the unit values of the whole invoice. Expenses of 10.00 over three equal items give 3.33 each,
// 9.99 in all, and the remaining 0.01 makes one of them 3.34. No transaction is opened here, so it
// belongs to the caller's.
void AjustaDiferencaDescontoDespesa(double SequencialNota, double Despesas, double Desconto) {
    TValores nota{{"p_sequencial_nota_entrada", Variant(SequencialNota)}, {"p_desconto_nota", Variant(Desconto)},
                  {"p_acrescimo_nota", Variant(Despesas)}};
    // Rows are ordered by VALOR_TOTAL descending, then by item key, and only the first is used.
    // There are none unless the items add up to the invoice total to the cent: with 600 of 1000
    // entered, the difference is items still to come and not rounding. There are also none when
    // discount and expenses are both zero.
    TConsultaTemp r(
        "SELECT /*PRG #1754*/ X.DESCONTOS - X.DESCONTO_NOTA DIFERENCA_DESCONTO, X.DESPESAS_ACESSORIAS - X.ACRESCIMO_NOTA DIFERENCA_DESPESAS,"
        " X.SEQUENCIAL_ITEM_ENTRADA FROM (SELECT (SELECT NVL(SUM(NVL(T.ACRESCIMO_NOTA,0)),0) FROM KODRU_MAT.ITEM_ENTRADA T"
        "   WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) ACRESCIMO_NOTA,"
        " (SELECT NVL(SUM(NVL(T.DESCONTO_NOTA,0)),0) FROM KODRU_MAT.ITEM_ENTRADA T WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)"
        "   DESCONTO_NOTA,"
        " (SELECT NVL(SUM(NVL(T.VALOR_TOTAL,0)),0) FROM KODRU_MAT.ITEM_ENTRADA T WHERE T.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA)"
        "   TOTAL_PRODUTOS_ITEM,"
        " I.VALOR_TOTAL, I.SEQUENCIAL_ITEM_ENTRADA, NVL(:p_desconto_nota,0) DESCONTOS, NVL(:p_acrescimo_nota,0) DESPESAS_ACESSORIAS,"
        " NVL(N.TOTAL_PRODUTOS,0) + NVL(N.VALOR_SERVICO,0) TOTAL_PRODUTOS_NOTA"
        "  FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.ITEM_ENTRADA I"
        " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :p_sequencial_nota_entrada AND I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA"
        " ORDER BY I.VALOR_TOTAL DESC, I.SEQUENCIAL_ITEM_ENTRADA) X"
        " WHERE ROUND(X.TOTAL_PRODUTOS_NOTA, 2) = ROUND(X.TOTAL_PRODUTOS_ITEM, 2) AND (X.DESCONTOS > 0 OR X.DESPESAS_ACESSORIAS > 0)",
        nota);
    // Remains 0 when no item receives a residue, and the cost-line step further down is then
    // skipped.
    double ajustado = 0;
    if (!r.q->IsEmpty()) {
        // The sums carry binary noise below the cent; only a cent or more is a residue.
        double difDesconto = ArredondaCasas(Num(r.q, "DIFERENCA_DESCONTO"), 2);
        double difDespesas = ArredondaCasas(Num(r.q, "DIFERENCA_DESPESAS"), 2);
        // The differences are signed: shares that add up to 10.01 against 10.00 give -0.01, which
        // the same update takes off the item.
        if (difDesconto != 0 || difDespesas != 0) {
            ajustado = Num(r.q, "SEQUENCIAL_ITEM_ENTRADA");
            Executa("BEGIN\n  UPDATE /*PRG #1754*/ KODRU_MAT.ITEM_ENTRADA SET DESCONTO_NOTA = NVL(DESCONTO_NOTA,0) + :diferenca_desconto,\n"
                    "         ACRESCIMO_NOTA = NVL(ACRESCIMO_NOTA,0) + :diferenca_acrescimo,\n"
                    "         DESPESAS_ACESSORIAS = NVL(DESPESAS_ACESSORIAS,0) + :diferenca_acrescimo\n"
                    "   WHERE SEQUENCIAL_ITEM_ENTRADA = :sequencial_item_entrada AND SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada;\nEND;",
                    {{"diferenca_desconto", Variant(difDesconto)}, {"diferenca_acrescimo", Variant(difDespesas)},
                     {"sequencial_item_entrada", Variant(ajustado)}, {"sequencial_nota_entrada", Variant(SequencialNota)}});
        }
    }
    // The header the item value is read against: the editor's row of this invoice (it may hold
    // amounts not saved yet), else the stored one.
    TDataSet* cab = F_Nota_Entrada_Detalhe_Novo ? F_Nota_Entrada_Detalhe_Novo->Cabecalho() : nullptr;
    if (cab && (!cab->Active() || Num(cab, "SEQUENCIAL_NOTA_ENTRADA") != SequencialNota)) cab = nullptr;
    // Declared at function level because cab may point to its query until the last statement; in a
    // narrower scope the row would be gone while still being read.
    TConsultaTemp gravado("SELECT /*PRG #1754*/ DESCONTOS, TOTAL_PRODUTOS, VALOR_SERVICO FROM KODRU_MAT.NOTA_ENTRADA"
                          " WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                          {{"N", Variant(SequencialNota)}});
    if (!cab) cab = gravado.q;
    if (ajustado != 0) {
        // The item's cost lines meet the item value the distribution check compares them with.
        TConsultaTemp i("SELECT /*PRG #1754*/ I.VALOR_TOTAL, I.DESCONTO_NOTA, I.VALOR_FRETE, I.DESPESAS_ACESSORIAS, I.VALOR_ICMS_ST,"
                        " I.VALOR_ICMS_ST_RETIDO, (SELECT NVL(SUM(NVL(O.VALOR,0)),0) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA O"
                        "   WHERE O.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA AND O.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
                        "     AND O.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO) DISTRIBUIDO,"
                        " (SELECT MAX(O.ID_OBJETO_CUSTO_ITEM_ENTRADA) FROM KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA O"
                        "   WHERE O.SEQUENCIAL_NOTA_ENTRADA = I.SEQUENCIAL_NOTA_ENTRADA AND O.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
                        "     AND O.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO) ID"
                        "  FROM KODRU_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_ITEM_ENTRADA = :P_SEQUENCIAL_ITEM_ENTRADA",
                        {{"P_SEQUENCIAL_ITEM_ENTRADA", Variant(ajustado)}});
        // ID is null when the item has no cost lines, and then there is no line to take the
        // difference.
        if (!i.q->IsEmpty() && !Nulo(i.q, "ID")) {
            // Both sides are rounded before subtracting, and the result once more, so that binary
            // noise is not taken for a difference. An item value of 250.01 against lines of 150.00
            // and 100.00 gives 0.01, which goes to the line with the highest ID.
            double diferenca = ArredondaCasas(ValorItemRateio(i.q, cab), 2) - ArredondaCasas(Num(i.q, "DISTRIBUIDO"), 2);
            diferenca = ArredondaCasas(diferenca, 2);
            if (diferenca != 0)
                Executa("BEGIN\n  UPDATE /*PRG #1754*/ KODRU_MAT.OBJETO_CUSTO_ITEM_ENTRADA SET VALOR = NVL(VALOR,0) + :diferenca\n"
                        "   WHERE ID_OBJETO_CUSTO_ITEM_ENTRADA = :id;\nEND;",
                        {{"diferenca", Variant(diferenca)}, {"id", i.q->FieldByName("ID")->Value()}});
        }
    }
    // This is the header's whole discount and not the shared one, which is 0 when items carry
    // their own. The parameter serves only if the invoice has no header row.
    double descontos = cab->IsEmpty() ? Desconto : Num(cab, "DESCONTOS");
    // Without a discount the unit values are left as they are.
    if (descontos <= 0) return;
    // Covers each item of the invoice, not just the one adjusted. The function's result is divided
    // by QUANTIDADE_UND, with null or 0 taken as 1 to avoid a division by zero: 120 over 12 units
    // gives 10, and over a null quantity it stays 120.
    TConsultaTemp u("SELECT /*PRG #1754*/ I.SEQUENCIAL_ITEM_ENTRADA, KODRU_MAT.CALCULA_VALOR_UNITARIO(I.SEQUENCIAL_NOTA_ENTRADA,"
                    " I.CODIGO_MATERIAL, :desconto_nota, :total_produtos) / DECODE(NVL(I.QUANTIDADE_UND,0), 0, 1, I.QUANTIDADE_UND)"
                    " VALOR_UNITARIO_CORRIGIDO FROM KODRU_MAT.ITEM_ENTRADA I WHERE I.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada",
                    {{"sequencial_nota_entrada", Variant(SequencialNota)}, {"desconto_nota", Variant(descontos)},
                     {"total_produtos", Variant(Num(cab, "TOTAL_PRODUTOS"))}});
    for (TQuery* q = u.q; !q->Eof(); q->Next())
        Executa("UPDATE /*PRG #1754*/ KODRU_MAT.ITEM_ENTRADA SET VALOR_UNITARIO = :V WHERE SEQUENCIAL_ITEM_ENTRADA = :I",
                {{"V", q->FieldByName("VALOR_UNITARIO_CORRIGIDO")->Value()}, {"I", q->FieldByName("SEQUENCIAL_ITEM_ENTRADA")->Value()}});
}

// An item in KG counts its quantity as net weight. Otherwise, when APURACAO_QUANTIDADE_EXPEDIDA is
// 0, boxes (or the quantity if there are none) are multiplied by the product's weight, so 10 boxes
// of 2.5 give 25; in the remaining cases the quantity itself is used. Gross adds the packaging.
// Only materials with a PRODUTO row take part, and without any the weights are 0, not null.
void TTotaisNotaEntrada::PesoNota() {
    TConsultaTemp t(
        "SELECT /*PRG #1754*/ NVL(SUM(X.PESO_LIQUIDO), 0) PESO_LIQUIDO_NOTA, NVL(SUM(X.PESO_LIQUIDO + X.TARA), 0) PESO_BRUTO_NOTA"
        "  FROM (SELECT CASE WHEN I.CODIGO_UNIDADE_MEDIDA = 'KG' THEN I.QUANTIDADE"
        "                    WHEN P.APURACAO_QUANTIDADE_EXPEDIDA = 0 THEN NVL(I.QUANTIDADE_CAIXA, I.QUANTIDADE) * P.PESO_LIQUIDO"
        "                    ELSE I.QUANTIDADE END PESO_LIQUIDO,"
        "               NVL(P.QUANTIDADE_EMBALAGEM, 1) * NVL(P.EMBALAGEM_INDIVIDUAL, 0) + NVL(E.PESO, 0)"
        "               + NVL(P.EMBALAGEM_COLETIVA, 0) TARA"
        "          FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_VEN.PRODUTO P, KODRU_VEN.EMBALAGEM E"
        "         WHERE I.SEQUENCIAL_NOTA_ENTRADA = :N AND P.CODIGO_MATERIAL = I.CODIGO_MATERIAL"
        "           AND E.ID_EMBALAGEM(+) = P.ID_EMBALAGEM) X",
        {{"N", Variant(Nota())}});
    TDataSet* cab = E.Cabecalho();
    // Editing is started only if it is not under way, so changes the user has pending are kept.
    // The weights are set in the dataset and not posted here; they are stored when the header is
    // saved.
    if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
    cab->FieldByName("PESO_LIQUIDO")->SetValue(t.q->FieldByName("PESO_LIQUIDO_NOTA")->Value());
    cab->FieldByName("PESO_BRUTO")->SetValue(t.q->FieldByName("PESO_BRUTO_NOTA")->Value());
}
