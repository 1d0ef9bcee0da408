// The printed forms of a received document (DANFE of an NF-e, DACTE of a CT-e) as PDF files:
// one A4 page with the document's identification, parties, totals and lines, read from the
// processed document's text. The vendor's report templates (.rtm) are not read: the layout is
// this component's own.

#include <pugixml.hpp>

#include <string>
#include <vector>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/print/Report.h"

namespace {

std::string Local(const char* nome) {
    std::string n = nome;
    size_t p = n.find(':');
    return p == std::string::npos ? n : n.substr(p + 1);
}

// The first descendant element of that local name.
pugi::xml_node Busca(pugi::xml_node n, const std::string& nome) {
    for (pugi::xml_node c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        if (Local(c.name()) == nome) return c;
        if (pugi::xml_node r = Busca(c, nome)) return r;
    }
    return {};
}

std::string Texto(pugi::xml_node n, const std::string& caminho) {
    size_t i = 0;
    while (n && i <= caminho.size()) {
        size_t j = caminho.find('/', i);
        std::string parte = caminho.substr(i, j == std::string::npos ? std::string::npos : j - i);
        pugi::xml_node achado;
        for (pugi::xml_node c : n.children())
            if (c.type() == pugi::node_element && Local(c.name()) == parte) {
                achado = c;
                break;
            }
        n = achado;
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return n ? n.child_value() : "";
}

class Pagina {
public:
    Pagina() {
        pagina_.Number = 1;
        pagina_.Width = 210 * kReportUnitsPerMm;
        pagina_.Height = 297 * kReportUnitsPerMm;
        pagina_.Bands.emplace_back();
    }
    void Linha(const std::string& texto, double tamanho = 9, bool negrito = false) {
        TReportItem it;
        it.Kind = TReportItemKind::Text;
        it.Left = 10 * kReportUnitsPerMm;
        it.Top = topo_;
        it.Width = 190 * kReportUnitsPerMm;
        it.Height = tamanho * 1.6;
        it.Text = texto;
        it.FontName = "Arial";
        it.FontSize = tamanho;
        if (negrito) it.FontStyle = TFontStyles{fsBold};
        pagina_.Bands.back().Items.push_back(it);
        topo_ += tamanho * 1.8;
        if (topo_ > pagina_.Height - 20 * kReportUnitsPerMm) Nova();
    }
    void Grava(const std::string& arquivo, const std::string& titulo) {
        paginas_.push_back(pagina_);
        vs::print::RenderPdf(paginas_, arquivo, titulo);
    }

private:
    void Nova() {
        paginas_.push_back(pagina_);
        pagina_.Number++;
        pagina_.Bands.clear();
        pagina_.Bands.emplace_back();
        topo_ = 10 * kReportUnitsPerMm;
    }
    TReportPage pagina_;
    std::vector<TReportPage> paginas_;
    double topo_ = 10 * kReportUnitsPerMm;
};

pugi::xml_node Carrega(pugi::xml_document& d, const std::string& Xml, const char* info) {
    if (!d.load_buffer(Xml.data(), Xml.size())) throw EspdError("XML do documento mal formado");
    pugi::xml_node inf = Busca(d, info);
    if (!inf) throw EspdError(std::string("XML sem ") + info);
    return inf;
}

}  // namespace

void TspdNFe::ExportarDanfe(const std::string& Xml, const std::string& Arquivo, const std::string& /*Modelo*/) {
    pugi::xml_document d;
    pugi::xml_node inf = Carrega(d, Xml, "infNFe");
    std::string chave = Texto(Busca(d, "infProt"), "chNFe");
    if (chave.empty()) chave = std::string(inf.attribute("Id").value()).substr(3);
    Pagina p;
    p.Linha("DANFE - Documento Auxiliar da Nota Fiscal Eletrônica", 12, true);
    p.Linha("Chave de acesso: " + chave);
    p.Linha("Número: " + Texto(inf, "ide/nNF") + "  Série: " + Texto(inf, "ide/serie") + "  Emissão: " +
            Texto(inf, "ide/dhEmi"));
    p.Linha("Protocolo: " + Texto(Busca(d, "infProt"), "nProt"));
    p.Linha("Emitente: " + Texto(inf, "emit/xNome") + "  CNPJ: " + Texto(inf, "emit/CNPJ"), 9, true);
    p.Linha("Destinatário: " + Texto(inf, "dest/xNome") + "  CNPJ/CPF: " + Texto(inf, "dest/CNPJ") +
            Texto(inf, "dest/CPF"));
    for (pugi::xml_node det : inf.children()) {
        if (Local(det.name()) != "det") continue;
        p.Linha(Texto(det, "prod/cProd") + "  " + Texto(det, "prod/xProd") + "  " + Texto(det, "prod/qCom") + " " +
                Texto(det, "prod/uCom") + "  " + Texto(det, "prod/vProd"));
    }
    p.Linha("Valor total da nota: " + Texto(inf, "total/ICMSTot/vNF"), 10, true);
    p.Grava(Arquivo, "DANFE " + chave);
}

void TspdCTe::ExportarDACTEParaPDF(const std::string& Xml, const std::string& /*ArquivoRtm*/, const std::string& FileName) {
    pugi::xml_document d;
    pugi::xml_node inf = Carrega(d, Xml, "infCte");
    std::string chave = Texto(Busca(d, "infProt"), "chCTe");
    if (chave.empty()) chave = std::string(inf.attribute("Id").value()).substr(3);
    Pagina p;
    p.Linha("DACTE - Documento Auxiliar do Conhecimento de Transporte Eletrônico", 12, true);
    p.Linha("Chave de acesso: " + chave);
    p.Linha("Número: " + Texto(inf, "ide/nCT") + "  Série: " + Texto(inf, "ide/serie") + "  Emissão: " +
            Texto(inf, "ide/dhEmi"));
    p.Linha("Protocolo: " + Texto(Busca(d, "infProt"), "nProt"));
    p.Linha("Emitente: " + Texto(inf, "emit/xNome") + "  CNPJ: " + Texto(inf, "emit/CNPJ"), 9, true);
    p.Linha("Remetente: " + Texto(inf, "rem/xNome") + "  Destinatário: " + Texto(inf, "dest/xNome"));
    p.Linha("Origem: " + Texto(inf, "ide/xMunIni") + "  Destino: " + Texto(inf, "ide/xMunFim"));
    p.Linha("Valor da prestação: " + Texto(inf, "vPrest/vTPrest"), 10, true);
    p.Grava(FileName, "DACTE " + chave);
}
