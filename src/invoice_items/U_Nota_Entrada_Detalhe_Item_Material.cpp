// The item editor's material line beyond the material code's exit: the material look-up, the
// supplier's own product code, direct application, the warehouse look-up and exit, the shipment
// note ("Nota Remessa") and the check of the line's warehouse against the invoice's reception.

#include <optional>

#include "src/invoice_items/AbaItem.h"
#include "src/invoice_items/ConsultaItem.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Distribuicao.h"
#include "src/invoice_items/U_Nota_Entrada_Detalhe_Item_Novo.h"

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"

using vs::itens::Consulta;
using vs::itens::QueryPtr;

namespace {

// Null and empty both read as 0, so a caller that must tell a missing value from a stored zero has
// to look at the Variant itself.
double Num(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

// A null control, or one that cannot take the focus at the moment, is passed over without an
// error. Moving the focus also runs the exit of the field being left, so the click handlers that
// begin with Foco let that field finish its own checks before the search opens.
void Foco(TWinControl* c) {
    if (c && c->CanFocus()) c->SetFocus();
}

// The storage-shipment notes of the invoice's supplier with an item of the material; both codes
// are numbers of the rows, written as numbers.
std::string NotasRemessa(double Fornecedor, double Material) {
    // The text starts at FROM and ends inside an open WHERE, so a caller puts its select list in
    // front and may add an ORDER BY (btnNotaRemessaClick) or a further AND (edtNotaRemessaExit).
    // Supplier and customer meet through ID_ENTIDADE, since the outgoing note carries a customer
    // code. EXISTS tests for the material without joining its items, so a note with three items of
    // it is not repeated three times.
    return " FROM KODRU_MAT.NOTA_SAIDA NS, KODRU_VEN.CATEGORIA_PEDIDO CP, KODRU_FIN.CLIENTE C, KODRU_MAT.FORNECEDOR F"
           " WHERE NS.SITUACAO = 'I' AND CP.SEQUENCIAL_CATEGORIA_PEDIDO = NS.SEQUENCIAL_CATEGORIA_PEDIDO"
           " AND CP.REMESSA_ARMAZENAGEM = 1 AND C.CODIGO_CLIENTE = NS.CODIGO_CLIENTE AND C.ID_ENTIDADE = F.ID_ENTIDADE"
           " AND F.CODIGO_FORNECEDOR = " +
           FloatToStr(Fornecedor) +
           " AND EXISTS (SELECT 1 FROM KODRU_VEN.ITEM_SAIDA_PRODUTO ISP, KODRU_VEN.PRODUTO P"
           " WHERE ISP.SEQUENCIAL_NOTA_SAIDA = NS.SEQUENCIAL_NOTA_SAIDA AND P.SEQUENCIAL_PRODUTO = ISP.SEQUENCIAL_PRODUTO"
           " AND P.CODIGO_MATERIAL = " +
           FloatToStr(Material) + ")";
}

// CorGridPesquisa: the text colour of a row of the material search (none: as drawn).
std::optional<TColor> CorGridPesquisa(const std::string& Situacao, bool SelecionadaNaGradeFocada) {
    // The selection is tested first: a blocked material on the selected row of the focused grid is
    // drawn white, not red, and turns red once the selection or the focus moves away.
    if (SelecionadaNaGradeFocada) return clWhite;
    if (Situacao == "Bloqueado") return clRed;
    return std::nullopt;
}

}  // namespace

// The constructor calls this after creating the controls, since the handlers are set on them
// directly. Key 114 goes through the button's Click, so key and mouse run the same code, and the
// test of Enabled keeps the key from opening a search while its button is locked. The exits of
// DBEdit1 and DBEdit11 are set in the constructor.
void TF_Nota_Entrada_Detalhe_Item_Novo::LigaMaterial() {
    DBEdit1->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == 114 && b_fornecedor->Enabled()) b_fornecedor->Click();
    };
    DBEdit11->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == 114 && b_almoxarifado->Enabled()) b_almoxarifado->Click();
    };
    edtNotaRemessa->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == 114 && btnNotaRemessa->Enabled()) btnNotaRemessa->Click();
    };
    b_fornecedor->OnClick = [this](TObject* s) { b_fornecedorClick(s); };
    Edit1->OnExit = [this](TObject* s) { Edit1Exit(s); };
    cbTipoAplicacao->OnClick = [this](TObject* s) { cbTipoAplicacaoClick(s); };
    b_almoxarifado->OnClick = [this](TObject* s) { b_almoxarifadoClick(s); };
    btnNotaRemessa->OnClick = [this](TObject* s) { btnNotaRemessaClick(s); };
    edtNotaRemessa->OnExit = [this](TObject* s) { edtNotaRemessaExit(s); };
}

// ---------------------------------------------------------------- small look-ups

double TF_Nota_Entrada_Detalhe_Item_Novo::RetornaSequencialProduto(double Material) {
    // A material may have several products; the ordering makes the first row the lowest sequence,
    // so repeated calls agree. With products 45 and 12 the result is 12; 0 means that the material
    // has no product.
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ sequencial_produto FROM kodru_ven.produto WHERE codigo_material = :m"
                          " ORDER BY sequencial_produto");
    q->ParamByName("m")->SetAsFloat(Material);
    q->Open();
    return q->IsEmpty() ? 0 : Num(q->Fields[0]->Value());
}

std::string TF_Nota_Entrada_Detalhe_Item_Novo::RetornaSituacaoMaterial(const std::string& Material) {
    // The code arrives as text and is turned into a number before the look-up.
    return VarToStr(BuscaValor("KODRU_MAT.MATERIAL", "SITUACAO", "CODIGO_MATERIAL", "", Variant(TextoParaValor(Material, -1))));
}

double TF_Nota_Entrada_Detalhe_Item_Novo::RetornaIdBem(double Bem, double Empresa) {
    // The asset code is searched together with the company, so the same code in another company is
    // not taken for it. The result is 0 when nothing matches.
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ id_bem FROM kodru_fis.bem WHERE codigo_bem = :b AND codigo_empresa = :e");
    q->ParamByName("b")->SetAsFloat(Bem);
    q->ParamByName("e")->SetAsFloat(Empresa);
    q->Open();
    return q->IsEmpty() ? 0 : Num(q->Fields[0]->Value());
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::MaterialOrdemCompraEntregue(double Material, double Nota) {
    // An order is known by number and year together, so both are compared: order 10 of one year
    // must not match order 10 of the next. Order items that are not approved do not count. COUNT
    // gives one row even when nothing matches, so the field is read without an IsEmpty test.
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ COUNT(*) FROM kodru_mat.v_ordem_compra_entregue e, kodru_mat.item_compra i"
        " WHERE e.sequencial_nota_entrada = :nota AND i.numero_ordem_compra = e.numero_ordem_compra"
        "   AND i.ano_ordem_compra = e.ano_ordem_compra AND i.codigo_material = :material AND i.aprovado = 1");
    q->ParamByName("nota")->SetAsFloat(Nota);
    q->ParamByName("material")->SetAsFloat(Material);
    q->Open();
    return Num(q->Fields[0]->Value()) > 0;
}

// Copies the ordered sizes to the line as rows of its own, under its SEQUENCIAL_ITEM_ENTRADA,
// which must be filled before the call. Rows the item already has are not looked up, so a second
// call adds the sizes a second time.
void TF_Nota_Entrada_Detalhe_Item_Novo::Verifica_Insercao_Automatica() {
    // The sizes ordered for the line's material on the orders delivered into this invoice.
    const auto grades = vs::itens::Linhas(
        "SELECT /*PRG #1757*/ g.t1, g.t2, g.t3, g.t4, g.t5, g.t6, g.t7, g.t8, g.t9, g.t10, g.destino, g.tipo"
        "  FROM kodru_mat.item_compra_grade g, kodru_mat.item_compra i"
        " WHERE g.id_item_compra = i.id_item_compra AND i.codigo_material = :material"
        "   AND EXISTS (SELECT 1 FROM kodru_mat.ordem_compra_entregue e WHERE e.sequencial_nota_entrada = :nota"
        "        AND e.numero_ordem_compra = i.numero_ordem_compra AND e.ano_ordem_compra = i.ano_ordem_compra)"
        " ORDER BY g.id_item_compra_grade",
        {{"material", Variant(N("CODIGO_MATERIAL"))}, {"nota", Variant(N("SEQUENCIAL_NOTA_ENTRADA"))}});
    for (const auto& g : grades) {
        vs::data::Params p{{"id", Variant(ProximaSequencia("kodru_mat.sq_item_entrada_grade"))},
                           {"item", Variant(N("SEQUENCIAL_ITEM_ENTRADA"))}};
        // The columns are read by position, so the order of the select list matters: i = 0 fills
        // t1 from g[0], i = 9 fills t10 from g[9], and destino and tipo follow at 10 and 11.
        for (int i = 0; i < 10; ++i) p.push_back({"t" + std::to_string(i + 1), g[i]});
        p.push_back({"destino", g[10]});
        p.push_back({"tipo", g[11]});
        vs::itens::Executa(
            "INSERT INTO kodru_mat.item_entrada_grade (id_item_entrada_grade, sequencial_item_entrada, t1, t2, t3, t4, t5,"
            " t6, t7, t8, t9, t10, destino, tipo) VALUES (:id, :item, :t1, :t2, :t3, :t4, :t5, :t6, :t7, :t8, :t9, :t10,"
            " :destino, :tipo)",
            p);
    }
}

// ---------------------------------------------------------------- material look-up and supplier code

void TF_Nota_Entrada_Detalhe_Item_Novo::b_fornecedorClick(TObject*) {
    Foco(DBEdit1);
    const double fornecedor = NC("CODIGO_FORNECEDOR");
    std::string s;
    // The supplier's codes are listed only when the configuration asks for them and the invoice
    // has a supplier. The outer join with the IS NULL test keeps materials that have no supplier
    // code at all, but drops those coded for other suppliers alone: for supplier 7, a material
    // whose one code belongs to supplier 9 is not offered.
    if (VarToStr(ValorConfiguracao("utiliza_material_fornecedor")) == "1" && fornecedor > 0)
        s = "SELECT /*PRG #1757*/ M.NOME \"Nome\", M.CODIGO_MATERIAL \"Código\", MF.CODIGO_MATERIAL_FORNECEDOR \"Código Fornecedor\","
            " P.SEQUENCIAL_PRODUTO \"Código Produto\", DECODE(M.SITUACAO, 'D', 'Desbloqueado', 'B', 'Bloqueado') \"Situação\""
            " FROM KODRU_MAT.MATERIAL M LEFT JOIN KODRU_MAT.MATERIAL_FORNECEDOR MF ON MF.CODIGO_MATERIAL = M.CODIGO_MATERIAL"
            " LEFT JOIN KODRU_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL"
            " WHERE (MF.CODIGO_FORNECEDOR = " +
            FloatToStr(fornecedor) + " OR MF.CODIGO_FORNECEDOR IS NULL)";
    else
        s = "SELECT /*PRG #1757*/ M.NOME \"Nome\", M.CODIGO_MATERIAL \"Código\", P.SEQUENCIAL_PRODUTO \"Código Produto\","
            " DECODE(M.SITUACAO, 'D', 'Desbloqueado', 'B', 'Bloqueado') \"Situação\""
            " FROM KODRU_MAT.MATERIAL M LEFT JOIN KODRU_VEN.PRODUTO P ON P.CODIGO_MATERIAL = M.CODIGO_MATERIAL WHERE 1 = 1";
    // Appended with AND, which is why the plain list ends in WHERE 1 = 1 and the supplier's list
    // has its OR in parentheses; without them this condition would bind to the second half of the
    // OR alone.
    if (NumCategoria("SOLICITAR_BOLETIM_OCORRENCIA") == 1)
        s += " AND EXISTS (SELECT 1 FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI, KODRU_VEN.PRODUTO PB"
             " WHERE PB.SEQUENCIAL_PRODUTO = BI.SEQUENCIAL_PRODUTO AND PB.CODIGO_MATERIAL = M.CODIGO_MATERIAL)";
    Variant v;
    {
        // Blocked materials show in red while the search is open; the painting goes with it.
        TDBGrid* g = F_PesquisaGlobal2->DBGrid1;
        // The search form is shared, so its grid gets the former handler back when this block is
        // left, also when the search ends in an exception.
        struct Pintura {
            TDBGrid* g;
            TDrawColumnCellEvent antes;
            ~Pintura() { g->OnDrawColumnCell = antes; }
        } pintura{g, g->OnDrawColumnCell};
        // The test works on the text that the DECODE of both lists produces, "Bloqueado"; changing
        // that text or the column title "Situação" in the queries turns the red off without an
        // error. A list without the column is drawn as usual.
        g->OnDrawColumnCell = [g](TObject*, const TRect&, int, TColumn*, TGridDrawState Estado) {
            TDataSet* d = g->DataSet();
            TField* situacao = d ? d->FindField("Situação") : nullptr;
            if (std::optional<TColor> cor = CorGridPesquisa(situacao ? situacao->AsString() : "", Estado.Contains(gdSelected) && g->Focused()))
                g->Canvas()->Font()->SetColor(*cor);
        };
        // Both lists keep the material code as their second column, and the value that comes back
        // is written to CODIGO_MATERIAL below, so the order of the columns must not change.
        v = F_PesquisaGlobal2->Open(s, 2, 1, 1, pgWordSearch);
    }
    if (v.IsNullOrEmpty() || !MainTable) return;
    TField* f = MainTable->FieldByName("CODIGO_MATERIAL");
    // On a line whose material is fixed the search still opens, but the choice is dropped.
    if (f->ReadOnly) return;
    // A field takes a value only while its row is in edit or insert state. Assigning it from code
    // does not leave the control, so the exit is then called by hand to do for the chosen code
    // what it does for a typed one.
    if (!Editando()) MainTable->Edit();
    f->SetValue(v);
    DBEdit1Exit(DBEdit1);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::Edit1Exit(TObject*) {
    // Finds the material from the supplier's own code, then fills the unit, the list of units and,
    // on a new row, the warehouse. An empty box does nothing, so tabbing through it leaves the
    // line as it is. When the code is unknown the message is shown and the steps after it still
    // run, with the material the line already had.
    const std::string codigo = Trim(Edit1->Text());
    if (codigo.empty() || !MainTable || !Editando()) return;
    TField* material = MainTable->FieldByName("CODIGO_MATERIAL");
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ mf.codigo_material, m.nome FROM kodru_mat.material_fornecedor mf, kodru_mat.material m"
        " WHERE m.codigo_material = mf.codigo_material AND mf.codigo_fornecedor = :fornecedor"
        "   AND mf.codigo_material_fornecedor = :codigo ORDER BY mf.codigo_material");
    q->ParamByName("fornecedor")->SetAsFloat(NC("CODIGO_FORNECEDOR"));
    q->ParamByName("codigo")->SetAsString(codigo);
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Código Material Fornecedor não Cadastrado !", mtError, {mbOK});
        Foco(DBEdit1);
    } else {
        // A material that is fixed stays as it is; the supplier's code is recorded all the same.
        if (!material->ReadOnly) {
            Define("NOME_MATERIAL", q->Fields[1]->Value());
            Define("CODIGO_MATERIAL", q->Fields[0]->Value());
        }
        Define("CODIGO_MATERIAL_FORNECEDOR", Variant(codigo));
        // The next field to fill: the number of boxes where the line shows it, otherwise the
        // purchase quantity.
        Foco(DBEdit19->Visible() ? static_cast<TWinControl*>(DBEdit19) : DBEdit13);
    }
    // Read after both branches, so the steps below use the material the row now holds, whether
    // just found, fixed or unchanged.
    const Variant codigoMaterial = material->Value();
    // The unit and its description are a convenience: an error in the look-up is dropped and the
    // person can go on, while an abort still stops the exit.
    try {
        Variant unidade = BuscaValor("KODRU_MAT.MATERIAL", "CODIGO_UNIDADE_MEDIDA", "CODIGO_MATERIAL", "", codigoMaterial);
        Define("UNIDADE_ENTRADA", unidade);
        Define("DESC_UNIDADE_ENTRADA", BuscaValor("KODRU_MAT.UNIDADE_MEDIDA", "DESCRICAO", "CODIGO_UNIDADE_MEDIDA", "", unidade));
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
    }
    UnidadeCompra();
    // Reopened so that the unit box offers the conversions of the current material; a line without
    // a material asks for material 0.
    Q_Unidade->Close();
    Q_Unidade->ParamByName("material")->SetAsFloat(Num(codigoMaterial));
    Q_Unidade->Open();
    // Only a new row takes over the material's usual warehouse. A row being edited keeps the one
    // it was stored with.
    if (MainTable->State() == dsInsert && Num(codigoMaterial) != 0) {
        Variant almox = BuscaValor("KODRU_MAT.MATERIAL", "CODIGO_ALMOXARIFADO", "CODIGO_MATERIAL", "", codigoMaterial);
        if (almox.IsNullOrEmpty()) {
            MessageDlg("Este material não possui almoxarifado !", mtError, {mbOK});
            return;
        }
        Define("CODIGO_ALMOXARIFADO", almox);
    }
}

// The purchase unit of the material on this invoice, for a line without one; the function's
// errors leave the line as it was.
void TF_Nota_Entrada_Detalhe_Item_Novo::UnidadeCompra() {
    if (!T("CODIGO_UNIDADE_MEDIDA").empty()) return;
    try {
        QueryPtr q = Consulta("SELECT /*PRG #1757*/ KODRU_MAT.F_UNIDADE_COMPRA(:nota, :material) FROM DUAL");
        // Called with the invoice and the material of the row, so the material must already be in
        // place; Edit1Exit therefore calls this after filling it.
        q->ParamByName("nota")->SetAsInteger(static_cast<std::int64_t>(N("SEQUENCIAL_NOTA_ENTRADA")));
        q->ParamByName("material")->SetAsInteger(static_cast<std::int64_t>(N("CODIGO_MATERIAL")));
        q->Open();
        if (!q->IsEmpty()) Define("CODIGO_UNIDADE_MEDIDA", q->Fields[0]->Value());
    } catch (const EAbort&) {
        // An abort is a deliberate stop and goes on to the caller; the other errors end in the
        // empty handler below.
        throw;
    } catch (const Exception&) {
    }
}

// ---------------------------------------------------------------- direct application

// Pairs of a product of the line's material and one of its products in the material's own unit
// holding one per box.
double TF_Nota_Entrada_Detalhe_Item_Novo::ContaProdutosCaixaUnitaria() {
    // The result counts pairs, not products. With three products of which two are in the
    // material's unit with one per box, it is 3 x 2 = 6; when none qualifies it is 0, however many
    // products there are.
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ COUNT(*) FROM kodru_ven.produto p, kodru_ven.produto q, kodru_mat.material m"
                          " WHERE p.codigo_material = :m AND q.codigo_material = :m AND m.codigo_material = :m"
                          " AND q.codigo_unidade_medida = m.codigo_unidade_medida AND q.quantidade_caixa = 1");
    q->ParamByName("m")->SetAsFloat(N("CODIGO_MATERIAL"));
    q->Open();
    return Num(q->Fields[0]->Value());
}

void TF_Nota_Entrada_Detalhe_Item_Novo::VerificaAplicacaoDireta() {
    // Settles the box from the material's type: a product may not have it ticked, and a material
    // may have it forced by its own register. A code that is not found, or another type, changes
    // nothing.
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ NVL(aplicacao_direta, 0), tipo_material FROM kodru_mat.material"
                          " WHERE codigo_material = :m");
    q->ParamByName("m")->SetAsFloat(N("CODIGO_MATERIAL"));
    q->Open();
    if (q->IsEmpty()) return;
    const std::string tipo = q->Fields[1]->AsString();
    if (tipo == "P" && cbTipoAplicacao->Checked()) {
        MessageDlg("ATENÇÃO! Não é possível selecionar a opção Aplicação Direta pois se trata de um produto e Aplicação Direta "
                   "somente é permitido para Material e Serviço. Por favor verifique.",
                   mtError, {mbOK});
        cbTipoAplicacao->SetChecked(false);
        return;
    }
    // Materials on an order delivered into this invoice are left out, so their box stays as it
    // was. For the others, a material marked for direct application gets the mark and a locked
    // box; one without it gets the box unlocked. The query of the orders runs last, after the two
    // cheap tests.
    if (tipo == "M" && Editando() && !MaterialOrdemCompraEntregue(N("CODIGO_MATERIAL"), N("SEQUENCIAL_NOTA_ENTRADA"))) {
        if (Num(q->Fields[0]->Value()) == 1) {
            Define("APLICACAO_DIRETA", 1);
            cbTipoAplicacao->SetEnabled(false);
        } else {
            cbTipoAplicacao->SetEnabled(true);
        }
    }
}

void TF_Nota_Entrada_Detalhe_Item_Novo::cbTipoAplicacaoClick(TObject*) {
    // The data-aware box also fires when a row's value changes; only a person's click (the box
    // focused) may refuse or remove distribution lines.
    if (ActiveControl() != cbTipoAplicacao) return;
    TQuery* d = Distribuicao->Q_Objeto_Custo_Empenho;
    // While distribution lines exist the box cannot be cleared: by now it has already changed, so
    // it is ticked again before the message. The flag executandoNovo_, set by B_NovoClick, exempts
    // the change that comes with a new row.
    if (d->Active() && !d->IsEmpty() && Visible() && !executandoNovo_) {
        if (!cbTipoAplicacao->Checked()) cbTipoAplicacao->SetChecked(true);
        MessageDlg("Não é possível desabilitar esta opção, pois existe uma ou mais distribuições financeiras relacionadas !", mtError,
                   {mbOK});
        return;
    }
    if (!Visible()) return;
    // This may clear or lock the box, so the tests below read Checked again instead of keeping an
    // earlier value.
    VerificaAplicacaoDireta();
    // A category that asks for cost objects per item needs the distribution page whatever the box
    // says, so nothing is hidden or deleted here.
    if (NumCategoria("OBJETO_CUSTO_ITEM_NOTA_ENTRADA") != 0) {
        TabSheet2->SetTabVisible(true);
        Distribuicao->Abre();
    } else if (cbTipoAplicacao->Checked()) {
        TabSheet2->SetTabVisible(true);
        Distribuicao->Abre();
        DBMemo1->SetEnabled(true);
        DBMemo1->SetColor(clWhite);
        LiberaEdicaoControles(PageControl1, true);
    } else {
        TabSheet2->SetTabVisible(false);
        DBMemo1->SetEnabled(false);
        DBMemo1->SetColor(clMenu);
        // Reached with no distribution line on show, or while a new line is being made. The rows
        // are found by invoice, material and warehouse, not by item number. The COMMIT stands
        // inside the block, so the deletion is final at once and a later rollback does not undo
        // it.
        vs::itens::Executa(
            "BEGIN DELETE /*PRG #1757*/ FROM kodru_mat.objeto_custo_item_entrada WHERE sequencial_nota_entrada = :n"
            " AND codigo_material = :m AND codigo_almoxarifado = :a; COMMIT; END;",
            {{"n", Variant(N("SEQUENCIAL_NOTA_ENTRADA"))}, {"m", Variant(N("CODIGO_MATERIAL"))},
             {"a", Variant(N("CODIGO_ALMOXARIFADO"))}});
        // Closed and opened again so that the page shows the rows as they are after the deletion.
        d->Close();
        d->Open();
    }
    AjustaForm();
}

// ---------------------------------------------------------------- warehouse

void TF_Nota_Entrada_Detalhe_Item_Novo::b_almoxarifadoClick(TObject*) {
    Foco(DBEdit11);
    F_PesquisaGlobal->Query->SQL.Clear();
    // Offers the warehouses of the invoice's company that hold an active stock record of the
    // line's material, so the material has to be filled first.
    F_PesquisaGlobal->Query->SQL.Add(
        "SELECT /*PRG #1757*/ A.NOME \"Nome\", A.CODIGO_ALMOXARIFADO \"Código\" FROM KODRU_MAT.V_ALMOXARIFADO A,"
        " KODRU_MAT.ESTOQUE E WHERE E.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO AND A.CODIGO_EMPRESA = :empresa"
        " AND E.CODIGO_MATERIAL = :codigo_material AND E.ATIVO = 1");
    F_PesquisaGlobal->Query->ParamByName("empresa")->SetAsFloat(NC("CODIGO_EMPRESA"));
    F_PesquisaGlobal->Query->ParamByName("codigo_material")->SetAsFloat(N("CODIGO_MATERIAL"));
    // The warehouse code is the second column of the list above.
    F_PesquisaGlobal->ResultField = 2;
    F_PesquisaGlobal->WordSearch = false;
    Variant v = F_PesquisaGlobal->Open();
    if (v.IsNullOrEmpty() || !MainTable) return;
    if (!Editando()) MainTable->Edit();
    MainTable->FieldByName("CODIGO_ALMOXARIFADO")->SetValue(v);
    // Runs the same check as for a typed code, so a chosen warehouse can still be refused, and
    // fills the name.
    DBEdit11Exit(DBEdit11);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::DBEdit11Exit(TObject*) {
    // A locked field, or a row that is only being looked at, is not checked, so an old line can be
    // passed through without a message.
    if (!DBEdit11->Enabled() || DBEdit11->ReadOnly() || !Editando()) return;
    // A new row may not carry its company yet, so the invoice's is used; a stored row is checked
    // against its own.
    const double empresa = MainTable->State() == dsInsert ? NC("CODIGO_EMPRESA") : N("CODIGO_EMPRESA");
    std::string nome;
    if (N("CODIGO_ALMOXARIFADO") > 0) {
        // The invoice's own check, when it gives one, also knows the company and the material.
        // Without it the warehouse merely has to exist, and the message is shown here.
        if (Contexto.ValidaAlmoxarifado) {
            nome = Contexto.ValidaAlmoxarifado(N("CODIGO_ALMOXARIFADO"), empresa, N("CODIGO_MATERIAL"));
        } else {
            nome = VarToStr(BuscaValor("kodru_mat.almoxarifado", "nome", "codigo_almoxarifado", "", N("CODIGO_ALMOXARIFADO")));
            if (nome.empty()) MessageDlg("Almoxarifado não encontrado ou não cadastrado!", mtWarning, {mbOK});
        }
        // An empty name is the sign of refusal in both branches; the abort stops the exit and
        // whatever called it.
        if (nome.empty()) Abort();
    }
    // Reached with an empty name only when the code is 0 or less; the old name is then cleared, so
    // it does not stay beside an empty code.
    Define("NOME_ALMOXARIFADO", nome.empty() ? Variant::Null() : Variant(nome));
}

bool TF_Nota_Entrada_Detalhe_Item_Novo::ValidaNotaAlmoxarifado() {
    QueryPtr q = Consulta(
        "SELECT /*PRG #1757*/ IRP.ID_RECEPCAO_PRODUTO, IRP.CODIGO_ALMOXARIFADO ALMOXARIFADO_RECEPCAO, N.SEQUENCIAL_NOTA_ENTRADA,"
        " N.NOTA_ENTRADA, N.SERIE, N.CODIGO_EMPRESA, N.CODIGO_FORNECEDOR, N.DATA_EMISSAO, I.SEQUENCIAL_NOTA_ENTRADA ITEM_NOTA,"
        " I.CODIGO_MATERIAL, A.NOME NOME_ALMOXARIFADO FROM KODRU_VEN.ITEM_RECEPCAO_PRODUTO IRP, KODRU_MAT.ITEM_ENTRADA I,"
        " KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.ALMOXARIFADO A WHERE I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA"
        " AND IRP.CODIGO_ALMOXARIFADO = I.CODIGO_ALMOXARIFADO AND A.CODIGO_ALMOXARIFADO = IRP.CODIGO_ALMOXARIFADO"
        " AND N.CODIGO_EMPRESA = :CODIGO_EMPRESA AND N.CODIGO_FORNECEDOR = :ENTIDADE AND N.NOTA_ENTRADA = :NOTA_ENTRADA"
        " AND N.SERIE = :SERIE");
    q->ParamByName("CODIGO_EMPRESA")->SetAsFloat(NC("CODIGO_EMPRESA"));
    q->ParamByName("ENTIDADE")->SetAsFloat(NC("CODIGO_FORNECEDOR"));
    q->ParamByName("NOTA_ENTRADA")->SetAsString(VarToStr(Cabecalho("NOTA_ENTRADA")));
    q->ParamByName("SERIE")->SetAsString(VarToStr(Cabecalho("SERIE")));
    q->Open();
    if (T("CODIGO_MATERIAL").empty()) return true;
    // When no reception matches the invoice, the columns read as 0, so a line with an ordinary
    // material code passes the tests below.
    auto col = [&](const char* c) { return q->IsEmpty() ? 0.0 : Num(q->FieldByName(c)->Value()); };
    if (N("CODIGO_ALMOXARIFADO") == col("ALMOXARIFADO_RECEPCAO")) return true;
    // A difference counts only for the same material. Against a reception row of material 100 in
    // warehouse 5, a line of material 100 in warehouse 7 is refused, while a line of material 200
    // passes.
    if (N("CODIGO_MATERIAL") != col("CODIGO_MATERIAL")) return true;
    Variant emissao = q->FieldByName("DATA_EMISSAO")->Value();
    MessageDlg(Format("O Almoxarifado: %s - %s está Divergente do Almoxarifado %s - %s Informado nos Itens da Nota: %s Série: %s "
                      "Emitida Dia: %s Por Favor, Verifique o Almoxarifado!",
                      {DBEdit11->Text(), VarToStr(Campo("NOME_ALMOXARIFADO") ? Campo("NOME_ALMOXARIFADO")->Value() : Variant()),
                       q->FieldByName("ALMOXARIFADO_RECEPCAO")->AsString(), q->FieldByName("NOME_ALMOXARIFADO")->AsString(),
                       q->FieldByName("NOTA_ENTRADA")->AsString(), q->FieldByName("SERIE")->AsString(),
                       emissao.IsNullOrEmpty() ? std::string() : DateToStr(emissao.AsDateTime())}),
               mtError, {mbOK});
    // A refusal reaches the caller as an abort, not as a result of false.
    Abort();
}

// ---------------------------------------------------------------- shipment note

void TF_Nota_Entrada_Detalhe_Item_Novo::btnNotaRemessaClick(TObject*) {
    if (!btnNotaRemessa->Enabled()) return;
    Foco(edtNotaRemessa);
    // DISTINCT drops a note repeated by the joins; Oracle then accepts only selected columns in
    // the ORDER BY, so the date has to stay in the list. The note number stands first because it
    // is the value taken.
    Variant v = F_PesquisaGlobal2->Open("SELECT /*PRG #1757*/ DISTINCT NS.NOTA_SAIDA \"Nota Saída\", NS.DATA_SAIDA \"Data Saída\"" +
                                            NotasRemessa(NC("CODIGO_FORNECEDOR"), N("CODIGO_MATERIAL")) + " ORDER BY NS.DATA_SAIDA",
                                        1, 1, 1, pgWordSearch);
    if (v.IsNullOrEmpty() || !MainTable) return;
    if (!Editando()) MainTable->Edit();
    // The row gets the number the person sees; the exit called next finds the note's internal
    // sequence for it.
    MainTable->FieldByName("NOTA_REMESSA")->SetValue(v);
    edtNotaRemessaExit(edtNotaRemessa);
}

void TF_Nota_Entrada_Detalhe_Item_Novo::edtNotaRemessaExit(TObject*) {
    if (!MainTable || !MainTable->Active()) return;
    if (Trim(edtNotaRemessa->Text()).empty()) {
        Define("SEQUENCIAL_NOTA_SAIDA", Variant::Null());
        return;
    }
    // The same conditions as the look-up list, so a typed number is accepted only if the list
    // would offer it.
    QueryPtr q = Consulta("SELECT /*PRG #1757*/ NS.SEQUENCIAL_NOTA_SAIDA" +
                          NotasRemessa(NC("CODIGO_FORNECEDOR"), N("CODIGO_MATERIAL")) + " AND NS.NOTA_SAIDA = :nota");
    q->ParamByName("nota")->SetAsFloat(TextoParaValor(Trim(edtNotaRemessa->Text()), -1));
    q->Open();
    if (q->IsEmpty()) {
        MessageDlg("Atenção! Nota Remessa não localizada. Por favor verifique.", mtInformation, {mbOK});
        // Cleared before the abort, so the line does not keep the sequence of a note entered
        // earlier beside a number that was not found.
        Define("SEQUENCIAL_NOTA_SAIDA", Variant::Null());
        Abort();
    }
    Define("SEQUENCIAL_NOTA_SAIDA", q->Fields[0]->Value());
}
