// Loading a 500-item processed NF-e and reading every item's product and tax fields the way the
// import does (probing the ICMS, PIS and COFINS situation groups in turn), against the bare parse.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <pugixml.hpp>

#include <cstring>
#include <string>
#include <string_view>

#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/procNFe_v400/procNFe_v400.h"

using namespace procNFe_v400;

namespace {

// Keep freed blocks in the heap: otherwise every iteration maps and faults in fresh pages and the
// figures measure the kernel's page faults rather than parsing and binding.
const bool kHeapKept = [] {
    mallopt(M_MMAP_THRESHOLD, 256 * 1024 * 1024);
    // Free memory at the top of the heap goes back to the system only once it passes 512 MiB, far
    // more than one document takes.
    mallopt(M_TRIM_THRESHOLD, 512 * 1024 * 1024);
    // The value only gives the constant something to hold; the calls run while the program's
    // globals are initialised, before main starts any benchmark.
    return true;
}();

// Builds one det element whose tax groups depend on its number: n % 4 picks the ICMS group and odd
// numbers get PISAliq and COFINSAliq, even ones PISNT and COFINSNT. Item 7 has ICMS90 and the Aliq
// groups. A reader changed to expect another group needs that group added here, or its branch is
// never taken.
std::string Item(int n) {
    const char* icms[] = {
        "<ICMS00><orig>0</orig><CST>00</CST><modBC>3</modBC><vBC>1000.00</vBC><pICMS>12.0000</pICMS><vICMS>120.00</vICMS></ICMS00>",
        "<ICMS20><orig>0</orig><CST>20</CST><modBC>3</modBC><pRedBC>33.3300</pRedBC><vBC>666.70</vBC><pICMS>12.0000</pICMS><vICMS>80.00</vICMS></ICMS20>",
        "<ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>1200.00</vBCSTRet><pST>18.0000</pST><vICMSSTRet>216.00</vICMSSTRet></ICMS60>",
        "<ICMS90><orig>0</orig><CST>90</CST><modBC>3</modBC><vBC>1000.00</vBC><pICMS>12.0000</pICMS><vICMS>120.00</vICMS></ICMS90>"};
    std::string i = std::to_string(n);
    std::string s;
    s += "      <det nItem=\"" + i + "\">\n        <prod>\n";
    // Pads to six digits, so 7 becomes 000007. The min keeps the subtraction from wrapping round
    // in unsigned arithmetic for a number longer than six digits.
    s += "          <cProd>" + std::string(6 - std::min<std::size_t>(6, i.size()), '0') + i + "</cProd>\n";
    s += "          <cEAN>SEM GTIN</cEAN>\n          <xProd>PRODUTO DE TESTE NUMERO " + i + "</xProd>\n";
    s += "          <NCM>02013000</NCM>\n          <CFOP>6101</CFOP>\n          <uCom>KG</uCom>\n";
    s += "          <qCom>125.4300</qCom>\n          <vUnCom>28.9000000000</vUnCom>\n          <vProd>3624.93</vProd>\n";
    s += "          <cEANTrib>SEM GTIN</cEANTrib>\n          <uTrib>KG</uTrib>\n          <qTrib>125.4300</qTrib>\n";
    s += "          <vUnTrib>28.9000000000</vUnTrib>\n          <indTot>1</indTot>\n        </prod>\n";
    s += "        <imposto>\n          <vTotTrib>412.20</vTotTrib>\n          <ICMS>\n            ";
    s += icms[n % 4];
    s += "\n          </ICMS>\n          <IPI>\n            <cEnq>999</cEnq>\n            <IPITrib>\n              <CST>50</CST>\n"
         "              <vBC>3624.93</vBC>\n              <pIPI>5.0000</pIPI>\n              <vIPI>181.25</vIPI>\n"
         "            </IPITrib>\n          </IPI>\n";
    if (n % 2)
        s += "          <PIS>\n            <PISAliq>\n              <CST>01</CST>\n              <vBC>3624.93</vBC>\n"
             "              <pPIS>1.6500</pPIS>\n              <vPIS>59.81</vPIS>\n            </PISAliq>\n          </PIS>\n"
             "          <COFINS>\n            <COFINSAliq>\n              <CST>01</CST>\n              <vBC>3624.93</vBC>\n"
             "              <pCOFINS>7.6000</pCOFINS>\n              <vCOFINS>275.49</vCOFINS>\n            </COFINSAliq>\n"
             "          </COFINS>\n";
    else
        s += "          <PIS>\n            <PISNT>\n              <CST>06</CST>\n            </PISNT>\n          </PIS>\n"
             "          <COFINS>\n            <COFINSNT>\n              <CST>06</CST>\n            </COFINSNT>\n          </COFINS>\n";
    s += "        </imposto>\n      </det>\n";
    return s;
}

// Built on the first call and kept for the life of the process, so the benchmarks read the same
// text and may hold a reference to it. Items 1 to 500 give 125 of each ICMS group and 250 of each
// PIS and COFINS kind.
const std::string& Document() {
    static const std::string doc = [] {
        std::string s =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">\n  <NFe>\n"
            "    <infNFe Id=\"NFe35240307361529000180550010000482131309172646\" versao=\"4.00\">\n"
            "      <ide>\n        <cUF>35</cUF>\n        <nNF>48213</nNF>\n      </ide>\n"
            "      <emit>\n        <CNPJ>07361529000180</CNPJ>\n      </emit>\n"
            "      <dest>\n        <CNPJ>45978123000300</CNPJ>\n      </dest>\n";
        for (int i = 1; i <= 500; ++i) s += Item(i);
        s += "      <total>\n        <ICMSTot>\n          <vNF>1812465.00</vNF>\n        </ICMSTot>\n      </total>\n"
             "    </infNFe>\n  </NFe>\n  <protNFe versao=\"4.00\">\n    <infProt>\n      <cStat>100</cStat>\n"
             "    </infProt>\n  </protNFe>\n</nfeProc>\n";
        return s;
    }();
    return doc;
}

// Options go in before LoadFromXML, because the parse options govern how the text is read. With
// doNodeAutoCreate, asking for a missing child creates it, which is the cost that separates
// ReadItem from ReadItemPresentOnly; poPreserveWhiteSpace keeps the indentation as text nodes.
std::shared_ptr<TXMLDocument> Load() {
    auto d = std::make_shared<TXMLDocument>();
    d->SetOptions(doNodeAutoCreate | doNodeAutoIndent | doAutoPrefix | doNamespaceDecl);
    d->SetParseOptions(poPreserveWhiteSpace);
    d->LoadFromXML(Document());
    return d;
}

// Reduces a field to its length, so that the totals depend on each string read and the reads can't
// be dropped as unused. The totals mean nothing beyond being non-zero.
std::size_t Sum(const std::string& s) { return s.size(); }

// What the import reads of one item.
std::size_t ReadItem(const std::shared_ptr<IXMLDet>& det) {
    std::size_t n = Sum(det->Get_NItem());
    auto p = det->Get_Prod();
    // Item writes no CEST, vFrete, vSeg, vDesc or vOutro, so those reads exercise the path for
    // absent elements; they add 0.
    n += Sum(p->Get_CProd()) + Sum(p->Get_CEAN()) + Sum(p->Get_XProd()) + Sum(p->Get_NCM()) +
         Sum(p->Get_CEST()) + Sum(p->Get_CFOP()) + Sum(p->Get_UCom()) + Sum(p->Get_QCom()) +
         Sum(p->Get_VUnCom()) + Sum(p->Get_VProd()) + Sum(p->Get_UTrib()) + Sum(p->Get_QTrib()) +
         Sum(p->Get_VFrete()) + Sum(p->Get_VSeg()) + Sum(p->Get_VDesc()) + Sum(p->Get_VOutro());
    auto imp = det->Get_Imposto();
    auto icms = imp->Get_ICMS();
    // Tell the situation apart by reading each group's code in turn, as the import does.
    if (!icms->Get_ICMS00()->Get_CST().empty()) {
        auto g = icms->Get_ICMS00();
        n += Sum(g->Get_VBC()) + Sum(g->Get_PICMS()) + Sum(g->Get_VICMS());
    } else if (!icms->Get_ICMS10()->Get_CST().empty()) {
        n += Sum(icms->Get_ICMS10()->Get_VICMSST());
    } else if (!icms->Get_ICMS20()->Get_CST().empty()) {
        auto g = icms->Get_ICMS20();
        n += Sum(g->Get_VBC()) + Sum(g->Get_PRedBC()) + Sum(g->Get_VICMS());
    } else if (!icms->Get_ICMS30()->Get_CST().empty() || !icms->Get_ICMS40()->Get_CST().empty() ||
               !icms->Get_ICMS51()->Get_CST().empty()) {
        // Item never writes these groups; a document that had them would add 1 here without having
        // their values read.
        n += 1;
    } else if (!icms->Get_ICMS60()->Get_CST().empty()) {
        n += Sum(icms->Get_ICMS60()->Get_VBCSTRet()) + Sum(icms->Get_ICMS60()->Get_VICMSSTRet());
    } else if (!icms->Get_ICMS70()->Get_CST().empty()) {
        n += 1;
    } else if (!icms->Get_ICMS90()->Get_CST().empty()) {
        auto g = icms->Get_ICMS90();
        n += Sum(g->Get_VBC()) + Sum(g->Get_PICMS()) + Sum(g->Get_VICMS());
    }
    auto ipi = imp->Get_IPI();
    n += Sum(ipi->Get_CEnq()) + Sum(ipi->Get_IPITrib()->Get_CST()) + Sum(ipi->Get_IPITrib()->Get_VIPI());
    auto pis = imp->Get_PIS();
    // Even-numbered items have no PISAliq, so they pay for this probe before reading PISNT.
    if (!pis->Get_PISAliq()->Get_CST().empty())
        n += Sum(pis->Get_PISAliq()->Get_VBC()) + Sum(pis->Get_PISAliq()->Get_VPIS());
    else
        n += Sum(pis->Get_PISNT()->Get_CST());
    auto cof = imp->Get_COFINS();
    // COFINS is probed on its own rather than following the PIS result, so an even item pays for a
    // second miss.
    if (!cof->Get_COFINSAliq()->Get_CST().empty())
        n += Sum(cof->Get_COFINSAliq()->Get_VBC()) + Sum(cof->Get_COFINSAliq()->Get_VCOFINS());
    else
        n += Sum(cof->Get_COFINSNT()->Get_CST());
    return n;
}

// The same fields when the reader asks only for what the document holds: the situation group is
// told by the element present (the node operations show it), so nothing is auto-created.
std::size_t ReadItemPresentOnly(const std::shared_ptr<IXMLDet>& det) {
    std::size_t n = Sum(det->Get_NItem());
    auto p = det->Get_Prod();
    // Asks only for product fields that Item writes, leaving out CEST, vFrete, vSeg, vDesc and
    // vOutro, which ReadItem also reads.
    n += Sum(p->Get_CProd()) + Sum(p->Get_CEAN()) + Sum(p->Get_XProd()) + Sum(p->Get_NCM()) +
         Sum(p->Get_CFOP()) + Sum(p->Get_UCom()) + Sum(p->Get_QCom()) + Sum(p->Get_VUnCom()) +
         Sum(p->Get_VProd()) + Sum(p->Get_UTrib()) + Sum(p->Get_QTrib());
    auto imp = det->Get_Imposto();
    auto icms = imp->Get_ICMS();
    // Walks the children present instead of probing by name. The count is taken once, which holds
    // because the loop asks only for groups it has just found and fields that Item wrote in them.
    for (int i = 0, c = icms->ChildNodes().Count(); i < c; ++i) {
        auto g = icms->ChildNodes().Nodes(i);
        // Whitespace is preserved, so the indentation around the group shows up as text nodes
        // among the children.
        if (g->NodeType() != ntElement) continue;
        std::string name = g->LocalName();
        if (name == "ICMS00") {
            auto x = icms->Get_ICMS00();
            n += Sum(x->Get_CST()) + Sum(x->Get_VBC()) + Sum(x->Get_PICMS()) + Sum(x->Get_VICMS());
        } else if (name == "ICMS20") {
            auto x = icms->Get_ICMS20();
            n += Sum(x->Get_CST()) + Sum(x->Get_VBC()) + Sum(x->Get_PRedBC()) + Sum(x->Get_VICMS());
        } else if (name == "ICMS60") {
            auto x = icms->Get_ICMS60();
            n += Sum(x->Get_CST()) + Sum(x->Get_VBCSTRet()) + Sum(x->Get_VICMSSTRet());
        } else if (name == "ICMS90") {
            auto x = icms->Get_ICMS90();
            n += Sum(x->Get_CST()) + Sum(x->Get_VBC()) + Sum(x->Get_PICMS()) + Sum(x->Get_VICMS());
        }
    }
    auto ipi = imp->Get_IPI();
    n += Sum(ipi->Get_CEnq()) + Sum(ipi->Get_IPITrib()->Get_CST()) + Sum(ipi->Get_IPITrib()->Get_VIPI());
    auto pis = imp->Get_PIS();
    auto cof = imp->Get_COFINS();
    // FindNode only looks, where Get_PISAliq would create the group. The result settles COFINS
    // too, since Item writes both Aliq groups or both NT groups together; a document that mixed
    // them would need a test for each.
    if (pis->ChildNodes().FindNode("PISAliq")) {
        n += Sum(pis->Get_PISAliq()->Get_CST()) + Sum(pis->Get_PISAliq()->Get_VPIS());
        n += Sum(cof->Get_COFINSAliq()->Get_CST()) + Sum(cof->Get_COFINSAliq()->Get_VCOFINS());
    } else {
        n += Sum(pis->Get_PISNT()->Get_CST()) + Sum(cof->Get_COFINSNT()->Get_CST());
    }
    return n;
}

// Call it after the timed loop, when the iteration count is final. docs/s is divided by the
// elapsed time, while doc_KB is a plain figure giving the size of the document.
void Report(benchmark::State& state) {
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(Document().size()));
    state.counters["docs/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["doc_KB"] = double(Document().size()) / 1024.0;
}

void BM_PugixmlParseOnly(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        pugi::xml_document d;
        // load_buffer parses a private copy, so the shared text stays intact for the next
        // iteration. parse_ws_pcdata keeps whitespace-only text as nodes, as the loaded documents
        // do, so the trees are comparable.
        auto r = d.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        benchmark::DoNotOptimize(r.status);
    }
    Report(state);
}

// The floor the binding is measured against: the same fields as ReadItemPresentOnly read with
// pugixml's own lookups, on the same parse options as a loaded document.
std::size_t HandReadItem(pugi::xml_node det) {
    // pugixml returns an empty string for a missing attribute or child, and an empty node can be
    // asked for children in turn, so strlen never receives null and absent fields add 0.
    std::size_t n = std::strlen(det.attribute("nItem").value());
    pugi::xml_node p = det.child("prod");
    for (const char* f : {"cProd", "cEAN", "xProd", "NCM", "CFOP", "uCom", "qCom", "vUnCom", "vProd",
                          "uTrib", "qTrib"})
        n += std::strlen(p.child_value(f));
    pugi::xml_node imp = det.child("imposto");
    for (pugi::xml_node g = imp.child("ICMS").first_child(); g; g = g.next_sibling()) {
        // The kept indentation gives text nodes on both sides of the group, and these are passed
        // over.
        if (g.type() != pugi::node_element) continue;
        std::string_view name = g.name();
        // CST is common to the groups Item writes, so it is read before the name decides on the
        // rest.
        n += std::strlen(g.child_value("CST"));
        if (name == "ICMS00" || name == "ICMS90")
            n += std::strlen(g.child_value("vBC")) + std::strlen(g.child_value("pICMS")) +
                 std::strlen(g.child_value("vICMS"));
        else if (name == "ICMS20")
            n += std::strlen(g.child_value("vBC")) + std::strlen(g.child_value("pRedBC")) +
                 std::strlen(g.child_value("vICMS"));
        else if (name == "ICMS60")
            n += std::strlen(g.child_value("vBCSTRet")) + std::strlen(g.child_value("vICMSSTRet"));
    }
    pugi::xml_node ipi = imp.child("IPI");
    n += std::strlen(ipi.child_value("cEnq")) + std::strlen(ipi.child("IPITrib").child_value("CST")) +
         std::strlen(ipi.child("IPITrib").child_value("vIPI"));
    pugi::xml_node pis = imp.child("PIS"), cof = imp.child("COFINS");
    // The node converts to false when PISAliq is absent. As in ReadItemPresentOnly, the PIS group
    // also decides which COFINS group is read; keep the two in step, or the comparison stops being
    // like for like.
    if (pugi::xml_node a = pis.child("PISAliq")) {
        n += std::strlen(a.child_value("CST")) + std::strlen(a.child_value("vPIS"));
        pugi::xml_node c = cof.child("COFINSAliq");
        n += std::strlen(c.child_value("CST")) + std::strlen(c.child_value("vCOFINS"));
    } else {
        n += std::strlen(pis.child("PISNT").child_value("CST")) +
             std::strlen(cof.child("COFINSNT").child_value("CST"));
    }
    return n;
}

void BM_PugixmlHandReader(benchmark::State& state) {
    const std::string& text = Document();
    for (auto _ : state) {
        pugi::xml_document d;
        // The parse result is not examined here; a document without the expected elements yields n
        // == 0, which the check below reports as an error.
        d.load_buffer(text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        pugi::xml_node inf = d.child("nfeProc").child("NFe").child("infNFe");
        std::size_t n = std::strlen(inf.attribute("Id").value());
        // Moving by name steps over the whitespace nodes between items and ends before the total
        // element.
        for (pugi::xml_node det = inf.child("det"); det; det = det.next_sibling("det")) n += HandReadItem(det);
        if (n == 0) state.SkipWithError("nothing read");
        benchmark::DoNotOptimize(n);
    }
    Report(state);
}

void BM_LoadDocument(benchmark::State& state) {
    // The temporary document lives until the end of the statement, so each iteration times its
    // destruction along with the load.
    for (auto _ : state) benchmark::DoNotOptimize(Load().get());
    Report(state);
}

void BM_LoadAndReadEveryItem(benchmark::State& state) {
    for (auto _ : state) {
        // Loaded anew each time because ReadItem's probes add the missing groups to the tree. A
        // second pass over the same document would find them already there and measure less work.
        auto doc = Load();
        auto inf = GetnfeProc400(doc)->Get_NFe()->Get_InfNFe();
        std::size_t n = Sum(inf->Get_Id()) + Sum(inf->Get_Emit()->Get_CNPJ()) + Sum(inf->Get_Dest()->Get_CNPJ());
        auto dets = inf->Get_Det();
        for (int i = 0, c = dets->Count(); i < c; ++i) n += ReadItem(dets->Get_Item(i));
        // This total and the two CNPJs above are read here but not in BM_LoadAndReadPresentFields.
        n += Sum(inf->Get_Total()->Get_ICMSTot()->Get_VNF());
        if (n == 0) state.SkipWithError("nothing read");
        benchmark::DoNotOptimize(n);
    }
    Report(state);
}

void BM_LoadAndReadPresentFields(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = Load();
        auto inf = GetnfeProc400(doc)->Get_NFe()->Get_InfNFe();
        // From the header only the Id is read, as in BM_PugixmlHandReader, so the gap between the
        // two is the cost of the document object and the binding.
        std::size_t n = Sum(inf->Get_Id());
        auto dets = inf->Get_Det();
        for (int i = 0, c = dets->Count(); i < c; ++i) n += ReadItemPresentOnly(dets->Get_Item(i));
        if (n == 0) state.SkipWithError("nothing read");
        benchmark::DoNotOptimize(n);
    }
    Report(state);
}

}  // namespace

// Registered from the least work to the most, which is also the order they run in: the parse
// alone, the hand reader, the document load, then the two readings through the binding.
BENCHMARK(BM_PugixmlParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PugixmlHandReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndReadPresentFields)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadAndReadEveryItem)->Unit(benchmark::kMillisecond);
