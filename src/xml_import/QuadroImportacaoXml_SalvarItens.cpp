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

namespace {


Variant ValorOuNulo(const std::string& Texto) {
    return Trim(Texto).empty() ? Variant::Null() : Variant(ValorDocumento(Texto));
}

// A tax situation's row by its code (empty without one); read once per code while the save's
// catalogue run lives.
std::vector<Variant> Situacao(const std::string& Tabela, const std::string& Sql, const std::string& Codigo) {
    return LinhaCatalogo(Tabela, Sql, Codigo, [&](TQuery& q) { q.ParamByName("C")->SetValue(Variant(Codigo)); });
}

double NumeroLido(const Variant& v) { return v.IsNullOrEmpty() ? 0 : v.AsFloat(); }

// The materials of the rows as the list :M1 .. :Mn of a statement, and the list's text.
std::string ListaMateriais(TDataSet* Linhas, TValores& Valores) {
    std::set<double> vistos;
    for (Linhas->First(); !Linhas->Eof(); Linhas->Next()) {
        double m = 0;
        if (TryStrToFloat(Txt(Linhas, "ProdutoPara"), m) && vistos.insert(m).second)
            Valores.push_back({"M" + std::to_string(Valores.size() + 1), Variant(m)});
    }
    return vs::xml_import::Marcadores("M", static_cast<int>(Valores.size()));
}

}  // namespace

// ------------------------------------------------------------------------------------------
// Entity and header

std::string TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::BuscaEntidade() {
    std::string cliente;
    if (Num(q_CategoriaEntrada, "DEVOLUCAO") == 1) {
        TConsulta q("SELECT CODIGO_CLIENTE FROM KODRU_FIN.CLIENTE WHERE ID_ENTIDADE = :ID", {{"ID", Variant(IdEntidade)}});
        if (q->IsEmpty())
            throw Exception(nNF + " - Atenção! Para notas de devolução a entidade cadastrada deve ser um Cliente.");
        cliente = q->Fields[0]->AsString();
    } else {
        TConsulta q("SELECT CODIGO_FORNECEDOR FROM KODRU_MAT.FORNECEDOR WHERE ID_ENTIDADE = :ID", {{"ID", Variant(IdEntidade)}});
        if (q->IsEmpty()) {
            codFornec = 0;
            throw Exception(nNF + " - Atenção! Para notas de entrada a entidade cadastrada deve ser um Fornecedor.");
        }
        codFornec = q->Fields[0]->AsFloat();
        codigo_fornecedor = codFornec;
    }
    if (EntidadeAtiva(IdEntidade) != 1)
        throw Exception(nNF + " - Atenção! Esse Fornecedor encontra-se inativado no Sistema. Verificar o Cadastro de Entidades!");
    RxMemoryData->SortOnFields("ProdutoPara");
    return cliente;
}

// A service category writes the service value (a CT-e's, else the products') and no products.
void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ValoresServicoEProdutos(double& Servico, double& Produtos) {
    Produtos = ValorDocumento(TotalProdutos);
    Servico = 0;
    if (vCategoriaServico != 0) {
        Servico = StrToFloat(SubstituiTexto(vTipoDocumentoXML == "CTe" ? valorServico : TotalProdutos, ".", ","));
        Produtos = 0;
    }
}

double TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::ValorIPICabecalho() { return ValorDocumento(ValorIPINota); }

double TQuadroImportacaoXml::GravaCabecalho(const std::string& Cliente) {
    const double chave = ProximaSequencia("KODRU_MAT.SQ_NOTA_ENTRADA");
    if (F_Nota_Entrada_Detalhe_Novo && F_Nota_Entrada_Detalhe_Novo->Fechamento)
        F_Nota_Entrada_Detalhe_Novo->Fechamento->SequenceNotaEntradaImportacao = chave;
    const bool devolucao = Num(q_CategoriaEntrada, "DEVOLUCAO") != 0;
    const bool cte = vTipoDocumentoXML == "CTe";
    double totalProdutos = 0, servico = 0;
    ValoresServicoEProdutos(servico, totalProdutos);
    Variant modelo = 0.0, ligacao = Variant::Null(), tensao = Variant::Null();
    {
        TConsulta q("SELECT ID_MODELO_DOCUMENTO_EFD, CODIGO FROM KODRU_FIS.MODELO_DOCUMENTO_EFD WHERE CODIGO = :C",
                    {{"C", Variant(Especie)}});
        if (!q->IsEmpty()) {
            modelo = q->Fields[0]->Value();
            std::string codigo = q->Fields[1]->AsString();
            if (codigo == "06" || codigo == "28" || codigo == "29") {
                TConsulta p("SELECT CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO FROM KODRU_MAT.PARAMETRO_MATERIAIS WHERE CODIGO_EMPRESA = :E",
                            {{"E", Variant(CodigoEmpresa)}});
                if (!p->IsEmpty()) ligacao = p->Fields[0]->Value(), tensao = p->Fields[1]->Value();
            }
        }
    }
    auto cidade = [](const std::string& ibge) -> Variant {
        if (Trim(ibge).empty()) return Variant::Null();
        TConsulta q("SELECT ID_CIDADE FROM KODRU_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = :C",
                    {{"C", Variant(StrToFloatDef(Trim(ibge), -1))}});
        return q->IsEmpty() ? Variant::Null() : q->Fields[0]->Value();
    };
    const bool contrato = contrato_despesa == 1;
    Executa(
        "BEGIN INSERT INTO KODRU_MAT.NOTA_ENTRADA (SEQUENCIAL_NOTA_ENTRADA, CODIGO_FORNECEDOR, CODIGO_CLIENTE, CODIGO_EMPRESA, "
        "NOTA_ENTRADA, SERIE, ESPECIE, DATA_EMISSAO, DATA_ENTRADA, DESPESAS_ACESSORIAS, VALOR_TOTAL, DESCONTOS, TOTAL_PRODUTOS, "
        "VALOR_SERVICO, SENHA, VALOR_IPI, FRETE, SEQUENCIAL_CATEGORIA_ENTRADA, USUARIO, TIPO_FRETE, PESO_BRUTO, PESO_LIQUIDO, "
        "ESPECIE_VOLUMES, DATA_LIVRO, SUBSTITUICAO_ICMS, UF, PLACA_VEICULO, CHAVE_ACESSO_NFE, UF_PLACA, ID_MODELO_DOCUMENTO_EFD, "
        "CODIGO_TIPO_LIGACAO, CODIGO_GRUPO_TENSAO, ORIGEM_FRETE, DESTINO_FRETE, ID_MODALIDADE_TRANSPORTE, ID_CONTRATO, "
        "VENCIMENTO_PARCELA, VALOR_FCP_ST, VALOR_FCP_ST_RET, CONFERIDA, SITUACAO, ORIGEM, CODIGO_INDICE, IMPORTADA, "
        "SEQUENCIAL_CONDICAO_PAGAMENTO, BASE_ICMS, ALIQUOTA_ICMS, VALOR_ICMS, ISENTOS_ICMS, OUTRAS_ICMS, BASE_IPI, ALIQUOTA_IPI, "
        "ISENTOS_IPI, OUTRAS_IPI, VALOR_TRANSFERIDO, COMPLEMENTO, IMPRESSAO_BASE_ICMS, NECESSITA_AJUSTE_MANUAL, "
        "ACERTO_PESSOA_JURIDICA, VALOR_IMPOSTO_IMPORTACAO, DATA_CRIACAO) VALUES (:SEQ, :FORN, :CLI, :EMP, :NOTA, :SERIE, :ESPECIE, "
        ":EMISSAO, :ENTRADA, :DESPESAS, :TOTAL, :DESCONTOS, :PRODUTOS, :SERVICO, :SENHA, :IPI, :FRETE, :CATEGORIA, :USUARIO, "
        ":TIPO_FRETE, :PESO_BRUTO, :PESO_LIQUIDO, :ESPVOL, :LIVRO, :ST, :UF, :PLACA, :CHAVE, :UF_PLACA, :MODELO, :LIGACAO, "
        ":TENSAO, :ORIGEM_FRETE, :DESTINO_FRETE, :MODALIDADE, :CONTRATO, :VENCIMENTO, :FCP_ST, :FCP_ST_RET, 'N', 'A', 'M', 1, 1, "
        "NULL, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, SYSDATE); END;",
        {{"SEQ", Variant(chave)},
         {"FORN", devolucao ? Variant::Null() : Variant(codFornec)},
         {"CLI", devolucao ? Variant(StrToFloatDef(Cliente, 0)) : Variant::Null()},
         {"EMP", Variant(CodigoEmpresa)},
         {"NOTA", Variant(NumeroNota)},
         {"SERIE", Variant(Serie)},
         {"ESPECIE", Variant(EspecieNota(Especie))},
         {"EMISSAO", Variant(TDateTime(std::floor(static_cast<double>(edt_DataEmi->Date()))))},
         {"ENTRADA", Variant(edt_Data->Date())},
         {"DESPESAS", Variant(ValorDocumento(DespesasAcessorias))},
         {"TOTAL", Variant(ValorDocumento(ValorTotal))},
         {"DESCONTOS", Variant(ValorDocumento(Descontos))},
         {"PRODUTOS", Variant(totalProdutos)},
         {"SERVICO", Variant(servico)},
         {"SENHA", Variant(ProximaSequencia("KODRU_MAT.SQ_SENHA_NOTA"))},
         {"IPI", Variant(ValorIPICabecalho())},
         {"FRETE", Variant(ValorDocumento(ValorFrete))},
         {"CATEGORIA", SeqCategoriaEntrada()},
         {"USUARIO", Variant(UsuarioAtual())},
         {"TIPO_FRETE", Variant(TipoFrete(cte, ModalidadeFrete()))},
         {"PESO_BRUTO", Variant(ValorDocumento(PesoBruto))},
         {"PESO_LIQUIDO", Variant(ValorDocumento(PesoLiquido))},
         {"ESPVOL", NuloSeVazio(EspVol)},
         {"LIVRO", Variant(TDateTime(std::floor(static_cast<double>(edt_Data->Date()))))},
         {"ST", Variant(ValorDocumento(SubstituicaoICMS))},
         {"UF", NuloSeVazio(UF)},
         {"PLACA", NuloSeVazio(PlacaTransporte)},
         {"CHAVE", NuloSeVazio(SubstituiTexto(ChaveAcessoNFe, "NFe", ""))},
         {"UF_PLACA", NuloSeVazio(UFTransportadora)},
         {"MODELO", modelo},
         {"LIGACAO", ligacao},
         {"TENSAO", tensao},
         {"ORIGEM_FRETE", cidade(cMunicipioOrigem)},
         {"DESTINO_FRETE", cidade(cMunicipioDestino)},
         {"MODALIDADE", vIdModalidadeTransporte >= 1 ? Variant(static_cast<double>(vIdModalidadeTransporte)) : Variant::Null()},
         {"CONTRATO", contrato ? Variant(StrToFloatDef(Trim(edtContrato->Text()), 0)) : Variant::Null()},
         {"VENCIMENTO", contrato && !edtDataVencimento->EditValue().IsNullOrEmpty() ? Variant(edtDataVencimento->Date())
                                                                                     : Variant::Null()},
         {"FCP_ST", ValorOuNulo(Valor_FCP_ST)},
         {"FCP_ST_RET", ValorOuNulo(Valor_FCP_ST_RET)}});
    return chave;
}

void TQuadroImportacaoXml::GravaOrdensAnimais(double Chave) {
    if (ordem_compra_animais != 1 || RxMemoryOcAnimais->IsEmpty()) return;
    try {
        for (RxMemoryOcAnimais->First(); !RxMemoryOcAnimais->Eof(); RxMemoryOcAnimais->Next())
            Executa("INSERT INTO KODRU_MAT.NOTA_ENTRADA_ORDEM_COMPRA_GADO (ID_NOTA_ENTRADA_ORD_COMP_GADO, SEQUENCIAL_NOTA_ENTRADA, "
                    "ID_ORDEM_COMPRA_GADO) VALUES (KODRU_MAT.SQ_NOTA_ENTRADA_ORD_COMP_GADO.NEXTVAL, :N, :O)",
                    {{"N", Variant(Chave)}, {"O", RxMemoryOcAnimais->FieldByName("ID_ORDEM_COMPRA_GADO")->Value()}});
    } catch (Exception& e) {
        throw Exception(nNF + " - Operação não realizada! Problemas ao adicionar o Ordem de Compra de Animais!" + e.Message);
    }
}

void TQuadroImportacaoXml::GravaBoletins(double Chave) {
    if (solicita_boletim_ocorrencia != 1 || RxMemoryBO->IsEmpty()) return;
    try {
        const bool marca = Num(q_CategoriaEntrada, "IMPRIME_NOTA_DEVOLUCAO") == 0;
        for (RxMemoryBO->First(); !RxMemoryBO->Eof(); RxMemoryBO->Next())
            Executa(std::string("UPDATE KODRU_VEN.BOLETIM_OCORRENCIA_DEV SET SEQUENCIAL_NOTA_ENTRADA = :N") +
                        (marca ? ", NOTA_ENTRADA = 1" : "") + " WHERE ID_BOLETIM_OCORRENCIA_DEV = :B AND NVL(OPERACAO,' ') <> 'R'",
                    {{"N", Variant(Chave)}, {"B", RxMemoryBO->FieldByName("ID_BOLETIM_OCORRENCIA_DEV")->Value()}});
        if (cxDB_RegraFinanceira->Visible()) {
            cxDB_RegraFinanceira->SetEnabled(true);
            if (BoletimComPedidoCartao(Chave)) {
                Executa("UPDATE KODRU_MAT.NOTA_ENTRADA SET REGRA_FINANCEIRA_DEVOLUCAO = 'R' WHERE SEQUENCIAL_NOTA_ENTRADA = :N",
                        {{"N", Variant(Chave)}});
                cxDB_RegraFinanceira->SetItemIndex(0);
                cxDB_RegraFinanceira->SetEnabled(false);
            }
        }
    } catch (Exception& e) {
        throw Exception(nNF + " - Operação não realizada! Problemas ao adicionar o B.O.!" + e.Message);
    }
}

bool TQuadroImportacaoXml::BoletimComPedidoCartao(double Chave) {
    TConsulta q("SELECT 1 FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B, KODRU_VEN.PEDIDO P, KODRU_FIN.ESPECIE_COBRANCA E "
                "WHERE B.SEQUENCIAL_NOTA_ENTRADA = :N AND P.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO "
                "AND E.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA AND E.TIPO = 'CT'",
                {{"N", Variant(Chave)}});
    return !q->IsEmpty();
}

// ------------------------------------------------------------------------------------------
// Learned mappings

void TQuadroImportacaoXml::AprendeProdutosFornecedor() {
    // The supplier's first code of every material, read at once; a material written below is
    // read again when another row has it.
    std::map<double, std::optional<std::string>> primeiros;
    {
        TValores valores;
        const std::string lista = ListaMateriais(RxMemoryData, valores);
        if (!lista.empty()) {
            for (const auto& [nome, valor] : valores) primeiros.emplace(valor.AsFloat(), std::nullopt);
            valores.push_back({"F", Variant(codFornec)});
            TConsulta q("SELECT CODIGO_MATERIAL, CODIGO_MATERIAL_FORNECEDOR FROM KODRU_MAT.MATERIAL_FORNECEDOR WHERE CODIGO_MATERIAL IN (" +
                            lista + ") AND CODIGO_FORNECEDOR = :F ORDER BY CODIGO_MATERIAL, SEQUENCIAL_MATERIAL_FORNECEDOR",
                        valores);
            for (q->First(); !q->Eof(); q->Next()) {
                auto& p = primeiros[q->Fields[0]->AsFloat()];
                if (!p) p = q->Fields[1]->AsString();
            }
        }
    }
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        // Learned as written: the look-up of the next import compares the code as the
        // document gives it, so "TV-4105" must stay "TV-4105" (and "A-1" never meets "B-1").
        const std::string de = Txt(RxMemoryData, "ProdutoDe");
        if (SomenteNumeros(de).empty()) continue;
        const double material = StrToFloat(Txt(RxMemoryData, "ProdutoPara"));
        std::optional<std::string> primeiro;
        if (auto it = primeiros.find(material); it != primeiros.end()) {
            primeiro = it->second;
            primeiros.erase(it);  // a second row of the material reads what this one leaves
        } else {
            TConsulta q("SELECT CODIGO_MATERIAL_FORNECEDOR FROM KODRU_MAT.MATERIAL_FORNECEDOR "
                        "WHERE CODIGO_MATERIAL = :M AND CODIGO_FORNECEDOR = :F ORDER BY SEQUENCIAL_MATERIAL_FORNECEDOR",
                        {{"M", Variant(material)}, {"F", Variant(codFornec)}});
            if (!q->IsEmpty()) primeiro = q->Fields[0]->AsString();
        }
        if (primeiro) {
            const std::string atual = *primeiro;
            if (atual != de)
                Executa("UPDATE KODRU_MAT.MATERIAL_FORNECEDOR SET CODIGO_MATERIAL_FORNECEDOR = :DE WHERE CODIGO_FORNECEDOR = :F "
                        "AND CODIGO_MATERIAL = :M AND NVL(CODIGO_MATERIAL_FORNECEDOR, ' ') = NVL(:ATUAL, ' ') AND NOT EXISTS "
                        "(SELECT 1 FROM KODRU_MAT.MATERIAL_FORNECEDOR X WHERE X.CODIGO_FORNECEDOR = :F AND X.CODIGO_MATERIAL = :M "
                        "AND X.CODIGO_MATERIAL_FORNECEDOR = :DE)",
                        {{"DE", Variant(de)}, {"F", Variant(codFornec)}, {"M", Variant(material)}, {"ATUAL", NuloSeVazio(atual)}});
        } else {
            Executa("INSERT INTO KODRU_MAT.MATERIAL_FORNECEDOR (SEQUENCIAL_MATERIAL_FORNECEDOR, CODIGO_FORNECEDOR, CODIGO_MATERIAL, "
                    "DESCRICAO, CODIGO_UNIDADE_MEDIDA, CODIGO_MATERIAL_FORNECEDOR) SELECT KODRU_MAT.SQ_MATERIAL_FORNECEDOR.NEXTVAL, :F, "
                    ":M, :D, (SELECT CODIGO_UNIDADE_MEDIDA FROM KODRU_MAT.MATERIAL WHERE CODIGO_MATERIAL = :M), :DE FROM DUAL",
                    {{"F", Variant(codFornec)}, {"M", Variant(material)}, {"D", NuloSeVazio(Txt(RxMemoryData, "DescricaoProdutoPara"))},
                     {"DE", Variant(de)}});
        }
    }
}

void TQuadroImportacaoXml::AprendeConversoesEMapeamentos() {
    const double categoria = StrToFloatDef(Trim(edt_CategoriaEntrada->Text()), 0);
    // A mapping an earlier item of this save already found and set to the same value is not
    // written again: the items of a document repeat a few CFOPs and situations.
    std::map<std::pair<std::string, std::string>, std::string> gravados;
    auto mapeia = [&](const std::string& tabela, const std::string& id, const std::string& seq, const std::string& colDe,
                      const std::string& colPara, const Variant& de, const Variant& para) {
        const std::pair<std::string, std::string> chave{tabela, VarToStr(de)};
        if (auto it = gravados.find(chave); it != gravados.end() && it->second == VarToStr(para)) return;
        int n = Executa("UPDATE KODRU_MAT." + tabela + " SET " + colPara + " = :PARA WHERE SEQUENCIAL_CATEGORIA_ENTRADA = :C AND " +
                            colDe + " = :DE",
                        {{"PARA", para}, {"C", Variant(categoria)}, {"DE", de}});
        // Only rows found are sure to be found again (an empty code matches none).
        if (n > 0) gravados[chave] = VarToStr(para);
        if (n == 0)
            Executa("INSERT INTO KODRU_MAT." + tabela + " (" + id + ", SEQUENCIAL_CATEGORIA_ENTRADA, " + colDe + ", " + colPara +
                        ") VALUES (KODRU_MAT." + seq + ".NEXTVAL, :C, :DE, :PARA)",
                    {{"C", Variant(categoria)}, {"DE", de}, {"PARA", para}});
    };
    // The default mark of every conversion of the rows' materials, read at once (by material and
    // unit in capitals, a pair's first row in the key's order); a conversion inserted below is
    // not a default one.
    std::map<std::pair<double, std::string>, double> padroes;
    std::set<double> lidos;
    {
        TValores valores;
        const std::string lista = ListaMateriais(RxMemoryData, valores);
        if (!lista.empty()) {
            TConsulta q("SELECT CODIGO_MATERIAL, UPPER(UNIDADE_MEDIDA_CONVERSAO), NVL(UNIDADE_DEFAULT,0) FROM KODRU_MAT.CONVERSAO_UNIDADE "
                        "WHERE CODIGO_MATERIAL IN (" + lista + ") ORDER BY CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO",
                        valores);
            for (q->First(); !q->Eof(); q->Next())
                padroes.emplace(std::pair{q->Fields[0]->AsFloat(), q->Fields[1]->AsString()}, q->Fields[2]->AsFloat());
            for (const auto& [nome, valor] : valores) lidos.insert(valor.AsFloat());
        }
    }
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        const std::string unidade = UpperCase(Txt(RxMemoryData, "UnidadeMedida"));
        const Variant material = Variant(StrToFloat(Txt(RxMemoryData, "ProdutoPara")));
        if (!unidade.empty()) {
            std::optional<double> padrao;
            const std::pair<double, std::string> chave{material.AsFloat(), unidade};
            if (lidos.count(chave.first)) {
                if (auto it = padroes.find(chave); it != padroes.end()) padrao = it->second;
            } else {
                TConsulta q("SELECT NVL(UNIDADE_DEFAULT,0) FROM KODRU_MAT.CONVERSAO_UNIDADE WHERE CODIGO_MATERIAL = :M AND "
                            "UPPER(UNIDADE_MEDIDA_CONVERSAO) = :U",
                            {{"M", material}, {"U", Variant(unidade)}});
                if (!q->IsEmpty()) padrao = q->Fields[0]->AsFloat();
            }
            if (!padrao) {
                Executa("INSERT INTO KODRU_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO, "
                        "UNIDADE_DEFAULT) VALUES (:M, :U, :F, 0)",
                        {{"M", material}, {"U", Variant(unidade)}, {"F", Variant(Num(RxMemoryData, "FatorConversao"))}});
                padroes.emplace(chave, 0.0);
            } else if (*padrao != 1)
                Executa("UPDATE KODRU_MAT.CONVERSAO_UNIDADE SET FATOR_CONVERSAO = :F WHERE CODIGO_MATERIAL = :M AND "
                        "UPPER(UNIDADE_MEDIDA_CONVERSAO) = :U",
                        {{"M", material}, {"U", Variant(unidade)}, {"F", Variant(Num(RxMemoryData, "FatorConversao"))}});
        }
        if (Marcado(RxMemoryData->FindField("AgruparMaterial"))) continue;
        mapeia("DEPARA_NATUREZA_OPERACAO", "ID_DEPARA_NATUREZA_OPERACAO", "SQ_DEPARA_NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO_DE",
               "CODIGO_NATUREZA_OPERACAO_PARA", Variant(Txt(RxMemoryData, "CfopDe")), Variant(Txt(RxMemoryData, "CfopPara")));
        mapeia("DEPARA_SITUACAO_TRIBUTARIA", "ID_DEPARA_ST", "SQ_DEPARA_SITUACAO_TRIBUTARIA", "CODIGO_ST_DE", "CODIGO_ST_PARA",
               Variant(CodigoIcmsDe(Txt(RxMemoryData, "IcmsDe"))), Variant(Txt(RxMemoryData, "IcmsPara")));
        mapeia("DEPARA_SITUACAO_TRIBUTARIA_IPI", "ID_DEPARA_ST_IPI", "SQ_DEPARA_ST_IPI", "CODIGO_SITUACAO_IPI_DE",
               "CODIGO_SITUACAO_IPI_PARA", Variant(CodigoIpiDe(Txt(RxMemoryData, "IpiDe"))),
               Variant(CodigoSituacao(Txt(RxMemoryData, "IpiPara"))));
        if (!Nulo(RxMemoryData, "CofinsDe"))
            mapeia("DEPARA_ST_PIS_COFINS", "ID_DEPARA_ST_PIS_COFINS", "SQ_DEPARA_ST_PIS_COFINS", "CODIGO_ST_PIS_COFINS_DE",
                   "CODIGO_ST_PIS_COFINS_PARA", Variant(Txt(RxMemoryData, "CofinsDe")), Variant(Txt(RxMemoryData, "CofinsPara")));
    }
}

// ------------------------------------------------------------------------------------------
// Items

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::AgrupaItensNota() {
    RxMemoryData->SortOnFields("ProdutoPara;AgruparMaterial");
    std::vector<TLinhaAgrupamento> linhas;
    // Every row's values in the order of the fields, found by the name's first field.
    std::vector<std::vector<Variant>> valores;
    std::unordered_map<std::string, std::size_t> coluna;
    std::size_t posicao = 0;
    for (TField* f : RxMemoryData->Fields) coluna.emplace(UpperCase(f->FieldName), posicao++);
    for (RxMemoryData->First(); !RxMemoryData->Eof(); RxMemoryData->Next()) {
        TLinhaAgrupamento l;
        l.produto = Txt(RxMemoryData, "ProdutoPara");
        if (l.produto.empty()) (void)StrToFloat(l.produto);  // an empty material cannot be read as a number
        l.notaSaida = Num(RxMemoryData, "SequencialNotaSaida");
        l.agrupar = Marcado(RxMemoryData->FindField("AgruparMaterial"));
        l.cfop = Txt(RxMemoryData, "CfopPara");
        l.icms = Txt(RxMemoryData, "IcmsPara");
        l.ipi = Txt(RxMemoryData, "IpiPara");
        l.cofins = Txt(RxMemoryData, "CofinsPara");
        linhas.push_back(l);
        std::vector<Variant> v;
        v.reserve(coluna.size());
        for (TField* f : RxMemoryData->Fields) v.push_back(f->Value());
        valores.push_back(std::move(v));
    }
    // Every name asked below is a literal, so its place is found once and kept by the literal's
    // address (the same text under two addresses is only found twice).
    std::unordered_map<const char*, std::size_t> posicoes;
    // The row's own value, not a copy: every value read is only read or set on another field.
    static const Variant nulo = Variant::Null();
    auto valor = [&](std::size_t i, const char* c) -> const Variant& {
        auto [it, nova] = posicoes.try_emplace(c, std::string::npos);
        if (nova)
            if (auto k = coluna.find(UpperCase(c)); k != coluna.end()) it->second = k->second;
        return it->second >= valores[i].size() ? nulo : valores[i][it->second];
    };
    auto num = [&](std::size_t i, const char* c) {
        const Variant& v = valor(i, c);
        if (v.IsNullOrEmpty()) return 0.0;
        // A number's text is never blank: only other values are read as text first.
        const bool numero = v.Type() == varDouble || v.Type() == varInt64;
        return !numero && Trim(v.AsString()).empty() ? 0.0 : v.AsFloat();
    };
    auto txt = [&](std::size_t i, const char* c) {
        const Variant& v = valor(i, c);
        return v.IsNullOrEmpty() ? std::string() : Trim(v.AsString());
    };

    RxMemoryDataAux->Close();
    RxMemoryDataAux->Open();
    // The fields of the open table, found once per name: nothing here opens or changes it again.
    std::unordered_map<const char*, TField*> campos;
    auto poe = [&](const char* c, const Variant& v) {
        auto [it, novo] = campos.try_emplace(c, nullptr);
        if (novo) it->second = RxMemoryDataAux->FindField(c);
        if (it->second) it->second->SetValue(v);
    };
    btnVisualizaRegrasImpostos->SetVisible(vImpostoEntradaAutomatico);
    const bool semQuantidadeRecusada = Num(q_CategoriaEntrada, "DEVOLUCAO") == 0 && Num(q_CategoriaEntrada, "NOTA_COMPLEMENTO") == 0;
    const bool cte = vTipoDocumentoXML == "CTe";
    for (const auto& grupo : AgrupaItens(linhas)) {
        const std::size_t p = grupo.front();
        if (semQuantidadeRecusada && !linhas[p].agrupar && num(p, "QuantidadeConvertida") == 0)
            throw Exception("Atenção! Existem itens sem quantidade informada!\r\nPara gravar o item é necessário que a quantidade "
                            "esteja preenchida! Por Favor Verifique os itens!");
        RxMemoryDataAux->Append();
        for (const char* c : {"id_item", "ProdutoPara", "DescricaoProdutoPara", "FatorConversao", "QuantidadeCompra", "AplicacaoDireta",
                              "QtdeCxPc"})
            poe(c, valor(p, c));
        if (vImpostoEntradaAutomatico)
            for (const char* c : {"id_parametro_imp_ent_ICMS", "id_parametro_imp_ent_IPI", "id_parametro_imp_ent_PISCOFINS"})
                poe(c, valor(p, c));
        if (vRealizaApontamentoRetornoNotaRemessa == 1) poe("SequencialNotaSaida", valor(p, "SequencialNotaSaida"));

        double qtde = 0, convertida = 0;
        static constexpr const char* somados[] = {
            "ProdutoValor", "BaseCalculoIcms", "ValorIcms", "BaseCalculoIcmsST", "ValorIcmsST", "BaseCalculoIPI", "ValorIPI",
            "BaseCalculoPIS", "BaseCalculoCofins", "DescontoItem", "DespesasAcessorias", "BASE_CALCULO_ICMS_ST_RETIDO",
            "VALOR_ICMS_ST_RETIDO", "BASE_CALCULO_FCP_ST", "VALOR_FCP_ST", "BASE_CALCULO_FCP_ST_RET", "VALOR_FCP_ST_RET",
            "ValorPIS", "ValorCofins"};
        constexpr std::size_t kValor = 0, kValorIcmsST = 4, kBasePIS = 7, kBaseCofins = 8, kValorPIS = 17, kValorCofins = 18;
        static_assert(std::string_view(somados[kValor]) == "ProdutoValor" && std::string_view(somados[kValorIcmsST]) == "ValorIcmsST" &&
                      std::string_view(somados[kBasePIS]) == "BaseCalculoPIS" &&
                      std::string_view(somados[kBaseCofins]) == "BaseCalculoCofins" &&
                      std::string_view(somados[kValorPIS]) == "ValorPIS" && std::string_view(somados[kValorCofins]) == "ValorCofins");
        double soma[std::size(somados)] = {};
        for (std::size_t i : grupo) {
            for (std::size_t k = 0; k < std::size(somados); ++k) soma[k] += num(i, somados[k]);
            if (!linhas[i].agrupar) {
                qtde += num(i, "ProdutoQtde");
                convertida += num(i, "QuantidadeConvertida");
                poe("CodigoAlmoxarifado", valor(i, "CodigoAlmoxarifado"));
                for (const char* c : {"UnidadeMedida", "UnidadeMaterial", "UnidadeEstoque", "ValorFrete", "CfopPara", "IcmsPara",
                                      "CofinsPara", "IpiPara"})
                    poe(c, valor(i, c));
            } else {
                qtde = num(i, "ProdutoQtde");
                convertida = num(i, "QuantidadeConvertida");
                if (num(i, "CodigoAlmoxarifado") > 0) poe("CodigoAlmoxarifado", valor(i, "CodigoAlmoxarifado"));
                for (const char* c : {"UnidadeMedida", "UnidadeMaterial", "UnidadeEstoque"})
                    if (!txt(i, c).empty()) poe(c, valor(i, c));
            }
            if (!cte || i == p)
                for (const char* c : {"AliquotaIPI", "AliquotaPis", "AliquotaCofins", "AliquotaIcms", "AliquotaIcmsST"}) poe(c, valor(i, c));
            for (const char* c : {"ReducaoIcms", "ALIQUOTA_ICMS_ST_RETIDO", "ALIQUOTA_RED_ICMS_ST_RETIDO", "ALIQUOTA_CALCULO_FCP_ST",
                                  "ALIQUOTA_CALCULO_FCP_ST_RET"})
                poe(c, valor(i, c));
            ultimoAlmoxarifado_ = num(i, "CodigoAlmoxarifado") > 0 || !linhas[i].agrupar ? num(i, "CodigoAlmoxarifado") : ultimoAlmoxarifado_;
        }
        for (std::size_t k = 0; k < std::size(somados); ++k) poe(somados[k], Variant(soma[k]));
        poe("ProdutoQtde", Variant(qtde));
        poe("QuantidadeConvertida", Variant(convertida));
        poe("ProdutoUnitario", Variant(qtde > 0 ? soma[kValor] / qtde : 0.0));
        if (soma[kValorPIS] == 0 && Num(RxMemoryDataAux, "AliquotaPis") > 0)
            poe("ValorPIS", Variant(Num(RxMemoryDataAux, "AliquotaPis") * soma[kBasePIS] / 100.0));
        if (soma[kValorCofins] == 0 && Num(RxMemoryDataAux, "AliquotaCofins") > 0)
            poe("ValorCofins", Variant(Num(RxMemoryDataAux, "AliquotaCofins") * soma[kBaseCofins] / 100.0));
        if (vImpostoEntradaAutomatico)
            poe("FORMATO_ICMS_ST_RETIDO", valor(grupo.back(), "FORMATO_ICMS_ST_RETIDO"));
        else
            poe("FORMATO_ICMS_ST_RETIDO", soma[kValorIcmsST] > 0 ? Variant(1.0) : Variant::Null());
        RxMemoryDataAux->Post();
    }
}

void TF_Nota_Entrada_DE_PARA_Produtos_V3_Novo::GravaItens(double Chave) {
    const bool cte = vTipoDocumentoXML == "CTe";
    const double totalNota = ValorDocumento(ValorTotal);
    std::set<std::string> unidadesConferidas;  // the units are not written by the save
    // Whether each material's IPI joins its ICMS base (read with the warehouses below).
    std::map<double, Variant> destacaIpi;
    auto DestacaIpi = [&](double material) {
        auto it = destacaIpi.find(material);
        return it == destacaIpi.end() ? Variant::Null() : it->second;
    };
    // The warehouses that stock the items' materials, read at once (the save writes no stock
    // rows); a pair not among them is asked, and refused, as before.
    std::set<std::pair<double, double>> estoques;
    {
        TValores valores;
        const std::string lista = ListaMateriais(RxMemoryDataAux, valores);
        if (!lista.empty()) {
            TConsulta q("SELECT CODIGO_ALMOXARIFADO, CODIGO_MATERIAL FROM KODRU_MAT.ESTOQUE WHERE CODIGO_MATERIAL IN (" + lista + ")",
                        valores);
            for (q->First(); !q->Eof(); q->Next())
                if (!q->Fields[0]->IsNull() && !q->Fields[1]->IsNull())
                    estoques.emplace(q->Fields[0]->AsFloat(), q->Fields[1]->AsFloat());
            TConsulta m("SELECT CODIGO_MATERIAL, DESTACA_IPI_BASE_CALCULO_ICMS FROM KODRU_MAT.MATERIAL WHERE CODIGO_MATERIAL IN (" +
                            lista + ")",
                        valores);
            for (m->First(); !m->Eof(); m->Next()) destacaIpi[m->Fields[0]->AsFloat()] = m->Fields[1]->Value();
        }
    }
    // The work table's fields, found once per name: nothing in the walk closes or reopens it.
    std::unordered_map<const char*, TField*> campos;
    auto aux = [&](const char* c) {
        auto [it, novo] = campos.try_emplace(c, nullptr);
        if (novo) it->second = RxMemoryDataAux->FindField(c);
        return it->second;
    };
    // A situation's row by its statement's literal and code, as the catalogue run gives it again
    // for this save: the items repeat a few codes.
    std::map<std::pair<const char*, std::string>, std::vector<Variant>> situacoes;
    auto situacao = [&](const char* Tabela, const char* Sql, const std::string& Codigo) -> const std::vector<Variant>& {
        auto it = situacoes.find({Sql, Codigo});
        if (it == situacoes.end()) it = situacoes.emplace(std::pair{Sql, Codigo}, Situacao(Tabela, Sql, Codigo)).first;
        return it->second;
    };
    for (RxMemoryDataAux->First(); !RxMemoryDataAux->Eof(); RxMemoryDataAux->Next()) {
        const double chaveItem = ProximoValor("KODRU_MAT.SQ_ITEM_ENTRADA");
        const double material = StrToFloat(Txt(aux("ProdutoPara")));
        const double almox = Num(aux("CodigoAlmoxarifado"));
        if (!estoques.count({almox, material}) && !AlmoxarifadoPermitido(almox, material)) Abort();
        const std::string unidade = Txt(aux("UnidadeMaterial"));
        if (unidadesConferidas.insert(unidade).second) validaUnidadeMedida(unidade);

        const double valor = Num(aux("ProdutoValor")), desconto = Num(aux("DescontoItem"));
        const double despesas = Num(aux("DespesasAcessorias")), frete = Num(aux("ValorFrete"));
        const double convertida = Num(aux("QuantidadeConvertida")), qtde = Num(aux("ProdutoQtde"));
        const double unitario = Num(aux("ProdutoUnitario"));
        const double baseCalculada = R2(valor) - R2(desconto) + R2(despesas) + R2(frete);
        auto base = [&](const char* campo) {
            double b = Num(aux(campo));
            if (!cte && b == 0) {
                RxMemoryDataAux->Edit();
                RxMemoryDataAux->FieldByName(campo)->SetValue(Variant(baseCalculada));
                RxMemoryDataAux->Post();
                b = baseCalculada;
            }
            return b;
        };

        // IPI
        const std::string ipi = Txt(aux("IpiPara"));
        bool ipiTributado = true;
        {
            const std::vector<Variant>& r = situacao("KODRU_FIS.SITUACAO_TRIBUTARIA_IPI",
                                                    "SELECT CODIGO_TIPO_TRIBUTACAO FROM KODRU_FIS.SITUACAO_TRIBUTARIA_IPI "
                                                    "WHERE CODIGO_SITUACAO_IPI = :C",
                                                    CodigoSituacao(ipi));
            if (!r.empty() && NumeroLido(r[0]) != 1) ipiTributado = false;
        }
        const double aliqIpi = Num(aux("AliquotaIPI"));
        double baseIpi = 0, aliqIpiNfe = 0, valorIpi = Num(aux("ValorIPI"));
        if (ipiTributado) {
            aliqIpiNfe = aliqIpi;
            baseIpi = cte ? totalNota : base("BaseCalculoIPI");
        }
        const double valorIpiAgrupado = valorIpi;
        // Not rounded: the invoice's IPI line adds the items up and rounds once.
        if (aliqIpiNfe > 0) valorIpi = aliqIpiNfe * baseIpi / 100.0;

        // ICMS
        const std::string icms = Txt(aux("IcmsPara"));
        bool icmsTributado = true;
        double creditaSt = 0;
        {
            const std::vector<Variant>& r = situacao("KODRU_FIS.SITUACAO_TRIBUTARIA",
                                                    "SELECT CODIGO_TIPO_TRIBUTACAO, NVL(SUBSTITUICAO_TRIBUTARIA,0), CODIGO_TIPO_REDUCAO FROM "
                                                    "KODRU_FIS.SITUACAO_TRIBUTARIA WHERE CODIGO_SITUACAO_TRIBUTARIA = :C",
                                                    CodigoSituacao(icms));
            if (r.size() >= 2) {
                if (NumeroLido(r[0]) != 1) icmsTributado = false;
                if (NumeroLido(r[1]) == 1) creditaSt = 1;
            }
        }
        const double aliqIcms = icmsTributado ? Num(aux("AliquotaIcms")) : 0;
        const double valorIcms = icmsTributado ? Num(aux("ValorIcms")) : 0;
        const double baseIcms = cte ? totalNota : base("BaseCalculoIcms");

        // PIS/COFINS
        const std::string cofins = Txt(aux("CofinsPara"));
        bool pisTributado = true;
        double creditaPis = 0;
        {
            const std::vector<Variant>& r = situacao("KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS",
                                                    "SELECT CODIGO_TIPO_TRIBUTACAO, NVL(TRIBUTADO_ALIQUOTA_ZERO,0), NVL(INCIDE_CUSTO_MEDIO,0) FROM "
                                                    "KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS WHERE CODIGO_SITUACAO_PIS_COFINS = :C",
                                                    cofins);
            if (r.size() >= 3) {
                if (NumeroLido(r[0]) != 1 || NumeroLido(r[1]) == 1) pisTributado = false;
                if (NumeroLido(r[0]) == 1 && NumeroLido(r[2]) == 1) creditaPis = 1;
            }
        }
        const double basePis = cte ? Num(aux("BaseCalculoPIS")) : base("BaseCalculoPIS");
        const double baseCofins = cte ? Num(aux("BaseCalculoCofins")) : base("BaseCalculoCofins");
        double aliqPis = 0, aliqCofins = 0, valorPis = 0, valorCofins = 0;
        if (pisTributado) {
            aliqPis = Num(aux("AliquotaPis"));
            aliqCofins = Num(aux("AliquotaCofins"));
            valorPis = aliqPis > 0 ? R2(aliqPis * basePis / 100.0) : Num(aux("ValorPIS"));
            valorCofins = aliqCofins > 0 ? R2(aliqCofins * baseCofins / 100.0) : Num(aux("ValorCofins"));
        } else {
            creditaPis = 0;
        }
        auto txtOuNulo = [&](const char* c) -> Variant {
            return Nulo(aux(c)) ? Variant::Null() : Variant(Num(aux(c)));
        };
        const bool automatico = vImpostoEntradaAutomatico;
        const double liberado = automatico ? 0 : 1;
        const double mercadoria = R2(valor - desconto);
        const double notaSaida = vRealizaApontamentoRetornoNotaRemessa == 1 ? Num(aux("SequencialNotaSaida")) : 0.0;
        const Variant zero(0.0);
        InsereItemEntrada(
            {{"SEQUENCIAL_ITEM_ENTRADA", Variant(chaveItem)},
             {"SEQUENCIAL_NOTA_ENTRADA", Variant(Chave)},
             {"CODIGO_MATERIAL", Variant(material)},
             {"CODIGO_ALMOXARIFADO", Variant(almox)},
             {"APLICACAO_DIRETA", Variant(Num(aux("AplicacaoDireta")))},
             {"CODIGO_UNIDADE_MEDIDA", NuloSeVazio(unidade)},
             {"UNIDADE_ENTRADA", NuloSeVazio(Txt(aux("UnidadeEstoque")))},
             {"SEQUENCIAL_NOTA_SAIDA", NuloSeZero(notaSaida)},
             {"VALOR_MERCADORIA", Variant(mercadoria)},
             {"VALOR_TOTAL", Variant(mercadoria + (valorIpiAgrupado > 0 ? valorIpiAgrupado : 0.0))},
             {"QUANTIDADE", Variant(convertida > 0 ? convertida : 0.0)},
             {"QUANTIDADE_UND", Variant(convertida > 0 ? convertida : 0.0)},
             {"QUANTIDADE_CONVERSAO", Variant(convertida > 0 ? qtde : 0.0)},
             {"VALOR_UNITARIO", Variant(convertida > 0 ? valor / convertida : unitario)},
             {"VALOR_UNITARIO_ITEM", Variant(unitario)},
             {"VALOR_IPI", Variant(valorIpiAgrupado)},
             {"ALIQUOTA_IPI_NFE", Variant(aliqIpiNfe)},
             {"BASE_CALCULO_IPI", Variant(baseIpi)},
             {"IPI", Variant(aliqIpi)},
             {"VALOR_IPI_NFE", Variant(valorIpi)},
             {"CREDITA_IPI", Variant(static_cast<double>(V_Categoria_CreditaIPI))},
             {"ICMS", Variant(aliqIcms)},
             {"ALIQUOTA_ICMS_NFE", Variant(aliqIcms)},
             {"VALOR_ICMS_NFE", Variant(valorIcms)},
             {"CREDITA_ICMS", Variant(static_cast<double>(V_Categoria_CreditaICMS))},
             {"CREDITA_ICMS_ST", Variant(creditaSt)},
             {"BASE_CALCULO_ICMS", Variant(baseIcms)},
             {"BASE_CALCULO_ICMS_ST", Variant(Num(aux("BaseCalculoIcmsST")))},
             {"ALIQUOTA_ICMS_ST", Variant(Num(aux("AliquotaIcmsST")))},
             {"VALOR_ICMS_ST", Variant(Num(aux("ValorIcmsST")))},
             {"REDUCAO_ICMS", Variant(Num(aux("ReducaoIcms")))},
             {"ALIQUOTA_REDUCAO_ICMS_ST", Variant(Num(aux("ReducaoIcms")))},
             {"QUANTIDADE_CAIXA", Variant(Num(aux("QtdeCxPc")))},
             {"CODIGO_NATUREZA_OPERACAO", Variant(StrToFloatDef(Txt(aux("CfopPara")), 0))},
             {"CODIGO_SITUACAO_TRIBUTARIA", NuloSeVazio(icms)},
             {"SITUACAO_TRIBUTARIA_ICMS", Variant::Null()},
             {"SITUACAO_TRIBUTARIA_IPI", NuloSeVazio(ipi)},
             {"SITUACAO_TRIBUTARIA_PIS", NuloSeVazio(cofins)},
             {"SITUACAO_TRIBUTARIA_COFINS", NuloSeVazio(cofins)},
             {"ALIQUOTA_PIS", Variant(aliqPis)},
             {"ALIQUOTA_PERCENTUAL_PIS", Variant(aliqPis)},
             {"ALIQUOTA_COFINS", Variant(aliqCofins)},
             {"ALIQUOTA_PERCENTUAL_COFINS", Variant(aliqCofins)},
             {"VALOR_PIS_NFE", Variant(valorPis)},
             {"VALOR_COFINS_NFE", Variant(valorCofins)},
             {"CREDITA_PIS", Variant(creditaPis)},
             {"CREDITA_COFINS", Variant(creditaPis)},
             {"BASE_CALCULO_PIS", Variant(basePis)},
             {"BASE_CALCULO_COFINS", Variant(baseCofins)},
             {"DESCONTO_NOTA", zero},
             {"VALOR_DESCONTO_ITEM", Variant(desconto)},
             {"DESPESAS_ACESSORIAS", Variant(despesas)},
             {"VALOR_FRETE", Variant(frete)},
             {"FORMATO_ICMS_ST_RETIDO", txtOuNulo("FORMATO_ICMS_ST_RETIDO")},
             {"BASE_CALCULO_ICMS_ST_RETIDO", txtOuNulo("BASE_CALCULO_ICMS_ST_RETIDO")},
             {"ALIQUOTA_ICMS_ST_RETIDO", txtOuNulo("ALIQUOTA_ICMS_ST_RETIDO")},
             {"ALIQUOTA_RED_ICMS_ST_RETIDO", txtOuNulo("ALIQUOTA_RED_ICMS_ST_RETIDO")},
             {"VALOR_ICMS_ST_RETIDO", txtOuNulo("VALOR_ICMS_ST_RETIDO")},
             {"BASE_CALCULO_FCP_ST", txtOuNulo("BASE_CALCULO_FCP_ST")},
             {"ALIQUOTA_CALCULO_FCP_ST", txtOuNulo("ALIQUOTA_CALCULO_FCP_ST")},
             {"VALOR_FCP_ST", txtOuNulo("VALOR_FCP_ST")},
             {"BASE_CALCULO_FCP_ST_RET", txtOuNulo("BASE_CALCULO_FCP_ST_RET")},
             {"ALIQUOTA_CALCULO_FCP_ST_RET", txtOuNulo("ALIQUOTA_CALCULO_FCP_ST_RET")},
             {"VALOR_FCP_ST_RET", txtOuNulo("VALOR_FCP_ST_RET")},
             {"ID_PARAMETRO_IMP_ENT_ICMS", automatico ? txtOuNulo("id_parametro_imp_ent_ICMS") : Variant::Null()},
             {"ID_PARAMETRO_IMP_ENT_IPI", automatico ? txtOuNulo("id_parametro_imp_ent_IPI") : Variant::Null()},
             {"ID_PARAMETRO_IMP_ENT_PISCOFINS", automatico ? txtOuNulo("id_parametro_imp_ent_PISCOFINS") : Variant::Null()},
             {"LIBERADO_VALOR_ICMS_NFE", Variant(liberado)},
             {"LIBERADO_VALOR_IPI_NFE", Variant(liberado)},
             {"LIBERADO_VALOR_ISS", Variant(liberado)},
             {"DESTACA_IPI_BASE_CALCULO_ICMS", DestacaIpi(material)},
             {"PERCENTUAL_DESCONTO", zero}, {"PERCENTUAL_ACRESCIMO", zero}, {"VALOR_DESCONTO", zero}, {"VALOR_ACRESCIMO", zero},
             {"PERCENTUAL_DESCONTO_ITEM", zero}, {"ACRESCIMO_NOTA", zero}, {"CREDITO_PRESUMIDO_PIS_COFINS", zero},
             {"BASE_CALCULO_ISS", zero}, {"ALIQUOTA_ISS", zero}, {"VALOR_ISS", zero}, {"TRIBUTACAO_ALTERADA_MANUAL", zero},
             {"NUMERO_PARCELA_CIAP_BEM", zero}, {"VALOR_ORIGINAL_CIAP_BEM", zero}, {"DESPESAS_ADUANEIRAS", zero},
             {"BASE_CALCULO_IMPORTACAO", zero}, {"VALOR_IMPOSTO_IMPORTACAO", zero}, {"IOF", zero},
             {"LIBERADO_VALOR_PIS_NFE", zero}, {"LIBERADO_VALOR_COFINS_NFE", zero},
             {"CODIGO_EMPRESA", Variant(CodigoEmpresa)}});
        if (cte) gravaParametrosCte();
    }
}
