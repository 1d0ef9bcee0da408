// The editor's read-only tabs: the invoices a title pays (with the advance balance of an advance
// title and the titles it paid), the advance titles that paid it, its conversion, the payment
// history with its summary and printed report, and the cancellations of its settlements and of
// its electronic payments. Also the closing check of the minimum days to the due date.
#include "src/payables/U_Titulo_Pagar_Detalhe.h"

#include <cmath>

#include "platform/rtl/SysUtils.h"
#include "platform/ui/Dialogs.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Controles.h"
#include "src/core/U_Preview.h"
#include "src/payables/TituloPagarSql.h"
#include "src/payables/U_Titulo_Pagar.h"
#include "src/payables/U_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada.h"
#include "src/payables/U_Titulo_Pagar_Vencimentos_Notas_Entrada.h"

using namespace vs::payables;

namespace {

// The close comes first so that the open runs again with the new value. The parameter is looked up
// by name, and a name the query does not have is skipped without error: the query then opens with
// whatever its parameters already held. Callers must therefore pass the exact bind name, "CHAVE"
// for some queries and "sequencial" for others.
void Reabre(TQuery* q, const std::string& param, const Variant& v) {
    q->Close();
    if (TParam* p = q->Params.FindParam(param)) p->SetValue(v);
    q->Open();
}

// Called from the AfterOpen handlers, so the format is set again at each open. A name the dataset
// lacks is skipped, so a mistyped column shows up only as an unformatted value.
void Formata(TDataSet* d, std::initializer_list<const char*> campos, const char* formato) {
    for (const char* c : campos)
        if (TField* f = d->FindField(c)) f->DisplayFormat = formato;
}

// A data source is not visual, so it gets an owner but no parent control.
TDataSource* Fonte(TComponent* Owner, const std::string& Nome, TDataSet* d) {
    auto* s = NovoComponente<TDataSource>(Owner, nullptr, Nome);
    s->SetDataSet(d);
    return s;
}

// Builds a grid for display only: SetReadOnly keeps it from editing the dataset behind it. Each
// pair gives a field name and a column title, and the columns appear in the order of the list. The
// field name must match the alias in the query's SELECT.
TDBGrid* Grade(TComponent* Owner, TWinControl* Pai, const std::string& Nome, TDataSource* Fonte,
               std::initializer_list<std::pair<const char*, const char*>> Colunas) {
    auto* g = NovoComponente<TDBGrid>(Owner, Pai, Nome);
    g->SetDataSource(Fonte);
    g->SetReadOnly(true);
    for (const auto& [campo, titulo] : Colunas) {
        TColumn* c = g->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    return g;
}

TLabel* Rotulo(TComponent* Owner, TWinControl* Pai, const std::string& Nome, const std::string& Texto = "") {
    auto* l = NovoComponente<TLabel>(Owner, Pai, Nome);
    l->SetCaption(Texto);
    return l;
}

// Groups thousands and keeps two decimals, so 1234.5 gets a thousands separator and ends in 50.
// The separator characters come from the format settings, not from the pattern.
std::string Valor2(double v) { return FormatFloat(",0.00", v); }

// The advance title as the balance parts require it: not rejected, with a commitment on a cost
// line, and not a trip advance.
const char* const kAdiantamento =
    " T.SEQUENCIAL_TITULO_PAGAR = :CHAVE AND T.ORIGEM = 'A' AND NVL(T.SITUACAO_APROVACAO,'N') <> 'R'"
    " AND NOT EXISTS (SELECT 1 FROM KODRU_VEN.ADIANTAMENTO_VIAGEM AV WHERE AV.ID_ADIANTAMENTO_FORNECEDOR = T.ID_ADIANTAMENTO_FORNECEDOR)";
// This text starts with AND and refers to alias T, so it can only follow a WHERE condition in a
// SELECT where T is the title. A cost line counts only if its commitment code is found in EMPENHO.
const char* const kComEmpenho =
    " AND EXISTS (SELECT 1 FROM KODRU_FIN.CUSTO_TITULO_PAGAR C JOIN KODRU_GER.EMPENHO E ON E.CODIGO_EMPENHO = C.CODIGO_EMPENHO"
    " WHERE C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)";

// Paid in currency `m`: title payments by their own currency (reversals subtracted), invoice
// payments by the title's currency.
std::string SomaMoeda(const std::string& m) {
    // The argument is pasted in as SQL text, so it must be a column or a bind name, not a value
    // typed by a user. Payments of 100 and 40 plus a row of 40 with ESTORNO 1 give 100. A payment
    // without a currency of its own counts in the title's currency. The outer NVLs turn a sum over
    // no rows into 0, so the two parts can always be added.
    return "(NVL((SELECT SUM(DECODE(NVL(P.ESTORNO,0),1,-P.VALOR_PAGO,P.VALOR_PAGO)) FROM KODRU_FIN.PAGAMENTO_TITULO P"
           " WHERE P.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND NVL(P.CODIGO_INDICE,T.CODIGO_INDICE) = " + m +
           "),0) + NVL((SELECT SUM(F.VALOR_PAGO) FROM KODRU_FIN.PAGAMENTO_FATURA F WHERE F.SEQUENCIAL_TITULO_PAGAR ="
           " T.SEQUENCIAL_TITULO_PAGAR AND T.CODIGO_INDICE = " + m + "),0))";
}

// Joins five SELECTs with UNION ALL: title payments, posted invoice payments, invoice payments in
// the workflow table, and two for reversals. Each must give the same 22 columns in the same order,
// because the names come from the first SELECT and the final ORDER BY uses positions. A column
// added to one has to be added to the others at the same place. The text binds :sequencial and
// :HOJE, and both need a value before the query opens.
std::string SqlBaixa() {
    // Two columns about the whole title, VALOR_ABERTO and VALOR_LIQUIDADO, so they repeat on each
    // row and can be read from whichever row is current. For a foreign-currency title the unpaid
    // part is multiplied by the index value of :HOJE: 1000 with 400 paid and an index of 5 gives
    // 3000. If no national currency is configured, the NVL compares the title's currency with
    // itself and the ELSE part is used.
    const std::string aberto =
        " CASE WHEN T.CODIGO_INDICE <> NVL((SELECT MOEDA_NACIONAL FROM KODRU.CONFIG_KODRU),T.CODIGO_INDICE) THEN"
        " (T.VALOR - ROUND(KODRU_FIN.PKG_TITULO_PAGAR.VALOR_PAGO(T.SEQUENCIAL_TITULO_PAGAR),2))"
        " * KODRU_FIN.VALOR_INDICE(T.CODIGO_INDICE, :HOJE)"
        " ELSE KODRU_FIN.PKG_TITULO_PAGAR.VALOR_ABERTO(T.SEQUENCIAL_TITULO_PAGAR, :HOJE) END VALOR_ABERTO,"
        " NVL((SELECT SUM(DECODE(NVL(P2.ESTORNO,0),1,-P2.VALOR_PAGO,P2.VALOR_PAGO)) FROM KODRU_FIN.PAGAMENTO_TITULO P2"
        " WHERE P2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR),0) + NVL((SELECT SUM(F2.VALOR_PAGO) FROM"
        " KODRU_FIN.PAGAMENTO_FATURA F2 WHERE F2.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR),0) VALOR_LIQUIDADO";
    // Ends in an open comparison: each SELECT must append its own settlement-type column straight
    // after this text. The title is joined by the bind value, not by a column of the row, which
    // lets payments and reversals share the same join.
    const std::string titulo = " JOIN KODRU_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = :sequencial"
                               " LEFT JOIN KODRU_FIN.INDICE I ON I.CODIGO_INDICE = T.CODIGO_INDICE"
                               " LEFT JOIN KODRU_FIN.TIPO_BAIXA TB ON TB.CODIGO_TIPO_BAIXA = ";
    // Invoice payments, approved or waiting for approval.
    auto fatura = [&](const std::string& tabela, const std::string& situacao, const std::string& condicao) {
        // Both tables get alias F, so one text serves posted and waiting payments. The document is
        // the return note when one is linked, else the species and title number. Only posted rows
        // look up the note by their own id; the others compare with -1, so an id from the workflow
        // table is not matched with a posted payment's note. Gross takes additions out and puts
        // deductions back: 105 paid with 5 interest and 10 discount gives 110.
        return " UNION ALL SELECT " + situacao + " SITUACAO, F.DATA_PAGAMENTO DATA, TB.DESCRICAO TIPO_BAIXA, F.USUARIO,"
               " NULL BANCO, NULL AGENCIA, NULL CONTA, NVL((SELECT MAX('(DEV-NF: ' || D.NUMERO_NOTA_DEVOLUCAO || ')') FROM"
               " KODRU_MAT.NOTA_DEVOLUCAO_ABATIMENTO D WHERE D.SEQUENCIAL_TITULO_PAGAR = F.SEQUENCIAL_TITULO_PAGAR AND"
               " D.ID_PAGAMENTO_FATURA = " + (tabela == "F" ? std::string("F.ID_PAGAMENTO_FATURA") : std::string("-1")) +
               "), '(' || E.CODIGO_ESPECIE || ') ' || T.NUMERO_TITULO) DOCUMENTO,"
               " NVL(F.JUROS,0) + NVL(F.MULTA,0) ACRESCIMOS, NVL(F.DESCONTO,0) + NVL(F.ABATIMENTO,0) DESCONTOS,"
               " F.VALOR_PAGO VALOR_LIQUIDO, F.VALOR_PAGO - NVL(F.JUROS,0) - NVL(F.MULTA,0) + NVL(F.DESCONTO,0) +"
               " NVL(F.ABATIMENTO,0) VALOR_BRUTO, NVL(F.DESCONTO_DIARIO,0) DESCONTO_DIARIO, I.CIFRA, F.VALOR_COTACAO,"
               " F.OBSERVACAO, 0 ESTORNO, NULL CONCILIADO, DECODE(F.ORIGEM_LANCAMENTO,'LTR','Receber','Pagar') ORIGEM_LANCAMENTO," +
               aberto + ", F.DATA_CRIACAO FROM " + (tabela == "F" ? "KODRU_FIN.PAGAMENTO_FATURA" : "KODRU_GER.PAGAMENTO_FATURA_WF") +
               " F" + titulo + "F.CODIGO_TIPO_BAIXA LEFT JOIN KODRU_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO ="
               " T.SEQUENCIAL_ESPECIE_TITULO WHERE F.SEQUENCIAL_TITULO_PAGAR = :sequencial" + condicao;
    };
    // Reversals: the reversed movement (ESTORNO 0) and the movement the reversal made (ESTORNO 1).
    auto estorno = [&](int e) {
        // The value of e picks which of the two bank movements of the reversal is joined, and it
        // also becomes the ESTORNO column of the row. One reversal therefore gives two lines in
        // the history.
        const std::string mov = e == 0 ? "EP.ID_MOVIMENTO_BANCARIO" : "EP.ID_MOVIMENTO_BANCARIO_ESTORNO";
        // The reversed movement is dated by the bank movement, the reversing one by the reversal
        // itself, so the two lines can stand apart in the list. The movement comes through a left
        // join: with e 0 and no movement found, DATA is null and Oracle sorts the row to the end.
        return " UNION ALL SELECT 'Estorno' SITUACAO, " + std::string(e == 0 ? "M.DATA" : "EP.DATA") +
               " DATA, TB.DESCRICAO, EP.USUARIO, M.CODIGO_BANCO, M.CODIGO_AGENCIA, M.NUMERO_CONTA,"
               " '(' || M.ESPECIE_MOVIMENTO || ') ' || M.DOCUMENTO, NVL(ET.ACRESCIMOS,0), NVL(ET.DESCONTOS,0), ET.VALOR,"
               " ET.VALOR + NVL(ET.DESCONTOS,0) - NVL(ET.ACRESCIMOS,0), 0, I.CIFRA, NULL, EP.OBSERVACAO, " +
               std::to_string(e) + ", DECODE(M.SITUACAO,'C','*',NULL), 'Pagar'," + aberto +
               ", EP.DATA_CRIACAO FROM KODRU_FIN.ESTORNO_PAGAMENTO_TITULO ET"
               " JOIN KODRU_FIN.ESTORNO_PAGAMENTO EP ON EP.ID_ESTORNO_PAGAMENTO = ET.ID_ESTORNO_PAGAMENTO"
               " LEFT JOIN KODRU_FIN.MOVIMENTO_BANCARIO M ON M.ID_MOVIMENTO_BANCARIO = " + mov + titulo +
               "EP.CODIGO_TIPO_BAIXA WHERE ET.SEQUENCIAL_TITULO_PAGAR = :sequencial";
    };
    // Bank, account and document come from the bank movement if there is one, else from the
    // payment. Gross is rebuilt from the amount paid: 95 with 10 of discounts and 5 of additions
    // gives 100. CONCILIADO is an asterisk when the movement's SITUACAO is 'C'. ORDER BY 2, 22
    // means DATA and then DATA_CRIACAO, so entries of one day keep the order in which they were
    // created.
    return "SELECT /*PRG #4044*/ 'Aprovado' SITUACAO, P.DATA_PAGAMENTO DATA, TB.DESCRICAO TIPO_BAIXA, P.USUARIO,"
           " NVL(M.CODIGO_BANCO,P.CODIGO_BANCO) BANCO, NVL(M.CODIGO_AGENCIA,P.CODIGO_AGENCIA) AGENCIA,"
           " NVL(M.NUMERO_CONTA,P.NUMERO_CONTA) CONTA, '(' || NVL(M.ESPECIE_MOVIMENTO,P.ESPECIE_MOVIMENTO) || ') ' ||"
           " NVL(M.DOCUMENTO,P.DOCUMENTO) DOCUMENTO, NVL(P.ACRESCIMOS,0) ACRESCIMOS, NVL(P.DESCONTOS,0) DESCONTOS,"
           " P.VALOR_PAGO VALOR_LIQUIDO, P.VALOR_PAGO + NVL(P.DESCONTOS,0) - NVL(P.ACRESCIMOS,0) VALOR_BRUTO,"
           " 0 DESCONTO_DIARIO, NVL(IP.CIFRA,I.CIFRA) CIFRA, P.VALOR_COTACAO, P.OBSERVACAO, NVL(P.ESTORNO,0) ESTORNO,"
           " DECODE(M.SITUACAO,'C','*',NULL) CONCILIADO, 'Pagar' ORIGEM_LANCAMENTO," + aberto +
           ", P.DATA_CRIACAO FROM KODRU_FIN.PAGAMENTO_TITULO P"
           " LEFT JOIN KODRU_FIN.MOVIMENTO_BANCARIO M ON M.ID_MOVIMENTO_BANCARIO = P.ID_MOVIMENTO_BANCARIO"
           " LEFT JOIN KODRU_FIN.INDICE IP ON IP.CODIGO_INDICE = P.CODIGO_INDICE" + titulo +
           "P.CODIGO_TIPO_BAIXA WHERE P.SEQUENCIAL_TITULO_PAGAR = :sequencial /*FILTRO*/" +
           fatura("F", "'Aprovado'", "") + fatura("W", "'Aguardando Aprovação'", " AND F.SITUACAO = 'P'") + estorno(0) +
           estorno(1) + " ORDER BY 2, 22";
}

// Three SELECTs cover the ways a title can be tied to an invoice: its own invoice field, the
// invoice's due-date rows, and a settlement in KODRU_PEC. They must keep the same eleven columns,
// since the grid binds to the names of the first one. ORDER BY 2 sorts by NOTA_ENTRADA.
std::string SqlNotaEntrada() {
    // Ends in a comma, so each SELECT goes on with its own paid amount, advance amount and order
    // text. The names given here and in the first SELECT are the ones the grid and the format
    // handler use.
    const std::string colunas =
        "SELECT N.SEQUENCIAL_NOTA_ENTRADA, N.NOTA_ENTRADA, N.ESPECIE, N.SERIE, N.DATA_ENTRADA, N.DATA_EMISSAO,"
        " N.SEQUENCIAL_CATEGORIA_ENTRADA || ' - ' || C.DESCRICAO DESC_CATEGORIA, N.VALOR_TOTAL, ";
    // A left join, so that an invoice without a category still appears.
    const std::string categoria =
        " LEFT JOIN KODRU_MAT.CATEGORIA_NOTA_ENTRADA C ON C.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA";
    // The concatenated order list is cut to 250 characters, so a long list is shown incomplete.
    const std::string ordens = " SUBSTR(KODRU_MAT.PKG_ORDEM_COMPRA_ENTREGUE.CONCATENA_ORDEM_COMPRA(N.SEQUENCIAL_NOTA_ENTRADA),1,250) ORDEM_COMPRA";
    // Put in the first two SELECTs only. A title found in ACERTO_FORMA_PAGAMENTO is served by the
    // third one alone, which keeps its invoices from being listed by two routes.
    const std::string semAcerto = " NOT EXISTS (SELECT 1 FROM KODRU_PEC.ACERTO_FORMA_PAGAMENTO AF WHERE AF.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR)";
    // The first SELECT takes the title's own invoice only when that invoice has no due-date rows
    // at all; otherwise the second SELECT handles it, so the same invoice does not come from both.
    // Without due-date rows the whole invoice total counts as paid. With them, the row's own
    // amount is used, and ADIANTAMENTO adds up what titles of origin 'A' paid on that same
    // invoice.
    return colunas + "N.VALOR_TOTAL VALOR_PAGO, DECODE(T.ORIGEM,'A',T.VALOR,0) ADIANTAMENTO," + ordens +
           " FROM KODRU_FIN.TITULO_PAGAR T JOIN KODRU_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA" +
           categoria + " WHERE T.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND NOT EXISTS (SELECT 1 FROM"
           " KODRU_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) AND" + semAcerto +
           " UNION ALL " + colunas +
           "V.VALOR_PAGO, NVL((SELECT SUM(V2.VALOR_PAGO) FROM KODRU_MAT.VENCIMENTOS_NOTA V2 JOIN KODRU_FIN.TITULO_PAGAR A"
           " ON A.SEQUENCIAL_TITULO_PAGAR = V2.SEQUENCIAL_TITULO_PAGAR WHERE V2.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA"
           " AND A.ORIGEM = 'A'),0)," + ordens +
           " FROM KODRU_MAT.VENCIMENTOS_NOTA V JOIN KODRU_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = V.SEQUENCIAL_NOTA_ENTRADA" +
           categoria + " WHERE V.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR AND" + semAcerto +
           " UNION ALL " + colunas +
           "N.VALOR_TOTAL, NVL((SELECT SUM(A2.VALOR_ADIANTAMENTO) FROM KODRU_PEC.ACERTO A2 WHERE A2.ID_ACERTO = AC.ID_ACERTO),0),"
           " AC.ID_ORDEM_COMPRA_GADO || ' - ' || TO_CHAR(AC.DATA_ACERTO,'DD/MM/YYYY')"
           " FROM KODRU_PEC.ACERTO_FORMA_PAGAMENTO AF JOIN KODRU_PEC.ACERTO AC ON AC.ID_ACERTO = AF.ID_ACERTO"
           " JOIN KODRU_PEC.ACERTO_NOTA_FISCAL NF ON NF.ID_ACERTO = AC.ID_ACERTO"
           " JOIN KODRU_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = NF.SEQUENCIAL_NOTA_ENTRADA" + categoria +
           " WHERE AF.SEQUENCIAL_TITULO_PAGAR = :SEQUENCIAL_TITULO_PAGAR ORDER BY 2";
}

// Computes the balance of an advance title as a sum of small parts. Each inner SELECT returns the
// advance value, an amount compensated and an amount refunded, and the outer one adds them up:
// 1000 advanced, 600 compensated and 100 refunded leaves a SALDO of 300. UNION ALL matters here,
// because UNION would merge two due-date rows of the same amount and lose one of them.
std::string SqlTotalAdiantamento() {
    const std::string base = std::string(" FROM KODRU_FIN.TITULO_PAGAR T");
    // Every part but the one for other titles paid with the advance carries this condition. For a
    // title whose origin is not 'A' those parts return nothing, and the query can come back empty.
    const std::string cond = std::string(" WHERE") + kAdiantamento;
    // Grouping is by the advance value, so there is one row as long as the parts agree on it. An
    // invoice counts up to the advance: 1500 against 1000 compensates 1000. The occurrence part
    // adds only what due-date rows have not used, so 1000 with 600 in such rows adds 400. The
    // bare-advance part keeps an untouched advance in the result; its amounts are null, and the
    // NVLs in SALDO then leave the full value.
    return "SELECT VALOR_ADIANTAMENTO, SUM(COMPENSADO) T_COMPENSADO, SUM(RESARCIDO) T_RESARCIDO,"
           " VALOR_ADIANTAMENTO - (NVL(SUM(COMPENSADO),0) + NVL(SUM(RESARCIDO),0)) SALDO FROM ("
           // refunds by receivables
           "SELECT AD.VALOR VALOR_ADIANTAMENTO, 0 COMPENSADO, NVL(TR.VALOR,0) -"
           " KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(TR.SEQUENCIAL_TITULO_RECEBER) RESARCIDO" + base +
           " JOIN KODRU_FIN.ADIANTAMENTO_FORNECEDOR AD ON AD.ID_ADIANTAMENTO_FORNECEDOR = T.ID_ADIANTAMENTO_FORNECEDOR"
           " JOIN KODRU_FIN.ADIANTAMENTO_RESARCIMENTO R ON R.ID_ADIANTAMENTO_FORNECEDOR = AD.ID_ADIANTAMENTO_FORNECEDOR"
           " JOIN KODRU_FIN.TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = R.SEQUENCIAL_TITULO_RECEBER" + cond + kComEmpenho +
           // invoice due-date rows it paid
           " UNION ALL SELECT T.VALOR, V.VALOR_PAGO, 0" + base +
           " JOIN KODRU_MAT.VENCIMENTOS_NOTA V ON V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR" + cond + kComEmpenho +
           // the company's advance occurrence
           " UNION ALL SELECT T.VALOR, T.VALOR - NVL((SELECT SUM(V.VALOR_PAGO) FROM KODRU_MAT.VENCIMENTOS_NOTA V WHERE"
           " V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR),0), 0" + base + cond +
           " AND EXISTS (SELECT 1 FROM KODRU_FIN.CUSTO_TITULO_PAGAR C WHERE C.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)"
           " AND EXISTS (SELECT 1 FROM KODRU_FIN.HISTORICO_OCORRENCIA H JOIN KODRU_FIN.PARAMETROS PR ON PR.CODIGO_EMPRESA ="
           " T.CODIGO_EMPRESA WHERE H.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR AND H.ID_OCORRENCIA_PAGAR ="
           " PR.OCORRENCIA_ADIANTAMENTO)" +
           // one invoice of its own without due-date rows
           " UNION ALL SELECT T.VALOR, CASE WHEN N.VALOR_TOTAL < T.VALOR THEN N.VALOR_TOTAL ELSE T.VALOR END, 0" + base +
           " JOIN KODRU_MAT.NOTA_ENTRADA N ON N.SEQUENCIAL_NOTA_ENTRADA = T.SEQUENCIAL_NOTA_ENTRADA" + cond + kComEmpenho +
           " AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.VENCIMENTOS_NOTA V WHERE V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR)"
           // other titles paid with it
           " UNION ALL SELECT T.VALOR, P.VALOR_PAGO, 0 FROM KODRU_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P"
           " JOIN KODRU_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_ADIANTAMENTO"
           " WHERE P.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE"
           // the bare advance
           " UNION ALL SELECT T.VALOR, NULL, NULL" + base + cond + kComEmpenho +
           " AND T.SEQUENCIAL_NOTA_ENTRADA IS NULL AND NOT EXISTS (SELECT 1 FROM KODRU_MAT.VENCIMENTOS_NOTA V WHERE"
           " V.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR) AND NOT EXISTS (SELECT 1 FROM"
           " KODRU_FIN.ADIANTAMENTO_RESARCIMENTO R WHERE R.ID_ADIANTAMENTO_FORNECEDOR = T.ID_ADIANTAMENTO_FORNECEDOR)"
           ") GROUP BY VALOR_ADIANTAMENTO";
}

// Lists one side of a conversion: the titles that went in, or the titles that came out. Both sides
// have the same columns, so one column list can serve both grids. Only the title column joined and
// the source of "Valor" differ.
std::string SqlConversao(bool Origem) {
    // The quoted aliases are the field names that the grids, the format handler and the conversion
    // caption ask for, accents and spaces included. Renaming one here means renaming it in
    // MontaHistoricos and ReabreHistoricos too.
    const std::string colunas =
        "SELECT T.SEQUENCIAL_TITULO_PAGAR \"Chave\", T.CODIGO_FORNECEDOR \"Fornecedor\", T.DATA_EMISSAO \"Emissão\","
        " T.DATA_VENCIMENTO \"Vencimento\", ";
    // Stops after the equals sign, so the origin or destination column of the conversion item must
    // be appended next, followed by the text in especie.
    const std::string resto =
        " T.CODIGO_EMPRESA_LOCAL \"Local\", T.CODIGO_EMPRESA \"Empresa\", T.NUMERO_TITULO \"Número Título\","
        " CV.SEQUENCIAL_CONVERSAO \"Conversão\", CV.DATA \"Data\", E.CODIGO_ESPECIE \"Esp\", CV.VALOR VALOR_CONVERSAO"
        " FROM KODRU_FIN.CONVERSAO_TITULO_PAGAR CV JOIN KODRU_FIN.ITEM_CONVERSAO_PAGAR IC ON IC.SEQUENCIAL_CONVERSAO ="
        " CV.SEQUENCIAL_CONVERSAO JOIN KODRU_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR = ";
    const std::string especie =
        " LEFT JOIN KODRU_FIN.ESPECIE_TITULO E ON E.SEQUENCIAL_ESPECIE_TITULO = T.SEQUENCIAL_ESPECIE_TITULO"
        " WHERE CV.SEQUENCIAL_CONVERSAO = :SEQUENCIAL_CONVERSAO";
    // The origin side shows the amount of the conversion item, not the value of the title. ORDER
    // BY 1 sorts by "Chave".
    if (Origem) return colunas + "IC.VALOR \"Valor\"," + resto + "IC.SEQUENCIAL_TITULO_ORIGEM" + especie + " ORDER BY 1";
    // The join gives one row per conversion item. Two origins converted into one destination would
    // list that destination twice, and DISTINCT reduces it to one. It works because this side
    // shows the title's value, which is the same on both rows.
    return "SELECT DISTINCT * FROM (" + colunas + "T.VALOR \"Valor\"," + resto + "IC.SEQUENCIAL_TITULO_DESTINO" + especie +
           ") ORDER BY 1";
}

}  // namespace

// Sets up the queries, data sources and controls of the history tabs, which ReabreHistoricos then
// fills for the current title. It has to run first, and only once: a second run would add the
// columns of DBGridNotaEntrada again. Q_Baixa, Q_NotaEntrada, the two history queries, the tabs
// and b_imprimir are used here without being created, so they must already exist.
void TF_Titulo_Pagar_Detalhe::MontaHistoricos() {
    Q_Baixa->SQL.SetText(SqlBaixa());
    Q_NotaEntrada->SQL.SetText(SqlNotaEntrada());
    // The handler uses B_AnexosNota, which is created further down in this method. Q_NotaEntrada
    // must therefore not be opened before the method has finished.
    Q_NotaEntrada->AfterOpen = [this](TDataSet* d) {
        Formata(d, {"VALOR_TOTAL", "VALOR_PAGO", "ADIANTAMENTO"}, ",0.00");
        B_AnexosNota->SetEnabled(!d->IsEmpty());
    };
    // Opening is not the only time the button can change: moving through the rows checks again
    // whether there is an invoice to ask about.
    Q_NotaEntrada->AfterScroll = [this](TDataSet* d) { B_AnexosNota->SetEnabled(!d->IsEmpty()); };

    // Returns the configuration row once per foreign currency used in the title's payments, the
    // currency with the lowest movement id first. Payments without a movement are ranked by their
    // own id. The left joins keep the configuration row when there are no such payments;
    // MOEDA_PAGAMENTO is then null, and ReabreHistoricos skips the row while LegendasResumo still
    // reads the currency signs from it.
    Q_ConfigKodru = NovaConsulta(
        this, "Q_ConfigKodru",
        "SELECT C.CONTA_MOEDA_INTERNACIONAL, N.CIFRA CIFRA_NACIONAL, E1.CIFRA CIFRA_ESTRANGEIRA1, P.CODIGO_INDICE MOEDA_PAGAMENTO,"
        " IP.CIFRA CIFRA_PAGAMENTO FROM KODRU.CONFIG_KODRU C"
        " LEFT JOIN KODRU_FIN.INDICE N ON N.CODIGO_INDICE = C.MOEDA_NACIONAL"
        " LEFT JOIN KODRU_FIN.INDICE E1 ON E1.CODIGO_INDICE = C.MOEDA_ESTRANGEIRA1"
        " LEFT JOIN (SELECT CODIGO_INDICE, MIN(NVL(ID_MOVIMENTO_BANCARIO, ID_PAGAMENTO_TITULO)) ORDEM FROM"
        " KODRU_FIN.PAGAMENTO_TITULO WHERE SEQUENCIAL_TITULO_PAGAR = :sequencial AND CODIGO_INDICE IS NOT NULL"
        " GROUP BY CODIGO_INDICE) P ON P.CODIGO_INDICE <> NVL(C.MOEDA_NACIONAL,-1)"
        " LEFT JOIN KODRU_FIN.INDICE IP ON IP.CODIGO_INDICE = P.CODIGO_INDICE ORDER BY P.ORDEM");
    // Gives the paid amount in national currency and in up to two foreign ones. Each foreign
    // column uses the configured currency if CONTA_MOEDA_INTERNACIONAL is 0 or null and something
    // was paid in it. Otherwise it uses the currency bound by ReabreHistoricos, taken from the
    // payments themselves. The title and the configuration are combined without a join condition,
    // so a single configuration row is assumed.
    Q_Resumo = NovaConsulta(
        this, "Q_Resumo",
        "SELECT " + SomaMoeda("C.MOEDA_NACIONAL") + " VALOR_LIQUIDADO_N,"
        " CASE WHEN NVL(C.CONTA_MOEDA_INTERNACIONAL,0) = 0 AND " + SomaMoeda("C.MOEDA_ESTRANGEIRA1") + " <> 0 THEN " +
            SomaMoeda("C.MOEDA_ESTRANGEIRA1") + " ELSE " + SomaMoeda(":moeda_internacional1") + " END VALOR_LIQUIDADO1_E,"
        " CASE WHEN NVL(C.CONTA_MOEDA_INTERNACIONAL,0) = 0 AND " + SomaMoeda("C.MOEDA_ESTRANGEIRA2") + " <> 0 THEN " +
            SomaMoeda("C.MOEDA_ESTRANGEIRA2") + " ELSE " + SomaMoeda(":moeda_internacional2") + " END VALOR_LIQUIDADO2_E"
        " FROM KODRU.CONFIG_KODRU C, KODRU_FIN.TITULO_PAGAR T WHERE T.SEQUENCIAL_TITULO_PAGAR = :sequencial");
    // The summary labels copy DisplayText, so this format decides what they show, and what the
    // printed report repeats from them.
    Q_Resumo->AfterOpen = [](TDataSet* d) { Formata(d, {"VALOR_LIQUIDADO_N", "VALOR_LIQUIDADO1_E", "VALOR_LIQUIDADO2_E"}, ",0.00"); };
    DS_Resumo = Fonte(this, "DS_Resumo", Q_Resumo);

    // Opened by ReabreHistoricos for every title, but its panel is shown only for origin 'A'.
    Q_Total = NovaConsulta(this, "Q_Total", SqlTotalAdiantamento());
    Q_Total->AfterOpen = [](TDataSet* d) { Formata(d, {"SALDO", "VALOR_ADIANTAMENTO", "T_RESARCIDO", "T_COMPENSADO"}, "##,###,##0.00"); };
    Ds_Total = Fonte(this, "Ds_Total", Q_Total);
    // Here :CHAVE is the advance, and the rows are the titles it paid. Q_TitulosAdiantamento reads
    // the same table from the other end.
    Q_TipoBaixa = NovaConsulta(
        this, "Q_TipoBaixa",
        "SELECT P.SEQUENCIAL_TITULO_PAGAR, T.NUMERO_TITULO, F.RAZAO_SOCIAL, T.DATA_BAIXA, P.VALOR_PAGO"
        " FROM KODRU_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P JOIN KODRU_FIN.TITULO_PAGAR T ON T.SEQUENCIAL_TITULO_PAGAR ="
        " P.SEQUENCIAL_TITULO_PAGAR LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR"
        " WHERE P.SEQUENCIAL_TITULO_ADIANTAMENTO = :CHAVE ORDER BY P.SEQUENCIAL_TITULO_PAGAR");
    Q_TipoBaixa->AfterOpen = [](TDataSet* d) { Formata(d, {"VALOR_PAGO"}, ",0.00"); };
    DS_TipoBaixa = Fonte(this, "DS_TipoBaixa", Q_TipoBaixa);
    // Here :CHAVE is the title that was paid, and the rows are the advances that paid it.
    // VALOR_PAGO is the share of one advance; TOTAL_PAGO is the sum over all of them and repeats
    // on each row, so the caption can take it from the first.
    Q_TitulosAdiantamento = NovaConsulta(
        this, "Q_TitulosAdiantamento",
        "SELECT A.SEQUENCIAL_TITULO_PAGAR, A.NUMERO_TITULO, A.VALOR, A.DATA_BAIXA, A.CODIGO_FORNECEDOR, F.RAZAO_SOCIAL,"
        " P.VALOR_PAGO, (SELECT SUM(P2.VALOR_PAGO) FROM KODRU_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P2 WHERE"
        " P2.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_PAGAR) TOTAL_PAGO FROM KODRU_FIN.PAGAMENTO_TIT_COM_ADIANTAMENTO P"
        " JOIN KODRU_FIN.TITULO_PAGAR A ON A.SEQUENCIAL_TITULO_PAGAR = P.SEQUENCIAL_TITULO_ADIANTAMENTO"
        " LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = A.CODIGO_FORNECEDOR"
        " WHERE P.SEQUENCIAL_TITULO_PAGAR = :CHAVE ORDER BY A.SEQUENCIAL_TITULO_PAGAR");
    Q_TitulosAdiantamento->AfterOpen = [](TDataSet* d) { Formata(d, {"VALOR", "VALOR_PAGO", "TOTAL_PAGO"}, ",0.00;-,0.00"); };
    DS_TitulosAdiantamento = Fonte(this, "DS_TitulosAdiantamento", Q_TitulosAdiantamento);
    Q_ConversaoOrigem = NovaConsulta(this, "Q_ConversaoOrigem", SqlConversao(true));
    Q_ConversaoDestino = NovaConsulta(this, "Q_ConversaoDestino", SqlConversao(false));
    // Only "Valor" is shown in the grids. VALOR_CONVERSAO goes into the caption, where Valor2
    // formats it.
    for (TQuery* q : {Q_ConversaoOrigem, Q_ConversaoDestino})
        q->AfterOpen = [](TDataSet* d) { Formata(d, {"Valor"}, ",0.00;-,0.00"); };
    ds_ConversaoOrigem = Fonte(this, "ds_ConversaoOrigem", Q_ConversaoOrigem);
    ds_ConversaoDestino = Fonte(this, "ds_ConversaoDestino", Q_ConversaoDestino);
    // A settlement date before the year 1900 is returned as null, so 30/12/1899 shows as empty
    // instead of as a real date. A RETORNO code outside the four listed also comes out as null.
    // The latest cancellation is on top.
    Q_HistoricoCancelamentoPagFor = NovaConsulta(
        this, "Q_HistoricoCancelamentoPagFor",
        "SELECT H.SEQUENCIAL_TITULO_PAGAR, PE.NUMERO_PAGAMENTO, PE.DATA_PAGAMENTO, M.MODALIDADE_PAGAMENTO,"
        " DECODE(H.RETORNO,'E','Enviado','O','OK','R','Rejeitado','F','Finalizado') RETORNO,"
        " CASE WHEN TO_NUMBER(TO_CHAR(H.DATA_BAIXA,'YYYY')) < 1900 THEN NULL ELSE H.DATA_BAIXA END DATA_BAIXA, H.USUARIO, H.DATA"
        " FROM KODRU_FIN.HISTORICO_CANCELAMENTO_PAGFOR H"
        " LEFT JOIN KODRU_FIN.PAGAMENTO_ELETRONICO PE ON PE.ID_PAGAMENTO_ELETRONICO = H.ID_PAGAMENTO_ELETRONICO"
        " LEFT JOIN KODRU_FIN.TITULO_PAGAR_MODALIDADE M ON M.ID_TITULO_PAGAR_MODALIDADE = H.ID_TITULO_PAGAR_MODALIDADE"
        " WHERE H.SEQUENCIAL_TITULO_PAGAR = :CHAVE ORDER BY H.DATA DESC");
    DTS_HistoricoCancelamentoPagFor = Fonte(this, "DTS_HistoricoCancelamentoPagFor", Q_HistoricoCancelamentoPagFor);
    // Q_HistoricoCancelamento and Q_HistoricoAprovacao only get a format or a data source here.
    // ReabreHistoricos does not open them, so they do not follow the title through that method.
    Q_HistoricoCancelamento->AfterOpen = [](TDataSet* d) { Formata(d, {"VALOR"}, "##,###,##0.00"); };
    dsHistoricoCancelamento = Fonte(this, "dsHistoricoCancelamento", Q_HistoricoCancelamento);
    DS_HistoricoAprovacao = Fonte(this, "DS_HistoricoAprovacao", Q_HistoricoAprovacao);

    // ---- invoices / compensation tab
    PanelTotalAdiantamento = NovoComponente<TPanel>(this, TabNotaEntrada, "PanelTotalAdiantamento");
    L_ValorTituloAdiantamento = Rotulo(this, PanelTotalAdiantamento, "L_ValorTituloAdiantamento");
    L_Compensado = Rotulo(this, PanelTotalAdiantamento, "L_Compensado");
    L_Ressarcido = Rotulo(this, PanelTotalAdiantamento, "L_Ressarcido");
    L_Saldo = Rotulo(this, PanelTotalAdiantamento, "L_Saldo");
    GroupBoxNotaEntrada = NovoComponente<TGroupBox>(this, TabNotaEntrada, "GroupBoxNotaEntrada");
    // The grid already exists and is moved into the group box. ReabreHistoricos can then resize
    // grid and box together by changing the box alone.
    DBGridNotaEntrada->SetParent(GroupBoxNotaEntrada);
    // Grade would create a new grid, so the columns are added to the existing one by hand. The
    // field names are those of SqlNotaEntrada.
    for (const auto& [campo, titulo] : std::initializer_list<std::pair<const char*, const char*>>{
             {"NOTA_ENTRADA", "Nota Entrada"}, {"ESPECIE", "Espécie"}, {"SERIE", "Série"}, {"DATA_ENTRADA", "Data Entrada"},
             {"DATA_EMISSAO", "Data Emissão"}, {"DESC_CATEGORIA", "Categoria"}, {"VALOR_TOTAL", "Valor Total"},
             {"VALOR_PAGO", "Valor Pago"}, {"ADIANTAMENTO", "Valor Adiantamento"}, {"ORDEM_COMPRA", "Ordem Compra"}}) {
        TColumn* c = DBGridNotaEntrada->Columns()->Add();
        c->SetFieldName(campo);
        c->Title()->SetCaption(titulo);
    }
    GroupBoxTipoBaixa = NovoComponente<TGroupBox>(this, TabNotaEntrada, "GroupBoxTipoBaixa");
    GroupBoxTipoBaixa->SetCaption("Tipo Baixa");
    DBGridTipoBaixa = Grade(this, GroupBoxTipoBaixa, "DBGridTipoBaixa", DS_TipoBaixa,
                            {{"SEQUENCIAL_TITULO_PAGAR", "Chave"}, {"NUMERO_TITULO", "Número"}, {"RAZAO_SOCIAL", "Fornecedor"},
                             {"DATA_BAIXA", "Data Baixa"}, {"VALOR_PAGO", "Valor Pago"}});
    // Stays enabled even with no invoice on the grid; B_VencimentosClick makes that check itself.
    B_Vencimentos = NovoComponente<TButton>(this, TabNotaEntrada, "B_Vencimentos");
    B_Vencimentos->SetCaption("&Vencimentos");
    B_Vencimentos->OnClick = [this](TObject* s) { B_VencimentosClick(s); };
    B_AnexosNota = NovoComponente<TButton>(this, TabNotaEntrada, "B_AnexosNota");
    B_AnexosNota->SetCaption(" &Anexos");
    // Starts disabled, until the AfterOpen or AfterScroll handler of Q_NotaEntrada finds a row.
    B_AnexosNota->SetEnabled(false);
    // B_AnexosNotaClick reads the current invoice without checking for an empty grid. This test
    // keeps a click raised from code from getting there while the button is disabled.
    B_AnexosNota->OnClick = [this](TObject* s) {
        if (B_AnexosNota->Enabled()) B_AnexosNotaClick(s);
    };

    // ---- other tabs
    DBGridTitulosAdiantamento = Grade(this, TabTitulosAdiantamento, "DBGridTitulosAdiantamento", DS_TitulosAdiantamento,
                                      {{"SEQUENCIAL_TITULO_PAGAR", "Chave"}, {"NUMERO_TITULO", "Número Título"},
                                       {"VALOR", "Valor Título"}, {"DATA_BAIXA", "Data Baixa"},
                                       {"RAZAO_SOCIAL", "Fornecedor"}, {"VALOR_PAGO", "Valor Pago"}});
    L_TotalPago = Rotulo(this, TabTitulosAdiantamento, "L_TotalPago");
    L_Conversao = Rotulo(this, TabConversao, "L_Conversao");
    // The first name in each pair must equal a quoted alias in SqlConversao. The conversion's
    // number, date and value are left out, since L_Conversao shows them once for the whole tab.
    const std::initializer_list<std::pair<const char*, const char*>> conversao = {
        {"Local", "Local"}, {"Empresa", "Empresa"}, {"Chave", "Chave"}, {"Esp", "Esp"}, {"Número Título", "Número Título"},
        {"Emissão", "Emissão"}, {"Vencimento", "Vencimento"}, {"Valor", "Valor"}};
    DBGridConversaoOrigem = Grade(this, TabConversao, "DBGridConversaoOrigem", ds_ConversaoOrigem, conversao);
    DBGridConversaoDestino = Grade(this, TabConversao, "DBGridConversaoDestino", ds_ConversaoDestino, conversao);
    DBGridHistoricoCancelamentoPagFor =
        Grade(this, TabHistoricoCancelamentoPagFor, "DBGridHistoricoCancelamentoPagFor", DTS_HistoricoCancelamentoPagFor,
              {{"SEQUENCIAL_TITULO_PAGAR", "Chave"}, {"NUMERO_PAGAMENTO", "Número Pagamento"},
               {"DATA_PAGAMENTO", "Data Pagamento"}, {"MODALIDADE_PAGAMENTO", "Modalidade"}, {"RETORNO", "Retorno"},
               {"DATA_BAIXA", "Data Baixa"}, {"USUARIO", "Usuário"}, {"DATA", "Data"}});
    DBGridHistoricoCancelamento = Grade(this, TabHistoricoCancelamento, "DBGridHistoricoCancelamento", dsHistoricoCancelamento,
                                        {{"DATA_CRIACAO", "Cancelamento"}, {"USUARIO", "Usuário"}, {"DATA", "Baixa"},
                                         {"VALOR", "Valor"}});
    DBGridHistoricoAprovacao = Grade(this, TabHistoricoAprovacao, "DBGridHistoricoAprovacao", DS_HistoricoAprovacao,
                                     {{"TIPO", "Tipo"}, {"USUARIO", "Usuário"}, {"DATA", "Data"}});

    // ---- payment summary of the history tab
    PanelLegenda = NovoComponente<TPanel>(this, TabHistoricoPagamento, "PanelLegenda");
    Rotulo(this, PanelLegenda, "L_Legenda", "Legenda");
    Rotulo(this, PanelLegenda, "L_LegendaLiquidacao", "Liquidação");
    Rotulo(this, PanelLegenda, "L_LegendaEstorno", "Estorno")->Font()->SetColor(clRed);
    PanelNacional = NovoComponente<TPanel>(this, TabHistoricoPagamento, "PanelNacional");
    // This text and the "Liquidado" ones below are the defaults that RestauraLegendasResumo puts
    // back, so a change here belongs there as well.
    L_MoedaNacional = Rotulo(this, PanelNacional, "L_MoedaNacional", "Moeda Nacional");
    L_LiquidadoN = Rotulo(this, PanelNacional, "L_LiquidadoN", "Liquidado");
    L_ValorLiquidadoN = Rotulo(this, PanelNacional, "L_ValorLiquidadoN");
    Rotulo(this, PanelNacional, "L_EmAberto", "Em Aberto");
    L_ValorAberto = Rotulo(this, PanelNacional, "L_ValorAberto");
    PanelCotacao = NovoComponente<TPanel>(this, TabHistoricoPagamento, "PanelCotacao");
    PanelEstrangeira = NovoComponente<TPanel>(this, TabHistoricoPagamento, "PanelEstrangeira");
    // Has no text until LegendasResumo gives it the sign of the title's currency.
    L_MoedaEstrangeira = Rotulo(this, PanelEstrangeira, "L_MoedaEstrangeira");
    L_Liquidado1E = Rotulo(this, PanelEstrangeira, "L_Liquidado1E", "Liquidado");
    L_ValorLiquidado1E = Rotulo(this, PanelEstrangeira, "L_ValorLiquidado1E");
    L_Liquidado2E = Rotulo(this, PanelEstrangeira, "L_Liquidado2E", "Liquidado");
    L_ValorLiquidado2E = Rotulo(this, PanelEstrangeira, "L_ValorLiquidado2E");
    // The same guard as on the attachments button: a click raised from code does nothing while
    // printing is disabled.
    b_imprimir->OnClick = [this](TObject* s) {
        if (b_imprimir->Enabled()) b_imprimirClick(s);
    };
}

// Refills the tabs from the current record of Principal(). Q_Baixa is read but not opened here, so
// it must already hold the payments of this same title. The steps on currencies depend on their
// order: the payment currencies are collected first, then bound to Q_Resumo, and LegendasResumo
// comes last because it reads both the list and the configuration row.
void TF_Titulo_Pagar_Detalhe::ReabreHistoricos() {
    TQuery* q = Principal();
    const Variant chave = q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value();
    const bool adiantamento = q->FieldByName("ORIGEM")->AsString() == "A";
    Reabre(Q_Total, "CHAVE", chave);
    PanelTotalAdiantamento->SetVisible(adiantamento);
    GroupBoxTipoBaixa->SetVisible(adiantamento);
    // For an advance, the invoices keep a fixed height at the top, which leaves room for the list
    // of titles it paid. For other titles that list is hidden and the invoices fill the tab.
    GroupBoxNotaEntrada->SetAlign(adiantamento ? alTop : alClient);
    if (adiantamento) GroupBoxNotaEntrada->SetHeight(132);
    // An empty result gives empty captions, so no amounts of the previous title stay on the panel.
    auto txt = [this](const char* c) {
        return Q_Total->IsEmpty() ? std::string() : Q_Total->FieldByName(c)->DisplayText();
    };
    L_ValorTituloAdiantamento->SetCaption(txt("VALOR_ADIANTAMENTO"));
    L_Compensado->SetCaption(txt("T_COMPENSADO"));
    L_Ressarcido->SetCaption(txt("T_RESARCIDO"));
    L_Saldo->SetCaption(txt("SALDO"));

    // Foreign currencies of the title's payments, in movement order.
    Reabre(Q_ConfigKodru, "sequencial", chave);
    // The list belongs to the form and outlives this call, so the signs of the previous title have
    // to go first.
    CifrasPagamento.clear();
    Variant moeda[2];
    int n = 0;
    // Stops at two because the summary has two foreign lines. With payments in currencies 2, 3 and
    // 5, in that order, 2 and 3 are kept and 5 is left out. moeda and CifrasPagamento are filled
    // together, so position 0 in both means the same currency.
    for (Q_ConfigKodru->First(); !Q_ConfigKodru->Eof() && n < 2; Q_ConfigKodru->Next()) {
        if (Q_ConfigKodru->FieldByName("MOEDA_PAGAMENTO")->IsNull()) continue;
        moeda[n++] = Q_ConfigKodru->FieldByName("MOEDA_PAGAMENTO")->Value();
        CifrasPagamento.push_back(Q_ConfigKodru->FieldByName("CIFRA_PAGAMENTO")->AsString());
    }
    // The loop has moved the cursor, possibly past the end. LegendasResumo reads this query next
    // and needs it on a row.
    Q_ConfigKodru->First();
    // Three parameters have to be set before the open, so Reabre, which sets one, does not fit
    // here.
    Q_Resumo->Close();
    Q_Resumo->ParamByName("sequencial")->SetValue(chave);
    // A slot left unused is bound to -1, as with the conversion key further down, so that the
    // parameter always has a value.
    Q_Resumo->ParamByName("moeda_internacional1")->SetValue(moeda[0].IsNullOrEmpty() ? Variant(-1) : moeda[0]);
    Q_Resumo->ParamByName("moeda_internacional2")->SetValue(moeda[1].IsNullOrEmpty() ? Variant(-1) : moeda[1]);
    Q_Resumo->Open();
    auto resumo = [this](const char* c) { return Q_Resumo->IsEmpty() ? std::string() : Q_Resumo->FieldByName(c)->DisplayText(); };
    L_ValorLiquidadoN->SetCaption(resumo("VALOR_LIQUIDADO_N"));
    L_ValorLiquidado1E->SetCaption(resumo("VALOR_LIQUIDADO1_E"));
    L_ValorLiquidado2E->SetCaption(resumo("VALOR_LIQUIDADO2_E"));
    // VALOR_ABERTO repeats on every payment row, so the current one will do. A title with no
    // payments has no row to read, and its updated value is shown as open instead.
    L_ValorAberto->SetCaption(!Q_Baixa->IsEmpty() ? Q_Baixa->FieldByName("VALOR_ABERTO")->DisplayText()
                                                  : Valor2(q->FieldByName("VALOR_ATUALIZADO")->AsFloat()));
    // Must follow the loop over the currencies, because it picks the visible lines from
    // CifrasPagamento.
    LegendasResumo();

    Reabre(Q_HistoricoCancelamentoPagFor, "CHAVE", chave);
    // The tab appears only for titles that had an electronic payment cancelled.
    TabHistoricoCancelamentoPagFor->SetTabVisible(!Q_HistoricoCancelamentoPagFor->IsEmpty());
    Reabre(Q_TipoBaixa, "CHAVE", chave);

    // Conversion the title took part in, as origin or destination.
    Variant conversao = ValorSql(
        "SELECT MAX(SEQUENCIAL_CONVERSAO) FROM KODRU_FIN.ITEM_CONVERSAO_PAGAR WHERE SEQUENCIAL_TITULO_ORIGEM = :K"
        " OR SEQUENCIAL_TITULO_DESTINO = :K",
        {{"K", chave}});
    // MAX picks a single conversion, the one with the highest number, even if the title took part
    // in several. When there is none the key is -1, and both lists are opened with it, which
    // replaces the rows of the previous title.
    Reabre(Q_ConversaoOrigem, "SEQUENCIAL_CONVERSAO", conversao.IsNullOrEmpty() ? Variant(-1) : conversao);
    Reabre(Q_ConversaoDestino, "SEQUENCIAL_CONVERSAO", conversao.IsNullOrEmpty() ? Variant(-1) : conversao);
    // The destination side alone decides whether the tab and its caption appear.
    TabConversao->SetTabVisible(!Q_ConversaoDestino->IsEmpty());
    L_Conversao->SetCaption(Q_ConversaoDestino->IsEmpty()
                                ? std::string()
                                : "Conversão: " + Q_ConversaoDestino->FieldByName("Conversão")->AsString() + "  Data: " +
                                      Q_ConversaoDestino->FieldByName("Data")->DisplayText() + "  Valor: " +
                                      Valor2(Q_ConversaoDestino->FieldByName("VALOR_CONVERSAO")->AsFloat()));

    Reabre(Q_TitulosAdiantamento, "CHAVE", chave);
    TabTitulosAdiantamento->SetTabVisible(!Q_TitulosAdiantamento->IsEmpty());
    // Reads the total from the current row only; adding up the rows would count it once per
    // advance.
    L_TotalPago->SetCaption(Q_TitulosAdiantamento->IsEmpty() ? std::string()
                                                             : "Total Pago: " + Q_TitulosAdiantamento->FieldByName("TOTAL_PAGO")->DisplayText());
}

// LegendasResumo writes currency signs into these captions but leaves the caption of a hidden line
// untouched, and it can return early. Putting the plain texts back first keeps the signs of the
// previous title from staying.
void TF_Titulo_Pagar_Detalhe::RestauraLegendasResumo() {
    for (TLabel* l : {L_LiquidadoN, L_Liquidado1E, L_Liquidado2E}) l->SetCaption("Liquidado");
    L_MoedaNacional->SetCaption("Moeda Nacional");
}

// With one currency the national panel takes the full 400. With two it shrinks to 200 to make room
// for the quotation and foreign panels.
void TF_Titulo_Pagar_Detalhe::AjustaPainelResumo(bool DuasMoedas) {
    PanelLegenda->SetVisible(true);
    PanelNacional->SetVisible(true);
    PanelCotacao->SetVisible(DuasMoedas);
    PanelEstrangeira->SetVisible(DuasMoedas);
    PanelNacional->SetWidth(DuasMoedas ? 200 : 400);
}

// Decides which amounts paid are shown and with which currency sign. The report reads the
// visibility and the captions set here, so a change shows up in print as well.
void TF_Titulo_Pagar_Detalhe::LegendasResumo() {
    RestauraLegendasResumo();
    TQuery* q = Principal();
    // Without a configuration row no currency signs are known, so the plain captions stay and the
    // first foreign line is hidden.
    if (Q_ConfigKodru->IsEmpty()) {
        L_Liquidado1E->SetVisible(false);
        L_ValorLiquidado1E->SetVisible(false);
        return;
    }
    const std::string nacional = Q_ConfigKodru->FieldByName("CIFRA_NACIONAL")->AsString();
    const std::string estrangeira1 = Q_ConfigKodru->FieldByName("CIFRA_ESTRANGEIRA1")->AsString();
    const int conta = static_cast<int>(Q_ConfigKodru->FieldByName("CONTA_MOEDA_INTERNACIONAL")->AsInteger());
    std::string cifra = q->FieldByName("CIFRA")->AsString();
    // The main query may bring no sign for the title's currency; it is then looked up by the
    // currency code.
    if (cifra.empty())
        cifra = VarToStr(ValorSql("SELECT CIFRA FROM KODRU_FIN.INDICE WHERE CODIGO_INDICE = :I", {{"I", q->FieldByName("CODIGO_INDICE")->Value()}}));
    L_MoedaNacional->SetCaption("Moeda Nacional (" + nacional + ") ");
    L_MoedaEstrangeira->SetCaption(cifra);
    const Variant mn = ValorConfiguracao("MOEDA_NACIONAL");
    // A title counts as foreign only if both its currency and the national one are known and they
    // differ. If either is missing, the layout for one currency is used.
    const bool estrangeira = !q->FieldByName("CODIGO_INDICE")->IsNull() && !mn.IsNullOrEmpty() &&
                             q->FieldByName("CODIGO_INDICE")->AsFloat() != mn.AsFloat();
    AjustaPainelResumo(estrangeira);
    // Keeps a label and its amount shown or hidden together. The caption is written only when
    // visible, so callers may pass an empty sign for a hidden line.
    auto linha = [](TLabel* l, TLabel* v, bool visivel, const std::string& cifraLinha) {
        l->SetVisible(visivel);
        v->SetVisible(visivel);
        if (visivel) l->SetCaption("Liquidado (" + cifraLinha + ") ");
    };
    // Three cases. With no foreign payments, no configured foreign currency and conta 0, both
    // lines are hidden. With no foreign payments and conta other than 1, the first line shows the
    // configured currency, for instance "Liquidado (US$) ". Otherwise the currencies of the
    // payments decide: one shows the first line, two show both, and none hides both.
    if (estrangeira1.empty() && conta == 0 && CifrasPagamento.empty()) {
        linha(L_Liquidado1E, L_ValorLiquidado1E, false, "");
        linha(L_Liquidado2E, L_ValorLiquidado2E, false, "");
    } else if (conta != 1 && CifrasPagamento.empty()) {
        linha(L_Liquidado1E, L_ValorLiquidado1E, true, estrangeira1);
        linha(L_Liquidado2E, L_ValorLiquidado2E, false, "");
    } else {
        // Adds the first payment currency to the title's own, so a title in R$ paid in US$ reads
        // "R$ (US$) ".
        if (!CifrasPagamento.empty()) L_MoedaEstrangeira->SetCaption(cifra + " (" + CifrasPagamento[0] + ") ");
        // The size is tested again for the sign because the argument is evaluated even when the
        // line will be hidden, and an empty list has no element 0.
        linha(L_Liquidado1E, L_ValorLiquidado1E, CifrasPagamento.size() > 0, CifrasPagamento.size() > 0 ? CifrasPagamento[0] : "");
        linha(L_Liquidado2E, L_ValorLiquidado2E, CifrasPagamento.size() > 1, CifrasPagamento.size() > 1 ? CifrasPagamento[1] : "");
    }
}

// ---------------------------------------------------------------- invoice views

void TF_Titulo_Pagar_Detalhe::B_VencimentosClick(TObject*) {
    // The button can be clicked with no invoice listed, so a closed or empty query ends the method
    // here.
    if (!Q_NotaEntrada->Active() || Q_NotaEntrada->IsEmpty()) return;
    double nota = Q_NotaEntrada->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->AsFloat();
    // A key below 1 does not identify an invoice, so the window is not opened for it.
    if (nota < 1) return;
    F_Titulo_Pagar_Vencimentos_Notas_Entrada = Create<TF_Titulo_Pagar_Vencimentos_Notas_Entrada>(Application);
    // The destructor runs on every way out, also when ShowModal throws. It frees the form and
    // clears the global pointer, so nothing is left pointing to a form that no longer exists.
    struct Libera {
        ~Libera() {
            if (F_Titulo_Pagar_Vencimentos_Notas_Entrada) F_Titulo_Pagar_Vencimentos_Notas_Entrada->Free();
            F_Titulo_Pagar_Vencimentos_Notas_Entrada = nullptr;
        }
    } libera;
    // The invoice key has to be set before ShowModal, which does not return until the window
    // closes.
    F_Titulo_Pagar_Vencimentos_Notas_Entrada->pb_Sequencial_Nota_Entrada = static_cast<int>(nota);
    F_Titulo_Pagar_Vencimentos_Notas_Entrada->ShowModal();
}

// Relies on the button being enabled only while Q_NotaEntrada has a row, since the key is read
// from the current one.
void TF_Titulo_Pagar_Detalhe::B_AnexosNotaClick(TObject*) {
    std::unique_ptr<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada, TComponentFree> f(
        Create<TF_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada>(nullptr));
    F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = f.get();
    // Declared after f, so it is destroyed before it: the global pointer is cleared first and the
    // form is freed afterwards.
    struct Limpa {
        ~Limpa() { F_Titulo_Pagar_Detalhe_Anexos_Nota_Entrada = nullptr; }
    } limpa;
    // Runs the form's own query before showing it, so an invoice without attachments gets a
    // message instead of an empty window.
    Reabre(f->Q_NotaEntradaAnexos, "SEQUENCIAL_NOTA_ENTRADA", Q_NotaEntrada->FieldByName("SEQUENCIAL_NOTA_ENTRADA")->Value());
    if (!f->Q_NotaEntradaAnexos->IsEmpty()) f->ShowModal();
    else MessageDlg("ATENÇÃO! A Nota Fiscal selecionada não possue anexos.", mtWarning, {mbOK});
}

// ---------------------------------------------------------------- payment-history report

void TF_Titulo_Pagar_Detalhe::b_imprimirClick(TObject*) {
    if (!Q_Baixa->Active() || Q_Baixa->IsEmpty()) {
        MessageDlg("Não há Dados para Imprimir! ", mtInformation, {mbOK});
        return;
    }
    // The report is built again at each print, because its texts and layout depend on the current
    // title. The pointer is null before the first one.
    if (RB_Relatorio) RB_Relatorio->Free();
    RB_Relatorio = NovoComponente<TBandReport>(this, nullptr, "RB_Relatorio");
    TQuery* t = Principal();
    auto banda = [this](const std::string& nome, TReportBandType tipo, int altura) {
        auto* b = NovoComponente<TReportBand>(this, nullptr, nome);
        b->SetBandType(tipo);
        b->SetParent(RB_Relatorio);
        b->SetHeight(altura);
        return b;
    };
    // topoMm is in millimetres and is rounded to report units, while esquerda is already in report
    // units. The label is returned so that the caller can still hide it.
    auto texto = [this](TReportBand* b, const std::string& nome, const std::string& t, double topoMm, int esquerda) {
        auto* l = NovoComponente<TReportLabel>(this, nullptr, nome);
        l->SetParent(b);
        l->SetCaption(t);
        l->SetTop(static_cast<int>(std::lround(topoMm * kReportUnitsPerMm)));
        l->SetLeft(esquerda);
        l->SetAutoSize(true);
        return l;
    };
    TReportBand* titulo = banda("ppTitleBand1", rbTitle, 80);
    auto* logo = NovoComponente<TReportImage>(this, nullptr, "ppImage1");
    logo->SetParent(titulo);
    try {
        if (logo->Visible() && logo->Tag() == 0) logo->SetPicture(LogotipoEmpresa());
    } catch (...) {
        // A missing logo never stops the report.
    }
    texto(titulo, "ppLabelTitulo", "Histórico de Pagamento", 0, 200);
    texto(titulo, "ppLabelDadosTitulo",
          "Título: " + t->FieldByName("NUMERO_TITULO")->AsString() + "  Chave: " +
              t->FieldByName("SEQUENCIAL_TITULO_PAGAR")->AsString() + "  Fornecedor: " +
              t->FieldByName("RAZAO_SOCIAL_FORNECEDOR")->AsString(),
          8, 200);
    // The detail band is printed once for each row of Q_Baixa, so these fields form one payment
    // line.
    TReportBand* detalhe = banda("ppDetailBand1", rbDetail, 20);
    int esquerda = 0;
    for (const auto& [campo, largura] : std::initializer_list<std::pair<const char*, int>>{
             {"SITUACAO", 90}, {"DATA", 80}, {"TIPO_BAIXA", 110}, {"DOCUMENTO", 130}, {"VALOR_BRUTO", 80},
             {"ACRESCIMOS", 70}, {"DESCONTOS", 70}, {"VALOR_LIQUIDO", 80}}) {
        auto* d = NovoComponente<TReportDBText>(this, nullptr, std::string("ppDB_") + campo);
        d->SetParent(detalhe);
        d->SetDataSet(Q_Baixa);
        d->SetDataField(campo);
        d->SetLeft(esquerda);
        d->SetWidth(largura);
        // The next column starts after the width plus a gap of 4: the first three are at 0, 94 and
        // 178. Changing one width moves the columns to its right.
        esquerda += largura + 4;
    }
    // 32 mm high, so that the lowest line, at 26.194 mm, still fits.
    TReportBand* resumo = banda("ppSummaryBand1", rbSummary, static_cast<int>(std::lround(32 * kReportUnitsPerMm)));
    struct Linha {
        std::string nome, rotulo, valor;
        double topo;
        bool visivel;
    };
    // The order matters, because the code below changes lines by index: 2 is the national amount,
    // 3 the foreign one and 4 the open amount. A new line should go at the end, or those indexes
    // must change with it.
    std::vector<Linha> linhas = {
        {"Original", "Original", Valor2(t->FieldByName("VALOR")->AsFloat()), 9.260, true},
        {"Atualizado", "Atualizado", Valor2(t->FieldByName("VALOR_LIQUIDO")->AsFloat()), 13.494, true},
        {"LiquidadoN", "Liquidado", L_ValorLiquidadoN->Caption(), 17.727, true},
        {"Liquidado1E", "Liquidado", L_ValorLiquidado1E->Caption(), 21.960, true},
        {"EmAberto", "Em Aberto", Q_Baixa->FieldByName("VALOR_ABERTO")->DisplayText(), 26.194, true}};
    // Without the foreign line, the open amount moves up from 26.194 to 21.960 mm to close the
    // gap, and the national line takes its caption, with the currency sign, from the screen.
    if (!L_Liquidado1E->Visible() || !L_ValorLiquidado1E->Visible()) {
        linhas[3].visivel = false;
        linhas[4].topo = 21.960;
        linhas[2].rotulo = L_LiquidadoN->Caption();
    } else if (!L_LiquidadoN->Visible() || !L_ValorLiquidadoN->Visible()) {
        // The reverse case: the foreign line takes the place of the national one at 17.727 mm, and
        // the open amount follows at 21.960. When both lines are visible, positions and plain
        // labels stay as listed.
        linhas[2].visivel = false;
        linhas[3].topo = 17.727;
        linhas[4].topo = 21.960;
        linhas[3].rotulo = L_Liquidado1E->Caption();
    }
    // Hidden lines are created too, only not visible.
    for (const Linha& l : linhas) {
        texto(resumo, "ppLabel" + l.nome, l.rotulo, l.topo, 400)->SetVisible(l.visivel);
        texto(resumo, "ppValor" + l.nome, l.valor, l.topo, 520)->SetVisible(l.visivel);
    }
    RB_Relatorio->SetDataSet(Q_Baixa);
    ExecutaPreview(this, *RB_Relatorio);
}

// ---------------------------------------------------------------- closing check

bool TF_Titulo_Pagar_Detalhe::VerificaPrazoMinimo() {
    // Returns false only when the user has to correct the due date; every other outcome returns
    // true. A temporary query reads the company's minimum, which the minimum of the title's
    // commitments can replace.
    TQuery* q = Principal();
    std::unique_ptr<TQuery, TComponentFree> p(Create<TQuery>(nullptr));
    p->DatabaseName = "Data_Base";
    // TRUNC removes the time of day, so DIAS is a whole number of calendar days: issued on the
    // 10th and due on the 15th gives 5.
    p->SQL.SetText(
        "SELECT NVL(DIAS_MINIMO_VENCIMENTO,0) DIAS_MINIMO, TRUNC(:DATA_VENCIMENTO) - TRUNC(:DATA_EMISSAO) DIAS"
        " FROM KODRU_FIN.PARAMETROS WHERE CODIGO_EMPRESA = :EMPRESA");
    p->ParamByName("DATA_VENCIMENTO")->SetValue(q->FieldByName("DATA_VENCIMENTO")->Value());
    p->ParamByName("DATA_EMISSAO")->SetValue(q->FieldByName("DATA_EMISSAO")->Value());
    p->ParamByName("EMPRESA")->SetValue(q->FieldByName("CODIGO_EMPRESA_LOCAL")->Value());
    p->Open();
    // A company without a parameter row gets a minimum of 0, which turns the check off unless a
    // commitment sets one.
    double minimo = p->IsEmpty() ? 0 : p->FieldByName("DIAS_MINIMO")->AsFloat();
    double dias = p->IsEmpty() ? 0 : p->FieldByName("DIAS")->AsFloat();
    // With nothing changed there is nothing to check, so an old title with a short term can be
    // opened and closed without a message.
    if (!(q->UpdatesPending() || DadosAlterados(q))) return true;
    Variant empenho = ValorSql(
        "SELECT MIN(P.DIAS_MINIMO_VENCIMENTO) FROM KODRU_FIN.PARAMETROS_EMPENHO P WHERE P.CODIGO_EMPRESA = :E AND"
        " P.CODIGO_EMPENHO IN (SELECT C.CODIGO_EMPENHO FROM KODRU_FIN.CUSTO_TITULO_PAGAR C WHERE C.SEQUENCIAL_TITULO_PAGAR = :K)",
        {{"E", q->FieldByName("CODIGO_EMPRESA")->Value()}, {"K", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value()}});
    // The lowest minimum among the title's commitments replaces the company's, whether it is
    // higher or lower. With 10 for the company and 5 and 7 for the commitments, 5 applies. A 0
    // counts as well and turns the check off; only null or a negative value leaves the company's
    // minimum in force.
    if (!empenho.IsNullOrEmpty() && empenho.AsFloat() >= 0) minimo = empenho.AsFloat();
    Reabre(Q_Conversao, "CHAVE", q->FieldByName("SEQUENCIAL_TITULO_PAGAR")->Value());
    // With a minimum of 5, a term of 4 days is refused and one of 5 passes. Titles for which
    // Q_Conversao finds a row are exempt, and so is a record that still reports Modified.
    if (minimo > 0 && dias < minimo && Q_Conversao->IsEmpty() && !q->Modified()) {
        MessageDlg("O prazo de vencimento deve ser maior que " + FormatFloat("0", minimo) + " dias!", mtInformation, {mbOK});
        // The page is activated before the focus is set, because a control on a hidden page cannot
        // receive it.
        PageControl1->SetActivePage(TabDocumento);
        Foca(DBDateEdit2);
        return false;
    }
    return true;
}
