// Smaller services of the invoice editor that the header rules, the items and the closing road
// call: the physical reception, the stamped number, the warehouse check, the item search and
// selection, the header's reload and the totals taken from the items.

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "src/invoice_items/LinhaItem.h"
#include "src/invoices/FechaNotaEntrada.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"

using namespace nota_entrada_detalhe;

// True only when the category of the header has the flag stored as 1. NVL turns a null flag into
// 0, so null and 0 both give false.
bool TF_Nota_Entrada_Detalhe_Novo::validar_emissao_compra() {
    TConsultaTemp c("SELECT /*PRG #1754*/ NVL(VALIDAR_EMISSAO_ORDEM_COMPRA,0) V FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA "
                    "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                    {{"C", Cabecalho()->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value()}});
    // The row may be missing: a header without a category binds null, and "= NULL" matches
    // nothing. Emptiness is therefore tested before the field is read, and no row means no
    // validation.
    return !c.q->IsEmpty() && Num(c.q, "V") == 1;
}

// ---------------------------------------------------------------- physical reception

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton7Click(TObject*) {
    // Offers the receptions of the header's company and supplier that no invoice has claimed,
    // neither by number and series nor by reception id. The chosen key then goes through the same
    // check as a typed one.
    TDataSet* cab = Cabecalho();
    if (DBEdit16->CanFocus()) DBEdit16->SetFocus();
    // The dialog takes no parameters: only keys read from the database enter its text.
    std::string sql =
        "SELECT /*PRG #1754*/ R.ID_RECEPCAO_PRODUTO \"Código Recepção\", R.DATA_RECEPCAO \"Data\", R.NUMERO_ROMANEIO \"Nº Romaneio\" "
        "FROM KODRU_VEN.RECEPCAO_PRODUTO R WHERE R.CODIGO_EMPRESA = " +
        FloatToStr(Num(cab, "CODIGO_EMPRESA")) + " AND R.ID_ENTIDADE = (SELECT F.ID_ENTIDADE FROM KODRU_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = " +
        FloatToStr(Num(cab, "CODIGO_FORNECEDOR")) +
        ") AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N WHERE (N.NOTA_ENTRADA = R.NUMERO_NOTA_ENTRADA AND N.SERIE = R.SERIE) "
        "OR N.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO)";
    // A null or empty choice returns before the header is put in edit mode, so closing the look-up
    // without choosing leaves the header as it was.
    Variant v = F_PesquisaGlobal5->Open(sql, 1, 1, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    Poe(cab, "ID_RECEPCAO_PRODUTO", v);
    // Writing the field from code is not the user leaving it, so the exit check is called by hand;
    // without it a picked key would skip the rules a typed key must meet.
    DBEdit16Exit(DBEdit16);
}

// Accepts the reception when it belongs to the header's company and supplier and no other invoice
// holds it. The invoice's own key is left out of both searches (<> :K), so reopening a saved
// invoice does not make it clash with itself.
void TF_Nota_Entrada_Detalhe_Novo::DBEdit16Exit(TObject*) {
    TDataSet* cab = Cabecalho();
    if (Nulo(cab, "ID_RECEPCAO_PRODUTO")) return;
    TField* f = cab->FieldByName("ID_RECEPCAO_PRODUTO");
    // Tells whether the reception is new to this invoice. With 15 stored, retyping 15 gives 0 and
    // the search by reception id is skipped; changing it to 16 gives 1 and the id must be free.
    // The search by number and series runs in both cases.
    bool outraNota = cab->State() == dsInsert || VarToStr(f->OldValue()) != VarToStr(f->Value());
    TConsultaTemp r(
        "SELECT /*PRG #1754*/ COUNT(*) FROM KODRU_VEN.RECEPCAO_PRODUTO R, KODRU_MAT.FORNECEDOR F "
        "WHERE R.ID_RECEPCAO_PRODUTO = :R AND R.CODIGO_EMPRESA = :E AND F.CODIGO_FORNECEDOR = :F AND R.ID_ENTIDADE = F.ID_ENTIDADE "
        "AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.NOTA_ENTRADA = R.NUMERO_NOTA_ENTRADA AND N.SERIE = R.SERIE "
        "AND N.SEQUENCIAL_NOTA_ENTRADA <> :K) "
        "AND (:OUTRA = 0 OR NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO "
        "AND N.SEQUENCIAL_NOTA_ENTRADA <> :K))",
        {{"R", f->Value()},
         {"E", cab->FieldByName("CODIGO_EMPRESA")->Value()},
         {"F", cab->FieldByName("CODIGO_FORNECEDOR")->Value()},
         {"K", Variant(Num(cab, "SEQUENCIAL_NOTA_ENTRADA"))},
         {"OUTRA", Variant(outraNota ? 1 : 0)}});
    // COUNT(*) without GROUP BY gives one row even when nothing matches, so the first field can be
    // read without an empty test.
    if (r.q->Fields[0]->AsInteger() > 0) return;
    CabecalhoEmEdicao();
    // Cleared before the refusal is raised, so the rejected key does not stay in the header.
    f->Clear();
    Recusa("Recepção do Produto não informada no Sistema!", mtWarning, DBEdit16);
}

// ---------------------------------------------------------------- stamped number and warehouse

void TF_Nota_Entrada_Detalhe_Novo::DBETimbradoExit(TObject*) {
    // Leaving the field while only browsing must not write to the header, so the look-up of the
    // number's control id and expiry date runs in edit mode only.
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    // The id and the date are derived from the number; when it is emptied they are emptied too, or
    // they would still describe the previous number.
    if (Nulo(cab, "NUMERO_TIMBRADO")) {
        Poe(cab, "ID_CONTROLE_TIMBRADO", Variant::Null());
        Poe(cab, "DATA_VALIDADE", Variant::Null());
        return;
    }
    // The supplier takes precedence; the client is used only when the header has no supplier. The
    // same choice selects the query that finds the party's entity.
    bool fornecedor = !Nulo(cab, "CODIGO_FORNECEDOR");
    Variant parte = cab->FieldByName(fornecedor ? "CODIGO_FORNECEDOR" : "CODIGO_CLIENTE")->Value();
    TConsultaTemp e(fornecedor ? "SELECT E.TIPO_ENTIDADE FROM KODRU_MAT.FORNECEDOR P, KODRU_VEN.ENTIDADE E "
                                 "WHERE P.ID_ENTIDADE = E.ID_ENTIDADE AND P.CODIGO_FORNECEDOR = :P"
                               : "SELECT E.TIPO_ENTIDADE FROM KODRU_FIN.CLIENTE P, KODRU_VEN.ENTIDADE E "
                                 "WHERE P.ID_ENTIDADE = E.ID_ENTIDADE AND P.CODIGO_CLIENTE = :P",
                    {{"P", parte}});
    // For an entity of type "E" the typed number is not looked up in CONTROLE_TIMBRADO.
    if (!e.q->IsEmpty() && Txt(e.q, "TIPO_ENTIDADE") == "E") return;
    // Finds the number under the supplier itself or under a supplier that shares its entity with
    // the client. With no supplier, :F is null and matches nothing, so the client branch decides.
    // The rows come by expiry date and the first is used: of two matches, the one that expires
    // earlier.
    TConsultaTemp t(
        "SELECT T.ID_CONTROLE_TIMBRADO, T.DATA_VALIDADE FROM KODRU_FIS.CONTROLE_TIMBRADO T WHERE T.NUMERO_TIMBRADO = :N "
        "AND (T.CODIGO_FORNECEDOR = :F OR T.CODIGO_FORNECEDOR IN (SELECT F.CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR F, "
        "KODRU_FIN.CLIENTE C WHERE F.ID_ENTIDADE = C.ID_ENTIDADE AND C.CODIGO_CLIENTE = :C)) ORDER BY T.DATA_VALIDADE",
        {{"N", cab->FieldByName("NUMERO_TIMBRADO")->Value()},
         {"F", cab->FieldByName("CODIGO_FORNECEDOR")->Value()},
         {"C", cab->FieldByName("CODIGO_CLIENTE")->Value()}});
    // The two writes below read the found row without another test, so they rely on Recusa not
    // returning here.
    if (t.q->IsEmpty()) Recusa("Número Timbrado inválido ou não cadastrado! Por favor, verifique!", mtError);
    Poe(cab, "ID_CONTROLE_TIMBRADO", t.q->FieldByName("ID_CONTROLE_TIMBRADO")->Value());
    Poe(cab, "DATA_VALIDADE", t.q->FieldByName("DATA_VALIDADE")->Value());
}

// Passes the arguments on unchanged, so the form and other callers of ValidaAlmoxarifadoItem share
// one rule and get the same text back.
std::string TF_Nota_Entrada_Detalhe_Novo::ValidaAlmoxarifado(double codigo_almoxarifado, double codigo_empresa, double codigo_material,
                                                             double nota) {
    return ValidaAlmoxarifadoItem(codigo_almoxarifado, codigo_empresa, codigo_material, nota);
}

// ---------------------------------------------------------------- items tab

void TF_Nota_Entrada_Detalhe_Novo::edtPesqChange(TObject*) {
    // Runs at each change of the search text and moves the item cursor to the first match within
    // the current invoice.
    std::string texto = edtPesq->Text();
    // An empty text returns here, so clearing the box, as the field chooser and the handler below
    // do, starts no search.
    if (texto.empty() || !Q_Item_Entrada->Active()) return;
    Variant chave = Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value();
    // With loPartialKey the start of a name is enough, in upper or lower case: "par" finds
    // "Parafuso".
    TLocateOptions opcoes{loCaseInsensitive, loPartialKey};
    // The literal must equal the item MontaAbas adds to the box; with another caption the search
    // would go by name.
    if (cbCampoPesq->Text() == "Código") {
        // -1 marks text that is not a number. "12" gives 12 and is searched; "abc" gives -1 and
        // brings the message; a typed "-1" is let through by the second test, while "-5" is
        // refused like text.
        double numero = StrToFloatDef(texto, -1);
        if (numero < 0 && Trim(texto) != "-1") {
            MessageDlg("O valor inserido não é válido. Por favor, insira um número ou escolha a opção \"DESCRIÇÃO\" no campo de Pesquisa",
                       mtInformation, TMsgDlgButtons{mbOK});
            numero = 0;
        }
        try {
            // A failed search empties the box instead of showing the user an error.
            Q_Item_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA;CODIGO_MATERIAL", VarArrayOf({chave, Variant(numero)}), opcoes);
        } catch (Exception&) {
            edtPesq->SetText("");
        }
    } else {
        Q_Item_Entrada->Locate("SEQUENCIAL_NOTA_ENTRADA;NOME_MATERIAL", VarArrayOf({chave, Variant(texto)}), opcoes);
    }
}

void TF_Nota_Entrada_Detalhe_Novo::marcaItens(int Marca) {
    // Sets SELECIONADO of every item of the open query to Marca; the buttons built in MontaAbas
    // pass 1 to tick and 0 to untick.
    if (!Q_Item_Entrada->Active()) return;
    int linha = 0;
    // Keeps the grid from following the cursor through every row; the guard below turns the
    // controls on again.
    Q_Item_Entrada->DisableControls();
    // Its destructor restores the position, the controls and vSelecao on every way out, an
    // exception in the middle of the loop included.
    struct Volta {
        TF_Nota_Entrada_Detalhe_Novo* f;
        int& linha;
        ~Volta() {
            TQuery* q = f->Q_Item_Entrada;
            // linha is still 0 if reading the position failed, and then the first row is taken. An
            // empty query has no row to return to.
            if (!q->IsEmpty()) q->SetRecNo(linha > 0 ? linha : 1);
            q->EnableControls();
            f->vSelecao = false;
        }
    } volta{this, linha};
    // Read after the guard is made, which works because the guard holds a reference: from row 7
    // the loop runs to the end and the guard goes back to 7.
    linha = Q_Item_Entrada->RecNo();
    // Every item is ticked: the rows not read yet in one statement, not a window at a time.
    Q_Item_Entrada->FetchAll();
    for (Q_Item_Entrada->First(); !Q_Item_Entrada->Eof(); Q_Item_Entrada->Next()) {
        Q_Item_Entrada->Edit();
        Q_Item_Entrada->FieldByName("SELECIONADO")->SetAsInteger(Marca);
        // Raised before Post, so anything that runs during the Post sees it as true; the guard
        // lowers it after the last row.
        vSelecao = true;
        Q_Item_Entrada->Post();
    }
}

// ---------------------------------------------------------------- header reload and totals

void TF_Nota_Entrada_Detalhe_Novo::RecarregaCabecalho() {
    // Closes and opens the header query to read it afresh, then returns to the same invoice.
    TDataSet* cab = Cabecalho();
    // The header panel stays disabled while its query is closed, and the guard enables it again
    // even if Open throws.
    Panel1->SetEnabled(false);
    struct Volta {
        TPanel* p;
        ~Volta() { p->SetEnabled(true); }
    } volta{Panel1};
    // The key must be taken before Close, since there is no current record to read afterwards.
    Variant chave = cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value();
    cab->Close();
    cab->Open();
    cab->Locate("SEQUENCIAL_NOTA_ENTRADA", chave);
}

// True when at least one occurrence report of the invoice leads to an order whose charge kind has
// type 'CT'.
bool TF_Nota_Entrada_Detalhe_Novo::PossuiBOPedidoCartao(double Sequencial) {
    TConsultaTemp q("SELECT /*PRG #1754*/ COUNT(*) FROM kodru_ven.boletim_ocorrencia_dev b, kodru_ven.pedido p, kodru_fin.especie_cobranca e "
                    "WHERE b.sequencial_nota_entrada = :N AND p.sequencial_pedido = b.sequencial_pedido "
                    "AND e.id_especie_cobranca = p.id_especie_cobranca AND e.tipo = 'CT'",
                    {{"N", Variant(Sequencial)}});
    return q.q->Fields[0]->AsInteger() > 0;
}

// Enables the financial rule only when Editavel is true and no card order is tied to the invoice.
// With Escolhe, a card order also sets the rule to "R". While the group is hidden nothing is
// queried or changed.
void TF_Nota_Entrada_Detalhe_Novo::RegraFinanceiraPeloCartao(bool Editavel, bool Escolhe) {
    if (!GRB_RegraFinanceira->Visible()) return;
    TDataSet* cab = Cabecalho();
    const bool cartao = PossuiBOPedidoCartao(Num(cab, "SEQUENCIAL_NOTA_ENTRADA"));
    if (cartao && Escolhe) {
        // Written only in edit mode and only when the value differs, so a header already at "R"
        // gets no needless change.
        if (EmEdicao() && Txt(cab, "REGRA_FINANCEIRA_DEVOLUCAO") != "R") Poe(cab, "REGRA_FINANCEIRA_DEVOLUCAO", Variant("R"));
        // Index 0 is "Reembolso", whose stored value is "R"; this depends on the order in which
        // MontaCabecalho adds the options.
        cxDB_RegraFinanceira->SetItemIndex(0);
    }
    cxDB_RegraFinanceira->SetEnabled(Editavel && !cartao);
}

// Brings the item sums into the header, saves it and leaves it in edit mode again, so the caller
// can go on changing fields.
void TF_Nota_Entrada_Detalhe_Novo::AtualizaValorNota() {
    TDataSet* cab = Cabecalho();
    // SUM over no rows is null, hence NVL: items with freight 10 and 5 give 15, an invoice without
    // items gives 0. Only items already in the table count.
    TConsultaTemp s("SELECT NVL(SUM(valor_icms_st),0) ST, NVL(SUM(valor_frete),0) FRETE, NVL(SUM(valor_imposto_importacao),0) II, "
                    "NVL(SUM(QBCMONORETEN),0) QBC, NVL(SUM(VICMSMONORETEN),0) VICMS, NVL(SUM(VALOR_FCP_ST),0) FCP, "
                    "NVL(SUM(VALOR_FCP_ST_RET),0) FCPRET FROM kodru_mat.item_entrada WHERE sequencial_nota_entrada = :N",
                    {{"N", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}});
    CabecalhoEmEdicao();
    // Header field first, alias of the sum second. The sums are read by alias, so the order here
    // need not follow the SELECT, but a new total needs an entry in both.
    const std::pair<const char*, const char*> campos[] = {{"SUBSTITUICAO_ICMS", "ST"}, {"FRETE", "FRETE"}, {"VALOR_IMPOSTO_IMPORTACAO", "II"},
                                                          {"VICMSMONORETEN", "VICMS"}, {"QBCMONORETEN", "QBC"}, {"VALOR_FCP_ST", "FCP"},
                                                          {"VALOR_FCP_ST_RET", "FCPRET"}};
    for (const auto& [campo, soma] : campos) Poe(cab, campo, s.q->FieldByName(soma)->Value());
    Grava();
    CabecalhoEmEdicao();
}

// ---------------------------------------------------------------- automatic reimbursement

void TF_Nota_Entrada_Detalhe_Novo::calculaRessarcimentoAutomatico() {
    // Hands the invoice key, supplier CNPJ, company, current reimbursement and total to
    // RessarcimentoAutomaticoNota, then writes its result to the header. The header is not posted
    // here.
    TDataSet* cab = Cabecalho();
    const double valor = RessarcimentoAutomaticoNota(V_Ressarcimento_Automatico, Num(cab, "SEQUENCIAL_NOTA_ENTRADA"),
                                                     Txt(cab, "CGC_FORNECEDOR"), Num(cab, "CODIGO_EMPRESA"),
                                                     Num(cab, "VALOR_RESSARCIMENTO"), Num(cab, "VALOR_TOTAL"));
    // A record already being edited or inserted is left in its state.
    if (cab->State() != dsEdit && cab->State() != dsInsert) cab->Edit();
    Poe(cab, "VALOR_RESSARCIMENTO", Variant(valor));
}

// ---------------------------------------------------------------- composed products

bool TF_Nota_Entrada_Detalhe_Novo::existemItensCompostos() {
    // Counts the items whose product has ROMANEIO_COMPOSICAO = 1, or has it 0 or null but owns at
    // least one COMPOSICAO row. A material without a PRODUTO row drops out in the join and does
    // not count.
    TConsultaTemp c("SELECT /*PRG #1754*/ COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_MAT.MATERIAL M, KODRU_VEN.PRODUTO P "
                    "WHERE M.CODIGO_MATERIAL = I.CODIGO_MATERIAL AND P.CODIGO_MATERIAL = M.CODIGO_MATERIAL "
                    "AND I.SEQUENCIAL_NOTA_ENTRADA = :p_sequencial_nota_entrada "
                    "AND (NVL(P.ROMANEIO_COMPOSICAO,0) = 1 OR (NVL(P.ROMANEIO_COMPOSICAO,0) = 0 AND EXISTS (SELECT 1 "
                    "FROM KODRU_VEN.COMPOSICAO C WHERE C.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO)))",
                    {{"p_sequencial_nota_entrada", Variant(Num(Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"))}});
    return c.q->Fields[0]->AsInteger() > 0;
}
