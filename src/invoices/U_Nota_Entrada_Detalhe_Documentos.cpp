/*
 * Links an inbound invoice to the documents it refers to: inbound and outbound invoices, producer
 * invoices with cattle receptions, and CT-e. A controller owned by the editor wires the query, its
 * update statements, the grid and the buttons; a dialog built for one add or change edits the same
 * dataset row. The dialog turns typed or searched text into keys, and the controller's BeforePost
 * reads the active tab through Dialogo, checks the row and sets TIPO. The header's document type
 * picks the tab and is locked while references exist. The invoice is saved before the dialog
 * opens, and the query is reopened after it closes.
 */
#include "src/invoices/U_Nota_Entrada_Detalhe_Documentos.h"

#include <algorithm>
#include <map>
#include <memory>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/C_PesquisaGlobal2.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Abas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Colunas.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Documentos_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"

using namespace nota_entrada_detalhe;

namespace {

// Windows virtual-key code of F3, compared with the Key that OnKeyDown receives.
constexpr Word kF3 = 114;

// The columns of a reference row, in order; each selection gives its own expressions, Null
// for the others.
const char* const kColunas[] = {"TIPO", "ESPECIE", "SERIE", "NUMERO_DOCUMENTO", "DATA_EMISSAO", "DATA_ENTRADA",
                                "CLIENTE_FORNECEDOR", "VALOR_TOTAL", "ID_NOTA_ENTRADA_DOCUMENTOS", "CODIGO_FORNECEDOR",
                                "CODIGO_ENTIDADE", "DESCRICAO_FORNECEDOR", "DESCRICAO_NOTA", "ID_RECEBIMENTO_GADO",
                                "ID_NOTA_FISCAL_PRODUTOR", "SEQUENCIAL_NOTA_ENTRADA", "SEQUENCIAL_NOTA_SAIDA",
                                "NOTA_ENTRADA_RELACIONADA", "NOTA_SAIDA_RELACIONADA", "SEQUENCIAL_ROMANEIO", "VALOR_FRETE",
                                "CHAVE_ACESSO", "VALOR_RATEIO", "NP_MODELO_DOCUMENTO_FISCAL", "NP_ID_PROPRIEDADE_RURAL",
                                "DESC_PROPRIEDADE_RURAL", "NP_ID_ENTIDADE", "ID_CTE"};

// Builds one branch of the union from a map of column name to SQL expression. The map is taken by
// value because the common columns are added to the copy. emplace leaves an existing key alone, so
// a branch may override a default: the outbound branch passes VALOR_RATEIO as "0", and that
// survives the NVL expression added below.
std::string Selecao(std::map<std::string, std::string> e, const std::string& resto) {
    // Every selection carries the reference's own key, invoice, rows and apportionment.
    e.emplace("ID_NOTA_ENTRADA_DOCUMENTOS", "D.ID_NOTA_ENTRADA_DOCUMENTOS");
    e.emplace("SEQUENCIAL_NOTA_ENTRADA", "D.SEQUENCIAL_NOTA_ENTRADA");
    e.emplace("VALOR_RATEIO", "NVL(D.VALOR_RATEIO,0)");
    e.emplace("ID_CTE", "D.ID_CTE");
    std::string s = "SELECT ";
    bool primeiro = true;
    // Walking kColunas rather than the map gives every branch the same columns in the same order,
    // as UNION ALL matches them by position. A map entry whose name is not in kColunas is silently
    // dropped, so a new column has to be added there as well.
    for (const char* c : kColunas) {
        auto it = e.find(c);
        // An absent column becomes "NULL NAME". With only SERIE mapped to "N.SERIE", the list
        // contains "NULL ESPECIE, N.SERIE SERIE, NULL NUMERO_DOCUMENTO".
        s += (primeiro ? "" : ", ") + (it == e.end() ? std::string("NULL") : it->second) + " " + c;
        primeiro = false;
    }
    return s + " " + resto;
}

// Left open on purpose: each branch appends its own default label and the closing parenthesis, as
// in "'Entrada')". The label for type 'I' is compared literally in B_modificaRefClick, so the two
// texts must change together.
const char* const kRotulo = "DECODE(D.TIPO, 'I', 'Inconsistência', ";
// Keeps hand-typed producer invoices and CT-e out of the branches that use it, because they have
// branches of their own and UNION ALL would list them twice. NVL matters for references with no
// type: NULL <> 'C' is not true in SQL, and such rows would vanish.
const char* const kNaoDigitadas =
    " AND D.NP_NUMERO_NOTA_FISCAL_PRODUTOR IS NULL AND NVL(D.TIPO,'X') <> 'C' ";

// Joins eight branches, one for each way a reference can point to its document. Every branch takes
// the same :sequencial_nota_entrada parameter through daNota. Outer joins, marked (+), are used
// where the related record may be absent, so that a reference does not disappear just because, for
// instance, no electronic invoice exists.
std::string MontaConsultaDocumentos() {
    const std::string daNota = "WHERE D.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada ";
    // Shared by the first two branches, which differ in whether the referenced inbound invoice
    // belongs to a customer or to a supplier.
    std::string ne = std::string(kRotulo) + "'Entrada')";
    std::vector<std::string> s;
    // 1 inbound invoices of a customer
    s.push_back(Selecao({{"TIPO", ne}, {"ESPECIE", "N.ESPECIE"}, {"SERIE", "N.SERIE"}, {"NUMERO_DOCUMENTO", "N.NOTA_ENTRADA"},
                         {"DATA_EMISSAO", "N.DATA_EMISSAO"}, {"DATA_ENTRADA", "N.DATA_ENTRADA"}, {"CLIENTE_FORNECEDOR", "C.RAZAO_SOCIAL"},
                         {"VALOR_TOTAL", "N.VALOR_TOTAL"}, {"CODIGO_FORNECEDOR", "C.CGC"}, {"NOTA_ENTRADA_RELACIONADA", "D.NOTA_ENTRADA_RELACIONADA"},
                         {"NOTA_SAIDA_RELACIONADA", "D.NOTA_SAIDA_RELACIONADA"}, {"VALOR_FRETE", "0"}, {"CHAVE_ACESSO", "NF.CHAVE_ACESSO"}},
                        "FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS D, KODRU_MAT.NOTA_ENTRADA N, KODRU_FIN.CLIENTE C, KODRU_NFE.NOTA_FISCAL NF " + daNota +
                            "AND N.SEQUENCIAL_NOTA_ENTRADA = D.NOTA_ENTRADA_RELACIONADA AND C.CODIGO_CLIENTE = N.CODIGO_CLIENTE "
                            "AND NF.ID_NOTA_FISCAL(+) = N.ID_NOTA_FISCAL" + kNaoDigitadas));
    // 2 inbound invoices of a supplier, with the freight of the orders they delivered
    s.push_back(Selecao({{"TIPO", ne}, {"ESPECIE", "N.ESPECIE"}, {"SERIE", "N.SERIE"}, {"NUMERO_DOCUMENTO", "N.NOTA_ENTRADA"},
                         {"DATA_EMISSAO", "N.DATA_EMISSAO"}, {"DATA_ENTRADA", "N.DATA_ENTRADA"}, {"CLIENTE_FORNECEDOR", "F.RAZAO_SOCIAL"},
                         {"DESCRICAO_FORNECEDOR", "F.RAZAO_SOCIAL"}, {"VALOR_TOTAL", "N.VALOR_TOTAL"}, {"CODIGO_FORNECEDOR", "F.CGC"},
                         {"NOTA_ENTRADA_RELACIONADA", "D.NOTA_ENTRADA_RELACIONADA"}, {"NOTA_SAIDA_RELACIONADA", "D.NOTA_SAIDA_RELACIONADA"},
                         {"CHAVE_ACESSO", "NF.CHAVE_ACESSO"},
                         {"VALOR_FRETE",
                          "(SELECT NVL(SUM(O.FRETE),0) FROM KODRU_MAT.ORDEM_COMPRA O WHERE (O.ANO_ORDEM_COMPRA, O.NUMERO_ORDEM_COMPRA) IN "
                          "(SELECT E.ANO_ORDEM_COMPRA, E.NUMERO_ORDEM_COMPRA FROM KODRU_MAT.ORDEM_COMPRA_ENTREGUE E, KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS X "
                          "WHERE X.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA AND E.SEQUENCIAL_NOTA_ENTRADA = X.NOTA_ENTRADA_RELACIONADA))"}},
                        "FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS D, KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F, KODRU_NFE.NOTA_FISCAL NF " + daNota +
                            "AND N.SEQUENCIAL_NOTA_ENTRADA = D.NOTA_ENTRADA_RELACIONADA AND F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR "
                            "AND NF.ID_NOTA_FISCAL(+) = N.ID_NOTA_FISCAL" + kNaoDigitadas));
    // 3 outbound invoices
    s.push_back(Selecao({{"TIPO", std::string(kRotulo) + "'Saída')"}, {"ESPECIE", "S.ESPECIE"}, {"SERIE", "S.SERIE"},
                         {"NUMERO_DOCUMENTO", "S.NOTA_SAIDA"}, {"DATA_EMISSAO", "S.DATA_SAIDA"}, {"CLIENTE_FORNECEDOR", "NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL)"},
                         {"VALOR_TOTAL", "S.VALOR_TOTAL"}, {"SEQUENCIAL_NOTA_SAIDA", "S.SEQUENCIAL_NOTA_SAIDA"},
                         {"NOTA_ENTRADA_RELACIONADA", "D.NOTA_ENTRADA_RELACIONADA"}, {"NOTA_SAIDA_RELACIONADA", "D.NOTA_SAIDA_RELACIONADA"},
                         {"SEQUENCIAL_ROMANEIO", "NVL(D.SEQUENCIAL_ROMANEIO, S.SEQUENCIAL_ROMANEIO)"},
                         {"VALOR_FRETE", "NVL((SELECT MAX(PE.VALOR_FRETE_PAGAR) FROM KODRU_VEN.PEDIDO PE "
                                         "WHERE PE.SEQUENCIAL_PEDIDO = S.SEQUENCIAL_PEDIDO), 0)"},
                         {"CHAVE_ACESSO", "NF.CHAVE_ACESSO"}, {"VALOR_RATEIO", "0"}},
                        "FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS D, KODRU_MAT.NOTA_SAIDA S, KODRU_MAT.FORNECEDOR F, KODRU_FIN.CLIENTE C, "
                        "KODRU_NFE.NOTA_FISCAL NF " + daNota +
                            "AND S.SEQUENCIAL_NOTA_SAIDA = D.NOTA_SAIDA_RELACIONADA AND F.CODIGO_FORNECEDOR(+) = S.CODIGO_FORNECEDOR "
                            "AND C.CODIGO_CLIENTE(+) = S.CODIGO_CLIENTE AND NF.ID_NOTA_FISCAL(+) = S.ID_NOTA_FISCAL" + kNaoDigitadas));
    // 4 and 5 producer invoices of cattle receptions: without a reception in the reference, the
    // first reception of the order; with one, that reception
    for (bool comRecebimento : {false, true}) {
        // The expression for the reception is used twice below, once as the column and once inside
        // the freight subselect, so the freight shown belongs to the reception shown. When the
        // reference names none, the lowest reception id of the producer invoice's purchase order
        // stands in.
        std::string r = comRecebimento ? "D.ID_RECEBIMENTO_GADO"
                                       : "(SELECT MIN(R2.ID_RECEBIMENTO_GADO) FROM KODRU_PEC.RECEBIMENTO_GADO R2 WHERE R2.ID_ORDEM_COMPRA_GADO = P.ID_ORDEM_COMPRA_GADO)";
        // The two passes of the loop split the rows on ID_RECEBIMENTO_GADO being Null or not, so a
        // producer reference comes out of just one of them.
        s.push_back(Selecao({{"TIPO", std::string(kRotulo) + "'Recebimento')"}, {"ESPECIE", "P.ESPECIE"}, {"SERIE", "P.SERIE"},
                             {"NUMERO_DOCUMENTO", "P.NUMERO_NOTA_FISCAL"}, {"DATA_EMISSAO", "P.DATA_EMISSAO"},
                             {"CLIENTE_FORNECEDOR", "F.RAZAO_SOCIAL"}, {"DESCRICAO_FORNECEDOR", "F.RAZAO_SOCIAL"}, {"VALOR_TOTAL", "NVL(P.VALOR_TOTAL,0)"},
                             {"CODIGO_FORNECEDOR", "F.CODIGO_FORNECEDOR"},
                             {"DESCRICAO_NOTA", "P.NUMERO_NOTA_FISCAL || ' - ' || TO_CHAR(P.DATA_EMISSAO, 'DD/MM/YYYY')"},
                             {"ID_RECEBIMENTO_GADO", r}, {"ID_NOTA_FISCAL_PRODUTOR", "D.ID_NOTA_FISCAL_PRODUTOR"},
                             {"VALOR_FRETE", "NVL((SELECT MAX(RG.VALOR_FRETE) FROM KODRU_PEC.RECEBIMENTO_GADO RG WHERE RG.ID_RECEBIMENTO_GADO = " + r + "),0)"}},
                            "FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS D, KODRU_PEC.NOTA_FISCAL_PRODUTOR P, KODRU_MAT.FORNECEDOR F " + daNota +
                                "AND P.ID_NOTA_FISCAL_PRODUTOR = D.ID_NOTA_FISCAL_PRODUTOR AND F.ID_ENTIDADE(+) = P.ID_ENTIDADE "
                                "AND D.ID_RECEBIMENTO_GADO IS " + (comRecebimento ? "NOT NULL" : "NULL") + kNaoDigitadas));
    }
    // 6 references of an import that point to nothing
    s.push_back(Selecao({{"TIPO", std::string(kRotulo) + "'Recebimento')"}, {"ESPECIE", "D.MODELO"}, {"SERIE", "D.SERIE"},
                         {"NUMERO_DOCUMENTO", "D.NUMERO_DOCUMENTO"}, {"DATA_EMISSAO", "D.DATA_EMISSAO"}, {"VALOR_TOTAL", "0"},
                         {"DESCRICAO_FORNECEDOR", "DECODE(D.MODELO, 'NFP', 'NFP não encontrada', 'nfe não encontrada')"},
                         {"CHAVE_ACESSO", "D.CHAVE_ACESSO"}, {"VALOR_FRETE", "0"}},
                        "FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS D " + daNota +
                            "AND D.NOTA_ENTRADA_RELACIONADA IS NULL AND D.NOTA_SAIDA_RELACIONADA IS NULL AND D.ID_NOTA_FISCAL_PRODUTOR IS NULL" +
                            kNaoDigitadas));
    // 7 producer invoices typed by hand
    s.push_back(Selecao({{"TIPO", std::string(kRotulo) + "'Nota Fiscal Produtor')"}, {"ESPECIE", "D.NP_ESPECIE"}, {"SERIE", "D.NP_SERIE"},
                         {"NUMERO_DOCUMENTO", "D.NP_NUMERO_NOTA_FISCAL_PRODUTOR"}, {"DATA_EMISSAO", "D.NP_DATA_EMISSAO"},
                         {"CLIENTE_FORNECEDOR", "EN.NOME"}, {"VALOR_TOTAL", "NVL(D.VALOR_RATEIO,0)"}, {"CODIGO_FORNECEDOR", "EN.CPF_CNPJ"},
                         {"CODIGO_ENTIDADE", "EN.CODIGO_ENTIDADE"}, {"CHAVE_ACESSO", "D.NP_CHAVE_ACESSO"}, {"VALOR_FRETE", "0"},
                         {"NP_MODELO_DOCUMENTO_FISCAL", "D.NP_MODELO_DOCUMENTO_FISCAL"}, {"NP_ID_PROPRIEDADE_RURAL", "D.NP_ID_PROPRIEDADE_RURAL"},
                         {"DESC_PROPRIEDADE_RURAL", "PR.DESCRICAO"}, {"NP_ID_ENTIDADE", "D.NP_ID_ENTIDADE"}},
                        "FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS D, KODRU_VEN.ENTIDADE EN, KODRU_PEC.PROPRIEDADE_RURAL PR " + daNota +
                            "AND D.TIPO IN ('P','I') AND D.NP_NUMERO_NOTA_FISCAL_PRODUTOR IS NOT NULL AND EN.ID_ENTIDADE(+) = D.NP_ID_ENTIDADE "
                            "AND PR.ID_PROPRIEDADE_RURAL(+) = D.NP_ID_PROPRIEDADE_RURAL"));
    // 8 CT-e
    s.push_back(Selecao({{"TIPO", "'CT-e'"}, {"ESPECIE", "T.ESPECIE"}, {"SERIE", "T.SERIE"}, {"NUMERO_DOCUMENTO", "T.NUMERO_DOCUMENTO"},
                         {"DATA_EMISSAO", "T.DATA_EMISSAO"}, {"CLIENTE_FORNECEDOR", "NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL)"},
                         {"VALOR_TOTAL", "T.VALOR_PRESTACAO_SERVICO_TOTAL"}, {"CHAVE_ACESSO", "T.CHAVE_ACESSO"}, {"VALOR_FRETE", "0"}},
                        "FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS D, KODRU_FIS.CTE T, KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F, "
                        "KODRU_FIN.CLIENTE C " + daNota +
                            "AND D.TIPO = 'C' AND T.ID_CTE = D.ID_CTE AND N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA "
                            "AND F.CODIGO_FORNECEDOR(+) = N.CODIGO_FORNECEDOR AND C.CODIGO_CLIENTE(+) = N.CODIGO_CLIENTE"));
    // Branches are joined with UNION ALL, which keeps equal rows; what separates the references is
    // the conditions of the branches, not the union.
    std::string sql = "/*PRG #1754*/ ";
    for (std::size_t i = 0; i < s.size(); ++i) sql += (i ? " UNION ALL " : "") + s[i];
    // Column 9 is ID_NOTA_ENTRADA_DOCUMENTOS, so rows come in the order of their keys. The
    // position counts entries of kColunas: a column inserted before the ninth would change the
    // ordering without any error.
    return sql + " ORDER BY 9";
}

// Made of constants only: every editor takes the same text.
const std::string& ConsultaDocumentos() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::string texto = MontaConsultaDocumentos();
    return texto;
}

// Gives an empty text for a Null or empty value, so messages and descriptions can be concatenated
// without testing the date first.
std::string Data(const Variant& v) { return v.IsNullOrEmpty() ? std::string() : FormatDateTime("dd/mm/yyyy", v.AsDateTime()); }

// True only while the dataset can take field values; a null dataset counts as not in edition. The
// dialog's exit handlers test it first, because focus also moves when no row is being edited.
bool EmEdicao(TDataSet* d) { return d && (d->State() == dsEdit || d->State() == dsInsert); }

// Creates a button under the given owner and parent; an empty hint also turns the hint display
// off.
TSpeedButton* Botao(TComponent* dono, TWinControl* pai, const std::string& nome, const std::string& dica) {
    auto* b = NovoComponente<TSpeedButton>(dono, pai, nome);
    b->SetHint(dica);
    b->SetShowHint(!dica.empty());
    return b;
}

}  // namespace

// ======================================================================== editor side

// ---------------------------------------------------------------- searches shared by both reference dialogs
// The search dialog takes no parameters: only numbers of the invoice and quoted CNPJs enter them.

TTabSheet* AbaDocumentos(TComponent* Dono, TPageControl* Paginas, const std::string& Nome, const std::string& Legenda) {
    // The sheet is created without a parent and gets its place through SetPageControl. The caption
    // is set before the sheet joins the page control.
    auto* t = NovoComponente<TTabSheet>(Dono, nullptr, Nome);
    t->SetCaption(Legenda);
    t->SetPageControl(Paginas);
    return t;
}

// Pairs a search button with its input so that F3 in the input does the same as a click. The
// handler takes over the input's OnKeyDown, so one input can have one such button, and any other
// key handler for it would have to be combined here.
TSpeedButton* BotaoPesquisaF3(TComponent* Dono, TWinControl* Pai, const std::string& Nome, TWinControl* Campo) {
    auto* b = NovoComponente<TSpeedButton>(Dono, Pai, Nome);
    // The button pointer is captured as it is, so button and input should share an owner, as they
    // do in the dialog. Testing Enabled means that disabling the button also disables F3, which
    // FormShow relies on when it locks a reference.
    Campo->OnKeyDown = [b](TObject*, Word& Key, TShiftState) {
        if (Key == kF3 && b->Enabled()) b->Click();
    };
    return b;
}

// Lists customers and suppliers that have at least one inbound invoice; the plain UNION also
// merges equal rows. The column order is part of the contract: b_cnpjClick asks for column 2, the
// CNPJ, and stores it in the row.
std::string SqlPesquisaCnpjNotas() {
    return "SELECT /*PRG #1754*/ C.RAZAO_SOCIAL \"Razão Social\", C.CGC \"CNPJ\", C.CODIGO_CLIENTE \"Código\" FROM KODRU_FIN.CLIENTE C "
           "WHERE EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.CODIGO_CLIENTE = C.CODIGO_CLIENTE) UNION "
           "SELECT F.RAZAO_SOCIAL, F.CGC, F.CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR F "
           "WHERE EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA N WHERE N.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR)";
}

// A load qualifies in either of two ways: its carrier is the same entity as the supplier, or one
// of its outbound invoices went to that supplier or to a customer that is the same entity.
// edtRomaneioExit applies the same conditions to a typed number, so a change here belongs there
// too.
std::string SqlPesquisaRomaneios(double Fornecedor) {
    const std::string f = FloatToStr(Fornecedor);
    return "SELECT /*PRG #1754*/ R.SEQUENCIAL_ROMANEIO \"Romaneio\", R.DATA \"Data\", R.PLACA || ' / ' || R.UF_PLACA \"Placa / U.F.\" "
           "FROM KODRU_VEN.ROMANEIO R WHERE EXISTS (SELECT 1 FROM KODRU_VEN.TRANSPORTADORA T, KODRU_MAT.FORNECEDOR F "
           "WHERE T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA AND T.ID_ENTIDADE = F.ID_ENTIDADE AND F.CODIGO_FORNECEDOR = " +
           f +
           ") OR EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_SAIDA S, KODRU_FIN.CLIENTE C, KODRU_MAT.FORNECEDOR F "
           "WHERE S.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND F.CODIGO_FORNECEDOR = " +
           f +
           " AND (S.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR OR (C.CODIGO_CLIENTE = S.CODIGO_CLIENTE AND C.ID_ENTIDADE = F.ID_ENTIDADE))) "
           "ORDER BY R.DATA DESC, R.SEQUENCIAL_ROMANEIO DESC";
}

// Leaves out the invoice being edited and those it already refers to. An empty CNPJ drops the
// party condition, so invoices of every party are offered. The invoice key is the fifth column,
// the number b_nota_entradaClick passes to the search.
std::string SqlPesquisaNotasEntrada(double Nota, const std::string& Cnpj) {
    const std::string nota = FloatToStr(Nota);
    return "SELECT /*PRG #1754*/ N.NOTA_ENTRADA \"Número Documento\", N.SERIE \"Série\", N.ESPECIE \"Espécie\", "
           "NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) \"Fornecedor/Cliente\", N.SEQUENCIAL_NOTA_ENTRADA \"Sequencial\", N.DATA_ENTRADA \"Data\" "
           "FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F, KODRU_FIN.CLIENTE C WHERE F.CODIGO_FORNECEDOR(+) = N.CODIGO_FORNECEDOR "
           "AND C.CODIGO_CLIENTE(+) = N.CODIGO_CLIENTE AND N.SEQUENCIAL_NOTA_ENTRADA <> " + nota +
           (Cnpj.empty() ? std::string() : " AND (F.CGC = " + QuotedStr(Cnpj) + " OR C.CGC = " + QuotedStr(Cnpj) + ")") +
           " AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS X WHERE X.SEQUENCIAL_NOTA_ENTRADA = " + nota +
           " AND X.NOTA_ENTRADA_RELACIONADA = N.SEQUENCIAL_NOTA_ENTRADA)";
}

// With a load given, the supplier is ignored and invoices of that load, or of loads whose master
// it is, are offered; without one, those issued to the supplier. For load "12" the condition is
// "(S.SEQUENCIAL_ROMANEIO = 12 OR R.SEQUENCIAL_ROMANEIO_MASTER = 12)". The invoice key is the
// sixth column, as b_nota_saidaClick expects.
std::string SqlPesquisaNotasSaida(double Nota, double Fornecedor, const std::string& Romaneio) {
    const std::string nota = FloatToStr(Nota);
    // The typed load is converted to a number before it enters the statement; text that is not a
    // number becomes -1.
    const std::string condicao = !Romaneio.empty() ? "(S.SEQUENCIAL_ROMANEIO = " + FloatToStr(StrToFloatDef(Romaneio, -1)) +
                                                         " OR R.SEQUENCIAL_ROMANEIO_MASTER = " + FloatToStr(StrToFloatDef(Romaneio, -1)) + ")"
                                                   : "S.CODIGO_FORNECEDOR = " + FloatToStr(Fornecedor);
    return "SELECT /*PRG #1754*/ S.NOTA_SAIDA \"Número Documento\", NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) \"Cliente\", S.SEQUENCIAL_ROMANEIO \"Romaneio\", "
           "S.SERIE \"Série\", S.ESPECIE \"Espécie\", S.SEQUENCIAL_NOTA_SAIDA \"Sequencial\" FROM KODRU_MAT.NOTA_SAIDA S, KODRU_MAT.FORNECEDOR F, "
           "KODRU_FIN.CLIENTE C, KODRU_VEN.ROMANEIO R WHERE F.CODIGO_FORNECEDOR(+) = S.CODIGO_FORNECEDOR AND C.CODIGO_CLIENTE(+) = S.CODIGO_CLIENTE "
           "AND R.SEQUENCIAL_ROMANEIO(+) = S.SEQUENCIAL_ROMANEIO AND NVL(S.SITUACAO,'A') NOT IN ('R','C') AND " + condicao +
           " AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS X WHERE X.SEQUENCIAL_NOTA_ENTRADA = " + nota +
           " AND X.NOTA_SAIDA_RELACIONADA = S.SEQUENCIAL_NOTA_SAIDA)";
}

// Wires the whole tab once, when the editor is built. The type list stays empty until AoMostrar,
// since the choice depends on the invoice being shown.
TDocumentosNotaEntrada::TDocumentosNotaEntrada(TF_Nota_Entrada_Detalhe_Novo& Editor) : TComponent(&Editor), E(Editor) {
    SetName("DocumentosNotaEntrada");
    // The direct-writing dialog lives as long as the editor; no action shows it.
    Create<TF_Nota_Entrada_Detalhe_Documentos_Novo>(&E, *this);
    // The query belongs to the editor, and this object supplies its text and behaviour. With
    // CachedUpdates on, posting a row only changes the local copy; the statements of the update
    // object below carry it to the table when the updates are applied.
    TQuery* q = E.q_DocumentosRelacionados;
    q->SQL.SetText(ConsultaDocumentos());
    q->CachedUpdates = true;
    UPD_DocumentosRelacionados = NovoComponente<TUpdateSQL>(&E, nullptr, "UPD_DocumentosRelacionados");
    // 0 keys are stored as Null; the producer-invoice columns only for a typed one ("P").
    UPD_DocumentosRelacionados->InsertSQL.SetText(
        "INSERT INTO KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA, TIPO, NOTA_ENTRADA_RELACIONADA, "
        "NOTA_SAIDA_RELACIONADA, ID_NOTA_FISCAL_PRODUTOR, ID_RECEBIMENTO_GADO, VALOR_RATEIO, SEQUENCIAL_ROMANEIO, ID_CTE, "
        "NP_MODELO_DOCUMENTO_FISCAL, NP_ESPECIE, NP_CHAVE_ACESSO, NP_NUMERO_NOTA_FISCAL_PRODUTOR, NP_SERIE, NP_ID_PROPRIEDADE_RURAL, "
        "NP_ID_ENTIDADE, NP_DATA_EMISSAO) VALUES (:ID_NOTA_ENTRADA_DOCUMENTOS, :SEQUENCIAL_NOTA_ENTRADA, :TIPO, "
        "DECODE(:NOTA_ENTRADA_RELACIONADA, 0, NULL, :NOTA_ENTRADA_RELACIONADA), DECODE(:NOTA_SAIDA_RELACIONADA, 0, NULL, :NOTA_SAIDA_RELACIONADA), "
        ":ID_NOTA_FISCAL_PRODUTOR, :ID_RECEBIMENTO_GADO, :VALOR_RATEIO, :SEQUENCIAL_ROMANEIO, :ID_CTE, "
        "DECODE(:TIPO, 'P', :NP_MODELO_DOCUMENTO_FISCAL, NULL), DECODE(:TIPO, 'P', :ESPECIE, NULL), DECODE(:TIPO, 'P', :CHAVE_ACESSO, NULL), "
        "DECODE(:TIPO, 'P', :NUMERO_DOCUMENTO, NULL), DECODE(:TIPO, 'P', :SERIE, NULL), DECODE(:TIPO, 'P', :NP_ID_PROPRIEDADE_RURAL, NULL), "
        "DECODE(:TIPO, 'P', :NP_ID_ENTIDADE, NULL), DECODE(:TIPO, 'P', :DATA_EMISSAO, NULL))");
    // DECODE tests the stored TIPO column here, not the :TIPO parameter used by the insert. On a
    // row that was read from the table the dataset's TIPO holds a label such as 'Entrada', not the
    // letter. TIPO is also absent from the SET list, so changing a reference never changes its
    // stored type.
    UPD_DocumentosRelacionados->ModifySQL.SetText(
        "UPDATE KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS SET NOTA_ENTRADA_RELACIONADA = DECODE(:NOTA_ENTRADA_RELACIONADA, 0, NULL, :NOTA_ENTRADA_RELACIONADA), "
        "NOTA_SAIDA_RELACIONADA = DECODE(:NOTA_SAIDA_RELACIONADA, 0, NULL, :NOTA_SAIDA_RELACIONADA), ID_NOTA_FISCAL_PRODUTOR = :ID_NOTA_FISCAL_PRODUTOR, "
        "ID_RECEBIMENTO_GADO = :ID_RECEBIMENTO_GADO, VALOR_RATEIO = :VALOR_RATEIO, SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO, ID_CTE = :ID_CTE, "
        "NP_MODELO_DOCUMENTO_FISCAL = DECODE(TIPO, 'P', :NP_MODELO_DOCUMENTO_FISCAL, NULL), NP_ESPECIE = DECODE(TIPO, 'P', :ESPECIE, NULL), "
        "NP_CHAVE_ACESSO = DECODE(TIPO, 'P', :CHAVE_ACESSO, NULL), NP_NUMERO_NOTA_FISCAL_PRODUTOR = DECODE(TIPO, 'P', :NUMERO_DOCUMENTO, NULL), "
        "NP_SERIE = DECODE(TIPO, 'P', :SERIE, NULL), NP_ID_PROPRIEDADE_RURAL = DECODE(TIPO, 'P', :NP_ID_PROPRIEDADE_RURAL, NULL), "
        "NP_ID_ENTIDADE = DECODE(TIPO, 'P', :NP_ID_ENTIDADE, NULL), NP_DATA_EMISSAO = DECODE(TIPO, 'P', :DATA_EMISSAO, NULL) "
        "WHERE ID_NOTA_ENTRADA_DOCUMENTOS = :OLD_ID_NOTA_ENTRADA_DOCUMENTOS");
    // The OLD_ prefix takes the key as it was read, so the right record is addressed whatever the
    // row holds now.
    UPD_DocumentosRelacionados->DeleteSQL.SetText(
        "DELETE FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE ID_NOTA_ENTRADA_DOCUMENTOS = :OLD_ID_NOTA_ENTRADA_DOCUMENTOS");
    q->SetUpdateObject(UPD_DocumentosRelacionados);
    q->AfterInsert = [this](TDataSet* d) { q_DocumentosRelacionadosAfterInsert(d); };
    q->BeforePost = [this](TDataSet* d) { q_DocumentosRelacionadosBeforePost(d); };
    // Formats are applied after opening, when FindField can locate the columns; a missing column
    // is skipped. The footer is summed last, over the freshly read rows.
    q->AfterOpen = [this](TDataSet* d) {
        for (const char* c : {"VALOR_TOTAL", "VALOR_FRETE", "VALOR_RATEIO"})
            if (TField* f = d->FindField(c)) f->DisplayFormat = "0.00";
        // The 0 after the first semicolon of the mask keeps the punctuation out of the field,
        // which therefore holds bare digits. Counting the mask gives 44 of them, with the 14-digit
        // CNPJ block after the first 2 + 4 = 6. VerificaNotaProdutor depends on that layout.
        if (TField* f = d->FindField("CHAVE_ACESSO")) f->EditMask = "99-9999-99.999.999/9999-99-99-999-999999999-999999999-9;0;_";
        SomaRodape();
    };
    // Recomputes the footer when the query closes, so that totals of the previous rows do not stay
    // on screen.
    q->AfterClose = [this](TDataSet*) { SomaRodape(); };
    ds_DocumentosRelacionados = NovoComponente<TDataSource>(&E, nullptr, "ds_DocumentosRelacionados");
    ds_DocumentosRelacionados->SetDataSet(q);
    view_DocRelacionados = NovoComponente<TDBGrid>(&E, E.tsDocumentosRelacionados, "view_DocRelacionados");
    view_DocRelacionados->SetDataSource(ds_DocumentosRelacionados);
    // The grid only displays; changes go through the dialog, where the exit handlers and
    // BeforePost do the checking.
    view_DocRelacionados->SetReadOnly(true);
    // The grid's footer: the apportioned and the freight values of the references.
    lblSomaRateio = NovoComponente<TLabel>(&E, E.tsDocumentosRelacionados, "lblSomaRateio");
    lblSomaFrete = NovoComponente<TLabel>(&E, E.tsDocumentosRelacionados, "lblSomaFrete");
    // AjustaColunas later looks up VALOR_RATEIO, VALOR_FRETE, DATA_ENTRADA and DATA_EMISSAO in
    // this list and uses the result directly, so those four columns must remain in it.
    nota_entrada_detalhe::Colunas(view_DocRelacionados, {{"VALOR_RATEIO", "Rateio"}, {"ESPECIE", "Espécie"}, {"SERIE", "Série"},
                                   {"NUMERO_DOCUMENTO", "Documento"}, {"DATA_ENTRADA", "Data Entrada"}, {"DATA_EMISSAO", "Data Emissão"},
                                   {"CLIENTE_FORNECEDOR", "Cliente/Fornecedor"}, {"VALOR_TOTAL", "Valor Documento"},
                                   {"VALOR_FRETE", "Valor Frete"}, {"SEQUENCIAL_ROMANEIO", "Romaneio"}});
    b_addDocumentosRelacionados = Botao(&E, E.Panel22, "b_addDocumentosRelacionados", "Adiciona registro ");
    B_modificaRef = Botao(&E, E.Panel22, "B_modificaRef", "Modifica registro ");
    b_delDocumentosRelacionados = Botao(&E, E.Panel22, "b_delDocumentosRelacionados", "Exclui registro ");
    b_addDocumentosRelacionados->OnClick = [this](TObject* s) { b_addDocumentosRelacionadosClick(s); };
    B_modificaRef->OnClick = [this](TObject* s) { B_modificaRefClick(s); };
    b_delDocumentosRelacionados->OnClick = [this](TObject* s) { b_delDocumentosRelacionadosClick(s); };
    // The grid's menu; its "Modifica" changes the selected reference, as the button of that name.
    PopupMenu13 = NovoComponente<TPopupMenu>(&E, nullptr, "PopupMenu13");
    // These items call the handlers directly and do not go through the buttons. That is why each
    // handler begins by testing whether its own button is enabled: the shortcuts obey the same
    // lock.
    NovoItemMenu(&E, PopupMenu13, "Adiciona13", "Adiciona", "Insert")->OnClick = [this](TObject* s) { b_addDocumentosRelacionadosClick(s); };
    NovoItemMenu(&E, PopupMenu13, "Modifica13", "Modifica", "Enter")->OnClick = [this](TObject* s) { B_modificaRefClick(s); };
    NovoItemMenu(&E, PopupMenu13, "Exclui13", "Exclui", "Ctrl+Delete")->OnClick = [this](TObject* s) { b_delDocumentosRelacionadosClick(s); };
    view_DocRelacionados->SetPopupMenu(PopupMenu13);
    pmDocumentosRelacionados = NovoComponente<TPopupMenu>(&E, nullptr, "pmDocumentosRelacionados");
    MenuItem16 = NovoItemMenu(&E, pmDocumentosRelacionados, "MenuItem16", "Adiciona", "");
    MenuItem17 = NovoItemMenu(&E, pmDocumentosRelacionados, "MenuItem17", "Exclui", "");
    // The panel's menu goes through Click, so whatever is attached to the button also runs from
    // here.
    MenuItem16->OnClick = [this](TObject*) {
        if (b_addDocumentosRelacionados->Enabled()) b_addDocumentosRelacionados->Click();
    };
    MenuItem17->OnClick = [this](TObject*) {
        if (b_delDocumentosRelacionados->Enabled()) b_delDocumentosRelacionados->Click();
    };
    E.Panel22->SetPopupMenu(pmDocumentosRelacionados);
    // The fixed list of reference types. The codes are compared literally throughout (NE, NS, RG,
    // NP, CT) and saved in the header, while the descriptions appear only in the combo.
    Q_TipoDocRelacionados = NovaConsulta(
        &E, "Q_TipoDocRelacionados",
        "SELECT 'NE' CODIGO, 'Nota Entrada' DESCRICAO FROM DUAL UNION ALL SELECT 'NS', 'Nota Saída' FROM DUAL UNION ALL "
        "SELECT 'RG', 'Recebimento de Gado' FROM DUAL UNION ALL SELECT 'NP', 'Nota Fiscal Produtor' FROM DUAL UNION ALL "
        "SELECT 'CT', 'CT-e' FROM DUAL");
    // Writes one reference for one outbound invoice of a load straight to the table, without
    // passing through the dataset, its cached updates or BeforePost. InsereNotasRomaneio has to do
    // the checking itself, and the grid shows the rows only after the query is reopened.
    Q_InsereNotasRomaneioRef = NovaConsulta(
        &E, "Q_InsereNotasRomaneioRef",
        "INSERT INTO KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS (ID_NOTA_ENTRADA_DOCUMENTOS, SEQUENCIAL_NOTA_ENTRADA, NOTA_SAIDA_RELACIONADA, "
        "NOTA_ENTRADA_RELACIONADA, TIPO, SEQUENCIAL_ROMANEIO) VALUES (kodru_mat.sq_nota_entrada_documentos.NEXTVAL, "
        ":SEQUENCIAL_NOTA_ENTRADA, :NOTA_SAIDA_RELACIONADA, NULL, 'S', :SEQUENCIAL_ROMANEIO)");
    E.dbcomboTipo->Items()->Clear();
    E.dbcomboTipo->OnCloseUp = [this](TObject* s) { dbcomboTipoCloseUp(s); };
    E.checkRateioManual->SetCaption("Rateio Manual");
    E.checkRateioManual->OnClick = [this](TObject* s) { checkRateioManualClick(s); };
}

// Translates a combo position into a type code. With no valid position, such as -1 when nothing is
// selected, it falls back to the type saved in the header, so callers still see the invoice's
// current type.
std::string TDocumentosNotaEntrada::CodigoTipo(int Indice) const {
    return Indice >= 0 && Indice < static_cast<int>(codigosTipo_.size()) ? codigosTipo_[static_cast<size_t>(Indice)] : TipoEscolhido();
}

// Fills the combo and codigosTipo_ in the same pass, so position i of one always describes
// position i of the other. Both are cleared first; otherwise a second showing of the editor would
// append the list again.
void TDocumentosNotaEntrada::CarregaTipos() {
    TQuery* q = Q_TipoDocRelacionados;
    q->Close();
    q->Open();
    E.dbcomboTipo->Items()->Clear();
    codigosTipo_.clear();
    for (q->First(); !q->Eof(); q->Next()) {
        codigosTipo_.push_back(q->FieldByName("CODIGO")->AsString());
        E.dbcomboTipo->Items()->Add(q->FieldByName("DESCRICAO")->AsString());
    }
}

// Reads the header field, not the combo. The two can differ while the header is not in edition,
// because dbcomboTipoCloseUp then does not write the new choice.
std::string TDocumentosNotaEntrada::TipoEscolhido() const {
    std::string t = Txt(E.Cabecalho(), "TIPO_DOCUMENTOS_RELACIONADOS");
    return t;
}

double TDocumentosNotaEntrada::Nota() const { return Num(E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"); }

// Order matters: the codes must be loaded before the saved type can be searched, and the combo and
// check box must be set before TravaTipo, which may go through dbcomboTipoCloseUp and read both.
void TDocumentosNotaEntrada::AoMostrar() {
    CarregaTipos();
    std::string t = TipoEscolhido();
    // Stays -1 when the header has no type or one that is not listed, which leaves the combo
    // without a selection.
    int i = -1;
    for (size_t k = 0; k < codigosTipo_.size(); ++k)
        if (t == codigosTipo_[k]) i = static_cast<int>(k);
    E.dbcomboTipo->SetItemIndex(i);
    E.checkRateioManual->SetChecked(Num(E.Cabecalho(), "RATEIO_MANUAL") == 1);
    TravaTipo();
}

// The type is frozen while at least one reference exists, since the saved references were entered
// under it. With none, dbcomboTipoCloseUp works out again what is enabled and visible. Called
// after each operation that can add or remove references.
void TDocumentosNotaEntrada::TravaTipo() {
    TQuery* q = E.q_DocumentosRelacionados;
    bool tem = q->Active() && !q->IsEmpty();
    E.dbcomboTipo->SetEnabled(!tem);
    if (tem) E.checkRateioManual->SetEnabled(false);
    else dbcomboTipoCloseUp(E.dbcomboTipo);
}

// Saves the chosen type and adapts the tab to it. It also serves as a refresh from TravaTipo, so
// it must be harmless when nothing changed.
void TDocumentosNotaEntrada::dbcomboTipoCloseUp(TObject*) {
    TDataSet* cab = E.Cabecalho();
    int i = E.dbcomboTipo->ItemIndex();
    std::string codigo = CodigoTipo(i);
    // Written only for a real selection, with the header in edition and a different code. Without
    // the last test a mere refresh would mark the invoice as modified.
    if (i >= 0 && i < static_cast<int>(codigosTipo_.size()) && EmEdicao(cab) && codigo != TipoEscolhido()) Poe(cab, "TIPO_DOCUMENTOS_RELACIONADOS", Variant(codigo));
    bool ne = codigo == "NE";
    E.checkRateioManual->SetVisible(ne);
    E.checkRateioManual->SetEnabled(ne);
    // Manual apportionment exists for inbound references alone. The flag must be cleared for other
    // types, because BeforePost demands a VALOR_RATEIO on every reference while RATEIO_MANUAL is
    // 1, and the input for it sits on the inbound tab. Going from NE to NS with the flag at 1
    // writes 0.
    if (!ne) {
        E.checkRateioManual->SetChecked(false);
        if (EmEdicao(cab) && Num(cab, "RATEIO_MANUAL") != 0) Poe(cab, "RATEIO_MANUAL", Variant(0));
    }
    AjustaColunas();
}

// Writes the sums under the grid as plain captions; a Null sum, as when there is nothing to add,
// is shown as 0.00.
void TDocumentosNotaEntrada::SomaRodape() {
    for (auto [rotulo, campo] : {std::pair{lblSomaRateio, "VALOR_RATEIO"}, std::pair{lblSomaFrete, "VALOR_FRETE"}}) {
        Variant soma = SomaColuna(E.q_DocumentosRelacionados, campo);
        rotulo->SetCaption(FormatFloat("0.00", soma.IsNull() ? 0.0 : soma.AsFloat()));
    }
}

// Prepares what the tab needs when it is entered. The company parameters are opened at most once,
// with the header's company, and come before AjustaColunas because the freight column depends on
// them.
void TDocumentosNotaEntrada::AoMudarAba() {
    if (!E.Q_Parametros->Active()) {
        E.Q_Parametros->ParamByName("CODIGO_EMPRESA")->SetValue(E.Cabecalho()->FieldByName("CODIGO_EMPRESA")->Value());
        E.Q_Parametros->Open();
    }
    TQuery* q = E.q_DocumentosRelacionados;
    if (q->Active() && !q->IsEmpty()) {
        E.dbcomboTipo->SetEnabled(false);
        E.checkRateioManual->SetEnabled(false);
    }
    AjustaColunas();
}

// Finds a grid column by its field name, or returns nullptr when the grid has none.
TColumn* TDocumentosNotaEntrada::Coluna(const std::string& Campo) const {
    TDBGridColumns* c = view_DocRelacionados->Columns();
    for (int i = 0; i < c->Count(); ++i)
        if (c->Items(i)->FieldName() == Campo) return c->Items(i);
    return nullptr;
}

// Shows the columns that make sense for the selected type: CT-e have an emission date but no entry
// date here, so the two date columns take turns.
void TDocumentosNotaEntrada::AjustaColunas() {
    TDataSet* cab = E.Cabecalho();
    const int i = E.dbcomboTipo->ItemIndex();
    const std::string codigo = CodigoTipo(i);
    // Freight appears when three things agree: outbound references, an invoice marked as freight,
    // and the company parameter at 1. Active is tested before the parameters are read because this
    // also runs before AoMudarAba has opened them; the column then stays hidden.
    Coluna("VALOR_FRETE")->SetVisible(codigo == "NS" && Num(cab, "EH_FRETE") == 1 && E.Q_Parametros->Active() &&
                                      !E.Q_Parametros->IsEmpty() && Num(E.Q_Parametros, "FECHAMENTO_FRETE_FATURAMENTO") == 1);
    Coluna("DATA_EMISSAO")->SetVisible(codigo == "CT");
    Coluna("DATA_ENTRADA")->SetVisible(codigo != "CT");
    Coluna("VALOR_RATEIO")->SetVisible(E.checkRateioManual->Checked());
}

// Records the choice only while the header accepts changes, but adjusts the column in either case,
// so the grid follows the box.
void TDocumentosNotaEntrada::checkRateioManualClick(TObject*) {
    TDataSet* cab = E.Cabecalho();
    if (EmEdicao(cab)) Poe(cab, "RATEIO_MANUAL", Variant(E.checkRateioManual->Checked() ? 1 : 0));
    Coluna("VALOR_RATEIO")->SetVisible(E.checkRateioManual->Checked());
}

// Runs the dialog for a new row or for the current one. The dialog is created for each use, so no
// typed text or remembered key carries over to the next reference.
void TDocumentosNotaEntrada::Abre(bool Novo) {
    std::unique_ptr<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo, TComponentFree> d(
        Create<TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo>(nullptr, *this));
    // BeforePost finds the active tab and the chosen keys through this pointer, so it must be set
    // before the row is touched.
    Dialogo = d.get();
    // Clears Dialogo on every way out, exceptions included. Locals are destroyed in reverse order,
    // so this runs before d frees the form and the pointer never outlives it.
    struct Solta {
        TDocumentosNotaEntrada* t;
        ~Solta() { t->Dialogo = nullptr; }
    } solta{this};
    if (Novo) d->NovoRegistro(E.q_DocumentosRelacionados);
    else d->AlteraRegistro(E.q_DocumentosRelacionados);
    // Rows of a load were inserted directly into the table and the dataset does not know them, so
    // the query is read again. TravaTipo comes after it because it looks at whether the query is
    // empty.
    ReabreDaNota(E, E.q_DocumentosRelacionados);
    TravaTipo();
}

// The invoice is saved before the dialog opens: references carry its key, and the outstanding
// apportionment is computed from the VALOR_TOTAL in the table, not from the value on screen.
void TDocumentosNotaEntrada::b_addDocumentosRelacionadosClick(TObject*) {
    if (!b_addDocumentosRelacionados->Enabled()) return;
    if (EmEdicao(E.Cabecalho())) GravaNotaEmEdicao(E);
    if (!E.q_DocumentosRelacionados->Active()) ReabreDaNota(E, E.q_DocumentosRelacionados);
    Abre(true);
}

// Opens the selected reference for change. References that an import could not match are turned
// down while the invoice is being altered.
void TDocumentosNotaEntrada::B_modificaRefClick(TObject*) {
    TQuery* q = E.q_DocumentosRelacionados;
    if (!B_modificaRef->Enabled() || !q->Active() || q->IsEmpty()) return;
    if (Txt(q, "TIPO") == "Inconsistência" && E.Cabecalho()->State() == dsEdit)
        Recusa("Operação Não Permitida! Não é possível alterar este registro pois não foi encontrado no sistema após a importação!"
               "Por favor, exclua e lance-o novamente!",
               mtWarning);
    // The key is kept before the invoice is saved, because the save and a possible reopening can
    // leave the query on another row. Locate then returns to the reference the user picked.
    Variant chave = q->FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS")->Value();
    GravaNotaEmEdicao(E);
    if (!q->Active()) ReabreDaNota(E, q);
    q->Locate("ID_NOTA_ENTRADA_DOCUMENTOS", chave);
    Abre(false);
}

// Removes the selected reference after confirmation. The block deletes and commits on its own, so
// the removal neither waits for the invoice to be saved nor is undone by cancelling its edition.
void TDocumentosNotaEntrada::b_delDocumentosRelacionadosClick(TObject*) {
    TQuery* q = E.q_DocumentosRelacionados;
    if (!b_delDocumentosRelacionados->Enabled() || !q->Active() || q->IsEmpty()) return;
    if (MessageDlg("Confirma exclusão do registro?", mtConfirmation, mbYesNo) != mrYes) return;
    Executa("BEGIN DELETE FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE ID_NOTA_ENTRADA_DOCUMENTOS = :ID_NOTA_ENTRADA_DOCUMENTOS; COMMIT; END;",
            {{"ID_NOTA_ENTRADA_DOCUMENTOS", q->FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS")->Value()}});
    // Reopening drops the deleted row from the grid and updates the footer; if it was the last
    // one, TravaTipo releases the document type again.
    ReabreDaNota(E, q);
    TravaTipo();
}

// Gives a new reference its key, its invoice and the defaults of the chosen type. The dialog's
// FormShow runs on top of this and clears or overwrites some of the fields.
void TDocumentosNotaEntrada::q_DocumentosRelacionadosAfterInsert(TDataSet* d) {
    TDataSet* cab = E.Cabecalho();
    Poe(d, "ID_NOTA_ENTRADA_DOCUMENTOS", Variant(ProximaSequencia("kodru_mat.sq_nota_entrada_documentos")));
    Poe(d, "SEQUENCIAL_NOTA_ENTRADA", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
    // Proposes whatever is still unallocated, so the last reference usually needs no typing.
    if (Num(cab, "RATEIO_MANUAL") == 1) Poe(d, "VALOR_RATEIO", Variant(retornaValorPendenteRel()));
    // Typed producer invoices get their TIPO here, as BeforePost has no branch for their tab.
    // Model 4 and species NFP go together, the pair that cbModeloNPExit produces for the second
    // entry of the combo.
    if (TipoEscolhido() == "NP") {
        Poe(d, "ESPECIE", Variant("NFP"));
        // Producer and property are suggested as a pair or not at all: the header must have both
        // the supplier and the rural property, otherwise the four fields stay Null.
        bool dono = !Nulo(cab, "CODIGO_FORNECEDOR") && !Nulo(cab, "ID_PROPRIEDADE_RURAL");
        Poe(d, "CODIGO_ENTIDADE", dono ? cab->FieldByName("CODIGO_FORNECEDOR")->Value() : Variant::Null());
        Poe(d, "CLIENTE_FORNECEDOR", dono ? Variant(Txt(cab, "RAZAO_SOCIAL_FORNECEDOR")) : Variant::Null());
        Poe(d, "NP_ID_PROPRIEDADE_RURAL", dono ? cab->FieldByName("ID_PROPRIEDADE_RURAL")->Value() : Variant::Null());
        Poe(d, "DESC_PROPRIEDADE_RURAL", dono ? Variant(Txt(cab, "DESC_PROPRIEDADE_RURAL")) : Variant::Null());
        Poe(d, "DATA_EMISSAO", cab->FieldByName("DATA_EMISSAO")->Value());
        Poe(d, "TIPO", Variant("P"));
        Poe(d, "NP_MODELO_DOCUMENTO_FISCAL", Variant(4));
    }
}

// Returns the part of the invoice's total not yet apportioned, from saved data. With a total of
// 1000 and references of 300 and 450 it gives 250. The outer join keeps the invoice when it has no
// references, so the first one is offered the full 1000.
double TDocumentosNotaEntrada::retornaValorPendenteRel() {
    TConsultaTemp v("SELECT /*PRG #1754*/ N.VALOR_TOTAL - NVL(SUM(NVL(D.VALOR_RATEIO,0)),0) PENDENTE FROM KODRU_MAT.NOTA_ENTRADA N, "
                    "KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS D WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N "
                    "AND D.SEQUENCIAL_NOTA_ENTRADA(+) = N.SEQUENCIAL_NOTA_ENTRADA GROUP BY N.VALOR_TOTAL",
                    {{"N", Variant(Nota())}});
    double p = v.q->IsEmpty() ? 0 : Num(v.q, "PENDENTE");
    // Never negative: if 1100 has been apportioned against 1000, the proposal is 0 and not -100.
    return p > 0 ? p : 0;
}

// Checks that the references together do not exceed the invoice. The row's own saved amount is
// left out of the query and its current amount is added instead; otherwise a reference being
// changed would count twice.
void TDocumentosNotaEntrada::validaValorRateioDocRel() {
    TDataSet* d = E.q_DocumentosRelacionados;
    TConsultaTemp v("SELECT /*PRG #1754*/ NVL(SUM(NVL(VALOR_RATEIO,0)),0) S FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS "
                    "WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND ID_NOTA_ENTRADA_DOCUMENTOS <> :ID",
                    {{"N", Variant(Nota())}, {"ID", d->FieldByName("ID_NOTA_ENTRADA_DOCUMENTOS")->Value()}});
    double soma = Num(v.q, "S") + Num(d, "VALOR_RATEIO");
    double total = Num(E.Cabecalho(), "VALOR_TOTAL");
    // The margin absorbs binary rounding: 0.1 + 0.2 is slightly more than 0.3 as a double and must
    // not be refused. With 700 in other references and a total of 1000, 300 passes and 300.01 does
    // not.
    if (soma > total + 0.000001)
        Recusa("Atenção! O valor do Rateio dos documentos referenciados de Entrada R$ " + FloatToStr(soma) +
                   " ultrapassou o valor da nota Fiscal R$ " + FloatToStr(total) + "! Por Favor Verifique!",
               mtError);
}

// Looks up the key of the invoice typed in the current row. CODIGO_FORNECEDOR is passed as the
// CNPJ because, for inbound references, both the query and the dialog keep the party's CNPJ in
// that field.
double TDocumentosNotaEntrada::sequencial_nota(TTipo_Nota tipo_nota) {
    TDataSet* d = E.q_DocumentosRelacionados;
    return ChaveNota(tipo_nota, Txt(d, "NUMERO_DOCUMENTO"), Txt(d, "SERIE"), Txt(d, "ESPECIE"), Txt(d, "CODIGO_FORNECEDOR"),
                     Nulo(d, "SEQUENCIAL_ROMANEIO") ? Variant::Null() : d->FieldByName("SEQUENCIAL_ROMANEIO")->Value());
}

// Finds the one invoice that matches the typed data and returns its key, or -1 after telling the
// user why not. Callers must treat -1 as a stop; BeforePost aborts the post on it.
double TDocumentosNotaEntrada::ChaveNota(TTipo_Nota tipo_nota, const std::string& Numero, const std::string& Serie,
                                         const std::string& Especie, const std::string& Cnpj, const Variant& romaneio) {
    Variant numero(Numero), serie(Serie), especie(Especie);
    // Turns an empty text into Null, which makes the matching ":X IS NULL OR ..." condition true.
    // An empty series thus means any series, rather than invoices with an empty series.
    auto nulo = [](const Variant& v) { return v.AsString().empty() ? Variant::Null() : v; };
    if (tipo_nota == tn_Entrada) {
        // No CNPJ typed: any party, through a real Null (not a text that merely looks like one).
        Variant cnpj = nulo(Variant(Cnpj));
        // The number is compared as text, so it must be written as the database prints it: invoice
        // 7 is found by "7" and not by "007".
        TConsultaTemp q("SELECT /*PRG #1754*/ N.SEQUENCIAL_NOTA_ENTRADA, N.SITUACAO FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F, "
                        "KODRU_FIN.CLIENTE C WHERE F.CODIGO_FORNECEDOR(+) = N.CODIGO_FORNECEDOR AND C.CODIGO_CLIENTE(+) = N.CODIGO_CLIENTE "
                        "AND TO_CHAR(N.NOTA_ENTRADA) = :NUMERO AND (:SERIE IS NULL OR N.SERIE = :SERIE) "
                        "AND (:ESPECIE IS NULL OR N.ESPECIE = :ESPECIE) "
                        "AND (:CNPJ IS NULL OR F.CGC = :CNPJ OR C.CGC = :CNPJ)",
                        {{"NUMERO", numero}, {"SERIE", nulo(serie)}, {"ESPECIE", nulo(especie)}, {"CNPJ", cnpj}});
        // Number, series and species need not identify one invoice, since different parties may
        // use the same ones. Anything but a single match is handed back to the user instead of
        // picking a row.
        int n = q.q->RecordCount();
        if (n == 0) {
            MessageDlg("A nota de entrada informada não foi localizada. Por favor, verifique os dados!", mtInformation, {mbOK});
            return -1;
        }
        if (n > 1) {
            MessageDlg("Existe mais de uma nota de entrada cadastrada com os parametros informados. \rPor favor, localize a nota desejada "
                       "pelo botão de pesquisa!",
                       mtInformation, {mbOK});
            return -1;
        }
        // An invoice must not refer to itself; the other lookups exclude it in their SQL, here it
        // is found and explained.
        if (Num(q.q, "SEQUENCIAL_NOTA_ENTRADA") == Nota()) {
            MessageDlg("Operação não permitida! A Nota Fiscal que está sendo editada não pode ser relacionada a ela mesma!", mtInformation,
                       {mbOK});
            return -1;
        }
        std::string s = Txt(q.q, "SITUACAO");
        // Decides by the first letter of the status. An empty status is accepted, like the
        // NVL(SITUACAO,'A') used by the other queries.
        if (!s.empty() && (s[0] == 'C' || s[0] == 'R')) {
            MessageDlg("Operação não permitida! Nota Fiscal Cancelada ou Denegada!", mtInformation, {mbOK});
            return -1;
        }
        return Num(q.q, "SEQUENCIAL_NOTA_ENTRADA");
    }
    // For outbound invoices the party is not part of the search; the load takes that role. A Null
    // load, like a Null series or species, leaves its condition out.
    TConsultaTemp q("SELECT /*PRG #1754*/ S.SEQUENCIAL_NOTA_SAIDA, S.SITUACAO FROM KODRU_MAT.NOTA_SAIDA S WHERE TO_CHAR(S.NOTA_SAIDA) = :NUMERO "
                    "AND (:ROMANEIO IS NULL OR S.SEQUENCIAL_ROMANEIO = :ROMANEIO) AND (:SERIE IS NULL OR S.SERIE = :SERIE) "
                    "AND (:ESPECIE IS NULL OR S.ESPECIE = :ESPECIE)",
                    {{"NUMERO", numero}, {"ROMANEIO", romaneio}, {"SERIE", nulo(serie)}, {"ESPECIE", nulo(especie)}});
    int n = q.q->RecordCount();
    if (n == 0) {
        MessageDlg("A nota de saída informada não foi localizada. Por favor, verifique os dados!", mtInformation, {mbOK});
        return -1;
    }
    if (n > 1) {
        MessageDlg("Existe mais de uma nota de saída cadastrada com os parametros informados. \rPor favor, localize a nota desejada pelo "
                   "botão de pesquisa!",
                   mtInformation, {mbOK});
        return -1;
    }
    std::string s = Txt(q.q, "SITUACAO");
    if (!s.empty() && (s[0] == 'C' || s[0] == 'R')) {
        MessageDlg("Operação não permitida! Nota Fiscal Cancelada ou Denegada!", mtInformation, {mbOK});
        return -1;
    }
    return Num(q.q, "SEQUENCIAL_NOTA_SAIDA");
}

// Picks the kind of reference from the active tab, and takes inbound when no dialog is open.
// Callers without the dialog that mean outbound should use the overload with the explicit flag.
bool TDocumentosNotaEntrada::verificaNotaRelacionada(const Variant& nota_relacionada) {
    return verificaNotaRelacionada(nota_relacionada, !Dialogo || Dialogo->pc_Notas->ActivePage() == Dialogo->ts_nota_entrada);
}

// Tells whether this invoice may still refer to the given document, and shows a message when it
// already does. It counts saved rows, the row being posted included if it was saved before; that
// is why BeforePost asks this only for new inbound references.
bool TDocumentosNotaEntrada::verificaNotaRelacionada(const Variant& nota_relacionada, bool entrada) {
    TConsultaTemp q(std::string("SELECT /*PRG #1754*/ COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND ") +
                        (entrada ? "NOTA_ENTRADA_RELACIONADA" : "NOTA_SAIDA_RELACIONADA") + " = :R",
                    {{"N", Variant(Nota())}, {"R", nota_relacionada}});
    if (q.q->Fields[0]->AsInteger() > 0) {
        MessageDlg("Documento já relacionado!", mtInformation, {mbOK});
        return false;
    }
    return true;
}

// Unless the invoice's category allows relating loads, an outbound invoice (or a load's) may be
// referenced by one inbound invoice only; a transshipment load answers for its master's notes.
bool TDocumentosNotaEntrada::verificaRomaneioRelacionado(const Variant& nota_relacionada, const Variant& romaneio) {
    TDataSet* cab = E.Cabecalho();
    TConsultaTemp c("SELECT /*PRG #1754*/ NVL(PERMITE_RELACIONAR_ROMANEIO,0) P FROM KODRU_MAT.CATEGORIA_NOTA_ENTRADA "
                    "WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C",
                    {{"C", cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value()}});
    // The category's permission ends the check at once; no other invoice is even looked at.
    if (!c.q->IsEmpty() && Num(c.q, "P") == 1) return true;
    // Common start of both queries: references to outbound invoices held by other inbound invoices
    // that are not cancelled or denied. A reference held by a cancelled invoice therefore does not
    // block a new one.
    const std::string outras =
        "SELECT /*PRG #1754*/ N.NOTA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS D, KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.NOTA_SAIDA S, "
        "KODRU_VEN.ROMANEIO R WHERE N.SEQUENCIAL_NOTA_ENTRADA = D.SEQUENCIAL_NOTA_ENTRADA AND S.SEQUENCIAL_NOTA_SAIDA = D.NOTA_SAIDA_RELACIONADA "
        "AND R.SEQUENCIAL_ROMANEIO(+) = S.SEQUENCIAL_ROMANEIO AND D.SEQUENCIAL_NOTA_ENTRADA <> :N AND NVL(N.SITUACAO,'A') NOT IN ('C','R') ";
    // Load without a specific invoice: one occupied invoice is enough to refuse the load. Invoices
    // this document already refers to are left out, as InsereNotasRomaneio skips them and they
    // cannot conflict.
    if (!romaneio.IsNullOrEmpty() && nota_relacionada.IsNullOrEmpty()) {
        TConsultaTemp q(outras + "AND NVL(S.SITUACAO,'A') NOT IN ('C','R') AND (S.SEQUENCIAL_ROMANEIO = :ROM OR R.SEQUENCIAL_ROMANEIO_MASTER = :ROM) "
                                 "AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS X WHERE X.SEQUENCIAL_NOTA_ENTRADA = :N "
                                 "AND X.NOTA_SAIDA_RELACIONADA = S.SEQUENCIAL_NOTA_SAIDA) ORDER BY N.NOTA_ENTRADA",
                        {{"N", Variant(Nota())}, {"ROM", romaneio}});
        if (q.q->IsEmpty()) return true;
        MessageDlg("Operação não permitida: Uma ou mais Notas Saída do Romaneio " + romaneio.AsString() +
                       " já está(ão) lançada(s) na Nota Entrada " + q.q->Fields[0]->AsString() + " !",
                   mtError, {mbOK});
        return false;
    }
    // With neither load nor invoice there is nothing that could be in use elsewhere.
    if (nota_relacionada.IsNullOrEmpty()) return true;
    TConsultaTemp q(outras + "AND S.SEQUENCIAL_NOTA_SAIDA = :S ORDER BY N.NOTA_ENTRADA", {{"N", Variant(Nota())}, {"S", nota_relacionada}});
    if (q.q->IsEmpty()) return true;
    MessageDlg("Operação não permitida: A Nota Saída Informada já está lançada na Nota Entrada " + q.q->Fields[0]->AsString(), mtError,
               {mbOK});
    return false;
}

// Creates a reference for every outbound invoice of a load that this document does not have yet. A
// load that is the master of others brings their invoices along. Repeating the call for the same
// load finds nothing left and ends in the refusal below.
void TDocumentosNotaEntrada::InsereNotasRomaneio(double Romaneio) {
    // When the document is a freight one, invoices already referenced by another freight document
    // are dropped as well; VerificaNotaFrete applies the same rule to a single invoice.
    bool frete = E.vNF_Frete == 1;
    std::string sql =
        "SELECT /*PRG #1754*/ S.SEQUENCIAL_NOTA_SAIDA, S.SEQUENCIAL_ROMANEIO, R.SEQUENCIAL_ROMANEIO_MASTER, NVL(R.TRANSBORDO_CARGA,0) TRANSBORDO "
        "FROM KODRU_MAT.NOTA_SAIDA S, KODRU_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = S.SEQUENCIAL_ROMANEIO "
        "AND (S.SEQUENCIAL_ROMANEIO = :ROM OR NVL(R.SEQUENCIAL_ROMANEIO_MASTER, R.SEQUENCIAL_ROMANEIO) = :ROM) "
        "AND NVL(S.SITUACAO,'A') NOT IN ('C','R') AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS X "
        "WHERE X.SEQUENCIAL_NOTA_ENTRADA = :N AND X.NOTA_SAIDA_RELACIONADA = S.SEQUENCIAL_NOTA_SAIDA) ";
    if (frete)
        sql += "AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS X, KODRU_MAT.NOTA_ENTRADA NE, KODRU_MAT.CATEGORIA_NOTA_ENTRADA CN "
               "WHERE X.NOTA_SAIDA_RELACIONADA = S.SEQUENCIAL_NOTA_SAIDA AND X.TIPO = 'S' AND X.SEQUENCIAL_NOTA_ENTRADA <> :N "
               "AND NE.SEQUENCIAL_NOTA_ENTRADA = X.SEQUENCIAL_NOTA_ENTRADA AND CN.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA "
               "AND NVL(CN.FRETE,0) = 1) ";
    TConsultaTemp q(sql + "ORDER BY S.SEQUENCIAL_NOTA_SAIDA", {{"ROM", Variant(Romaneio)}, {"N", Variant(Nota())}});
    if (q.q->IsEmpty()) Recusa("Não existem notas disponíveis para o romaneio informado!", mtInformation);
    for (q.q->First(); !q.q->Eof(); q.q->Next()) {
        // Decides which load number the reference keeps. A transshipment load with a master is
        // recorded under the master: load 20 with master 10 and TRANSBORDO 1 stores 10, while with
        // TRANSBORDO 0 it stores 20.
        bool proprio = Nulo(q.q, "SEQUENCIAL_ROMANEIO_MASTER") || Num(q.q, "TRANSBORDO") != 1;
        TQuery* ins = Q_InsereNotasRomaneioRef;
        ins->ParamByName("SEQUENCIAL_NOTA_ENTRADA")->SetValue(Variant(Nota()));
        ins->ParamByName("NOTA_SAIDA_RELACIONADA")->SetValue(q.q->FieldByName("SEQUENCIAL_NOTA_SAIDA")->Value());
        ins->ParamByName("SEQUENCIAL_ROMANEIO")
            ->SetValue(proprio ? q.q->FieldByName("SEQUENCIAL_ROMANEIO")->Value() : q.q->FieldByName("SEQUENCIAL_ROMANEIO_MASTER")->Value());
        // Each row goes to the table at once, so these references exist even before the dialog has
        // closed.
        ins->ExecSQL();
    }
}

// Keeps an outbound invoice from being charged in two freight documents. It applies only when the
// current document is freight and the row has an outbound key; 0 counts as none, because
// BeforePost writes 0 for the relation that is not used.
void TDocumentosNotaEntrada::VerificaNotaFrete(TDataSet* d) {
    if (E.vNF_Frete != 1 || Nulo(d, "NOTA_SAIDA_RELACIONADA") || Num(d, "NOTA_SAIDA_RELACIONADA") == 0) return;
    TConsultaTemp q("SELECT /*PRG #1754*/ NE.ESPECIE, NE.NOTA_ENTRADA, NE.SERIE, NE.DATA_ENTRADA FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS X, "
                    "KODRU_MAT.NOTA_ENTRADA NE, KODRU_MAT.CATEGORIA_NOTA_ENTRADA CN WHERE X.NOTA_SAIDA_RELACIONADA = :S AND X.TIPO = 'S' "
                    "AND X.SEQUENCIAL_NOTA_ENTRADA <> :N AND NE.SEQUENCIAL_NOTA_ENTRADA = X.SEQUENCIAL_NOTA_ENTRADA "
                    "AND CN.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA AND NVL(CN.FRETE,0) = 1",
                    {{"S", d->FieldByName("NOTA_SAIDA_RELACIONADA")->Value()}, {"N", Variant(Nota())}});
    if (q.q->IsEmpty()) return;
    Recusa("Não é permitido referenciar esta nota de saída neste documento de frete pois ela está sendo referenciada no documento " +
               Txt(q.q, "ESPECIE") + "-" + Txt(q.q, "NOTA_ENTRADA") + "-" + Txt(q.q, "SERIE") + " do dia " +
               Data(q.q->FieldByName("DATA_ENTRADA")->Value()) + "!",
           mtInformation);
}

// The gate for every posted reference. It determines the kind from the dialog's active tab,
// resolves typed data to a key, refuses conflicts, sets TIPO and finally checks apportionment and
// producer data. A row posted without the dialog skips the tab branches and is typed 'R' if it has
// a producer invoice.
void TDocumentosNotaEntrada::q_DocumentosRelacionadosBeforePost(TDataSet* d) {
    TDataSet* cab = E.Cabecalho();
    // The insert and update statements turn 0 into Null for the two related-invoice keys but not
    // for the load, so that is done here.
    if (!Nulo(d, "SEQUENCIAL_ROMANEIO") && Num(d, "SEQUENCIAL_ROMANEIO") == 0) Poe(d, "SEQUENCIAL_ROMANEIO", Variant::Null());
    Poe(d, "SEQUENCIAL_NOTA_ENTRADA", cab->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
    // Read once at the start, before the checks, as it decides below whether the inbound key may
    // be set.
    const bool novo = d->State() == dsInsert;
    TTabSheet* aba = Dialogo ? Dialogo->pc_Notas->ActivePage() : nullptr;
    if (Dialogo && aba == Dialogo->TabCTe) {
        // The text of the input is tested, so the refusal depends on what the user sees in the
        // tab.
        if (Trim(Dialogo->edtNumeroCTe->Text()).empty()) Recusa("Operação não permitida! CTe não informado!", mtInformation);
        Poe(d, "TIPO", Variant("C"));
    } else if (Dialogo && aba == Dialogo->ts_nota_entrada) {
        // Taken by reference so that a key resolved here stays in the dialog. If a later check
        // refuses the row, the next attempt finds it ready instead of searching again.
        Variant &escolhida = Dialogo->nota_entrada_relacionada;
        if (Nulo(d, "NUMERO_DOCUMENTO") && escolhida.IsNullOrEmpty())
            Recusa("Operação não permitida! Uma nota de entrada deve ser informada!", mtInformation);
        // A key chosen in the search window or found on leaving the input is used as it is. Only a
        // number that is still unresolved goes through the lookup, with its messages for none or
        // several matches.
        if (escolhida.IsNullOrEmpty()) {
            double k = sequencial_nota(tn_Entrada);
            if (k == -1) Abort();
            escolhida = Variant(k);
        }
        // On a change the reference itself is already in the table and would be reported as a
        // duplicate, so both this check and the key assignment below are limited to new rows.
        if (novo && !verificaNotaRelacionada(escolhida)) Abort();
        Poe(d, "TIPO", Variant("E"));
        if (novo) Poe(d, "NOTA_ENTRADA_RELACIONADA", escolhida);
        Poe(d, "NOTA_SAIDA_RELACIONADA", Variant(0));
    } else if (Dialogo && aba == Dialogo->ts_nota_saida) {
        std::string romaneio = Trim(Dialogo->edtRomaneio->Text());
        Variant &escolhida = Dialogo->nota_saida_relacionada;
        if (romaneio.empty() && Nulo(d, "NUMERO_DOCUMENTO"))
            Recusa("Operação não permitida! Um romaneio ou uma nota de saída deve ser informada!", mtInformation);
        // A load without an invoice number stands for all its outbound invoices. The conflict
        // check must come before the insertion, because InsereNotasRomaneio writes to the table
        // immediately.
        if (!romaneio.empty() && Nulo(d, "NUMERO_DOCUMENTO")) {
            double rom = StrToFloatDef(romaneio, 0);
            if (!verificaRomaneioRelacionado(escolhida, Variant(rom))) Abort();
            InsereNotasRomaneio(rom);
            // The load's notes are the references; the dialog's own row goes with its clean-up.
            Dialogo->SetModalResult(mrOk);
        } else {
            // An invoice number takes precedence: even with a load filled in, just that invoice is
            // referenced, and the load only narrows the lookup.
            if (escolhida.IsNullOrEmpty()) {
                double k = sequencial_nota(tn_Saida);
                if (k == -1) Abort();
                escolhida = Variant(k);
            }
            // No test for a new row is needed here, as FormShow disables saving when an existing
            // outbound reference is opened.
            if (!verificaNotaRelacionada(escolhida)) Abort();
            if (!verificaRomaneioRelacionado(escolhida, Variant::Null())) Abort();
            Poe(d, "TIPO", Variant("S"));
            Poe(d, "NOTA_SAIDA_RELACIONADA", escolhida);
            Poe(d, "NOTA_ENTRADA_RELACIONADA", Variant(0));
        }
        // After a whole load this returns at once, since the dialog's row has no outbound key; the
        // freight rule was already part of the load's query.
        VerificaNotaFrete(d);
    } else if (!Nulo(d, "ID_NOTA_FISCAL_PRODUTOR")) {
        Poe(d, "TIPO", Variant("R"));
        Poe(d, "NOTA_ENTRADA_RELACIONADA", Variant(0));
        Poe(d, "NOTA_SAIDA_RELACIONADA", Variant(0));
    }
    // Runs after the kind has been settled. Zero is refused first, so the sum check deals only
    // with references that carry an amount.
    if (Num(cab, "RATEIO_MANUAL") == 1) {
        if (Num(d, "VALOR_RATEIO") == 0)
            Recusa("Atenção! Quando a opção Rateio Manual estiver selecionada para os documentos referenciados é obrigatório preencher o Valor "
                   "de Rateio!",
                   mtError);
        validaValorRateioDocRel();
    }
    // Property and model belong to typed producer invoices alone; for other types they are
    // emptied, so defaults left in the row are not kept.
    if (TipoEscolhido() != "NP") {
        Poe(d, "NP_ID_PROPRIEDADE_RURAL", Variant::Null());
        Poe(d, "NP_MODELO_DOCUMENTO_FISCAL", Variant::Null());
        return;
    }
    VerificaNotaProdutor(d);
}

// Validates a producer invoice typed by hand, in three stages: property against producer, required
// fields, and, for species NFe only, the access key.
void TDocumentosNotaEntrada::VerificaNotaProdutor(TDataSet* d) {
    if (!Nulo(d, "CODIGO_ENTIDADE") && !Nulo(d, "NP_ID_PROPRIEDADE_RURAL")) {
        TConsultaTemp p("SELECT /*PRG #1754*/ COUNT(*) FROM KODRU_PEC.PROPRIEDADE_RURAL PR, KODRU_VEN.ENTIDADE EN, KODRU_VEN.RELACIONAMENTO_ENTIDADE RE "
                        "WHERE PR.ID_PROPRIEDADE_RURAL = :P AND EN.ID_ENTIDADE = PR.ID_ENTIDADE AND EN.CODIGO_ENTIDADE = :E "
                        "AND RE.ID_ENTIDADE = EN.ID_ENTIDADE AND RE.CODIGO_TIPO_ENTIDADE = 5",
                        {{"P", d->FieldByName("NP_ID_PROPRIEDADE_RURAL")->Value()}, {"E", d->FieldByName("CODIGO_ENTIDADE")->Value()}});
        // The property is cleared before the refusal, so the user is left with an empty input to
        // fill and not with a value that would fail again.
        if (p.q->Fields[0]->AsInteger() == 0) {
            Poe(d, "NP_ID_PROPRIEDADE_RURAL", Variant::Null());
            Recusa("Propriedade Rural inválida para o Pecuarista informado ! ", mtInformation);
        }
    }
    // Checked in this order, and the first empty field determines the message. The producer and
    // property are required here, although the check above is skipped when either is missing.
    const std::pair<const char*, const char*> exigidos[] = {
        {"NP_MODELO_DOCUMENTO_FISCAL", "O modelo do documento fiscal deve ser informado ! "},
        {"ESPECIE", "A Espécie deve ser informada ! "},
        {"NUMERO_DOCUMENTO", "O número do documento fiscal deve ser informado ! "},
        {"SERIE", "A Série deve ser informada ! "},
        {"CODIGO_ENTIDADE", "O Pecuarista deve ser informado ! "},
        {"NP_ID_PROPRIEDADE_RURAL", "A Propriedade Rural deve ser informada ! "},
        {"DATA_EMISSAO", "A Data de Emissão deve ser informada ! "}};
    for (const auto& [campo, mensagem] : exigidos)
        if (Nulo(d, campo)) Recusa(mensagem, mtInformation);
    // The other species carry no access key; cbModeloNPExit empties and disables that input for
    // them.
    if (Txt(d, "ESPECIE") != "NFe") return;
    if (Nulo(d, "CHAVE_ACESSO")) Recusa("A chave de acesso deve ser informada quando espécie for NFe! ", mtInformation);
    std::string chave = Txt(d, "CHAVE_ACESSO");
    TConsultaTemp p("SELECT /*PRG #1754*/ ES.CODIGO_ORGAO_SEFAZ, PR.CNPJ_PROPRIEDADE, DECODE(NVL(PE.POSSUI_CNPJ,0), 0, PE.CPF_CNPJ, PE.CNPJ) DOC_PEC, "
                    "KODRU.SO_NUMERO(EN.CPF_CNPJ) DOC_ENT FROM KODRU_PEC.PROPRIEDADE_RURAL PR, KODRU_PEC.PECUARISTA PE, KODRU_VEN.ENTIDADE EN, "
                    "KODRU_MAT.ESTADO ES WHERE PR.ID_PROPRIEDADE_RURAL = :P AND PE.ID_ENTIDADE(+) = PR.ID_ENTIDADE "
                    "AND EN.ID_ENTIDADE(+) = PR.ID_ENTIDADE AND ES.UF(+) = PR.UF",
                    {{"P", d->FieldByName("NP_ID_PROPRIEDADE_RURAL")->Value()}});
    // The document to compare comes from the most specific source available: the property's own
    // CNPJ, then the producer's record, then the entity. The outer joins let this work when some
    // of those records do not exist.
    std::string doc = Txt(p.q, "CNPJ_PROPRIEDADE");
    if (doc.empty()) doc = Txt(p.q, "DOC_PEC");
    if (doc.empty()) doc = Txt(p.q, "DOC_ENT");
    // Registered documents may contain punctuation, whereas the key has digits only, so both sides
    // are reduced to digits before comparing.
    std::string digitos;
    for (char c : doc)
        if (c >= '0' && c <= '9') digitos += c;
    // Takes characters 7 to 20 of the key. For a key starting "35" "2401" "12345678000199" the
    // result is "12345678000199". The length test guards substr, which throws when the start lies
    // beyond the end; a short key is compared whole, and the message then shows it.
    std::string parte = chave.size() >= 20 ? chave.substr(6, 14) : chave;
    if (digitos != parte)
        Recusa("O CNPJ " + parte + " informado na chave de acesso diverge do CNPJ cadastrado na Propriedade rural ou Entidade " + digitos + " !",
               mtError);
    // Filled by the validation and tested afterwards: any text in it refuses the row. Series and
    // number that are not numeric are passed as 0.
    std::string erro;
    ValidaChaveAcesso(chave, StrToIntDef(Txt(p.q, "CODIGO_ORGAO_SEFAZ"), 0), digitos, d->FieldByName("DATA_EMISSAO")->AsDateTime(), 55,
                      StrToIntDef(Txt(d, "SERIE"), 0), StrToIntDef(Txt(d, "NUMERO_DOCUMENTO"), 0), "", erro);
    if (!erro.empty()) Recusa(erro, mtError);
}

// ======================================================================== dialog

TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo(TComponent* AOwner,
                                                                                                           TDocumentosNotaEntrada& Documentos)
    : TF_DetailGrid2(AOwner), D(Documentos) {
    // Builds the tabs and inputs in code. They are bound to the controller's data source, so
    // typing changes the same dataset row that BeforePost checks.
    SetName("F_Nota_entrada_Detalhe_Documento_Referenciados_Novo");
    SetCaption("Detalhes Documentos Relacionados");
    TDataSource* ds = D.ds_DocumentosRelacionados;
    pc_Notas = NovoComponente<TPageControl>(this, this, "pc_Notas");
    auto aba = [this](const std::string& nome, const std::string& legenda) { return AbaDocumentos(this, pc_Notas, nome, legenda); };
    ts_nota_entrada = aba("ts_nota_entrada", "Nota Entrada");
    ts_nota_saida = aba("ts_nota_saida", "Nota Saída");
    TabNFP = aba("TabNFP", "Recebimento de Gado");
    TabNP = aba("TabNP", "Nota Fiscal Produtor");
    TabCTe = aba("TabCTe", "CT-e");
    // Creates an input bound to a field of the reference row. Several inputs on different tabs
    // share a field, for example NUMERO_DOCUMENTO on three of them, which is why pc_NotasChange
    // empties the row when the tab changes.
    auto edit = [&](TWinControl* pai, const std::string& nome, const std::string& campo) {
        auto* e = NovoComponente<TDBEdit>(this, pai, nome);
        e->SetDataSource(ds);
        e->SetDataField(campo);
        e->SetTabStop(true);
        return e;
    };
    auto botao = [this](TWinControl* pai, const std::string& nome, TDBEdit* campo) { return BotaoPesquisaF3(this, pai, nome, campo); };
    // On this tab CODIGO_FORNECEDOR holds a CNPJ; on the cattle reception tab the same field holds
    // a supplier code.
    edtCNPJ = edit(ts_nota_entrada, "edtCNPJ", "CODIGO_FORNECEDOR");
    b_cnpj = botao(ts_nota_entrada, "b_cnpj", edtCNPJ);
    lblNomeEntrada = NovoComponente<TLabel>(this, ts_nota_entrada, "lblNomeEntrada");
    edtNumeroEntrada = edit(ts_nota_entrada, "edtNumeroEntrada", "NUMERO_DOCUMENTO");
    b_nota_entrada = botao(ts_nota_entrada, "b_nota_entrada", edtNumeroEntrada);
    DBEditValorRateio = edit(ts_nota_entrada, "DBEditValorRateio", "VALOR_RATEIO");
    lblValorRateio = NovoComponente<TLabel>(this, ts_nota_entrada, "lblValorRateio");
    lblValorRateio->SetCaption("Valor Rateio");
    edtRomaneio = edit(ts_nota_saida, "edtRomaneio", "SEQUENCIAL_ROMANEIO");
    b_romaneio = botao(ts_nota_saida, "b_romaneio", edtRomaneio);
    edtNumeroSaida = edit(ts_nota_saida, "edtNumeroSaida", "NUMERO_DOCUMENTO");
    b_nota_saida = botao(ts_nota_saida, "b_nota_saida", edtNumeroSaida);
    lblNomeSaida = NovoComponente<TLabel>(this, ts_nota_saida, "lblNomeSaida");
    edtFornecedorRG = edit(TabNFP, "edtFornecedorRG", "CODIGO_FORNECEDOR");
    b_fornecedorRG = botao(TabNFP, "b_fornecedorRG", edtFornecedorRG);
    edtNFP = edit(TabNFP, "edtNFP", "ID_NOTA_FISCAL_PRODUTOR");
    b_nfp = botao(TabNFP, "b_nfp", edtNFP);
    edtRecebimento = edit(TabNFP, "edtRecebimento", "ID_RECEBIMENTO_GADO");
    b_recebimento = botao(TabNFP, "b_recebimento", edtRecebimento);
    edtPecuarista = edit(TabNP, "edtPecuarista", "CODIGO_ENTIDADE");
    b_pecuarista = botao(TabNP, "b_pecuarista", edtPecuarista);
    edtPropriedade = edit(TabNP, "edtPropriedade", "NP_ID_PROPRIEDADE_RURAL");
    b_propriedadeNP = botao(TabNP, "b_propriedadeNP", edtPropriedade);
    cbModeloNP = NovoComponente<TComboBox>(this, TabNP, "cbModeloNP");
    // The order of these entries is tied to kModelos: the position selected here is the index used
    // there.
    for (const char* m : {"1B - Nota Fiscal Avulsa", "04 - Nota Fiscal de Produtor", "55 - Nota Fiscal Eletrônica", "01 - Nota Fiscal Modelo 1",
                          "GTA - Guia Trânsito Animal"})
        cbModeloNP->Items()->Add(m);
    edtNumeroNP = edit(TabNP, "edtNumeroNP", "NUMERO_DOCUMENTO");
    edtNumeroNP->SetMaxLength(9);
    edtSerieNP = edit(TabNP, "edtSerieNP", "SERIE");
    edtSerieNP->SetCharCase(ecUpperCase);
    edtDataNP = NovoComponente<TDBDateEdit>(this, TabNP, "edtDataNP");
    edtDataNP->SetDataSource(ds);
    edtDataNP->SetDataField("DATA_EMISSAO");
    edtChaveNP = edit(TabNP, "edtChaveNP", "CHAVE_ACESSO");
    edtNumeroCTe = edit(TabCTe, "edtNumeroCTe", "ID_CTE");
    b_cte = botao(TabCTe, "b_cte", edtNumeroCTe);
    // Each tab's inputs one under the other, each search button beside its input.
    Empilha({edtCNPJ, edtNumeroEntrada, DBEditValorRateio});
    Empilha({edtRomaneio, edtNumeroSaida});
    Empilha({edtFornecedorRG, edtNFP, edtRecebimento});
    Empilha({edtPecuarista, edtPropriedade, cbModeloNP, edtNumeroNP, edtSerieNP, edtDataNP, edtChaveNP});
    Empilha({edtNumeroCTe});
    // Runs after Empilha because it reads the final position of each input. The button goes 4 to
    // the right of the input, counting at least 121 of width: an input at left 8 with width 80
    // puts it at 8 + 121 + 4 = 133.
    for (auto [e, b] : {std::pair<TWinControl*, TControl*>{edtCNPJ, b_cnpj}, {edtNumeroEntrada, b_nota_entrada}, {edtRomaneio, b_romaneio},
                        {edtNumeroSaida, b_nota_saida}, {edtFornecedorRG, b_fornecedorRG}, {edtNFP, b_nfp}, {edtRecebimento, b_recebimento},
                        {edtPecuarista, b_pecuarista}, {edtPropriedade, b_propriedadeNP}, {edtNumeroCTe, b_cte}}) {
        b->SetLeft(e->Left() + std::max(e->Width(), 121) + 4);
        b->SetTop(e->Top());
    }
    lblValorRateio->SetFocusControl(DBEditValorRateio);
    lblValorRateio->SetLeft(DBEditValorRateio->Left());
    // The label is placed relative to its input, so it too depends on Empilha having run.
    lblValorRateio->SetTop(DBEditValorRateio->Top() - 16);
    Rotulos(this, {{edtCNPJ, "CNPJ"},
                   {edtNumeroEntrada, "Número Documento"},
                   {edtRomaneio, "Romaneio"},
                   {edtNumeroSaida, "Número Documento"},
                   {edtFornecedorRG, "Fornecedor"},
                   {edtNFP, "Nota Fiscal Produtor"},
                   {edtRecebimento, "Recebimento"},
                   {edtPecuarista, "Pecuarista"},
                   {edtPropriedade, "Propriedade Rural"},
                   {cbModeloNP, "Modelo"},
                   {edtNumeroNP, "Número"},
                   {edtSerieNP, "Série"},
                   {edtDataNP, "Data Emissão"},
                   {edtChaveNP, "Chave Acesso"},
                   {edtNumeroCTe, "CT-e"}});

    pc_Notas->OnChange = [this](TObject* s) { pc_NotasChange(s); };
    // Each OnEnter keeps the text found on arrival and the matching OnExit compares with it.
    // Simply passing through an input therefore does not clear what was already resolved.
    edtCNPJ->OnEnter = [this](TObject*) { cgc_anterior = Trim(edtCNPJ->Text()); };
    edtCNPJ->OnExit = [this](TObject* s) { edtCNPJExit(s); };
    edtNumeroEntrada->OnEnter = [this](TObject*) { seq_anterior = Trim(edtNumeroEntrada->Text()); };
    edtNumeroEntrada->OnExit = [this](TObject* s) { edtNumeroEntradaExit(s); };
    edtRomaneio->OnEnter = [this](TObject*) { rom_anterior = Trim(edtRomaneio->Text()); };
    edtRomaneio->OnExit = [this](TObject* s) { edtRomaneioExit(s); };
    // seq_anterior serves both number inputs; as focus is in one at a time, each OnEnter
    // overwrites it before its own OnExit needs it.
    edtNumeroSaida->OnEnter = [this](TObject*) { seq_anterior = Trim(edtNumeroSaida->Text()); };
    edtNumeroSaida->OnExit = [this](TObject* s) { edtNumeroSaidaExit(s); };
    edtFornecedorRG->OnExit = [this](TObject* s) { edtFornecedorRGExit(s); };
    edtNFP->OnExit = [this](TObject* s) { edtNFPExit(s); };
    edtRecebimento->OnExit = [this](TObject* s) { edtRecebimentoExit(s); };
    // Kept as a number, not text, since edtPecuaristaExit compares codes; an empty or invalid text
    // counts as 0.
    edtPecuarista->OnEnter = [this](TObject*) { vPecuaristaOld = StrToFloatDef(Trim(edtPecuarista->Text()), 0); };
    edtPecuarista->OnExit = [this](TObject* s) { edtPecuaristaExit(s); };
    edtPropriedade->OnExit = [this](TObject* s) { edtPropriedadeExit(s); };
    // Handled on leaving and on closing the list, so the access key input reacts to the choice at
    // once and keyboard selection is covered too.
    cbModeloNP->OnExit = [this](TObject* s) { cbModeloNPExit(s); };
    cbModeloNP->OnCloseUp = [this](TObject* s) { cbModeloNPExit(s); };
    edtNumeroCTe->OnEnter = [this](TObject*) { cte_anterior = Trim(edtNumeroCTe->Text()); };
    edtNumeroCTe->OnExit = [this](TObject* s) { edtNumeroCTeExit(s); };
    b_nota_entrada->OnClick = [this](TObject* s) { b_nota_entradaClick(s); };
    b_nota_saida->OnClick = [this](TObject* s) { b_nota_saidaClick(s); };
    b_cte->OnClick = [this](TObject* s) { b_cteClick(s); };
    b_cnpj->OnClick = [this](TObject* s) { b_cnpjClick(s); };
    b_romaneio->OnClick = [this](TObject* s) { b_romaneioClick(s); };
    b_fornecedorRG->OnClick = [this](TObject* s) { b_fornecedorRGClick(s); };
    b_nfp->OnClick = [this](TObject* s) { b_nfpClick(s); };
    b_recebimento->OnClick = [this](TObject* s) { b_recebimentoClick(s); };
    b_pecuarista->OnClick = [this](TObject* s) { b_pecuaristaClick(s); };
    b_propriedadeNP->OnClick = [this](TObject* s) { b_propriedadeNPClick(s); };
}

TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::~TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo() = default;

namespace {
// Model codes by position in cbModeloNP: the entry starting "55" is at index 2 and is stored as 5.
// Adding an entry means extending the combo, this table and the loop of five in FormShow.
const int kModelos[] = {1, 4, 5, 6, 7};
}

// Leaves one tab visible and activates it. Visibility comes first, so the page being activated is
// already shown.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::MostraSo(TTabSheet* Aba) {
    for (TTabSheet* t : {ts_nota_entrada, ts_nota_saida, TabNFP, TabNP, TabCTe}) t->SetTabVisible(t == Aba);
    pc_Notas->SetActivePage(Aba);
}

// Empties the document fields of a new row. Shorter than the list in pc_NotasChange, which also
// has to remove reception, freight, names and CT-e of the tab just left.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::LimpaLinha() {
    TDataSet* d = Linha();
    for (const char* c : {"ID_NOTA_FISCAL_PRODUTOR", "NUMERO_DOCUMENTO", "SEQUENCIAL_ROMANEIO", "CODIGO_FORNECEDOR", "SERIE", "CHAVE_ACESSO",
                          "ESPECIE"})
        Poe(d, c, Variant::Null());
}

// Chooses the tab and what may be changed. First the row itself is examined, by state and by which
// key it has; then the invoice's document type is applied and, if it is a known one, has the last
// word on the tab.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::FormShow(TObject* Sender) {
    TF_DetailGrid2::FormShow(Sender);
    TDataSet* d = Linha();
    TDataSet* cab = D.E.Cabecalho();
    std::string tipo = D.TipoEscolhido();
    // Nothing chosen in a search may be left over, or the next exit handler would take it as a
    // fresh choice.
    nota_entrada_relacionada = nota_saida_relacionada = result = Variant::Null();
    for (TTabSheet* t : {ts_nota_entrada, ts_nota_saida, TabNFP, TabNP, TabCTe}) t->SetTabVisible(false);
    if (d->State() == dsEdit) {
        // Null and 0 both mean that there is no related invoice, so a row counts as inbound or
        // outbound only with a real key.
        bool entrada = Num(d, "NOTA_ENTRADA_RELACIONADA") != 0, saida = Num(d, "NOTA_SAIDA_RELACIONADA") != 0;
        if (!Nulo(d, "ID_NOTA_FISCAL_PRODUTOR") && !entrada && !saida) {
            MostraSo(TabNFP);
        } else if (saida && !entrada) {
            MostraSo(ts_nota_saida);
            // An existing outbound reference can only be viewed: inputs, searches and saving are
            // disabled. To change it, it has to be removed and added again.
            for (TControl* c : std::initializer_list<TControl*>{edtRomaneio, edtNumeroSaida, b_romaneio, b_nota_saida}) c->SetEnabled(false);
            B_Grava->SetEnabled(false);
            B_Novo->SetEnabled(false);
            nota_saida_relacionada = d->FieldByName("NOTA_SAIDA_RELACIONADA")->Value();
        } else if (entrada && !saida) {
            MostraSo(ts_nota_entrada);
            // For an inbound reference the document is fixed but saving stays enabled, so its
            // apportioned value can still be corrected.
            for (TControl* c : std::initializer_list<TControl*>{edtCNPJ, edtNumeroEntrada, b_cnpj, b_nota_entrada}) c->SetEnabled(false);
            B_Novo->SetEnabled(false);
            // Handing BeforePost the existing key spares it a new lookup, which could fail or be
            // ambiguous for an unchanged document.
            nota_entrada_relacionada = d->FieldByName("NOTA_ENTRADA_RELACIONADA")->Value();
        } else if (tipo == "NP") {
            MostraSo(TabNP);
        }
    } else {
        for (TTabSheet* t : {ts_nota_entrada, ts_nota_saida, TabNFP}) t->SetTabVisible(true);
        LimpaLinha();
    }
    if (tipo == "NE") {
        MostraSo(ts_nota_entrada);
        // The amount can be typed only under manual apportionment, the same condition under which
        // BeforePost requires it.
        bool manual = Num(cab, "RATEIO_MANUAL") == 1;
        DBEditValorRateio->SetVisible(manual);
        lblValorRateio->SetVisible(manual);
    } else if (tipo == "NS") {
        MostraSo(ts_nota_saida);
    } else if (tipo == "RG") {
        MostraSo(TabNFP);
    } else if (tipo == "NP") {
        MostraSo(TabNP);
        vPecuaristaOld = Num(d, "CODIGO_ENTIDADE");
        if (d->State() == dsInsert) {
            // The date comes from the server, not from the workstation's clock, and without the
            // time part.
            Poe(d, "DATA_EMISSAO", Variant(DateOf(DataHoraServidor())));
            // Index 1 corresponds to 4 in kModelos, the model written just below. The key input is
            // disabled because this model has none.
            cbModeloNP->SetItemIndex(1);
            Poe(d, "ESPECIE", Variant("NFP"));
            Poe(d, "NP_MODELO_DOCUMENTO_FISCAL", Variant(4));
            edtChaveNP->SetEnabled(false);
        } else {
            // Finds the combo entry for the stored model; if the code is not in the table the
            // selection is left as it was.
            for (int i = 0; i < 5; ++i)
                if (Num(d, "NP_MODELO_DOCUMENTO_FISCAL") == kModelos[i]) cbModeloNP->SetItemIndex(i);
            edtChaveNP->SetEnabled(Txt(d, "ESPECIE") == "NFe");
        }
    } else if (tipo == "CT") {
        MostraSo(TabCTe);
    }
    TTabSheet* a = pc_Notas->ActivePage();
    // Only three tabs have an initial input. The tests on the next line matter because editing an
    // existing reference leaves those inputs disabled.
    TWinControl* foco = a == ts_nota_entrada ? static_cast<TWinControl*>(edtCNPJ) : a == ts_nota_saida ? edtRomaneio : a == TabNFP ? edtFornecedorRG : nullptr;
    if (foco && foco->Enabled() && foco->CanFocus()) foco->SetFocus();
}

// Runs when the user moves to another tab. Since tabs share fields, data of the previous kind
// would otherwise appear in the new tab and be saved with it; the chosen keys are dropped for the
// same reason.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::pc_NotasChange(TObject*) {
    TDataSet* d = Linha();
    if (!EmEdicao(d)) return;
    for (const char* c : {"ID_NOTA_FISCAL_PRODUTOR", "NUMERO_DOCUMENTO", "SEQUENCIAL_ROMANEIO", "CODIGO_FORNECEDOR", "SERIE", "CHAVE_ACESSO",
                          "ESPECIE", "ID_RECEBIMENTO_GADO", "DESCRICAO_FORNECEDOR", "DESCRICAO_NOTA", "VALOR_FRETE", "CLIENTE_FORNECEDOR",
                          "DATA_ENTRADA", "ID_CTE"})
        Poe(d, c, Variant::Null());
    nota_entrada_relacionada = nota_saida_relacionada = Variant::Null();
}

// When the CNPJ changes, the document found for the previous party no longer applies, so its
// number, details and key are emptied. The party's name is looked up afterwards among customers
// and suppliers; an unknown CNPJ just leaves the name blank.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtCNPJExit(TObject*) {
    TDataSet* d = Linha();
    std::string cnpj = Trim(edtCNPJ->Text());
    if (!EmEdicao(d) || cnpj == cgc_anterior) return;
    for (const char* c : {"CLIENTE_FORNECEDOR", "NUMERO_DOCUMENTO", "SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_ENTRADA"}) Poe(d, c, Variant::Null());
    lblNomeEntrada->SetCaption("");
    nota_entrada_relacionada = Variant::Null();
    if (cnpj.empty()) return;
    TConsultaTemp q("SELECT /*PRG #1754*/ RAZAO_SOCIAL FROM KODRU_FIN.CLIENTE WHERE CGC = :CNPJ UNION ALL "
                    "SELECT RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR WHERE CGC = :CNPJ",
                    {{"CNPJ", Variant(cnpj)}});
    if (!q.q->IsEmpty()) {
        Poe(d, "CLIENTE_FORNECEDOR", q.q->Fields[0]->Value());
        lblNomeEntrada->SetCaption(q.q->Fields[0]->AsString());
    }
}

namespace {

// Inbound invoices of customers and suppliers that the invoice may reference.
const char* const kNotasEntrada =
    "SELECT /*PRG #1754*/ N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.SERIE, N.ESPECIE, N.DATA_ENTRADA, NF.CHAVE_ACESSO, "
    "NVL(F.CGC, C.CGC) CGC, NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) RAZAO_SOCIAL "
    "FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F, KODRU_FIN.CLIENTE C, KODRU_NFE.NOTA_FISCAL NF "
    "WHERE F.CODIGO_FORNECEDOR(+) = N.CODIGO_FORNECEDOR AND C.CODIGO_CLIENTE(+) = N.CODIGO_CLIENTE AND NF.ID_NOTA_FISCAL(+) = N.ID_NOTA_FISCAL ";

}  // namespace

// Resolves the typed number, or the key handed over by the search, and fills the row from the
// invoice found. It stays quiet when the number is unknown or ambiguous: the key is left empty and
// BeforePost reports the problem when saving.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtNumeroEntradaExit(TObject*) {
    TDataSet* d = Linha();
    if (!EmEdicao(d)) return;
    std::string numero = Trim(edtNumeroEntrada->Text());
    // The key from the search is taken once and cleared at once, so a later exit with another
    // number does not pick it up again.
    Variant chave = result;
    result = Variant::Null();
    // A search result needs no lookup. A typed number is resolved only if exactly one invoice
    // fits, leaving out cancelled ones, this invoice and those it already refers to; the CNPJ
    // narrows the search when filled in.
    if (chave.IsNullOrEmpty() && !numero.empty()) {
        std::string cnpj = Trim(edtCNPJ->Text());
        TConsultaTemp q(std::string(kNotasEntrada) +
                            "AND TO_CHAR(N.NOTA_ENTRADA) = :NUMERO AND NVL(N.SITUACAO,'A') NOT IN ('R','C') AND N.SEQUENCIAL_NOTA_ENTRADA <> :N "
                            "AND (:CNPJ IS NULL OR F.CGC = :CNPJ OR C.CGC = :CNPJ) AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS X "
                            "WHERE X.SEQUENCIAL_NOTA_ENTRADA = :N AND X.NOTA_ENTRADA_RELACIONADA = N.SEQUENCIAL_NOTA_ENTRADA)",
                        {{"NUMERO", Variant(numero)}, {"N", D.E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value()},
                         {"CNPJ", cnpj.empty() ? Variant::Null() : Variant(cnpj)}});
        if (q.q->RecordCount() == 1) chave = q.q->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value();
    }
    // Same number and nothing resolved: the previous data is kept as it is.
    if (numero == seq_anterior && chave.IsNullOrEmpty()) return;
    nota_entrada_relacionada = chave;
    if (chave.IsNullOrEmpty()) {
        // The number stays in the row, as BeforePost needs it for its own lookup, but details of
        // the earlier invoice must not remain beside it.
        for (const char* c : {"SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_ENTRADA"}) Poe(d, c, Variant::Null());
        return;
    }
    // Reads the invoice again by key, so the row is filled the same way whether the key was typed
    // or picked. The CNPJ and number also come from here, because a picked invoice may belong to a
    // party that was never typed.
    TConsultaTemp q(std::string(kNotasEntrada) + "AND N.SEQUENCIAL_NOTA_ENTRADA = :K", {{"K", chave}});
    if (q.q->IsEmpty()) return;
    Poe(d, "CODIGO_FORNECEDOR", q.q->FieldByName("CGC")->Value());
    Poe(d, "CLIENTE_FORNECEDOR", q.q->FieldByName("RAZAO_SOCIAL")->Value());
    Poe(d, "NUMERO_DOCUMENTO", q.q->FieldByName("NOTA_ENTRADA")->Value());
    for (const char* c : {"SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_ENTRADA"}) Poe(d, c, q.q->FieldByName(c)->Value());
    lblNomeEntrada->SetCaption(Txt(q.q, "RAZAO_SOCIAL"));
}

// Moving the focus first lets the exit handler of the previous input finish, so the search filters
// by a settled CNPJ. A cancelled search empties the number.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_nota_entradaClick(TObject*) {
    if (edtNumeroEntrada->CanFocus()) edtNumeroEntrada->SetFocus();
    Variant v = F_PesquisaGlobal2->Open(SqlPesquisaNotasEntrada(Num(D.E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA"), Trim(edtCNPJ->Text())), 5,
                                        1, 1, pgWordSearch);
    if (v.IsNullOrEmpty()) {
        Poe(Linha(), "NUMERO_DOCUMENTO", Variant::Null());
        return;
    }
    // The exit handler reads the key from result, so it has to be set before the call.
    result = v;
    seq_anterior = "\x01";
    edtNumeroEntradaExit(edtNumeroEntrada);
}

// Accepts a load only if it concerns the invoice's supplier, as carrier or as recipient, by the
// conditions of SqlPesquisaRomaneios. Text that is not a number is looked up as -1.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtRomaneioExit(TObject*) {
    TDataSet* d = Linha();
    if (!EmEdicao(d)) return;
    std::string rom = Trim(edtRomaneio->Text());
    if (!rom.empty()) {
        TDataSet* cab = D.E.Cabecalho();
        TConsultaTemp q("SELECT /*PRG #1754*/ COUNT(*) FROM KODRU_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = :ROM AND ("
                        "EXISTS (SELECT 1 FROM KODRU_VEN.TRANSPORTADORA T, KODRU_MAT.FORNECEDOR F WHERE T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA "
                        "AND T.ID_ENTIDADE = F.ID_ENTIDADE AND F.CODIGO_FORNECEDOR = :F) OR "
                        "EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_SAIDA S, KODRU_FIN.CLIENTE C, KODRU_MAT.FORNECEDOR F WHERE S.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO "
                        "AND F.CODIGO_FORNECEDOR = :F AND (S.CODIGO_FORNECEDOR = F.CODIGO_FORNECEDOR OR (C.CODIGO_CLIENTE = S.CODIGO_CLIENTE "
                        "AND C.ID_ENTIDADE = F.ID_ENTIDADE))))",
                        {{"ROM", Variant(StrToFloatDef(rom, -1))}, {"F", cab->FieldByName("CODIGO_FORNECEDOR")->Value()}});
        if (q.q->Fields[0]->AsInteger() == 0) {
            // Cleared before the refusal so that the rejected load does not stay in the row.
            Poe(d, "SEQUENCIAL_ROMANEIO", Variant::Null());
            Recusa("O Romaneio informado não foi transportado pela transportadora informada na nota \rou não possue nenhum nota saída para o "
                   "fornecedor informado na nota! Por Favor verifique!",
                   mtError, edtRomaneio);
        }
    }
    // An outbound invoice found under another load no longer applies, so it is dropped along with
    // its key. With the same load the invoice is kept.
    if (rom != rom_anterior) {
        for (const char* c : {"NUMERO_DOCUMENTO", "CLIENTE_FORNECEDOR", "SERIE", "ESPECIE"}) Poe(d, c, Variant::Null());
        lblNomeSaida->SetCaption("");
        nota_saida_relacionada = Variant::Null();
    }
}

// Finds the outbound invoice by the key picked in the search or by number. Typed numbers are
// limited to the load when there is one, and otherwise to invoices connected with the invoice's
// supplier.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtNumeroSaidaExit(TObject*) {
    TDataSet* d = Linha();
    if (!EmEdicao(d)) return;
    std::string numero = Trim(edtNumeroSaida->Text());
    // The flag is needed because a pick from the search leaves the input's text unchanged; judged
    // by the text alone, the choice would be ignored.
    if (numero == seq_anterior && !saidaPelaPesquisa) return;
    Variant chave = saidaPelaPesquisa ? result : Variant::Null();
    // Flag and key are consumed together, so the next exit is treated as typed input.
    saidaPelaPesquisa = false;
    result = Variant::Null();
    std::string rom = Trim(edtRomaneio->Text());
    TDataSet* cab = D.E.Cabecalho();
    std::string sql =
        "SELECT /*PRG #1754*/ S.SEQUENCIAL_NOTA_SAIDA, S.SEQUENCIAL_ROMANEIO, S.NOTA_SAIDA, S.SERIE, S.ESPECIE, NF.CHAVE_ACESSO, "
        "NVL(F.RAZAO_SOCIAL, C.RAZAO_SOCIAL) RAZAO_SOCIAL FROM KODRU_MAT.NOTA_SAIDA S, KODRU_MAT.FORNECEDOR F, KODRU_FIN.CLIENTE C, "
        "KODRU_NFE.NOTA_FISCAL NF, KODRU_VEN.ROMANEIO R WHERE F.CODIGO_FORNECEDOR(+) = S.CODIGO_FORNECEDOR AND C.CODIGO_CLIENTE(+) = S.CODIGO_CLIENTE "
        "AND NF.ID_NOTA_FISCAL(+) = S.ID_NOTA_FISCAL AND R.SEQUENCIAL_ROMANEIO(+) = S.SEQUENCIAL_ROMANEIO AND NVL(S.SITUACAO,'A') NOT IN ('R','C') ";
    // Values are collected alongside the conditions that use them, so the statement has no
    // parameter without a value and no value without a parameter.
    TValores v;
    if (!chave.IsNullOrEmpty()) {
        sql += "AND S.SEQUENCIAL_NOTA_SAIDA = :K";
        v.push_back({"K", chave});
    } else {
        sql += "AND TO_CHAR(S.NOTA_SAIDA) = :NUMERO ";
        v.push_back({"NUMERO", Variant(numero)});
        if (!rom.empty()) {
            sql += "AND (S.SEQUENCIAL_ROMANEIO = :ROM OR R.SEQUENCIAL_ROMANEIO_MASTER = :ROM)";
            v.push_back({"ROM", Variant(StrToFloatDef(rom, -1))});
        } else {
            // Without a load, the invoice must be issued to the supplier, travel with a carrier
            // that is the same entity, or be issued to a customer that is the same entity.
            sql += "AND (S.CODIGO_FORNECEDOR = :F OR EXISTS (SELECT 1 FROM KODRU_VEN.TRANSPORTADORA T, KODRU_MAT.FORNECEDOR X WHERE "
                   "T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA AND T.ID_ENTIDADE = X.ID_ENTIDADE AND X.CODIGO_FORNECEDOR = :F) "
                   "OR EXISTS (SELECT 1 FROM KODRU_MAT.FORNECEDOR X WHERE X.CODIGO_FORNECEDOR = :F AND X.ID_ENTIDADE = C.ID_ENTIDADE))";
            v.push_back({"F", cab->FieldByName("CODIGO_FORNECEDOR")->Value()});
        }
    }
    TConsultaTemp q(sql, v);
    // Not found: the details go but the typed number stays, so BeforePost can run its own lookup
    // and tell the user.
    if (q.q->IsEmpty()) {
        for (const char* c : {"SERIE", "ESPECIE", "CLIENTE_FORNECEDOR"}) Poe(d, c, Variant::Null());
        lblNomeSaida->SetCaption("");
        nota_saida_relacionada = Variant::Null();
        return;
    }
    nota_saida_relacionada = q.q->FieldByName("SEQUENCIAL_NOTA_SAIDA")->Value();
    // An invoice without a load leaves the load input as typed instead of emptying it.
    if (Num(q.q, "SEQUENCIAL_ROMANEIO") > 0) Poe(d, "SEQUENCIAL_ROMANEIO", q.q->FieldByName("SEQUENCIAL_ROMANEIO")->Value());
    Poe(d, "NUMERO_DOCUMENTO", q.q->FieldByName("NOTA_SAIDA")->Value());
    for (const char* c : {"SERIE", "ESPECIE", "CHAVE_ACESSO"}) Poe(d, c, q.q->FieldByName(c)->Value());
    Poe(d, "CLIENTE_FORNECEDOR", q.q->FieldByName("RAZAO_SOCIAL")->Value());
    lblNomeSaida->SetCaption(Txt(q.q, "RAZAO_SOCIAL"));
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_nota_saidaClick(TObject*) {
    if (edtNumeroSaida->CanFocus()) edtNumeroSaida->SetFocus();
    TDataSet* cab = D.E.Cabecalho();
    Variant v = F_PesquisaGlobal2->Open(
        SqlPesquisaNotasSaida(Num(cab, "SEQUENCIAL_NOTA_ENTRADA"), Num(cab, "CODIGO_FORNECEDOR"), Trim(edtRomaneio->Text())), 6, 1, 1,
        pgWordSearch);
    if (v.IsNullOrEmpty()) return;
    // The key and the flag must both be set before the handler runs: the flag gets it past the
    // unchanged-text test, and the key tells it which invoice to read.
    result = v;
    saidaPelaPesquisa = true;
    edtNumeroSaidaExit(edtNumeroSaida);
}

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtFornecedorRGExit(TObject*) {
    TDataSet* d = Linha();
    if (!EmEdicao(d)) return;
    std::string c = Trim(edtFornecedorRG->Text());
    if (!c.empty() && c != "0") {
        TConsultaTemp q("SELECT /*PRG #1754*/ RAZAO_SOCIAL FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = :F", {{"F", Variant(StrToFloatDef(c, -1))}});
        Poe(d, "DESCRICAO_FORNECEDOR", q.q->IsEmpty() ? Variant::Null() : q.q->Fields[0]->Value());
    } else {
        Poe(d, "CODIGO_FORNECEDOR", Variant("0"));
        Poe(d, "DESCRICAO_FORNECEDOR", Variant("<Todos>"));
    }
}

// Completes the row from the producer invoice. The outer join returns it even when its purchase
// order has no reception yet; with several, the lowest id comes first.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtNFPExit(TObject*) {
    TDataSet* d = Linha();
    if (!EmEdicao(d) || Nulo(d, "ID_NOTA_FISCAL_PRODUTOR")) return;
    TConsultaTemp q("SELECT /*PRG #1754*/ P.NUMERO_NOTA_FISCAL, P.DATA_EMISSAO, P.SERIE, NVL(P.VALOR_TOTAL,0) VALOR_TOTAL, "
                    "NVL(R.VALOR_FRETE,0) VALOR_FRETE, R.ID_RECEBIMENTO_GADO FROM KODRU_PEC.NOTA_FISCAL_PRODUTOR P, KODRU_PEC.RECEBIMENTO_GADO R "
                    "WHERE P.ID_NOTA_FISCAL_PRODUTOR = :P AND R.ID_ORDEM_COMPRA_GADO(+) = P.ID_ORDEM_COMPRA_GADO ORDER BY R.ID_RECEBIMENTO_GADO",
                    {{"P", d->FieldByName("ID_NOTA_FISCAL_PRODUTOR")->Value()}});
    if (q.q->IsEmpty()) return;
    Poe(d, "DESCRICAO_NOTA", Variant(Txt(q.q, "NUMERO_NOTA_FISCAL") + " - " + Data(q.q->FieldByName("DATA_EMISSAO")->Value())));
    Poe(d, "SERIE", q.q->FieldByName("SERIE")->Value());
    Poe(d, "VALOR_TOTAL", q.q->FieldByName("VALOR_TOTAL")->Value());
    Poe(d, "VALOR_FRETE", q.q->FieldByName("VALOR_FRETE")->Value());
    // Fills the reception only when none was chosen, so a choice made by the user is respected.
    if (Nulo(d, "ID_RECEBIMENTO_GADO")) Poe(d, "ID_RECEBIMENTO_GADO", q.q->FieldByName("ID_RECEBIMENTO_GADO")->Value());
    b_recebimento->SetEnabled(false);
}

// Brings the freight of the chosen reception, replacing the one that edtNFPExit may have filled
// in.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtRecebimentoExit(TObject*) {
    TDataSet* d = Linha();
    if (!EmEdicao(d) || Nulo(d, "ID_RECEBIMENTO_GADO")) return;
    TConsultaTemp q("SELECT /*PRG #1754*/ NVL(VALOR_FRETE,0) FROM KODRU_PEC.RECEBIMENTO_GADO WHERE ID_RECEBIMENTO_GADO = :R",
                    {{"R", d->FieldByName("ID_RECEBIMENTO_GADO")->Value()}});
    if (!q.q->IsEmpty()) Poe(d, "VALOR_FRETE", q.q->Fields[0]->Value());
}

// Checks that the code belongs to an entity with relationship type 5 and stores its name and
// internal id. The id matters to the rest of the tab: the property lookup and search both filter
// by NP_ID_ENTIDADE.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtPecuaristaExit(TObject*) {
    TDataSet* d = Linha();
    if (!EmEdicao(d)) return;
    double codigo = StrToFloatDef(Trim(edtPecuarista->Text()), 0);
    if (codigo == 0) {
        Poe(d, "CLIENTE_FORNECEDOR", Variant::Null());
        return;
    }
    TConsultaTemp q("SELECT /*PRG #1754*/ EN.ID_ENTIDADE, EN.NOME FROM KODRU_VEN.ENTIDADE EN, KODRU_VEN.RELACIONAMENTO_ENTIDADE RE "
                    "WHERE EN.CODIGO_ENTIDADE = :E AND RE.ID_ENTIDADE = EN.ID_ENTIDADE AND RE.CODIGO_TIPO_ENTIDADE = 5",
                    {{"E", Variant(codigo)}});
    if (q.q->IsEmpty()) {
        MessageDlg("O Código selecionado não é um pecuarista válido! ", mtInformation, {mbOK});
        Poe(d, "CLIENTE_FORNECEDOR", Variant::Null());
        return;
    }
    Poe(d, "CLIENTE_FORNECEDOR", q.q->FieldByName("NOME")->Value());
    Poe(d, "NP_ID_ENTIDADE", q.q->FieldByName("ID_ENTIDADE")->Value());
    // On a new row, a different producer brings its first property, the one with the lowest id. On
    // an existing row, or with the same producer, the property already chosen is kept.
    if (d->State() == dsInsert && codigo != vPecuaristaOld) {
        TConsultaTemp p("SELECT /*PRG #1754*/ ID_PROPRIEDADE_RURAL, DESCRICAO FROM KODRU_PEC.PROPRIEDADE_RURAL WHERE ID_ENTIDADE = :E "
                        "ORDER BY ID_PROPRIEDADE_RURAL",
                        {{"E", q.q->FieldByName("ID_ENTIDADE")->Value()}});
        if (p.q->IsEmpty()) {
            MessageDlg("Não existe Propriedade Rural cadastrada para o Pecuarista! ", mtInformation, {mbOK});
            // A producer without properties cannot be used, since the property is required on
            // saving, so the name is removed as well.
            for (const char* c : {"CLIENTE_FORNECEDOR", "DESC_PROPRIEDADE_RURAL", "NP_ID_PROPRIEDADE_RURAL"}) Poe(d, c, Variant::Null());
        } else {
            Poe(d, "NP_ID_PROPRIEDADE_RURAL", p.q->FieldByName("ID_PROPRIEDADE_RURAL")->Value());
            Poe(d, "DESC_PROPRIEDADE_RURAL", p.q->FieldByName("DESCRICAO")->Value());
        }
    }
    // Updated only after a valid code, so the comparison above always refers to the last producer
    // accepted or to the text found on entering the input.
    vPecuaristaOld = codigo;
}

// Shows the property's description only if it belongs to the row's producer. A property of someone
// else gets an empty description here and is refused by VerificaNotaProdutor on saving.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtPropriedadeExit(TObject*) {
    TDataSet* d = Linha();
    if (!EmEdicao(d) || Nulo(d, "NP_ID_PROPRIEDADE_RURAL")) return;
    TConsultaTemp p("SELECT /*PRG #1754*/ DESCRICAO FROM KODRU_PEC.PROPRIEDADE_RURAL WHERE ID_PROPRIEDADE_RURAL = :P AND ID_ENTIDADE = :E",
                    {{"P", d->FieldByName("NP_ID_PROPRIEDADE_RURAL")->Value()}, {"E", d->FieldByName("NP_ID_ENTIDADE")->Value()}});
    Poe(d, "DESC_PROPRIEDADE_RURAL", p.q->IsEmpty() ? Variant::Null() : p.q->Fields[0]->Value());
}

// Stores the model that corresponds to the selected entry and derives the species and the use of
// the access key from it. Nothing happens while no entry is selected, where the index would be -1.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::cbModeloNPExit(TObject*) {
    TDataSet* d = Linha();
    int i = cbModeloNP->ItemIndex();
    if (!EmEdicao(d) || i < 0) return;
    int modelo = kModelos[i];
    Poe(d, "NP_MODELO_DOCUMENTO_FISCAL", Variant(modelo));
    // Model 5 is the electronic invoice: the key input opens and receives the focus, because
    // VerificaNotaProdutor requires a key for species NFe.
    if (modelo == 5) {
        edtChaveNP->SetEnabled(true);
        Poe(d, "ESPECIE", Variant("NFe"));
        if (edtChaveNP->CanFocus()) edtChaveNP->SetFocus();
        return;
    }
    // A key typed under the electronic model must not stay with another one, and the disabled
    // input would give the user no way to remove it.
    Poe(d, "CHAVE_ACESSO", Variant::Null());
    edtChaveNP->SetEnabled(false);
    // Model 6 gives "NF", 7 gives "GTA", and the remaining two, 1 and 4, give "NFP".
    Poe(d, "ESPECIE", Variant(modelo == 6 ? "NF" : modelo == 7 ? "GTA" : "NFP"));
}

namespace {

// Authorised CT-e of the invoice's party (supplier's entity, else the customer's), referenced
// by no other invoice.
std::string CTesDaParte(TDataSet* cab) {
    // The supplier wins when the header has one; otherwise the customer is used. Either way the
    // code is turned into the entity, which is what the CT-e records refer to.
    std::string entidade = !Nulo(cab, "CODIGO_FORNECEDOR")
                               ? "(SELECT ID_ENTIDADE FROM KODRU_MAT.FORNECEDOR WHERE CODIGO_FORNECEDOR = " + FloatToStr(Num(cab, "CODIGO_FORNECEDOR")) + ")"
                               : "(SELECT ID_ENTIDADE FROM KODRU_FIN.CLIENTE WHERE CODIGO_CLIENTE = " + FloatToStr(Num(cab, "CODIGO_CLIENTE")) + ")";
    // The entity may take part in the CT-e in any of the five roles. CT-e referenced by this same
    // invoice still qualify, so an existing reference can be reopened. The text ends in a blank
    // inside its WHERE clause, which lets edtNumeroCTeExit append another condition.
    return "FROM KODRU_FIS.CTE T WHERE T.SITUACAO = 'A' AND " + entidade +
           " IN (T.ID_ENTIDADE_EMITENTE, T.ID_ENTIDADE_REMETENTE, T.ID_ENTIDADE_DESTINATARIO, T.ID_ENTIDADE_TOMADOR, T.ID_ENTIDADE_EXPEDIDOR) "
           "AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS X WHERE X.ID_CTE = T.ID_CTE AND X.SEQUENCIAL_NOTA_ENTRADA <> " +
           FloatToStr(Num(cab, "SEQUENCIAL_NOTA_ENTRADA")) + ") ";
}

}  // namespace

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_cteClick(TObject*) {
    if (edtNumeroCTe->CanFocus()) edtNumeroCTe->SetFocus();
    Variant v = F_PesquisaGlobal2->Open(
        "SELECT /*PRG #1754*/ T.ID_CTE \"CTE\", T.NUMERO_DOCUMENTO \"Número Documento\", T.SERIE \"Série\", T.ESPECIE \"Espécie\", "
        "T.DATA_EMISSAO \"Data Emissão\", T.CHAVE_ACESSO \"Chave Acesso\" " + CTesDaParte(D.E.Cabecalho()),
        1, 1, 1, pgWordSearch);
    if (v.IsNullOrEmpty()) return;
    // The picked CT-e is written to the row and then goes through the same handler as a typed one,
    // which fills in the remaining fields.
    Poe(Linha(), "ID_CTE", v);
    edtNumeroCTeExit(edtNumeroCTe);
}

// Fills the row from the CT-e, subject to the same conditions as the search: a number outside them
// changes nothing else in the row.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::edtNumeroCTeExit(TObject*) {
    TDataSet* d = Linha();
    std::string cte = Trim(edtNumeroCTe->Text());
    if (!EmEdicao(d) || cte == cte_anterior) return;
    // Remembered here too, so calling the handler again for the same number does not repeat the
    // query.
    cte_anterior = cte;
    if (cte.empty()) {
        // Removing the number also removes the type, so the row is no longer marked as a CT-e.
        for (const char* c : {"SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_EMISSAO", "TIPO"}) Poe(d, c, Variant::Null());
        return;
    }
    TConsultaTemp q("SELECT /*PRG #1754*/ T.NUMERO_DOCUMENTO, T.SERIE, T.ESPECIE, T.CHAVE_ACESSO, T.DATA_EMISSAO " + CTesDaParte(D.E.Cabecalho()) +
                        "AND T.ID_CTE = :ID",
                    {{"ID", Variant(StrToFloatDef(cte, -1))}});
    if (q.q->IsEmpty()) return;
    Poe(d, "CLIENTE_FORNECEDOR", Variant(Txt(D.E.Cabecalho(), "NOME_CLIENTE_FORNECEDOR")));
    for (const char* c : {"NUMERO_DOCUMENTO", "SERIE", "ESPECIE", "CHAVE_ACESSO", "DATA_EMISSAO"}) Poe(d, c, q.q->FieldByName(c)->Value());
    Poe(d, "TIPO", Variant("C"));
}

// Saves through the base form and then removes leftover rows of this invoice that do not fit the
// kind of reference being entered.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::B_GravaClick(TObject* Sender) {
    // Both conditions are read before the base call, because saving takes the table out of
    // insertion and could change what is visible.
    const bool novo = MainTable && MainTable->State() == dsInsert;
    const bool cte = TabCTe->TabVisible();
    TF_DetailGrid2::B_GravaClick(Sender);
    // The clean-up deletes directly in the table by this key. After a whole load was inserted, the
    // dialog's own row has no outbound key; that is what NVL(NOTA_SAIDA_RELACIONADA,0) = 0
    // selects, while the load's references remain.
    Variant nota = D.E.Cabecalho()->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value();
    // Under "NS" only outbound references stay; references an import made ('I') and CT-e ('C')
    // are not the dialog's to remove.
    if (D.TipoEscolhido() == "NS")
        Executa("DELETE FROM /*PRG #1754*/ KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = :N "
                "AND NVL(NOTA_SAIDA_RELACIONADA,0) = 0 AND NVL(TIPO,'X') NOT IN ('I','C')",
                {{"N", nota}});
    if (cte && novo)
        Executa("DELETE FROM /*PRG #1754*/ KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND TIPO IS NULL", {{"N", nota}});
}

// ---------------------------------------------------------------- searches of the other tabs
// The search dialog takes no parameters: only numbers read from the invoice or the row enter
// these statements.

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::Pesquisa(TDBEdit* Campo, const std::string& Sql, int Coluna) {
    // Common path of the simple searches: run the statement, write the chosen column into the
    // input's field and validate it. Coluna is the position of the wanted value in the select
    // list, so reordering columns in a statement means changing the caller's number.
    if (Campo->CanFocus()) Campo->SetFocus();
    TDataSet* d = Linha();
    Variant v = F_PesquisaGlobal2->Open(Sql, Coluna, 1, 1, pgWordSearch);
    result = v;
    // The row may be merely browsed at this point, and a field accepts a value only in edition.
    if (!EmEdicao(d)) d->Edit();
    Poe(d, Campo->DataField(), v.IsNullOrEmpty() ? Variant::Null() : v);
    // Calls the input's own exit handler, so a picked value passes the same checks and fills the
    // same fields as a typed one. A cancelled search empties the field and skips this.
    if (!v.IsNullOrEmpty() && Campo->OnExit) Campo->OnExit(Campo);
}

// Column 2 is the CNPJ, the value the inbound tab keeps in CODIGO_FORNECEDOR.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_cnpjClick(TObject*) { Pesquisa(edtCNPJ, SqlPesquisaCnpjNotas(), 2); }

void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_romaneioClick(TObject*) {
    Pesquisa(edtRomaneio, SqlPesquisaRomaneios(Num(D.E.Cabecalho(), "CODIGO_FORNECEDOR")), 1);
}

// The extra row with code 0 lets the user ask for all suppliers; edtFornecedorRGExit recognises
// that 0.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_fornecedorRGClick(TObject*) {
    Pesquisa(edtFornecedorRG,
             "SELECT /*PRG #1754*/ 0 \"Código\", '<Todos>' \"Razão Social\", NULL \"Fantasia\" FROM DUAL UNION ALL "
             "SELECT CODIGO_FORNECEDOR, RAZAO_SOCIAL, NOME_FANTASIA FROM KODRU_MAT.FORNECEDOR",
             1);
}

// Narrows the producer invoices by what is already filled in: supplier and reception, each
// optional. Invoices this document already refers to are left out, and the newest come first.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_nfpClick(TObject*) {
    TDataSet* d = Linha();
    double fornecedor = StrToFloatDef(Trim(edtFornecedorRG->Text()), 0);
    double recebimento = Num(d, "ID_RECEBIMENTO_GADO");
    // With a supplier, invoices are matched by its entity. Without one, the list is limited to
    // invoices whose purchase order has a reception and freight type 'C', the freight type
    // b_recebimentoClick also requires.
    std::string da = fornecedor > 0 ? "P.ID_ENTIDADE = (SELECT F.ID_ENTIDADE FROM KODRU_MAT.FORNECEDOR F WHERE F.CODIGO_FORNECEDOR = " +
                                          FloatToStr(fornecedor) + ")"
                                    : "EXISTS (SELECT 1 FROM KODRU_PEC.RECEBIMENTO_GADO R, KODRU_PEC.ORDEM_COMPRA_GADO O "
                                      "WHERE R.ID_ORDEM_COMPRA_GADO = P.ID_ORDEM_COMPRA_GADO AND O.ID_ORDEM_COMPRA_GADO = R.ID_ORDEM_COMPRA_GADO "
                                      "AND O.TIPO_FRETE = 'C')";
    Pesquisa(edtNFP,
             "SELECT /*PRG #1754*/ P.ID_NOTA_FISCAL_PRODUTOR \"Código\", P.NUMERO_NOTA_FISCAL \"Número\", P.DATA_EMISSAO \"Data\", "
             "P.ESPECIE \"Espécie\" FROM KODRU_PEC.NOTA_FISCAL_PRODUTOR P WHERE " +
                 da +
                 (recebimento > 0 ? " AND P.ID_ORDEM_COMPRA_GADO = (SELECT R.ID_ORDEM_COMPRA_GADO FROM KODRU_PEC.RECEBIMENTO_GADO R "
                                    "WHERE R.ID_RECEBIMENTO_GADO = " +
                                        FloatToStr(recebimento) + ")"
                                  : std::string()) +
                 " AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.NOTA_ENTRADA_DOCUMENTOS X WHERE X.SEQUENCIAL_NOTA_ENTRADA = " +
                 FloatToStr(Num(D.E.Cabecalho(), "SEQUENCIAL_NOTA_ENTRADA")) +
                 " AND X.ID_NOTA_FISCAL_PRODUTOR = P.ID_NOTA_FISCAL_PRODUTOR) ORDER BY P.DATA_EMISSAO DESC, P.ID_NOTA_FISCAL_PRODUTOR DESC",
             1);
}

// Offers receptions whose order has a producer invoice. If one is already chosen, only receptions
// of that invoice's order appear, which keeps the two fields consistent.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_recebimentoClick(TObject*) {
    double nfp = Num(Linha(), "ID_NOTA_FISCAL_PRODUTOR");
    Pesquisa(edtRecebimento,
             "SELECT /*PRG #1754*/ R.ID_RECEBIMENTO_GADO \"Código\", R.DATA_EMISSAO \"Data Emissão\", R.VALOR_FRETE \"Valor\" "
             "FROM KODRU_PEC.RECEBIMENTO_GADO R, KODRU_PEC.ORDEM_COMPRA_GADO O WHERE O.ID_ORDEM_COMPRA_GADO = R.ID_ORDEM_COMPRA_GADO "
             "AND O.TIPO_FRETE = 'C' AND EXISTS (SELECT 1 FROM KODRU_PEC.NOTA_FISCAL_PRODUTOR P WHERE P.ID_ORDEM_COMPRA_GADO = "
             "R.ID_ORDEM_COMPRA_GADO" +
                 (nfp > 0 ? " AND P.ID_NOTA_FISCAL_PRODUTOR = " + FloatToStr(nfp) : std::string()) +
                 ") ORDER BY R.ID_RECEBIMENTO_GADO DESC",
             1);
}

// Limited to entities with relationship type 5, as edtPecuaristaExit would reject any other.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_pecuaristaClick(TObject*) {
    Pesquisa(edtPecuarista,
             "SELECT /*PRG #1754*/ EN.CODIGO_ENTIDADE \"Entidade\", EN.NOME \"Nome\", EN.CPF_CNPJ \"CPF/CNPJ\" FROM KODRU_VEN.ENTIDADE EN "
             "WHERE EXISTS (SELECT 1 FROM KODRU_VEN.RELACIONAMENTO_ENTIDADE RE WHERE RE.ID_ENTIDADE = EN.ID_ENTIDADE "
             "AND RE.CODIGO_TIPO_ENTIDADE = 5) ORDER BY EN.NOME",
             1);
}

// Lists the properties of the producer in the row. The filter uses NP_ID_ENTIDADE, which
// edtPecuaristaExit fills in, so the producer has to be chosen before this search can offer
// anything.
void TF_Nota_entrada_Detalhe_Documento_Referenciados_Novo::b_propriedadeNPClick(TObject*) {
    Pesquisa(edtPropriedade,
             "SELECT /*PRG #1754*/ P.ID_PROPRIEDADE_RURAL \"Propriedade Rural\", P.INSCRICAO_PRODUTOR \"Inscrição Produtor\", P.CEP \"Cep\", "
             "P.CNPJ_PROPRIEDADE \"CNPJ\", P.ENDERECO || ', ' || P.NUMERO \"Endereço\", P.TELEFONE \"Telefone\" "
             "FROM KODRU_PEC.PROPRIEDADE_RURAL P WHERE P.ID_ENTIDADE = " +
                 FloatToStr(Num(Linha(), "NP_ID_ENTIDADE")) + " ORDER BY P.ID_PROPRIEDADE_RURAL",
             1);
}
