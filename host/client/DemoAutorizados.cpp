/*
 * Fills in the XML column of authorised demo documents that lack it and reads part of it back.
 * Pending rows of the three kinds are selected first; each row's id then goes through that kind's
 * TX2 builder, the vendor component that turns the text into XML and signs it, and Processado,
 * which joins the signed document to its protocol. The result is stored by an UPDATE on the same
 * row. The builders need the local TDatabase bound to the owner's session beforehand, and the
 * read-back finds only rows whose XML is already stored.
 */
#include "host/client/DemoAutorizados.h"

#include <stdexcept>
#include <vector>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "platform/data/DBTables.h"
#include "platform/edoc_vendor/Componentes.h"
#include "platform/edoc_vendor/Processado.h"
#include "platform/rtl/SysUtils.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2CTe.h"
#include "src/edoc/U_eDocTX2MDFe.h"
#include "src/edoc/U_eDocTX2NFe.h"
#include "src/edoc/U_ControleTipoDocumento.h"

#include <pugixml.hpp>

namespace vs::host {

namespace {

using vs::edoc_vendor::TTipoAutorizado;

// The document as the authority keeps it authorised: the signed document and its protocol with
// the number and the time of receipt its row keeps, the digest of the signature as its digVal.
std::string Processado(const TTipoAutorizado& t, const std::string& assinado, const std::string& nProt, const std::string& dhRecbto) {
    pugi::xml_document d;
    // Whitespace-only text nodes are kept because pugixml drops them by default, and a signed
    // document written out again without them may no longer match its digest.
    if (!d.load_string(assinado.c_str(), pugi::parse_default | pugi::parse_ws_pcdata))
        throw std::runtime_error(std::string("the demo's ") + t.prefixo + " built is not well-formed");
    pugi::xml_node doc = d.document_element();
    // an NF-e is signed in its batch: the document alone, in its own namespace
    if (std::string(doc.name()) != t.prefixo) doc = doc.child(t.prefixo);
    // Inside a batch the namespace may be declared only on the parent; taken out alone, the
    // element would lose it, so it is added when absent.
    if (!doc.attribute("xmlns")) doc.append_attribute("xmlns") = t.ns;
    pugi::xml_node inf = doc.first_child();
    vs::edoc_vendor::TProtocoloAutorizacao p;
    p.comNamespace = true;
    p.id = t.prefixo + nProt;
    p.tpAmb = inf.child("ide").child_value("tpAmb");
    // The Id is the prefix followed by the access key: "NFe" plus 44 digits gives the 44 digits.
    // An Id shorter than the prefix makes substr throw std::out_of_range.
    p.chave = std::string(inf.attribute("Id").value()).substr(std::string(t.prefixo).size());
    p.dhRecbto = dhRecbto;
    p.nProt = nProt;
    // A missing element on this path yields an empty digVal, not an error, since pugixml's null
    // nodes can be chained.
    p.digVal = doc.child("Signature").child("SignedInfo").child("Reference").child_value("DigestValue");
    p.xMotivo = t.autorizado;
    return vs::edoc_vendor::DocumentoProcessado(t, vs::edoc_vendor::TextoXml(doc), vs::edoc_vendor::EscreveProtocolo(t, p));
}

// Must run before the component's signing call; each document gets a new component, so this is
// repeated for each one.
void Assina(TspdComponente& componente, const std::string& pfx, const std::string& senha) {
    componente.CaminhoCertificado = pfx;
    componente.SenhaCertificado = senha;
}

// Puts the format line ahead of the builder's lines, so two lines become three; the CT-e and MDF-e
// conversions take their text from here.
std::string TextoPedido(const TStringList& linhas) {
    TStringList pedido;
    pedido.Add("Formato=tx2");
    for (int i = 0; i < linhas.Count(); ++i) pedido.Add(linhas.Strings(i));
    return textoTX2(pedido);
}

}  // namespace

// Each document is stored as soon as it is built. An exception ends the run without undoing the
// earlier updates here, and a later run selects whatever still has no XML.
int GravaXmlAutorizadosDemo(vs::erpdb::PackageSession& dono, const std::string& pfx, const std::string& senha) {
    // Once per database: the queries find nothing once the XML is there.
    // by their keys whatever month the demo was loaded in
    const vs::data::Params chaveMDFe{{"k", Variant(vs::erpdb::demo::PadraoChave(vs::erpdb::demo::kMDFeViagem))}};
    const vs::data::Params chaveCTe{{"k", Variant(vs::erpdb::demo::PadraoChave(vs::erpdb::demo::kCTeViagem))}};
    // The loops read these columns by position: id, protocol, time, state. The REPLACE turns
    // 2024-03-05 14:07:09 into 2024-03-05T14:07:09, and the zone is appended later.
    auto manifestos = dono.Query(
        "SELECT m.id_mdfe, m.numero_protocolo, REPLACE(TO_CHAR(m.data_autorizacao, 'YYYY-MM-DD HH24:MI:SS'), ' ', 'T'), "
        "v.emitente_uf FROM kodru_fis.mdfe m, kodru_fis.v_mdfe v WHERE m.chave_acesso LIKE :k AND m.situacao_mdfe = 'A' "
        "AND m.arquivo_mdfe IS NULL AND v.id_mdfe = m.id_mdfe",
        chaveMDFe);
    // Here the fourth column is the time zone itself, appended as it stands; the other two kinds
    // select the issuer's state and derive the zone from it.
    auto conhecimentos = dono.Query(
        "SELECT c.id_cte, c.numero_protocolo, REPLACE(TO_CHAR(c.data_autorizacao, 'YYYY-MM-DD HH24:MI:SS'), ' ', 'T'), "
        "v.fuso_horario FROM kodru_fis.cte c, kodru_fis.v_cte v WHERE c.chave_acesso LIKE :k AND c.situacao = 'A' "
        "AND c.arquivo_cte IS NULL AND v.id_cte = c.id_cte",
        chaveCTe);
    std::vector<std::vector<Variant>> notas;
    for (const auto& d : vs::erpdb::demo::kNFeAutorizadas) {
        const vs::data::Params chave{{"k", Variant(vs::erpdb::demo::PadraoChave(d))}};
        for (auto& l : dono.Query(
                 "SELECT n.id_nota_fiscal, n.numero_protocolo, "
                 "REPLACE(TO_CHAR(n.data_autorizacao, 'YYYY-MM-DD HH24:MI:SS'), ' ', 'T'), v.uf_emit "
                 "FROM kodru_nfe.nota_fiscal n, kodru_nfe.vw_nfe2 v WHERE n.chave_acesso LIKE :k AND n.situacao = 'A' "
                 "AND n.arquivo_nfe IS NULL AND v.id_nota_fiscal = n.id_nota_fiscal",
                 chave))
            notas.push_back(std::move(l));
    }
    // With nothing pending, no builder runs and the certificate is not used.
    if (manifestos.empty() && conhecimentos.empty() && notas.empty()) return 0;
    // The builders read through the data module's database, here the owner's session.
    TDatabase banco;
    // Has to be set up before the first builder call, and banco must outlive the three loops.
    banco.SetDatabaseName("Data_Base");
    banco.SetHandle(&dynamic_cast<vs::data::ISession&>(dono));
    int gravados = 0;
    for (const auto& l : conhecimentos) {
        TCTe cte;
        cte.id_cte = static_cast<int>(l[0].AsInteger());
        TGeradorTX2CTe({[](const std::string&, TColor) {}, false}).gerarTX2CTe(cte);
        TspdCTe componente;
        Assina(componente, pfx, senha);
        // Signing comes before Processado, which reads the digest out of the signature.
        const std::string xml = Processado(vs::edoc_vendor::kAutorizadoCTe, componente.AssinarCT(componente.GerarXMLporTX2(TextoPedido(cte.CTe))),
                                           l[1].AsString(), l[2].AsString() + l[3].AsString());
        vs::data::Params p{{"x", Variant(xml)}, {"id", Variant(cte.id_cte)}};
        // The IS NULL test is repeated in the UPDATE: if another host stored the XML since the
        // SELECT, no row changes and the count stays the same.
        gravados += static_cast<int>(
            dono.Execute("UPDATE kodru_fis.cte SET arquivo_cte = :x WHERE id_cte = :id AND arquivo_cte IS NULL", p));
    }
    for (const auto& l : manifestos) {
        TMDFe R;
        R.id_mdfe = static_cast<int>(l[0].AsInteger());
        TGeradorTX2MDFe gerador;
        gerador.ambiente = "H";
        gerador.gerarTX2MDFe(R, 1);
        TspdMDFe componente;
        Assina(componente, pfx, senha);
        const std::string xml = Processado(vs::edoc_vendor::kAutorizadoMDFe, componente.AssinarMDFe(componente.ConverterTx2ParaXml(TextoPedido(R.MDFe))),
                                           l[1].AsString(), l[2].AsString() + TGeradorTX2MDFe::fusoEmitente(l[3].AsString()));
        vs::data::Params p{{"x", Variant(xml)}, {"id", Variant(R.id_mdfe)}};
        gravados += static_cast<int>(
            dono.Execute("UPDATE kodru_fis.mdfe SET arquivo_mdfe = :x WHERE id_mdfe = :id AND arquivo_mdfe IS NULL", p));
    }
    for (const auto& l : notas) {
        TNFe nota;
        nota.id_nota = static_cast<int>(l[0].AsInteger());
        TContextoTX2NFe contexto;
        contexto.ambiente = "H";
        contexto.componente = true;
        // A refusal stops the whole run, after the CT-e and MDF-e updates have already been
        // executed.
        if (!TGeradorTX2NFe(contexto).gerarTX2NFe(nota))
            throw std::runtime_error("the demo's NF-e " + nota.chave_acesso + " has a payment its layout refuses");
        TspdNFe componente;
        Assina(componente, pfx, senha);
        // The NF-e text is converted as a batch, without TextoPedido's format line; this is why
        // Processado may have to step down to the child element.
        const std::string lote = componente.ConverterLoteParaXml(textoTX2(nota.NFe), lkTXTDataSet, "pl_009o");
        const std::string xml = Processado(vs::edoc_vendor::kAutorizadoNFe, componente.AssinarNota(lote), l[1].AsString(),
                                           l[2].AsString() + TGeradorTX2MDFe::fusoEmitente(l[3].AsString()));
        vs::data::Params p{{"x", Variant(xml)}, {"id", Variant(nota.id_nota)}};
        gravados += static_cast<int>(dono.Execute(
            "UPDATE kodru_nfe.nota_fiscal SET arquivo_nfe = :x WHERE id_nota_fiscal = :id AND arquivo_nfe IS NULL", p));
    }
    return gravados;
}

std::vector<std::pair<std::string, std::string>> XmlAutorizadosGerenciadorDemo(vs::erpdb::PackageSession& dono) {
    std::vector<std::pair<std::string, std::string>> r;
    for (const auto& d : vs::erpdb::demo::kNFeAutorizadas) {
        const vs::data::Params chave{{"k", Variant(vs::erpdb::demo::PadraoChave(d))}};
        // Returns the full key from the row, not the search pattern. Documents of companies whose
        // mensageiro is not 'M' are left out by the join.
        for (const auto& l : dono.Query("SELECT n.chave_acesso, n.arquivo_nfe FROM kodru_nfe.nota_fiscal n, kodru_nfe.parametros p "
                                        "WHERE n.chave_acesso LIKE :k AND n.situacao = 'A' AND n.arquivo_nfe IS NOT NULL "
                                        "AND p.codigo_empresa = n.codigo_empresa AND p.mensageiro = 'M'",
                                        chave))
            r.emplace_back(l[0].AsString(), l[1].AsString());
    }
    return r;
}

}  // namespace vs::host
