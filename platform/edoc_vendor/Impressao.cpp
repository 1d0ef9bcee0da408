// The printed forms (DANFE of an NF-e or NFC-e, DACTE of a CT-e, DAMDFE of an MDF-e) as PDF files
// or on a printer: an A4 page per document with its key, identification, parties, totals and
// lines, read from the processed document's text (a text of several documents gives one page
// each). The vendor's report templates (.rtm) are not read: the layout is this component's own.

#include <pugixml.hpp>
#include <qrencode.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/edoc_vendor/Componentes.h"
#include "platform/print/PageImage.h"
#include "platform/print/Report.h"
#include "platform/ui/UIDriver.h"
#include "platform/xml/ReceivedXml.h"

namespace {

// Drops the namespace prefix, so "nfe:det" and "det" both compare as "det".
std::string Local(const char* nome) {
    std::string n = nome;
    size_t p = n.find(':');
    return p == std::string::npos ? n : n.substr(p + 1);
}

// The first descendant element of that local name.
pugi::xml_node Busca(pugi::xml_node n, const std::string& nome) {
    // Depth first: a child's whole subtree is searched before its next sibling. The node `n`
    // itself is not tested, and a null node comes back when nothing matches, which callers can
    // test or iterate over without a special case.
    for (pugi::xml_node c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        if (Local(c.name()) == nome) return c;
        if (pugi::xml_node r = Busca(c, nome)) return r;
    }
    return {};
}

// Follows a path of direct children, unlike Busca, which searches at any depth. For "ide/nNF" the
// first turn takes "ide" and moves `i` to 4, the second takes "nNF" and ends the loop. Where an
// element repeats, the first one is used, so repeated groups need a loop in the caller.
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
        // A missing step makes the node null, which ends the loop at its next test.
        n = achado;
        if (j == std::string::npos) break;
        i = j + 1;
    }
    return XmlElementText(n);
}

// Builds the pages from top to bottom. `topo_` is the cursor on the last page, and each drawing
// call adds one band holding one item there. The constructor opens the first page and no method
// removes one, so paginas_.back() can be used without a check. Grava and Imprime only read the
// finished pages.
class Pagina {
public:
    Pagina() { Nova(); }
    // Writes one line of text from 10 mm to 200 mm across the page. The item is 1.6 times the font
    // size high and the cursor moves 1.8 times, so size 9 takes 14.4 units and the next line
    // starts 16.2 units lower.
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
        TReportBandPrint b;
        b.Top = topo_;
        b.Height = it.Height;
        b.Items.push_back(it);
        paginas_.back().Bands.push_back(b);
        topo_ += tamanho * 1.8;
        // The break is tested after the line is placed: once the cursor passes 277 mm of the 297
        // mm page, the next item goes to a new page. If the document ended there, Documento reuses
        // that empty page.
        if (topo_ > paginas_.back().Height - 20 * kReportUnitsPerMm) Nova();
    }
    // A picture at the right margin, beside the lines that follow.
    void Imagem(const TBytes& png, double ladoMm) {
        TReportItem it;
        it.Kind = TReportItemKind::Image;
        // Keeps the right edge at 200 mm: a 30 mm picture starts at 170 mm. The cursor is
        // deliberately left where it is, so the next line starts level with the picture's top.
        it.Left = (200 - ladoMm) * kReportUnitsPerMm;
        it.Top = topo_;
        it.Width = it.Height = ladoMm * kReportUnitsPerMm;
        it.Image = png;
        it.Stretch = true;
        TReportBandPrint b;
        b.Top = topo_;
        b.Height = it.Height;
        b.Items.push_back(it);
        paginas_.back().Bands.push_back(b);
    }
    // A picture across the line (the key's bar code), the lines going on below it.
    void Faixa(const TBytes& png, double larguraMm, double alturaMm) {
        TReportItem it;
        it.Kind = TReportItemKind::Image;
        it.Left = 10 * kReportUnitsPerMm;
        it.Top = topo_;
        it.Width = larguraMm * kReportUnitsPerMm;
        it.Height = alturaMm * kReportUnitsPerMm;
        it.Image = png;
        it.Stretch = true;
        TReportBandPrint b;
        b.Top = topo_;
        b.Height = it.Height;
        b.Items.push_back(it);
        paginas_.back().Bands.push_back(b);
        // Unlike Imagem, this moves the cursor by the height plus a 2 mm gap: 14 mm for a 12 mm
        // strip. The page break is left to the next Linha.
        topo_ += it.Height + 2 * kReportUnitsPerMm;
    }
    // The next document starts on a page of its own.
    void Documento() {
        // A page with no bands yet is used as it is, so the first document starts on page 1
        // instead of leaving a blank one before it.
        if (!paginas_.back().Bands.empty()) Nova();
    }
    void Grava(const std::string& arquivo, const std::string& titulo) { vs::print::RenderPdf(paginas_, arquivo, titulo); }
    // To the printer through the system's print driver ("" is the default printer).
    void Imprime(const std::string& titulo, const std::string& impressora) {
        vs::ui::PrintJob job;
        job.Title = titulo;
        job.Printer = impressora;
        job.Pages = static_cast<int>(paginas_.size());
        // The job carries the text of the pages, with a form feed between them and none at the
        // ends: three pages have two.
        for (size_t i = 0; i < paginas_.size(); ++i) job.Content += (i ? "\f" : "") + paginas_[i].Text();
        vs::ui::Driver().Print(job);
    }

private:
    void Nova() {
        // Numbers start at 1, taken from the count before the page is added. The cursor goes back
        // to the 10 mm top margin, so a new page and its cursor always change together.
        TReportPage p;
        p.Number = static_cast<int>(paginas_.size()) + 1;
        p.Width = 210 * kReportUnitsPerMm;
        p.Height = 297 * kReportUnitsPerMm;
        paginas_.push_back(p);
        topo_ = 10 * kReportUnitsPerMm;
    }
    std::vector<TReportPage> paginas_;
    // Distance from the top of the last page to the next item, in report units.
    double topo_ = 10 * kReportUnitsPerMm;
};

// The bar code of the key (Code 128, set C) as a PNG picture (2 pixels a module, a quiet zone of
// 10 modules).
TBytes CodigoBarrasPng(const std::string& digitos) {
    // Light modules on both sides form the quiet zone a reader needs to find the start and end of
    // the code. A symbol of 100 modules becomes 120 with them, and so an image 240 pixels wide.
    std::vector<bool> modulos(10, false);
    for (char m : vs::print::EncodeCode128(digitos).Modules) modulos.push_back(m == '1');
    modulos.insert(modulos.end(), 10, false);
    vs::print::TPageImage img;
    img.Width = static_cast<int>(modulos.size()) * 2;
    img.Height = 60;
    // The image starts all white (255); only dark modules are then painted, as two adjacent black
    // pixels on each of the 60 rows.
    img.Pixels.assign(static_cast<size_t>(img.Width) * img.Height, 255);
    for (int y = 0; y < img.Height; ++y)
        for (size_t m = 0; m < modulos.size(); ++m)
            if (modulos[m]) img.Pixel(static_cast<int>(m) * 2, y) = img.Pixel(static_cast<int>(m) * 2 + 1, y) = 0;
    return vs::print::EncodePng(img, true);
}

// The key in groups of four digits, as the printed forms show it.
std::string ChaveFormatada(const std::string& chave) {
    std::string r;
    // A 44-digit key gives 11 groups with single blanks between them; a length that is not a
    // multiple of 4 leaves a shorter last group.
    for (size_t i = 0; i < chave.size(); i += 4) r += (i ? " " : "") + chave.substr(i, 4);
    return r;
}


// Every document of a text holding one or more of them (nfeProc, NFe, a batch ...).
std::vector<pugi::xml_node> Documentos(pugi::xml_document& d, const std::string& Xml, const char* info) {
    // The nodes returned point into `d`, so the caller owns the document and must keep it alive
    // while using them. Raises when the text does not parse or holds no `info` element, so the
    // vector returned is never empty.
    std::string texto = Xml;
    // An XML declaration is allowed only at the very start of a document, so each one is removed
    // before the text is wrapped. One without its closing "?>" takes the rest of the text with it.
    for (size_t p; (p = texto.find("<?xml")) != std::string::npos;) {
        size_t f = texto.find("?>", p);
        texto.erase(p, f == std::string::npos ? std::string::npos : f + 2 - p);
    }
    // Several documents in a row have no single root and would not be one XML document; the
    // wrapper element supplies that root.
    texto = "<lote>" + texto + "</lote>";
    if (!d.load_string(texto.c_str())) throw EspdError("XML do documento mal formado");
    std::vector<pugi::xml_node> ordem;
    // local-name() ignores prefixes and "//" any depth, so a bare document, a processed one and a
    // batch are all found by the same query. The name is compared with case: "infCte" does not
    // match "infCTe".
    for (const pugi::xpath_node& x : d.document_element().select_nodes((std::string("//*[local-name()='") + info + "']").c_str()))
        ordem.push_back(x.node());
    if (ordem.empty()) throw EspdError(std::string("XML sem ") + info);
    return ordem;
}

pugi::xml_node Protocolo(pugi::xml_node inf) {
    // infProt of the processed document that holds this info element
    for (pugi::xml_node a = inf.parent(); a; a = a.parent())
        if (pugi::xml_node p = Busca(a, "infProt")) return p;
    return {};
}

// Takes the access key out of the Id attribute by dropping the document kind in front: "NFe" is 3
// characters, "MDFe" is 4. An Id no longer than the prefix comes back as it is, and a missing one
// as an empty string.
std::string Chave(pugi::xml_node inf, size_t prefixo) {
    std::string id = inf.attribute("Id").value();
    return id.size() > prefixo ? id.substr(prefixo) : id;
}

// The document's title, the access key's bar code (a well-formed key only) and the key as text.
void TituloChave(Pagina& p, const std::string& titulo, const std::string& chave) {
    p.Linha(titulo, 12, true);
    // Set C encodes digits in pairs, so only a key of exactly 44 digits gets the bar code; any
    // other is still printed as text below.
    if (chave.size() == 44 && chave.find_first_not_of("0123456789") == std::string::npos)
        p.Faixa(CodigoBarrasPng(chave), 100, 12);
    p.Linha("Chave de acesso: " + chave);
    p.Linha(ChaveFormatada(chave));
}

// Declared ahead because PaginaDanfe uses it before its definition further down.
TBytes QrCodePng(const std::string& texto);

// Draws one NF-e or NFC-e from its infNFe element. Documento must come first, to leave the
// previous document's page; the QR code precedes the title because Imagem places it at the current
// cursor, here the top of the page.
void PaginaDanfe(Pagina& p, pugi::xml_node inf) {
    pugi::xml_node prot = Protocolo(inf);
    const std::string chave = Chave(inf, 3);
    p.Documento();
    // an NFC-e's QR code and its state's consultation portal
    const std::string qr = Texto(inf.parent(), "infNFeSupl/qrCode");
    if (!qr.empty()) p.Imagem(QrCodePng(qr), 30);
    TituloChave(p, "DANFE - Documento Auxiliar da Nota Fiscal Eletrônica", chave);
    p.Linha("Número: " + Texto(inf, "ide/nNF") + "  Série: " + Texto(inf, "ide/serie") + "  Emissão: " +
            Texto(inf, "ide/dhEmi"));
    p.Linha("Protocolo: " + Texto(prot, "nProt") + " " + Texto(prot, "dhRecbto"));
    p.Linha("Emitente: " + Texto(inf, "emit/xNome") + "  CNPJ: " + Texto(inf, "emit/CNPJ"), 9, true);
    // The recipient is identified by either CNPJ or CPF, so the two are joined to print whichever
    // is there.
    p.Linha("Destinatário: " + Texto(inf, "dest/xNome") + "  CNPJ/CPF: " + Texto(inf, "dest/CNPJ") +
            Texto(inf, "dest/CPF"));
    // Texto would reach only the first "det", so the children are walked to print one line for
    // each item of the note.
    for (pugi::xml_node det : inf.children()) {
        if (Local(det.name()) != "det") continue;
        p.Linha(Texto(det, "prod/cProd") + "  " + Texto(det, "prod/xProd") + "  " + Texto(det, "prod/qCom") + " " +
                Texto(det, "prod/uCom") + "  " + Texto(det, "prod/vProd"));
    }
    p.Linha("Base de cálculo do ICMS: " + Texto(inf, "total/ICMSTot/vBC") + "  Valor do ICMS: " +
            Texto(inf, "total/ICMSTot/vICMS") + "  Valor dos produtos: " + Texto(inf, "total/ICMSTot/vProd"));
    p.Linha("Valor total da nota: " + Texto(inf, "total/ICMSTot/vNF"), 10, true);
    const std::string consulta = Texto(inf.parent(), "infNFeSupl/urlChave");
    if (!consulta.empty()) p.Linha("Consulte pela Chave de Acesso em " + consulta);
}

// Same sequence as PaginaDanfe for a CT-e, without a QR code: new page, title with the key, then
// the fields. The Id prefix "CTe" also has 3 characters.
void PaginaDacte(Pagina& p, pugi::xml_node inf) {
    pugi::xml_node prot = Protocolo(inf);
    const std::string chave = Chave(inf, 3);
    p.Documento();
    TituloChave(p, "DACTE - Documento Auxiliar do Conhecimento de Transporte Eletrônico", chave);
    p.Linha("Número: " + Texto(inf, "ide/nCT") + "  Série: " + Texto(inf, "ide/serie") + "  Emissão: " +
            Texto(inf, "ide/dhEmi"));
    p.Linha("Protocolo: " + Texto(prot, "nProt") + " " + Texto(prot, "dhRecbto"));
    p.Linha("Emitente: " + Texto(inf, "emit/xNome") + "  CNPJ: " + Texto(inf, "emit/CNPJ"), 9, true);
    p.Linha("Remetente: " + Texto(inf, "rem/xNome") + "  Destinatário: " + Texto(inf, "dest/xNome"));
    p.Linha("Origem: " + Texto(inf, "ide/xMunIni") + "  Destino: " + Texto(inf, "ide/xMunFim"));
    p.Linha("Valor da prestação: " + Texto(inf, "vPrest/vTPrest"), 10, true);
}

// The QR code of the text as a PNG picture (4 pixels a module, a quiet zone of 4 modules).
TBytes QrCodePng(const std::string& texto) {
    // Version 0 lets the library choose the smallest symbol that fits the text, and level M sets
    // the error correction. A null result, as for a text too long for a QR code, raises below;
    // otherwise the guard frees the symbol, also if a later step throws.
    std::unique_ptr<QRcode, void (*)(QRcode*)> qr(QRcode_encodeString8bit(texto.c_str(), 0, QR_ECLEVEL_M), QRcode_free);
    if (!qr) throw EspdError("Não foi possível gerar o QR Code do documento.");
    // The smallest symbol has 21 modules a side: (21 + 2 * 4) * 4 gives an image of 116 by 116
    // pixels.
    const int escala = 4, margem = 4, lado = (qr->width + 2 * margem) * escala;
    vs::print::TPageImage img;
    img.Width = img.Height = lado;
    img.Pixels.assign(static_cast<size_t>(lado) * lado, 255);
    for (int y = 0; y < qr->width; ++y)
        for (int x = 0; x < qr->width; ++x)
            if (qr->data[y * qr->width + x] & 1)
                for (int dy = 0; dy < escala; ++dy)
                    for (int dx = 0; dx < escala; ++dx)
                        img.Pixel((x + margem) * escala + dx, (y + margem) * escala + dy) = 0;
    return vs::print::EncodePng(img, true);
}

// Draws one MDF-e: the header fields, then the road transport, loading and unloading places with
// their documents, totals, insurance and remarks. The repeated groups are walked child by child,
// since Texto reads just the first of a name.
void PaginaDamdfe(Pagina& p, pugi::xml_node inf) {
    pugi::xml_node prot = Protocolo(inf);
    const std::string chave = Chave(inf, 4);
    p.Documento();
    // As with the NFC-e, the supplement lies beside the info element, so it is read from the
    // parent.
    const std::string qr = Texto(inf.parent(), "infMDFeSupl/qrCodMDFe");
    if (!qr.empty()) p.Imagem(QrCodePng(qr), 30);
    TituloChave(p, "DAMDFE - Documento Auxiliar do Manifesto Eletrônico de Documentos Fiscais", chave);
    p.Linha("Número: " + Texto(inf, "ide/nMDF") + "  Série: " + Texto(inf, "ide/serie") + "  Emissão: " +
            Texto(inf, "ide/dhEmi") + "  UF início: " + Texto(inf, "ide/UFIni") + "  UF fim: " + Texto(inf, "ide/UFFim"));
    p.Linha(prot ? "Protocolo de autorização: " + Texto(prot, "nProt") + " " + Texto(prot, "dhRecbto")
                 : "Emitido em contingência: sem protocolo de autorização");
    p.Linha("Emitente: " + Texto(inf, "emit/xNome") + "  CNPJ: " + Texto(inf, "emit/CNPJ") + Texto(inf, "emit/CPF") +
                "  IE: " + Texto(inf, "emit/IE"),
            9, true);
    // "rodo" lies deeper than a direct child, hence Busca. A manifest of another mode of transport
    // has none, and the whole block is skipped.
    pugi::xml_node rodo = Busca(inf, "rodo");
    if (rodo) {
        p.Linha("Modal rodoviário  RNTRC: " + Texto(rodo, "infANTT/RNTRC"), 9, true);
        p.Linha("Veículo: " + Texto(rodo, "veicTracao/placa") + " " + Texto(rodo, "veicTracao/UF") +
                "  Tara: " + Texto(rodo, "veicTracao/tara"));
        for (pugi::xml_node r : rodo.children())
            if (Local(r.name()) == "veicReboque") p.Linha("Reboque: " + Texto(r, "placa") + " " + Texto(r, "UF"));
        for (pugi::xml_node c : rodo.child("veicTracao").children())
            if (Local(c.name()) == "condutor") p.Linha("Condutor: " + Texto(c, "xNome") + "  CPF: " + Texto(c, "CPF"));
    }
    // If "ide" were missing, the null node would have no children and the loop would simply not
    // run; the same goes for "infDoc" below.
    pugi::xml_node ide = Busca(inf, "ide");
    for (pugi::xml_node c : ide.children())
        if (Local(c.name()) == "infMunCarrega") p.Linha("Carregamento: " + Texto(c, "xMunCarrega"));
    pugi::xml_node docs = Busca(inf, "infDoc");
    // Two levels: each unloading town gets a bold line, followed by the keys of the CT-e and NF-e
    // delivered there. Other children of the town, such as its name and code, are passed over.
    for (pugi::xml_node m : docs.children()) {
        if (Local(m.name()) != "infMunDescarga") continue;
        p.Linha("Descarregamento: " + Texto(m, "xMunDescarga"), 9, true);
        for (pugi::xml_node d : m.children()) {
            const std::string n = Local(d.name());
            if (n == "infCTe") p.Linha("CT-e " + Texto(d, "chCTe"));
            else if (n == "infNFe") p.Linha("NF-e " + Texto(d, "chNFe"));
        }
    }
    p.Linha("Quantidade de CT-e: " + Texto(inf, "tot/qCTe") + "  NF-e: " + Texto(inf, "tot/qNFe") +
                "  Valor da carga: " + Texto(inf, "tot/vCarga") + "  Peso bruto: " + Texto(inf, "tot/qCarga"),
            10, true);
    // There may be no insurance group or several; each one found gives a line with its insurer and
    // policy.
    for (pugi::xml_node s : inf.children())
        if (Local(s.name()) == "seg")
            p.Linha("Seguro: " + Texto(s, "infSeg/xSeg") + "  Apólice: " + Texto(s, "nApol"));
    if (!Texto(inf, "infAdic/infCpl").empty()) p.Linha("Observações: " + Texto(inf, "infAdic/infCpl"));
    p.Linha("Consulta pela chave de acesso no portal nacional do MDF-e");
}

// Called by the export methods that take a format, before Paginas, so an unsupported one is
// refused before the XML is parsed or a file is written.
void ExigePdf(int formato) {
    if (formato != 1) throw EspdError("Formato de exportação não suportado: " + std::to_string(formato) + " (1 é PDF).");
}

// The pages of every document of that kind in the text.
Pagina Paginas(const std::string& Xml, const char* info, void (*pagina)(Pagina&, pugi::xml_node)) {
    // Blank text gets its own message here; without this test it would reach Documentos and be
    // reported as lacking the element.
    if (Trim(Xml).empty()) throw EspdError(std::string("Nenhum documento a imprimir: XML vazio (") + info + ").");
    // `d` must outlive the loop, as the nodes point into it. The pages hold copied text and
    // pictures, so the result stays valid after `d` is destroyed on return.
    pugi::xml_document d;
    Pagina p;
    // `pagina` is the drawing function of the document kind and must match `info`. All documents
    // are drawn into the same Pagina, so a batch ends up as one file or one print job.
    for (pugi::xml_node inf : Documentos(d, Xml, info)) pagina(p, inf);
    return p;
}

}  // namespace

void TspdNFe::ExportarDanfe(const std::string& Xml, const std::string& Arquivo, const std::string& /*Modelo*/) {
    Paginas(Xml, "infNFe", PaginaDanfe).Grava(Arquivo, "DANFE");
}

// The documents come from LoteNotas alone; the batch number, the CNPJ flag and the template name
// have no effect on the result.
void TspdNFe::ExportarDanfe(const std::string& /*NumLote*/, const std::string& LoteNotas, bool /*CnpjDeTerceiro*/,
                            const std::string& Arquivo, int Formato, const std::string& /*ArquivoModelo*/) {
    ExigePdf(Formato);
    Paginas(LoteNotas, "infNFe", PaginaDanfe).Grava(Arquivo, "DANFE");
}

void TspdCustomNFe::ImprimirDanfe(const std::string& /*NumLote*/, const std::string& LoteNotas,
                                  const std::string& Impressora, const std::string& /*ArquivoModelo*/) {
    // The model changes only the title of the print job; the page is drawn by the same function
    // for both kinds.
    Paginas(LoteNotas, "infNFe", PaginaDanfe).Imprime(modelo_ == "65" ? "DANFE NFC-e" : "DANFE", Impressora);
}

void TspdNFCe::ExportarDanfce(const std::string& /*NumLote*/, const std::string& LoteNotas, const std::string& Arquivo,
                              int Formato, const std::string& /*ArquivoModelo*/) {
    ExigePdf(Formato);
    // Shares PaginaDanfe with the NF-e: the QR code and the consultation line appear because the
    // document carries them, not because this method was called.
    Paginas(LoteNotas, "infNFe", PaginaDanfe).Grava(Arquivo, "DANFE NFC-e");
}

void TspdNFCe::ImprimirDanfce(const std::string& NumLote, const std::string& LoteNotas, const std::string& Impressora,
                              const std::string& ArquivoModelo) {
    // Forwards everything unchanged; the job title is then chosen there from modelo_.
    ImprimirDanfe(NumLote, LoteNotas, Impressora, ArquivoModelo);
}

void TspdCTe::ExportarDACTEParaPDF(const std::string& Xml, const std::string& /*ArquivoRtm*/, const std::string& FileName) {
    Paginas(Xml, "infCte", PaginaDacte).Grava(FileName, "DACTE");
}

void TspdCTe::ExportarDACTEParaPDF(const std::string& Xml, const std::string& ArquivoRtm, int FormataExportacao,
                                   const std::string& FileName) {
    // Checks the format, then hands over to the overload above, where the PDF is written. In this
    // overload the format comes before the file name.
    ExigePdf(FormataExportacao);
    ExportarDACTEParaPDF(Xml, ArquivoRtm, FileName);
}

void TspdCTe::ImprimirDACTE(const std::string& Xml, const std::string& /*ArquivoRtm*/, const std::string& Impressora) {
    Paginas(Xml, "infCte", PaginaDacte).Imprime("DACTE", Impressora);
}

void TspdMDFe::ExportarMDFe(const std::string& Xml, const std::string& /*ArquivoRtm*/, const std::string& FileName,
                            int Formato) {
    // Here the format is the last argument, after the file name, the reverse of the CT-e export.
    ExigePdf(Formato);
    Paginas(Xml, "infMDFe", PaginaDamdfe).Grava(FileName, "DAMDFE");
}

void TspdMDFe::ImprimirMDFe(const std::string& aXMLDestinatario, const std::string& /*aArquivoRtm*/,
                            const std::string& aImpressora) {
    // Despite its name, aXMLDestinatario is read as the text of the MDF-e documents themselves. An
    // empty printer name means the default printer.
    Paginas(aXMLDestinatario, "infMDFe", PaginaDamdfe).Imprime("DAMDFE", aImpressora);
}
