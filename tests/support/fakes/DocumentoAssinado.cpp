/*
 * Builds supplier NF-e documents for tests from the demo's own one and signs them. NotaDemo edits
 * the XML as text, renumbering it and optionally multiplying its first item, and returns it
 * unsigned; AssinaDocumento then has to run last, since a later change to the signed element would
 * no longer match its digest. CadastraItensRepetidos prepares the database for the multiplied
 * items, and both sides take the supplier codes from CodigoItemRepetido, so they agree.
 */
#include "tests/support/fakes/DocumentoAssinado.h"

#include <cstdio>
#include <stdexcept>

#include "erpdb/demo/DemoData.h"
#include "erpdb/engine/Engine.h"
#include "platform/edoc_vendor/XmlSec.h"

namespace vs::fakes {

namespace {

// The text between `abre` and the next '<' at or after `de`; npos-safe.
std::string Entre(const std::string& t, const std::string& abre, size_t de) {
    size_t p = t.find(abre, de);
    if (p == std::string::npos) return "";
    p += abre.size();
    return t.substr(p, t.find('<', p) - p);
}

// The search goes on behind the text just put in, so a replacement that contains `de` itself is
// not replaced again without end.
void Troca(std::string& t, const std::string& de, const std::string& para) {
    for (size_t p = t.find(de); p != std::string::npos; p = t.find(de, p + para.size())) t.replace(p, de.size(), para);
}

// From `a` to the end of the next `b`.
std::string Trecho(const std::string& t, const std::string& a, const std::string& b) {
    // `a` must occur in the text: substr throws std::out_of_range otherwise.
    size_t i = t.find(a), j = t.find(b, i);
    return t.substr(i, j + b.size() - i);
}

std::string Dinheiro(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

}  // namespace

// Weights run 2 to 9 from the right and start over at 2. The demo key's 43 digits sum to 691; 691
// % 11 is 9, so the digit is 11 - 9 = 2. Remainders 0 and 1 would give 11 and 10, which are no
// single digit, and become 0.
int DigitoChaveAcesso(const std::string& Primeiros43) {
    int s = 0, w = 2;
    for (auto it = Primeiros43.rbegin(); it != Primeiros43.rend(); ++it) {
        s += (*it - '0') * w;
        w = w == 9 ? 2 : w + 1;
    }
    return s % 11 < 2 ? 0 : 11 - s % 11;
}

std::string CodigoItemRepetido(int item) { return "TV-B" + std::to_string(item); }

std::string NotaDemo(int numero, int itens, std::string& chave) {
    std::string xml = vs::erpdb::demo::Documento(vs::erpdb::demo::kNFeRegular)->texto;
    if (itens > 0) {
        const std::string det = Trecho(xml, "<det nItem=\"1\">", "</det>");
        // The span reaches from the first item to the end of the last one (6 is the length of
        // "</det>"), so all the demo's items make way for the copies.
        const size_t ini = xml.find("<det nItem=\"1\">"), fim = xml.rfind("</det>") + 6;
        std::string dets;
        for (int i = 1; i <= itens; ++i) {
            std::string d = det;
            Troca(d, "<det nItem=\"1\">", "<det nItem=\"" + std::to_string(i) + "\">");
            // Each item its own material: the import folds the lines of one material into one item.
            Troca(d, "<cProd>TV-1020</cProd>", "<cProd>" + CodigoItemRepetido(i) + "</cProd>");
            dets += d + "\n      ";
        }
        xml.replace(ini, fim - ini, dets);
        // One copy is worth 4740.00 plus 308.10 of IPI. Two items make 9480.00 + 616.20 =
        // 10096.20, which is the note's total and its single installment.
        const double prod = 4740.00 * itens, ipi = 308.10 * itens, nf = prod + ipi;
        // The totals are changed in a cut-out of the total block, which then replaces the old
        // block, so that equal tags and values inside the items are left alone.
        std::string total = Trecho(xml, "<total>", "</total>"), novo = total;
        Troca(novo, "<vBC>20264.00</vBC>", "<vBC>" + Dinheiro(prod) + "</vBC>");
        Troca(novo, "<vProd>20264.00</vProd>", "<vProd>" + Dinheiro(prod) + "</vProd>");
        Troca(novo, "<vIPI>1094.80</vIPI>", "<vIPI>" + Dinheiro(ipi) + "</vIPI>");
        Troca(novo, "<vNF>21358.80</vNF>", "<vNF>" + Dinheiro(nf) + "</vNF>");
        Troca(xml, total, novo);
        std::string cobr = Trecho(xml, "<cobr>", "</cobr>");
        Troca(xml, cobr, "<cobr><fat><nFat>1</nFat><vOrig>" + Dinheiro(nf) + "</vOrig><vLiq>" + Dinheiro(nf) +
                             "</vLiq></fat><dup><nDup>001</nDup><dVenc>2027-01-09</dVenc><vDup>" + Dinheiro(nf) +
                             "</vDup></dup></cobr>");
    }
    const std::string antiga = "35261218734205000166550010000314571528164932";
    char n9[16];
    std::snprintf(n9, sizeof n9, "%09d", numero);
    // The number fills nine digits from offset 25 of the key: 7 becomes 000000007. The nine digits
    // behind it stay, and the check digit is worked out anew over the 43. `numero` must fit nine
    // digits or the key grows beyond 44.
    chave = antiga.substr(0, 25) + n9 + antiga.substr(34, 9);
    chave += std::to_string(DigitoChaveAcesso(chave));
    // The key is replaced wherever it stands in the document, so all its mentions stay equal.
    Troca(xml, antiga, chave);
    Troca(xml, "<nNF>31457</nNF>", "<nNF>" + std::to_string(numero) + "</nNF>");
    Troca(xml, "<cDV>2</cDV>", "<cDV>" + chave.substr(43) + "</cDV>");
    return xml;
}

// Copies material 1001 once per possible item, with its stock, unit and supplier code: item 1 is
// material 50001 under TV-B1. All rows go in one transaction, so an insert that throws leaves
// nothing committed.
void CadastraItensRepetidos(vs::erpdb::Session& dono) {
    dono.StartTransaction();
    for (int i = 1; i <= kMaximoItensNFe; ++i) {
        vs::data::Params m{{"M", Variant(50000.0 + i)}, {"C", Variant(CodigoItemRepetido(i))}};
        dono.Execute(
            "INSERT INTO KODRU_MAT.MATERIAL (CODIGO_MATERIAL, DESCRICAO, NOME, CODIGO_GRUPO, CODIGO_FAMILIA,"
            " CODIGO_UNIDADE_MEDIDA, UNIDADE_MEDIDA, ATIVO, SITUACAO, TIPO_MATERIAL, CODIGO_ALMOXARIFADO,"
            " ID_CLASSIFICACAO_FISCAL, APLICACAO_DIRETA, TOLERANCIA_RECEPCAO, UTILIZA_LOTE_VALIDADE,"
            " DESTACA_IPI_BASE_CALCULO_ICMS) SELECT :M, DESCRICAO, NOME, CODIGO_GRUPO, CODIGO_FAMILIA,"
            " CODIGO_UNIDADE_MEDIDA, UNIDADE_MEDIDA, ATIVO, SITUACAO, TIPO_MATERIAL, CODIGO_ALMOXARIFADO,"
            " ID_CLASSIFICACAO_FISCAL, APLICACAO_DIRETA, TOLERANCIA_RECEPCAO, UTILIZA_LOTE_VALIDADE,"
            " DESTACA_IPI_BASE_CALCULO_ICMS FROM KODRU_MAT.MATERIAL WHERE CODIGO_MATERIAL = 1001",
            m);
        dono.Execute(
            "INSERT INTO KODRU_MAT.ESTOQUE (SEQUENCIAL_ESTOQUE, CODIGO_MATERIAL, CODIGO_ALMOXARIFADO, CODIGO_EMPRESA, ATIVO)"
            " VALUES (:M, :M, 2, 1, 'S')",
            m);
        dono.Execute(
            "INSERT INTO KODRU_MAT.CONVERSAO_UNIDADE (CODIGO_MATERIAL, UNIDADE_MEDIDA_CONVERSAO, FATOR_CONVERSAO,"
            " UNIDADE_DEFAULT) VALUES (:M, 'RL', 1, 1)",
            m);
        dono.Execute(
            "INSERT INTO KODRU_MAT.MATERIAL_FORNECEDOR (CODIGO_MATERIAL, CODIGO_FORNECEDOR, CODIGO_MATERIAL_FORNECEDOR)"
            " VALUES (:M, 201, :C)",
            m);
    }
    dono.Commit();
}

std::string AssinaDocumento(const std::string& Xml, const std::string& Id, const SefazCertificados& Signatario) {
    std::string xml = Xml;
    // The old signature goes first, so that the document ends up with one only and the searches
    // below find the new one. An unsigned document passes through unchanged.
    size_t ini = xml.find("<Signature");
    if (ini != std::string::npos) {
        const std::string fim = "</Signature>";
        size_t f = xml.find(fim, ini);
        if (f == std::string::npos) throw std::runtime_error("unterminated Signature");
        xml.erase(ini, f + fim.size() - ini);
    }
    std::string declaracao;
    // The declaration is saved from the input and put back in front of the signed text.
    if (xml.rfind("<?xml", 0) == 0) declaracao = xml.substr(0, xml.find("?>") + 2) + "\n";
    auto a1 = vs::edoc_vendor::AbreCertificadoA1(Signatario.clientePfx, Signatario.senhaPfx, true);
    std::string r = declaracao + vs::edoc_vendor::AssinaXml(xml, Id, a1);
    // Both digest and digVal are looked for from the new signature onward, where the protocol
    // follows the signed note. Without a protocol nothing is changed; 8 is the length of
    // "<digVal>".
    const size_t assinatura = r.find("<Signature");
    const std::string digest = Entre(r, "<DigestValue>", assinatura);
    if (size_t d = r.find("<digVal>", assinatura); d != std::string::npos && !digest.empty()) {
        d += 8;
        r.replace(d, r.find('<', d) - d, digest);
    }
    return r;
}

std::string AssinaDocumento(const std::string& Xml, const std::string& Id) {
    // The issuer is searched from the element with this Id onward, so a CNPJ standing earlier in
    // the text is not taken for it.
    const size_t elemento = Xml.find("Id=\"" + Id + "\"");
    if (elemento == std::string::npos) throw std::runtime_error("no element " + Id);
    const std::string cnpj = Entre(Xml, "<CNPJ>", Xml.find("<emit>", elemento));
    return AssinaDocumento(Xml, Id, SignatarioFornecedor(cnpj));
}

}  // namespace vs::fakes
