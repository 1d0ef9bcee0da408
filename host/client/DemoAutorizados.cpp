#include "host/client/DemoAutorizados.h"

#include <stdexcept>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "platform/data/DBTables.h"
#include "platform/edoc_vendor/Componentes.h"
#include "platform/rtl/SysUtils.h"
#include "src/edoc/U_eDocTX2.h"
#include "src/edoc/U_eDocTX2MDFe.h"

#include <pugixml.hpp>

namespace vs::host {

namespace {

constexpr const char* kNsMDFe = "http://www.portalfiscal.inf.br/mdfe";

std::string Raw(const pugi::xml_node& n) {
    struct Texto : pugi::xml_writer {
        std::string s;
        void write(const void* data, size_t size) override { s.append(static_cast<const char*>(data), size); }
    } t;
    n.print(t, "", pugi::format_raw | pugi::format_no_declaration);
    return t.s;
}

// The manifest as the authority keeps it authorised: the signed document and its protocol with
// the number and the time of receipt the row keeps, the digest of the signature as its digVal.
std::string MDFeProcessado(const std::string& assinado, const std::string& nProt, const std::string& dhRecbto) {
    pugi::xml_document d;
    if (!d.load_string(assinado.c_str(), pugi::parse_default | pugi::parse_ws_pcdata))
        throw std::runtime_error("the demo's manifest built is not well-formed");
    pugi::xml_node mdfe = d.document_element();
    const std::string chave = std::string(mdfe.child("infMDFe").attribute("Id").value()).substr(4);
    pugi::xml_document p;
    pugi::xml_node prot = p.append_child("protMDFe");
    prot.append_attribute("xmlns") = kNsMDFe;
    prot.append_attribute("versao") = "3.00";
    pugi::xml_node inf = prot.append_child("infProt");
    inf.append_attribute("Id") = ("MDFe" + nProt).c_str();
    auto campo = [&](const char* nome, const std::string& valor) { inf.append_child(nome).text() = valor.c_str(); };
    campo("tpAmb", mdfe.child("infMDFe").child("ide").child_value("tpAmb"));
    campo("verAplic", "SVRS202401");
    campo("chMDFe", chave);
    campo("dhRecbto", dhRecbto);
    campo("nProt", nProt);
    campo("digVal", mdfe.child("Signature").child("SignedInfo").child("Reference").child_value("DigestValue"));
    campo("cStat", "100");
    campo("xMotivo", "Autorizado o uso do MDF-e");
    return "<mdfeProc xmlns=\"" + std::string(kNsMDFe) + "\" versao=\"3.00\">" + Raw(mdfe) + Raw(prot) + "</mdfeProc>";
}

}  // namespace

int GravaXmlAutorizadosDemo(vs::erpdb::PackageSession& dono, const std::string& pfx, const std::string& senha) {
    const vs::data::Params chave{{"k", Variant(std::string(vs::erpdb::demo::kChaveMDFeViagem))}};
    // Once per database: the query finds nothing once the XML is there.
    auto linhas = dono.Query(
        "SELECT m.id_mdfe, m.numero_protocolo, REPLACE(TO_CHAR(m.data_autorizacao, 'YYYY-MM-DD HH24:MI:SS'), ' ', 'T'), "
        "v.emitente_uf FROM kodru_fis.mdfe m, kodru_fis.v_mdfe v WHERE m.chave_acesso = :k AND m.situacao_mdfe = 'A' "
        "AND m.arquivo_mdfe IS NULL AND v.id_mdfe = m.id_mdfe",
        chave);
    if (linhas.empty()) return 0;
    // The builders read through the data module's database, here the owner's session.
    TDatabase banco;
    banco.SetDatabaseName("Data_Base");
    banco.SetHandle(&dynamic_cast<vs::data::ISession&>(dono));
    int gravados = 0;
    for (const auto& l : linhas) {
        TMDFe R;
        R.id_mdfe = static_cast<int>(l[0].AsInteger());
        TGeradorTX2MDFe gerador;
        gerador.ambiente = "H";
        gerador.gerarTX2MDFe(R, 1);
        TStringList pedido;
        pedido.Add("Formato=tx2");
        for (int i = 0; i < R.MDFe.Count(); ++i) pedido.Add(R.MDFe.Strings(i));
        TspdMDFe componente;
        componente.CaminhoCertificado = pfx;
        componente.SenhaCertificado = senha;
        const std::string assinado = componente.AssinarMDFe(componente.ConverterTx2ParaXml(textoTX2(pedido)));
        const std::string xml = MDFeProcessado(assinado, l[1].AsString(),
                                               l[2].AsString() + TGeradorTX2MDFe::fusoEmitente(l[3].AsString()));
        vs::data::Params p{{"x", Variant(xml)}, {"id", Variant(R.id_mdfe)}};
        gravados += static_cast<int>(
            dono.Execute("UPDATE kodru_fis.mdfe SET arquivo_mdfe = :x WHERE id_mdfe = :id AND arquivo_mdfe IS NULL", p));
    }
    return gravados;
}

}  // namespace vs::host
