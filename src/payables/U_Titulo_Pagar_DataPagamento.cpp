/*
 * Prints receipts for a chosen set of payable titles, from the title keys to a preview on screen.
 * ImprimeRecibos drives it: it writes the keys to a database list that the title queries filter
 * on, so that list must be filled before they run. A configured layout letter, A to F, picks the
 * report object, the queries used and the wording. Query results are gathered into TRecibo
 * records, LinhasRecibo turns each one into lines of text, and the report callbacks take those
 * pages one by one through paginas_ and pagina_. Layouts C and D first show this dialog to ask for
 * a payment date.
 */
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar_DataPagamento.h"

#include <cmath>
#include <map>

#include "platform/print/Extenso.h"
#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_Preview.h"
#include "src/core/U_Relatorio_Default.h"

// Set by the first instance built while it is null and cleared when that same instance is
// destroyed. A second dialog alive at the same time neither takes it over nor clears it.
TF_Titulo_Pagar_DataPagamento* F_Titulo_Pagar_DataPagamento = nullptr;

namespace vs::payables {

// The day is written without a leading zero: for 5 March 2024 the parts are "5", NomeMes(3) and
// "2024", joined by " de ".
std::string DataPorExtenso(TDateTime Data) {
    Word a, m, d;
    DecodeDate(Data, a, m, d);
    return std::to_string(d) + " de " + NomeMes(m) + " de " + std::to_string(a);
}

// Makes the text of one page without touching the database or the form. Each element is one
// printed line, and its position decides which label of the report band shows it, so an empty
// string is a blank line and not a skipped one.
std::vector<std::string> LinhasRecibo(char Layout, const TEmpresaRecibo& e, const TRecibo& r, const std::string& Via,
                                      const std::string& DataExtenso) {
    // Digits and words both come from ValorPago, so the two statements of the amount agree. Layout
    // A uses neither; it prints Valor, the title's own value.
    const std::string valor = FormatFloat("#,##0.00", r.ValorPago);
    const std::string extenso = "(" + vs::print::ValorPorExtenso(r.ValorPago) + ")";
    std::vector<std::string> l;
    // Layout A has its own fixed form and returns early, so none of the copy, payment or signature
    // lines below apply to it. Its caller passes the title's due date as DataExtenso, not the date
    // of printing.
    if (Layout == 'A') {
        l = {"R E C I B O",
             "Recebemos de " + AnsiUpperCase(e.Nome),
             "A Importância de : " + vs::print::ValorPorExtenso(r.Valor),
             "Referente a: " + r.Titulos,
             "BANCO " + r.Banco + "  AGENCIA " + r.Agencia + "  C/ CORRENTE " + r.Conta,
             "VALOR ..................... R$ " + FormatFloat("#,##0.00", r.Valor),
             "ACRÉSCIMOS.......... R$ " + FormatFloat("#,##0.00", r.Acrescimos),
             "DESCONTOS........... R$ " + FormatFloat("#,##0.00", r.Descontos),
             "LÍQUIDO................... R$ " + FormatFloat("#,##0.00", r.Liquido),
             r.Fornecedor,
             "CNPJ/CPF: " + r.Documento + "  FONE: " + r.Fone,
             AnsiUpperCase(e.Municipio) + ", " + DataExtenso};
        return l;
    }
    if (!Via.empty()) l.push_back(Via);
    if (Layout == 'C' || Layout == 'D') l.push_back("R$ " + valor);
    l.push_back(e.Nome);
    l.push_back(e.Endereco + " - " + e.Cidade);
    l.push_back("CNPJ: " + e.Documento + "  Inscr. Est.: " + e.Inscricao + "  Fone/Fax: " + e.Fone);
    if (Layout == 'F')
        l.push_back("DECLARO, para os devidos fins de direito, ter recebido da empresa " + e.Nome + " CNPJ " + e.Documento +
                    " Inscr. Est. " + e.Inscricao);
    else
        l.push_back("DECLARO, para os devidos fins de direito, ter recebido da firma " + e.Nome);
    l.push_back("a importância líquida de R$ " + valor + " " + extenso);
    // In C and D the sentence depends on the payments found, and it is left out when
    // PagamentosDaData read no row. The other layouts use a fixed sentence.
    if (Layout == 'C' || Layout == 'D') {
        if (!r.Frase.empty()) l.push_back(r.Frase);
    } else {
        l.push_back("referente ao pagamento do(s):");
    }
    l.push_back("Título(s): " + r.Titulos);
    if (Layout == 'F') l.push_back("Data de Emissão: " + r.Emissoes);
    else l.push_back("Emissão(ões): " + r.Emissoes);
    if (Layout == 'E') l.push_back("Vencimento(s): " + r.Vencimentos);
    if (Layout == 'C' || Layout == 'D' || Layout == 'F') {
        l.push_back(Layout == 'F' ? "Através das formas de Pagamento:" : "Através das formas de pagamento:");
        // Layout C lists at most four payments while D and F list them all. The cap touches the
        // listing alone: with six payments, four are shown and the amount above still sums six. B
        // and E print no payment lines, although their amount comes from the same rows.
        size_t limite = Layout == 'C' ? 4 : r.Formas.size();
        for (size_t i = 0; i < r.Formas.size() && i < limite; ++i) l.push_back("  " + r.Formas[i]);
    }
    if (Layout == 'F') l.push_back("Observação: " + r.Observacao);
    if (Layout == 'C') {
        l.push_back("Observações:");
        // The entries arrive in pairs, a title heading (or a blank line) and then its text, so
        // four observations take eight lines.
        for (const std::string& o : r.Observacoes) l.push_back(o);
    }
    // Layout F leaves out the full-discharge wording while its titles have no settlement date.
    // Liquidado is the same for the whole page because titles are grouped by that state.
    if (Layout == 'F' && !r.Liquidado)
        l.push_back("Por ser verdade, firmo o presente recibo. ");
    else
        l.push_back("Por ser verdade, firmo o presente recibo, dando ampla, geral e irrevogável quitação, nada mais tendo a receber. ");
    l.push_back(e.Cidade + ", " + DataExtenso);
    l.push_back("Nome: " + r.Fornecedor);
    l.push_back("CPF/CNPJ: " + r.Documento);
    l.push_back("Endereço: " + r.Endereco);
    l.push_back("Cidade: " + r.Cidade);
    l.push_back("Assinatura: ______________________________");
    return l;
}

}  // namespace vs::payables

using namespace vs::payables;

namespace {

// Returns the query already open. It has no owner component, so the returned pointer is what frees
// it, and the caller must hold it for as long as it reads fields. ParamByName's result is used at
// once, so each name in p is expected to occur in the SQL text.
std::unique_ptr<TQuery, TComponentFree> Abre(const std::string& sql, const vs::data::Params& p) {
    std::unique_ptr<TQuery, TComponentFree> q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    q->SQL.SetText(sql);
    for (const auto& x : p) q->ParamByName(x.name)->SetValue(x.value);
    q->Open();
    return q;
}

// Ties a query to the keys stored under CHAVE 0 by ImprimeRecibos. The condition names the alias
// T, so a query that uses it must give that alias to its title table or view.
const char* const kSelecionados = "T.SEQUENCIAL_TITULO_PAGAR IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 0)";

// Text padded with spaces to Largura characters (not bytes).
std::string Completa(const std::string& Texto, size_t Largura) {
    // Counts the bytes that are not UTF-8 continuation bytes: "ção" has five bytes but counts as
    // three, so a width of 5 adds two spaces. Longer text is returned whole, never cut.
    size_t n = 0;
    for (unsigned char c : Texto) n += (c & 0xC0) != 0x80;
    return n >= Largura ? Texto : Texto + std::string(Largura - n, ' ');
}

std::string Valor(double v) { return FormatFloat("#,##0.00", v); }

// Settlement types that pay a title.
const char* const kTipoQuePaga = " AND TB.PAGAR = 1 AND TB.TIPO IN ('B','C','D')";

// One receipt's titles: those of one party (a customer, or a supplier when the title has no
// customer) in one liquidation state; equal codes of a customer and a supplier stay apart.
const char* const kParte = "CASE WHEN T.CODIGO_CLIENTE IS NULL THEN 'F' ELSE 'C' END";
// Both this and kParte test CODIGO_CLIENTE for null, so the code always belongs to the party that
// kParte names.
const char* const kCodigo = "NVL(T.CODIGO_CLIENTE, T.CODIGO_FORNECEDOR)";
const char* const kBaixa = "CASE WHEN T.DATA_BAIXA IS NULL THEN 0 ELSE 1 END";

// The key of one receipt. Its three values come from the same SQL expressions that ImprimeRecibos
// groups by, so filtering with them finds the titles of that group again.
struct TGrupo {
    std::string Parte;
    double Codigo = 0;
    int Baixa = 0;
    // Starts with AND, so it must follow an existing WHERE condition, and it brings three
    // placeholders that Parametros fills. A query that appends one needs the other.
    std::string Filtro() const {
        return std::string(" AND ") + kParte + " = :PARTE AND " + kCodigo + " = :F AND " + kBaixa + " = :BAIXA";
    }
    vs::data::Params Parametros() const {
        return {{"PARTE", Variant(Parte)}, {"F", Variant(Codigo)}, {"BAIXA", Variant(Baixa)}};
    }
};

// The party's data beside the title: the customer's, or the supplier's with its bank.
const char* const kJuntaParte =
    " LEFT JOIN KODRU_MAT.FORNECEDOR F ON T.CODIGO_CLIENTE IS NULL AND F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
    " LEFT JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = T.CODIGO_CLIENTE";
// Eight columns read by position: LeParte takes the first five, and layout A reads bank, agency
// and account right after them. Those last three come from the supplier alone, because the join
// finds no supplier row when the title has a customer.
const char* const kColunasParte =
    "NVL(C.RAZAO_SOCIAL, F.RAZAO_SOCIAL), NVL(C.ENDERECO, F.ENDERECO) || ', ' || NVL(C.NUMERO, F.NUMERO),"
    " NVL(C.CIDADE, F.CIDADE) || ' - ' || NVL(C.UF, F.UF), NVL(C.CGC, F.CGC), NVL(C.FONE, F.FONE), F.CODIGO_BANCO,"
    " F.CODIGO_AGENCIA || '-' || F.DIGITO_AGENCIA, F.CONTA_CORRENTE_FORNECEDOR || '-' || F.DIGITO_CONTA_CORRENTE";

// The party's name, address, city, document and phone from the columns at Primeira onwards.
void LeParte(TRecibo& r, TDataSet& q, int Primeira) {
    // The order of these pointers must match the column order of the query. Primeira is 1 in the
    // per-title query of layout A and 3 in the grouped query, where the group key comes first.
    std::string* campos[] = {&r.Fornecedor, &r.Endereco, &r.Cidade, &r.Documento, &r.Fone};
    for (int i = 0; i < 5; ++i) *campos[i] = q.Fields[Primeira + i]->AsString();
}

// A payment of either kind (bank or invoice) on :DATA.
std::string PagoNaData(const char* Tabela) {
    // Correlated with T in the outer query. TRUNC drops the time of day, so a payment at 15:40
    // matches its date, provided :DATA itself carries no time. The table name is joined into the
    // text because a bind parameter cannot stand for one.
    return std::string("SELECT 1 FROM KODRU_FIN.") + Tabela + " P WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR"
           " AND TRUNC(P.DATA_PAGAMENTO) = :DATA";
}

// The payments on Data of one receipt's titles (layouts C and D): bank and invoice payments
// whose settlement type pays; the receipt's amount is their sum.
void PagamentosDaData(TRecibo& r, const TGrupo& g, const Variant& Data) {
    // Adds to ValorPago and Formas without resetting them, so the caller must clear both first.
    const std::string grupo = g.Filtro();
    // Counts the title's paying settlements on all dates, not just the chosen one, through the
    // bank and through invoices. The count tells a single payment from one of several when the
    // sentence is chosen below.
    const std::string qtd = "(SELECT COUNT(*) FROM KODRU_FIN.PAGAMENTO_TITULO P2, KODRU_FIN.TIPO_BAIXA TB WHERE"
                            " P2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND TB.CODIGO_TIPO_BAIXA = P2.CODIGO_TIPO_BAIXA" +
                            std::string(kTipoQuePaga) + ") + (SELECT COUNT(*) FROM KODRU_FIN.PAGAMENTO_FATURA F2, KODRU_FIN.TIPO_BAIXA TB"
                            " WHERE F2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND TB.CODIGO_TIPO_BAIXA = F2.CODIGO_TIPO_BAIXA" +
                            kTipoQuePaga + ")";
    vs::data::Params p = g.Parametros();
    p.push_back({"DATA", Data});
    // Both halves of the union must keep the same thirteen columns in the same order, since they
    // are read by index. UNION ALL keeps two identical payments as two rows, which the sum needs.
    // ORDER BY counts from 1, so its column 12 is the title key read below as Fields[11].
    auto q = Abre(std::string("SELECT P.DATA_PAGAMENTO, T.DATA_BAIXA, P.VALOR_PAGO, TB.DESCRICAO, TB.CODIGO_TIPO_BAIXA,"
                              " NVL(M.DOCUMENTO, P.DOCUMENTO), NVL(M.CODIGO_BANCO, P.CODIGO_BANCO), B.NOME, T.NUMERO_TITULO,"
                              " P.OBSERVACAO, NVL(IP.CIFRA, I.CIFRA), T.SEQUENCIAL_TITULO_PAGAR, ") + qtd +
                      " FROM KODRU_FIN.PAGAMENTO_TITULO P JOIN KODRU_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR ="
                      " P.SEQUENCIAL_TITULO_PAGAR JOIN KODRU_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA" +
                      kTipoQuePaga +
                      " LEFT JOIN KODRU_FIN.MOVIMENTO_BANCARIO M ON M.ID_MOVIMENTO_BANCARIO = P.ID_MOVIMENTO_BANCARIO"
                      " LEFT JOIN KODRU_FIN.BANCO B ON B.CODIGO_BANCO = NVL(M.CODIGO_BANCO, P.CODIGO_BANCO)"
                      " LEFT JOIN KODRU_FIN.INDICE IP ON IP.CODIGO_INDICE = P.CODIGO_INDICE"
                      " LEFT JOIN KODRU_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE WHERE " +
                      kSelecionados + grupo + " AND TRUNC(P.DATA_PAGAMENTO) = :DATA"
                      " UNION ALL SELECT F.DATA_PAGAMENTO, T.DATA_BAIXA, F.VALOR_PAGO, TB.DESCRICAO, TB.CODIGO_TIPO_BAIXA,"
                      " T.NUMERO_TITULO, NULL, NULL, T.NUMERO_TITULO, F.OBSERVACAO,"
                      " (SELECT I.CIFRA FROM KODRU_FIN.INDICE I, KODRU.CONFIG_KODRU C WHERE I.CODIGO_INDICE ="
                      " DECODE(T.CODIGO_INDICE, C.MOEDA_ESTRANGEIRA1, C.MOEDA_ESTRANGEIRA1, C.MOEDA_NACIONAL)),"
                      " T.SEQUENCIAL_TITULO_PAGAR, " + qtd +
                      " FROM KODRU_FIN.PAGAMENTO_FATURA F JOIN KODRU_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR ="
                      " F.SEQUENCIAL_TITULO_PAGAR JOIN KODRU_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA" +
                      kTipoQuePaga + " WHERE " + kSelecionados + grupo + " AND TRUNC(F.DATA_PAGAMENTO) = :DATA ORDER BY 1, 12",
                  p);
    // A first pass counts the payment rows of each title, because the text of the first row
    // already depends on whether more follow.
    std::map<double, int> porTitulo;
    for (q->First(); !q->Eof(); q->Next()) ++porTitulo[q->Fields[11]->AsFloat()];
    std::string tituloAnterior;
    size_t observacoes = 0;
    bool primeiro = true;
    for (q->First(); !q->Eof(); q->Next()) {
        const double v = q->Fields[2]->AsFloat();
        r.ValorPago += v;
        const std::string banco = " do Banco " + q->Fields[6]->AsString() + " - " + q->Fields[7]->AsString();
        // Type code 29 is printed without a document number; the other types show one, taken from
        // the bank movement when there is one and otherwise from the payment.
        std::string d = q->Fields[4]->AsInteger() == 29 ? q->Fields[3]->AsString() + banco
                                                         : q->Fields[3]->AsString() + " Nº " + q->Fields[5]->AsString() + banco;
        // The amount is added only where a title has several payments that day. Payments of 100
        // and 50 on one title give two lines with their amounts, while a single payment relies on
        // the receipt's total.
        if (porTitulo[q->Fields[11]->AsFloat()] > 1) d += " no valor de " + q->Fields[10]->AsString() + Valor(v);
        r.Formas.push_back(d);
        // Null and blank observations are skipped before the counter moves, so they do not use up
        // one of the four places. The limit covers the whole receipt, not each title.
        if (!q->Fields[9]->IsNull() && !Trim(q->Fields[9]->AsString()).empty() && observacoes < 4) {
            ++observacoes;
            const std::string numero = "Título No. " + q->Fields[8]->AsString() + ": ";
            // Consecutive observations of one title show its heading once; the next gets a blank
            // line instead, which keeps the pairs of heading and text intact.
            r.Observacoes.push_back(numero == tituloAnterior ? "" : numero);
            r.Observacoes.push_back(q->Fields[9]->AsString());
            tituloAnterior = numero;
        }
        // The first row alone, by payment date and then title key, sets the sentence for the whole
        // receipt.
        if (primeiro) {
            primeiro = false;
            // Compares whole days, so a settlement and a payment at different hours of one day
            // still match.
            const bool baixado = !q->Fields[1]->IsNull() && std::floor(q->Fields[1]->AsFloat()) == std::floor(q->Fields[0]->AsFloat());
            const int64_t n = q->Fields[12]->AsInteger();
            // The row being read is itself counted, so n is at least 1. One payment with
            // settlement that day gives "total"; the second of two with settlement that day gives
            // "final"; without settlement that day, both cases give "parcial".
            if (n == 1)
                r.Frase = baixado ? "referente ao pagamento total do(s):" : "referente ao pagamento parcial do(s):";
            else if (n > 1)
                r.Frase = baixado ? "referente ao pagamento final do(s):" : "referente ao pagamento parcial do(s):";
        }
    }
}

// Every payment line of the selected titles of one supplier (layouts B, E, F): bank payments,
// invoice payments, both lines of a reversal (the reversed movement and the one the reversal
// made, which takes it back) and the occurrences that change the title's value; the paid value
// is their sum.
void FormasDePagamento(TRecibo& r, const TGrupo& g) {
    // Despite its name this is the whole group filter: party kind, code and settlement state, so
    // it serves customers too.
    const std::string fornecedor = g.Filtro();
    const std::string titulo = " JOIN KODRU_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = ";
    // Gives one half of a reversal. With gerado false it is the reversed movement on its own date
    // with a positive value; with true it is the counter-movement on the reversal date with a
    // negative one. A reversal of 100 thus adds +100 and -100, leaving the sum unchanged.
    auto estorno = [&](bool gerado) {
        return std::string(" UNION ALL SELECT TB.DESCRICAO, '(' || M.ESPECIE_MOVIMENTO || ') ' || M.DOCUMENTO, ") +
               (gerado ? "EP.DATA, -ET.VALOR" : "M.DATA, ET.VALOR") +
               " FROM KODRU_FIN.ESTORNO_PAGAMENTO_TITULO ET JOIN KODRU_FIN.ESTORNO_PAGAMENTO EP ON EP.ID_ESTORNO_PAGAMENTO ="
               " ET.ID_ESTORNO_PAGAMENTO" + titulo + "ET.SEQUENCIAL_TITULO_PAGAR"
               " LEFT JOIN KODRU_FIN.MOVIMENTO_BANCARIO M ON M.ID_MOVIMENTO_BANCARIO = " +
               (gerado ? "EP.ID_MOVIMENTO_BANCARIO_ESTORNO" : "EP.ID_MOVIMENTO_BANCARIO") +
               " LEFT JOIN KODRU_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = EP.CODIGO_TIPO_BAIXA WHERE " + kSelecionados + fornecedor;
    };
    // No date condition applies here, so the sum covers the whole life of the titles. The movement
    // and settlement type are left joins, so a payment lacking either still counts. A payment
    // flagged ESTORNO = 1 is subtracted. Each branch must deliver description, document, date and
    // value in that order, and ORDER BY 3 sorts by the date.
    auto q = Abre(std::string("SELECT TB.DESCRICAO, '(' || NVL(M.ESPECIE_MOVIMENTO, P.ESPECIE_MOVIMENTO) || ') ' ||"
                              " NVL(M.DOCUMENTO, P.DOCUMENTO), P.DATA_PAGAMENTO, DECODE(NVL(P.ESTORNO,0), 1, -P.VALOR_PAGO,"
                              " P.VALOR_PAGO) FROM KODRU_FIN.PAGAMENTO_TITULO P") + titulo + "P.SEQUENCIAL_TITULO_PAGAR"
                      " LEFT JOIN KODRU_FIN.MOVIMENTO_BANCARIO M ON M.ID_MOVIMENTO_BANCARIO = P.ID_MOVIMENTO_BANCARIO"
                      " LEFT JOIN KODRU_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA WHERE " +
                      kSelecionados + fornecedor +
                      " UNION ALL SELECT TB.DESCRICAO, '(' || E.CODIGO_ESPECIE || ') ' || T.NUMERO_TITULO, F.DATA_PAGAMENTO,"
                      " F.VALOR_PAGO FROM KODRU_FIN.PAGAMENTO_FATURA F" + titulo + "F.SEQUENCIAL_TITULO_PAGAR"
                      " LEFT JOIN KODRU_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"
                      " LEFT JOIN KODRU_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = F.CODIGO_TIPO_BAIXA WHERE " +
                      kSelecionados + fornecedor + estorno(false) + estorno(true) +
                      " UNION ALL SELECT O.DESCRICAO, '(OCOR.)', H.DATA, TO_NUMBER(H.COMPLEMENTO) FROM KODRU_FIN.HISTORICO_OCORRENCIA H" +
                      titulo + "H.SEQUENCIAL_TITULO_PAGAR JOIN KODRU_FIN.OCORRENCIA_PAGAR O ON O.ID_OCORRENCIA_PAGAR ="
                      " H.ID_OCORRENCIA_PAGAR AND O.COMPLEMENTO = 1 AND O.TIPO_COMPLEMENTO = 'N' AND O.ATUALIZA_TITULO = 1"
                      " AND O.CAMPO_MODIFICACAO = 'A' WHERE " + kSelecionados + fornecedor + " ORDER BY 3",
                  g.Parametros());
    for (q->First(); !q->Eof(); q->Next()) {
        const double v = q->Fields[3]->AsFloat();
        r.ValorPago += v;
        // Padding to 30 and 35 characters keeps the parts of successive lines at the same
        // character positions, unless a text exceeds its width. A missing date is left blank.
        r.Formas.push_back("Tipo: " + Completa(q->Fields[0]->AsString(), 30) + " Documento: " +
                           Completa(q->Fields[1]->AsString(), 35) + " Data: " +
                           (q->Fields[2]->IsNull() ? std::string() : FormatDateTime("dd/mm/yyyy", q->Fields[2]->AsFloat())) +
                           " Valor : " + Valor(v));
    }
}

}  // namespace

TF_Titulo_Pagar_DataPagamento::TF_Titulo_Pagar_DataPagamento(TComponent* AOwner) : TFilter(AOwner) {
    SetName("F_Titulo_Pagar_DataPagamento");
    SetCaption("Informe a data");
    data_pagamento = NovoComponente<TEdit>(this, this, "data_pagamento");
    auto* rotulo = NovoComponente<TLabel>(this, this, "L_DataPagamento");
    rotulo->SetCaption("Data Pagamento");
    rotulo->SetFocusControl(data_pagamento);
    ppReport1 = NovoRelatorio("ppReport1");
    ppReport2 = NovoRelatorio("ppReport2");
    ppReport3 = NovoRelatorio("ppReport3");
    ppReport4 = NovoRelatorio("ppReport4");
    ppReport5 = NovoRelatorio("ppReport5");
    ppRLayout_F = NovoRelatorio("ppRLayout_F");
    if (!F_Titulo_Pagar_DataPagamento) F_Titulo_Pagar_DataPagamento = this;
}

TF_Titulo_Pagar_DataPagamento::~TF_Titulo_Pagar_DataPagamento() {
    if (F_Titulo_Pagar_DataPagamento == this) F_Titulo_Pagar_DataPagamento = nullptr;
}

// Builds one report made of a single detail band with a logo and plain text labels. Reports built
// here differ only in name; the visible differences between layouts come from LinhasRecibo. They
// all read the same paginas_ and pagina_, so only one can be run at a time.
TBandReport* TF_Titulo_Pagar_DataPagamento::NovoRelatorio(const std::string& Nome) {
    auto* r = NovoComponente<TBandReport>(this, nullptr, Nome);
    auto* banda = NovoComponente<TReportBand>(this, nullptr, Nome + "_Detalhe");
    banda->SetBandType(rbDetail);
    banda->SetParent(r);
    // Each detail row starts a new page, which makes one element of paginas_ one printed page.
    banda->SetForceNewPage(true);
    const int kLinhas = 40, kLogo = 64;
    banda->SetHeight(kLogo + kLinhas * 22);
    auto* logo = NovoComponente<TReportImage>(this, nullptr, Nome + "_Logo");
    logo->SetParent(banda);
    logo->SetBounds(0, 0, 146, kLogo - 8);
    logo->SetStretch(true);
    logos_.push_back(logo);
    for (int i = 0; i < kLinhas; ++i) {
        auto* l = NovoComponente<TReportLabel>(this, nullptr, Nome + "_L" + std::to_string(i));
        l->SetParent(banda);
        l->SetTop(kLogo + i * 22);
        l->SetLeft(0);
        l->SetAutoSize(true);
    }
    r->SetPrintIfEmpty(false);
    // Only asks whether a page is left. The step to the next page happens in BeforePrint, so
    // asking again does not skip one.
    r->OnNeedData = [this](TBandReport*, bool& mais) { mais = pagina_ < paginas_.size(); };
    banda->BeforePrint = [this, banda](TReportBand*, bool& imprime) {
        // The index is not checked here; it relies on OnNeedData having reported a page before the
        // band prints.
        const auto& linhas = paginas_[pagina_++];
        int i = 0;
        for (int c = 0; c < banda->ControlCount(); ++c) {
            auto* l = dynamic_cast<TReportLabel*>(banda->Controls(c));
            // The logo is a control of the band too. Skipping it without counting keeps i equal to
            // the line number, given that the labels are listed in the order they were created.
            if (!l) continue;
            // The labels are reused on each page, so surplus ones must be cleared. After a page of
            // 25 lines, a page of 18 blanks and hides the labels 18 to 24.
            l->SetCaption(static_cast<size_t>(i) < linhas.size() ? linhas[static_cast<size_t>(i)] : "");
            l->SetVisible(static_cast<size_t>(i) < linhas.size());
            ++i;
        }
        imprime = true;
    };
    return r;
}

// Without a valid date no modal result is set, so the dialog stays open with the focus back on the
// field. ImprimeRecibos parses the same trimmed text again after mrOk, and applies the range check
// that is not made here.
void TF_Titulo_Pagar_DataPagamento::B_OKClick(TObject*) {
    TDateTime d;
    if (!TryStrToDate(Trim(data_pagamento->Text()), d)) {
        MessageDlg("Informe uma data válida !", mtError, {mbOK});
        Foca(data_pagamento);
        return;
    }
    SetModalResult(mrOk);
}

// Chaves are the titles to print. ChaveAtual only serves to propose a date in layouts C and D, and
// NumeroAtual only appears in the message shown when nothing was paid.
void TF_Titulo_Pagar_DataPagamento::ImprimeRecibos(const std::vector<double>& Chaves, double ChaveAtual, double Empresa,
                                                   const std::string& NumeroAtual) {
    if (Chaves.empty()) return;
    // The list must be emptied first, or keys left by an earlier run would be printed along with
    // the new ones.
    LimpaClausulaIn(0);
    for (double c : Chaves) InsereClausulaIn(0, Variant(c));
    std::string layout = VarToStr(ValorConfiguracao("IMPRIME_RECIBO_PAGAR"));
    // Any value not listed here, including an empty setting, falls back to layout A.
    char l = layout == "LAYOUT_B" ? 'B' : layout == "LAYOUT_F" ? 'F' : layout == "LAYOUT_E" ? 'E' : layout == "LAYOUT_C" ? 'C'
             : layout == "LAYOUT_D" ? 'D' : 'A';
    // The report numbers do not follow the letters: A uses ppReport4, B ppReport1, C ppReport2, D
    // ppReport3 and E ppReport5. A new layout needs an entry in both chains.
    TBandReport* relatorio = l == 'B' ? ppReport1 : l == 'F' ? ppRLayout_F : l == 'E' ? ppReport5 : l == 'C' ? ppReport2
                             : l == 'D' ? ppReport3 : ppReport4;
    // The company block.
    TEmpresaRecibo emp;
    {
        auto e = Abre("SELECT RAZAO_SOCIAL, ENDERECO || ', ' || NUMERO, CIDADE || ' - ' || UF, CGC, INSCRICAO_ESTADUAL, FONE, CIDADE"
                      " FROM KODRU_FIS.EMPRESA WHERE CODIGO_EMPRESA = :E",
                      {{"E", Variant(Empresa)}});
        // The fields fill the structure by position, so the SELECT's columns must stay in the
        // order of its members. With no matching company the block keeps its default values.
        if (!e->IsEmpty()) emp = TEmpresaRecibo{e->Fields[0]->AsString(), e->Fields[1]->AsString(), e->Fields[2]->AsString(),
                                  e->Fields[3]->AsString(), e->Fields[4]->AsString(), e->Fields[5]->AsString(),
                                  e->Fields[6]->AsString()};
    }
    Variant data = Variant::Null();
    if (l == 'C' || l == 'D') {
        // The current title's latest payment, by the bank or through an invoice.
        auto u = Abre("SELECT MAX(D) FROM (SELECT P.DATA_PAGAMENTO D FROM KODRU_FIN.PAGAMENTO_TITULO P, KODRU_FIN.TIPO_BAIXA TB"
                      " WHERE P.SEQUENCIAL_TITULO_PAGAR = :K AND TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA" +
                          std::string(kTipoQuePaga) +
                          " UNION ALL SELECT P.DATA_PAGAMENTO FROM KODRU_FIN.PAGAMENTO_FATURA P, KODRU_FIN.TIPO_BAIXA TB"
                          " WHERE P.SEQUENCIAL_TITULO_PAGAR = :K AND TB.CODIGO_TIPO_BAIXA = P.CODIGO_TIPO_BAIXA" +
                          kTipoQuePaga + ")",
                      {{"K", Variant(ChaveAtual)}});
        // MAX without GROUP BY returns one row even when nothing matches, so the null test is the
        // one that detects a title without payments.
        if (u->IsEmpty() || u->Fields[0]->IsNull()) {
            MessageDlg("Não existe Pagamento nesta data!", mtWarning, {mbOK});
            return;
        }
        data_pagamento->SetText(FormatDateTime("dd/mm/yyyy", u->Fields[0]->AsFloat()));
        // The latest payment date is only a proposal the user may change; leaving the dialog any
        // other way than OK ends the run before anything is printed.
        if (ShowModal() != mrOk) return;
        TDateTime d = StrToDate(Trim(data_pagamento->Text()));
        if (d >= EncodeDate(1970, 1, 1) && d <= DateOf(Now()) + 3650) data = Variant(DateOf(d));
    }
    // Taken as a whole number of days, so that differences from the dates below are whole days as
    // well.
    const double hoje = std::floor(static_cast<double>(DateOf(Now())));
    // The closing line carries the chosen date when there is one and today's date otherwise.
    const std::string dataExtenso = DataPorExtenso(data.IsNullOrEmpty() ? DateOf(Now()) : data.AsDateTime());
    // The titles paid on the chosen date, by the bank or through an invoice.
    const std::string filtroData = data.IsNullOrEmpty() ? ""
                                                        : " AND (EXISTS (" + PagoNaData("PAGAMENTO_TITULO") + ") OR EXISTS (" +
                                                              PagoNaData("PAGAMENTO_FATURA") + "))";
    std::vector<TRecibo> recibos;
    // Used by layout A only and kept parallel to recibos: entry i is the due date in words for
    // receipt i.
    std::vector<std::string> datasVencimento;
    if (l == 'A') {
        auto q = Abre(std::string("SELECT T.NUMERO_TITULO, ") + kColunasParte +
                          ", NVL(T.VALOR,0), NVL(T.VALOR_LIQUIDO,0), NVL(T.MULTA,0), NVL(T.MORA_DIARIA,0), NVL(T.VALOR_JUROS,0),"
                          " NVL(T.DESCONTO,0), NVL(T.ABATIMENTO,0), NVL(T.DESCONTO_DIARIO,0), T.DATA_VENCIMENTO_ORIGINAL,"
                          " T.DATA_VENCIMENTO, T.DATA_BAIXA FROM KODRU_FIN.V_TITULO_PAGAR T" +
                          kJuntaParte + " WHERE " + kSelecionados + " ORDER BY T.NUMERO_TITULO",
                      {});
        // A missing date becomes 0, which the tests for greater than 0 below treat as no date.
        auto dia = [&](int i) { return q->Fields[i]->IsNull() ? 0.0 : std::floor(q->Fields[i]->AsFloat()); };
        for (q->First(); !q->Eof(); q->Next()) {
            TRecibo r;
            r.Titulos = q->Fields[0]->AsString();
            LeParte(r, *q, 1);
            r.Banco = q->Fields[6]->AsString();
            r.Agencia = q->Fields[7]->AsString();
            r.Conta = q->Fields[8]->AsString();
            r.Valor = q->Fields[9]->AsFloat();
            r.Liquido = q->Fields[10]->AsFloat();
            // Surcharges: the fine once past the original due date, the days late at the daily
            // interest, the fixed interest. Discounts: the discount by the days from the due
            // date to the liquidation (or today) while the title costs other than its value,
            // the rebate, the days early at the daily discount.
            const double original = dia(17), vencimento = dia(18);
            // At most one of atraso and antecipacao is above zero, so daily interest and daily
            // early discount never apply together. Without an original due date both are 0.
            const double atraso = original > 0 ? std::max(0.0, hoje - original) : 0;
            const double antecipacao = original > 0 ? std::max(0.0, original - hoje) : 0;
            const double diasDesconto = vencimento > 0 ? (q->Fields[19]->IsNull() ? hoje : dia(19)) - vencimento : 0;
            // The tolerance of just under half a cent keeps floating-point noise from counting as
            // a difference.
            const bool difere = std::fabs(r.Valor - r.Liquido) > 0.0049;
            // Ten days late with a fine of 5.00, daily interest of 0.50 and fixed interest of 2.00
            // gives 5 + 10 * 0.50 + 2 = 12.00. On time, only the fixed interest remains.
            r.Acrescimos = (atraso > 0 ? q->Fields[11]->AsFloat() : 0) + atraso * q->Fields[12]->AsFloat() + q->Fields[13]->AsFloat();
            r.Descontos = (difere ? diasDesconto * q->Fields[14]->AsFloat() : 0) + q->Fields[15]->AsFloat() +
                          antecipacao * q->Fields[16]->AsFloat();
            recibos.push_back(r);
            // An empty string is added when there is no due date, so the two lists stay the same
            // length.
            datasVencimento.push_back(vencimento > 0 ? DataPorExtenso(vencimento) : "");
        }
    } else {
        vs::data::Params pd;
        // DATA is passed only when filtroData contains its placeholder; both depend on the same
        // test of data.
        if (!data.IsNullOrEmpty()) pd.push_back({"DATA", data});
        // One row per receipt: a supplier with two settled titles and one open title gets two
        // receipts. MAX only picks the party's data, which is the same for all rows of a group.
        // The order is by name, then party kind, then settlement state.
        auto q = Abre(std::string("SELECT PARTE, CODIGO, BAIXA, MAX(NOME), MAX(ENDERECO), MAX(CIDADE), MAX(CGC), MAX(FONE),"
                                  " SUM(VALOR) FROM (SELECT ") +
                          kParte + " PARTE, " + kCodigo + " CODIGO, " + kBaixa +
                          " BAIXA, NVL(C.RAZAO_SOCIAL, F.RAZAO_SOCIAL) NOME, NVL(C.ENDERECO, F.ENDERECO) || ', ' ||"
                          " NVL(C.NUMERO, F.NUMERO) ENDERECO, NVL(C.CIDADE, F.CIDADE) || ' - ' || NVL(C.UF, F.UF) CIDADE,"
                          " NVL(C.CGC, F.CGC) CGC, NVL(C.FONE, F.FONE) FONE, NVL(T.VALOR,0) VALOR FROM KODRU_FIN.TITULO_PAGAR T" +
                          kJuntaParte + " WHERE " + kSelecionados +
                          " AND T.CODIGO_EMPRESA IN (SELECT CODIGO_EMPRESA FROM KODRU.EMPRESAS_PERMITIDAS)" + filtroData +
                          ") GROUP BY PARTE, CODIGO, BAIXA ORDER BY 4, 1, 3",
                      pd);
        for (q->First(); !q->Eof(); q->Next()) {
            TRecibo r;
            TGrupo g{q->Fields[0]->AsString(), q->Fields[1]->AsFloat(), static_cast<int>(q->Fields[2]->AsInteger())};
            r.Liquidado = g.Baixa != 0;
            LeParte(r, *q, 3);
            r.Valor = q->Fields[8]->AsFloat();
            // The numbers, emission and due dates and observations of the receipt's own titles.
            vs::data::Params pt = g.Parametros();
            // The query below contains both the group's placeholders and, when a date was chosen,
            // :DATA, so it needs both sets of parameters.
            pt.insert(pt.end(), pd.begin(), pd.end());
            auto t = Abre(std::string("SELECT T.NUMERO_TITULO, TO_CHAR(T.DATA_EMISSAO,'DD/MM/YYYY'), TO_CHAR(T.DATA_VENCIMENTO,"
                                      "'DD/MM/YYYY'), T.OBSERVACAO FROM KODRU_FIN.TITULO_PAGAR T WHERE ") +
                              kSelecionados + g.Filtro() + filtroData + " ORDER BY T.DATA_VENCIMENTO, T.SEQUENCIAL_TITULO_PAGAR",
                          pt);
            // Empty parts add no separator: "101", "" and "102" give "101, 102". Repeated values
            // are kept, so two titles issued on one day show that date twice.
            auto junta = [](std::string& a, const std::string& b, const char* sep) {
                if (b.empty()) return;
                if (!a.empty()) a += sep;
                a += b;
            };
            for (t->First(); !t->Eof(); t->Next()) {
                junta(r.Titulos, t->Fields[0]->AsString(), ", ");
                junta(r.Emissoes, t->Fields[1]->AsString(), ", ");
                junta(r.Vencimentos, t->Fields[2]->AsString(), ", ");
                junta(r.Observacao, t->Fields[3]->AsString(), "; ");
            }
            // What was paid: the receipt's one amount, in digits and in words.
            FormasDePagamento(r, g);
            // Keeps the sum over all dates for the check after the loop, because C and D replace
            // ValorPago with the payments of the chosen date.
            r.ValorFormas = r.ValorPago;
            if (l == 'C' || l == 'D') {
                // These declare what was paid on the chosen date.
                r.ValorPago = 0;
                // PagamentosDaData appends to what is there, so without this reset the payments of
                // that day would be listed and summed twice.
                r.Formas.clear();
                PagamentosDaData(r, g, data);
            }
            recibos.push_back(r);
        }
        // The first receipt in name order decides for the whole run. A payment of 100 that was
        // fully reversed sums to 0 and ends here with the message, as does a filter that leaves no
        // titles. Layout A does not pass through this check.
        if (recibos.empty() || recibos.front().ValorFormas <= 0) {
            MessageDlg("Não existe pagamento para o título " + NumeroAtual + "!", mtWarning, {mbOK});
            return;
        }
    }
    // The dialog can be used again, so pages and position of an earlier run must go before new
    // ones are added.
    paginas_.clear();
    pagina_ = 0;
    v_valor_titulo = recibos.empty() ? 0 : recibos.front().ValorPago;
    // A and D give one page per receipt; B, C, E and F give two that differ only in the copy
    // label. Three receipts thus make three pages in D and six in B.
    for (size_t i = 0; i < recibos.size(); ++i) {
        const TRecibo& r = recibos[i];
        if (l == 'A') {
            paginas_.push_back(LinhasRecibo(l, emp, r, "", datasVencimento[i]));
        } else if (l == 'D') {
            paginas_.push_back(LinhasRecibo(l, emp, r, "1ª Via", dataExtenso));
        } else {
            paginas_.push_back(LinhasRecibo(l, emp, r, "1ª Via", dataExtenso));
            paginas_.push_back(LinhasRecibo(l, emp, r, "2ª Via", dataExtenso));
        }
    }
    UltimoRelatorio = relatorio;
    for (TReportImage* logo : logos_) CarregaLogotipo(logo);  // once per dialog: the tag marks it
    relatorio->Prepare();
    // Printing a band moves pagina_ forward, so it goes back to the first page here, whatever
    // Prepare has used up, before the preview runs.
    pagina_ = 0;
    ExecutaPreview(Owner(), *relatorio);
}
