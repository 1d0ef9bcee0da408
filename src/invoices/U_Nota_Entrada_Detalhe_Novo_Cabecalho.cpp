// The header fields of the invoice editor: the party (supplier or customer) with its rural
// property and carrier proposal, company, currency, requester, transport company and modality,
// freight places, document model and series, the CFOP box, the commitment and cost object, and
// the totals. Every typed value reaches the database as a bound parameter.

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Rateio.h"

using namespace nota_entrada_detalhe;

namespace {

// The code and the CNPJ are joined by OR, so the caller gives a filler to the key it is not
// searching by. A search by CNPJ binds the code as 0, and a search by code binds an empty CNPJ.
const char* const kPesquisaFornecedor =
    " SELECT /*PRG #1754*/ codigo_fornecedor, Razao_Social, CGC, UF, ID_ENTIDADE FROM KODRU_MAT.FORNECEDOR "
    " WHERE CODIGO_FORNECEDOR = :CODIGO_FORNECEDOR     OR CGC = :CGC_FORNECEDOR ";
// Same contract as the supplier statement, over the customer table. The row carries ID_ENTIDADE
// because the active check is made on the entity and not on the customer code.
const char* const kPesquisaCliente =
    " SELECT /*PRG #1754*/ codigo_cliente, Razao_Social, UF, cgc, id_entidade FROM KODRU_FIN.CLIENTE "
    "  WHERE CODIGO_CLIENTE = :codigo_cliente     OR CGC = :CGC_CLIENTE ";

// First column of the first row. No row and a row whose column is null both give Null, so a caller
// that must tell them apart has to run its own query.
Variant Busca(const std::string& sql, const TValores& valores) {
    TConsultaTemp q(sql, valores);
    return q.q->IsEmpty() ? Variant::Null() : q.q->Fields[0]->Value();
}

// A global look-up: statement, result column, word search.
Variant PesquisaGlobal(const std::string& sql, int ResultField, bool WordSearch) {
    // The dialog is shared by the look-ups of this form, so the statement of the previous search
    // is closed before its text is replaced.
    F_PesquisaGlobal->Query->Close();
    F_PesquisaGlobal->Query->SQL.SetText(sql);
    // Columns are counted from 1: the company search passes 1 because its code comes first, the
    // currency search 2 because the description does. Reordering a select list means changing this
    // number too.
    F_PesquisaGlobal->ResultField = ResultField;
    // Goes with the statement text: the callers that pass true have a :wordsearch parameter in
    // their SQL, and those that pass false have none.
    F_PesquisaGlobal->WordSearch = WordSearch;
    return F_PesquisaGlobal->Open();
}

// A hidden or disabled control cannot take the focus, so the request is dropped and the search
// that called goes on without it.
void Foca(TWinControl* c) {
    if (c->CanFocus()) c->SetFocus();
}

}  // namespace

// ---------------------------------------------------------------- party

bool TF_Nota_Entrada_Detalhe_Novo::FornecedorLigado() const {
    // The field bound to DBEdit1 is itself the supplier/customer switch; there is no separate
    // flag. HabilitaFornecedorOuCliente changes it, and the searches, the property check and the
    // origin-invoice list all branch on the answer.
    return UpperCase(DBEdit1->DataField()) == "CODIGO_FORNECEDOR";
}

// 1 means customer and any other value supplier. Caption, code, CNPJ and name are rebound
// together; rebinding one alone would show the key of one party beside the name of the other.
void TF_Nota_Entrada_Detalhe_Novo::HabilitaFornecedorOuCliente(int Devolucao) {
    bool cliente = Devolucao == 1;
    Label1->SetCaption(cliente ? "Cliente" : "Fornecedor");
    DBEdit1->SetDataField(cliente ? "CODIGO_CLIENTE" : "CODIGO_FORNECEDOR");
    DBEdtCNPJPessoa->SetDataField(cliente ? "CGC_CLIENTE" : "CGC_FORNECEDOR");
    DBText1->SetDataField(cliente ? "RAZAO_SOCIAL_CLIENTE" : "RAZAO_SOCIAL_FORNECEDOR");
}

// Despite its name the variable holds the supplier's code at entry, not a CNPJ. PesquisaFornecedor
// compares it with the code at exit to see whether there is anything to search.
void TF_Nota_Entrada_Detalhe_Novo::DBEdit1Enter(TObject*) {
    vCGCFornecedorold = Txt(Cabecalho(), "CODIGO_FORNECEDOR");
    exibeCamposTransparentes();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit1Change(TObject* Sender) {
    auto* c = dynamic_cast<TWinControl*>(Sender);
    // The focus test separates typing from writes made by the program: a code put in by a search
    // while the focus is elsewhere does not clear the accounts below.
    if (!c || !c->Focused() || !EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    // The accounts were chosen for the former party, so the first typed change drops them. The
    // null test keeps later keystrokes from writing the field again.
    if (valida_comissao && !Nulo(cab, "ID_CONTA_CORRENTE_AGENTE")) Poe(cab, "ID_CONTA_CORRENTE_AGENTE", Variant::Null());
    if ((valida_comissao_compra || valida_fechamento_frete_compra) && !Nulo(cab, "ID_CONTA_CORRENTE_ENTIDADE"))
        Poe(cab, "ID_CONTA_CORRENTE_ENTIDADE", Variant::Null());
}

// Both party exits: the code field searches by code, the CNPJ field by CNPJ.
void TF_Nota_Entrada_Detalhe_Novo::SaidaParte(TWinControl* Campo) {
    TDataSet* cab = Cabecalho();
    // Run on each way out, so the next exit compares with the code the header holds now, and the
    // code left by the magnifier search is used up.
    auto lembra = [&] {
        vCGCFornecedorold = Txt(cab, "CODIGO_FORNECEDOR");
        codigo_fornecedor_pesquisa_lupa = 0;
    };
    // Outside edit mode nothing may be written, so the exit just remembers the code and refreshes
    // the hints.
    if (!EmEdicao()) {
        lembra();
        exibeCamposTransparentes();
        return;
    }
    try {
        TDBEdit* campo = static_cast<TDBEdit*>(Campo);
        TDBEdit* outro = Campo == DBEdit1 ? DBEdtCNPJPessoa : DBEdit1;
        // A key field that was emptied empties the other one too. Without this, blanking the code
        // would leave the old CNPJ standing beside an absent party.
        if (Nulo(cab, campo->DataField())) Poe(cab, outro->DataField(), Variant::Null());
        // Set before the search, which reads it twice: to choose between code and CNPJ as the key,
        // and as the control handed over with a refusal.
        ctrl = Campo;
        if (FornecedorLigado()) PesquisaFornecedor();
        else PesquisaCliente();
        if (!Nulo(cab, "ID_PROPRIEDADE_RURAL")) {
            Variant uf = Busca(
                "SELECT /*PRG #6753*/ p.*, c.uf FROM kodru_ven.v_propriedade_rural p, kodru_fin.cep ce, kodru_fin.cidade c "
                "WHERE p.cep = ce.cep(+) AND ce.codigo_cidade = c.id_cidade(+) AND p.id_propriedade_rural = :P",
                {{"P", cab->FieldByName("ID_PROPRIEDADE_RURAL")->Value()}});
            if (!uf.IsNullOrEmpty()) Poe(cab, "UF_CLIENTE_FORNECEDOR", uf);
        }
        // Either code changing counts as a new party, so a switch from supplier to customer also
        // brings a new carrier proposal.
        if (Num(cab, "CODIGO_CLIENTE") != v_codigo_cliente_old || Num(cab, "CODIGO_FORNECEDOR") != v_codigo_fornecedor_old)
            SugereTransportadora();
        // Updated after the proposal, because SugereTransportadora compares with these same two
        // values and would see no change if they were already equal.
        v_codigo_cliente_old = Num(cab, "CODIGO_CLIENTE");
        v_codigo_fornecedor_old = Num(cab, "CODIGO_FORNECEDOR");
        lembra();
        exibeCamposTransparentes();
    } catch (...) {
        // An exception in the search still leaves the remembered code and the hints in step with
        // the header before it goes on to the caller.
        lembra();
        exibeCamposTransparentes();
        throw;
    }
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit1Exit(TObject*) { SaidaParte(DBEdit1); }
void TF_Nota_Entrada_Detalhe_Novo::DBEdtCNPJPessoaExit(TObject*) { SaidaParte(DBEdtCNPJPessoa); }

void TF_Nota_Entrada_Detalhe_Novo::AtualizaCamposEntidade() {
    // The counterpart's controls bound again to the party the code field shows; nothing is read.
    HabilitaFornecedorOuCliente(FornecedorLigado() ? 0 : 1);
}

void TF_Nota_Entrada_Detalhe_Novo::PesquisaFornecedor() {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    std::string codigo = Txt(cab, "CODIGO_FORNECEDOR");
    // Leaving the field with the same non-zero code costs no query and keeps the contract and
    // title data cleared below. b_fornecedorClick puts "0" in the remembered value so that a
    // picked code gets past this test.
    if (codigo == vCGCFornecedorold && Num(cab, "CODIGO_FORNECEDOR") != 0) return;
    // The customer side goes, as the invoice has one party at a time, and so do the contract and
    // title data, which were tied to the former party.
    for (const char* c : {"CODIGO_CLIENTE", "RAZAO_SOCIAL_CLIENTE", "CODIGO_CLIENTE_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR",
                          "UF_CLIENTE_FORNECEDOR", "ID_CONTRATO", "DESCRICAO_CONTRATO", "VALOR_TITULO", "NUMERO_TITULO", "VENCIMENTO_PARCELA"})
        Poe(cab, c, Variant::Null());
    bool porCnpj = ctrl == DBEdtCNPJPessoa || ctrl == edtCNPJTransparente;
    // The key is copied out of the header here, before the loop further down sets that same field
    // to null.
    TValores v = porCnpj ? TValores{{"CODIGO_FORNECEDOR", Variant(0)}, {"CGC_FORNECEDOR", cab->FieldByName("CGC_FORNECEDOR")->Value()}}
                         : TValores{{"CODIGO_FORNECEDOR", cab->FieldByName("CODIGO_FORNECEDOR")->Value()}, {"CGC_FORNECEDOR", Variant("")}};
    TConsultaTemp f(kPesquisaFornecedor, v);
    // The supplier fields are emptied before the result is looked at, so a key that finds nothing
    // leaves no name or UF of the former supplier behind.
    for (const char* c : {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR", "CODIGO_CLIENTE_FORNECEDOR",
                          "UF_CLIENTE_FORNECEDOR", "CGC_FORNECEDOR"})
        Poe(cab, c, Variant::Null());
    if (f.q->IsEmpty()) return;
    // The CNPJ is taken from the first row and holds for the several-rows case too, since the
    // choice there is among suppliers with that same CNPJ.
    Variant codigoAchado, nome, uf, cnpj = f.q->FieldByName("CGC")->Value();
    double entidade = Num(f.q, "ID_ENTIDADE");
    if (f.q->RecordCount() == 1) {
        if (EntidadeAtiva(entidade) == 0)
            Recusa("Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", mtError, ctrl);
        codigoAchado = f.q->FieldByName("CODIGO_FORNECEDOR")->Value();
        nome = f.q->FieldByName("RAZAO_SOCIAL")->Value();
        uf = f.q->FieldByName("UF")->Value();
    } else {
        // Several suppliers can share a CNPJ, for example one per address. The first row's code is
        // enough to reach them all, and the user picks one.
        SelecionaFornecedorPorCNPJ(Num(f.q, "CODIGO_FORNECEDOR"), codigoAchado, nome, uf);
    }
    Poe(cab, "CODIGO_FORNECEDOR", codigoAchado);
    Poe(cab, "CODIGO_CLIENTE_FORNECEDOR", codigoAchado);
    Poe(cab, "RAZAO_SOCIAL_FORNECEDOR", nome);
    Poe(cab, "NOME_CLIENTE_FORNECEDOR", nome);
    Poe(cab, "UF_CLIENTE_FORNECEDOR", uf);
    Poe(cab, "CGC_FORNECEDOR", cnpj);
    // A cancelled choice ends here: the CNPJ has been written, the code, name and UF are null, and
    // there is no supplier to read further details for.
    if (codigoAchado.IsNullOrEmpty()) return;
    // One row with all that depends on the supplier. The property comes from a subselect with MAX,
    // and the country from an outer join, so a supplier lacking either still returns its row.
    TConsultaTemp d(
        "SELECT /*PRG #1754*/ PA.CODIGO_PAIS, EN.TIPO_ENTIDADE, (SELECT MAX(P.ID_PROPRIEDADE_RURAL) FROM KODRU_VEN.V_PROPRIEDADE_RURAL P "
        "WHERE P.ID_ENTIDADE = F.ID_ENTIDADE) ID_PROPRIEDADE "
        "FROM KODRU_MAT.FORNECEDOR F, KODRU_VEN.ENTIDADE EN, KODRU_FIS.PAIS PA "
        "WHERE F.ID_ENTIDADE = EN.ID_ENTIDADE AND EN.ID_PAIS = PA.ID_PAIS(+) AND F.CODIGO_FORNECEDOR = :F",
        {{"F", codigoAchado}});
    HabilitaPropriedadeRural(!d.q->IsEmpty() && !Nulo(d.q, "ID_PROPRIEDADE"));
    // The mask asks for three letters, a space, a digit, a letter or digit, and two digits, so
    // both ABC 1234 and ABC 1D23 fit. With another country, or none, the field takes free text.
    DBEdit14->SetEditMask(!d.q->IsEmpty() && Num(d.q, "CODIGO_PAIS") == 55 ? "LLL 0A00" : "");
    // An entity of type E writes its document number freely. For the others the mask of the
    // invoice parameters goes to both display and editing; if the parameters are not open, the
    // formats in force stay as they are.
    if (TField* numero = cab->FindField("NOTA_ENTRADA")) {
        if (!d.q->IsEmpty() && Txt(d.q, "TIPO_ENTIDADE") == "E") {
            numero->DisplayFormat.clear();
            numero->EditMask.clear();
        } else if (lista_.Q_NotaEntradaParametro && lista_.Q_NotaEntradaParametro->Active()) {
            std::string mascara = Txt(lista_.Q_NotaEntradaParametro, "MASCARA_NUMERO_DOCUMENTO");
            numero->DisplayFormat = mascara;
            numero->EditMask = mascara;
        }
    }
}

// The choice among the suppliers of one CNPJ. The look-up dialog takes no parameters, so the
// CNPJ is reached through the key of a supplier found with it: no typed text enters the SQL.
void TF_Nota_Entrada_Detalhe_Novo::SelecionaFornecedorPorCNPJ(double CodigoBase, Variant& Codigo, Variant& Nome, Variant& UF) {
    // The three results start as null, so a cancelled dialog reports no supplier and the caller
    // needs to test just the code.
    Codigo = Nome = UF = Variant::Null();
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT /*PRG #1754*/ F.CODIGO_FORNECEDOR \"Código\", F.RAZAO_SOCIAL \"Razão Social\", F.ENDERECO \"Endereço\", F.UF \"UF\" "
        "FROM KODRU_MAT.FORNECEDOR F WHERE F.CGC = (SELECT B.CGC FROM KODRU_MAT.FORNECEDOR B WHERE B.CODIGO_FORNECEDOR = " +
            FloatToStr(CodigoBase) + ")",
        1, 2, 3, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    // The dialog hands back a single value, the code, so name and UF are read again by that key.
    TConsultaTemp f("SELECT RAZAO_SOCIAL, UF FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F", {{"F", v}});
    Codigo = v;
    if (!f.q->IsEmpty()) {
        Nome = f.q->FieldByName("RAZAO_SOCIAL")->Value();
        UF = f.q->FieldByName("UF")->Value();
    }
}

void TF_Nota_Entrada_Detalhe_Novo::PesquisaCliente() {
    // With the flag off the customer search does nothing at all: the header keeps its party fields
    // and the property panel is not checked again here.
    if (!V_Carrega_CPF_CNPJ) return;
    TDataSet* cab = Cabecalho();
    // Clears the supplier side and the fields common to both parties, which are filled again below
    // if the customer is found.
    for (const char* c : {"CODIGO_FORNECEDOR", "RAZAO_SOCIAL_FORNECEDOR", "NOME_CLIENTE_FORNECEDOR", "CODIGO_CLIENTE_FORNECEDOR",
                          "UF_CLIENTE_FORNECEDOR"})
        Poe(cab, c, Variant::Null());
    // Same choice of key as in PesquisaFornecedor: CNPJ when either CNPJ control was left, code
    // otherwise.
    bool porCnpj = ctrl == DBEdtCNPJPessoa || ctrl == edtCNPJTransparente;
    TValores v = porCnpj ? TValores{{"codigo_cliente", Variant(0)}, {"CGC_CLIENTE", cab->FieldByName("CGC_CLIENTE")->Value()}}
                         : TValores{{"codigo_cliente", cab->FieldByName("CODIGO_CLIENTE")->Value()}, {"CGC_CLIENTE", Variant("")}};
    TConsultaTemp c(kPesquisaCliente, v);
    // An unknown key empties the customer fields, the typed key included, and gives no message.
    if (c.q->IsEmpty()) {
        for (const char* n : {"CODIGO_CLIENTE", "CODIGO_CLIENTE_FORNECEDOR", "RAZAO_SOCIAL_CLIENTE", "NOME_CLIENTE_FORNECEDOR",
                              "UF_CLIENTE_FORNECEDOR", "CGC_CLIENTE"})
            Poe(cab, n, Variant::Null());
    } else {
        // Tested before the first field is written, so that an inactive customer is refused ahead
        // of its name and code reaching the header.
        if (EntidadeAtiva(Num(c.q, "ID_ENTIDADE")) == 0)
            Recusa("Atenção! Esse Cliente encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", mtError, ctrl);
        Poe(cab, "CODIGO_CLIENTE", c.q->FieldByName("CODIGO_CLIENTE")->Value());
        Poe(cab, "CODIGO_CLIENTE_FORNECEDOR", c.q->FieldByName("CODIGO_CLIENTE")->Value());
        Poe(cab, "RAZAO_SOCIAL_CLIENTE", c.q->FieldByName("RAZAO_SOCIAL")->Value());
        Poe(cab, "NOME_CLIENTE_FORNECEDOR", c.q->FieldByName("RAZAO_SOCIAL")->Value());
        Poe(cab, "UF_CLIENTE_FORNECEDOR", c.q->FieldByName("UF")->Value());
        Poe(cab, "CGC_CLIENTE", c.q->FieldByName("CGC")->Value());
    }
    // The supplier search learns of a property from its own detail query; this one has no such
    // query and asks separately.
    VerificaPropriedadeRural();
}

void TF_Nota_Entrada_Detalhe_Novo::exibeCamposTransparentes() {
    TDataSet* cab = Cabecalho();
    // The hints show while both keys are null and neither field has the focus. Entering one of
    // them is therefore enough to hide both, which is why the enter handler calls this method as
    // well as the exits.
    bool vazios = Nulo(cab, DBEdit1->DataField()) && Nulo(cab, DBEdtCNPJPessoa->DataField()) && !DBEdit1->Focused() &&
                  !DBEdtCNPJPessoa->Focused();
    edtCodTransparente->SetVisible(vazios);
    edtCNPJTransparente->SetVisible(vazios);
    DBEdit1->SetTextHint(vazios ? edtCodTransparente->Text() : std::string());
    DBEdtCNPJPessoa->SetTextHint(vazios ? edtCNPJTransparente->Text() : std::string());
    // Each refresh of the hints also sets the property panel again, so callers need not do both.
    VerificaPropriedadeRural();
}

void TF_Nota_Entrada_Detalhe_Novo::VerificaPropriedadeRural() {
    TDataSet* cab = Cabecalho();
    bool tem;
    if (FornecedorLigado()) {
        // Asked again by every step of the editor's show that touches the party: the show reads
        // it once (a write of suppliers or properties in between reads it again).
        const Variant fornecedor = cab->FieldByName("CODIGO_FORNECEDOR")->Value();
        const std::vector<Variant> linha = LinhaCatalogo(
            "KODRU_VEN.PROPRIEDADE_RURAL",
            "SELECT /*PRG #1754*/ MAX(P.ID_PROPRIEDADE_RURAL) FROM KODRU_MAT.FORNECEDOR F, KODRU_VEN.V_PROPRIEDADE_RURAL P "
            "WHERE P.ID_ENTIDADE = F.ID_ENTIDADE AND F.CODIGO_FORNECEDOR = :F",
            VarToStr(fornecedor), [&](TQuery& q) { q.ParamByName("F")->SetValue(fornecedor); });
        // MAX without matching rows still returns one row, holding null. The test on the value
        // therefore decides; the one on the vector guards the read of its first element.
        tem = !linha.empty() && !linha[0].IsNullOrEmpty();
    } else {
        // Selects the constant 1, so any non-null answer means that the customer's entity has at
        // least one property.
        tem = !Busca("SELECT /*PRG #6753*/ 1 FROM KODRU_FIN.CLIENTE C, KODRU_VEN.V_PROPRIEDADE_RURAL P "
                     "WHERE P.ID_ENTIDADE = C.ID_ENTIDADE AND C.CODIGO_CLIENTE = :C",
                     {{"C", cab->FieldByName("CODIGO_CLIENTE")->Value()}})
                   .IsNullOrEmpty();
    }
    HabilitaPropriedadeRural(tem);
}

void TF_Nota_Entrada_Detalhe_Novo::HabilitaPropriedadeRural(bool Value) {
    TDataSet* cab = Cabecalho();
    // A property left over from the former party would otherwise be saved with the new one. The
    // header is written just in edit mode and when there is something to clear, so that merely
    // viewing an invoice changes nothing.
    if (!Value && EmEdicao() && (!Nulo(cab, "ID_PROPRIEDADE_RURAL") || !Nulo(cab, "DESC_PROPRIEDADE_RURAL"))) {
        Poe(cab, "ID_PROPRIEDADE_RURAL", Variant::Null());
        Poe(cab, "DESC_PROPRIEDADE_RURAL", Variant::Null());
    }
    panel_propriedade->SetVisible(Value);
    DBEdit32->SetEnabled(Value);
    b_propriedade->SetEnabled(Value);
    DBEdit32->SetReadOnly(!Value);
}

// The carrier of a CT-e is the one whose entity is the party's.
void TF_Nota_Entrada_Detalhe_Novo::SugereTransportadora() {
    TDataSet* cab = Cabecalho();
    // A proposal is made for model 57 while the transport tab can be seen and the header is being
    // edited. The model's exit sets the tab before it calls here for that reason.
    if (Txt(cab, "CODIGO_MODELO_DOCUMENTO") != "57" || !tbsTransporte->TabVisible() || !EmEdicao()) return;
    // With the same party as last time the carrier stays, even if the user has since chosen
    // another one.
    if (Num(cab, "CODIGO_FORNECEDOR") == v_codigo_fornecedor_old && Num(cab, "CODIGO_CLIENTE") == v_codigo_cliente_old) return;
    // When the header holds a customer code, that one decides; the supplier code is used if there
    // is none.
    bool cliente = !Nulo(cab, "CODIGO_CLIENTE");
    double parte = cliente ? Num(cab, "CODIGO_CLIENTE") : Num(cab, "CODIGO_FORNECEDOR");
    if (parte <= 0) {
        // Without a party the carrier is dropped on an invoice being inserted. One that already
        // exists keeps the carrier it was saved with.
        if (cab->State() == dsInsert && !Nulo(cab, "SEQUENCIAL_TRANSPORTADORA")) {
            Poe(cab, "SEQUENCIAL_TRANSPORTADORA", Variant::Null());
            Poe(cab, "RAZAO_SOCIAL", Variant::Null());
        }
        return;
    }
    Variant achada = Busca(cliente ? "SELECT /*PRG #1754*/ T.SEQUENCIAL_TRANSPORTADORA FROM KODRU_VEN.TRANSPORTADORA T, KODRU_FIN.CLIENTE P "
                                     "WHERE T.ID_ENTIDADE = P.ID_ENTIDADE AND P.CODIGO_CLIENTE = :P"
                                   : "SELECT /*PRG #1754*/ T.SEQUENCIAL_TRANSPORTADORA FROM KODRU_VEN.TRANSPORTADORA T, KODRU_MAT.FORNECEDOR P "
                                     "WHERE T.ID_ENTIDADE = P.ID_ENTIDADE AND P.CODIGO_FORNECEDOR = :P",
                           {{"P", Variant(parte)}});
    // A party whose entity is no carrier clears the carrier without a question, on new and
    // existing invoices alike.
    if (achada.IsNullOrEmpty()) {
        Poe(cab, "SEQUENCIAL_TRANSPORTADORA", Variant::Null());
    } else if (achada.AsFloat() != Num(cab, "SEQUENCIAL_TRANSPORTADORA")) {
        // The question is for an existing invoice that has a different carrier. With carrier 12 in
        // place and 30 found, an insert takes 30 at once, an edit asks, and No keeps 12.
        bool troca = cab->State() == dsInsert || Nulo(cab, "SEQUENCIAL_TRANSPORTADORA") ||
                     MessageDlg("Deseja alterar a Transportadora da aba de Transporte ?", mtConfirmation, mbYesNo) == mrYes;
        if (troca) Poe(cab, "SEQUENCIAL_TRANSPORTADORA", achada);
    }
    // Called by hand because writing the field does not leave the control: the exit brings name
    // and plate in line with whichever carrier remains.
    DBEdit13Exit(DBEdit13);
}

void TF_Nota_Entrada_Detalhe_Novo::b_fornecedorClick(TObject*) {
    if (!DBEdit1->CanFocus()) return;
    DBEdit1->SetFocus();
    // Set after the focus has moved, since entering the field stores the current code in this same
    // variable. The "0" makes the supplier search run for the picked code.
    vCGCFornecedorold = "0";
    bool fornecedor = FornecedorLigado();
    std::string sql =
        fornecedor ? "SELECT /*PRG #1754*/ F.RAZAO_SOCIAL \"Razão Social\", F.CODIGO_FORNECEDOR \"Código\", F.CGC \"CGC\", "
                     "F.NOME_FANTASIA \"Fantasia\" FROM KODRU_MAT.FORNECEDOR F, KODRU_VEN.V_ENTIDADE E WHERE F.ID_ENTIDADE = E.ID_ENTIDADE ORDER BY 1"
                   : "SELECT /*PRG #1754*/ C.RAZAO_SOCIAL \"Razão Social\", C.CODIGO_CLIENTE \"Código\", C.CGC \"CGC\", "
                     "C.NOME_FANTAZIA \"Fantasia\" FROM KODRU_FIN.CLIENTE C ORDER BY 1";
    Variant v = F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    TDataSet* cab = Cabecalho();
    CabecalhoEmEdicao();
    codigo_fornecedor_pesquisa_lupa = v.AsFloat();
    std::string campo = fornecedor ? "CODIGO_FORNECEDOR" : "CODIGO_CLIENTE";
    // Read before the new code is written: DBEdit1 is bound to that field, and its text is needed
    // below as the party shown until now.
    std::string mostrado = Trim(DBEdit1->Text());
    Poe(cab, campo, v);
    Poe(cab, "ID_ENTIDADE", BuscaValor(fornecedor ? "KODRU_MAT.FORNECEDOR" : "KODRU_FIN.CLIENTE", "ID_ENTIDADE", campo, "", v));
    // Warns when a party was shown, another one was picked and the origin invoice is on screen:
    // "15" shown and 27 picked warns, an empty box or 15 again does not.
    if (mostrado != VarToStr(v) && !mostrado.empty() && dbNFOrigem->Visible()) {
        MessageDlg("A Nota Fiscal de origem informada não pertence a esse fornecedor!", mtWarning, TMsgDlgButtons{mbYes});
        // The exit runs first, to load the new party; the origin number and series, which belonged
        // to the former one, are cleared after it.
        DBEdit1Exit(DBEdit1);
        Poe(cab, "NOTA_COMPLEMENTO", Variant::Null());
        Poe(cab, "SERIE_COMPLEMENTO", Variant::Null());
    } else {
        DBEdit1Exit(DBEdit1);
    }
    Panel1->SetHeight(grbContratoDespesas->Visible() ? 320 : 220);
}

// ---------------------------------------------------------------- company, key, currency

void TF_Nota_Entrada_Detalhe_Novo::b_empresaClick(TObject*) {
    Foca(DBEdit5);
    Variant v = PesquisaGlobal("select /*PRG #1754*/ codigo_empresa \"Código Empresa\", razao_social \"Razão Social\" "
                               "from kodru_fis.empresa where kodru.permissao_empresa(codigo_empresa) = 1",
                               1, false);
    // The pattern of the search buttons here: a cancelled dialog returns before the header is put
    // into edit, and a choice is written and then passed through the field's own exit, so picked
    // and typed codes meet the same checks.
    if (v.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    Poe(Cabecalho(), "CODIGO_EMPRESA", v);
    DBEdit5Exit(DBEdit5);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit5Exit(TObject*) {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    // The permission is asked again, though the search list already filters by it, because a typed
    // code has not gone through that list.
    TConsultaTemp e("SELECT /*PRG #1754*/ E.RAZAO_SOCIAL, E.UF, P.CODIGO_PAIS FROM KODRU_FIS.EMPRESA E, KODRU_FIS.PAIS P "
                    "WHERE E.ID_PAIS = P.ID_PAIS(+) AND E.CODIGO_EMPRESA = :E AND KODRU.PERMISSAO_EMPRESA(E.CODIGO_EMPRESA) = 1",
                    {{"E", cab->FieldByName("CODIGO_EMPRESA")->Value()}});
    if (e.q->IsEmpty()) {
        // The code is cleared before the refusal, so a company that is unknown or not permitted
        // does not stay in the header.
        Poe(cab, "CODIGO_EMPRESA", Variant::Null());
        Recusa("Empresa não permitida ou não cadastrada!", mtError, DBEdit5);
    }
    Poe(cab, "RAZAO_SOCIAL_EMPRESA", e.q->FieldByName("RAZAO_SOCIAL")->Value());
    // The company's UF is one side of the CFOP check in Edit1Exit; the party's UF is the other.
    Poe(cab, "UF_EMPRESA", e.q->FieldByName("UF")->Value());
    Poe(cab, "CODIGO_PAIS", e.q->FieldByName("CODIGO_PAIS")->Value());
    exibeConsultaChaveAcesso();
    if (!Nulo(cab, "CHAVE_ACESSO_NFE")) {
        // Forgetting the remembered key makes the exit below treat the key as new and verify it
        // again for the changed company.
        v_ChaveAcessoNfe.clear();
        ErroChaveAcessoSefaz = "N";
        DBEdit_ChaveAcessoNFeExit(DBEdit_ChaveAcessoNFe);
    }
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit_ChaveAcessoNFeExit(TObject*) {
    TDataSet* cab = Cabecalho();
    std::string chave = Txt(cab, "CHAVE_ACESSO_NFE");
    // An empty key or an imported invoice has nothing to verify here, so an error left by an
    // earlier key is taken back.
    if (chave.empty() || Num(cab, "IMPORTADA") != 0) {
        ErroChaveAcessoSefaz = "N";
        return;
    }
    SBSinconizaSEFAZ->SetEnabled(true);
    SBConsultaSEFAZ->SetEnabled(true);
    exibeConsultaChaveAcesso();
    // The remembered key keeps the authority from being asked again on each exit. Callers that
    // need a new check, such as the company and model exits, empty it first.
    if (PnConsultaChaveAcesso->Visible() && chave != v_ChaveAcessoNfe) {
        SincronizaGerenciador = 0;
        // Until the authority has answered, the key counts as not verified.
        v_ChaveAcessoNfe = chave;
        VerificaChaveSefaz();
    }
    v_ChaveAcessoNfe = chave;
}

void TF_Nota_Entrada_Detalhe_Novo::b_moedaClick(TObject*) {
    Foca(DBEdit31);
    Variant v = PesquisaGlobal("SELECT /*PRG #1754*/ descricao \"Descrição\", codigo_indice \"Código\" FROM KODRU_FIN.indice ", 2, false);
    if (v.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    Poe(Cabecalho(), "CODIGO_INDICE", v);
    DBEdit31Exit(DBEdit31);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit31Exit(TObject*) {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    // An unknown currency code is not refused; its description just becomes empty.
    Variant d = Busca("SELECT descricao FROM kodru_fin.indice WHERE codigo_indice = :C", {{"C", cab->FieldByName("CODIGO_INDICE")->Value()}});
    Poe(cab, "DESCRICAO_INDICE", d.IsNullOrEmpty() ? Variant("") : d);
}

// ---------------------------------------------------------------- values and totals

void TF_Nota_Entrada_Detalhe_Novo::DBEdit7Exit(TObject*) {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    // The total is computed when there are products. With a product total of 0 the invoice total
    // stays as it is.
    if (Num(cab, "TOTAL_PRODUTOS") > 0) Valor_Total();
    new_total_produtos = Num(cab, "TOTAL_PRODUTOS");
    // The recalculation is an optional hook, tested before the call. It runs after the header
    // total and the remembered value are up to date.
    if (RecalculaImpostoItens) RecalculaImpostoItens();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit9Exit(TObject*) {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    // The new expenses are noted before the items' taxes are recalculated, which happens even when
    // the product total is 0.
    new_despesas_acessorias = Num(cab, "DESPESAS_ACESSORIAS");
    if (Num(cab, "TOTAL_PRODUTOS") > 0) Valor_Total();
    if (RecalculaImpostoItens) RecalculaImpostoItens();
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit8Exit(TObject*) {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    new_descontos = Num(cab, "DESCONTOS");
    // True while the header has no discount: 0 gives true and 50 gives false.
    DescontoItemLiberado = new_descontos <= 0;
    if (Num(cab, "TOTAL_PRODUTOS") > 0) Valor_Total();
    if (RecalculaImpostoItens) RecalculaImpostoItens();
}

// The invoice total from its value fields. A failure on the way leaves the total as it stood
// and goes on to the caller: a total of 0 would be saved as if it were right.
void TF_Nota_Entrada_Detalhe_Novo::Valor_Total() {
    // With this flag set the total is left alone, whichever field's exit asked for the sum.
    if (v_nf_importacao_cat108) return;
    TDataSet* cab = Cabecalho();
    CabecalhoEmEdicao();
    // Summed in a local variable and written once at the end. Products 1000, freight 80, IPI 50
    // and discount 30 give 1100. A new value field has to be added to the list below to count.
    double total = 0;
    for (const char* c : {"TOTAL_PRODUTOS", "FRETE", "DESPESAS_ACESSORIAS", "VALOR_IPI", "VALOR_FCP_ST", "VICMSMONORETEN",
                          "SUBSTITUICAO_ICMS", "VALOR_SERVICO"})
        total += Num(cab, c);
    // The discount is the one amount that is subtracted, so it is kept out of the list and is
    // expected as a positive number.
    total -= Num(cab, "DESCONTOS");
    cab->FieldByName("VALOR_TOTAL")->SetAsFloat(total);
}

double TF_Nota_Entrada_Detalhe_Novo::ValorNotaTransferenciaICMS(double Sequencial) {
    // An invoice without a key yet has no tax rows, so the query is spared.
    if (Sequencial <= 0) return 0;
    Variant v = Busca("SELECT SUM(imposto_creditado) FROM kodru_mat.tributacao_entrada WHERE sequencial_nota_entrada = :N "
                      "AND codigo_tipo_imposto = 1 AND codigo_tipo_tributacao <> 2 AND imposto_creditado > 0",
                      {{"N", Variant(Sequencial)}});
    // SUM over no rows is null and becomes 0 here. Credits of 120 and 30 with a third of -5 give
    // 150, as the filter takes positive amounts.
    return v.IsNullOrEmpty() ? 0 : v.AsFloat();
}

// ---------------------------------------------------------------- property, requester, transport

void TF_Nota_Entrada_Detalhe_Novo::b_propriedadeClick(TObject*) {
    Foca(DBEdit32);
    TDataSet* cab = Cabecalho();
    bool fornecedor = FornecedorLigado();
    // The list is reached through the party's code, a number taken from the header; this dialog
    // accepts no parameters, so the code is written into the statement.
    double codigo = fornecedor ? Num(cab, "CODIGO_FORNECEDOR") : Num(cab, "CODIGO_CLIENTE");
    std::string sql =
        std::string("select /*PRG #1754*/ p.id_propriedade_rural \"Código\", p.Inscricao_Produtor \"Inscrição\", p.Descricao \"Nome\", "
                    "p.Endereco \"Endereço\" from kodru_ven.v_propriedade_rural p where p.id_entidade = (select x.id_entidade from ") +
        (fornecedor ? "kodru_mat.fornecedor x where x.codigo_fornecedor = " : "kodru_fin.cliente x where x.codigo_cliente = ") +
        FloatToStr(codigo) + ")";
    Variant v = F_PesquisaGlobal5->Open(sql, 1, 4, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    Poe(cab, "ID_PROPRIEDADE_RURAL", v);
    DBEdit32Exit(DBEdit32);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit32Exit(TObject*) {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    if (Nulo(cab, "ID_PROPRIEDADE_RURAL")) {
        Poe(cab, "DESC_PROPRIEDADE_RURAL", Variant::Null());
        return;
    }
    TConsultaTemp p("SELECT /*PRG #6753*/ p.*, c.uf FROM kodru_ven.v_propriedade_rural p, kodru_fin.cep ce, kodru_fin.cidade c "
                    "WHERE p.cep = ce.cep(+) AND ce.codigo_cidade = c.id_cidade(+) AND p.id_propriedade_rural = :P",
                    {{"P", cab->FieldByName("ID_PROPRIEDADE_RURAL")->Value()}});
    // An unknown property leaves UF and description untouched and is not refused.
    if (p.q->IsEmpty()) return;
    // The UF read here takes the place of the party's own, and the CFOP check compares this same
    // field with the company's UF.
    Poe(cab, "UF_CLIENTE_FORNECEDOR", p.q->FieldByName("UF")->Value());
    Poe(cab, "DESC_PROPRIEDADE_RURAL", p.q->FieldByName("DESCRICAO")->Value());
}

void TF_Nota_Entrada_Detalhe_Novo::b_solicitanteClick(TObject*) {
    Foca(DBEdit11);
    Variant v = PesquisaGlobal("select /*PRG #1754*/ f.nome \"Nome\", f.codigo_funcionario \"Código\" from kodru_rh.funcionario f, "
                               "kodru_ven.v_entidade e where f.id_entidade = e.id_entidade\nand f.nome like :wordsearch",
                               2, true);
    if (v.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    Poe(Cabecalho(), "CODIGO_FUNCIONARIO", v);
    DBEdit11Exit(DBEdit11);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit11Exit(TObject*) {
    TDataSet* cab = Cabecalho();
    TConsultaTemp f("SELECT nome, id_entidade FROM kodru_rh.funcionario WHERE codigo_funcionario = :F",
                    {{"F", cab->FieldByName("CODIGO_FUNCIONARIO")->Value()}});
    std::string nome = f.q->IsEmpty() ? std::string() : Txt(f.q, "NOME");
    // This exit has no edit-mode test at its top, so the name is written under one of its own. An
    // unknown employee gives null.
    if (EmEdicao()) Poe(cab, "NOME", nome.empty() ? Variant::Null() : Variant(nome));
    // Runs outside edit mode as well. An employee who was not found has no entity to test and is
    // passed over.
    if (!nome.empty() && EntidadeAtiva(Num(f.q, "ID_ENTIDADE")) == 0)
        Recusa("Atenção! Esse Solicitante encontra-se inativado no Sistema. Verificar o Cadastro de Entidades! ", mtError, DBEdit11);
}

void TF_Nota_Entrada_Detalhe_Novo::b_transportadoraClick(TObject*) {
    Foca(DBEdit13);
    Variant v = PesquisaGlobal("SELECT /*PRG #1754*/ Razao_Social \"Razão Social\", Sequencial_Transportadora \"Código\" "
                               "FROM KODRU_VEN.Transportadora  WHERE razao_social like :wordsearch ",
                               2, true);
    if (v.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    Poe(Cabecalho(), "SEQUENCIAL_TRANSPORTADORA", v);
    DBEdit13Exit(DBEdit13);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit13Exit(TObject*) {
    // The carrier button being disabled also stops the exit, so a locked carrier is neither looked
    // up nor overwritten.
    if (!EmEdicao() || !b_transportadora->Enabled()) return;
    TDataSet* cab = Cabecalho();
    double codigo = Num(cab, "SEQUENCIAL_TRANSPORTADORA");
    // Covers the cleared field too: name gone, no query, while the plate stays as it was.
    if (codigo <= 0) {
        Poe(cab, "RAZAO_SOCIAL", Variant::Null());
        return;
    }
    TConsultaTemp t("SELECT /*PRG #1754*/ RAZAO_SOCIAL, PLACA_VEICULO, UF_PLACA, ID_ENTIDADE FROM KODRU_VEN.TRANSPORTADORA "
                    "WHERE SEQUENCIAL_TRANSPORTADORA = :T",
                    {{"T", Variant(codigo)}});
    if (t.q->IsEmpty()) Recusa("Tranportadora não encontrada ou não cadastrada!", mtWarning, DBEdit13);
    // Plate and its UF come from the carrier's record on each exit, so a plate typed in the header
    // is replaced when the carrier field is left again.
    Poe(cab, "PLACA_VEICULO", t.q->FieldByName("PLACA_VEICULO")->Value());
    Poe(cab, "UF_PLACA", t.q->FieldByName("UF_PLACA")->Value());
    Poe(cab, "RAZAO_SOCIAL", t.q->FieldByName("RAZAO_SOCIAL")->Value());
    if (EntidadeAtiva(Num(t.q, "ID_ENTIDADE")) == 0)
        Recusa("Atenção! Essa Transportadora encontra-se inativada no Sistema. Verificar o Cadastro de Entidades! ", mtError, DBEdit13);
}

void TF_Nota_Entrada_Detalhe_Novo::b_modalidadeClick(TObject*) {
    Foca(DBEdit17);
    Variant v = PesquisaGlobal("SELECT /*PRG #1754*/ codigo_modalidade_transporte \"Código\", descricao_modalidade_transp \"Descrição\" "
                               "FROM KODRU_MAT.MODALIDADE_TRANSPORTE  WHERE descricao_modalidade_transp like :wordsearch ",
                               1, true);
    if (v.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    Poe(Cabecalho(), "CODIGO_MODALIDADE_TRANSPORTE", v);
    DBEdit17Exit(DBEdit17);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit17Exit(TObject*) {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    // The typed code and the stored id go together: without a code the id and the description are
    // cleared and the plate flag returns to 0.
    if (Nulo(cab, "CODIGO_MODALIDADE_TRANSPORTE")) {
        Poe(cab, "ID_MODALIDADE_TRANSPORTE", Variant::Null());
        Poe(cab, "DESCRICAO_MODALIDADE_TRANSP", Variant::Null());
        Poe(cab, "UTILIZA_PLACA", Variant(0));
        return;
    }
    TConsultaTemp m("SELECT /*PRG #1754*/ id_modalidade_transporte, descricao_modalidade_transp, utiliza_placa "
                    "FROM KODRU_MAT.modalidade_transporte WHERE codigo_modalidade_transporte = :C",
                    {{"C", Variant(Txt(cab, "CODIGO_MODALIDADE_TRANSPORTE"))}});
    if (m.q->IsEmpty()) Recusa("Modalidade de Transporte não encontrada!", mtWarning, DBEdit17);
    Poe(cab, "ID_MODALIDADE_TRANSPORTE", m.q->FieldByName("ID_MODALIDADE_TRANSPORTE")->Value());
    Poe(cab, "DESCRICAO_MODALIDADE_TRANSP", m.q->FieldByName("DESCRICAO_MODALIDADE_TRANSP")->Value());
    Poe(cab, "UTILIZA_PLACA", m.q->FieldByName("UTILIZA_PLACA")->Value());
    // The record decides whether the plate is shown: UTILIZA_PLACA 1 shows it, other values hide
    // it.
    exibePlacaVeiculo(Num(m.q, "UTILIZA_PLACA") == 1);
}

// Serves both freight places: the control passed in says which header field takes the city, and
// its own exit handler then fetches the description.
void TF_Nota_Entrada_Detalhe_Novo::PesquisaCidade(TDBEdit* Campo) {
    Foca(Campo);
    Variant v = F_PesquisaGlobal5->Open("SELECT /*PRG #1754*/ id_cidade \"Código\", Descricao \"Cidade\", UF \"UF\" FROM KODRU_FIN.CIDADE",
                                        1, 2, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    Poe(Cabecalho(), Campo->DataField(), v);
    // The handler is looked up on the control, so a field without one simply gets the code.
    if (Campo->OnExit) Campo->OnExit(Campo);
}

void TF_Nota_Entrada_Detalhe_Novo::btnCidadeOrigemClick(TObject*) { PesquisaCidade(DBEdit19); }
void TF_Nota_Entrada_Detalhe_Novo::btnCidadeDestinoClick(TObject*) { PesquisaCidade(DBEdit22); }

void TF_Nota_Entrada_Detalhe_Novo::DBEdit19Exit(TObject*) {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    // Fetches the description by the city code; DBEdit22Exit does the same for the destination.
    Poe(cab, "CID_ORIG_DESC", BuscaValor("kodru_fin.cidade", "descricao", "id_cidade", "", cab->FieldByName("ORIGEM_FRETE")->Value()));
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit22Exit(TObject*) {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    Poe(cab, "CID_DEST_DESC", BuscaValor("kodru_fin.cidade", "descricao", "id_cidade", "", cab->FieldByName("DESTINO_FRETE")->Value()));
}

// ---------------------------------------------------------------- document model and series

void TF_Nota_Entrada_Detalhe_Novo::B_ModeloDocumentoClick(TObject*) {
    Foca(DBEdtModeloDocumento);
    Variant v = PesquisaGlobal("Select /*PRG #1498*/ Codigo \"Código\", Descricao \"Descrição\" from kodru_fis.modelo_documento_efd "
                               "Where Descricao Like :WordSearch ",
                               1, true);
    if (v.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    // Stored as text, because the exits compare the model with strings such as "57" and "55".
    Poe(Cabecalho(), "CODIGO_MODELO_DOCUMENTO", Variant(VarToStr(v)));
    DBEdtModeloDocumentoExit(DBEdtModeloDocumento);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdtModeloDocumentoExit(TObject*) {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    std::string modelo = Txt(cab, "CODIGO_MODELO_DOCUMENTO");
    if (modelo.empty()) {
        Poe(cab, "DESCRICAO_MODELO_DOCUMENTO", Variant(""));
        Poe(cab, "ID_MODELO_DOCUMENTO_EFD", Variant::Null());
    } else {
        TConsultaTemp m("SELECT Descricao, id_modelo_documento_efd FROM KODRU_FIS.MODELO_DOCUMENTO_EFD WHERE codigo = :C",
                        {{"C", Variant(modelo)}});
        if (m.q->IsEmpty()) {
            // Description and id are emptied before the refusal, so the id of the former model
            // does not stay beside a code that does not exist.
            Poe(cab, "DESCRICAO_MODELO_DOCUMENTO", Variant(""));
            Poe(cab, "ID_MODELO_DOCUMENTO_EFD", Variant::Null());
            Recusa("Modelo do Documento inválido ou não cadastrado!", mtWarning, DBEdtModeloDocumento);
        }
        Poe(cab, "DESCRICAO_MODELO_DOCUMENTO", m.q->FieldByName("DESCRICAO")->Value());
        Poe(cab, "ID_MODELO_DOCUMENTO_EFD", m.q->FieldByName("ID_MODELO_DOCUMENTO_EFD")->Value());
        ConfiguraAbaEnergia();
        // The tab is rearranged when the model really changes, so leaving the field untouched does
        // not clear freight data.
        if (modelo != v_codigo_modelo_documento_old) {
            // 57, 63 and 67 are the models that use the transport tab. NFeEstorno 1 shows it for
            // other models as well.
            bool transporte = modelo == "57" || modelo == "63" || modelo == "67";
            if (!transporte && NFeEstorno != 1) {
                tbsTransporte->SetTabVisible(false);
                const std::string& antigo = v_codigo_modelo_documento_old;
                // Freight type and modality are cleared when a transport model is given up: going
                // from 57 to 55 clears them, going from 01 to 55 just hides the tab.
                if (antigo == "57" || antigo == "63" || antigo == "67")
                    for (const char* c : {"TIPO_FRETE", "CODIGO_MODALIDADE_TRANSPORTE", "DESCRICAO_MODALIDADE_TRANSP"})
                        Poe(cab, c, Variant::Null());
            } else {
                tbsTransporte->SetTabVisible(true);
                atualizaPainelTransporte();
            }
            exibePageControlInferior();
        }
        // Has to follow the change of the tab, since the proposal is skipped while the tab is
        // hidden.
        SugereTransportadora();
        // Updated last: the comparison above and the test on the former model, which refers to
        // this same variable, need the old value.
        v_codigo_modelo_documento_old = modelo;
    }
    ExibeChaveAcesso();
    exibeConsultaChaveAcesso();
    // Another model can change whether the key needs checking, so the remembered key is dropped
    // and the check is run anew.
    if (PnConsultaChaveAcesso->Visible()) {
        v_ChaveAcessoNfe.clear();
        ErroChaveAcessoSefaz = "N";
        DBEdit_ChaveAcessoNFeExit(DBEdit_ChaveAcessoNFe);
    }
    // Comes after the check, so that whatever it reported does not hold back a model other than
    // 55.
    if (modelo != "55") ErroChaveAcessoSefaz = "N";
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit3Exit(TObject*) {
    // Works when the series query is open and has a format; otherwise the typed series stays as it
    // is.
    if (!Q_EspecieSerie->Active() || Nulo(Q_EspecieSerie, "FORMATO_SERIE")) return;
    TDataSet* cab = Cabecalho();
    std::string serie = Trim(DBEdit3->Text());
    if (serie.empty()) return;
    // The database applies the format: with format 000 a series 1 becomes 001. LTRIM drops the
    // leading blank TO_CHAR keeps for the sign. A model with a format needs a numeric series,
    // since TO_NUMBER fails on letters.
    Variant formatada = Busca("SELECT LTRIM(TO_CHAR(TO_NUMBER(:SERIE), FORMATO_SERIE)) FROM KODRU_FIS.MODELO_DOCUMENTO_EFD WHERE CODIGO = :C",
                              {{"SERIE", Variant(serie)}, {"C", cab->FieldByName("CODIGO_MODELO_DOCUMENTO")->Value()}});
    if (formatada.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    Poe(cab, "SERIE", formatada);
    DBEdit3->SetText(VarToStr(formatada));
}

// ---------------------------------------------------------------- CFOP box

void TF_Nota_Entrada_Detalhe_Novo::Edit1Exit(TObject*) {
    std::string cfop = Trim(Edit1->Text());
    // Set before the early return, so clearing the box, or typing 0, also disables the button.
    b_gera_tributacao->SetEnabled(!cfop.empty() && cfop != "0");
    if (cfop.empty()) return;
    TDataSet* cab = Cabecalho();
    // Abort ends the exit silently, but just when Edit1 can take the focus back. Otherwise this
    // returns with encontrouDivergencia set, and the code after the call goes on; callers must not
    // count on it to stop them.
    auto recusa = [&](const std::string& texto) {
        MessageDlg(texto, mtError, TMsgDlgButtons{mbOK});
        encontrouDivergencia = true;
        if (Edit1->CanFocus()) {
            Edit1->SetFocus();
            Abort();
        }
    };
    TConsultaTemp n("SELECT /*PRG #1754*/ TIPO_NATUREZA, NOME FROM KODRU_MAT.NATUREZA_OPERACAO WHERE CODIGO_NATUREZA_OPERACAO = :C",
                    {{"C", Variant(cfop)}});
    if (n.q->IsEmpty()) {
        recusa("CFOP inexistente !");
        // Needed because the refusal may return: the reads below expect a row.
        return;
    }
    bool paraguai = VarToStr(ValorConfiguracao("CODIGO_PAIS_EMPRESA")) == "5860";
    // Freight invoices, and companies whose configured country is 5860, may use a CFOP of any
    // kind.
    if (Num(cab, "EH_FRETE") == 0 && !paraguai) {
        std::string tipo = Txt(n.q, "TIPO_NATUREZA"), ufParte = Txt(cab, "UF_CLIENTE_FORNECEDOR");
        // The two UFs choose the kind. With a company in SP, a party in SP needs DE, a party with
        // UF EX needs EI, and one in MG needs FE. SpeedButton1Click filters its list by the same
        // order of tests, so change both together.
        if (ufParte == Txt(cab, "UF_EMPRESA")) {
            if (tipo != "DE") recusa("Não pode utilizar esta CFOP, pois não é de Dentro do Estado!");
        } else if (ufParte == "EX") {
            if (tipo != "EI") recusa("Não pode utilizar esta CFOP, pois não é Exportação/Importação !");
        } else if (tipo != "FE") {
            TabSheetImpostos->SetTabVisible(true);
            recusa("Não pode utilizar esta CFOP, pois não é Fora do Estado!");
        }
    }
    Label32->SetCaption(Txt(n.q, "NOME"));
    Reabre(Q_Grid_Tributacao);
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton1Click(TObject*) {
    Foca(Edit1);
    TDataSet* cab = Cabecalho();
    std::string sql = "SELECT /*PRG #1754*/ NOME \"Descrição\", CODIGO_NATUREZA_OPERACAO \"Código\" FROM KODRU_MAT.NATUREZA_OPERACAO "
                      "WHERE OPERACAO = 'E'";
    if (Num(cab, "EH_FRETE") != 1) {
        std::string ufParte = Txt(cab, "UF_CLIENTE_FORNECEDOR");
        // One of three constants, so quoting it into the statement is enough. A freight invoice
        // skips the filter and lists all incoming operations.
        std::string tipo = Txt(cab, "UF_EMPRESA") == ufParte ? "DE" : ufParte == "EX" ? "EI" : "FE";
        sql += " AND TIPO_NATUREZA = '" + tipo + "'";
    }
    sql += " ORDER BY NOME";
    Variant v = F_PesquisaGlobal5->Open(sql, 2, 1, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    Edit1->SetText(VarToStr(v));
    // The picked code goes through the same check as a typed one, which also loads the name and
    // the tax grid.
    Edit1Exit(Edit1);
}

// ---------------------------------------------------------------- commitment and cost object

void TF_Nota_Entrada_Detalhe_Novo::DBEdit23Exit(TObject*) {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    Poe(cab, "DESCRICAO_EMPENHO", BuscaValor("KODRU_GER.EMPENHO", "DESCRICAO", "CODIGO_EMPENHO", "", cab->FieldByName("CODIGO_EMPENHO")->Value()));
    // The description has already been refreshed for the empty code; there is no account to check.
    if (Trim(DBEdit23->Text()).empty()) return;
    bool unificado = plano_contas_unificado == 1;
    // Under the unified chart of accounts the commitment doubles as a ledger account, so its cost
    // object rules are applied before the active checks. The flag also picks the wording of the
    // messages.
    if (unificado) verifica_conta_contabil(cab->FieldByName("CODIGO_EMPENHO")->Value());
    TConsultaTemp e("SELECT ativo, tipo_empenho_financeiro FROM kodru_ger.empenho WHERE codigo_empenho = :C",
                    {{"C", cab->FieldByName("CODIGO_EMPENHO")->Value()}});
    // An unknown code is not refused here.
    if (e.q->IsEmpty()) return;
    if (Num(e.q, "ATIVO") == 0) Recusa(unificado ? "Conta Contábil Desativada!!" : "Empenho Desativado!!", mtWarning, DBEdit23);
    if (Num(e.q, "TIPO_EMPENHO_FINANCEIRO") == 0)
        Recusa(unificado ? "Conta Contábil não ativada para Financeiro!!" : "Empenho não ativado para Financeiro!!", mtWarning, DBEdit23);
}

void TF_Nota_Entrada_Detalhe_Novo::DBEdit24Exit(TObject*) {
    if (!EmEdicao()) return;
    TDataSet* cab = Cabecalho();
    Variant codigo = cab->FieldByName("CODIGO_OBJETO_CUSTO")->Value();
    Poe(cab, "DESCRICAO_OBJETO_CUSTO", BuscaValor("KODRU_GER.OBJETO_CUSTO", "DESCRICAO", "CODIGO_OBJETO_CUSTO", "", codigo));
    if (Trim(DBEdit24->Text()).empty()) return;
    Variant ativo = BuscaValor("KODRU_GER.OBJETO_CUSTO", "ATIVO", "CODIGO_OBJETO_CUSTO", "", codigo);
    // A code without a record counts as inactive, because its null is treated like 0.
    if (ativo.IsNullOrEmpty() || ativo.AsFloat() == 0) Recusa("Objeto de Custo não esta Ativo!!", mtWarning, DBEdit24);
}

void TF_Nota_Entrada_Detalhe_Novo::verifica_conta_contabil(const Variant& Conta) {
    TDataSet* cab = Cabecalho();
    // The query's text is set elsewhere; without it no rule is applied and the cost object keeps
    // its state.
    if (TextoEmBranco(Q_ContaContabil->SQL)) return;
    Q_ContaContabil->Close();
    // Parameters are looked up by name and may be absent, so a statement that uses one of the two
    // still works.
    if (TParam* p = Q_ContaContabil->Params.FindParam("CODIGO_EMPENHO")) p->SetValue(Conta);
    if (TParam* p = Q_ContaContabil->Params.FindParam("CODIGO_EMPRESA")) p->SetValue(cab->FieldByName("CODIGO_EMPRESA")->Value());
    Q_ContaContabil->Open();
    CabecalhoEmEdicao();
    bool centro = Num(Q_ContaContabil, "POSSUI_CENTRO_CUSTO") == 1;
    // Three outcomes. An account with a cost centre and a cost object of its own writes that
    // object and locks the field. With a centre but no object the user chooses, unless SITUACAO is
    // F. Without a centre the object is cleared and locked.
    if (centro && !Nulo(Q_ContaContabil, "CODIGO_OBJETO_CUSTO")) {
        Poe(cab, "CODIGO_OBJETO_CUSTO", Q_ContaContabil->FieldByName("CODIGO_OBJETO_CUSTO")->Value());
        Poe(cab, "DESCRICAO_OBJETO_CUSTO", Q_ContaContabil->FieldByName("DESCRICAO_OBJETO_CUSTO")->Value());
        b_objeto_custo->SetEnabled(false);
        DBEdit24->SetReadOnly(true);
    } else if (centro) {
        bool livre = Txt(cab, "SITUACAO") != "F";
        b_objeto_custo->SetEnabled(livre);
        DBEdit24->SetReadOnly(!livre);
    } else {
        Poe(cab, "CODIGO_OBJETO_CUSTO", Variant::Null());
        Poe(cab, "DESCRICAO_OBJETO_CUSTO", Variant::Null());
        b_objeto_custo->SetEnabled(false);
        DBEdit24->SetReadOnly(true);
    }
}

// ---------------------------------------------------------------- origin invoice of a complement

namespace {

// The company's invoices with their counterpart, as the origin-invoice search lists them; the
// keys are numbers of the header, written as such.
std::string OrigensComplemento(bool fornecedor, double empresa, double parte) {
    // Supplier and customer are outer joined, since an invoice may have just one of them; an inner
    // join to both would lose such invoices.
    const std::string de =
        " from kodru_mat.nota_entrada n, kodru_mat.categoria_nota_entrada c, kodru_mat.fornecedor f, kodru_fin.cliente cl "
        "where c.sequencial_categoria_entrada(+) = n.sequencial_categoria_entrada and f.codigo_fornecedor(+) = n.codigo_fornecedor "
        "and cl.codigo_cliente(+) = n.codigo_cliente and n.codigo_empresa = " + FloatToStr(empresa);
    // Both lists keep the invoice key in column 5 under the alias "Chave NF", and number and
    // series under the same names; the caller depends on all three. A party code of 0 lists the
    // company's invoices for any party.
    if (fornecedor)
        return "select /*PRG #1754*/ n.nota_entrada \"N° NF\", n.serie \"Série\", NVL(n.codigo_fornecedor,n.codigo_cliente) \"Fornecedor\", "
               "NVL(f.razao_social, cl.razao_social) \"Razão Social\", n.sequencial_nota_entrada \"Chave NF\", NVL(f.cgc, cl.cgc) \"CGC\"" +
               de + (parte > 0 ? " and NVL(f.CODIGO_FORNECEDOR,cl.CODIGO_CLIENTE) = " + FloatToStr(parte) : std::string());
    return "select /*PRG #1754*/ n.nota_entrada \"N° NF\", n.serie \"Série\", nvl(n.codigo_cliente,n.codigo_fornecedor) \"Cliente\", "
           "NVL(cl.razao_social, f.razao_social) \"Razão Social\", n.sequencial_nota_entrada \"Chave NF\"" +
           de + (parte > 0 ? " and nvl(cl.CODIGO_CLIENTE,f.CODIGO_FORNECEDOR) = " + FloatToStr(parte) : std::string());
}

}  // namespace

void TF_Nota_Entrada_Detalhe_Novo::b_NF_OrigemClick(TObject*) {
    Foca(dbNFOrigem);
    TDataSet* cab = Cabecalho();
    const bool fornecedor = FornecedorLigado();
    const std::string sql = OrigensComplemento(fornecedor, Num(cab, "CODIGO_EMPRESA"),
                                               Num(cab, fornecedor ? "CODIGO_FORNECEDOR" : "CODIGO_CLIENTE"));
    Variant chave = F_PesquisaGlobal5->Open(sql, 5, 1, 1, pgWordSearch, "");
    if (chave.IsNullOrEmpty()) return;
    // The dialog returns just the key, so the same statement is wrapped and filtered by it. This
    // reads the chosen row under the aliases the user saw.
    TConsultaTemp o("SELECT * FROM (" + sql + ") X WHERE X.\"Chave NF\" = :CHAVE", {{"CHAVE", chave}});
    if (o.q->IsEmpty()) return;
    CabecalhoEmEdicao();
    Poe(cab, "NOTA_COMPLEMENTO", o.q->FieldByName("N° NF")->Value());
    Poe(cab, "SERIE_COMPLEMENTO", o.q->FieldByName("Série")->Value());
    if (fornecedor) {
        // An origin without a supplier gives its customer's code.
        Poe(cab, "CODIGO_FORNECEDOR", o.q->FieldByName("Fornecedor")->Value());
    } else {
        // Read from the invoice itself and not from the list, whose column falls back to the
        // supplier code when there is no customer.
        Poe(cab, "CODIGO_CLIENTE", BuscaValor("KODRU_MAT.NOTA_ENTRADA", "CODIGO_CLIENTE", "SEQUENCIAL_NOTA_ENTRADA", "", chave));
    }
    // Loads the party by its code, as if the code field had been left. The handler ignores its
    // sender.
    DBEdit1Exit(this);
}

// ---------------------------------------------------------------- header account and cost object

void TF_Nota_Entrada_Detalhe_Novo::b_empenhoClick(TObject*) {
    Foca(DBEdit23);
    TDataSet* cab = Cabecalho();
    // The same two conditions DBEdit23Exit enforces, so the list does not offer a commitment the
    // exit would refuse.
    std::string sql = "SELECT /*PRG #1754*/ E.DESCRICAO \"Descrição\", E.CODIGO_EMPENHO \"Código\" FROM KODRU_GER.EMPENHO E "
                      "WHERE E.ATIVO = 1 AND E.TIPO_EMPENHO_FINANCEIRO = 1";
    // Under the unified chart just accounts without children are offered, belonging to this
    // company or to one that has it as a branch.
    if (plano_contas_unificado == 1) {
        const std::string empresa = FloatToStr(Num(cab, "CODIGO_EMPRESA"));
        sql += " AND EXISTS (SELECT 1 FROM KODRU_FIS.CONTA_CONTABIL CC WHERE CC.CONTA = E.CODIGO_EMPENHO "
               "AND KODRU_FIS.PKG_CONTA_CONTABIL.POSSUI_FILHOS(CC.CODIGO_CONTA_CONTABIL) = 0 AND (CC.CODIGO_EMPRESA = " + empresa +
               " OR CC.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = " + empresa + ")))";
    }
    Variant v = PesquisaGlobal(sql + " ORDER BY 1", 2, false);
    if (v.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    Poe(cab, "CODIGO_EMPENHO", v);
    DBEdit23Exit(b_empenho);
}

void TF_Nota_Entrada_Detalhe_Novo::b_objeto_custoClick(TObject*) {
    TDataSet* cab = Cabecalho();
    std::string sql = "SELECT /*PRG #1754*/ O.DESCRICAO \"Descrição\", O.CODIGO_OBJETO_CUSTO \"Código\" FROM KODRU_GER.OBJETO_CUSTO O "
                      "WHERE O.ATIVO = 1";
    if (plano_contas_unificado == 1) {
        // Reopens the account query for the current commitment, as the two reads below take their
        // values from it.
        verifica_conta_contabil(cab->FieldByName("CODIGO_EMPENHO")->Value());
        // With more than one object tied to the account the list is cut down to those. With 0 or 1
        // it shows all active objects.
        if (Num(Q_ContaContabil, "POSSUI_OBJETO_CUSTO") > 1)
            sql += " AND O.CODIGO_OBJETO_CUSTO IN (SELECT CO.CODIGO_OBJETO_CUSTO FROM KODRU_FIS.CONTA_CONTABIL_OBJETO_CUSTO CO "
                   "WHERE CO.CODIGO_CONTA_CONTABIL = " + FloatToStr(Num(Q_ContaContabil, "CODIGO_CONTA_CONTABIL")) + ")";
    }
    Foca(DBEdit24);
    Variant v = PesquisaGlobal(sql + " ORDER BY 1", 2, false);
    if (v.IsNullOrEmpty()) return;
    CabecalhoEmEdicao();
    Poe(cab, "CODIGO_OBJETO_CUSTO", v);
    DBEdit24Exit(b_objeto_custo);
}

// ---------------------------------------------------------------- distribution by table

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton2Click(TObject*) {
    Variant v = F_PesquisaGlobal5->Open("SELECT /*PRG #1754*/ id_tabela_rateio \"Tabela\", descricao \"Descrição\" FROM kodru_ger.tabela_rateio",
                                        1, 2, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    Edit2->SetText(VarToStr(v));
    Edit2Exit(Edit2);
}

void TF_Nota_Entrada_Detalhe_Novo::Edit2Exit(TObject*) {
    // Text that is not a number becomes 0, which clears the caption without a query.
    const double tabela = StrToFloatDef(Trim(Edit2->Text()), 0);
    Label39->SetCaption(tabela > 0 ? VarToStr(BuscaValor("KODRU_GER.TABELA_RATEIO", "DESCRICAO", "ID_TABELA_RATEIO", "", Variant(tabela)))
                                   : std::string());
}

void TF_Nota_Entrada_Detalhe_Novo::SpeedButton3Click(TObject*) {
    TDataSet* cab = Cabecalho();
    // Tested before anything is saved or asked, so a refused date leaves the invoice as it was.
    if (AntesDoSistemaCusto(cab)) Recusa("Data de Entrada menor que a Data do Sistema de Custo!!!", mtWarning);
    // Pending edits are handled before the procedure runs, as it works in the database from the
    // invoice key and cannot see what is still in the form.
    if (EmEdicao()) GravaEVoltaEdicao();
    if (Trim(Edit2->Text()).empty()) return;
    if (MessageDlg("Deseja incluir a Distribuição Financeira com base na Tabela " + Label39->Caption() + "?", mtConfirmation,
                   TMsgDlgButtons{mbYes, mbNo}) != mrYes)
        return;
    // The block commits by itself: the distribution, along with other pending work of the same
    // session, is permanent from here, and cancelling the editor does not undo it.
    Executa("BEGIN kodru_ger.pkg_tabela_rateio_item.incluir_nota_entrada_custo(:p_id_tabela_rateio, :p_sequencial_nota_entrada); "
            "COMMIT; END;",
            {{"p_id_tabela_rateio", Variant(StrToFloatDef(Trim(Edit2->Text()), 0))},
             {"p_sequencial_nota_entrada", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()}});
    // The rows were inserted by the procedure, behind the open query, so the grid shows them after
    // a reopen.
    Reabre(Q_DistribuicaoCusto);
}
