// Ravex trip send: the trip assembled from the load list, its deliveries, invoices and items,
// sent through ImportarViagem, and the outcome kept with the load list.

#include <cmath>
#include <map>

#include "platform/data/DBTables.h"
#include "platform/net/SoapTypes.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU.h"
#include "src/integrations/U_IntegracaoMonitoramento.h"
#include "src/integrations/WSIntegracaoRavex.h"
#include "src/core/U_Consulta.h"

namespace {

using vs::dados::QueryPtr;
using vs::soap::TRemotable;
using vs::soap::TSoapValue;
using vs::soap::TXSDateTime;
using vs::soap::TXSDecimal;

using vs::dados::Consulta;

// The load list itself unless it has transshipment legs, and its legs.
const char* const kConjuntoCarga =
    "SELECT RC.SEQUENCIAL_ROMANEIO FROM KODRU_VEN.ROMANEIO RC\r\n"
    " WHERE (RC.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO AND NVL(RC.POSSUI_ROMANEIO_TRANSBORDO, 0) = 0)\r\n"
    "    OR (RC.SEQUENCIAL_ROMANEIO_MESTRE = :SEQUENCIAL_ROMANEIO AND RC.TRANSBORDO_CARGA = 1)";

// The header is one row or none. Company, postal code, city, sales region and parameters are inner
// joins, so a load list without any one of them yields no row and MontaViagemRavex stops before
// filling anything. Driver, contact and weighing are outer joins, so their absence costs just
// those fields.
const std::string kCabecalho =
    "SELECT R.SEQUENCIAL_ROMANEIO, E.CGC, R.SEQUENCIAL_TRANSPORTADORA, CID.CODIGO_MUNICIPIO_IBGE,\r\n"
    "       RV.SEQUENCIAL_REGIAO_VENDA, RV.NOME NOME_REGIAO, PA.TEMPERATURA_MINIMA, PA.TEMPERATURA_MAXIMA,\r\n"
    "       F.NOME MOTORISTA, R.PLACA_VEICULO, EN.FONE, PA.TIPO_MONITORAMENTO, PE.PESO_BRUTO\r\n"
    "  FROM KODRU_VEN.ROMANEIO R\r\n"
    "  JOIN KODRU_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA\r\n"
    "  JOIN KODRU_FIN.CEP C ON C.CEP = E.CEP\r\n"
    "  JOIN KODRU_FIN.CIDADE CID ON CID.ID_CIDADE = C.CODIGO_CIDADE\r\n"
    "  JOIN KODRU_FIN.REGIAO_VENDA RV ON RV.SEQUENCIAL_REGIAO_VENDA = R.SEQUENCIAL_REGIAO_VENDA\r\n"
    "  JOIN KODRU_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = R.CODIGO_EMPRESA\r\n"
    "  LEFT JOIN KODRU_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA\r\n"
    "  LEFT JOIN KODRU_VEN.ENTIDADE EN ON EN.ID_ENTIDADE = F.ID_ENTIDADE\r\n"
    "  LEFT JOIN KODRU_PEC.PESAGEM PE ON PE.ID_PESAGEM = R.ID_PESAGEM\r\n"
    " WHERE R.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO";

// One row per delivery point: the delivery place, or the customer when the order names none.
const std::string kEntregas = std::string(
    "SELECT MAX(D.BAIRRO) BAIRRO, MAX(D.CIDADE) CIDADE, MAX(D.CODIGO) CODIGO, MAX(D.ENDERECO) ENDERECO,\r\n"
    "       MAX(D.LATITUDE) LATITUDE, MAX(D.LONGITUDE) LONGITUDE, MAX(D.REFERENCIA) REFERENCIA,\r\n"
    "       MAX(D.SEQUENCIA) SEQUENCIA, MAX(D.CODIGO_CLIENTE) CODIGO_CLIENTE,\r\n"
    "       MAX(D.SEQUENCIAL_LOCAL_ENTREGA) SEQUENCIAL_LOCAL_ENTREGA, MAX(D.ESTIMATIVA) ESTIMATIVA,\r\n"
    "       COUNT(*) OVER () QTDE_REG\r\n"
    "  FROM (SELECT CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CL.BAIRRO ELSE LE.BAIRRO END BAIRRO,\r\n"
    "               CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CL.CIDADE ELSE LE.CIDADE END CIDADE,\r\n"
    "               CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CL.CGC ELSE LE.CODIGO_LOCAL END CODIGO,\r\n"
    "               CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CL.ENDERECO || ' ' || CL.NUMERO ELSE LE.ENDERECO || ' ' || LE.NUMERO END ENDERECO,\r\n"
    "               NVL(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CL.LATITUDE ELSE LE.LATITUDE END, 0) LATITUDE,\r\n"
    "               NVL(CASE WHEN P.SEQUENCIAL_LOCAL_ENTREGA IS NULL THEN CL.LONGITUDE ELSE LE.LONGITUDE END, 0) LONGITUDE,\r\n"
    "               CL.RAZAO_SOCIAL REFERENCIA, P.ORDEM_CARREGAMENTO SEQUENCIA, CL.CODIGO_CLIENTE,\r\n"
    "               NVL(P.SEQUENCIAL_LOCAL_ENTREGA, 0) SEQUENCIAL_LOCAL_ENTREGA,\r\n"
    "               NVL(TO_CHAR(P.SEQUENCIAL_LOCAL_ENTREGA), 'C' || TO_CHAR(CL.CODIGO_CLIENTE)) CHAVE,\r\n"
    "               NVL(P.DATA_ENTREGA, NS.DATA_SAIDA) ESTIMATIVA\r\n"
    "          FROM KODRU_MAT.NOTA_SAIDA NS\r\n"
    "          JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\r\n"
    "          JOIN KODRU_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = P.CODIGO_CLIENTE\r\n"
    "          LEFT JOIN KODRU_FIN.LOCAL_ENTREGA LE ON LE.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA\r\n"
    "         WHERE NS.SITUACAO = 'I'\r\n"
    "           AND P.SEQUENCIAL_ROMANEIO IN (") + kConjuntoCarga + ")) D\r\n"
    " GROUP BY D.CHAVE\r\n"
    " ORDER BY 8";

// Invoices of one delivery point across the load set. An order with a delivery place is matched by
// that place, one without by its customer. NVL turns a missing place into -1, so the 0 passed for
// a point without a place does not match the place-less orders of other customers; those are
// reached through CODIGO_CLIENTE alone.
const std::string kNotas = std::string(
    "SELECT NS.SEQUENCIAL_NOTA_SAIDA, NS.NOTA_SAIDA, NS.SERIE, NS.OBSERVACOES_CORPO, NS.OBSERVACOES_ADICIONAIS,\r\n"
    "       NS.PESO_BRUTO, NS.PESO_LIQUIDO, NS.VALOR_TOTAL, CL.RAZAO_SOCIAL, P.ORDEM_CARREGAMENTO,\r\n"
    "       P.CODIGO_REPRESENTANTE, REP.E_MAIL, REP.FONE, REP.RAZAO_SOCIAL NOME_VENDEDOR,\r\n"
    "       NVL(P.DATA_ENTREGA, NS.DATA_SAIDA) ESTIMATIVA, COUNT(*) OVER () QTDE_REG\r\n"
    "  FROM KODRU_MAT.NOTA_SAIDA NS\r\n"
    "  JOIN KODRU_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = NS.SEQUENCIAL_PEDIDO\r\n"
    "  JOIN KODRU_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = P.CODIGO_CLIENTE\r\n"
    "  JOIN KODRU_FIN.REPRESENTANTE REP ON REP.CODIGO_REPRESENTANTE = P.CODIGO_REPRESENTANTE\r\n"
    " WHERE NS.SITUACAO = 'I'\r\n"
    "   AND NS.SEQUENCIAL_ROMANEIO IN (") + kConjuntoCarga + ")\r\n"
    "   AND (NVL(P.SEQUENCIAL_LOCAL_ENTREGA, -1) = :SEQUENCIAL_LOCAL_ENTREGA\r\n"
    "        OR (P.CODIGO_CLIENTE = :CODIGO_CLIENTE AND P.SEQUENCIAL_LOCAL_ENTREGA IS NULL))\r\n"
    " ORDER BY NS.SEQUENCIAL_NOTA_SAIDA";

// Items of one approved invoice with the batch and shipped-weight figures of the order's product.
const char* const kItens =
    "SELECT PR.CODIGO_PRODUTO, PR.DESCRICAO, ISP.PESO, ISP.QUANTIDADE, ISP.VALOR_UNITARIO, UM.DESCRICAO UNIDADE,\r\n"
    "       LT.DATA_PRODUCAO, LT.DATA_VALIDADE, TRUNC(LT.DATA_VALIDADE - SYSDATE) DIAS_VALIDADE,\r\n"
    "       NVL(LT.PESO, 0) PESO_LOTE, LT.TARA1, LT.TARA2, NVL(EMB.PESO_EMBARCADO, 0) PESO_EMBARCADO,\r\n"
    "       COUNT(*) OVER () QTDE_REG\r\n"
    "  FROM KODRU_VEN.ITEM_SAIDA_PRODUTO ISP\r\n"
    "  JOIN KODRU_MAT.NOTA_SAIDA NS ON NS.SEQUENCIAL_NOTA_SAIDA = ISP.SEQUENCIAL_NOTA_SAIDA AND NS.SITUACAO = 'I'\r\n"
    "  JOIN KODRU_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = ISP.SEQUENCIAL_PRODUTO\r\n"
    "  LEFT JOIN KODRU_MAT.UNIDADE_MEDIDA UM\r\n"
    "    ON UM.CODIGO_UNIDADE_MEDIDA = NVL(ISP.CODIGO_UNIDADE_MEDIDA, PR.CODIGO_UNIDADE_MEDIDA)\r\n"
    "  LEFT JOIN (SELECT IP.SEQUENCIAL_PRODUTO, MIN(L.DATA_PRODUCAO) DATA_PRODUCAO, MIN(L.DATA_VALIDADE) DATA_VALIDADE,\r\n"
    "                    SUM(NVL(IPL.PESO, 0)) PESO, SUM(L.TARA_TOTAL) TARA1,\r\n"
    "                    SUM(NVL(L.QUANTIDADE, 0) * NVL(P2.EMBALAGEM_INDIVIDUAL, 0) + NVL(E.PESO, 0)\r\n"
    "                        + NVL(P2.EMBALAGEM_COLETIVA, 0)) TARA2\r\n"
    "               FROM KODRU_VEN.ITEM_PEDIDO IP\r\n"
    "               JOIN KODRU_VEN.PRODUTO P2 ON P2.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO\r\n"
    "               LEFT JOIN KODRU_VEN.ITEM_PEDIDO_LOTE IPL ON IPL.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO\r\n"
    "               LEFT JOIN KODRU_PCP.LOTE_ENTRADA L ON L.ID_LOTE_ENTRADA = IPL.ID_LOTE\r\n"
    "               LEFT JOIN KODRU_VEN.EMBALAGEM E ON E.ID_EMBALAGEM = P2.ID_EMBALAGEM\r\n"
    "              WHERE IP.SEQUENCIAL_PEDIDO = (SELECT N2.SEQUENCIAL_PEDIDO FROM KODRU_MAT.NOTA_SAIDA N2\r\n"
    "                                             WHERE N2.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)\r\n"
    "              GROUP BY IP.SEQUENCIAL_PRODUTO) LT ON LT.SEQUENCIAL_PRODUTO = ISP.SEQUENCIAL_PRODUTO\r\n"
    // Counted once per order item, whatever the number of its batches.
    "  LEFT JOIN (SELECT IP.SEQUENCIAL_PRODUTO,\r\n"
    "                    SUM(CASE WHEN IP.MODO_EMBARQUE = 'B' THEN IP.QUANTIDADE_PESO_BRUTO\r\n"
    "                             ELSE NVL(IP.QUANTIDADE_PESO, 0)\r\n"
    "                                  + CASE WHEN P2.TIPO_CLASSIFICACAO = 'CCO' THEN 0\r\n"
    "                                         ELSE (NVL(P2.EMBALAGEM_INDIVIDUAL, 0) * NVL(P2.QUANTIDADE_EMBALAGEM, 0)\r\n"
    "                                               + NVL(E.PESO, 0) + NVL(P2.TARA_PRODUCAO, 0))\r\n"
    "                                              * NVL(IP.QUANTIDADE_FATURAR, 0) END END) PESO_EMBARCADO\r\n"
    "               FROM KODRU_VEN.ITEM_PEDIDO IP\r\n"
    "               JOIN KODRU_VEN.PRODUTO P2 ON P2.SEQUENCIAL_PRODUTO = IP.SEQUENCIAL_PRODUTO\r\n"
    "               LEFT JOIN KODRU_VEN.EMBALAGEM E ON E.ID_EMBALAGEM = P2.ID_EMBALAGEM\r\n"
    "              WHERE IP.SEQUENCIAL_PEDIDO = (SELECT N2.SEQUENCIAL_PEDIDO FROM KODRU_MAT.NOTA_SAIDA N2\r\n"
    "                                             WHERE N2.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)\r\n"
    "              GROUP BY IP.SEQUENCIAL_PRODUTO) EMB ON EMB.SEQUENCIAL_PRODUTO = ISP.SEQUENCIAL_PRODUTO\r\n"
    " WHERE ISP.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA\r\n"
    " ORDER BY ISP.ID_ITEM_SAIDA_PRODUTO";

// Shorthands for the current row of an open query. Numero gives 0 for a null, which suits sums and
// counts; where null must stay distinct from zero, the callers test Nulo first, as DecimalDe does.
std::string Texto(TQuery& q, const char* campo) { return q.FieldByName(campo)->AsString(); }
bool Nulo(TQuery& q, const char* campo) { return q.FieldByName(campo)->IsNull(); }
double Numero(TQuery& q, const char* campo) { return Nulo(q, campo) ? 0.0 : q.FieldByName(campo)->AsFloat(); }

// Decimal text with "." and no exponent.
std::string TextoDecimal(double v) {
    // Carries its own format settings instead of the global ones, so the separator is "." whatever
    // FormatSettings holds at the time. Built once, on the first call. The mask drops trailing
    // zeros: 12.50 gives "12.5" and 12 gives "12".
    static const TFormatSettings ponto = [] {
        TFormatSettings fs = TFormatSettings::Invariant();
        fs.DecimalSeparator = '.';
        return fs;
    }();
    return FormatFloat("0.###############", v, ponto);
}

// Fixed single decimal for the totals, again independent of the global separator: 1234.56 gives
// "1234.6" and 0 gives "0.0".
std::string UmaCasa(double v) {
    static const TFormatSettings ponto = [] {
        TFormatSettings fs = TFormatSettings::Invariant();
        fs.DecimalSeparator = '.';
        return fs;
    }();
    return FormatFloat("0.0", v, ponto);
}

// Takes text, not a double, so the caller chooses the number format. The text must already use "."
// as separator. The new TXSDecimal is handed over to the object.
void Decimal(TRemotable& o, const char* m, const std::string& texto) {
    o.SetDecimal(m, std::make_unique<TXSDecimal>(texto));
}

// A null column leaves the member unset instead of sending 0, so the receiver can tell "unknown"
// from a real zero.
void DecimalDe(TRemotable& o, const char* m, TQuery& q, const char* campo) {
    if (Nulo(q, campo)) return;  // left nil
    Decimal(o, m, TextoDecimal(q.FieldByName(campo)->AsFloat()));
}

// The database's wall-clock time marked as UTC.
std::unique_ptr<TXSDateTime> DataUtc(TDateTime d) {
    // The clock reading is not converted, just labelled: 14:30 in the database goes out as 14:30
    // with offset 0. Shifting it by the local offset here would change the hour the service
    // receives.
    auto t = std::make_unique<TXSDateTime>(TXSDateTime::FromDateTime(d));
    t->SetOffset(0);
    return t;
}

// Like DecimalDe, skips a null, so no zero date is sent for a batch without production or expiry
// date.
void DataDe(TRemotable& o, const char* m, TQuery& q, const char* campo) {
    if (Nulo(q, campo)) return;
    o.SetDateTime(m, DataUtc(q.FieldByName(campo)->AsDateTime()));
}

void InteiroDe(TRemotable& o, const char* m, TQuery& q, const char* campo) {
    if (Nulo(q, campo)) return;
    o.SetInt(m, static_cast<int32_t>(std::llround(StrToFloatDef(Texto(q, campo), 0))));
}

// Text for codes and document numbers held in numeric columns. A whole value is printed through an
// integer, so 4512.0 gives "4512"; a fractional one keeps its decimals, as 10.5 gives "10.5". A
// null gives an empty string, so the member is still set.
std::string Numeral(TQuery& q, const char* campo) {
    if (Nulo(q, campo)) return "";
    const double v = q.FieldByName(campo)->AsFloat();
    return v == std::floor(v) ? std::to_string(static_cast<long long>(v)) : TextoDecimal(v);
}

// Running maximum of a date column that ignores nulls. The flag is needed because 0 is itself a
// valid TDateTime; tem stays false when no row had a date, and the callers then leave both
// estimate members unset.
struct TMaximo {
    bool tem = false;
    TDateTime valor = 0;
    void Soma(TQuery& q, const char* campo) {
        if (Nulo(q, campo)) return;
        const TDateTime d = q.FieldByName(campo)->AsDateTime();
        // The first date is taken whatever its value, even one below the initial 0; later ones
        // must be greater. With 10 May, null and 12 May, valor ends at 12 May.
        if (!tem || d > valor) valor = d, tem = true;
    }
};

// Builds the Item records of one invoice, in item order. MontaNotas calls it once per invoice, and
// each call opens its own query, so the cursor of the invoices is not disturbed. An invoice
// without items gives an empty vector.
std::vector<TSoapValue> MontaItens(double sequencialNota) {
    QueryPtr q = Consulta(kItens);
    q->ParamByName("SEQUENCIAL_NOTA_SAIDA")->SetAsFloat(sequencialNota);
    q->Open();
    std::vector<TSoapValue> itens;
    // QTDE_REG repeats the row count on each row, so the first row is enough to size the vector.
    // With no rows there is nothing to read, hence the test.
    if (!q->IsEmpty()) itens.reserve(static_cast<size_t>(Numero(*q, "QTDE_REG")));
    int linha = 0;
    for (; !q->Eof(); q->Next()) {
        auto it = vs::integrations::WSIntegracaoRavex().New("Item");
        it->SetString("Codigo", Numeral(*q, "CODIGO_PRODUTO"));
        it->SetString("Descricao", Texto(*q, "DESCRICAO"));
        DecimalDe(*it, "PesoUnitario", *q, "PESO");
        DecimalDe(*it, "Quantidade", *q, "QUANTIDADE");
        // One byte on the service's side.
        it->SetInt("Sequencia", (++linha) % 256);
        it->SetString("Unidade", Texto(*q, "UNIDADE"));
        DecimalDe(*it, "ValorUnitario", *q, "VALOR_UNITARIO");
        Decimal(*it, "CubagemUnitaria", "0");
        // Whole days left until the earliest expiry among the product's batches, truncated towards
        // zero by the query. A batch that expired 3.4 days ago gives -3, so negative values are
        // possible; without an expiry date the member stays unset.
        InteiroDe(*it, "DiasValidade", *q, "DIAS_VALIDADE");
        DataDe(*it, "FabricadoEm", *q, "DATA_PRODUCAO");
        it->SetString("Lote", " ");
        Decimal(*it, "PesoLiquidoUnitario", "0");
        double bruto;
        // With no batch weight, the gross weight comes from the shipped figures of the order item.
        // Otherwise it is batch weight plus tare, where the tare recorded on the batches wins and
        // the one computed from packaging is used only if none was recorded. For a batch weight of
        // 100, TARA1 null and TARA2 5, the result is 105; with TARA1 at 8 it is 108.
        if (Numero(*q, "PESO_LOTE") == 0)
            bruto = Numero(*q, "PESO_EMBARCADO");
        else
            bruto = (Nulo(*q, "TARA1") ? Numero(*q, "TARA2") : Numero(*q, "TARA1")) + Numero(*q, "PESO_LOTE");
        Decimal(*it, "PesoTotalBruto", TextoDecimal(bruto));
        DecimalDe(*it, "PesoTotalLiquido", *q, "PESO");
        DataDe(*it, "ValidoAte", *q, "DATA_VALIDADE");
        // The record takes ownership, so it must not be used after this line.
        itens.push_back(TSoapValue::Record(std::move(it)));
    }
    return itens;
}

// Sums of one delivery, kept unrounded until MontaViagemRavex formats them.
struct TTotais {
    double peso = 0, valor = 0;
};

// Builds the invoices of one delivery point, each with its items. It adds to entrega and
// valorViagem without resetting them: the caller passes fresh totals for each delivery but the
// same trip value throughout, which is how the trip total builds up.
std::vector<TSoapValue> MontaNotas(double romaneio, double localEntrega, double cliente, TTotais& entrega,
                                   double& valorViagem) {
    QueryPtr q = Consulta(kNotas);
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(romaneio);
    q->ParamByName("SEQUENCIAL_LOCAL_ENTREGA")->SetAsFloat(localEntrega);
    q->ParamByName("CODIGO_CLIENTE")->SetAsFloat(cliente);
    q->Open();
    TMaximo estimativa;
    // First pass over the rows, because each invoice must carry the latest date of the whole
    // group, which is known only at the end. Invoices dated 3 June and 5 June both go out with 5
    // June.
    for (; !q->Eof(); q->Next()) estimativa.Soma(*q, "ESTIMATIVA");
    std::vector<TSoapValue> notas;
    // The first pass left the cursor at the end; without the rewind the second loop would produce
    // no invoices.
    q->First();
    if (!q->IsEmpty()) notas.reserve(static_cast<size_t>(Numero(*q, "QTDE_REG")));
    for (; !q->Eof(); q->Next()) {
        auto n = vs::integrations::WSIntegracaoRavex().New("NotaFiscal");
        n->SetInt("DivisaoEmpresarial", 1);
        for (const char* m : {"CodigoPromotor", "CodigoSupervisor", "CodigoGerente", "EmailGerente", "EmailPromotor",
                              "EmailSupervisor", "FoneGerente", "FonePromotor", "FoneSupervisor", "NomeGerente",
                              "NomePromotor", "NomeSupervisor"})
            n->SetString(m, " ");
        n->SetString("CodigoVendedor", Numeral(*q, "CODIGO_REPRESENTANTE"));
        Decimal(*n, "Cubagem", "0");
        // Start and end get the same instant, so the estimate is a point in time and not a window.
        if (estimativa.tem) {
            n->SetDateTime("EstimativaInicio", DataUtc(estimativa.valor));
            n->SetDateTime("EstimativaFim", DataUtc(estimativa.valor));
        }
        n->SetString("Numero", Numeral(*q, "NOTA_SAIDA"));
        n->SetString("Observacoes", Texto(*q, "OBSERVACOES_CORPO") + " " + Texto(*q, "OBSERVACOES_ADICIONAIS"));
        DecimalDe(*n, "Peso", *q, "PESO_BRUTO");
        DecimalDe(*n, "PesoLiquido", *q, "PESO_LIQUIDO");
        n->SetString("Referencia", Texto(*q, "RAZAO_SOCIAL"));
        InteiroDe(*n, "Sequencia", *q, "ORDEM_CARREGAMENTO");
        DecimalDe(*n, "Valor", *q, "VALOR_TOTAL");
        n->SetString("EmailVendedor", Texto(*q, "E_MAIL"));
        n->SetString("FoneVendedor", Texto(*q, "FONE"));
        n->SetString("NomeVendedor", Texto(*q, "NOME_VENDEDOR"));
        n->SetString("TipoOperacao", "E");
        InteiroDe(*n, "Serie", *q, "SERIE");
        // The items are fetched by the invoice's internal sequence number, not by the printed
        // number sent in Numero.
        n->SetArray("Itens", MontaItens(q->FieldByName("SEQUENCIAL_NOTA_SAIDA")->AsFloat()));
        // Nulls count as 0 here, although the same null leaves Peso or Valor unset on the invoice
        // itself.
        entrega.peso += Numero(*q, "PESO_BRUTO");
        entrega.valor += Numero(*q, "VALOR_TOTAL");
        valorViagem += Numero(*q, "VALOR_TOTAL");
        notas.push_back(TSoapValue::Record(std::move(n)));
    }
    return notas;
}

}  // namespace

// Fills an existing Viagem in place: header first, then the deliveries, and last the trip value
// and dates that depend on them. It opens no connection to the service and writes nothing to the
// database.
void MontaViagemRavex(TRemotable& Viagem, double SequencialRomaneio) {
    QueryPtr cab = Consulta(kCabecalho);
    cab->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(SequencialRomaneio);
    cab->Open();
    if (cab->IsEmpty()) return;  // sent empty
    TQuery& c = *cab;
    Viagem.SetString("Identificador", Numeral(c, "SEQUENCIAL_ROMANEIO"));
    for (const char* m : {"IdCliente", "IdEmbarcador", "IdUnidade", "IdCooperativa"}) Viagem.SetInt(m, 0);
    Viagem.SetString("CNPJUnidade", Texto(c, "CGC"));
    InteiroDe(Viagem, "IdTransportadora", c, "SEQUENCIAL_TRANSPORTADORA");
    Viagem.SetString("CodigoOrigem", Numeral(c, "CODIGO_MUNICIPIO_IBGE"));
    for (const char* m : {"Origem", "Produto", "Observacoes"}) Viagem.SetString(m, " ");
    Viagem.SetString("CodigoDestino", Numeral(c, "SEQUENCIAL_REGIAO_VENDA"));
    Viagem.SetString("Destino", Texto(c, "NOME_REGIAO"));
    InteiroDe(Viagem, "TemperaturaMinima", c, "TEMPERATURA_MINIMA");
    InteiroDe(Viagem, "TemperaturaMaxima", c, "TEMPERATURA_MAXIMA");
    Viagem.SetString("Motorista", Texto(c, "MOTORISTA"));
    Viagem.SetString("Placa", Texto(c, "PLACA_VEICULO"));
    Viagem.SetString("FoneMotorista", Texto(c, "FONE"));
    Viagem.SetString("Tipo", Texto(c, "TIPO_MONITORAMENTO"));
    // Trip weight is the gross weight from the weighing linked to the load list, not the sum of
    // the invoices. With no weighing it stays unset.
    DecimalDe(Viagem, "Peso", c, "PESO_BRUTO");
    Decimal(Viagem, "Cubagem", "0");
    Viagem.SetInt("ViagemPrioritaria", 0);

    QueryPtr ent = Consulta(kEntregas);
    ent->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(SequencialRomaneio);
    ent->Open();
    // Every delivery carries the latest date of the whole load set.
    TMaximo estimativa;
    // Separate pass for the same reason as in MontaNotas: the maximum has to be known before the
    // first delivery is built, and the cursor is then rewound.
    for (; !ent->Eof(); ent->Next()) estimativa.Soma(*ent, "ESTIMATIVA");
    ent->First();
    std::vector<TSoapValue> entregas;
    if (!ent->IsEmpty()) entregas.reserve(static_cast<size_t>(Numero(*ent, "QTDE_REG")));
    // Lives outside the loop so that it gathers the invoices of all deliveries.
    double valorViagem = 0;
    for (; !ent->Eof(); ent->Next()) {
        TQuery& e = *ent;
        auto d = vs::integrations::WSIntegracaoRavex().New("Entrega");
        InteiroDe(*d, "Sequencia", e, "SEQUENCIA");
        d->SetString("Codigo", Texto(e, "CODIGO"));
        d->SetString("Referencia", Texto(e, "REFERENCIA"));
        // A comma is turned into a point and the text parsed with invariant settings, so "-23,55"
        // and "-23.55" both give -23.55 under any global separator. Missing coordinates arrive as
        // 0 from the query, and text that cannot be parsed becomes 0 too.
        Decimal(*d, "Latitude", TextoDecimal(StrToFloatDef(StringReplace(Texto(e, "LATITUDE"), ",", "."), 0,
                                                           TFormatSettings::Invariant())));
        Decimal(*d, "Longitude", TextoDecimal(StrToFloatDef(StringReplace(Texto(e, "LONGITUDE"), ",", "."), 0,
                                                            TFormatSettings::Invariant())));
        if (estimativa.tem) {
            d->SetDateTime("EstimativaInicio", DataUtc(estimativa.valor));
            d->SetDateTime("EstimativaFim", DataUtc(estimativa.valor));
        }
        Decimal(*d, "Cubagem", "0");
        d->SetString("Endereco", Texto(e, "ENDERECO"));
        d->SetString("Bairro", Texto(e, "BAIRRO"));
        d->SetString("Cidade", Texto(e, "CIDADE"));
        // Declared inside the loop so that each delivery starts from zero.
        TTotais totais;
        // Must run before Peso and Valor are set, since this call is what fills totais.
        d->SetArray("NotasFiscais", MontaNotas(SequencialRomaneio, Numero(e, "SEQUENCIAL_LOCAL_ENTREGA"),
                                               Numero(e, "CODIGO_CLIENTE"), totais, valorViagem));
        Decimal(*d, "Peso", UmaCasa(totais.peso));
        Decimal(*d, "Valor", UmaCasa(totais.valor));
        entregas.push_back(TSoapValue::Record(std::move(d)));
    }
    Viagem.SetArray("Entregas", std::move(entregas));
    // Rounded from the exact sum, so it can differ from the sum of the rounded deliveries: two
    // deliveries of 10.04 each send "10.0", while the trip sends "20.1".
    Decimal(Viagem, "Valor", UmaCasa(valorViagem));
    if (estimativa.tem) {
        Viagem.SetDateTime("EstimativaInicio", DataUtc(estimativa.valor));
        Viagem.SetDateTime("EstimativaFim", DataUtc(estimativa.valor));
    }
}

// Stores the outcome of one send on the load list, replacing that of any earlier send. Both XML
// texts are kept whatever the result, while the rest depends on whether Protocolo is a positive
// number.
void AtualizaEnvioMonitoramento(const std::string& XMLEnvio, const std::string& XMLRetorno, int Protocolo,
                                double SequencialRomaneio) {
    QueryPtr q = Consulta(
        "UPDATE KODRU_VEN.ROMANEIO SET XML_ENVIO_MONITORAMENTO = :XML_ENVIO, XML_RETORNO_MONITORAMENTO = :XML_RETORNO,\r\n"
        "       STATUS_MONITORAMENTO = :STATUS, DATA_ENVIO_MONITORAMENTO = :DATA, USUARIO_ENVIO_MONITORAMENTO = :USUARIO,\r\n"
        "       PROTOCOLO_ENVIO_MONI = :PROTOCOLO\r\n"
        " WHERE SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO");
    q->ParamByName("XML_ENVIO")->SetAsMemo(XMLEnvio);
    q->ParamByName("XML_RETORNO")->SetAsMemo(XMLRetorno);
    if (Protocolo > 0) {
        q->ParamByName("STATUS")->SetAsString("A");
        q->ParamByName("DATA")->SetAsDateTime(DataHoraServidor());
        q->ParamByName("USUARIO")->SetAsString(UsuarioAtual());
        q->ParamByName("PROTOCOLO")->SetAsInteger(Protocolo);
    } else {
        // Without a positive protocol, date, user and protocol are set to null, so values from an
        // earlier successful send do not remain beside status "P".
        q->ParamByName("STATUS")->SetAsString("P");
        q->ParamByName("DATA")->SetValue(Variant::Null());
        q->ParamByName("USUARIO")->SetValue(Variant::Null());
        q->ParamByName("PROTOCOLO")->SetValue(Variant::Null());
    }
    q->ParamByName("SEQUENCIAL_ROMANEIO")->SetAsFloat(SequencialRomaneio);
    q->ExecSQL();
}

// Runs one send from parameters to stored outcome. The results come back through the reference
// arguments: Protocolo stays -1 until the service has returned an id, and Mensagem holds either
// the service's answer or the reason for stopping.
void EnviaViagemRavex(std::string& XMLEnvio, std::string& XMLRetorno, int& Protocolo, double CodigoEmpresa,
                      double SequencialRomaneio, bool Atualiza, std::string& Mensagem) {
    Mensagem.clear();
    XMLEnvio.clear();
    XMLRetorno.clear();
    // Read before the try block, so an exception raised here reaches the caller instead of
    // becoming a Mensagem.
    const TParametrosRavex p = LeParametrosRavex(CodigoEmpresa);
    Protocolo = -1;
    // The decimal texts of the trip are written with "."; "," is the separator afterwards.
    struct TSeparador {
        ~TSeparador() { FormatSettings.DecimalSeparator = ','; }
    } separador;
    // With the integration inactive, the caller gets -1 and an empty Mensagem, which differs from
    // a refused configuration, where Mensagem is filled.
    if (!p.ativo) return;
    if (std::string m = ConfereParametrosRavex(p); !m.empty()) {
        Mensagem = m;
        return;
    }
    // Kept outside the try so that the handler still knows whether an id had already arrived.
    int recebido = -1;
    try {
        FormatSettings.DecimalSeparator = '.';
        auto porta = vs::integrations::GetSiviraFullWebServiceSoap(false, p.url);
        auto viagem = vs::integrations::WSIntegracaoRavex().New("Viagem");
        MontaViagemRavex(*viagem, SequencialRomaneio);
        // Has to come before the call, which takes ownership of viagem. It also means that
        // XMLEnvio is available to the caller when the call itself fails.
        XMLEnvio = GeraXMLRavex(*viagem, p.usuario, TServico::ImportarViagem, false, p.url);
        auto r = porta->ImportarViagem(p.usuario, p.senha, std::move(viagem));
        if (!r) throw Exception("O serviço não retornou o resultado do envio.");
        XMLRetorno = GeraXMLRavex(*r, p.usuario, TServico::ImportarViagem, true, p.url);
        recebido = r->GetInt("Id");
        Protocolo = recebido;
        // The text part is optional in the answer; without it the message ends after the dash, as
        // in "8123 - ".
        Mensagem = std::to_string(recebido) + " - " + (r->IsSpecified("Mensagem") ? r->GetString("Mensagem") : "");
        if (Atualiza) AtualizaEnvioMonitoramento(XMLEnvio, XMLRetorno, Protocolo, SequencialRomaneio);
    } catch (const std::exception& e) {
        // A failure after the answer does not lose the id: if the service returned 8123 and the
        // database update then throws, Protocolo is 8123 while Mensagem reports the error. A
        // failure before the answer leaves -1. The handler itself writes nothing to the load list.
        Protocolo = recebido;
        Mensagem = std::string("Falha no envio do XML. Erro: ") + e.what();
    }
}
