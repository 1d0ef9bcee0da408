// The CT-e 2.00 view on small documents: the layout of any CT-e by its root, later layouts read
// through the 2.00 names, the signature's namespace, the layout's choices, repetitions and lists,
// the seven ICMS situations.
#include <gtest/gtest.h>

#include <functional>

#include "platform/rtl/Classes.h"
#include "platform/xml/XMLDoc.h"
#include "src/xml_bindings/procCTe_v200/procCTe_v200.h"
#include "tests/support/XmlFixture.h"

using namespace procCTe_v200;

namespace {

// Part of the test's meaning, not just sample text: a root or member counts only if its namespace
// matches as well as its name.
const std::string kCTe = "http://www.portalfiscal.inf.br/cte";
const std::string kDSig = "http://www.w3.org/2000/09/xmldsig#";

// A processed CT-e 2.00 whose infCte holds `inf`, signed, with `prot` in protCTe.
std::string Proc(const std::string& inf, const std::string& prot = "<infProt><cStat>100</cStat></infProt>") {
    // The wrapper contains no whitespace between elements. The expected XML fragments depend on
    // that, since they run across closing tags such as "</ide>", and so do the child counts, which
    // here count elements only. The signature refers to "#CTe1", the Id given to infCte.
    return "<cteProc xmlns=\"" + kCTe + "\" versao=\"2.00\"><CTe><infCte versao=\"2.00\" Id=\"CTe1\">" + inf +
           "</infCte><Signature xmlns=\"" + kDSig +
           "\"><SignedInfo><Reference URI=\"#CTe1\"/></SignedInfo><SignatureValue Id=\"sv\">c2ln</SignatureValue>"
           "</Signature></CTe><protCTe versao=\"2.00\">" + prot + "</protCTe></cteProc>";
}

using xml_fixture::ErrorOf;

using Root = std::shared_ptr<IXMLCteProc>;
std::shared_ptr<IXMLInfCte> Inf(const Root& r) { return r->Get_CTe()->Get_InfCte(); }
// Also used on comparisons: a bool converts to int, so true becomes "1" and false becomes "0" in
// the result strings.
std::string N(int n) { return std::to_string(n); }

using Case = xml_fixture::TCase<Root>;

// Binds the shared runner to this layout's root getter. A case lists its title, the source XML,
// the document options, the read, the expected result or error text, and a piece of XML expected
// after the read, left empty where there is none to look for.
void RunCase(const Case& c) { xml_fixture::RunCase(c, GetcteProc200, poPreserveWhiteSpace); }

// With AC, reading an absent member creates it empty and changes the document. With NONE the same
// read raises EXMLDocError, so a misspelt or missing name cannot pass as an empty value.
const TXMLDocOptions AC = doNodeAutoCreate, NONE = 0;

// The source dialog and the inbound-invoice list pick the layout from the root's versao; the
// third-generation import reads 3.00 and 4.00 documents through the 2.00 names.
TEST(ProcCTe200View, LayoutOfAnyCTeAndLaterLayoutsThroughThe200Names) {
    // The version goes into both versao attributes. The body uses toma3 where the 2.00 view asks
    // for toma03, and has no seg, which is why the expected strings hold an empty field and end in
    // 0.
    auto later = [](const std::string& v, const std::string& dhEmi) {
        return "<cteProc xmlns=\"" + kCTe + "\" versao=\"" + v + "\"><CTe><infCte versao=\"" + v +
               "\" Id=\"CTe35190612958437000111570010000223411602938471\"><ide><nCT>22341</nCT><serie>2</serie>"
               "<dhEmi>" + dhEmi + "</dhEmi><UFIni>SP</UFIni><toma3><toma>3</toma></toma3></ide>"
               "<vPrest><vTPrest>100.00</vTPrest><Comp><xNome>FRETE</xNome><vComp>100.00</vComp></Comp></vPrest>"
               "<infCTeNorm><infDoc><infNFe><chave>K1</chave></infNFe></infDoc><cobr><fat><vOrig>100.00</vOrig>"
               "</fat></cobr></infCTeNorm></infCte></CTe></cteProc>";
    };
    auto reads = [](const Root& r) {
        auto inf = Inf(r);
        auto ide = inf->Get_Ide();
        // The bars keep empty fields visible. In "SP||100.00" the gap between UFIni and the
        // component value is the toma read through Get_Toma03, which does not match the document's
        // toma3.
        return r->Get_Versao() + "|" + ide->Get_NCT() + "|" + ide->Get_Serie() + "|" + ide->Get_DhEmi() + "|" +
               ide->Get_UFIni() + "|" + ide->Get_Toma03()->Get_Toma() + "|" +
               inf->Get_VPrest()->Get_Comp()->Items(0)->Get_VComp() + "|" +
               inf->Get_InfCTeNorm()->Get_InfDoc()->Get_InfNFe()->Items(0)->Get_Chave() + "|" +
               inf->Get_InfCTeNorm()->Get_Cobr()->Get_Fat()->Get_VOrig() + "|" +
               N(inf->Get_InfCTeNorm()->Get_Seg()->Count());
    };
    // The last case shows that creation on read covers attributes too: asking a root without
    // versao for its version leaves versao="" behind.
    const Case cases[] = {
        {"layout 3.00: toma3 is no member, toma03 reads empty", later("3.00", "2019-06-03T08:15:00-03:00"), AC, reads,
         "3.00|22341|2|2019-06-03T08:15:00-03:00|SP||100.00|K1|100.00|0", "</toma3><toma03><toma></toma></toma03>"},
        {"layout 4.00", later("4.00", "2024-05-20T17:02:44-04:00"), AC, reads,
         "4.00|22341|2|2024-05-20T17:02:44-04:00|SP||100.00|K1|100.00|0", ""},
        {"a root without versao reads empty and gets an empty one",
         "<cteProc xmlns=\"" + kCTe + "\"><CTe/></cteProc>", AC, [](const Root& r) { return r->Get_Versao(); }, "",
         "<cteProc xmlns=\"" + kCTe + "\" versao=\"\"><CTe/></cteProc>"},
    };
    for (const Case& c : cases) RunCase(c);

    // The 1.04 document of the first-generation import tells its layout too.
    auto doc = std::make_shared<TXMLDocument>();
    // Only the version is read from this older document. The 2.00 root getter accepts it because
    // the root's name and namespace are the same, whatever versao says.
    doc->LoadFromXML(xml_fixture::ReadFixture("cte", "cteProc_v104_gado.xml"));
    EXPECT_EQ(GetcteProc200(doc)->Get_Versao(), "1.04");
}

TEST(ProcCTe200View, SignatureIsTheXmlDSigElement) {
    // A member is matched by namespace as well as by name. In the second case the document has a
    // Signature in the CT-e namespace, so the read passes it over and creates another in XML-DSig
    // next to it. The Id attribute appears on the new element only because the read asks for it;
    // the third case does not ask, and its new Signature has none.
    const Case cases[] = {
        {"the document's signature is found below CTe", Proc(""), NONE,
         [](const Root& r) {
             auto s = r->Get_CTe()->Get_Signature();
             return s->NamespaceURI() + "|" + s->Get_SignedInfo()->Get_Reference()->Get_URI() + "|" +
                    s->Get_SignatureValue()->Get_Id() + "|" + s->Get_SignatureValue()->Text();
         },
         kDSig + "|#CTe1|sv|c2ln", ""},
        {"a Signature in the CT-e namespace is not the member",
         "<cteProc xmlns=\"" + kCTe + "\"><CTe><Signature Id=\"wrong\"/></CTe></cteProc>", AC,
         [](const Root& r) { return r->Get_CTe()->Get_Signature()->Get_Id(); },
         "", "<Signature Id=\"wrong\"/><Signature xmlns=\"" + kDSig + "\" Id=\"\"/>"},
        {"the protocol's own signature, created once in XML-DSig when absent", Proc(""), AC,
         [](const Root& r) {
             auto p = r->Get_ProtCTe();
             auto s = p->Get_Signature();
             // The expected "112" is three answers in a row: 1 because a second read returns the
             // same object, 1 because it is not the signature below CTe, and 2 for the children of
             // protCTe, which are infProt and the one Signature created.
             return s->NamespaceURI() + "|" + N(p->Get_Signature() == s) + N(s != r->Get_CTe()->Get_Signature()) +
                    N(p->ChildNodes().Count());
         },
         kDSig + "|112", "</infProt><Signature xmlns=\"" + kDSig + "\"/></protCTe>"},
    };
    for (const Case& c : cases) RunCase(c);
}

TEST(ProcCTe200View, ChoicesRepetitionsAndLists) {
    // Shared by several cases, so a change here shifts their expected values. infUnidCarga occurs
    // on two levels, C1 directly below infNF and C2 and C3 below infUnidTransp. docAnt has three
    // issuers, of which only the first is a person with a CPF, and cobr has one fat followed by
    // two dup.
    const std::string infDoc =
        "<infCTeNorm><infDoc><infNF><nDoc>1</nDoc><infUnidCarga><idUnidCarga>C1</idUnidCarga></infUnidCarga>"
        "<infUnidTransp><idUnidTransp>T1</idUnidTransp><infUnidCarga><idUnidCarga>C2</idUnidCarga></infUnidCarga>"
        "<infUnidCarga><idUnidCarga>C3</idUnidCarga></infUnidCarga></infUnidTransp></infNF></infDoc>"
        "<docAnt><emiDocAnt><CPF>111</CPF><xNome>A</xNome></emiDocAnt><emiDocAnt><CNPJ>2</CNPJ></emiDocAnt>"
        "<emiDocAnt><CNPJ>3</CNPJ></emiDocAnt></docAnt>"
        "<infModal versaoModal=\"2.00\"><rodo><RNTRC>77</RNTRC></rodo></infModal>"
        "<cobr><fat><nFat>1</nFat></fat><dup><nDup>1</nDup></dup><dup><nDup>2</nDup></dup></cobr></infCTeNorm>";
    // Most results are short strings run together from several reads, so a failure has to be
    // decoded from left to right in the order of the read. Created and added nodes are expected as
    // the last child of their parent, not at the place the layout would give them.
    const Case cases[] = {
        {"several ObsCont, ObsFisco and autXML: each member is the first",
         Proc("<compl><ObsCont xCampo=\"A\"><xTexto>1</xTexto></ObsCont><ObsCont xCampo=\"B\"><xTexto>2</xTexto>"
              "</ObsCont><ObsCont xCampo=\"C\"/><ObsFisco xCampo=\"F\"><xTexto>3</xTexto></ObsFisco><ObsFisco "
              "xCampo=\"G\"/></compl><autXML><CNPJ>9</CNPJ></autXML><autXML><CPF>8</CPF></autXML>"),
         NONE,
         [](const Root& r) {
             auto c = Inf(r)->Get_Compl();
             // Gives "A1F9": the first ObsCont has A and 1, the first ObsFisco has F, and the
             // first autXML has CNPJ 9. The later elements of the same names are not reached
             // through these members.
             return c->Get_ObsCont()->Get_XCampo() + c->Get_ObsCont()->Get_XTexto() + c->Get_ObsFisco()->Get_XCampo() +
                    Inf(r)->Get_AutXML()->Get_CNPJ();
         },
         "A1F9", ""},
        {"reading the taker's other alternative creates it empty",
         Proc("<ide><toma03><toma>0</toma></toma03></ide>"), AC,
         [](const Root& r) {
             auto ide = Inf(r)->Get_Ide();
             // toma03 is already there and keeps its 0; only toma4 is created, with the toma that
             // was read. Code that tells the taker by whether an element exists is therefore
             // affected by an earlier read with auto-creation on.
             return ide->Get_Toma4()->Get_Toma() + "|" + ide->Get_Toma03()->Get_Toma();
         },
         "|0", "</toma03><toma4><toma></toma></toma4></ide>"},
        {"a situation the document lacks is created empty, the real one still reads",
         Proc("<imp><ICMS><ICMS20><CST>20</CST></ICMS20></ICMS></imp>"), AC,
         [](const Root& r) {
             auto t = Inf(r)->Get_Imp()->Get_ICMS();
             // Asking for ICMS00 first leaves an empty ICMS00 behind ICMS20. The situation in use
             // is the one whose CST is not empty, not the one whose element exists.
             return t->Get_ICMS00()->Get_CST() + "|" + t->Get_ICMS20()->Get_CST();
         },
         "|20", "</ICMS20><ICMS00><CST></CST></ICMS00></ICMS>"},
        {"an optional member read twice is created once",
         Proc("<compl><xCaracAd>A</xCaracAd></compl>"), AC,
         [](const Root& r) {
             auto c = Inf(r)->Get_Compl();
             std::string s = c->Get_XObs();
             // The second read finds the xObs made by the first. The count of 2 is xCaracAd plus
             // one xObs; a second creation would make it 3.
             s += c->Get_XObs();
             return s + N(c->ChildNodes().Count());
         },
         "2", "<compl><xCaracAd>A</xCaracAd><xObs></xObs></compl>"},
        {"tags match with case: cfop is not CFOP", Proc("<ide><cfop>5353</cfop></ide>"), NONE,
         [](const Root& r) { return Inf(r)->Get_Ide()->Get_CFOP(); }, "EXMLDocError: Node \"CFOP\" not found", ""},
        {"a text member holding elements fails on read", Proc("<ide><nCT><x>1</x></nCT></ide>"), AC,
         [](const Root& r) { return Inf(r)->Get_Ide()->Get_NCT(); },
         "EXMLDocError: Element \"nCT\" does not contain a single text node", ""},
        {"infUnidCarga is counted by the list of its own parent", Proc(infDoc), NONE,
         [](const Root& r) {
             auto nf = Inf(r)->Get_InfCTeNorm()->Get_InfDoc()->Get_InfNF()->Items(0);
             auto ut = nf->Get_InfUnidTransp()->Items(0);
             // Gives "1C1|2C3": the invoice's own list has one item, C1, and the transport unit's
             // list has two, the second being C3. A search through all descendants would count
             // three for the invoice.
             return N(nf->Get_InfUnidCarga()->Count()) + nf->Get_InfUnidCarga()->Items(0)->Get_IdUnidCarga() + "|" +
                    N(ut->Get_InfUnidCarga()->Count()) + ut->Get_InfUnidCarga()->Items(1)->Get_IdUnidCarga();
         },
         "1C1|2C3", ""},
        {"docAnt is the collection of its issuers; a person's CNPJ is created as last child", Proc(infDoc), AC,
         [](const Root& r) {
             auto d = Inf(r)->Get_InfCTeNorm()->Get_DocAnt();
             std::string s = N(d->Count()) + d->Get_Item(0)->Get_CPF() + "[" + d->Get_Item(0)->Get_CNPJ() + "]" +
                             d->Get_Item(2)->Get_CNPJ();
             // A statement of its own, because the operands of + have no fixed order of evaluation
             // and the count must be taken once before and once after the addition. The result
             // reads 3, 111, [], 3 before it, then 4 issuers and the new CNPJ 4.
             d->Add()->Set_CNPJ("4");
             return s + N(d->Count()) + d->Get_Item(3)->Get_CNPJ();
         },
         "3111[]344", "<xNome>A</xNome><CNPJ></CNPJ></emiDocAnt>"},
        {"infModal content has no member, only node operations", Proc(infDoc), NONE,
         [](const Root& r) {
             auto m = Inf(r)->Get_InfCTeNorm()->Get_InfModal();
             // The modal part is reached by node name, since the interface offers only the
             // version.
             return m->Get_VersaoModal() + "|" + m->ChildNodes().Nodes("rodo")->ChildValue("RNTRC");
         },
         "2.00|77", ""},
        {"Add on dup: the new item is the last child of cobr and item 2", Proc(infDoc), AC,
         [](const Root& r) {
             auto l = Inf(r)->Get_InfCTeNorm()->Get_Cobr()->Get_Dup();
             l->Add()->Set_NDup("3");
             // Items counts dup elements only, so the new one is index 2 although fat comes before
             // them in cobr. The list was obtained before Add and still reports 3 afterwards. The
             // closing 1 is nFat, untouched.
             return N(l->Count()) + l->Items(2)->Get_NDup() + Inf(r)->Get_InfCTeNorm()->Get_Cobr()->Get_Fat()->Get_NFat();
         },
         "331", "<dup><nDup>2</nDup></dup><dup><nDup>3</nDup></dup></cobr>"},
        {"Comp items skip other children; pass Add lands after xDest and xRota",
         Proc("<compl><fluxo><xOrig>O</xOrig><pass><xPass>P</xPass></pass><xDest>D</xDest><xRota>R</xRota></fluxo>"
              "</compl><vPrest><Comp><vComp>1</vComp></Comp><vRec>9</vRec><Comp><vComp>2</vComp></Comp></vPrest>"),
         AC,
         [](const Root& r) {
             auto c = Inf(r)->Get_VPrest()->Get_Comp();
             // The new pass is appended at the end of fluxo, behind xDest and xRota. It is still
             // item 1 of the list, because the elements in between are not counted.
             Inf(r)->Get_Compl()->Get_Fluxo()->Get_Pass()->Add()->Set_XPass("Q");
             return N(c->Count()) + c->Items(0)->Get_VComp() + c->Items(1)->Get_VComp() +
                    Inf(r)->Get_Compl()->Get_Fluxo()->Get_Pass()->Items(1)->Get_XPass();
         },
         "212Q", "<xRota>R</xRota><pass><xPass>Q</xPass></pass></fluxo>"},
        {"an empty list has Count 0 and no item 0", Proc("<vPrest/>"), NONE,
         [](const Root& r) {
             auto c = Inf(r)->Get_VPrest()->Get_Comp();
             // The count is read without an error even with auto-creation off; only asking for an
             // item raises one. ErrorOf turns the exception into text so that it can be joined to
             // the 0.
             return N(c->Count()) + ErrorOf([&] { c->Items(0); });
         },
         "0EListError: List index out of bounds (0)", ""},
        {"a Transform is the collection of its XPath texts",
         Proc("", "<Signature xmlns=\"" + kDSig + "\"><SignedInfo><Reference><Transforms><Transform Algorithm=\"a\">"
                  "<XPath>p1</XPath><XPath>p2</XPath></Transform></Transforms></Reference></SignedInfo></Signature>"),
         NONE,
         [](const Root& r) {
             auto t = r->Get_ProtCTe()->Get_Signature()->Get_SignedInfo()->Get_Reference()->Get_Transforms()->Get_Item(0);
             std::string s = t->Get_Item(0) + t->Get_Item(1);
             // Here the items are texts rather than interfaces, and Add takes the text and returns
             // the new node. It works with auto-creation off, since that option concerns reads of
             // absent members. The result is p1, p2, p3, then the count 3 and item 2 again.
             s += t->Add("p3")->Text();
             return s + N(t->Count()) + t->Get_Item(2);
         },
         "p1p2p33p3", "<XPath>p2</XPath><XPath>p3</XPath></Transform>"},
        {"a rejected document's protocol has no nProt",
         Proc("", "<infProt><cStat>204</cStat><xMotivo>Rejeicao: Duplicidade de CT-e</xMotivo></infProt>"), AC,
         [](const Root& r) {
             auto p = r->Get_ProtCTe()->Get_InfProt();
             // An empty nProt is how a reader sees that no protocol number was given; cStat and
             // xMotivo carry the reason.
             return p->Get_CStat() + "|" + p->Get_XMotivo() + "|" + p->Get_NProt();
         },
         "204|Rejeicao: Duplicidade de CT-e|", "</xMotivo><nProt></nProt></infProt>"},
        {"a complement CT-e gives the complemented key; a normal one has none",
         Proc("<infCteComp><chave>50140220481576000125570010000012341082736451</chave></infCteComp>"), NONE,
         [](const Root& r) {
             return Inf(r)->Get_InfCteComp()->Get_Chave() + "|" +
                    N(Inf(r)->ChildNodes().FindNode("infCteAnu") == nullptr);
         },
         "50140220481576000125570010000012341082736451|1", ""},
    };
    for (const Case& c : cases) RunCase(c);
}

// Every ICMS situation read member by member with auto-creation off: a misnamed member fails.
TEST(ProcCTe200View, IcmsSituations) {
    struct Sit {
        const char* xml;
        // Takes the ICMS group and returns the members' texts joined in the order of the XML.
        std::function<std::string(const std::shared_ptr<IXMLTImp>&)> read;
        const char* result;
    };
    // Apart from the one-member situations, the values after CST run 1, 2, 3 and so on in document
    // order. "201234" is thus CST 20 followed by its four members, and two getters that were
    // swapped would show as swapped digits.
    const Sit sits[] = {
        {"<ICMS00><CST>00</CST><vBC>1</vBC><pICMS>2</pICMS><vICMS>3</vICMS></ICMS00>",
         [](const auto& t) { auto g = t->Get_ICMS00(); return g->Get_CST() + g->Get_VBC() + g->Get_PICMS() + g->Get_VICMS(); },
         "00123"},
        {"<ICMS20><CST>20</CST><pRedBC>1</pRedBC><vBC>2</vBC><pICMS>3</pICMS><vICMS>4</vICMS></ICMS20>",
         [](const auto& t) {
             auto g = t->Get_ICMS20();
             return g->Get_CST() + g->Get_PRedBC() + g->Get_VBC() + g->Get_PICMS() + g->Get_VICMS();
         },
         "201234"},
        {"<ICMS45><CST>41</CST></ICMS45>", [](const auto& t) { return t->Get_ICMS45()->Get_CST(); }, "41"},
        {"<ICMS60><CST>60</CST><vBCSTRet>1</vBCSTRet><vICMSSTRet>2</vICMSSTRet><pICMSSTRet>3</pICMSSTRet>"
         "<vCred>4</vCred></ICMS60>",
         [](const auto& t) {
             auto g = t->Get_ICMS60();
             // In this situation the value comes before the rate, both in the XML and in the read,
             // unlike the others, where pICMS precedes vICMS.
             return g->Get_CST() + g->Get_VBCSTRet() + g->Get_VICMSSTRet() + g->Get_PICMSSTRet() + g->Get_VCred();
         },
         "601234"},
        {"<ICMS90><CST>90</CST><pRedBC>1</pRedBC><vBC>2</vBC><pICMS>3</pICMS><vICMS>4</vICMS><vCred>5</vCred></ICMS90>",
         [](const auto& t) {
             auto g = t->Get_ICMS90();
             return g->Get_CST() + g->Get_PRedBC() + g->Get_VBC() + g->Get_PICMS() + g->Get_VICMS() + g->Get_VCred();
         },
         "9012345"},
        {"<ICMSOutraUF><CST>90</CST><pRedBCOutraUF>1</pRedBCOutraUF><vBCOutraUF>2</vBCOutraUF>"
         "<pICMSOutraUF>3</pICMSOutraUF><vICMSOutraUF>4</vICMSOutraUF></ICMSOutraUF>",
         [](const auto& t) {
             auto g = t->Get_ICMSOutraUF();
             // The members carry the suffix OutraUF while CST does not, so they cannot share a
             // reader with ICMS90 although the CST is 90 in both samples.
             return g->Get_CST() + g->Get_PRedBCOutraUF() + g->Get_VBCOutraUF() + g->Get_PICMSOutraUF() +
                    g->Get_VICMSOutraUF();
         },
         "901234"},
        {"<ICMSSN><indSN>1</indSN></ICMSSN>", [](const auto& t) { return t->Get_ICMSSN()->Get_IndSN(); }, "1"},
    };
    for (const Sit& s : sits) {
        // Adds the XML to failure messages; the loop would otherwise not tell which situation
        // failed.
        SCOPED_TRACE(s.xml);
        auto doc = std::make_shared<TXMLDocument>();
        doc->SetOptions(NONE);
        doc->LoadFromXML(Proc(std::string("<imp><ICMS>") + s.xml + "</ICMS></imp>"));
        auto icms = Inf(GetcteProc200(doc))->Get_Imp()->Get_ICMS();
        std::string got;
        // The error is checked before the value. If a getter raises, got stays empty and this line
        // shows which node was not found, where the next line alone would show only a wrong
        // result.
        EXPECT_EQ(ErrorOf([&] { got = s.read(icms); }), "no error");
        EXPECT_EQ(got, s.result);
    }
}

TEST(ProcCTe200View, RootOfAnotherDocumentIsRefused) {
    // The three differ from an acceptable root in separate ways: another name and namespace, the
    // right name without a namespace, and the right namespace on a CTe that is not wrapped in
    // cteProc.
    const std::string cases[] = {
        "<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"/>",
        "<cteProc versao=\"2.00\"/>",
        "<CTe xmlns=\"" + kCTe + "\"><infCte/></CTe>",
    };
    for (const auto& xml : cases) {
        auto doc = std::make_shared<TXMLDocument>();
        doc->SetXML(xml);
        EXPECT_EQ(ErrorOf([&] { GetcteProc200(doc); }), "EIntfCastError: Interface not supported") << xml;
        // Refusal comes from asking for the interface, not from loading. The document stays open
        // and can still be inspected or tried with another layout.
        EXPECT_TRUE(doc->Active());
    }
    auto doc = std::make_shared<TXMLDocument>();
    // This text is not well-formed, yet the call stands outside ErrorOf: the error is expected
    // only when the root is asked for. The same document object then takes new text below.
    doc->SetXML("<cteProc xmlns=\"" + kCTe + "\"><CTe>");
    EXPECT_NE(ErrorOf([&] { GetcteProc200(doc); }).find("EXMLDocError"), std::string::npos);
    // The CTe in another namespace would read as absent while the protocol is there.
    doc->SetXML("<cteProc xmlns=\"" + kCTe + "\"><CTe xmlns=\"urn:x\"/><protCTe/></cteProc>");
    // The root itself is acceptable here, so the refusal comes from a further check on its
    // children, with a different exception from the one for a wrong root. The message names the
    // element, the namespace found and the one expected.
    EXPECT_EQ(ErrorOf([&] { GetcteProc200(doc); }),
              "EXMLDocError: XML document refused: element \"CTe\" is in namespace \"urn:x\", not in \"" + kCTe +
                  "\" where its layout puts it");
}

}  // namespace
