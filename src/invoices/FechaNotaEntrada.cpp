// The closing of an inbound invoice over its rows (see the header).

#include "src/invoices/FechaNotaEntrada.h"

#include <pugixml.hpp>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/xml/ReceivedXml.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/core/U_KODRU_Fiscal.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/invoice_items/ImpostosItem.h"
#include "src/invoice_items/ItemEntrada.h"
#include "src/invoice_items/LinhaItem.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Itens.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Tributacao.h"
#include "src/invoices/U_Nota_Entrada_Fechamento.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"

using namespace nota_entrada_detalhe;

namespace {

using TQueryPtr = std::unique_ptr<TQuery, TComponentFree>;

// The query has no owner component, so the returned pointer is what frees it.
TQueryPtr NovaQuery() {
    TQueryPtr q(Create<TQuery>(nullptr));
    q->DatabaseName = "Data_Base";
    return q;
}

// The invoice's header row with what the item rules read of its parties and category, as the list
// names them.
const char* const kCabecalho = R"sql(SELECT /*PRG #1754*/ N.*,
       F.CGC CGC_FORNECEDOR, E.UF UF_EMPRESA, P.CODIGO_PAIS,
       CASE WHEN CID_PR.UF IS NOT NULL THEN CID_PR.UF WHEN F.CGC IS NULL THEN C.UF ELSE F.UF END UF_CLIENTE_FORNECEDOR,
       NVL(F.FORMA_CALCULO_DIFAL, 'U') FORMA_CALCULO_DIFAL, NVL(F.NATUREZA_ESTABELECIMENTO, 0) NATUREZA_ESTABELECIMENTO,
       F.CODIGO_FORNECEDOR FORNECEDOR_CADASTRADO, F.FORMA_CALCULO_DIFAL FORMA_DIFAL_FORNECEDOR,
       C.ORGAO_PUBLICO, C.SUFRAMA, C.DATA_VALIDADE_SUFRAMA,
       T.FRETE EH_FRETE, T.CREDITO_CIAP, T.IMPORTACAO, T.EXIGE_OS_MNT_APLICACAO_DIRETA,
       T.NOTA_COMPLEMENTO CATEGORIA_NOTA_COMPLEMENTO, T.DEVOLUCAO,
       (SELECT COUNT(*) FROM KODRU_MAT.ENTRADA_TRANSFERENCIA ET WHERE ET.SEQUENCIAL_NOTA_ENTRADA = N.SEQUENCIAL_NOTA_ENTRADA) TRANSFERENCIA,
       NVL(MD.CODIGO, MDC.CODIGO) CODIGO_MODELO_DOCUMENTO,
       CASE WHEN T.DEVOLUCAO = 1
            THEN CASE WHEN EC.SIMPLES_NACIONAL = 1 THEN 2 WHEN C.CONSUMIDOR_FINAL = 1 THEN 1 ELSE 0 END
            ELSE CASE WHEN EF.SIMPLES_NACIONAL = 1 THEN 2 ELSE 0 END END ENQUADRAMENTO
  FROM KODRU_MAT.NOTA_ENTRADA N
  LEFT JOIN KODRU_FIS.EMPRESA E ON E.CODIGO_EMPRESA = N.CODIGO_EMPRESA
  LEFT JOIN KODRU_FIS.PAIS P ON P.ID_PAIS = E.ID_PAIS
  LEFT JOIN KODRU_MAT.CATEGORIA_NOTA_ENTRADA T ON T.SEQUENCIAL_CATEGORIA_ENTRADA = N.SEQUENCIAL_CATEGORIA_ENTRADA
  LEFT JOIN KODRU_MAT.FORNECEDOR F ON F.CODIGO_FORNECEDOR = N.CODIGO_FORNECEDOR
  LEFT JOIN KODRU_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
  LEFT JOIN KODRU_VEN.ENTIDADE EF ON EF.ID_ENTIDADE = F.ID_ENTIDADE
  LEFT JOIN KODRU_VEN.ENTIDADE EC ON EC.ID_ENTIDADE = C.ID_ENTIDADE
  LEFT JOIN KODRU_FIS.MODELO_DOCUMENTO_EFD MD ON MD.ID_MODELO_DOCUMENTO_EFD = N.ID_MODELO_DOCUMENTO_EFD
  LEFT JOIN KODRU_FIS.MODELO_DOCUMENTO_EFD MDC ON MDC.ID_MODELO_DOCUMENTO_EFD = T.ID_MODELO_DOCUMENTO_EFD
  LEFT JOIN KODRU_VEN.V_PROPRIEDADE_RURAL PR ON PR.ID_PROPRIEDADE_RURAL = N.ID_PROPRIEDADE_RURAL
  LEFT JOIN KODRU_FIN.CEP CEP_PR ON CEP_PR.CEP = PR.CEP
  LEFT JOIN KODRU_FIN.CIDADE CID_PR ON CID_PR.ID_CIDADE = CEP_PR.CODIGO_CIDADE
 WHERE N.SEQUENCIAL_NOTA_ENTRADA = :N)sql";

TQueryPtr CabecalhoDaNota(double Nota) {
    TQueryPtr q = NovaQuery();
    q->SQL.SetText(kCabecalho);
    q->ParamByName("N")->SetAsFloat(Nota);
    q->Open();
    // Raising here lets the callers read the header's fields without testing for an empty result.
    if (q->IsEmpty()) throw Exception("Nota de Entrada " + FloatToStr(Nota) + " não encontrada!");
    return q;
}

// The values of the invoice the close reads before it saves what was typed.
struct TNota {
    double chave = 0;
    std::string numero, especie, chaveAcesso, origem, situacao, regraFinanceira, cgcFornecedor;
    double empresa = 0, importada = 0, valorTotal = 0, valorRessarcimento = 0;
    bool apiContabil = false, dataEmissaoVazia = true;
    // Kept as variants so that null stays apart from 0: the search for a complement's origin adds
    // its supplier and client conditions only for values that are present.
    Variant categoria, notaComplemento, serieComplemento, fornecedor, cliente, dataEntrada;

    // Fills the values from the stored header or from the screen's own record; the two need not
    // carry the same columns. The key read here is replaced by the requested one in both callers
    // that may use the screen's record.
    static TNota De(TDataSet* c) {
        TNota n;
        n.chave = Num(c, "SEQUENCIAL_NOTA_ENTRADA");
        n.numero = Txt(c, "NOTA_ENTRADA");
        // Upper case, because the document kind is later compared with NFE and CTE exactly.
        n.especie = UpperCase(Txt(c, "ESPECIE"));
        n.chaveAcesso = Txt(c, "CHAVE_ACESSO_NFE");
        n.origem = Txt(c, "ORIGEM");
        n.situacao = Txt(c, "SITUACAO");
        n.regraFinanceira = Txt(c, "REGRA_FINANCEIRA_DEVOLUCAO");
        n.cgcFornecedor = Txt(c, "CGC_FORNECEDOR");
        n.empresa = Num(c, "CODIGO_EMPRESA");
        n.importada = Num(c, "IMPORTADA");
        n.valorTotal = Num(c, "VALOR_TOTAL");
        n.valorRessarcimento = Num(c, "VALOR_RESSARCIMENTO");
        n.apiContabil = !Nulo(c, "IMPORTACAO_VELMORRA_API");
        n.dataEmissaoVazia = Nulo(c, "DATA_EMISSAO");
        // A dataset without the column gives Null here, where FieldByName alone would raise.
        auto v = [c](const char* campo) { return c->FindField(campo) ? c->FieldByName(campo)->Value() : Variant::Null(); };
        n.categoria = v("SEQUENCIAL_CATEGORIA_ENTRADA");
        n.notaComplemento = Nulo(c, "NOTA_COMPLEMENTO") ? Variant::Null() : v("NOTA_COMPLEMENTO");
        n.serieComplemento = Nulo(c, "SERIE_COMPLEMENTO") ? Variant::Null() : v("SERIE_COMPLEMENTO");
        n.fornecedor = Nulo(c, "CODIGO_FORNECEDOR") ? Variant::Null() : v("CODIGO_FORNECEDOR");
        n.cliente = Nulo(c, "CODIGO_CLIENTE") ? Variant::Null() : v("CODIGO_CLIENTE");
        n.dataEntrada = v("DATA_ENTRADA");
        return n;
    }
};

int ConsoleDivergencia(double Empresa) {
    const std::vector<Variant> c =
        CamposCatalogo("KODRU_MAT.NOTA_ENTRADA_PARAMETROS", "CODIGO_EMPRESA", Variant(Empresa), {"UTILIZA_CONSOLE_DIVERGENCIA"});
    // No row or an empty flag gives 0. Both readings matter to the callers: the console checks run
    // on 1, and the divergence screen is shown on 0.
    return c.empty() || c[0].IsNullOrEmpty() ? 0 : static_cast<int>(c[0].AsInteger());
}

// The category's flags the close reads.
struct TCategoria {
    bool complemento = false, boletim = false, animais = false;
    static TCategoria De(const Variant& Categoria) {
        TCategoria c;
        const std::vector<Variant> r =
            CamposCatalogo("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA", Categoria,
                           {"NOTA_COMPLEMENTO", "SOLICITAR_BOLETIM_OCORRENCIA", "EXIGE_ORDEM_COMPRA_ANIMAIS"});
        // An unknown category leaves all three flags false. The values come back in the order the
        // columns were asked for, so the list and the indexes below must stay in step.
        if (r.empty()) return c;
        auto um = [](const Variant& v) { return !v.IsNullOrEmpty() && v.AsFloat() == 1; };
        c.complemento = um(r[0]);
        c.boletim = um(r[1]);
        c.animais = um(r[2]);
        return c;
    }
    // The incident-report group shows for a report category that does not ask for cattle orders.
    bool BoletimVisivel() const { return boletim && !animais; }
};

// ---------------------------------------------------------------- the steps before the evaluation

void Coleta(pugi::xml_node n, const std::string& nome, std::vector<pugi::xml_node>& out) {
    // Walks the tree depth first and compares names without their prefix, so a namespace prefix
    // does not hide a match. Matches come out in document order and their insides are searched
    // too, which is what lets the caller take the last one with back().
    for (pugi::xml_node c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        if (NomeLocal(c.name()) == nome) out.push_back(c);
        Coleta(c, nome, out);
    }
}

// 2: the key's status at the tax authority, the recipient's confirmation, a cancelled key.
void ChecaSefaz(const TNota& n) {
    const std::string& chave = n.chaveAcesso;
    // The authority is asked only for an NFE or CTE with a key, and only while the setting is 1;
    // otherwise the close goes on without this step.
    if (chave.empty() || (n.especie != "NFE" && n.especie != "CTE") || VarToStr(ValorConfiguracao("valida_situacao_ne_fechamento")) != "1")
        return;
    const int empresa = static_cast<int>(n.empresa);
    std::string situacao;
    try {
        if (n.especie == "NFE") {
            std::unique_ptr<TspdNFe> nfe(CriaComponenteNFe(empresa));
            std::string resposta = nfe->ConsultarDistribuicaoDFeChave(CodigoOrgaoSefazUF(nfe->UF), nfe->CNPJ, chave);
            pugi::xml_document doc;
            ParseReceivedXml(doc, resposta);
            std::vector<pugi::xml_node> zips;
            Coleta(doc, "docZip", zips);
            // With several packed documents the last one gives the status. With none, the reply
            // itself is read for it.
            std::string documento = zips.empty() ? resposta : nfe->DescompactarXMLZip(XmlElementText(zips.back()));
            situacao = SituacaoDistribuicao(documento);
        } else {
            std::unique_ptr<TspdCTe> cte(CriaComponenteCTe(empresa));
            // An access key begins with the two-digit code of the state that issued it, so a key
            // starting with 35 sends the query to São Paulo.
            cte->UF = UFCodigoOrgaoSefaz(static_cast<int>(StrToIntDef(chave.substr(0, 2), 0)));
            situacao = SituacaoChaveSefaz(LeRetornoDistribuicaoDFe(cte->ConsultarCT(chave)));
        }
    } catch (EAbort&) {
        // An abort passes through unchanged; the general handler below would turn it into a second
        // message.
        throw;
    } catch (Exception& e) {
        // Not confirmed is not authorised: the close stops here and nothing is sent.
        Recusa("Nota de Entrada " + n.numero + ", Chave de Acesso " + chave +
                   " não pode ser fechada, pois a situação na sefaz não foi confirmada: " + e.Message + "!",
               mtError);
    }
    // The inbox row serves twice: its presence allows the confirmation to be sent, and its id is
    // needed to mark a cancelled key.
    TConsultaTemp caixa("SELECT id_mdeconsultaretorno, situacao_nfe FROM kodru_fis.mde_consultaretorno WHERE chave = :chave",
                        {{"chave", Variant(chave)}});
    const bool inbox = !caixa.q->IsEmpty();
    // The confirmation goes out only for an authorised NFE known to the inbox. The count of event
    // 1 in the history then keeps a repeated close from sending it a second time.
    if (inbox && situacao == "AUTORIZADA" && n.especie == "NFE") {
        TConsultaTemp h("SELECT COUNT(*) FROM KODRU_NFE.HISTORICO_MANIFESTO WHERE CHAVE_ACESSO = :chave AND EVENTO = 1",
                        {{"chave", Variant(chave)}});
        if (h.q->Fields[0]->AsInteger() == 0) {
            // The event's time comes from the database clock, already formatted as text, and not
            // from the workstation.
            TConsultaTemp d("SELECT TO_CHAR(current_date,'RRRR-MM-DD') || 'T' || TO_CHAR(current_date,'HH24:MI:SS') data_hora_evento FROM DUAL");
            std::unique_ptr<TspdNFe> nfe(CriaComponenteNFe(empresa));
            std::string resposta = nfe->EnviarManifestacaoDestinatario(1, chave, "91", FusoHorarioUF(nfe->UF), 1,
                                                                       d.q->Fields[0]->AsString(), "Confirmação Manifesto", nfe->CNPJ);
            TRetornoManager r = LeRetornoSefaz(resposta);
            const std::unique_ptr<TStringList> linhas(r.XML);  // the reply's lines are not kept
            // Any status but 135 stops the close before the history row is written, so the next
            // attempt finds no event 1 for the key and sends the confirmation again.
            if (Trim(r.situacao) != "135")
                Recusa("Nota de Entrada " + n.numero + ", Chave de Acesso " + chave +
                           " não pode ser manifestada pelo seguinte motivo: " + r.descricaoSituacao + "!",
                       mtError);
            Executa("INSERT INTO KODRU_NFE.HISTORICO_MANIFESTO (ID_HISTORICO_MANIFESTO, CHAVE_ACESSO, DATA_EVENTO, EVENTO, JUSTIFICATIVA, "
                    "USUARIO, WEBSERVICE_RETORNO) VALUES (KODRU_NFE.SQ_HISTORICO_MANIFESTO.NEXTVAL, :chave_acesso, SYSDATE, '1', NULL, USER, "
                    ":webservice_retorno)",
                    {{"chave_acesso", Variant(chave)}, {"webservice_retorno", Variant(resposta)}});
        }
    }
    if (situacao == "CANCELADA") {
        // The inbox row is marked before the refusal, because Recusa leaves the method and nothing
        // after it would run.
        if (inbox)
            Executa("UPDATE kodru_fis.mde_consultaretorno SET situacao_nfe = 'CANCELADA' WHERE id_mdeconsultaretorno = :id",
                    {{"id", caixa.q->FieldByName("id_mdeconsultaretorno")->Value()}});
        Recusa("Nota de Entrada " + n.numero + ", Chave de Acesso " + chave +
                   " não pode ser fechada, pois encontra-se com a situação na sefaz de CANCELADA!",
               mtError);
    }
}

// 3: the purchasing console's pending occurrences and the complement's origin.
void ChecaConsole(const TNota& n, const TCategoria& cat, bool& inconsistente) {
    // Companies without the console skip the whole step, including the linking and unlinking at
    // its end.
    if (ConsoleDivergencia(n.empresa) != 1) return;
    {
        // The package function answers NENHUMA when nothing is pending; any other text is the list
        // of occurrences, and is shown to the user as it came.
        TConsultaTemp p("SELECT kodru_mat.pkg_nota_entrada_ocorr_item.verifica_ocorrencia_pendente(:sequencial_nota_entrada) pendencias "
                        "from dual",
                        {{"sequencial_nota_entrada", Variant(n.chave)}});
        std::string pendencias = Trim(p.q->Fields[0]->AsString());
        if (pendencias != "NENHUMA")
            Recusa("Operação não Permitida!\rFalta a finalização da ocorrência Resolvida pelo Console de Divergência de Compras:\r" +
                       pendencias,
                   mtWarning);
    }
    // From here on the step concerns complement invoices; for other categories no link is made or
    // removed.
    if (!cat.complemento) return;
    // Zero stands for no origin found. It remains so when the number or the series is empty, or
    // when no invoice matches.
    double origem = 0;
    if (!n.notaComplemento.IsNull() && !n.serieComplemento.IsNull()) {
        // Each candidate comes with a count of its NF occurrences of operation C that still lack
        // an approval date, so one query both finds the origin and tells whether it may be used.
        std::string sql =
            "SELECT e.sequencial_nota_entrada, (SELECT COUNT(*) FROM KODRU_MAT.NOTA_ENTRADA_OCORR_ITEM i, KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA d, "
            "KODRU_MAT.OCORRENCIAS_COMPRAS o, KODRU_MAT.NOTA_ENTRADA_OCORRENCIA oc WHERE d.id_nota_entrada_divergencia = i.id_nota_entrada_divergencia "
            "AND o.id_ocorrencias_compras(+) = i.id_ocorrencias_compras AND oc.id_nota_entrada_ocorrencia(+) = i.id_nota_entrada_ocorrencia "
            "AND d.sequencial_nota_entrada = e.sequencial_nota_entrada AND o.tipo_divergencia = 'NF' AND i.data_aprovacao IS NULL "
            "AND o.tipo_operacao = 'C') divergencias FROM KODRU_MAT.NOTA_ENTRADA e, KODRU_MAT.FORNECEDOR f, KODRU_FIN.CLIENTE cl "
            "WHERE f.codigo_fornecedor(+) = e.codigo_fornecedor AND cl.codigo_cliente(+) = e.codigo_cliente "
            "AND e.nota_entrada = :nota AND e.serie = :serie AND e.codigo_empresa = :empresa";
        TValores v{{"nota", n.notaComplemento}, {"serie", n.serieComplemento}, {"empresa", Variant(n.empresa)}};
        // Supplier and client narrow the search only when filled. Through NVL an invoice that has
        // no supplier is compared by its client, and the other way round.
        if (!n.fornecedor.IsNull()) {
            sql += " AND NVL(e.codigo_fornecedor, e.codigo_cliente) = :fornecedor";
            v.push_back({"fornecedor", n.fornecedor});
        }
        if (!n.cliente.IsNull()) {
            sql += " AND NVL(e.codigo_cliente, e.codigo_fornecedor) = :cliente";
            v.push_back({"cliente", n.cliente});
        }
        TConsultaTemp o(sql, v);
        if (!o.q->IsEmpty()) {
            if (Num(o.q, "divergencias") >= 1) {
                // Set before Recusa, which leaves by an exception: the caller still sees the flag
                // because it is passed by reference.
                inconsistente = true;
                Recusa("Operação não Permitida!\rEmpresas que utilizam o Console de Divergências de Compras de Suprimentos deverão possuir "
                       "uma Ocorrência \rdo Tipo \"Nota Entrada x Físico\", e Operação igual a \"ACEITAR E SOLICITAR NF COMPLEMENTO\" "
                       "Resolvida pelo Console \rde Divergência de Compras de Suprimento e que esteja Aprovada!",
                       mtWarning);
            }
            origem = Num(o.q, "sequencial_nota_entrada");
        }
    }
    // One of the two calls is made on each pass, so closing again after the complement's number
    // was cleared removes the link made by the earlier close.
    if (origem > 0)
        Executa("BEGIN kodru_mat.pkg_nota_entrada.vincular_ocorrencia(:p_sequencial_nota_complemento, :p_sequencial_nota_vinculada); END;",
                {{"p_sequencial_nota_complemento", Variant(n.chave)}, {"p_sequencial_nota_vinculada", Variant(origem)}});
    else
        Executa("BEGIN kodru_mat.pkg_nota_entrada.desvincular_ocorrencia(:p_sequencial_nota_entrada); END;",
                {{"p_sequencial_nota_entrada", Variant(n.chave)}});
}

// The invoice's reports whose return asks for the financial rule of the new return financing.
bool FaltaRegraFinanceiraNota(const TNota& n, const TCategoria& cat) {
    // A rule already chosen as R or C answers the question, and a category that does not show the
    // report group is not asked.
    if (!cat.BoletimVisivel() || n.regraFinanceira == "R" || n.regraFinanceira == "C") return false;
    // Without a start date or an entry date the rule is not required. Dates are compared without
    // their time: an entry at any hour of the start day itself is already under the rule.
    Variant inicio = ValorConfiguracao("INICIO_NOVA_DEV_FINANCEIRA");
    if (inicio.IsNullOrEmpty() || n.dataEntrada.IsNullOrEmpty() || DateOf(n.dataEntrada.AsDateTime()) < DateOf(inicio.AsDateTime()))
        return false;
    // NVL gives an empty operation the value X, so such a report counts as one that is not R.
    TConsultaTemp b("SELECT COUNT(*) FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV O WHERE O.SEQUENCIAL_NOTA_ENTRADA = :N "
                    "AND NVL(O.OPERACAO,'X') <> 'R'",
                    {{"N", Variant(n.chave)}});
    return b.q->Fields[0]->AsInteger() > 0;
}

}  // namespace

// ---------------------------------------------------------------- services

bool DiferencaRecepcaoNota(double Nota, double Empresa) {
    TConsultaTemp b("SELECT B.GERA_RECEPCAO_FISICA, M.QUEBRA_PESO FROM KODRU_VEN.BOLETIM_OCORRENCIA_DEV B, KODRU_VEN.MOTIVO_DEVOLUCAO_VENDA M "
                    "WHERE M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = B.CODIGO_MOTIVO_DEVOLUCAO_VENDA AND B.SEQUENCIAL_NOTA_ENTRADA = :N",
                    {{"N", Variant(Nota)}});
    // Three conditions are asked in turn, each making the next query worth running: the report's
    // row, the company's limit, then the divergences worked out by the package. The report must
    // have no physical reception and a reason marked as weight loss.
    if (b.q->IsEmpty() || Num(b.q, "GERA_RECEPCAO_FISICA") != 0 || Num(b.q, "QUEBRA_PESO") != 1) return false;
    TConsultaTemp p("SELECT NVL(LIMITE_QUEBRA_PESO, 0) FROM KODRU_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :E", {{"E", Variant(Empresa)}});
    // A company without parameters, or with a limit of 0 or less, has no tolerance to compare
    // with, so no difference is reported.
    if (p.q->IsEmpty() || p.q->Fields[0]->AsFloat() <= 0) return false;
    TConsultaTemp d("SELECT COUNT(*) FROM TABLE(KODRU_MAT.PKG_NOTA_ENTRADA.PPL_DIVERGENCIA_NOTA(:N)) T WHERE T.DIFERENCA_AJUSTE_MANUAL >= 1",
                    {{"N", Variant(Nota)}});
    return d.q->Fields[0]->AsInteger() > 0;
}

// Builds the query of advance titles tied to the invoice that still have a balance. The supplier
// matches by its own registration or by a shared head office, and the company by itself or by its
// branch links in either direction, so an advance paid to or by a related unit is found as well.
std::string SQLRessarcimentoNota() {
    // What is left of each title once the invoices, compensations and refunds took their part.
    const std::string ressarcimentoAberto =
        "NVL((SELECT SUM(KODRU_FIN.PKG_TITULO_RECEBER.VALOR_ABERTO(AR.SEQUENCIAL_TITULO_RECEBER)) "
        "FROM KODRU_FIN.ADIANTAMENTO_RESARCIMENTO AR WHERE AR.ID_ADIANTAMENTO_FORNECEDOR = T.ID_ADIANTAMENTO_FORNECEDOR),0)";
    // For a title of 1000 with 300 paid, 200 compensated, 100 refunded and 50 in open refunds,
    // SALDO_COMPENSAR is 350 and SALDO_ADIANTAMENTO 950. The outer filter runs before the window
    // sum: titles left with 100, 50 and -20 give two rows, each with a total of 150.
    return "SELECT /*PRG #1754*/ X.*, SUM(X.SALDO_COMPENSAR) OVER () TOTAL_SALDO_COMPENSAR FROM (SELECT T.SEQUENCIAL_TITULO_PAGAR, "
           "T.NUMERO_TITULO, NVL(T.VALOR,0) VALOR_SALDO, NVL(T.VALOR,0) - " +
           ressarcimentoAberto +
           " SALDO_ADIANTAMENTO, NVL(T.VALOR,0) - NVL((SELECT SUM(VN.VALOR_PAGO) FROM KODRU_MAT.VENCIMENTOS_NOTA VN "
           "WHERE VN.SEQUENCIAL_TITULO_PAGAR = T.SEQUENCIAL_TITULO_PAGAR),0) "
           "- NVL(KODRU_FIN.PKG_TITULO_PAGAR.VALORCOMPENSACAOADIANTAMENTO(T.SEQUENCIAL_TITULO_PAGAR),0) "
           "- NVL(KODRU_FIN.PKG_ADIANTAMENTO_FORNECEDOR.VALOR_RESSARCIMENTO(T.ID_ADIANTAMENTO_FORNECEDOR),0) - " +
           ressarcimentoAberto +
           " SALDO_COMPENSAR FROM KODRU_FIN.TITULO_PAGAR T, KODRU_MAT.FORNECEDOR F "
           "WHERE F.CODIGO_FORNECEDOR = T.CODIGO_FORNECEDOR AND T.ORIGEM IN ('A','T') "
           "AND T.SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA "
           "AND (F.CGC = :CGC_FORNECEDOR OR F.CGC_MATRIZ = (SELECT MAX(F2.CGC_MATRIZ) FROM KODRU_MAT.FORNECEDOR F2 WHERE F2.CGC = :CGC_FORNECEDOR) "
           "OR F.CGC = (SELECT MAX(F3.CGC_MATRIZ) FROM KODRU_MAT.FORNECEDOR F3 WHERE F3.CGC = :CGC_FORNECEDOR) OR F.CGC_MATRIZ = :CGC_FORNECEDOR) "
           "AND (T.CODIGO_EMPRESA = :CODIGO_EMPRESA "
           "OR T.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA FROM KODRU_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA) "
           "OR T.CODIGO_EMPRESA IN (SELECT FI.CODIGO_EMPRESA_FILIAL FROM KODRU_FIS.FILIAL FI WHERE FI.CODIGO_EMPRESA = :CODIGO_EMPRESA) "
           "OR T.CODIGO_EMPRESA IN (SELECT F2.CODIGO_EMPRESA_FILIAL FROM KODRU_FIS.FILIAL F1, KODRU_FIS.FILIAL F2 "
           "WHERE F1.CODIGO_EMPRESA_FILIAL = :CODIGO_EMPRESA AND F2.CODIGO_EMPRESA = F1.CODIGO_EMPRESA))) X "
           "WHERE X.SALDO_COMPENSAR > 0 ORDER BY X.SEQUENCIAL_TITULO_PAGAR";
}

std::string RessarcimentoAutomaticoEmpresa(double Empresa) {
    const std::vector<Variant> r =
        CamposCatalogo("KODRU_MAT.PARAMETRO_MATERIAIS", "CODIGO_EMPRESA", Variant(Empresa), {"RESSARCIMENTO_AUTOMATICO"});
    // A company with no row or an empty setting gets N, which turns the automatic refund off.
    return r.empty() || r[0].IsNullOrEmpty() ? "N" : VarToStr(r[0]);
}

// Returns the amount to store, with 0 when the setting is N or no title has a balance. ValorAtual
// only decides whether to ask: with 80 stored and 150 left to compensate, the result is 150.
double RessarcimentoAutomaticoNota(const std::string& Ajuste, double Nota, const std::string& CgcFornecedor, double Empresa,
                                   double ValorAtual, double ValorTotal) {
    if (Ajuste == "N") return 0;
    TConsultaTemp q(SQLRessarcimentoNota(),
                    {{"SEQUENCIAL_NOTA_ENTRADA", Variant(Nota)}, {"CGC_FORNECEDOR", Variant(CgcFornecedor)}, {"CODIGO_EMPRESA", Variant(Empresa)}});
    if (q.q->IsEmpty()) return 0;
    // The window sum repeats the total on each row, so the first row is enough.
    double valor = Num(q.q, "TOTAL_SALDO_COMPENSAR");
    // The user is asked only under P and while no refund is stored. Other settings, and a P
    // invoice that already has one, take the total without a question. Any answer but yes gives 0.
    if (Ajuste == "P" && ValorAtual == 0) {
        const char* mascara = "#,###,##0.00";
        std::string pergunta = "O(s) adiantamentos(s) selecionados(s) de (R$ " + FormatFloat(mascara, Num(q.q, "SALDO_ADIANTAMENTO")) +
                               ") ultrapassam o Valor do Acerto (R$ " + FormatFloat(mascara, ValorTotal) +
                               "), restando um Saldo a Compensar de (R$ " + FormatFloat(mascara, valor) +
                               ").  Deseja gerar um ressarcimento neste valor?";
        if (MessageDlg(pergunta, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}) != mrYes) valor = 0;
    }
    return valor;
}

void EnviaReclassificacaoNota(double Nota, const std::string& TipoOperacao) {
    if (TipoOperacao != "I" && TipoOperacao != "D") return;
    if (!RecursoIntegracaoHabilitado("VelmorraWebhooks", "Reclassificacao")) return;
    // Counts the composed items that have a stock movement and a product on both the item's
    // material and the component's. The joins are inner, so an item lacking one of these does not
    // count; with a count of 0 nothing is sent.
    TConsultaTemp q(
        "SELECT /*PRG #1754*/ COUNT(*) FROM kodru_mat.nota_entrada n, kodru_mat.item_entrada_composto c, kodru_mat.item_entrada i, "
        "kodru_mat.material mi, kodru_mat.material mc, kodru_mat.conta_corrente_estoque e, kodru_fis.tipo_item_efd t, "
        "kodru_ven.produto pi, kodru_ven.produto pc "
        "WHERE n.sequencial_nota_entrada = :N AND c.sequencial_nota_entrada = n.sequencial_nota_entrada "
        "AND i.sequencial_item_entrada = c.sequencial_item_entrada AND mi.codigo_material = i.codigo_material "
        "AND mc.codigo_material = c.codigo_material AND e.sequencial_material = c.sequencial_estoque "
        "AND t.id_tipo_item_efd = mc.id_tipo_item_efd AND pi.codigo_material = mi.codigo_material "
        "AND pc.codigo_material = mc.codigo_material",
        {{"N", Variant(Nota)}});
    if (q.q->Fields[0]->AsInteger() == 0) return;
    try {
        std::string r = PostReclassificacao(FloatToStr(Nota), TipoOperacao, "NF", "N");
        // A reply other than OK is raised here so that it takes the same path as a failed call and
        // gets the same prefix. The exception reaches GravaSituacao, which then undoes the status.
        if (r != "OK") throw Exception(r);
    } catch (EAbort&) {
        throw;
    } catch (Exception& e) {
        throw Exception("Erro ao comunicar com o WebHooks " + e.Message);
    }
}

// True means the operation is blocked, and the message has been shown by then.
bool VerificaInventarioFinalizadoNota(double Nota, const std::string& Operacao) {
    std::string data;
    // Closing is blocked by an inventory dated after the entry; reopening also by one of the same
    // day. With entry and base date both on the 10th and the base date in use, closing is allowed
    // and reopening is not. An operation of any other name is not checked.
    if (Operacao == "Fechar")
        data = "((P.UTILIZA_DATA_BASE_INVENTARIO = 1 AND NE.DATA_ENTRADA < TRUNC(I.DATA_BASE_ESTOQUE)) OR "
               "(P.UTILIZA_DATA_BASE_INVENTARIO = 0 AND NE.DATA_ENTRADA < TRUNC(I.DATA_FIM_CONTAGEM)))";
    else if (Operacao == "Reabrir")
        data = "((P.UTILIZA_DATA_BASE_INVENTARIO = 1 AND NE.DATA_ENTRADA <= I.DATA_BASE_ESTOQUE) OR "
               "(P.UTILIZA_DATA_BASE_INVENTARIO = 0 AND NE.DATA_ENTRADA < TRUNC(I.DATA_FIM_CONTAGEM)) OR "
               "(P.UTILIZA_DATA_BASE_INVENTARIO = 0 AND NE.DATA_ENTRADA = TRUNC(NE.DATA_CRIACAO) AND NE.DATA_CRIACAO <= I.DATA_FIM_CONTAGEM))";
    else
        return false;
    // The date condition is one of the two fixed texts above, so joining it to the statement
    // brings in no typed value. The message names the lowest inventory id when several match.
    TConsultaTemp q(
        "SELECT DISTINCT IP.ID_INVENTARIO FROM KODRU_MAT.NOTA_ENTRADA NE, KODRU_MAT.ITEM_ENTRADA IE, KODRU_VEN.PRODUTO PR, "
        "KODRU_MAT.MATERIAL MA, KODRU_PCP.INVENTARIO_PRODUTO IP, KODRU_PCP.INVENTARIO I, KODRU_MAT.ALMOXARIFADO AL, "
        "KODRU_MAT.CATEGORIA_NOTA_ENTRADA CN, KODRU_PCP.PARAMETROS P "
        "WHERE IE.SEQUENCIAL_NOTA_ENTRADA = NE.SEQUENCIAL_NOTA_ENTRADA AND MA.CODIGO_MATERIAL = IE.CODIGO_MATERIAL "
        "AND PR.CODIGO_MATERIAL = MA.CODIGO_MATERIAL AND IP.CODIGO_PRODUTO = PR.CODIGO_PRODUTO AND I.ID_INVENTARIO = IP.ID_INVENTARIO "
        "AND AL.CODIGO_EMPRESA = NE.CODIGO_EMPRESA AND P.CODIGO_EMPRESA = NE.CODIGO_EMPRESA "
        "AND I.CODIGO_ALMOXARIFADO = AL.CODIGO_ALMOXARIFADO "
        "AND CN.SEQUENCIAL_CATEGORIA_ENTRADA = NE.SEQUENCIAL_CATEGORIA_ENTRADA "
        "AND NE.SEQUENCIAL_NOTA_ENTRADA = :P_SEQUENCIAL_NOTA_ENTRADA AND CN.ATUALIZA_ESTOQUE_ENTRADA = 'N' AND I.SITUACAO = 2 AND " +
            data + " ORDER BY IP.ID_INVENTARIO",
        {{"P_SEQUENCIAL_NOTA_ENTRADA", Variant(Nota)}});
    if (q.q->IsEmpty()) return false;
    MessageDlg("Atenção! Não é possível " + Operacao + " a Nota pois existe o Inventário " + q.q->Fields[0]->AsString() +
                   " finalizado com data posterior a data de Entrada da Nota.",
               mtError, TMsgDlgButtons{mbOK});
    return true;
}

// Brings the columns that the closing wrote directly to the table back into the record shown on
// screen. The record is left in edit state, as nothing here posts it.
void CopiaColunasFechamento(double Nota, TDataSet* Registro) {
    static const char* const kColunas[] = {"SUBSTITUICAO_ICMS", "FRETE", "VALOR_IMPOSTO_IMPORTACAO", "VICMSMONORETEN", "QBCMONORETEN",
                                           "VALOR_FCP_ST", "VALOR_FCP_ST_RET", "DESCONTOS", "VALOR_TOTAL", "SITUACAO",
                                           "VALOR_RESSARCIMENTO", "IMPORTADA"};
    std::string sql = "SELECT /*PRG #1754*/ ";
    // The length tells whether a column was already added: the text starts at 21 characters, so
    // the first column gets no comma, and after SUBSTITUICAO_ICMS it is 38. A longer opening text
    // needs a larger limit.
    for (const char* c : kColunas) sql += std::string(sql.size() > 25 ? ", " : "") + c;
    TConsultaTemp n(sql + " FROM KODRU_MAT.NOTA_ENTRADA WHERE SEQUENCIAL_NOTA_ENTRADA = :N", {{"N", Variant(Nota)}});
    if (n.q->IsEmpty()) return;
    bool editou = false;
    for (const char* c : kColunas) {
        TField* f = Registro->FindField(c);
        if (!f) continue;
        const Variant v = n.q->FieldByName(c)->Value();
        // Equal values are passed over, so a record that already matches is not put into edit
        // state.
        if (f->Value() == v) continue;
        // Edit is called once, at the first difference, and not at all if the user is already
        // editing or inserting.
        if (!editou && Registro->State() != dsEdit && Registro->State() != dsInsert) Registro->Edit();
        editou = true;
        f->SetValue(v);
    }
}

// ---------------------------------------------------------------- totals and average cost

void AtualizaTotaisNota(double Nota) {
    // The items' sums in one pass over them (an aggregate without a grouping gives its one row
    // even for an invoice without items).
    TConsultaTemp n("SELECT N.SUBSTITUICAO_ICMS, N.FRETE, N.VALOR_IMPOSTO_IMPORTACAO, N.VICMSMONORETEN, N.QBCMONORETEN, N.VALOR_FCP_ST, "
                    "N.VALOR_FCP_ST_RET, N.DESCONTOS, N.VALOR_TOTAL, N.TOTAL_PRODUTOS, N.DESPESAS_ACESSORIAS, N.VALOR_IPI, N.VALOR_SERVICO, "
                    "NVL(T.IMPORTACAO, 0) IMPORTACAO, NVL(T.PORTARIA_CAT108_2013, 0) CAT108, "
                    "S.ST, S.FRETE_ITENS, S.II, S.QBC, S.VICMS, S.FCP, S.FCPRET, S.DESCONTO_ITENS "
                    "FROM KODRU_MAT.NOTA_ENTRADA N, KODRU_MAT.CATEGORIA_NOTA_ENTRADA T, "
                    "(SELECT NVL(SUM(valor_icms_st),0) ST, NVL(SUM(valor_frete),0) FRETE_ITENS, NVL(SUM(valor_imposto_importacao),0) II, "
                    "NVL(SUM(QBCMONORETEN),0) QBC, NVL(SUM(VICMSMONORETEN),0) VICMS, NVL(SUM(VALOR_FCP_ST),0) FCP, "
                    "NVL(SUM(VALOR_FCP_ST_RET),0) FCPRET, NVL(SUM(NVL(valor_desconto_item, 0)), 0) DESCONTO_ITENS "
                    "FROM kodru_mat.item_entrada I WHERE I.sequencial_nota_entrada = :N) S "
                    "WHERE T.SEQUENCIAL_CATEGORIA_ENTRADA(+) = N.SEQUENCIAL_CATEGORIA_ENTRADA AND N.SEQUENCIAL_NOTA_ENTRADA = :N",
                    {{"N", Variant(Nota)}});
    // No header row means no invoice, and nothing is written.
    if (n.q->IsEmpty()) return;
    TDataSet* d = n.q;
    struct TColuna {
        const char* coluna;
        double valor;
    };
    // Each name serves as column, as parameter and as the field compared below, so a column added
    // here must also be selected from the header above.
    std::vector<TColuna> novos = {{"SUBSTITUICAO_ICMS", Num(d, "ST")},       {"FRETE", Num(d, "FRETE_ITENS")},
                                  {"VALOR_IMPOSTO_IMPORTACAO", Num(d, "II")}, {"VICMSMONORETEN", Num(d, "VICMS")},
                                  {"QBCMONORETEN", Num(d, "QBC")},           {"VALOR_FCP_ST", Num(d, "FCP")},
                                  {"VALOR_FCP_ST_RET", Num(d, "FCPRET")}};
    // Discounts typed per item make up the header's.
    const double descontos = Num(d, "DESCONTO_ITENS") != 0 ? Num(d, "DESCONTO_ITENS") : Num(d, "DESCONTOS");
    // Items adding up to 12 give 12 whatever the header says; with no discount on the items, a
    // header discount of 30 stays.
    novos.push_back({"DESCONTOS", descontos});
    // An import invoice of the CAT 108 ordinance keeps the total it was given.
    if (!(Num(d, "IMPORTACAO") == 1 && Num(d, "CAT108") == 1)) {
        // Products of 1000, freight 50, expenses 10 and IPI 100, less a discount of 60, give 1100
        // when the rest is 0. The import tax, QBCMONORETEN and VALOR_FCP_ST_RET are stored as sums
        // of their own but do not enter this total.
        double total = Num(d, "TOTAL_PRODUTOS") + Num(d, "FRETE_ITENS") + Num(d, "DESPESAS_ACESSORIAS") + Num(d, "VALOR_IPI") +
                       Num(d, "FCP") + Num(d, "VICMS") + Num(d, "ST") + Num(d, "VALOR_SERVICO") - descontos;
        novos.push_back({"VALOR_TOTAL", total});
    }
    std::string sets;
    TValores valores{{"N", Variant(Nota)}};
    for (const TColuna& c : novos) {
        TField* f = d->FieldByName(c.coluna);
        // Only differing columns reach the update. A null column is written even when the new
        // value is 0, so it is filled after the first pass.
        if (!f->IsNull() && f->AsFloat() == c.valor) continue;
        sets += std::string(sets.empty() ? "" : ", ") + c.coluna + " = :" + c.coluna;
        valores.push_back({c.coluna, Variant(c.valor)});
    }
    // Nothing differs, so no update runs and the row is not locked.
    if (sets.empty()) return;
    Executa("UPDATE /*PRG #1754*/ KODRU_MAT.NOTA_ENTRADA SET " + sets + " WHERE SEQUENCIAL_NOTA_ENTRADA = :N", valores);
}

namespace {
// Declared ahead because the public entry below calls it. The header is taken by value: a caller
// that passes one gives up its ownership.
TCustoMedioNota CustoMedioNota(double Nota, TQueryPtr cab, bool TributacaoFeita, bool Importacao);
}  // namespace

TCustoMedioNota AtualizaCustoMedioNota(double Nota, bool TributacaoFeita, bool Importacao) {
    // Passing no header makes the walk read it from the table.
    return CustoMedioNota(Nota, nullptr, TributacaoFeita, Importacao);
}

namespace {
// cab: the invoice's header as just read (the evaluation's), else read here.
TCustoMedioNota CustoMedioNota(double Nota, TQueryPtr cab, bool TributacaoFeita, bool Importacao) {
    // Both answers start false, so the early return below tells the caller that no row was walked
    // and no tax line made.
    TCustoMedioNota r;
    // Any item whose situations bear on the cost asks for the refresh, not the first one alone.
    // The same statement sums the items' own discounts (the header's discount is typed on the
    // header while none carries one) and tells whether any item is in the books: nothing is
    // written before the walk reads them.
    double descontoItens = 0;
    bool noLivro = true;
    {
        TConsultaTemp c(
            "SELECT /*PRG #1754*/ COUNT(*), (SELECT NVL(SUM(NVL(D.VALOR_DESCONTO_ITEM, 0)), 0) FROM KODRU_MAT.ITEM_ENTRADA D"
            " WHERE D.SEQUENCIAL_NOTA_ENTRADA = :N) DESCONTO_ITENS,"
            " (SELECT COUNT(*) FROM KODRU_MAT.ITEM_ENTRADA L WHERE L.SEQUENCIAL_NOTA_ENTRADA = :N AND L.ID_ITEM_NOTA IS NOT NULL) NO_LIVRO"
            " FROM KODRU_MAT.ITEM_ENTRADA I, KODRU_FIS.SITUACAO_TRIBUTARIA_IPI SI,"
            " KODRU_FIS.SITUACAO_TRIBUTARIA ST, KODRU_FIS.SITUACAO_TRIBUTARIA_PIS_COFINS SP"
            " WHERE I.SEQUENCIAL_NOTA_ENTRADA = :N AND SI.CODIGO_SITUACAO_IPI(+) = I.SITUACAO_TRIBUTARIA_IPI"
            "   AND ST.CODIGO_SITUACAO_TRIBUTARIA(+) = I.CODIGO_SITUACAO_TRIBUTARIA"
            "   AND SP.CODIGO_SITUACAO_PIS_COFINS(+) = I.SITUACAO_TRIBUTARIA_PIS"
            "   AND (SI.CODIGO_SITUACAO_IPI IS NULL OR SI.CODIGO_TIPO_TRIBUTACAO = 1"
            "        OR ST.CODIGO_SITUACAO_TRIBUTARIA IS NULL OR ST.CODIGO_TIPO_TRIBUTACAO = 1 OR ST.SUBSTITUICAO_TRIBUTARIA = 1"
            "        OR SP.CODIGO_SITUACAO_PIS_COFINS IS NULL OR (SP.CODIGO_TIPO_TRIBUTACAO = 1 AND NVL(SP.TRIBUTADO_ALIQUOTA_ZERO, 0) <> 1))",
            {{"N", Variant(Nota)}});
        // No item bears on the cost, so costs, totals and tax lines all stay as stored. The outer
        // joins make an item with an unknown situation count as bearing on it.
        if (c.q->Fields[0]->AsInteger() == 0) return r;
        descontoItens = c.q->Fields[1]->AsFloat();
        noLivro = c.q->Fields[2]->AsInteger() > 0;
    }
    TLeituraUnicaCatalogos catalogos;  // every item asks the same categories and situations
    TLeituraUnicaNota leitura;         // and the same of this invoice
    // Both calls below take what they need from this header, so it must be in place before them
    // and before the first row is worked.
    if (!cab) cab = CabecalhoDaNota(Nota);
    BuscaBaseICMSDoCabecalho(cab.get());  // the header carries its category's flags
    FormaDifalFornecedorDoCabecalho(cab.get());  // and its supplier's row
    const Variant categoria = cab->FieldByName("SEQUENCIAL_CATEGORIA_ENTRADA")->Value();

    TQueryPtr q = NovaQuery();
    // The walk writes the rows' costs and shows nothing: what only a screen shows is not read.
    q->SQL.SetText(SQLConsultaItemEntradaFechamento(noLivro));
    // With cached updates a Post stays in memory until ApplyUpdates, which lets the loop check
    // many rows before the first write.
    q->CachedUpdates = true;
    // The walk only modifies its rows, each through its own update of the columns it changes
    // (OnUpdateRecord below): no insert, delete or whole-row update is ever written.
    std::unique_ptr<TUpdateSQL, TComponentFree> alteradas(Create<TUpdateSQL>(nullptr));
    // Remembers the columns of the last statement built, so that a run of rows changing the same
    // columns uses one text.
    std::vector<const std::string*> colunasGravadas;
    q->SetUpdateObject(alteradas.get());
    q->ParamByName("sequencial_nota_entrada")->SetAsFloat(Nota);
    q->Open();

    // What the editor keeps of the category, read here from its row; the walk posts each item
    // without the report check (the DIFAL takes the category's report flag itself).
    const bool metodoM = F_Nota_Entrada_Novo && F_Nota_Entrada_Novo->vCalculoFaturamento == "METODO_M";
    TEstadoItens estado = EstadoItensCategoria(categoria, metodoM);
    TPostagemLinha p;
    {
        const std::vector<Variant> c =
            CamposCatalogo("KODRU_MAT.CATEGORIA_NOTA_ENTRADA", "SEQUENCIAL_CATEGORIA_ENTRADA", categoria,
                           {"SOLICITAR_BOLETIM_OCORRENCIA", "EXIGE_ORDEM_COMPRA_ANIMAIS", "CREDITO_ICMS_ATIVO_PERMANENTE"});
        // The index follows the order of the column list above: 0 and 1 make the report flag, 2
        // the credit. A missing category answers false for each.
        auto um = [&](size_t i) { return !c.empty() && !c[i].IsNullOrEmpty() && c[i].AsFloat() == 1; };
        const bool creditoAtivo = um(2);
        // The same rule as BoletimVisivel: a report category that does not also ask for cattle
        // orders.
        p.solicitaBoletim = um(0) && !um(1) ? 1 : 0;
        // The header's discount counts as open for typing only while no item carries its own, as
        // in the totals, and the category does not take the credit on fixed assets.
        p.descontoCabecalhoHabilitado = !creditoAtivo && descontoItens == 0;
    }
    estado.solicita_boletim_ocorrencia = 0;
    p.modo = ModoPatrimonioCategoria(categoria);

    TRegrasItemEntrada regras;
    // The rules keep plain pointers to the query, the header, the state and the posting, so these
    // must stay alive and in place until the walk ends.
    regras.d = q.get();
    regras.cab = cab.get();
    regras.estado = &estado;
    regras.postagem = &p;
    regras.LogMultiCTe = LogMultiCTeLinhaAtual;
    // While importing, the answer is false without looking at the screen.
    regras.ImportacaoNaTela = [Importacao] { return !Importacao && ImportacaoXMLNaTela(); };

    // If the tax lines were not made beforehand this starts true, so they are made at the end even
    // when no row changes its taxation. Otherwise a row has to ask for it.
    bool comValor = false, tributacao = !TributacaoFeita;
    // Made before the first row is edited, to hear what each row's rules set.
    const auto colunas = std::make_unique<TColunasAlteradasItem>(*q, true);
    // The posted rows wait in the dataset and are written together: each with the columns it
    // changes (by its key), in the walk's order, with no lock held while a row's checks ask.
    std::unordered_map<double, std::vector<const std::string*>> mudancas;
    const double* soALinha = nullptr;  // while written one by one: the only row to write
    TField* chave = q->FindField("SEQUENCIAL_ITEM_ENTRADA");
    // Runs once per cached row during ApplyUpdates and writes that row with its own statement in
    // place of a general one.
    q->OnUpdateRecord = [&](TDataSet*, TUpdateKind Tipo, TUpdateAction& Acao) {
        const double linha = chave->AsFloat();
        // A skipped row stays in the cache and is written by a later pass, when its turn comes.
        if (soALinha && *soALinha != linha) {
            Acao = uaSkip;
            return;
        }
        // The lookup raises on a row without an entry. The loop records the columns of each row it
        // posts, so the two lists must be filled and emptied together.
        const std::vector<const std::string*>& mudam = mudancas.at(linha);
        if (mudam != colunasGravadas) {
            std::vector<std::string> nomes;
            for (const std::string* c : mudam) nomes.push_back(*c);
            alteradas->ModifySQL.SetText(SQLUpdateItemEntrada(nomes));
            colunasGravadas = mudam;
        }
        alteradas->SetParams(Tipo);
        alteradas->ExecSQL(Tipo);
        Acao = uaApplied;
    };
    std::vector<double> pendentes;
    bool gravacaoFalhou = false;
    // Writes the waiting rows and empties the lists, but only after the updates were taken over.
    // With no waiting row it does nothing, so it can be called at any point of the walk.
    auto grava = [&] {
        if (pendentes.empty()) return;
        try {
            try {
                q->ApplyUpdates();
            } catch (...) {
                // Nothing of the batch stayed: the rows are written one by one, as each was
                // before, up to the one that fails.
                for (const double& linha : pendentes) {
                    // The pointer refers into the list being looped over, which therefore must not
                    // change during the passes. It is reset on success and on failure, or later
                    // batches would skip their rows.
                    soALinha = &linha;
                    q->ApplyUpdates();
                }
                soALinha = nullptr;
            }
        } catch (...) {
            soALinha = nullptr;
            // Tells the handler around the loop not to try the same write again.
            gravacaoFalhou = true;
            throw;
        }
        q->CommitUpdates();
        pendentes.clear();
        mudancas.clear();
    };
    TCamposLinha campos(q.get(), cab.get());
    try {
        for (q->First(); !q->Eof(); q->Next()) {
            // Starts the record of changed columns anew before Edit, so that each row is credited
            // with its own changes and not with those of the row before.
            colunas->NovaLinha();
            q->Edit();
            campos.EsqueceCabecalho();
            p.campos = &campos;
            try {
                // The unit cost is worked out once, before the rules run, and handed to them
                // through the posting. It is cleared after the row, so the next one cannot take it
                // for its own.
                p.custoDoPasso = CustoMedioUnitarioLinha(TLinhaItem(q.get(), cab.get(), &campos), p.solicitaBoletim,
                                                         CstMonofasico(Txt(q.get(), "CODIGO_SITUACAO_TRIBUTARIA")), false);
                regras.AntesDeGravar();
            } catch (...) {
                // The pointer is withdrawn on the failing path as well as on the normal one, so
                // the posting holds it only while a row is being worked.
                p.campos = nullptr;
                throw;
            }
            p.custoDoPasso.reset();
            p.campos = nullptr;
            const bool linhaComValor = !Nulo(q.get(), "CODIGO_MATERIAL") && Num(q.get(), "VALOR_UNITARIO_ITEM") > 0 &&
                                       Num(q.get(), "VALOR_MERCADORIA") > 0;
            // A row with a unit price of 0 is enough to have the totals brought up to date, though
            // the row itself is cancelled below. A negative price, or a row without material or
            // merchandise value, does not count.
            comValor = comValor || linhaComValor || Num(q.get(), "VALOR_UNITARIO_ITEM") == 0;
            // A row without values stays as it was (the post writes it only with them).
            if (!linhaComValor) {
                q->Cancel();
                continue;
            }
            std::vector<const std::string*> mudam = colunas->DaLinha();
            if (mudam.empty()) {
                // The full row's update would write it as it is stored.
                q->Cancel();
                continue;
            }
            q->Post();
            // Once one row has asked for the tax lines, the rest need not be tested.
            if (!tributacao && MudaTributacao(q.get())) tributacao = true;
            const bool rateio = MudaRateio(q.get());
            const double linha = chave->AsFloat();
            mudancas[linha] = std::move(mudam);
            // The map has no order of its own, so this list keeps the walk's order for the writes
            // made one by one.
            pendentes.push_back(linha);
            if (rateio) {
                // The next rows' apportionment reads the invoice's stored lines: this one is written first.
                grava();
                // What was read once of this invoice dates from before this row was stored; the
                // next rows must ask again or they would apportion over old amounts.
                TLeituraUnicaNota::Esquece();
            }
        }
    } catch (...) {
        // A refused or failed row is left as it was stored; the rows before it are written, once
        // its message is gone (unless their writing is what failed).
        if (q->State() == dsEdit || q->State() == dsInsert) q->Cancel();
        // If the third of five rows is refused, the first two are written here, the third was
        // cancelled, and the last two are not visited. The exception then goes on to the caller.
        if (!gravacaoFalhou) grava();
        throw;
    }
    // Must come before the totals and the tax lines, which read the stored items and not the
    // cached ones.
    grava();
    // The invoice-wide work once, after the walk: its totals from the items, then its tax lines.
    if (comValor) AtualizaTotaisNota(Nota);
    if (comValor && tributacao) {
        // The result tells the caller that the tax lines are done, so that the evaluation does not
        // make them twice.
        RegeneraTributacaoNota(Nota);
        r.tributacao = true;
    }
    r.percorreu = true;
    return r;
}
}  // namespace

// ---------------------------------------------------------------- the evaluation and the close

namespace {

// TributacaoFeita: the close has just made the invoice's tax lines from its stored items;
// TributacaoPendente: they are to be made here, once.
// Lida: the stored header as the close read it, with the mark (MarcaComandos) taken then; it is
// the header here when nothing ran in between.
TAvaliacaoNota Avalia(const TPedidoFechamento& Pedido, bool TributacaoFeita, bool TributacaoPendente = false,
                      TQueryPtr* Lida = nullptr, unsigned long long Marca = 0) {
    const TTelaFechamento& tela = Pedido.Tela;
    const double nota = Pedido.Nota;
    // What is still being typed is saved first, so that the validation and every read after it
    // work on stored values.
    if (tela.GravaEdicao) tela.GravaEdicao();
    // The two calls below write only the divergences and the titles' observation, which the
    // header does not read: with nothing run since the close read it, it stands as it was read.
    const bool lidaValida = Lida && *Lida && MarcaComandos() == Marca;
    TAvaliacaoNota a;
    // Runs before the count below, which reads the divergences this validation leaves behind.
    Executa("BEGIN KODRU_MAT.PKG_NOTA_ENTRADA.VALIDAR_NOTA(:SEQUENCIAL_NOTA); END;", {{"SEQUENCIAL_NOTA", Variant(nota)}});
    Executa("BEGIN KODRU.PKG_RPL.ENABLE_REPLICATION_MODE; KODRU_FIN.PKG_TITULO_PAGAR.CONCATENA_ITENS_OBS_TITULO(:SEQUENCIAL_NOTA); "
            "KODRU.PKG_RPL.DISABLE_REPLICATION_MODE; END;",
            {{"SEQUENCIAL_NOTA", Variant(nota)}});
    {
        // The pending obligatory and warning divergences, counted together.
        TConsultaTemp q("SELECT /*PRG #1754*/ NVL(SUM(CASE WHEN TIPO = 'O' THEN 1 ELSE 0 END),0) OBRIGATORIAS, "
                        "NVL(SUM(CASE WHEN TIPO = 'A' THEN 1 ELSE 0 END),0) ADVERTENCIAS FROM KODRU_MAT.NOTA_ENTRADA_DIVERGENCIA "
                        "WHERE SEQUENCIAL_NOTA_ENTRADA = :N AND NVL(SITUACAO,'P') <> 'R'",
                        {{"N", Variant(nota)}});
        // An invoice without pending divergences gives 0 and not null. A divergence without a
        // status is counted as pending.
        a.Obrigatorias = q.q->Fields[0]->AsInteger() > 0;
        a.Advertencias = q.q->Fields[1]->AsInteger() > 0;
    }
    // The header is moved out of the caller's pointer when it is still good, so the caller must
    // not use it afterwards.
    TQueryPtr cab = lidaValida ? std::move(*Lida) : CabecalhoDaNota(nota);
    // The values are copied out now because the costing takes the header over; from there on only
    // this copy is read.
    TNota n = TNota::De(cab.get());
    // Only an imported invoice goes through the costing. For the others the tax lines are made
    // here if the close left them pending.
    if (n.importada == 1) {
        bool feita = false;
        try {
            // The costing reads the header as it stands now: nothing was written since.
            feita = CustoMedioNota(nota, std::move(cab), TributacaoFeita && !TributacaoPendente, Pedido.Importacao).tributacao;
        } catch (Exception&) {
            // A failed costing does not stop the close: it counts as a warning, so the status
            // becomes V at best, and the flag lets the caller tell this case from real warnings.
            a.Advertencias = true;
            a.CustoFalhou = true;
        }
        // The costing may have returned early or failed before reaching the tax lines, so they are
        // made here unless it reported them done.
        if (TributacaoPendente && !feita) RegeneraTributacaoNota(nota);
    } else if (TributacaoPendente) {
        RegeneraTributacaoNota(nota);
    }
    // Obligatory divergences outweigh warnings: with both the status is D, with warnings alone V,
    // and with neither F. Only F allows the webhook.
    if (a.Obrigatorias) {
        a.Situacao = "D";
        a.Descricao = "DIVERGÊNCIAS";
    } else if (a.Advertencias) {
        a.Situacao = "V";
        a.Descricao = "ADVERTÊNCIAS";
    } else {
        a.Situacao = "F";
        a.Descricao = "FECHADA";
        a.EnviaWebHooks = true;
    }
    a.Ressarcimento = n.valorRessarcimento;
    const std::string ajuste = RessarcimentoAutomaticoEmpresa(n.empresa);
    // Under N the flag stays false, which keeps the refund column out of the update; under any
    // other setting the amount found replaces the stored one, 0 included.
    if (ajuste != "N") {
        a.Ressarciu = true;
        a.Ressarcimento = RessarcimentoAutomaticoNota(ajuste, nota, n.cgcFornecedor, n.empresa, n.valorRessarcimento, n.valorTotal);
    }
    // The divergences are shown only when a user is closing, the caller supplied the screen and
    // the company does not use the console.
    if ((a.Obrigatorias || a.Advertencias) && !Pedido.Importacao && ConsoleDivergencia(n.empresa) == 0 && tela.MostraDivergencias) {
        // Lifts the once-only reading while the user can change rows, and puts it back at the end
        // of the block.
        TPausaLeituraUnica pausa;  // the user works on that screen
        tela.MostraDivergencias(nota);
    }
    return a;
}

// The status and what goes with it written on the row, in one transaction with the screen's hook
// (or the reclassification webhook); a failure leaves the row as it was and raises.
void GravaSituacao(const TPedidoFechamento& Pedido, const TAvaliacaoNota& a, double Importada) {
    // The query is made only to reach the database object that holds the transaction.
    TQueryPtr q = NovaQuery();
    TDatabase* db = q->Database();
    if (!db) q->DatabaseError("Database '" + q->DatabaseName + "' not found");
    // If a transaction is already open this method joins it, and committing or undoing is left to
    // whoever opened it.
    const bool propria = !db->InTransaction();
    if (propria) db->StartTransaction();
    try {
        TValores v{{"N", Variant(Pedido.Nota)}, {"S", Variant(a.Situacao)}, {"I", Variant(Importada)}};
        std::string sql = "UPDATE /*PRG #1754*/ KODRU_MAT.NOTA_ENTRADA SET SITUACAO = :S, IMPORTADA = :I";
        // The refund is written only when the evaluation worked one out; otherwise the stored
        // amount is kept.
        if (a.Ressarciu) {
            sql += ", VALOR_RESSARCIMENTO = :R";
            v.push_back({"R", Variant(a.Ressarcimento)});
        }
        // The row is updated before the hook or the webhook, both inside the transaction: if
        // either raises, the new status is undone with it.
        Executa(sql + " WHERE SEQUENCIAL_NOTA_ENTRADA = :N", v);
        if (Pedido.Tela.AoGravar)
            Pedido.Tela.AoGravar("I", a.EnviaWebHooks);
        else if (a.EnviaWebHooks)
            EnviaReclassificacaoNota(Pedido.Nota, "I");
        // Asked again because the hook runs caller code that may have ended the transaction
        // itself; the rollback below does the same.
        if (propria && db->InTransaction()) db->Commit();
    } catch (...) {
        if (propria && db->InTransaction()) db->Rollback();
        throw;
    }
}

}  // namespace

// Evaluates without writing the status. As no tax lines were made beforehand, the costing of an
// imported invoice makes them if it reaches its end with valued rows.
TAvaliacaoNota AvaliaNotaEntrada(const TPedidoFechamento& Pedido) { return Avalia(Pedido, false); }

namespace {
// Lida and Categoria: the stored header and its category as the close has just read them (no
// screen's record), taken instead of reading them again.
void Passos(const TPedidoFechamento& Pedido, bool Fechando, TPassosComuns& Saida, const TNota* Lida,
            const TCategoria* Categoria);
}  // namespace

void PassosComunsFechamento(const TPedidoFechamento& Pedido, bool Fechando, TPassosComuns& Saida) {
    // With neither header nor category handed in, the steps read both for themselves.
    Passos(Pedido, Fechando, Saida, nullptr, nullptr);
}

namespace {
void Passos(const TPedidoFechamento& Pedido, bool Fechando, TPassosComuns& Saida, const TNota* Lida,
            const TCategoria* Categoria) {
    const TTelaFechamento& tela = Pedido.Tela;
    // The screen's record, when there is one, is taken before the table, as it may hold values not
    // saved yet.
    auto le = [&] {
        if (tela.Registro) return TNota::De(tela.Registro);
        TQueryPtr cab = CabecalhoDaNota(Pedido.Nota);
        return TNota::De(cab.get());
    };
    // What the close has read is used only without a screen record, and the key is then set to the
    // requested invoice whatever the record holds.
    TNota n = Lida && !tela.Registro ? *Lida : le();
    n.chave = Pedido.Nota;
    // 5
    if (n.apiContabil)
        Recusa("Esse Documento foi importado pela API Contábil e não pode ser Reaberto! Para manutenção utilizar o cadastro de "
               "Manutenção Nota Entrada! ",
               mtError);
    // 6
    const TCategoria cat = Categoria && !tela.Registro ? *Categoria : TCategoria::De(n.categoria);
    // A screen that supplies its own test decides alone; the tables are asked only without it.
    const bool falta = tela.FaltaRegraFinanceira ? tela.FaltaRegraFinanceira() : FaltaRegraFinanceiraNota(n, cat);
    if (falta) {
        // Set before the refusal leaves the method, so that the caller of an import finds the flag
        // in its own structure.
        if (Pedido.Importacao) Saida.inconsistente = true;
        Recusa("Atenção! Para continuar escolha a Regra Financeira na aba Dados!", mtWarning);
    }
    // An import is not stopped by a missing issue date; a user is.
    if (!Pedido.Importacao && n.dataEmissaoVazia) Recusa("Data de Emissão deve ser preenchida! ", mtError);
    // 7
    if (tela.GravaEdicao) {
        tela.GravaEdicao();
        // Read again after the save, because the steps below depend on columns that the save may
        // have changed, such as the import flag and the status.
        n = le();
        n.chave = Pedido.Nota;
    }
    Saida.importada = n.importada;
    if (n.importada == 1) {
        // The tax lines are made in one of three ways: by the screen at once, by the evaluation
        // when closing, or here when reopening. Deferring them on a close lets the costing change
        // the items first, so the lines are made once and from the final values.
        if (tela.GeraTributacao) {
            tela.GeraTributacao(Pedido.Nota);
            Saida.tributacaoFeita = true;
        } else if (Fechando) {
            Saida.tributacaoPendente = true;
        } else {
            RegeneraTributacaoNota(Pedido.Nota);
            Saida.tributacaoFeita = true;
        }
    }
    if (n.origem == "A")
        Recusa("Essa Nota de Entrada foi gerada automaticamente pelo sistema e não poderá ser reaberta. Por favor Verifique.", mtWarning);
    // 8
    {
        TConsultaTemp d("SELECT NF.SITUACAO situacao_devolucao FROM KODRU_MAT.ENTRADA_NOTA_DEVOLUCAO E, KODRU_MAT.NOTA_DEVOLUCAO NE, "
                        "KODRU_MAT.NOTA_SAIDA NS, KODRU_NFE.NOTA_FISCAL NF WHERE NE.ID_NOTA_DEVOLUCAO = E.ID_NOTA_DEVOLUCAO "
                        "AND NS.SEQUENCIAL_NOTA_SAIDA = NE.SEQUENCIAL_NOTA_SAIDA AND NF.ID_NOTA_FISCAL = NS.ID_NOTA_FISCAL "
                        "AND E.SEQUENCIAL_NOTA_ENTRADA = :sequencial_nota_entrada",
                        {{"sequencial_nota_entrada", Variant(Pedido.Nota)}});
        if (!d.q->IsEmpty()) {
            std::string s = Txt(d.q, "situacao_devolucao");
            // While the linked return note has a status other than C, an invoice in status F is
            // refused. An invoice in another status passes, so a first close is not held up.
            if (s != "C" && n.situacao == "F")
                Recusa("Atenção! Não é possivel reabrir a Nota, pois a mesma esta vinculada a uma Nota de Devolução. \r\nPor favor, verifique!",
                       mtError);
            // Replaces the import flag handed out above, so the status update stores 0 for this
            // invoice.
            if (s == "C") Saida.importada = 0;
        }
    }
    // 9
    MarcaLotesDevolucao(Pedido.Nota, Fechando);
}
}  // namespace

// Fim true stamps the return lots with the time and user of the end of the process; false clears
// both, which undoes the stamp on a reopen.
void MarcaLotesDevolucao(double Nota, bool Fim) {
    TConsultaTemp l("SELECT L.ID_LOTE_DEVOLUCAO FROM KODRU_VEN.LOTE_DEVOLUCAO L, KODRU_VEN.BOLETIM_OCORRENCIA_DEV B, KODRU_MAT.NOTA_SAIDA NS "
                    "WHERE B.SEQUENCIAL_NOTA_ENTRADA = :N AND NS.SEQUENCIAL_PEDIDO = B.SEQUENCIAL_PEDIDO "
                    "AND L.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV",
                    {{"N", Variant(Nota)}});
    if (l.q->IsEmpty()) return;
    // The ids travel through a helper table under key 80. It is cleared first, or lots left from
    // an earlier call would be stamped too; the same key must be used in the clearing, the inserts
    // and both statements.
    LimpaClausulaIn(80);
    for (l.q->First(); !l.q->Eof(); l.q->Next()) InsereClausulaIn(80, l.q->Fields[0]->Value());
    Executa(Fim ? "BEGIN UPDATE KODRU_VEN.LOTE_DEVOLUCAO SET DATA_FIM_PROCESSO = SYSDATE, USUARIO_FIM_PROCESSO = USER "
                  "WHERE ID_LOTE_DEVOLUCAO IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 80); END;"
                : "BEGIN UPDATE KODRU_VEN.LOTE_DEVOLUCAO SET DATA_FIM_PROCESSO = NULL, USUARIO_FIM_PROCESSO = NULL "
                  "WHERE ID_LOTE_DEVOLUCAO IN (SELECT NUMERO FROM KODRU.CLAUSULA_IN WHERE CHAVE = 80); END;");
}

// Runs the checks in order, evaluates the invoice and then stores the status. A check refuses by
// raising EAbort, which becomes a result with Recusado set and the former status; any other
// exception reaches the caller. Nothing of the status is written until the checks and the
// evaluation are through.
TResultadoFechamento FechaNotaEntrada(const TPedidoFechamento& Pedido) {
    // The closing runs without the user: each catalogue row it asks of is read once.
    TLeituraUnicaCatalogos catalogos;
    TResultadoFechamento r;
    const TTelaFechamento& tela = Pedido.Tela;
    const double nota = Pedido.Nota;
    TNota n;
    TQueryPtr lida;  // the stored header, kept for the evaluation
    unsigned long long marca = 0;
    if (tela.Registro) {
        n = TNota::De(tela.Registro);
    } else {
        lida = CabecalhoDaNota(nota);
        // Taken right after the read, before any other step. If a command runs between here and
        // the evaluation, the marks differ and the header is read again there.
        marca = MarcaComandos();
        n = TNota::De(lida.get());
    }
    n.chave = nota;
    // The former status is put in the result now, so a refusal returns the status the invoice
    // still has.
    r.Situacao = n.situacao;
    TPassosComuns comuns;
    try {
        // 2 to 4: only the close
        if (!Pedido.Importacao) ChecaSefaz(n);
        const TCategoria cat = TCategoria::De(n.categoria);
        ChecaConsole(n, cat, r.Inconsistente);
        const bool boletim = tela.BoletimVisivel ? tela.BoletimVisivel() : cat.BoletimVisivel();
        if (boletim && DiferencaRecepcaoNota(nota, n.empresa)) {
            if (!Pedido.Importacao)
                Recusa("Existe divergência, por favor verificar na aba conferência, detalhes da recepção física (Diferença)!", mtError);
            // Reached by an import only, as the refusal above ends a user's close: the import goes
            // on with the difference noted.
            r.Inconsistente = true;
        }
        // 5 to 9: what the reopen shares
        Passos(Pedido, true, comuns, &n, &cat);
        // Skipped when the steps refuse, since they leave by an exception; the handler below then
        // sets the flag for an import.
        if (comuns.inconsistente) r.Inconsistente = true;
        // 10
        if (VerificaInventarioFinalizadoNota(nota, "Fechar")) Abort();
    } catch (EAbort&) {
        // Only aborts are taken as refusals, their message having been shown already by the step
        // that raised them.
        r.Recusado = true;
        if (Pedido.Importacao) r.Inconsistente = true;
        return r;
    }
    // A copy, so that the hook is dropped for the evaluation alone and the request itself stays as
    // it was given.
    TPedidoFechamento semGravar = Pedido;
    semGravar.Tela.GravaEdicao = nullptr;  // the record was saved by step 7
    const TAvaliacaoNota a = Avalia(semGravar, comuns.tributacaoFeita, comuns.tributacaoPendente, &lida, marca);
    // An import that ends in D or V is still stored with that status, and is reported as
    // inconsistent besides.
    if (Pedido.Importacao && (a.Obrigatorias || a.Advertencias)) r.Inconsistente = true;
    // 11: the status saved; a failure leaves the former one and raises.
    if (tela.GravaSituacao)
        tela.GravaSituacao(a, comuns.importada);
    else
        GravaSituacao(Pedido, a, comuns.importada);
    // Replaced only once the status is stored; had the write raised, this result would not be
    // returned.
    r.Situacao = a.Situacao;
    return r;
}
