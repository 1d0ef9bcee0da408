// The save's writes of the invoice itself: the issuer's entity, the header, the cattle orders and
// occurrence reports it pays, the supplier codes, conversions and category mappings it teaches,
// and its items with their taxes.

#include <cmath>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include "platform/rtl/Math.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Fechamento.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarRegras.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using vs::xml_import::CodigoSituacao;
using namespace importacao_xml;
using namespace importacao_xml::sql;

// ------------------------------------------------------------------------------------------
// Entity and header

void TQuadroImportacaoXml::InsereCabecalho(double Chave, const std::string& Cliente, const TValores& Proprias) {
    // A return category decides whose code the header carries: a return fills CODIGO_CLIENTE from
    // Cliente and leaves CODIGO_FORNECEDOR null, while other entries do the opposite. A missing or
    // null DEVOLUCAO reads as 0, so the entry counts as a supplier's.
    const bool devolucao = Num(q_CategoriaEntrada, "DEVOLUCAO") != 0;
    const bool cte = vTipoDocumentoXML == "CTe";
    double totalProdutos = 0, servico = 0;
    ValoresServicoEProdutos(servico, totalProdutos);
    // These defaults stand when the look-ups below find no row: the model is written as 0, the
    // connection type and tension group as null.
    Variant modelo = 0.0, ligacao = Variant::Null(), tensao = Variant::Null();
    {
        TConsulta q("SELECT ID_MODELO_DOCUMENTO_EFD, CODIGO FROM KODRU_FIS.MODELO_DOCUMENTO_EFD WHERE CODIGO = :C",
                    {{"C", Variant(Especie)}});
        if (!q->IsEmpty()) {
            modelo = q->Fields[0]->Value();
            std::string codigo = q->Fields[1]->AsString();
            // Only these three models carry a connection type and a tension group, both taken from
            // the company's own parameters and not from the document.
            if (codigo == "06" || codigo == "28" || codigo == "29") {
                TConsulta p("SELECT CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO FROM KODRU_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :E",
                            {{"E", Variant(CodigoEmpresa)}});
                if (!p->IsEmpty()) ligacao = p->Fields[0]->Value(), tensao = p->Fields[1]->Value();
            }
        }
    }
    // Each name here serves twice, as a column of NOTA_ENTRADA and as the bind name of its value,
    // so it must match the table's column exactly. The issue date and DATA_LIVRO lose their time
    // of day through floor, while DATA_ENTRADA keeps whatever the date field holds. A Cliente that
    // is not a number is written as 0, but an amount text that is not a number raises and stops
    // the insert.
    TValores colunas{{"SEQUENCIAL_NOTA_ENTRADA", Variant(Chave)},
                     {"CODIGO_FORNECEDOR", devolucao ? Variant::Null() : Variant(codFornec)},
                     {"CODIGO_CLIENTE", devolucao ? Variant(StrToFloatDef(Cliente, 0)) : Variant::Null()},
                     {"CODIGO_EMPRESA", Variant(CodigoEmpresa)},
                     {"NOTA_ENTRADA", Variant(NumeroNota)},
                     {"SERIE", Variant(Serie)},
                     {"ESPECIE", Variant(EspecieNota(Especie))},
                     {"DATA_EMISSAO", Variant(TDateTime(std::floor(static_cast<double>(edt_DataEmi->Date()))))},
                     {"DATA_ENTRADA", Variant(edt_Data->Date())},
                     {"DESPESAS_ACESSORIAS", Variant(ValorDocumento(DespesasAcessorias))},
                     {"VALOR_TOTAL", Variant(ValorDocumento(ValorTotal))},
                     {"DESCONTOS", Variant(ValorDocumento(Descontos))},
                     {"TOTAL_PRODUTOS", Variant(totalProdutos)},
                     {"VALOR_SERVICO", Variant(servico)},
                     {"SENHA", Variant(ProximaSequencia("KODRU_MAT.SQ_SENHA_NOTA"))},
                     {"VALOR_IPI", Variant(ValorIPICabecalho())},
                     {"FRETE", Variant(ValorDocumento(ValorFrete))},
                     {"SEQUENCIAL_CATEGORIA_ENTRADA", SeqCategoriaEntrada()},
                     {"USUARIO", Variant(UsuarioAtual())},
                     {"TIPO_FRETE", Variant(TipoFrete(cte, ModalidadeFrete()))},
                     {"PESO_BRUTO", Variant(ValorDocumento(PesoBruto))},
                     {"PESO_LIQUIDO", Variant(ValorDocumento(PesoLiquido))},
                     {"ESPECIE_VOLUMES", NuloSeVazio(EspVol)},
                     {"DATA_LIVRO", Variant(TDateTime(std::floor(static_cast<double>(edt_Data->Date()))))},
                     {"SUBSTITUICAO_ICMS", Variant(ValorDocumento(SubstituicaoICMS))},
                     {"UF", NuloSeVazio(UF)},
                     {"PLACA_VEICULO", NuloSeVazio(PlacaTransporte)},
                     {"CHAVE_ACESSO_NFE", NuloSeVazio(SubstituiTexto(ChaveAcessoNFe, "NFe", ""))},
                     {"UF_PLACA", NuloSeVazio(UFTransportadora)},
                     {"ID_MODELO_DOCUMENTO_EFD", modelo},
                     {"CODIGO_TIPO_LIGACAO", ligacao},
                     {"CODIGO_GRUPO_TENSAO", tensao}};
    // The caller's extra columns join the same list. They must not repeat a name from above or one
    // of the fixed columns below, because Oracle refuses an INSERT that names a column twice.
    colunas.insert(colunas.end(), Proprias.begin(), Proprias.end());
    // The column names are this program's own; every value is bound.
    std::string nomes, valores;
    // SERIE, for example, adds "SERIE, " to the names and ":SERIE, " to the values. The trailing
    // comma is wanted, since the fixed columns follow both lists.
    for (const auto& [coluna, valor] : colunas) {
        nomes += coluna + ", ";
        valores += ":" + coluna + ", ";
    }
    // The fixed columns are matched to their literals by position: CONFERIDA gets 'N', SITUACAO
    // 'A', ORIGEM 'M', and so on to DATA_CRIACAO with SYSDATE. A column added to the first list
    // needs its literal at the same place in the second.
    Executa("BEGIN INSERT INTO KODRU_MAT.NOTA_ENTRADA (" + nomes +
                "CONFERIDA, SITUACAO, ORIGEM, CODIGO_INDICE, IMPORTADA, SEQUENCIAL_CONDICAO_PAGAMENTO, BASE_ICMS, ALIQUOTA_ICMS, "
                "VALOR_ICMS, ISENTOS_ICMS, OUTRAS_ICMS, BASE_IPI, ALIQUOTA_IPI, ISENTOS_IPI, OUTRAS_IPI, VALOR_TRANSFERIDO, "
                "COMPLEMENTO, IMPRESSAO_BASE_ICMS, NECESSITA_AJUSTE_MANUAL, ACERTO_PESSOA_JURIDICA, VALOR_IMPOSTO_IMPORTACAO, "
                "DATA_CRIACAO) VALUES (" + valores +
                "'N', 'A', 'M', 1, 1, NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, SYSDATE); END;",
            colunas);
}

// Gives the freight's origin and destination as column and value pairs, the form in which
// InsereCabecalho takes its extra columns. Both names are returned even when a city is unknown,
// with a null value.
TValores TQuadroImportacaoXml::CidadesFrete() {
    auto cidade = [](const std::string& ibge) -> Variant {
        if (Trim(ibge).empty()) return Variant::Null();
        // A code that is not a number is searched as -1 instead of raising, so a malformed
        // municipality does not stop the save here.
        TConsulta q("SELECT ID_CIDADE FROM KODRU_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = :C",
                    {{"C", Variant(StrToFloatDef(Trim(ibge), -1))}});
        return q->IsEmpty() ? Variant::Null() : q->Fields[0]->Value();
    };
    return {{"ORIGEM_FRETE", cidade(cMunicipioOrigem)}, {"DESTINO_FRETE", cidade(cMunicipioDestino)}};
}

// The calculation itself lives in the database package, which receives nothing but the invoice's
// key.
void TQuadroImportacaoXml::AtualizaQuantidadeCaixas(double Chave) {
    Executa("BEGIN kodru_pcp.pkg_ordem_transferencia.atualiza_qtde_cx_nota_entrada(:p_sequencial_nota_entrada); END;",
            {{"p_sequencial_nota_entrada", Variant(Chave)}});
}

// Links the invoice to the cattle orders listed in the grid, one row for each. Nothing is written
// unless the order option is 1 and the grid has rows.
void TQuadroImportacaoXml::GravaOrdensAnimais(double Chave) {
    if (ordem_compra_animais != 1 || RxMemoryOcAnimais->IsEmpty()) return;
    try {
        for (RxMemoryOcAnimais->First(); !RxMemoryOcAnimais->Eof(); RxMemoryOcAnimais->Next())
            Executa("INSERT INTO KODRU_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO (ID_NOTA_ENTRADA_ORD_COMP_GADO, SEQUENCIAL_NOTA_ENTRADA, "
                    "ID_ORDEM_COMPRA_GADO) VALUES (KODRU_MAT.SQ_NOTA_ENTRADA_ORD_COMP_GADO.NEXTVAL, :N, :O)",
                    {{"N", Variant(Chave)}, {"O", RxMemoryOcAnimais->FieldByName("ID_ORDEM_COMPRA_GADO")->Value()}});
    } catch (Exception& e) {
        // The error is raised again with the invoice number in front, so a failure reaches the
        // caller and can be told apart from that of another invoice.
        throw Exception(nNF + " - Operação não realizada! Problemas ao adicionar o Ordem de Compra de Animais!" + e.Message);
    }
}

// Ties the chosen occurrence reports to the invoice, then settles the financial rule from the
// orders behind them. The header must already be in NOTA_ENTRADA: the later UPDATE of the rule
// would otherwise match no row and raise nothing.
void TQuadroImportacaoXml::GravaBoletins(double Chave) {
    if (solicita_boletim_ocorrencia != 1 || RxMemoryBO->IsEmpty()) return;
    try {
        // NOTA_ENTRADA is set to 1 on the reports only when the category has
        // IMPRIME_NOTA_DEVOLUCAO at 0, null or blank.
        const bool marca = Num(q_CategoriaEntrada, "IMPRIME_NOTA_DEVOLUCAO") == 0;
        // NVL matters in the condition: in Oracle a null OPERACAO compared with 'R' is neither
        // true nor false, and such a report would be skipped. A report whose operation is 'R'
        // stays as it was, without an error.
        for (RxMemoryBO->First(); !RxMemoryBO->Eof(); RxMemoryBO->Next())
            Executa(std::string("UPDATE KODRU_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = :N") +
                        (marca ? ", NOTA_ENTRADA = 1" : "") + " WHERE ID_BOLETIM_OCORRENCIA_DEV = :B AND NVL(OPERACAO,' ') <> 'R'",
                    {{"N", Variant(Chave)}, {"B", RxMemoryBO->FieldByName("ID_BOLETIM_OCORRENCIA_DEV")->Value()}});
        if (cxDB_RegraFinanceira->Visible()) {
            // Enabled first, so that a lock left by an earlier invoice does not remain when this
            // one has no card order.
            cxDB_RegraFinanceira->SetEnabled(true);
            // This must follow the loop above, because the query finds the reports through the
            // SEQUENCIAL_NOTA_ENTRADA just written to them.
            if (BoletimComPedidoCartao(Chave)) {
                Executa("UPDATE KODRU_MAT.NOTA_ENTRADA SET REGRA_FINANCEIRA_DEVOLUCAO = 'R' WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                        {{"N", Variant(Chave)}});
                // The form then mirrors the forced rule: the first entry is selected and the user
                // can't change it.
                cxDB_RegraFinanceira->SetItemIndex(0);
                cxDB_RegraFinanceira->SetEnabled(false);
            }
        }
    } catch (Exception& e) {
        throw Exception(nNF + " - Operação não realizada! Problemas ao adicionar o B.O.!" + e.Message);
    }
}

// Follows each report of the invoice to its order and the order's collection type. One order of
// type 'CT' is enough, however many other orders the reports have.
bool TQuadroImportacaoXml::BoletimComPedidoCartao(double Chave) {
    TConsulta q("SELECT 1 FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B, KODRU_VEN.PEDIDO P, KODRU_FIN.ESPECIE_COBRANCA E "
                "WHERE B.SEQUENCIAL_NOTA_ENTRADA = :N AND P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO "
                "AND E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA AND E.TIPO = 'CT'",
                {{"N", Variant(Chave)}});
    return !q->IsEmpty();
}

// ------------------------------------------------------------------------------------------
// Learned mappings

const TQuadroImportacaoXml::TMateriaisGravacao& TQuadroImportacaoXml::MateriaisGravacao() {
    // While a save is running the list is built once and shared by the methods that learn from the
    // rows; outside a save each call builds it again, since the grid may have changed. A rebuild
    // replaces the object, so a reference obtained from an earlier call must not be used after it.
    if (!materiaisGravacao_ || !gravando_) {
        materiaisGravacao_.emplace();
        // ListaMateriais returns the marker text and fills valores with the matching values, so
        // the two must stay together. It also walks the grid to its end, which is why callers ask
        // for the list before starting their own walk.
        materiaisGravacao_->lista = ListaMateriais(RxMemoryData, materiaisGravacao_->valores);
    }
    return *materiaisGravacao_;
}

// Stores the supplier's own code for each row's material: a material without a row for this
// supplier gets one, and otherwise the code of its first row is replaced when it differs. The
// known codes are read in one query before the walk, so most of the work per row needs no further
// look-up.
void TQuadroImportacaoXml::AprendeProdutosFornecedor() {
    // The supplier's first code of every material, read at once; a material written below is
    // read again when another row has it.
    std::map<double, std::optional<std::string>> primeiros;
    {
        const TMateriaisGravacao& materiais = MateriaisGravacao();
        const std::string& lista = materiais.lista;
        // The list is empty when no row holds a numeric material, and an IN with nothing between
        // its parentheses is not valid SQL.
        if (!lista.empty()) {
            // Copied because :F is added below. The shared list must keep just the material
            // markers, as the conversions' query binds it without a supplier.
            TValores valores = materiais.valores;
            // Each material starts with an empty entry, meaning "asked for, no row found". That
            // differs from having no entry, which sends the walk to the single query.
            for (const auto& [nome, valor] : valores) primeiros.emplace(valor.AsFloat(), std::nullopt);
            valores.push_back({"F", Variant(codFornec)});
            TConsulta q("SELECT CODIGO_MATERIAL, CODIGO_MATERIAL_FORNECEDOR FROM KODRU_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL IN (" +
                            lista + ") AND CODIGO_FORNECEDOR = :F ORDER BY CODIGO_MATERIAL, SEQUENCIAL_MATERIAL_FORNECEDOR",
                        valores);
            for (q->First(); !q->Eof(); q->Next()) {
                // The rows come in sequence order and only the first sets the entry: codes "A1"
                // and then "A2" for one material leave "A1". A null code is kept as an empty text,
                // so the material still counts as having a row and is updated, not inserted again.
                auto& p = primeiros[q->Fields[0]->AsFloat()];
                if (!p) p = q->Fields[1]->AsString();
            }
        }
    }
    // The rows' fields, found once: the walk neither closes nor reopens the grid.
    TField* const produtoDe = RxMemoryData->FindField("ProdutoDe");
    TField* const produtoPara = RxMemoryData->FindField("ProdutoPara");
    TField* const descricaoPara = RxMemoryData->FindField("DescricaoProdutoPara");
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        // Learned as written: the look-up of the next import compares the code as the
        // document gives it, so "TV-4105" must stay "TV-4105" (and "A-1" never meets "B-1").
        const std::string de = Txt(produtoDe);
        // The reduced form serves this test alone: a code from which SomenteNumeros leaves nothing
        // is not learned, and any other is stored unchanged.
        if (SomenteNumeros(de).empty()) continue;
        // Raises when the material is not a number. It comes after the test above, so a row
        // skipped there may still lack its material.
        const double material = StrToFloat(Txt(produtoPara));
        std::optional<std::string> primeiro;
        if (auto it = primeiros.find(material); it != primeiros.end()) {
            primeiro = it->second;
            primeiros.erase(it);  // a second row of the material reads what this one leaves
        } else {
            // Reached by a later row of the same material, so it sees the code that the earlier
            // row has just inserted or updated.
            TConsulta q("SELECT CODIGO_MATERIAL_FORNECEDOR FROM KODRU_MAT.MATERIAL_FORNECEDOR "
                        "WHERE CODIGO_MATERIAL = :M AND CODIGO_FORNECEDOR = :F ORDER BY SEQUENCIAL_MATERIAL_FORNECEDOR",
                        {{"M", Variant(material)}, {"F", Variant(codFornec)}});
            if (!q->IsEmpty()) primeiro = q->Fields[0]->AsString();
        }
        if (primeiro) {
            const std::string atual = *primeiro;
            // The NOT EXISTS keeps one code from standing twice for a material. If it has rows
            // "A1" and "B2" and the document says "B2", the first code differs but nothing
            // changes, because "B2" is already there. NVL on both sides lets an empty old code
            // match, as Oracle holds an empty text as null.
            if (atual != de)
                Executa("UPDATE KODRU_MAT.MATERIAL_FORNECEDOR SET CODIGO_MATERIAL_FORNECEDOR = :DE WHERE CODIGO_FORNECEDOR = :F "
                        "AND CODIGO_MATERIAL = :M AND NVL(CODIGO_MATERIAL_FORNECEDOR, ' ') = NVL(:ATUAL, ' ') AND NOT EXISTS "
                        "(SELECT 1 FROM KODRU_MAT.MATERIAL_FORNECEDOR X WHERE X.CODIGO_FORNECEDOR = :F AND X.CODIGO_MATERIAL = :M "
                        "AND X.CODIGO_MATERIAL_FORNECEDOR = :DE)",
                        {{"DE", Variant(de)}, {"F", Variant(codFornec)}, {"M", Variant(material)}, {"ATUAL", NuloSeVazio(atual)}});
        } else {
            // The unit is taken from the material's own record, not from the document's unit.
            Executa("INSERT INTO KODRU_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, CODIGO_MATERIAL, "
                    "DESCRICAO, CODIGO_UNIDADE_MEDIDA, CODIGO_MATERIAL_FORNECEDOR) SELECT KODRU_MAT.SQ_MATERIAL_FORNECEDOR.NEXTVAL, :F, "
                    ":M, :D, (SELECT CODIGO_UNIDADE_MEDIDA FROM KODRU_MAT.MATERIAL WHERE CODIGO_MATERIAL = :M), :DE FROM DUAL",
                    {{"F", Variant(codFornec)}, {"M", Variant(material)}, {"D", NuloSeVazio(Txt(descricaoPara))},
                     {"DE", Variant(de)}});
        }
    }
}

// Learns two things from the rows: the conversion factor of each material and unit, and, under the
// chosen entry category, how the document's CFOP and tax situations translate to the ones used
// here. Both are written so that a later row of the same key replaces the value of an earlier one.
void TQuadroImportacaoXml::AprendeConversoesEMapeamentos() {
    // A category text that is not a number gives 0, and the mappings are then written under
    // category 0.
    const double categoria = StrToFloatDef(Trim(edt_CategoriaEntrada->Text()), 0);
    // A mapping an earlier item of this save already found and set to the same value is not
    // written again: the items of a document repeat a few CFOPs and situations.
    // (The names are literals: a mapping found again builds no statement text.)
    std::map<std::pair<std::string_view, std::string>, std::string> gravados;
    // Updates the mapping and inserts it when no row was there. The key in gravados can leave out
    // the category, which is the same for the whole call. It holds a view of the table name, so
    // Tabela must be a literal or other text that outlives the map.
    auto mapeia = [&](std::string_view tabela, const char* id, const char* seq, const char* colDe, const char* colPara,
                      const Variant& de, const Variant& para) {
        std::pair<std::string_view, std::string> chave{tabela, VarToStr(de)};
        std::string valorPara = VarToStr(para);
        // With three items mapping 5102 to 1102, where the row exists, the first runs the UPDATE
        // and the other two return here. An item mapping 5102 to 1403 differs in value and is
        // written.
        if (auto it = gravados.find(chave); it != gravados.end() && it->second == valorPara) return;
        const std::string t(tabela);
        int n = Executa("UPDATE KODRU_MAT." + t + " SET " + colPara + " = :PARA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C AND " +
                            colDe + " = :DE",
                        {{"PARA", para}, {"C", Variant(categoria)}, {"DE", de}});
        // Only rows found are sure to be found again (an empty code matches none).
        if (n > 0) gravados[std::move(chave)] = std::move(valorPara);
        // A mapping inserted here is not remembered yet: the next item with the same code runs the
        // UPDATE once, finds the row and is remembered from then on.
        if (n == 0)
            Executa("INSERT INTO KODRU_MAT." + t + " (" + id + ", SEQUENCIAL_CATEGORIA_ENTRADA, " + colDe + ", " + colPara +
                        ") VALUES (KODRU_MAT." + seq + ".NEXTVAL, :C, :DE, :PARA)",
                    {{"C", Variant(categoria)}, {"DE", de}, {"PARA", para}});
    };
    // The default mark of every conversion of the rows' materials, read at once (by material and
    // unit in capitals, a pair's first row in the key's order); a conversion inserted below is
    // not a default one.
    std::map<std::pair<double, std::string>, double> padroes;
    // The materials covered by the query below. For these, a pair absent from padroes means that
    // no conversion exists; for others it would only mean that nobody looked.
    std::set<double> lidos;
    {
        const auto& [lista, valores] = MateriaisGravacao();
        if (!lista.empty()) {
            TConsulta q("SELECT CODIGO_MATERIAL, UPPER(UNIDADE_MEDIDA_CONVERSAO), NVL(UNIDADE_DEFAULT,0) FROM KODRU_MAT.CONVERSAO_UNIDADE "
                        "WHERE CODIGO_MATERIAL IN (" + lista + ") ORDER BY CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO",
                        valores);
            for (q->First(); !q->Eof(); q->Next())
                padroes.emplace(std::pair{q->Fields[0]->AsFloat(), q->Fields[1]->AsString()}, q->Fields[2]->AsFloat());
            for (const auto& [nome, valor] : valores) lidos.insert(valor.AsFloat());
        }
    }
    // The rows' fields, found once: the walk neither closes nor reopens the grid.
    auto campo = [&](const char* Nome) { return RxMemoryData->FindField(Nome); };
    TField *const unidadeMedida = campo("UnidadeMedida"), *const produtoPara = campo("ProdutoPara"),
                  *const fator = campo("FatorConversao"), *const agrupar = campo("AgruparMaterial"), *const cfopDe = campo("CfopDe"),
                  *const cfopPara = campo("CfopPara"), *const icmsDe = campo("IcmsDe"), *const icmsPara = campo("IcmsPara"),
                  *const ipiDe = campo("IpiDe"), *const ipiPara = campo("IpiPara"), *const cofinsDe = campo("CofinsDe"),
                  *const cofinsPara = campo("CofinsPara");
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        // Put in capitals to match the UPPER of the queries, so "cx" and "CX" share one
        // conversion.
        const std::string unidade = UpperCase(Txt(unidadeMedida));
        // Read before the unit is tested, so each row needs a numeric material here, even one
        // without a unit.
        const Variant material = Variant(StrToFloat(Txt(produtoPara)));
        if (!unidade.empty()) {
            std::optional<double> padrao;
            const std::pair<double, std::string> chave{material.AsFloat(), unidade};
            // The single query below serves a material that the shared list does not hold, which
            // can happen because that list is kept for the whole save.
            if (lidos.count(chave.first)) {
                if (auto it = padroes.find(chave); it != padroes.end()) padrao = it->second;
            } else {
                TConsulta q("SELECT NVL(UNIDADE_DEFAULT,0) FROM KODRU_MAT.CONVERSAO_UNIDADE WHERE CODIGO_MATERIAL = :M AND "
                            "UPPER(UNIDADE_MEDIDA_CONVERSAO) = :U",
                            {{"M", material}, {"U", Variant(unidade)}});
                if (!q->IsEmpty()) padrao = q->Fields[0]->AsFloat();
            }
            // No row means insert, a row with mark 0 takes the new factor, and a row with mark 1,
            // the material's default unit, keeps the factor it has.
            if (!padrao) {
                Executa("INSERT INTO KODRU_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, "
                        "UNIDADE_DEFAULT) VALUES (:M, :U, :F, 0)",
                        {{"M", material}, {"U", Variant(unidade)}, {"F", Variant(Num(fator))}});
                // Remembered so that the next row of this pair updates instead of inserting a
                // duplicate. Material 10 in "CX" with factor 12 and then 24 gives one insert with
                // 12 and one update to 24.
                padroes.emplace(chave, 0.0);
            } else if (*padrao != 1)
                Executa("UPDATE KODRU_MAT.CONVERSAO_UNIDADE SET FATOR_CONVERSAO = :F WHERE CODIGO_MATERIAL = :M AND "
                        "UPPER(UNIDADE_MEDIDA_CONVERSAO) = :U",
                        {{"M", material}, {"U", Variant(unidade)}, {"F", Variant(Num(fator))}});
        }
        // A row marked for grouping teaches its conversion above but no mappings, since it joins
        // another row's item instead of making one by its own codes.
        if (Marcado(agrupar)) continue;
        mapeia("DEPARA_NATUREZA_OPERACAO", "ID_DEPARA_NATUREZA_OPERACAO", "SQ_DEPARA_NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO_DE",
               "CODIGO_NATUREZA_OPERACAO_PARA", Variant(Txt(cfopDe)), Variant(Txt(cfopPara)));
        // An empty ICMS code in the document is learned under "000", so it has a key that can be
        // found again.
        mapeia("DEPARA_SITUACAO_TRIBUTARIA", "ID_DEPARA_ST", "SQ_DEPARA_SITUACAO_TRIBUTARIA", "CODIGO_ST_DE", "CODIGO_ST_PARA",
               Variant(CodigoIcmsDe(Txt(icmsDe))), Variant(Txt(icmsPara)));
        // Both sides go through the situation code's common form, and an empty document code is
        // learned as "049".
        mapeia("DEPARA_SITUACAO_TRIBUTARIA_IPI", "ID_DEPARA_ST_IPI", "SQ_DEPARA_ST_IPI", "CODIGO_SITUACAO_IPI_DE",
               "CODIGO_SITUACAO_IPI_PARA", Variant(CodigoIpiDe(Txt(ipiDe))),
               Variant(CodigoSituacao(Txt(ipiPara))));
        // Unlike the other mappings, this one is skipped when the document gives no code, as no
        // substitute code is used for it.
        if (!Nulo(cofinsDe))
            mapeia("DEPARA_ST_PIS_COFINS", "ID_DEPARA_ST_PIS_COFINS", "SQ_DEPARA_ST_PIS_COFINS", "CODIGO_ST_PIS_COFINS_DE",
                   "CODIGO_ST_PIS_COFINS_PARA", Variant(Txt(cofinsDe)), Variant(Txt(cofinsPara)));
    }
}

// ------------------------------------------------------------------------------------------
// Items
