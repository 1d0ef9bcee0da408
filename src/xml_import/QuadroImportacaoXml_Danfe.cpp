// The header's "&DANFE": the manager service names the address of the document's DANFE; the PDF
// is fetched from the service itself as data, kept in the temporary folder under the document's
// key and opened from there. An address outside the service, or a reply that is no PDF, is
// refused instead of being handed to the shell.
#include <fstream>

#include "platform/net/Http.h"
#include "platform/os/Files.h"
#include "platform/os/Folders.h"
#include "platform/rtl/SysUtils.h"
#include "src/core/U_KODRU_Sistema.h"
#include "src/xml_import/ImportacaoXmlComum.h"
#include "src/xml_import/U_Nota_Entrada_DE_PARA_Produtos_V3_Novo.h"
#include "src/xml_import/QuadroImportacaoXml_SalvarSql.h"

using namespace importacao_xml::sql;

namespace {

// "scheme://host:port" of an address, lower case; "" when it has none.
std::string Origem(const std::string& Url) {
    const auto esquema = Url.find("://");
    if (esquema == std::string::npos) return {};
    const auto fim = Url.find_first_of("/?#", esquema + 3);
    return LowerCase(Url.substr(0, fim));
}
}  // namespace

void TQuadroImportacaoXml::btnPreviewClick(TObject*) {
    std::string chave;
    for (char c : ChaveDocumento())
        if (c >= '0' && c <= '9') chave += c;
    if (chave.size() != 44) throw Exception("Chave de acesso do documento inválida para o DANFE.");
    TConsulta p("SELECT XML_HOST, XML_PORTA, XML_USUARIO, XML_SENHA FROM KODRU_NFE.PARAMETROS WHERE CODIGO_EMPRESA = :E",
                {{"E", Variant(CodigoEmpresa)}});
    if (p->IsEmpty() || Txt(p.q, "XML_HOST").empty()) throw Exception("Atenção! Host não configurado!");
    // The credentials go out with basic authentication: over TLS unless the host names its scheme.
    const std::string host = Txt(p.q, "XML_HOST");
    const std::string servidor = (StartsText("http", host) ? host : "https://" + host) + ":" + Txt(p.q, "XML_PORTA");
    vs::net::THttpRequest r;
    r.Url = servidor + "/ManagerAPIWeb/nfe/imprime?ChaveNota=" + chave + "&Url=1";
    r.UserName = Txt(p.q, "XML_USUARIO");
    r.Password = Txt(p.q, "XML_SENHA");
    vs::net::THttpClient http;
    vs::net::THttpResponse endereco = http.Send(r);
    const std::string url = Trim(endereco.Body);
    if (!endereco.IsSuccess() || Origem(url).empty() || Origem(url) != Origem(servidor))
        throw Exception("O serviço não informou o endereço do DANFE do documento " + chave + ".");
    r.Url = url;
    vs::net::THttpResponse pdf = http.Send(r);
    if (!pdf.IsSuccess() || pdf.Body.compare(0, 5, "%PDF-") != 0)
        throw Exception("O serviço não devolveu o DANFE do documento " + chave + " em PDF.");
    const std::string arquivo = IncludeTrailingPathDelimiter(vs::os::TempFolder()) + chave + ".pdf";
    {
        std::ofstream f(arquivo, std::ios::binary | std::ios::trunc);
        f.write(pdf.Body.data(), static_cast<std::streamsize>(pdf.Body.size()));
        if (!f) throw Exception("Não foi possível gravar o DANFE em " + arquivo + ".");
    }
    AbreArquivo(arquivo);
}
