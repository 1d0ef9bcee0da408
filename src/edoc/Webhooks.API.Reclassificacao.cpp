// The reclassification webhook: header and items of the reclassification as one JSON document
// posted through the integration connector.

#include "src/edoc/Webhooks.API.Reclassificacao.h"

#include <nlohmann/json.hpp>

#include "platform/data/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "src/edoc/Webhooks.API.Conn.h"

namespace {

using QueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// Builds the reclassification document for one id and type and posts it through the connector.
// Post_Reclassificacao opens a connector, checks that the resource is enabled, runs the header and
// item queries chosen by type, turns the rows into JSON with Linha and calls RequestJson. The
// global Conexao is set for the length of the call and released on leaving. Once the connector is
// open, failures while building or sending come back as text in Resultado, and "OK" also stands
// for nothing to send.
const char* const kApi = "VelmorraWebhooks";
const char* const kRecurso = "Reclassificacao";

// A row as a JSON object: texts as strings, numbers as numbers, date-times as
// "yyyy-mm-dd hh:nn:ss" and an empty date-time as null.
nlohmann::json Linha(TQuery& q) {
    nlohmann::json o = nlohmann::json::object();
    for (TField* f : q.Fields) {
        // The field name becomes the JSON key, which is why the queries quote their aliases in
        // lower case: renaming an alias changes the document sent.
        const std::string nome = f->FieldName;
        switch (f->DataType()) {
            case ftDate: case ftTime: case ftDateTime: case ftTimeStamp:
                o[nome] = f->IsNull() ? nlohmann::json() : nlohmann::json(FormatDateTime("yyyy-mm-dd hh:nn:ss", f->AsDateTime()));
                break;
            case ftSmallint: case ftInteger: case ftWord: case ftLargeint: case ftAutoInc:
            case ftFloat: case ftCurrency: case ftBCD: case ftFMTBcd:
                // An empty number becomes null, not 0. Values pass through a double, so 10 is
                // written as 10.0.
                o[nome] = f->IsNull() ? nlohmann::json() : nlohmann::json(f->AsFloat());
                break;
            default:
                o[nome] = f->AsString();
        }
    }
    return o;
}

// Deletes the connector and clears the global on each way out of the scope, early returns and
// exceptions included. It holds a reference to the pointer itself, so that the global is reset and
// not left pointing at a freed object.
struct Liberador {
    TConexao*& global;
    ~Liberador() {
        delete global;
        global = nullptr;
    }
};

}  // namespace

std::string TReclassificacao::SqlReclassificacao(const std::string& tipo) const {
    // The test on :tipo is already settled by this branch, but it makes the statements name the
    // same two parameters, so one helper can bind them all. Note 123 gives the document "NE123".
    // The EXISTS keeps out notes with no received product tied to a composition.
    if (tipo == "NF")
        return "SELECT N.CODIGO_EMPRESA \"codigo_empresa\", N.DATA_ENTRADA \"data\",\r\n"
               "       'NE' || N.SEQUENCIAL_NOTA_ENTRADA \"documento\"\r\n"
               "  FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F\r\n"
               " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :id_reclassificacao AND :tipo = 'NF'\r\n"
               "   AND F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR\r\n"
               "   AND EXISTS (SELECT 1 FROM KODRU_VEN.RECEPCAO_PRODUTO R, KODRU_VEN.ITEM_RECEPCAO_PRODUTO IR,\r\n"
               "                      KODRU_VEN.COMPOSICAO C, KODRU_VEN.PRODUTO PP, KODRU_MAT.ITEM_ENTRADA I\r\n"
               "                WHERE R.NUMERO_NOTA_ENTRADA = N.NOTA_ENTRADA AND R.SERIE = N.SERIE\r\n"
               "                  AND R.ID_ENTIDADE = F.ID_ENTIDADE AND IR.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO\r\n"
               "                  AND (IR.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_COMPONENTE\r\n"
               "                       OR IR.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO)\r\n"
               "                  AND PP.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO\r\n"
               "                  AND I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA\r\n"
               "                  AND I.CODIGO_MATERIAL = PP.CODIGO_MATERIAL)\r\n"
               " ORDER BY 2, 3";
    // Orders sharing a ROMANEIO give a row each, with the same document text. The order by date
    // matters, since the caller reads just the first row.
    if (tipo == "FAT")
        return "SELECT P.CODIGO_EMPRESA \"codigo_empresa\", P.DATA_EMISSAO \"data\",\r\n"
               "       'ROM' || P.SEQUENCIAL_ROMANEIO \"documento\"\r\n"
               "  FROM KODRU_VEN.PEDIDO P\r\n"
               " WHERE P.SEQUENCIAL_ROMANEIO = :id_reclassificacao AND :tipo = 'FAT'\r\n"
               "   AND EXISTS (SELECT 1 FROM KODRU_VEN.ITEM_PEDIDO IP, KODRU_VEN.ITEM_PEDIDO_LOTE L\r\n"
               "                WHERE IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\r\n"
               "                  AND L.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO\r\n"
               "                  AND IP.SEQ_CONTA_CORRENTE_ENTRADA IS NOT NULL)\r\n"
               " ORDER BY 2, 3";
    // An unknown type gives an empty text, which the caller takes as nothing to send.
    return "";
}

std::string TReclassificacao::SqlItemReclassificacao(const std::string& tipo) const {
    // The outer part shared by both types. The inner SELECT placed after it must supply the
    // product of origin and of destination, the warehouse, the quantity and the weight under the
    // names used here. The warehouse goes out as both origin and destination, and the addresses as
    // a single blank.
    const std::string colunas =
        "SELECT X.CODIGO_PRODUTO_ORIGEM \"codigo_produto_origem\", X.CODIGO_ALMOXARIFADO \"codigo_almoxarifado_origem\",\r\n"
        "       ' ' \"id_endereco_origem\", X.CODIGO_PRODUTO_DESTINO \"codigo_produto_destino\",\r\n"
        "       X.CODIGO_ALMOXARIFADO \"codigo_almoxarifado_destino\", ' ' \"id_endereco_destino\",\r\n"
        "       SUM(X.QUANTIDADE) \"quantidade\", SUM(X.PESO) \"peso\"\r\n"
        "  FROM (";
    // Drops lines whose product does not change and adds up the rest by origin, destination and
    // warehouse: two lines of 10 and 5 for the same three become one of 15.
    const std::string fim =
        ") X\r\n"
        " WHERE X.CODIGO_PRODUTO_ORIGEM <> X.CODIGO_PRODUTO_DESTINO\r\n"
        " GROUP BY X.CODIGO_PRODUTO_ORIGEM, X.CODIGO_PRODUTO_DESTINO, X.CODIGO_ALMOXARIFADO\r\n"
        " ORDER BY 1, 4";
    // The origin is the composed product and the destination the product received. Where the
    // received product is the composed one itself, the two are equal and the outer filter drops
    // the line. The quantity comes from the composition when ROMANEIO_COMPOSICAO is 1, otherwise
    // from the reception, with an empty one counted as 1.
    if (tipo == "NF")
        return colunas +
               "SELECT PP.SEQUENCIAL_PRODUTO CODIGO_PRODUTO_ORIGEM, IR.SEQUENCIAL_PRODUTO CODIGO_PRODUTO_DESTINO,\r\n"
               "       IR.CODIGO_ALMOXARIFADO,\r\n"
               "       CASE WHEN PR.ROMANEIO_COMPOSICAO = 1 THEN C.QUANTIDADE ELSE NVL(IR.QUANTIDADE, 1) END QUANTIDADE,\r\n"
               "       IR.PESO\r\n"
               "  FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.FORNECEDOR F, KODRU_VEN.RECEPCAO_PRODUTO R,\r\n"
               "       KODRU_VEN.ITEM_RECEPCAO_PRODUTO IR, KODRU_VEN.COMPOSICAO C, KODRU_VEN.PRODUTO PP,\r\n"
               "       KODRU_VEN.PRODUTO PR, KODRU_MAT.ITEM_ENTRADA I\r\n"
               " WHERE N.SEQUENCIAL_NOTA_ENTRADA = :id_reclassificacao AND :tipo = 'NF'\r\n"
               "   AND F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR\r\n"
               "   AND R.NUMERO_NOTA_ENTRADA = N.NOTA_ENTRADA AND R.SERIE = N.SERIE AND R.ID_ENTIDADE = F.ID_ENTIDADE\r\n"
               "   AND IR.ID_RECEPCAO_PRODUTO = R.ID_RECEPCAO_PRODUTO\r\n"
               "   AND (IR.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO_COMPONENTE OR IR.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO)\r\n"
               "   AND PP.SEQUENCIAL_PRODUTO = C.SEQUENCIAL_PRODUTO AND PR.SEQUENCIAL_PRODUTO = IR.SEQUENCIAL_PRODUTO\r\n"
               "   AND I.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA AND I.CODIGO_MATERIAL = PP.CODIGO_MATERIAL" +
               fim;
    // An item without SEQ_CONTA_CORRENTE_ENTRADA finds no match in the last join and falls out, in
    // line with the IS NOT NULL test of the header query.
    if (tipo == "FAT")
        // The boxes shipped under an item, against the product of the stock the item was drawn from.
        return colunas +
               "SELECT L.SEQUENCIAL_PRODUTO CODIGO_PRODUTO_ORIGEM, CC.SEQUENCIAL_PRODUTO CODIGO_PRODUTO_DESTINO,\r\n"
               "       CC.CODIGO_ALMOXARIFADO, L.QUANTIDADE, L.PESO\r\n"
               "  FROM KODRU_VEN.PEDIDO P, KODRU_VEN.ITEM_PEDIDO IP, KODRU_VEN.ITEM_PEDIDO_LOTE L,\r\n"
               "       KODRU_VEN.CONTA_CORRENTE_PRODUTO CC\r\n"
               " WHERE P.SEQUENCIAL_ROMANEIO = :id_reclassificacao AND :tipo = 'FAT'\r\n"
               "   AND IP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND L.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO\r\n"
               "   AND CC.SEQUENCIAL_CONTA_CORRENTE = IP.SEQ_CONTA_CORRENTE_ENTRADA" +
               fim;
    return "";
}

std::string TReclassificacao::Post_Reclassificacao(const std::string& AId_Reclassificacao, const std::string& AOperacao,
                                                   std::string& Resultado, const std::string& AJsonRetorno,
                                                   const std::string& ATipoReclassificacao) {
    // Stands before the try, so a connection that cannot be opened raises out of this method
    // instead of coming back as text. The global is then not assigned.
    Conexao = new TConexao;
    // Declared straight after the connector, so the returns below need no clean-up of their own.
    Liberador libera{Conexao};
    nlohmann::json documento = nlohmann::json::object();
    if (!Conexao->RecursoHabilitado(kApi, kRecurso)) {
        // Without an enabled resource that has an address, the call counts as done and nothing is
        // sent or logged.
        Resultado = "OK";
        return Resultado;
    }
    try {
        // Text that is not a number becomes 0 instead of raising an exception.
        const double id = StrToFloatDef(Trim(AId_Reclassificacao), 0);
        const std::string sqlCabecalho = SqlReclassificacao(ATipoReclassificacao);
        if (sqlCabecalho.empty()) {
            Resultado = "OK";
            return Resultado;
        }
        // Header and items are opened with the same id and type, over the main connection, so they
        // also see what the caller's open transaction has written.
        auto abre = [&](const std::string& sql) {
            QueryPtr q(new TQuery(nullptr));
            q->DatabaseName = "Data_Base";
            q->SQL.SetText(sql);
            q->ParamByName("id_reclassificacao")->SetAsFloat(id);
            q->ParamByName("tipo")->SetAsString(ATipoReclassificacao);
            q->Open();
            return q;
        };
        QueryPtr cabecalho = abre(sqlCabecalho);
        if (cabecalho->IsEmpty()) {
            Resultado = "OK";
            return Resultado;
        }
        QueryPtr itens = abre(SqlItemReclassificacao(ATipoReclassificacao));
        // A header without items is an error, unlike a missing header. It can happen when each
        // line has equal origin and destination. The handler below turns it into the result, and
        // nothing is sent.
        if (itens->IsEmpty())
            throw Exception("Não foi encontrado o item para a Reclassificacao informada: " + AId_Reclassificacao);

        // Takes the row the query stands on after Open, the first one; the items are then nested
        // in it under "itens".
        nlohmann::json dados = Linha(*cabecalho);
        nlohmann::json lista = nlohmann::json::array();
        for (itens->First(); !itens->Eof(); itens->Next()) lista.push_back(Linha(*itens));
        dados["itens"] = std::move(lista);
        documento = TConexao::RetornaHeadJson("Reclassificacao", TConexao::RetornaOperacao(AOperacao), id);
        documento["dados"] = std::move(dados);

        int status = 0;
        // The method is a POST whatever the operation; AOperacao decides the word in the log. For
        // "D" the document says "delete", the request is a POST and the log reads EXCLUSÃO. The id
        // serves as the log key, by which a later call closes earlier pending rows. The status is
        // not passed on, so an HTTP error shows in the text of Resultado.
        Conexao->RequestJson(kApi, "I", Resultado, AJsonRetorno, AOperacao, status, documento, AId_Reclassificacao,
                             Conexao->RetornaNomeServico(kApi, kRecurso));
    } catch (const std::exception& e) {
        // Replaces what RequestJson may have stored before raising: its JSON error document gives
        // way to the bare message.
        Resultado = e.what();
    }
    return Resultado;
}
