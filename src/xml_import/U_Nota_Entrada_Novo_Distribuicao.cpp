// The distribution of the documents addressed to the company by NSU: each call asks for what
// came after the company's last NSU, so that nothing already received is asked for again;
// the authority's "consumo indevido" (656) and "nothing found" (137) are refusals to wait,
// recorded so that no one asks again before the hour is up.

#include <pugixml.hpp>

#include <memory>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/xml/ReceivedXml.h"
#include "src/core/Rotinas.h"
#include "src/core/U_KODRU.h"
#include "src/edoc/U_ControleTipoDocumento.h"
#include "src/invoices/U_Nota_Entrada_Detalhe_Novo_Comum.h"
#include "src/invoices/U_Nota_Entrada_Novo.h"
#include "src/xml_import/U_Nota_Entrada_Novo_Caixa.h"

using nota_entrada_detalhe::Executa;
using nota_entrada_detalhe::TConsultaTemp;

namespace {

// Searches depth first below n by local name: a child is tested, then its whole subtree, before
// the next sibling, so the first match in document order wins. n itself is not tested. No match
// gives a null node, whose children() is empty, so a search under an absent element also ends in a
// null node.
pugi::xml_node Desce(pugi::xml_node n, const std::string& nome) {
    for (pugi::xml_node c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        if (NomeLocal(c.name()) == nome) return c;
        if (pugi::xml_node r = Desce(c, nome)) return r;
    }
    return {};
}

std::string ValorXml(pugi::xml_node n, const std::string& nome) { return XmlElementText(Desce(n, nome)); }

// Reads fixed positions of "2024-03-15T10:20:30-03:00": year at 0, month at 5, day at 8, time from
// 11. The zone offset is ignored, so the issuer's local time is kept. A text under 19 characters,
// such as a bare date, gives TDateTime(0), as does a part that does not start with a number.
TDateTime DataHora(const std::string& v) {
    if (v.size() < 19) return TDateTime(0);
    try {
        return EncodeDateTime(std::stoi(v.substr(0, 4)), std::stoi(v.substr(5, 2)), std::stoi(v.substr(8, 2)),
                              std::stoi(v.substr(11, 2)), std::stoi(v.substr(14, 2)), std::stoi(v.substr(17, 2)), 0);
    } catch (const std::exception&) {
        return TDateTime(0);
    }
}

// Empty or non-numeric text gives 0, so a document without a total is still recorded. A 15-digit
// NSU is below 2^53 and therefore exact in a double.
double Numero(const std::string& v) {
    try {
        return v.empty() ? 0 : std::stod(v);
    } catch (const std::exception&) {
        return 0;
    }
}

}  // namespace

// Each round asks for what follows ult, records the reply as a row, hands its documents to
// RecebeDocumentoDistribuicao and moves ult forward. Those rows are also the memory between runs:
// the next run reads from them both the wait and the last NSU, per company and kind. The result
// counts the documents accepted, including those whose key was already stored.
int TCaixaEntradaXML::ConsultaDistribuicaoNSU(const std::string& Especie) {
    const bool cte = Especie == "CTE";
    const double empresa = EmpresaSelecionada();
    const TDateTime agora = Now();
    {
        TConsultaTemp c("SELECT MAX(PROXIMA_CONSULTA) PROXIMA FROM KODRU_FIS.MDE_CONSULTAREALIZADA\n"
                        " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND TIPO_CONSULTA = :TIPO_CONSULTA",
                        {{"CODIGO_EMPRESA", Variant(empresa)}, {"TIPO_CONSULTA", Variant(Especie)}});
        TField* p = c.q->FieldByName("PROXIMA");
        // MAX without grouping returns one row even when nothing matches, so "no wait recorded"
        // shows as NULL and not as an empty query.
        if (!p->IsNull() && p->AsDateTime().Value > agora.Value) {
            Log("A Sefaz pediu para aguardar: nova consulta da distribuição a partir de " +
                    FormatDateTime("dd/mm/yyyy hh:nn", p->AsDateTime()) + ".",
                clBlue);
            return 0;
        }
    }
    // Starting point for a company with no recorded consultation of this kind: NSU zero, in the
    // 15-digit padded form.
    std::string ult = "000000000000000";
    {
        TConsultaTemp c("SELECT MAX(ULT_NSU) ULT FROM KODRU_FIS.MDE_CONSULTAREALIZADA\n"
                        " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA AND TIPO_CONSULTA = :TIPO_CONSULTA",
                        {{"CODIGO_EMPRESA", Variant(empresa)}, {"TIPO_CONSULTA", Variant(Especie)}});
        if (!c.q->FieldByName("ULT")->IsNull()) ult = c.q->FieldByName("ULT")->AsString();
    }
    // The same cte flag picks the class here and the static_cast inside the loop; the two choices
    // must stay in step.
    std::unique_ptr<TspdComponente> comp(cte ? static_cast<TspdComponente*>(CriaComponenteCTe(static_cast<int>(empresa)))
                                             : static_cast<TspdComponente*>(CriaComponenteNFe(static_cast<int>(empresa))));
    const std::string orgao = CodigoOrgaoSefaz(comp->UF), cnpj = SomenteNumeros(CnpjEmpresaSelecionada());
    int recebidos = 0;
    // Upper bound on the calls of one run; the breaks below normally end it earlier, and the next
    // run resumes from the recorded NSU.
    for (int volta = 0; volta < 50; ++volta) {
        const std::string resposta =
            cte ? static_cast<TspdCTe*>(comp.get())->ConsultarDistribuicaoDFe(orgao, cnpj, nkUltimo, ult)
                : static_cast<TspdNFe*>(comp.get())->ConsultarDistribuicaoDFe(orgao, cnpj, nkUltimo, ult);
        pugi::xml_document d;
        ParseReceivedXml(d, resposta);
        pugi::xml_node ret = Desce(d, "retDistDFeInt");
        const std::string cStat = ValorXml(ret, "cStat"), ultNSU = ValorXml(ret, "ultNSU"), maxNSU = ValorXml(ret, "maxNSU");
        const bool espera = cStat == "656" || cStat == "137";
        // Drawn before the insert because the documents of this reply are stored with the same id,
        // linking each new one to the consultation that brought it.
        const std::string id = ProximoIdSequence("kodru_fis.sq_mdeconsultarealizada");
        // ULT_NSU takes the reply's value only on 138; otherwise the previous one is written
        // again, so a refusal cannot move the starting point. PROXIMA_CONSULTA is agora plus 1/24
        // of a day on 656 or 137 (14:00 gives 15:00) and NULL otherwise, which MAX skips.
        Executa("INSERT INTO KODRU_FIS.MDE_CONSULTAREALIZADA\n"
                "  (ID_MDECONSULTAREALIZADA, CODIGO_EMPRESA, TIPO_CONSULTA, DATA_HORA, ULT_NSU, MAX_NSU, CSTAT, XMOTIVO,\n"
                "   PROXIMA_CONSULTA)\n"
                "VALUES (:ID, :CODIGO_EMPRESA, :TIPO_CONSULTA, :DATA_HORA, :ULT_NSU, :MAX_NSU, :CSTAT, :XMOTIVO, :PROXIMA)",
                {{"ID", Variant(id)},
                 {"CODIGO_EMPRESA", Variant(empresa)},
                 {"TIPO_CONSULTA", Variant(Especie)},
                 {"DATA_HORA", Variant(agora)},
                 {"ULT_NSU", cStat == "138" && !ultNSU.empty() ? Variant(ultNSU) : Variant(ult)},
                 {"MAX_NSU", Variant(maxNSU)},
                 {"CSTAT", Variant(cStat)},
                 {"XMOTIVO", Variant(std::string(ValorXml(ret, "xMotivo")))},
                 {"PROXIMA", espera ? Variant(TDateTime(agora.Value + 1.0 / 24)) : Variant()}});
        if (cStat == "656") {
            Log("Consumo indevido na distribuição da Sefaz: aguarde uma hora antes de consultar novamente.", clBlue);
            break;
        }
        if (cStat != "138") break;
        for (pugi::xpath_node z : d.select_nodes("//*[local-name()='docZip']")) {
            const std::string schema = z.node().attribute("schema").value();
            const std::string nsu = z.node().attribute("NSU").value();
            const std::string doc = comp->DescompactarXMLZip(XmlElementText(z.node()));
            if (RecebeDocumentoDistribuicao(Especie, schema, nsu, doc, id)) ++recebidos;
        }
        // A reply that does not advance the NSU would make the next round repeat the same
        // question.
        if (ultNSU.empty() || ultNSU == ult) break;
        ult = ultNSU;
        // This compares text, which orders like numbers only while both values have the same
        // zero-padded width: "000000000000150" is below "000000000000200", so another round
        // follows.
        if (ult >= maxNSU) break;
    }
    return recebidos;
}

// Stores one unpacked document: a row in MDE_CONSULTARETORNO per key and, for a full document, its
// text in MDE_XMLNFE. False means it was not taken: another schema, unreadable XML or a malformed
// key.
bool TCaixaEntradaXML::RecebeDocumentoDistribuicao(const std::string& Especie, const std::string& Schema,
                                                   const std::string& Nsu, const std::string& Xml,
                                                   const std::string& IdConsulta) {
    const bool cte = Especie == "CTE";
    // The schema name decides, by substring: "procNFe_v4.00.xsd" is a full document and
    // "resNFe_v1.01.xsd" a summary. Event schemas such as "procEventoNFe" contain neither text and
    // are left out.
    const bool completo = Schema.find(cte ? "procCTe" : "procNFe") != std::string::npos;
    const bool resumo = Schema.find(cte ? "resCTe" : "resNFe") != std::string::npos;
    if (!completo && !resumo) return false;
    pugi::xml_document d;
    if (!ParseReceivedXml(d, Xml).empty()) return false;
    pugi::xml_node raiz = d.document_element();
    std::string chave, cnpj, nome, emissao, total, situacao = "AUTORIZADA", serie, numero;
    if (resumo) {
        chave = ValorXml(raiz, cte ? "chCTe" : "chNFe");
        cnpj = ValorXml(raiz, "CNPJ");
        nome = ValorXml(raiz, "xNome");
        emissao = ValorXml(raiz, "dhEmi");
        total = ValorXml(raiz, cte ? "vTPrest" : "vNF");
        // Only a summary carries this code; any value other than 2 or 3 leaves the row as
        // AUTORIZADA, which is also what a full document gets.
        const std::string sit = ValorXml(raiz, cte ? "cSitCTe" : "cSitNFe");
        if (sit == "3") situacao = "CANCELADA";
        if (sit == "2") situacao = "DENEGADA";
    } else {
        chave = ValorXml(raiz, cte ? "chCTe" : "chNFe");
        // The issuer is read inside emit, since a full document also holds the CNPJ and xNome of
        // other parties and a search from the root could meet one of those first.
        pugi::xml_node emit = Desce(raiz, "emit");
        cnpj = ValorXml(emit, "CNPJ");
        nome = ValorXml(emit, "xNome");
        emissao = ValorXml(raiz, "dhEmi");
        total = ValorXml(raiz, cte ? "vTPrest" : "vNF");
        serie = ValorXml(raiz, "serie");
        numero = ValorXml(raiz, cte ? "nCT" : "nNF");
    }
    // The length and digit test must precede the substr and number conversions below, which rely
    // on 44 digits being there.
    if (chave.size() != 44 || SomenteNumeros(chave) != chave) return false;
    // Summaries bring no series or number, so both come from the key: series at 22 for 3 digits,
    // number at 25 for 9. "001" becomes "1" and "000001234" becomes "1234", without the padding.
    if (serie.empty()) serie = std::to_string(std::stoi(chave.substr(22, 3)));
    if (numero.empty()) numero = std::to_string(std::stol(chave.substr(25, 9)));
    Variant id;
    {
        TConsultaTemp c("SELECT ID_MDECONSULTARETORNO FROM KODRU_FIS.MDE_CONSULTARETORNO WHERE CHAVE = :CHAVE",
                        {{"CHAVE", Variant(chave)}});
        if (!c.q->IsEmpty()) id = c.q->Fields[0]->AsVariant();
    }
    // A key already known keeps its row and values. This is how a full document arriving after its
    // summary attaches to the summary's row.
    if (id.IsNullOrEmpty()) {
        id = Variant(ProximoIdSequence("kodru_fis.sq_mdeconsultaretorno"));
        // The NSU is kept twice: as a number in NSU and as received, with its leading zeros, in
        // HANDLE. The row starts with every flag at 'N'; for a full document the update further
        // down then sets two of them.
        Executa("INSERT INTO KODRU_FIS.MDE_CONSULTARETORNO\n"
                "  (ID_MDECONSULTARETORNO, ID_MDECONSULTAREALIZADA, CODIGO_EMPRESA, NSU, CHAVE, HANDLE, DHEMI, TIPO_CONSULTA,\n"
                "   SERIE, NNF, SITUACAO_NFE, VALOR_TOTAL, CNPJ_EMITENTE, NOME_EMITENTE, CIENCIAOPERACAO_CONFIRMADA,\n"
                "   XML_DOWNLOAD, XML_EXPORTADO, ARQUIVO_XML_INVALIDO, DATA_HORA_CRIACAO, WEBSERVICE_RETORNO,\n"
                "   CHAVE_IMPORTADAMANUAL, IGNORAR_IMPORTACAO, ORIGEM_XML)\n"
                "VALUES (:ID, :ID_CONSULTA, :CODIGO_EMPRESA, :NSU, :CHAVE, :NSU_TEXTO, :DHEMI, :TIPO_CONSULTA, :SERIE, :NNF,\n"
                "   :SITUACAO, :VALOR_TOTAL, :CNPJ, :NOME, 'N', 'N', 'N', 'N', SYSDATE, :RETORNO, 'N', 0, 'A')",
                {{"ID", id},
                 {"ID_CONSULTA", Variant(IdConsulta)},
                 {"CODIGO_EMPRESA", Variant(EmpresaSelecionada())},
                 {"NSU", Variant(Numero(Nsu))},
                 {"CHAVE", Variant(chave)},
                 {"NSU_TEXTO", Variant(Nsu)},
                 {"DHEMI", Variant(DataHora(emissao))},
                 {"TIPO_CONSULTA", Variant(Especie)},
                 {"SERIE", Variant(serie)},
                 {"NNF", Variant(Numero(numero))},
                 {"SITUACAO", Variant(situacao)},
                 {"VALOR_TOTAL", Variant(Numero(total))},
                 {"CNPJ", Variant(cnpj)},
                 {"NOME", Variant(nome)},
                 {"RETORNO", Variant(resumo ? std::string("XML Resumo") : std::string("XML Completo"))}});
    }
    if (completo) {
        // The same document can be delivered again, so the text is inserted only when the key has
        // none yet.
        TConsultaTemp c("SELECT COUNT(*) FROM KODRU_FIS.MDE_XMLNFE WHERE CHAVE = :CHAVE", {{"CHAVE", Variant(chave)}});
        if (c.q->Fields[0]->AsInteger() == 0)
            Executa("INSERT INTO KODRU_FIS.MDE_XMLNFE (ID_XMLNFE, CHAVE, ID_MDECONSULTARETORNO, TIPO_CONSULTA, ARQUIVO_XML)\n"
                    "VALUES (KODRU_FIS.SQ_XMLNFE.NEXTVAL, :CHAVE, :ID, :TIPO_CONSULTA, :ARQUIVO_XML)",
                    {{"CHAVE", Variant(chave)}, {"ID", id}, {"TIPO_CONSULTA", Variant(Especie)}, {"ARQUIVO_XML", Variant(Xml)}});
        // Runs even when the text was already stored, so the row's flags agree with the presence
        // of the full XML.
        Executa("UPDATE KODRU_FIS.MDE_CONSULTARETORNO SET CIENCIAOPERACAO_CONFIRMADA = 'S', XML_DOWNLOAD = 'S'\n"
                " WHERE ID_MDECONSULTARETORNO = :ID",
                {{"ID", id}});
    }
    return true;
}
