// The header's side boxes of the import form: the expense contract and the instalment the
// invoice settles, the customer occurrence reports of a return and the cattle purchase orders it
// pays. Codes reach the look-up statements only as numbers this program formats; the checks bind
// what the user typed.
#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal5.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace importacao_xml::sql;

namespace {

// The box has a single OK button and control simply comes back afterwards, so it blocks nothing by
// itself. Each caller that has to stop the action follows it with return or Abort().
void Aviso(const std::string& Texto) { MessageDlg(Texto, mtWarning, {mbOK}); }
// Focus is asked for only when the control exists and can take it at that moment, so a handler
// also works while its box is hidden or disabled.
void Foca(TWinControl* c) {
    if (c && c->CanFocus()) c->SetFocus();
}
// Gives a whole number above zero, or 0 for everything else, so callers have one value to test. "
// 125 " gives 125, while an empty text, "abc", "-3" and "0" all give 0, and so does a number with
// a fraction.
double NumeroPositivo(const std::string& Texto) {
    double v = 0;
    return TryStrToFloat(Trim(Texto), v) && v > 0 && v == std::floor(v) ? v : 0;
}

// The open instalments of a contract: not paid and not tied to another inbound invoice.
const char* const kParcelaAberta =
    " T.DATA_BAIXA IS NULL AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.SEQUENCIAL_TITULO_PAGAR ="
    " T.SEQUENCIAL_TITULO_PAGAR AND N.SEQUENCIAL_NOTA_ENTRADA <> NVL(T.SEQUENCIAL_NOTA_ENTRADA, -1))";

// Builds a scalar subquery in parentheses, so it can serve both as a column and inside NVL.
// Contrato is pasted as SQL text: both callers pass C.ID_CONTRATO, so their outer statement must
// name the contract table C. With no open instalment SUM gives NULL, not 0, hence the NVL at each
// comparison.
std::string ValorPendente(const std::string& Contrato) {
    // The shared condition begins with its own space, so the text before it ends in a bare AND.
    // Its NVL(..., -1) matters for a title with no invoice of its own: a comparison with NULL is
    // never true, and NOT EXISTS would then let through a title that another invoice already
    // settles.
    return "(SELECT SUM(T.VALOR) FROM KODRU_FIN.TITULO_PAGAR T WHERE T.ID_CONTRATO = " + Contrato + " AND" + kParcelaAberta + ")";
}

bool Confirma() {
    return MessageDlg("Confirma exclusão do registro selecionado?", mtConfirmation, mbYesNo) == mrYes;
}
}  // namespace

// The handlers capture this, so the controls must not fire after the frame is gone. Both search
// buttons and both typed fields end in the same exit handlers, which do the actual look-up.
void TQuadroImportacaoXml::LigaEventosPaineisLaterais() {
    btnContrato->OnClick = [this](TObject* s) { btnContratoClick(s); };
    btnParcela->OnClick = [this](TObject* s) { btnParcelaClick(s); };
    edtContrato->OnExit = [this](TObject* s) { edtContratoExit(s); };
    edtParcela->OnExit = [this](TObject* s) { edtParcelaExit(s); };
    edtDataVencimento->OnExit = [this](TObject* s) { edtDataVencimentoExit(s); };
    edtContrato->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        // The key goes through the button's Click(), so keyboard and mouse share one path;
        // Enabled() is tested here so that a disabled search stays closed to the keyboard too.
        if (Key == 114 && btnContrato->Enabled()) btnContrato->Click();
    };
    edtParcela->OnKeyDown = [this](TObject*, Word& Key, TShiftState) {
        if (Key == 114 && btnParcela->Enabled()) btnParcela->Click();
    };
    btnAdicionaBO->OnClick = [this](TObject* s) { btnAdicionaBOClick(s); };
    btnExcluiBO->OnClick = [this](TObject*) {
        // The tests run from left to right: a closed dataset is never asked whether it is empty,
        // and the user is never asked to confirm when there is no row to delete.
        if (RxMemoryBO->Active() && !RxMemoryBO->IsEmpty() && Confirma()) RxMemoryBO->Delete();
    };
    btnAdicionaOcAnimais->OnClick = [this](TObject* s) { btnAdicionaOcAnimaisClick(s); };
    btnExcluiOcAnimais->OnClick = [this](TObject*) {
        if (RxMemoryOcAnimais->Active() && !RxMemoryOcAnimais->IsEmpty() && Confirma()) RxMemoryOcAnimais->Delete();
    };
}

// ---------------------------------------------------------------- expense contract

void TQuadroImportacaoXml::LimpaContrato() {
    edtContrato->SetText("");
    txtContrato->SetCaption("");
    edtParcela->SetText("");
    txtValor->SetCaption("");
    // Null, and not a zero date, is what edtDataVencimentoExit recognises as no due date to check.
    edtDataVencimento->SetEditValue(Variant::Null());
}

void TQuadroImportacaoXml::btnContratoClick(TObject*) {
    Foca(edtContrato);
    if (codFornec <= 0) {
        LimpaContrato();
        Aviso("É necessário informar o fornecedor!");
        return;
    }
    // The same subquery is used twice below, as the amount shown and as the filter. A contract
    // with instalments of 100 and 50 of which the first is paid shows 50; one with everything paid
    // is not listed. The LEFT JOIN keeps contracts without a type.
    const std::string pendente = ValorPendente("C.ID_CONTRATO");
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT C.ID_CONTRATO \"Contrato\", C.DESCRICAO \"Descrição\", T.TIPO \"Tipo\", T.DESCRICAO \"Descrição Tipo\", "
        "TO_CHAR(" + pendente + ", '999G999G999G999D99') \"Valor Pendente\" FROM KODRU_FIN.CONTRATO C "
        "LEFT JOIN KODRU_FIN.TIPO_CONTRATO T ON T.ID_TIPO_CONTRATO = C.ID_TIPO_CONTRATO WHERE C.CODIGO_FORNECEDOR = " +
            FloatToStr(codFornec) + " AND NVL(" + pendente + ", 0) > 0 ORDER BY C.ID_CONTRATO",
        1, 1, 1, pgWordSearch, "");
    // Leaving the dialog without a choice keeps the contract already on the form.
    if (v.IsNullOrEmpty()) return;
    edtContrato->SetText(VarToStr(v));
    // The chosen code takes the same path as a typed one, which fills in the description and moves
    // the focus on.
    edtContratoExit(edtContrato);
}

void TQuadroImportacaoXml::edtContratoExit(TObject*) {
    const double contrato = NumeroPositivo(edtContrato->Text());
    // A blank field and an invalid code are treated alike: the whole box is emptied without a
    // message, so the user can leave the field with no contract.
    if (contrato == 0) {
        LimpaContrato();
        return;
    }
    if (codFornec <= 0) {
        LimpaContrato();
        Aviso("É necessário informar o fornecedor!");
        // Abort ends the handler by a silent exception, so the look-up below does not run without
        // a supplier.
        Abort();
    }
    // The description of any supplier's contract that still has something to pay.
    TConsulta q("SELECT C.DESCRICAO FROM KODRU_FIN.CONTRATO C WHERE C.ID_CONTRATO = :C AND NVL(" + ValorPendente("C.ID_CONTRATO") + ", 0) > 0",
                {{"C", Variant(contrato)}});
    txtContrato->SetCaption(q->IsEmpty() ? std::string() : q->Fields[0]->AsString());
    Foca(edtParcela);
}

void TQuadroImportacaoXml::btnParcelaClick(TObject*) {
    Foca(edtParcela);
    const double contrato = NumeroPositivo(edtContrato->Text());
    if (contrato == 0) {
        SeqTituloPagar = 0;
        Aviso("É necessário informar o contrato antes de pesquisar a parcela!");
        return;
    }
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT T.SEQUENCIAL_TITULO_PAGAR \"Sequencial\", T.NUMERO_TITULO \"Número Título\", T.DATA_VENCIMENTO \"Data Vencimento\", "
        "T.VALOR \"Valor\" FROM KODRU_FIN.TITULO_PAGAR T WHERE T.ID_CONTRATO = " + FloatToStr(contrato) + " AND" + kParcelaAberta +
            " ORDER BY T.DATA_VENCIMENTO DESC",
        1, 2, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    SeqTituloPagar = v.AsFloat();
    // The dialog hands back the title's key, while the form shows its number, so the number is
    // read by that key. The exit handler called below then works from contract and number and
    // fills in due date and amount.
    TConsulta t("SELECT NUMERO_TITULO FROM KODRU_FIN.TITULO_PAGAR WHERE SEQUENCIAL_TITULO_PAGAR = :T", {{"T", v}});
    NumeroTitulo = t->IsEmpty() ? std::string() : t->Fields[0]->AsString();
    edtParcela->SetText(NumeroTitulo);
    edtParcelaExit(edtParcela);
}

void TQuadroImportacaoXml::edtParcelaExit(TObject*) {
    const std::string parcela = Trim(edtParcela->Text());
    if (parcela.empty()) {
        NumeroTitulo.clear();
        txtValor->SetCaption("");
        return;
    }
    const double contrato = NumeroPositivo(edtContrato->Text());
    if (contrato == 0) {
        NumeroTitulo.clear();
        txtValor->SetCaption("");
        Aviso("É necessário informar o contrato!");
        Abort();
    }
    // The stored number is trimmed because the typed one is too; otherwise a stored "12/3 " would
    // not match "12/3". Several open titles of a contract can share a number: the order puts the
    // earliest due date first, and only that first row is read.
    TConsulta q(std::string("SELECT T.DATA_VENCIMENTO, T.NUMERO_TITULO, T.VALOR FROM KODRU_FIN.TITULO_PAGAR T WHERE T.ID_CONTRATO = :C "
                            "AND TRIM(T.NUMERO_TITULO) = :N AND") +
                    kParcelaAberta + " ORDER BY T.DATA_VENCIMENTO, T.NUMERO_TITULO DESC",
                {{"C", Variant(contrato)}, {"N", Variant(parcela)}});
    if (q->IsEmpty()) return;  // a title of another contract changes nothing
    edtDataVencimento->SetEditValue(q->Fields[0]->Value());
    NumeroTitulo = q->Fields[1]->AsString();
    txtValor->SetCaption(FormatFloat(",0.00", q->Fields[2]->AsFloat()));
    // The invoice form gets the number only when its global pointer is set; this frame also works
    // without it.
    if (F_Nota_Entrada_Novo) F_Nota_Entrada_Novo->v_numero_titulo = NumeroTitulo;
}

void TQuadroImportacaoXml::edtDataVencimentoExit(TObject*) {
    if (contrato_despesa != 1) return;
    Variant vencimento = edtDataVencimento->EditValue(), entrada = edt_Data->EditValue();
    // Both dates must be filled in before they are compared; a missing one ends the check without
    // a message.
    if (vencimento.IsNullOrEmpty() || entrada.IsNullOrEmpty()) return;
    // Only whole days count. A due date on the 10th at midnight and an entry on the 10th at 15:00
    // pass, though the raw values would compare as earlier; a due date on the 9th with an entry on
    // the 10th is refused.
    if (std::floor(static_cast<double>(edtDataVencimento->Date())) < std::floor(static_cast<double>(edt_Data->Date()))) {
        Aviso("Atenção! A data de entrada da nota não pode ser maior que a data de vencimento da parcela do título do contrato!");
        Abort();
    }
}

// ---------------------------------------------------------------- occurrence reports

void TQuadroImportacaoXml::btnAdicionaBOClick(TObject*) {
    {
        // An entity may have several customer codes; the lowest one is taken. The surrounding
        // block ends this query's life before the dialog opens.
        TConsulta c("SELECT CODIGO_CLIENTE, CGC FROM KODRU_FIN.CLIENTE WHERE ID_ENTIDADE = :E ORDER BY CODIGO_CLIENTE",
                    {{"E", Variant(IdEntidade)}});
        if (c->IsEmpty()) {
            // The customer kept from an earlier search is dropped, so a failed look-up leaves no
            // stale code behind.
            ClienteBOCodigo = 0;
            ClienteBOCnpj.clear();
            Aviso("Cliente não encontrado! ");
            return;
        }
        ClienteBOCodigo = c->Fields[0]->AsFloat();
        ClienteBOCnpj = c->Fields[1]->AsString();
    }
    // The customer's CNPJ is kept to digits, so that it can stand in the statement as a literal.
    std::string cnpj;
    // For example, "12.345/0001" becomes "123450001", the same form that SO_NUMERO is compared
    // with in the statement.
    for (char ch : ClienteBOCnpj)
        if (ch >= '0' && ch <= '9') cnpj += ch;
    // Offers the company's reports that have no inbound invoice yet, for this customer or for
    // customers whose head-office number matches. NVL(B.OPERACAO, ' ') is needed because NULL <>
    // 'R' is not true and would hide reports with no operation. Without digits the second customer
    // condition is left out altogether.
    Variant v = F_PesquisaGlobal5->Open(
        "SELECT B.ID_BOLETIM_OCORRENCIA_DEV \"Número\", B.DATA \"Data\", B.SEQUENCIAL_PEDIDO \"Pedido\", "
        "CASE WHEN NVL(B.GERA_RECEPCAO_FISICA, 0) = 1 THEN 'Sim' ELSE 'Não' END \"Efetuar Devolução Física\", "
        "C.CODIGO_CLIENTE \"Código\", C.RAZAO_SOCIAL \"Cliente\" FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B, KODRU_FIN.CLIENTE C "
        "WHERE C.CODIGO_CLIENTE = B.CODIGO_CLIENTE AND NVL(B.NOTA_ENTRADA, 0) = 0 AND NVL(B.OPERACAO, ' ') <> 'R' "
        "AND B.CODIGO_EMPRESA = " + FloatToStr(CodigoEmpresa) + " AND (B.CODIGO_CLIENTE = " + FloatToStr(ClienteBOCodigo) +
            (cnpj.empty() ? std::string() : " OR KODRU.SO_NUMERO(C.CGC_MATRIZ) = '" + cnpj + "'") + ") ORDER BY B.ID_BOLETIM_OCORRENCIA_DEV",
        1, 1, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    // The inner join gives one row per item not marked 'R', yet only the first row is read, since
    // the report's own columns repeat. The LEFT JOIN keeps a report whose order has no outbound
    // invoice; NF is then null.
    TConsulta i("SELECT B.ID_BOLETIM_OCORRENCIA_DEV, B.DATA, B.SEQUENCIAL_PEDIDO, NVL(B.GERA_RECEPCAO_FISICA, 0), S.NOTA_SAIDA, B.OPERACAO "
                "FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B JOIN KODRU_VEN.BOLETIM_OCORRENCIA_DEV_ITEM I "
                "ON I.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV "
                "LEFT JOIN KODRU_MAT.NOTA_SAIDA S ON S.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO "
                "WHERE B.ID_BOLETIM_OCORRENCIA_DEV = :B AND NVL(I.OPERACAO, ' ') <> 'R' ORDER BY I.ID_BOLETIM_OCORRENCIA_DEV_ITEM",
                {{"B", v}});
    if (i->IsEmpty()) {
        Aviso("Não foram encontrados itens para este B.O. selecionado ! Favor verificar este B.O. ");
        return;
    }
    TDataSet* b = RxMemoryBO;
    if (!b->Active()) b->Open();
    b->Append();
    b->FieldByName("ID_BOLETIM_OCORRENCIA_DEV")->SetValue(i->Fields[0]->Value());
    b->FieldByName("DATA")->SetValue(i->Fields[1]->Value());
    b->FieldByName("SEQUENCIAL_PEDIDO")->SetValue(i->Fields[2]->Value());
    b->FieldByName("DESC_RECEPCAO_FISICA")->SetAsString(i->Fields[3]->AsFloat() == 1 ? "Sim" : "Não");
    b->FieldByName("NF")->SetValue(i->Fields[4]->Value());
    const std::string operacao = Trim(i->Fields[5]->AsString());
    b->FieldByName("TIPO_DEVOLUCAO")->SetAsString(operacao == "I" ? "Integral" : operacao == "P" ? "Parcial" : "");
    b->Post();
}

// ---------------------------------------------------------------- cattle purchase orders

void TQuadroImportacaoXml::btnAdicionaOcAnimaisClick(TObject*) {
    Foca(cxGridOcAnimais);
    // One column list serves both the dialog and the re-reading of the chosen order. The positions
    // used below depend on it: 3 is the farmer's name and 4 the property, so a change of column
    // order must be carried there.
    const char* const sql =
        "SELECT O.ID_ORDEM_COMPRA_GADO \"Número\", TO_CHAR(O.VALOR_TOTAL, '999G999G999G999D99') \"Valor\", E.ID_ENTIDADE \"Código\", "
        "E.NOME \"Pecuarista\", R.DESCRICAO \"Propriedade\" FROM KODRU_PEC.ORDEM_COMPRA_GADO O "
        "JOIN KODRU_PEC.PROPRIEDADE_RURAL R ON R.ID_PROPRIEDADE_RURAL = O.ID_PROPRIEDADE_RURAL "
        "JOIN KODRU_PEC.PECUARISTA P ON P.ID_ENTIDADE = R.ID_ENTIDADE JOIN KODRU_VEN.ENTIDADE E ON E.ID_ENTIDADE = P.ID_ENTIDADE";
    Variant v = F_PesquisaGlobal5->Open(std::string(sql) + " WHERE O.VALOR_TOTAL > 0 ORDER BY O.DATA_EMISSAO DESC", 1, 4, 1, pgWordSearch, "");
    if (v.IsNullOrEmpty()) return;
    TConsulta q(std::string(sql) + " WHERE O.ID_ORDEM_COMPRA_GADO = :O", {{"O", v}});
    if (q->IsEmpty()) return;
    TDataSet* a = RxMemoryOcAnimais;
    if (!a->Active()) a->Open();
    a->Append();
    a->FieldByName("ID_ORDEM_COMPRA_GADO")->SetValue(q->Fields[0]->Value());
    a->FieldByName("PECUARISTA")->SetValue(q->Fields[3]->Value());
    a->FieldByName("PROPRIEDADE")->SetValue(q->Fields[4]->Value());
    // The amount is read again as a number because the shared list turns it into formatted text
    // with TO_CHAR. This happens while the new row is still being edited; Post stores it only once
    // all four fields are set.
    TConsulta valor("SELECT VALOR_TOTAL FROM KODRU_PEC.ORDEM_COMPRA_GADO WHERE ID_ORDEM_COMPRA_GADO = :O", {{"O", v}});
    a->FieldByName("VALOR_TOTAL")->SetValue(valor->Fields[0]->Value());
    a->Post();
}
