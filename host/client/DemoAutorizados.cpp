#include "host/client/DemoAutorizados.h"

#include <stdexcept>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "platform/data/DBTables.h"
#include "platform/edoc_vendor/Componentes.h"
#include "platform/rtl/SysUtils.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2CTe.h"
#include "src/edoc/U_eDocTX2MDFe.h"

#include <pugixml.hpp>

namespace vs::host {

namespace {

std::string Raw(const pugi::xml_node& n) {
    struct Texto : pugi::xml_writer {
        std::string s;
        void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
    } t;
    n.print(t, "", pugi::format_raw | pugi::format_no_declaration);
    return t.s;
}

// One kind of document: its namespace, its root and processed names, its layout version, the
// prefix of its Id and the authority's text of an authorised one.
struct Tipo {
    const char* ns;
    const char* proc;
    const char* prot;
    const char* versao;
    const char* prefixo;
    const char* chave;  // the protocol's key element
    const char* motivo;
};
const Tipo kMDFe{"http://www.portalfiscal.inf.br/mdfe", "mdfeProc", "protMDFe", "3.00", "MDFe", "chMDFe",
                 "Autorizado o uso do MDF-e"};
const Tipo kCTe{"http://www.portalfiscal.inf.br/cte", "cteProc", "protCTe", "4.00", "CTe", "chCTe",
                "Autorizado o uso do CT-e"};

// The document as the authority keeps it authorised: the signed document and its protocol with
// the number and the time of receipt its row keeps, the digest of the signature as its digVal.
std::string Processado(const Tipo& t, const std::string& assinado, const std::string& nProt, const std::string& dhRecbto) {
    pugi::xml_document d;
    if (!d.load_string(assinado.c_str(), pugi::parse_default | pugi::parse_ws_pcdata))
        throw std::runtime_error(std::string("the demo's ") + t.prefixo + " built is not well-formed");
    pugi::xml_node doc = d.document_element();
    pugi::xml_node inf = doc.first_child();
    const std::string chave = std::string(inf.attribute("Id").value()).substr(std::string(t.prefixo).size());
    pugi::xml_document p;
    pugi::xml_node prot = p.append_child(t.prot);
    prot.append_attribute("xmlns") = t.ns;
    prot.append_attribute("versao") = t.versao;
    pugi::xml_node info = prot.append_child("infProt");
    info.append_attribute("Id") = (std::string(t.prefixo) + nProt).c_str();
    auto campo = [&](const char* nome, const std::string& valor) { info.append_child(nome).text() = valor.c_str(); };
    campo("tpAmb", inf.child("ide").child_value("tpAmb"));
    campo("verAplic", "SVRS202401");
    campo(t.chave, chave);
    campo("dhRecbto", dhRecbto);
    campo("nProt", nProt);
    campo("digVal", doc.child("Signature").child("SignedInfo").child("Reference").child_value("DigestValue"));
    campo("cStat", "100");
    campo("xMotivo", t.motivo);
    return "<" + std::string(t.proc) + " xmlns=\"" + t.ns + "\" versao=\"" + t.versao + "\">" + Raw(doc) + Raw(prot) +
           "</" + t.proc + ">";
}

void Assina(TspdComponente& componente, const std::string& pfx, const std::string& senha) {
    componente.CaminhoCertificado = pfx;
    componente.SenhaCertificado = senha;
}

std::string TextoPedido(const TStringList& linhas) {
    TStringList pedido;
    pedido.Add("Formato=tx2");
    for (int i = 0; i < linhas.Count(); ++i) pedido.Add(linhas.Strings(i));
    return textoTX2(pedido);
}

}  // namespace

int GravaXmlAutorizadosDemo(vs::erpdb::PackageSession& dono, const std::string& pfx, const std::string& senha) {
    // Once per database: the queries find nothing once the XML is there.
    const vs::data::Params chaveMDFe{{"k", Variant(std::string(vs::erpdb::demo::kChaveMDFeViagem))}};
    const vs::data::Params chaveCTe{{"k", Variant(std::string(vs::erpdb::demo::kChaveCTeViagem))}};
    auto manifestos = dono.Query(
        "SELECT m.id_mdfe, m.numero_protocolo, REPLACE(TO_CHAR(m.data_autorizacao, 'YYYY-MM-DD HH24:MI:SS'), ' ', 'T'), "
        "v.emitente_uf FROM kodru_fis.mdfe m, kodru_fis.v_mdfe v WHERE m.chave_acesso = :k AND m.situacao_mdfe = 'A' "
        "AND m.arquivo_mdfe IS NULL AND v.id_mdfe = m.id_mdfe",
        chaveMDFe);
    auto conhecimentos = dono.Query(
        "SELECT c.id_cte, c.numero_protocolo, REPLACE(TO_CHAR(c.data_autorizacao, 'YYYY-MM-DD HH24:MI:SS'), ' ', 'T'), "
        "v.fuso_horario FROM kodru_fis.cte c, kodru_fis.v_cte v WHERE c.chave_acesso = :k AND c.situacao = 'A' "
        "AND c.arquivo_cte IS NULL AND v.id_cte = c.id_cte",
        chaveCTe);
    if (manifestos.empty() && conhecimentos.empty()) return 0;
    // The builders read through the data module's database, here the owner's session.
    TDatabase banco;
    banco.SetDatabaseName("Data_Base");
    banco.SetHandle(&dynamic_cast<vs::data::ISession&>(dono));
    int gravados = 0;
    for (const auto& l : conhecimentos) {
        TCTe cte;
        cte.id_cte = static_cast<int>(l[0].AsInteger());
        TGeradorTX2CTe({[](const std::string&, TColor) {}, false}).gerarTX2CTe(cte);
        TspdCTe componente;
        Assina(componente, pfx, senha);
        const std::string xml = Processado(kCTe, componente.AssinarCT(componente.GerarXMLporTX2(TextoPedido(cte.CTe))),
                                           l[1].AsString(), l[2].AsString() + l[3].AsString());
        vs::data::Params p{{"x", Variant(xml)}, {"id", Variant(cte.id_cte)}};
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
        const std::string xml = Processado(kMDFe, componente.AssinarMDFe(componente.ConverterTx2ParaXml(TextoPedido(R.MDFe))),
                                           l[1].AsString(), l[2].AsString() + TGeradorTX2MDFe::fusoEmitente(l[3].AsString()));
        vs::data::Params p{{"x", Variant(xml)}, {"id", Variant(R.id_mdfe)}};
        gravados += static_cast<int>(
            dono.Execute("UPDATE kodru_fis.mdfe SET arquivo_mdfe = :x WHERE id_mdfe = :id AND arquivo_mdfe IS NULL", p));
    }
    return gravados;
}

}  // namespace vs::host
