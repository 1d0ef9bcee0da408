// What generations 1 and 2 share of the item grid's field rules: the entry CFOP allowed by the
// family of the supplier's CFOP for either kind of document, the situation checks with their own
// queries, texts and captions, and no rate taken from the PIS/COFINS situation (the rates stay
// the document's).

#include <string>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/MensagensImportacao.h"
#include "src/xml_import/QuadroGeracoesAntigas.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace importacao_xml::sql;
using vs::xml_import::NumeroDe;

namespace {

// Gives the digit that names a CFOP's family: 5102 gives '5'. Empty text gives '0', which matches
// no family in validaCFOPEntrada.
char PrimeiroDigito(const Variant& Cfop) {
    const std::string s = FloatToStr(NumeroDe(Cfop));
    return s.empty() ? '0' : s[0];
}
}  // namespace

// Never returns: in a multi-CT-e run the text travels in an Exception, with no box to hold up the
// batch; otherwise the box is shown and Abort raises its silent exception. Callers count on this
// and write no return after a refusal.
void TQuadroGeracoesAntigas::RecusaCampo(const std::string& Texto, const std::string& Titulo, int Icone) {
    if (vImportacaoMultiCTe) throw Exception(Texto);
    Application->MessageBox(Texto, Titulo, MB_OK | Icone);
    Abort();
}

// Returns the refusal text, or an empty string when the pair is acceptable; it raises nothing
// itself. It reads both codes from the current row of RxMemoryData, so that row must be the one
// being validated.
std::string TQuadroGeracoesAntigas::validaCFOPEntrada() {
    static constexpr struct {
        char de, para;
        const char* texto;
    } familias[] = {
        {'5', '1', " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para utilização Dentro do Estado! "
                   "Por favor, verifique!"},
        {'6', '2', " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para utilização Fora do Estado! "
                   "Por favor, verifique!"},
        {'7', '3', " está inválido para esta operação! Somente é permitido gravar CFOP de Entrada para utilização em Exportação! "
                   "Por favor, verifique!"},
    };
    TDataSet* d = RxMemoryData;
    const char de = PrimeiroDigito(d->FieldByName("CfopDe")->Value());
    const char para = PrimeiroDigito(d->FieldByName("CfopPara")->Value());
    // Only first digits are compared. With CfopDe 6102 and CfopPara 1102 the second row matches on
    // '6', '1' is not '2', and the text for 1102 is returned; 2102 would pass. A supplier CFOP
    // outside 5, 6 and 7 is not judged.
    for (const auto& f : familias)
        if (f.de == de && f.para != para) return "O CFOP informado " + d->FieldByName("CfopPara")->AsString() + f.texto;
    return {};
}

// Look-up kind 0 of this generation: the listed orders' materials that are active, then every
// active material; without orders, code and name alone. The other kinds are the third
// generation's.
std::string TQuadroGeracoesAntigas::MontaPesquisaComum(int Tipo) {
    if (Tipo != 0) return PesquisaPadrao(Tipo);
    std::string sql;
    // The first half's rows carry an order number and the second half's carry NULL, which Oracle
    // sorts last in ascending order, so the ordered materials head the list. UNION ALL keeps both
    // halves whole: a material on a listed order appears again further down without an order.
    if (ExistemOrdensListadas())
        sql = "select m.codigo_material \"Código\", substr(i.ano_ordem_compra||'/'||i.numero_ordem_compra,1,15) \"Ordem Compra\", "
              "m.nome \"Descrição\" from kodru_mat.item_compra i, kodru_mat.v_material m "
              "where m.codigo_material = i.codigo_material and " +
              CondicaoOrdensListadas("i.ano_ordem_compra||'/'||i.numero_ordem_compra") +
              " and m.situacao = 'D' UNION ALL SELECT CODIGO_MATERIAL, NULL, NOME FROM KODRU_MAT.V_MATERIAL "
              "Where Situacao = 'D' ORDER BY 2,1";
    else
        sql = "SELECT CODIGO_MATERIAL \"Código\", NOME \"Descrição\" FROM KODRU_MAT.V_MATERIAL WHERE Situacao = 'D' "
              "ORDER BY 1";
    return AbrePesquisaCodigo(sql, 2, nullptr);
}

// Returns 0 when no supplier has the issuer's CNPJ, so callers must read 0 as "not found" and not
// as a code.
double TQuadroGeracoesAntigas::FornecedorEmitente() {
    TConsulta q("SELECT CODIGO_FORNECEDOR, UF FROM KODRU_MAT.FORNECEDOR WHERE CGC = :CGC", {{"CGC", Variant(CNPJEmitente)}});
    return q->IsEmpty() ? 0.0 : Num(q.q, "CODIGO_FORNECEDOR");
}

// The text must end inside its WHERE clause, with no ORDER BY, because
// RxMemoryDataCfopParaValidateComum appends an AND to it. That holds for a rule's SQL too. In the
// default text, equal states for supplier and company select type 'DE' and different ones 'FE'.
std::string TQuadroGeracoesAntigas::SQLCfopEntrada() {
    std::string regra = PesquisaCfopRegra();
    if (!regra.empty()) return regra;
    // The type of entry by the supplier's state against the company's; the codes are bound.
    return "SELECT CODIGO_NATUREZA_OPERACAO \"Código\", NOME \"Descrição\" FROM KODRU_MAT.NATUREZA_OPERACAO WHERE "
           "Operacao = 'E'And Tipo_Natureza = Decode((select UF from kodru_mat.Fornecedor where codigo_fornecedor = "
           ":FORNECEDOR),(Select UF from Kodru_Fis.Empresa where Codigo_empresa = :EMPRESA),'DE','FE') ";
}

void TQuadroGeracoesAntigas::RxMemoryDataCfopParaValidateComum(TField* Sender) {
    const double fornecedor = FornecedorEmitente();
    if (!Confere) return;
    const std::string cfop = Sender->AsString();
    std::string sql = SQLCfopEntrada();
    // A rule's SQL may not have the state placeholders, so supplier and company are bound only
    // when the text names them. A rule that uses :FORNECEDOR must therefore use :EMPRESA as well.
    const bool porEstado = sql.find(":FORNECEDOR") != std::string::npos;
    sql += " AND CODIGO_NATUREZA_OPERACAO = :CODIGO_NATUREZA_OPERACAO ";
    TValores valores{{"CODIGO_NATUREZA_OPERACAO", Variant(cfop)}};
    if (porEstado) {
        valores.push_back({"FORNECEDOR", Variant(fornecedor)});
        valores.push_back({"EMPRESA", Variant(CodigoEmpresa)});
    }
    TConsulta q(sql, valores);
    // A CFOP found by the query is accepted without looking at its family, so a rule can allow one
    // that validaCFOPEntrada would refuse. A blank CFOP passes too.
    if (!q->IsEmpty() || cfop.empty()) return;
    // The family text is tried first because it tells the user more. RecusaCampo does not return,
    // so the general text is reached only when the families have no objection.
    const std::string sentido = validaCFOPEntrada();
    if (!sentido.empty()) RecusaCampo(sentido, "Atenção", MB_ICONWARNING);
    RecusaCampo("CFOP Inválido, ou não cadastrado!\r\nCFOP: " + cfop, "Atenção", MB_ICONWARNING);
}

// Shared by the validations of the ICMS, IPI and PIS/COFINS situations. Parametro must be the name
// of the placeholder in Sql, without the colon. Nothing is checked while Confere is off or the
// code is blank; otherwise a single row is enough to accept the code.
void TQuadroGeracoesAntigas::ConfereSituacao(TField* Campo, const char* Sql, const char* Parametro, const std::string& Texto,
                             const std::string& Titulo) {
    const std::string codigo = Campo->AsString();
    if (!Confere || codigo.empty()) return;
    TConsulta q(Sql, {{Parametro, Variant(codigo)}});
    if (q->IsEmpty()) RecusaCampo(PrefixoRecusa() + Texto, Titulo, MB_ICONINFORMATION);
}

// Unlike the IPI and PIS/COFINS checks, this one does not filter by Operacao = 'E': any registered
// ICMS situation is accepted.
void TQuadroGeracoesAntigas::RxMemoryDataIcmsParaValidateComum(TField* Sender) {
    ConfereSituacao(Sender,
                    "select 1, codigo_tipo_tributacao From kodru_fis.situacao_tributaria WHERE CODIGO_SITUACAO_TRIBUTARIA = "
                    ":CODIGO_SITUACAO_TRIBUTARIA",
                    "CODIGO_SITUACAO_TRIBUTARIA", "ICMS inválido.", "ICMS");
}

void TQuadroGeracoesAntigas::RxMemoryDataIpiParaValidateComum(TField* Sender) {
    ConfereSituacao(Sender,
                    "Select 1 From kodru_fis.situacao_tributaria_ipi Where Operacao = 'E'And codigo_situacao_ipi = :codigo_situacao_ipi",
                    "codigo_situacao_ipi", "IPI inválido.", "IPI");
}

void TQuadroGeracoesAntigas::RxMemoryDataIpiParaChangeComum(TField* Sender) {
    if (!Confere) return;
    const std::string codigo = Sender->AsString();
    TConsulta q("Select codigo_tipo_tributacao From kodru_fis.situacao_tributaria_ipi Where Operacao = 'E'AND codigo_situacao_ipi = "
                ":codigo_situacao_ipi",
                {{"codigo_situacao_ipi", Variant(codigo)}});
    if (q->IsEmpty() && !codigo.empty()) RecusaCampo(PrefixoRecusa() + "IPI inválido.", "IPI", MB_ICONINFORMATION);
    // On an NF-e the rate is the document's, so the column is locked and the value left alone,
    // whatever the situation's type. The comparison is case-sensitive, and this field spells the
    // kind "NFe" where nEspecie has "NFE".
    if (vTipoDocumentoXML == "NFe") {
        cxGrid1DBBandedTableViewALIQIPI->Options.Editing = false;
        return;
    }
    // For the other documents only type 1 lets the rate be edited. Any other type sets it to 0 and
    // locks the column, and so does a blank code, which finds no row.
    const bool tributado = !q->IsEmpty() && Txt(q.q, "codigo_tipo_tributacao") == "1";
    if (!tributado) RxMemoryData->FieldByName("AliquotaIPI")->SetAsFloat(0);
    cxGrid1DBBandedTableViewALIQIPI->Options.Editing = tributado;
}

// One code, CofinsPara, stands for both taxes, so this check covers PIS as well.
void TQuadroGeracoesAntigas::RxMemoryDataCofinsParaValidateComum(TField* Sender) {
    ConfereSituacao(Sender,
                    "Select 1 From kodru_fis.situacao_tributaria_pis_cofins Where Operacao = 'E'And codigo_situacao_pis_cofins = "
                    ":codigo_situacao_pis_cofins",
                    "codigo_situacao_pis_cofins", "PIS/Cofins inválido.", "PIS/COFINS");
}

// Unlike RecusaCampo, the interactive path raises nothing itself: it shows its boxes, runs the
// exit button's handler and goes on to the caller, which must not assume that it was interrupted.
// With a warning, that text has its own box first, and the error box then carries the standard
// abort message in place of Erro.
void TQuadroGeracoesAntigas::FalhaRegraImpostoComum(const std::string& Prefixo, const std::string& Aviso, const std::string& Erro) {
    if (vImportacaoMultiCTe) throw Exception(Prefixo + "\r" + (Aviso.empty() ? Erro : Aviso));
    if (!Aviso.empty()) MessageDlg(Aviso, mtWarning, {mbOK}, 0);
    MessageDlg(Prefixo + "\r" + (Aviso.empty() ? Erro : EAbort().Message), mtError, {mbOK}, 0);
    B_SairClick(this);
}

void TQuadroGeracoesAntigas::edt_CategoriaEntradaExitComum(TObject*) {
    const double categoria = static_cast<double>(importacao_xml::InteiroDoTexto(edt_CategoriaEntrada->Text()));
    MostraDescricaoCategoria(categoria);
    // Zero or a negative number only refreshes the description; no category is applied and no
    // titles are generated.
    if (categoria <= 0) return;
    // Applied once: a later category changes only the label and the titles, and the save reads
    // the edit again.
    if (old_Categoria == 0) {
        ReabreCategoria(categoria);
        // Focus goes back to the edit before the refusal, because RecusaCampo raises and nothing
        // after it would run.
        auto recusa = [&](const std::string& Texto) {
            if (edt_CategoriaEntrada->CanFocus()) edt_CategoriaEntrada->SetFocus();
            RecusaCampo(PrefixoRecusa() + Texto, kTituloInformacao, MB_ICONINFORMATION);
        };
        if (q_CategoriaEntrada->IsEmpty()) recusa("Categoria de entrada não cadastrada");
        if (!CategoriaPermitidaUsuario(Variant(categoria))) recusa(kRecusaCategoriaUsuario);
        SetSeqCategoriaEntrada(Variant(categoria));
        // Set only once both checks have passed. A refused category leaves old_Categoria at 0, so
        // the next exit from the edit checks again.
        old_Categoria = categoria;
        buscaDeParaCategoria();
        CategoriaAplicada();
    }
    // Runs on each exit with a positive category, also when the block above was skipped, so the
    // titles follow a later change of category.
    geraTitulosAutomaticos();
}
